/*
 * Draws chosen game states and checks the resulting pixels, from the header and its counters to
 * the cells, touch bar, cursor and pause cover. A test sets the globals or builds a board, and
 * Draw returns a Frame to read; tests of single drawing functions call those directly and fetch
 * the result with Capture. State must be set before drawing, since a Frame shows the moment it was
 * taken, which also lets two looks be compared. Fixed shapes are checked at exact positions, while
 * glyphs and icons are mostly checked by counting pixels of a colour, so their exact outline is
 * left open.
 */
#include "Frames.h"
#include "Headless.h"

#include "Actions.h"
#include "Drawing.h"
#include "FieldMap.h"
#include "GameState.h"
#include "Pause.h"
#include "Window.h"

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The height of 280 is 9 rows of 20 plus 100 for the header and touch bar. The sunken frame runs
// from (4, 4) to (175, 51), dark at the top and left, light at the right and bottom, with grey on
// both sides of it.
TEST_F(DrawingTest, HeaderBackgroundAndSunkenFrame) {
    ASSERT_EQ(MapWidth() * CELL_SIZE, 180);
    const Frame frame = Draw(false);
    ASSERT_EQ(frame.width(), 180);
    ASSERT_EQ(frame.height(), 280);
    ExpectPixels(frame, {{0, 0, GREY},
                         {3, 3, GREY},
                         {4, 4, DARK},
                         {100, 4, DARK},
                         {4, 30, DARK},
                         {175, 4, LIGHT},
                         {4, 51, LIGHT},
                         {175, 51, LIGHT},
                         {175, 30, LIGHT},
                         {100, 51, LIGHT},
                         {176, 30, GREY},
                         {100, 55, GREY}});
}

// A box of 20 x 10 at (10, 10) ends at (29, 19). The top right and bottom left corners, where both
// colours meet, belong to the second one.
TEST_F(DrawingTest, BevelCornersTakeTheSecondColour) {
    for (const bool raised : {true, false}) {
        // Black is used by neither edge colour, so the middle and the pixels just past the box
        // show that nothing but the outline was drawn.
        SDL_SetRenderDrawColor(globalRenderer, 0, 0, 0, 255);
        SDL_RenderClear(globalRenderer);
        DrawBevel(10, 10, 20, 10, raised);
        const Rgb first = raised ? LIGHT : DARK;
        const Rgb second = raised ? DARK : LIGHT;
        const Frame frame = Capture();
        ExpectPixels(frame, {{10, 10, first},
                             {20, 10, first},
                             {10, 15, first},
                             {29, 10, second},
                             {29, 15, second},
                             {10, 19, second},
                             {20, 19, second},
                             {29, 19, second},
                             {20, 15, BLACK},
                             {30, 10, BLACK},
                             {10, 20, BLACK}});
    }
}

// Segments a to g: top, upper right, lower right, bottom, lower left, upper left, middle.
const char* const SHAPES[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};

// The digit whose lit segments are `lit`, or -1.
int DigitOfSegments(const std::string& lit) {
    // The match is exact and depends on the letters being in order, which both readers ensure by
    // going through the segments from a to g. "bc" gives 1 and "abc" gives 7, while an unlit box
    // gives an empty text and so -1.
    for (int d = 0; d < 10; ++d) {
        if (lit == SHAPES[d]) {
            return d;
        }
    }
    return -1;
}

// The digit shown in the 16 x 29 box at (x, y), or -1 when the segments show none.
int ReadDigit(const Frame& frame, int x, int y) {
    // One pixel from the middle of each segment is enough here. The colour in each Pixel is left
    // empty because only the position is used.
    const Pixel centres[7] = {{x + 8, y + 1, {}},  {x + 14, y + 8, {}}, {x + 14, y + 21, {}},
                              {x + 8, y + 27, {}}, {x + 1, y + 21, {}}, {x + 1, y + 8, {}},
                              {x + 8, y + 14, {}}};
    std::string lit;
    for (int n = 0; n < 7; ++n) {
        const Rgb colour = frame.at(centres[n].x, centres[n].y);
        if (colour == LIT) {
            lit += char('a' + n);
        } else if (colour != UNLIT) {
            // A colour that is neither lit nor unlit means something else covers the segment, so
            // no digit is guessed from the others.
            return -1;
        }
    }
    return DigitOfSegments(lit);
}

