#include "TouchView.h"

#include "Drawing.h"
#include "GameState.h"
#include "Input.h"
#include "Log.h"
#include "Platform.h"
#include "RecordsView.h"
#include "Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

// Around a board that does not fill its area: the header's grey, as beside a narrow board.
constexpr SDL_Color AREA_GREY = {192, 192, 192, 255};

// The scene at the game's own pixels, as the desktop window shows it, the header and the touch
// bar as wide as the layout makes them.
SDL_Texture* scene = nullptr;

// The fingers on the screen, where each was last; the gesture they make.
std::map<FingerId, SDL_Point> fingers;
bool boardGesture = false; // began with one finger in the board's area
SDL_Point downAt = {0, 0};
SDL_Point panFrom = {0, 0};
int pinchZoom = 0;
double pinchSpread = 0.0;

SDL_Rect BoardArea() {
    return {0, mTouchLayout.areaTop, mTouchLayout.screenWidth,
            mTouchLayout.barTop - mTouchLayout.areaTop};
}

bool SceneTarget(int width, int height) {
    int shownWidth = 0;
    int shownHeight = 0;
    if (scene == nullptr ||
        SDL_QueryTexture(scene, nullptr, nullptr, &shownWidth, &shownHeight) != 0 ||
        shownWidth != width || shownHeight != height) {
        if (scene != nullptr) {
            SDL_DestroyTexture(scene);
        }
        scene = SDL_CreateTexture(globalRenderer, SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_TARGET, width, height);
        if (scene == nullptr) {
            LogMessage(LOG_ERROR, "No texture to draw the scene in: %s", SDL_GetError());
            return false;
        }
    }
    return SDL_SetRenderTarget(globalRenderer, scene) == 0;
}

void CopyScene(const SDL_Rect& from, const SDL_Rect& to) {
    SDL_RenderCopy(globalRenderer, scene, &from, &to);
}

void CopyBoard() {
    const BoardView& view = mTouchLayout.board;
    const SDL_Rect area = BoardArea();
    SDL_RenderSetClipRect(globalRenderer, &area);
    CopyScene(
        {BoardLeft(), HEADER_HEIGHT, view.boardWidth, view.boardHeight},
        {view.panX, area.y + view.panY, view.boardWidth * view.zoom, view.boardHeight * view.zoom});
    SDL_RenderSetClipRect(globalRenderer, nullptr);
}

void CopyChrome() {
    const int scale = mTouchLayout.chromeScale;
    const int width = mTouchLayout.chromeWidth;
    CopyScene({0, 0, width, HEADER_HEIGHT},
              {mTouchLayout.chromeLeft, 0, width * scale, HEADER_HEIGHT * scale});
    CopyScene(
        {0, HEADER_HEIGHT + MapHeight() * CELL_SIZE, width, TOUCH_BAR_HEIGHT},
        {mTouchLayout.chromeLeft, mTouchLayout.barTop, width * scale, TOUCH_BAR_HEIGHT * scale});
}

// A part of the scene shown whole in the middle of the board's area, at the header's scale or
// as large as fits there.
void CopyCentred(const SDL_Rect& part) {
    const SDL_Rect area = BoardArea();
    if (part.w <= 0 || part.h <= 0) {
        return;
    }
    const int scale =
        std::max(1, std::min({mTouchLayout.chromeScale, area.w / part.w, area.h / part.h}));
    const int width = part.w * scale;
    const int height = part.h * scale;
    const SDL_Rect shown = {(area.w - width) / 2, area.y + (area.h - height) / 2, width, height};
    CopyScene(part, shown);
    mTouchLayout.centred = {part.x, part.y, part.w, part.h, shown.x, shown.y, scale};
}

double Spread() {
    const SDL_Point a = fingers.begin()->second;
    const SDL_Point b = std::next(fingers.begin())->second;
    return std::hypot(static_cast<double>(a.x - b.x), static_cast<double>(a.y - b.y));
}

void Pinch() {
    const SDL_Point a = fingers.begin()->second;
    const SDL_Point b = std::next(fingers.begin())->second;
    PinchBoardView(mTouchLayout.board, pinchZoom, pinchSpread, Spread(), (a.x + b.x) / 2,
                   (a.y + b.y) / 2 - mTouchLayout.areaTop);
}

} // namespace

bool FollowTouchScreen() {
    int width = 0;
    int height = 0;
    int minCell = 0;
    const bool wanted = TouchScreenSize(width, height, minCell) && width > 0 && height > 0;
    if (wanted == mTouchView &&
        (!wanted || (width == mTouchLayout.screenWidth && height == mTouchLayout.screenHeight &&
                     minCell == mTouchLayout.minCell))) {
        return false;
    }
    mTouchView = wanted;
    if (wanted) {
        const BoardView before = mTouchLayout.board;
        mTouchLayout = LayOutTouchScreen(width, height, MapWidth(), MapHeight(), minCell);
        KeepBoardView(mTouchLayout.board, before);
    }
    ForgetTouchViewFingers();
    return true;
}

