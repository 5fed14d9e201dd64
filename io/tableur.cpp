/*
 * Keeps one workbook open at a time in process-wide state. Opening loads the chosen sheet whole
 * into memory; reads are served from that copy, while writes go both to the copy and to a list of
 * pending cells. Closing saves that list when the workbook is an .xlsx not opened as a copy,
 * resets the state, then shows the file if asked. Written cells therefore reach the disk only once
 * the workbook is closed or another one is opened.
 */
#include "io/tableur.h"

#include "core/etat_programme.h"
#include "core/langue.h"
#include "io/documents.h"
#include "io/import_feuille.h"
#include "io/projet_vrn.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "platform/processus.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A default-built value stands for no workbook; closing and a failed open both assign one, so a
// field added here is reset with the rest.
struct Connexion {
    bool ouverte = false;
    QString chemin;
    FormatClasseur format = FormatClasseur::inconnu;
    QStringList noms;
    FeuilleClasseur feuille;
    int numero = 1;
    bool visible = false;
    bool copie = true;
    std::vector<CelluleEcrite> ecrites;
};

Connexion& connexion()
{
    static Connexion c;
    return c;
}

// Kept apart from the connection, since a failed open resets that and the reason must outlive it.
QString derniere_erreur;

QString raison(const ResultatClasseur& r)
{
    switch (r.erreur) {
    case ErreurClasseur::aucune:
        return {};
    case ErreurClasseur::introuvable:
        return ww(1600);
    case ErreurClasseur::illisible:
        return ww(1601);
    case ErreurClasseur::format_inconnu:
        return ww(1602);
    case ErreurClasseur::contenu_invalide:
        return ww(1603) +
               (r.detail.isEmpty() ? QString() : QStringLiteral(" (") + r.detail + QLatin1Char(')'));
    case ErreurClasseur::protege:
        return ww(1604);
    case ErreurClasseur::feuille_absente:
        return ww(1605) + QLatin1Char(' ') + r.detail;
    case ErreurClasseur::ecriture:
        return ww(1606) +
               (r.detail.isEmpty() ? QString() : QStringLiteral(" (") + r.detail + QLatin1Char(')'));
    case ErreurClasseur::partie_demesuree:
        return ww(1950) + QStringLiteral(" (") + r.detail + QLatin1Char(')');
    case ErreurClasseur::feuille_demesuree:
        return ww(1951) + QLatin1Char(' ') + r.detail;
    case ErreurClasseur::lecteur_arrete:
        return ww(1952) +
               (r.detail.isEmpty() ? QString() : QStringLiteral(" (") + r.detail + QLatin1Char(')'));
    }
    return {};
}

} // namespace

bool connecter_tableur_open_visible(const QString& fichier, bool visible, bool copie)
{
    derniere_erreur.clear();
    if (liens_lecture().fichiers_texte_seulement) {
        invite().afficher(ww(897));
        return false;
    }
    // Closing saves what is pending for the former workbook; overwriting the connection instead
    // would drop those cells.
    if (connexion().ouverte) deconnecter_tableur();
    Connexion& c = connexion();
    const ResultatClasseur r = lire_classeur(fichier, c.noms, choix_feuille().numero_feuille, &c.feuille);
    if (!r.ok()) {
        derniere_erreur = raison(r);
        // The read fills the names and the sheet inside the connection itself, so whatever a
        // failed one left there is wiped.
        c = Connexion{};
        return false;
    }
    c.ouverte = true;
    c.chemin = fichier;
    c.format = format_classeur(fichier);
    // Remembered because the chooser may move to another sheet before closing, and the pending
    // cells belong to the sheet that was read.
    c.numero = choix_feuille().numero_feuille;
    c.visible = visible;
    c.copie = copie;
    return true;
}

bool connecter_tableur(const QString& fichier)
{
    // Tested here as well as in the call below: otherwise message 897 would be followed by the
    // failure message with an empty reason.
    if (liens_lecture().fichiers_texte_seulement) {
        invite().afficher(ww(897));
        return false;
    }
    const QString nom = QFileInfo(fichier).fileName();
    // Add-ins (.xla, .xlam) hold macros, not analyses; a folder's name does not count.
    if (QFileInfo(fichier).suffix().startsWith(QLatin1String("xla"), Qt::CaseInsensitive)) {
        invite().afficher(ww(1111) + nom + ww(1112) + QStringLiteral("\n\n") + ww(1113) + QLatin1Char('\n'));
        return false;
    }
    if (connecter_tableur_open_visible(fichier, false, true)) return true;
    const QString pourquoi = derniere_erreur;
    deconnecter_tableur();
    derniere_erreur = pourquoi;
    invite().afficher(ww(1117) + fichier + ww(1118) + QString::number(choix_feuille().numero_feuille) +
                      QStringLiteral(" \n\n") + pourquoi + QStringLiteral(" ...\n"));
    return false;
}