// The digit in the 16 x 29 box at (x, y) when every pixel of every segment shows, lit or
// unlit as a whole; -1 when any segment is covered or mixed.
int WholeDigit(const Frame& frame, int x, int y) {
    // The seven bars as offsets in the box, in the order a to g. The first pixel of a bar decides
    // its colour and the rest must equal it, so a digit partly hidden by a neighbour fails here
    // though ReadDigit might still read it.
    const SDL_Rect bars[7] = {{3, 0, 10, 3},  {13, 3, 3, 10}, {13, 16, 3, 10}, {3, 26, 10, 3},
                              {0, 16, 3, 10}, {0, 3, 3, 10},  {3, 13, 10, 3}};
    std::string lit;
    for (int n = 0; n < 7; ++n) {
        const Rgb first = frame.at(x + bars[n].x, y + bars[n].y);
        if (first != LIT && first != UNLIT) {
            return -1;
        }
        for (int dy = 0; dy < bars[n].h; ++dy) {
            for (int dx = 0; dx < bars[n].w; ++dx) {
                if (frame.at(x + bars[n].x + dx, y + bars[n].y + dy) != first) {
                    return -1;
                }
            }
        }
        if (first == LIT) {
            lit += char('a' + n);
        }
    }
    return DigitOfSegments(lit);
}

using DigitReader = int (*)(const Frame& frame, int x, int y);

// The three digits of the counter whose background starts at (x, y), '?' for an unreadable one.
std::string ReadCounter(const Frame& frame, int x, int y, DigitReader readDigit = ReadDigit) {
    std::string text;
    // Digits are 16 wide with one pixel between them, hence steps of 17. For the counter at (14,
    // 11) the boxes start at x 18, 35 and 52, all at y 14.
    for (const int offset : {4, 21, 38}) {
        const int digit = readDigit(frame, x + offset, y + 3);
        text += digit < 0 ? '?' : char('0' + digit);
    }
    return text;
}

// The first three fields are the state to set up; left and right are the texts the two counters
// must then show.
struct Counters {
    int flags;
    Uint32 playedMs;
    bool running;
    const char* left;
    const char* right;
};

std::ostream& operator<<(std::ostream& out, const Counters& c) {
    return out << c.left << " " << c.right;
}

class CounterTest : public DrawingTest, public ::testing::WithParamInterface<Counters> {};

TEST_P(CounterTest, ShowThreeClampedDigits) {
    const Counters c = GetParam();
    // Flags fill the board row by row, nine to a row: flag 10 goes to column 1 of row 1.
    for (int i = 0; i < c.flags; ++i) {
        mMap->map(i % 9, i / 9).setMark(FIELD_MARK_FLAG);
    }
    mMapInitialized = c.running;
    // The start may lie before tick 0, but Uint32 arithmetic wraps. At tick 200, 7500 ms played
    // gives 4294959996, and 200 minus that is 7500 again.
    mGameStartTicks = SDL_GetTicks() - c.playedMs;
    const Frame frame = Draw(false);
    EXPECT_EQ(ReadCounter(frame, 14, 11), c.left);
    EXPECT_EQ(ReadCounter(frame, 180 - 72, 11), c.right);
    // Background, then a one-pixel gap of header grey inside the sunken bevel.
    ExpectPixels(frame, {{14, 11, LCD},
                         {70, 45, LCD},
                         {13, 10, GREY},
                         {12, 9, DARK},
                         {73, 47, LIGHT},
                         {108, 11, LCD},
                         {106, 9, DARK}});
}

// The left counter is the 10 mines less the flags, and 12 flags give -2, shown as 000. The right
// one cuts to whole seconds, so 7500 ms shows 007, and it stops at 999 when 1000 s have passed. A
// game that is not running shows 000 whatever its start tick.
INSTANTIATE_TEST_SUITE_P(Table, CounterTest,
                         ::testing::Values(Counters{0, 0, false, "010", "000"},
                                           Counters{3, 7500, true, "007", "007"},
                                           Counters{10, 999999, true, "000", "999"},
                                           Counters{12, 1000000, true, "000", "999"},
                                           Counters{2, 8000, false, "008", "000"}));

// pressed, won and lost are set in the game; sunglasses and mouth are what the face must show for
// them.
struct FaceLook {
    const char* name;
    bool pressed, won, lost;
    bool sunglasses;
    enum { SMILE, FROWN, OPEN } mouth;
};

std::ostream& operator<<(std::ostream& out, const FaceLook& f) {
    return out << f.name;
}

class FaceTest : public DrawingTest, public ::testing::WithParamInterface<FaceLook> {};

