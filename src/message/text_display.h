#pragma once
// The text display: a text page is the story line in LineBuf and the lines
// after it up to and including the next empty line.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/engine.h"
#include "platform/surface.h"
#include "reader/scan.h"

namespace quillo {

// The lines a page reads on its own, which the dispatcher hands over as
// story text: the colour line and the font line (told apart in this order),
// and the marker a text line's hero name stands for.
constexpr char kColourLine[] = "SetFontColor";
constexpr char kColourFormat[] = "SetFontColor(%lx)";
constexpr char kFontLine[] = "SetFont";
constexpr char kFontFormat[] = "SetFont( %d )";
constexpr char kNameMarker[] = "\x81\x97\x81\x97\x81\x97";  // ＠＠＠

// Shows the page that starts with the line in LineBuf and reads the rest of
// it; on return LineBuf holds the empty line that ended it. False when the
// script ended inside the page (the window is then closed).
bool ShowTextPage(Engine& e);

// Space: the page and its window go, or come back.
void ToggleWindowShown(Engine& e);
// Whether the page standing in the window, still waiting for its click, was
// hidden by Space.
bool PageHiddenBySpace(const Engine& e);

// As DrawShadowText, but on `surface` the text stands on a black box as
// wide and high as its cells (the text size) and shadow (the debug texts'
// opaque background); the back buffer gets the text alone.
void DrawShadowTextOnBlack(Engine& e, Surface& surface, int x, int y, std::string_view text, uint32_t colorref,
                           uint32_t shadow_colorref);

// Removes the page and the framed window from the screen (and the
// characters the text speed had still to show).
void ClearText(Engine& e);

// ---- The text speed (a setting, 0 by default: a page appears at once, as
// it always did): at 1 to 10 a framed page's characters appear one after
// another, each cell where the page would have drawn it.

// How long each cell of two bytes waits for the one before it.
constexpr int RevealMillisPerCell(int speed) { return (11 - speed) * 10; }
// Whether a page's characters are still appearing.
bool TextRevealRunning(const Engine& e);
// Its timer's tick (timer 14): the next cell; true when that was the last.
bool TextRevealTick(Engine& e);
// The rest of the page appears at once (a click during it).
void FinishTextReveal(Engine& e);
// Shut-down: its timer stops.
void KillTextRevealTimerAtShutdown(Engine& e);

// A list menu over the message window: the window is drawn unless a page
// already stands in it, and is then marked as on screen.
void ShowWindowForMenu(Engine& e);
// Keeps `text` (cut to 79 bytes) as row `row` (0-4) of the page kept for redraws.
void SetPageLine(Engine& e, int row, std::string_view text);

// The hero's name that replaces "＠＠＠" (cut to its 40-byte field).
void SetHeroName(Engine& e, std::string_view sjis);

// The text colour in the platform order 0xBBGGRR, as a load restores it.
void SetTextColor(Engine& e, uint32_t colorref);
// A load: no page stands in the window any more (TextFlg 0); nothing is drawn.
void ForgetTextPage(Engine& e);

// "SetFontColor(%lx)": RRGGBB, red first.
void SetFontColor(Engine& e, const ScanResult& a);

// The debug overlay of both flag arrays (only in debug mode).
void ShowDebugFlags(Engine& e, Surface& surface);

// A text line with each "＠＠＠" replaced by HeroName, left to right; a
// replaced name is not searched again. At most 127 bytes are kept.
std::string ReplaceNameMarker(std::string_view line, std::string_view hero_name);

// RRGGBB as written in scripts to the platform order 0xBBGGRR.
constexpr uint32_t ColorFromRgb(uint32_t v) {
  return ((v >> 16) & 0xFF) | (((v >> 8) & 0xFF) << 8) | ((v & 0xFF) << 16);
}

}  // namespace quillo
