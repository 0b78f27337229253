/*
 * Pins down how the minesweeper board behaves: cell access and its errors, mine placement,
 * counting, and opening by flood or chord. Placement is checked against the global rand()
 * sequence, so those tests seed with std::srand and look at the next draw to see how many numbers
 * a call used up. Tests of counting and opening avoid chance: layMines fixes the mines, marks and
 * states are set by hand, and the number of open cells is compared with one worked out on paper.
 * Tests that a call leaves or restores a whole board compare snapshots, which cover state, value
 * and mark together.
 */
#include "FieldMap.h"
#include "BoardSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The -1 stands for any value, so mines and numbers are counted alike and only the state decides.
int openCount(FieldMap& map) {
    return map.getStateValue(-1, FIELD_STATE_OPEN);
}

bool isOpen(FieldMap& map, int x, int y) {
    return map.map(x, y).getState() == FIELD_STATE_OPEN;
}

TEST(FieldMapGrid, DefaultBoardIsTenByTenOfNewCells) {
    FieldMap map;
    ASSERT_EQ(map.getWidth(), 10);
    ASSERT_EQ(map.getHeight(), 10);
    for (int pos = 0; pos < 100; ++pos) {
        EXPECT_EQ(map[pos].getState(), FIELD_STATE_CLOSED);
        EXPECT_EQ(map[pos].getValue(), 0);
        EXPECT_EQ(map[pos].getMark(), FIELD_MARK_NONE);
    }
}

// Positions run row by row, so (x, y) is y * width + x: on a board 3 wide, (2, 1) is 1 * 3 + 2 = 5
// and (0, 1) is 3. Writing through one accessor and reading through the other proves that both
// hand out the stored cell, not a copy.
TEST(FieldMapGrid, MapAndPositionReachTheSameCell) {
    FieldMap map(3, 2);
    map.map(2, 1).setValue(7);
    EXPECT_EQ(map[5].getValue(), 7); // bottom right: position width * height - 1
    map[3].setMark(FIELD_MARK_FLAG);
    EXPECT_EQ(map.map(0, 1).getMark(), FIELD_MARK_FLAG);

    FieldMap single(1, 1);
    EXPECT_EQ(&single.map(0, 0), &single[0]);
}