TEST_P(FaceTest, ShowsTheStateOfTheGame) {
    const FaceLook& f = GetParam();
    mFacePressed = f.pressed;
    mGameWon = f.won;
    mGameLost = f.lost;
    mGameOver = f.won || f.lost;
    const Frame frame = Draw(false);
    // Beginner: the button spans (71, 9) to (108, 46); centre (90, 28).
    const int cx = 90;
    const int cy = 28;
    const Rgb rim = f.pressed ? DARK : LIGHT;
    // Feature pixels are checked in both directions: when a feature should be absent, the disc
    // must show through, so leftovers of another face fail as well.
    const auto ink = [](bool on) { return on ? INK : DISC; };
    // The disc has radius 13: (13, 0) from the centre is on it, while (13, -1) gives 170, over
    // 169, and is already button grey. The last four points separate the three mouths, since each
    // lies on just one of them.
    ExpectPixels(frame, {{71, 9, rim},
                         {108, 46, f.pressed ? LIGHT : DARK},
                         {72, 10, GREY},
                         {cx + 13, cy, DISC},
                         {cx + 13, cy - 1, GREY},
                         {cx, cy + 13, DISC},
                         {cx + 1, cy + 13, GREY},
                         {cx - 13, cy, INK},
                         {cx + 12, cy - 12, INK},
                         {cx - 5, cy - 5, INK},
                         {cx + 5, cy - 3, INK},
                         {cx - 8, cy - 6, ink(f.sunglasses)},
                         {cx - 11, cy - 6, ink(f.sunglasses)},
                         {cx + 1, cy - 4, ink(f.sunglasses)},
                         {cx, cy + 7, ink(f.mouth == FaceLook::SMILE)},
                         {cx, cy + 4, ink(f.mouth == FaceLook::FROWN)},
                         {cx - 3, cy + 3, ink(f.mouth == FaceLook::OPEN)},
                         {cx + 2, cy + 8, ink(f.mouth == FaceLook::OPEN)}});
}

// A finished game outranks the press: the button sinks, but the frown or the sunglasses stay. The
// open mouth belongs to a press during play.
INSTANTIATE_TEST_SUITE_P(
    Looks, FaceTest,
    ::testing::Values(FaceLook{"playing", false, false, false, false, FaceLook::SMILE},
                      FaceLook{"pressed", true, false, false, false, FaceLook::OPEN},
                      FaceLook{"lost", false, false, true, false, FaceLook::FROWN},
                      FaceLook{"pressed after a loss", true, false, true, false, FaceLook::FROWN},
                      FaceLook{"won", false, true, false, true, FaceLook::SMILE},
                      FaceLook{"pressed after a win", true, true, false, true, FaceLook::SMILE}));

// Glyph pixels can be blended with their background, so a colour counts when each channel is less
// than 24 away. For a target of 150, 127 passes and 126 does not.
bool Near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24;
}

// Pixels of the cell's inside (edges excluded) that differ from the given background.
int Ink(const Frame& frame, int x, int y, Rgb background) {
    // Looks at 18 x 18 pixels, so the result runs from 0 for a plain cell to 324.
    int count = 0;
    for (int dy = 1; dy < 19; ++dy) {
        for (int dx = 1; dx < 19; ++dx) {
            count += frame.cell(x, y, dx, dy) != background;
        }
    }
    return count;
}

// The caller names the colour of the top and left edges, LIGHT for a raised cell and FLAT for an
// open one. The right and bottom edges are SHADOW for both, and they own the top right and bottom
// left corners, which is why the left edge is read at 18 and not 19.
void ExpectEdges(const Frame& frame, int x, int y, Rgb light) {
    EXPECT_EQ(frame.cell(x, y, 0, 0), light) << x << "," << y;
    EXPECT_EQ(frame.cell(x, y, 10, 0), light) << x << "," << y;
    EXPECT_EQ(frame.cell(x, y, 0, 18), light) << x << "," << y;
    EXPECT_EQ(frame.cell(x, y, 19, 0), SHADOW) << x << "," << y;
    EXPECT_EQ(frame.cell(x, y, 0, 19), SHADOW) << x << "," << y;
    EXPECT_EQ(frame.cell(x, y, 19, 19), SHADOW) << x << "," << y;
}

// Writes the field directly and runs no game rules, so a 3 can be shown without three mines around
// it.
void Cell(int x, int y, int state, int value, int mark) {
    mMap->map(x, y).setState(state);
    mMap->map(x, y).setValue(value);
    mMap->map(x, y).setMark(mark);
}

