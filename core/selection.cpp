/*
 * Turns double clicks, key releases and right-click answers on the analysis grid into new cell
 * texts, and finds the target column by its header text, not by a fixed index. Small text
 * functions work out the new content and ecrire stores it in the grid. The Schoeller and Stiff
 * columns hold the real selection: the numbered lists in Projet are derived from them by a scan,
 * so code that changes these columns has to bring the lists back in step. The legend functions
 * write the legend grid directly, then set the modified flag and call the legend hook themselves.
 * The Piper highlight pairs a row number kept in Projet with a copy of that row's cells kept in a
 * static here.
 */
#include "core/selection.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/invite.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The lists have one slot more than these limits (26 and 41), because a sample's number is its
// index and slot 0 stays unused.
constexpr int nb_max_schoeller = 25;
constexpr int nb_max_stiff = 40;
// Matches the legend built by initialisation_tableau: a header row, then rows 1 to 30.
constexpr int nb_groupes = 30;
constexpr int lignes_max_groupe_tous = 10500;

const QChar CR(u'\r');

// Writes a cell of the table and marks the data modified when it changes.
void ecrire(Projet& p, int col, int ligne, const QString& texte)
{
    // A column that was not found (-1), the header row and a row past the end are ignored, so
    // callers may pass an index they have not checked against these. Comparing first keeps a
    // rewrite of the same text from marking the project modified.
    Grille& g = p.tableau.analyses;
    if (col < 0 || ligne < 1 || ligne >= g.RowCount() || g.cellule(col, ligne) == texte) return;
    g.setCells(col, ligne, texte);
    p.donnees_modifiees = true;
}

QString entete(const Projet& p, int col)
{
    return trim_gauche_droite(p.tableau.analyses.cellule(col, 0));
}

// The order number of a Schoeller or Stiff cell, 0 when it is empty or not a number.
int numero_cellule(QStringView cellule)
{
    // Read from the cell itself: a scan of a big table makes no string per row.
    const QStringView t = vue_trim(cellule);
    // " 7 " gives 7, while "7a" and "3.0" give 0, which callers treat as no number.
    if (t.isEmpty()) return 0;
    bool ok = false;
    const int k = t.toInt(&ok);
    return ok ? k : 0;
}

// Scans the column from the top and gives number k to slot k. A slot whose ligne is 0 is free,
// since row 0 is the header and never a sample. With N = 26, cells 3, 3 and 30 in rows 1 to 3 give
// one slot, number 3 at row 1: the second 3 finds its slot taken and 30 is out of range.
template <size_t N> int reconstruire(const Grille& g, const QString& nom, std::array<EauSelection, N>& eaux)
{
    for (EauSelection& e : eaux)
        e = {};
    // The slots are cleared before this test, so a table without the column ends with an empty
    // list and not a stale one.
    const int col = g.colonneEntete(nom);
    if (col < 0) return 0;
    int nb = 0;
    for (int r = 1; r < g.RowCount(); ++r) {
        const int k = numero_cellule(g.cellule(col, r));
        if (k < 1 || k >= static_cast<int>(N) || eaux[static_cast<size_t>(k)].ligne != 0) continue;
        eaux[static_cast<size_t>(k)] = {QString::number(k), r};
        ++nb;
    }
    return nb;
}

// The empty text is a step of the cycle like the others: piper_suivant finds an unmarked cell at
// index 0, and wraps from index 7 back to it.
const QStringList& cycle_piper()
{
    static const QStringList c{
        QString(),           QStringLiteral("CAL"), QStringLiteral("C"),  QStringLiteral("A"),
        QStringLiteral("L"), QStringLiteral("CA"),  QStringLiteral("CL"), QStringLiteral("AL")};
    return c;
}

