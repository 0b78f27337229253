#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// A board as the records keep it apart: the preset's name ("Beginner", "Intermediate",
// "Expert" or "Custom"), its size and mines, and whether no-guess mode was on.
struct RecordBoard {
    std::string name;
    int width = 0;
    int height = 0;
    int mines = 0;
    bool noGuess = false;
};

// The order of every listing: the three presets, then Custom boards by width, height and
// mines; no-guess on before off.
bool operator<(const RecordBoard& a, const RecordBoard& b);
bool operator==(const RecordBoard& a, const RecordBoard& b);

enum class GameOutcome { Won, Lost, Left };

// A game that counts: it had its first uncovering and then was won, lost or left.
struct FinishedGame {
    RecordBoard board;
    GameOutcome outcome = GameOutcome::Left;
    int hundredths = 0; // of play, for a win
    int threeBV = 0;    // of the layout, for a win
    std::string date;   // YYYY-MM-DD, local
};

struct Win {
    int hundredths = 0;
    int threeBV = 0;
    std::string date;
};

constexpr std::size_t BEST_WINS = 10;

struct BoardRecords {
    int played = 0;
    int won = 0;
    int streak = 0; // wins since the last game not won
    int longestStreak = 0;
    std::vector<Win> best; // fastest first; of equal times the earlier win first
};

// Every board's records, built up one finished game at a time, in the order they finished.
class RecordBook {
  public:
    void add(const FinishedGame& game);
    // Null when the board has no games. Not on a book about to go away, whose records would
    // go with it.
    const BoardRecords* find(const RecordBoard& board) const&;
    const BoardRecords* find(const RecordBoard& board) const&& = delete;
    const std::map<RecordBoard, BoardRecords>& boards() const { return mBoards; }

  private:
    std::map<RecordBoard, BoardRecords> mBoards;
};

// Whole percent, rounded down: 100 only when every game was won.
int WinRatePercent(const BoardRecords& records);
// A win's 3BV per second; a time under a hundredth counts as one hundredth.
double ThreeBVPerSecond(const Win& win);
