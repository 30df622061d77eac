/*
 * Checks number parsing and formatting against tables of literal cases. Parsing must accept a
 * numeric prefix and stop quietly at whatever follows; formatting must give the same C-style text
 * even while another numeric locale is active.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "platform/base/number_text.h"

namespace fx {
namespace {

// Input with no usable number yields 0 rather than an error. An incomplete exponent is dropped, so
// "1e" reads as 1, and "0x10" stops at the x with 0. Overflow gives a signed infinity.
TEST(NumberText, ReadsTheLongestLeadingNumber) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"1.5", 1.5},     {"  -2.25x", -2.25}, {"+.5", 0.5},   {"-", 0},       {"", 0},         {"abc", 0},
      {"1a", 1},        {"3.", 3},           {"1e3", 1000},  {"1e", 1},      {"2E-2z", 0.02}, {"1.2.3", 1.2},
      {"--1", 0},       {".", 0},            {"1e999", inf}, {"-1e999", -inf}, {"0.001e-999", 0}, {"inf", 0},
      {"0x10", 0},      {"12345678901234567890", 12345678901234567890.0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseLeadingNumber(c.text), c.value) << c.text;
}

// Exponent letters and leading spaces are refused here although ParseLeadingNumber takes them:
// "1e5" fails the filter, yet "1e3" parses to 1000.
TEST(NumberText, FilterTakesOnlyDigitsSignsAndPoints) {
  EXPECT_TRUE(IsNumberText("+-0123456789."));
  EXPECT_FALSE(IsNumberText("1a"));
  EXPECT_FALSE(IsNumberText("1e5"));
  EXPECT_FALSE(IsNumberText(" 1"));
}

TEST(NumberText, PrintsAsTheCLocaleDoes) {
  struct Case {
    double v;
    int precision;
    const char* text;
  } general[] = {
      {5, 15, "5"},       {0.25, 15, "0.25"},  {0.1 + 0.2, 15, "0.3"}, {1e20, 15, "1e+20"},
      {1e-5, 15, "1e-05"}, {0.0001, 15, "0.0001"}, {-0.12, 15, "-0.12"}, {123456789012345678.0, 15, "1.23456789012346e+17"},
      {0, 15, "0"},
  };
  for (const Case& c : general) EXPECT_EQ(FormatGeneral(c.v, c.precision), c.text) << c.text;
  struct Fixed {
    double v;
    int decimals, width;
    const char* text;
  } fixed[] = {
      {1, 2, 4, "1.00"},   {-0.5, 2, 4, "-0.50"}, {0, 2, 4, "0.00"}, {0.125, 2, 0, "0.12"},  // exact tie: even
      {0.375, 2, 0, "0.38"}, {2.5, 0, 0, "2"},    {3.5, 0, 0, "4"},  {1.005, 2, 0, "1.00"},  // 1.005 lies below
      {7, 1, 5, "  7.0"},
  };
  for (const Fixed& c : fixed) EXPECT_EQ(FormatFixed(c.v, c.decimals, c.width), c.text) << c.text;
}

TEST(NumberText, IgnoresTheLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string the pointer names.
  const std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "German")) GTEST_SKIP();
  EXPECT_EQ(ParseLeadingNumber("1.5"), 1.5);
  EXPECT_EQ(FormatFixed(1.5, 2), "1.50");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace fx
