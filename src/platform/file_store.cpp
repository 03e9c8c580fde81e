#include "platform/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/codec.h"

namespace quillo {

std::string FoldCase(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

namespace {

std::vector<std::string> SplitComponents(std::string_view normalized) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= normalized.size()) {
    size_t end = normalized.find('/', start);
    if (end == std::string_view::npos) end = normalized.size();
    if (end > start) parts.emplace_back(normalized.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

std::string NormalizeName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    auto lead = static_cast<unsigned char>(name[i]);
    if (SjisCharLength(lead) == 2 && i + 1 < name.size() && IsSjisTrail(static_cast<unsigned char>(name[i + 1]))) {
      // A two-byte character is one letter of a name: its second byte may
      // be 0x5C (表, ソ, 能), which is no separator there.
      out += name.substr(i, 2);
      ++i;
      continue;
    }
    char d = name[i] == '\\' ? '/' : name[i];
    if (d == '/' && !out.empty() && out.back() == '/') continue;
    out += d;
  }
  while (out.size() >= 2 && out[0] == '.' && out[1] == '/') out.erase(0, 2);
  return out;
}

std::optional<PlacedName> PlaceName(std::string_view name, const std::vector<std::string>& folders) {
  std::string normalized = NormalizeName(name);
  PlacedName placed;
  for (const std::string& folder : folders) {
    bool within = normalized.compare(0, folder.size(), folder) == 0 || normalized + "/" == folder;
    if (folder.size() > placed.folder.size() && within) placed.folder = folder;
  }
  std::string_view rest = std::string_view(normalized).substr(std::min(placed.folder.size(), normalized.size()));
  if (!rest.empty() && rest[0] == '/') return std::nullopt;  // absolute, outside every folder
  for (std::string& part : SplitComponents(rest)) {
    if (part == ".") continue;
    if (part == "..") {
      if (placed.parts.empty()) return std::nullopt;  // above the folder it starts in
      placed.parts.pop_back();
      continue;
    }
    placed.parts.push_back(std::move(part));
  }
  return placed;
}

void FileStore::SetPlayerFolders(const std::vector<std::string>& prefixes) {
  player_folders_.clear();
  for (const std::string& prefix : prefixes) {
    std::string folder = NormalizeName(prefix);
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos) continue;  // a prefix of file names in the game folder
    folder.resize(slash + 1);
    if (folder == "./") continue;
    player_folders_.push_back(std::move(folder));
  }
}

// ---- disk

const DiskFileStore::Listing& DiskFileStore::ListFolder(const std::string& folder, bool rescan) {
  auto it = folders_.find(folder);
  if (it != folders_.end() && !rescan) return it->second;
  Listing listing;
  std::error_code ec;
  std::filesystem::directory_iterator dir(folder.empty() ? "." : folder, ec);
  for (; !ec && dir != std::filesystem::directory_iterator(); dir.increment(ec)) {
    std::string name = dir->path().filename().string();
    listing[FoldCase(name)].push_back(std::move(name));
  }
  for (auto& [key, names] : listing) std::sort(names.begin(), names.end());
  auto& slot = folders_[folder];
  slot = std::move(listing);
  return slot;
}

namespace {

// The entry of a listing that stands for `part`: its exact bytes, else the
// first of those that differ only in letter case.
const std::string* PickEntry(const std::unordered_map<std::string, std::vector<std::string>>& listing,
                             const std::string& part) {
  auto found = listing.find(FoldCase(part));
  if (found == listing.end()) return nullptr;
  for (const std::string& n : found->second) {
    if (n == part) return &n;
  }
  return &found->second.front();
}

// A Shift-JIS name in UTF-8, as a copy of the game's folder names its files;
// empty when the name is ASCII alone or no valid Shift-JIS.
std::string Utf8Spelling(const std::string& part) {
  if (std::none_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) return {};
  std::string utf8 = SjisToUtf8(part);
  if (utf8.find("\xEF\xBF\xBD") != std::string::npos) return {};  // not Shift-JIS
  return utf8;
}

}  // namespace

std::string DiskFileStore::Resolve(std::string_view name) {
  std::vector<std::string> folders = player_folders_;
  std::string game = Root();
  if (!game.empty() && game[0] == '/') folders.push_back(game.back() == '/' ? game : game + "/");
  std::optional<PlacedName> placed = PlaceName(name, folders);
  if (!placed) return {};
  std::string path = !placed->folder.empty() && placed->folder[0] == '/' ? "/" : root_;
  bool matching = true;
  auto step = [&](const std::string& part) {
    if (!matching || part == "." || part == "..") {
      path = Join(path, part);  // only in a folder the player named
      return;
    }
    auto pick = [&](const Listing& listing) -> const std::string* {
      if (const std::string* match = PickEntry(listing, part)) return match;
      std::string utf8 = Utf8Spelling(part);
      return utf8.empty() ? nullptr : PickEntry(listing, utf8);
    };
    const std::string* match = pick(ListFolder(path, false));
    if (!match) match = pick(ListFolder(path, true));  // the folder may have changed
    if (match) {
      path = Join(path, *match);
    } else {
      matching = false;
      path = Join(path, part);
    }
  };
  for (const std::string& part : SplitComponents(placed->folder)) step(part);
  for (const std::string& part : placed->parts) step(part);
  return path;
}

namespace {

// How the file service opens every file it reads: without blocking, so that
// a named pipe, a terminal or a device never holds the program in `open`,
// and only when it is a regular file; anything else is refused as a file
// that cannot be opened. Returns the descriptor, or -1.
int OpenRegularFile(const std::string& host) {
  if (host.empty()) return -1;
  int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads up to `most` bytes from the descriptor; with `whole`, a file longer
// than `most` is an error instead.
bool ReadOpened(int fd, std::vector<uint8_t>& out, size_t most, bool whole) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    auto size = static_cast<uint64_t>(st.st_size);
    if (whole && size > most) return false;
    out.reserve(static_cast<size_t>(std::min<uint64_t>(size, most)));
  }
  uint8_t buf[65536];
  for (;;) {
    size_t room = whole ? sizeof buf : std::min(sizeof buf, most - out.size());
    if (room == 0) return true;  // the first `most` bytes are read
    ssize_t n = ::read(fd, buf, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (whole && out.size() + static_cast<size_t>(n) > most) return false;  // it grew while being read
    out.insert(out.end(), buf, buf + n);
  }
}

bool ReadRegularFile(const std::string& host, std::vector<uint8_t>& out, size_t most, bool whole) {
  out.clear();
  int fd = OpenRegularFile(host);
  if (fd < 0) return false;
  bool ok = ReadOpened(fd, out, most, whole);
  ::close(fd);
  if (!ok) out.clear();
  return ok;
}

// The permission bits a new file gets: 0666 less the process's umask, read
// without changing it (setting it to read it back would race other threads).
mode_t NewFileMode() {
  mode_t mask = 022;
  if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      unsigned value = 0;
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value & 0777);
        break;
      }
    }
    std::fclose(f);
  }
  return 0666 & ~mask;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool ReplacedWhole(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

int CreateReplacement(const std::string& path, std::string& temp) {
  temp = path + ".tmp-XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat old {};
  mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 0777) : NewFileMode();
  if (::fchmod(fd, mode) != 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    return -1;
  }
  return fd;
}

