// Arbitrary sequences of board operations on arbitrary small boards. Every call either does
// what the board's rules say or, when it lies outside the contract, throws the documented
// exception and leaves the board as it was; after every step the board is whole: states 0 or 1,
// values 0 to 9, marks 0 to 2, every count right, the mines as placed, and no open cell closed
// except by a new layout. The opening rules are checked against a plain flood fill, the no-guess
// check against the plain reference checker of the board tests, the generator against its
// own draws replayed, and the repair's layouts and its constructed last resort against the
// reference checker.

#include "ConstructedLayout.h"
#include "FieldMap.h"
#include "NoGuessChecker.h"
#include "ReferenceChecker.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

constexpr int MAX_SIDE = 12;
constexpr int MAX_STEPS = 48;

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "board invariant broken: %s\n", what);
        std::abort();
    }
}

// Runs call and requires that it throws exactly E with message.
template <typename E, typename Call> void ExpectThrow(Call call, const char* message) {
    try {
        call();
    } catch (const E& error) {
        Require(std::strcmp(error.what(), message) == 0, "the documented exception message");
        return;
    }
    Require(false, "a call outside the contract throws");
}

struct Cell {
    int state;
    int value;
    int mark;
    bool operator==(const Cell& other) const {
        return state == other.state && value == other.value && mark == other.mark;
    }
};

using Snapshot = std::vector<Cell>;

// Into a buffer that keeps its capacity: a fresh allocation per step would dominate the run.
void Take(FieldMap& board, Snapshot& cells) {
    cells.resize(static_cast<std::size_t>(board.getWidth()) * board.getHeight());
    for (std::size_t pos = 0; pos < cells.size(); ++pos) {
        const Field& field = board[static_cast<int>(pos)];
        cells[pos] = {field.getState(), field.getValue(), field.getMark()};
    }
}

bool Same(FieldMap& board, const Snapshot& cells) {
    for (std::size_t pos = 0; pos < cells.size(); ++pos) {
        const Field& field = board[static_cast<int>(pos)];
        if (!(cells[pos] == Cell{field.getState(), field.getValue(), field.getMark()})) {
            return false;
        }
    }
    return true;
}

void Copy(FieldMap& from, FieldMap& to) {
    for (int pos = 0; pos < from.getWidth() * from.getHeight(); ++pos) {
        to[pos] = from[pos];
    }
}

bool Inside(const FieldMap& board, long long x, long long y) {
    return x >= 0 && x < board.getWidth() && y >= 0 && y < board.getHeight();
}

bool InZone(int x, int y, int safe_x, int safe_y, int safe_radius) {
    return safe_radius >= 0 && std::llabs(static_cast<long long>(x) - safe_x) <= safe_radius &&
           std::llabs(static_cast<long long>(y) - safe_y) <= safe_radius;
}

// The boards on which a safe zone always gets a layout that logic clears.
bool FromThreeByThree(const FieldMap& board) {
    return board.getWidth() >= 3 && board.getHeight() >= 3;
}

int CountMines(const Snapshot& cells) {
    int mines = 0;
    for (const Cell& cell : cells) {
        mines += cell.value == FIELD_VALUE_BOMB ? 1 : 0;
    }
    return mines;
}

// Counted the slow way: mines among the up to eight neighbours.
int NeighbourMines(FieldMap& board, int x, int y) {
    int mines = 0;
    for (long long dy = -1; dy <= 1; ++dy) {
        for (long long dx = -1; dx <= 1; ++dx) {
            if ((dx != 0 || dy != 0) && Inside(board, x + dx, y + dy)) {
                mines += board.map(static_cast<int>(x + dx), static_cast<int>(y + dy)).getValue() ==
                         FIELD_VALUE_BOMB;
            }
        }
    }
    return mines;
}

// The cells recursiveOpen(x, y) opens, on a copy: the start cell and every closed, unmarked,
// mine-free neighbour of each opened 0 cell.
void Flood(const FieldMap& board, Snapshot& cells, int x, int y) {
    const int width = board.getWidth();
    std::vector<int> pending;
    if (Inside(board, x, y)) {
        pending.push_back(y * width + x);
    }
    while (!pending.empty()) {
        const int pos = pending.back();
        pending.pop_back();
        Cell& cell = cells[pos];
        if (cell.state == FIELD_STATE_OPEN || cell.mark != FIELD_MARK_NONE ||
            cell.value == FIELD_VALUE_BOMB) {
            continue;
        }
        cell.state = FIELD_STATE_OPEN;
        for (int dy = -1; cell.value == 0 && dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (Inside(board, pos % width + dx, pos / width + dy)) {
                    pending.push_back(pos + dy * width + dx);
                }
            }
        }
    }
}

