#!/usr/bin/env python3
"""End-to-end cases: the real game in a real X server, played through real input events.

Usage: cases.py TESSARK_BINARY CASE   (CASE is one of the names in CASES below)
       cases.py --list                (the case names, one per line, for CTest)
"""

import math
import os
import re
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import harness  # noqa: E402
from harness import check, running, session  # noqa: E402

KEY_HELP = "  [1-4 difficulty, F2 new, N no-guess: on, S sound: on, M music: off]"
CUSTOM_HELP = "  [Ctrl+arrows size, +/- mines]"


def title(preset):
    """The title of a fresh game on `preset` ("Beginner 9x9/10"), no best time, defaults on."""
    return "Tessark - " + preset + KEY_HELP + (CUSTOM_HELP if preset.startswith("Custom") else "")


def settings_file(data_home):
    return os.path.join(data_home, "olvendor", "tessark", "settings.ini")


def first_frame(game):
    return game.wait_shot(lambda shot: shot.pixel(2, 2) == harness.GREY, "the first frame")


def uses_real_opengl(pid):
    """The game process has Mesa's OpenGL driver loaded: its renderer is not SDL's software one."""
    with open(f"/proc/{pid}/maps") as maps:
        return re.search(r"_dri\.so|libgallium", maps.read()) is not None


def check_fresh_beginner(shot):
    """Header, counters 010 and 000, the face, 81 closed cells, uncover mode selected."""
    for x, y in [(1, 1), (178, 2), (8, 30), (170, 50)]:
        check(shot.pixel(x, y) == harness.GREY, f"header at {(x, y)} is {shot.pixel(x, y)}")
    check(harness.mines_left(shot) == "010", f"mines left {harness.mines_left(shot)}")
    check(harness.seconds(shot) == "000", f"seconds {harness.seconds(shot)}")
    face = {(90, 28): harness.FACE_DISC, (85, 23): harness.FACE_INK,
            (94, 23): harness.FACE_INK, (80, 9): harness.WHITE}
    for (x, y), colour in face.items():
        check(shot.pixel(x, y) == colour, f"face at {(x, y)} is {shot.pixel(x, y)}")
    closed = [(c, r) for r in range(9) for c in range(9) if harness.cell_is_closed(shot, c, r)]
    check(len(closed) == 81, f"only {len(closed)} of 81 cells look closed")
    check(shot.pixel(58, 250) == harness.SELECTED_BUTTON, "uncover button not selected")
    check(shot.pixel(94, 250) == harness.GREY, "flag button looks selected")


def startup(binary):
    with session() as (server, data_home), running(server, binary, data_home) as game:
        game.wait_title(title("Beginner 9x9/10"))
        check(game.size() == (180, 280), f"window size {game.size()}, expected 180x280")
        check(uses_real_opengl(game.process.pid), "no Mesa OpenGL driver in the game process")
        check_fresh_beginner(first_frame(game))


def scale_option(binary):
    """--scale 2: twice the window, the same view in it, and clicks land on the cell under them."""
    with session() as (server, data_home), \
            running(server, binary, data_home, "--scale", "2") as game:
        game.wait_title(title("Beginner 9x9/10"))
        check(game.size() == (360, 560), f"window size {game.size()}, expected 360x560")
        check_fresh_beginner(first_frame(game).view(2))
        game.click(2 * (4 * 20 + 10), 2 * (56 + 4 * 20 + 10), 1)
        game.wait_shot(lambda s: harness.cell_is_open(s.view(2), 4, 4), "the clicked cell to open")


def scale_from_dpi(binary):
    """A 192 DPI screen gets a window twice the view. (SDL reads the density of Xvfb's core
    screen size; its RandR outputs report no physical size.)"""
    with session(dpi=192) as (server, data_home), \
            running(server, binary, data_home, extra_env={"SDL_VIDEO_X11_XRANDR": "0"}) as game:
        game.wait_title(title("Beginner 9x9/10"))
        check(game.size() == (360, 560), f"window size {game.size()}, expected 360x560")
        check_fresh_beginner(first_frame(game).view(2))


def click(binary):
    with session() as (server, data_home), running(server, binary, data_home) as game:
        first_frame(game)
        game.click_cell(4, 4, 1)
        shot = game.wait_shot(lambda s: harness.cell_is_open(s, 4, 4), "the clicked cell to open")
        game.wait_shot(lambda s: (harness.seconds(s) or "000") != "000", "the clock to run")
        closed = [(c, r) for r in range(9) for c in range(9) if harness.cell_is_closed(shot, c, r)]
        check(closed, "no closed cell left to flag")
        column, row = closed[0]
        game.click_cell(column, row, 3)
        shot = game.wait_shot(lambda s: harness.mines_left(s) == "009", "mines left 009")
        check(not harness.cell_is_closed(shot, column, row), f"no flag on {(column, row)}")
        check(harness.cell_is_open(shot, 4, 4), "the uncovered cell closed again")


