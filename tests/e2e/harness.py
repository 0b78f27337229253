"""Plays the real tessark binary in a private X server, the way a person meets the game.

Xvfb runs with Mesa's software OpenGL, so the accelerated renderer the game asks for at
start-up is a real one (llvmpipe); a server started without GLX has none. Input goes in as
real X events through xdotool, the title and the size are read back from the X server, and the
window's pixels come from ImageMagick's `import`. Standard library only.

Every process started here dies with the harness (PR_SET_PDEATHSIG), so a test that fails, or is
killed by its timeout, leaves no X server or game behind.
"""

import contextlib
import ctypes
import os
import re
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

GREY = (192, 192, 192)
WHITE = (255, 255, 255)
BEVEL_DARK = (112, 112, 112)
DARK_EDGE = (136, 136, 136)
OPEN_FILL = (238, 238, 238)
SELECTED_BUTTON = (255, 221, 128)
FACE_DISC = (255, 221, 34)
FACE_INK = (32, 32, 32)
COUNTER_BACK = (18, 0, 0)
SEGMENT_LIT = (255, 0, 0)
SEGMENT_UNLIT = (53, 0, 0)
DIGIT_ONE = (0, 0, 150)
DIGIT_TWO = (0, 150, 0)
DIGIT_THREE_UP = (150, 0, 0)  # 3 to 8 share one colour
REVEALED_MINE = (255, 68, 68)
PAUSED_COVER = (96, 96, 96)

HEADER = 56
CELL = 20

# Seven-segment digit: segment n is bit n of the digit's pattern; rectangles relative to the
# digit box (left, top, width, height).
SEGMENT_RECTS = [(3, 0, 10, 3), (13, 3, 3, 10), (13, 16, 3, 10), (3, 26, 10, 3),
                 (0, 16, 3, 10), (0, 3, 3, 10), (3, 13, 10, 3)]
DIGIT_PATTERNS = [63, 6, 91, 79, 102, 109, 125, 7, 127, 111]

WAIT = 60  # seconds for anything to show up; the sanitizer build starts slowly

# Where a failing case leaves the last look at its window, for a person to see.
failure_shot_path = None


