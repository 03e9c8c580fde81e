#include "message/start_stop.h"

#include "graphics/draw.h"
#include "resources/texts.h"

namespace quillo {

void CreateGameFont(Engine& e) {
  SetGameFont(e, e.platform.CreateFont(FontSpec{16, 8, 700, false, texts::kGameFontFace}));
  e.text.CharSize = 16;
}

void DeleteGameFont(Engine& e) {
  if (e.graphics.GameFont != 0) e.platform.DeleteFont(e.graphics.GameFont);
  SetGameFont(e, 0);
}

}  // namespace quillo
