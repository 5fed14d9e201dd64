/*
 * Turns each window command into questions to the user, one read or write of the table, and an
 * Affichage whose lu stays false when nothing came of it. Most reads of a project or text file go
 * through lire_selon_reponse, after which devenir_fichier_en_cours records the name and
 * textes_fenetre or finalise_lecture builds the texts. State is shared through the Projet passed
 * in and the globals liens_lecture() and etat_programme(). The flag donnees_modifiees links the
 * commands: reads and saves set it, and table_liberee relies on it to offer a save before a table
 * is replaced.
 */
#include "io/lecture_fichiers.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/legende.h"
#include "core/parametres.h"
#include "core/selection.h"
#include "core/tableau.h"
#include "io/projet_vrn.h"
#include "platform/dossiers.h"
#include "platform/invite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

QString extension(const QString& nom)
{
    // The part after the last dot counts, in lower case to match the lists below: "Site.V2.TXT"
    // gives "txt". A name without a dot gives an empty text, which is in none of them.
    return QFileInfo(nom).suffix().toLower();
}

bool est_extension(const QString& nom, std::initializer_list<const char*> liste)
{
    const QString e = extension(nom);
    for (const char* x : liste)
        if (e == QLatin1String(x)) return true;
    return false;
}

bool est_projet(const QString& nom)
{
    return est_extension(nom, {"vrn"});
}
bool est_texte(const QString& nom)
{
    return est_extension(nom, {"txt", "csv"});
}
bool est_prn(const QString& nom)
{
    return est_extension(nom, {"prn"});
}

void ecrire_dossiers(const QString& nom)
{
    // The spreadsheet folder key follows only when retenir_variable returned true for the project
    // key.
    const QString dossier = QFileInfo(nom).absolutePath();
    if (retenir_variable(QStringLiteral("rep_vrn"), dossier))
        retenir_variable(QStringLiteral("rep_xls"), dossier);
}

// Called once a read or a save has succeeded, so that a failure leaves the former name in place.
// The bare file name kept here is what commande_enregistrer proposes later.
void devenir_fichier_en_cours(Projet& p, const QString& nom)
{
    p.fichier_en_cours = nom;
    p.nom_fichier_donnees = QFileInfo(nom).fileName();
}

// Builds texts and nothing else: the reopen list and the folder keys stay as they are, unlike in
// finalise_lecture. It sets lu without any check, so a caller must know beforehand that there is
// something to show.
Affichage textes_fenetre(const Projet& p, const QString& nom)
{
    Affichage a;
    a.lu = true;
    a.nom_court = raccourcir_chemin(nom, liens_lecture().long_affichage_nom);
    a.titre = banniere_titre() + a.nom_court;
    a.etat = texte_nb_analyse(p);
    a.nom = nom;
    return a;
}

// The read's clock (debut_lecture) starts once the questions before the read are
// answered, and stands still while a question asked during the read is open:
// the time the user takes to answer is no reading time.
class ChronoLecture : public Invite {
public:
    ChronoLecture() : dessous_(invite()), garde_(*this)
    {
        liens_lecture().debut_lecture = QDateTime::currentDateTime();
    }

    QChar message_dlg(const QString& titre, const QString& options, const QString& message,
                      const QString& bouton_oui, const QString& bouton_non) override
    {
        return hors_chrono(
            [&] { return dessous_.message_dlg(titre, options, message, bouton_oui, bouton_non); });
    }
    bool confirmer(const QString& texte) override
    {
        return hors_chrono([&] { return dessous_.confirmer(texte); });
    }
    void afficher(const QString& texte) override
    {
        // hors_chrono stores the answer in a variable, which a void call cannot fill; the lambda
        // returns a value that is then dropped.
        hors_chrono([&] {
            dessous_.afficher(texte);
            return true;
        });
    }
    QString fichier_a_ouvrir(const QString& titre, const QString& dossier, const QString& filtre) override
    {
        return hors_chrono([&] { return dessous_.fichier_a_ouvrir(titre, dossier, filtre); });
    }
    QString fichier_a_enregistrer(const QString& titre, const QString& chemin, const QString& filtre) override
    {
        return hors_chrono([&] { return dessous_.fichier_a_enregistrer(titre, chemin, filtre); });
    }

private:
    template <class F> auto hors_chrono(F question) -> decltype(question())
    {
        // The time read so far is measured before the question, and the start is then moved to
        // that far before the answer. With 3 s read and 20 s spent answering, the start becomes 3
        // s before the answer, and the 20 s do not count.
        const qint64 ecoule = liens_lecture().debut_lecture.msecsTo(QDateTime::currentDateTime());
        auto reponse = question();
        liens_lecture().debut_lecture = QDateTime::currentDateTime().addMSecs(-ecoule);
        return reponse;
    }

