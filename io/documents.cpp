/*
 * Opens a named program document, or a file meant for a spreadsheet, through the first handler
 * that takes it; when it can't be opened the reason goes to invite() and the caller gets false.
 */
#include "io/documents.h"

#include "core/langue.h"
#include "io/projet_vrn.h"
#include "io/tableur.h"
#include "platform/bureau.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "platform/processus.h"

#include <QDir>
#include <QFileInfo>

bool ouvrir_document(const QString& nom)
{
    const QString chemin = chercher_fichier_programme(nom);
    if (!QFileInfo(chemin).isFile()) {
        invite().afficher(QLatin1Char('<') + QDir::toNativeSeparators(chemin) +
                          QStringLiteral("> introuvable"));
        return false;
    }
    // Without a blocnote_multi hook, a .txt or .TXT file goes on to the desktop like any other
    // type.
    if (QFileInfo(chemin).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0 &&
        liens_lecture().blocnote_multi) {
        liens_lecture().blocnote_multi({chemin}, QStringLiteral("cascade"));
        return true;
    }
    if (ouvrir_avec_le_bureau(chemin)) return true;
    invite().afficher(ww(1761).arg(QDir::toNativeSeparators(chemin)));
    return false;
}

bool ouvrir_avec_tableur(const QString& fichier)
{
    const QString programme = executable_tableur();
    const QString dossier = QFileInfo(fichier).absolutePath();
    if (!programme.isEmpty()) {
        // The desktop is tried only when no program is chosen: a chosen one that can't start ends
        // in message 1762.
        if (QFileInfo(programme).isExecutable() && lancer_detache(programme, {fichier}, dossier) != 0)
            return true;
        invite().afficher(
            ww(1762).arg(QDir::toNativeSeparators(programme), QDir::toNativeSeparators(fichier)));
        return false;
    }
    if (ouvrir_avec_le_bureau(fichier)) return true;
    invite().afficher(ww(1761).arg(QDir::toNativeSeparators(fichier)));
    return false;
}
