#include "shell/config.h"

#include <string>
#include <vector>

#include "core/bytes.h"

namespace quillo {
namespace {

std::string ConfigPath(const Engine& e) { return std::string(FieldText(e.settings.BaseDir)) + kConfigName; }

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, int32_t v) {
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int32_t Get32(const uint8_t* p) {
  return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

// The records as the file lays them out.
std::vector<uint8_t> Encode(const Engine& e) {
  std::vector<uint8_t> b(kConfigSize, 0);
  for (int s = 0; s < kScenarioCount; ++s) Put16(&b[2 * s], e.flag.EndFlags[s]);
  for (int s = 0; s < kScenarioCount; ++s) {
    for (int n = 0; n < kFlagCount; ++n) Put16(&b[10 + 160 * s + 2 * n], e.flag.LookFlags[s][n]);
  }
  Put32(&b[810], e.settings.MusicOn);
  Put32(&b[814], e.settings.MsgWait);
  return b;
}

void Decode(Engine& e, const std::vector<uint8_t>& b) {
  for (int s = 0; s < kScenarioCount; ++s) e.flag.EndFlags[s] = Get16(&b[2 * s]);
  for (int s = 0; s < kScenarioCount; ++s) {
    for (int n = 0; n < kFlagCount; ++n) e.flag.LookFlags[s][n] = Get16(&b[10 + 160 * s + 2 * n]);
  }
  e.settings.MusicOn = Get32(&b[810]);
  e.settings.MsgWait = Get32(&b[814]);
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
