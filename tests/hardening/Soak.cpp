// Plays random games through the game's own entry points (keys, mouse buttons, touch taps,
// OpenAt and ToggleMarkAt) on random presets and Custom boards, and checks the game's rules
// after every single action:
// - the game is over exactly when it is won or lost, never both, and a game with every
//   mine-free cell open is won (unless lost);
// - a fresh game holds no mines, no open cell and a clock at 0; a placed game holds the
//   preset's mines, each other cell counting its neighbours;
// - the keyboard cursor stays on the board;
// - after the end the clock is frozen and the game stays over until a reset;
// - no open cell closes again until a reset; a won game shows every cell, a lost one every mine.
//
//   tessark_soak [GAMES] [SEED]      GAMES defaults to 100000; the seed replays a run
//
// Runs in test mode, so nothing is saved. Exit status 0 when every check held.

#include "Actions.h"
#include "App.h"
#include "DeploymentRuntime.h"
#include "Drawing.h"
#include "FieldMap.h"
#include "GameState.h"
#include "Input.h"

#include <SDL.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// A game that has not ended after this many actions is dropped with a new game.
constexpr long ACTIONS_PER_GAME = 3000;
// No-guess generation is slow on crowded boards: a share of the games uses it, on boards
// no denser than this.
constexpr int NO_GUESS_PERCENT = 10;
constexpr double NO_GUESS_MAX_DENSITY = 0.22;

struct Tally {
    long games = 0;
    long won = 0;
    long lost = 0;
    long abandoned = 0;
    long noGuess = 0;
    long actions = 0;
};

struct Cell {
    int x;
    int y;
};

class Soak {
  public:
    explicit Soak(unsigned seed) : mRandom(seed) {}
    bool run(long games);
    const Tally& tally() const { return mTally; }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(mRandom); }
    bool chance(int percent) { return pick(0, 99) < percent; }

    void startGame();
    void finishGame();
    void chooseBoard();
    void act();
    void pokeEndedGame();
    void openCell();
    void markCell();
    void chordCell();
    void noise();
    void wildInput();
    void resettingKey();
    void deliverPrimary(Cell cell);

    void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE);
    void click(int x, int y, int button, Uint32 which = 0);
    void tap(int x, int y, int jitter);
    void finger(Uint32 type, SDL_FingerID id, int x, int y);
    void modeButton(bool flag);
    void moveCursorTo(Cell cell);
    Cell randomCell() { return {pick(0, MapWidth() - 1), pick(0, MapHeight() - 1)}; }
    bool findCell(Cell& found, bool (*wanted)(const Field&));
    int cellPixelX(int x) { return BoardLeft() + x * CELL_SIZE + pick(0, CELL_SIZE - 1); }
    int cellPixelY(int y) { return HEADER_HEIGHT + y * CELL_SIZE + pick(0, CELL_SIZE - 1); }
    bool onFace(int x, int y) { return Contains(GetSmileyRect(), x, y); }

    void after(const std::string& action);
    void require(bool condition, const char* rule);
    void snapshot();

    std::mt19937 mRandom;
    Tally mTally;
    bool mFailed = false;
    // Set by an action that may start a new game or a new board.
    bool mMayReset = false;
    std::deque<std::string> mRecent;

    // The game as the last check saw it.
    std::vector<char> mWasOpen;
    int mWidth = 0;
    int mHeight = 0;
    bool mWasPlaced = false;
    bool mWasOver = false;
    Uint32 mEndTicks = 0;
    int mEndSeconds = 0;
    long mGameActions = 0;
};

void Soak::require(bool condition, const char* rule) {
    if (condition || mFailed) {
        return;
    }
    mFailed = true;
    std::fprintf(stderr, "soak: broken rule: %s\nafter game %ld, action %ld; last actions:\n", rule,
                 mTally.games, mTally.actions);
    for (const std::string& action : mRecent) {
        std::fprintf(stderr, "  %s\n", action.c_str());
    }
}