TEST(FieldMapGrid, CallsOutsideTheContractThrowFixedMessages) {
    FieldMap map(4, 3);
    // Each call is wrapped in a function so that it runs, and throws, inside the try block of the
    // loop below rather than while the table is built.
    struct Case {
        const char* call;
        std::function<void()> run;
        bool outOfRange;
        const char* message;
    };
    // Where both coordinates are wrong, as in map(4, 3), the width message is expected, so the
    // column is checked before the row. For mine counts, -1 is a valid request for the default,
    // which makes -2 the first bad negative. On this 4 x 3 board 13 exceeds the 12 cells, and 7 is
    // too many because the zone around (1, 1) covers 9 cells and leaves 3.
    const Case cases[] = {
        {"FieldMap(0, 5)", [] { FieldMap(0, 5); }, false, "Field dimensions must be positive"},
        {"FieldMap(5, 0)", [] { FieldMap(5, 0); }, false, "Field dimensions must be positive"},
        {"FieldMap(-1, 3)", [] { FieldMap(-1, 3); }, false, "Field dimensions must be positive"},
        {"map(-1, -1)", [&] { map.map(-1, -1); }, true, "Invalid field width"},
        {"map(4, 0)", [&] { map.map(4, 0); }, true, "Invalid field width"},
        {"map(4, 3)", [&] { map.map(4, 3); }, true, "Invalid field width"},
        {"map(0, -1)", [&] { map.map(0, -1); }, true, "Invalid field height"},
        {"map(0, 3)", [&] { map.map(0, 3); }, true, "Invalid field height"},
        {"[12]", [&] { (void)map[12]; }, true, "Invalid field position"},
        {"[-1]", [&] { (void)map[-1]; }, true, "Invalid field position"},
        {"openField(4, 0)", [&] { map.openField(4, 0); }, true, "Invalid field width"},
        {"chordField(0, 3)", [&] { map.chordField(0, 3); }, true, "Invalid field height"},
        {"randomizeFieldsValue(-2)", [&] { map.randomizeFieldsValue(-2); }, false,
         "Invalid bomb count"},
        {"randomizeFieldsValue(13)", [&] { map.randomizeFieldsValue(13); }, false,
         "Invalid bomb count"},
        {"randomizeFieldsValue(7, 1, 1, 1)", [&] { map.randomizeFieldsValue(7, 1, 1, 1); }, false,
         "Invalid bomb count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        try {
            c.run();
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& e) {
            // Neither exception type derives from the other, so a call lands in the handler of the
            // type it really threw and the flag catches a right message on the wrong type.
            EXPECT_TRUE(c.outOfRange);
            EXPECT_STREQ(e.what(), c.message);
        } catch (const std::invalid_argument& e) {
            EXPECT_FALSE(c.outOfRange);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// 70000 * 70000 is 4,900,000,000, beyond the 2,147,483,647 a 32-bit int can hold, so the size has
// to be refused before the product is used as an int.
TEST(FieldMapGrid, BoardTooLargeForIntPositionsIsRefused) {
    EXPECT_THROW(FieldMap(70000, 70000), std::bad_array_new_length);
}

TEST(FieldMapGrid, ShowPrintsEveryValueFollowedByABlank) {
    FieldMap map(3, 2);
    for (int pos = 0; pos < 6; ++pos) {
        map[pos].setValue(pos == 4 ? FIELD_VALUE_BOMB : pos);
    }
    // Capture has to start before show() prints, and fetching the text ends it. The expected text
    // also fixes that a mine prints as 9 and that the blank stays after the last value of a row.
    testing::internal::CaptureStdout();
    map.show();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "0 1 2 \n3 9 5 \n");
}

TEST(FieldMapPlacement, DefaultCountIsAFifthOfTheCellsRoundedDown) {
    // For example 9 x 9 gives 81 / 5 = 16.2, so 16 mines, and 16 x 16 gives 256 / 5 = 51.2, so 51.
    const struct {
        int width, height, bombs;
    } cases[] = {{9, 9, 16}, {16, 16, 51}, {30, 16, 96}, {20, 20, 80}, {10, 10, 20}};
    for (const auto& c : cases) {
        FieldMap map(c.width, c.height);
        map.randomizeFieldsValue(-1);
        EXPECT_EQ(map.getStateValue(FIELD_VALUE_BOMB, -1), c.bombs) << c.width << "x" << c.height;
    }
}

TEST(FieldMapPlacement, FullBoardAroundTheZoneShowsTheZoneCounts) {
    FieldMap map(9, 9);
    // 81 cells less the 9 of the zone leave 72, so every cell outside must be a mine and the
    // result is the same whatever the random draws.
    map.randomizeFieldsValue(72, 4, 4, 1);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const int dx = std::abs(x - 4);
            const int dy = std::abs(y - 4);
            const int zoneCounts[] = {0, 3, 5}; // centre, side, corner
            // The table is indexed only inside the zone, where dx + dy is at most 2. The centre
            // touches zone cells only, a side cell has 3 neighbours outside the zone and a corner
            // cell has 5.
            const int expected = dx > 1 || dy > 1 ? FIELD_VALUE_BOMB : zoneCounts[dx + dy];
            EXPECT_EQ(map.map(x, y).getValue(), expected) << x << "," << y;
        }
    }
}

TEST(FieldMapPlacement, RejectedCountLeavesBoardAndRandomSequenceAlone) {
    FieldMap map(9, 9);
    map.map(1, 2).setMark(FIELD_MARK_QUESTION);
    map.map(3, 3).setState(FIELD_STATE_OPEN);
    map.map(8, 8).setValue(FIELD_VALUE_BOMB);
    const auto before = snapshot(map);
    // Draw once, then seed again: if the rejected call used even one number, the rand() at the end
    // would return a later draw than firstDraw. 73 is one more than the 72 cells outside the zone.
    std::srand(5);
    const int firstDraw = std::rand();
    std::srand(5);
    EXPECT_THROW(map.randomizeFieldsValue(73, 4, 4, 1), std::invalid_argument);
    EXPECT_EQ(snapshot(map), before);
    EXPECT_EQ(std::rand(), firstDraw);
}

TEST(FieldMapPlacement, ZoneIsClippedToTheBoard) {
    // Each limit is 25 cells minus the zone cells that lie on the board. With the centre at (-1,
    // 2) and radius 1, only column 0 in rows 1 to 3 is covered, so 25 - 3 = 22. The loop places
    // exactly that many and then expects one more to throw, which fixes the limit from both sides.
    const struct {
        int x, y, radius, mostBombs;
    } cases[] = {
        {0, 0, 1, 21},  // corner: 4 zone cells
        {2, 0, 1, 19},  // edge: 6
        {2, 2, 0, 24},  // radius 0: the cell alone
        {-2, 2, 1, 25}, // centre outside, zone entirely outside
        {-1, 2, 1, 22}, // centre outside, zone reaches column 0
        {0, 0, -1, 25}, // no zone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " r" +
                     std::to_string(c.radius));
        FieldMap map(5, 5);
        map.randomizeFieldsValue(c.mostBombs, c.x, c.y, c.radius);
        EXPECT_EQ(map.getStateValue(FIELD_VALUE_BOMB, -1), c.mostBombs);
        EXPECT_THROW(map.randomizeFieldsValue(c.mostBombs + 1, c.x, c.y, c.radius),
                     std::invalid_argument);
    }
}

