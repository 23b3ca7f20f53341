"""Drives the real `brixo` program from outside, as a user would: X input through xdotool,
pictures of its window through ImageMagick's `import`, its configuration file and its sound
output file read back.

Each session gets a temporary HOME and XDG_CONFIG_HOME and SDL's disk audio driver writing to
a file in the same folder. The X server comes from the caller (DISPLAY; scripts/with-xvfb.sh
provides one). There is no window manager: the session gives the window the input focus
itself before it types.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WINDOW_TITLE = "Mega/Super/HiRes/Chip-8 Emulator"
OPEN_DIALOG_TITLE = "Open a M/S/Hi-Res/Chip-8 Rom"
SAVE_DIALOG_TITLE = "Save screenshot to..."
SILENCE = 0x80  # unsigned 8-bit audio
# Boxes the program may show at start-up, confirmed by start() (a key binding that does not parse).
ERROR_BOXES = ("Error reading key",)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(*args, timeout=20, check_rc=True):
    p = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    if check_rc and p.returncode != 0:
        raise Failure("%s failed (%d): %s" % (" ".join(args), p.returncode, p.stderr.decode(errors="replace")))
    return p.stdout.decode(errors="replace")


def wait_until(predicate, timeout, interval=0.1, what="condition"):
    end = time.time() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.time() > end:
            raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


class Image:
    """An RGB picture read from ImageMagick's PPM output."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    @staticmethod
    def from_ppm(raw):
        # P6 <w> <h> <max> <binary>
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", raw)
        if not m:
            raise Failure("not a PPM picture")
        w, h = int(m.group(1)), int(m.group(2))
        if int(m.group(3)) != 255:
            raise Failure("expected an 8-bit PPM picture")
        return Image(w, h, raw[m.end():m.end() + w * h * 3])

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def non_black(self):
        return sum(1 for i in range(0, len(self.data), 3) if any(self.data[i:i + 3]))

    def machine_pixels(self, mw, mh):
        """The machine screen read back: the colour at the centre of each scaled pixel."""
        bw, bh = self.width / mw, self.height / mh
        return [[self.pixel(int((x + 0.5) * bw), int((y + 0.5) * bh)) for x in range(mw)] for y in range(mh)]

    def lit_map(self, mw, mh, background=(0, 0, 0)):
        return [["#" if p != background else "." for p in row] for row in self.machine_pixels(mw, mh)]


