// Little-endian reads and writes of record fields, without unaligned type punning.
// Byte-exact file and record layouts go through these, never through a cast buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fx::le {

inline uint8_t U8(const uint8_t* p) { return p[0]; }
inline uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t U32(const uint8_t* p) {
  // Each byte is widened before its shift: a plain uint8_t promotes to int, and a top byte of 0x80
  // or more shifted by 24 would run into the sign bit. Bytes 78 56 34 12 give 0x12345678.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }
inline int16_t I16(const uint8_t* p) { return static_cast<int16_t>(U16(p)); }
// The low half comes first; the high half is widened to 64 bits before the shift, as shifting a
// 32-bit value by 32 is undefined.
inline uint64_t U64(const uint8_t* p) { return U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32); }
inline int64_t I64(const uint8_t* p) { return static_cast<int64_t>(U64(p)); }
inline float F32(const uint8_t* p) {
  uint32_t u = U32(p);
  float f;
  // Copies the bit pattern, so NaN payloads and signed zeros are not converted as numbers.
  std::memcpy(&f, &u, 4);
  return f;
}
inline double F64(const uint8_t* p) {
  uint64_t u = U64(p);
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}

inline void PutU8(uint8_t* p, uint8_t v) { p[0] = v; }
inline void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v) {
  // Lowest byte first, whatever the byte order of the machine.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutI32(uint8_t* p, int32_t v) { PutU32(p, static_cast<uint32_t>(v)); }
inline void PutU64(uint8_t* p, uint64_t v) {
  PutU32(p, static_cast<uint32_t>(v));
  PutU32(p + 4, static_cast<uint32_t>(v >> 32));
}
inline void PutI64(uint8_t* p, int64_t v) { PutU64(p, static_cast<uint64_t>(v)); }
inline void PutF32(uint8_t* p, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  PutU32(p, u);
}
inline void PutF64(uint8_t* p, double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  PutU64(p, u);
}

// Sequential reader over a byte range that never reads past its end:
// a read beyond the end fails the reader and yields 0 from then on.
class Reader {
 public:
  // Borrows the range: the caller keeps the memory alive while the reader is in use.
  Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool ok() const { return ok_; }
  size_t remaining() const { return static_cast<size_t>(end_ - p_); }
  const uint8_t* pos() const { return p_; }
  // Checks without advancing. It compares n with the bytes left instead of forming p_ + n, so a
  // huge n cannot overflow the pointer. Once failed, even Need(0) is false.
  bool Need(size_t n) {
    if (!ok_ || remaining() < n) ok_ = false;
    return ok_;
  }
  uint8_t U8() { return Need(1) ? *p_++ : 0; }
  // The le:: prefix is needed because U16 alone names this member inside the class.
  uint16_t U16() { return Take<uint16_t>(2, le::U16); }
  uint32_t U32() { return Take<uint32_t>(4, le::U32); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32() { return Take<float>(4, le::F32); }
  double F64() { return Take<double>(8, le::F64); }
  // All or nothing: on failure neither out nor the position changes.
  bool Bytes(void* out, size_t n) {
    if (!Need(n)) return false;
    std::memcpy(out, p_, n);
    p_ += n;
    return true;
  }
  bool Skip(size_t n) {
    if (!Need(n)) return false;
    p_ += n;
    return true;
  }

 private:
  // n must equal the number of bytes f reads, since f itself checks no bounds.
  template <typename T, typename F>
  T Take(size_t n, F f) {
    if (!Need(n)) return T{};
    T v = f(p_);
    p_ += n;
    return v;
  }
  const uint8_t* p_;
  const uint8_t* end_;
  bool ok_ = true;
};

}  // namespace fx::le
