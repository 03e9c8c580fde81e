// The time from a page's Speak to its first spoken word: the window's speech
// client given a page of the demo (Shift-JIS, converted as the window
// converts it) until the speech service reports that it began to speak it
// (its SPD_BEGIN notification). Run against a running service (SPEECHD_ADDRESS),
// as bench/speech_latency.sh starts one:
//   quillo_bench_speech [ROUNDS]

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/codec.h"
#include "platform/sdl/speech.h"

namespace {

using Clock = std::chrono::steady_clock;

std::mutex mutex;
std::condition_variable began_cv;
bool began = false;
Clock::time_point began_at;

void OnBegin() {
  std::lock_guard<std::mutex> lock(mutex);
  began = true;
  began_at = Clock::now();
  began_cv.notify_all();
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  // The demo's first page and a longer one of its first scenario.
  const char* kPages[] = {"クリックで始まります", "「誰だ、そこにいるのは」\n暁の声が、がらんとした廊下に\n響いた。"};
  quillo::SpeechClient speech;
  quillo::SpeechClient::SetBeginHook(OnBegin);
  std::vector<double> ms;
  for (int i = 0; i < rounds; ++i) {
    std::string sjis;
    if (!quillo::Utf8ToSjis(kPages[i % 2], sjis)) return 2;
    {
      std::lock_guard<std::mutex> lock(mutex);
      began = false;
    }
    Clock::time_point start = Clock::now();
    if (speech.Say(quillo::SjisToUtf8(sjis)) != quillo::SpeechClient::Said::kSaid) {
      std::fprintf(stderr, "bench_speech: the speech service could not be reached\n");
      return 1;
    }
    std::unique_lock<std::mutex> lock(mutex);
    if (!began_cv.wait_for(lock, std::chrono::seconds(10), [] { return began; })) {
      std::fprintf(stderr, "bench_speech: no word began within 10 s\n");
      return 1;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(began_at - start).count());
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    speech.Stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::sort(ms.begin(), ms.end());
  std::printf("page to first spoken word over %d rounds: median %.1f ms, fastest %.1f ms, slowest %.1f ms\n", rounds,
              ms[ms.size() / 2], ms.front(), ms.back());
  return 0;
}