class Brixo:
    def __init__(self, binary, name="e2e", keep=None):
        self.binary = binary
        self.dir = tempfile.mkdtemp(prefix="brixo-%s-" % name)
        self.home = os.path.join(self.dir, "home")
        self.config_home = os.path.join(self.dir, "config")
        self.audio_file = os.path.join(self.dir, "audio.raw")
        os.makedirs(self.home)
        os.makedirs(self.config_home)
        self.proc = None
        self.window = None
        self.out = None
        self.keep = keep if keep is not None else bool(os.environ.get("BRIXO_E2E_KEEP"))

    # --- files --------------------------------------------------------------------------
    @property
    def config_file(self):
        return os.path.join(self.config_home, "Brixo", "Brixo.conf")

    def path(self, name):
        return os.path.join(self.dir, name)

    def write_file(self, name, data):
        p = self.path(name)
        with open(p, "wb") as f:
            f.write(data)
        return p

    def read_config(self):
        """The store as {group: {key: value}} ('' is the root group)."""
        groups, current = {"": {}}, ""
        with open(self.config_file, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.rstrip("\n")
                if line.startswith("[") and line.endswith("]"):
                    current = line[1:-1]
                    groups.setdefault(current, {})
                elif "=" in line:
                    k, v = line.split("=", 1)
                    groups[current][k.replace("\\ ", " ")] = v
        return groups

    def audio_bytes(self, start=0):
        try:
            with open(self.audio_file, "rb") as f:
                f.seek(start)
                return f.read()
        except FileNotFoundError:
            return b""

    def audio_size(self):
        try:
            return os.path.getsize(self.audio_file)
        except FileNotFoundError:
            return 0

    # --- process ------------------------------------------------------------------------
    def env(self):
        e = dict(os.environ)
        e.update(HOME=self.home, XDG_CONFIG_HOME=self.config_home, SDL_AUDIODRIVER="disk",
                 XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                 SDL_DISKAUDIOFILE=self.audio_file, LIBGL_ALWAYS_SOFTWARE="1")
        e.pop("SDL_DISKAUDIODELAY", None)
        return e

    def start(self, *args, title=WINDOW_TITLE, answer=ERROR_BOXES):
        """Starts brixo with the command-line arguments `args` and waits for its window, titled
        `title` (a regular expression), confirming the boxes titled as in `answer` meanwhile."""
        # An X server that refuses a new client (one that resets as its last client leaves, for
        # one) makes GTK give up at once with status 255, telling so in a box it cannot show:
        # such a start is tried again, a little later each time.
        refused = ("Unable to initialize GTK", "failed to create GtkMessageDialog")
        for attempt in range(3):
            self.out = open(self.path("stdout.log"), "wb")
            self.proc = subprocess.Popen([self.binary, *args], env=self.env(), stdout=self.out,
                                         stderr=subprocess.STDOUT, cwd=self.dir)
            self.boxes_answered = []
            try:
                self.window = self.find_window(title if title != WINDOW_TITLE else "^%s$" % re.escape(WINDOW_TITLE),
                                               timeout=40, answer=answer)
                break
            except Failure:
                self.out.close()
                self.out = None
                if attempt == 2 or self.proc.poll() != 255 or not any(r in self.stdout_text() for r in refused):
                    raise
                print("the X server refused brixo's connection; starting it again")
                time.sleep(0.5 * (attempt + 1))
        wait_until(lambda: self.canvas_id(), 20, what="the canvas window")
        self.focus()
        return self

    def answer_boxes(self, titles, settle=0.0):
        """Confirms with Return every visible message box titled as one of `titles`, noting each
        in boxes_answered."""
        for title in titles:
            for box in self.own_windows("^%s$" % re.escape(title)):
                self.boxes_answered.append(title)
                self.focus(box)
                self.key("Return")
                if settle:
                    try:
                        wait_until(lambda: self.window_gone(box), settle, what="the box to close")
                    except Failure:
                        pass  # the box comes back or another takes its place: the next round answers it

    def own_windows(self, pattern):
        """The visible windows of this session's program whose title matches, oldest first. The
        search goes by process id: another program's windows of the same title (another test's
        brixo) are never taken."""
        if self.proc is None or self.proc.poll() is not None:
            return []
        out = run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.proc.pid), "--name", pattern,
                  check_rc=False)
        return [int(x) for x in out.split()]

    def find_window(self, pattern, timeout=20, answer=()):
        """Waits for a visible window whose title matches; message boxes titled as in `answer`
        that appear meanwhile are confirmed with Return and noted in boxes_answered. A failure
        names the program's windows and the window holding the X input focus."""
        def probe():
            if self.proc.poll() is not None:
                raise Failure("brixo ended (status %s) while waiting for a window %r" % (self.proc.returncode, pattern))
            self.answer_boxes(answer, settle=0.5)
            ids = self.own_windows(pattern)
            return ids[-1] if ids else None
        try:
            return wait_until(probe, timeout, what="a window named %r" % pattern)
        except Failure as e:
            raise Failure("%s; %s" % (e, self.windows_report()))

    def windows_report(self):
        """The titles of the program's visible windows and of the window that has the focus."""
        titles = [run("xdotool", "getwindowname", str(w), check_rc=False).strip() for w in self.own_windows(".")]
        focused = run("xdotool", "getwindowfocus", "getwindowname", check_rc=False).strip()
        return "brixo's windows: %s; the focus is on %r" % (titles, focused)

    def window_gone(self, wid):
        return wid not in self.own_windows(".")

    def canvas_id(self):
        """The canvas is the main window's largest child window."""
        tree = run("xwininfo", "-tree", "-id", str(self.window), check_rc=False)
        best, area = None, 0
        for m in re.finditer(r"^\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)\+-?\d+\+-?\d+", tree, re.M):
            a = int(m.group(2)) * int(m.group(3))
            if a > area:
                best, area = int(m.group(1), 16), a
        return best if area > 100 else None

    def geometry(self, wid):
        info = run("xwininfo", "-id", str(wid))
        get = lambda k: int(re.search(k + r":\s+(-?\d+)", info).group(1))
        return get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"), get("Height")

    def title(self):
        return run("xdotool", "getwindowname", str(self.window)).strip()

    def wait_title(self, text, timeout=15):
        return wait_until(lambda: self.title() == text, timeout, what="the title %r" % text)

    def focus(self, wid=None):
        """Gives the window the X input focus and clicks into it (its canvas for the main window)."""
        wid = wid or self.window
        run("xdotool", "windowraise", str(wid), check_rc=False)
        run("xdotool", "windowfocus", "--sync", str(wid), timeout=10, check_rc=False)
        if wid == self.window:
            x, y, w, h = self.geometry(self.canvas_id())
            run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
            run("xdotool", "windowfocus", "--sync", str(wid), timeout=10, check_rc=False)

    def key(self, *keys, delay=80):
        run("xdotool", "key", "--delay", str(delay), *keys)

    def keydown(self, key):
        run("xdotool", "keydown", key)

    def keyup(self, key):
        run("xdotool", "keyup", key)

    def type(self, text):
        run("xdotool", "type", "--delay", "30", text, timeout=60)

    def shot(self, wid=None):
        """What the screen shows inside a window (the canvas by default), as the user sees it,
        other windows on top included."""
        x, y, w, h = self.geometry(wid or self.canvas_id())
        raw = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-depth", "8", "ppm:-"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20).stdout
        return Image.from_ppm(raw)

    def wait_picture(self, predicate, timeout=10, what="the picture"):
        last = [None]

        def probe():
            last[0] = self.shot()
            return predicate(last[0])
        try:
            wait_until(probe, timeout, interval=0.2, what=what)
        except Failure:
            if last[0] is not None:
                self.save_ppm(last[0], "last-picture.ppm")
            raise
        return last[0]

    def save_ppm(self, img, name):
        with open(self.path(name), "wb") as f:
            f.write(b"P6 %d %d 255\n" % (img.width, img.height) + img.data)

    # --- dialogs ------------------------------------------------------------------------
    def answer_file_dialog(self, title, path):
        """Types a full path into a GTK file chooser and confirms it."""
        # A file dialog takes its time on a busy machine with software rendering, as a start does.
        dialog = self.find_window("^%s$" % re.escape(title), timeout=40)
        time.sleep(0.5)
        self.focus(dialog)
        if title == OPEN_DIALOG_TITLE:
            self.key("ctrl+l")
            time.sleep(0.3)
        else:
            self.key("ctrl+a")
        self.type(path)
        time.sleep(0.3)
        self.key("Return")
        wait_until(lambda: self.window_gone(dialog), 15, what="the file dialog to close")
        return dialog

    def open_rom(self, path):
        self.focus()
        self.key("ctrl+o")
        self.answer_file_dialog(OPEN_DIALOG_TITLE, path)
        time.sleep(0.3)
        self.focus()

    # --- ending -------------------------------------------------------------------------
    def quit_with_escape(self, timeout=20, answer=()):
        """ESC, then waits for the end (confirming message boxes titled as in `answer`)."""
        self.focus()
        self.key("Escape")
        end = time.time() + timeout
        while self.proc.poll() is None:
            if time.time() > end:
                raise Failure("brixo did not end within %d s of ESC" % timeout)
            self.answer_boxes(answer)
            time.sleep(0.2)
        return self.proc.returncode

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.out:
            self.out.close()
            self.out = None

    def stdout_text(self):
        with open(self.path("stdout.log"), "rb") as f:
            return f.read().decode(errors="replace")

    def cleanup(self, ok):
        self.stop()
        if ok and not self.keep:
            shutil.rmtree(self.dir, ignore_errors=True)
        else:
            print("session files kept in %s" % self.dir)


def main(scenario):
    """Runs scenario(binary) and turns a Failure into a failing exit status."""
    if len(sys.argv) < 2:
        print("usage: %s <path of brixo>" % sys.argv[0])
        return 2
    if not os.environ.get("DISPLAY"):
        print("needs an X server: run under scripts/with-xvfb.sh")
        return 2
    try:
        scenario(sys.argv[1])
    except Failure as e:
        print("FAILED: %s" % e)
        return 1
    print("passed")
    return 0


class session:
    """with session(binary, "name") as b: ... — started, and cleaned up afterwards (files kept
    when the block fails)."""

    def __init__(self, binary, name, start=True, prepare=None):
        self.b = Brixo(binary, name)
        self.start = start
        self.prepare = prepare

    def __enter__(self):
        if self.prepare:
            self.prepare(self.b)
        if self.start:
            self.b.start()
        return self.b

    def __exit__(self, kind, value, tb):
        if kind is not None and self.b.proc is not None:
            try:
                self.b.save_ppm(self.b.shot(self.b.window), "window-at-failure.ppm")
            except Exception:
                pass
        self.b.cleanup(kind is None)
        return False
