#!/usr/bin/env python3
"""End-to-end cases: the real game in a real X server, played through real input events.

Usage: cases.py TESSARK_BINARY CASE   (CASE is one of the names in CASES below)
       cases.py --list                (the case names, one per line, for CTest)
"""

import datetime
import math
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import harness  # noqa: E402
import solver  # noqa: E402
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


def frame_differences(first, second):
    """(x, y, largest channel difference) of every pixel where two frames differ."""
    return [(x, y, max(abs(a - b) for a, b in zip(first.pixel(x, y), second.pixel(x, y))))
            for y in range(first.height) for x in range(first.width)
            if first.pixel(x, y) != second.pixel(x, y)]


def without_glx(binary):
    """An X server without GLX, as over ssh -X: no OpenGL, so the game draws with SDL's software
    renderer, says so in its log and plays. Its fresh board has the very pixels that OpenGL
    draws, but for the blended edges of the touch bar's images: 46 pixels up to 3 levels apart
    with Debian 12's Mesa, a few levels more allowed for other versions."""
    with session() as (server, data_home), running(server, binary, data_home) as game:
        game.wait_title(title("Beginner 9x9/10"))
        check(uses_real_opengl(game.process.pid), "no Mesa OpenGL driver in the game process")
        drawn_by_opengl = first_frame(game)
    with session(glx=False) as (server, data_home):
        log_path = os.path.join(data_home, "game.log")
        with running(server, binary, data_home, "--log", log_path) as game:
            game.wait_title(title("Beginner 9x9/10"))
            check(game.size() == (180, 280), f"window size {game.size()}, expected 180x280")
            check(not uses_real_opengl(game.process.pid), "OpenGL in an X server without GLX")
            shot = first_frame(game)
            check_fresh_beginner(shot)
            touch_bar = harness.HEADER + 9 * harness.CELL
            differences = frame_differences(drawn_by_opengl, shot)
            check(all(y >= touch_bar and level <= 8 for _, y, level in differences),
                  f"the renderers differ at {differences[:10]}")
            game.click_cell(4, 4, 1)
            game.wait_shot(lambda s: harness.cell_is_open(s, 4, 4), "the clicked cell to open")
            # The software renderer draws into a window surface that a new size replaces.
            game.key("3")
            game.wait_size((600, 420))
            game.wait_shot(lambda s: (s.width, s.height) == (600, 420) and
                           harness.cell_is_closed(s, 29, 15), "a closed Expert board")
        with open(log_path) as log:
            text = log.read()
        check(re.search(r"^\[\d+\] No accelerated renderer .*: using the software renderer$",
                        text, re.M), f"the log does not name the software renderer:\n{text}")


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


def main_thread_wakeups(pid):
    """How many times the game's main thread has gone to sleep and woken since it started."""
    with open(f"/proc/{pid}/task/{pid}/status") as status:
        return int(re.search(r"^voluntary_ctxt_switches:\s*(\d+)", status.read(), re.M)[1])


def minimised_pause_waits(binary):
    """A minimised window with a paused game waits for events instead of drawing frames, and
    draws at once when it is shown again."""
    with session() as (server, data_home), running(server, binary, data_home) as game:
        first_frame(game)
        game.click_cell(4, 4, 1)
        game.wait_shot(lambda s: harness.cell_is_open(s, 4, 4), "a game in progress")
        game.minimise()
        # Samples every quarter second; a frame loop would wake 20 times a second, a busy machine
        # only delays the samples. The quietest 5 s of 8 s leave room for the last frames.
        samples = []
        for _ in range(40):
            samples.append((time.monotonic(), main_thread_wakeups(game.process.pid)))
            time.sleep(0.25)
        quietest = min(later[1] - earlier[1] for earlier in samples for later in samples
                       if later[0] - earlier[0] >= 5)
        check(quietest <= 5, f"the minimised paused game woke {quietest} times in 5 s")
        game.restore()
        game.wait_shot(lambda s: harness.paused_cover(s, 9, 9), "the paused cover")
        game.click_cell(0, 0, 1)
        game.wait_shot(lambda s: harness.cell_is_open(s, 4, 4), "the board again")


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
        check(printed_records(binary, data_home) == "No games recorded yet.\n",
              "the tour recorded a game")


