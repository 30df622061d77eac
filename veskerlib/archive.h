// The object archive of the library files: little-endian fields, counted
// strings, object lists and class references.
//
// Byte layout:
//   string  length < 255: BYTE length; < 0xFFFE: 0xFF, WORD length;
//           otherwise 0xFF, WORD 0xFFFF, DWORD length; then the 8-bit characters.
//   count   < 0xFFFF: WORD; otherwise WORD 0xFFFF, DWORD.
//   class   first use: WORD 0xFFFF, WORD schema, WORD name length, name;
//           later: WORD 0x8000 | index, or for index >= 0x7FFF WORD 0x7FFF and
//           DWORD 0x80000000 | index.
// Classes and objects share one index sequence starting at 1, numbered in
// the order they first appear; a new class takes its number before its object.
//
// Reading trusts nothing: each length and count is checked against the bytes
// that remain before anything is allocated, class names against the table the
// reader is given, schemas against that table and references against the
// indexes defined so far. The first failure stops the reader; later reads
// yield zero and empty values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veskerlib {

// A class the archive knows: its stored name and schema.
struct ArchiveClass {
  std::string_view name;
  uint16_t schema;
};

enum class ArchiveError {
  None = 0,
  Truncated,       // a field runs past the end of the data
  BadString,       // the reserved 0xFFFE length form
  BadCount,        // a count larger than the remaining bytes can hold
  UnknownClass,    // a class name not in the reader's table
  BadSchema,       // a known class with another schema
  BadReference,    // a reference to an undefined index or to an object
  WrongClass,      // a known class where another one is expected
  TooManyIndexes,  // the index sequence would pass 0x7FFFFFFF
};

class ArchiveWriter {
 public:
  void Byte(uint8_t v);
  void Word(uint16_t v);
  void Dword(uint32_t v);
  void String(std::string_view s);
  void Count(size_t n);
  // Writes the class reference of a new object of `cls` and numbers the object.
  void ObjectStart(const ArchiveClass& cls);
  // Writes a list: its count, then for each element the class reference and
  // whatever `fields(i)` writes.
  void ObjectList(const ArchiveClass& cls, size_t n, const std::function<void(size_t)>& fields);

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  std::vector<std::string> class_names_;  // with their indexes below
  std::vector<uint32_t> class_indexes_;
  uint32_t next_index_ = 1;
};

class ArchiveReader {
 public:
  ArchiveReader(std::span<const uint8_t> data, std::span<const ArchiveClass> classes);

  bool ok() const { return error_ == ArchiveError::None; }
  ArchiveError error() const { return error_; }
  size_t remaining() const { return data_.size() - pos_; }

  uint8_t Byte();
  uint16_t Word();
  uint32_t Dword();
  std::string String();
  // A count of elements each at least `min_element_bytes` long; 0 on failure.
  uint32_t Count(size_t min_element_bytes);
  // Reads an object's class reference and numbers the object; returns the
  // class's position in the reader's table, or -1 on failure.
  int ObjectStart();
  // Reads a list of objects of table class `expected`, calling `fields(i)`
  // for each after its class reference. Stops at the first failure.
  bool ObjectList(int expected, const std::function<void(uint32_t)>& fields);

 private:
  bool Need(size_t n);
  void Fail(ArchiveError e);
  bool NewIndex();

  std::span<const uint8_t> data_;
  std::span<const ArchiveClass> classes_;
  size_t pos_ = 0;
  ArchiveError error_ = ArchiveError::None;
  // Table position of each index read so far; -1 marks an object. Index 0 is unused.
  std::vector<int> index_kinds_{-1};
};

}  // namespace veskerlib