def dense_no_guess(binary):
    """A no-guess Custom board so dense that random layouts almost never clear by logic alone,
    chosen through the settings file: the first click still opens cells and starts the clock.
    About one game in a hundred still finds a layout by search, so the repair's log line may be
    missing; a failed generation may not."""
    with session() as (server, data_home):
        os.makedirs(os.path.dirname(settings_file(data_home)))
        with open(settings_file(data_home), "w") as settings:
            settings.write("difficulty 3\nno_guess 1\ncustom 30 16 130\n")
        log_path = os.path.join(data_home, "game.log")
        with running(server, binary, data_home, "--log", log_path) as game:
            game.wait_title(title("Custom 30x16/130"))
            first_frame(game)
            game.click_cell(15, 8, 1)
            shot = game.wait_shot(lambda s: harness.cell_is_open(s, 15, 8),
                                  "the clicked cell to open")
            opened = [(c, r) for r in range(7, 10) for c in range(14, 17)
                      if harness.cell_is_open(shot, c, r)]
            check(len(opened) == 9, f"only {opened} of the square around the click opened")
            game.wait_shot(lambda s: (harness.seconds(s) or "000") != "000", "the clock to run")
        with open(log_path) as log:
            text = log.read()
        check("Unable to generate" not in text, f"generation failed:\n{text}")


PRESET_KEYS = [
    ("2", "Intermediate 16x16/40", (320, 420)),
    ("3", "Expert 30x16/99", (600, 420)),
    ("4", "Custom 20x20/60", (400, 500)),
    ("ctrl+Right", "Custom 21x20/60", (420, 500)),
    ("plus", "Custom 21x20/61", (420, 500)),
    ("1", "Beginner 9x9/10", (180, 280)),
]


def keys(binary):
    with session() as (server, data_home), running(server, binary, data_home) as game:
        first_frame(game)
        for key, preset, size in PRESET_KEYS:
            game.key(key)
            game.wait_title(title(preset))
            game.wait_size(size)
            columns, rows = size[0] // 20, (size[1] - 100) // 20
            # The whole new board is drawn at the new size: its last cell is there, closed.
            game.wait_shot(lambda s: (s.width, s.height) == size and
                           harness.cell_is_closed(s, columns - 1, rows - 1),
                           f"a closed {columns}x{rows} board after {key}")


def quit_and_restart(binary):
    with session() as (server, data_home):
        with running(server, binary, data_home) as game:
            first_frame(game)
            game.key("3")
            game.wait_title(title("Expert 30x16/99"))
            game.key("q")
            status = game.wait_exit()
            check(status == 0, f"Q ended the game with status {status}")
        with open(settings_file(data_home)) as settings:
            lines = settings.read().splitlines()
        check(len(lines) == 11, f"settings file has {len(lines)} lines: {lines}")
        check(lines[0] == "difficulty 2", f"first settings line is {lines[0]!r}")
        with running(server, binary, data_home) as game:
            game.wait_title(title("Expert 30x16/99"))
            check(game.size() == (600, 420), f"restarted at size {game.size()}")
            game.key("Escape")
            check(game.wait_exit() == 0, "Escape did not end the game cleanly")


