// The test programs' entry: GoogleTest with a clean environment for the client.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Tests never touch a user's own app home.
    ::setenv("CAMPUSCARD_HOME", "/nonexistent-campuscard-home", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
