/*
 * Keeps an editable copy of each workbook template and opens it, after filling it from the table
 * for the carbon-14 model. Both launchers get their copy from copie_modele_xl0, which tells an
 * untouched copy from an edited one by its modification date; this works because copier_modele
 * gives the copy the template's date. Cells are written between connecter_tableur_open_visible and
 * deconnecter_tableur, on the sheet chosen through the shared choix_feuille().
 */
#include "io/modeles.h"

#include "core/langue.h"
#include "io/documents.h"
#include "io/import_feuille.h"
#include "io/lecture_fichiers.h"
#include "io/projet_vrn.h"
#include "io/tableur.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString nom_c14 = QStringLiteral("C14 FH RS 2f");

// Copies the template over the working copy in one step, with the template's
// date, so that an untouched copy is recognised later. Empty on success.
QString copier_modele(const QString& source, const QString& copie)
{
    QFile entree(source);
    if (!entree.open(QIODevice::ReadOnly)) return entree.errorString();
    // The whole template is in memory before the copy is written, and its date is taken while it
    // is at hand.
    const QByteArray octets = entree.readAll();
    const QDateTime date = QFileInfo(entree).lastModified();
    entree.close();
    if (QString e = ecrire_fichier_octets(copie, octets); !e.isEmpty()) return e;
    // The date is set after the write, which would otherwise leave the current time. ReadWrite
    // opens the file without emptying it. If this open fails, the dates differ and the next launch
    // asks before replacing the copy.
    QFile fait(copie);
    if (fait.open(QIODevice::ReadWrite)) fait.setFileTime(date, QFileDevice::FileModificationTime);
    // The shipped template may be read-only: the copy is the user's to edit.
    fait.setPermissions(fait.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    return {};
}

void message_deja_ouvert(const QString& copie)
{
    invite().afficher(QStringLiteral("+ erreur de copie = 32: Le fichier <") + QFileInfo(copie).fileName() +
                      QStringLiteral("> est déjà ouvert, fermez-le"));
}

// The first "|" field of a cell, trimmed.
QString premier_champ_cellule(QStringView cellule)
{
    // "3,2|x" gives "3,2". split returns at least one field, so front() is valid on an empty cell
    // too.
    return cellule.split(QLatin1Char('|')).front().trimmed().toString();
}

} // namespace

QString chemin_modele_xl0(const QString& nom)
{
    return QDir(rep_donnees_livrees()).filePath(nom + QStringLiteral(".xl0"));
}

QString chemin_copie_modele(const QString& nom)
{
    return rep_programme() + nom + QStringLiteral(".xlsx");
}

bool meme_date_fichier(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    // A file that cannot be opened counts as different, which leads copie_modele_xl0 to ask rather
    // than overwrite.
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
    return fa.fileTime(QFileDevice::FileModificationTime).toSecsSinceEpoch() ==
           fb.fileTime(QFileDevice::FileModificationTime).toSecsSinceEpoch();
}

bool classeur_verrouille(const QString& chemin)
{
    // For "Balance.xlsx" the lock files are ".~lock.Balance.xlsx#" and "~$Balance.xlsx". Only
    // their presence is tested, so one left behind by a crash also counts as open.
    const QFileInfo f(chemin);
    const QDir d = f.absoluteDir();
    // LibreOffice/OpenOffice, then Excel.
    return d.exists(QStringLiteral(".~lock.") + f.fileName() + QLatin1Char('#')) ||
           d.exists(QStringLiteral("~$") + f.fileName());
}

bool copie_modele_xl0(const QString& nom, QString& fichier)
{
    const QString source = chemin_modele_xl0(nom);
    if (!QFileInfo::exists(source)) {
        invite().afficher(QStringLiteral("Le fichier < ") + QDir::toNativeSeparators(source) +
                          QStringLiteral(" > n'a pas été trouvé"));
        return false;
    }
    const QString copie = chemin_copie_modele(nom);
    if (!QFileInfo::exists(copie)) {
        if (const QString erreur = copier_modele(source, copie); !erreur.isEmpty()) {
            invite().afficher(QStringLiteral("++ erreur de copie: ") + source + QStringLiteral("\n -> \n") +
                              copie + QStringLiteral("\n") + erreur);
            return false;
        }
        fichier = copie;
        return true;
    }
    // Equal dates mean an unedited copy, which is replaced without a question. After any answer
    // but 'O' the edited copy is kept and still handed out, with true as the result.
    QChar reponse = QLatin1Char('O');
    if (!meme_date_fichier(source, copie))
        reponse = invite().message_dlg(ww(855), QStringLiteral("ON+"),
                                       ww(852) + QStringLiteral(" ") + copie + QStringLiteral("\r\r") +
                                           ww(853) + QStringLiteral("\r\r") + ww(854),
                                       QString(), QString());
    if (reponse == QLatin1Char('O')) {
        // The lock matters only when the copy is about to be overwritten; a copy that is kept is
        // not tested here.
        if (classeur_verrouille(copie)) {
            message_deja_ouvert(copie);
            return false;
        }
        if (const QString erreur = copier_modele(source, copie); !erreur.isEmpty()) {
            invite().afficher(QStringLiteral("+ erreur de copie: ") + erreur + QStringLiteral("\n") + source +
                              QStringLiteral("\n -> \n") + copie);
            return false;
        }
    }
    fichier = copie;
    return true;
}