    // Members are initialised in this order, and it matters: dessous_ must take the current
    // invite() before garde_ puts this object in its place. The other way round, each question
    // would be forwarded to this same object without end.
    Invite& dessous_;
    InviteTemporaire garde_;
};

// Reads nom after the answer to the replace / append question; true when the
// table changed.
bool lire_selon_reponse(Projet& p, QChar reponse, const QString& nom, bool complet, bool ajout_possible,
                        const QString& titre)
{
    // An 'N' appends only where appending was offered; otherwise it is treated as a replacement,
    // like 'O'. Any other answer, such as 'E', reads nothing.
    const bool ajout = reponse == QLatin1Char('N') && ajout_possible;
    if (!ajout && reponse != QLatin1Char('O') && reponse != QLatin1Char('N')) return false;
    // Appending keeps the rows already loaded, so only a replacement has to offer a save. This
    // comes before the clock is built, so that the time spent saving is not counted as reading.
    if (!ajout && !table_liberee(p, titre)) return false;
    ChronoLecture chrono;
    if (ajout) {
        if (!lire_fichier_virgules(p, nom)) return false;
        // Appended rows belong to no saved file yet.
        p.donnees_modifiees = true;
        return true;
    }
    // A failed read returns before donnees_modifiees is touched, and the callers then leave the
    // current file name alone.
    if (!ouvrir_vrn(p, nom, complet)) return false;
    // Unmodified, unless the run replaced a value read.
    p.donnees_modifiees = liens_lecture().lecture_reecrite;
    return true;
}

// The folder of the current project; empty without one. The backup is no
// project of the user's.
QString dossier_projet()
{
    if (projet().fichier_en_cours.isEmpty() ||
        QFileInfo(projet().fichier_en_cours) == QFileInfo(fichier_sauvegarde_auto()))
        return {};
    // A project whose folder has since gone, such as one on a removed drive, gives an empty text,
    // and dossier_dialogues goes on to its keys.
    const QFileInfo f(projet().fichier_en_cours);
    return f.absoluteDir().exists() ? f.absolutePath() : QString();
}

// A key of the parameter file, empty when the file or the key is missing.
QString cle_parametre(const QString& cle)
{
    return QFileInfo::exists(etat_programme().fichier_parametre)
               ? lire_variable_existante(etat_programme().fichier_parametre, cle)
               : QString();
}

// A folder the user worked in: it exists and is not the program folder.
bool dossier_utilisateur(const QString& d)
{
    return !d.isEmpty() && QFileInfo(d).isDir() && QDir(d) != QDir(rep_programme_sans_barre());
}

Affichage importer_classeur(const Projet& p, const QString& nom)
{
    // With no import function installed, or when the import fails, lu is still false; rouvrir
    // tests it to stop there.
    Affichage a;
    if (!liens_lecture().import_tableur || !liens_lecture().import_tableur(nom)) return a;
    // Analyses appended to a project leave its name and caption.
    a = textes_fenetre(p, p.fichier_en_cours.isEmpty() ? nom : p.fichier_en_cours);
    a.panneau_tableur = true;
    return a;
}

} // namespace

bool table_liberee(Projet& p, const QString& titre)
{
    // An unmodified or empty table has nothing to lose and is released without a question.
    if (!p.donnees_modifiees || p.nb_analyse < 1) return true;
    switch (question_enregistrer(titre, ww(1170))) {
    case ChoixEnregistrement::enregistrer:
        // Choosing to save is not enough: a cancelled file dialog or a failed write gives lu
        // false, and the caller then keeps the table instead of reading over it.
        return commande_enregistrer(p).lu;
    case ChoixEnregistrement::abandonner:
        return true;
    case ChoixEnregistrement::annuler:
        break;
    }
    return false;
}

bool est_classeur(const QString& nom)
{
    return est_extension(nom, {"xls", "xlsx", "xlsm", "ods"});
}

QString nom_liste_recents()
{
    return QStringLiteral("~vellarin.~rvr");
}

QString fichier_sauvegarde_auto()
{
    return rep_programme() + QStringLiteral("~vellarin.vrn");
}

