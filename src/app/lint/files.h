#pragma once
// What the game's files really are, read from their first bytes, against
// what the engine makes of them under their names (files.cpp).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::lint {

// How a line uses a file: the reader the engine hands it to.
enum class FileUse { kPicture, kVoice, kSound, kMusic };

// The format the bytes begin like ("PNG", "MP3", "X256", "wave", ...), or null.
const char* FileKind(const std::vector<uint8_t>& d);

// What is wrong with a file for its use, said with what it is and how to
// convert it; nothing when the engine takes it, or when its bytes are of no
// format they are known to come in. `name` is the file as the game folder
// holds it.
std::optional<std::string> PictureProblem(std::string_view name, const std::vector<uint8_t>& d);
std::optional<std::string> WaveProblem(std::string_view name, const std::vector<uint8_t>& d, bool voice);
std::optional<std::string> MusicProblem(std::string_view name, const std::vector<uint8_t>& d);

// A script that is UTF-8 text rather than Shift-JIS: one that begins with a
// byte order mark, or reads as UTF-8 throughout with characters past ASCII
// that Shift-JIS would not read as its own (the line of the first).
struct ScriptEncoding {
  int line = 1;
  bool bom = false;
};
std::optional<ScriptEncoding> Utf8Script(const std::vector<uint8_t>& d);

}  // namespace quillo::lint