void ResetTouchView() {
    if (mTouchView) {
        mTouchLayout = LayOutTouchScreen(mTouchLayout.screenWidth, mTouchLayout.screenHeight,
                                         MapWidth(), MapHeight(), mTouchLayout.minCell);
    }
}

void PresentTouchFrame(bool hint) {
    SDL_SetRenderDrawColor(globalRenderer, 0, 0, 0, 255);
    if (!SceneTarget(std::max(ViewWidth(), ChromeWidth()), ViewHeight())) {
        // Without a texture to draw in, the game's own pixels at least show the game.
        SDL_RenderClear(globalRenderer);
        RefreshMap(hint);
        SDL_RenderPresent(globalRenderer);
        return;
    }
    SDL_RenderClear(globalRenderer);
    mTouchLayout.centred = {};
    const bool boardShown = DrawScene(hint);
    SDL_SetRenderTarget(globalRenderer, nullptr);
    SetDrawColor(AREA_GREY);
    SDL_RenderClear(globalRenderer);
    CopyBoard();
    CopyChrome();
    if (mGamePaused) {
        CopyCentred(GetPausedWordRect());
    }
    // The records view goes over the board as the game draws it, then in the middle of the
    // screen at the header's scale, over the board as the screen shows it.
    if (boardShown && RecordsViewOpen() && SDL_SetRenderTarget(globalRenderer, scene) == 0) {
        DrawRecordsView();
        SDL_SetRenderTarget(globalRenderer, nullptr);
        CopyCentred(GetRecordsRect());
    }
    SDL_RenderPresent(globalRenderer);
}

void TouchViewPoint(int x, int y, int& viewX, int& viewY) {
    const int scale = mTouchLayout.chromeScale;
    const int chromeX = (x - mTouchLayout.chromeLeft) / scale;
    const bool besideChrome = x < mTouchLayout.chromeLeft || chromeX >= mTouchLayout.chromeWidth;
    // Beside everything: left of the view, on the board's first row, where no click acts.
    viewX = -1;
    viewY = HEADER_HEIGHT;
    if (y < mTouchLayout.areaTop) {
        if (!besideChrome) {
            viewX = chromeX;
            viewY = std::max(0, y) / scale;
        }
        return;
    }
    if (y >= mTouchLayout.barTop) {
        if (!besideChrome) {
            viewX = chromeX;
            viewY = HEADER_HEIGHT + MapHeight() * CELL_SIZE + (y - mTouchLayout.barTop) / scale;
        }
        return;
    }
    const BoardView& view = mTouchLayout.board;
    int column = 0;
    int row = 0;
    const int areaY = y - mTouchLayout.areaTop;
    if (BoardViewCellAt(view, x, areaY, column, row)) {
        viewX = BoardLeft() + (x - view.panX) / view.zoom;
        viewY = HEADER_HEIGHT + (areaY - view.panY) / view.zoom;
    }
}

void TouchViewFingerDown(const FingerId& id, int x, int y) {
    if (fingers.empty()) {
        boardGesture = y >= mTouchLayout.areaTop && y < mTouchLayout.barTop;
        downAt = {x, y};
        panFrom = downAt;
    }
    fingers[id] = {x, y};
    if (fingers.size() == 2) {
        pinchZoom = mTouchLayout.board.zoom;
        pinchSpread = Spread();
    }
}

bool TouchViewFingerMoved(const FingerId& id, int x, int y, bool tapPending) {
    const auto finger = fingers.find(id);
    if (finger == fingers.end()) {
        return false;
    }
    finger->second = {x, y};
    const int tolerance = TAP_TOLERANCE * mTouchLayout.chromeScale;
    const bool travelled = std::abs(x - downAt.x) > tolerance || std::abs(y - downAt.y) > tolerance;
    if (fingers.size() == 2 && pinchSpread > 0.0) {
        Pinch();
    } else if (fingers.size() == 1 && boardGesture && (travelled || !tapPending)) {
        PanBoardView(mTouchLayout.board, x - panFrom.x, y - panFrom.y);
        panFrom = {x, y};
    }
    return travelled;
}

void TouchViewFingerUp(const FingerId& id) {
    fingers.erase(id);
    pinchSpread = 0.0;
    // The finger left of a pinch moves the board on from where it is.
    if (fingers.size() == 1) {
        panFrom = fingers.begin()->second;
    }
}

void ForgetTouchViewFingers() {
    fingers.clear();
    pinchSpread = 0.0;
}