// openField on a copy: a closed mine opens alone, anything else closed floods.
void OpenExpected(const FieldMap& board, Snapshot& cells, int x, int y) {
    Cell& cell = cells[y * board.getWidth() + x];
    if (cell.state != FIELD_STATE_CLOSED) {
        return;
    }
    if (cell.value == FIELD_VALUE_BOMB) {
        cell.state = FIELD_STATE_OPEN;
        return;
    }
    Flood(board, cells, x, y);
}

class Session {
  public:
    Session(FuzzedDataProvider& input, int width, int height)
        : mInput(input), mBoard(width, height) {
        Take(mBoard, mCells);
    }

    void run() {
        mLaidOut = true;
        checkWhole(mCells);
        for (int step = 0; step < MAX_STEPS && mInput.remaining_bytes() > 0; ++step) {
            mBefore = mCells;
            mLaidOut = false;
            this->step();
            checkWhole(mBefore);
        }
    }

  private:
    void step();
    void place(bool withZone);
    void open(bool chord);
    void flood();
    void setMark();
    void reveal();
    void generate();
    void repair();
    void construct();
    void check();
    void expectLayout(int mines, int safe_x, int safe_y, int safe_radius);
    void expectSolvableOrCleared(bool placed, bool refused, int mines, int first_x, int first_y,
                                 int radius);
    void checkWhole(const Snapshot& before);

    int coordinate(int size) {
        switch (mInput.ConsumeIntegralInRange(0, 15)) {
        case 0:
            return INT_MIN;
        case 1:
            return INT_MAX;
        default:
            return mInput.ConsumeIntegralInRange(-2, size + 1);
        }
    }
    int cells() const { return mBoard.getWidth() * mBoard.getHeight(); }
    int zoneSize(int safe_x, int safe_y, int safe_radius) const;
    int mineCount() { return mInput.ConsumeIntegralInRange(-3, cells() + 2); }

    FuzzedDataProvider& mInput;
    FieldMap mBoard;
    // The board as it must be after the step, and whether the step laid out new mines.
    Snapshot mCells;
    bool mLaidOut = false;
    Snapshot mBefore;
    Snapshot mScratch;
};

void Session::step() {
    switch (mInput.ConsumeIntegralInRange(0, 10)) {
    case 0:
        return place(true);
    case 1:
        return place(false);
    case 2:
        return open(false);
    case 3:
        return open(true);
    case 4:
        return flood();
    case 5:
        return setMark();
    case 6:
        return reveal();
    case 7:
        return generate();
    case 8:
        return repair();
    case 9:
        return construct();
    default:
        return check();
    }
}

int Session::zoneSize(int safe_x, int safe_y, int safe_radius) const {
    int zone = 0;
    for (int pos = 0; pos < cells(); ++pos) {
        zone +=
            InZone(pos % mBoard.getWidth(), pos / mBoard.getWidth(), safe_x, safe_y, safe_radius);
    }
    return zone;
}

// After a placement: exactly mines mines, none in the zone, every cell closed and unmarked.
void Session::expectLayout(int mines, int safe_x, int safe_y, int safe_radius) {
    Take(mBoard, mCells);
    mLaidOut = true;
    Require(CountMines(mCells) == mines, "a placement lays exactly the requested mines");
    for (int pos = 0; pos < cells(); ++pos) {
        const Cell& cell = mCells[pos];
        Require(cell.state == FIELD_STATE_CLOSED && cell.mark == FIELD_MARK_NONE,
                "a placement closes and unmarks every cell");
        Require(cell.value != FIELD_VALUE_BOMB ||
                    !InZone(pos % mBoard.getWidth(), pos / mBoard.getWidth(), safe_x, safe_y,
                            safe_radius),
                "no mine inside the safe zone");
    }
}

