#include "anim/sprite.h"

#include "core/diagnostics.h"
#include "reader/script_file.h"

namespace quillo {

void LoadAnime(Engine& e, const ScanResult&) {
  // One entry for two commands, told apart by the tenth character.
  char tenth = LineText(e).size() > 9 ? e.script.LineBuf[9] : '\0';
  if (tenth == '(') ScanArgs(LineText(e), "LoadAnime( %s , %d , %d , %d , %d )");
  if (tenth == '2') ScanArgs(LineText(e), "LoadAnime2( %s , %d , %d , %d , %d )");
  NotImplemented(e, "LoadAnime");
}

void StartAnime(Engine& e, const ScanResult&) {
  ScanArgs(LineText(e), "StartAnime(%1d,%3d,%3d,%3d,%3d,%3d,%3d,%2d,%2d)");
  NotImplemented(e, "StartAnime");
}

void LoopAnime(Engine& e, const ScanResult&) {
  ScanArgs(LineText(e), "LoopAnime( %d , %d )");
  SkipBlock(e);
  NotImplemented(e, "LoopAnime");
}

void KillAnime(Engine& e, const ScanResult&) { NotImplemented(e, "KillAnime"); }

void DrawAnimFrame(Engine& e) { NotImplemented(e, "DrawAnimFrame"); }

void StopAllAnimations(Engine& e) { NotImplemented(e, "StopAllAnimations"); }

}  // namespace quillo
