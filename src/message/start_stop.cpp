/*
 * Makes and deletes the font the text is drawn in, and puts back the window and text records of an
 * earlier wait with a font to match them.
 */
#include "message/start_stop.h"

#include "graphics/draw.h"
#include "resources/texts.h"

namespace quillo {

void CreateGameFont(Engine& e) {
  SetGameFont(e, e.platform.CreateFont(FontSpec{16, 8, 700, false, texts::kGameFontFace}));
  e.text.CharSize = 16;
  e.text.PageFont = 0;
}

void DeleteGameFont(Engine& e) {
  if (e.graphics.GameFont != 0) e.platform.DeleteFont(e.graphics.GameFont);
  SetGameFont(e, 0);
}

void RestoreMessageRecords(Engine& e, const MessageWindowState& window, const TextState& text, int32_t font_then) {
  e.window = window;
  e.text = text;
  // An unchanged handle needs nothing more, since the records are already back.
  if (font_then == e.graphics.GameFont) return;
  // The font of then was replaced since (and deleted): one like it.
  if (e.graphics.GameFont != 0) e.platform.DeleteFont(e.graphics.GameFont);
  // With PageFont set and CharSize 24, the new font is 24 high and 12 wide.
  int32_t n = text.CharSize;
  SetGameFont(e, text.PageFont ? e.platform.CreateFont(FontSpec{n, n / 2, 400, true, texts::kGameFontFace})
                               : e.platform.CreateFont(FontSpec{16, 8, 700, false, texts::kGameFontFace}));
}

}  // namespace quillo
