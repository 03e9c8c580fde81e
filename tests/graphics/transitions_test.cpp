// The repaint, its two transitions and their calibration, and the line reveal.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "graphics/repaint.h"
#include "graphics/surface_ops.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;

// A started engine whose back buffer is all `colour` and whose window is black.
void Prepare(Harness& h, uint32_t colour) {
  // The script holds nothing but its end, so the pictures and settings a test makes by hand are
  // not changed by commands.
  h.Script("quill.plt", {"end"});
  h.Start();
  FillRect(h.e.graphics.hbmp, 0, 0, 640, 480, colour);
  // With the window black, every pixel of `colour` found there later must have come from the
  // repaint.
  FillRect(h.platform.WindowSurface(), 0, 0, 640, 480, 0);
}

// y1 is excluded. A count of 640 times the number of rows therefore means that no pixel in them
// was missed.
int CountInRows(const Surface& s, int y0, int y1, uint32_t colour) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < s.width; ++x) n += s.row(y)[x] == colour;
  }
  return n;
}

TEST(Dissolve, TheOrderVisitsEveryCellOfABlockOnce) {
  // The set drops duplicates, so 25 entries mean 25 different cells.
  std::set<std::pair<int, int>> cells;
  for (const Cell& c : kDissolveOrder) cells.insert({c.x, c.y});
  EXPECT_EQ(cells.size(), 25u);
  EXPECT_EQ(kDissolveOrder[0].x, 2);
  EXPECT_EQ(kDissolveOrder[24].x, 4);
  EXPECT_EQ(kDissolveOrder[24].y, 0);
}

TEST(Dissolve, CoversTheWholeScreenOnTheFineGridAndTheSceneOnTheOthers) {
  struct Case {
    Grid grid;
    int covered_rows;
  };
  for (const Case& c : {Case{Grid::Fine, 480}, Case{Grid::Medium, 400}, Case{Grid::Coarse, 400}}) {
    Harness h;
    Prepare(h, 0xFFFFFF);
    h.e.graphics.grid = c.grid;
    // Marks the calibration as done; otherwise the first transition would choose a grid itself and
    // replace the one under test. DrawSw stays at its initial value, which gives the dissolve.
    h.e.graphics.Calibrated = 1;
    int steps = h.platform.steps();
    Repaint(h.e, h.platform.WindowSurface());
    // One step for each cell of the order, whatever the grid.
    EXPECT_EQ(h.platform.steps() - steps, 25);
    const Surface& w = h.platform.WindowSurface();
    EXPECT_EQ(CountInRows(w, 0, c.covered_rows, 0xFFFFFF), 640 * c.covered_rows);
    // On the medium and coarse grids rows 400 to 479 must stay black. On the fine grid the range
    // is empty and the count is 0 by itself.
    EXPECT_EQ(CountInRows(w, c.covered_rows, 480, 0xFFFFFF), 0);
  }
}

TEST(Sweep, CoversEveryPixelOnEveryGrid) {
  for (Grid grid : {Grid::Fine, Grid::Medium, Grid::Coarse}) {
    Harness h;
    Prepare(h, 0xFFFFFF);
    // 2 selects the sweep, which reaches the bottom 80 rows on the coarser grids too, unlike the
    // dissolve.
    h.e.graphics.DrawSw = 2;
    h.e.graphics.grid = grid;
    h.e.graphics.Calibrated = 1;
    Repaint(h.e, h.platform.WindowSurface());
    EXPECT_EQ(CountInRows(h.platform.WindowSurface(), 0, 480, 0xFFFFFF), 640 * 480);
  }
}