TEST_F(DrawingTest, EachKindOfCell) {
    Cell(1, 0, FIELD_STATE_OPEN, 0, FIELD_MARK_NONE);
    Cell(2, 0, FIELD_STATE_OPEN, 3, FIELD_MARK_NONE);
    Cell(3, 0, FIELD_STATE_CLOSED, 0, FIELD_MARK_FLAG);
    Cell(4, 0, FIELD_STATE_OPEN, FIELD_VALUE_BOMB, FIELD_MARK_NONE);
    Cell(5, 0, FIELD_STATE_CLOSED, 0, FIELD_MARK_QUESTION);
    Cell(1, 2, FIELD_STATE_OPEN, 1, FIELD_MARK_NONE);
    Cell(2, 2, FIELD_STATE_OPEN, 2, FIELD_MARK_NONE);
    const Frame frame = Draw(false);

    // Cell (0, 0) was not touched, so it shows the plain closed look.
    ExpectEdges(frame, 0, 0, LIGHT);
    EXPECT_EQ(Ink(frame, 0, 0, GREY), 0);

    ExpectEdges(frame, 1, 0, FLAT);
    EXPECT_EQ(Ink(frame, 1, 0, UNCOVERED), 0) << "a 0 shows no glyph";

    ExpectEdges(frame, 2, 0, FLAT);
    // Each count is taken from its own cell: red from the 3, blue from the 1 and green from the 2.
    // More than 5 near pixels prove the colour without fixing the shape of the digit.
    int red = 0;
    int blue = 0;
    int green = 0;
    for (int dy = 1; dy < 19; ++dy) {
        for (int dx = 1; dx < 19; ++dx) {
            red += Near(frame.cell(2, 0, dx, dy), {150, 0, 0});
            blue += Near(frame.cell(1, 2, dx, dy), {0, 0, 150});
            green += Near(frame.cell(2, 2, dx, dy), {0, 150, 0});
        }
    }
    EXPECT_GT(red, 5) << "3 is drawn in dark red";
    EXPECT_GT(blue, 5) << "1 is drawn in dark blue";
    EXPECT_GT(green, 5) << "2 is drawn in dark green";

    EXPECT_EQ(frame.cell(3, 0, 0, 0), LIGHT) << "the flag leaves the left edge alone";
    EXPECT_GT(Ink(frame, 3, 0, GREY), 10);

    ExpectEdges(frame, 4, 0, FLAT);
    EXPECT_GT(Ink(frame, 4, 0, MINE), 10) << "a mine on the red background";
    EXPECT_EQ(frame.cell(4, 0, 1, 1), MINE);

    ExpectEdges(frame, 5, 0, LIGHT);
    const SDL_Point size = getsize(tQuestion);
    // Without a size the rectangle below would mean nothing, so the test ends here.
    ASSERT_GT(size.x, 0);
    // The glyph is centred by halving what is left over: a width of 8 would give left 6 and allow
    // ink in columns 6 to 13.
    const int left = (20 - size.x) / 2;
    const int top = (20 - size.y) / 2;
    int inside = 0;
    for (int dy = 1; dy < 19; ++dy) {
        for (int dx = 1; dx < 19; ++dx) {
            const bool ink = frame.cell(5, 0, dx, dy) != GREY;
            const bool inRect = dx >= left && dx < left + size.x && dy >= top && dy < top + size.y;
            EXPECT_TRUE(!ink || inRect) << "question mark ink off centre at " << dx << "," << dy;
            // Faint edge pixels must lie in the rectangle too, but only dark ones count as proof
            // that the mark was drawn.
            inside += ink && Near(frame.cell(5, 0, dx, dy), INK);
        }
    }
    EXPECT_GT(inside, 5) << "a dark question mark";
}

// The flag of a flagged cell sits one pixel right of where the loss overlay puts it.
TEST_F(DrawingTest, FlagOfAClosedCellSitsOnePixelRight) {
    Draw(false);
    // Kind 2 in column 3 is the closed cell with its flag. Column 6 gets a plain closed cell first
    // and then kind 5, the flag of the overlay, on top; the other order would paint over the flag.
    DrawField(3, 0, 2, 0);
    DrawField(6, 0, 0, 0);
    DrawField(6, 0, 5, 0);
    const Frame frame = Capture();
    int differing = 0;
    for (int dy = 1; dy < 19; ++dy) {
        // Stops at 17 because dx + 1 then reaches 18, the last column inside the right edge.
        for (int dx = 1; dx < 18; ++dx) {
            EXPECT_EQ(frame.cell(3, 0, dx + 1, dy), frame.cell(6, 0, dx, dy)) << dx << "," << dy;
            // Two empty cells would also match each other, so the flag must be seen to have left
            // some ink.
            differing += frame.cell(6, 0, dx, dy) != GREY;
        }
    }
    EXPECT_GT(differing, 10);
}

