/*
 * Writes and reads lists of objects whose class is spelled out once and referred to by number
 * afterwards. Both sides count classes and objects in the same order: the writer looks up a
 * class's number by name, the reader keeps in index_kinds_ what each number stands for. Fields
 * carry no type marks, so they must be read in exactly the order they were written. In the reader,
 * reads pass through Need, and the first error makes the later ones yield nothing.
 */
#include "veskerlib/archive.h"

#include "platform/base/le.h"

namespace veskerlib {

namespace {
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kBigIndexTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;
constexpr uint32_t kMaxIndex = 0x7FFFFFFEu;
// Smallest object on file: a one-word class reference.
constexpr size_t kMinObjectBytes = 2;
}  // namespace

void ArchiveWriter::Byte(uint8_t v) { bytes_.push_back(v); }

void ArchiveWriter::Word(uint16_t v) {
  uint8_t b[2];
  fx::le::PutU16(b, v);
  bytes_.insert(bytes_.end(), b, b + 2);
}

void ArchiveWriter::Dword(uint32_t v) {
  uint8_t b[4];
  fx::le::PutU32(b, v);
  bytes_.insert(bytes_.end(), b, b + 4);
}

void ArchiveWriter::String(std::string_view s) {
  const size_t n = s.size();
  if (n < 0xFF) {
    Byte(static_cast<uint8_t>(n));
  } else {
    Byte(0xFF);
    // 0xFFFE is a reserved word here, so a length of 65534 already takes the DWORD form: 0xFF,
    // 0xFFFF, then 65534.
    if (n < 0xFFFE) {
      Word(static_cast<uint16_t>(n));
    } else {
      Word(0xFFFF);
      Dword(static_cast<uint32_t>(n));
    }
  }
  bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void ArchiveWriter::Count(size_t n) {
  // Unlike string lengths, a count of 65534 still fits the WORD; 65535 is the first to need the
  // DWORD.
  if (n < 0xFFFF) {
    Word(static_cast<uint16_t>(n));
  } else {
    Word(0xFFFF);
    Dword(static_cast<uint32_t>(n));
  }
}

// The first object of a class writes the full definition: the class becomes 1 and the object 2. A
// second object of that class writes 0x8001 and becomes 3.
void ArchiveWriter::ObjectStart(const ArchiveClass& cls) {
  for (size_t i = 0; i < class_names_.size(); ++i) {
    if (class_names_[i] == cls.name) {
      const uint32_t index = class_indexes_[i];
      // Index 0x7FFE gives 0xFFFE, but 0x7FFF would give 0xFFFF, the tag of a new class, and so
      // takes the long form.
      if (index < kBigIndexTag) {
        Word(static_cast<uint16_t>(kClassTag | index));
      } else {
        Word(kBigIndexTag);
        Dword(kBigClassTag | index);
      }
      // The object's number is not written, yet it must be used up or later class numbers would no
      // longer match the reader's.
      ++next_index_;
      return;
    }
  }
  Word(kNewClassTag);
  Word(cls.schema);
  Word(static_cast<uint16_t>(cls.name.size()));
  bytes_.insert(bytes_.end(), cls.name.begin(), cls.name.end());
  class_names_.emplace_back(cls.name);
  class_indexes_.push_back(next_index_++);
  ++next_index_;
}

// Objects started inside `fields` continue the same index sequence, so lists can be nested.
void ArchiveWriter::ObjectList(const ArchiveClass& cls, size_t n, const std::function<void(size_t)>& fields) {
  Count(n);
  for (size_t i = 0; i < n; ++i) {
    ObjectStart(cls);
    fields(i);
  }
}

ArchiveReader::ArchiveReader(std::span<const uint8_t> data, std::span<const ArchiveClass> classes)
    : data_(data), classes_(classes) {}

void ArchiveReader::Fail(ArchiveError e) {
  if (error_ == ArchiveError::None) error_ = e;
}

// Fails without moving pos_, and fails for every size, even 0, once an error is set.
bool ArchiveReader::Need(size_t n) {
  if (!ok()) return false;
  if (remaining() < n) {
    Fail(ArchiveError::Truncated);
    return false;
  }
  return true;
}

uint8_t ArchiveReader::Byte() { return Need(1) ? data_[pos_++] : 0; }

uint16_t ArchiveReader::Word() {
  if (!Need(2)) return 0;
  const uint16_t v = fx::le::U16(data_.data() + pos_);
  pos_ += 2;
  return v;
}

uint32_t ArchiveReader::Dword() {
  if (!Need(4)) return 0;
  const uint32_t v = fx::le::U32(data_.data() + pos_);
  pos_ += 4;
  return v;
}

std::string ArchiveReader::String() {
  uint32_t n = Byte();
  if (n == 0xFF) {
    n = Word();
    if (n == 0xFFFE) {
      Fail(ArchiveError::BadString);
      return {};
    }
    if (n == 0xFFFF) n = Dword();
  }
  // The length is checked before the string is allocated. After a failed length read n is 0, and
  // Need still refuses because of the error.
  if (!Need(n)) return {};
  std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
  pos_ += n;
  return s;
}

uint32_t ArchiveReader::Count(size_t min_element_bytes) {
  uint32_t n = Word();
  if (n == 0xFFFF) n = Dword();
  if (!ok()) return 0;
  // Dividing avoids the overflow a multiplication could bring. With 10 bytes left and 2 per
  // element, 5 passes and 6 fails.
  if (min_element_bytes != 0 && n > remaining() / min_element_bytes) {
    Fail(ArchiveError::BadCount);
    return 0;
  }
  return n;
}

bool ArchiveReader::NewIndex() {
  // Slot 0 is filled from the start, so size() is the number the next entry will get.
  if (index_kinds_.size() > kMaxIndex) {
    Fail(ArchiveError::TooManyIndexes);
    return false;
  }
  return true;
}

int ArchiveReader::ObjectStart() {
  const uint16_t tag = Word();
  if (!ok()) return -1;
  int cls = -1;
  // This tag also has the kClassTag bit, so it must be tested before the short reference below.
  if (tag == kNewClassTag) {
    const uint16_t schema = Word();
    const uint16_t len = Word();
    if (!Need(len)) return -1;
    const std::string_view name(reinterpret_cast<const char*>(data_.data() + pos_), len);
    pos_ += len;
    for (size_t i = 0; i < classes_.size(); ++i) {
      if (classes_[i].name == name) cls = static_cast<int>(i);
    }
    if (cls < 0) {
      Fail(ArchiveError::UnknownClass);
      return -1;
    }
    if (classes_[cls].schema != schema) {
      Fail(ArchiveError::BadSchema);
      return -1;
    }
    if (!NewIndex()) return -1;
    // The class is entered before its object, as the writer numbers them.
    index_kinds_.push_back(cls);
  } else {
    uint32_t index;
    if (tag == kBigIndexTag) {
      const uint32_t big = Dword();
      if (!ok()) return -1;
      if (!(big & kBigClassTag)) {
        Fail(ArchiveError::BadReference);  // an object back-reference
        return -1;
      }
      index = big & ~kBigClassTag;
    } else if (tag & kClassTag) {
      index = tag & ~kClassTag;
    } else {
      Fail(ArchiveError::BadReference);  // null or object back-reference
      return -1;
    }
    // The range is checked before the lookup. A negative entry is an object, which cannot serve as
    // a class.
    if (index == 0 || index >= index_kinds_.size() || index_kinds_[index] < 0) {
      Fail(ArchiveError::BadReference);
      return -1;
    }
    cls = index_kinds_[index];
  }
  if (!NewIndex()) return -1;
  index_kinds_.push_back(-1);
  return cls;
}

bool ArchiveReader::ObjectList(int expected, const std::function<void(uint32_t)>& fields) {
  const uint32_t n = Count(kMinObjectBytes);
  // ok() is tested each round, so a failure inside `fields` also ends the list.
  for (uint32_t i = 0; i < n && ok(); ++i) {
    const int cls = ObjectStart();
    if (!ok()) break;
    if (cls != expected) {
      Fail(ArchiveError::WrongClass);
      break;
    }
    fields(i);
  }
  return ok();
}

}  // namespace veskerlib
