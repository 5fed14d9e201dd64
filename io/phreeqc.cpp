/*
 * Turns rows of the analysis table into PHREEQC input, starts the program and brings its results
 * back. traite_phreeqc writes the blocks built by EntreePhreeqc to in.pqi, shows what was
 * corrected on the way, then starts the graphical program or the console one. The graphical run is
 * detached and nothing is read back from it. The console run is waited for and checked, then
 * lire_sortie_phreeqc writes a summary and an index table and fills one grid shared by the whole
 * program. Inside a block the temperature has to be read before eH, whose conversion uses it.
 */
#include "io/phreeqc.h"
#include "core/projet.h"

#include "core/grille.h"
#include "core/langue.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "platform/processus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>

namespace {

const QString CR = QStringLiteral("\r");

// A column that is absent, a row out of range and an empty cell all give the same empty text, so
// callers handle them alike as a missing value.
QString cellule(const Grille& g, const QString& nom, int ligne)
{
    const int c = g.colonneEntete(nom);
    if (c < 0 || ligne < 0 || ligne >= g.RowCount()) return {};
    return g.Cells(c, ligne);
}

bool colonne(const Grille& g, const QString& nom)
{
    return g.colonneEntete(nom) >= 0;
}

// A decimal number as PHREEQC reads it (point separator, optional exponent).
const QRegularExpression& motif_nombre()
{
    // Anchored at the start only, so that a number followed by a unit can be picked out. "5." and
    // ".5" both pass.
    static const QRegularExpression m(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?"));
    return m;
}

// The number at the start of t ("" when none); entier tells whether it is the whole text.
QString debut_numerique(const QString& t, bool& entier)
{
    // "3.2 mg" gives "3.2" with entier false; "abc" and an empty text give "" with entier false.
    const QRegularExpressionMatch m = motif_nombre().match(t);
    if (!m.hasMatch()) {
        entier = false;
        return {};
    }
    entier = m.capturedLength() == t.size();
    return m.captured();
}

// A text with no leading number gives 0, just like a real zero, so callers test for an empty text
// first.
double nombre(const QString& t)
{
    bool entier = false;
    return debut_numerique(t, entier).toDouble();
}

QString regle(QChar c)
{
    return QString(90, c);
}

// An unreadable file gives an empty list; lu, when passed, tells that case from a file that was
// read.
QStringList lire_lignes(const QString& chemin, bool* lu = nullptr)
{
    const LectureTexte l = lire_fichier_texte(chemin);
    if (lu) *lu = l.ok;
    return l.ok ? decouper_lignes(l.texte) : QStringList();
}

bool contient_solution(const QStringList& sortie)
{
    for (const QString& l : sortie)
        if (l.contains(u"Initial solution")) return true;
    return false;
}

// A path shown to the user, quoted when it holds blanks.
QString montre(const QString& s)
{
    // For display alone: the program receives its arguments as a list, without these quotes.
    return s.contains(QLatin1Char(' ')) ? u'"' + s + u'"' : s;
}

// The lines of PHREEQC's output that tell what went wrong.
QStringList erreurs_sortie(const QStringList& sortie)
{
    QStringList r;
    // The first 12 are kept so that the message stays readable.
    for (const QString& l : sortie)
        if (l.contains(u"ERROR", Qt::CaseInsensitive) && r.size() < 12) r << l.trimmed();
    return r;
}

void montrer_remarques(const QStringList& remarques)
{
    if (remarques.isEmpty()) return;
    constexpr int max = 20;
    QStringList l = remarques.mid(0, max);
    // With 25 remarks the message lists 20, then a line of dots.
    if (remarques.size() > max) l << QStringLiteral("...");
    invite().afficher(ww(1351) + QLatin1Char('\n') + l.join(QLatin1Char('\n')));
}

// The table leaves their pH-dependent results empty; PHREEQC computes them at
// pH 7, which the user is told.
void montrer_sans_pH(const QStringList& noms)
{
    if (noms.isEmpty()) return;
    constexpr int max = 20;
    QStringList l = noms.mid(0, max);
    if (noms.size() > max) l << QStringLiteral("...");
    // The number shown is the full count, even when the list below it is cut.
    invite().afficher(QString::number(noms.size()) + ww(2061) + QLatin1Char('\n') +
                      l.join(QLatin1Char('\n')));
}

} // namespace

QString fichier_phreeqc(const QString& nom)
{
    // No separator is added, so rep_programme() has to end with one.
    return rep_programme() + nom;
}

QString mot_phreeqc(QStringView texte)
{
    // Decomposed, every accented letter becomes its base letter and a mark: the mark goes.
    const QString decompose = texte.toString().normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(decompose.size());
    for (QChar c : decompose) {
        const char16_t u = c.unicode();
        // What is left is plain ASCII letters and digits: "Forêt 2-b" gives "Foret2b". Blanks go
        // too, so a name is a single word in the input, and a letter without a decomposition, such
        // as "œ", disappears.
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')) r += c;
    }
    return r;
}

QString nom_phreeqc(const Grille& table, const QString& nom, int ligne)
{
    const QString t = trim_gauche_droite(cellule(table, nom, ligne));
    // A cell may hold several pieces split by "|"; the first one names the solution.
    return mot_phreeqc(t.isEmpty() ? t : extrait(t, 1, QLatin1Char('|')));
}

QStringList lignes_gardees(const QString& texte)
{
    QStringList r;
    for (const QString& l : decouper_lignes(texte)) {
        const QString t = trim_gauche_droite(l);
        // Blank lines and lines that open with an apostrophe are dropped, which lets the settings
        // files carry comments. The test follows the trimming, so an indented apostrophe counts as
        // well.
        if (!t.isEmpty() && !t.startsWith(QLatin1Char('\''))) r << t;
    }
    return r;
}

QStringList lire_elements_phreeqc()
{
    const LectureTexte l =
        lire_fichier_texte(chercher_fichier_programme(QStringLiteral("phreeqc_elements.txt")));
    // Without the list no extra element is added; the blocks keep their fixed lines.
    return l.ok ? lignes_gardees(l.texte) : QStringList();
}

double pe_de_eh(double eh_mv, double t_celsius)
{
    constexpr double F = 96485.30929, R = 8.3145107;
    // pe = F·E / (ln 10 · R · T), with E in volts and T in kelvins, hence the 1000 and the 273.15.
    // At 25 °C, 200 mV gives 0.2 / 0.05916, about 3.38.
    return (eh_mv / 1000.0) * F / (std::log(10.0) * R * (t_celsius + 273.15));
}

EntreePhreeqc::EntreePhreeqc(const Grille& table, const QString& temperature_travail,
                             const QStringList& elements)
    : table_(table), temperature_travail_(temperature_travail), elements_(elements)
{
}

// Gives the text to write after a keyword: the cell is reduced to a number with a point, then the
// column decides what stands in for a missing one. The result is never empty. The call also leaves
// traces in the object: the temperature for a later eH, and the remarks and pH lists shown to the
// user.
QString EntreePhreeqc::valeur_phreeqc(const QString& nom, int ligne)
{
    QString t = trim_gauche_droite(cellule(table_, nom, ligne));
    if (!t.isEmpty()) t = trim_gauche_droite(extrait(t, 1, QLatin1Char('|')));
    // A value below the detection limit goes out as the limit itself: "<0,05|x" is cut to "<0,05",
    // then "0,05", and leaves as "0.05".
    if (t.startsWith(QLatin1Char('<'))) t = trim_gauche_droite(QStringView(t).sliced(1));
    // These marks for a missing value are cleared before the number test, so they raise no remark.
    if (t == u"n.a." || t == u"n,a," || t == u"," || t == u".") t.clear();
    // Either separator may have been typed: PHREEQC reads a point only.
    t.replace(QLatin1Char(','), QLatin1Char('.'));

    // A text that is no number goes out as a missing value (PHREEQC would stop on it).
    if (!t.isEmpty()) {
        bool entier = false;
        const QString n = debut_numerique(t, entier);
        // "12 mg" is noted as "12 mg -> 12" and 12 is sent. "abc" is noted without an arrow and
        // then treated as missing.
        if (!entier)
            remarques << nom_phreeqc(table_, QStringLiteral("Nom"), ligne) + QStringLiteral(" : ") + nom +
                             QStringLiteral(" = ") + t +
                             (n.isEmpty() ? QString() : QStringLiteral(" -> ") + n);
        t = n;
    }

    if (nom == u"T°C") {
        // The fallbacks run in order: the cell, the working temperature given by the user, then
        // 25.
        if (t.isEmpty()) {
            QString e = trim_gauche_droite(temperature_travail_);
            e.replace(QLatin1Char(','), QLatin1Char('.'));
            bool entier = false;
            t = debut_numerique(e, entier);
            if (t.isEmpty()) t = QStringLiteral("25");
        }
        // Kept for the eH of the same row. Were eH read first, it would be converted with the
        // temperature of an earlier block.
        temperature_ = nombre(t);
    } else if (nom == u"pH") {
        // A pH of 0 is taken as not measured. It is announced at once, and nul keeps it off the
        // list of analyses without a pH, so the user is not told twice. Both cases end with pH 7.
        const bool nul = !t.isEmpty() && nombre(t) == 0;
        if (nul) {
            invite().afficher(nom_phreeqc(table_, QStringLiteral("Nom"), ligne) + QLatin1Char(' ') +
                              ww(1352));
            t.clear();
        }
        if (t.isEmpty()) {
            t = QStringLiteral("7");
            if (!nul)
                sans_pH << nom_phreeqc(table_, QStringLiteral("n"), ligne) + QLatin1Char(' ') +
                               nom_phreeqc(table_, QStringLiteral("Nom"), ligne);
        }
    } else if (nom == u"densité") {
        if (t.isEmpty()) t = QStringLiteral("1");
    } else if (nom == u"eH") {
        // The 4 is already a pe, so it skips the conversion; a measured eH in millivolts goes
        // through it.
        if (t.isEmpty())
            t = QStringLiteral("4");
        else
            t = format_general(pe_de_eh(nombre(t), temperature_), 15, QLatin1Char('.'));
    }
    // A concentration that is missing, or whose column does not exist, is sent as zero.
    return t.isEmpty() ? QStringLiteral("0") : t;
}

QStringList EntreePhreeqc::bloc(int ligne)
{
    QStringList b;
    const auto v = [&](const char16_t* nom) { return valeur_phreeqc(QString::fromUtf16(nom), ligne); };
    // PHREEQC repeats this number and name in its "Initial solution" lines, from which
    // indices_phreeqc rebuilds the row label.
    b << QStringLiteral("SOLUTION      ") + nom_phreeqc(table_, QStringLiteral("n"), ligne) +
             QStringLiteral("  ") + nom_phreeqc(table_, QStringLiteral("Nom"), ligne);
    // This line must stay above the pe line, because reading T°C sets the temperature used for eH.
    b << QStringLiteral("    temp      ") + v(u"T°C");
    b << QStringLiteral("    pH        ") + v(u"pH");
    b << QStringLiteral("    pe        ") + v(u"eH");
    // Redox elements given without a valence are split according to the pe above.
    b << QStringLiteral("    redox     pe");
    b << QStringLiteral("    units     mg/l");
    b << QStringLiteral("    density   ") + v(u"densité");
    b << QStringLiteral("    Alkalinity ") + v(u"HCO3") + QStringLiteral(" as HCO3");
    // PHREEQC's name on the left, the table's column on the right: they differ for silicon alone.
    // These lines are written even when the column is absent, with 0 as the value.
    static const std::pair<const char16_t*, const char16_t*> majeurs[] = {
        {u"Ca", u"Ca"}, {u"K", u"K"},     {u"Mg", u"Mg"}, {u"Na", u"Na"}, {u"Cl", u"Cl"}, {u"Br", u"Br"},
        {u"F", u"F"},   {u"Si", u"SiO2"}, {u"Mn", u"Mn"}, {u"Al", u"Al"}, {u"Sr", u"Sr"}};
    for (auto [element, col] : majeurs)
        b << QStringLiteral("    ") + completer_espaces(9, QString::fromUtf16(element)) + v(col);
    // Unlike the major elements, arsenic gets a line only where the table has the column.
    for (const char16_t* as : {u"As", u"As(+3)", u"As(+5)"})
        if (colonne(table_, QString::fromUtf16(as)))
            b << QStringLiteral("    ") + completer_espaces(9, QString::fromUtf16(as)) + v(as);
    // "as NO2" tells PHREEQC that the mass is that of the whole ion, not of its nitrogen. The next
    // three lines work the same way.
    b << QStringLiteral("    N(3)      ") + v(u"NO2") + QStringLiteral(" as NO2");
    b << QStringLiteral("    N(5)      ") + v(u"NO3") + QStringLiteral(" as NO3");
    b << QStringLiteral("    S(6)      ") + v(u"SO4") + QStringLiteral(" as SO4");
    b << QStringLiteral("    P         ") + v(u"PO4") + QStringLiteral(" as PO4");
    // Decided row by row: one filled Fe(II) or Fe(III) cell is enough to leave the total out, so
    // that iron is not counted twice. The other form, if its column exists, then goes out as 0.
    const bool fer_detaille =
        !trim_gauche_droite(cellule(table_, QStringLiteral("Fe(II)"), ligne)).isEmpty() ||
        !trim_gauche_droite(cellule(table_, QStringLiteral("Fe(III)"), ligne)).isEmpty();
    if (!fer_detaille) {
        if (colonne(table_, QStringLiteral("Fer"))) b << QStringLiteral("    Fe     ") + v(u"Fer");
    } else {
        if (colonne(table_, QStringLiteral("Fe(II)"))) b << QStringLiteral("    Fe(+2) ") + v(u"Fe(II)");
        if (colonne(table_, QStringLiteral("Fe(III)"))) b << QStringLiteral("    Fe(+3) ") + v(u"Fe(III)");
    }
    for (const QString& e : elements_) {
        if (!colonne(table_, e)) continue;
        // A long element name still keeps a blank before its value.
        QString debut = QStringLiteral("    ") + e;
        // A short name is padded so that values start in column 14: "    Ba" grows from 6 to 13
        // characters. From 9 letters on there is no padding left, and one blank is added.
        debut = debut.size() < 13 ? debut.leftJustified(13) : debut + u' ';
        b << debut + valeur_phreeqc(e, ligne);
    }
    b << QStringLiteral("    -water    1 # kg");
    return b;
}

TexteEntree entree_phreeqc(const Projet& p, int premiere, int derniere, const QString& temperature_travail,
                           const QStringList& elements)
{
    TexteEntree r;
    const Grille& g = p.tableau.analyses;
    EntreePhreeqc entree(g, temperature_travail, elements);
    const int phreeq = g.colonneEntete(u"Phreeq");
    const int fin = std::min(derniere, g.RowCount() - 1);
    // Row 0 holds the headings, so the range starts at 1 at the lowest and stops at the last row.
    // A project without analyses gives no block.
    for (int ligne = std::max(premiere, 1); ligne <= fin && p.nb_analyse > 0; ++ligne) {
        const bool marquee = phreeq >= 0 && !trim_gauche_droite(g.Cells(phreeq, ligne)).isEmpty();
        // In a range, rows with an empty Phreeqc mark are passed over. A range of one row, such as
        // 3 to 3, is a direct request and goes out marked or not.
        if (!marquee && premiere != derniere) continue;
        for (const QString& l : entree.bloc(ligne)) {
            r.texte += l;
            r.texte += QLatin1Char('\n');
        }
        ++r.nb_blocs;
    }
    // One EntreePhreeqc serves all the rows, so its lists are complete only after the loop.
    r.remarques = entree.remarques;
    r.sans_pH = entree.sans_pH;
    return r;
}

// Keeps two parts of each solution, the composition and the saturation indices, and leaves out the
// species distribution between them. The helpers below share one reading position: i, courante,
// nom and arret move together, and lire is the one that advances them.
QStringList resume_phreeqc(const QStringList& sortie)
{
    QStringList r;
    qsizetype i = -1; // the current line's index; -1 before the first
    // Two blanks rather than nothing: an empty current line would end the main loop before the
    // first reading.
    QString courante = QStringLiteral("  ");
    QString nom;
    bool arret = false;
    const auto lire = [&]() {
        if (++i >= sortie.size()) {
            courante.clear();
            return false;
        }
        courante = sortie.at(i);
        // 16 is the length of "Initial solution"; what follows is the number and the name.
        if (const qsizetype p = courante.indexOf(u"Initial solution"); p >= 0) nom = courante.mid(p + 16);
        // Batch reactions come after the initial solutions, so the summary ends there.
        if (courante.contains(u"Beginning of batch-reaction calculations")) arret = true;
        return true;
    };
    // A dashed heading gets the solution's name in front, so each part can be recognised on its
    // own.
    const auto ecrire = [&](const QString& l) { r << (l.contains(u"------") ? nom + l : l); };
    const auto chercher_ligne_phreeqc = [&](const QString& texte) {
        // The current line is tried before reading on. The "Initial solution" line that closes one
        // index part is the one that opens the next solution; without this test every second
        // solution would be lost.
        if (i >= 0 && i < sortie.size() && courante.contains(texte)) return true;
        while (lire())
            if (courante.contains(texte)) return true;
        return false;
    };
    const auto copier_bloc_phreeqc = [&](const QString& premier, const QString& dernier) {
        if (!chercher_ligne_phreeqc(premier)) return;
        ecrire(courante);
        // The closing line is not copied but stays current for the next search. If the first text
        // is not found at all, the search runs to the end of the output and leaves courante empty,
        // which stops the main loop.
        while (lire() && !courante.contains(dernier) && !arret)
            ecrire(courante);
    };
    bool premiere = true;
    while (!courante.isEmpty() && !arret) {
        if (premiere)
            r << regle(QLatin1Char('_')) << QString();
        else
            r << regle(QLatin1Char('=')) << QString() << QString() << regle(QLatin1Char('_')) << QString();
        premiere = false;
        copier_bloc_phreeqc(QStringLiteral("Initial solution"), QStringLiteral("Distribution of species"));
        copier_bloc_phreeqc(QStringLiteral("Saturation indices"), QStringLiteral("Initial solution"));
    }
    return r;
}

// These names become column headings and are compared with the first word of an index line, so
// they must be spelled as the database spells them.
QStringList phases_par_defaut()
{
    return {QStringLiteral("Anhydrite"),  QStringLiteral("Aragonite"), QStringLiteral("Calcite"),
            QStringLiteral("CO2(g)"),     QStringLiteral("Dolomite"),  QStringLiteral("Fluorite"),
            QStringLiteral("Gypsum"),     QStringLiteral("Halite"),    QStringLiteral("Chalcedony"),
            QStringLiteral("Chrysotile"), QStringLiteral("Quartz"),    QStringLiteral("Sepiolite(d)"),
            QStringLiteral("Sepiolite"),  QStringLiteral("SiO2(a)"),   QStringLiteral("Talc"),
            QStringLiteral("Mirabilite")};
}

QStringList phases_phreeqc(bool* depuis_fichier)
{
    const QString chemin = chercher_fichier_programme(QStringLiteral("phreeqc_indices.txt"));
    const LectureTexte l = QFileInfo::exists(chemin) ? lire_fichier_texte(chemin) : LectureTexte{};
    if (depuis_fichier) *depuis_fichier = l.ok;
    // A missing or unreadable file gives the default phases. A readable one replaces them
    // entirely, even if it keeps no line.
    return l.ok ? lignes_gardees(l.texte) : phases_par_defaut();
}

int indices_phreeqc(const QStringList& sortie, const QString& entete, const QStringList& phases,
                    Grille& grille)
{
    Grille::Lot lot(grille);
    // The grid is cut back to its heading row, so nothing from an earlier run remains. The phase
    // at position k goes to column k + 1, after the names.
    grille.setRowCount(1);
    grille.setColCount(1 + int(phases.size()));
    for (int c = 0; c < grille.ColCount(); ++c)
        grille.setCells(c, 0, c == 0 ? entete : phases.at(c - 1));
    int nb = 0;
    bool dans_indices = false;
    for (const QString& ligne : sortie) {
        if (const qsizetype p = ligne.indexOf(u"Initial solution"); p >= 0) {
            // The solution's number is the analysis's "n": kept before the name,
            // so that every row of indices goes back to its analysis.
            QString t = ligne.mid(p + 16);
            t.replace(QLatin1Char('\t'), QLatin1Char(' '));
            const qsizetype point = t.indexOf(QLatin1Char('.'));
            const QString numero = point >= 0 ? trim_gauche_droite(QStringView(t).first(point)) : QString();
            const QString description =
                trim_gauche_droite(point >= 0 ? QStringView(t).sliced(point + 1) : QStringView(t));
            // " 12.", a tab and "Source" give the number 12 and the name Source, joined as "12
            // Source". If one of the two is empty, the other stands alone.
            const QString nom = numero.isEmpty()        ? description
                                : description.isEmpty() ? numero
                                                        : numero + QLatin1Char(' ') + description;
            grille.setRowCount(grille.RowCount() + 1);
            grille.setCells(0, grille.RowCount() - 1, nom);
            ++nb;
            dans_indices = false;
            continue;
        }
        // Phases are read in the solution's own index block only: elsewhere a
        // species or an echoed input line may carry the same first word.
        if (ligne.contains(u"------")) {
            // Another dashed heading closes the block. Nothing opens before a first solution,
            // since the values need a row to go to.
            dans_indices = nb > 0 && ligne.contains(u"Saturation indices");
            continue;
        }
        if (!dans_indices) continue;
        QString t = ligne;
        t.replace(QLatin1Char('\t'), QLatin1Char(' '));
        const QString phase = extrait(t, 1, QLatin1Char(' '));
        // The comparison is exact, case included; phases that are not in the list are passed over.
        const qsizetype c = phases.indexOf(phase);
        if (c < 0) continue;
        QString si = extrait(t, 2, QLatin1Char(' '));
        bool entier = false;
        debut_numerique(si, entier);
        // The second word must be a number as a whole, which leaves out column titles and text.
        if (!entier) continue;
        // Done after the test, because the number pattern accepts a point as its decimal sign.
        corriger_separateur_decimal(si);
        grille.setCells(int(c) + 1, grille.RowCount() - 1, si); // a later line wins
    }
    return nb;
}

QString texte_indices(const Grille& grille)
{
    QString r;
    for (int l = 0; l < grille.RowCount(); ++l) {
        for (int c = 0; c < grille.ColCount(); ++c) {
            r += grille.Cells(c, l);
            // A tab follows the last cell too, and each row ends with a line feed, the last one
            // included.
            r += QLatin1Char('\t');
        }
        r += QLatin1Char('\n');
    }
    return r;
}

Grille& grille_indices_phreeqc()
{
    // One grid lives for the whole run of the program, and each reading of an output replaces what
    // it holds.
    static Grille g(1, 1);
    return g;
}

LectureSortie lire_sortie_phreeqc(const QString& sortie, const QString& resume, const QString& nom_base)
{
    LectureSortie r;
    bool lu = false;
    const QStringList lignes = lire_lignes(sortie, &lu);
    if (!lu) {
        // lire_lignes gives no reason for a failure, so the file is read again for its error text.
        r.erreur = sortie + QStringLiteral(" : ") + lire_fichier_texte(sortie).erreur;
        return r;
    }
    QString erreur = ecrire_fichier_lignes(resume, resume_phreeqc(lignes));
    bool depuis_fichier = false;
    const QStringList phases = phases_phreeqc(&depuis_fichier);
    // The database's name goes into the heading when the phases come from the user's file; the
    // built-in list gets a plain "nom".
    const QString entete = depuis_fichier ? QStringLiteral("nom[") + nom_base + u']' : QStringLiteral("nom");
    Grille& g = grille_indices_phreeqc();
    r.nb_solutions = indices_phreeqc(lignes, entete, phases, g);
    r.presse_papier = texte_indices(g);
    QStringList lignes_indices = r.presse_papier.split(QLatin1Char('\n'));
    // The text ends with a line feed, so the split leaves an empty last piece, which would add a
    // blank line to the file.
    lignes_indices.removeLast();
    const QString erreur_indices =
        ecrire_fichier_lignes(fichier_phreeqc(QStringLiteral("indices.txt")), lignes_indices);
    // Both files are attempted whatever happens to the first; if both fail, the first error is the
    // one reported.
    if (erreur.isEmpty()) erreur = erreur_indices;
    r.erreur = erreur;
    return r;
}

QString executable_phreeqc()
{
    // A copy beside the program comes before one on the PATH. An empty result means that neither
    // was found.
    for (const QString& nom : {QStringLiteral("phreeqc"), QStringLiteral("phreeqc.exe")}) {
        const QFileInfo local(chercher_fichier_programme(nom));
        if (local.isFile() && local.isExecutable()) return local.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(QStringLiteral("phreeqc"));
}

QString base_phreeqc_par_defaut()
{
    // Several spellings are tried because some file systems tell capitals from small letters.
    for (const QString& nom :
         {QStringLiteral("Wateq4f.dat"), QStringLiteral("wateq4f.dat"), QStringLiteral("WATEQ4F.DAT")}) {
        QString c = chercher_fichier_programme(nom);
        if (QFileInfo(c).isFile()) return c;
    }
    // This path may lead to no file: it gives the caller a folder to open and a name to show, and
    // the caller tests for the file itself.
    return fichier_phreeqc(QStringLiteral("Wateq4f.dat"));
}

QString LigneWinPhreeqc::programme() const
{
    // An absolute path is used as it stands, as is a bare name without a folder.
    if (QFileInfo(executable).isAbsolute() || dossier.isEmpty()) return executable;
    return QDir(dossier).filePath(executable);
}

LigneWinPhreeqc lire_rep_nom_winphreeqc(const QString& chemin)
{
    LigneWinPhreeqc r;
    const LectureTexte l = lire_fichier_texte(chemin);
    if (!l.ok) return r;
    const QStringList g = lignes_gardees(l.texte);
    // The last two kept lines count, the folder and then the program; earlier ones are ignored.
    // With fewer than two, lue stays unset and nothing is started.
    if (g.size() < 2) return r;
    r.lue = true;
    r.dossier = g.at(g.size() - 2);
    r.executable = g.at(g.size() - 1);
    return r;
}

namespace {

void lancer_winphreeqc(const QString& entree, ResultatPhreeqc& r)
{
    const QString rep_nom = fichier_phreeqc(QStringLiteral("rep_nom_winphreeqc.txt"));
    if (QFileInfo::exists(rep_nom)) {
        const LigneWinPhreeqc w = lire_rep_nom_winphreeqc(rep_nom);
        const QString ligne = montre(w.programme()) + u' ' + u'"' + entree + u'"';
        invite().afficher(QLatin1Char(' ') + ww(1353).arg(rep_nom) + QStringLiteral(" \n\r\n\r  ") + ligne +
                          QStringLiteral("  \n\r\n\r  ") + ww(1354));
        // Here ok means that the program was started; the user works in it, and no solution is
        // read back.
        if (w.lue && lancer_detache(w.programme(), {entree}, w.dossier) > 0) {
            r.ok = true;
            return;
        }
        if (invite().message_dlg(ww(1355), QStringLiteral("ONE"),
                                 ww(1356) + QStringLiteral("\r\r") + ww(1357) + QStringLiteral(" \r\r"),
                                 ww(286), ww(287)) == u'O') {
            r.fichiers_a_afficher = {rep_nom};
            r.disposition = QStringLiteral("cascade");
        }
        return;
    }
    // The graphical PHREEQC is a Windows program: nothing to look for here
    // unless the user names a program of his own in rep_nom_winphreeqc.txt.
    invite().afficher(ww(1968).arg(rep_nom) + QLatin1Char('\n') + ww(1359));
}

// The checks come in order: program, database, a writable output, then the state of the finished
// run. Each early return leaves r.ok as it was, and ok is set only once the output has been read.
void lancer_console(const QString& entree, const OptionsPhreeqc& options, ResultatPhreeqc& r)
{
    const QString sortie = fichier_phreeqc(QStringLiteral("out.pqo"));
    const QString resume = fichier_phreeqc(QStringLiteral("resume.pq"));
    const QString programme = executable_phreeqc();
    if (programme.isEmpty()) {
        // Where it was looked for: beside the program, then on the PATH.
        invite().message_dlg(ww(121), QStringLiteral("K"),
                             fichier_phreeqc(QStringLiteral("phreeqc")) + CR + QStringLiteral("PATH = ") +
                                 qEnvironmentVariable("PATH") + CR + CR + ww(122) + CR + CR + ww(123),
                             QString(), QString());
        return;
    }

    QString base = base_phreeqc_par_defaut();
    if (options.ouvrir_fichiers) {
        // The chooser opens where the default database lies (shipped beside the
        // program); "Annuler" gives up the run.
        const QString choisie = invite().fichier_a_ouvrir(ww(1360), QFileInfo(base).absolutePath(),
                                                          ww(1361) + QStringLiteral(" (*.dat)"));
        if (choisie.isEmpty()) return;
        base = choisie;
    }
    if (!QFileInfo(base).isFile()) {
        invite().afficher(ww(1362) + QLatin1Char('\n') + base);
        return;
    }
    const QString nom_base = QFileInfo(base).fileName();

    // The output first holds its own name: a file left so was never written by PHREEQC.
    const QString temoin = QDir::toNativeSeparators(sortie);
    if (const QString e = ecrire_fichier_lignes(sortie, {temoin}); !e.isEmpty()) {
        invite().afficher(sortie + QStringLiteral(" : ") + e);
        return;
    }
    QFile::remove(fichier_phreeqc(QStringLiteral("out.pq")));

    // PHREEQC takes them by position: input, output, database.
    const QStringList arguments = {entree, sortie, base};
    QString ligne = montre(programme);
    for (const QString& a : arguments)
        ligne += u' ' + montre(a);
    const ResultatExecution x = execute_et_attend(programme, arguments, rep_programme_sans_barre(),
                                                  options.arreter, options.delai_ms);
    // Called however the run ended, before any message, so that the caller can put its window back
    // in order.
    if (options.apres_execution) options.apres_execution();
    if (!x.demarre) {
        invite().afficher(ligne + ww(124) + QStringLiteral("\n") + x.erreur);
        return;
    }
    // A run that was stopped may leave a truncated output, so nothing is read from it.
    if (x.annule || x.delai_depasse) {
        invite().afficher(ww(1363).arg(ww(x.annule ? 1394 : 1395)) + QLatin1Char('\n') + ligne +
                          QLatin1Char('\n') + ww(1364));
        return;
    }

    const QStringList lignes = lire_lignes(sortie);
    // The end of what the program printed itself, at most 600 characters, for the cases where the
    // output file explains nothing.
    const QString fin_programme = QString::fromLocal8Bit(x.sortie).trimmed().right(600);
    if (lignes.isEmpty() || lignes == QStringList{temoin}) {
        invite().afficher(ww(1365).arg(sortie) + QLatin1Char('\n') + ligne +
                          (fin_programme.isEmpty() ? QString() : QStringLiteral("\n\n") + fin_programme));
        return;
    }
    // PHREEQC writes this mark at the end of a full run, so the search starts from the last line.
    const bool complete = std::any_of(lignes.rbegin(), lignes.rend(),
                                      [](const QString& l) { return l.contains(u"End of Run"); });
    // This warns without giving up: solutions computed before the error are still read below.
    if (!x.termine || x.code_sortie != 0 || !complete) {
        QString m = (!complete ? ww(1366) : ww(1367).arg(x.code_sortie)) + QLatin1Char(' ');
        m += sortie + u'\n' + ligne;
        const QStringList erreurs = erreurs_sortie(lignes);
        if (!erreurs.isEmpty())
            m += QStringLiteral("\n\n") + erreurs.join(QLatin1Char('\n'));
        else if (!fin_programme.isEmpty())
            m += QStringLiteral("\n\n") + fin_programme;
        invite().afficher(m);
    }
    // Without any solution the summary and the table would be empty, so the raw output is shown
    // instead.
    if (!contient_solution(lignes)) {
        invite().afficher(ww(1368).arg(sortie));
        r.fichiers_a_afficher = {sortie};
        r.disposition = QStringLiteral("cascade");
        return;
    }

    const LectureSortie lue = lire_sortie_phreeqc(sortie, resume, nom_base);
    if (!lue.erreur.isEmpty()) invite().afficher(lue.erreur);
    r.nb_solutions_lues = lue.nb_solutions;
    r.presse_papier = lue.presse_papier;
    r.ok = true;
    if (options.ouvrir_fichiers) {
        r.fichiers_a_afficher = {sortie, resume, fichier_phreeqc(QStringLiteral("indices.txt"))};
        r.disposition = QStringLiteral("cascade");
    } else {
        invite().afficher(ww(1369));
    }
}

} // namespace

ResultatPhreeqc traite_phreeqc(const Projet& p, QChar mode, int premiere, int derniere,
                               const OptionsPhreeqc& options)
{
    ResultatPhreeqc r;
    const QString entree = fichier_phreeqc(QStringLiteral("in.pqi"));
    const TexteEntree texte =
        entree_phreeqc(p, premiere, derniere, options.temperature_travail, lire_elements_phreeqc());
    // Counts what was written to the input; the number read back is set after a console run.
    r.nb_solutions_envoyees = texte.nb_blocs;
    if (const QString e = ecrire_fichier_texte(entree, texte.texte); !e.isEmpty()) {
        invite().afficher(entree + QStringLiteral(" : ") + e);
        return r;
    }
    montrer_remarques(texte.remarques);
    montrer_sans_pH(texte.sans_pH);

    // The graphical program may be opened on an empty input, the console one may not. The message
    // tells a project without analyses from one where no row was chosen.
    if (mode != u'O' && texte.nb_blocs == 0) {
        if (p.nb_analyse > 0)
            invite().message_dlg(ww(116), QStringLiteral("K"), ww(117) + CR + CR + ww(118) + CR + CR,
                                 QString(), QString());
        else
            invite().message_dlg(ww(119), QStringLiteral("K"), ww(120) + CR + CR + u' ' + CR + CR, QString(),
                                 QString());
        return r;
    }
    if (mode == u'O')
        lancer_winphreeqc(entree, r);
    else
        lancer_console(entree, options, r);
    return r;
}
