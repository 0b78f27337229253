// Arbitrary bytes as the saved game of a Beginner board (no-guess and question marks on): a text
// that is not a whole game of that board changes nothing; one that is comes back as a running,
// paused game whose numbers fit its mines, and saving it writes a text that restores to the
// same game.

#include "Actions.h"
#include "FieldMap.h"
#include "GameState.h"
#include "SavedGame.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "saved game invariant broken: %s\n", what);
        std::abort();
    }
}

void StartFresh() {
    if (mMap == nullptr) {
        mMap = new FieldMap(9, 9);
    }
    mDifficulty = 0;
    mNoGuess = true;
    mQuestionMarks = true;
    mFlagMode = false;
    ResetGame();
}

bool Untouched() {
    return !mMapInitialized && !mGamePaused && !mFlagMode &&
           mMap->getStateValue(-1, FIELD_STATE_OPEN) == 0 && mMap->getMarks() == 0 &&
           mMap->getStateValue(FIELD_VALUE_BOMB, -1) == 0;
}

bool NumbersFitTheMines() {
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const Field& cell = mMap->map(x, y);
            if (cell.getValue() != FIELD_VALUE_BOMB && cell.getValue() != mMap->calcBombs(x, y)) {
                return false;
            }
            if (cell.getState() == FIELD_STATE_OPEN &&
                (cell.getValue() == FIELD_VALUE_BOMB || cell.getMark() != FIELD_MARK_NONE)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFresh();
    if (!RestoreSavedGame(std::string(reinterpret_cast<const char*>(data), size))) {
        Require(Untouched(), "a refused text changes nothing");
        return 0;
    }
    const int open = mMap->getStateValue(-1, FIELD_STATE_OPEN);
    Require(mMapInitialized && !mGameOver && mGamePaused, "a restored game runs, paused");
    Require(mMap->getStateValue(FIELD_VALUE_BOMB, -1) == 10, "it holds the board's mines");
    Require(open > 0 && open < 71, "some but not all safe cells are uncovered");
    Require(NumbersFitTheMines(), "the numbers fit the mines; no open mine or marked open cell");
    const std::string saved = SavedGameText();
    StartFresh();
    Require(RestoreSavedGame(saved), "the game's own text restores");
    Require(SavedGameText() == saved, "and writes the same text again");
    return 0;
}
