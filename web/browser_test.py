#!/usr/bin/python3
"""Play the browser build of Hadal in headless Chromium, as CI does.

    web/browser_test.py                       # the build in build-web/
    web/browser_test.py --dir web/test_page   # the stand-in page
    web/browser_test.py --self-test           # this script's own checks

Serves the folder (serve.py), starts chromedriver, and drives a phone-sized touch
viewport over W3C WebDriver: waits for the menu, taps the language button, taps
Play, swipes and taps Fire while measuring the frame rate, checks the score grows
and a screenshot shows the game, then reloads and checks the language was kept.
Each step prints its time; on a failure the screenshot, the browser's console and
chromedriver's log go to the output folder (default build-web/browser-test/) and
the exit status is 1. Standard library only.
"""

import argparse
import base64
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.error
import urllib.parse
import urllib.request
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402

PHONE = {"width": 844, "height": 390, "pixelRatio": 3, "touch": True}
CHROMIUM_FLAGS = [
    "--headless=new",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-first-run",
    "--disable-quic",
]


class CheckFailed(Exception):
    """A step found the page not doing what it should."""


class WebDriverError(Exception):
    def __init__(self, status, error, message):
        super().__init__(f"WebDriver {error or status}: {message}")
        self.error = error


# --------------------------------------------------------------------------- WebDriver


class WebDriver:
    """Just enough of the W3C WebDriver protocol, over urllib."""

    def __init__(self, base_url):
        self.base_url = base_url.rstrip("/")
        self.session = None
        self.console = []  # every browser log entry read so far (reading drains chromedriver's copy)

    def request(self, method, path, body=None, timeout=60):
        data = None if body is None else json.dumps(body).encode()
        req = urllib.request.Request(self.base_url + path, data=data, method=method,
                                     headers={"Content-Type": "application/json; charset=utf-8"})
        try:
            with urllib.request.urlopen(req, timeout=timeout) as resp:
                payload = resp.read()
        except urllib.error.HTTPError as e:
            payload = e.read()
            try:
                value = json.loads(payload).get("value") or {}
            except ValueError:
                value = {}
            message = value.get("message") or payload.decode(errors="replace")[:500]
            raise WebDriverError(e.code, value.get("error"), message.splitlines()[0] if message else "") from None
        return json.loads(payload).get("value") if payload else None

    def session_path(self, path=""):
        return f"/session/{self.session}{path}"

    def start_session(self, capabilities, timeout=60):
        value = self.request("POST", "/session", {"capabilities": {"alwaysMatch": capabilities}}, timeout)
        self.session = value["sessionId"]
        return value["capabilities"]

    def end_session(self):
        if self.session:
            session, self.session = self.session, None
            self.request("DELETE", f"/session/{session}", timeout=15)

    def navigate(self, url):
        self.request("POST", self.session_path("/url"), {"url": url})

    def run(self, script, *args):
        """Runs a function body in the page and returns what it returns."""
        return self.request("POST", self.session_path("/execute/sync"), {"script": script, "args": list(args)})

    def screenshot(self):
        return base64.b64decode(self.request("GET", self.session_path("/screenshot")))

    def perform(self, *sources):
        self.request("POST", self.session_path("/actions"), {"actions": list(sources)})
        self.request("DELETE", self.session_path("/actions"))

    def read_console(self):
        """Browser log entries since the last read; kept in self.console too."""
        entries = None
        for path in ("/se/log", "/log"):
            try:
                entries = self.request("POST", self.session_path(path), {"type": "browser"}, timeout=15)
                break
            except WebDriverError as e:
                if e.error not in ("unknown command", "unknown method", None):
                    raise
        entries = entries or []
        self.console.extend(entries)
        return entries


def finger(name, *actions):
    return {"type": "pointer", "id": name, "parameters": {"pointerType": "touch"}, "actions": list(actions)}


def move(x, y, ms=0):
    return {"type": "pointerMove", "duration": int(ms), "x": int(round(x)), "y": int(round(y)), "origin": "viewport"}


DOWN = {"type": "pointerDown", "button": 0}
UP = {"type": "pointerUp", "button": 0}


