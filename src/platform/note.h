#pragma once
// One field of a trace entry. The engine hands text over as Shift-JIS bytes;
// the platform converts it when it writes the entry.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

struct NoteField {
  enum class Kind : uint8_t { Int, Bool, Sjis, Utf8, SjisList, IntList };
  std::string_view key;
  Kind kind = Kind::Int;
  int64_t num = 0;
  std::string_view text;
  const std::vector<std::string>* lines = nullptr;
  const std::vector<int64_t>* ints = nullptr;
};

inline NoteField Int(std::string_view key, int64_t v) { return {key, NoteField::Kind::Int, v, {}, nullptr, nullptr}; }
inline NoteField Bool(std::string_view key, bool v) {
  return {key, NoteField::Kind::Bool, v ? 1 : 0, {}, nullptr, nullptr};
}
// Bytes in the engine's encoding (Shift-JIS; plain ASCII passes unchanged).
inline NoteField Text(std::string_view key, std::string_view sjis) {
  return {key, NoteField::Kind::Sjis, 0, sjis, nullptr, nullptr};
}
// Text that is already UTF-8 (host paths, the platform's own words).
inline NoteField Utf8(std::string_view key, std::string_view utf8) {
  return {key, NoteField::Kind::Utf8, 0, utf8, nullptr, nullptr};
}
inline NoteField Lines(std::string_view key, const std::vector<std::string>& sjis) {
  return {key, NoteField::Kind::SjisList, 0, {}, &sjis, nullptr};
}
inline NoteField Ints(std::string_view key, const std::vector<int64_t>& v) {
  return {key, NoteField::Kind::IntList, 0, {}, nullptr, &v};
}

using NoteFields = std::initializer_list<NoteField>;

}  // namespace quillo
