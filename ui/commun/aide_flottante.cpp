/*
 * Supplies the texts of the floating help and the place of its panel. A control's name is looked
 * up in a static table whose rows hold three codes; ligne turns a code into text through ww at the
 * time of the call, and nothing is kept between calls. The legend grid and the activity models
 * have functions of their own that give the same three-line type. An absent optional means there
 * is no help to show, while three empty lines are a result of their own that aide_vide recognises.
 */
#include "ui/commun/aide_flottante.h"

#include "core/langue.h"

#include <algorithm>

namespace {

// Rows are searched from the top, so a name written in two rows would get the first one. The codes
// stand for the three lines in order: {774, 0, 774} gives message 774, an empty line, then message
// 774 again.
constexpr EntreeAide table[] = {
    {"Panel37 Panel38 Panel39", {774, 0, 774}},
    {"Panel9", {1053, 1049, 1050}},
    {"Panel_presse_papier", {1056, 0, 1057}},
    {"BitBtn_cluster_groupe", {1058, 1059, fichier_clusters}},
    {"Modif_cellule_RadioButton1 Panel2", {242, 243, 0}},
    {"Edit1 Edit2 Edit4 Panel4 Panel5 Panel6", {244, 245, 0}},
    {"Modif_globale_RadioButton2 Panel3", {246, 247, 0}},
    {"Label42", {830, 0, 831}},
    {"Panel11 Panel10", {248, 249, 250}},
    {"Edit3 Panel7 Panel8", {251, 252, 0}},
    {"Panel12", {253, 0, 934}},
    {"Panel13", {254, 0, 255}},
    {"Panel19", {256, 257, 0}},
    {"Panel21", {258, 0, 0}},
    {"Panel36", {722, 872, 0}},
    {"Panel70", {0, 0, 1035}},
    {"Panel22", {259, 260, 0}},
    {"Panel20", {261, 262, 263}},
    {"Panel48", {944, 945, 0}},
    {"Label5 Label22 Label24 Label33 Label7 Label43 Label3 Label19 Label20", {0, 0, 773}},
    {"Panel53", {0, 0, 938}},
    {"Panel68", {titre_bdh, 0, 0}},
    {"Panel_piper", {264, 265, 0}},
    {"Panel15", {schoeller_25, 267, 0}},
    {"Panel16", {269, 270, 0}},
    {"StadlerPanel54", {817, 818, 0}},
    {"Panel17", {271, 0, 0}},
    {"Panel23", {groupes_30, 274, 275}},
    {"Panel65", {870, 0, 0}},
    {"Panel30", {276, 0, 0}},
    {"Panel64 Panel31", {277, 0, 0}},
    {"Panel32", {suivi_282 - 278, 0, 0}},
    {"Panel33", {suivi_282 - 279, 0, 0}},
    {"Panel34", {suivi_282 - 280, 0, 0}},
    {"Panel35", {suivi_282 - 281, 0, 0}},
    {"CheckBox_correction_BCa", {951, 952, 953}},
    {"Label64", {957, 958, 959}},
    {"Label67", {960, 0, 0}},
    {"Label61", {961, 0, 962}},
    {"Label63", {963, 0, 0}},
    {"Label62", {964, 965, 0}},
    {"Panel24", {690, 691, 0}},
    {"Panel55", {826, 827, 0}},
    {"Panel57", {0, 832, 0}},
    {"Panel67", {0, 936, 0}},
    {"Panel56", {0, 833, 0}},
    {"StringGrid4 StringGrid6", {0, 787, 788}},
    {"Titre_Edit3", {863, 0, 0}},
    {"Panel66_durov", {889, 0, 0}},
    {"Panel66_chadah", {890, 0, 0}},
    // The correction controls and the factor grids, and the panel of the
    // extra columns.
    {"CheckBox_correction_ions StringGrid3 StringGrid5", {733, 734, 736}},
    {"Panel49", {779, 780, 781}},
};

QString ligne(int code, const ContexteAide& ctx)
{
    if (code > 0) return ww(code);
    // Tested before the switch because these codes carry a message number: suivi_282 - 278 is
    // -1278, and -1000 + 1278 gives back 278, so the line is message 278 followed by message 282.
    // A new special code must therefore stay above -1000.
    if (code <= suivi_282) return ww(suivi_282 - code) + ww(282);
    switch (code) {
    case schoeller_25:
        return ww(266) + QStringLiteral(" 25") + ww(268);
    case groupes_30:
        return ww(272) + QStringLiteral(" 30") + ww(273) + QStringLiteral(" 30") + ww(171);
    case fichier_clusters:
        return QStringLiteral("     ") + ctx.dossier_presse_papier + QStringLiteral("/acp_res_clusters.txt");
    case titre_bdh:
        return ww(1498);
    default:
        return {};
    }
}

bool nomme(const char* composants, const QString& nom)
{
    // Whole names are compared, not pieces of the string: a plain substring search for Panel3
    // would stop at the row of Panel37.
    const QStringList noms = QString::fromLatin1(composants).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return noms.contains(nom);
}

} // namespace

std::span<const EntreeAide> table_aide()
{
    return table;
}

std::optional<LignesAide> aide_du_composant(const QString& composant, const ContexteAide& ctx)
{
    if (composant.isEmpty()) return std::nullopt;
    const auto e = std::find_if(std::begin(table), std::end(table),
                                [&](const EntreeAide& x) { return nomme(x.composants, composant); });
    if (e == std::end(table)) return std::nullopt;
    return LignesAide{ligne(e->lignes[0], ctx), ligne(e->lignes[1], ctx), ligne(e->lignes[2], ctx)};
}

std::optional<LignesAide> aide_legende(const Grille& legende, int col, int row)
{
    if (col < 0 || row < 1 || col >= legende.ColCount() || row >= legende.RowCount()) return std::nullopt;
    if (col == 0) return LignesAide{ww(239), {}, {}};
    if (col == 1) {
        // The group shown is the one of the grid's current row; the row under the mouse only
        // serves the bounds test above.
        const int r = legende.Row;
        return LignesAide{ww(240),
                          {},
                          ww(1499) + QLatin1Char(' ') + legende.Cells(0, r) + QStringLiteral("     (") +
                              legende.Cells(1, r) + QStringLiteral(")")};
    }
    // The columns after the second give three empty lines, not an absent value.
    return LignesAide{};
}

LignesAide aide_modele_activite()
{
    return {QStringLiteral("WATEQ-Debye-Hückek log(act)= -Az² µ^0.5/(1+Ba°µ^0.5) + bµ     "
                           "Debye-Hückek log(act)= -Az² µ^0.5/(1+Ba°µ^0.5) "),
            QStringLiteral("Debye-Hückek simple = -Az² µ^0.5        Güntelberg  = -Az² µ^0.5/(1+µ^0.5)    "
                           "Davies = -Az² µ^0.5/(1+µ^0.5) -0.3µ"),
            QString(32, QLatin1Char(' ')) + ww(241)};
}

bool aide_vide(const LignesAide& l)
{
    return std::all_of(l.begin(), l.end(), [](const QString& t) { return t.isEmpty(); });
}

QPoint position_panneau_aide(QPoint souris, int largeur_panneau, int droite_ecran)
{
    int gauche = souris.x();
    // With a panel 300 wide, the mouse at x = 900 and the right edge at 1000, the panel would end
    // at 1200, so its left side moves back to 700.
    if (droite_ecran < gauche + largeur_panneau) gauche = droite_ecran - largeur_panneau;
    return {gauche, souris.y() - 20};
}