// Toggles one sample and updates the list by hand beside the cell. The two must agree, as no scan
// follows the change.
void inverse_schoeller(Projet& p, int col, int ligne)
{
    // Rows may have moved since the last change, and both the search for a free number and the
    // ownership test below depend on current rows.
    reconstruire_eaux_schoeller(p);
    const QString t = trim_gauche_droite(p.tableau.analyses.cellule(col, ligne));
    if (t.isEmpty()) {
        // Fewer than 25 slots taken means that numero_schoeller_libre finds one, so its text
        // converts to a valid index.
        if (p.nb_eaux_schoeller >= nb_max_schoeller) return;
        const QString numero = numero_schoeller_libre(p);
        p.eaux_schoeller[static_cast<size_t>(numero.toInt())].ligne = ligne;
        ++p.nb_eaux_schoeller;
        ecrire(p, col, ligne, numero);
        return;
    }
    // A number outside 1..25 has no slot: the cell is simply emptied.
    const int k = numero_cellule(t);
    // The slot is freed only when this row owns it. If rows 2 and 5 both hold 4, slot 4 belongs to
    // row 2, and a click on row 5 empties that cell without touching the slot.
    if (k >= 1 && k <= nb_max_schoeller && p.eaux_schoeller[static_cast<size_t>(k)].ligne == ligne) {
        p.eaux_schoeller[static_cast<size_t>(k)] = {};
        --p.nb_eaux_schoeller;
    }
    ecrire(p, col, ligne, QString());
}

// Unlike Schoeller, the cell is written first and the list is then read back from the column.
// Removing a sample also closes up the numbers: taking 2 out of 1, 2, 3 leaves 1, 2.
void inverse_stiff(Projet& p, int col, int ligne)
{
    reconstruire_eaux_stiff(p);
    const QString t = trim_gauche_droite(p.tableau.analyses.cellule(col, ligne));
    if (t.isEmpty()) {
        // This test also bounds the search below: with fewer than 40 slots taken, the loop meets a
        // free one before it runs off the array.
        if (p.nb_eaux_stiff >= nb_max_stiff) return;
        // The first free number: the next one while the numbers are contiguous.
        int k = 1;
        while (p.eaux_stiff[static_cast<size_t>(k)].ligne != 0)
            ++k;
        ecrire(p, col, ligne, QString::number(k));
        reconstruire_eaux_stiff(p);
        return;
    }
    ecrire(p, col, ligne, QString());
    reconstruire_listes_selection(p);
}

// Asks a question of numbered messages with the Oui / Non captions given.
QChar demander(int titre, const QString& message, const QString& oui, const QString& non)
{
    // question_colonne acts on 'O' and 'N'; with another answer the table stays as it is.
    return invite().message_dlg(ww(titre), QStringLiteral("ONE"), message, oui, non);
}

// The separator goes in front of a piece once some text is there. An empty last piece therefore
// still adds two line ends, which leaves blank space under the message.
QString paragraphes(std::initializer_list<QString> morceaux)
{
    QString s;
    for (const QString& m : morceaux) {
        if (!s.isEmpty()) s += QString(2, CR);
        s += m;
    }
    return s;
}

// "oui" or "" in a whole column, by the answer of a question.
void oui_ou_vide(Projet& p, QChar reponse, const QString& nom)
{
    if (reponse == u'O')
        remplir_colonne(p, nom, texte_oui());
    else if (reponse == u'N')
        remplir_colonne(p, nom, QString());
}

// 'N' empties the column; 'O' also numbers 1..max from row depuis.
void numeroter_depuis(Projet& p, const QString& nom, QChar reponse, int depuis, int max)
{
    if (reponse != u'O' && reponse != u'N') return;
    // The whole column is emptied first, rows above depuis included, so no number of an earlier
    // numbering survives as a duplicate. With depuis 5, 100 analyses and max 25, rows 5 to 29 then
    // get 1 to 25.
    remplir_colonne(p, nom, QString());
    if (reponse == u'N') return;
    const int col = indice_grid(p.tableau.analyses, nom);
    Grille::Lot lot(p.tableau.analyses);
    for (int r = std::max(depuis, 1), k = 1; r <= p.nb_analyse && k <= max; ++r, ++k)
        ecrire(p, col, r, QString::number(k));
}

// An empty list means that there is no such row; retrouver_ligne_surlignee relies on this to tell
// that nothing was remembered.
QStringList contenu_ligne(const Grille& g, int ligne)
{
    QStringList l;
    if (ligne < 1 || ligne >= g.RowCount()) return l;
    l.reserve(g.ColCount());
    for (int c = 0; c < g.ColCount(); ++c)
        l.append(g.Cells(c, ligne));
    return l;
}

