/*
 * Turns a table of analyses into three semicolon-separated CSV files for BDH+: chemical values,
 * samples and flow rates. lire_formatage_bdh() takes the column mapping and header lines from
 * tab-separated description lines, construire_bdh() builds the three texts in memory and lists the
 * values that would break a row, and ecrire_fichiers_ensemble() writes the files as a set.
 * exporter_bdh() runs the last two in that order, with checks and questions to the user around
 * them. The paths and mails it needs come from settings kept in an ini file.
 */
#include "io/bdh_plus.h"

#include "core/langue.h"
#include "core/parametres.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace {

const QString fin_ligne = QStringLiteral("\r\n");

// Keys of "oreHplus.ini", in the order written.
const char16_t* const cles[] = {u"fichier de description", u"nom du fichier de sortie CSV",
                                u"repertoire de sortie",   u"mail contributeur(s)",
                                u"mail validateur(s)",     u"site NAME"};

// Pointers into r, in the same order as the keys in cles: index i ties a key to its member for
// both reading and writing. A member added or moved here needs the same change in cles, and the
// pointers last no longer than r.
std::array<QString*, 6> champs(ReglagesBdh& r)
{
    return {&r.fichier_description, &r.prefixe, &r.repertoire, &r.contributeurs, &r.validateurs, &r.site};
}

// The fields of a block line up to its last non-empty one.
QStringList champs_ligne(const QString& ligne)
{
    QStringList f = ligne.split(QLatin1Char('\t'));
    // Only trailing blanks go. An empty field in the middle stays so that later ones keep their
    // position: "a", "", "b", "" becomes "a", "", "b".
    while (!f.isEmpty() && f.back().trimmed().isEmpty())
        f.removeLast();
    for (QString& c : f)
        c = c.trimmed();
    return f;
}

// Both bounds are included, so 2 and 4 give three lines. A start left negative means the marker
// was not found; a block that was found but has its end before its start gives an empty list with
// trouve still true.
QStringList bloc(const QStringList& lignes, const QString& marqueur, bool& trouve)
{
    int debut = -1, fin = -1;
    bloc_memo6(lignes, marqueur, debut, fin);
    trouve = debut >= 0;
    return trouve && fin >= debut ? lignes.mid(debut, fin - debut + 1) : QStringList();
}

// A table value as the database takes it: first "|" field, decimal point.
QString valeur_export(QStringView cellule)
{
    // "0,25|x" gives "0.25". When nothing stands before the bar the result is empty, which
    // construire_bdh() takes as no measurement.
    const qsizetype barre = cellule.indexOf(QLatin1Char('|'));
    QString v = (barre < 0 ? cellule : cellule.left(barre)).trimmed().toString();
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    return v;
}

// Values are written without quotes, so any of these characters would start a new field or a new
// row.
bool coupe_ligne(QStringView t)
{
    return t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r'));
}

// The head: contributor (and validator) mails, each line padded with as many
// ";" as the file's column-header line, then that line.
QString tete(const QStringList& mails, const QString& entete)
{
    // Keeps the mail rows as wide as the table: a header "a;b;c;" holds three separators, so each
    // mail gives the row "mail;;;" followed by a blank row ";;;". An empty mail still takes its
    // two rows.
    const QString pv(entete.count(QLatin1Char(';')), QLatin1Char(';'));
    QString t;
    for (const QString& m : mails)
        t += m + pv + fin_ligne + pv + fin_ligne;
    return t + entete + fin_ligne;
}

} // namespace

QString chemin_ini_bdh()
{
    return rep_programme() + QStringLiteral("oreHplus.ini");
}

bool lire_reglages_bdh(const QString& ini, ReglagesBdh& r)
{
    // Returning here leaves r as the caller had it. Once the file exists all six members are
    // overwritten, with an empty string passed as the default for each key.
    if (!QFileInfo::exists(ini)) return false;
    const auto c = champs(r);
    for (size_t i = 0; i < c.size(); ++i)
        *c[i] = lire_variable(ini, QString::fromUtf16(cles[i]), QString());
    return true;
}

