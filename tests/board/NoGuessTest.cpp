#include "BoardSupport.h"
#include "ConstructedLayout.h"
#include "FieldMap.h"
#include "NoGuessChecker.h"
#include "ReferenceChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>

namespace {

struct Example {
    const char* name;
    int width;
    int height;
    std::vector<Cell> mines;
    Cell first;
    bool solvable;
};

TEST(NoGuessChecker, WorkedExamples) {
    const Example examples[] = {
        {"no mines", 5, 4, {}, {2, 1}, true},
        // (0, 2) and (0, 0) follow from {(0,0),(0,1)} and {(0,1),(0,2)} inside {(0,0),(0,1),(0,2)}.
        {"subset rule", 4, 3, {{0, 1}}, {3, 0}, true},
        // The first cell's 3 proves three mines; the total then clears the cells behind them.
        {"global rule", 3, 3, {{1, 0}, {0, 1}, {1, 1}}, {0, 0}, true},
        // Two equal constraints, one mine for two cells: a guess.
        {"needs a guess", 4, 2, {{0, 0}}, {2, 0}, false},
        {"first cell is a mine", 3, 3, {{1, 1}}, {1, 1}, false},
        {"one column", 1, 6, {{0, 5}}, {0, 0}, true},
        {"one row", 7, 1, {{0, 0}, {6, 0}}, {3, 0}, true},
        {"all but the first cell mined",
         3,
         3,
         {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
         {0, 0},
         true},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        FieldMap map(e.width, e.height);
        layMines(map, e.mines);
        const auto before = snapshot(map);
        const int bombs = static_cast<int>(e.mines.size());
        EXPECT_EQ(checkSolvable(map, e.first.x, e.first.y, bombs), e.solvable);
        EXPECT_EQ(referenceCanSolve(map, e.first.x, e.first.y, bombs), e.solvable);
        EXPECT_EQ(snapshot(map), before); // the checker only reads the board
    }
}

// A refused call answers false and leaves a played 6 x 5 board (marks and states included) and
// the random sequence as they were.
template <typename Call> void expectRefusedUntouched(Call call) {
    FieldMap map(6, 5);
    map.randomizeFieldsValue(3);
    map.map(1, 1).setMark(FIELD_MARK_FLAG);
    map.map(4, 4).setState(FIELD_STATE_OPEN);
    const auto before = snapshot(map);
    std::srand(3);
    const int firstDraw = std::rand();
    std::srand(3);
    EXPECT_FALSE(call(map));
    EXPECT_EQ(snapshot(map), before);
    EXPECT_EQ(std::rand(), firstDraw);
}

TEST(NoGuessGenerator, RefusedArgumentsLeaveBoardAndRandomSequenceAlone) {
    const struct {
        const char* name;
        int x, y, bombs, attempts;
    } cases[] = {
        {"x < 0", -1, 0, 5, 10},         {"x = width", 6, 0, 5, 10},
        {"y < 0", 0, -1, 5, 10},         {"y = height", 0, 5, 5, 10},
        {"no attempts", 2, 2, 5, 0},     {"negative attempts", 2, 2, 5, -3},
        {"mines = cells", 2, 2, 30, 10}, {"mines > cells", 2, 2, 31, 10},
        {"mines = -2", 2, 2, -2, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefusedUntouched([&](FieldMap& map) {
            return map.randomizeSolvableFields(c.x, c.y, c.bombs, c.attempts, 1);
        });
    }
}

TEST(NoGuessGenerator, DefaultAndZeroMineCounts) {
    FieldMap map(10, 10);
    ASSERT_TRUE(map.randomizeSolvableFields(5, 5, -1, 5000, 1));
    EXPECT_EQ(map.getStateValue(FIELD_VALUE_BOMB, -1), 20);

    map.map(0, 0).setMark(FIELD_MARK_FLAG);
    std::srand(9);
    const int firstDraw = std::rand();
    std::srand(9);
    ASSERT_TRUE(map.randomizeSolvableFields(0, 0, 0, 1, 1));
    EXPECT_EQ(std::rand(), firstDraw);
    FieldMap fresh(10, 10);
    EXPECT_EQ(snapshot(map), snapshot(fresh));
}

TEST(NoGuessGenerator, ExhaustedAttemptsLeaveAClearedBoard) {
    // Outside the zone only (0, 0) and (0, 1) remain: one mine between them is always a guess.
    FieldMap map(4, 2);
    map.map(3, 1).setMark(FIELD_MARK_QUESTION);
    std::srand(21);
    EXPECT_FALSE(map.randomizeSolvableFields(2, 0, 1, 3, 1));
    const int nextDraw = std::rand();
    FieldMap fresh(4, 2);
    EXPECT_EQ(snapshot(map), snapshot(fresh));

    std::srand(21);
    for (int attempt = 0; attempt < 3; ++attempt) {
        fresh.randomizeFieldsValue(1, 2, 0, 1);
    }
    EXPECT_EQ(std::rand(), nextDraw); // exactly three placements were drawn
}

// Both generators, the search and the repair: the placement throws before either has changed
// the board or drawn a random number.
TEST(NoGuessGenerator, TooManyMinesForTheZoneThrowFromThePlacementBeforeAnythingChanges) {
    const struct {
        const char* name;
        int width, height, x, y, bombs;
    } cases[] = {
        {"no cell outside the zone", 3, 3, 1, 1, 1},
        {"the default count, no cell outside the zone", 3, 3, 1, 1, -1},
        {"one more than the 12 cells outside a corner's zone", 4, 4, 0, 0, 13},
    };
    for (const auto& c : cases) {
        for (const bool repair : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (repair ? ", repair" : ", search"));
            FieldMap map(c.width, c.height);
            map.map(c.width - 1, c.height - 1).setMark(FIELD_MARK_FLAG);
            const auto before = snapshot(map);
            std::srand(4);
            const int firstDraw = std::rand();
            std::srand(4);
            EXPECT_THROW(repair ? map.randomizeRepairedFields(c.x, c.y, c.bombs, 1, 10)
                                : map.randomizeSolvableFields(c.x, c.y, c.bombs, 10, 1),
                         std::invalid_argument);
            EXPECT_EQ(snapshot(map), before);
            EXPECT_EQ(std::rand(), firstDraw);
        }
    }
}

TEST(NoGuessGenerator, AcceptedBoardsAreCompleteAndClearableByTheThreeRules) {
    // The four presets; the crowded Custom boards rarely succeed and are covered by the
    // equivalence tests below.
    for (const BoardSize& board : presetBoards()) {
        const int cx = board.width / 2;
        const int cy = board.height / 2;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(board.name) + " seed " + std::to_string(seed));
            FieldMap map(board.width, board.height);
            std::srand(seed);
            if (!map.randomizeSolvableFields(cx, cy, board.bombs, 5000, 1)) {
                EXPECT_EQ(map.getStateValue(0, FIELD_STATE_CLOSED), board.width * board.height);
                continue;
            }
            EXPECT_EQ(map.getStateValue(FIELD_VALUE_BOMB, -1), board.bombs);
            EXPECT_EQ(map.getStateValue(-1, FIELD_STATE_CLOSED), board.width * board.height);
            EXPECT_EQ(map.getMarks(), 0);
            for (int y = 0; y < board.height; ++y) {
                for (int x = 0; x < board.width; ++x) {
                    const int value = map.map(x, y).getValue();
                    if (std::abs(x - cx) <= 1 && std::abs(y - cy) <= 1) {
                        EXPECT_NE(value, FIELD_VALUE_BOMB);
                    }
                    if (value != FIELD_VALUE_BOMB) {
                        EXPECT_EQ(value, map.calcBombs(x, y));
                    }
                }
            }
            EXPECT_TRUE(referenceCanSolve(map, cx, cy, board.bombs));
        }
    }
}