// What the highlighted row held when it was highlighted.
QStringList& contenu_surligne()
{
    static QStringList c;
    return c;
}

// The row that now holds the highlighted sample, -1 when it is gone.
int retrouver_ligne_surlignee(const Projet& p)
{
    const QStringList& c = contenu_surligne();
    if (c.isEmpty()) return -1;
    const Grille& g = p.tableau.analyses;
    // The recorded row is tried first, so that among identical rows the highlighted one wins if it
    // has not moved. The whole row is compared: after an edit to one of its cells the sample
    // counts as gone.
    if (contenu_ligne(g, p.ligne_piper_surlignee) == c) return p.ligne_piper_surlignee;
    for (int r = 1; r < g.RowCount(); ++r)
        if (contenu_ligne(g, r) == c) return r;
    return -1;
}

} // namespace

// Compared exactly, case included: a cell holding "Oui" counts as not selected, and a toggle turns
// it into "oui".
QString texte_oui()
{
    return QStringLiteral("oui");
}
QString xy_eteint()
{
    return QStringLiteral("     ");
}

// Without a valid current legend row the text is empty, and groupe_bascule then empties the cell
// whatever it holds.
QString groupe_selectionne(const Projet& p)
{
    const Grille& l = p.tableau.legende;
    return l.Row >= 1 && l.Row < l.RowCount() ? l.Cells(0, l.Row) : QString();
}

QString legende_groupe_selectionne(const Projet& p)
{
    const Grille& l = p.tableau.legende;
    return l.Row >= 1 && l.Row < l.RowCount() ? l.Cells(1, l.Row) : QString();
}

// Spaces around the code are ignored for the search, so a blank cell becomes CAL. An unknown code
// comes back untouched, spaces included, and ecrire then sees no change.
QString piper_suivant(QStringView cellule)
{
    const QString t = trim_gauche_droite(cellule);
    const QStringList& c = cycle_piper();
    const qsizetype i = c.indexOf(t);
    if (i < 0) return cellule.toString();
    return c.at((i + 1) % c.size());
}

QString xy_bascule(QStringView cellule)
{
    QString s = cellule.toString();
    // Any first field other than "oui" counts as off and is switched on.
    const bool oui = extrait_barre(s, 1) == texte_oui();
    remplace_champ_barre(s, 1, oui ? xy_eteint() : texte_oui());
    return s;
}

QString oui_bascule(QStringView cellule)
{
    return cellule == texte_oui() ? QString() : texte_oui();
}

QString groupe_bascule(QStringView cellule, const QString& selectionne)
{
    return cellule == selectionne ? QString() : selectionne;
}

// The key code of a letter is its capital, hence the search in an upper-case copy. "CL" with A
// gives "CLA", put in order as "CAL"; "CAL" with L gives "CA". Other keys go through ordonne_CAL
// too, so a stray character in the cell disappears: "CxL" becomes "CL".
QString piper_touche(QStringView cellule, int touche, bool& bip)
{
    QString s = cellule.toString();
    bip = touche != u'C' && touche != u'A' && touche != u'L';
    if (!bip) {
        const QChar lettre(static_cast<char16_t>(touche));
        const qsizetype p = s.toUpper().indexOf(lettre);
        if (p >= 0)
            s.remove(p, 1);
        else
            s += lettre;
    }
    return ordonne_CAL(s);
}

int lister_eaux_schoeller(const Grille& analyses, std::array<EauSelection, 26>& eaux)
{
    return reconstruire(analyses, QStringLiteral("Schoeller"), eaux);
}

int lister_eaux_stiff(const Grille& analyses, std::array<EauSelection, 41>& eaux)
{
    return reconstruire(analyses, QStringLiteral("Stiff"), eaux);
}

void reconstruire_eaux_schoeller(Projet& p)
{
    p.nb_eaux_schoeller = lister_eaux_schoeller(p.tableau.analyses, p.eaux_schoeller);
}

void reconstruire_eaux_stiff(Projet& p)
{
    p.nb_eaux_stiff = lister_eaux_stiff(p.tableau.analyses, p.eaux_stiff);
}

