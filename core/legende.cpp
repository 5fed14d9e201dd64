/*
 * Supplies the default group colours, the layout and column help of the group table, the window
 * captions and the zoom step. The help finds a column by the header text that init_grille_legende
 * wrote, not by its position. Both zoom functions take their ratio from etat_programme() and
 * report a refusal through one shared function object, which stays silent until definir_bip_refus
 * installs a sound.
 */
#include "core/legende.h"

#include "core/langue.h"

namespace {

std::function<void()>& bip_refus()
{
    // A local static is built on first use, so the sound can be installed at any moment of the
    // start, whatever the order in which other statics are built.
    static std::function<void()> f;
    return f;
}

void refuser()
{
    // Calling an empty std::function throws, hence the test before the call.
    if (bip_refus()) bip_refus()();
}

} // namespace

const std::array<CouleursGroupe, 31>& couleurs_groupes_defaut()
{
    // Entries 10 and 30, counted from 0, hold the same pair, so a pair of colours does not
    // identify its entry.
    static const std::array<CouleursGroupe, 31> d = {{
        {rgb(255, 255, 255), rgb(0, 0, 128)},   {rgb(255, 115, 50), rgb(112, 50, 3)},
        {rgb(51, 231, 101), rgb(15, 78, 30)},   {rgb(255, 229, 61), rgb(130, 115, 13)},
        {rgb(98, 127, 250), rgb(15, 51, 190)},  {rgb(248, 121, 250), rgb(146, 0, 151)},
        {rgb(254, 0, 6), rgb(149, 2, 44)},      {rgb(52, 245, 244), rgb(10, 135, 137)},
        {rgb(50, 255, 115), rgb(3, 112, 50)},   {rgb(101, 51, 231), rgb(30, 15, 78)},
        {rgb(71, 145, 209), rgb(13, 130, 115)}, {rgb(250, 98, 127), rgb(190, 15, 51)},
        {rgb(6, 254, 0), rgb(44, 149, 2)},      {rgb(250, 204, 121), rgb(151, 146, 0)},
        {rgb(244, 52, 245), rgb(137, 10, 135)}, {rgb(155, 115, 50), rgb(155, 15, 50)},
        {rgb(1, 231, 101), rgb(1, 131, 101)},   {rgb(155, 229, 61), rgb(155, 129, 61)},
        {rgb(0, 127, 250), rgb(0, 27, 250)},    {rgb(148, 121, 250), rgb(148, 21, 250)},
        {rgb(154, 0, 6), rgb(124, 22, 86)},     {rgb(255, 15, 50), rgb(112, 50, 3)},
        {rgb(151, 31, 101), rgb(15, 78, 30)},   {rgb(255, 29, 61), rgb(130, 115, 13)},
        {rgb(98, 27, 250), rgb(15, 51, 190)},   {rgb(248, 21, 250), rgb(146, 0, 151)},
        {rgb(254, 100, 6), rgb(149, 2, 44)},    {rgb(152, 45, 244), rgb(10, 135, 137)},
        {rgb(50, 55, 115), rgb(3, 112, 50)},    {rgb(121, 151, 131), rgb(30, 15, 78)},
        {rgb(71, 145, 209), rgb(13, 130, 115)},
    }};
    return d;
}

void init_couleurs_groupes()
{
    reglages_fenetres().couleurs_groupes = couleurs_groupes_defaut();
}

const QStringList& entetes_table_groupes()
{
    // init_grille_legende fills the cells by column number, while aide_grille_legende and
    // entete_affichee look these texts up. Moving a header means changing the numbers there;
    // renaming one means changing both lookups.
    static const QStringList e = {
        QStringLiteral("Gr."),     QStringLiteral("Bord"),   QStringLiteral("Légende"),
        QStringLiteral("Affiche"), QStringLiteral("Taille"), QStringLiteral("Polyg."),
        QStringLiteral("Penché"),  QStringLiteral("Plein"),  QStringLiteral("épais."),
        QStringLiteral("Croix"),
    };
    return e;
}