TEST_F(DrawingTest, UnknownKindsDrawNothing) {
    // On black, a stray background, edge or glyph would show, which it might not on a board
    // already drawn.
    SDL_SetRenderDrawColor(globalRenderer, 0, 0, 0, 255);
    SDL_RenderClear(globalRenderer);
    for (const int kind : {-1, 7, 100}) {
        DrawField(0, 0, kind, 1);
    }
    const Frame frame = Capture();
    EXPECT_EQ(Ink(frame, 0, 0, BLACK), 0);
    EXPECT_EQ(frame.cell(0, 0, 0, 0), BLACK);
}

// The inside of a cell as a list of colours, for comparing two looks of it.
std::vector<Rgb> Look(const Frame& frame, int x, int y) {
    // Takes rows 0 to 19 but columns 0 to 18, so the right edge is left out. The 380 colours come
    // in a fixed order, and comparing two lists compares the cells pixel by pixel.
    std::vector<Rgb> pixels;
    for (int dy = 0; dy < 20; ++dy) {
        for (int dx = 0; dx < 19; ++dx) {
            pixels.push_back(frame.cell(x, y, dx, dy));
        }
    }
    return pixels;
}

TEST_F(DrawingTest, LossOverlayMarksRightAndWrongFlags) {
    // Four cells cover the cases: column 0 is a flagged mine, column 2 a mine without a flag,
    // column 4 a flag without a mine, and column 6 has neither.
    BuildBoard({{0, 0}, {2, 0}});
    mMap->map(0, 0).setMark(FIELD_MARK_FLAG); // right
    mMap->map(4, 0).setMark(FIELD_MARK_FLAG); // wrong
    FinishLoss();
    const Frame plain = Draw(false);
    const Frame overlay = Draw(true);
    // These hold with and without the overlay: the loss itself opens the mines, flagged or not,
    // and leaves the wrong flag closed.
    for (const Frame* frame : {&plain, &overlay}) {
        EXPECT_EQ(frame->cell(0, 0, 1, 1), MINE);
        EXPECT_EQ(frame->cell(2, 0, 1, 1), MINE);
        EXPECT_EQ(frame->cell(4, 0, 0, 0), LIGHT) << "the wrong flag's cell stays closed";
    }
    EXPECT_NE(Look(overlay, 0, 0), Look(plain, 0, 0)) << "flag drawn over its mine";
    EXPECT_NE(Look(overlay, 4, 0), Look(plain, 4, 0)) << "cross over the wrong flag";
    // The overlay must change flagged cells alone, so the unflagged mine and the plain cell look
    // the same in both frames.
    EXPECT_EQ(Look(overlay, 2, 0), Look(plain, 2, 0));
    EXPECT_EQ(Look(overlay, 6, 0), Look(plain, 6, 0));
    int cross = 0;
    for (int dy = 5; dy < 15; ++dy) {
        for (int dx = 5; dx < 15; ++dx) {
            const Rgb c = overlay.cell(4, 0, dx, dy);
            // The flag may have red of its own, so a pixel counts only if the overlay changed it.
            cross += c.r > 180 && c.g < 160 && c.b < 170 && c != plain.cell(4, 0, dx, dy);
        }
    }
    EXPECT_GT(cross, 5) << "a red cross in the middle of the wrong flag's cell";
}

TEST_F(DrawingTest, AfterAWinMinesShowWithoutFlags) {
    BuildBoard({{0, 0}, {2, 0}});
    // The mines stay open after this reference frame, so the later one differs in the flag, the
    // won state and the request for the overlay. Equal looks then mean that none of these shows on
    // the mine.
    const Frame mineAlone = [&] {
        mMap->setStateByValue(FIELD_VALUE_BOMB, FIELD_STATE_OPEN);
        return Draw(false);
    }();
    mMap->map(0, 0).setMark(FIELD_MARK_FLAG);
    mGameOver = true;
    mGameWon = true;
    const Frame won = Draw(true);
    EXPECT_EQ(Look(won, 0, 0), Look(mineAlone, 0, 0));
}

// columns sets the board's width; uncoverX and flagX are the left edges expected for the two
// buttons.
struct Bar {
    bool flagMode;
    int columns;
    int uncoverX, flagX;
};

std::ostream& operator<<(std::ostream& out, const Bar& b) {
    return out << (b.flagMode ? "flag mode, " : "uncover mode, ") << b.columns << " columns";
}

