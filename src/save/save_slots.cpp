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

// What a save file holds, as read from it.
struct SaveImage {
  int32_t ScenarioNo = 0;
  int32_t ResumeOffset = 0;
  int32_t flags2[kFlags2Saved] = {};
  char CurrentScript[kScriptNameSize] = {};
  SlotRecord slots[kScriptSlots] = {};
  ResumeBlock resume;
  LoopRecord loop;
  char WindowName[kWindowNameSize] = {};
  uint16_t Custum[9] = {};
  char MusicName[kMusicNameSize] = {};
  char HeroName[kHeroNameSize] = {};
  uint32_t TextColor = 0;
  uint16_t DrawSpeed = 0;
};

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out_.insert(out_.end(), b, b + n);
  }
  void U16(uint16_t v) { out_.insert(out_.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void Zeros(size_t n) { out_.insert(out_.end(), n, 0); }
  size_t at() const { return out_.size(); }

 private:
  std::vector<uint8_t>& out_;
};

class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& in) : in_(in) {}
  template <size_t N>
  void Bytes(char (&dst)[N]) {
    std::memcpy(dst, in_.data() + at_, N);
    at_ += N;
  }
  void Bytes(void* dst, size_t n) {
    std::memcpy(dst, in_.data() + at_, n);
    at_ += n;
  }
  uint16_t U16() {
    uint16_t v = static_cast<uint16_t>(in_[at_] | (in_[at_ + 1] << 8));
    at_ += 2;
    return v;
  }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in_[at_ + static_cast<size_t>(i)]) << (8 * i);
    at_ += 4;
    return v;
  }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  size_t at() const { return at_; }

 private:
  const std::vector<uint8_t>& in_;
  size_t at_ = 0;
};

void WriteSlotRecord(Writer& w, const SlotRecord& r) {
  w.Bytes(r.name, sizeof r.name);
  w.I32(r.placed);
  w.I32(r.paletteMode);
  for (int16_t v : {r.destX, r.destY, r.srcX, r.srcY, r.width, r.height}) w.I16(v);
}

SlotRecord ReadSlotRecord(Reader& r) {
  SlotRecord s;
  r.Bytes(s.name);
  s.placed = r.I32();
  s.paletteMode = r.I32();
  for (int16_t* v : {&s.destX, &s.destY, &s.srcX, &s.srcY, &s.width, &s.height}) *v = r.I16();
  return s;
}

void WriteResumeBlock(Writer& w, const ResumeBlock& b) {
  for (const ResumeRecord& rec : b.record) {
    for (uint16_t v : rec.values) w.U16(v);
    w.U16(rec.zero);
    w.I32(rec.marker);
  }
  w.Bytes(b.unused, sizeof b.unused);
}

ResumeBlock ReadResumeBlock(Reader& r) {
  ResumeBlock b;
  for (ResumeRecord& rec : b.record) {
    for (uint16_t& v : rec.values) v = r.U16();
    rec.zero = r.U16();
    rec.marker = r.I32();
  }
  r.Bytes(b.unused, sizeof b.unused);
  return b;
}

// The loop record with LoopActive stored at its byte 2560, as every save
// does just before writing it: the first LoopAnime value therefore reads 0.
void WriteLoopRecord(Writer& w, const LoopRecord& loop, int32_t loop_active) {
  std::vector<uint8_t> b;
  Writer rec(b);
  rec.U16(loop.state);
  rec.Bytes(loop.frameNames, sizeof loop.frameNames);
  rec.U16(loop.posX);
  rec.U16(loop.posY);
  rec.U16(loop.frameCount);
  auto active = static_cast<uint32_t>(loop_active);
  for (size_t i = 0; i < 4; ++i) b[kLoopActiveInRecord + i] = static_cast<uint8_t>(active >> (8 * i));
  w.Bytes(b.data(), b.size());
}

LoopRecord ReadLoopRecord(Reader& r) {
  LoopRecord loop;
  loop.state = r.U16();
  r.Bytes(loop.frameNames, sizeof loop.frameNames);
  loop.posX = r.U16();
  loop.posY = r.U16();
  loop.frameCount = r.U16();
  return loop;
}

