// The embedded assets decode through the same SDL loaders the game uses, with the sizes and
// lengths the game relies on.
#include "Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The full font the game's face is cut from (embedded for this test only).
extern const unsigned char full_font_ttf[];
extern const std::size_t full_font_ttf_len;

namespace {

struct Blob {
    const char* name;
    const unsigned char* data;
    std::size_t len;
};

void PrintTo(const Blob& blob, std::ostream* os) {
    *os << blob.name;
}

SDL_RWops* Open(const Blob& blob) {
    return SDL_RWFromConstMem(blob.data, static_cast<int>(blob.len));
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The alpha channel of every pixel, row by row.
std::vector<std::uint8_t> Alphas(SDL_Surface* surface) {
    Surface rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    std::vector<std::uint8_t> alphas;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            alphas.push_back(row[4 * x + 3]);
        }
    }
    return alphas;
}

struct ImageCase {
    Blob blob;
    bool lastColumnEmpty; // drawn one pixel right of the cell: the next cell covers column 19
};

void PrintTo(const ImageCase& c, std::ostream* os) {
    PrintTo(c.blob, os);
}

class EmbeddedImage : public testing::TestWithParam<ImageCase> {};

TEST_P(EmbeddedImage, DecodesAs20x20WithTransparentBackground) {
    const ImageCase& c = GetParam();
    SDL_RWops* rw = Open(c.blob);
    Surface image(IMG_LoadPNG_RW(rw));
    SDL_RWclose(rw);
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 20);
    EXPECT_EQ(image->h, 20);
    EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(image->format->format));

    const std::vector<std::uint8_t> alphas = Alphas(image.get());
    EXPECT_EQ(alphas.front(), 0) << "top-left corner is background";
    EXPECT_EQ(alphas.back(), 0) << "bottom-right corner is background";
    EXPECT_GT(std::count(alphas.begin(), alphas.end(), 255), 20) << "the picture itself";
    if (c.lastColumnEmpty) {
        for (int y = 0; y < 20; ++y) {
            EXPECT_EQ(alphas[y * 20 + 19], 0) << "row " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, EmbeddedImage,
                         testing::Values(ImageCase{{"bomb", bomb_image, bomb_image_len}, true},
                                         ImageCase{{"flag", flag_image, flag_image_len}, true},
                                         ImageCase{{"cross", cross_image, cross_image_len}, false}),
                         [](const auto& info) { return std::string(info.param.blob.name); });

struct SoundCase {
    Blob blob;
    double minSeconds;
    double maxSeconds;
};

void PrintTo(const SoundCase& c, std::ostream* os) {
    PrintTo(c.blob, os);
}

// The mixer opened as the game opens it; chunks come out in its output format.
class MixerTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_Quit();
    }

    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    using Chunk = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    static Chunk Load(const Blob& blob) { return Chunk(Mix_LoadWAV_RW(Open(blob), 1)); }
};

class EmbeddedSound : public MixerTest, public testing::WithParamInterface<SoundCase> {};

TEST_P(EmbeddedSound, DecodesWithPlausibleLength) {
    const SoundCase& c = GetParam();
    Chunk chunk = Load(c.blob);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    const double bytesPerSecond = rate * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    const double seconds = chunk->alen / bytesPerSecond;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
}

INSTANTIATE_TEST_SUITE_P(
    Assets, EmbeddedSound,
    testing::Values(SoundCase{{"click", sound_click, sound_click_len}, 0.15, 0.20},
                    SoundCase{{"bomb", sound_bomb, sound_bomb_len}, 0.22, 0.30},
                    SoundCase{{"flag", sound_flag, sound_flag_len}, 0.02, 0.05},
                    SoundCase{{"theme", sound_theme, sound_theme_len}, 29.0, 31.0}),
    [](const auto& info) { return std::string(info.param.blob.name); });

class EmbeddedMusic : public MixerTest {};

// The music repeats without end: the step from its last sample back to its first must be an
// ordinary one, or every repeat clicks.
TEST_F(EmbeddedMusic, LoopSeamIsNoLargerThanOrdinarySteps) {
    Chunk chunk = Load({"theme", sound_theme, sound_theme_len});
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    const auto* first = reinterpret_cast<const Sint16*>(chunk->abuf);
    const std::vector<Sint16> samples(first, first + chunk->alen / sizeof(Sint16));
    const std::size_t channels = 2; // the mixer's output, whatever the file has
    ASSERT_GT(samples.size(), 1000 * channels);
    for (std::size_t ch = 0; ch < channels; ++ch) {
        std::vector<int> steps;
        for (std::size_t i = ch + channels; i < samples.size(); i += channels) {
            steps.push_back(std::abs(samples[i] - samples[i - channels]));
        }
        const int seam = std::abs(samples[ch] - samples[samples.size() - channels + ch]);
        auto high = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000);
        std::nth_element(steps.begin(), high, steps.end());
        EXPECT_LE(seam, *high) << "channel " << ch;
    }
}