Affichage finalise_lecture(const Projet& p, const QString& nom)
{
    Affichage a = textes_fenetre(p, nom);
    // The result of writing the reopen list is passed to signaler_ecriture and does not change
    // what is returned: the read or save itself stands.
    signaler_ecriture(rep_programme() + nom_liste_recents(),
                      ajouter_fichier_recent(nom_liste_recents(), nom));
    ecrire_dossiers(nom);
    return a;
}

ChoixEnregistrement question_enregistrer(const QString& titre, const QString& texte)
{
    const QChar r =
        invite().message_dlg(titre, QStringLiteral("ONE"), QStringLiteral("\r\r") + texte, ww(100), ww(1171));
    if (r == QLatin1Char('O')) return ChoixEnregistrement::enregistrer;
    if (r == QLatin1Char('N')) return ChoixEnregistrement::abandonner;
    // Whatever is neither 'O' nor 'N' counts as giving up, so an unclear answer cannot discard
    // data.
    return ChoixEnregistrement::annuler;
}

QString dossier_dialogues(const QString& cle)
{
    QString projet = dossier_projet();
    if (!projet.isEmpty()) return projet;
    // With the default cle, "rep_vrn" is looked up twice, with the same result. A remembered
    // folder that is gone, or that is the program folder, is passed over for the next key.
    for (const QString& c : {cle, QStringLiteral("rep_vrn")}) {
        QString dernier = cle_parametre(c);
        if (dossier_utilisateur(dernier)) return dernier;
    }
    return QDir::homePath();
}

QString dossier_echanges()
{
    const QString choisi = cle_parametre(QStringLiteral("repertoire_presse_papier"));
    return dossier_utilisateur(choisi) ? choisi : dossier_dialogues();
}

QChar question_remplacer_ajouter(const QString& titre, const QString& message_debut, bool ajout_possible)
{
    // The option text follows what may be answered: "ONE" with appending, "OE" without. In the
    // second case the sentence ww(181) and the text of the second button are left out as well.
    if (ajout_possible)
        return invite().message_dlg(titre, QStringLiteral("ONE"),
                                    message_debut + ww(180) + QStringLiteral("\r\r") + ww(181), ww(182),
                                    ww(183));
    return invite().message_dlg(titre, QStringLiteral("OE"), message_debut + ww(180) + QStringLiteral("\r\r"),
                                ww(182), QString());
}

Affichage ouvrir_fichier_choisi(Projet& p, const QString& nom_choisi, bool complet, const QString& titre)
{
    liens_lecture().recalcul_seul = false;
    etat_programme().ajout_colonne_auto = true;
    QString nom = nom_choisi;
    // Only the file name is searched, so a dot in a folder name does not count. "essai" becomes
    // "essai.vrn", while "essai.1" is kept as it is.
    if (!QFileInfo(nom).fileName().contains(QLatin1Char('.'))) nom += QStringLiteral(".vrn");
    // With no analyses loaded no question is asked, and this 'O' makes lire_selon_reponse replace
    // the empty table.
    QChar reponse = QLatin1Char('O');
    // A text file replaces the table or nothing: it is never appended.
    const bool ajout_possible = !est_texte(nom);
    if (p.nb_analyse > 0) reponse = question_remplacer_ajouter(titre, QString(), ajout_possible);
    if (!lire_selon_reponse(p, reponse, nom, complet, ajout_possible, titre)) return {};
    devenir_fichier_en_cours(p, nom);
    return finalise_lecture(p, nom);
}

Affichage commande_ouvrir(Projet& p, bool complet, bool panel13)
{
    const QString dossier = dossier_dialogues();
    // panel13 overrides complet, here for the caption and below for what is read.
    const QString titre = complet && !panel13 ? ww(178) : ww(179);
    // Both commands read the same kinds of file.
    const QString filtre = ww(176) + QStringLiteral(" (*.vrn *.txt *.csv);;") + ww(1350) +
                           QStringLiteral(" (*.txt);;") + ww(682) + QStringLiteral(" (*)");
    const QString nom = invite().fichier_a_ouvrir(titre, dossier, filtre);
    if (nom.isEmpty()) return {};
    return ouvrir_fichier_choisi(p, nom, complet && !panel13, titre);
}