TEST(Repaint, PlainWhenOffOrOnlyRefreshing) {
  struct Case {
    int32_t drawsw, refresh_only, picture_changed;
    bool transition;
  };
  // A transition is skipped when DrawSw is 0, or when RefreshOnly is set and no picture changed.
  // The third case shows that a changed picture outweighs RefreshOnly.
  const Case kCases[] = {{0, 0, 1, false}, {1, 1, 0, false}, {1, 1, 1, true}, {1, 0, 0, true}, {2, 0, 0, true}};
  for (const Case& c : kCases) {
    Harness h;
    Prepare(h, 0x00FF00);
    h.e.graphics.DrawSw = c.drawsw;
    h.e.core.RefreshOnly = c.refresh_only;
    h.e.graphics.PictureChanged = c.picture_changed;
    int steps = h.platform.steps();
    Repaint(h.e, h.platform.WindowSurface());
    // A plain copy takes no platform steps, so the step counter tells the two ways apart although
    // the final picture is the same.
    EXPECT_EQ(h.platform.steps() > steps, c.transition) << c.drawsw << c.refresh_only << c.picture_changed;
    EXPECT_EQ(CountInRows(h.platform.WindowSurface(), 0, 480, 0x00FF00), 640 * 480);
    EXPECT_EQ(h.e.graphics.PictureChanged, 0);
    if (!c.transition) {
      EXPECT_EQ(h.e.core.RefreshOnly, 0);
    }
  }
}

TEST(Repaint, AnUnknownSwitchDrawsNothingButStillCalibrates) {
  Harness h;
  Prepare(h, 0x00FF00);
  h.e.graphics.Calibrated = 0;
  h.e.graphics.DrawSw = 3;
  Repaint(h.e, h.platform.WindowSurface());
  EXPECT_EQ(CountInRows(h.platform.WindowSurface(), 0, 480, 0x00FF00), 0);
  EXPECT_EQ(h.e.graphics.Calibrated, 1);
  // Nothing was drawn and no time passed, so the measurement comes out as the fastest class.
  EXPECT_EQ(h.e.graphics.grid, Grid::Fine);
}

TEST(Calibration, TheFirstTransitionsSecondsChooseTheGridOnce) {
  struct Case {
    uint64_t step_cost;  // virtual ms per dissolve step: 25 steps
    Grid grid;
  };
  // The clock starts on a whole second, so d is the whole seconds the 25 steps took.
  const Case kCases[] = {
      {40, Grid::Fine}, {119, Grid::Fine}, {120, Grid::Medium}, {199, Grid::Medium}, {200, Grid::Coarse}};
  for (const Case& c : kCases) {
    Harness h;
    Prepare(h, 0xFFFFFF);
    h.e.graphics.Calibrated = 0;
    // Without this start on a whole second, 2975 ms could cross three second boundaries and be
    // taken for 3. From 2300, for example, it advances 700.
    h.platform.Advance(1000 - h.platform.now() % 1000);
    h.platform.SetStepCost(c.step_cost);
    Repaint(h.e, h.platform.WindowSurface());
    EXPECT_EQ(h.e.graphics.grid, c.grid) << c.step_cost;
    // 25 steps of 500 ms would be 12.5 seconds, enough for the coarse grid if the second repaint
    // measured again.
    h.platform.SetStepCost(500);
    Repaint(h.e, h.platform.WindowSurface());
    EXPECT_EQ(h.e.graphics.grid, c.grid) << "calibrated once";
  }
}

TEST(Pacing, AFineDissolveTakesSixTenthsOfASecondAndEachRepeatAsMuchAgain) {
  for (int speed : {0, 2}) {
    Harness h;
    Prepare(h, 0xFFFFFF);
    h.e.graphics.Calibrated = 1;
    h.e.graphics.DrawSpeed = static_cast<uint16_t>(speed);
    // With no fixed cost per step, the transition's own pacing decides how far the clock moves.
    h.platform.SetStepCost(std::nullopt);
    uint64_t t0 = h.platform.now();
    Repaint(h.e, h.platform.WindowSurface());
    // Speed 0 takes 600 ms, 24 for each of the 25 steps. Speed 2 plays three rounds and takes
    // 1800.
    EXPECT_EQ(h.platform.now() - t0, 600u * static_cast<uint64_t>(speed + 1));
    EXPECT_EQ(CountInRows(h.platform.WindowSurface(), 0, 480, 0xFFFFFF), 640 * 480) << "the same picture";
  }
  Harness sweep;
  Prepare(sweep, 0xFFFFFF);
  sweep.e.graphics.DrawSw = 2;
  sweep.e.graphics.Calibrated = 1;
  sweep.platform.SetStepCost(std::nullopt);
  uint64_t t0 = sweep.platform.now();
  Repaint(sweep.e, sweep.platform.WindowSurface());
  EXPECT_NEAR(static_cast<double>(sweep.platform.now() - t0), 1000.0, 5.0);
}

