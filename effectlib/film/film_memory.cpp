/*
 * Puts a small header before each block, so a bare pointer is enough to find the block's size and
 * share count. The functions step back from the caller's pointer to reach it, so they accept only
 * pointers that FilmAlloc returned. FilmBuffer builds a growing buffer on top.
 */
#include "effectlib/film/film_memory.h"

#include <algorithm>
#include <cstring>

namespace effectlib::cinelka {

namespace {

uint8_t* HeaderOf(const void* memory) { return static_cast<uint8_t*>(const_cast<void*>(memory)) - kBlockHeader; }

uint16_t ShareWord(const uint8_t* header) {
  uint16_t w;
  std::memcpy(&w, header + 6, 2);
  return w;
}
void SetShareWord(uint8_t* header, uint16_t w) { std::memcpy(header + 6, &w, 2); }

}  // namespace

void* FilmAlloc(size_t size) {
  // Keeps size + 8 within 32 bits.
  if (size > UINT32_MAX - kBlockHeader) return nullptr;
  auto* header = static_cast<uint8_t*>(SystemPlatform().HeapAllocate(size + kBlockHeader));
  if (header == nullptr) return nullptr;
  const uint32_t size32 = static_cast<uint32_t>(size);
  std::memcpy(header, &size32, 4);
  // No shares yet, so the first FilmFree releases the block.
  std::memset(header + 4, 0, 4);
  return header + kBlockHeader;
}

void FilmFree(void* memory) {
  if (memory == nullptr) return;
  uint8_t* header = HeaderOf(memory);
  const uint16_t shares = ShareWord(header);
  if (shares != 0) {
    SetShareWord(header, static_cast<uint16_t>(shares - 1));
    return;
  }
  SystemPlatform().HeapFree(header);
}

void FilmShare(void* memory) {
  uint8_t* header = HeaderOf(memory);
  SetShareWord(header, static_cast<uint16_t>(ShareWord(header) + 1));
}

uint32_t FilmBlockSize(const void* memory) {
  uint32_t size;
  std::memcpy(&size, HeaderOf(memory), 4);
  return size;
}

uint16_t FilmShareCount(const void* memory) { return ShareWord(HeaderOf(memory)); }

bool FilmBuffer::Reserve(size_t bytes) {
  if (bytes <= size_ && data_ != nullptr) return true;
  // A second growth from 1000 to 1010 bytes takes 1100.
  const size_t want = growths_ == 0 ? bytes : std::max(bytes, size_ + 100);
  void* grown = FilmAlloc(want);
  if (grown == nullptr) return false;
  if (data_ != nullptr) std::memcpy(grown, data_, size_);
  // Freed only after the copy, so a failed allocation leaves the old block in use.
  FilmFree(data_);
  data_ = grown;
  size_ = want;
  ++growths_;
  return true;
}

}  // namespace effectlib::cinelka
