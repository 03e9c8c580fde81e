/*
 * Speech goes through one connection that is opened lazily: the first Say connects, and each Say
 * that has a connection cancels pending speech before queueing its own text. The attempt is
 * remembered whether or not it worked, so a failed one is not repeated and Stop then does nothing.
 */
#include "platform/sdl/speech.h"

#include <libspeechd.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace quillo {
namespace {

std::atomic<void (*)()> begin_hook{nullptr};

void OnBegin(size_t, size_t, SPDNotificationType) {
  // Loaded once into a local, so a hook cleared from another thread between the test and the call
  // cannot become a null call.
  if (void (*hook)() = begin_hook.load()) hook();
}

SPDConnection* Connection(void* c) { return static_cast<SPDConnection*>(c); }

}  // namespace

SpeechClient::~SpeechClient() {
  if (connection_) spd_close(Connection(connection_));
}

void SpeechClient::SetBeginHook(void (*hook)()) { begin_hook.store(hook); }

bool SpeechClient::Connect() {
  tried_ = true;
  char* error = nullptr;
  // The address comes from SPEECHD_ADDRESS or the desktop's default; a
  // service not running yet is started, as for any of its clients.
  SPDConnection* c = spd_open2("quillo", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
  std::free(error);
  if (c == nullptr) return false;
  c->callback_begin = OnBegin;
  spd_set_notification_on(c, SPD_BEGIN);
  spd_set_language(c, "ja");
  connection_ = c;
  return true;
}

SpeechClient::Said SpeechClient::Say(std::string_view utf8) {
  if (!tried_ && !Connect()) return Said::kNoService;
  if (!connection_) return Said::kSilent;
  SPDConnection* c = Connection(connection_);
  spd_cancel(c);
  // A string_view need not end in a null byte, which the C call requires.
  std::string text(utf8);
  return spd_say(c, SPD_TEXT, text.c_str()) < 0 ? Said::kSilent : Said::kSaid;
}

void SpeechClient::Stop() {
  if (connection_) spd_cancel(Connection(connection_));
}

}  // namespace quillo
