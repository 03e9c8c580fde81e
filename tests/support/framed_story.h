#pragma once
// A small story in a framed message window, for the tests of what happens
// around its pages (the text history, going back, the read marks).

#include <string>
#include <vector>

#include "support/harness.h"

namespace quillo::test {

// The script: a framed window, then `lines` (UTF-8), then "end".
inline std::string FramedScript(const std::vector<std::string>& lines) {
  std::string text;
  for (const char* l : {"SetMode( PLAY )", "DrawSw( 0 )", "MesWindowCreate( w )",
                        "MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 2 , 4 , 1 )"}) {
    text += std::string(l) + "\r\n";
  }
  for (const std::string& l : lines) text += Sjis(l) + "\r\n";
  return text + "end\r\n";
}

// Plays `lines` as a scenario in a framed window, until the script waits.
inline void PlayFramed(Harness& h, const std::vector<std::string>& lines) {
  h.files.Put("quill.plt", FramedScript(lines));
  h.Start();
  h.Steps(1000);
}

// A page and its click wait, `n` times: "page 1", "page 2", ...
inline std::vector<std::string> NumberedPages(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) {
    lines.push_back("page " + std::to_string(i));
    lines.push_back("");
    lines.push_back("WaitClick");
  }
  return lines;
}

// Clicks `clicks` times, each time until the script waits again.
inline void ClickThrough(Harness& h, int clicks) {
  for (int i = 0; i < clicks; ++i) {
    h.Click(320, 200);
    h.Steps(1000);
  }
}

}  // namespace quillo::test