TEST(NoGuessEquivalence, CheckerMatchesThePlainRulesOnPlacedLayouts) {
    for (const BoardSize& board : benchBoards()) {
        SCOPED_TRACE(board.name);
        const int cx = board.width / 2;
        const int cy = board.height / 2;
        FieldMap map(board.width, board.height);
        std::srand(77);
        for (int layout = 0; layout < 600; ++layout) {
            map.randomizeFieldsValue(board.bombs, cx, cy, 1);
            const bool fast = checkSolvable(map, cx, cy, board.bombs);
            ASSERT_EQ(fast, referenceCanSolve(map, cx, cy, board.bombs)) << "layout " << layout;
        }
    }
}

// Odd shapes, every density, every zone radius and first cells anywhere, mines included.
TEST(NoGuessEquivalence, CheckerMatchesThePlainRulesOnSmallBoards) {
    // The widest shapes need several machine words per row of cells.
    const Cell shapes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {2, 7},  {3, 3},
                           {4, 4}, {5, 3}, {6, 6}, {8, 5}, {61, 3}, {130, 4}};
    std::mt19937 pick(2024);
    for (const Cell& shape : shapes) {
        FieldMap map(shape.x, shape.y);
        for (int round = 0; round < 400; ++round) {
            const int x = static_cast<int>(pick() % shape.x);
            const int y = static_cast<int>(pick() % shape.y);
            const int radius = static_cast<int>(pick() % 4) - 1;
            int zone = 0;
            for (int pos = 0; pos < shape.x * shape.y; ++pos) {
                zone += radius >= 0 && std::abs(pos % shape.x - x) <= radius &&
                        std::abs(pos / shape.x - y) <= radius;
            }
            const int bombs = static_cast<int>(pick() % (shape.x * shape.y - zone + 1));
            std::srand(round);
            map.randomizeFieldsValue(bombs, x, y, radius);
            ASSERT_EQ(checkSolvable(map, x, y, bombs), referenceCanSolve(map, x, y, bombs))
                << shape.x << "x" << shape.y << " round " << round;
        }
    }
}

