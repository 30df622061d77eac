/*
 * Exercises the undo history through its public calls. Each snapshot is filled with one tag, so a
 * single byte read through a returned pointer tells which state came back. The cases cover
 * stepping, loss of the redo side, refused input, eviction by count and by bytes, and use after
 * Free.
 */
#include "mapfx/core/effect/undo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A snapshot of `size` bytes whose every byte is `tag`.
std::vector<uint8_t> Snap(int tag, int size = 100) { return std::vector<uint8_t>(size, static_cast<uint8_t>(tag)); }

void Push(CFxUndo& u, int tag, int size = 100) {
  auto s = Snap(tag, size);
  u.Push(s.data(), size);
}

TEST(Undo, StepsBackAndForwardWithinTheHistory) {
  CFxUndo u;
  Push(u, 1);
  // A single snapshot is just the current state, with nothing before it. The count stays 0 until a
  // second push and is then the position, here 2.
  EXPECT_EQ(u.GetUndoCount(), 0);
  EXPECT_EQ(u.Undo(), nullptr);
  EXPECT_EQ(u.Redo(), nullptr);
  Push(u, 2);
  EXPECT_NE(u.GetUndoCount(), 0);
  const uint8_t* p = u.Undo();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[99], 1);
  EXPECT_EQ(u.Undo(), nullptr);  // position stays at 1
  EXPECT_EQ(u.GetRedoCount(), 1);
  p = u.Redo();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 2);
  EXPECT_EQ(u.Redo(), nullptr);
  EXPECT_EQ(u.Undo()[0], 1);
}

// Four pushes and two undos leave position 2 of 4. Pushing 9 fills index 2 and cuts the count to
// 3, so snapshots 3 and 4 can no longer be reached.
TEST(Undo, PushAfterUndoEmptiesTheRedoSide) {
  CFxUndo u;
  for (int t = 1; t <= 4; ++t) Push(u, t);
  u.Undo();
  u.Undo();
  EXPECT_EQ(u.GetRedoCount(), 2);
  Push(u, 9);
  EXPECT_EQ(u.GetRedoCount(), 0);
  EXPECT_EQ(u.Redo(), nullptr);
  EXPECT_EQ(u.GetUndoCount(), 3);
  EXPECT_EQ(u.Undo()[0], 2);
  EXPECT_EQ(u.Redo()[0], 9);
}

TEST(Undo, RefusesBadSnapshots) {
  CFxUndo u;
  Push(u, 1);
  auto big = Snap(7, 0x8001);
  for (int size : {0, -1, 0x8001}) u.Push(big.data(), size);
  u.Push(nullptr, 10);
  EXPECT_EQ(u.GetUndoCount(), 0);
  EXPECT_EQ(u.GetRedoCount(), 0);
  int offset = -1;
  // The offset of index 1 is the size of snapshot 0, so 100 shows that the refused pushes did not
  // overwrite it.
  EXPECT_EQ(u.GetOffset(1, &offset), 1);
  EXPECT_EQ(offset, 100);
  // 128 is the table capacity, the first index past its end.
  for (int index : {-1, 128}) EXPECT_EQ(u.GetOffset(index, &offset), 0);
  Push(u, 2, 0x8000);  // the largest size is taken
  EXPECT_EQ(u.Undo()[0], 1);
}

TEST(Undo, FullTableDropsOldestFirst) {
  CFxUndo u;
  // 127 snapshots of 100 bytes take 12700 bytes, far below the data capacity, so the count limit
  // alone forces the drop.
  for (int t = 0; t < 127; ++t) Push(u, t);
  EXPECT_EQ(u.GetUndoCount(), 127);
  Push(u, 127);  // would be the 128th: snapshot 0 goes
  EXPECT_EQ(u.GetUndoCount(), 127);
  int offset = 0;
  EXPECT_EQ(u.GetOffset(126, &offset), 1);
  EXPECT_EQ(offset, 126 * 100);
  const uint8_t* p = nullptr;
  int oldest = -1;
  while ((p = u.Undo()) != nullptr) oldest = p[0];
  EXPECT_EQ(oldest, 1);
  int newest = -1;
  while ((p = u.Redo()) != nullptr) newest = p[0];
  EXPECT_EQ(newest, 127);
}

TEST(Undo, FullDataAreaDropsOldestFirst) {
  CFxUndo u;
  for (int t = 0; t < 8; ++t) Push(u, t, 0x8000);
  EXPECT_EQ(u.GetUndoCount(), 8);  // exactly full
  int offset = 0;
  // Eight sizes of 0x8000 add up to 0x40000, the capacity itself, where no byte can be stored.
  EXPECT_EQ(u.GetOffset(8, &offset), 0);  // at the capacity
  Push(u, 8, 0x8000);
  EXPECT_EQ(u.GetUndoCount(), 8);
  const uint8_t* p = u.Undo();
  EXPECT_EQ(p[0], 7);
  EXPECT_EQ(p[0x7FFF], 7);
  // A small snapshot after a large history drops as many as it needs.
  Push(u, 20, 0x8000);
  Push(u, 21, 0x7000);
  // The data ends at 0x3F000 here, and 0x2000 more would reach 0x41000. Dropping one snapshot of
  // 0x8000 bytes lets the new one end at 0x39000.
  Push(u, 22, 0x2000);
  EXPECT_EQ(u.Undo()[0], 21);
  EXPECT_EQ(u.Undo()[0x6FFF], 20);
}

TEST(Undo, DropOldestRemovesTheFirstSnapshot) {
  CFxUndo u;
  int offset = -1;
  EXPECT_EQ(u.GetOffset(5, &offset), 1);
  EXPECT_EQ(offset, 0);  // nothing stored before it
  EXPECT_EQ(u.DropOldest(), 0);
  Push(u, 1, 1);
  Push(u, 2);
  Push(u, 3);
  // The dropped snapshot is 1 byte and its successor 100, so the offset of index 1 becoming 100
  // shows that the size table shifted along.
  EXPECT_EQ(u.DropOldest(), 1);
  EXPECT_EQ(u.GetOffset(1, &offset), 1);
  EXPECT_EQ(offset, 100);
  EXPECT_EQ(u.Undo()[0], 2);
  EXPECT_EQ(u.Undo(), nullptr);
  EXPECT_EQ(u.GetRedoCount(), 1);
  EXPECT_EQ(u.DropOldest(), 1);  // the current state itself
  EXPECT_EQ(u.DropOldest(), 0);  // position 0: nothing before the redo side
  EXPECT_EQ(u.GetRedoCount(), 1);
}

TEST(Undo, FreedHistoryRefusesUntilReset) {
  CFxUndo u;
  Push(u, 1);
  Push(u, 2);
  u.Free();
  EXPECT_EQ(u.Undo(), nullptr);
  EXPECT_EQ(u.Redo(), nullptr);
  EXPECT_EQ(u.DropOldest(), 0);
  Push(u, 3);
  EXPECT_EQ(u.GetUndoCount(), 0);
  int offset;
  // Even index 0, which has offset 0 in an empty history, is refused while there is no block.
  EXPECT_EQ(u.GetOffset(0, &offset), 0);
  ASSERT_NE(u.Reset(), nullptr);
  Push(u, 4);
  Push(u, 5);
  EXPECT_EQ(u.Undo()[0], 4);
  EXPECT_EQ(u.Undo(), nullptr);
}

}  // namespace
