#include "message/start_stop.h"

#include "resources/texts.h"

namespace quillo {

void CreateGameFont(Engine& e) {
  e.text.GameFont = e.platform.CreateFont(FontSpec{16, 8, 700, false, texts::kGameFontFace});
  e.text.CharSize = 16;
}

void DeleteGameFont(Engine& e) {
  if (e.text.GameFont != 0) e.platform.DeleteFont(e.text.GameFont);
  e.text.GameFont = 0;
}

}  // namespace quillo