TEST(FieldMapPlacement, RadiusZeroMayLeaveANumberOnTheChosenCell) {
    FieldMap map(3, 3);
    map.randomizeFieldsValue(8, 1, 1, 0);
    EXPECT_EQ(map.map(1, 1).getValue(), 8);
}

TEST(FieldMapPlacement, ZeroMinesOnlyClearsAndDrawsNothing) {
    FieldMap map(4, 4);
    map.randomizeFieldsValue(5);
    map.map(0, 0).setMark(FIELD_MARK_FLAG);
    // Opens every cell, so that together with the mines and the flag there is a value, a state and
    // a mark to be cleared.
    map.setStateByValue(-1, FIELD_STATE_OPEN);
    std::srand(11);
    const int firstDraw = std::rand();
    std::srand(11);
    map.randomizeFieldsValue(0);
    EXPECT_EQ(std::rand(), firstDraw);
    FieldMap fresh(4, 4);
    EXPECT_EQ(snapshot(map), snapshot(fresh));
}

// Replays rand() the documented way: column then row on every attempt, before any test.
std::set<std::pair<int, int>> replayMines(unsigned seed, int width, int height, int bombs,
                                          int safe_x, int safe_y, int safe_radius) {
    std::srand(seed);
    std::set<std::pair<int, int>> mines;
    // The set swallows a repeated cell, so a duplicate, like a hit in the zone, costs two draws
    // and adds no mine. The loop ends only if bombs is no larger than the number of cells outside
    // the zone; callers must keep to that.
    while (static_cast<int>(mines.size()) < bombs) {
        // Column and row are drawn in separate statements because their order decides the layout;
        // swapping them would give other mines for the same seed.
        const int x = std::rand() % width;
        const int y = std::rand() % height;
        const bool inZone = safe_radius >= 0 && std::abs(x - safe_x) <= safe_radius &&
                            std::abs(y - safe_y) <= safe_radius;
        if (!inZone) {
            mines.insert({x, y});
        }
    }
    return mines;
}

TEST(FieldMapPlacement, LayoutFollowsTheRandomDrawsAndCountsNeighbours) {
    // The 7 x 3 case fills all 21 cells with radius -1, meaning no zone, and the 9 x 9 case fills
    // everything outside its zone. Such full boards force many repeated draws near the end, where
    // a different retry rule would show.
    const struct {
        int width, height, bombs, x, y, radius;
    } cases[] = {
        {16, 16, 40, 7, 7, 1}, {30, 16, 99, 0, 15, 1}, {7, 3, 21, 3, 1, -1}, {9, 9, 72, 4, 4, 1}};
    for (const auto& c : cases) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " seed " +
                         std::to_string(seed));
            const auto expected = replayMines(seed, c.width, c.height, c.bombs, c.x, c.y, c.radius);
            // Must directly follow the replay: it is the number that comes after the last
            // placement draw, and the board has to leave the generator at the same point.
            const int nextDraw = std::rand();
            FieldMap map(c.width, c.height);
            std::srand(seed);
            map.randomizeFieldsValue(c.bombs, c.x, c.y, c.radius);
            EXPECT_EQ(std::rand(), nextDraw);
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    const bool mine = expected.count({x, y}) > 0;
                    EXPECT_EQ(map.map(x, y).getValue(),
                              mine ? FIELD_VALUE_BOMB : map.calcBombs(x, y));
                }
            }
        }
    }
}

TEST(FieldMapCounts, CountsAndBulkStatesFollowValueAndState) {
    FieldMap map(4, 3);
    layMines(map, {{0, 0}, {3, 2}});
    map.map(1, 1).setMark(FIELD_MARK_FLAG);
    map.map(2, 1).setMark(FIELD_MARK_QUESTION);
    map.map(0, 0).setMark(FIELD_MARK_FLAG);
    EXPECT_EQ(map.getStateValue(-1, -1), 12);
    EXPECT_EQ(map.getStateValue(FIELD_VALUE_BOMB, -1), 2);
    EXPECT_EQ(map.getMarks(), 2); // question marks are not counted

    map.setStateByValue(FIELD_VALUE_BOMB, FIELD_STATE_OPEN);
    EXPECT_EQ(map.getStateValue(-1, FIELD_STATE_OPEN), 2);
    EXPECT_EQ(map.getStateValue(FIELD_VALUE_BOMB, FIELD_STATE_OPEN), 2);
    // The two mines have no neighbour in common, so six cells show 1. All of them must still be
    // closed, as opening by value touched the mines alone.
    EXPECT_EQ(map.getStateValue(1, FIELD_STATE_CLOSED), map.getStateValue(1, -1));
    EXPECT_EQ(map.map(0, 0).getMark(), FIELD_MARK_FLAG);

    map.setStateByValue(-1, FIELD_STATE_OPEN);
    EXPECT_EQ(map.getStateValue(-1, FIELD_STATE_CLOSED), 0);
    EXPECT_EQ(map.getMarks(), 2);
}