# --- records -------------------------------------------------------------------------

BEGINNER = (9, 9, 10)
COUNTER = (140, 28)  # inside the seconds counter, clear of the face
VIEW_TABLE = (4, 126, 172, 140)  # the records view's table on Beginner: left, top, width, height


def printed_records(binary, data_home):
    result = subprocess.run([binary, "--records"], env=dict(os.environ, XDG_DATA_HOME=data_home),
                            capture_output=True, text=True, timeout=harness.WAIT)
    check(result.returncode == 0, f"--records ended with status {result.returncode}")
    return result.stdout


def view_is_open(shot):
    """The sunken top edge of the view's table: one dark line no board draws."""
    left, top, width, _ = VIEW_TABLE
    return all(shot.pixel(x, top) == harness.BEVEL_DARK for x in range(left, left + width - 1))


def table_line_has_ink(shot, line):
    """Line `line` of the view's table (0: the column names) shows something."""
    left, top, width, _ = VIEW_TABLE
    return any(shot.pixel(x, y) != harness.OPEN_FILL for x in range(left + 1, left + width - 1)
               for y in range(top + 4 + 12 * line, top + 16 + 12 * line))


def read_board(shot):
    """The closed cells and the open cells' counts; None while any cell is neither."""
    columns, rows, _ = BEGINNER
    closed, counts = set(), {}
    for row in range(rows):
        for column in range(columns):
            if harness.cell_is_closed(shot, column, row):
                closed.add((column, row))
            elif harness.cell_is_open(shot, column, row):
                counts[(column, row)] = harness.cell_count(shot, column, row)
            else:
                return None
    return closed, counts


def board_won(shot):
    """Every mine shows and no cell is closed: only a win does that, since no proven-safe cell
    holds a mine."""
    columns, rows, mines = BEGINNER
    cells = [(c, r) for r in range(rows) for c in range(columns)]
    return (not any(harness.cell_is_closed(shot, *cell) for cell in cells) and
            sum(harness.cell_is_revealed_mine(shot, *cell) for cell in cells) == mines)


def three_bv(shot):
    """The 3BV of the won board on screen, every mine shown: one click per opening (cells
    without a count, with their border) and one per count no opening reaches."""
    columns, rows, _ = BEGINNER
    cells = [(c, r) for r in range(rows) for c in range(columns)]
    mines = {cell for cell in cells if harness.cell_is_revealed_mine(shot, *cell)}
    empty = {cell for cell in cells if cell not in mines and harness.cell_count(shot, *cell) ==
             (0, 0)}
    cleared, clicks = set(), 0
    for start in sorted(empty):
        if start in cleared:
            continue
        clicks += 1
        pending = [start]
        cleared.add(start)
        while pending:
            for n in solver.neighbours(pending.pop(), columns, rows):
                if n not in cleared:
                    cleared.add(n)
                    if n in empty:
                        pending.append(n)
    return clicks + sum(1 for cell in cells if cell not in mines and cell not in cleared)


def win_beginner(game):
    """Wins a no-guess Beginner game from the middle cell, uncovering only what the screen proves
    safe. Counts from 3 up look alike, so a board may prove too little: then a new game (F2),
    which counts as played. Returns the games begun and the shot of the win."""
    columns, rows, mines = BEGINNER
    for games in range(1, 31):
        game.click_cell(4, 4, 1)
        shot = game.wait_shot(lambda s: harness.cell_is_open(s, 4, 4), "the first opening")
        while not board_won(shot):
            board = read_board(shot)
            check(board is not None, "a cell that is neither closed nor open before the win")
            safe = solver.safe_cells(*board, columns, rows, mines)
            if not safe:
                break
            for cell in sorted(safe):
                game.click_cell(*cell, 1)
            shot = game.wait_shot(lambda s: all(harness.cell_is_open(s, *c) for c in safe),
                                  "the safe cells to open")
        if board_won(shot):
            return games, shot
        game.key("F2")
        game.wait_shot(lambda s: all(harness.cell_is_closed(s, c, r) for r in range(rows)
                                     for c in range(columns)), "a fresh board")
    raise harness.Failure("30 Beginner games in a row proved too little to win")