bool PutReplacementInPlace(const std::string& temp, const std::string& path, bool ok) {
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  std::string folder = std::filesystem::path(path).parent_path().string();
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool WriteNamedFile(const std::string& path, const void* data, size_t size) {
  if (path.empty()) return false;
  if (ReplacedWhole(path)) {
    std::string temp;
    int fd = CreateReplacement(path, temp);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    return PutReplacementInPlace(temp, path, ok);
  }
  // A named pipe without a reader is refused rather than waited for.
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = ::fcntl(fd, F_GETFL);
  bool ok = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 && WriteAll(fd, data, size);
  if (::close(fd) != 0) ok = false;
  return ok;
}

bool DiskFileStore::Read(const std::string& host, std::vector<uint8_t>& out, size_t limit) {
  return ReadRegularFile(host, out, limit, true);
}

bool DiskFileStore::ReadStart(const std::string& host, std::vector<uint8_t>& out, size_t most) {
  return ReadRegularFile(host, out, most, false);
}

bool DiskFileStore::IsRegularFile(const std::string& host) {
  int fd = OpenRegularFile(host);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

namespace {

// The temporary files a replacement of `host` makes are named `host` +
// ".tmp-" and six characters (mkostemp's).
constexpr char kTempInfix[] = ".tmp-";
constexpr size_t kTempUnique = 6;

// Removes the temporaries of `host` that a run stopped in the middle of a
// replacement (killed, or the machine lost its power) left in the folder:
// regular files only, so a link planted at such a name stays as it is.
void RemoveStaleTemporaries(const std::string& host) {
  std::filesystem::path hp(host);
  std::string stem = hp.filename().string() + kTempInfix;
  std::string folder = hp.parent_path().string();
  std::error_code ec;
  std::filesystem::directory_iterator dir(folder.empty() ? "." : folder, ec);
  for (; !ec && dir != std::filesystem::directory_iterator(); dir.increment(ec)) {
    std::string name = dir->path().filename().string();
    struct stat st {};
    if (name.size() == stem.size() + kTempUnique && name.compare(0, stem.size(), stem) == 0 &&
        ::lstat(dir->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      ::unlink(dir->path().c_str());
    }
  }
}

}  // namespace

// The new bytes go to a temporary file of a unique name in the same folder,
// created exclusively (so a link or a stale file planted at that name is
// never followed or reused), with the permission bits of the file it
// replaces; it is flushed to the disk and then renamed over the old file.
// The first replacement of a file in a run that holds the game folder's
// lock first clears the temporaries an earlier run left of it: no other copy
// plays the folder then, and within a run every failed replacement removes
// its own.
ReplaceResult DiskFileStore::Replace(const std::string& host, const void* data, size_t size) {
  if (host.empty()) return ReplaceResult::kNotCreated;
  if (sweep_ && swept_.insert(host).second) RemoveStaleTemporaries(host);
  std::string temp = host + kTempInfix + std::string(kTempUnique, 'X');
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return ReplaceResult::kNotCreated;
  struct stat old {};
  mode_t mode = ::stat(host.c_str(), &old) == 0 ? (old.st_mode & 0777) : NewFileMode();
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, data, size) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), host.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    return ReplaceResult::kNotWritten;
  }
  // The rename itself reaches the disk with the folder.
  std::string folder = std::filesystem::path(host).parent_path().string();
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  Remember(host);
  return ReplaceResult::kReplaced;
}

