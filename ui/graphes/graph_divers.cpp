/*
 * Draws the Riverside diagram by handing dessiner_riverside the group table from groupes_piper(),
 * the anion points and the list of drawing problems, on the screen or on another canvas.
 */
#include "ui/graphes/graph_divers.h"

#include "core/legende.h"
#include "core/reglages_fenetres.h"
#include "core/tableau.h"

TForm10* Form10 = nullptr;

TForm10::TForm10(QWidget* parent) : TFormDiagramme(parent), StringGrid2(groupes_piper())
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Graph_divers"));
    init_fenetre_diagramme(QStringLiteral("Riverside"));
    // Laid out once; a table the Piper window already holds keeps its groups.
    if (StringGrid2.Cells(0, 0) != entetes_table_groupes().first()) init_grille_legende(StringGrid2);
}

void TForm10::traite_canvas(QChar mode, Canvas& canvas, int larg, int haut)
{
    // The drawing gets a local copy, so whatever it writes to the points is dropped on return.
    TablePoints copie = reglages_fenetres().points_anions;
    dessiner_riverside(*this, mode, canvas, larg, haut, StringGrid2, copie, problemes_dessin);
}

// Passes the points held in the window settings themselves, unlike traite_canvas.
void TForm10::dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut)
{
    dessiner_riverside(*this, mode, canvas, larg, haut, StringGrid2, reglages_fenetres().points_anions,
                       problemes_dessin);
}
