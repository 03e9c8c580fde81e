#include "shell/config.h"

#include <string>
#include <vector>

#include "core/archive.h"
#include "core/bytes.h"

namespace quillo {
namespace {

std::string ConfigPath(const Engine& e) { return std::string(FieldText(e.settings.BaseDir)) + kConfigName; }

// The one description of the file, in its order, run with an ArchiveWriter
// to write it and with an ArchiveReader to read it (`E` is const when
// written).
template <typename Archive, typename E>
void VisitConfig(Archive& a, E& e) {
  a.Field(e.flag.EndFlags);
  a.Field(e.flag.LookFlags);
  a.Field(e.settings.MusicOn);
  a.Field(e.settings.MsgWait);
}

static_assert(sizeof(FlagState::EndFlags) == 10 && sizeof(FlagState::LookFlags) == 800 &&
                  sizeof(Settings::MusicOn) == 4 && sizeof(Settings::MsgWait) == 4,
              "EndFlags (10), LookFlags (800), MusicOn (4), MsgWait (4)");
static_assert(sizeof(FlagState::EndFlags) + sizeof(FlagState::LookFlags) + 8 == kConfigSize, "the file is 818 bytes");

std::vector<uint8_t> Encode(const Engine& e) {
  std::vector<uint8_t> b;
  b.reserve(kConfigSize);
  ArchiveWriter w(b);
  VisitConfig(w, e);
  return b;
}

void Decode(Engine& e, const std::vector<uint8_t>& b) {
  ArchiveReader r(b);
  VisitConfig(r, e);
}

}  // namespace

bool ReadConfig(Engine& e) {
  std::vector<uint8_t> file;
  // Only the records' bytes are read, however long the file has grown.
  if (!e.platform.ReadFileStart(ConfigPath(e), "rb", kConfigSize, file)) return false;
  // The file's bytes over the records' own: a short file leaves the rest,
  // even part of a value, as it was.
  std::vector<uint8_t> b = Encode(e);
  for (size_t i = 0; i < file.size() && i < kConfigSize; ++i) b[i] = file[i];
  Decode(e, b);
  return true;
}

bool WriteConfig(Engine& e) {
  std::vector<uint8_t> b = Encode(e);
  return e.platform.ReplaceFile(ConfigPath(e), b.data(), b.size()) == ReplaceResult::kReplaced;
}

}  // namespace quillo
