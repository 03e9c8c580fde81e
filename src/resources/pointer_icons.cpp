/*
 * Draws the 32 x 32 pointer images in code and names them. A kind and a frame number pick a name
 * from one table, and that name picks a painter, so the text is the only link between the two
 * steps. A painter starts a canvas of its own, lays shapes over one another from back to front and
 * puts the outline on last, since it goes round whatever is drawn by then. No finished image is
 * kept: asking twice draws twice.
 */
#include "resources/pointer_icons.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quillo {
namespace {

// The kind table: each kind's three frames, in the order they run.
// clang-format off
constexpr const char* kFrames[13][3] = {
    {"ARROW", "ARROW", "ARROW"},
    {"BIBE_1", "BIBE_2", "BIBE_3"},
    {"CANDLE_1", "CANDLE_2", "CANDLE_3"},
    {"EYE_1", "EYE_2", "EYE_3"},
    {"FACE_3", "FACE_2", "FACE_1"},
    {"FISH_1", "FISH_2", "FISH_3"},
    {"HAND_1", "HAND_2", "HAND_3"},
    {"MOUSE_1", "MOUSE_3", "MOUSE_2"},
    {"MOUTH_1", "MOUTH_2", "MOUTH_3"},
    {"MUCHI", "MUCHI", "MUCHI"},
    {"PENCIL", "PENCIL", "PENCIL"},
    {"ROPE", "ROPE", "ROPE"},
    {"SELECT", "SELECT", "SELECT"},
};
// clang-format on

constexpr const char* kNames[kPointerImageCount] = {
    "ARROW",   "BIBE_1",  "BIBE_2",  "BIBE_3",  "CANDLE_1", "CANDLE_2", "CANDLE_3", "EYE_1",  "EYE_2",  "EYE_3",
    "FACE_1",  "FACE_2",  "FACE_3",  "FISH_1",  "FISH_2",   "FISH_3",   "HAND_1",   "HAND_2", "HAND_3", "MOUSE_1",
    "MOUSE_2", "MOUSE_3", "MOUTH_1", "MOUTH_2", "MOUTH_3",  "MUCHI",    "PENCIL",   "ROPE",   "SELECT",
};

// ---- a small painter: shapes are tests on pixel centres

struct P {
  double x, y;
};

// Colours hold no alpha. The canvas adds full alpha as it writes, and Outline tells drawn from
// empty by alpha alone, so black counts as drawn too.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

uint32_t Rgb(int r, int g, int b) {
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

class Canvas {
 public:
  // Asks `inside` at the centre of each pixel and overwrites where it says yes, with no blending
  // or soft edges. The order of calls is therefore the stacking order.
  template <typename Inside>
  void Paint(Inside inside, uint32_t rgb) {
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        if (inside(x + 0.5, y + 0.5)) icon_.pixels[y * 32 + x] = 0xFF000000u | rgb;
      }
    }
  }
  void Dot(int x, int y, uint32_t rgb) {
    if (x >= 0 && x < 32 && y >= 0 && y < 32) icon_.pixels[y * 32 + x] = 0xFF000000u | rgb;
  }
  // Every transparent pixel beside a drawn one (of its eight neighbours)
  // becomes the outline: the image reads on light and dark scenes alike.
  void Outline(uint32_t rgb) {
    // The neighbour test reads this copy, not the canvas being changed. Otherwise a pixel just
    // outlined would count as drawn for the next one in the scan, and the outline would spread to
    // the right and down.
    Icon before = icon_;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        if (before.pixels[y * 32 + x] >> 24) continue;
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy) {
          for (int dx = -1; dx <= 1 && !near; ++dx) {
            int nx = x + dx, ny = y + dy;
            near = nx >= 0 && nx < 32 && ny >= 0 && ny < 32 && (before.pixels[ny * 32 + nx] >> 24) != 0;
          }
        }
        if (near) icon_.pixels[y * 32 + x] = 0xFF000000u | rgb;
      }
    }
  }
  // Letters of a 3x5 pixel font, four pixels apart.
  void Word(const char* word, int x, int y, uint32_t rgb) {
    // A letter the font lacks draws nothing but still takes its four pixels, which leaves a gap.
    for (; *word; ++word, x += 4) {
      const char* rows = Glyph(*word);
      for (int r = 0; r < 5 && rows; ++r) {
        for (int c = 0; c < 3; ++c) {
          if (rows[r * 3 + c] == '#') Dot(x + c, y + r, rgb);
        }
      }
    }
  }
  const Icon& icon() const { return icon_; }

 private:
  // A glyph is 15 characters, five rows of three from the top. In 'T', index 4 is row 1, column 1:
  // the stem just below the bar.
  static const char* Glyph(char c) {
    switch (c) {
      case 'S': return "####..###..####";
      case 'E': return "####..##.#..###";
      case 'L': return "#..#..#..#..###";
      case 'C': return ".###..#..#...##";
      case 'T': return "###.#..#..#..#.";
      default: return nullptr;
    }
  }
  Icon icon_;
};

