#pragma once
// A small JSON writer for the trace and the state dump: values are appended
// in order, commas and escapes are handled here.

#include <cstdint>
#include <string>
#include <string_view>

namespace quillo {

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view key);
  JsonWriter& Int(int64_t v);
  JsonWriter& Bool(bool v);
  // `utf8` must be UTF-8; it is escaped as JSON requires.
  JsonWriter& String(std::string_view utf8);

  const std::string& str() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void Separate();
  std::string out_;
  bool need_comma_ = false;
};

void AppendJsonString(std::string& out, std::string_view utf8);

}  // namespace quillo
