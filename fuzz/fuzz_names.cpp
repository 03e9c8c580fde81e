// Resolves any byte string as a file name from a game (a script's picture,
// a voice, a save slot) against a small game folder on disk, made once in a
// temporary folder: `\` or `/` between folders, every component in any
// letter case, and a Shift-JIS component as the UTF-8 name a copied folder
// gives it. The first byte chooses the form: odd, the rest is the name as it
// stands; even, the rest respells one of the folder's files (its letters'
// case, its separators, doubled separators and "./" before it; a file named
// in UTF-8 is spelt in Shift-JIS, as a script names it). A respelt file
// resolves to that file, exactly spelt; a name that is absolute outside the
// folder, or whose ".." climbs above it, resolves to nothing; every other
// name resolves below the folder, with no "." or ".." left after it; and a
// resolved name resolves to itself.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/file_store.h"

namespace {

namespace fs = std::filesystem;

// No two of these differ only in letter case, but for the last two, where
// the exact spelling wins.
const char* const kFiles[] = {
    "quill.plt",    "trap/HALL.BMP", "trap/v001.SAY",   "cursor/MOUSE_1.BMP", "Dream/Field/Deep.Wav",
    "savedata.000", "背景.BMP",      "立ち絵/廊下.bmp", "trap/夜/月.Wav",     "ソフト/表紙.BMP",
    "Same.txt",     "same.txt"};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

struct Folder {
  std::string root;
  std::string spelling[kFileCount];  // each file as a script names it: Shift-JIS
  Folder() {
    for (size_t i = 0; i < kFileCount; ++i) {
      if (!quillo::Utf8ToSjis(kFiles[i], spelling[i])) std::abort();
    }
    char pattern[] = "/tmp/quillo-fuzz-names.XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    root = pattern;
    for (const char* f : kFiles) {
      fs::path p = fs::path(root) / f;
      fs::create_directories(p.parent_path());
      std::ofstream(p) << f;
    }
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const Folder& TheFolder() {
  static const Folder folder;
  return folder;
}

// The components of a normalized name.
std::vector<std::string> Components(const std::string& normalized) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= normalized.size()) {
    size_t end = normalized.find('/', start);
    if (end == std::string::npos) end = normalized.size();
    if (end > start) parts.push_back(normalized.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Whether a `\\` is left that is not the second byte of a Shift-JIS character.
bool StraySeparator(const std::string& host) {
  for (size_t i = 0; i < host.size(); ++i) {
    auto b = static_cast<unsigned char>(host[i]);
    if (quillo::SjisCharLength(b) == 2 && i + 1 < host.size() &&
        quillo::IsSjisTrail(static_cast<unsigned char>(host[i + 1]))) {
      ++i;
    } else if (b == '\\') {
      return true;
    }
  }
  return false;
}

// Whether a normalized name lies outside the folder `root`: absolute
// elsewhere, or a ".." above the folder.
bool Outside(const std::string& normalized, const std::string& root) {
  std::string rest = normalized;
  if (rest.compare(0, root.size() + 1, root + "/") == 0 || rest == root) {
    rest = rest.substr(std::min(rest.size(), root.size() + 1));
  } else if (!rest.empty() && rest[0] == '/') {
    return true;
  }
  int depth = 0;
  for (const std::string& part : Components(rest)) {
    if (part == "..") {
      if (depth-- == 0) return true;
    } else if (part != ".") {
      ++depth;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string& root = TheFolder().root;
  quillo::DiskFileStore store(root);
  std::string name;
  size_t chosen = kFileCount;
  if (data[0] & 1) {
    name.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  } else {
    chosen = (data[0] >> 1) % kFileCount;
    // Each byte after the first spells one letter of the file's name.
    size_t at = 1;
    auto bits = [&] { return at < size ? data[at++] : 0; };
    uint8_t b = bits();
    for (int i = 0; i < (b & 3); ++i) name += b & 4 ? ".\\" : "./";
    bool trail = false;  // the byte is the second of a Shift-JIS character
    for (char ch : TheFolder().spelling[chosen]) {
      b = bits();
      if (trail || quillo::SjisCharLength(static_cast<unsigned char>(ch)) == 2) {
        name += ch;  // a two-byte character stays as it is
        trail = !trail;
      } else if (ch == '/') {
        name += b & 1 ? "\\" : "/";
        if (b & 2) name += b & 4 ? "\\" : "/";
      } else {
        if (b & 1 && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        if (b & 1 && ch >= 'A' && ch <= 'Z' && (b & 2)) ch = static_cast<char>(ch - 'A' + 'a');
        name += ch;
      }
    }
  }
  std::string host = store.Resolve(name);
  if (StraySeparator(host)) __builtin_trap();  // every separator becomes `/`
  if (chosen < kFileCount) {
    std::string want = root + "/" + kFiles[chosen];
    bool pair = chosen >= kFileCount - 2;
    bool exact = name == kFiles[chosen] || quillo::NormalizeName(name) == kFiles[chosen];
    if (pair ? (host != root + "/Same.txt" && host != root + "/same.txt") || (exact && host != want) : host != want) {
      __builtin_trap();
    }
  }
  std::string normalized = quillo::NormalizeName(name);
  if (Outside(normalized, root)) {
    if (!host.empty()) __builtin_trap();  // nothing outside the folder is named
  } else {
    if (host.compare(0, root.size(), root) != 0) __builtin_trap();
    if (host.size() > root.size() && host[root.size()] != '/') __builtin_trap();
    for (const std::string& part : Components(host.substr(root.size()))) {
      if (part == "." || part == "..") __builtin_trap();
    }
  }
  std::error_code ec;
  if (host.find('\0') == std::string::npos && fs::exists(host, ec) && store.Resolve(host) != host) __builtin_trap();
  return 0;
}