// The records of the running scene as the file lays them out.
std::vector<uint8_t> EncodeSave(const Engine& e) {
  std::vector<uint8_t> out;
  out.reserve(kSaveFileSize);
  Writer w(out);
  w.I32(e.core.ScenarioNo);
  w.I32(e.script.ResumeOffset);
  for (size_t i = 0; i < kFlags2Saved; ++i) w.I32(e.flag.flags2[i]);
  w.Bytes(e.script.CurrentScript, sizeof e.script.CurrentScript);
  for (const SlotRecord& r : e.graphics.slots) WriteSlotRecord(w, r);
  WriteResumeBlock(w, e.anim.ResumeRecords);
  WriteLoopRecord(w, e.anim.Loop, e.anim.LoopActive);
  w.Bytes(e.window.WindowName, sizeof e.window.WindowName);
  for (int16_t v : e.window.Custum) w.I16(v);
  w.Zeros(6);
  w.Bytes(e.sound.MusicName, sizeof e.sound.MusicName);
  w.Bytes(e.text.HeroName, sizeof e.text.HeroName);
  w.U32(e.text.TextColor);
  w.U16(e.graphics.DrawSpeed);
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
  Reader r(bytes);
  img.ScenarioNo = r.I32();
  img.ResumeOffset = r.I32();
  for (int32_t& f : img.flags2) f = r.I32();
  r.Bytes(img.CurrentScript);
  for (SlotRecord& s : img.slots) s = ReadSlotRecord(r);
  img.resume = ReadResumeBlock(r);
  img.loop = ReadLoopRecord(r);
  r.Bytes(img.WindowName);
  for (uint16_t& v : img.Custum) v = r.U16();
  uint8_t zeros[6];
  r.Bytes(zeros, sizeof zeros);
  r.Bytes(img.MusicName);
  r.Bytes(img.HeroName);
  img.TextColor = r.U32();
  img.DrawSpeed = r.U16();
  if (img.ScenarioNo < 0 || img.ScenarioNo >= kScenarioCount) return std::nullopt;
  bool names = Terminated(img.CurrentScript) && Terminated(img.WindowName) && Terminated(img.MusicName) &&
               Terminated(img.HeroName) && img.CurrentScript[0] != '\0';
  for (const SlotRecord& s : img.slots) names = names && Terminated(s.name);
  for (const auto& name : img.loop.frameNames) names = names && Terminated(name);
  if (!names) return std::nullopt;
  return img;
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

void WriteSlot(Engine& e, int slot) {
  std::string name = SlotFileName(e, slot);
  std::vector<uint8_t> bytes = EncodeSave(e);
  // Written through a temporary file beside the slot: a failure anywhere
  // leaves the old slot as it was.
  ReplaceResult result = e.platform.ReplaceFile(name, bytes.data(), bytes.size());
  if (result == ReplaceResult::kReplaced) return;
  const char* format = result == ReplaceResult::kNotCreated ? texts::kSaveCantOpenFmt : texts::kSaveCantWriteFmt;
  ShowMessage(e, Fill(format, {name}), texts::kCaptionError, mb::kOk | mb::kIconWarning);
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

void DamagedSlot(Engine& e, int slot) {
  RestoreMode(e);
  Tell(e, Fill(texts::kSlotDamagedFmt, {kSlotLabels[slot]}), mb::kIconWarning);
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
  WriteSlot(e, slot);
}

void LoadSlot(Engine& e, int slot) {
  if (!SlotOk(e, "LoadSlot", slot)) return;
  std::vector<uint8_t> bytes;
  // One byte past the layout tells a longer file from a whole one.
  if (!e.platform.ReadFileStart(SlotFileName(e, slot), "rb", kSaveFileSize + 1, bytes)) {
    MissingSlot(e, slot);
    return;
  }
  int32_t scenario = -1;
  if (bytes.size() >= 4) {
    scenario =
        static_cast<int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
  }
  std::string_view title = ScenarioTitle(scenario);
  if (title.empty()) {  // no scenario to name in the question
    DamagedSlot(e, slot);
    return;
  }
  std::string question = Fill(texts::kLoadQuestionFmt, {title, kSlotLabels[slot]});
  if (ShowMessage(e, question, texts::kTitle, mb::kYesNo) != mb::kIdYes) {
    RestoreMode(e);
    return;
  }
  std::optional<SaveImage> img = DecodeSave(bytes);
  if (!img || !Playable(e, *img)) {
    DamagedSlot(e, slot);
    return;
  }
  ApplySave(e, *img);
}

void LoadScreenSlot(Engine& e, int slot) {
  LoadSlot(e, slot);
  EnableSaveItems(e, false);
  if (e.core.EngineMode == mode::kPlay) StartStepTimer(e, e.script.StepPeriod);
}

void LoadData(Engine& e, const ScanResult& a) { LoadSlot(e, a.Int(0)); }

}  // namespace quillo