void Soak::snapshot() {
    mWidth = mMap->getWidth();
    mHeight = mMap->getHeight();
    mWasOpen.assign(static_cast<std::size_t>(mWidth) * mHeight, 0);
    for (int pos = 0; pos < mWidth * mHeight; ++pos) {
        mWasOpen[pos] = (*mMap)[pos].getState() == FIELD_STATE_OPEN;
    }
    mWasPlaced = mMapInitialized;
    mWasOver = mGameOver;
    mEndTicks = mGameEndTicks;
    mEndSeconds = GetElapsedSeconds();
}

// Every rule of the game, checked against the state before the action.
void Soak::after(const std::string& action) {
    ++mTally.actions;
    ++mGameActions;
    mRecent.push_back(action);
    if (mRecent.size() > 24) {
        mRecent.pop_front();
    }
    const Difficulty& preset = mDifficulties[mDifficulty];
    const int width = mMap->getWidth();
    const int height = mMap->getHeight();
    require(width == preset.width && height == preset.height, "the board has the preset's size");
    require(mGameOver == (mGameWon || mGameLost), "over exactly when won or lost");
    require(!(mGameWon && mGameLost), "never won and lost");
    require(!mGenerating, "placement has ended");
    require(mCursorX >= 0 && mCursorX < width && mCursorY >= 0 && mCursorY < height,
            "the cursor lies on the board");
    const bool resized = width != mWidth || height != mHeight;
    require(mMayReset || !resized, "only a preset or Custom key changes the board");
    int mines = 0;
    int open = 0;
    int openSafe = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Field& cell = mMap->map(x, y);
            const bool mine = cell.getValue() == FIELD_VALUE_BOMB;
            const bool isOpen = cell.getState() == FIELD_STATE_OPEN;
            require(cell.getState() == FIELD_STATE_CLOSED || isOpen, "state 0 or 1");
            require(cell.getMark() >= 0 && cell.getMark() <= 2, "mark 0 to 2");
            require(mWasPlaced || mine || cell.getValue() == mMap->calcBombs(x, y),
                    "a new layout counts every neighbour");
            require(mMayReset || resized || isOpen || !mWasOpen[y * width + x],
                    "an open cell stays open until a reset");
            mines += mine;
            open += isOpen;
            openSafe += isOpen && !mine;
        }
    }
    const int safe = width * height - mines;
    if (!mMapInitialized) {
        require(mines == 0 && open == 0, "a fresh game holds no mines and no open cell");
        require(GetElapsedSeconds() == 0 && mGameEndTicks == 0, "a fresh game's clock reads 0");
        require(!mGameOver, "a fresh game is not over");
    } else {
        require(mines == BombCount(), "a placed game holds the preset's mines");
        require(mGameWon == (!mGameLost && openSafe == safe), "won exactly when cleared");
        require(!mGameWon || open == width * height, "a won game shows every cell");
        require(!mGameLost || open - openSafe == mines, "a lost game shows every mine");
        require(mGameOver || mGameEndTicks == 0, "the clock runs until the end");
    }
    if (!mMayReset) {
        require(!mWasPlaced || mMapInitialized, "a placed game stays placed until a reset");
        require(!mWasOver ||
                    (mGameOver && mGameEndTicks == mEndTicks && GetElapsedSeconds() == mEndSeconds),
                "an ended game stays over with its clock frozen");
    }
    mMayReset = false;
    snapshot();
}

void Soak::key(SDL_Keycode sym, Uint16 mod) {
    SDL_KeyboardEvent event{};
    event.type = SDL_KEYDOWN;
    event.state = SDL_PRESSED;
    event.keysym.sym = sym;
    event.keysym.mod = mod;
    ProcessKey(event);
    after(std::string("key ") + SDL_GetKeyName(sym) + (mod != KMOD_NONE ? " with Ctrl" : ""));
}

void Soak::click(int x, int y, int button, Uint32 which) {
    SDL_MouseButtonEvent event{};
    event.which = which;
    event.button = static_cast<Uint8>(button);
    event.x = x;
    event.y = y;
    event.type = SDL_MOUSEBUTTONDOWN;
    event.state = SDL_PRESSED;
    ProcessMouseButton(event);
    event.type = SDL_MOUSEBUTTONUP;
    event.state = SDL_RELEASED;
    ProcessMouseButton(event);
    after("button " + std::to_string(button) + " at " + std::to_string(x) + "," +
          std::to_string(y) + (which == SDL_TOUCH_MOUSEID ? " from touch" : ""));
}

