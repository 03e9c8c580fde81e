#include "platform/json_text.h"

#include <nlohmann/json.hpp>

namespace quillo {

std::string JsonText(const Json& value) {
  std::string raw = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  // nlohmann writes \b and \f in their short forms and DEL as it is; the
  // trace's readers have always seen them as \u escapes.
  std::string out;
  out.reserve(raw.size());
  bool in_string = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (!in_string) {
      if (c == '"') in_string = true;
      out += c;
    } else if (c == '\\' && i + 1 < raw.size()) {
      char next = raw[++i];
      if (next == 'b')
        out += "\\u0008";
      else if (next == 'f')
        out += "\\u000c";
      else
        (out += c) += next;
    } else if (c == '\x7F') {
      out += "\\u007f";
    } else {
      if (c == '"') in_string = false;
      out += c;
    }
  }
  return out;
}

}  // namespace quillo
