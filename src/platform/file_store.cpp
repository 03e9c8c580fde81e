#include "platform/file_store.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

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
  for (char c : name) {
    char d = c == '\\' ? '/' : c;
    if (d == '/' && !out.empty() && out.back() == '/') continue;
    out += d;
  }
  while (out.size() >= 2 && out[0] == '.' && out[1] == '/') out.erase(0, 2);
  return out;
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

std::string DiskFileStore::Resolve(std::string_view name) {
  std::string normalized = NormalizeName(name);
  bool absolute = !normalized.empty() && normalized[0] == '/';
  std::string path = absolute ? "/" : root_;
  bool matching = true;
  for (const std::string& part : SplitComponents(normalized)) {
    if (!matching || part == "." || part == "..") {
      path = Join(path, part);
      continue;
    }
    auto pick = [&](const Listing& listing) -> const std::string* {
      auto found = listing.find(FoldCase(part));
      if (found == listing.end()) return nullptr;
      for (const std::string& n : found->second) {
        if (n == part) return &n;
      }
      return &found->second.front();
    };
    const std::string* match = pick(ListFolder(path, false));
    if (!match) match = pick(ListFolder(path, true));  // the folder may have changed
    if (match) {
      path = Join(path, *match);
    } else {
      matching = false;
      path = Join(path, part);
    }
  }
  return path;
}

bool DiskFileStore::Read(const std::string& host, std::vector<uint8_t>& out, size_t limit) {
  out.clear();
  std::error_code ec;
  if (host.empty() || std::filesystem::is_directory(host, ec)) return false;
  std::FILE* f = std::fopen(host.c_str(), "rb");
  if (!f) return false;
  bool ok = true;
  uint8_t buf[65536];
  for (;;) {
    size_t n = std::fread(buf, 1, sizeof buf, f);
    if (n == 0) break;
    if (out.size() + n > limit) {
      ok = false;
      break;
    }
    out.insert(out.end(), buf, buf + n);
  }
  if (std::ferror(f)) ok = false;
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}

ReplaceResult DiskFileStore::Replace(const std::string& host, const void* data, size_t size) {
  if (host.empty()) return ReplaceResult::kNotCreated;
  std::string temp = host + ".tmp-quillo";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return ReplaceResult::kNotCreated;
  const auto* p = static_cast<const uint8_t*>(data);
  size_t left = size;
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), host.c_str()) != 0) ok = false;
  if (!ok) {
    std::remove(temp.c_str());
    return ReplaceResult::kNotWritten;
  }
  Remember(host);
  return ReplaceResult::kReplaced;
}

bool DiskFileStore::ReadHead(const std::string& host, std::vector<uint8_t>& out, size_t max) {
  out.clear();
  std::error_code ec;
  if (host.empty() || !std::filesystem::is_regular_file(host, ec)) return false;
  std::FILE* f = std::fopen(host.c_str(), "rb");
  if (!f) return false;
  out.resize(max);
  size_t n = max > 0 ? std::fread(out.data(), 1, max, f) : 0;
  bool ok = !std::ferror(f);
  std::fclose(f);
  out.resize(ok ? n : 0);
  return ok;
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
  std::FILE* f = std::fopen(host.c_str(), "ab");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0) ok = false;
  Remember(host);
  return ok;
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

std::string MemoryFileStore::Resolve(std::string_view name) {
  auto it = files_.find(Key(name));
  return it == files_.end() ? NormalizeName(name) : it->second.name;
}

bool MemoryFileStore::Read(const std::string& host, std::vector<uint8_t>& out, size_t limit) {
  out.clear();
  auto it = files_.find(Key(host));
  if (it == files_.end() || it->second.bytes.size() > limit) return false;
  out.assign(it->second.bytes.begin(), it->second.bytes.end());
  return true;
}

bool MemoryFileStore::ReadHead(const std::string& host, std::vector<uint8_t>& out, size_t max) {
  out.clear();
  auto it = files_.find(Key(host));
  if (it == files_.end()) return false;
  const std::string& bytes = it->second.bytes;
  out.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(max, bytes.size())));
  return true;
}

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
