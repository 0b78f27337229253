#pragma once

// One cell of the board: open or closed, its neighbour count (or a mine), and the
// player's mark. A cell stores what it is given; FieldMap and its callers keep the
// numbers meaningful.

constexpr int FIELD_STATE_CLOSED = 0;
constexpr int FIELD_STATE_OPEN = 1;
constexpr int FIELD_VALUE_BOMB = 9;

enum FieldMark : unsigned int {
    FIELD_MARK_NONE = 0,
    FIELD_MARK_FLAG = 1,
    FIELD_MARK_QUESTION = 2,
};

class Field {
  public:
    Field() = default;
    Field(const Field&) = default;
    Field& operator=(const Field&) = default;
    virtual ~Field() = default;

    void setState(int state) { mState = state; }
    void setValue(int value) { mValue = value; }
    void setMark(int mark) { mMark = mark; }
    int getState() const { return mState; }
    int getValue() const { return mValue; }
    int getMark() const { return mMark; }

  protected:
    int mState = FIELD_STATE_CLOSED;
    int mValue = 0;
    int mMark = FIELD_MARK_NONE;
};
