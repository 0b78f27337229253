/*
 * Shows a panel of statistics and best wins over the board, building its text once per opening and
 * redrawing it from textures. Opening pauses the clock and fills a list of textures with positions
 * relative to the panel; drawing adds the panel's current corner to each; closing resumes the
 * clock and destroys the textures. The open flag guards all three, so repeated calls do nothing.
 * Opening needs the renderer, and without the small font the panel is drawn with no text.
 */
#include "RecordsView.h"

#include "Assets.h"
#include "Drawing.h"
#include "GameRecords.h"
#include "GameState.h"
#include "RecordsText.h"
#include "Window.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace {

constexpr SDL_Color PANEL_GREY = {192, 192, 192, 255}; // the header's
constexpr SDL_Color TABLE_FILL = {238, 238, 238, 255}; // an uncovered cell's
constexpr SDL_Color INK = {32, 32, 32, 255};           // the face's
constexpr SDL_Color LABEL_INK = {112, 112, 112, 255};  // a bevel's dark side

// The smallest window: nine columns by five rows with the header and the touch bar.
constexpr int VIEW_WIDTH = MIN_VIEW_WIDTH;
constexpr int VIEW_HEIGHT = HEADER_HEIGHT + 5 * CELL_SIZE + TOUCH_BAR_HEIGHT;
constexpr int MARGIN = 6;
constexpr int LINE_HEIGHT = 12;
// Four lines of text above the table; the table holds its column names and ten wins.
constexpr int TABLE_INSET = 4;
// With the values above this is 6 + 4 * 12 + 4 = 58, measured from the view's top edge.
constexpr int TABLE_TOP = MARGIN + 4 * LINE_HEIGHT + TABLE_INSET;
constexpr int TABLE_HEIGHT = (1 + static_cast<int>(BEST_WINS)) * LINE_HEIGHT + 2 * TABLE_INSET;
constexpr int COLUMN_GAP = 8;

// Holds a bare texture pointer with no destructor, so ReleaseTexts must destroy the texture before
// the entry is dropped.
struct Text {
    SDL_Texture* texture;
    SDL_Rect place; // within the view
};

bool mViewOpen = false;
// Rendered when the view opens: nothing it shows can change while it is open.
std::vector<Text> mTexts;

enum class Align { Left, Right };

