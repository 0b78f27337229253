#pragma once

#include "Drawing.h"
#include "Headless.h"
#include "Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

// Frames of the game read back from the renderer, the colours the layout fixes, and a fixture
// that keeps the frames of a failing test as PNG files beside the test log.

struct Rgb {
    Uint8 r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

constexpr Rgb GREY = {192, 192, 192};
constexpr Rgb LIGHT = {255, 255, 255};
constexpr Rgb DARK = {112, 112, 112};
constexpr Rgb LCD = {18, 0, 0};
constexpr Rgb LIT = {255, 0, 0};
constexpr Rgb UNLIT = {53, 0, 0};
constexpr Rgb DISC = {255, 221, 34};
constexpr Rgb INK = {32, 32, 32};
constexpr Rgb SHADOW = {136, 136, 136};
constexpr Rgb FLAT = {51, 51, 51};
constexpr Rgb UNCOVERED = {238, 238, 238};
constexpr Rgb MINE = {255, 68, 68};
constexpr Rgb SELECTED = {255, 221, 128};
constexpr Rgb GOLD = {255, 215, 0};
constexpr Rgb BLACK = {0, 0, 0};

// The whole render target, read back as the player would see it.
class Frame {
  public:
    Frame() {
        SDL_GetRendererOutputSize(globalRenderer, &mWidth, &mHeight);
        mPixels.resize(static_cast<std::size_t>(mWidth) * mHeight);
        SDL_RenderReadPixels(globalRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, mPixels.data(),
                             mWidth * 4);
    }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    Rgb at(int x, int y) const {
        const Uint32 p = mPixels[static_cast<std::size_t>(y) * mWidth + x];
        return {Uint8(p >> 16), Uint8(p >> 8), Uint8(p)};
    }
    // The cell (x, y) of the board, 20 x 20 pixels from its top-left corner.
    Rgb cell(int x, int y, int dx, int dy) const {
        return at(BoardLeft() + x * CELL_SIZE + dx, HEADER_HEIGHT + y * CELL_SIZE + dy);
    }
    bool operator==(const Frame& other) const {
        return mWidth == other.mWidth && mHeight == other.mHeight && mPixels == other.mPixels;
    }
    void save(const std::string& path) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            mPixels.data(), mWidth, mHeight, 32, mWidth * 4, SDL_PIXELFORMAT_ARGB8888);
        IMG_SavePNG(surface, path.c_str());
        SDL_FreeSurface(surface);
    }

  private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<Uint32> mPixels;
};

class DrawingTest : public GameTest {
  protected:
    // A frame as the frame loop makes it: cleared to black, then the whole scene.
    Frame Draw(bool hint) {
        SDL_SetRenderDrawColor(globalRenderer, 0, 0, 0, 255);
        SDL_RenderClear(globalRenderer);
        RefreshMap(hint);
        return Capture();
    }

    // Whatever has been drawn so far.
    Frame Capture() {
        mFrames.emplace_back();
        return mFrames.back();
    }

    // A failing test leaves its frames beside the test log for a person to look at.
    void TearDown() override {
        if (!HasFailure()) {
            return;
        }
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            c = c == '/' ? '_' : c;
        }
        const char* folder = std::getenv("TESSARK_FRAME_DIR");
        for (std::size_t i = 0; i < mFrames.size(); ++i) {
            const std::string path = std::string(folder != nullptr ? folder : ".") + "/" + name +
                                     "." + std::to_string(i) + ".png";
            mFrames[i].save(path);
            std::printf("frame saved: %s\n", path.c_str());
        }
    }

  private:
    std::vector<Frame> mFrames;
};

struct Pixel {
    int x, y;
    Rgb colour;
};

inline void ExpectPixels(const Frame& frame, const std::vector<Pixel>& pixels) {
    for (const Pixel& p : pixels) {
        EXPECT_EQ(frame.at(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
    }
}
