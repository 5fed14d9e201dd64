/*
 * Registers a gtest listener during static initialisation, before main starts.
 */
#include "core/remise_a_zero.h"

namespace {

const bool inscrit = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RemiseAZero);
    return true;
}();

} // namespace
