#include "save/save_slots.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "anim/sprite.h"
#include "anim/start_stop.h"
#include "core/archive.h"
#include "core/bytes.h"
#include "core/diagnostics.h"
#include "core/menu_bar.h"
#include "graphics/picture_commands.h"
#include "graphics/picture_load.h"
#include "graphics/repaint.h"
#include "graphics/start_stop.h"
#include "message/text_display.h"
#include "reader/dispatcher.h"
#include "reader/labels.h"
#include "reader/script_file.h"
#include "reader/step_timer.h"
#include "resources/texts.h"
#include "screens/choice_menu.h"
#include "screens/click_wait.h"
#include "screens/pointer.h"
#include "screens/title_menu.h"
#include "sound/music.h"
#include "sound/start_stop.h"

namespace quillo {
namespace {

// ---- the file's layout: twelve blocks, each the image of the record named,
// little-endian, in this order.

constexpr size_t kFlags2Saved = 20;  // flags2[0..19]; the rest is not saved
constexpr size_t kWindowRecordSize = 280;

constexpr size_t kAtScenario = 0;
constexpr size_t kAtResumeOffset = kAtScenario + 4;
constexpr size_t kAtFlags2 = kAtResumeOffset + 4;
constexpr size_t kAtScript = kAtFlags2 + 4 * kFlags2Saved;
constexpr size_t kAtSlots = kAtScript + kScriptNameSize;
constexpr size_t kAtResumeRecords = kAtSlots + kScriptSlots * sizeof(SlotRecord);
constexpr size_t kAtLoop = kAtResumeRecords + sizeof(ResumeBlock);
constexpr size_t kAtWindow = kAtLoop + sizeof(LoopRecord);
constexpr size_t kAtMusic = kAtWindow + kWindowRecordSize;
constexpr size_t kAtHero = kAtMusic + kMusicNameSize;
constexpr size_t kAtTextColor = kAtHero + kHeroNameSize;
constexpr size_t kAtDrawSpeed = kAtTextColor + 4;
// LoopActive, stored over the loop record's last two name bytes and its first value.
constexpr size_t kLoopActiveInRecord = 2560;

static_assert(kAtScript == 88 && kAtSlots == 128 && kAtResumeRecords == 2928 && kAtLoop == 3108 && kAtWindow == 5676 &&
                  kAtMusic == 5956 && kAtHero == 5996 && kAtTextColor == 6036 && kAtDrawSpeed == 6040,
              "the blocks stand where saved games have them");
static_assert(kAtDrawSpeed + 2 == kSaveFileSize, "a save file is 6042 bytes");
static_assert(sizeof(ScriptState::CurrentScript) == kScriptNameSize, "the script name is a 40-byte block");
static_assert(sizeof(SlotRecord) == 280 && sizeof(GraphicsState::slots) == 2800, "ten slot records of 280 bytes");
static_assert(sizeof(ResumeBlock) == 180, "the resume records are a 180-byte block");
static_assert(sizeof(LoopRecord) == 2568, "the loop record is a 2568-byte block");
static_assert(sizeof(MessageWindowState::WindowName) == 256 && sizeof(MessageWindowState::Custum) == 18,
              "the window record: a 256-byte name, nine 16-bit values, six zero bytes");
static_assert(sizeof(SoundState::MusicName) == 40 && sizeof(TextState::HeroName) == 40, "40-byte name blocks");
static_assert(sizeof(TextState::TextColor) == 4 && sizeof(GraphicsState::DrawSpeed) == 2, "the colour and the speed");
static_assert(kLoopActiveInRecord + 4 <= sizeof(LoopRecord), "LoopActive lies inside the loop record");

// What a save file holds, in the file's order.
struct SaveImage {
  int32_t ScenarioNo = 0;
  int32_t ResumeOffset = 0;
  int32_t flags2[kFlags2Saved] = {};
  char CurrentScript[kScriptNameSize] = {};
  SlotRecord slots[kScriptSlots] = {};
  ResumeBlock resume;
  LoopRecord loop;
  int32_t LoopActive = 0;  // stored over the loop record (kLoopActiveInRecord)
  char WindowName[kWindowNameSize] = {};
  uint16_t Custum[9] = {};
  char MusicName[kMusicNameSize] = {};
  char HeroName[kHeroNameSize] = {};
  uint32_t TextColor = 0;
  uint16_t DrawSpeed = 0;
};

// ---- the one description of the layout, run with an ArchiveWriter to
// save and with an ArchiveReader to load. `R` is the record, const when
// it is written.

template <typename Archive, typename R>
void VisitSlotRecord(Archive& a, R& s) {
  a.Field(s.name);
  a.Field(s.placed);
  a.Field(s.paletteMode);
  a.Field(s.destX);
  a.Field(s.destY);
  a.Field(s.srcX);
  a.Field(s.srcY);
  a.Field(s.width);
  a.Field(s.height);
}

template <typename Archive, typename R>
void VisitResumeBlock(Archive& a, R& b) {
  for (auto& rec : b.record) {
    a.Field(rec.values);
    a.Field(rec.zero);
    a.Field(rec.marker);
  }
  a.Field(b.unused);
}

// The loop record with LoopActive stored at its byte 2560, as every save
// does just before writing it: the first LoopAnime value therefore reads 0.
template <typename Archive, typename Image>
void VisitLoopRecord(Archive& a, Image& img) {
  size_t start = a.at();
  a.Field(img.loop.state);
  a.Field(img.loop.frameNames);
  a.Field(img.loop.posX);
  a.Field(img.loop.posY);
  a.Field(img.loop.frameCount);
  a.Overlay(start + kLoopActiveInRecord, img.LoopActive);
}

template <typename Archive, typename Image>
void VisitSave(Archive& a, Image& img) {
  a.Field(img.ScenarioNo);
  a.Field(img.ResumeOffset);
  a.Field(img.flags2);
  a.Field(img.CurrentScript);
  for (auto& s : img.slots) VisitSlotRecord(a, s);
  VisitResumeBlock(a, img.resume);
  VisitLoopRecord(a, img);
  a.Field(img.WindowName);
  a.Field(img.Custum);
  a.Zeros(6);
  a.Field(img.MusicName);
  a.Field(img.HeroName);
  a.Field(img.TextColor);
  a.Field(img.DrawSpeed);
}

// The records of the running scene that a save keeps.
SaveImage ImageOf(const Engine& e) {
  SaveImage img;
  img.ScenarioNo = e.core.ScenarioNo;
  img.ResumeOffset = e.script.ResumeOffset;
  std::memcpy(img.flags2, e.flag.flags2, sizeof img.flags2);
  std::memcpy(img.CurrentScript, e.script.CurrentScript, sizeof img.CurrentScript);
  std::memcpy(img.slots, e.graphics.slots, sizeof img.slots);
  img.resume = e.anim.ResumeRecords;
  img.loop = e.anim.Loop;
  img.LoopActive = e.anim.LoopActive;
  std::memcpy(img.WindowName, e.window.WindowName, sizeof img.WindowName);
  for (size_t i = 0; i < 9; ++i) img.Custum[i] = static_cast<uint16_t>(e.window.Custum[i]);
  std::memcpy(img.MusicName, e.sound.MusicName, sizeof img.MusicName);
  std::memcpy(img.HeroName, e.text.HeroName, sizeof img.HeroName);
  img.TextColor = e.text.TextColor;
  img.DrawSpeed = e.graphics.DrawSpeed;
  return img;
}

std::vector<uint8_t> EncodeSave(const Engine& e) {
  const SaveImage img = ImageOf(e);
  std::vector<uint8_t> out;
  out.reserve(kSaveFileSize);
  ArchiveWriter w(out);
  VisitSave(w, img);
  return out;
}

template <size_t N>
bool Terminated(const char (&field)[N]) {
  return std::memchr(field, '\0', N) != nullptr;
}

// The file read whole, or nothing when it is not a save this engine can
// play: not 6042 bytes, a scenario outside 0-4, a name not terminated
// within its field, no script named.
std::optional<SaveImage> DecodeSave(const std::vector<uint8_t>& bytes) {
  if (bytes.size() != kSaveFileSize) return std::nullopt;
  SaveImage img;
  ArchiveReader r(bytes);
  VisitSave(r, img);
  if (!r.ok() || r.at() != kSaveFileSize) return std::nullopt;
  if (img.ScenarioNo < 0 || img.ScenarioNo >= kScenarioCount) return std::nullopt;
  bool names = Terminated(img.CurrentScript) && Terminated(img.WindowName) && Terminated(img.MusicName) &&
               Terminated(img.HeroName) && img.CurrentScript[0] != '\0';
  for (const SlotRecord& s : img.slots) names = names && Terminated(s.name);
  for (const auto& name : img.loop.frameNames) names = names && Terminated(name);
  if (!names) return std::nullopt;
  return img;
}

// The scenario a save file names (its first field), -1 when the file is
// too short to hold one.
int32_t ScenarioOf(const std::vector<uint8_t>& bytes) {
  int32_t scenario = -1;
  ArchiveReader r(bytes);
  r.Field(scenario);
  return r.ok() ? scenario : -1;
}

// ---- messages

constexpr const char* kSlotLabels[kSaveSlots] = {texts::kSlotLabel1, texts::kSlotLabel2, texts::kSlotLabel3,
                                                 texts::kSlotLabel4, texts::kSlotLabel5};

// `format` with each "%s" replaced by the next argument, whatever its length.
std::string Fill(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string out;
  auto arg = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && arg != args.end()) {
      out += *arg++;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

void RestoreMode(Engine& e) {
  if (e.core.EngineMode == mode::kPopup) e.core.EngineMode = e.core.SavedMode;
}

bool SlotOk(Engine& e, const char* what, int slot) {
  if (slot >= 0 && slot < kSaveSlots) return true;
  Refused(e, what, "slot " + std::to_string(slot) + " outside 0-4");
  return false;
}

void Tell(Engine& e, std::string_view text, uint32_t icon) { ShowMessage(e, text, texts::kTitle, mb::kOk | icon); }

// ---- save

bool WriteFile(Engine& e, const std::string& name) {
  std::vector<uint8_t> bytes = EncodeSave(e);
  // Written through a temporary file beside the slot: a failure anywhere
  // leaves the old slot as it was.
  ReplaceResult result = e.platform.ReplaceFile(name, bytes.data(), bytes.size());
  if (result == ReplaceResult::kReplaced) return true;
  const char* format = result == ReplaceResult::kNotCreated ? texts::kSaveCantOpenFmt : texts::kSaveCantWriteFmt;
  ShowMessage(e, Fill(format, {name}), texts::kCaptionError, mb::kOk | mb::kIconWarning);
  return false;
}

// ---- load

void MissingSlot(Engine& e, int slot) {
  SaveState& s = e.save;
  s.SlotMissing[slot] = 1;
  int marked = 0;
  for (int32_t m : s.SlotMissing) marked += m != 0 ? 1 : 0;
  if (marked == kSaveSlots) Tell(e, texts::kNeverSaved, mb::kIconInformation);
  const char* format = marked > 1 && slot != s.LastMissingSlot ? texts::kSlotAlsoMissingFmt : texts::kSlotMissingFmt;
  RestoreMode(e);
  Tell(e, Fill(format, {kSlotLabels[slot]}), mb::kIconInformation);
  s.LastMissingSlot = static_cast<int16_t>(slot);
}

void DamagedSlot(Engine& e, std::string_view label) {
  RestoreMode(e);
  Tell(e, Fill(texts::kSlotDamagedFmt, {label}), mb::kIconWarning);
}

// Whether the game a decoded file names can be played here: its script a
// file inside the game folder, the resume offset a byte of that script,
// and every picture its slot records name a regular file inside the game
// folder, where the load will look for it.
bool Playable(Engine& e, const SaveImage& img) {
  std::optional<uint64_t> script = e.platform.FileSize(FieldText(img.CurrentScript));
  if (!script || img.ResumeOffset < 0 || static_cast<uint64_t>(img.ResumeOffset) >= *script) return false;
  for (const SlotRecord& slot : img.slots) {
    if (slot.name[0] == '\0') continue;
    if (!e.platform.FileSize(ScenarioPicturePath(img.ScenarioNo, FieldText(slot.name)))) return false;
  }
  return true;
}

// The scene of a checked save file, rebuilt in the old order: the fed
// command lines, the records, the pictures through the animations' stop.
void ApplySave(Engine& e, const SaveImage& img) {
  // A click wait in progress ends, so the loaded game resumes at once.
  if (e.core.ClickWaiting) {
    EndClickWait(e, false);
    EraseClickIndicator(e);
  }
  SetPartsPictures(e, nullptr);
  for (int slot = 0; slot < kScriptSlots; ++slot) FreePictureSlot(e, slot);
  SetLoadingFlag(e, true);
  if (e.sound.MusicOpen) FeedLine(e, "StopMusic");
  SetStepPeriod(e, 50);
  e.core.EngineMode = mode::kPlay;
  e.core.ScenarioNo = img.ScenarioNo;
  FeedLine(e, "GCLS");

  SetResumeOffset(e, img.ResumeOffset);
  for (size_t i = 0; i < kFlags2Saved; ++i) e.flag.flags2[i] = img.flags2[i];
  RequestScript(e, std::string_view(img.CurrentScript, sizeof img.CurrentScript));
  RestoreSlotRecords(e, img.slots);
  RestoreAnimBlocks(e, img.resume, img.loop);
  SetHeroName(e, std::string_view(img.HeroName, sizeof img.HeroName));
  SetTextColor(e, img.TextColor);
  SetDissolveRepeats(e, img.DrawSpeed);

  SwitchScript(e);
  if (!e.platform.WindowAlive()) {  // the script could not be opened: the program has closed
    SetLoadingFlag(e, false);
    return;
  }
  ScriptSeek(e, img.ResumeOffset);
  EndChoiceMenus(e);

  FeedLine(e, "MesWindowCreate( " + std::string(FieldText(img.WindowName)) + " )");
  char line[kLineBufSize];
  const uint16_t* v = img.Custum;
  std::snprintf(line, sizeof line, "MesWindowCustum( %d , %d , %d , %d , %d , %d , %d , %d , %d )", v[0], v[1], v[2],
                v[3], v[4], v[5], v[6], v[7], v[8]);
  FeedLine(e, line);
  std::string_view music = FieldText(img.MusicName);
  if (e.settings.MusicOn != 0 && !music.empty()) {
    // Emptied first, so that ChangeMusic does not take the saved name for the one playing.
    ForgetMusicName(e);
    FeedLine(e, "ChangeMusic( " + std::string(music) + " )");
  } else {
    RestoreMusicName(e, std::string_view(img.MusicName, sizeof img.MusicName));
  }

  StopAllAnimations(e);
  SetPointerShown(e, false);
  ForgetTextPage(e);
  SetLoadingFlag(e, false);
  SetTransition(e, 1);
  for (uint32_t id : {timer::kBlink0, timer::kTalk, timer::kMouth, timer::kAnim}) e.platform.KillTimer(id);
  for (int32_t& f : e.flag.flags) f = 0;
  e.platform.Invalidate(nullptr);
}

}  // namespace

bool LoadSaveBytes(Engine& e, const std::vector<uint8_t>& bytes, std::string_view label, bool ask) {
  int32_t scenario = ScenarioOf(bytes);
  std::string_view title = ScenarioTitle(scenario);
  if (title.empty()) {  // no scenario to name in the question
    DamagedSlot(e, label);
    return false;
  }
  if (ask) {
    std::string question = Fill(texts::kLoadQuestionFmt, {title, label});
    if (ShowMessage(e, question, texts::kTitle, mb::kYesNo) != mb::kIdYes) {
      RestoreMode(e);
      return false;
    }
  }
  std::optional<SaveImage> img = DecodeSave(bytes);
  if (!img || !Playable(e, *img)) {
    DamagedSlot(e, label);
    return false;
  }
  ApplySave(e, *img);
  return true;
}

bool LoadSaveFile(Engine& e, const std::string& name, std::string_view label, bool ask) {
  std::vector<uint8_t> bytes;
  if (!e.platform.ReadFileStart(name, "rb", kSaveFileSize + 1, bytes)) {
    RestoreMode(e);
    Tell(e, Fill(texts::kSlotMissingFmt, {label}), mb::kIconInformation);
    return false;
  }
  return LoadSaveBytes(e, bytes, label, ask);
}

bool WriteSaveFile(Engine& e, const std::string& name) { return WriteFile(e, name); }

std::vector<uint8_t> SaveFileBytes(const Engine& e) { return EncodeSave(e); }

std::optional<SaveSummary> SummarizeSave(const std::vector<uint8_t>& bytes) {
  std::optional<SaveImage> img = DecodeSave(bytes);
  if (!img) return std::nullopt;
  return SaveSummary{img->ScenarioNo, img->ResumeOffset, std::string(FieldText(img->CurrentScript))};
}

std::string SlotLabel(int slot) {
  if (slot >= 0 && slot < kSaveSlots) return kSlotLabels[slot];
  // Beyond the five, the number in the same full-width digits.
  std::string label;
  for (char c : std::to_string(slot + 1)) {
    label += static_cast<char>(0x82);
    label += static_cast<char>(0x4F + (c - '0'));
  }
  return label;
}

std::string FillText(std::string_view format, std::string_view arg) { return Fill(format, {arg}); }

void ClearSlotMarks(Engine& e) {
  for (int32_t& m : e.save.SlotMissing) m = 0;
  e.save.LastMissingSlot = -1;
}

std::string SlotFileName(const Engine& e, int slot) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d", slot);
  return std::string(FieldText(e.settings.BaseDir)) + "savedata." + number;
}

void SaveCommand(Engine& e, int slot) {
  if (!SlotOk(e, "SaveCommand", slot)) return;
  int32_t scenario = e.core.ScenarioNo;
  if (scenario == 1) {
    Tell(e, texts::kCantSaveScenario, 0);
    RestoreMode(e);
    return;
  }
  if (e.core.SavedMode == mode::kListMenu) {
    Tell(e, texts::kCantSaveInMenu, 0);
    RestoreMode(e);
    return;
  }
  if (ScenarioTitle(scenario).empty()) {
    // A scenario without a title could not be loaded again: not saved.
    Refused(e, "SaveCommand", "ScenarioNo " + std::to_string(scenario) + " outside 0-4");
    Tell(e, texts::kCantSaveScenario, 0);
    RestoreMode(e);
    return;
  }
  std::string question = Fill(texts::kSaveQuestionFmt, {ScenarioTitle(scenario), kSlotLabels[slot]});
  if (ShowMessage(e, question, texts::kTitle, mb::kYesNo) != mb::kIdYes) {
    RestoreMode(e);
    return;
  }
  // The pop-up's mode (7) lasts until the next click.
  WriteFile(e, SlotFileName(e, slot));
}

void LoadSlot(Engine& e, int slot) { LoadFromSlot(e, slot); }

bool LoadFromSlot(Engine& e, int slot) {
  if (!SlotOk(e, "LoadSlot", slot)) return false;
  std::vector<uint8_t> bytes;
  // One byte past the layout tells a longer file from a whole one.
  if (!e.platform.ReadFileStart(SlotFileName(e, slot), "rb", kSaveFileSize + 1, bytes)) {
    MissingSlot(e, slot);
    return false;
  }
  return LoadSaveBytes(e, bytes, kSlotLabels[slot], true);
}

void LoadScreenSlot(Engine& e, int slot) {
  LoadSlot(e, slot);
  EnableSaveItems(e, false);
  if (e.core.EngineMode == mode::kPlay) StartStepTimer(e, e.script.StepPeriod);
}

void LoadData(Engine& e, const ScanResult& a) { LoadSlot(e, a.Int(0)); }

}  // namespace quillo
