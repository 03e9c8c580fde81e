/*
 * Ties the script language to the code that carries it out. Each row of the table joins the start
 * of a script line to a handler, with a scan format when the arguments are to be read beforehand.
 * The table is bundled with StoryText and MarkStandingPageRead into one command set, which
 * ScriptCommands hands out, while CommandTable and FindCommand give the bare table and a search in
 * it. StoryText is the one piece of real work here: it puts a line of story on screen and sets up
 * what follows it.
 */
#include "script/commands.h"

#include "anim/blink.h"
#include "anim/lipsync.h"
#include "anim/sprite.h"
#include "graphics/picture_commands.h"
#include "graphics/repaint.h"
#include "graphics/reveal.h"
#include "message/message_window.h"
#include "message/text_display.h"
#include "reader/dispatcher.h"
#include "reader/step_timer.h"
#include "reading/read_marks.h"
#include "save/save_slots.h"
#include "screens/choice_menu.h"
#include "screens/name_input.h"
#include "screens/staff_roll.h"
#include "screens/title_menu.h"
#include "script/control.h"
#include "script/flags.h"
#include "sound/music.h"
#include "sound/wave.h"

namespace quillo {

// Stands in the table for ChangeMouse, FlushMap and NoClearText, so that such lines still match a
// command but change nothing.
void NoEffect(Engine&, const ScanResult&) {}

namespace {

// A line is compared with the names that begin with its first character, in
// this order, over the given number of characters; the first match wins.
// Order matters where names share a prefix: "CheckFlg(" carries its
// parenthesis against "CheckFlg2", "SetFlag(" against "SetFlag2", "Wave("
// against "WaveOnly", "MaskPut " its blank against "MaskPut2";
// "StartKutipaku2" comes before "StartKutipaku" and "WaitClick" before
// "Wait"; "LoadAnime" covers "LoadAnime2" (told apart by its tenth character).
// A null format: the command reads its own line.
constexpr Command kCommands[] = {
    {"CheckFlg(", 9, "CheckFlg( %s )", CheckFlg},
    {"CheckFlg2", 9, "CheckFlg2( %s )", CheckFlg2},
    {"ChangeMusic", 11, "ChangeMusic( %s )", ChangeMusic},
    {"ContMusic", 9, nullptr, ContMusic},
    {"ContSound", 9, nullptr, ContSound},
    {"ChangeMouse", 10, nullptr, NoEffect},
    {"Custumup", 8, "Custumup(%d)", Custumup},
    {"CheckAllEnd", 11, nullptr, CheckAllEnd},
    {"DrawSw", 6, "DrawSw( %d )", DrawSw},
    {"EndMepati", 9, nullptr, EndMepati},
    {"FlushMap", 8, nullptr, NoEffect},
    {"FlushFlg2", 9, nullptr, FlushFlg2},
    {"FlushFlg", 8, nullptr, FlushFlg},
    {"FlgShift", 8, "FlgShift( %01d )", FlgShift},
    {"GCLS", 4, nullptr, GCLS},
    {"GOTO", 4, nullptr, GOTO},
    {"g_boxfill", 9, "g_boxfill( %d , %d , %d , %d , %lX )", g_boxfill},
    {"g_str", 5, "g_str( %d , %d , %s , %lX , %lX )", g_str},
    {"IncFlag2", 8, "IncFlag2( %d )", IncFlag2},
    {"InputName", 9, nullptr, InputName},
    {"KillAnime", 9, nullptr, KillAnime},
    {"LastJuge", 8, nullptr, LastJuge},
    {"LoadData", 8, "LoadData( %d )", LoadData},
    {"LoadAnime", 9, nullptr, LoadAnime},
    {"LoopAnime", 9, nullptr, LoopAnime},
    {"LOCATE", 6, nullptr, LOCATE},
    {"LoadPilot", 9, "LoadPilot( %s , %s )", LoadPilot},
    {"LoadPutBMP", 10, "LoadPutBMP( %s , %d , %d , %d , %d , %d , %d , %d , %d , %d )", LoadPutBMP},
    {"LoadBMP", 7, "LoadBMP( %s , %d , %d )", LoadBMP},
    {"LoopTilClick", 11, nullptr, LoopTilClick},
    {"MeshMenu", 8, nullptr, MeshMenu},
    {"MaskPut ", 8, nullptr, MaskPut},
    {"MainMenu", 8, nullptr, MainMenu},
    {"MaskPut2", 8, nullptr, MaskPut2},
    {"MesWindowCreate", 15, "MesWindowCreate( %s )", MesWindowCreate},
    {"MesWindowCustum", 15, "MesWindowCustum( %d , %d , %d , %d , %d , %d , %d , %d , %d )", MesWindowCustum},
    {"menu", 4, nullptr, menu},
    {"NoClearText", 11, nullptr, NoEffect},
    {"Push", 4, nullptr, Push},
    {"Pop", 3, nullptr, Pop},
    {"PauseMusic", 10, nullptr, PauseMusic},
    {"PauseSound", 10, nullptr, PauseSound},
    {"PutBMP", 6, "PutBMP(%1d,%3d,%3d,%3d,%3d,%3d,%3d)", PutBMP},
    {"RandJump", 8, "RandJump( %s , %d , %d )", RandJump},
    {"ResetReplayFlg", 14, nullptr, ResetReplayFlg},
    {"Readystaff", 9, nullptr, Readystaff},
    {"SetStackGoLabel", 15, "SetStackGoLabel( %s )", SetStackGoLabel},
    {"SlowMaskPut", 11, nullptr, SlowMaskPut},
    {"SlowPutBMP", 10, "SlowPutBMP(%1d,%3d,%3d,%3d,%3d,%3d,%3d)", SlowPutBMP},
    {"SetFlag(", 8, "SetFlag( %d )", SetFlag},
    {"SetFlag2", 8, "SetFlag2( %d , %d )", SetFlag2},
    {"SetReplayFlg", 12, nullptr, SetReplayFlg},
    {"StartMepati", 11, nullptr, StartMepati},
    {"StartKutipaku2", 14, "StartKutipaku2(%1d,%3d,%3d,%3d,%3d,%3d,%3d)", StartKutipaku2},
    {"StartKutipaku", 13, "StartKutipaku(%1d,%3d,%3d,%3d,%3d,%3d,%3d)", StartKutipaku},
    {"StartAnime", 10, nullptr, StartAnime},
    {"StopMusic", 9, nullptr, StopMusic},
    {"SetMode", 7, "SetMode( %s )", SetMode},
    {"SetLookFlag", 11, "SetLookFlag( %d )", SetLookFlag},
    {"SetEndFlag", 10, nullptr, SetEndFlag},
    {"SetFontColor", 12, "SetFontColor(%lx)", SetFontColor},
    {"SetDrawSpeed", 12, "SetDrawSpeed(%d)", SetDrawSpeed},
    {"WaitClick", 9, nullptr, WaitClick},
    {"Wait", 4, "Wait(%4d)", Wait},
    {"Wave(", 5, "Wave( %s )", Wave},
    {"WaveOnly", 8, "WaveOnly( %s )", WaveOnly},
    {"}", 1, nullptr, LoopBrace},
};

// Refers to functions and a table that last for the whole run, so the references and spans given
// out below stay valid.
constexpr CommandSet kScriptCommands{kCommands, StoryText, MarkStandingPageRead};

}  // namespace

std::span<const Command> CommandTable() { return kCommands; }
const CommandSet& ScriptCommands() { return kScriptCommands; }

// Searches the script's own table, where the order of rows decides. "FlushFlg2" must stay above
// "FlushFlg": the shorter name compares 8 characters and would also match a "FlushFlg2" line.
const Command* FindCommand(std::string_view line) { return FindCommand(CommandTable(), line); }

void StoryText(Engine& e) {
  const ScriptState& s = e.script;
  // Done before the empty-line test, so a blank line moves the resume point too. While LoadingFlag
  // is set the offset is left as it is.
  if (s.LoadingFlag == 0) SetResumeOffset(e, s.LineStart);
  // A line that begins with its carriage return is empty: the text on screen stays, and neither
  // talk time nor the step timer is started.
  if (s.LineBuf[0] == '\r') return;
  // The old text has to go before the new page is drawn, and only now, when it is certain that a
  // new page comes.
  if (e.text.TextFlg != 0) ClearText(e);
  // Talk time starts only if ShowTextPage reports true; the timer step below does not depend on
  // that result.
  if (ShowTextPage(e)) StartTalkTime(e);
  // With MsgWait at 0 the step timer runs with AutoDelay as its period, not the script's
  // StepPeriod; with another value this function leaves the timer alone.
  if (e.settings.MsgWait == 0) StartStepTimer(e, e.core.AutoDelay);
}

}  // namespace quillo
