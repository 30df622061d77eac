/*
 * Checks the host-window helpers without real windows: a table answers the parent and child
 * questions, and the tests change its entries between searches to see how far the chain gets. The
 * style, position and key helpers are plain functions and are checked by value.
 */
#include "mapfx/editor/panel/host_chain.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace fxpanel {
namespace {

// A window tree by table: window -> parent, and (window, class) -> child.
struct FakeWindows : HostWindows {
  std::map<HostWindow, HostWindow> parents;
  std::map<std::pair<HostWindow, std::string>, HostWindow> children;
  HostWindow Parent(HostWindow w) const override {
    // A window missing from the table has no parent, so erasing an entry is how a test breaks the
    // chain at that point.
    auto it = parents.find(w);
    return it == parents.end() ? 0 : it->second;
  }
  HostWindow FindChild(HostWindow w, const char* cls) const override {
    auto it = children.find({w, cls});
    return it == children.end() ? 0 : it->second;
  }
};

TEST(HostChain, FollowsTheLinksAsFarAsTheyGo) {
  FakeWindows w;
  w.parents = {{1, 2}, {2, 3}, {3, 4}};
  w.children[{3, "RerizMedia_TrackView"}] = 9;
  HostChain c = FindHostChain(w, 1);
  EXPECT_EQ(c.a1, 2u);
  EXPECT_EQ(c.a2, 3u);
  EXPECT_EQ(c.a3, 4u);
  EXPECT_EQ(c.timeline, 9u);  // the second class when the first is missing

  w.children[{3, "Reriz_TrackView"}] = 8;
  EXPECT_EQ(FindHostChain(w, 1).timeline, 8u);

  w.parents.erase(3);  // no floating window: the timeline is still found
  c = FindHostChain(w, 1);
  EXPECT_EQ(c.a3, 0u);
  EXPECT_EQ(c.timeline, 8u);

  w.parents.erase(2);  // a missing link stops the chain
  c = FindHostChain(w, 1);
  EXPECT_EQ(c.a1, 2u);
  EXPECT_EQ(c.a2, 0u);
  EXPECT_EQ(c.timeline, 0u);
  EXPECT_EQ(FindHostChain(w, 0).a1, 0u);
}

// The overload that takes a class name must not fall back to the other class, unlike the
// two-argument search above.
TEST(HostChain, OneTimelineClass) {
  FakeWindows w;
  w.parents = {{1, 2}, {2, 3}, {3, 4}};
  w.children[{3, "RerizMedia_TrackView"}] = 9;
  HostChain c = FindHostChain(w, 1, "Reriz_TrackView");
  EXPECT_EQ(c.a3, 4u);
  EXPECT_EQ(c.timeline, 0u);  // no second class
  w.children[{3, "Reriz_TrackView"}] = 8;
  EXPECT_EQ(FindHostChain(w, 1, "Reriz_TrackView").timeline, 8u);
}

TEST(HostChain, FloatingAndPositions) {
  // Style bits other than pop-up and child do not change the answer.
  EXPECT_TRUE(IsFloating(0x80000000u | 0x00C00000u));
  EXPECT_FALSE(IsFloating(0x80000000u | 0x40000000u));
  EXPECT_FALSE(IsFloating(0x40000000u));
  EXPECT_FALSE(IsFloating(0));
  // Covers both sides of the limit; -5 turns into 4294967291 as unsigned and so lands on 9999.
  const std::pair<uint32_t, uint32_t> positions[] = {
      {0, 0}, {9999, 9999}, {10000, 9999}, {static_cast<uint32_t>(-5), 9999}, {5000, 5000}};
  for (auto [in, out] : positions) EXPECT_EQ(ClampHostPosition(in), out) << in;
}

TEST(HostChain, TimelineKeysByModeAndAutoAdd) {
  const auto plain = TimelineKeys(1, 1);
  // Eight Downs and one Home, each a key down and a key up: 9 * 2 = 18.
  ASSERT_EQ(plain.size(), 18u);
  for (int i = 0; i < 16; i += 2) {
    EXPECT_EQ(plain[i].message, 0x100u);
    EXPECT_EQ(plain[i].key, 0x28u);
    EXPECT_EQ(plain[i].lParam, 0x01500001u);
    EXPECT_EQ(plain[i + 1].message, 0x101u);
    EXPECT_EQ(plain[i + 1].lParam, 0xC1500001u);
  }
  EXPECT_EQ(plain[16].key, 0x24u);
  EXPECT_EQ(plain[17].message, 0x101u);
  // The mode bit alone is not enough; without AutoAdd the list stays at 18.
  EXPECT_EQ(TimelineKeys(2, 0).size(), 18u);

  const auto added = TimelineKeys(2, 1);
  // End and Insert add two presses, so 11 * 2 = 22, and the extra keys start at index 16, after
  // the Downs.
  ASSERT_EQ(added.size(), 22u);
  const uint32_t tail[] = {0x23, 0x23, 0x2D, 0x2D, 0x24, 0x24};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(added[16 + i].key, tail[i]) << i;
    EXPECT_EQ(added[16 + i].lParam, 1u);
    EXPECT_EQ(added[16 + i].message, i % 2 ? 0x101u : 0x100u);
  }
}

}  // namespace
}  // namespace fxpanel
