#pragma once
// The desktop's speech service (speech-dispatcher), reached through its
// client library. The connection is made the first time something is to be
// said; a service that cannot be reached then leaves every later call silent.

#include <string_view>

namespace quillo {

class SpeechClient {
 public:
  SpeechClient() = default;
  SpeechClient(const SpeechClient&) = delete;
  SpeechClient& operator=(const SpeechClient&) = delete;
  ~SpeechClient();

  enum class Said { kSaid, kNoService, kSilent };
  // Says UTF-8 text in Japanese, replacing what is being said. kNoService
  // the one time the connection fails (nothing is said then or later).
  Said Say(std::string_view utf8);
  // Stops what is being said and what waits to be said.
  void Stop();
  bool connected() const { return connection_ != nullptr; }

  // Called on the library's own thread each time the service begins to
  // speak a message (for measuring the time to the first word); null: none.
  static void SetBeginHook(void (*hook)());

 private:
  bool Connect();

  void* connection_ = nullptr;  // the library's SPDConnection
  bool tried_ = false;
};

}  // namespace quillo
