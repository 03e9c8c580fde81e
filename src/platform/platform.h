#pragma once
// The one boundary between the engine and the machine it runs on. The engine
// reacts to the messages the platform delivers (message.h) and calls only the
// services declared here; two backends implement them: the SDL window and the
// headless runner with its virtual clock.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/message.h"
#include "platform/note.h"
#include "platform/surface.h"

namespace quillo {

// Message box styles and answers, with the old platform's values.
namespace mb {
constexpr uint32_t kOk = 0x00;
constexpr uint32_t kYesNo = 0x04;
constexpr uint32_t kButtonsMask = 0x0F;
constexpr uint32_t kIconStop = 0x10;
constexpr uint32_t kIconQuestion = 0x20;
constexpr uint32_t kIconWarning = 0x30;
constexpr uint32_t kIconInformation = 0x40;
constexpr uint32_t kIconMask = 0xF0;
constexpr int kIdOk = 1;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;
}  // namespace mb

struct CalendarTime {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 4;  // 0 Sunday
};

// The largest file the file service reads; bigger files fail to open.
constexpr size_t kMaxFileBytes = 64u << 20;

class Platform {
 public:
  virtual ~Platform() = default;

  // ---- The window's life
  // Queues a close request behind the messages already waiting.
  virtual void PostClose() = 0;
  // Handles a close request at once, inside the caller. By default the window
  // is destroyed: the destroy message has run when this returns. The caller
  // goes on normally; afterwards no message is delivered.
  virtual void SendClose() = 0;
  // Ends the message loop once the current message has been handled.
  virtual void PostQuit(int code) = 0;
  // False once the window is destroyed; drawing and timer calls then do nothing.
  virtual bool WindowAlive() const = 0;

  // ---- Timers: one per id
  // Starts timer `id`, replacing a running one; the period counts from now and
  // a period under 10 ms counts as 10 ms. At most one tick of an id is ever
  // pending, and ticks missed while a handler ran are dropped. False when the
  // window is gone.
  virtual bool SetTimer(uint32_t id, uint32_t ms) = 0;
  // Stops timer `id`, dropping a tick not yet delivered. False when it was not running.
  virtual bool KillTimer(uint32_t id) = 0;

  // ---- Dialogs
  // A modal message box; text and caption are Shift-JIS, "\n" breaks lines.
  // While it is open, paint and timer messages still reach the window
  // procedure and input does not. Returns mb::kIdOk, kIdYes or kIdNo.
  virtual int MessageBox(std::string_view text, std::string_view caption, uint32_t style) = 0;

  // ---- Clock
  // Milliseconds since the program started, wrapping at 2^32.
  virtual uint32_t TickCount() = 0;
  // Calendar time in whole seconds since 1970-01-01 00:00 UTC.
  virtual int64_t CalendarSeconds() = 0;
  virtual CalendarTime LocalTime() = 0;

  // ---- Files. Names use `\` or `/` between folders and match every
  // component in any letter case; relative names start at the game folder.
  // Reads a whole file (at most kMaxFileBytes). `mode` is the mode the
  // engine would have opened it with; it does not change what is read.
  virtual bool ReadFile(std::string_view name, std::string_view mode, std::vector<uint8_t>& out) = 0;
  // Creates or replaces a file with exactly these bytes, atomically: readers
  // see the old file or the whole new one, never a part.
  virtual bool ReplaceFile(std::string_view name, const void* data, size_t size) = 0;
  virtual std::optional<uint64_t> FileSize(std::string_view name) = 0;

  // ---- The window surface: 640x480 XRGB, drawn by the engine
  virtual Surface& WindowSurface() = 0;
  // Adds a rectangle (or, with null, the whole client area) to the update
  // region; a paint message follows once the queue is empty.
  virtual void Invalidate(const Rect* rect) = 0;
  // Shows the window surface now (the backend also does this after each message).
  virtual void Present() = 0;

  // ---- Notes: what the engine did, for the trace and for authors
  // (NotImplemented, Refused, Page, ...).
  virtual void Note(std::string_view call, NoteFields fields) = 0;
};

}  // namespace quillo
