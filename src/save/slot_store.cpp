/*
 * Keeps each slot as up to three files: the game, a short text of details and a small PNG.
 * SaveIntoSlot writes the game first and then the other two, and the details carry a hash of the
 * game's bytes and one of the picture's. ListSlot follows the same chain back and stops at the
 * first link that fails, so a slot with stale or missing extras still lists as a game. SaveRefusal
 * and LoadAllowed judge the running game's state alone and touch no file.
 */
#include "save/slot_store.h"

#include <cstdio>
#include <string_view>

#include "core/bytes.h"
#include "core/diagnostics.h"
#include "platform/png.h"
#include "resources/texts.h"
#include "save/save_slots.h"
#include "screens/title_menu.h"

namespace quillo {
namespace {

// The first line of a details file. DecodeDetails refuses a file that starts otherwise, so
// changing this text drops the details of all existing slots.
constexpr std::string_view kDetailsMark = "quillo slot details 1";
// A details file is a few short lines; anything longer is not one.
constexpr size_t kMostDetailsBytes = 1024;
// ListSlot asks for one byte more than this limit, so an oversized file shows by its length
// without being read whole.
constexpr size_t kMostThumbnailBytes = 256 * 1024;
constexpr size_t kFirstLineMost = 80;  // a page line's field

// While a pop-up is up, EngineMode says only that; the mode beneath it, which decides about saving
// and loading, is in SavedMode.
int32_t EffectiveMode(const Engine& e) {
  return e.core.EngineMode == mode::kPopup ? e.core.SavedMode : e.core.EngineMode;
}

// FNV-1a, 64 bits: names a slot's bytes in its details.
uint64_t Hash(const uint8_t* data, size_t size) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 1099511628211ull;
  }
  return h;
}

// Padded to 16 digits, leading zeros included: DecodeDetails and ListSlot tell a hash by that
// length.
std::string Hex(uint64_t v) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// Cuts Shift-JIS text to at most `most` bytes, never inside a two-byte character.
std::string CutSjis(std::string_view text, size_t most) {
  size_t end = 0;
  while (end < text.size()) {
    auto lead = static_cast<unsigned char>(text[end]);
    size_t width = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
    // With 79 bytes taken and `most` at 80, a two-byte character would reach 81, so the text ends
    // at 79. A lead byte without its second byte at the end of the text is dropped as well.
    if (end + width > most || end + width > text.size()) break;
    end += width;
  }
  return std::string(text.substr(0, end));
}

// The first line of the page that stands: as the history keeps it (the
// hero's name in place), else as the page holds it.
std::string FirstLineOfPage(const Engine& e) {
  std::string line;
  if (e.history.standing && !e.history.pages.empty() && !e.history.pages.back().lines.empty()) {
    line = e.history.pages.back().lines.front();
  } else if (e.text.PageLineCount > 0) {
    line = std::string(FieldText(e.text.PageLines[0]));
  }
  // The details hold one field per line, so a line break inside the text would end the field
  // early.
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return CutSjis(line, kFirstLineMost);
}

std::string Now(Engine& e) {
  CalendarTime t = e.platform.LocalTime();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
  return text;
}

struct Details {
  std::string bytes, picture, when, line;
};

// Each line is a key, one blank and the value. The values must hold no line feed, which
// FirstLineOfPage sees to for the page's text.
std::string EncodeDetails(const Details& d) {
  return std::string(kDetailsMark) + "\nbytes " + d.bytes + "\npicture " + d.picture + "\nwhen " + d.when + "\nline " +
         d.line + "\n";
}

// The details as written, or nothing for a file that is not one.
std::optional<Details> DecodeDetails(const std::vector<uint8_t>& file) {
  if (file.size() > kMostDetailsBytes) return std::nullopt;
  std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  Details d;
  bool marked = false;
  while (!text.empty()) {
    size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (!marked) {
      if (line != kDetailsMark) return std::nullopt;
      marked = true;
      continue;
    }
    size_t blank = line.find(' ');
    // Lines without a blank are passed over, and so are unknown keys below; a repeated key keeps
    // its last value.
    if (blank == std::string_view::npos) continue;
    std::string_view key = line.substr(0, blank), value = line.substr(blank + 1);
    if (key == "bytes") d.bytes = value;
    if (key == "picture") d.picture = value;
    if (key == "when") d.when = value.substr(0, 16);
    if (key == "line") d.line = CutSjis(value, kFirstLineMost);
  }
  // Only the mark and a game hash of full length are required. A missing picture, time or line
  // stays an empty string.
  if (!marked || d.bytes.size() != 16) return std::nullopt;
  return d;
}

std::string Number(int slot) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", slot);
  return text;
}

}  // namespace

std::string SlotFolder(const Engine& e) { return std::string(FieldText(e.settings.BaseDir)) + "quillo-saves/"; }

SlotFiles FilesOfSlot(const Engine& e, int slot) {
  std::string folder = SlotFolder(e);
  std::string stem = slot == kQuickSlot ? "quicksave" : "savedata." + Number(slot);
  SlotFiles f;
  // Only the game of slots 0-4 lies outside the folder. Slot 3 has its game under the name
  // SlotFileName gives, but its details in "quillo-saves/savedata.003.info"; slot 7 has all three
  // in the folder.
  f.game = slot >= 0 && slot < kSaveSlots ? SlotFileName(e, slot) : folder + stem;
  f.details = folder + stem + ".info";
  f.picture = folder + stem + ".png";
  return f;
}