void deconnecter_tableur()
{
    Connexion& c = connexion();
    if (!c.ouverte) {
        if (liens_lecture().fichiers_texte_seulement) invite().afficher(ww(897));
        return;
    }
    bool montrer = c.visible;
    if (!c.ecrites.empty() && !c.copie) {
        if (c.format != FormatClasseur::xlsx) {
            invite().afficher(ww(1607) + c.chemin + ww(1608));
        } else if (const ResultatClasseur r = ecrire_xlsx_modifie(c.chemin, c.chemin, c.numero, c.ecrites);
                   !r.ok()) {
            invite().afficher(ww(1607) + c.chemin + QStringLiteral(">\n") + raison(r));
            montrer = false; // the user would see a workbook without the cells
        }
    }
    // Copied first: the reset on the next line empties c.chemin.
    const QString chemin = c.chemin;
    // Done whether or not the save succeeded, so no pending cell is carried over to the next
    // workbook.
    c = Connexion{};
    if (montrer) ouvrir_avec_tableur(chemin);
}

bool tableur_connecte()
{
    return connexion().ouverte;
}

QString classeur_connecte()
{
    return connexion().chemin;
}

QString erreur_tableur()
{
    return derniere_erreur;
}

QString lire_cellule(int ligne, int colonne)
{
    const Connexion& c = connexion();
    if (!c.ouverte) return QStringLiteral("???");
    return c.feuille.lire_cellule(ligne, colonne);
}

void ecrire_cellule(int ligne, int colonne, const QString& texte, bool texte_force)
{
    Connexion& c = connexion();
    if (!c.ouverte || ligne < 1 || colonne < 1 || ligne > lignes_max_classeur ||
        colonne > colonnes_max_classeur)
        return;
    // The sheet makes the new text visible to lire_cellule at once; the list is what closing
    // saves.
    c.feuille.poser(ligne, colonne, texte);
    c.ecrites.push_back({ligne, colonne, texte, texte_force});
}

// Points into the shared connection: its contents change at each open or close, so readers should
// not keep it beyond that.
const Feuille* feuille_connectee()
{
    return connexion().ouverte ? &connexion().feuille : nullptr;
}

ListeFeuilles liste_feuilles()
{
    const Connexion& c = connexion();
    ListeFeuilles l;
    l.noms = c.noms;
    l.classeur = QFileInfo(c.chemin).fileName();
    l.numero = c.ouverte ? c.numero : choix_feuille().numero_feuille;
    // The number is 1-based and may come from the chooser while no names are loaded, hence the
    // bounds; sheet 2 of 3 is noms.at(1).
    if (l.numero >= 1 && l.numero <= l.noms.size()) l.choisie = l.noms.at(l.numero - 1);
    return l;
}

QString executable_tableur()
{
    if (etat_programme().tableur_excel) return {};
    const QString fichier = QStringLiteral("rep_nom_openoffice_scalc.txt");
    const QString chemin = chercher_fichier_programme(fichier);
    if (!QFileInfo::exists(chemin)) return {};
    const LectureTexte lu = lire_fichier_texte(chemin);
    const QStringList lignes = decouper_lignes(lu.texte);
    const QString dossier = lignes.size() > 1 ? lignes.at(1).trimmed() : QString();
    const QString nom = lignes.size() > 2 ? lignes.at(2).trimmed() : QString();
    QString programme;
    if (!nom.isEmpty()) {
        const QString dans_dossier = QDir(dossier).filePath(nom);
        // A bare name is looked up on the search path.
        programme = !dossier.isEmpty() && QFileInfo(dans_dossier).isExecutable()
                        ? dans_dossier
                        : QStandardPaths::findExecutable(nom);
    }
    // Both lines empty means no program is named, and the empty result lets the desktop choose;
    // one filled line that leads to nothing counts as a mistake to report.
    if (programme.isEmpty() && !(dossier.isEmpty() && nom.isEmpty())) {
        const QChar reponse = invite().message_dlg(
            QStringLiteral(" Problème de lancement de Open/LibreOffice "), QStringLiteral("ONE"),
            QStringLiteral(
                "le fichier <rep_nom_openoffice_scalc.txt> \n\rcontient des renseignements erronés\r\r"
                "Voulez-vous éditer ce fichier ? \r\r"),
            QString(), QString());
        if (reponse == QLatin1Char('O') && liens_lecture().blocnote_multi)
            liens_lecture().blocnote_multi({chemin}, QStringLiteral("cascade"));
        // The named path goes back even though no executable was found, since an empty text would
        // mean the desktop's choice.
        return QDir(dossier).filePath(nom);
    }
    return programme;
}

QString dossier_special(int csidl)
{
    QStandardPaths::StandardLocation lieu = QStandardPaths::HomeLocation;
    // Both 0 and 0x10 give the desktop; a number not handled here keeps the home folder.
    if (csidl == 0 || csidl == 0x10)
        lieu = QStandardPaths::DesktopLocation;
    else if (csidl == 5)
        lieu = QStandardPaths::DocumentsLocation;
    return QStandardPaths::writableLocation(lieu).trimmed();
}