class TouchBarTest : public DrawingTest, public ::testing::WithParamInterface<Bar> {};

TEST_P(TouchBarTest, SelectedButtonIsYellowAndSunken) {
    const Bar b = GetParam();
    if (b.columns != 9) {
        mDifficulties[DIFFICULTY_CUSTOM] = {"Custom", b.columns, 5, 10};
        SelectDifficulty(DIFFICULTY_CUSTOM);
    }
    mFlagMode = b.flagMode;
    // The bar begins under the 56 pixel header and the rows, and its buttons 6 pixels further
    // down. On nine rows that is 242, and a button of 32 ends at 273, 6 above the bottom of the
    // view.
    const int top = MapHeight() * CELL_SIZE + 62;
    EXPECT_EQ(GetModeRect(false).x, b.uncoverX);
    EXPECT_EQ(GetModeRect(true).x, b.flagX);
    EXPECT_EQ(GetModeRect(false).y, top);
    const Frame frame = Draw(false);
    const int selected = b.flagMode ? b.flagX : b.uncoverX;
    const int other = b.flagMode ? b.uncoverX : b.flagX;
    // The selected button has its bevel colours swapped and a yellow face, so both buttons are
    // checked at the same three places.
    ExpectPixels(frame, {{0, top - 6, GREY},
                         {frame.width() - 1, frame.height() - 1, GREY},
                         {selected, top, DARK},
                         {selected + 31, top + 31, LIGHT},
                         {selected + 2, top + 2, SELECTED},
                         {other, top, LIGHT},
                         {other + 31, top + 31, DARK},
                         {other + 2, top + 2, GREY}});
    // The uncover icon: a small uncovered cell, pushed in by a pixel when selected.
    const int icon = b.uncoverX + 4 + (b.flagMode ? 0 : 1);
    const int iconTop = top + 4 + (b.flagMode ? 0 : 1);
    // The icon is 24 wide with 4 pixels of button on each side. It has a shadow edge all round,
    // unlike a cell on the board, and the pixel before it shows the button's own colour.
    ExpectPixels(frame, {{icon, iconTop, SHADOW},
                         {icon + 23, iconTop + 23, SHADOW},
                         {icon + 1, iconTop + 1, UNCOVERED},
                         {icon - 1, iconTop - 1, b.flagMode ? GREY : SELECTED}});
    int blue = 0;
    int flagInk = 0;
    for (int dy = 1; dy < 23; ++dy) {
        for (int dx = 1; dx < 23; ++dx) {
            blue += Near(frame.at(icon + dx, iconTop + dy), {0, 0, 150});
            const Rgb c = frame.at(b.flagX + 4 + dx, top + 4 + dy);
            // Leaving out both possible backgrounds makes the count work whether the flag button
            // is selected or not.
            flagInk += c != GREY && c != SELECTED;
        }
    }
    EXPECT_GT(blue, 5) << "a blue 1 on the uncover icon";
    EXPECT_GT(flagInk, 10) << "the flag on the flag button";
}

// Two buttons of 32 with a gap of 4 take 68 pixels, centred in the view: (180 - 68) / 2 is 56, and
// 40 columns give (800 - 68) / 2, or 366. A board of 5 columns still has a view of 180, so its
// buttons stay at 56 and 92.
INSTANTIATE_TEST_SUITE_P(Modes, TouchBarTest,
                         ::testing::Values(Bar{false, 9, 56, 92}, Bar{true, 9, 56, 92},
                                           Bar{false, 5, 56, 92}, Bar{true, 40, 366, 402}));

struct Cursor {
    bool active, over;
    bool shown;
};

std::ostream& operator<<(std::ostream& out, const Cursor& c) {
    return out << (c.active ? "active" : "inactive") << (c.over ? ", game over" : "");
}

class CursorTest : public DrawingTest, public ::testing::WithParamInterface<Cursor> {};

TEST_P(CursorTest, GoldFrameOneInsideTheCell) {
    const Cursor c = GetParam();
    mKeyboardActive = c.active;
    mGameOver = c.over;
    mGameLost = c.over;
    // Cell (2, 3) starts at (40, 116), below the 56 pixel header. The frame runs from 41 to 57
    // across and from 117 to 133 down, so the cell's own light edge at (40, 116) must survive.
    mCursorX = 2;
    mCursorY = 3;
    const Frame frame = Draw(c.over);
    const Rgb frameColour = c.shown ? GOLD : GREY;
    ExpectPixels(frame, {{41, 117, frameColour},
                         {57, 117, frameColour},
                         {41, 133, frameColour},
                         {57, 133, frameColour},
                         {50, 117, frameColour},
                         {40, 116, LIGHT},
                         {42, 118, GREY},
                         {58, 134, GREY}});
}