Affichage enregistrer_projet(Projet& p, const QString& nom_choisi)
{
    QString nom = nom_choisi;
    // The extension is added, not exchanged: "essai.txt" is saved as "essai.txt.vrn", and the text
    // file is not overwritten.
    if (!est_projet(nom)) nom += QStringLiteral(".vrn");
    // The lists follow the columns from here on, as the file has them.
    reconstruire_eaux_schoeller(p);
    reconstruire_eaux_stiff(p);
    const QString erreur = enregistrer_vrn(p, nom);
    // An empty text means success. Leaving here also keeps the former current file, and the empty
    // Affichage tells table_liberee that the save did not happen.
    if (!erreur.isEmpty()) {
        invite().afficher(ww(1345).arg(nom) + QLatin1Char('\n') + erreur + QLatin1Char('\n') + ww(1346));
        return {};
    }
    retenir_variable(QStringLiteral("rep_vrn"), QFileInfo(nom).absolutePath());
    p.donnees_modifiees = false;
    devenir_fichier_en_cours(p, nom);
    return finalise_lecture(p, nom);
}

Affichage commande_enregistrer(Projet& p)
{
    if (p.nb_analyse < 1) {
        invite().afficher(ww(177));
        return {};
    }
    const QString dossier = dossier_dialogues();
    if (p.nom_fichier_donnees.isEmpty()) p.nom_fichier_donnees = QFileInfo(p.fichier_en_cours).fileName();
    // The name is cut at its first dot: "site.v2.vrn" proposes "site", and enregistrer_projet puts
    // ".vrn" back. Without a dot, or with one in first place, no name is proposed.
    const qsizetype point = p.nom_fichier_donnees.indexOf(QLatin1Char('.'));
    const QString propose = point >= 1 ? p.nom_fichier_donnees.left(point) : QString();
    const QString filtre = ww(176) + QStringLiteral(" (*.vrn);;") + ww(682) + QStringLiteral(" (*)");
    const QString nom = invite().fichier_a_enregistrer(ww(175), QDir(dossier).filePath(propose), filtre);
    if (nom.isEmpty()) return {};
    return enregistrer_projet(p, nom);
}

Affichage lire_fichier_vrn(Projet& p, const QString& nom)
{
    etat_programme().ajout_colonne_auto = true;
    QChar reponse = QLatin1Char('O');
    // Text-only mode rules out appending here, on top of the file being a text file;
    // ouvrir_fichier_choisi looks at the file alone.
    const bool ajout_possible = !liens_lecture().fichiers_texte_seulement && !est_texte(nom);
    if (p.nb_analyse > 0)
        reponse = question_remplacer_ajouter(ww(178), QFileInfo(nom).fileName() + QStringLiteral("\r\r"),
                                             ajout_possible);
    if (!lire_selon_reponse(p, reponse, nom, true, ajout_possible, ww(178))) return {};
    devenir_fichier_en_cours(p, nom);
    return finalise_lecture(p, nom);
}

QStringList entrees_rouvrir()
{
    QStringList l;
    // Entry 0 is left out and empty entries are skipped, so a position in the result is not an
    // index into fichiers_recents: {X, A, "", B} gives {A, B}.
    for (size_t i = 1; i < etat_programme().fichiers_recents.size(); ++i)
        if (!etat_programme().fichiers_recents[i].isEmpty()) l.append(etat_programme().fichiers_recents[i]);
    return l;
}

Affichage rouvrir(Projet& p, const QString& nom)
{
    // A PRN file is not read here: the table, the current file and the folder keys stay untouched,
    // and panneau_prn leaves the rest to the panel.
    if (est_prn(nom)) {
        Affichage a = textes_fenetre(p, nom);
        a.panneau_prn = true;
        return a;
    }
    liens_lecture().recalcul_seul = false;
    Affichage a;
    if (est_projet(nom) || est_texte(nom)) {
        etat_programme().ajout_colonne_auto = true;
        QChar reponse = QLatin1Char('O');
        const bool ajout_possible = !liens_lecture().fichiers_texte_seulement && !est_texte(nom);
        const QString titre = ww(103) + nom + QLatin1Char('>');
        if (p.nb_analyse > 0) reponse = question_remplacer_ajouter(titre, QString(), ajout_possible);
        if (!lire_selon_reponse(p, reponse, nom, true, ajout_possible, titre)) return {};
        devenir_fichier_en_cours(p, nom);
        a = textes_fenetre(p, nom);
    } else {
        // Every remaining extension is tried as a workbook, without asking est_classeur. A failed
        // import returns before the folder keys are written.
        a = importer_classeur(p, nom);
        if (!a.lu) return a;
    }
    // The list keeps its order: reopening moves nothing.
    ecrire_dossiers(nom);
    return a;
}

Affichage recharger(Projet& p, const QString& nom)
{
    // A file moved or deleted since is passed over without a message, and the table stays as it
    // is.
    if (nom.isEmpty() || !QFileInfo(nom).isFile()) return {};
    if (est_projet(nom) || est_texte(nom)) {
        etat_programme().ajout_colonne_auto = true;
        return lire_fichier_vrn(p, nom);
    }
    return importer_classeur(p, nom);
}

