#pragma once
// The engine: every record of every subsystem, owned by one object and passed
// to the operations explicitly. A fresh engine is in its start state.
//
// The one place where the ground floor includes headers of the floors above
// it: each subsystem's records.h, plain data with no behaviour.

#include "anim/records.h"
#include "core/records.h"
#include "graphics/records.h"
#include "message/records.h"
#include "platform/platform.h"
#include "reader/records.h"
#include "reading/records.h"
#include "rollback/records.h"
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
  CoreState core;
  Settings settings;
  FlagState flag;
  ScriptState script;
  ControlState control;
  ShellState shell;
  GraphicsState graphics;
  MessageWindowState window;
  TextState text;
  HistoryState history;
  ChoiceState choice;
  CursorState cursor;
  AutoAdvanceState autoAdvance;
  NameInputState nameInput;
  StaffRollState staff;
  AnimState anim;
  SoundState sound;
  SaveState save;
  ReadingState reading;
  RollbackState rollback;
  VoicingState voicing;
};

}  // namespace quillo
