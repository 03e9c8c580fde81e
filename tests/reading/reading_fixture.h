#pragma once
// A small story for the reading tests: pages that wait for their clicks in
// a message window, and the read marks one run leaves for the next.

#include <optional>
#include <string>
#include <vector>

#include "support/framed_story.h"
#include "support/harness.h"

namespace quillo::test {

// Starts a script of a message window and then `lines` (UTF-8), with the
// read marks file `marks` (when given) beside it.
inline void PlayStory(Harness& h, const std::vector<std::string>& lines,
                      const std::optional<std::string>& marks = std::nullopt) {
  h.files.Put("quill.plt", FramedScript(lines));
  if (marks) h.files.Put("quillo-read.dat", *marks);
  h.Start();
}

// Runs until the script waits for the player.
inline void UntilWaiting(Harness& h) { h.Steps(1000); }

// Clicks through `pages` waits, then closes the window: the read marks
// file it leaves.
inline std::optional<std::string> ReadAndClose(Harness& h, int pages) {
  UntilWaiting(h);
  for (int i = 0; i < pages; ++i) {
    h.Click(320, 240);
    UntilWaiting(h);
  }
  h.platform.SendClose();
  return h.files.Get("quillo-read.dat");
}

// The pages of a story, each a line of text and its wait.
inline std::vector<std::string> Pages(const std::vector<std::string>& texts) {
  std::vector<std::string> lines;
  for (const std::string& t : texts) {
    lines.push_back(t);
    lines.push_back("");
    lines.push_back("WaitClick");
  }
  return lines;
}

}  // namespace quillo::test
