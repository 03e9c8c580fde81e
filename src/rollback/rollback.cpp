#include "rollback/rollback.h"

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>

#include "anim/start_stop.h"
#include "core/bytes.h"
#include "core/menu_bar.h"
#include "core/voicing.h"
#include "graphics/start_stop.h"
#include "message/history.h"
#include "message/message_window.h"
#include "message/start_stop.h"
#include "reader/script_file.h"
#include "reading/skip.h"
#include "resources/menu.h"
#include "rollback/bands.h"
#include "screens/choice_menu.h"
#include "screens/click_wait.h"
#include "screens/name_input.h"
#include "screens/pointer.h"
#include "script/control.h"
#include "sound/start_stop.h"
#include "sound/wave.h"

namespace quillo {

// One wait as the player saw it.
struct RollbackSnapshot {
  CoreState core;
  FlagState flag;
  ScriptState script;  // its file's bytes in script_data
  std::shared_ptr<const std::vector<uint8_t>> script_data;
  ControlState control;
  GraphicsState graphics;  // its pictures in the shared surfaces below
  SharedSurface hbmp, parts01, parts02, slots[kPictureSlots];
  MessageWindowState window;
  TextState text;
  uint64_t history_kept = 0;
  uint32_t voices_seen = 0;
  bool standing = false;
  std::string newest_voice;  // the newest history page's voice then
  std::string page_voice;    // the voice the page came with, played again
  ChoiceState choice;
  CursorState cursor;  // without the icons
  NameInputState name_input;
  AnimState anim;
  SoundState sound;
  SharedSurface shown;  // the window's picture
  std::vector<TimerState> timers;
  const char* inexact = nullptr;  // why going back here cannot be exact; null: it can
  bool high_contrast = false;     // the message window was drawn with the high-contrast panel
};

struct RollbackRing {
  BandStore bands;
  std::deque<std::shared_ptr<const RollbackSnapshot>> waits;  // oldest first
  std::vector<HistoryPage> cut;  // history pages going back took away, oldest first, for going forward
};

namespace {

RollbackRing& Ring(Engine& e) {
  if (!e.rollback.ring) e.rollback.ring = std::make_shared<RollbackRing>();
  return *e.rollback.ring;
}

bool PlaysAStory(int32_t m) { return m == mode::kPlay || m == mode::kListMenu || m == mode::kBonus; }
bool AtTitle(int32_t m) { return m >= mode::kMainMenu && m <= mode::kBonusSelect; }

// The history page a snapshot's wait stands at, counted from the start; -1: none.
int64_t PageNumber(const RollbackSnapshot& s) {
  return s.standing && s.history_kept > 0 ? static_cast<int64_t>(s.history_kept) - 1 : -1;
}

std::shared_ptr<const RollbackSnapshot> Capture(Engine& e) {
  RollbackRing& ring = Ring(e);
  const RollbackSnapshot* prev = ring.waits.empty() ? nullptr : ring.waits.back().get();
  auto s = std::make_shared<RollbackSnapshot>();
  s->core = e.core;
  s->flag = e.flag;
  s->script = e.script;
  s->script.file.data.clear();
  if (prev && *prev->script_data == e.script.file.data)
    s->script_data = prev->script_data;
  else
    s->script_data = std::make_shared<const std::vector<uint8_t>>(e.script.file.data);
  s->control = e.control;
  const GraphicsState& g = e.graphics;
  BandStore& bands = ring.bands;
  for (int i = 0; i < kPictureSlots; ++i) s->slots[i] = bands.Share(g.hbmpBak[i], prev ? &prev->slots[i] : nullptr);
  s->hbmp = bands.Share(g.hbmp, prev ? &prev->hbmp : nullptr, &s->slots[0]);
  s->parts01 = bands.Share(g.hbmpParts01, prev ? &prev->parts01 : nullptr);
  s->parts02 = bands.Share(g.hbmpParts02, prev ? &prev->parts02 : nullptr);
  s->graphics.hGPal = g.hGPal;
  s->graphics.palette = g.palette;
  s->graphics.GameFont = g.GameFont;
  std::copy(std::begin(g.slots), std::end(g.slots), std::begin(s->graphics.slots));
  s->graphics.PictureChanged = g.PictureChanged;
  s->graphics.DrawSw = g.DrawSw;
  s->graphics.DrawSpeed = g.DrawSpeed;
  s->graphics.reveal = g.reveal;
  s->window = e.window;
  s->text = e.text;
  const HistoryState& h = e.history;
  s->history_kept = h.kept;
  s->voices_seen = h.voicesSeen;
  s->standing = h.standing;
  if (!h.pages.empty()) s->newest_voice = h.pages.back().voice;
  // The voice a page waits with: kept with it, or started since the page before.
  if (h.standing && !h.pages.empty()) {
    s->page_voice = h.pages.back().voice;
    if (s->page_voice.empty() && e.sound.VoiceCount != h.voicesSeen) s->page_voice = e.sound.LastVoice;
  }
  s->choice = e.choice;
  s->cursor = e.cursor;
  s->cursor.icons.clear();
  s->name_input = e.nameInput;
  s->anim = e.anim;
  s->sound = e.sound;
  s->shown = bands.Share(e.platform.WindowSurface(), prev ? &prev->shown : nullptr, &s->hbmp);
  s->high_contrast = e.settings.player.high_contrast;
  for (const TimerState& t : e.platform.RunningTimers()) {
    if (t.id != timer::kAutoAdvance) s->timers.push_back(t);
  }
  // What a snapshot of records cannot bring back.
  if (e.script.ActiveTimer == static_cast<int32_t>(timer::kReveal)) {
    s->inexact = "a line reveal was drawing the picture";
  } else if (e.platform.WaveRemaining() && s->page_voice.empty()) {
    s->inexact = "a sound effect was playing, and a sound cannot be resumed from its middle";
  }
  return s;
}

// Writes every subsystem's records back as the snapshot holds them, through
// each subsystem's own function; what is the player's own stays: the
// settings, auto-advance, the unlocked scenarios and seen marks, the debug
// switches and log, the icons already read.
void Restore(Engine& e, const RollbackSnapshot& s) {
  SetAutoAdvance(e, false);
  StopSkip(e, "going back");
  StopWaveSound(e);
  for (const TimerState& t : e.platform.RunningTimers()) e.platform.KillTimer(t.id);

  GraphicsState g;
  g.hbmp = BandStore::Unshare(s.hbmp);
  g.hbmpParts01 = BandStore::Unshare(s.parts01);
  g.hbmpParts02 = BandStore::Unshare(s.parts02);
  for (int i = 0; i < kPictureSlots; ++i) g.hbmpBak[i] = BandStore::Unshare(s.slots[i]);
  g.hGPal = s.graphics.hGPal;
  g.palette = s.graphics.palette;
  std::copy(std::begin(s.graphics.slots), std::end(s.graphics.slots), std::begin(g.slots));
  g.PictureChanged = s.graphics.PictureChanged;
  g.DrawSw = s.graphics.DrawSw;
  g.DrawSpeed = s.graphics.DrawSpeed;
  g.reveal = s.graphics.reveal;
  RestoreGraphicsRecords(e, std::move(g));
  RestoreMessageRecords(e, s.window, s.text, s.graphics.GameFont);
  RollbackRing& ring = Ring(e);
  if (s.history_kept > e.history.kept) {
    size_t n = std::min<size_t>(static_cast<size_t>(s.history_kept - e.history.kept), ring.cut.size());
    ExtendHistory(e, std::vector<HistoryPage>(ring.cut.begin(), ring.cut.begin() + static_cast<std::ptrdiff_t>(n)));
    ring.cut.erase(ring.cut.begin(), ring.cut.begin() + static_cast<std::ptrdiff_t>(n));
  }
  std::vector<HistoryPage> cut = CutHistoryBack(e, s.history_kept, s.voices_seen, s.standing, s.newest_voice);
  ring.cut.insert(ring.cut.begin(), std::make_move_iterator(cut.begin()), std::make_move_iterator(cut.end()));
  RestoreScriptRecords(e, s.script, *s.script_data);
  RestoreControlRecords(e, s.control);
  RestoreChoiceRecords(e, s.choice);
  RestoreCursorRecords(e, s.cursor);
  RestoreNameInputRecords(e, s.name_input);
  RestoreAnimRecords(e, s.anim);
  RestoreSoundRecords(e, s.sound);

  CoreState core = s.core;
  core.CtrlSkip = 0;
  core.AutoAdvance = 0;
  core.DebugMode = e.core.DebugMode;
  core.DebugLog = e.core.DebugLog;
  core.MessageBoxes = e.core.MessageBoxes;  // a count of the run's message boxes, not the game's
  e.core = core;
  FlagState& f = e.flag;
  std::copy(std::begin(s.flag.flags), std::end(s.flag.flags), std::begin(f.flags));
  std::copy(std::begin(s.flag.flags2), std::end(s.flag.flags2), std::begin(f.flags2));
  f.FlagBase = s.flag.FlagBase;
  f.ReplayFlg = s.flag.ReplayFlg;
  f.CheckMode = s.flag.CheckMode;
  f.RandSeed = s.flag.RandSeed;
  EnableSaveItems(e, s.core.MenuBar.grayed[cmd::kSave1 - kFirstMenuBarId] == 0);
  EnableLoadItems(e, s.core.MenuBar.grayed[cmd::kLoad1 - kFirstMenuBarId] == 0);

  e.platform.WindowSurface() = BandStore::Unshare(s.shown);
  // A page kept in the other look of the message window than the settings' now is drawn in theirs.
  if (s.high_contrast != e.settings.player.high_contrast) RedrawPageWindow(e);
  e.platform.Present();
  for (const TimerState& t : s.timers) e.platform.SetTimerAfter(t.id, t.period_ms, t.next_ms);
  if (!s.page_voice.empty() && e.settings.SoundOn == 1) e.platform.PlayWave(s.page_voice, snd::kAsync | snd::kVoice);
  // The page that stands again is read again, as when it first appeared.
  if (const HistoryPage* page = StandingPage(e)) SayPage(e, page->lines, !page->voice.empty());
}

void Refuse(Engine& e, const char* call, const char* why) { e.platform.Note(call, {Utf8("refused", why)}); }

void Count(Engine& e) { e.rollback.snapshots = static_cast<int32_t>(Ring(e).waits.size()); }

// Drops the oldest waits past the history's length.
void Bound(Engine& e) {
  RollbackRing& ring = Ring(e);
  size_t most = static_cast<size_t>(std::clamp(e.settings.player.history_pages, kMinHistoryPages, kMaxHistoryPages));
  while (ring.waits.size() > most) {
    ring.waits.pop_front();
    if (e.rollback.position > 0) --e.rollback.position;
  }
  Count(e);
}

// Goes to the ring's wait `to` from where the game stands, when exact.
void GoTo(Engine& e, const char* call, size_t to) {
  RollbackRing& ring = Ring(e);
  const RollbackSnapshot& s = *ring.waits[to];
  if (s.inexact) {
    e.platform.TellPlayer(std::string("quillo: cannot go back to that page exactly (") + s.inexact +
                          "), so the game stays where it is");
    e.platform.Note(call, {Utf8("refused", "not exact"), Utf8("why", s.inexact)});
    return;
  }
  int64_t from = e.rollback.position;
  Restore(e, s);
  e.rollback.position = static_cast<int32_t>(to);
  e.platform.Note(call, {Int("from", from), Int("to", static_cast<int64_t>(to)),
                         Int("snapshots", static_cast<int64_t>(ring.waits.size())), Int("page", PageNumber(s))});
}

// After going back, the game may have gone elsewhere without a wait
// ending (a load): the waits after the one it stood at go, and it is at the
// present again.
void Resync(Engine& e) {
  if (e.rollback.position < 0) return;
  RollbackRing& ring = Ring(e);
  const RollbackSnapshot& s = *ring.waits[static_cast<size_t>(e.rollback.position)];
  bool same = s.script.file.pos == e.script.file.pos && s.history_kept == e.history.kept &&
              FieldText(s.script.CurrentScript) == FieldText(e.script.CurrentScript) &&
              s.core.ClickWaiting == e.core.ClickWaiting && s.choice.MenuCount == e.choice.MenuCount;
  if (same) return;
  ring.waits.resize(static_cast<size_t>(e.rollback.position) + 1);
  ring.cut.clear();
  e.rollback.position = -1;
  Count(e);
}

// Before going back from the present wait, it joins the ring (PageDown comes back to it).
bool KeepPresent(Engine& e) {
  Resync(e);
  if (!WaitStands(e)) return false;
  if (e.rollback.position < 0) {
    Ring(e).waits.push_back(Capture(e));
    Bound(e);
    e.rollback.position = static_cast<int32_t>(Ring(e).waits.size()) - 1;
  }
  return true;
}

}  // namespace

bool WaitStands(const Engine& e) {
  if (!PlaysAStory(e.core.EngineMode)) return false;
  return e.choice.MenuCount > 0 || e.core.ClickWaiting != 0;
}

std::shared_ptr<const RollbackSnapshot> BeforeWaitInput(Engine& e) {
  if (AtTitle(e.core.EngineMode)) ForgetWaits(e);
  Resync(e);
  if (!WaitStands(e)) return nullptr;
  return Capture(e);
}

void AfterWaitInput(Engine& e, std::shared_ptr<const RollbackSnapshot> before) {
  if (!before || WaitStands(e)) return;
  RollbackRing& ring = Ring(e);
  if (e.rollback.position >= 0) {
    // The player ended a wait gone back to: the waits after it go.
    ring.waits.resize(static_cast<size_t>(e.rollback.position));
    ring.cut.clear();
    e.rollback.position = -1;
  }
  ring.waits.push_back(std::move(before));
  Bound(e);
}

void GoBack(Engine& e) {
  if (!KeepPresent(e)) return Refuse(e, "GoBack", "no wait stands");
  if (e.rollback.position == 0) return Refuse(e, "GoBack", "no earlier wait");
  GoTo(e, "GoBack", static_cast<size_t>(e.rollback.position - 1));
}

void GoForward(Engine& e) {
  Resync(e);
  RollbackRing& ring = Ring(e);
  if (!WaitStands(e) || e.rollback.position < 0 || static_cast<size_t>(e.rollback.position) + 1 >= ring.waits.size())
    return Refuse(e, "GoForward", "no later wait");
  GoTo(e, "GoForward", static_cast<size_t>(e.rollback.position + 1));
}

std::vector<HistoryPage> PagesWithReturnMarks(Engine& e) {
  Resync(e);
  std::vector<HistoryPage> pages = e.history.pages;
  if (!e.rollback.ring || !WaitStands(e)) return pages;
  const auto& waits = e.rollback.ring->waits;
  size_t end = e.rollback.position >= 0 ? static_cast<size_t>(e.rollback.position) : waits.size();
  int64_t first = static_cast<int64_t>(e.history.kept) - static_cast<int64_t>(pages.size());
  for (size_t i = 0; i < end; ++i) {
    int64_t n = PageNumber(*waits[i]) - first;
    if (n >= 0 && n < static_cast<int64_t>(pages.size()) && !waits[i]->inexact) {
      pages[static_cast<size_t>(n)].can_return = true;
    }
  }
  return pages;
}

void ReturnToHistoryPage(Engine& e, size_t index) {
  if (!KeepPresent(e)) return Refuse(e, "GoBack", "no wait stands");
  const auto& waits = Ring(e).waits;
  int64_t page =
      static_cast<int64_t>(e.history.kept) - static_cast<int64_t>(e.history.pages.size()) + static_cast<int64_t>(index);
  for (size_t i = 0; i < static_cast<size_t>(e.rollback.position); ++i) {
    if (PageNumber(*waits[i]) == page) return GoTo(e, "GoBack", i);
  }
  Refuse(e, "GoBack", "no wait of that page");
}

void ForgetWaits(Engine& e) {
  if (!e.rollback.ring || e.rollback.ring->waits.empty()) return;
  e.rollback.ring->waits.clear();
  e.rollback.ring->cut.clear();
  e.rollback.position = -1;
  Count(e);
}

size_t RollbackBytes(const Engine& e) {
  if (!e.rollback.ring) return 0;
  std::unordered_map<const void*, bool> seen;
  size_t bytes = 0;
  for (const auto& w : e.rollback.ring->waits) {
    bytes += sizeof(RollbackSnapshot) + w->timers.size() * sizeof(TimerState) + w->graphics.palette.size();
    if (seen.emplace(w->script_data.get(), true).second) bytes += w->script_data->size();
    for (const SharedSurface* s : {&w->hbmp, &w->parts01, &w->parts02, &w->shown}) bytes += BandStore::Bytes(*s, seen);
    for (const SharedSurface& s : w->slots) bytes += BandStore::Bytes(s, seen);
  }
  return bytes;
}

}  // namespace quillo
