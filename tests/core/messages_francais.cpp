#include "core/messages_francais.h"

namespace {

// gtest_main runs the tests: the listener is put in place before it starts.
const bool installe = (charger_le_francais_a_chaque_test(), true);

} // namespace
