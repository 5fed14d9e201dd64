/*
 * Sets up the test fonts before gtest runs the tests.
 */
#include "polices_test.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    utiliser_polices_des_tests();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
