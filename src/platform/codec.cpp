#include "platform/codec.h"

#include <errno.h>
#include <iconv.h>

namespace quillo {
namespace {

// One descriptor per direction and thread, opened on first use and reset
// before each conversion.
class Descriptor {
 public:
  Descriptor(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Descriptor() {
    if (valid()) iconv_close(cd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// `on_error` decides what an invalid or incomplete sequence does. Returns
// false when the conversion stopped early.
template <typename OnError>
bool Convert(const Descriptor& d, std::string_view in, std::string& out, OnError on_error) {
  out.clear();
  if (!d.valid()) return false;
  iconv_t cd = d.get();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char buf[512];
  bool ok = true;
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<size_t>(dst - buf));
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (!on_error(out)) {
      ok = false;
      break;
    }
    ++src;  // skip the byte that could not be converted
    --left;
  }
  return ok;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
  std::string out;
  thread_local const Descriptor to_utf8("UTF-8", "CP932");
  if (!to_utf8.valid()) {
    // No converter on this system: ASCII passes, everything else is replaced.
    for (char c : sjis) out += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : std::string("\xEF\xBF\xBD");
    return out;
  }
  Convert(to_utf8, sjis, out, [](std::string& o) {
    o += "\xEF\xBF\xBD";
    return true;
  });
  return out;
}

bool Utf8ToSjis(std::string_view utf8, std::string& out) {
  thread_local const Descriptor to_sjis("CP932", "UTF-8");
  return Convert(to_sjis, utf8, out, [](std::string&) { return false; });
}

}  // namespace quillo