auto Disc(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
auto Ellipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) {
    // A flat ellipse holds no point; without this test a zero radius would be a divisor below.
    if (rx <= 0 || ry <= 0) return false;
    double u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1;
  };
}
auto Box(double x0, double y0, double x1, double y1) {
  return [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}
double SegmentDistance(P a, P b, double x, double y) {
  double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
  // `len` is the squared length. Clamping t to 0..1 keeps the nearest point on the segment, which
  // gives strokes round ends. A segment of no length is measured as a point, so nothing is divided
  // by zero.
  double t = len == 0 ? 0 : std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len, 0.0, 1.0);
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}
// `half` is half the thickness, but pixel centres decide what shows: at 0.5, a line along y = 15
// takes the centres 14.5 and 15.5 and is two pixels thick, while one along x = 15.5 is one pixel
// thick.
auto Stroke(P a, P b, double half) {
  return [=](double x, double y) { return SegmentDistance(a, b, x, y) <= half; };
}
// A polyline of strokes.
auto Path(std::vector<P> points, double half) {
  return [points = std::move(points), half](double x, double y) {
    // Starts at the second point, so fewer than two points draw nothing.
    for (size_t i = 1; i < points.size(); ++i) {
      if (SegmentDistance(points[i - 1], points[i], x, y) <= half) return true;
    }
    return false;
  };
}
auto Polygon(std::vector<P> points) {
  return [points = std::move(points)](double x, double y) {
    bool in = false;
    // Even-odd rule: each edge crossed to the right of the point flips `in`. `j` starts at the
    // last point, so the shape closes without repeating its first.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const P& a = points[i];
      const P& b = points[j];
      // The first test counts a shared corner once and skips level edges, so b.y - a.y is never
      // zero in the division.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  };
}

// ---- the images

// The standard arrow, its tip on the point.
Icon Arrow() {
  Canvas c;
  // The tip at y = 7.4 is too narrow to hold a pixel centre in row 7. The first white pixel is
  // (15, 8), and the outline then puts black at (15, 7).
  c.Paint(Polygon({{15, 7.4}, {15, 25}, {19, 21.2}, {22, 28}, {25, 26.6}, {22.2, 20}, {27.4, 20}}), kWhite);
  c.Outline(kBlack);
  return c.icon();
}

// A hand pointing up with its index finger; the hand taps as the frames run.
Icon Hand(int frame) {
  Canvas c;
  double d = frame;  // 0, 1, 2 pixels lower
  auto hand = [d](double x, double y) {
    // Moving the tested point up by d moves the drawn hand down by d.
    y -= d;
    return Disc(16, 10, 2.2)(x, y) || Box(13.8, 10, 18.2, 21)(x, y) || Disc(20.6, 18.5, 2.2)(x, y) ||
           Disc(24.6, 19.5, 2.1)(x, y) || Box(10, 18.5, 26.6, 26)(x, y) || Disc(12.5, 26, 3.5)(x, y) ||
           Disc(23, 26, 3.6)(x, y) || Box(12.5, 25, 23, 29.5)(x, y) || Stroke({10.5, 24}, {6.5, 18.5}, 2)(x, y);
  };
  c.Paint(hand, kWhite);
  // The finger lines are not part of `hand`, so they add d themselves to stay on it.
  c.Paint([d](double x, double y) { return Stroke({18.7, 20 + d}, {18.7, 22.5 + d}, 0.5)(x, y); }, Rgb(90, 90, 90));
  c.Paint([d](double x, double y) { return Stroke({22.7, 20.5 + d}, {22.7, 23 + d}, 0.5)(x, y); }, Rgb(90, 90, 90));
  c.Outline(kBlack);
  return c.icon();
}

// The list menu's pointer: a marker pointing up at the line, with "SELECT" on its tag.
Icon Select() {
  Canvas c;
  c.Paint(Polygon({{15.5, 7.2}, {10.5, 14.5}, {20.5, 14.5}}), Rgb(255, 214, 72));
  c.Paint(Box(2, 14.5, 30, 24), Rgb(150, 28, 44));
  // Six letters from x = 5 end at column 27, inside the tag's columns 2 to 29.
  c.Word("SELECT", 5, 17, kWhite);
  c.Outline(kBlack);
  return c.icon();
}

// The click-wait indicator: a mouse whose left button lights and clicks,
// with a "more follows" mark beside it. MOUSE_1 rests, MOUSE_3 is pressed,
// MOUSE_2 clicks (the kind runs 1, 3, 2).
Icon Mouse(int n) {
  Canvas c;
  auto body = Ellipse(15.5, 18, 7, 10);
  c.Paint(body, Rgb(232, 232, 238));
  // The button is the body's own shape cut at x = 15.5 and y = 15, so it follows the curved edge.
  // The seams come after it and cover the cut.
  if (n != 1) c.Paint([&](double x, double y) { return body(x, y) && x < 15.5 && y < 15; }, Rgb(255, 196, 48));
  c.Paint(Stroke({9, 15}, {22, 15}, 0.5), Rgb(70, 70, 80));
  c.Paint(Stroke({15.5, 8}, {15.5, 15}, 0.5), Rgb(70, 70, 80));
  c.Paint(Path({{15.5, 8}, {15.5, 5}, {18, 3}, {21, 3}}, 0.6), Rgb(70, 70, 80));
  if (n == 2) {
    c.Paint(Stroke({7, 8}, {4, 5}, 0.6), Rgb(255, 230, 120));
    c.Paint(Stroke({6, 12}, {2, 12}, 0.6), Rgb(255, 230, 120));
    c.Paint(Stroke({10.5, 6}, {9.5, 2}, 0.6), Rgb(255, 230, 120));
  }
  c.Paint(Polygon({{24.5, 23}, {30.5, 23}, {27.5, 27.5}}), kWhite);
  c.Outline(kBlack);
  return c.icon();
}

Icon Eye(int n) {
  Canvas c;
  // The lid opening as a half height: wide, half, shut. At 3.5 it is less than the iris radius of
  // 4.5, which is why iris and pupil are clipped to the eye.
  double open = n == 1 ? 7 : n == 2 ? 3.5 : 0;
  auto eye = Ellipse(16, 16, 12, open);
  if (open > 0) {
    c.Paint(eye, kWhite);
    c.Paint([&](double x, double y) { return eye(x, y) && Disc(16, 16, 4.5)(x, y); }, Rgb(60, 110, 200));
    c.Paint([&](double x, double y) { return eye(x, y) && Disc(16, 16, 2)(x, y); }, kBlack);
  } else {
    c.Paint(Path({{4, 15}, {10, 18}, {16, 19}, {22, 18}, {28, 15}}, 1), Rgb(60, 40, 30));
  }
  c.Outline(kBlack);
  return c.icon();
}

// FACE_1 smiles, FACE_2 is plain, FACE_3 calls out (the kind runs 3, 2, 1).
Icon Face(int n) {
  Canvas c;
  c.Paint(Disc(16, 16, 13), Rgb(255, 216, 64));
  c.Paint(Disc(11.5, 12, 1.8), kBlack);
  c.Paint(Disc(20.5, 12, 1.8), kBlack);
  if (n == 1) c.Paint(Path({{9, 19}, {12, 22.5}, {16, 23.5}, {20, 22.5}, {23, 19}}, 0.9), kBlack);
  if (n == 2) c.Paint(Stroke({11, 21}, {21, 21}, 0.9), kBlack);
  if (n == 3) c.Paint(Ellipse(16, 21.5, 3, 3.5), Rgb(120, 20, 20));
  c.Outline(kBlack);
  return c.icon();
}

Icon Fish(int n) {
  Canvas c;
  // -3, 0 or 3: the tail's two rear corners swing up, level or down while its joint at (21, 16)
  // stays. The body is painted afterwards and hides the joint.
  double tail = (n - 2) * 3.0;
  c.Paint(Polygon({{21, 16}, {29, 9 + tail}, {29, 23 + tail}}), Rgb(240, 130, 40));
  c.Paint(Ellipse(14, 16, 10, 6.5), Rgb(250, 160, 60));
  c.Paint(Stroke({17, 11}, {17, 21}, 0.5), Rgb(200, 90, 20));
  c.Paint(Disc(9, 14.5, 1.6), kBlack);
  c.Outline(kBlack);
  return c.icon();
}

// A candle whose flame flickers from side to side.
Icon Candle(int n) {
  Canvas c;
  // -1, 0 or 1. The flame's base moves half as far as its tip, so it bends rather than slides.
  double lean = (n - 2) * 1.0;
  c.Paint(Box(12, 16, 20, 30), Rgb(245, 238, 215));
  c.Paint(Stroke({16, 13}, {16, 16}, 0.5), kBlack);
  c.Paint(
      [lean](double x, double y) {
        return Ellipse(16 + lean * 0.5, 10.5, 2.6, 4.5)(x, y) || Stroke({16 + lean * 0.5, 8}, {16 + lean, 5}, 1)(x, y);
      },
      Rgb(255, 170, 40));
  c.Paint(Ellipse(16 + lean * 0.4, 11.5, 1.2, 2.2), Rgb(255, 240, 160));
  c.Outline(kBlack);
  return c.icon();
}

// MOUTH_1 shut, MOUTH_2 half open, MOUTH_3 open.
Icon Mouth(int n) {
  Canvas c;
  // 0, 3 or 6: the half height of the opening, with the lips 2.5 beyond it.
  double open = (n - 1) * 3.0;
  c.Paint(Ellipse(16, 16, 12, 2.5 + open), Rgb(210, 50, 60));
  if (n > 1) {
    c.Paint(Ellipse(16, 16, 9, open), Rgb(60, 10, 20));
    // The teeth are the top 2.5 pixels of the opening: with `open` at 3 it starts at y = 13 and
    // they end at 15.5.
    c.Paint([open](double x, double y) { return Ellipse(16, 16, 9, open)(x, y) && y < 16 - open + 2.5; }, kWhite);
  } else {
    c.Paint(Stroke({6, 16}, {26, 16}, 0.5), Rgb(110, 20, 30));
  }
  c.Outline(kBlack);
  return c.icon();
}

// A waving line that quivers as the frames run.
Icon Bibe(int n) {
  Canvas c;
  std::vector<P> points;
  for (int i = 0; i <= 24; ++i) {
    double x = 4 + i;
    // One full wave over 25 points. Each frame shifts it by 2.0944, a third of a turn, so going
    // from the third frame back to the first is the same step as the others.
    points.push_back({x, 16 + 5 * std::sin(i / 24.0 * 2 * 3.14159265 + (n - 1) * 2.0944)});
  }
  c.Paint(Path(points, 1.3), Rgb(90, 220, 230));
  c.Outline(kBlack);
  return c.icon();
}

Icon Whip() {
  Canvas c;
  c.Paint(Stroke({22, 29}, {26, 20}, 2), Rgb(120, 70, 30));
  // The lash begins at (26, 20), where the handle ends, so the two join without a gap.
  c.Paint(Path({{26, 20}, {24, 14}, {18, 11}, {11, 12}, {8, 16}, {10, 20}, {14, 18}, {15.5, 8.5}}, 0.8),
          Rgb(80, 50, 30));
  c.Outline(kBlack);
  return c.icon();
}

// A pencil with its lead on the point.
Icon Pencil() {
  Canvas c;
  c.Paint(Stroke({20, 14}, {27, 24}, 3.2), Rgb(250, 200, 40));
  c.Paint(Stroke({27.5, 24.7}, {28.5, 26.2}, 3.2), Rgb(240, 140, 150));
  c.Paint(Polygon({{15.4, 7.6}, {17.3, 16.2}, {22.6, 12.4}}), Rgb(235, 205, 160));
  // Shares its tip with the wood and is painted over it, so only the end turns dark.
  c.Paint(Polygon({{15.4, 7.6}, {16.1, 11}, {18.2, 9.5}}), Rgb(50, 50, 50));
  c.Outline(kBlack);
  return c.icon();
}

// A rope hanging from the top with a loop at its end.
Icon Rope() {
  Canvas c;
  c.Paint(Stroke({16, 0}, {16, 19}, 2), Rgb(200, 160, 100));
  // A ring, not a disc, so the scene shows through the loop. Its top reaches y = 18.5 and overlaps
  // the end of the rope.
  c.Paint(
      [](double x, double y) {
        double r = std::hypot(x - 16, y - 24.5);
        return r >= 3.2 && r <= 6;
      },
      Rgb(200, 160, 100));
  // Five slanted marks, four pixels apart, suggest the twist.
  for (int y = 1; y < 19; y += 4) c.Paint(Stroke({14.3, y + 2.5}, {17.7, y + 0.5}, 0.5), Rgb(130, 95, 50));
  c.Outline(kBlack);
  return c.icon();
}

}  // namespace

