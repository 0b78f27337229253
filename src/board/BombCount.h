#pragma once

// The mine count that -1 stands for: a fifth of the cells, computed in double and truncated,
// which equals cells / 5 rounded down for every board size.
inline int defaultBombCount(int cells) {
    return static_cast<int>(cells * 0.2);
}
