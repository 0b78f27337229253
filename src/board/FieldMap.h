#pragma once

#include "Field.h"

// The rectangular grid of cells. Cell (x, y) lives at position y * width + x.
// Calls outside the contract throw std::invalid_argument or std::out_of_range with
// fixed messages; the game never catches them because it never makes such calls.
class FieldMap {
  public:
    FieldMap();
    FieldMap(int width, int height);
    FieldMap(const FieldMap&) = delete;
    FieldMap& operator=(const FieldMap&) = delete;
    virtual ~FieldMap();

    Field& map(int x, int y);
    Field& operator[](int pos);
    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    void show();

    int calcBombs(int x, int y);
    void randomizeFieldsValue(int max_bombs);
    void randomizeFieldsValue(int max_bombs, int safe_x, int safe_y, int safe_radius);
    int getStateValue(int value, int state);
    void setStateByValue(int value, int state);
    int getMarks();
    void recursiveOpen(int x, int y);
    void openField(int x, int y);
    bool chordField(int x, int y);

    // The no-guess generators. Both return false and leave the board and rand() untouched for
    // a first cell off the board, max_attempts or max_layouts below 1, or max_bombs outside 0
    // to cells - 1 (-1 asks for the default, a fifth of the cells); the repair also for a
    // negative safe_radius. A max_bombs above the cells outside the safe zone throws
    // std::invalid_argument from the placement, before the board or rand() is touched.

    // Redraws layouts, up to max_attempts, until the logic-only check clears the board from the
    // first cell; false with the board cleared when none does.
    bool randomizeSolvableFields(int first_x, int first_y, int max_bombs, int max_attempts,
                                 int safe_radius);
    // For when that search gives up: lays out random mines and moves them where the logic-only
    // player stalls until it clears the board, on up to max_layouts fresh layouts, and then
    // falls back to a layout built to a plan (constructSolvableLayout). False with the board
    // cleared only when even that is refused, which no board the game allows comes to.
    bool randomizeRepairedFields(int first_x, int first_y, int max_bombs, int safe_radius,
                                 int max_layouts);

  protected:
    int mWidth;
    int mHeight;
    Field* mFields;
};