void Session::place(bool withZone) {
    const int requested = mineCount();
    const int safe_x = withZone ? coordinate(mBoard.getWidth()) : -1;
    const int safe_y = withZone ? coordinate(mBoard.getHeight()) : -1;
    const int safe_radius = withZone ? mInput.ConsumeIntegralInRange(-2, 3) : -1;
    const int mines = requested == -1 ? cells() / 5 : requested;
    if (mines < 0 || mines > cells() - zoneSize(safe_x, safe_y, safe_radius)) {
        ExpectThrow<std::invalid_argument>(
            [&] {
                withZone ? mBoard.randomizeFieldsValue(requested, safe_x, safe_y, safe_radius)
                         : mBoard.randomizeFieldsValue(requested);
            },
            "Invalid bomb count");
        return;
    }
    withZone ? mBoard.randomizeFieldsValue(requested, safe_x, safe_y, safe_radius)
             : mBoard.randomizeFieldsValue(requested);
    expectLayout(mines, safe_x, safe_y, safe_radius);
}

void Session::open(bool chord) {
    const int x = coordinate(mBoard.getWidth());
    const int y = coordinate(mBoard.getHeight());
    if (!Inside(mBoard, x, y)) {
        const char* message =
            x < 0 || x >= mBoard.getWidth() ? "Invalid field width" : "Invalid field height";
        chord ? ExpectThrow<std::out_of_range>([&] { mBoard.chordField(x, y); }, message)
              : ExpectThrow<std::out_of_range>([&] { mBoard.openField(x, y); }, message);
        return;
    }
    if (!chord) {
        OpenExpected(mBoard, mCells, x, y);
        mBoard.openField(x, y);
        return;
    }
    const Cell centre = mCells[y * mBoard.getWidth() + x];
    bool hitMine = false;
    const bool applies = centre.state == FIELD_STATE_OPEN && centre.value >= 1 && centre.value <= 8;
    int flags = 0;
    std::vector<int> targets;
    for (int dy = -1; applies && dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if ((dx != 0 || dy != 0) && Inside(mBoard, x + dx, y + dy)) {
                const Cell& cell = mCells[(y + dy) * mBoard.getWidth() + x + dx];
                flags += cell.mark == FIELD_MARK_FLAG;
                if (cell.state == FIELD_STATE_CLOSED && cell.mark == FIELD_MARK_NONE) {
                    targets.push_back((y + dy) * mBoard.getWidth() + x + dx);
                }
            }
        }
    }
    if (applies && flags == centre.value) {
        for (int pos : targets) {
            hitMine = hitMine || mCells[pos].value == FIELD_VALUE_BOMB;
            OpenExpected(mBoard, mCells, pos % mBoard.getWidth(), pos / mBoard.getWidth());
        }
    }
    Require(mBoard.chordField(x, y) == hitMine, "a chord reports exactly an opened mine");
}

void Session::flood() {
    const int x = coordinate(mBoard.getWidth());
    const int y = coordinate(mBoard.getHeight());
    Flood(mBoard, mCells, x, y);
    mBoard.recursiveOpen(x, y);
    // Outside the board the neighbour count is simply taken over the cells that exist.
    if (!Inside(mBoard, x, y) && x != INT_MIN && x != INT_MAX && y != INT_MIN && y != INT_MAX) {
        Require(mBoard.calcBombs(x, y) == NeighbourMines(mBoard, x, y),
                "calcBombs off the board counts the neighbours on it");
    }
}

// Marks go only onto closed cells, as the game sets them.
void Session::setMark() {
    const int pos = mInput.ConsumeIntegralInRange(0, cells() - 1);
    const int mark = mInput.ConsumeIntegralInRange(0, 2);
    if (mCells[pos].state == FIELD_STATE_CLOSED) {
        mBoard[pos].setMark(mark);
        mCells[pos].mark = mark;
    }
}

// Shows every cell of one value (-1: all), as the end of a game shows the mines.
void Session::reveal() {
    const int value = mInput.ConsumeIntegralInRange(-1, 9);
    for (Cell& cell : mCells) {
        if (value == -1 || cell.value == value) {
            cell.state = FIELD_STATE_OPEN;
        }
    }
    mBoard.setStateByValue(value, FIELD_STATE_OPEN);
}

