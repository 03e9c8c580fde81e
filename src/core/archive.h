#pragma once
// The two directions of a fixed binary record format: a format is one
// function template, Visit(Archive&, Record&), that names the record's
// fields in the file's order, and it is run with a writer to encode the
// record and with a reader to decode it. Integers are little-endian of
// their own size; an array is its elements in order (a char array is its
// bytes).

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillo {

class ArchiveWriter {
 public:
  explicit ArchiveWriter(std::vector<uint8_t>& out) : out_(out) {}

  template <std::integral T>
  void Field(const T& v) {
    auto u = static_cast<std::make_unsigned_t<T>>(v);
    for (size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  template <typename T, size_t N>
  void Field(const T (&values)[N]) {
    for (const T& v : values) Field(v);
  }
  // n bytes that are always zero.
  void Zeros(size_t n) { out_.insert(out_.end(), n, 0); }
  // A 32-bit value stored over four bytes already written, `at` bytes from
  // the start.
  void Overlay(size_t at, const int32_t& v) {
    auto u = static_cast<uint32_t>(v);
    for (size_t i = 0; i < 4 && at + i < out_.size(); ++i) out_[at + i] = static_cast<uint8_t>(u >> (8 * i));
  }
  size_t at() const { return out_.size(); }

 private:
  std::vector<uint8_t>& out_;
};

class ArchiveReader {
 public:
  explicit ArchiveReader(const std::vector<uint8_t>& in) : in_(in) {}

  // A field past the end of the bytes reads as zero, and ok() is false.
  template <std::integral T>
  void Field(T& v) {
    std::make_unsigned_t<T> u = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
      u = static_cast<decltype(u)>(u | (static_cast<uint64_t>(Byte(at_ + i)) << (8 * i)));
    v = static_cast<T>(u);
    at_ += sizeof(T);
  }
  template <typename T, size_t N>
  void Field(T (&values)[N]) {
    for (T& v : values) Field(v);
  }
  void Zeros(size_t n) { at_ += n; }
  // The 32-bit value stored `at` bytes from the start; the position stays.
  void Overlay(size_t at, int32_t& v) {
    uint32_t u = 0;
    for (size_t i = 0; i < 4; ++i) u |= Byte(at + i) << (8 * i);
    v = static_cast<int32_t>(u);
  }
  size_t at() const { return at_; }
  bool ok() const { return ok_; }

 private:
  uint32_t Byte(size_t i) {
    if (i < in_.size()) return in_[i];
    ok_ = false;
    return 0;
  }

  const std::vector<uint8_t>& in_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace quillo
