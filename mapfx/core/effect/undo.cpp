/*
 * Packs snapshots end to end in a data area that follows a table of their sizes in the same block.
 * No offset is stored: GetOffset adds up the sizes before an index. Undo and Redo just move
 * position_ and return pointers into the block, while Push and DropOldest change its contents.
 */
#include "mapfx/core/effect/undo.h"

#include <cstring>
#include <new>

namespace {
constexpr int kTableBytes = CFxUndo::kTableCapacity * 4;
}

CFxUndo::CFxUndo() { Allocate(); }

CFxUndo::~CFxUndo() { Free(); }

bool CFxUndo::Allocate() {
  block_ = new (std::nothrow) uint8_t[kTableBytes + kDataCapacity];
  if (!block_) return false;
  // Only the table needs clearing: a zero size adds nothing to the sums in GetOffset.
  std::memset(block_, 0, kTableBytes);
  sizes_ = reinterpret_cast<int32_t*>(block_);
  data_ = block_ + kTableBytes;
  dataCapacity_ = kDataCapacity;
  tableCapacity_ = kTableCapacity;
  return true;
}

void CFxUndo::Free() {
  delete[] block_;
  block_ = nullptr;
  sizes_ = nullptr;
  data_ = nullptr;
  dataCapacity_ = tableCapacity_ = position_ = count_ = 0;
}

uint8_t* CFxUndo::Reset() {
  Free();
  Allocate();
  return block_;
}

// With sizes 100 and 50, index 2 gives 150, the place where a third snapshot would start.
int CFxUndo::GetOffset(int index, int* offset) const {
  if (!block_ || !offset || index < 0 || index >= tableCapacity_) return 0;
  int sum = 0;
  for (int i = 0; i < index; ++i) sum += sizes_[i];
  if (sum >= dataCapacity_) return 0;
  *offset = sum;
  return 1;
}

void CFxUndo::Push(const void* data, int size) {
  if (!block_ || !data || size <= 0 || size > kMaxSnapshotSize) return;
  int offset = 0;
  // Each drop lowers position_ and with it the offset. At the latest the loop ends at position 0,
  // where any accepted size fits.
  for (;;) {
    // An offset at the capacity itself cannot take a snapshot either.
    const bool placed = GetOffset(position_, &offset);
    if (placed && offset + size <= dataCapacity_ && position_ < kMaxSnapshots) break;
    if (!DropOldest()) return;
  }
  std::memcpy(data_ + offset, data, static_cast<size_t>(size));
  sizes_[position_] = size;
  ++position_;
  // Snapshots past the new one were laid out after the old data, so they are given up here.
  count_ = position_;
}

int CFxUndo::DropOldest() {
  if (!block_ || position_ <= 0) return 0;
  const int first = sizes_[0];
  if (first <= 0 || first > kMaxSnapshotSize) return 0;
  // The whole rest of the area moves, redo snapshots included, to keep data and size table in
  // step.
  std::memmove(data_, data_ + first, static_cast<size_t>(dataCapacity_ - first));
  std::memmove(sizes_, sizes_ + 1, (tableCapacity_ - 1) * sizeof(int32_t));
  sizes_[tableCapacity_ - 1] = 0;
  // Lowering both keeps the number of redo steps unchanged.
  --position_;
  --count_;
  return 1;
}

const uint8_t* CFxUndo::Undo() {
  // Position 1 is the first state and has no predecessor. From position 3 the step goes to 2 and
  // returns snapshot 1.
  if (!block_ || position_ <= 1) return nullptr;
  --position_;
  int offset = 0;
  return GetOffset(position_ - 1, &offset) ? data_ + offset : nullptr;
}

const uint8_t* CFxUndo::Redo() {
  if (!block_ || position_ >= count_) return nullptr;
  int offset = 0;
  // The offset is taken before position_ advances, since index position_ is the next state to
  // redo.
  if (!GetOffset(position_, &offset)) return nullptr;
  ++position_;
  return data_ + offset;
}

int CFxUndo::GetUndoCount() const { return block_ && position_ >= 2 ? position_ : 0; }

int CFxUndo::GetRedoCount() const { return block_ && count_ > position_ ? count_ - position_ : 0; }
