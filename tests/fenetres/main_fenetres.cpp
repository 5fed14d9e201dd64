#include "chemins_test.h"
#include "core/messages_francais.h"
#include "core/remise_a_zero.h"
#include "io/classeur.h"
#include "ui/commun/liaisons_fenetres.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Every test starts with the links between windows as the program starts
// with them, whatever the one before wired or replaced.
class LiaisonsNeuves : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { liaisons() = LiaisonsFenetres{}; }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RemiseAZero);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LiaisonsNeuves);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vellarin-tests"));
    charger_le_francais_a_chaque_test();
    definir_lecteur_xls((QString::fromUtf8(chemins_test::bin) + QStringLiteral("/vellarin-lecteur-xls")));
    return RUN_ALL_TESTS();
}