def won_game_in_records(binary):
    """A Beginner game won with the mouse shows in the records view and in --records with its
    time and its 3BV."""
    with session() as (server, data_home):
        with running(server, binary, data_home) as game:
            first_frame(game)
            games, won = win_beginner(game)
            print(f"won in game {games}")
            seconds = int(harness.seconds(won))
            clicks = three_bv(won)
            game.key("t")
            view = game.wait_shot(view_is_open, "the records view")
            check(table_line_has_ink(view, 1) and not table_line_has_ink(view, 2),
                  "the view does not show one win")
            game.key("t")
            game.wait_shot(lambda s: s.data == won.data, "the picture of the win again")
        dates = {datetime.date.today().isoformat()}
        text = printed_records(binary, data_home)
        dates.add(datetime.date.today().isoformat())
        match = re.fullmatch(r"Beginner 9x9/10, no-guess on\n"
                             r"  played (\d+), won 1 \(\d+ %\), streak 1, longest streak 1\n"
                             r"   1\. +(\d+)\.(\d\d) s  3BV +(\d+) +\d+\.\d\d 3BV/s  (\S+)\n",
                             text)
        check(match, f"--records printed:\n{text}")
        played, whole, _, printed_bv, date = match.groups()
        check(int(played) == games, f"played {played}, but {games} games were begun")
        check(int(whole) == seconds, f"the win took {whole} s in the records, {seconds} on screen")
        check(int(printed_bv) == clicks, f"3BV {printed_bv} in the records, {clicks} on screen")
        check(date in dates, f"the win is dated {date}")


def records_view(binary):
    """The view opens on T and on a click on the seconds counter, stops the clock, and closes on
    T and on a click anywhere, leaving the board as it was; quitting then counts the game."""
    with session() as (server, data_home):
        with running(server, binary, data_home) as game:
            first_frame(game)
            game.click_cell(4, 4, 1)
            game.wait_shot(lambda s: harness.seconds(s) not in (None, "000"), "the clock to run")
            game.click(*COUNTER, 1)
            shot = game.wait_shot(view_is_open, "the view after a click on the counter")
            check(table_line_has_ink(shot, 0) and not table_line_has_ink(shot, 2),
                  "the view shows wins that never were")
            stopped = harness.seconds(shot)
            time.sleep(2)
            shot = game.shot()
            check(view_is_open(shot) and harness.seconds(shot) == stopped,
                  f"the clock ran from {stopped} to {harness.seconds(shot)} under the view")
            game.key("t")
            shot = game.wait_shot(lambda s: not view_is_open(s) and harness.seconds(s) != stopped,
                                  "the clock to run again once the view closed")
            board = [shot.pixel(x, y) for y in range(56, 236) for x in range(180)]
            closed = [(c, r) for r in range(9) for c in range(9)
                      if harness.cell_is_closed(shot, c, r)]
            check(closed, "no closed cell left to click")
            game.key("t")
            game.wait_shot(view_is_open, "the view after T")
            game.click_cell(*closed[-1], 1)
            shot = game.wait_shot(lambda s: not view_is_open(s), "the view to close on a click")
            check([shot.pixel(x, y) for y in range(56, 236) for x in range(180)] == board,
                  "the click that closed the view changed the board")
        text = printed_records(binary, data_home)
        check(text == "Beginner 9x9/10, no-guess on\n"
                      "  played 1, won 0 (0 %), streak 0, longest streak 0\n",
              f"after quitting a game, --records printed:\n{text}")


CASES = {f.__name__: f for f in (startup, without_glx, scale_option, scale_from_dpi, click,
                                  dense_no_guess, keys, quit_and_restart, narrow_board,
                                  minimised_pause, minimised_pause_waits, close_window, tour,
                                  won_game_in_records, records_view)}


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
