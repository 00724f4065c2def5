// Test entry point: builds every registered type (as the host's start-up does) before the tests run.
#include "Platform/Object/Registration.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    FClassRegistry::Get().ProcessNewlyLoadedObjects();
    return RUN_ALL_TESTS();
}
