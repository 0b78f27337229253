#pragma once

#include "FieldMap.h"

#include <vector>

struct Cell {
    int x;
    int y;
};

// Empties the board, puts mines on exactly the given cells and fills in every count.
inline void layMines(FieldMap& map, const std::vector<Cell>& mines) {
    map.randomizeFieldsValue(0);
    for (const Cell& mine : mines) {
        map.map(mine.x, mine.y).setValue(FIELD_VALUE_BOMB);
    }
    for (int y = 0; y < map.getHeight(); ++y) {
        for (int x = 0; x < map.getWidth(); ++x) {
            if (map.map(x, y).getValue() != FIELD_VALUE_BOMB) {
                map.map(x, y).setValue(map.calcBombs(x, y));
            }
        }
    }
}

// State, value and mark of every cell, for comparing whole boards.
inline std::vector<int> snapshot(FieldMap& map) {
    std::vector<int> cells;
    for (int pos = 0; pos < map.getWidth() * map.getHeight(); ++pos) {
        cells.push_back(map[pos].getState());
        cells.push_back(map[pos].getValue());
        cells.push_back(map[pos].getMark());
    }
    return cells;
}

struct BoardSize {
    const char* name;
    int width;
    int height;
    int bombs;
};

// Beginner, Intermediate, Expert and the default Custom board.
inline const std::vector<BoardSize>& presetBoards() {
    static const std::vector<BoardSize> boards = {
        {"Beginner", 9, 9, 10},
        {"Intermediate", 16, 16, 40},
        {"Expert", 30, 16, 99},
        {"Custom20x20", 20, 20, 60},
    };
    return boards;
}

// The presets and the crowded Custom boards that stress the checker.
inline const std::vector<BoardSize>& benchBoards() {
    static const std::vector<BoardSize> boards = [] {
        std::vector<BoardSize> all = presetBoards();
        all.push_back({"Custom30x16", 30, 16, 130});
        all.push_back({"Custom40x30", 40, 30, 250});
        all.push_back({"Custom40x30dense", 40, 30, 300});
        return all;
    }();
    return boards;
}
