#include <cstring>
#include <optional>
#include <string>

#include "anim/sprite.h"
#include "app/lint/command_words.h"
#include "app/lint/text.h"
#include "graphics/picture_commands.h"
#include "graphics/reveal.h"
#include "message/message_window.h"
#include "save/save_slots.h"
#include "screens/choice_menu.h"
#include "screens/name_input.h"
#include "screens/staff_roll.h"
#include "screens/title_menu.h"
#include "script/commands.h"
#include "script/control.h"
#include "script/flags.h"
#include "sound/music.h"

// Story lines the dispatcher takes as commands: a line is matched on its
// first characters, so prose that begins with a command's word runs it.

namespace quillo::lint {
namespace {

// What a command does in place of showing the line, for the rows whose
// effect an author would not guess.
struct Effect {
  CommandHandler handler;
  const char* does;
};
const Effect kEffects[] = {
    {Push, "marks the next line as the place a Pop goes back to"},
    {LOCATE, "moves the message window to the numbers it reads from columns 7-15"},
    {Wait, "restarts the step timer, and the line is never shown"},
    {WaitClick, "waits for a click"},
    {GCLS, "clears the screen"},
    {MainMenu, "opens the title screen"},
    {InputName, "opens the name input"},
    {LoadData, "loads a saved game"},
    {CheckAllEnd, "may start the staff roll"},
    {Readystaff, "starts the staff roll"},
    {menu, "reads the lines after it as a menu's entries, up to a line that begins with }"},
    {MeshMenu, "reads the lines after it as a menu's entries, up to a line that begins with }"},
    {CheckFlg, "reads the lines after it as a branch block, up to a line that begins with }"},
    {CheckFlg2, "reads the lines after it as a branch block, up to a line that begins with }"},
    {MaskPut, "reads the next four lines as its records"},
    {MaskPut2, "reads the next three lines as its records"},
    {SlowMaskPut, "reads the next three lines as its records"},
    {LoopAnime, "reads the lines after it as animation frames"},
    {LoopTilClick, "marks a loop that a later } runs until a click"},
    {StopMusic, "stops the music"},
};

std::string EffectOf(const Command& c, int push_line) {
  if (c.handler == Pop && push_line > 0) {
    return "goes back to the line after the Push on line " + std::to_string(push_line) +
           ", so the lines between play again in a loop";
  }
  if (c.handler == Pop) {
    return "goes back to the last Push; with none above it, it opens a script of no name and the program closes";
  }
  for (const Effect& e : kEffects) {
    if (e.handler == c.handler) return e.does;
  }
  return "does what " + std::string(CommandWord(c)) + " does";
}

// Nothing, or an author's note after two slashes.
bool EndsLine(std::string_view rest) {
  rest = Trimmed(rest);
  return rest.empty() || StartsWith(rest, "//");
}

// Whether what follows a command's word is the rest of a command line:
// nothing, or its arguments in parentheses that end the line.
bool CommandForm(std::string_view rest) {
  if (EndsLine(rest)) return true;
  rest = Trimmed(rest);
  if (First(rest) != '(') return false;
  size_t close = rest.find(')');
  return close == std::string_view::npos || EndsLine(rest.substr(close + 1));
}

}  // namespace

std::optional<std::string> StoryAsCommand(std::string_view line, const Command& c, int push_line) {
  // A jump's label follows its word after a blank; a brace has no word.
  if (c.handler == GOTO || c.handler == LoopBrace) return std::nullopt;
  std::string_view word = LeadingWord(line);
  if (CommandForm(line.substr(word.size()))) return std::nullopt;
  std::string name(CommandWord(c));
  return Quote(line) + " reads as story text but runs " + name + " (the engine compares a line's first " +
         std::to_string(c.compared) + " characters with the command's name): " + name + " " + EffectOf(c, push_line) +
         "; begin the line otherwise to show it";
}

}  // namespace quillo::lint
