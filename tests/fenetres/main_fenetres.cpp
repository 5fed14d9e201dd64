#include "core/remise_a_zero.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RemiseAZero);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vellarin-tests"));
    return RUN_ALL_TESTS();
}