void Soak::finger(Uint32 type, SDL_FingerID id, int x, int y) {
    SDL_TouchFingerEvent event{};
    event.type = type;
    event.touchId = 1;
    event.fingerId = id;
    // The centre of the logical pixel, so that the game's rounding lands on it.
    event.x = (static_cast<float>(x) + 0.5f) / static_cast<float>(ViewWidth());
    event.y = (static_cast<float>(y) + 0.5f) / static_cast<float>(ViewHeight());
    ProcessTouch(event);
}

void Soak::tap(int x, int y, int jitter) {
    finger(SDL_FINGERDOWN, 0, x, y);
    const int dx = pick(-jitter, jitter);
    const int dy = pick(-jitter, jitter);
    finger(SDL_FINGERMOTION, 0, x + dx, y + dy);
    finger(SDL_FINGERUP, 0, x + dx, y + dy);
    after("tap at " + std::to_string(x) + "," + std::to_string(y));
}

void Soak::modeButton(bool flag) {
    const SDL_Rect button = GetModeRect(flag);
    click(button.x + pick(0, button.w - 1), button.y + pick(0, button.h - 1), SDL_BUTTON_LEFT);
}

void Soak::moveCursorTo(Cell cell) {
    while (!mFailed && (mCursorX != cell.x || mCursorY != cell.y)) {
        if (mCursorX != cell.x) {
            key(mCursorX < cell.x ? SDLK_RIGHT : SDLK_LEFT);
        } else {
            key(mCursorY < cell.y ? SDLK_DOWN : SDLK_UP);
        }
    }
}

bool Soak::findCell(Cell& found, bool (*wanted)(const Field&)) {
    std::vector<Cell> cells;
    for (int y = 0; y < MapHeight(); ++y) {
        for (int x = 0; x < MapWidth(); ++x) {
            if (wanted(mMap->map(x, y))) {
                cells.push_back({x, y});
            }
        }
    }
    if (cells.empty()) {
        return false;
    }
    found = cells[pick(0, static_cast<int>(cells.size()) - 1)];
    return true;
}

// Uncovers a cell (or chords an open one) by one of the player's ways.
void Soak::deliverPrimary(Cell cell) {
    const bool near = std::abs(cell.x - mCursorX) + std::abs(cell.y - mCursorY) <= 8;
    switch (pick(0, 4)) {
    case 0:
    case 1:
        OpenAt(cell.x, cell.y);
        return after("OpenAt " + std::to_string(cell.x) + "," + std::to_string(cell.y));
    case 2:
        if (!near) {
            return deliverPrimary(cell);
        }
        moveCursorTo(cell);
        return key(chance(50) ? SDLK_SPACE : SDLK_RETURN);
    case 3:
        return click(cellPixelX(cell.x), cellPixelY(cell.y), SDL_BUTTON_LEFT);
    default:
        return tap(cellPixelX(cell.x), cellPixelY(cell.y), 2);
    }
}

// Mostly a cell the player could know to be safe, so that many games are won.
void Soak::openCell() {
    Cell cell = randomCell();
    if (mMapInitialized && pick(0, 999) >= 3) {
        findCell(cell, [](const Field& f) {
            return f.getState() == FIELD_STATE_CLOSED && f.getMark() == FIELD_MARK_NONE &&
                   f.getValue() != FIELD_VALUE_BOMB;
        });
    }
    deliverPrimary(cell);
}

