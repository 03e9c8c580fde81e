#pragma once
// The desktop's own folder chooser, through the file chooser portal
// (org.freedesktop.portal.FileChooser's OpenFile with "directory" on the
// session bus, as GTK and Qt programs ask it). The request runs while the
// window goes on drawing: Poll() is called once a frame until it answers.

#include <memory>
#include <optional>
#include <string>

namespace quillo {

class FolderPortal {
 public:
  struct Answer {
    enum class Kind : uint8_t { kChosen, kCancelled, kNoPortal };
    Kind kind = Kind::kNoPortal;
    std::string folder;  // kChosen: the folder's path
  };

  FolderPortal();
  ~FolderPortal();
  FolderPortal(const FolderPortal&) = delete;
  FolderPortal& operator=(const FolderPortal&) = delete;

  // Asks the portal for a folder, over the window `parent` ("x11:XID", or
  // empty); false when there is no session bus to ask on (then the answer
  // is kNoPortal at once).
  bool Ask(const std::string& parent, const std::string& title);
  // Whether a request is out.
  bool asking() const;
  // The answer, once it has come (a portal that is not there, or fails,
  // answers kNoPortal).
  std::optional<Answer> Poll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quillo