def narrow_board(binary):
    """A Custom board 5 columns wide sits centred under the whole Beginner header."""
    with session() as (server, data_home):
        os.makedirs(os.path.dirname(settings_file(data_home)))
        with open(settings_file(data_home), "w") as settings:
            settings.write("difficulty 3\nno_guess 0\ncustom 5 8 10\n")
        with running(server, binary, data_home) as game:
            game.wait_title("Tessark - Custom 5x8/10" + KEY_HELP.replace("no-guess: on",
                            "no-guess: off") + CUSTOM_HELP)
            check(game.size() == (180, 260), f"window size {game.size()}, expected 180x260")
            shot = first_frame(game)
            check(harness.mines_left(shot) == "010", f"mines left {harness.mines_left(shot)}")
            check(harness.seconds(shot) == "000", f"seconds {harness.seconds(shot)}")
            face = {(90, 28): harness.FACE_DISC, (85, 23): harness.FACE_INK,
                    (94, 23): harness.FACE_INK, (90, 35): harness.FACE_INK,
                    (80, 9): harness.WHITE, (71, 30): harness.WHITE}
            for (x, y), colour in face.items():
                check(shot.pixel(x, y) == colour, f"face at {(x, y)} is {shot.pixel(x, y)}")
            left = 40
            closed = [(c, r) for r in range(8) for c in range(5)
                      if harness.cell_is_closed(shot, c, r, left)]
            check(len(closed) == 40, f"only {len(closed)} of 40 cells look closed")
            for x, y in [(0, 100), (39, 215), (140, 56), (179, 150)]:
                check(shot.pixel(x, y) == harness.GREY, f"beside the board {(x, y)} is "
                      f"{shot.pixel(x, y)}")
            check(shot.pixel(58, 230) == harness.SELECTED_BUTTON, "uncover button not selected")
            game.click_cell(2, 3, 1, left)
            game.wait_shot(lambda s: harness.cell_is_open(s, 2, 3, left), "cell (2, 3) to open")
            game.click(90, 28, 1)
            game.wait_shot(lambda s: all(harness.cell_is_closed(s, c, r, left)
                                         for r in range(8) for c in range(5)),
                           "a new game after the face click")


def minimised_pause(binary):
    """A minimised window pauses the game: the clock stops, and the window comes back with the
    board covered until a click, which only uncovers it."""
    with session() as (server, data_home), running(server, binary, data_home) as game:
        first_frame(game)
        game.click_cell(4, 4, 1)
        before = game.wait_shot(lambda s: harness.cell_is_open(s, 4, 4) and
                                (harness.seconds(s) or "000") != "000", "a game in progress")
        closed = [(c, r) for r in range(9) for c in range(9) if harness.cell_is_closed(before, c, r)]
        check(closed, "no closed cell left")
        shown = int(harness.seconds(before))
        hidden_from = time.monotonic()
        game.minimise()
        # The shot was taken just before: a second more for that.
        latest = shown + math.ceil(time.monotonic() - hidden_from) + 1
        # Minimised long enough that a running clock would pass what it can have shown by then.
        time.sleep(3)
        game.restore()
        paused = game.wait_shot(lambda s: harness.paused_cover(s, 9, 9), "the paused cover")
        frozen = int(harness.seconds(paused))
        check(shown <= frozen <= latest, f"the clock shows {frozen} s, {shown} s before minimising")
        game.click_cell(*closed[0], 1)
        after = game.wait_shot(lambda s: harness.cell_is_open(s, 4, 4), "the board again")
        check(harness.cell_is_closed(after, *closed[0]), "the click on the cover uncovered a cell")
        game.wait_shot(lambda s: int(harness.seconds(s) or 0) > frozen, "the clock to run again")


def close_window(binary):
    with session() as (server, data_home), running(server, binary, data_home) as game:
        first_frame(game)
        game.request_close()
        status = game.wait_exit()
        check(status == 0, f"closing the window ended the game with status {status}")


def tour(binary):
    with session() as (server, data_home):
        log_path = os.path.join(data_home, "tour.log")
        game = harness.Game(server, binary, data_home, "--testmode", "--demo-speed", "100",
                            "--log", log_path)
        try:
            status = game.wait_exit()
        finally:
            game.close()
        with open(log_path) as log:
            text = log.read()
        check(status == 0, f"the tour ended with status {status}; log:\n{text}")
        steps = re.findall(r"^\[\d+\] Test tour step (\d), difficulty (\d)$", text, re.M)
        expected = [(str(n), d) for n, d in zip(range(1, 10), "000001230")]
        check(steps == expected, f"tour steps {steps}")
        check(re.search(r"^\[\d+\] Test mode: passed$", text, re.M), "no passed verdict")
        check(not os.path.exists(settings_file(data_home)), "the tour wrote a settings file")


CASES = {f.__name__: f for f in (startup, scale_option, scale_from_dpi, click, dense_no_guess,
                                  keys, quit_and_restart, narrow_board, minimised_pause,
                                  close_window, tour)}


def main(argv):
    if argv[1:] == ["--list"]:
        print("\n".join(CASES))
        return 0
    if len(argv) != 3 or argv[2] not in CASES:
        print(f"usage: {argv[0]} TESSARK_BINARY {{{'|'.join(CASES)}}}", file=sys.stderr)
        return 2
    binary, case = os.path.abspath(argv[1]), argv[2]
    harness.failure_shot_path = os.path.abspath(f"e2e-{case}-failure.png")
    try:
        CASES[case](binary)
    except harness.Failure as failure:
        print(f"FAIL {case}: {failure}", file=sys.stderr)
        return 1
    print(f"PASS {case}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