// Keeps the cached listing of a folder in step with a file written into it.
void DiskFileStore::Remember(const std::string& host) {
  std::filesystem::path hp(host);
  std::string folder = hp.parent_path().string();
  auto it = folders_.find(folder);
  if (it != folders_.end()) {
    std::string leaf = hp.filename().string();
    auto& names = it->second[FoldCase(leaf)];
    if (std::find(names.begin(), names.end(), leaf) == names.end()) {
      names.push_back(leaf);
      std::sort(names.begin(), names.end());
    }
  }
}

bool DiskFileStore::Append(const std::string& host, const void* data, size_t size) {
  if (host.empty()) return false;
  // As for reading: never blocks in open, and writes only to a regular file.
  int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && WriteAll(fd, data, size);
  if (::close(fd) != 0) ok = false;
  Remember(host);
  return ok;
}

bool DiskFileStore::MakeFolder(const std::string& host) {
  if (host.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(host, ec);
  return std::filesystem::is_directory(host, ec);
}

bool DiskFileStore::RemoveFile(const std::string& host) {
  if (host.empty()) return false;
  return ::unlink(host.c_str()) == 0 || errno == ENOENT;
}

std::string DiskFileStore::Root() const {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(root_.empty() ? "." : root_, ec);
  if (ec) return root_.empty() ? "." : root_;
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::optional<uint64_t> DiskFileStore::Size(const std::string& host) {
  std::error_code ec;
  if (host.empty() || !std::filesystem::is_regular_file(host, ec)) return std::nullopt;
  uint64_t n = std::filesystem::file_size(host, ec);
  if (ec) return std::nullopt;
  return n;
}

// ---- memory

std::string MemoryFileStore::Key(std::string_view name) { return FoldCase(NormalizeName(name)); }

void MemoryFileStore::Put(std::string_view name, std::string_view bytes) {
  files_[Key(name)] = File{NormalizeName(name), std::string(bytes)};
}

std::optional<std::string> MemoryFileStore::Get(std::string_view name) const {
  auto it = files_.find(Key(name));
  if (it == files_.end()) return std::nullopt;
  return it->second.bytes;
}

void MemoryFileStore::Remove(std::string_view name) { files_.erase(Key(name)); }

bool MemoryFileStore::RemoveFile(const std::string& host) {
  if (host.empty()) return false;
  files_.erase(Key(host));
  return true;
}

std::string MemoryFileStore::Resolve(std::string_view name) {
  std::optional<PlacedName> placed = PlaceName(name, player_folders_);
  if (!placed) return {};
  std::string joined = placed->folder;
  for (const std::string& part : placed->parts) joined = Join(joined, part);
  auto it = files_.find(Key(joined));
  return it == files_.end() ? joined : it->second.name;
}

bool MemoryFileStore::Read(const std::string& host, std::vector<uint8_t>& out, size_t limit) {
  out.clear();
  auto it = files_.find(Key(host));
  if (it == files_.end() || it->second.bytes.size() > limit) return false;
  out.assign(it->second.bytes.begin(), it->second.bytes.end());
  return true;
}

bool MemoryFileStore::ReadStart(const std::string& host, std::vector<uint8_t>& out, size_t most) {
  out.clear();
  auto it = files_.find(Key(host));
  if (it == files_.end()) return false;
  const std::string& bytes = it->second.bytes;
  out.assign(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(std::min(most, bytes.size())));
  return true;
}

bool MemoryFileStore::IsRegularFile(const std::string& host) { return files_.count(Key(host)) != 0; }

ReplaceResult MemoryFileStore::Replace(const std::string& host, const void* data, size_t size) {
  if (host.empty()) return ReplaceResult::kNotCreated;
  if (auto fail = fail_writes_.find(Key(host)); fail != fail_writes_.end()) return fail->second;
  files_[Key(host)] = File{host, std::string(static_cast<const char*>(data), size)};
  return ReplaceResult::kReplaced;
}

bool MemoryFileStore::Append(const std::string& host, const void* data, size_t size) {
  if (host.empty() || fail_writes_.count(Key(host))) return false;
  File& f = files_[Key(host)];
  if (f.name.empty()) f.name = host;
  f.bytes.append(static_cast<const char*>(data), size);
  return true;
}

std::optional<uint64_t> MemoryFileStore::Size(const std::string& host) {
  auto it = files_.find(Key(host));
  if (it == files_.end()) return std::nullopt;
  return it->second.bytes.size();
}

}  // namespace quillo