QString sauvegarde_auto(Projet& p, ModeSauvegarde mode, Affichage* affichage)
{
    const QString fichier = fichier_sauvegarde_auto();
    switch (mode) {
    case ModeSauvegarde::entree:
        if (!QFileInfo::exists(fichier)) return {};
        if (invite().confirmer(ww(864) + QStringLiteral("  ") + fichier + QStringLiteral("\n\n") + ww(865) +
                               QLatin1Char('\n'))) {
            ChronoLecture chrono;
            // A backup that cannot be read is left on disk; only a refusal deletes it here.
            if (!ouvrir_vrn(p, fichier, true)) return ww(1347);
            // The restored data are in no project file yet.
            p.donnees_modifiees = true;
            // finalise_lecture is avoided on purpose: it would put the backup into the reopen list
            // and the program folder into the folder keys.
            if (affichage) *affichage = textes_fenetre(p, fichier);
        } else {
            // Once refused, the backup is removed so that the next start does not offer it again.
            QFile::remove(fichier);
        }
        return {};
    case ModeSauvegarde::sauvegarde: {
        // An empty table writes nothing, and an earlier backup is not replaced by an empty one.
        if (p.nb_analyse <= 0) return {};
        reconstruire_eaux_schoeller(p);
        reconstruire_eaux_stiff(p);
        // donnees_modifiees is not cleared after this write: the user's own file still lacks the
        // changes.
        QString e = enregistrer_vrn(p, fichier);
        if (!e.isEmpty()) invite().afficher(ww(1348).arg(fichier) + QLatin1Char('\n') + e);
        return e;
    }
    case ModeSauvegarde::sortie:
        if (!QFileInfo::exists(fichier)) return {};
        const bool res = QFile::remove(fichier);
        // What counts is whether the file is still there, not what remove returned; res only goes
        // into the message.
        if (QFileInfo::exists(fichier)) {
            QString e = ww(866) + QStringLiteral(" (") + fichier + QStringLiteral(") res=") +
                        QString::number(res ? 1 : 0);
            invite().afficher(e);
            return e;
        }
        return {};
    }
    return {};
}

Affichage traite_parametre(Projet& p, QString& fichier_depart)
{
    p.donnees_modifiees = false;
    Affichage a;
    // This name is dropped without reading it and without offering the backup.
    if (QFileInfo(fichier_depart).fileName() == QLatin1String("z_exe.vrn")) {
        fichier_depart.clear();
        return a;
    }
    if (fichier_depart.isEmpty()) {
        sauvegarde_auto(p, ModeSauvegarde::entree, &a);
        return a;
    }
    QString nom = fichier_depart;
    // Cleared before the read, so that a file that fails to open is not tried again by a later
    // call.
    fichier_depart.clear();
    // A path may arrive with its quotes. The size test leaves a lone quote alone, since that one
    // character is both the start and the end.
    if (nom.startsWith(QLatin1Char('"')) && nom.endsWith(QLatin1Char('"')) && nom.size() >= 2)
        nom = nom.mid(1, nom.size() - 2);
    // No question is asked on this path, whatever the table holds. A file of an unknown kind falls
    // through both tests and returns lu false.
    if (est_projet(nom) || est_texte(nom)) {
        etat_programme().ajout_colonne_auto = true;
        ChronoLecture chrono;
        if (ouvrir_vrn(p, nom, true)) {
            p.donnees_modifiees = liens_lecture().lecture_reecrite;
            devenir_fichier_en_cours(p, nom);
            a = finalise_lecture(p, nom);
        }
    } else if (est_classeur(nom)) {
        a = importer_classeur(p, nom);
    }
    return a;
}

QStringList texte_fichier_en_cours(const QString& dossier, const QString& nom)
{
    const QString marge(20, QLatin1Char(' '));
    const QStorageInfo volume(dossier);
    // A volume without a name of its own says nothing its folder does not.
    QString texte_volume = ww(1349);
    // A volume named DATA at D:/ gives "DATA (D:/)". Without a name, Qt returns the root path as
    // display name, and the line stays blank; ww(1349) remains for an invalid volume.
    if (volume.isValid())
        texte_volume =
            volume.displayName() == volume.rootPath()
                ? QString()
                : volume.displayName() + QStringLiteral(" (") + volume.rootPath() + QLatin1Char(')');
    return {QString(), marge + texte_volume, QString(), marge + dossier, QString(), marge + nom};
}