// The frame needs the keyboard in use and a game that is not over; the last case has the keyboard
// active and still shows none.
INSTANTIATE_TEST_SUITE_P(States, CursorTest,
                         ::testing::Values(Cursor{true, false, true}, Cursor{false, false, false},
                                           Cursor{true, true, false}));

// At nine columns later header parts cover the edges of earlier ones.
TEST_F(DrawingTest, HeaderPartsOverlapInDrawingOrder) {
    // The left counter's frame reaches column 73, but the face button starts at 71 and covers it.
    // The right counter's frame starts at 106 and covers the button in turn, which reaches 108.
    // Drawing left counter, button, right counter in another order would change these pixels.
    const Frame nine = Draw(false);
    ExpectPixels(nine, {{73, 20, GREY}, {106, 20, DARK}, {106, 9, DARK}, {71, 30, LIGHT}});
}

// A running Custom game `columns` wide and 6 rows high: 10 mines, 3 flags (one in the last
// column), 888 s played.
void NarrowGame(int columns) {
    mDifficulties[DIFFICULTY_CUSTOM] = {"Custom", columns, 6, 10};
    SelectDifficulty(DIFFICULTY_CUSTOM);
    BuildBoard({{0, 0}});
    // The three columns differ for any width from 3 up, so the left counter shows 10 - 3, or 007,
    // at all the widths used here.
    for (const int x : {0, 1, columns - 1}) {
        mMap->map(x, 5).setMark(FIELD_MARK_FLAG);
    }
    // The extra half second keeps the clock at 888 while the frames are drawn, which the pixel by
    // pixel comparison of two headers relies on.
    mGameStartTicks = SDL_GetTicks() - 888500;
}

class NarrowTest : public DrawingTest, public ::testing::WithParamInterface<int> {};

// Narrow boards get the Beginner header whole: both counters' digits and the face.
TEST_P(NarrowTest, HeaderIsTheBeginnerHeaderWithEveryDigitWhole) {
    // The reference is the same game at nine columns, with the same mines, flags and time, so the
    // width is the one thing that differs.
    NarrowGame(9);
    const Frame nine = Draw(false);
    NarrowGame(GetParam());
    const Frame narrow = Draw(false);
    ASSERT_EQ(narrow.width(), 180);
    ASSERT_EQ(narrow.height(), 6 * CELL_SIZE + 100);
    EXPECT_EQ(ReadCounter(narrow, 14, 11, WholeDigit), "007");
    EXPECT_EQ(ReadCounter(narrow, 108, 11, WholeDigit), "888");
    for (int y = 0; y < HEADER_HEIGHT; ++y) {
        for (int x = 0; x < 180; ++x) {
            ASSERT_EQ(narrow.at(x, y), nine.at(x, y)) << "header pixel " << x << "," << y;
        }
    }
    // The face: raised button, its whole disc with eyes and smile, centred at (90, 28).
    int disc = 0;
    for (int dy = -13; dy <= 13; ++dy) {
        for (int dx = -13; dx <= 13; ++dx) {
            // 169 is 13 squared, which keeps the corners of the square around the disc out of the
            // check.
            if (dx * dx + dy * dy <= 169) {
                const Rgb c = narrow.at(90 + dx, 28 + dy);
                EXPECT_TRUE(c == DISC || c == INK) << "face at " << 90 + dx << "," << 28 + dy;
                disc += c == DISC;
            }
        }
    }
    // The circle holds 529 pixels, so at most 78 of them may be ink. This rejects a face that is
    // mostly dark though each pixel passed the check above.
    EXPECT_GT(disc, 450);
    ExpectPixels(narrow, {{71, 9, LIGHT},
                          {105, 9, LIGHT},
                          {71, 45, LIGHT},
                          {72, 46, DARK},
                          {105, 46, DARK},
                          {85, 23, INK},
                          {94, 23, INK},
                          {90, 35, INK}});
}