QString ecrire_reglages_bdh(const QString& ini, const ReglagesBdh& r)
{
    // champs() hands out modifiable pointers, which a const object cannot give, hence the copy.
    ReglagesBdh copie = r;
    const auto c = champs(copie);
    QStringList lignes;
    for (size_t i = 0; i < c.size(); ++i)
        lignes << QString::fromUtf16(cles[i]) + QStringLiteral(" = ") + *c[i];
    return ecrire_fichier_lignes(ini, lignes);
}

void installer_ini_bdh()
{
    const QString ini = chemin_ini_bdh();
    // An ini already in place is kept, so the user's settings are not replaced by the delivered
    // ones.
    if (QFileInfo::exists(ini)) return;
    const QString livre = QDir(rep_donnees_livrees()).filePath(QStringLiteral("oreHplus.ini"));
    // QFile::copy carries the source's permissions over, so a read-only delivered file would give
    // settings that cannot be saved; the owner's write permission is added for that reason.
    if (QFile::copy(livre, ini))
        QFile(ini).setPermissions(QFile(ini).permissions() | QFileDevice::WriteOwner);
}

// completeBaseName() drops any folder and the last suffix: "out/BDH_2010.csv" gives "BDH_2010".
// The order, chemistry, samples then flows, must match the texts exporter_bdh() passes along with
// these paths.
QStringList chemins_bdh(const ReglagesBdh& r)
{
    const QString base = QDir(r.repertoire).filePath(QFileInfo(r.prefixe).completeBaseName());
    return {base + QStringLiteral("_chemical_analysis(13col).CSV"),
            base + QStringLiteral("_sampling(15col).CSV"), base + QStringLiteral("_debits(6col).CSV")};
}

// Sheet cells are numbered from 1 while the list starts at 0. Empty cells are kept, so every line
// has the same number of tab-separated fields and a field's position still tells its column.
QStringList lignes_feuille(const Feuille& f)
{
    QStringList lignes;
    const int nl = f.nb_lignes(), nc = f.nb_colonnes();
    lignes.reserve(nl);
    for (int l = 1; l <= nl; ++l) {
        QStringList cellules;
        cellules.reserve(nc);
        for (int c = 1; c <= nc; ++c)
            cellules << f.lire_cellule(l, c);
        lignes << cellules.join(QLatin1Char('\t'));
    }
    return lignes;
}

// Returns the name of the missing marker, or an empty string on success. Only #TABLEAU is
// required; the other blocks may be absent and leave their members empty. The result is reset
// first so that nothing from an earlier description remains.
QString lire_formatage_bdh(const QStringList& lignes, FormatageBdh& f)
{
    f = FormatageBdh{};
    bool trouve = false;
    const QStringList tableau = bloc(lignes, QStringLiteral("#TABLEAU"), trouve);
    if (!trouve) return QStringLiteral("#TABLEAU");
    for (const QString& l : tableau) {
        QStringList cellules = l.split(QLatin1Char('\t'));
        for (QString& c : cellules)
            c = c.trimmed();
        // construire_bdh() reads fields 0 to 6 with at(), which requires them to exist, so short
        // rows are padded to seven here. Longer rows keep their extra fields.
        while (cellules.size() < 7)
            cellules << QString();
        f.tableau.push_back(cellules);
    }
    // Stores the block's first line as the column names and returns the whole block, because
    // #DEBITS also needs its second line.
    auto entete = [&](const QString& marqueur, QStringList& colonnes) {
        QStringList b = bloc(lignes, marqueur, trouve);
        if (!b.isEmpty()) colonnes = champs_ligne(b.front());
        return b;
    };
    entete(QStringLiteral("#MESURES"), f.colonnes_mesures);
    entete(QStringLiteral("#ECHANTILLONS"), f.colonnes_echantillons);
    const QStringList debits = entete(QStringLiteral("#DEBITS"), f.colonnes_debits);
    if (debits.size() > 1) f.texte_debit = champs_ligne(debits.at(1)).value(0);
    for (const QString& l : bloc(lignes, QStringLiteral("#ALTITUDES"), trouve)) {
        const QStringList c = champs_ligne(l);
        // Both lists grow together, so one index serves both; a name without an altitude gets an
        // empty string.
        f.noms << c.value(0);
        f.altitudes << c.value(1);
    }
    return {};
}