// 300 attempts rather than the game's 5000 keep the crowded boards, which rarely succeed, quick;
// every attempt is compared all the same.
TEST(NoGuessEquivalence, GeneratorMatchesTheReferenceBoardAndDraws) {
    for (const BoardSize& board : benchBoards()) {
        const int cx = board.width / 2;
        const int cy = board.height / 2;
        for (unsigned seed = 100; seed < 110; ++seed) {
            SCOPED_TRACE(std::string(board.name) + " seed " + std::to_string(seed));
            FieldMap fast(board.width, board.height);
            std::srand(seed);
            const bool fastResult = fast.randomizeSolvableFields(cx, cy, board.bombs, 300, 1);
            const int fastNext = std::rand();

            FieldMap plain(board.width, board.height);
            std::srand(seed);
            const bool plainResult = referenceRandomizeSolvable(plain, cx, cy, board.bombs, 300, 1);
            EXPECT_EQ(fastResult, plainResult);
            EXPECT_EQ(std::rand(), fastNext);
            EXPECT_EQ(snapshot(fast), snapshot(plain));
        }
    }
}

// A repaired layout as the game needs it: exactly the requested mines, none in the square
// around the first cell, every count right, all closed and unmarked, and cleared from the first
// cell by the plain three-rule checker.
void expectRepairedLayout(FieldMap& map, int first_x, int first_y, int bombs) {
    const int width = map.getWidth();
    const int height = map.getHeight();
    ASSERT_EQ(map.getStateValue(FIELD_VALUE_BOMB, -1), bombs);
    EXPECT_EQ(map.getStateValue(-1, FIELD_STATE_CLOSED), width * height);
    EXPECT_EQ(map.getMarks(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int value = map.map(x, y).getValue();
            if (std::abs(x - first_x) <= 1 && std::abs(y - first_y) <= 1) {
                ASSERT_NE(value, FIELD_VALUE_BOMB) << x << "," << y;
            }
            if (value != FIELD_VALUE_BOMB) {
                ASSERT_EQ(value, map.calcBombs(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(referenceCanSolve(map, first_x, first_y, bombs));
}

// Every shape from 5 x 5 to 12 x 12 at every density from one mine to a full board, and larger
// boards more sparsely, from corners, edges and the middle: the repair always comes through.
TEST(NoGuessRepair, EveryBoardGetsALayoutTheThreeRulesClear) {
    struct Shape {
        int width;
        int height;
        int seeds;
    };
    std::vector<Shape> shapes;
    for (int width = 5; width <= 12; ++width) {
        for (int height = 5; height <= 12; ++height) {
            shapes.push_back({width, height, 1});
        }
    }
    for (const Shape& large : {Shape{16, 16, 2}, Shape{30, 16, 2}, Shape{40, 5, 1}, Shape{5, 30, 1},
                               Shape{24, 21, 1}, Shape{40, 30, 1}}) {
        shapes.push_back(large);
    }
    const int percents[] = {0, 20, 35, 50, 65, 80, 90, 100};
    unsigned seed = 1;
    for (const Shape& shape : shapes) {
        const int w = shape.width;
        const int h = shape.height;
        const Cell firsts[] = {{0, 0}, {w - 1, h - 1}, {w / 2, h / 2}, {0, h / 2}, {w - 1, 0}};
        for (const int percent : percents) {
            // One mine at 0 %, every cell outside a 3 x 3 zone at 100 %.
            const int bombs = std::max(1, (w * h - 9) * percent / 100);
            for (int run = 0; run < shape.seeds; ++run) {
                const Cell first = firsts[seed % 5];
                SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + "/" +
                             std::to_string(bombs) + " from " + std::to_string(first.x) + "," +
                             std::to_string(first.y) + " seed " + std::to_string(seed));
                FieldMap map(w, h);
                map.map(0, 0).setMark(FIELD_MARK_FLAG);
                std::srand(seed++);
                ASSERT_TRUE(map.randomizeRepairedFields(first.x, first.y, bombs, 1, 100));
                expectRepairedLayout(map, first.x, first.y, bombs);
            }
        }
    }
}

TEST(NoGuessRepair, RefusedArgumentsLeaveBoardAndRandomSequenceAlone) {
    const struct {
        const char* name;
        int x, y, bombs, radius, layouts;
    } cases[] = {
        {"x < 0", -1, 0, 5, 1, 10},         {"y = height", 0, 5, 5, 1, 10},
        {"no layouts", 2, 2, 5, 1, 0},      {"no safe zone", 2, 2, 5, -1, 10},
        {"mines = cells", 2, 2, 30, 1, 10}, {"mines = -2", 2, 2, -2, 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefusedUntouched([&](FieldMap& map) {
            return map.randomizeRepairedFields(c.x, c.y, c.bombs, c.radius, c.layouts);
        });
    }
}

TEST(NoGuessRepair, ABoardWithoutAnyClearableLayoutEndsClearedAfterTheLastLayout) {
    // Outside the zone only (0, 0) and (0, 1) remain: one mine between them is always a guess,
    // and no mine is ever proved, so there is no wall to breach either; the constructed layout
    // has the same guess.
    FieldMap map(4, 2);
    map.map(3, 1).setMark(FIELD_MARK_QUESTION);
    std::srand(21);
    EXPECT_FALSE(map.randomizeRepairedFields(2, 0, 1, 1, 3));
    FieldMap fresh(4, 2);
    EXPECT_EQ(snapshot(map), snapshot(fresh));
}

TEST(NoGuessRepair, TheDefaultCountAndAFullBoard) {
    FieldMap map(10, 10);
    std::srand(5);
    ASSERT_TRUE(map.randomizeRepairedFields(9, 0, -1, 1, 1));
    expectRepairedLayout(map, 9, 0, 20);
    // 91 mines fill every cell outside the zone: the one layout there is, cleared at once.
    ASSERT_TRUE(map.randomizeRepairedFields(4, 4, 91, 1, 1));
    expectRepairedLayout(map, 4, 4, 91);
}

// On a dense 5 x 5 board from a corner a single repaired layout often fails (seed 3 with the
// C library's rand() of Debian): the repair then leaves the constructed layout, never false.
TEST(NoGuessRepair, FallsBackToTheConstructedLayoutWhenTheRepairedOnesFail) {
    FieldMap constructed(5, 5);
    ASSERT_TRUE(constructSolvableLayout(constructed, 4, 0, 14, 1));
    int fallbacks = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        FieldMap map(5, 5);
        std::srand(seed);
        ASSERT_TRUE(map.randomizeRepairedFields(4, 0, 14, 1, 1));
        expectRepairedLayout(map, 4, 0, 14);
        fallbacks += snapshot(map) == snapshot(constructed) ? 1 : 0;
    }
    EXPECT_GT(fallbacks, 0);
}

// The constructed layout on every board from 5 x 5 to 8 x 8, from every first cell, with every
// mine count the game allows: the mines asked for, a mine-free zone, cleared by the plain
// checker; and it mirrors with the first cell, which lets the full sweep over the game's boards
// (tessark_construction_sweep) visit one quarter of the first cells.
TEST(NoGuessConstruction, EverySmallBoardGetsALayoutTheThreeRulesClear) {
    for (int width = 5; width <= 8; ++width) {
        for (int height = 5; height <= 8; ++height) {
            for (int bombs = 1; bombs <= width * height - 9; ++bombs) {
                std::vector<std::vector<int>> layouts;
                for (int first = 0; first < width * height; ++first) {
                    const int x = first % width;
                    const int y = first / width;
                    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + "/" +
                                 std::to_string(bombs) + " from " + std::to_string(x) + "," +
                                 std::to_string(y));
                    FieldMap map(width, height);
                    map.map(x, y).setMark(FIELD_MARK_FLAG);
                    ASSERT_TRUE(constructSolvableLayout(map, x, y, bombs, 1));
                    expectRepairedLayout(map, x, y, bombs);
                    ASSERT_FALSE(HasFailure());
                    layouts.push_back(snapshot(map));
                }
                for (int first = 0; first < width * height; ++first) {
                    const int x = first % width;
                    const int y = first / width;
                    const auto& own = layouts[first];
                    const auto& acrossX = layouts[y * width + width - 1 - x];
                    const auto& acrossY = layouts[(height - 1 - y) * width + x];
                    // A first cell on the middle line is its own mirror image: its layout is
                    // drawn one way only, and the sweep visits it.
                    const bool middleX = 2 * x == width - 1;
                    const bool middleY = 2 * y == height - 1;
                    for (int pos = 0; pos < width * height; ++pos) {
                        const int mirrorX = pos / width * width + width - 1 - pos % width;
                        const int mirrorY = (height - 1 - pos / width) * width + pos % width;
                        // Values only: a snapshot holds state, value and mark per cell.
                        ASSERT_TRUE(middleX || own[3 * pos + 1] == acrossX[3 * mirrorX + 1]);
                        ASSERT_TRUE(middleY || own[3 * pos + 1] == acrossY[3 * mirrorY + 1]);
                    }
                }
            }
        }
    }
}

// Outside the game's boards and radius nothing is promised but a clear outcome: an accepted
// layout with the mines asked for and the zone free, or false and a cleared board. Off the
// board, a negative radius and a mine count outside 0 to cells - 1 are always false.
TEST(NoGuessConstruction, OtherRadiiAndRefusalsEndAcceptedOrCleared) {
    for (int side = 1; side <= 6; ++side) {
        for (const int radius : {0, 1, 2}) {
            for (int first = 0; first < side * 4; ++first) {
                for (int bombs = 0; bombs < side * 4; ++bombs) {
                    const int x = first % side;
                    const int y = first / side;
                    SCOPED_TRACE(std::to_string(side) + "x4/" + std::to_string(bombs) + " from " +
                                 std::to_string(x) + "," + std::to_string(y) + " radius " +
                                 std::to_string(radius));
                    FieldMap map(side, 4);
                    if (!constructSolvableLayout(map, x, y, bombs, radius)) {
                        FieldMap fresh(side, 4);
                        ASSERT_EQ(snapshot(map), snapshot(fresh));
                        continue;
                    }
                    ASSERT_EQ(map.getStateValue(FIELD_VALUE_BOMB, -1), bombs);
                    for (int pos = 0; pos < side * 4; ++pos) {
                        const bool inZone = std::abs(pos % side - x) <= radius &&
                                            std::abs(pos / side - y) <= radius;
                        ASSERT_FALSE(inZone && map[pos].getValue() == FIELD_VALUE_BOMB);
                    }
                    ASSERT_TRUE(referenceCanSolve(map, x, y, bombs));
                }
            }
        }
    }
    const struct {
        const char* name;
        int x, y, bombs, radius;
    } refused[] = {
        {"x < 0", -1, 0, 5, 1},        {"y = height", 0, 5, 5, 1},
        {"no safe zone", 2, 2, 5, -1}, {"mines = cells", 2, 2, 30, 1},
        {"mines = -1", 2, 2, -1, 1},   {"mines beyond the zone", 2, 2, 22, 1},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        FieldMap map(6, 5);
        map.map(1, 1).setMark(FIELD_MARK_FLAG);
        EXPECT_FALSE(constructSolvableLayout(map, c.x, c.y, c.bombs, c.radius));
        FieldMap fresh(6, 5);
        EXPECT_EQ(snapshot(map), snapshot(fresh));
    }
}

} // namespace