// The first reason that applies is the one told, so the order matters: in scenario 1 with a choice
// on screen the player hears about the scenario, not the choice.
SaveRefusalText SaveRefusal(const Engine& e) {
  int32_t m = EffectiveMode(e);
  bool title = m != mode::kPlay && m != mode::kListMenu;  // the title screens, the bonus part, the name input
  if (title) return {texts::kCantSaveScenario, false};
  if (e.core.ScenarioNo == 1) return {texts::kCantSaveScenario, true};
  if (m == mode::kListMenu || e.choice.MenuCount != 0) return {texts::kCantSaveInMenu, true};
  if (e.core.ClickWaiting == 0) return {texts::kCantSaveNow, false};
  // A scenario without a title could not be loaded again.
  if (ScenarioTitle(e.core.ScenarioNo).empty()) return {texts::kCantSaveScenario, true};
  return {};
}

bool LoadAllowed(const Engine& e) {
  int32_t m = EffectiveMode(e);
  return m != mode::kLogo && m != mode::kBonus && m != mode::kNameInput;
}

Surface Thumbnail(const Surface& picture) {
  Surface out(kThumbnailWidth, kThumbnailHeight);
  // Below 640x480 the blocks would read past the picture, so the new surface is returned unfilled.
  // Of a larger picture only the top left 640x480 is used.
  if (picture.width < kThumbnailWidth * 4 || picture.height < kThumbnailHeight * 4) return out;
  for (int y = 0; y < kThumbnailHeight; ++y) {
    for (int x = 0; x < kThumbnailWidth; ++x) {
      uint32_t r = 0, g = 0, b = 0;
      for (int dy = 0; dy < 4; ++dy) {
        const uint32_t* row = picture.row(y * 4 + dy) + x * 4;
        for (int dx = 0; dx < 4; ++dx) {
          r += (row[dx] >> 16) & 0xFF;
          g += (row[dx] >> 8) & 0xFF;
          b += row[dx] & 0xFF;
        }
      }
      // Sixteen values of at most 255 sum to 4080, and 4080 / 16 is 255, so each mean fits its
      // byte without spilling into the next colour. Fractions are cut off.
      out.row(y)[x] = ((r / 16) << 16) | ((g / 16) << 8) | (b / 16);
    }
  }
  return out;
}

// The result speaks for the game alone: a failure to write the picture or the details still
// returns true, and the slot then lists without them.
bool SaveIntoSlot(Engine& e, int slot) {
  SlotFiles files = FilesOfSlot(e, slot);
  e.platform.MakeFolder(SlotFolder(e));
  if (!WriteSaveFile(e, files.game)) return false;
  // The details after the game: until they are written, older details no
  // longer fit the slot's bytes and count as none.
  std::vector<uint8_t> game = SaveFileBytes(e);
  std::vector<uint8_t> png = EncodePng(Thumbnail(e.platform.WindowSurface()));
  bool pictured =
      !png.empty() && e.platform.ReplaceFile(files.picture, png.data(), png.size()) == ReplaceResult::kReplaced;
  // A picture that was not written is recorded as "-", which is not 16 characters long, so
  // ListSlot never takes an older PNG left in the folder for this game's.
  Details d{Hex(Hash(game.data(), game.size())), pictured ? Hex(Hash(png.data(), png.size())) : "-", Now(e),
            FirstLineOfPage(e)};
  std::string text = EncodeDetails(d);
  e.platform.ReplaceFile(files.details, text.data(), text.size());
  return true;
}

// The game goes first: ListSlot returns at a missing game, so details or a picture left behind are
// not shown.
void DeleteSlot(Engine& e, int slot) {
  SlotFiles files = FilesOfSlot(e, slot);
  e.platform.RemoveFile(files.game);
  e.platform.RemoveFile(files.details);
  e.platform.RemoveFile(files.picture);
}

SlotListing ListSlot(Engine& e, int slot) {
  SlotListing s;
  s.number = slot;
  SlotFiles files = FilesOfSlot(e, slot);
  std::vector<uint8_t> game;
  // The extra byte lets a file that is too long reach SummarizeSave with a size other than
  // kSaveFileSize, instead of looking like a whole save.
  if (!e.platform.ReadFileStart(files.game, "rb", kSaveFileSize + 1, game)) return s;
  std::optional<SaveSummary> summary = SummarizeSave(game);
  s.state = summary ? SlotListing::State::kGame : SlotListing::State::kDamaged;
  if (!summary) return s;
  s.title = std::string(ScenarioTitle(summary->ScenarioNo));
  std::vector<uint8_t> file;
  if (!e.platform.ReadFileStart(files.details, "rb", kMostDetailsBytes + 1, file)) return s;
  std::optional<Details> d = DecodeDetails(file);
  if (!d || d->bytes != Hex(Hash(game.data(), game.size()))) return s;  // none, or another game's
  s.when = d->when;
  s.first_line = d->line;
  std::vector<uint8_t> png;
  if (d->picture.size() != 16 || !e.platform.ReadFileStart(files.picture, "rb", kMostThumbnailBytes + 1, png)) return s;
  if (png.size() > kMostThumbnailBytes || d->picture != Hex(Hash(png.data(), png.size()))) return s;
  std::optional<Surface> picture = DecodePng(png.data(), png.size());
  // A PNG of another size is left out, so a thumbnail in a listing has exactly the size the
  // constants give.
  if (picture && picture->width == kThumbnailWidth && picture->height == kThumbnailHeight) s.thumbnail = picture;
  return s;
}

std::vector<SlotListing> ListSlots(Engine& e) {
  std::vector<SlotListing> slots;
  slots.reserve(kScreenSlots);
  // Empty slots are listed too, so a slot's number is also its index in the result.
  for (int slot = 0; slot < kScreenSlots; ++slot) slots.push_back(ListSlot(e, slot));
  return slots;
}

}  // namespace quillo