DateHeure date_heure_echantillon(const QString& date, const QString& heure, const QString& minute)
{
    QString d = date.trimmed();
    const qsizetype t = d.indexOf(QLatin1Char('T'));
    // "2015-03-04T10:30:00" has its T at index 10 and gives "2015-03-04" and "10:30:00". A T found
    // earlier leaves no room for a ten-character date and is not taken as the separator.
    if (t >= 10) return {d.left(10), d.mid(t + 1, 8)};
    // A date-only cell read as midnight: the time comes from its own columns.
    if (d.endsWith(QStringLiteral("00:00:00"))) d = d.chopped(8).trimmed();
    auto deux_chiffres = [](const QString& s) {
        const QString v = s.trimmed();
        if (v.isEmpty()) return QStringLiteral("00");
        return v.size() == 1 ? QLatin1Char('0') + v : v;
    };
    // No hour and no minute: the time is unknown, not midnight.
    const bool sans_heure = heure.trimmed().isEmpty() && minute.trimmed().isEmpty();
    // When only one of the two is filled the other counts as zero: hour "9" with a blank minute
    // gives "09:00:00".
    DateHeure r{d, sans_heure ? QString()
                              : deux_chiffres(heure) + QLatin1Char(':') + deux_chiffres(minute) +
                                    QStringLiteral(":00")};
    // Two colons mean that the date cell holds a time, which then replaces the one from the
    // separate columns. In "2015-03-04 10:30:00" the first colon is at 13, so the time is the
    // eight characters from 11. The max keeps that start from going negative.
    if (d.count(QLatin1Char(':')) >= 2) {
        const qsizetype deux_points = d.indexOf(QLatin1Char(':'));
        r.heure = d.mid(std::max<qsizetype>(0, deux_points - 2), 8);
        r.date = d.left(10);
    }
    return r;
}

// Reduces a name to its digits so that differently written names can be compared: "BDH_2010-2015"
// and "data 2010 2015" both give "2010-2015". Six digits are split as four and two, "201015"
// giving "2010-15"; any other count is returned unsplit.
QString periode_chiffres(const QString& nom)
{
    QString chiffres;
    for (QChar c : nom)
        if (c.isDigit()) chiffres += c;
    if (chiffres.size() == 8) return chiffres.left(4) + QLatin1Char('-') + chiffres.right(4);
    if (chiffres.size() == 6) return chiffres.left(4) + QLatin1Char('-') + chiffres.right(2);
    return chiffres;
}

// The map keeps the row where a label was first seen and is not updated afterwards, so a label on
// rows 2, 5 and 9 reports 5 and 9, both pointing to 2. Blank labels are skipped, and without the
// column the result is empty.
std::vector<DoublonLibelle> doublons_libelle(const Grille& table, int nb)
{
    std::vector<DoublonLibelle> d;
    const int c = table.colonneEntete(u"Libellé");
    if (c < 0) return d;
    QHash<QString, int> vus;
    for (int i = 1; i <= nb; ++i) {
        const QString l = table.cellule(c, i).trimmed().toString();
        if (l.isEmpty()) continue;
        const auto it = vus.constFind(l);
        if (it != vus.constEnd())
            d.push_back({i, l, it.value()});
        else
            vus.insert(l, i);
    }
    return d;
}

QString texte_doublons(const std::vector<DoublonLibelle>& d)
{
    QString t = QStringLiteral("Ligne\tLibellé\tobs\tdoublon") + fin_ligne;
    for (const DoublonLibelle& x : d)
        t += QString::number(x.ligne) + QLatin1Char('\t') + x.libelle +
             QStringLiteral("\t existe déjà en ligne \t") + QString::number(x.premiere) + fin_ligne;
    return t;
}

