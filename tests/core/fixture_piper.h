#pragma once

#include "core/legende.h"
#include "core/projet.h"
#include "fixture_tableau.h"
#include "render/piper_dessin.h"

// A table whose nine Piper ions have a molar mass equal to their charge, so
// that a cell in mg/L reads as the same number of meq/L and waters can be
// written straight in meq/L. Drawings here are 1000 pixels wide: thousandths
// and pixels coincide.
class TableauPiper : public TableauNeuf {
protected:
    void SetUp() override
    {
        TableauNeuf::SetUp();
        const std::pair<const char*, int> ions[] = {{"Ca", 2},   {"Mg", 2},    {"Na", 1},
                                                    {"K", 1},    {"Cl", -1},   {"NO3", -1},
                                                    {"SO4", -2}, {"HCO3", -1}, {"CO3", -2}};
        int k = 0;
        for (auto [nom, z] : ions) {
            fiche_ion& f = constantes().table_ions[static_cast<size_t>(++k)];
            f.numero = k;
            f.nom = QString::fromUtf8(nom);
            f.charge = z;
            f.masse_molaire = std::abs(z);
        }
        Grille& legende = tableau().legende;
        legende.setRowCount(31);
        for (int r = 1; r <= 30; ++r)
            legende.setCells(0, r, QString::number(r));
        init_couleurs_groupes();
        groupes_piper().vider();
        init_grille_legende(groupes_piper());
        ReglagesFenetres& rf = reglages_fenetres();
        for (TablePoints* p : {&rf.points_cations, &rf.points_anions, &rf.points_losange})
            p->assign(nb_points_max + 1, point_dessin{});
        options.titre_montre = false;
        options.legende_montree = false;
    }
    void TearDown() override
    {
        constantes().table_ions = {};
        TableauNeuf::TearDown();
    }
    // A water in meq/L and its group.
    int eau(const char* groupe, std::initializer_list<std::pair<const char16_t*, const char*>> ions)
    {
        const int i = ajouter_analyse(ions);
        grille().setCells(indice(QStringLiteral("Groupe")), i, QString::fromUtf8(groupe));
        return i;
    }
    void dessiner(Canvas& c, PointsPiper& points, QChar mode = QLatin1Char('E'))
    {
        dessiner_piper(projet(), options, groupes_piper(), mode, c, 1000, 1000, points, problemes);
    }

    OptionsPiper options;
    ProblemesDessin problemes;
};