class Failure(Exception):
    """A check of what the player would see did not hold."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(read, good, what):
    """Reads until good(value) holds and returns that value; fails naming the last one read."""
    deadline = time.monotonic() + WAIT
    value = None
    while time.monotonic() < deadline:
        value = read()
        if good(value):
            return value
        time.sleep(0.1)
    raise Failure(f"timed out waiting for {what}; last seen: {value!r}")


def _die_with_parent():
    libc = ctypes.CDLL(None, use_errno=True)
    pr_set_pdeathsig = 1
    libc.prctl(pr_set_pdeathsig, signal.SIGKILL)


def _spawn(args, env=None, **kwargs):
    return subprocess.Popen(args, env=env, preexec_fn=_die_with_parent, **kwargs)


def _stop(process):
    if process.poll() is None:
        process.kill()
    process.wait()


class XServer:
    """A private Xvfb on a display number the server picks itself (no races with others)."""

    def __init__(self, dpi=None, glx=True):
        read_end, write_end = os.pipe()
        density = ["-dpi", str(dpi)] if dpi else []
        # Without GLX, as over ssh -X and in many remote desktops: no OpenGL for the game.
        extensions = [] if glx else ["-extension", "GLX"]
        self.process = _spawn(
            ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset",
             "-screen", "0", "1280x1024x24", *density, *extensions],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        check(number.isdigit(), "Xvfb did not announce a display")
        self.display = ":" + number

    def env(self):
        return dict(os.environ, DISPLAY=self.display)

    def run(self, *args):
        """Runs an X client command against this server and returns its standard output."""
        result = subprocess.run(args, env=self.env(), capture_output=True, text=True,
                                timeout=WAIT)
        check(result.returncode == 0, f"{' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def close(self):
        _stop(self.process)


class Shot:
    """One screenshot of the window, with exact pixel values."""

    def __init__(self, ppm):
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        check(match and match.group(3) == b"255", "import did not deliver an 8-bit PPM")
        self.width, self.height = int(match.group(1)), int(match.group(2))
        self.data = ppm[match.end():]

    def __repr__(self):
        return f"a {self.width}x{self.height} screenshot"

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def view(self, scale):
        """The view behind a window scaled by a whole factor: one pixel of each square."""
        width, height = self.width // scale, self.height // scale
        rows = (self.data[(y * scale * self.width) * 3:((y * scale + 1) * self.width) * 3]
                for y in range(height))
        data = b"".join(bytes(row[i] for x in range(width) for i in range(x * scale * 3,
                                                                           x * scale * 3 + 3))
                        for row in rows)
        return Shot(b"P6 %d %d 255\n" % (width, height) + data)

    def save_png(self, path):
        rows = b"".join(b"\0" + self.data[y * self.width * 3:(y + 1) * self.width * 3]
                        for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body)))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as png:
            png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                      chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def read_digit(shot, x, y):
    """The digit shown by the seven-segment box at (x, y), or None if a segment is unclear."""
    pattern = 0
    for bit, (left, top, width, height) in enumerate(SEGMENT_RECTS):
        colour = shot.pixel(x + left + width // 2, y + top + height // 2)
        if colour == SEGMENT_LIT:
            pattern |= 1 << bit
        elif colour != SEGMENT_UNLIT:
            return None
    return DIGIT_PATTERNS.index(pattern) if pattern in DIGIT_PATTERNS else None


def read_counter(shot, x, y):
    """The three-digit counter whose background starts at (x, y), as text like "010"."""
    if shot.pixel(x + 1, y + 1) != COUNTER_BACK:
        return None
    digits = [read_digit(shot, x + dx, y + 3) for dx in (4, 21, 38)]
    return None if None in digits else "".join(map(str, digits))


def mines_left(shot):
    return read_counter(shot, 14, 11)


def seconds(shot):
    return read_counter(shot, shot.width - 72, 11)


def cell_origin(column, row, left=0):
    """The top-left pixel of a cell; `left` is where the board starts (boards narrower than nine
    columns sit centred under a 180-pixel header)."""
    return left + column * CELL, HEADER + row * CELL


def cell_is_closed(shot, column, row, left=0):
    """A closed, unmarked cell: grey inside, white top and left edges, darker right and bottom."""
    px, py = cell_origin(column, row, left)
    inside = all(shot.pixel(px + i, py + j) == GREY for i in range(1, 19) for j in range(1, 19))
    light = all(shot.pixel(px + i, py) == WHITE and shot.pixel(px, py + i) == WHITE
                for i in range(1, 19))
    dark = all(shot.pixel(px + 19, py + i) == DARK_EDGE and shot.pixel(px + i, py + 19) ==
               DARK_EDGE for i in range(1, 19))
    return inside and light and dark


def cell_is_open(shot, column, row, left=0):
    """An uncovered cell: its light fill shows left of where a number glyph would start."""
    px, py = cell_origin(column, row, left)
    return all(shot.pixel(px + 2, py + j) == OPEN_FILL for j in range(2, 18))


def cell_shows(shot, column, row, colour):
    """Some pixel of the cell's glyph is exactly `colour`."""
    px, py = cell_origin(column, row)
    return any(shot.pixel(px + i, py + j) == colour for i in range(3, 18) for j in range(2, 18))


def paused_cover(shot, columns, rows):
    """A paused game: its board, corners included, under one plain colour."""
    return all(shot.pixel(x, y) == PAUSED_COVER
               for x, y in [(1, HEADER + 1), (columns * CELL - 2, HEADER + rows * CELL - 2)])


def cell_is_blue_one(shot, column, row):
    """An uncovered cell showing 1 (the only blue digit)."""
    return cell_is_open(shot, column, row) and cell_shows(shot, column, row, DIGIT_ONE)


def cell_count(shot, column, row):
    """The mines around an uncovered cell as far as its colour tells: (low, high)."""
    for colour, count in ((DIGIT_ONE, (1, 1)), (DIGIT_TWO, (2, 2)), (DIGIT_THREE_UP, (3, 8))):
        if cell_shows(shot, column, row, colour):
            return count
    return (0, 0)