// The board sits centred under the header with grey beside it; the touch bar's buttons stay
// where the Beginner's are, and the keyboard cursor frames the right cell.
TEST_P(NarrowTest, BoardIsCentredBeneathTheHeader) {
    const int columns = GetParam();
    NarrowGame(columns);
    mKeyboardActive = true;
    mCursorX = columns - 1;
    mCursorY = 2;
    const Frame frame = Draw(false);
    // 5 columns take 100 of the 180 pixels and leave 40 at each side; 8 columns leave 10.
    const int left = (180 - columns * CELL_SIZE) / 2;
    ASSERT_EQ(BoardLeft(), left);
    const int right = left + columns * CELL_SIZE;
    for (int y = HEADER_HEIGHT; y < HEADER_HEIGHT + 6 * CELL_SIZE; ++y) {
        for (int x = 0; x < 180; ++x) {
            if (x < left || x >= right) {
                ASSERT_EQ(frame.at(x, y), GREY) << "beside the board at " << x << "," << y;
            }
        }
    }
    for (int x = 0; x < columns; ++x) {
        // Row 5 holds the flags and is left out. The cell under the cursor is checked by itself
        // below.
        for (int y = 0; y < 5; ++y) {
            if (x != columns - 1 || y != 2) {
                ExpectEdges(frame, x, y, LIGHT);
            }
        }
    }
    // The last column starts at right - 20 and row 2 at 40 below the header. The gold frame begins
    // one pixel further in on both axes and is 17 wide, so it ends at right - 3.
    ExpectPixels(frame, {{right - 19, HEADER_HEIGHT + 41, GOLD},
                         {right - 3, HEADER_HEIGHT + 57, GOLD},
                         {right - 20, HEADER_HEIGHT + 40, LIGHT}});
    EXPECT_EQ(GetModeRect(false).x, 56);
    EXPECT_EQ(GetModeRect(true).x, 92);
    ExpectPixels(frame, {{0, frame.height() - 1, GREY}, {179, frame.height() - 1, GREY}});
}

// These are the widths below the Beginner's nine columns.
INSTANTIATE_TEST_SUITE_P(Columns, NarrowTest, ::testing::Values(5, 6, 7, 8));

// A paused game keeps its header and touch bar; the board, and the grey beside a narrow one,
// become one plain colour with the word "paused" in the middle.
class PausedViewTest : public DrawingTest, public ::testing::WithParamInterface<int> {};

TEST_P(PausedViewTest, CoversTheBoardWithTheWord) {
    constexpr Rgb COVER = {96, 96, 96};
    NarrowGame(GetParam());
    // Taken before the pause, as the reference for the parts that must not change.
    const Frame playing = Draw(false);
    PauseGame(SDL_GetTicks());
    const Frame paused = Draw(false);
    const int width = paused.width();
    const int bottom = HEADER_HEIGHT + 6 * CELL_SIZE;
    int ink = 0;
    for (int y = 0; y < paused.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = paused.at(x, y);
            // The right counter, with its frame, is excused from the comparison because time
            // passes between the two frames.
            const bool clock = x >= width - 74 && y < HEADER_HEIGHT;
            if (y < HEADER_HEIGHT || y >= bottom) {
                ASSERT_TRUE(clock || c == playing.at(x, y))
                    << "outside the board " << x << "," << y;
            } else if (c != COVER) {
                // Doubling avoids halves: the word must lie less than 40 pixels from the middle
                // across and less than 15 down. In a view of 180 that allows columns 51 to 129.
                // The board spans 56 to 176, so the rows allowed are 102 to 130.
                ASSERT_LT(std::abs(2 * x - width), 80) << "beside the word " << x << "," << y;
                ASSERT_LT(std::abs(2 * y - HEADER_HEIGHT - bottom), 30)
                    << "below or above it " << y;
                // Blended edge pixels are let through but not counted, so the total rests on the
                // solid parts of the letters.
                ink += c == UNCOVERED;
            }
        }
    }
    EXPECT_GT(ink, 20);
    // Resuming must remove the cover and bring the raised cells back.
    ResumeGame(SDL_GetTicks());
    ExpectEdges(Draw(false), 1, 1, LIGHT);
}

// 5 columns have grey beside the board that must be covered as well, 9 fill the view exactly, and
// 30 make the view wider than the narrowest one.
INSTANTIATE_TEST_SUITE_P(Columns, PausedViewTest, ::testing::Values(5, 9, 30));

// Rows of 20 pixels plus 100 for the header and bar: 9 rows give 280 and 16 give 420. The drawn
// frame must agree with ViewHeight after the board changes.
TEST_F(DrawingTest, ViewHeightFollowsTheBoard) {
    EXPECT_EQ(ViewHeight(), 280);
    SelectDifficulty(2);
    EXPECT_EQ(ViewHeight(), 420);
    EXPECT_EQ(Draw(false).height(), 420);
}

} // namespace
