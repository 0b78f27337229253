#!/usr/bin/env python3
"""The Windows build as a Windows player meets it, run under Wine in a private X server.

Each run makes a throwaway Wine prefix (a fresh "Windows" with its own user folders and
registry) and removes it afterwards. Sound goes to SDL's dummy driver, since the machine may
have no sound card; the renderer is Direct3D 9, SDL's first choice, which Wine runs on OpenGL.

  cases.py --list                      the names of the cases, one a line
  cases.py BUILD_DIR [CASE ...]        runs the cases (all by default) against BUILD_DIR's
                                       tessark.exe and Tessark-*-setup.exe
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402  (the X server and the checks shared with the Linux cases)
from harness import Failure, check  # noqa: E402

# Wine's first start in a new prefix takes about 13 s on a quiet machine, much longer on a busy
# one; the limits only stop a hung run.
START_LIMIT = 600
harness.WAIT = 180

UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessark"


def windows_path(path):
    """The Windows name of a Linux path: Wine maps the Linux root to drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as text:
            return text.read()
    except FileNotFoundError:
        return "(none written)"


class Wine:
    """A throwaway Wine prefix on the given X server."""

    def __init__(self, server, folder):
        self.server = server
        self.prefix = os.path.join(folder, "prefix")
        self.env = dict(server.env(), WINEPREFIX=self.prefix, WINEARCH="win64", WINEDEBUG="-all",
                        # No questions about Wine's Mono and Gecko add-ons, which need a download.
                        WINEDLLOVERRIDES="mscoree,mshtml=",
                        # Wine turns the Linux arguments into Windows' UTF-16 by the locale.
                        LANG="C.UTF-8", LC_ALL="C.UTF-8",
                        SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="direct3d")
        self.command(["wineboot", "--init"])

    def command(self, args, limit=START_LIMIT):
        """Runs a Wine command to its end, and Wine's helper processes with it."""
        result = subprocess.run(["wine", *args], env=self.env, capture_output=True,
                                timeout=limit)
        self.wait_idle()
        return result

    def wait_idle(self):
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=START_LIMIT, check=True)

    def start(self, args):
        return subprocess.Popen(["wine", *args], env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def user_folder(self, *parts):
        users = [u for u in glob.glob(os.path.join(self.prefix, "drive_c", "users", "*"))
                 if os.path.basename(u) != "Public"]
        check(len(users) == 1, f"expected one Wine user folder, found {users}")
        return os.path.join(users[0], *parts)

    def game_folder(self):
        return self.user_folder("AppData", "Roaming", "olvendor", "tessark")

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=60)


class Context:
    def __init__(self, server, wine, build, work):
        self.server = server
        self.wine = wine
        self.exe = os.path.join(build, "tessark.exe")
        setups = glob.glob(os.path.join(build, "Tessark-*-setup.exe"))
        check(len(setups) == 1, f"expected one installer in {build}, found {setups}")
        self.setup = setups[0]
        self.work = work

    def tour(self, exe, log_name):
        """Runs the self-test tour with --log and returns the log's text."""
        log = os.path.join(self.work, log_name)
        result = self.wine.command([exe, "--testmode", "--log", windows_path(log)])
        text = read_text(log)
        check(result.returncode == 0 and "Test mode: passed" in text,
              f"tour of {exe} ended with status {result.returncode}; log:\n{text}")
        return text


class WineGame(harness.Game):
    """One run of tessark.exe under Wine, found and driven like the Linux game."""

    def __init__(self, context, *args):
        self.server = context.server
        self.process = context.wine.start([context.exe, *args])
        self.window = None


def play(context, keys_and_titles, *args):
    """Starts the game, presses each key and waits for the title it gives, quits with Q."""
    game = WineGame(context, *args)
    try:
        game.wait_window()
        for key, title_start in keys_and_titles:
            if key:
                game.key(key)
            harness.wait_until(game.title, lambda t: t.startswith(title_start),
                               f"a title starting {title_start!r}")
        game.key("q")
        status = game.wait_exit()
        check(status == 0, f"the game ended with status {status}")
    finally:
        game.close()
        context.wine.wait_idle()


