#pragma once

#include "chemins_test.h"

#include <QByteArray>
#include <QtGlobal>

// Beside the paths of chemins_test.h, in the same generated file.
namespace chemins_test {
extern const char polices[];         // the fontconfig file of the test programs
extern const char dossier_polices[]; // the fonts it holds (tests/polices)
} // namespace chemins_test

// The test programs draw and measure with the fonts shipped beside them, not
// with whatever the machine has or aliases (another "Arial" changes every
// picture and width). Called first in main, before any font is looked up; the
// programs the tests start inherit it.
inline void utiliser_polices_des_tests()
{
    qputenv("FONTCONFIG_FILE", QByteArray(chemins_test::polices));
}
