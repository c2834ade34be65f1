// Test entry point: the engine's tables are built once for the whole run.
#include <gtest/gtest.h>

#include "tests/support/fixtures.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    InitTestEngine();
    return RUN_ALL_TESTS();
}