// The generator against its draws replayed by hand from the same seed: placements until the
// checker accepts one (the checker itself is held to the reference by check()), else a
// cleared board. An accepted layout must satisfy the reference checker too.
void Session::generate() {
    const int first_x = coordinate(mBoard.getWidth());
    const int first_y = coordinate(mBoard.getHeight());
    const int requested = mineCount();
    const int attempts = mInput.ConsumeIntegralInRange(-1, 3);
    const int radius = mInput.ConsumeIntegralInRange(-1, 2);
    const unsigned seed = mInput.ConsumeIntegral<unsigned>();
    const int mines = requested == -1 ? cells() / 5 : requested;
    const bool refused =
        !Inside(mBoard, first_x, first_y) || attempts <= 0 || mines < 0 || mines >= cells();
    if (!refused && mines > cells() - zoneSize(first_x, first_y, radius)) {
        ExpectThrow<std::invalid_argument>(
            [&] { mBoard.randomizeSolvableFields(first_x, first_y, requested, attempts, radius); },
            "Invalid bomb count");
        return;
    }
    FieldMap replay(mBoard.getWidth(), mBoard.getHeight());
    Copy(mBoard, replay);
    std::srand(seed);
    const bool solved =
        mBoard.randomizeSolvableFields(first_x, first_y, requested, attempts, radius);
    std::srand(seed);
    bool accepted = false;
    for (int attempt = 0; !refused && !accepted && attempt < attempts; ++attempt) {
        replay.randomizeFieldsValue(mines, first_x, first_y, radius);
        accepted = checkSolvable(replay, first_x, first_y, mines);
    }
    if (!refused && !accepted) {
        replay.randomizeFieldsValue(0);
    }
    Require(solved == accepted, "the generator accepts the first layout the checker accepts");
    Take(replay, mScratch);
    Require(Same(mBoard, mScratch), "the generator leaves that layout, or a cleared board");
    expectSolvableOrCleared(solved, refused, mines, first_x, first_y, radius);
}

// The repair: refused arguments change nothing, too many mines for the zone throw from the
// placement, and otherwise either a layout the reference checker clears or a cleared board,
// which its constructed last resort rules out for a zone on boards from 3 x 3.
void Session::repair() {
    const int first_x = coordinate(mBoard.getWidth());
    const int first_y = coordinate(mBoard.getHeight());
    const int requested = mineCount();
    const int layouts = mInput.ConsumeIntegralInRange(-1, 2);
    const int radius = mInput.ConsumeIntegralInRange(-1, 2);
    std::srand(mInput.ConsumeIntegral<unsigned>());
    const int mines = requested == -1 ? cells() / 5 : requested;
    const bool refused = !Inside(mBoard, first_x, first_y) || radius < 0 || layouts <= 0 ||
                         mines < 0 || mines >= cells();
    if (!refused && mines > cells() - zoneSize(first_x, first_y, radius)) {
        ExpectThrow<std::invalid_argument>(
            [&] { mBoard.randomizeRepairedFields(first_x, first_y, requested, radius, layouts); },
            "Invalid bomb count");
        return;
    }
    const bool repaired =
        mBoard.randomizeRepairedFields(first_x, first_y, requested, radius, layouts);
    Require(!refused || !repaired, "refused arguments give false");
    Require(refused || radius == 0 || !FromThreeByThree(mBoard) || repaired,
            "with a zone the repair comes through on every board from 3 x 3");
    expectSolvableOrCleared(repaired, refused, mines, first_x, first_y, radius);
}

// The repair's last resort on its own: refused arguments and too many mines for the zone give
// false and a cleared board, and otherwise a layout that the reference checker clears, or with
// no zone or on a board narrower than 3 cells possibly a cleared board.
void Session::construct() {
    const int first_x = coordinate(mBoard.getWidth());
    const int first_y = coordinate(mBoard.getHeight());
    const int mines = mInput.ConsumeIntegralInRange(-2, cells() + 1);
    const int radius = mInput.ConsumeIntegralInRange(-1, 3);
    const bool fits = Inside(mBoard, first_x, first_y) && radius >= 0 && mines >= 0 &&
                      mines < cells() && mines <= cells() - zoneSize(first_x, first_y, radius);
    const bool built = constructSolvableLayout(mBoard, first_x, first_y, mines, radius);
    Require(fits || !built, "refused arguments give false");
    Require(!fits || radius == 0 || !FromThreeByThree(mBoard) || built,
            "with a zone every board from 3 x 3 gets a layout");
    // The construction clears the board even when it refuses the request.
    expectSolvableOrCleared(built, false, mines, first_x, first_y, radius);
}

