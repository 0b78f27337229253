#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// The real game, brought up once per test binary with Init() under the headless drivers and
// with its settings in a fresh temporary folder; End() runs when the binary finishes.

// Back to a known state before each test: Beginner, fresh game, default options (no-guess
// off so placement is plain), no best times, no fingers, no music, the records view closed, a
// fixed random seed.
void ResetToDefaults();

// A running game on the current board with mines exactly at the given cells: every other
// cell closed with its count, the clock started.
using Cells = std::vector<std::pair<int, int>>;
void BuildBoard(const Cells& mines);
// Beginner's ten mines along the bottom row and up the right edge: a tap at the top left
// clears the rest of the board.
extern const Cells BEGINNER_MINES;
// Uncovers every safe cell of a running game, which wins it.
void WinGame();

// The settings file of this binary's temporary folder.
bool SettingsFileExists();
void RemoveSettingsFile();

// What the start-up found: with the dummy audio driver the mixer opens.
bool AudioOpenedAtStart();

SDL_KeyboardEvent KeyPress(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0);
// A finger event at the middle of the logical pixel (x, y).
SDL_TouchFingerEvent FingerEvent(Uint32 type, SDL_FingerID finger, int x, int y);
// A whole click (press and release) and a whole tap (down and up) at a logical pixel.
void Click(int x, int y, Uint8 button = SDL_BUTTON_LEFT);
void Tap(int x, int y);

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetToDefaults(); }
};