def case_tour(context):
    context.tour(context.exe, "tour.log")


def case_unicode_log(context):
    name = "tour-é-α.log"
    context.tour(context.exe, name)
    logs = sorted(f for f in os.listdir(context.work) if f.endswith(".log"))
    check(logs == [name], f"the log went to {logs}, not to {name!r}")


def case_settings_saved_twice(context):
    # Two saves in a row: the second replaces the file the first one wrote.
    play(context, [(None, "Tessark - Beginner"), ("3", "Tessark - Expert"),
                   ("2", "Tessark - Intermediate")])
    settings = read_text(os.path.join(context.wine.game_folder(), "settings.ini"))
    check("difficulty 1\n" in settings, f"settings.ini after the second save:\n{settings}")
    check("\r" not in settings, "settings.ini was written in text mode")
    play(context, [(None, "Tessark - Intermediate")])


def case_records_survive_restart(context):
    for _ in range(2):
        play(context, [(None, "Tessark - Beginner"), ("space", "Tessark - Beginner")])
    log = os.path.join(context.work, "records.log")
    result = context.wine.command([context.exe, "--records", "--log", windows_path(log)])
    text = read_text(log)
    check(result.returncode == 0 and "played 2," in text,
          f"--records ended with status {result.returncode}; log:\n{text}")


def installed_files(folder):
    return sorted(os.path.relpath(os.path.join(root, f), folder)
                  for root, _dirs, files in os.walk(folder) for f in files)


def case_installer(context):
    target = context.wine.user_folder("Games", "Tessark-test")
    result = context.wine.command([context.setup, "/S", "/D=" + windows_path(target)])
    check(result.returncode == 0, f"the installer ended with status {result.returncode}")
    files = installed_files(target) if os.path.isdir(target) else []
    for expected in ("tessark.exe", "uninstall.exe", "LICENSE.txt", "README.txt",
                     os.path.join("licences", "Go-font.txt")):
        check(expected in files, f"{expected} not installed; found {files}")
    shortcut = context.wine.user_folder("AppData", "Roaming", "Microsoft", "Windows",
                                        "Start Menu", "Programs", "Tessark.lnk")
    check(os.path.isfile(shortcut), f"no Start-menu shortcut at {shortcut}")
    query = context.wine.command(["reg", "query", UNINSTALL_KEY, "/v", "UninstallString"])
    check(b"uninstall.exe" in query.stdout, f"no uninstaller registered: {query.stdout!r}")

    context.tour(os.path.join(target, "tessark.exe"), "installed-tour.log")

    # The uninstaller copies itself to a temporary folder and runs from there; wait_idle in
    # command() waits for that copy too.
    context.wine.command([os.path.join(target, "uninstall.exe"), "/S"])
    left = installed_files(target) if os.path.isdir(target) else []
    check(not os.path.exists(target), f"the install folder is still there, holding {left}")
    check(not os.path.exists(shortcut), "the Start-menu shortcut is still there")
    query = context.wine.command(["reg", "query", UNINSTALL_KEY])
    check(query.returncode != 0, "the uninstaller is still registered")


CASES = {name[len("case_"):]: case for name, case in globals().items()
         if name.startswith("case_")}


def main(argv):
    if argv[1:] == ["--list"]:
        print("\n".join(CASES))
        return 0
    build, names = argv[1], argv[2:] or list(CASES)
    failed = 0
    with tempfile.TemporaryDirectory(prefix="tessark-wine-") as folder:
        server = harness.XServer()
        wine = None
        try:
            wine = Wine(server, folder)
            for name in names:
                # Each case starts with no settings or records and an empty work folder.
                shutil.rmtree(wine.game_folder(), ignore_errors=True)
                work = os.path.join(folder, "work-" + name)
                os.makedirs(work)
                try:
                    CASES[name](Context(server, wine, build, work))
                    print(f"PASS {name}")
                except (Failure, subprocess.TimeoutExpired) as error:
                    failed += 1
                    print(f"FAIL {name}: {error}")
        finally:
            if wine:
                wine.close()
            server.close()
    print(f"{len(names) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
