#include "chemins_test.h"
#include "core/colonnes.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/invite.h"
#include "ui/diagrammes/diag_piper.h"

#include <QFile>
#include <QPushButton>

namespace {

// The example ternary diagram over the example project: the anion facies
// of the twenty waters, by lines at 50 % of HCO3, SO4 and Cl (meq/L).
class ExempleTernaire : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        garde_ = std::make_unique<InviteTemporaire>(script);
        const QString projet = chemin(QStringLiteral("exemple.vrn"));
        ASSERT_TRUE(QFile::copy(fichier_exemple(), projet));
        script.reponses_fichiers.push_back(projet);
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(::projet().nb_analyse, 20);
    }
    void TearDown() override
    {
        garde_.reset();
        FenetresNeuves::TearDown();
    }
    QStringList groupes() const
    {
        QStringList l;
        for (int i = 1; i <= ::projet().nb_analyse; ++i)
            l << tableau().analyses.Cells(indice(QStringLiteral("Groupe")), i);
        return l;
    }

    InviteScriptee script;
    std::unique_ptr<InviteTemporaire> garde_;
};

TEST_F(ExempleTernaire, LesFaciesRegroupentLesEauxDeLExemple)
{
    Form1->Roches_Panel59Click();
    ASSERT_EQ(Form3->disposition, 3);
    script.reponses_fichiers.push_back(
        QDir::cleanPath((QString::fromUtf8(chemins_test::donnees) +
                         QStringLiteral("/../../examples/facies_anionique.ternaire.txt"))));
    Form3->SpeedButton6Click();
    EXPECT_EQ(Form3->nb_droites, 3);
    EXPECT_EQ(Form3->zone_StringGrid1.Cells(3, 3), QStringLiteral("chlorurées"));
    EXPECT_NE(tableau().legende.Cells(1, 2), QStringLiteral("Eaux sulfatées"));
    ::projet().donnees_modifiees = false;

    script.reponses_dlg.push_back(QLatin1Char('O'));
    Form3->affectation_auto_Button->click();
    // Karst and thermal bicarbonate waters, gypsum waters, sea water, and
    // the three whose anions are mixed.
    const QStringList attendus = {u"1"_qs, u"1"_qs, u"1"_qs, u"1"_qs, u"2"_qs, u"2"_qs, u"2"_qs,
                                  u"2"_qs, u"1"_qs, u"1"_qs, u"4"_qs, u"1"_qs, u"1"_qs, u"4"_qs,
                                  u"4"_qs, u"1"_qs, u"3"_qs, u"3"_qs, u"3"_qs, u"3"_qs};
    EXPECT_EQ(groupes(), attendus);
    EXPECT_TRUE(::projet().donnees_modifiees);
    // The groups now bear the diagram's names.
    EXPECT_EQ(tableau().legende.Cells(1, 2), QStringLiteral("Eaux sulfatées"));
}

} // namespace