void init_grille_legende(Grille& grille)
{
    Grille::Lot lot(grille);
    // One header row and groups 1 to 30.
    grille.setRowCount(31);
    grille.setColCount(10);
    grille.setColWidths(0, 20);
    grille.setColWidths(1, 20);
    grille.setColWidths(2, 150);
    const QStringList& entetes = entetes_table_groupes();
    for (int c = 0; c < entetes.size(); ++c)
        grille.setCells(c, 0, entetes.at(c));
    const QString x = QStringLiteral("x");
    for (int g = 1; g < grille.RowCount(); ++g) {
        grille.setCells(0, g, QString::number(g));
        grille.setCells(3, g, x);
        grille.setCells(4, g, QStringLiteral("9"));
        // Runs through 0 to 14 and starts again: group 1 gets 3, group 12 gets 14, group 13 gets 0
        // and group 16 gets 3 again.
        grille.setCells(5, g, QString::number((g + 2) % 15));
        grille.setCells(6, g, QString());
        grille.setCells(7, g, x);
        grille.setCells(8, g, QStringLiteral("2"));
        grille.setCells(9, g, QString());
    }
}

QStringList aide_grille_legende(const Grille& grille, int col, int row)
{
    // Sized at once, so a caller can read all three lines even when no help is found.
    QStringList lignes(3);
    if (col < 0 || row <= 0 || col >= grille.ColCount()) return lignes;
    struct Aide {
        const char16_t* entete;
        int l0, l1, l2;
    };
    // A 0 in the last place means there is no third line.
    static const Aide aides[] = {
        {u"Affiche", 657, 658, 0},   {u"Taille", 659, 660, 0}, {u"Gr.", 661, 662, 0},
        {u"Bord", 661, 663, 0},      {u"Polyg.", 664, 665, 0}, {u"Penché", 666, 658, 0},
        {u"Plein", 667, 658, 0},     {u"épais.", 668, 660, 0}, {u"Croix", 669, 658, 0},
        {u"Légende", 670, 671, 672},
    };
    // The comparison is with the French header held in the grid, not with the translated one a
    // view may show.
    const QString entete = grille.Cells(col, 0).trimmed();
    for (const Aide& a : aides) {
        if (entete != QString::fromUtf16(a.entete)) continue;
        lignes[0] = ww(a.l0);
        lignes[1] = ww(a.l1);
        if (a.l2 != 0) lignes[2] = ww(a.l2);
        break;
    }
    return lignes;
}

QString banniere_titre()
{
    return QStringLiteral("   V  e  l  l  a  r  i  n     ( v 9.31 )    ");
}

TitresFenetres titres_fenetres(const QString& nom)
{
    // The values go to the members by position: keep the order piper, schoeller, stiff, xy, since
    // a swap would still compile.
    return {
        QStringLiteral(" P i p e r  (") + nom + QLatin1Char(')'),
        QStringLiteral(" Schoeller-Berkaloff  (") + nom + QLatin1Char(')'),
        QStringLiteral(" S t i f f   (") + nom + QLatin1Char(')'),
        QStringLiteral(" Vellarin X Y (") + nom + QLatin1Char(')'),
    };
}

bool zoom_plus(int& largeur, int& hauteur)
{
    // Multiplying before dividing loses less to integer truncation: with a step of 5/4, 151
    // becomes 188, where dividing first would give 185. One step back gives 150, so the two zooms
    // do not exactly undo each other.
    const int l = largeur * etat_programme().zoom_num / etat_programme().zoom_den;
    const int h = hauteur * etat_programme().zoom_num / etat_programme().zoom_den;
    // Both new sizes are tested before either is stored, which keeps the pair unchanged on
    // refusal; 2500 itself is accepted.
    if (l > zoom_taille_max || h > zoom_taille_max) {
        refuser();
        return false;
    }
    largeur = l;
    hauteur = h;
    return true;
}

bool zoom_moins(int& largeur, int& hauteur)
{
    // The limit bears on the width before the step: 151 is still shrunk, 150 is refused. The
    // height is not tested.
    if (largeur < zoom_largeur_min) {
        refuser();
        return false;
    }
    largeur = largeur * etat_programme().zoom_den / etat_programme().zoom_num;
    hauteur = hauteur * etat_programme().zoom_den / etat_programme().zoom_num;
    return true;
}

void definir_bip_refus(std::function<void()> f)
{
    bip_refus() = std::move(f);
}