def cell_is_revealed_mine(shot, column, row):
    px, py = cell_origin(column, row)
    return shot.pixel(px + 2, py + 2) == REVEALED_MINE


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def send_delete_window(display, window):
    """Asks the window to close as a window manager does: a WM_DELETE_WINDOW client message."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(XEvent)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = xlib.XOpenDisplay(display.encode())
    check(connection, f"cannot open display {display}")
    event = XEvent()
    message = event.xclient
    message.type = 33  # ClientMessage
    message.window = window
    message.message_type = xlib.XInternAtom(connection, b"WM_PROTOCOLS", False)
    message.format = 32
    message.data[0] = xlib.XInternAtom(connection, b"WM_DELETE_WINDOW", False)
    message.data[1] = 0  # CurrentTime
    check(xlib.XSendEvent(connection, window, False, 0, ctypes.byref(event)),
          "XSendEvent failed")
    xlib.XFlush(connection)
    xlib.XCloseDisplay(connection)


class Game:
    """One run of the game in the given X server, with its own preference folder."""

    def __init__(self, server, binary, data_home, *args, extra_env=None):
        self.server = server
        env = server.env()
        for inherited in ("SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"):
            env.pop(inherited, None)
        env.update(LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=data_home,
                   XDG_CACHE_HOME=os.path.join(data_home, "cache"), **(extra_env or {}))
        # The game's own output is shown only when a check fails.
        self.output_path = os.path.join(data_home, "game-output.txt")
        with open(self.output_path, "wb") as output:
            self.process = _spawn([binary, *args], env=env, stdout=output,
                                  stderr=subprocess.STDOUT)
        self.window = None

    def wait_window(self):
        """The game's final window: SDL replaces the first one when it makes it an OpenGL
        window for the renderer, and only the final one gets the status title."""
        def find():
            check(self.process.poll() is None,
                  f"the game ended before its window appeared (status {self.process.returncode})")
            found = subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "^Tessark - "],
                env=self.server.env(), capture_output=True, text=True).stdout.split()
            return found[0] if found else None
        self.window = wait_until(find, bool, "the game window")
        return self.window

    def title(self):
        return self.server.run("xdotool", "getwindowname", self.window).rstrip("\n")

    def size(self):
        text = self.server.run("xdotool", "getwindowgeometry", self.window)
        width, height = re.search(r"Geometry: (\d+)x(\d+)", text).groups()
        return int(width), int(height)

    def shot(self):
        grab = ["import", "-silent", "-window", self.window, "-depth", "8", "ppm:-"]
        try:
            ppm = subprocess.run(grab, env=self.server.env(), capture_output=True,
                                 timeout=10).stdout
        except subprocess.TimeoutExpired:
            raise Failure(f"no screenshot of window {self.window}") from None
        return Shot(ppm)

    def wait_shot(self, looks_right, what):
        """Screenshots until looks_right(shot) holds: frames arrive about every 50 ms."""
        return wait_until(self.shot, looks_right, what)

    def wait_title(self, expected):
        wait_until(self.title, expected.__eq__, f"the title {expected!r}")

    def wait_size(self, expected):
        wait_until(self.size, expected.__eq__, f"the window size {expected}")

    def key(self, *keys):
        self.server.run("xdotool", "windowfocus", "--sync", self.window)
        self.server.run("xdotool", "key", "--delay", "100", *keys)

    def click(self, x, y, button):
        self.server.run("xdotool", "mousemove", "--window", self.window, "--sync", str(x),
                        str(y), "click", str(button))

    def click_cell(self, column, row, button, left=0):
        px, py = cell_origin(column, row, left)
        self.click(px + 10, py + 10, button)

    def minimise(self):
        """Takes the window off the screen as a window manager does when it minimises it (it
        unmaps it; the private X server runs no window manager)."""
        self.server.run("xdotool", "windowunmap", "--sync", self.window)

    def restore(self):
        self.server.run("xdotool", "windowmap", "--sync", self.window)

    def request_close(self):
        send_delete_window(self.server.display, int(self.window))

    def wait_exit(self):
        try:
            return self.process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end") from None

    def close(self):
        _stop(self.process)


@contextlib.contextmanager
def session(dpi=None, glx=True):
    """An X server and a fresh preference folder, both gone afterwards whatever happened."""
    def interrupted(signum, _frame):
        raise Failure(f"interrupted by signal {signum}")
    signal.signal(signal.SIGTERM, interrupted)
    server = XServer(dpi, glx)
    try:
        with tempfile.TemporaryDirectory(prefix="tessark-e2e-") as data_home:
            yield server, data_home
    finally:
        server.close()


@contextlib.contextmanager
def running(server, binary, data_home, *args, extra_env=None):
    """The game running with its window found. Afterwards it must quit cleanly (Q, status 0), so
    a sanitizer report anywhere in the run fails the case; on failure it is killed."""
    game = Game(server, binary, data_home, *args, extra_env=extra_env)
    try:
        game.wait_window()
        yield game
        if game.process.poll() is None:
            game.key("q")
        status = game.wait_exit()
        check(status == 0, f"the game ended with status {status}")
    except Failure:
        if failure_shot_path and game.window and game.process.poll() is None:
            game.shot().save_png(failure_shot_path)
        with open(game.output_path, errors="replace") as output:
            sys.stderr.write("game output:\n" + output.read())
        raise
    finally:
        game.close()
