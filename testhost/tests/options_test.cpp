/*
 * Pins down the command line by passing argument lists to ParseOptions and reading back the
 * Options it fills. The accepted cases cover the render, list, gallery and page commands, and the
 * refused ones must also give a one-line message. FrameCount and FramePositions are then asked
 * what a parsed render would produce, with positions running from 0 to 1 over the duration. Where
 * a test parses more than once, it resets its Options in the call itself.
 */
#include <gtest/gtest.h>

#include "testhost/options.h"

namespace fxhost {
namespace {

TEST(Options, RenderTakesEveryOption) {
  Options o;
  std::string error;
  // The hex digits mix upper and lower case on purpose, and --param appears twice to show that
  // repeated values are collected in the order given.
  ASSERT_TRUE(ParseOptions({"render", "Zarnick", "0", "--size", "720x576", "--frames", "5", "--preset", "2",
                            "--record-hex", "0100aB", "--param", "3=0.5", "--param", "0=x", "--vesker", "m.png", "--out", "d"},
                           o, error))
      << error;
  EXPECT_EQ(o.deliverable, "Zarnick");
  EXPECT_EQ(o.effect, "0");
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 576);
  EXPECT_EQ(*o.preset, 2);
  ASSERT_EQ(o.params.size(), 2u);
  EXPECT_EQ(o.params[0].first, 3);
  EXPECT_EQ(o.params[0].second, "0.5");
  EXPECT_EQ(o.vesker, "m.png");
  // Five frames are spread with both ends included: index / (5 - 1) gives steps of 0.25.
  EXPECT_EQ(FramePositions(o), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
}

// Raw values such as nan and -inf stay as text in a list of their own, so the order between
// --param and --raw-param is not kept, only the order within each.
TEST(Options, RawParamsKeepTheirTextApart) {
  Options o;
  std::string error;
  ASSERT_TRUE(ParseOptions({"render", "Kelvoran", "1", "--raw-param", "2=nan", "--param", "0=0.5", "--raw-param",
                            "3=-inf", "--out", "d"},
                           o, error))
      << error;
  EXPECT_EQ(o.params, (std::vector<std::pair<int, std::string>>{{0, "0.5"}}));
  EXPECT_EQ(o.raw_params, (std::vector<std::pair<int, std::string>>{{2, "nan"}, {3, "-inf"}}));
  // The assignment runs before ParseOptions is entered and yields o itself, so nothing from the
  // previous parse can satisfy the checks below.
  ASSERT_TRUE(ParseOptions({"list", "Kelvoran", "1"}, o = {}, error)) << error;
  EXPECT_EQ(o.deliverable, "Kelvoran");
  EXPECT_EQ(o.effect, "1");
}

TEST(Options, EachCommandTakesItsOwnOptions) {
  Options o;
  std::string error;
  ASSERT_TRUE(ParseOptions({"gallery", "--a", "p.jpg", "--b", "q.bmp", "--size", "64x48", "--no-pages", "--out", "d"},
                           o, error))
      << error;
  EXPECT_EQ(o.a, "p.jpg");
  EXPECT_EQ(o.b, "q.bmp");
  EXPECT_EQ(o.width, 64);
  EXPECT_TRUE(o.no_pages);
  ASSERT_TRUE(ParseOptions({"gallery", "--out", "d"}, o = {}, error)) << error;
  EXPECT_FALSE(o.no_pages);
  ASSERT_TRUE(ParseOptions({"page", "Burinex", "--shot", "p.png"}, o = {}, error)) << error;
  EXPECT_EQ(o.shot, "p.png");
  EXPECT_FALSE(o.panel);
  ASSERT_TRUE(ParseOptions({"page", "Vedazaz", "ZezaRov", "--panel", "--shot", "p.png"}, o = {}, error)) << error;
  EXPECT_TRUE(o.panel);
  EXPECT_EQ(o.effect, "ZezaRov");
  // The last three lists are complete apart from one option that belongs to another command:
  // --panel and --no-pages are not for render, and --size is not for page.
  EXPECT_FALSE(ParseOptions({"render", "Vedazaz", "--panel", "--out", "d"}, o = {}, error));
  EXPECT_FALSE(ParseOptions({"render", "X", "--no-pages", "--out", "d"}, o = {}, error));
  EXPECT_FALSE(ParseOptions({"page", "X", "--size", "9x9", "--shot", "p.png"}, o = {}, error));
}

TEST(Options, DefaultsToOneFrameAtTheMiddle) {
  Options o;
  std::string error;
  ASSERT_TRUE(ParseOptions({"render", "Burinex", "--out", "d"}, o, error));
  // A lone frame has no second end to spread towards, so it sits at 0.5 unless --progress places
  // it.
  EXPECT_EQ(FramePositions(o), std::vector<double>{0.5});
  ASSERT_TRUE(ParseOptions({"render", "Burinex", "--progress", "1", "--out", "d"}, o = {}, error));
  EXPECT_EQ(FramePositions(o), std::vector<double>{1.0});
}

TEST(Options, OrderRendersGivenFramesOfTheDuration) {
  Options o;
  std::string error;
  ASSERT_TRUE(ParseOptions({"render", "Vedazaz", "8", "--frames", "5", "--order", "4,0,4,2", "--out", "d"}, o, error))
      << error;
  EXPECT_EQ(o.order, (std::vector<int>{4, 0, 4, 2}));
  EXPECT_EQ(FrameCount(o), 5);
  // Indices are divided by 5 - 1, so 4,0,4,2 becomes 1, 0, 1, 0.5. Repeats and backward steps are
  // kept as given, not sorted or merged.
  EXPECT_EQ(FramePositions(o), (std::vector<double>{1, 0, 1, 0.5}));
  // Without --frames the duration ends at the largest index.
  ASSERT_TRUE(ParseOptions({"render", "Vedazaz", "8", "--order", "3,1", "--out", "d"}, o = {}, error)) << error;
  // The largest index is 3, so the duration has 4 frames and the positions are 3/3 and 1/3.
  EXPECT_EQ(FrameCount(o), 4);
  EXPECT_EQ(FramePositions(o), (std::vector<double>{1, 1.0 / 3}));
  // A duration of one frame would make the divisor 0. The expected position is 0, not the 0.5 used
  // when no order is given.
  ASSERT_TRUE(ParseOptions({"render", "Vedazaz", "8", "--order", "0", "--out", "d"}, o = {}, error));
  EXPECT_EQ(FramePositions(o), std::vector<double>{0});
  EXPECT_EQ(FrameCount(Options{}), 1);
}

TEST(Options, RefusesBadArguments) {
  // Most rows carry --out so that its absence cannot be what refuses them. Among the less obvious
  // ones, abc has an odd number of hex digits, and --frames 3 allows only the indices 0 to 2.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"draw"},
      {"render"},
      {"render", "X"},                                    // no --out
      {"render", "X", "--out"},                           // option without value
      {"render", "X", "--progress", "1.5", "--out", "d"},
      {"render", "X", "--progress", "nan", "--out", "d"},
      {"render", "X", "--progress", "0.5", "--frames", "3", "--out", "d"},
      {"render", "X", "--frames", "0", "--out", "d"},
      {"render", "X", "--order", "", "--out", "d"},
      {"render", "X", "--order", "1,,2", "--out", "d"},
      {"render", "X", "--order", "1,2,", "--out", "d"},
      {"render", "X", "--order", "-1", "--out", "d"},
      {"render", "X", "--order", "100000", "--out", "d"},
      {"render", "X", "--frames", "3", "--order", "0,3", "--out", "d"},  // not a frame of the duration
      {"render", "X", "--progress", "0.5", "--order", "1", "--out", "d"},
      {"render", "X", "--size", "0x10", "--out", "d"},
      {"render", "X", "--size", "10", "--out", "d"},
      {"render", "X", "--size", "9000x10", "--out", "d"},
      {"render", "X", "--record-hex", "abc", "--out", "d"},
      {"render", "X", "--record-hex", "zz", "--out", "d"},
      {"render", "X", "--param", "x=1", "--out", "d"},
      {"render", "X", "--param", "-1=1", "--out", "d"},
      {"render", "X", "--preset", "-1", "--out", "d"},
      {"render", "X", "Y", "Z", "--out", "d"},
      {"render", "X", "--colour", "red", "--out", "d"},
      {"page", "X"},                                      // no --shot
      {"list", "A", "B", "C"},
      {"gallery"},
      {"render", "X", "--record-hex", "", "--out", "d"},  // an empty record
      {"render", "X", "--raw-param", "1", "--out", "d"},
      {"list", "X", "--param", "1=2"},                     // options the command does not take
      {"gallery", "--preset", "1", "--out", "d"},
      {"gallery", "--frames", "3", "--out", "d"},
      {"page", "X", "--out", "d", "--shot", "p.png"},
      {"render", "X", "--shot", "p.png", "--out", "d"},
  };
  for (const auto& args : bad) {
    // Fresh for each row, so that neither an option nor a message left by an earlier row can
    // affect the result.
    Options o;
    std::string error;
    EXPECT_FALSE(ParseOptions(args, o, error)) << (args.empty() ? "" : args[0]);
    // An empty argument list may fail without a message; every other row must explain itself.
    EXPECT_FALSE(args.size() > 0 && error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace fxhost