void Soak::markCell() {
    Cell cell = randomCell();
    if (mMapInitialized && chance(95)) {
        findCell(cell, [](const Field& f) {
            return f.getState() == FIELD_STATE_CLOSED && f.getValue() == FIELD_VALUE_BOMB;
        });
    }
    const bool near = std::abs(cell.x - mCursorX) + std::abs(cell.y - mCursorY) <= 8;
    switch (pick(0, 3)) {
    case 0:
        ToggleMarkAt(cell.x, cell.y);
        return after("ToggleMarkAt " + std::to_string(cell.x) + "," + std::to_string(cell.y));
    case 1:
        if (near) {
            moveCursorTo(cell);
            return key(SDLK_f);
        }
        [[fallthrough]];
    case 2:
        return click(cellPixelX(cell.x), cellPixelY(cell.y),
                     chance(80) ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE);
    default:
        // Through the touch bar: flag mode, a tap, and back.
        modeButton(true);
        tap(cellPixelX(cell.x), cellPixelY(cell.y), 2);
        modeButton(false);
    }
}

void Soak::chordCell() {
    Cell cell{};
    if (findCell(cell, [](const Field& f) {
            return f.getState() == FIELD_STATE_OPEN && f.getValue() >= 1 && f.getValue() <= 8;
        })) {
        deliverPrimary(cell);
    }
}

// Input that a player could produce but that should do little or nothing.
void Soak::noise() {
    const int width = ViewWidth();
    const int height = ViewHeight();
    const int x = pick(-10, width + 10);
    const int y = pick(-10, height + 10);
    static const SDL_Keycode kKeys[] = {SDLK_LEFT, SDLK_RIGHT,  SDLK_UP,       SDLK_DOWN,
                                        SDLK_q,    SDLK_ESCAPE, SDLK_KP_ENTER, SDLK_SLASH,
                                        SDLK_s,    SDLK_m,      SDLK_a,        SDLK_F1};
    switch (pick(0, 6)) {
    case 0:
        mMayReset = onFace(x, y);
        return click(x, y, pick(1, 5));
    case 1:
        return click(x, y, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    case 2: {
        // Several fingers, moving and lifting in any order.
        for (int event = pick(1, 8); event > 0; --event) {
            const int fx = pick(-10, width + 10);
            const int fy = pick(-10, height + 10);
            const Uint32 type =
                std::vector<Uint32>{SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP}[pick(0, 2)];
            mMayReset = mMayReset || (type == SDL_FINGERDOWN && onFace(fx, fy));
            finger(type, pick(0, 2), fx, fy);
        }
        mMayReset = mMayReset || onFace(mTouchX, mTouchY);
        return after("fingers");
    }
    case 3:
        ResetTouch();
        return after("focus lost");
    case 4:
        return modeButton(chance(50));
    case 5:
        return wildInput();
    default:
        return key(kKeys[pick(0, static_cast<int>(std::size(kKeys)) - 1)]);
    }
}

// Positions no real device sends: the far ends of the int range for a click, and finger
// positions that are huge, infinite or not a number.
void Soak::wildInput() {
    static const int kPixels[] = {INT_MIN, -1000000, -1, 1000000, INT_MAX};
    static const float kNormalised[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 0.5f};
    const int pixels = static_cast<int>(std::size(kPixels)) - 1;
    if (chance(50)) {
        return click(kPixels[pick(0, pixels)], kPixels[pick(0, pixels)], pick(1, 3));
    }
    const int normalised = static_cast<int>(std::size(kNormalised)) - 1;
    SDL_TouchFingerEvent event{};
    event.touchId = 2;
    for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP}) {
        event.type = type;
        event.x = kNormalised[pick(0, normalised)];
        event.y = kNormalised[pick(0, normalised)];
        ProcessTouch(event);
    }
    after("finger far off the view");
}

// The keys and the face button that start a new game or build a new board.
void Soak::resettingKey() {
    // N is left to startGame, which keeps no-guess off crowded boards.
    static const SDL_Keycode kKeys[] = {SDLK_r,     SDLK_F2,      SDLK_1,       SDLK_2,
                                        SDLK_3,     SDLK_4,       SDLK_PLUS,    SDLK_EQUALS,
                                        SDLK_MINUS, SDLK_KP_PLUS, SDLK_KP_MINUS};
    static const SDL_Keycode kArrows[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};
    mMayReset = true;
    switch (pick(0, 3)) {
    case 0: {
        const SDL_Rect face = GetSmileyRect();
        return click(face.x + pick(0, face.w - 1), face.y + pick(0, face.h - 1), SDL_BUTTON_LEFT);
    }
    case 1:
        return key(kArrows[pick(0, 3)], KMOD_LCTRL);
    default:
        return key(kKeys[pick(0, static_cast<int>(std::size(kKeys)) - 1)]);
    }
}

