// Windows that show a grid of their own in a grid view. The view is a child,
// destroyed after the window's members: closed while on screen, the window
// must leave no view reaching its destroyed grid (the sanitizer build checks
// every call).
#include "fenetres/fixture_fenetres.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/groupe.h"
#include "ui/graphes/korjinski.h"
#include "ui/graphes/ph.h"
#include "ui/graphes/stat.h"
#include "ui/widgets/vue_grille.h"

#include <QTest>

#include <functional>

namespace {

struct CasFenetre {
    const char* nom;
    std::function<QWidget*()> fenetre;
};

class FermetureAvecGrille : public FenetresNeuves, public ::testing::WithParamInterface<CasFenetre> {};

TEST_P(FermetureAvecGrille, VuesAfficheesPuisFenetreDetruite)
{
    QWidget* f = GetParam().fenetre();
    ASSERT_NE(f, nullptr);
    f->resize(1200, 900);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    int vues = 0;
    // Every view on screen, those of panels shown only in some modes too.
    for (VueGrille* v : f->findChildren<VueGrille*>()) {
        for (QWidget* w = v; w != f; w = w->parentWidget())
            w->show();
        vues += v->grille() ? 1 : 0;
    }
    EXPECT_GT(vues, 0);
    // TearDown destroys every window, this one still on screen.
}

INSTANTIATE_TEST_SUITE_P(
    Fenetres, FermetureAvecGrille,
    ::testing::Values(CasFenetre{"Groupe", [] { return static_cast<QWidget*>(Form7); }},
                      CasFenetre{"Statistique", [] { return static_cast<QWidget*>(FormStat); }},
                      CasFenetre{"Titration", [] { return static_cast<QWidget*>(Form9_pH); }},
                      CasFenetre{"Korjinski", [] { return static_cast<QWidget*>(Form8); }},
                      CasFenetre{"PiperTernaire", [] { return static_cast<QWidget*>(Form3); }}),
    [](const auto& info) { return std::string(info.param.nom); });

} // namespace
