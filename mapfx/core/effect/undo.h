// Linear undo history of byte snapshots in one fixed allocation.
//
// Limits: at most 127 snapshots, each 1..0x8000 bytes, 0x40000 bytes in all.
// When a new snapshot does not fit, the oldest ones are dropped first.
// Snapshot position - 1 is the current state; position..count - 1 can be redone.
#pragma once

#include <cstdint>

class CFxUndo {
 public:
  static constexpr int kTableCapacity = 128;
  static constexpr int kMaxSnapshots = kTableCapacity - 1;
  static constexpr int kDataCapacity = 0x40000;
  static constexpr int kMaxSnapshotSize = 0x8000;

  CFxUndo();
  virtual ~CFxUndo();
  CFxUndo(const CFxUndo&) = delete;
  CFxUndo& operator=(const CFxUndo&) = delete;

  // Releases the block; the history then refuses everything.
  void Free();
  // Free, then a fresh empty history; null when the allocation failed.
  uint8_t* Reset();
  // Appends a copy as the new current state, discarding the redo side.
  void Push(const void* data, int size);
  // Pointers stay valid until the next Push, DropOldest, Reset or Free.
  const uint8_t* Undo();
  const uint8_t* Redo();
  int GetOffset(int index, int* offset) const;
  int DropOldest();
  // Nonzero when a state before the current one exists.
  int GetUndoCount() const;
  int GetRedoCount() const;

 private:
  bool Allocate();

  uint8_t* block_ = nullptr;
  int32_t* sizes_ = nullptr;
  uint8_t* data_ = nullptr;
  int dataCapacity_ = 0;
  int tableCapacity_ = 0;
  int position_ = 0;
  int count_ = 0;
};