bool remplir_modele_c14(const Grille& table, int nb, bool montrer)
{
    if (liens_lecture().fichiers_texte_seulement) {
        invite().afficher(ww(897));
        return false;
    }
    QString copie;
    if (!copie_modele_xl0(nom_c14, copie)) return false;
    // Catches a kept copy that is open elsewhere, which copie_modele_xl0 lets through. With nb at
    // 0 no cell is written, and the lock does not matter.
    if (nb > 0 && classeur_verrouille(copie)) {
        message_deja_ouvert(copie);
        return false;
    }
    // The sheet number is shared with the rest of the program, so it is set to 1 for this opening
    // alone and put back before the result is tested, on failure too.
    const int garde_feuille = choix_feuille().numero_feuille;
    choix_feuille().numero_feuille = 1;
    const bool ouvert = connecter_tableur_open_visible(copie, montrer, false);
    choix_feuille().numero_feuille = garde_feuille;
    if (!ouvert) {
        invite().afficher(ww(1117) + copie + ww(1118) + QStringLiteral("1 \n\n") + erreur_tableur());
        return false;
    }
    const int c_nom = table.colonneEntete(u"Nom");
    const int c_tac = table.colonneEntete(u"TAC");
    const int c_tac_calc = table.colonneEntete(u"_TAC");
    // Sheet column, table column.
    const std::pair<int, int> mesures[] = {{4, table.colonneEntete(u"T°C")},
                                           {5, table.colonneEntete(u"pH")},
                                           {7, table.colonneEntete(u"a_C14")},
                                           {9, table.colonneEntete(u"13C")}};
    // The model's constants: delta13C of soil CO2, its activity (pmC), delta13C
    // and activity of the dissolved carbonate.
    const std::pair<int, const char16_t*> constantes[] = {{10, u"-21"}, {11, u"100"}, {12, u"0"}, {13, u"0"}};
    // A heading missing from the table has a negative column; it gives an empty text instead of a
    // read outside the table.
    auto cellule = [&](int colonne, int ligne) {
        return colonne < 0 ? QString() : table.cellule(colonne, ligne).trimmed().toString();
    };
    for (int i = 1; i <= nb; ++i) {
        const int ligne = i + premiere_ligne_c14 - 1;
        // Only the name is passed with true, which keeps a name such as "12" as text.
        ecrire_cellule(ligne, 1, cellule(c_nom, i), true);
        for (const auto& [feuille, colonne] : mesures)
            ecrire_cellule(ligne, feuille, cellule(colonne, i));
        // The TAC column comes first; "_TAC" fills in when it is empty. From "3,2|x" the first
        // field is taken and its comma becomes a dot, giving "3.2".
        QString tac = cellule(c_tac, i);
        if (tac.isEmpty() && c_tac_calc >= 0)
            tac = premier_champ_cellule(table.cellule(c_tac_calc, i))
                      .replace(QLatin1Char(','), QLatin1Char('.'));
        ecrire_cellule(ligne, 6, tac);
        for (const auto& [feuille, texte] : constantes)
            ecrire_cellule(ligne, feuille, QString::fromUtf16(texte));
    }
    deconnecter_tableur();
    return true;
}

bool ouvrir_copie_modele(const QString& nom)
{
    if (liens_lecture().fichiers_texte_seulement) {
        invite().afficher(ww(897));
        return false;
    }
    QString copie;
    // The spreadsheet program starts only when a copy is ready; otherwise copie_modele_xl0 has
    // already shown the reason.
    return copie_modele_xl0(nom, copie) && ouvrir_avec_tableur(copie);
}
