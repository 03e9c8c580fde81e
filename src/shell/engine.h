#pragma once
// The engine: every record of every subsystem, owned by one object and passed
// to the operations explicitly. A fresh engine is in its start state.

#include "anim/records.h"
#include "graphics/records.h"
#include "message/records.h"
#include "platform/platform.h"
#include "save/records.h"
#include "screens/records.h"
#include "script/records.h"
#include "shell/records.h"
#include "sound/records.h"

namespace quillo {

struct Engine {
  explicit Engine(Platform& p) : platform(p) {}
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Platform& platform;
  ShellState shell;
  ScriptState script;
  FlagState flag;
  ControlState control;
  GraphicsState graphics;
  MessageWindowState window;
  TextState text;
  ChoiceState choice;
  CursorState cursor;
  StaffRollState staff;
  AnimState anim;
  SoundState sound;
  SaveState save;
};

}  // namespace quillo
