#include "script/unbuilt.h"

#include "script/script_file.h"
#include "shell/diagnostics.h"

namespace quillo {
namespace {

void SkipToBrace(Engine& e) {
  // The brace line itself is consumed too. It counts only in the first column, and without one the
  // reading runs to the end of the file.
  while (ReadScriptLine(e) && e.script.LineBuf[0] != '}') {
  }
}

// Formats that the command's own routine reads from its line.
void ReadOwnLine(Engine& e, const char* format) { ScanArgs(LineText(e), format); }

}  // namespace

void EndMepati(Engine& e, const ScanResult&) { NotImplemented(e, "EndMepati"); }
void InputName(Engine& e, const ScanResult&) { NotImplemented(e, "InputName"); }
void KillAnime(Engine& e, const ScanResult&) { NotImplemented(e, "KillAnime"); }
void LoadData(Engine& e, const ScanResult&) { NotImplemented(e, "LoadData"); }

// "LoadAnime" has nine characters, so index 9 holds '(' or the '2' of "LoadAnime2". A shorter line
// gives a zero and matches neither format.
void LoadAnime(Engine& e, const ScanResult&) {
  // One entry for two commands, told apart by the tenth character.
  char tenth = LineText(e).size() > 9 ? e.script.LineBuf[9] : '\0';
  if (tenth == '(') ReadOwnLine(e, "LoadAnime( %s , %d , %d , %d , %d )");
  if (tenth == '2') ReadOwnLine(e, "LoadAnime2( %s , %d , %d , %d , %d )");
  NotImplemented(e, "LoadAnime");
}

void LoopAnime(Engine& e, const ScanResult&) {
  // Read before the block is skipped, because each line read replaces the command in LineBuf.
  ReadOwnLine(e, "LoopAnime( %d , %d )");
  SkipToBrace(e);
  NotImplemented(e, "LoopAnime");
}


void MeshMenu(Engine& e, const ScanResult&) {
  ReadOwnLine(e, "MeshMenu(%3d,%3d,%lX,%lX,%lX,%lX,%01d)");
  SkipToBrace(e);
  NotImplemented(e, "MeshMenu");
}

void MainMenu(Engine& e, const ScanResult&) { NotImplemented(e, "MainMenu"); }


void menu(Engine& e, const ScanResult&) {
  ReadOwnLine(e, "menu(%lX,%lX,%lX,%lX)");
  SkipToBrace(e);
  NotImplemented(e, "menu");
}



void StartMepati(Engine& e, const ScanResult&) {
  ReadOwnLine(e, "StartMepati(%1d,%1d,%3d,%3d,%3d,%3d,%3d,%3d)");
  NotImplemented(e, "StartMepati");
}

void StartKutipaku2(Engine& e, const ScanResult&) { NotImplemented(e, "StartKutipaku2"); }
void StartKutipaku(Engine& e, const ScanResult&) { NotImplemented(e, "StartKutipaku"); }

void StartAnime(Engine& e, const ScanResult&) {
  ReadOwnLine(e, "StartAnime(%1d,%3d,%3d,%3d,%3d,%3d,%3d,%2d,%2d)");
  NotImplemented(e, "StartAnime");
}


}  // namespace quillo