// Works in memory only, with no file and no dialog. A refused value is recorded but still goes
// into the text, so the caller must find refusees empty before it saves anything.
ContenuBdh construire_bdh(const Grille& table, int nb, const FormatageBdh& f, const ReglagesBdh& r,
                          const QString& nom_donnees)
{
    ContenuBdh res;
    // Row 0 stands for a value that comes from the settings, the description or the data file's
    // name and not from a table row; texte_refusees() shows it as "-".
    auto verifier = [&](int ligne, const QString& colonne, QStringView valeur) {
        if (coupe_ligne(valeur)) res.refusees.push_back({ligne, colonne, valeur.toString()});
    };
    verifier(0, QStringLiteral("site NAME"), r.site);
    verifier(0, QStringLiteral("mail contributeur(s)"), r.contributeurs);
    verifier(0, QStringLiteral("mail validateur(s)"), r.validateurs);
    verifier(0, QStringLiteral("#DEBITS"), f.texte_debit);
    verifier(0, QStringLiteral("fichier"), nom_donnees);
    for (const QString& l : f.colonnes_mesures + f.colonnes_echantillons + f.colonnes_debits)
        verifier(0, QStringLiteral("#MESURES/#ECHANTILLONS/#DEBITS"), l);
    // The block's first row is passed over here and again when the parameters are built. Field 0
    // is not checked because it only serves to find the table column and is not written to the
    // files.
    for (size_t k = 1; k < f.tableau.size(); ++k)
        for (int j = 1; j <= 6; ++j)
            verifier(0, QStringLiteral("#TABLEAU ") + f.tableau[k].at(0), f.tableau[k].at(j));

    const int c_nom = table.colonneEntete(u"Nom"), c_lib = table.colonneEntete(u"Libellé"),
              c_date = table.colonneEntete(u"Date"), c_heure = table.colonneEntete(u"Heure"),
              c_minute = table.colonneEntete(u"Minute"), c_debit = table.colonneEntete(u"Débit");
    // A column missing from the table reads as empty, so the export can go on without it.
    auto cellule = [&](int c, int i) { return c < 0 ? QString() : table.cellule(c, i).trimmed().toString(); };
    const QChar pv = QLatin1Char(';');
    // Each parameter's texts around its value, joined once.
    struct Parametre {
        int colonne;
        QString nom, avant, apres;
    };
    std::vector<Parametre> parametres;
    for (size_t k = 1; k < f.tableau.size(); ++k) {
        const QStringList& t = f.tableau[k];
        // A parameter with no name, or whose name is not a column of the table, is left out and
        // gives no rows.
        const int c = t.at(0).isEmpty() ? -1 : table.colonneEntete(t.at(0));
        if (c >= 0)
            parametres.push_back({c, t.at(0), t.at(1) + pv,
                                  pv + t.at(2) + pv + t.at(3) + pv + pv + t.at(4) + pv + t.at(5) + pv +
                                      t.at(6) + pv + nom_donnees + pv + pv + fin_ligne});
    }
    QHash<QString, QString> altitudes;
    // Goes from last to first because insert() replaces an existing key: when a name is listed
    // twice, its first altitude is the one that remains.
    for (qsizetype k = f.noms.size() - 1; k >= 0; --k)
        altitudes.insert(f.noms.at(k), f.altitudes.value(k));

    const QString entete_chimie = f.colonnes_mesures.join(QLatin1Char(';')) + QLatin1Char(';');
    const QString entete_ech = f.colonnes_echantillons.join(QLatin1Char(';')) + QLatin1Char(';');
    // Unlike the two headers above, this one gets no closing separator, and the flow rows below
    // end without one too. The padding of the mail row follows, since tete() counts the
    // separators.
    const QString entete_debits = f.colonnes_debits.join(QLatin1Char(';'));
    res.chimie = tete({r.contributeurs, r.validateurs}, entete_chimie);
    res.echantillons = tete({r.contributeurs, r.validateurs}, entete_ech);
    res.debits = tete({r.contributeurs}, entete_debits);
    // One allocation for the biggest file: its fixed texts plus room for the names and values.
    qsizetype par_analyse = 0;
    // The 64 leaves room for the name, label and value of a row. A low estimate costs only a
    // reallocation.
    for (const Parametre& p : parametres)
        par_analyse += p.avant.size() + p.apres.size() + r.site.size() + 64;
    res.chimie.reserve(res.chimie.size() + qsizetype(nb) * par_analyse);

    for (int i = 1; i <= nb; ++i) {
        const QString nom = cellule(c_nom, i), lib = cellule(c_lib, i);
        verifier(i, QStringLiteral("Nom"), nom);
        verifier(i, QStringLiteral("Libellé"), lib);
        const QString debut = r.site + pv + nom + pv + lib + pv;
        for (const Parametre& p : parametres) {
            const QString v = valeur_export(table.cellule(p.colonne, i));
            // An empty cell gives no row, so nb_lignes_chimie counts the values present and not
            // analyses times parameters: 10 analyses with 3 filled values each give 30.
            if (v.isEmpty()) continue;
            verifier(i, p.nom, v);
            res.chimie += debut;
            res.chimie += p.avant;
            res.chimie += v;
            res.chimie += p.apres;
            ++res.nb_lignes_chimie;
        }
        const DateHeure dh =
            date_heure_echantillon(cellule(c_date, i), cellule(c_heure, i), cellule(c_minute, i));
        verifier(i, QStringLiteral("Date"), dh.date);
        verifier(i, QStringLiteral("Heure"), dh.heure);
        // A name absent from #ALTITUDES gives an empty altitude; the sample row is written all the
        // same, one for each analysis.
        const QString altitude = altitudes.value(nom);
        verifier(i, QStringLiteral("#ALTITUDES"), altitude);
        res.echantillons += r.site + pv + nom + pv + altitude + QStringLiteral(";ground gallery;0;0;") + lib +
                            QStringLiteral(";water;") + dh.date + pv + dh.heure +
                            QStringLiteral(";manual;;;;") + nom_donnees + pv + fin_ligne;
        const QString debit = c_debit < 0 ? QString() : valeur_export(table.cellule(c_debit, i));
        // Flow rows are written only for analyses that have a flow value, so this file may end up
        // with nothing but its head.
        if (!debit.isEmpty()) {
            verifier(i, QStringLiteral("Débit"), debit);
            res.debits += r.site + pv + nom + pv + dh.date + pv + dh.heure + pv + f.texte_debit + pv + debit +
                          fin_ligne;
            ++res.nb_debits;
        }
    }
    return res;
}