// Gives null outside 13 kinds and 3 frames. A kind that does not move repeats one name, so callers
// can run three frames for any kind.
const char* PointerFrameName(int kind, int frame) {
  if (kind < 0 || kind >= 13 || frame < 0 || frame >= 3) return nullptr;
  return kFrames[kind][frame];
}

// The match is exact, letter case included; -1 means no such image.
int PointerImageIndex(std::string_view name) {
  for (int i = 0; i < kPointerImageCount; ++i) {
    if (name == kNames[i]) return i;
  }
  return -1;
}

const char* PointerImageName(int index) { return index >= 0 && index < kPointerImageCount ? kNames[index] : nullptr; }

Icon BuiltInPointerIcon(std::string_view name) {
  // The frame number a name ends in: "HAND_2" is 2.
  int n = !name.empty() && name.back() >= '1' && name.back() <= '3' ? name.back() - '0' : 1;
  std::string_view stem = name.substr(0, name.find('_'));
  if (name == "ARROW") return Arrow();
  if (name == "SELECT") return Select();
  if (name == "MUCHI") return Whip();
  if (name == "PENCIL") return Pencil();
  if (name == "ROPE") return Rope();
  // Must come before the stem tests: "HAND_7" has a known stem and n = 1, and would otherwise be
  // drawn as the first hand. Unknown names get an empty icon instead.
  if (PointerImageIndex(name) < 0) return Icon{};
  // Hand counts its frames from 0, as a distance in pixels; the painters below take the number in
  // the name.
  if (stem == "HAND") return Hand(n - 1);
  if (stem == "MOUSE") return Mouse(n);
  if (stem == "EYE") return Eye(n);
  if (stem == "FACE") return Face(n);
  if (stem == "FISH") return Fish(n);
  if (stem == "CANDLE") return Candle(n);
  if (stem == "MOUTH") return Mouth(n);
  if (stem == "BIBE") return Bibe(n);
  return Icon{};
}

}  // namespace quillo