// For right alignment x is the text's right edge, otherwise its left. Text that cannot be rendered
// is skipped without an error.
void AddText(const std::string& text, int x, int y, Align align, SDL_Color colour) {
    if (fhSmall == nullptr) {
        return;
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(fhSmall, text.c_str(), colour);
    if (surface == nullptr) {
        return;
    }
    // The size is known only after rendering, and it must be read before the surface is freed.
    const SDL_Rect place = {align == Align::Right ? x - surface->w : x, y, surface->w, surface->h};
    SDL_Texture* texture = SDL_CreateTextureFromSurface(globalRenderer, surface);
    SDL_FreeSurface(surface);
    // Only real textures enter the list, so drawing and releasing need no null check.
    if (texture != nullptr) {
        mTexts.push_back({texture, place});
    }
}

int TextWidth(const char* sample) {
    int width = 0;
    if (fhSmall == nullptr || TTF_SizeUTF8(fhSmall, sample, &width, nullptr) != 0) {
        return 0;
    }
    return width;
}

// Right edges of rank, time and rate, and the left edge of the date, sized for the widest
// values a table usually holds.
struct Columns {
    int rank;
    int time;
    int rate;
    int date;
};

Columns TableColumns() {
    Columns columns{};
    columns.rank = 2 * TABLE_INSET + TextWidth("10.");
    columns.time = columns.rank + COLUMN_GAP + TextWidth("999.99");
    columns.rate = columns.time + COLUMN_GAP + TextWidth("99.99");
    columns.date = columns.rate + COLUMN_GAP;
    return columns;
}

// Column names sit at y = 58 + 4 = 62; each win is one line lower, so the first is at 74 and a
// tenth at 182.
void AddTable(const BoardRecords& records) {
    const Columns columns = TableColumns();
    int y = TABLE_TOP + TABLE_INSET;
    AddText("#", columns.rank, y, Align::Right, LABEL_INK);
    AddText("time", columns.time, y, Align::Right, LABEL_INK);
    AddText("3BV/s", columns.rate, y, Align::Right, LABEL_INK);
    AddText("date", columns.date, y, Align::Left, LABEL_INK);
    if (records.best.empty()) {
        AddText("no wins yet", columns.date, y + LINE_HEIGHT, Align::Left, INK);
    }
    int rank = 0;
    for (const Win& win : records.best) {
        y += LINE_HEIGHT;
        AddText(std::to_string(++rank) + ".", columns.rank, y, Align::Right, INK);
        AddText(SecondsText(win.hundredths), columns.time, y, Align::Right, INK);
        AddText(RateText(win), columns.rate, y, Align::Right, INK);
        AddText(win.date, columns.date, y, Align::Left, INK);
    }
}

void RenderTexts() {
    const RecordBoard board = CurrentRecordBoard();
    const BoardRecords* found = CurrentBoardRecords();
    // A board without an entry yet gets default records, so the same lines and the empty table are
    // still laid out.
    const BoardRecords records = found != nullptr ? *found : BoardRecords();
    const std::string lines[] = {BoardName(board), ModeText(board), PlayedText(records),
                                 StreakText(records)};
    int y = MARGIN;
    for (const std::string& line : lines) {
        AddText(line, MARGIN, y, Align::Left, INK);
        y += LINE_HEIGHT;
    }
    AddTable(records);
}

// Clearing the list alone would leak the textures.
void ReleaseTexts() {
    for (const Text& text : mTexts) {
        SDL_DestroyTexture(text.texture);
    }
    mTexts.clear();
}

} // namespace

bool RecordsViewOpen() {
    return mViewOpen;
}

void OpenRecordsView() {
    // A second opening would pause the clock again and append every text twice.
    if (mViewOpen) {
        return;
    }
    mViewOpen = true;
    PauseClock(InputTicks());
    RenderTexts();
}

void CloseRecordsView() {
    if (!mViewOpen) {
        return;
    }
    mViewOpen = false;
    ResumeClock(InputTicks());
    ReleaseTexts();
}

void ToggleRecordsView() {
    if (mViewOpen) {
        CloseRecordsView();
    } else {
        OpenRecordsView();
    }
}

SDL_Rect GetRecordsRect() {
    const int below = ViewHeight() - HEADER_HEIGHT;
    // With 20 pixels to spare below the header, the view starts 10 beneath it. Otherwise its
    // bottom meets the window's bottom, and top is 0 when both are equally high.
    const int top = below >= VIEW_HEIGHT ? HEADER_HEIGHT + (below - VIEW_HEIGHT) / 2
                                         : ViewHeight() - VIEW_HEIGHT;
    return {(ViewWidth() - VIEW_WIDTH) / 2, top, VIEW_WIDTH, VIEW_HEIGHT};
}

void DrawRecordsView() {
    if (!mViewOpen) {
        return;
    }
    const SDL_Rect view = GetRecordsRect();
    SetDrawColor(PANEL_GREY);
    DrawFilledRectColor(view.x, view.y, view.w, view.h);
    DrawBevel(view.x, view.y, view.w, view.h, true);
    const SDL_Rect table = {view.x + TABLE_INSET, view.y + TABLE_TOP, view.w - 2 * TABLE_INSET,
                            TABLE_HEIGHT};
    SetDrawColor(TABLE_FILL);
    DrawFilledRectColor(table.x, table.y, table.w, table.h);
    DrawBevel(table.x, table.y, table.w, table.h, false);
    // Drawn last, since the fills would cover the texts. Adding the corner each time lets them
    // follow the view when the window size changes.
    for (const Text& text : mTexts) {
        const SDL_Rect place = {view.x + text.place.x, view.y + text.place.y, text.place.w,
                                text.place.h};
        SDL_RenderCopy(globalRenderer, text.texture, nullptr, &place);
    }
}
