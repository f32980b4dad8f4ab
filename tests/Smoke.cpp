/*
 * Checks number text: a positive number has a blank in place of the minus.
 */
#include "display/Images.h"

#include <gtest/gtest.h>

TEST(Smoke, NumberTextHasSignAndTrailingBlank)
{
    EXPECT_EQ(blx::NumberText(1234), " 1234 ");
    EXPECT_EQ(blx::NumberText(-5), "-5 ");
}
