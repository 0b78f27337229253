#pragma once

// Private to the board: the checker's knowledge as rows of bits.

#include "CellSets.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace board_detail {

// One bit per cell, row by row, with two blank columns left and right and two blank rows above
// and below the board, so the cells up to two steps from any board cell read without checks.
// Boards up to 60 columns, every board of the game, keep a row in one word (Narrow), which
// makes a block access a handful of instructions; wider boards take several words per row.
template <bool Narrow> class BitGrid {
  public:
    void resize(int width, int height) {
        mWords = Narrow ? 1 : (width + 2 * NEAR_RADIUS + 63) / 64;
        mBits.assign(static_cast<std::size_t>(height + 2 * NEAR_RADIUS) * mWords, 0);
    }
    void copyFrom(const BitGrid& other) {
        std::copy(other.mBits.begin(), other.mBits.end(), mBits.begin());
    }
    void clear() { std::fill(mBits.begin(), mBits.end(), 0); }
    int words() const { return Narrow ? 1 : mWords; }
    std::uint64_t* row(int y) { return &mBits[start(y)]; }
    const std::uint64_t* row(int y) const { return &mBits[start(y)]; }

    bool test(int x, int y) const { return (word(x, y) >> bit(x) & 1) != 0; }
    void set(int x, int y) { add(x, y, true); }
    void add(int x, int y, bool on) { word(x, y) |= static_cast<std::uint64_t>(on) << bit(x); }
    void reset(int x, int y) { word(x, y) &= ~(std::uint64_t{1} << bit(x)); }

    // The block around (x, y).
    Block block(int x, int y) const { return static_cast<Block>(square<3>(x, y)); }
    void setBlock(int x, int y) { change<3>(x, y, 0777, true); }
    void clearBlock(int x, int y, Block cells) { change<3>(x, y, cells, false); }

    // The area around (x, y).
    Area area(int x, int y) const { return square<5>(x, y); }
    void setArea(int x, int y, Area cells) { change<5>(x, y, cells, true); }

    // Word `word` of row y: the cells with at least one cell of this grid in their block.
    std::uint64_t grownWord(int y, int word) const {
        const auto column = [&](int index) {
            return row(y - 1)[index] | row(y)[index] | row(y + 1)[index];
        };
        const std::uint64_t cells = column(word);
        std::uint64_t grown = cells | cells << 1 | cells >> 1;
        if (!Narrow && word > 0) {
            grown |= column(word - 1) >> 63;
        }
        if (!Narrow && word + 1 < words()) {
            grown |= column(word + 1) << 63;
        }
        return grown;
    }

  private:
    // Sets (on) or clears the given cells of the size x size square centred on (x, y).
    template <int size> void change(int x, int y, unsigned cells, bool on) {
        constexpr int reach = size / 2;
        constexpr unsigned line = (1u << size) - 1;
        const int column = x + NEAR_RADIUS - reach;
        std::uint64_t* bits = &mBits[start(y - reach) + (column >> 6)];
        const int shift = column & 63;
        for (int count = 0; count < size; ++count, bits += words()) {
            const std::uint64_t part = cells >> (size * count) & line;
            bits[0] = on ? bits[0] | part << shift : bits[0] & ~(part << shift);
            if (!Narrow && shift > 64 - size) {
                bits[1] = on ? bits[1] | part >> (64 - shift) : bits[1] & ~(part >> (64 - shift));
            }
        }
    }

    // The cells of the size x size square centred on (x, y), size bits per line.
    template <int size> unsigned square(int x, int y) const {
        constexpr int reach = size / 2;
        constexpr std::uint64_t line = (std::uint64_t{1} << size) - 1;
        const int column = x + NEAR_RADIUS - reach;
        const std::uint64_t* bits = &mBits[start(y - reach) + (column >> 6)];
        const int shift = column & 63;
        unsigned result = 0;
        for (int count = 0; count < size; ++count, bits += words()) {
            std::uint64_t cells = bits[0] >> shift;
            if (!Narrow && shift > 64 - size) {
                cells |= bits[1] << (64 - shift);
            }
            result |= static_cast<unsigned>(cells & line) << (size * count);
        }
        return result;
    }

    std::size_t start(int y) const { return static_cast<std::size_t>(y + NEAR_RADIUS) * words(); }
    static int bit(int x) { return (x + NEAR_RADIUS) & 63; }
    std::uint64_t& word(int x, int y) { return mBits[start(y) + ((x + NEAR_RADIUS) >> 6)]; }
    const std::uint64_t& word(int x, int y) const {
        return mBits[start(y) + ((x + NEAR_RADIUS) >> 6)];
    }

    int mWords = 1;
    std::vector<std::uint64_t> mBits;
};

} // namespace board_detail