// The board refuses every player action once the game is over; the rest of the window works.
void Soak::pokeEndedGame() {
    const Cell cell = randomCell();
    switch (pick(0, 3)) {
    case 0:
        return click(cellPixelX(cell.x), cellPixelY(cell.y), pick(1, 3));
    case 1:
        return tap(cellPixelX(cell.x), cellPixelY(cell.y), 2);
    case 2:
        return key(chance(50) ? SDLK_SPACE : SDLK_f);
    default:
        return noise();
    }
}

void Soak::act() {
    const int roll = pick(0, 999);
    if (roll < 600) {
        openCell();
    } else if (roll < 780) {
        markCell();
    } else if (roll < 880) {
        chordCell();
    } else if (roll < 997) {
        noise();
    } else {
        resettingKey();
    }
}

void Soak::chooseBoard() {
    const int roll = pick(0, 99);
    if (roll < 55) {
        mMayReset = true;
        return key(SDLK_1 + roll / 20);
    }
    Difficulty& custom = mDifficulties[DIFFICULTY_CUSTOM];
    custom.width = pick(CUSTOM_MIN_SIDE, CUSTOM_MAX_WIDTH);
    custom.height = pick(CUSTOM_MIN_SIDE, CUSTOM_MAX_HEIGHT);
    const int cells = custom.width * custom.height;
    custom.bombs = chance(30) ? pick(1, cells - SAFE_CELLS) : pick(1, cells / 4);
    mMayReset = true;
    key(SDLK_4);
}

// A new board of a random preset or Custom size, no-guess for a share of the games.
void Soak::startGame() {
    chooseBoard();
    const double density = static_cast<double>(BombCount()) / (MapWidth() * MapHeight());
    const bool noGuess = density <= NO_GUESS_MAX_DENSITY && chance(NO_GUESS_PERCENT);
    if (noGuess != mNoGuess) {
        mMayReset = true;
        key(SDLK_n);
    }
    if (chance(5)) {
        key(SDLK_SLASH);
    }
    mTally.noGuess += noGuess;
    mGameActions = 0;
}

// Counts the game that has just ended or been dropped, and starts the next.
void Soak::finishGame() {
    ++mTally.games;
    if (mGameOver) {
        mTally.won += mGameWon;
        mTally.lost += mGameLost;
        for (int poke = pick(0, 3); poke > 0 && !mFailed; --poke) {
            pokeEndedGame();
        }
    } else {
        ++mTally.abandoned;
    }
    if (mTally.games % 10000 == 0) {
        std::fprintf(stderr, "soak: %ld games\n", mTally.games);
    }
    startGame();
}

bool Soak::run(long games) {
    snapshot();
    startGame();
    while (!mFailed && mTally.games < games) {
        const bool wasPlaced = mMapInitialized;
        act();
        if (mGameOver || (wasPlaced && !mMapInitialized) || mGameActions > ACTIONS_PER_GAME) {
            finishGame();
        }
    }
    return !mFailed;
}

} // namespace

int main(int argc, char* argv[]) {
    const long games = argc > 1 ? std::atol(argv[1]) : 100000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10))
                                   : static_cast<unsigned>(std::time(nullptr));
    deploymentOptions.testmode = true;
    if (Init() != 0) {
        End();
        return 1;
    }
    // The game's own placement draws from rand(): the seed fixes it too.
    std::srand(seed);
    const auto start = std::chrono::steady_clock::now();
    Soak soak(seed);
    const bool passed = soak.run(games);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Tally& tally = soak.tally();
    std::printf("soak (seed %u): %ld games, %ld won, %ld lost, %ld dropped, %ld with no-guess; "
                "%ld actions in %.1f s\n",
                seed, tally.games, tally.won, tally.lost, tally.abandoned, tally.noGuess,
                tally.actions, seconds);
    End();
    return passed ? 0 : 1;
}
