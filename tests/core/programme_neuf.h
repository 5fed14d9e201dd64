#pragma once

#include "core/messages_francais.h"
#include "core/remise_a_zero.h"

#include <gtest/gtest.h>

// The program as it starts: its globals fresh and the French messages loaded.
// A test that reads or changes that state derives its fixture from this one,
// so that it passes alone and in any order.
class ProgrammeNeuf : public ::testing::Test {
protected:
    void SetUp() override
    {
        remettre_etat_global();
        remettre_le_francais();
    }
};
