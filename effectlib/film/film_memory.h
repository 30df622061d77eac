// The library's memory blocks and clock, behind a small platform interface:
// the process heap (GlobalAlloc, fixed) and the tick count on Windows, the C
// heap and a monotonic millisecond clock natively.
//
// Every block carries an 8-byte header before the caller's bytes: the 32-bit
// size, then two 16-bit words, the second a share count (0 when allocated).
// Freeing a shared block drops one share and keeps it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace effectlib::cinelka {

class FilmPlatform {
 public:
  virtual ~FilmPlatform() = default;
  virtual void* HeapAllocate(size_t bytes) = 0;  // null when exhausted
  virtual void HeapFree(void* block) = 0;
  virtual uint32_t TickCount() = 0;
  // A generator seed the process's environment fixes for tests, when it gives one.
  virtual bool FixedSeed(uint32_t& seed) = 0;
};

// The system's platform of this build.
FilmPlatform& SystemPlatform();

constexpr size_t kBlockHeader = 8;

// size bytes after a fresh header; null when memory runs out or the size
// does not fit the header's 32 bits.
void* FilmAlloc(size_t size);
// Null is ignored.
void FilmFree(void* memory);
// One more share: the next FilmFree keeps the block.
void FilmShare(void* memory);
uint32_t FilmBlockSize(const void* memory);
uint16_t FilmShareCount(const void* memory);

// A buffer that grows on demand: the first growth takes what is asked, any
// later one the larger of that and the old size + 100 bytes.
class FilmBuffer {
 public:
  FilmBuffer() = default;
  ~FilmBuffer() { FilmFree(data_); }
  FilmBuffer(const FilmBuffer&) = delete;
  FilmBuffer& operator=(const FilmBuffer&) = delete;

  // False (the old bytes kept) when memory runs out.
  bool Reserve(size_t bytes);
  void* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
  int growths_ = 0;
};

}  // namespace effectlib::cinelka
