#include "shell/reload.h"

#include <string>
#include <vector>

#include "core/bytes.h"
#include "graphics/picture_commands.h"
#include "message/message_window.h"
#include "platform/codec.h"
#include "reader/reload.h"

namespace quillo {
namespace {

// A stored label name without the line end a short one keeps.
std::string_view BareLabel(std::string_view name) {
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.remove_suffix(1);
  return name;
}

void TellRefused(Engine& e, std::string_view script, const LinePlace& place, const std::string& why) {
  std::string where =
      place.label.empty() ? "the start of the script" : "label \"" + SjisToUtf8(BareLabel(place.label)) + "\"";
  e.platform.TellPlayer("quillo: cannot reload " + SjisToUtf8(script) + ": " + why + " (the game stands " +
                        std::to_string(place.lines) + " lines after " + where + "); it stays where it was");
  e.platform.Note(
      "Reload", {Text("script", script), Text("label", place.label), Int("lines", place.lines), Utf8("refused", why)});
}

}  // namespace

void ReloadGame(Engine& e) {
  std::string script(FieldText(e.script.CurrentScript));
  std::vector<uint8_t> data;
  if (!e.script.file.open || !e.platform.ReadFile(script, "rb", data)) {
    TellRefused(e, script, LinePlace{}, "the script cannot be read");
    return;
  }
  ScriptReload r = ReplaceOpenScript(e, std::move(data));
  if (!r.ok) {
    TellRefused(e, script, r.place, r.why);
    return;
  }
  std::vector<int> slots = ReloadSlotPictures(e);
  // A picture put again under a framed page: the window and its page come
  // back over it, and the new picture is what the window leaves when it goes.
  for (int slot : slots) {
    const SlotRecord& rec = e.graphics.slots[slot];
    if (rec.placed) RedrawWindowOverPicture(e, rec.destX, rec.destY, rec.width, rec.height);
  }
  std::vector<int64_t> pictures(slots.begin(), slots.end());
  e.platform.Note("Reload", {Text("script", script), Bool("changed", r.changed), Text("label", r.place.label),
                             Int("lines", r.place.lines), Ints("pictures", pictures)});
}

}  // namespace quillo
