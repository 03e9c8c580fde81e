/*
 * Finds a picture file, decodes it and stores it in a slot, taking over its palette when asked.
 * PicturePath chooses the folder from the engine's mode and scenario, and LoadPictureFile reads
 * from the path it gives. Failures are told in a message box, and the palette changes only once
 * the header has been accepted.
 */
#include "graphics/picture_load.h"

#include <vector>

#include "core/diagnostics.h"
#include "graphics/x256.h"
#include "resources/texts.h"

namespace quillo {

// Each name ends in a backslash because the file name is appended to it directly.
const char* const kScenarioFolders[kScenarioCount] = {"trap\\", "inga\\", "i_am_i\\", "dream\\", "tuishi\\"};

namespace {

constexpr size_t kMaxPicturePath = 127;

void ShowWarning(Engine& e, const char* text) { ShowMessage(e, text, texts::kTitle, mb::kOk | mb::kIconWarning); }

}  // namespace

namespace {

std::string CutPath(std::string path) {
  // The folder counts towards the limit: "trap\" takes 5 characters and leaves 122 for the name.
  if (path.size() > kMaxPicturePath) path.resize(kMaxPicturePath);
  return path;
}

}  // namespace

std::string PicturePath(Engine& e, std::string_view name) {
  int32_t m = e.core.EngineMode;
  if (m == mode::kPlay || m == mode::kBonus) {
    int32_t s = e.core.ScenarioNo;
    if (s >= 0 && s < kScenarioCount) return ScenarioPicturePath(s, name);
    // After this report the bare name is used, without a folder.
    Refused(e, "LoadPictureFile", "ScenarioNo " + std::to_string(s) + " has no picture folder");
  }
  return CutPath(std::string(name));
}

std::string ScenarioPicturePath(int32_t scenario, std::string_view name) {
  std::string path = scenario >= 0 && scenario < kScenarioCount ? kScenarioFolders[scenario] : "";
  return CutPath(path + std::string(name));
}

void LoadPictureFile(Engine& e, int slot, std::string_view name, int32_t palette_mode) {
  GraphicsState& g = e.graphics;
  if (slot < 0 || slot >= kPictureSlots) {
    Refused(e, "LoadPictureFile", "slot " + std::to_string(slot) + " outside 0-11");
    return;
  }
  // Emptied before anything can fail, so a failed load never leaves the former picture in the
  // slot.
  g.hbmpBak[slot] = Surface{};
  std::string path = PicturePath(e, name);
  std::vector<uint8_t> file;
  if (!e.platform.ReadFile(path, "rb", file)) {
    std::string format(texts::kPictureCantOpenFmt);
    size_t at = format.find("%s");
    // The path replaces the two characters of %s by cutting, so percent signs in it are not
    // interpreted.
    std::string text = format.substr(0, at) + path + format.substr(at + 2);
    ShowMessage(e, text, texts::kTitle, mb::kOk | mb::kIconStop);
    CloseAfterFatalMessage(e);
    return;
  }
  X256Loaded d = LoadX256(file.data(), file.size());
  if (d.status == X256Status::HeaderRejected) {
    ShowWarning(e, texts::kBitmapReadError);
    return;
  }
  if (palette_mode != 0) {
    // The file's colours become the game palette; the message window's
    // save-under picture is made anew (its content is lost).
    g.hGPal = true;
    g.palette = std::move(d.palette);
    if (!g.hbmpParts02.empty()) g.hbmpParts02 = Surface(g.hbmpParts02.width, g.hbmpParts02.height);
  }
  if (d.status == X256Status::Broken) ShowWarning(e, texts::kBitmapReadError);
  // A broken file gets here too: after the warning, the surface the decoder gave is still stored.
  g.hbmpBak[slot] = std::move(d.surface);
}

}  // namespace quillo