TEST(FieldMapOpening, FloodStopsAtNumbersMinesAndMarks) {
    // The only mine is in the bottom right corner, so just (4, 1), (5, 1) and (4, 2) show a number
    // and columns 0 to 3 are zeros through which a flood would run if the marks did not stop it.
    FieldMap map(6, 3);
    layMines(map, {{5, 2}});
    map.map(2, 0).setMark(FIELD_MARK_FLAG);
    map.map(2, 1).setMark(FIELD_MARK_QUESTION);
    map.map(2, 2).setMark(FIELD_MARK_FLAG);
    map.recursiveOpen(0, 1);
    // The marked column is a wall: only columns 0 and 1 open.
    EXPECT_EQ(openCount(map), 6);
    EXPECT_FALSE(isOpen(map, 2, 1));
    EXPECT_FALSE(isOpen(map, 3, 1));

    map.map(2, 0).setMark(FIELD_MARK_NONE);
    map.recursiveOpen(2, 0);
    // Through the unmarked cell the rest floods, numbers open, the mine and marks stay closed.
    EXPECT_EQ(openCount(map), 18 - 3);
    EXPECT_TRUE(isOpen(map, 4, 2));
    EXPECT_FALSE(isOpen(map, 5, 2));

    map.recursiveOpen(-1, 7); // outside: nothing, no error
    map.recursiveOpen(5, 2);  // a mine stays closed
    EXPECT_EQ(openCount(map), 15);
}

TEST(FieldMapOpening, OpenFieldOpensAMineAloneAndIgnoresOpenCells) {
    FieldMap map(3, 3);
    layMines(map, {{1, 1}});
    map.openField(1, 1);
    EXPECT_EQ(openCount(map), 1);
    map.openField(1, 1);
    EXPECT_EQ(openCount(map), 1);
    // Every cell around the centre mine shows 1, so opening a corner adds exactly one cell and no
    // flood blurs the count.
    map.openField(0, 0);
    EXPECT_EQ(openCount(map), 2);
}

TEST(FieldMapOpening, ChordTrustsTheFlags) {
    // 5 x 5, one mine in the top left corner; chords are made on (1, 1), which shows 1.
    const struct {
        const char* name;
        bool centreOpen;
        std::vector<Cell> flags;
        std::vector<Cell> questions;
        bool hitBomb;
        int opened; // besides the centre
    } cases[] = {
        {"closed centre", false, {{0, 0}}, {}, false, 0},
        {"no flag", true, {}, {}, false, 0},
        {"two flags for a 1", true, {{0, 0}, {2, 2}}, {}, false, 0},
        {"right flag floods the board", true, {{0, 0}}, {}, false, 23},
        {"right flag, question mark kept", true, {{0, 0}}, {{1, 0}}, false, 22},
        {"wrong flag opens the mine", true, {{1, 2}}, {}, true, 23},
        {"wrong flag, mine question-marked", true, {{1, 2}}, {{0, 0}}, false, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldMap map(5, 5);
        layMines(map, {{0, 0}});
        if (c.centreOpen) {
            map.map(1, 1).setState(FIELD_STATE_OPEN);
        }
        for (const Cell& f : c.flags) {
            map.map(f.x, f.y).setMark(FIELD_MARK_FLAG);
        }
        for (const Cell& q : c.questions) {
            map.map(q.x, q.y).setMark(FIELD_MARK_QUESTION);
        }
        EXPECT_EQ(map.chordField(1, 1), c.hitBomb);
        EXPECT_EQ(openCount(map), (c.centreOpen ? 1 : 0) + c.opened);
        for (const Cell& marked : c.flags) {
            EXPECT_FALSE(isOpen(map, marked.x, marked.y));
        }
        for (const Cell& marked : c.questions) {
            EXPECT_FALSE(isOpen(map, marked.x, marked.y));
        }
    }
}

TEST(FieldMapOpening, ChordOnAnOpenZeroDoesNothing) {
    FieldMap map(4, 4);
    layMines(map, {{3, 3}});
    // Setting the state directly opens the zero without a flood, so its neighbours are still
    // closed and any opening by the chord would show in the count. One flag against a value of 0
    // is a mismatch, so nothing may happen.
    map.map(0, 0).setState(FIELD_STATE_OPEN);
    map.map(1, 0).setMark(FIELD_MARK_FLAG);
    EXPECT_FALSE(map.chordField(0, 0));
    EXPECT_EQ(openCount(map), 1);
}

} // namespace
