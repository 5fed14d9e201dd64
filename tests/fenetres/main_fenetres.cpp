/*
 * Runs the window tests under one QApplication; the platform variable must be set before it is
 * built, and offscreen serves unless the environment names another platform.
 */
#include "chemins_test.h"
#include "io/classeur.h"
#include "polices_test.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    utiliser_polices_des_tests();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vellarin-tests"));
    definir_lecteur_xls((QString::fromUtf8(chemins_test::bin) + QStringLiteral("/vellarin-lecteur-xls")));
    return RUN_ALL_TESTS();
}
