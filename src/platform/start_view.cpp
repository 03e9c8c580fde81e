/*
 * Runs two pages, the entry list and the built-in folder chooser, on one shared selected_ index. A
 * folder picked on either page, or outside the screen, passes through Check, which returns a
 * kStart outcome or leaves a reason to show. Open rebuilds the chooser's rows and their paths as
 * two parallel vectors, so a row added to one needs its path added to the other.
 */
#include "platform/start_view.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/file_store.h"

namespace quillo {

namespace fs = std::filesystem;

bool HoldsGame(const std::string& folder) {
  if (folder.empty()) return false;
  DiskFileStore files(folder);
  std::string host = files.Resolve("quill.plt");
  return !host.empty() && files.IsRegularFile(host);
}

std::string FindDemoGame(const std::string& exe, const std::string& build_tree, const std::string& build_demo) {
  if (exe.empty()) return {};
  fs::path program = fs::path(exe).lexically_normal();
  if (!build_tree.empty() && !build_demo.empty()) {
    fs::path tree = fs::path(build_tree).lexically_normal();
    // Compares whole path components, so a program in /work/build2 does not count as lying in
    // /work/build. Reaching tree.end() means that every component of the build tree leads the
    // program's path.
    auto [end, at] = std::mismatch(tree.begin(), tree.end(), program.begin(), program.end());
    if (end == tree.end() && HoldsGame(build_demo)) return build_demo;
  }
  // For /usr/bin/quillo this gives /usr/share/games/quillo/demo.
  fs::path installed = (program.parent_path() / ".." / "share" / "games" / "quillo" / "demo").lexically_normal();
  return HoldsGame(installed.string()) ? installed.string() : std::string();
}

std::string ExecutablePath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

StartView::StartView(std::vector<StartEntry> games, const std::string& demo, std::string browse_from,
                     std::optional<Surface> demo_picture)
    : entries_(std::move(games)), browse_folder_(std::move(browse_from)) {
  if (!demo.empty()) {
    entries_.push_back(StartEntry{StartEntry::Kind::kDemo, kDemoGameName, demo, std::move(demo_picture)});
  }
  // Added last and without condition: the list page thus has at least one row, and Back from the
  // chooser selects the last entry to land on this one.
  entries_.push_back(StartEntry{StartEntry::Kind::kOpen, kOpenFolderName, "", std::nullopt});
}

int StartView::rows() const { return static_cast<int>(page_ == Page::kList ? entries_.size() : browse_rows_.size()); }

void StartView::Select(int row) {
  if (row >= 0 && row < rows()) selected_ = row;
}

StartView::Outcome StartView::Press(Key key) {
  switch (key) {
    case Key::kUp: selected_ = std::max(0, selected_ - 1); break;
    case Key::kDown: selected_ = std::min(rows() - 1, selected_ + 1); break;
    case Key::kEnter: return Enter();
    case Key::kParent:
      if (page_ == Page::kBrowse) Parent();
      break;
    case Key::kBack:
      if (page_ == Page::kList) return Outcome{Outcome::Kind::kQuit, {}};
      page_ = Page::kList;
      selected_ = static_cast<int>(entries_.size()) - 1;
      break;
  }
  return {};
}

StartView::Outcome StartView::Enter() {
  if (selected_ < 0 || selected_ >= rows()) return {};
  if (page_ == Page::kList) {
    const StartEntry& entry = entries_[static_cast<size_t>(selected_)];
    if (entry.kind == StartEntry::Kind::kOpen) return Outcome{Outcome::Kind::kChooseFolder, {}};
    return Check(entry.folder);
  }
  const std::string& path = browse_paths_[static_cast<size_t>(selected_)];
  if (path.empty()) return Check(browse_folder_);
  Open(path);
  return {};
}

StartView::Outcome StartView::Chosen(const std::string& folder) { return Check(folder); }

StartView::Outcome StartView::Check(const std::string& folder) {
  if (HoldsGame(folder)) {
    reason_.clear();
    return Outcome{Outcome::Kind::kStart, folder};
  }
  reason_ = folder + " holds no quill.plt, so there is no game to play there: choose another folder";
  return {};
}

void StartView::Browse() { Open(browse_folder_.empty() ? std::string("/") : browse_folder_); }

void StartView::Parent() {
  fs::path here(browse_folder_);
  if (here.has_parent_path() && here.parent_path() != here) Open(here.parent_path().string());
}

// Lists `folder` for the chooser: the folders in it by name, hidden ones
// left out; one that cannot be read lists none.
void StartView::Open(const std::string& folder) {
  page_ = Page::kBrowse;
  // From Enter, `folder` refers to an element of browse_paths_, which is replaced below, so it
  // must not be read after this line.
  browse_folder_ = fs::path(folder).lexically_normal().string();
  // Normalising keeps a trailing slash, and the parent of "/games/" is "/games", so the row for
  // the folder above would open the same folder again. The root keeps its only slash.
  if (browse_folder_.size() > 1 && browse_folder_.back() == '/') browse_folder_.pop_back();
  browse_rows_ = {kOpenThisFolder};
  browse_paths_ = {""};
  fs::path here(browse_folder_);
  // The root is its own parent, so it gets no row for a folder above.
  if (here.has_parent_path() && here.parent_path() != here) {
    browse_rows_.push_back(kFolderUp);
    browse_paths_.push_back(here.parent_path().string());
  }
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(here, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // Kept apart from `ec`, which ends the whole loop: an entry whose type cannot be read is
    // merely skipped.
    std::error_code kind;
    if (name.empty() || name[0] == '.' || !it->is_directory(kind)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    browse_rows_.push_back(name + "/");
    browse_paths_.push_back((here / name).string());
  }
  selected_ = 0;
}

}  // namespace quillo
