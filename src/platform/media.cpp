#include "platform/media.h"

#include "platform/file_store.h"

namespace quillo {

MediaRequest ParseMediaCommand(std::string_view command, std::string_view cwd) {
  MediaRequest r;
  // The verb, then the file, then the verb's own trailing words; the file
  // may hold blanks (a current folder can).
  size_t blank = command.find(' ');
  if (blank == std::string_view::npos) return r;
  std::string verb = FoldCase(command.substr(0, blank));
  std::string_view file = command.substr(blank + 1);
  auto ends_with = [&file](std::string_view tail) {
    if (file.size() <= tail.size() || FoldCase(file.substr(file.size() - tail.size())) != tail) return false;
    file.remove_suffix(tail.size());
    return true;
  };
  if (verb == "open") {
    r.verb = MediaRequest::Verb::Open;
  } else if (verb == "play") {
    r.verb = MediaRequest::Verb::Play;
    r.notify = ends_with(" notify");
  } else if (verb == "stop") {
    r.verb = MediaRequest::Verb::Stop;
  } else if (verb == "close") {
    r.verb = MediaRequest::Verb::Close;
  } else if (verb == "seek" && ends_with(" to start")) {
    r.verb = MediaRequest::Verb::SeekStart;
  } else {
    return r;
  }
  // The same piece with or without the current folder in front. The folder
  // is the host's own name of it, kept as it is; the rest is the game's.
  std::string_view name = file;
  if (!cwd.empty() && name.size() > cwd.size() && name.substr(0, cwd.size()) == cwd && name[cwd.size()] == '\\') {
    name = name.substr(cwd.size() + 1);
    std::string folder(cwd);
    for (char& c : folder) c = c == '\\' ? '/' : c;
    r.path = folder + "/" + NormalizeName(name);
  } else {
    r.path = NormalizeName(file);
  }
  r.key = FoldCase(NormalizeName(name));
  if (r.key.empty()) r.verb = MediaRequest::Verb::Unknown;  // the folder alone names no piece
  return r;
}

}  // namespace quillo
