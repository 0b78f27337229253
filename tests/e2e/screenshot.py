#!/usr/bin/env python3
"""Plays a few safe moves of an Intermediate game in a private X server and saves the window;
with a second file, also wins a few Beginner games and saves the records view over the last.

Usage: screenshot.py TESSARK_BINARY OUTPUT.png [RECORDS.png]   (tests/e2e/make-screenshot)

The moves are read off the screen: a 1 with a single closed neighbour marks a mine, which is
flagged; a 1 that already touches a flag makes its other closed neighbours safe to uncover.
The Beginner games are won as the end-to-end case wins them.
"""

import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import cases  # noqa: E402
import harness  # noqa: E402
from harness import running, session  # noqa: E402

COLUMNS = ROWS = 16


def neighbours(column, row):
    return [(c, r) for r in range(row - 1, row + 2) for c in range(column - 1, column + 2)
            if (c, r) != (column, row) and 0 <= c < COLUMNS and 0 <= r < ROWS]


def safe_moves(shot, flags):
    """Cells to flag and cells to uncover, from every 1 on the board."""
    to_flag, to_open = set(), set()
    ones = [(c, r) for r in range(ROWS) for c in range(COLUMNS)
            if harness.cell_is_blue_one(shot, c, r)]
    for one in ones:
        closed = [n for n in neighbours(*one) if harness.cell_is_closed(shot, *n)]
        if any(n in flags for n in neighbours(*one)):
            to_open.update(closed)
        elif len(closed) == 1:
            to_flag.update(closed)
    return to_flag, to_open


def play(game, rounds):
    game.key("2")
    game.wait_title("Tessark - Intermediate 16x16/40" + "  [1-4 difficulty, F2 new, N no-guess:"
                    " on, S sound: on, M music: off]")
    game.click_cell(7, 8, 1)
    shot = game.wait_shot(lambda s: harness.cell_is_open(s, 7, 8), "the first opening")
    flags = set()
    for _ in range(rounds):
        to_flag, to_open = safe_moves(shot, flags)
        for cell in sorted(to_flag):
            game.click_cell(*cell, 3)
        for cell in sorted(to_open):
            game.click_cell(*cell, 1)
        flags |= to_flag
        expected = f"{40 - len(flags):03d}"
        shot = game.wait_shot(lambda s: harness.mines_left(s) == expected and
                              all(not harness.cell_is_closed(s, *c) for c in to_open),
                              "the moves to show")
    return game.wait_shot(lambda s: harness.seconds(s) not in (None, "000", "001", "002"),
                          "a few seconds on the clock")


def records_view(game, wins):
    cases.first_frame(game)
    for n in range(wins):
        if n > 0:
            game.key("F2")
        cases.win_beginner(game)
    game.key("t")
    return game.wait_shot(cases.view_is_open, "the records view")


def main(argv):
    if len(argv) not in (3, 4):
        print(f"usage: {argv[0]} TESSARK_BINARY OUTPUT.png [RECORDS.png]", file=sys.stderr)
        return 2
    with session() as (server, data_home), running(server, argv[1], data_home) as game:
        play(game, rounds=2).save_png(argv[2])
    print(f"wrote {argv[2]}")
    if len(argv) == 4:
        with session() as (server, data_home), running(server, argv[1], data_home) as game:
            records_view(game, wins=6).save_png(argv[3])
        print(f"wrote {argv[3]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