// Lists at most max_lignes values, then "..." when more remain: with a limit of 3, five values
// give three lines and the dots. Line breaks inside a value are shown as \r and \n so that each
// value stays on one line.
QString texte_refusees(const std::vector<ValeurRefusee>& v, int max_lignes)
{
    QString t;
    int n = 0;
    for (const ValeurRefusee& x : v) {
        if (++n > max_lignes) {
            t += QStringLiteral("...\n");
            break;
        }
        QString montre = x.valeur;
        montre.replace(QLatin1Char('\r'), QStringLiteral("\\r"))
            .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        t += (x.ligne > 0 ? QString::number(x.ligne) : QStringLiteral("-")) + QStringLiteral("  ") +
             x.colonne + QStringLiteral("  <") + montre + QStringLiteral(">\n");
    }
    return t;
}

// Works in three passes: keep the old contents in memory, write each new file aside, then put them
// in place one by one. Returns an empty string on success, otherwise the path concerned and the
// cause.
QString ecrire_fichiers_ensemble(const QStringList& chemins, const QStringList& textes)
{
    struct Ancien {
        bool existait = false;
        QByteArray octets;
    };
    std::vector<Ancien> anciens(chemins.size());
    for (qsizetype k = 0; k < chemins.size(); ++k) {
        QFile f(chemins.at(k));
        // An absent file keeps existait false, which sets it apart from an existing empty one:
        // undoing removes the first and rewrites the second.
        if (!f.exists()) continue;
        if (!f.open(QIODevice::ReadOnly)) return chemins.at(k) + QStringLiteral(" : ") + f.errorString();
        anciens[k] = {true, f.readAll()};
    }
    // Every file written aside first: a failure here leaves all of them as they were.
    std::vector<std::unique_ptr<QSaveFile>> nouveaux;
    for (qsizetype k = 0; k < chemins.size(); ++k) {
        auto f = std::make_unique<QSaveFile>(chemins.at(k));
        const QByteArray octets = encoder_texte(textes.value(k));
        QString e;
        // Clears any earlier value, so that errno read after these steps can only come from them.
        errno = 0;
        if (!ouvrir_enregistrement(*f))
            e = f->errorString();
        else if (f->write(octets) != octets.size())
            e = cause_ecriture(*f);
        else
            e = vider_enregistrement(*f);
        // Nothing has been put in place yet, so dropping this file and those prepared before it is
        // enough; there is nothing to restore.
        if (!e.isEmpty()) {
            f->cancelWriting();
            for (auto& n : nouveaux)
                n->cancelWriting();
            return chemins.at(k) + QStringLiteral(" : ") + e;
        }
        nouveaux.push_back(std::move(f));
    }
    // Putting files in place can still fail partway. If the third one fails, the later ones are
    // cancelled and the code goes back over the first two, removing those that did not exist
    // before and rewriting the old bytes of the others.
    for (size_t k = 0; k < nouveaux.size(); ++k) {
        if (nouveaux[k]->commit()) continue;
        QString e = chemins.at(k) + QStringLiteral(" : ") + nouveaux[k]->errorString();
        for (size_t j = k + 1; j < nouveaux.size(); ++j)
            nouveaux[j]->cancelWriting();
        for (size_t j = 0; j < k; ++j) {
            if (!anciens[j].existait) {
                QFile::remove(chemins.at(j));
                continue;
            }
            ecrire_fichier_octets(chemins.at(j), anciens[j].octets);
        }
        return e;
    }
    return {};
}

