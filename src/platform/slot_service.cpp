// The file calls the save and load screen needs, and its trace line.
#include <vector>

#include "platform/backend.h"

namespace quillo {
namespace {

// kClose leaves the switch for the shared return, so a value outside the enumerators is also named
// "close".
const char* ChoiceName(SlotChoice::Kind kind) {
  switch (kind) {
    case SlotChoice::Kind::kSave: return "save";
    case SlotChoice::Kind::kLoad: return "load";
    case SlotChoice::Kind::kDelete: return "delete";
    case SlotChoice::Kind::kClose: break;
  }
  return "close";
}

}  // namespace

// The trace is written whether or not the call succeeds, with the name as given beside the host
// path it resolved to, so a failure can be matched to the path that was tried.
bool Backend::MakeFolder(std::string_view name) {
  std::string host = files_.Resolve(name);
  bool ok = files_.MakeFolder(host);
  trace_.Write(Now(), "MakeFolder", {Text("path", name), Utf8("resolved", host), Bool("ok", ok)});
  return ok;
}

bool Backend::RemoveFile(std::string_view name) {
  std::string host = files_.Resolve(name);
  bool ok = files_.RemoveFile(host);
  trace_.Write(Now(), "Remove", {Text("path", name), Utf8("resolved", host), Bool("ok", ok)});
  return ok;
}

// Only a trace line is written here; nothing is displayed.
void Backend::ShowNotice(std::string_view text) { trace_.Write(Now(), "Notice", {Text("text", text)}); }

// Each list holds slot numbers, not positions. A slot in neither the game nor the damaged state is
// counted only in "slots", while a thumbnail is listed whatever the state. Slots 1 (game, with
// thumbnail) and 2 (damaged) give games [1], damaged [2] and thumbnails [1].
void Backend::TraceSlotScreen(const std::vector<SlotListing>& slots, bool can_save, bool can_load,
                              const SlotChoice& choice, bool by_default) {
  std::vector<int64_t> games, damaged, pictures;
  for (const SlotListing& s : slots) {
    if (s.state == SlotListing::State::kGame) games.push_back(s.number);
    if (s.state == SlotListing::State::kDamaged) damaged.push_back(s.number);
    if (s.thumbnail) pictures.push_back(s.number);
  }
  trace_.Write(Now(), "SlotScreen",
               {Int("slots", static_cast<int64_t>(slots.size())), Ints("games", games), Ints("damaged", damaged),
                Ints("thumbnails", pictures), Bool("can_save", can_save), Bool("can_load", can_load),
                Utf8("choice", ChoiceName(choice.kind)), Int("slot", choice.slot), Bool("default", by_default)});
}

}  // namespace quillo
