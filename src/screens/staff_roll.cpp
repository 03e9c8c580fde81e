#include "screens/staff_roll.h"

#include <algorithm>
#include <cstring>

#include "core/bytes.h"
#include "core/diagnostics.h"
#include "graphics/surface_ops.h"
#include "reader/step_timer.h"
#include "resources/texts.h"

namespace quillo {
namespace {

constexpr size_t kTextBytes = kStaffTextSize - 1;  // 79 bytes and the NUL

// The roll picture: 541 x 336, of which rows 14-321 show in the window at
// (0, 20). A new line starts at y 320 and every line moves 2 pixels a tick;
// a new line comes every 9th tick.
constexpr int kRollWidth = 541;
constexpr int kRollHeight = 336;
constexpr int kShownTop = 14;
constexpr int kShownRows = 308;
constexpr int kWindowTop = 20;
constexpr int32_t kStartY = 320;
constexpr int32_t kPixelsPerTick = 2;
constexpr int32_t kTicksPerLine = 8;  // the counter runs 0 ... 8
constexpr int32_t kPeriodBelowStep = 80;
constexpr int32_t kShortestPeriod = 10;

// Reads records one after the other, never past the data.
class Records {
 public:
  Records(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // A record with a length of `width` bytes in front; false when the length
  // or the bytes it counts are not all there.
  bool Next(int width, std::string& text) {
    if (size_ - pos_ < static_cast<size_t>(width)) return false;
    uint64_t n = 0;
    for (int i = width - 1; i >= 0; --i) n = n << 8 | data_[pos_ + static_cast<size_t>(i)];
    if (n > size_ - pos_ - static_cast<size_t>(width)) return false;
    const char* bytes = reinterpret_cast<const char*>(data_ + pos_ + static_cast<size_t>(width));
    size_t kept = std::min<uint64_t>(n, kTextBytes);
    text.assign(bytes, strnlen(bytes, kept));
    pos_ += static_cast<size_t>(width) + static_cast<size_t>(n);
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

void ShowError(Engine& e, const char* text) { ShowMessage(e, text, texts::kCaptionErrorLower, mb::kOk); }

void SetLine(StaffLine& line, std::string_view text) {
  CopyField(line.text, text);
  line.x = StaffLineX(FieldText(line.text).size());
  line.y = kStartY;
}

// The roll's period: 80 ms shorter than the script's, and never below 10 ms.
uint32_t RollPeriod(int32_t step_period) {
  int64_t period = int64_t{step_period} - kPeriodBelowStep;
  return static_cast<uint32_t>(period <= 0 ? kShortestPeriod : period);
}

// The roll picture's shown rows into the window, one bit a pixel: whatever
// the text left is white.
void ShowRoll(Engine& e, const Surface& roll) {
  Surface& window = e.platform.WindowSurface();
  int rows = std::min(kShownRows, window.height - kWindowTop);
  int width = std::min(kRollWidth, window.width);
  for (int y = 0; y < rows; ++y) {
    const uint32_t* src = roll.row(kShownTop + y);
    uint32_t* dst = window.row(kWindowTop + y);
    for (int x = 0; x < width; ++x) dst[x] = src[x] != 0 ? 0xFFFFFFu : 0u;
  }
}

void EndRoll(Engine& e) {
  StaffRollState& s = e.staff;
  e.platform.KillTimer(timer::kScroll);
  s.SCROLLTIMER = 0;
  RestartStepTimer(e, e.script.StepPeriod);
}

}  // namespace

StaffList ReadStaffList(const uint8_t* data, size_t size) {
  StaffList list;
  Records records(data, size);
  if (!records.Next(4, list.title)) return list;
  std::string name;
  if (!records.Next(4, name)) {
    list.status = StaffList::Status::NoName;
    return list;
  }
  list.status = StaffList::Status::Ok;
  list.names.push_back(name);
  // The rest, up to the store's 200: a length that runs past the data ends the list.
  while (list.names.size() < static_cast<size_t>(kStaffNameCapacity) && records.Next(2, name)) {
    list.names.push_back(name);
  }
  return list;
}

void StartStaffRoll(Engine& e, std::string_view by) {
  e.platform.Note("StaffRoll", {Text("by", by)});
  StaffRollState& s = e.staff;
  s.lineCount = 1;
  std::vector<uint8_t> bytes;
  if (!e.platform.ReadFile(kStaffFile, "rb", bytes)) {
    ShowError(e, texts::kStaffFileMissing);
    CloseAfterFatalMessage(e);
    return;
  }
  StaffList list = ReadStaffList(bytes.data(), bytes.size());
  if (list.status != StaffList::Status::NoTitle) CopyField(s.lines[0].text, list.title);
  if (list.status != StaffList::Status::Ok) {
    ShowError(e, texts::kNoStaffNames);
    return;
  }
  for (size_t i = 0; i < static_cast<size_t>(kStaffNameCapacity); ++i) {
    CopyField(s.names[i], i < list.names.size() ? std::string_view(list.names[i]) : std::string_view());
  }
  s.lastName = static_cast<int32_t>(list.names.size()) - 1;

  StopStepTimer(e);
  if (!e.platform.SetTimer(timer::kScroll, RollPeriod(e.script.StepPeriod))) {
    ShowError(e, texts::kTimerNotCreated);
    CloseAfterFatalMessage(e);
    return;
  }
  s.SCROLLTIMER = static_cast<int32_t>(timer::kScroll);
  SetLine(s.lines[0], FieldText(s.lines[0].text));
  s.nextName = 0;
}

void Readystaff(Engine& e, const ScanResult&) { StartStaffRoll(e, "Readystaff"); }

void StaffRollStep(Engine& e) {
  StaffRollState& s = e.staff;
  if (s.roll.width != kRollWidth || s.roll.height != kRollHeight) s.roll = Surface(kRollWidth, kRollHeight);
  std::fill(s.roll.pixels.begin(), s.roll.pixels.end(), 0u);

  // White text on its black background, line by line; the last line to pass
  // the top edge this tick is the one a full roll reuses.
  int half_width = e.text.CharSize / 2, height = e.text.CharSize;
  int reuse = 0;
  int count = std::clamp(s.lineCount, 0, kStaffLineCapacity);
  for (int i = 0; i < count; ++i) {
    StaffLine& line = s.lines[i];
    std::string_view text = FieldText(line.text);
    int64_t width = int64_t{half_width} * static_cast<int64_t>(text.size());
    FillRect(s.roll, line.x, line.y, static_cast<int>(std::min<int64_t>(width, kRollWidth)), height, 0);
    e.platform.DrawText(s.roll, e.graphics.GameFont, line.x, line.y, text, 0xFFFFFF);
    line.y = Wrapping(int64_t{line.y} - kPixelsPerTick);
    if (line.y < 0) reuse = i;
  }
  ShowRoll(e, s.roll);

  if (s.tickCounter != kTicksPerLine) {
    ++s.tickCounter;
    return;
  }
  s.tickCounter = 0;
  int target = count == kStaffLineCapacity ? reuse : count;
  bool known = s.nextName >= 0 && s.nextName < kStaffNameCapacity;
  SetLine(s.lines[target], known ? FieldText(s.names[s.nextName]) : std::string_view());
  s.nextName = Wrapping(int64_t{s.nextName} + 1);
  if (count < kStaffLineCapacity) s.lineCount = count + 1;
  // The name just brought in is never drawn when it was the last.
  if (s.nextName > s.lastName) EndRoll(e);
}

void KillStaffRollTimerAtShutdown(Engine& e) { KillTimerAtShutdown(e, e.staff.SCROLLTIMER, texts::kScrollNotKilled); }

}  // namespace quillo