// Each refused check or declined question returns early. The contents are filled in before the
// last questions, so a caller may receive them even when nothing was written; ok is what tells
// whether the export was done.
ExportBdh exporter_bdh(const Grille& table, int nb, const FormatageBdh& f, const ReglagesBdh& r,
                       const QString& nom_donnees, const std::function<void(const QString&)>& montrer_erreurs)
{
    ExportBdh res;
    Invite& q = invite();
    const QString dossier = r.repertoire;
    if (dossier.trimmed().isEmpty() || !QFileInfo(dossier).isDir()) {
        if (!q.confirmer(
                QStringLiteral("        le répertoire                  \n\n") + dossier +
                QStringLiteral("\n\n        n'exite pas                    \n\n        le créer ?        "
                               "          \n")))
            return res;
        // A blank path is turned down even after a yes, since there is no name to create. mkpath()
        // also makes the missing parent folders.
        if (dossier.trimmed().isEmpty() || !QDir().mkpath(dossier)) {
            q.afficher(QStringLiteral("=>  impossible de créer le répertoire \n\n") + dossier);
            return res;
        }
    }
    if (nb <= 0) {
        q.afficher(
            QStringLiteral("    il n'y a pas d'analyses à traiter  \n\n    il faut charger des données    "
                           "      \n"));
        return res;
    }
    const QString periode_prefixe = periode_chiffres(r.prefixe),
                  periode_donnees = periode_chiffres(nom_donnees);
    // Only a warning that the user may override: a prefix giving "2010-2015" against data giving
    // "2010-2014" asks before going on.
    if (periode_prefixe != periode_donnees &&
        !q.confirmer(
            QStringLiteral("\n Il semble que les années du préfixe ne reflètent pas celles du nom du "
                           "fichier de données\n\n préfixe : ") +
            r.prefixe + QStringLiteral("    ( contenant la période =>  ") + periode_prefixe +
            QStringLiteral(" )\n\n fichier : ") + nom_donnees +
            QStringLiteral("    ( contenant les années =>  ") + periode_donnees +
            QStringLiteral(" )\n\n Continuer ?\n")))
        return res;

    const int c_lib = table.colonneEntete(u"Libellé");
    int remplis = 0;
    for (int i = 1; c_lib >= 0 && i <= nb; ++i)
        if (!table.cellule(c_lib, i).trimmed().isEmpty()) ++remplis;
    // A table without the label column skips the count and leaves it at 0, so it is stopped by the
    // same message as a column that is entirely blank.
    if (remplis == 0) {
        q.afficher(QStringLiteral(" la colonne Libellé est vide\n\n or elle doit générer un index unique "
                                  "(sample_ID)\n\n"));
        return res;
    }
    // Labels serve as sample identifiers, so one blank label among the nb rows is enough to stop.
    // This also matters for the next test, which skips blanks and would not report them.
    if (remplis != nb) {
        q.afficher(QStringLiteral(" le nombre d'index ( Libellé ) est différent du nombre d'analyse\n\n"));
        return res;
    }
    const QString titre_test =
        QStringLiteral("===  Test d'unicité des index : sample_ID ( colonne Libellé ) ===");
    if (const auto d = doublons_libelle(table, nb); !d.empty()) {
        const QString erreurs = QDir(dossier).filePath(QFileInfo(r.prefixe).completeBaseName() +
                                                       QStringLiteral("_ERREURS_index_Libellé.txt"));
        // Failing to write the report does not end the export: the error is shown and the question
        // about duplicates still follows.
        if (const QString e = ecrire_fichier_texte(erreurs, texte_doublons(d)); !e.isEmpty())
            q.afficher(erreurs + QStringLiteral("\n") + e);
        else if (montrer_erreurs)
            montrer_erreurs(erreurs);
        // The answer works the other way round from the other questions: yes stops so that the
        // labels can be corrected, no goes on with the duplicates.
        if (q.confirmer(
                titre_test + QStringLiteral("\n\n") + erreurs +
                QStringLiteral("\n\n(Oui) => il faut corriger ces duplicités\n(Non) => continuer malgrés "
                               "tout\n")))
            return res;
    } else {
        q.afficher(titre_test + QStringLiteral("\n===  Test d'index réussi ===\n\n"));
    }

    // These gaps are only announced together in one message and do not stop the export: the rows
    // concerned get an empty time or no flow row. The search for a flow ends at the first filled
    // cell.
    QString manque;
    const int c_debit = table.colonneEntete(u"Débit");
    bool debit = false;
    for (int i = 1; c_debit >= 0 && i <= nb && !debit; ++i)
        debit = !table.cellule(c_debit, i).trimmed().isEmpty();
    if (!debit) manque += QStringLiteral(" la colonne Débit est vide\n\n");
    if (table.colonneEntete(u"Heure") < 0 || table.colonneEntete(u"Minute") < 0)
        manque += QStringLiteral(" la colonne Heure ou Minute n'existe pas\n\n");
    if (!manque.isEmpty()) q.afficher(manque);

    res.contenu = construire_bdh(table, nb, f, r, nom_donnees);
    // Comes before any output file is touched, so a value that would shift the columns leaves
    // existing files as they were.
    if (!res.contenu.refusees.empty()) {
        q.afficher(ww(1890) + QStringLiteral("\n\n") + texte_refusees(res.contenu.refusees));
        return res;
    }
    if (!q.confirmer(QStringLiteral("\nVoulez-vous générer les trois fichiers pour BDH+ \n\n à partir des ") +
                     QString::number(nb) + QStringLiteral(" analyses => environ ") +
                     QString::number(res.contenu.nb_lignes_chimie) + QStringLiteral(" lignes ?\n")))
        return res;
    const QStringList chemins = chemins_bdh(r);
    // One existing file out of the three is enough to ask, and the single answer covers the whole
    // set.
    if (std::any_of(chemins.begin(), chemins.end(), [](const QString& c) { return QFileInfo::exists(c); }) &&
        !q.confirmer(QStringLiteral("\nLes fichiers de préfixe   ") + r.prefixe +
                     QStringLiteral("   existent déjà écraser ?\n")))
        return res;
    if (const QString e = ecrire_fichiers_ensemble(
            chemins, {res.contenu.chimie, res.contenu.echantillons, res.contenu.debits});
        !e.isEmpty()) {
        q.afficher(ww(1891) + QStringLiteral("\n\n") + e);
        return res;
    }
    // The files are already written at this point, so this is a notice and the export still counts
    // as done.
    if (res.contenu.nb_debits == 0)
        q.afficher(
            QStringLiteral(" il n'y a aucun débit de récupéré,\n vérifier les intitulés de colonnes NOM, "
                           "Débit...\n"));
    q.afficher(QStringLiteral("3 fichiers générés dans le répertoire\n\n") + dossier +
               QStringLiteral(" et le dernier copié dans le presse-papier..."));
    // Reached only after the whole set was written without error; the paths are returned in the
    // order of chemins_bdh().
    res.ok = true;
    res.fichiers = chemins;
    return res;
}