// The rows of the window that show the reveal's colour.
std::vector<int> ShownRows(Harness& h, int x, int y0, int n, uint32_t colour) {
  // Only column x is sampled, and the rows are counted from y0, so {0, 2} means the first and
  // third rows of the picture.
  std::vector<int> rows;
  for (int r = 0; r < n; ++r) {
    if (h.platform.WindowSurface().row(y0 + r)[x] == colour) rows.push_back(r);
  }
  return rows;
}

TEST(Reveal, RowsComeEvenFirstThenOddOnePerTick) {
  Harness h;
  h.Script("quill.plt", {"DrawSw( 0 )", "SlowPutBMP(1, 50, 60,  0,  0,  9,  3)", "SetFlag( 1 )", "end"});
  h.Start();
  // The picture goes straight into the slot, after the start but before the reveal command runs.
  h.e.graphics.hbmpBak[1] = Surface(10, 4);
  FillRect(h.e.graphics.hbmpBak[1], 0, 0, 10, 4, 0xFF0000);
  // The second step only begins the reveal. Timer 5 then replaces step timer 1, which keeps the
  // script from running on until all rows are out.
  h.Steps(2);
  EXPECT_EQ(h.e.script.ActiveTimer, 5);
  EXPECT_FALSE(h.platform.TimerRunning(1));
  std::vector<std::vector<int>> seen;
  for (int tick = 0; tick < 4; ++tick) {
    h.platform.AdvanceToNextTick(UINT64_MAX);
    seen.push_back(ShownRows(h, 55, 60, 4, 0xFF0000));
  }
  // The four rows appear in the order 0, 2, 1, 3, and earlier rows stay visible.
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{0}, {0, 2}, {0, 1, 2}, {0, 1, 2, 3}}));
  EXPECT_EQ(h.e.script.ActiveTimer, 1) << "the step timer runs again";
  EXPECT_FALSE(h.platform.TimerRunning(5));
  // The last pixel of the picture: 60 + 3 down and 50 + 9 across.
  EXPECT_EQ(h.e.graphics.hbmp.row(63)[59], 0xFF0000u) << "the back buffer holds the rows too";
  h.Steps(1);
  EXPECT_EQ(h.e.flag.flags[1], 1);
}

TEST(Reveal, AMaskedRevealTakesTheMaskAtTheSpritesPlace) {
  Harness h;
  h.Script("quill.plt", {"DrawSw( 0 )", "SlowMaskPut", "    1,300,300,  0,  0,  1,  0", "    2, 20, 30,  0,  0,  1,  0",
                         "ignored line", "end"});
  h.Start();
  Surface mask(2, 1), sprite(2, 1);
  // White keeps the background at the left pixel, black lets the sprite's blue through at the
  // right one. Hence window pixel 20 stays green and 21 turns blue.
  mask.pixels = {0xFFFFFF, 0};
  sprite.pixels = {0, 0x0000FF};
  h.e.graphics.hbmpBak[1] = mask;
  h.e.graphics.hbmpBak[2] = sprite;
  FillRect(h.e.graphics.hbmp, 0, 0, 640, 480, 0x00FF00);
  h.Steps(2);
  // The picture is one row high, so a single tick finishes the reveal and gives the step timer
  // back.
  h.platform.AdvanceToNextTick(UINT64_MAX);
  EXPECT_EQ(h.platform.WindowSurface().row(30)[20], 0x00FF00u);
  EXPECT_EQ(h.platform.WindowSurface().row(30)[21], 0x0000FFu);
  EXPECT_EQ(h.e.graphics.hbmp.row(300)[300], 0x00FF00u) << "nothing at the mask record's own destination";
  EXPECT_EQ(h.e.script.ActiveTimer, 1);
}

}  // namespace
}  // namespace quillo
