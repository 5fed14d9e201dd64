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

constexpr int nb_max_schoeller = 25;
constexpr int nb_max_stiff = 40;
constexpr int nb_groupes = 30;
constexpr int lignes_max_groupe_tous = 10500;

const QChar CR(u'\r');

// Every function here works on the project the program shows.
Grille& table()
{
    return projet().tableau.analyses;
}
Grille& legende()
{
    return projet().tableau.legende;
}

// Writes a cell of the table and marks the data modified when it changes.
void ecrire(int col, int ligne, const QString& texte)
{
    Grille& g = table();
    if (col < 0 || ligne < 1 || ligne >= g.RowCount() || g.cellule(col, ligne) == texte) return;
    g.setCells(col, ligne, texte);
    projet().donnees_modifiees = true;
}

QString entete(int col)
{
    return trim_gauche_droite(table().cellule(col, 0));
}

// The order number of a Schoeller or Stiff cell, 0 when it is empty or not a number.
int numero_cellule(QStringView cellule)
{
    // Read from the cell itself: a scan of a big table makes no string per row.
    const QStringView t = vue_trim(cellule);
    if (t.isEmpty()) return 0;
    bool ok = false;
    const int k = t.toInt(&ok);
    return ok ? k : 0;
}

template <size_t N> int reconstruire(const Grille& g, const QString& nom, std::array<EauSelection, N>& eaux)
{
    for (EauSelection& e : eaux)
        e = {};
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

const QStringList& cycle_piper()
{
    static const QStringList c{
        QString(),           QStringLiteral("CAL"), QStringLiteral("C"),  QStringLiteral("A"),
        QStringLiteral("L"), QStringLiteral("CA"),  QStringLiteral("CL"), QStringLiteral("AL")};
    return c;
}

void inverse_schoeller(int col, int ligne)
{
    reconstruire_eaux_schoeller();
    const QString t = trim_gauche_droite(table().cellule(col, ligne));
    if (t.isEmpty()) {
        if (projet().nb_eaux_schoeller >= nb_max_schoeller) return;
        const QString numero = numero_schoeller_libre();
        projet().eaux_schoeller[static_cast<size_t>(numero.toInt())].ligne = ligne;
        ++projet().nb_eaux_schoeller;
        ecrire(col, ligne, numero);
        return;
    }
    // A number outside 1..25 has no slot: the cell is simply emptied.
    const int k = numero_cellule(t);
    if (k >= 1 && k <= nb_max_schoeller && projet().eaux_schoeller[static_cast<size_t>(k)].ligne == ligne) {
        projet().eaux_schoeller[static_cast<size_t>(k)] = {};
        --projet().nb_eaux_schoeller;
    }
    ecrire(col, ligne, QString());
}

void inverse_stiff(int col, int ligne)
{
    reconstruire_eaux_stiff();
    const QString t = trim_gauche_droite(table().cellule(col, ligne));
    if (t.isEmpty()) {
        if (projet().nb_eaux_stiff >= nb_max_stiff) return;
        // The first free number: the next one while the numbers are contiguous.
        int k = 1;
        while (projet().eaux_stiff[static_cast<size_t>(k)].ligne != 0)
            ++k;
        ecrire(col, ligne, QString::number(k));
        reconstruire_eaux_stiff();
        return;
    }
    ecrire(col, ligne, QString());
    reconstruire_listes_selection();
}

// Asks a question of numbered messages with the Oui / Non captions given.
QChar demander(int titre, const QString& message, const QString& oui, const QString& non)
{
    return invite().message_dlg(ww(titre), QStringLiteral("ONE"), message, oui, non);
}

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
void oui_ou_vide(QChar reponse, const QString& nom)
{
    if (reponse == u'O')
        remplir_colonne(nom, texte_oui());
    else if (reponse == u'N')
        remplir_colonne(nom, QString());
}

// 'N' empties the column; 'O' also numbers 1..max from row depuis.
void numeroter_depuis(const QString& nom, QChar reponse, int depuis, int max)
{
    if (reponse != u'O' && reponse != u'N') return;
    remplir_colonne(nom, QString());
    if (reponse == u'N') return;
    const int col = indice(nom);
    Grille::Lot lot(table());
    for (int r = std::max(depuis, 1), k = 1; r <= projet().nb_analyse && k <= max; ++r, ++k)
        ecrire(col, r, QString::number(k));
}

QStringList contenu_ligne(int ligne)
{
    const Grille& g = table();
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
int retrouver_ligne_surlignee()
{
    const QStringList& c = contenu_surligne();
    if (c.isEmpty()) return -1;
    if (contenu_ligne(projet().ligne_piper_surlignee) == c) return projet().ligne_piper_surlignee;
    for (int r = 1; r < table().RowCount(); ++r)
        if (contenu_ligne(r) == c) return r;
    return -1;
}

} // namespace

QString texte_oui()
{
    return QStringLiteral("oui");
}
QString xy_eteint()
{
    return QStringLiteral("     ");
}

QString groupe_selectionne()
{
    const Grille& l = legende();
    return l.Row >= 1 && l.Row < l.RowCount() ? l.Cells(0, l.Row) : QString();
}

QString legende_groupe_selectionne()
{
    const Grille& l = legende();
    return l.Row >= 1 && l.Row < l.RowCount() ? l.Cells(1, l.Row) : QString();
}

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

void reconstruire_eaux_schoeller()
{
    reconstruire_eaux_schoeller(projet());
}

void reconstruire_eaux_stiff()
{
    reconstruire_eaux_stiff(projet());
}

void reconstruire_listes_selection()
{
    reconstruire_eaux_schoeller();
    const int col = table().colonneEntete(QStringLiteral("Stiff"));
    if (col < 0) {
        reconstruire_eaux_stiff();
        return;
    }
    // The numbers close up to 1..n in their order, so a removed sample leaves no
    // gap; two rows sharing a number keep their row order, and a 41st mark
    // (only duplicates make one) is dropped.
    std::vector<std::pair<int, int>> numeros; // (number, row)
    const Grille& g = table();
    for (int r = 1; r < g.RowCount(); ++r)
        if (const int k = numero_cellule(g.cellule(col, r)); k >= 1 && k <= nb_max_stiff)
            numeros.emplace_back(k, r);
    std::stable_sort(numeros.begin(), numeros.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    int n = 0;
    for (const auto& [k, r] : numeros)
        ecrire(col, r, ++n <= nb_max_stiff ? QString::number(n) : QString());
    reconstruire_eaux_stiff();
}

QString numero_schoeller_libre()
{
    for (int k = 1; k <= nb_max_schoeller; ++k) {
        EauSelection& e = projet().eaux_schoeller[static_cast<size_t>(k)];
        if (e.texte.isEmpty()) {
            e.texte = QString::number(k);
            return e.texte;
        }
    }
    return {};
}

void inverse_groupe_ou_aff(int colonne, int ligne)
{
    Grille& g = table();
    if (colonne < 0 || colonne >= g.ColCount() || ligne < 1 || ligne >= g.RowCount()) return;
    const QString nom = entete(colonne);
    const QStringView cellule = g.cellule(colonne, ligne);
    if (nom == u"Groupe")
        ecrire(colonne, ligne, groupe_bascule(cellule, groupe_selectionne()));
    else if (nom == u"Piper")
        ecrire(colonne, ligne, piper_suivant(cellule));
    else if (nom == u"XY")
        ecrire(colonne, ligne, xy_bascule(cellule));
    else if (nom == u"Korjinski" || nom == u"Stat" || nom == u"Phreeq")
        ecrire(colonne, ligne, oui_bascule(cellule));
    else if (nom == u"Schoeller")
        inverse_schoeller(colonne, ligne);
    else if (nom == u"Stiff")
        inverse_stiff(colonne, ligne);
}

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

void remplir_colonne(const QString& nom, const QString& valeur)
{
    const int col = indice(nom);
    if (col < 0) return;
    Grille& g = table();
    Grille::Lot lot(g);
    for (int r = 1; r < g.RowCount(); ++r)
        ecrire(col, r, valeur);
}

void groupe_tous(const QString& valeur)
{
    const int col = indice(QStringLiteral("Groupe"));
    const int nom = indice(QStringLiteral("Nom"));
    if (col < 0 || nom < 0) return;
    Grille& g = table();
    Grille::Lot lot(g);
    for (int r = 1; r < g.RowCount() && r <= lignes_max_groupe_tous && !g.estVide(nom, r); ++r)
        ecrire(col, r, valeur);
}

void stiff_tous(QChar reponse, int depuis)
{
    numeroter_depuis(QStringLiteral("Stiff"), reponse, depuis, nb_max_stiff);
    reconstruire_eaux_stiff();
}

void schoeller_tous(QChar reponse, int depuis)
{
    numeroter_depuis(QStringLiteral("Schoeller"), reponse, depuis, nb_max_schoeller);
    reconstruire_eaux_schoeller();
}

void remplir_libelle(int colonne)
{
    const int libelle = indice(QStringLiteral("Libellé"));
    Grille& g = table();
    if (libelle < 0 || colonne < 0 || colonne >= g.ColCount()) return;
    Grille::Lot lot(g);
    for (int r = 1; r < g.RowCount(); ++r)
        ecrire(libelle, r, colonne == 0 ? QString::number(r) : g.Cells(colonne, r));
}

void numeroter_n()
{
    const int n = indice(QStringLiteral("n"));
    if (n < 0) return;
    Grille& g = table();
    Grille::Lot lot(g);
    for (int r = 1; r < g.RowCount(); ++r)
        ecrire(n, r, QString::number(r) + QStringLiteral("   | ") + g.Cells(n, r));
}

bool question_colonne(int colonne, int ligne_courante)
{
    if (colonne < 0 || colonne >= table().ColCount()) return false;
    const QString nom = entete(colonne);
    const QString oui = ww(139);
    const QString non = ww(140);
    const QString choisir = ww(147);
    if (nom == u"Libellé") {
        const QChar r = demander(125, paragraphes({ww(126), ww(127), ww(128)}), ww(129), ww(130));
        if (r == u'O')
            remplir_libelle(indice(QStringLiteral("n")));
        else if (r == u'N')
            remplir_libelle(indice(QStringLiteral("Nom")));
    } else if (nom == u"n") {
        if (demander(131, CR + ww(132) + CR + CR, ww(133), ww(134)) == u'O') numeroter_n();
    } else if (nom == u"Groupe") {
        const QString g = groupe_selectionne();
        const QChar r = demander(
            135,
            paragraphes({ww(136),
                         ww(137) + QStringLiteral("  ") + g + u' ' + legende_groupe_selectionne() + u' ',
                         ww(138)}),
            oui, non);
        if (r == u'O')
            groupe_tous(g);
        else if (r == u'N')
            groupe_tous(QString());
    } else if (nom == u"Stiff") {
        stiff_tous(demander(141, paragraphes({ww(142), ww(143), ww(144)}), oui, non), ligne_courante);
    } else if (nom == u"XY") {
        oui_ou_vide(demander(145, paragraphes({ww(146), choisir, ww(148)}), oui, non), nom);
    } else if (nom == u"Korjinski") {
        oui_ou_vide(demander(149, paragraphes({ww(150), choisir, QString()}), oui, non), nom);
    } else if (nom == u"Stat") {
        oui_ou_vide(demander(151, paragraphes({ww(152), choisir, QString()}), oui, non), nom);
    } else if (nom == u"Phreeq") {
        oui_ou_vide(demander(153, paragraphes({ww(154), choisir, QString()}), oui, non), nom);
    } else if (nom == u"Piper") {
        const QChar r = demander(155, paragraphes({ww(156), ww(157), ww(158)}), ww(159), non);
        if (r == u'O')
            remplir_colonne(nom, QStringLiteral("CLA"));
        else if (r == u'N')
            remplir_colonne(nom, QString());
    } else if (nom == u"Schoeller") {
        const QString max = QStringLiteral("25");
        schoeller_tous(
            demander(160,
                     paragraphes({ww(161) + u' ' + max + ww(162), ww(163) + u' ' + max + ww(164), ww(165)}),
                     oui, non),
            ligne_courante);
    } else {
        return false;
    }
    return true;
}

QChar question_phreeqc_ligne(int ligne)
{
    const Grille& g = table();
    const int n = g.colonneEntete(u"n");
    const int nom = g.colonneEntete(u"Nom");
    const QString message = ww(167) + (n >= 0 ? g.Cells(n, ligne) : QString()) + CR + CR +
                            (nom >= 0 ? g.Cells(nom, ligne) : QString());
    return demander(166, message, QStringLiteral("WinPhreeq"), QStringLiteral("Phreeq"));
}

bool touche_relachee_selection(int touche, bool chiffre_du_pave)
{
    Grille& g = table();
    const int col = g.Col;
    const int ligne = g.Row;
    if (touche == Qt::Key_Up || touche == Qt::Key_Down) maj_piper_ligne(ligne);
    if (col < 0 || col >= g.ColCount() || ligne < 1 || ligne >= g.RowCount()) return false;
    const QString nom = entete(col);
    if (nom == u"Piper") {
        bool bip = false;
        ecrire(col, ligne, piper_touche(g.cellule(col, ligne), touche, bip));
        return bip;
    }
    if (nom == u"Groupe" && !chiffre_du_pave) ecrire(col, ligne, garder_chiffres(g.cellule(col, ligne)));
    return false;
}

CrochetPiper& crochet_piper()
{
    static CrochetPiper c;
    return c;
}

void maj_piper_ligne(int ligne)
{
    // A click on the headers keeps the mark where it is: it could no longer be erased.
    if (ligne <= 0 || ligne >= table().RowCount()) return;
    const CrochetPiper& p = crochet_piper();
    if (projet().ligne_piper_surlignee > 0) {
        const int ancienne = retrouver_ligne_surlignee();
        if (ancienne > 0) {
            if (p.trianguler) p.trianguler(ancienne);
        } else if (p.redessiner) {
            p.redessiner();
        }
    }
    if (p.trianguler) p.trianguler(ligne);
    projet().ligne_piper_surlignee = ligne;
    contenu_surligne() = contenu_ligne(ligne);
}

std::function<void()>& crochet_legende_modifiee()
{
    static std::function<void()> f;
    return f;
}

void copier_noms_vers_legende(bool par_libelle)
{
    const int source = indice(par_libelle ? QStringLiteral("Libellé") : QStringLiteral("Nom"));
    const int groupe = indice(QStringLiteral("Groupe"));
    if (source < 0 || groupe < 0) return;
    Grille& l = legende();
    {
        Grille::Lot lot(table());
        for (int r = 1; r <= nb_groupes && r < l.RowCount() && r <= projet().nb_analyse; ++r) {
            l.setCells(1, r, table().Cells(source, r));
            ecrire(groupe, r, l.Cells(0, r));
        }
    }
    projet().donnees_modifiees = true;
    if (crochet_legende_modifiee()) crochet_legende_modifiee()();
}

int groupe_echantillons_vers_legende(bool par_libelle, const QString& longueur, int seuil)
{
    const int source = indice(par_libelle ? QStringLiteral("Libellé") : QStringLiteral("Nom"));
    if (source < 0) return 0;
    const int n = static_cast<int>(str_en_entier(longueur));
    QStringList cles;
    std::array<int, nb_groupes> compte{};
    const Grille& g = table();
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
        if (i < nb_groupes) ++compte[static_cast<size_t>(i)];
    }
    Grille& l = legende();
    const int derniere = std::min(nb_groupes, l.RowCount() - 1);
    QStringList nouvelles;
    for (qsizetype i = 0; i < cles.size() && i < nb_groupes && nouvelles.size() < derniere; ++i)
        if (compte[static_cast<size_t>(i)] >= seuil) nouvelles << cles.at(i);
    const int nb = static_cast<int>(nouvelles.size());
    invite().afficher(ww(1344).arg(nb).arg(seuil));
    // No group found: the legend the user had stays.
    if (nb == 0) return 0;
    for (int r = std::max(l.Row, 1); r <= derniere; ++r)
        l.setCells(1, r, QString());
    for (int g = 1; g <= nb; ++g)
        l.setCells(1, g, nouvelles.at(g - 1));
    // The legends are saved with the project.
    projet().donnees_modifiees = true;
    if (crochet_legende_modifiee()) crochet_legende_modifiee()();
    return nb;
}

int nb_legendes_remplies()
{
    const Grille& l = legende();
    int k = 0;
    for (int r = 1; r <= nb_groupes && r < l.RowCount(); ++r)
        if (!trim_gauche_droite(l.cellule(1, r)).isEmpty()) ++k;
    return k;
}

void groupes_cycliques(int k, int depuis)
{
    const Grille& l = legende();
    k = std::min({k, nb_groupes, l.RowCount() - 1});
    const int col = indice(QStringLiteral("Groupe"));
    if (k < 1 || col < 0) return;
    Grille& g = table();
    Grille::Lot lot(g);
    for (int r = std::max(depuis, 1), i = 0; r < g.RowCount(); ++r, i = (i + 1) % k)
        ecrire(col, r, l.Cells(0, i + 1));
}
