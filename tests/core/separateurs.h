#pragma once

#include "platform/separateur.h"

#include <QString>

#include <gtest/gtest.h>

// Runs a test under the decimal separator given by the test parameter.
class SousSeparateur : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override { definir_separateur_decimal(QLatin1Char(GetParam())); }
    void TearDown() override { separateur_decimal_du_systeme(); }
    QChar sep() const { return QLatin1Char(GetParam()); }
    // The text with every "." written as the separator of the test.
    QString loc(const char* s) const
    {
        QString t = QString::fromUtf8(s);
        t.replace(QLatin1Char('.'), sep());
        return t;
    }
};

inline std::string nom_separateur(const ::testing::TestParamInfo<char>& i)
{
    return i.param == '.' ? "point" : "virgule";
}

#define SOUS_LES_DEUX_SEPARATEURS(suite)                                                                     \
    INSTANTIATE_TEST_SUITE_P(Separateurs, suite, ::testing::Values('.', ','), nom_separateur)
