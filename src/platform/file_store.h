#pragma once
// Where the platform's file service finds its files: the disk below the
// current folder, or (for tests and fuzzing) a set of files in memory. Both
// resolve names the way the old platform did: `\` or `/` between folders and
// every component matched in any letter case.
//
// A name from the game's data (a script, a save, the configuration) stays
// inside the game's own folders: the game folder, and the folders the player
// named on the command line (the folder prefix of the saves and logs, the
// voice folder), which may lie anywhere. An absolute name, or one whose ".."
// climbs above the folder it starts in, resolves to nothing: a file that
// cannot be opened. The confinement is lexical: a link the game's author put
// inside the folder is followed as the system follows it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/platform.h"

namespace quillo {

class FileStore {
 public:
  virtual ~FileStore() = default;
  // The host path `name` stands for: the existing file matched component by
  // component, each in its exact bytes, else in any letter case (the first
  // by name), else converted from Shift-JIS to UTF-8, exactly or in any case
  // of its ASCII letters; or, where no file matches, the rest of the name as
  // written, with `/` separators. Empty for a name outside the game's
  // folders, which no call opens, creates or measures.
  virtual std::string Resolve(std::string_view name) = 0;
  // The folder prefixes the player gave on the command line: a name that
  // starts with one resolves inside its folder (the prefix up to its last
  // separator), wherever that lies.
  void SetPlayerFolders(const std::vector<std::string>& prefixes);
  // Reads a whole regular file of at most `limit` bytes. Every reader opens
  // files the same way: without blocking, and only regular files (a named
  // pipe or a device is refused as a file that cannot be opened).
  virtual bool Read(const std::string& host, std::vector<uint8_t>& out, size_t limit) = 0;
  // Reads the first `most` bytes of a regular file (all of a shorter one),
  // whatever its length: how a record of a fixed size is read.
  virtual bool ReadStart(const std::string& host, std::vector<uint8_t>& out, size_t most) = 0;
  // Whether the name is a regular file the service would open, for readers
  // that must hand a path to a library.
  virtual bool IsRegularFile(const std::string& host) = 0;
  // Atomic: the file holds either its old bytes or all of the new ones.
  virtual ReplaceResult Replace(const std::string& host, const void* data, size_t size) = 0;
  virtual std::optional<uint64_t> Size(const std::string& host) = 0;
  // Adds bytes at the end of a file, creating it.
  virtual bool Append(const std::string& host, const void* data, size_t size) = 0;
  // Makes a folder, and the folders above it that are missing; true when it stands.
  virtual bool MakeFolder(const std::string& host) = 0;
  // Removes a file; true when none stands at the name afterwards.
  virtual bool RemoveFile(const std::string& host) = 0;
  // The folder relative names start at, as the host names it.
  virtual std::string Root() const = 0;

 protected:
  // The folders names may start in besides the game folder, normalized and
  // ending in `/`.
  std::vector<std::string> player_folders_;
};

class DiskFileStore final : public FileStore {
 public:
  // Relative names start at `root` (empty: the current folder).
  explicit DiskFileStore(std::string root = {}) : root_(std::move(root)) {}
  // Whether the first replacement of a file in this run first removes the
  // temporaries an earlier run left of it: only for a run that holds the
  // game folder's lock, so another copy's temporaries are never taken.
  void SweepStaleTemporaries(bool on) { sweep_ = on; }
  std::string Resolve(std::string_view name) override;
  bool Read(const std::string& host, std::vector<uint8_t>& out, size_t limit) override;
  bool ReadStart(const std::string& host, std::vector<uint8_t>& out, size_t most) override;
  bool IsRegularFile(const std::string& host) override;
  ReplaceResult Replace(const std::string& host, const void* data, size_t size) override;
  std::optional<uint64_t> Size(const std::string& host) override;
  bool Append(const std::string& host, const void* data, size_t size) override;
  bool MakeFolder(const std::string& host) override;
  bool RemoveFile(const std::string& host) override;
  std::string Root() const override;

 private:
  void Remember(const std::string& host);
  // Folder listing: lower-cased name -> names as on disk, sorted.
  using Listing = std::unordered_map<std::string, std::vector<std::string>>;
  const Listing& ListFolder(const std::string& folder, bool rescan);
  std::unordered_map<std::string, Listing> folders_;
  // The files replaced in this run, their stale temporaries cleared.
  std::unordered_set<std::string> swept_;
  bool sweep_ = false;
  std::string root_;
};

class MemoryFileStore final : public FileStore {
 public:
  void Put(std::string_view name, std::string_view bytes);
  // The bytes of a file, or nothing when it does not exist.
  std::optional<std::string> Get(std::string_view name) const;
  void Remove(std::string_view name);
  // Makes writes to `name` fail (a full disk, a read-only folder), the way `how` says.
  void FailWrites(std::string_view name, ReplaceResult how = ReplaceResult::kNotWritten) {
    fail_writes_[Key(name)] = how;
  }

  std::string Resolve(std::string_view name) override;
  bool Read(const std::string& host, std::vector<uint8_t>& out, size_t limit) override;
  bool ReadStart(const std::string& host, std::vector<uint8_t>& out, size_t most) override;
  bool IsRegularFile(const std::string& host) override;
  ReplaceResult Replace(const std::string& host, const void* data, size_t size) override;
  std::optional<uint64_t> Size(const std::string& host) override;
  bool Append(const std::string& host, const void* data, size_t size) override;
  bool MakeFolder(const std::string& host) override { return !host.empty(); }
  bool RemoveFile(const std::string& host) override;
  std::string Root() const override { return "."; }

 private:
  static std::string Key(std::string_view name);
  struct File {
    std::string name;
    std::string bytes;
  };
  std::map<std::string, File> files_;
  std::map<std::string, ReplaceResult> fail_writes_;
};

// Writes a file the player named, such as a state dump or a screenshot:
// false when it cannot be created or any write, or the close, fails (a full
// disk). A regular file (or a new one) is replaced atomically, so one that
// failed leaves the old file whole and nothing in part; anything else (a
// device such as /dev/null, a named pipe with a reader) is written in place,
// never waiting.
bool WriteNamedFile(const std::string& path, const void* data, size_t size);

// The parts of that atomic replacement, for a file written as a stream (the
// trace). True when `path` is replaced that way: it is a regular file, not a
// link, or does not exist yet.
bool ReplacedWhole(const std::string& path);
// A temporary file beside `path`, created exclusively with the permission
// bits of the file it replaces (a new file's where there is none): its
// descriptor, or -1; `temp` gets its name.
int CreateReplacement(const std::string& path, std::string& temp);
// The written and closed temporary goes in place of `path` when `ok` (the
// folder then flushed), else it is removed. True when it is in place.
bool PutReplacementInPlace(const std::string& temp, const std::string& path, bool ok);

// `\` becomes `/`, a leading "./" and repeated separators go. The second
// byte of a Shift-JIS character is part of it, even where it is 0x5C.
std::string NormalizeName(std::string_view name);
// A name as it is matched in any letter case: ASCII letters in lower case
// (Shift-JIS bytes are left alone).
std::string FoldCase(std::string_view name);

// Where a name lies: the folder it starts in (empty for the game folder,
// else one of `folders`, the longest the name starts with, as written) and
// its components below that folder, "." and ".." taken away. Nothing when
// the name is absolute outside every folder, or its ".." climbs above the
// folder it starts in. `folders` are normalized and end in `/`.
struct PlacedName {
  std::string folder;
  std::vector<std::string> parts;
};
std::optional<PlacedName> PlaceName(std::string_view name, const std::vector<std::string>& folders);

}  // namespace quillo