// A generator's outcome: a placed layout has its mines, a mine-free zone and is solvable for the
// reference checker; a failure leaves a cleared board, a refusal the board as it was.
void Session::expectSolvableOrCleared(bool placed, bool refused, int mines, int first_x,
                                      int first_y, int radius) {
    if (placed) {
        expectLayout(mines, first_x, first_y, radius);
        Require(referenceCanSolve(mBoard, first_x, first_y, mines),
                "a placed layout is solvable for the reference checker");
    } else if (!refused) {
        expectLayout(0, -1, -1, -1);
    }
}

// The fast check against the plain one on a layout drawn from the input.
void Session::check() {
    for (int pos = 0; pos < cells(); ++pos) {
        mBoard[pos] = Field();
        mBoard[pos].setValue(mInput.ConsumeBool() ? FIELD_VALUE_BOMB : 0);
    }
    for (int pos = 0; pos < cells(); ++pos) {
        const int x = pos % mBoard.getWidth();
        const int y = pos / mBoard.getWidth();
        if (mBoard[pos].getValue() != FIELD_VALUE_BOMB) {
            mBoard[pos].setValue(mBoard.calcBombs(x, y));
        }
    }
    Take(mBoard, mCells);
    mLaidOut = true;
    const int first_x = coordinate(mBoard.getWidth());
    const int first_y = coordinate(mBoard.getHeight());
    const int mines = CountMines(mCells);
    const bool fast = checkSolvable(mBoard, first_x, first_y, mines);
    Require(fast == (Inside(mBoard, first_x, first_y) &&
                     referenceCanSolve(mBoard, first_x, first_y, mines)),
            "the no-guess check answers as the reference");
}

void Session::checkWhole(const Snapshot& before) {
    int open = 0;
    int flags = 0;
    int mines = 0;
    for (int pos = 0; pos < cells(); ++pos) {
        const Field& cell = mBoard[pos];
        Require(cell.getState() == FIELD_STATE_CLOSED || cell.getState() == FIELD_STATE_OPEN,
                "state 0/1");
        Require(cell.getValue() >= 0 && cell.getValue() <= FIELD_VALUE_BOMB, "value 0 to 9");
        Require(cell.getMark() >= 0 && cell.getMark() <= static_cast<int>(FIELD_MARK_QUESTION),
                "mark 0 to 2");
        // Values change only with a layout; otherwise the comparison below holds them.
        Require(!mLaidOut || cell.getValue() == FIELD_VALUE_BOMB ||
                    cell.getValue() ==
                        mBoard.calcBombs(pos % mBoard.getWidth(), pos / mBoard.getWidth()),
                "every count equals calcBombs");
        Require(mLaidOut || cell.getState() == FIELD_STATE_OPEN ||
                    before[pos].state == FIELD_STATE_CLOSED,
                "no open cell closes but by a new layout");
        open += cell.getState() == FIELD_STATE_OPEN;
        flags += cell.getMark() == FIELD_MARK_FLAG;
        mines += cell.getValue() == FIELD_VALUE_BOMB;
    }
    Require(Same(mBoard, mCells), "the board is exactly as the rules leave it");
    Require(mBoard.getStateValue(-1, -1) == cells(), "getStateValue(-1, -1) counts every cell");
    Require(mBoard.getStateValue(-1, FIELD_STATE_OPEN) == open, "getStateValue counts the open");
    Require(mBoard.getStateValue(FIELD_VALUE_BOMB, -1) == mines, "getStateValue counts the mines");
    Require(mBoard.getMarks() == flags, "getMarks counts the flags");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int width = input.ConsumeIntegralInRange(-1, MAX_SIDE);
    const int height = input.ConsumeIntegralInRange(-1, MAX_SIDE);
    std::srand(input.ConsumeIntegral<unsigned>());
    if (width <= 0 || height <= 0) {
        ExpectThrow<std::invalid_argument>([&] { FieldMap board(width, height); },
                                           "Field dimensions must be positive");
        return 0;
    }
    Session(input, width, height).run();
    return 0;
}