void reconstruire_listes_selection(Projet& p)
{
    reconstruire_eaux_schoeller(p);
    const Grille& g = p.tableau.analyses;
    const int col = g.colonneEntete(QStringLiteral("Stiff"));
    if (col < 0) {
        reconstruire_eaux_stiff(p);
        return;
    }
    // The numbers close up to 1..n in their order, so a removed sample leaves no
    // gap; two rows sharing a number keep their row order, and a 41st mark
    // (only duplicates make one) is dropped.
    std::vector<std::pair<int, int>> numeros; // (number, row)
    // All the numbers are collected before anything is written, so the renumbering cannot disturb
    // the scan. Cells without a number from 1 to 40 are not collected and keep their text.
    for (int r = 1; r < g.RowCount(); ++r)
        if (const int k = numero_cellule(g.cellule(col, r)); k >= 1 && k <= nb_max_stiff)
            numeros.emplace_back(k, r);
    std::stable_sort(numeros.begin(), numeros.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    int n = 0;
    // Numbers 2, 5, 5, 9 become 1, 2, 3, 4. A column already numbered 1..n is left unchanged and
    // does not mark the project modified.
    for (const auto& [k, r] : numeros)
        ecrire(p, col, r, ++n <= nb_max_stiff ? QString::number(n) : QString());
    reconstruire_eaux_stiff(p);
}

// Relies on a list rebuilt just before. It takes the slot by setting its text only: the caller
// still has to set the row, raise the count and write the cell, or the next rebuild forgets the
// number.
QString numero_schoeller_libre(Projet& p)
{
    for (int k = 1; k <= nb_max_schoeller; ++k) {
        EauSelection& e = p.eaux_schoeller[static_cast<size_t>(k)];
        if (e.texte.isEmpty()) {
            e.texte = QString::number(k);
            return e.texte;
        }
    }
    return {};
}

void inverse_groupe_ou_aff(Projet& p, int colonne, int ligne)
{
    const Grille& g = p.tableau.analyses;
    if (colonne < 0 || colonne >= g.ColCount() || ligne < 1 || ligne >= g.RowCount()) return;
    const QString nom = entete(p, colonne);
    // A view, not a copy: the branches below build the new text in full before ecrire replaces the
    // cell.
    const QStringView cellule = g.cellule(colonne, ligne);
    if (nom == u"Groupe")
        ecrire(p, colonne, ligne, groupe_bascule(cellule, groupe_selectionne(p)));
    else if (nom == u"Piper")
        ecrire(p, colonne, ligne, piper_suivant(cellule));
    else if (nom == u"XY")
        ecrire(p, colonne, ligne, xy_bascule(cellule));
    else if (nom == u"Korjinski" || nom == u"Stat" || nom == u"Phreeq")
        ecrire(p, colonne, ligne, oui_bascule(cellule));
    else if (nom == u"Schoeller")
        inverse_schoeller(p, colonne, ligne);
    else if (nom == u"Stiff")
        inverse_stiff(p, colonne, ligne);
}

// Switches between freezing up to and including the clicked column and freezing up to the one
// before it. Column 3 gives 4 when 2 columns are frozen, and 3 when 4 or more are. Columns 0 and 1
// test for equality instead, so column 0 gives 1 when 3 are frozen.
int colonnes_figees_apres_double_clic(int colonne, int fixes)
{
    switch (colonne) {
    case 0:
        return fixes == 1 ? 0 : 1;
    case 1:
        return fixes == 2 ? 1 : 2;
    default:
        break;
    }
    if (colonne >= 2 && colonne <= 4) return fixes < colonne + 1 ? colonne + 1 : colonne;
    return -1;
}

// Goes to the last grid row, not to nb_analyse, and does not rebuild the lists: after filling
// Schoeller or Stiff the caller has to, as stiff_tous and schoeller_tous do.
void remplir_colonne(Projet& p, const QString& nom, const QString& valeur)
{
    Grille& g = p.tableau.analyses;
    const int col = indice_grid(g, nom);
    if (col < 0) return;
    Grille::Lot lot(g);
    for (int r = 1; r < g.RowCount(); ++r)
        ecrire(p, col, r, valeur);
}

void groupe_tous(Projet& p, const QString& valeur)
{
    Grille& g = p.tableau.analyses;
    const int col = indice_grid(g, QStringLiteral("Groupe"));
    const int nom = indice_grid(g, QStringLiteral("Nom"));
    if (col < 0 || nom < 0) return;
    Grille::Lot lot(g);
    // Samples below a gap in the names keep their group.
    for (int r = 1; r < g.RowCount() && r <= lignes_max_groupe_tous && !g.estVide(nom, r); ++r)
        ecrire(p, col, r, valeur);
}

void stiff_tous(Projet& p, QChar reponse, int depuis)
{
    numeroter_depuis(p, QStringLiteral("Stiff"), reponse, depuis, nb_max_stiff);
    reconstruire_eaux_stiff(p);
}

void schoeller_tous(Projet& p, QChar reponse, int depuis)
{
    numeroter_depuis(p, QStringLiteral("Schoeller"), reponse, depuis, nb_max_schoeller);
    reconstruire_eaux_schoeller(p);
}

void remplir_libelle(Projet& p, int colonne)
{
    Grille& g = p.tableau.analyses;
    const int libelle = indice_grid(g, QStringLiteral("Libellé"));
    if (libelle < 0 || colonne < 0 || colonne >= g.ColCount()) return;
    Grille::Lot lot(g);
    for (int r = 1; r < g.RowCount(); ++r)
        ecrire(p, libelle, r, colonne == 0 ? QString::number(r) : g.Cells(colonne, r));
}

// The old text is kept behind the prefix, so a second call adds a second one: "A" in row 3 becomes
// "3   | A", then "3   | 3   | A".
void numeroter_n(Projet& p)
{
    Grille& g = p.tableau.analyses;
    const int n = indice_grid(g, QStringLiteral("n"));
    if (n < 0) return;
    Grille::Lot lot(g);
    for (int r = 1; r < g.RowCount(); ++r)
        ecrire(p, n, r, QString::number(r) + QStringLiteral("   | ") + g.Cells(n, r));
}

// True means that the column has a question, even when the user declined it.
bool question_colonne(Projet& p, int colonne, int ligne_courante)
{
    if (colonne < 0 || colonne >= p.tableau.analyses.ColCount()) return false;
    const QString nom = entete(p, colonne);
    const QString oui = ww(139);
    const QString non = ww(140);
    const QString choisir = ww(147);
    if (nom == u"Libellé") {
        const QChar r = demander(125, paragraphes({ww(126), ww(127), ww(128)}), ww(129), ww(130));
        if (r == u'O')
            remplir_libelle(p, indice_grid(p.tableau.analyses, QStringLiteral("n")));
        else if (r == u'N')
            remplir_libelle(p, indice_grid(p.tableau.analyses, QStringLiteral("Nom")));
    } else if (nom == u"n") {
        if (demander(131, CR + ww(132) + CR + CR, ww(133), ww(134)) == u'O') numeroter_n(p);
    } else if (nom == u"Groupe") {
        // Read before the question, so the group applied is the one the message showed.
        const QString g = groupe_selectionne(p);
        const QChar r = demander(
            135,
            paragraphes({ww(136),
                         ww(137) + QStringLiteral("  ") + g + u' ' + legende_groupe_selectionne(p) + u' ',
                         ww(138)}),
            oui, non);
        if (r == u'O')
            groupe_tous(p, g);
        else if (r == u'N')
            groupe_tous(p, QString());
    } else if (nom == u"Stiff") {
        stiff_tous(p, demander(141, paragraphes({ww(142), ww(143), ww(144)}), oui, non), ligne_courante);
    } else if (nom == u"XY") {
        // 'N' leaves truly empty cells here, not the five blanks of a toggle; xy_present tells the
        // two apart.
        oui_ou_vide(p, demander(145, paragraphes({ww(146), choisir, ww(148)}), oui, non), nom);
    } else if (nom == u"Korjinski") {
        oui_ou_vide(p, demander(149, paragraphes({ww(150), choisir, QString()}), oui, non), nom);
    } else if (nom == u"Stat") {
        oui_ou_vide(p, demander(151, paragraphes({ww(152), choisir, QString()}), oui, non), nom);
    } else if (nom == u"Phreeq") {
        oui_ou_vide(p, demander(153, paragraphes({ww(154), choisir, QString()}), oui, non), nom);
    } else if (nom == u"Piper") {
        const QChar r = demander(155, paragraphes({ww(156), ww(157), ww(158)}), ww(159), non);
        if (r == u'O')
            remplir_colonne(p, nom, QStringLiteral("CLA"));
        else if (r == u'N')
            remplir_colonne(p, nom, QString());
    } else if (nom == u"Schoeller") {
        // The limit shown to the user; it has to follow nb_max_schoeller, which does the actual
        // limiting.
        const QString max = QStringLiteral("25");
        schoeller_tous(
            p,
            demander(160,
                     paragraphes({ww(161) + u' ' + max + ww(162), ww(163) + u' ' + max + ww(164), ww(165)}),
                     oui, non),
            ligne_courante);
    } else {
        return false;
    }
    return true;
}

QChar question_phreeqc_ligne(const Projet& p, int ligne)
{
    const Grille& g = p.tableau.analyses;
    const int n = g.colonneEntete(u"n");
    const int nom = g.colonneEntete(u"Nom");
    // A missing column leaves its part of the message empty and the question is still asked. The
    // row is not checked here, so the caller has to pass a valid one.
    const QString message = ww(167) + (n >= 0 ? g.Cells(n, ligne) : QString()) + CR + CR +
                            (nom >= 0 ? g.Cells(nom, ligne) : QString());
    return demander(166, message, QStringLiteral("WinPhreeq"), QStringLiteral("Phreeq"));
}

bool touche_relachee_selection(Projet& p, int touche, bool chiffre_du_pave)
{
    const Grille& g = p.tableau.analyses;
    const int col = g.Col;
    const int ligne = g.Row;
    // Comes before the range test because maj_piper_ligne checks the row itself and does not
    // depend on the column.
    if (touche == Qt::Key_Up || touche == Qt::Key_Down) maj_piper_ligne(p, ligne);
    if (col < 0 || col >= g.ColCount() || ligne < 1 || ligne >= g.RowCount()) return false;
    const QString nom = entete(p, col);
    if (nom == u"Piper") {
        bool bip = false;
        ecrire(p, col, ligne, piper_touche(g.cellule(col, ligne), touche, bip));
        return bip;
    }
    if (nom == u"Groupe" && !chiffre_du_pave) ecrire(p, col, ligne, garder_chiffres(g.cellule(col, ligne)));
    return false;
}

// Both functions are empty until a window installs them, so test each before calling it.
CrochetPiper& crochet_piper()
{
    static CrochetPiper c;
    return c;
}

void maj_piper_ligne(Projet& p, int ligne)
{
    // A click on the headers keeps the mark where it is: it could no longer be erased.
    if (ligne <= 0 || ligne >= p.tableau.analyses.RowCount()) return;
    const CrochetPiper& c = crochet_piper();
    // A row of 0 or less means no highlight. The remembered content is then ignored, which matters
    // because it outlives a table reset.
    if (p.ligne_piper_surlignee > 0) {
        const int ancienne = retrouver_ligne_surlignee(p);
        if (ancienne > 0) {
            if (c.trianguler) c.trianguler(ancienne);
        } else if (c.redessiner) {
            c.redessiner();
        }
    }
    // Runs after the old mark is erased. When the same row is highlighted again, it is erased and
    // then drawn, so the mark stays visible.
    if (c.trianguler) c.trianguler(ligne);
    p.ligne_piper_surlignee = ligne;
    // Row and content must be stored together, since the next search compares one with the other.
    contenu_surligne() = contenu_ligne(p.tableau.analyses, ligne);
}

std::function<void()>& crochet_legende_modifiee()
{
    static std::function<void()> f;
    return f;
}

void copier_noms_vers_legende(Projet& p, bool par_libelle)
{
    Grille& g = p.tableau.analyses;
    const int source = indice_grid(g, par_libelle ? QStringLiteral("Libellé") : QStringLiteral("Nom"));
    const int groupe = indice_grid(g, QStringLiteral("Groupe"));
    if (source < 0 || groupe < 0) return;
    Grille& l = p.tableau.legende;
    {
        Grille::Lot lot(g);
        // Stops at the first of three limits: 30 groups, the legend's last row, the last analysis.
        for (int r = 1; r <= nb_groupes && r < l.RowCount() && r <= p.nb_analyse; ++r) {
            l.setCells(1, r, g.Cells(source, r));
            ecrire(p, groupe, r, l.Cells(0, r));
        }
    }
    p.donnees_modifiees = true;
    if (crochet_legende_modifiee()) crochet_legende_modifiee()();
}

// Counts the samples per shortened name in order of first appearance, then keeps the names that
// reach seuil. Names P1-a, P1-b and S3 with length 2 and seuil 2 give P1 twice and S3 once, hence
// one legend, P1. The samples' own "Groupe" cells are not changed.
int groupe_echantillons_vers_legende(Projet& p, bool par_libelle, const QString& longueur, int seuil)
{
    Grille& g = p.tableau.analyses;
    const int source = indice_grid(g, par_libelle ? QStringLiteral("Libellé") : QStringLiteral("Nom"));
    if (source < 0) return 0;
    const int n = static_cast<int>(str_en_entier(longueur));
    QStringList cles;
    std::array<int, nb_groupes> compte{};
    for (int r = 1; r < g.RowCount(); ++r) {
        QString cle = trim_gauche_droite(g.cellule(source, r));
        if (n > 0) cle.truncate(n);
        // A blank name makes no group (it would get a blank legend).
        if (cle.isEmpty()) continue;
        qsizetype i = cles.indexOf(cle);
        if (i < 0) {
            cles.append(cle);
            i = cles.size() - 1;
        }
        // Names after the 30th stay in the list but are not counted, so they cannot become
        // legends.
        if (i < nb_groupes) ++compte[static_cast<size_t>(i)];
    }
    Grille& l = p.tableau.legende;
    const int derniere = std::min(nb_groupes, l.RowCount() - 1);
    QStringList nouvelles;
    for (qsizetype i = 0; i < cles.size() && i < nb_groupes && nouvelles.size() < derniere; ++i)
        if (compte[static_cast<size_t>(i)] >= seuil) nouvelles << cles.at(i);
    const int nb = static_cast<int>(nouvelles.size());
    invite().afficher(ww(1344).arg(nb).arg(seuil));
    // No group found: the legend the user had stays.
    if (nb == 0) return 0;
    // Rows above the current one keep their text unless a new legend replaces it: with row 5
    // current and 2 groups, rows 3 and 4 stay.
    for (int r = std::max(l.Row, 1); r <= derniere; ++r)
        l.setCells(1, r, QString());
    for (int g = 1; g <= nb; ++g)
        l.setCells(1, g, nouvelles.at(g - 1));
    // The legends are saved with the project.
    p.donnees_modifiees = true;
    if (crochet_legende_modifiee()) crochet_legende_modifiee()();
    return nb;
}

// Gives a count, not the last filled row: legends in rows 1, 2 and 5 give 3.
int nb_legendes_remplies(const Projet& p)
{
    const Grille& l = p.tableau.legende;
    int k = 0;
    for (int r = 1; r <= nb_groupes && r < l.RowCount(); ++r)
        if (!trim_gauche_droite(l.cellule(1, r)).isEmpty()) ++k;
    return k;
}

void groupes_cycliques(Projet& p, int k, int depuis)
{
    const Grille& l = p.tableau.legende;
    // Also limited to the legend's rows, so i + 1 below stays a valid legend row. With k = 3 and
    // depuis = 4, rows 4, 5, 6, 7 get groups 1, 2, 3, 1.
    k = std::min({k, nb_groupes, l.RowCount() - 1});
    Grille& g = p.tableau.analyses;
    const int col = indice_grid(g, QStringLiteral("Groupe"));
    if (k < 1 || col < 0) return;
    Grille::Lot lot(g);
    for (int r = std::max(depuis, 1), i = 0; r < g.RowCount(); ++r, i = (i + 1) % k)
        ecrire(p, col, r, l.Cells(0, i + 1));
}
