#pragma once
// The media command strings the engine sends, read into requests.

#include <string>
#include <string_view>

namespace quillo {

struct MediaRequest {
  enum class Verb : uint8_t { Open, Play, Stop, Close, SeekStart, Unknown };
  Verb verb = Verb::Unknown;
  std::string key;   // the piece: its name without the current folder, lower case, "/" between folders
  std::string path;  // the file as named (folder and name, "\" turned into "/")
  bool notify = false;
};

// `cwd` is the current folder as the commands put it in front of names.
MediaRequest ParseMediaCommand(std::string_view command, std::string_view cwd);

}  // namespace quillo