// The texts the game renders with its font: the cell digits and the question mark.
const char* const kGameGlyphs[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "?"};

struct FontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using Font = std::unique_ptr<TTF_Font, FontDeleter>;

// Opened as the game opens its font: 18 points, bold synthesised by the engine.
Font OpenBold(const Blob& blob) {
    Font font(TTF_OpenFontRW(Open(blob), 1, 18));
    if (font) {
        TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
    }
    return font;
}

class EmbeddedFont : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        font = OpenBold({"font", font_ttf, font_ttf_len});
        ASSERT_NE(font, nullptr) << TTF_GetError();
    }
    void TearDown() override {
        font.reset();
        TTF_Quit();
    }
    Font font;
};

TEST_F(EmbeddedFont, IsARegularFace) {
    EXPECT_STREQ(TTF_FontFaceStyleName(font.get()), "Regular");
}

// Cell numbers are copied at (cell left + 5) at their own size, "?" centred in the cell.
TEST_F(EmbeddedFont, RendersDigitsAndQuestionMarkInBoldWithinACell) {
    for (const char* text : kGameGlyphs) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(TTF_GlyphIsProvided(font.get(), static_cast<Uint16>(text[0])));
        Surface glyph(TTF_RenderText_Blended(font.get(), text, SDL_Color{0, 0, 255, 255}));
        ASSERT_NE(glyph, nullptr) << TTF_GetError();
        EXPECT_LE(glyph->w, text[0] == '?' ? 20 : 15);
        const std::vector<std::uint8_t> alphas = Alphas(glyph.get());
        EXPECT_GT(std::count(alphas.begin(), alphas.end(), 255), 10) << "ink";
    }
}

// Every text the game draws with its font is printable ASCII: each character alone, and all of
// them in one line so that kerning between neighbours counts too.
std::vector<std::string> PrintableTexts() {
    std::vector<std::string> texts;
    std::string line;
    for (char c = ' '; c <= '~'; ++c) {
        texts.emplace_back(1, c);
        line += c;
    }
    texts.push_back(line);
    return texts;
}

void ExpectSamePixels(TTF_Font* cutFont, TTF_Font* wholeFont, const std::string& text) {
    SCOPED_TRACE("\"" + text + "\"");
    const SDL_Color ink{150, 0, 0, 255};
    Surface cut(TTF_RenderText_Blended(cutFont, text.c_str(), ink));
    Surface whole(TTF_RenderText_Blended(wholeFont, text.c_str(), ink));
    ASSERT_NE(cut, nullptr) << TTF_GetError();
    ASSERT_NE(whole, nullptr) << TTF_GetError();
    ASSERT_EQ(cut->w, whole->w);
    ASSERT_EQ(cut->h, whole->h);
    for (int y = 0; y < cut->h; ++y) {
        const auto* cutRow = static_cast<const Uint8*>(cut->pixels) + y * cut->pitch;
        const auto* wholeRow = static_cast<const Uint8*>(whole->pixels) + y * whole->pitch;
        EXPECT_TRUE(std::equal(cutRow, cutRow + 4 * cut->w, wholeRow)) << "row " << y;
    }
}

// The embedded face holds only the game's glyphs, cut from the full font at build time: as the
// game opens it (18 points bold for the board, 10 points for the records view), each text must
// come out exactly as the full font draws it, size and every pixel.
TEST_F(EmbeddedFont, DrawsEveryGameTextAsTheFullFontDoes) {
    struct Face {
        int points;
        int style;
    };
    for (const Face face : {Face{18, TTF_STYLE_BOLD}, Face{10, TTF_STYLE_NORMAL}}) {
        SCOPED_TRACE(face.points);
        Font cut(TTF_OpenFontRW(Open({"font", font_ttf, font_ttf_len}), 1, face.points));
        Font whole(
            TTF_OpenFontRW(Open({"full font", full_font_ttf, full_font_ttf_len}), 1, face.points));
        ASSERT_NE(cut, nullptr) << TTF_GetError();
        ASSERT_NE(whole, nullptr) << TTF_GetError();
        TTF_SetFontStyle(cut.get(), face.style);
        TTF_SetFontStyle(whole.get(), face.style);
        EXPECT_EQ(TTF_FontHeight(cut.get()), TTF_FontHeight(whole.get()));
        EXPECT_EQ(TTF_FontAscent(cut.get()), TTF_FontAscent(whole.get()));
        for (const std::string& text : PrintableTexts()) {
            ExpectSamePixels(cut.get(), whole.get(), text);
        }
    }
}

} // namespace
