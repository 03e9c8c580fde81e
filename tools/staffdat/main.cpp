// staffdat: writes the staff roll's "staff.dat" from a UTF-8 text.
//   staffdat IN.txt OUT.dat
// The first line of IN.txt is the line the roll starts with; every further
// line is a name, an empty line a gap. Fails (exit 1) naming the line for a
// character Shift-JIS cannot write, a line over 79 Shift-JIS bytes, or more
// than 200 names.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "staff_text.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: staffdat IN.txt OUT.dat\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "staffdat: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<uint8_t> file;
  std::string error;
  if (!quillo::staffdat::StaffFileFromText(text.str(), file, error)) {
    std::cerr << "staffdat: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) {
    std::cerr << "staffdat: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
