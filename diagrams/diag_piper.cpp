/*
 * Connects the Piper window to dessiner_piper. Screen and export drawing both end in the
 * five-argument traite_canvas and differ only in the point records they hand it; problems met
 * while drawing go to problemes_dessin.
 */
#include "diagrams/diag_piper.h"

#include "core/legende.h"
#include "core/reglages_fenetres.h"
#include "core/tableau.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : TFormDiagramme(parent), StringGrid2(groupes_piper())
{
    setObjectName(QStringLiteral("Form3"));
    init_grille_legende(StringGrid2);
    ReglagesPiper& rp = reglages_fenetres().piper;
    // Only empty titles receive a default, so titles already in the settings are kept.
    if (rp.Edit2.isEmpty()) rp.Edit2 = QStringLiteral("Diagramme de Piper");
    if (rp.Edit6.isEmpty()) rp.Edit6 = QStringLiteral("Cations");
    if (rp.Edit7.isEmpty()) rp.Edit7 = QStringLiteral("Anions");
    init_fenetre_diagramme(QStringLiteral("Piper"));
}

void TForm3::traite_canvas(QChar mode, Canvas& canvas, int larg, int haut)
{
    // This copy lives for one call, and what the drawing records in it is dropped on return.
    CopiePointsPiper copie;
    traite_canvas(mode, canvas, larg, haut, copie.points());
}

void TForm3::traite_canvas(QChar mode, Canvas& canvas, int larg, int haut, PointsPiper& points)
{
    dessiner_piper(*this, mode, canvas, larg, haut, points, problemes_dessin);
}

void TForm3::dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut)
{
    PointsPiper ecran = points_piper_ecran();
    traite_canvas(mode, canvas, larg, haut, ecran);
}