def pause(ms):
    return {"type": "pause", "duration": int(ms)}


def tap(driver, x, y):
    driver.perform(finger("finger1", move(x, y), DOWN, pause(50), UP))


def swipe(driver, x, y_from, y_to, ms=150):
    driver.perform(finger("finger1", move(x, y_from), DOWN, move(x, y_to, ms), UP))


# --------------------------------------------------------------------------- PNG


def decode_png(data):
    """(width, height, channels, rows) of an 8-bit RGB or RGBA PNG; rows are bytes."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG (bad signature)")
    pos, header, idat = 8, None, []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"IDAT":
            idat.append(chunk)
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError("PNG has no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"PNG is bit depth {depth}, colour type {colour}, interlace {interlace}; "
                         "only 8-bit RGB/RGBA without interlace is read")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    if len(raw) != height * (stride + 1):
        raise ValueError(f"PNG data is {len(raw)} bytes, expected {height * (stride + 1)}")
    rows, prev = [], bytes(stride)
    for y in range(height):
        start = y * (stride + 1)
        row = unfilter(raw[start], raw[start + 1:start + 1 + stride], prev, channels)
        rows.append(row)
        prev = row
    return width, height, channels, rows


def _add_bytes(a, b, n):
    """Bytewise (a + b) mod 256 of two n-byte little-endian integers, in one go."""
    low = int.from_bytes(b"\x7f" * n, "little")
    return ((a & low) + (b & low)) ^ ((a ^ b) & ~low & ((1 << (8 * n)) - 1))


def unfilter(kind, row, prev, bpp):
    n = len(row)
    if kind == 0:
        return bytes(row)
    if kind == 1 or kind == 2:
        # Whole-row integer arithmetic: Python loops over a 3x phone screenshot take seconds.
        acc = int.from_bytes(row, "little")
        if kind == 2:
            acc = _add_bytes(acc, int.from_bytes(prev, "little"), n)
        else:
            mask, shift = (1 << (8 * n)) - 1, bpp
            while shift < n:  # prefix sum of each channel, doubling the reach each round
                acc = _add_bytes(acc, (acc << (8 * shift)) & mask, n)
                shift *= 2
        return acc.to_bytes(n, "little")
    out = bytearray(row)
    if kind == 3:
        for i in range(n):
            left = out[i - bpp] if i >= bpp else 0
            out[i] = (out[i] + ((left + prev[i]) >> 1)) & 0xFF
        return bytes(out)
    if kind == 4:
        for i in range(n):
            if i >= bpp:
                a, c = out[i - bpp], prev[i - bpp]
            else:
                a = c = 0
            b = prev[i]
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            if pa <= pb and pa <= pc:
                pred = a
            elif pb <= pc:
                pred = b
            else:
                pred = c
            out[i] = (out[i] + pred) & 0xFF
        return bytes(out)
    raise ValueError(f"PNG row has unknown filter type {kind}")


def picture_stats(width, height, channels, rows, step=4):
    """Distinct colours, the share of the commonest one and the spread of brightness,
    over every step-th pixel of every step-th row."""
    counts, lumas = {}, []
    for y in range(0, height, step):
        row = rows[y]
        for x in range(0, width, step):
            i = x * channels
            rgb = row[i:i + 3]
            counts[rgb] = counts.get(rgb, 0) + 1
            lumas.append(row[i] * 299 + row[i + 1] * 587 + row[i + 2] * 114)
    samples = len(lumas)
    mean = sum(lumas) / samples
    spread = (sum((v - mean) ** 2 for v in lumas) / samples) ** 0.5 / 1000
    return {"colours": len(counts), "commonest": max(counts.values()) / samples, "spread": spread}


def check_picture(png, label):
    width, height, channels, rows = decode_png(png)
    stats = picture_stats(width, height, channels, rows)
    summary = (f"{width}x{height}, {stats['colours']} colours, commonest {stats['commonest']:.0%}, "
               f"brightness spread {stats['spread']:.1f}")
    # The letterbox bars of a wide phone are under a quarter of the picture; a page with
    # only a message on it (Chromium's or the page's own error panel) is mostly one colour.
    if stats["colours"] < 64 or stats["commonest"] > 0.5 or stats["spread"] < 8:
        raise CheckFailed(f"{label} looks blank or like an error page ({summary})")
    return summary


# --------------------------------------------------------------------------- processes


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def find_program(given, names, what):
    for candidate in ([given] if given else names):
        path = shutil.which(candidate) or (candidate if os.path.isfile(candidate) else None)
        if path:
            return path
    raise CheckFailed(f"{what} not found (tried {', '.join([given] if given else names)}); name it with --{what}")


def start_chromedriver(path, log_path, timeout=20):
    port = free_port()
    proc = subprocess.Popen([path, f"--port={port}", f"--log-path={log_path}"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT,
                            start_new_session=True)  # Ctrl-C reaches us, and we end it in order
    driver = WebDriver(f"http://127.0.0.1:{port}")
    deadline = time.monotonic() + timeout
    while True:
        if proc.poll() is not None:
            raise CheckFailed(f"chromedriver exited with status {proc.returncode} at start (log: {log_path})")
        try:
            if (driver.request("GET", "/status", timeout=2) or {}).get("ready"):
                return proc, driver
        except (OSError, WebDriverError):
            pass
        if time.monotonic() > deadline:
            proc.kill()
            raise CheckFailed(f"chromedriver did not answer on port {port} within {timeout} s")
        time.sleep(0.1)


def stop_process(proc):
    if proc and proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait(timeout=5)


def capabilities(chromium, profile):
    args = CHROMIUM_FLAGS + [f"--user-data-dir={profile}"]
    if os.geteuid() == 0:
        args.append("--no-sandbox")  # Chromium refuses to start as root with its sandbox
    return {
        "browserName": "chrome",
        "goog:chromeOptions": {"binary": chromium, "args": args, "mobileEmulation": {"deviceMetrics": PHONE}},
        "goog:loggingPrefs": {"browser": "ALL"},
        "timeouts": {"script": 30000, "pageLoad": 60000},
    }


# --------------------------------------------------------------------------- steps


class Run:
    """What the steps share: the browser, the page and what was measured."""

    def __init__(self, driver, url, out, timeout, language_button, locale_value):
        self.driver = driver
        self.url = url
        self.out = out
        self.timeout = timeout
        self.language_button = language_button
        self.locale_value = locale_value
        self.results = {}

    def status(self):
        return self.driver.run("return window.hadal ? hadal.status() : null;")

    def rect(self, name, timeout=10):
        """The on-screen box of a control, waiting a little for it (a scene may bring it in late)."""
        deadline = time.monotonic() + timeout
        while True:
            rect = self.driver.run("return window.hadal ? hadal.rect(arguments[0]) : null;", name)
            if rect and rect.get("w", 0) > 0 and rect.get("h", 0) > 0:
                return rect
            status = self.status() or {}
            if status.get("error"):
                raise CheckFailed(f'the page reports an error while looking for "{name}": {status["error"]}')
            if time.monotonic() > deadline:
                raise CheckFailed(f'hadal.rect("{name}") is {json.dumps(rect)} after {timeout:g} s: '
                                  f"no such control on screen (scene {status.get('scene')!r})")
            time.sleep(0.1)

    def setting(self, key):
        """The stored value as text (a build that answers with a JSON number reads the same)."""
        value = self.driver.run("return window.hadal ? hadal.setting(arguments[0]) : null;", key)
        return None if value is None else str(value)

    def tap_control(self, name):
        r = self.rect(name)
        tap(self.driver, r["x"] + r["w"] / 2, r["y"] + r["h"] / 2)

    def wait_until(self, what, test, timeout):
        """Polls hadal.status() until test(status) holds; fails early on a reported error."""
        deadline = time.monotonic() + timeout
        status = script_error = None
        while time.monotonic() < deadline:
            try:
                status = self.status()
            except WebDriverError as e:  # the page may be between documents or still starting up
                script_error, status = e, None
            if status and status.get("error"):
                raise CheckFailed(f"the page reports an error while waiting for {what}: {status['error']}")
            if status and test(status):
                return status
            time.sleep(0.1)
        if status:
            last = f"last hadal.status(): {json.dumps(status)}"
        else:
            last = f"hadal.status() failed: {script_error}" if script_error else "the page has no window.hadal"
        raise CheckFailed(f"no {what} within {timeout:g} s; {last}")

    def save(self, name, data):
        with open(os.path.join(self.out, name), "wb") as f:
            f.write(data)


def at_menu(status):
    return status.get("scene") == "Mein_Menu" and status.get("firstFrameMs") is not None


def open_page(run):
    run.driver.navigate(run.url)
    status = run.wait_until("menu frame", at_menu, run.timeout)
    run.results["first_frame_ms"] = status["firstFrameMs"]
    # The picture is taken a moment later, once a fade-in has had time to end.
    settled = "return performance.now() - arguments[0] > 1500;"
    run.wait_until("the menu to settle", lambda _: run.driver.run(settled, status["firstFrameMs"]), 10)
    png = run.driver.screenshot()
    run.save("menu.png", png)
    return f"page load to first menu frame: {status['firstFrameMs']:.0f} ms; menu.png {check_picture(png, 'menu')}"


def choose_language(run):
    before = run.setting("locale")
    run.tap_control(run.language_button)
    deadline = time.monotonic() + 5
    value = before
    while time.monotonic() < deadline:
        value = run.setting("locale")
        if value == run.locale_value:
            run.results["locale"] = value
            return f'"{run.language_button}" tapped: setting "locale" {before!r} -> {value!r}'
        time.sleep(0.1)
    raise CheckFailed(f'after tapping "{run.language_button}", setting "locale" is {value!r} '
                      f"(was {before!r}), expected {run.locale_value!r}")


def start_run(run):
    run.tap_control("Play")
    status = run.wait_until('scene "Game" after tapping Play', lambda s: s.get("scene") == "Game", 15)
    run.results["first_score"] = status.get("score")
    return f"scene Game, score {status.get('score')}"


def play(run, seconds=8.0, longest=45.0):
    """Swipes up and down on the play area and taps Fire for `seconds`, and on until the score has
    grown (it counts the enemies that get past, so a run's first seconds may have none; on a slow
    machine the waves come later), at most `longest`; the frame rate is measured over it."""
    clock = "return {status: hadal.status(), now: performance.now(), w: innerWidth, h: innerHeight};"
    start = run.driver.run(clock)
    first_score = start["status"].get("score")
    x = start["w"] * 0.35
    mid = start["h"] * 0.5
    taps = swipes = 0
    began = time.monotonic()
    score_grew = False
    while time.monotonic() - began < seconds or (not score_grew and time.monotonic() - began < longest):
        if taps % 4 == 0:
            up = swipes % 2 == 0
            swipe(run.driver, x, mid + (75 if up else -75), mid - (75 if up else -75), 150)
            swipes += 1
        run.tap_control("Fire")
        taps += 1
        status = run.status()
        if status.get("error"):
            raise CheckFailed(f"the page reports an error during the run: {status['error']}")
        if status.get("scene") != "Game":
            raise CheckFailed(f"the run ended early: scene {status.get('scene')!r} after {taps} taps on Fire")
        score_grew = first_score is not None and (status.get("score") or 0) > first_score
    end = run.driver.run(clock)
    frames = end["status"]["frames"] - start["status"]["frames"]
    elapsed = (end["now"] - start["now"]) / 1000
    score = end["status"].get("score")
    fps = frames / elapsed if elapsed > 0 else 0
    run.results.update(fps=fps, frame_ms=1000 / fps if fps else None, score=score)
    if frames <= 0:
        raise CheckFailed(f"no frames drawn during the run ({start['status']['frames']} before and after)")
    if score is None or first_score is None or score <= first_score:
        raise CheckFailed(f"score did not grow: {first_score} at the start, {score} after {taps} taps on Fire")
    return (f"{taps} taps on Fire, {swipes} swipes: score {first_score} -> {score}; "
            f"{frames} frames in {elapsed:.1f} s = {fps:.1f} fps ({1000 / fps:.1f} ms a frame)")


def screenshot_game(run):
    png = run.driver.screenshot()
    run.save("game.png", png)
    status = run.status() or {}
    if status.get("error") or status.get("scene") != "Game":
        raise CheckFailed(f"game.png is not of a run: hadal.status() {json.dumps(status)}")
    return "game.png " + check_picture(png, "the run's screenshot")


def reload_keeps_setting(run):
    run.driver.navigate(run.url)
    run.wait_until("menu frame after the reload", at_menu, run.timeout)
    value = run.setting("locale")
    if value != run.results["locale"]:
        raise CheckFailed(f'after the reload, setting "locale" is {value!r}, expected {run.results["locale"]!r}')
    return f'setting "locale" still {value!r}'


STEPS = [
    ("open the page, wait for the menu", open_page),
    ("tap the language button", choose_language),
    ("tap Play", start_run),
    ("swipe and tap Fire", play),
    ("screenshot of the run", screenshot_game),
    ("reload, the language is kept", reload_keeps_setting),
]


def save_failure(run, log_path):
    """Screenshot, page status, console and chromedriver log, as far as they can be had."""
    saved = []
    try:
        run.save("failure.png", run.driver.screenshot())
        saved.append("failure.png")
    except Exception as e:  # the browser may be gone; say so and keep what else can be had
        print(f"     (no screenshot: {e})")
    try:
        run.save("status.json", json.dumps(run.status(), indent=2).encode())
        saved.append("status.json")
    except Exception:
        pass
    if os.path.isfile(log_path):
        shutil.copy(log_path, os.path.join(run.out, "chromedriver.log"))
        saved.append("chromedriver.log")
    return saved


def save_console(run):
    """Writes console.log; returns the number of errors in it and a note if it could not be read."""
    note = None
    try:
        run.driver.read_console()
    except Exception as e:
        note = f"(console log not read: {e})"
    lines = [f"{e.get('timestamp', 0)} {e.get('level', '?')} {e.get('message', '')}" for e in run.driver.console]
    run.save("console.log", ("\n".join(lines) + "\n").encode())
    return sum(1 for e in run.driver.console if e.get("level") == "SEVERE"), note


def play_in_browser(args):
    os.makedirs(args.out, exist_ok=True)
    for name in ("failure.png", "status.json", "chromedriver.log", "console.log", "menu.png", "game.png"):
        if os.path.exists(os.path.join(args.out, name)):
            os.remove(os.path.join(args.out, name))
    chromedriver = find_program(args.chromedriver, ["chromedriver"], "chromedriver")
    chromium = find_program(args.chromium, ["chromium", "chromium-browser", "google-chrome"], "chromium")
    if not os.path.isfile(os.path.join(args.dir, "hadal.html")):
        raise CheckFailed(f"no hadal.html in {args.dir}: build the browser version first")

    work = tempfile.mkdtemp(prefix="hadal-browser-test-")
    log_path = os.path.join(work, "chromedriver.log")
    stop_server = proc = run = None
    try:
        port, stop_server = serve.start(args.dir)
        proc, driver = start_chromedriver(chromedriver, log_path)
        t0 = time.monotonic()
        try:
            driver.start_session(capabilities(chromium, os.path.join(work, "profile")))
        except WebDriverError as e:
            raise CheckFailed(f"Chromium did not start ({chromium}): {e}") from None
        print(f"ok   start headless Chromium ({time.monotonic() - t0:.2f} s)", flush=True)
        url = f"http://127.0.0.1:{port}/hadal.html"
        if args.args:
            url += "?args=" + urllib.parse.quote(args.args)
        run = Run(driver, url, args.out, args.timeout,
                  args.language_button, args.locale_value)
        for name, step in STEPS:
            t0 = time.monotonic()
            try:
                detail = step(run)
            except Exception as e:
                if not isinstance(e, (CheckFailed, WebDriverError, OSError, ValueError)):
                    traceback.print_exc()  # a fault of this script: show where
                print(f"FAIL {name} ({time.monotonic() - t0:.2f} s): {e}", flush=True)
                saved = save_failure(run, log_path)
                print(f"     saved to {args.out}: {', '.join(saved + ['console.log'])}")
                return 1
            print(f"ok   {name} ({time.monotonic() - t0:.2f} s): {detail}", flush=True)
        r = run.results
        print(f"\nfirst menu frame {r['first_frame_ms']:.0f} ms after page load; "
              f"{r['fps']:.1f} fps in the run ({r['frame_ms']:.1f} ms a frame); score {r['score']}; "
              f"screenshots in {args.out}")
        return 0
    finally:
        # Nothing here prints before the browser and chromedriver are ended: a closed
        # stdout (a pipe into head) must not leave them running.
        notes = []
        try:
            if run:
                severe, note = save_console(run)
                notes += [note] if note else []
                if severe:
                    notes.append(f"{severe} console error(s), see {os.path.join(args.out, 'console.log')}")
            if run is None and os.path.isfile(log_path):  # Chromium did not come up
                shutil.copy(log_path, os.path.join(args.out, "chromedriver.log"))
        finally:
            if proc:
                try:
                    driver.end_session()
                except Exception as e:
                    notes.append(f"(ending the browser session: {e})")
                stop_process(proc)
            if stop_server:
                stop_server()
            shutil.rmtree(work, ignore_errors=True)
        for note in notes:
            print(f"     {note}")


# --------------------------------------------------------------------------- self-test


def self_test():
    import gzip
    import random
    import unittest

    def encode_png(width, height, channels, pixels, filters):
        """A PNG with the given filter type on each row (cycled), to check the decoder against."""
        stride = width * channels
        raw, prev = bytearray(), bytes(stride)
        for y in range(height):
            row = pixels[y * stride:(y + 1) * stride]
            kind = filters[y % len(filters)]
            out = bytearray()
            for i in range(stride):
                a = row[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                p = a + b - c
                paeth = min((abs(p - a), 0, a), (abs(p - b), 1, b), (abs(p - c), 2, c))[2]
                pred = [0, a, b, (a + b) >> 1, paeth][kind]
                out.append((row[i] - pred) & 0xFF)
            raw += bytes([kind]) + out
            prev = row

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        ihdr = struct.pack(">IIBBBBB", width, height, 8, 6 if channels == 4 else 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw)))
                + chunk(b"IEND", b""))

    class PngTest(unittest.TestCase):
        def test_every_filter_type_decodes_to_the_pixels(self):
            # Few distinct values, some near 0 and 255, so the mod-256 wrap and Paeth's ties show.
            rng = random.Random(7)
            for channels in (3, 4):
                for filters in ([0], [1], [2], [3], [4], [0, 1, 2, 3, 4]):
                    with self.subTest(channels=channels, filters=filters):
                        w, h = 37, 11
                        pixels = bytes(rng.choice((0, 1, 2, 3, 127, 128, 254, 255, rng.randrange(256)))
                                       for _ in range(w * h * channels))
                        _, _, _, rows = decode_png(encode_png(w, h, channels, pixels, filters))
                        self.assertEqual(b"".join(rows), pixels)

        def test_unreadable_pngs_say_why(self):
            with self.assertRaisesRegex(ValueError, "signature"):
                decode_png(b"<html>error</html>")
            png = bytearray(encode_png(2, 2, 3, bytes(12), [0]))
            png[24] = 16  # bit depth
            with self.assertRaisesRegex(ValueError, "bit depth 16"):
                decode_png(bytes(png))

        def test_blank_picture_is_refused_and_a_busy_one_passed(self):
            w, h = 64, 64
            with self.assertRaisesRegex(CheckFailed, "blank"):
                check_picture(encode_png(w, h, 3, b"\xff" * (w * h * 3), [0]), "blank")
            busy = bytes((x * 7 + y * 13) % 256 if c else (x * y) % 256
                         for y in range(h) for x in range(w) for c in range(3))
            check_picture(encode_png(w, h, 3, busy, [4]), "busy")

    class ServeTest(unittest.TestCase):
        def setUp(self):
            self.folder = tempfile.mkdtemp(prefix="hadal-serve-test-")
            self.body = b"\x00asm\x01\x00\x00\x00" + bytes(range(256)) * 8
            with open(os.path.join(self.folder, "game.wasm"), "wb") as f:
                f.write(self.body)
            with open(os.path.join(self.folder, "page.js"), "w") as f:
                f.write("console.log('hi');\n")
            self.port, self.stop = serve.start(self.folder)

        def tearDown(self):
            self.stop()
            shutil.rmtree(self.folder)

        def get(self, name, encoding=None):
            headers = {"Accept-Encoding": encoding} if encoding else {}
            req = urllib.request.Request(f"http://127.0.0.1:{self.port}/{name}", headers=headers)
            with urllib.request.urlopen(req, timeout=5) as resp:
                return resp.headers, resp.read()

        def test_types_compression_and_caching_headers(self):
            for encoding, compressed in ((None, False), ("gzip, deflate", True), ("gzip;q=0", False),
                                         ("br", False), ("*", True)):
                with self.subTest(encoding=encoding):
                    headers, body = self.get("game.wasm", encoding)
                    self.assertEqual(headers["Content-Type"], "application/wasm")
                    self.assertIn("no-cache", headers["Cache-Control"])
                    self.assertEqual(headers.get("Content-Encoding") == "gzip", compressed)
                    self.assertEqual(gzip.decompress(body) if compressed else body, self.body)
            self.assertEqual(self.get("page.js")[0]["Content-Type"], "text/javascript")

        def test_a_changed_file_is_compressed_again(self):
            self.get("page.js", "gzip")
            with open(os.path.join(self.folder, "page.js"), "w") as f:
                f.write("console.log('changed, and longer than before');\n")
            _, body = self.get("page.js", "gzip")
            self.assertIn(b"changed", gzip.decompress(body))

        def test_missing_file_is_404(self):
            with self.assertRaises(urllib.error.HTTPError) as e:
                self.get("nothing.js", "gzip")
            self.assertEqual(e.exception.code, 404)

    suite = unittest.TestSuite()
    for case in (PngTest, ServeTest):
        suite.addTests(unittest.defaultTestLoader.loadTestsFromTestCase(case))
    return 0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1


# --------------------------------------------------------------------------- main


def interrupted(signum, frame):
    # A kill from CI unwinds like Ctrl-C, so the browser and chromedriver are ended too.
    raise KeyboardInterrupt()


def main(argv=None):
    parser = argparse.ArgumentParser(description="Play the browser build of Hadal in headless Chromium.")
    parser.add_argument("--dir", default=serve.DEFAULT_DIR, help="folder with hadal.html (default: %(default)s)")
    parser.add_argument("--out", default=os.path.join(serve.DEFAULT_DIR, "browser-test"),
                        help="where screenshots and logs go (default: %(default)s)")
    parser.add_argument("--timeout", type=float, default=60, help="seconds to wait for the menu (default: 60)")
    parser.add_argument("--chromedriver", help="chromedriver program (default: chromedriver on PATH)")
    parser.add_argument("--chromium", help="Chromium program (default: chromium on PATH)")
    parser.add_argument("--args", default="", help='the game\'s command line for the page, e.g. --args="--seed 7"')
    parser.add_argument("--language-button", default="Russian", help="control that stores a language")
    parser.add_argument("--locale-value", default="30",
                        help='what hadal.setting("locale") holds after that tap (default: 30, Russian\'s code)')
    parser.add_argument("--self-test", action="store_true", help="check this script's PNG reader and serve.py")
    args = parser.parse_args(argv)
    if args.self_test:
        return self_test()
    args.dir = os.path.abspath(args.dir)
    args.out = os.path.abspath(args.out)
    signal.signal(signal.SIGTERM, interrupted)
    try:
        return play_in_browser(args)
    except CheckFailed as e:
        print(f"FAIL {e}")
        return 1
    except KeyboardInterrupt:
        print("interrupted; browser, chromedriver and server ended")
        return 130


if __name__ == "__main__":
    sys.exit(main())
