#!/usr/bin/env python3
"""The page's figures, in headless Chromium on a phone-sized touch screen
(844 x 390 CSS pixels at 3x, as web/browser_test.py uses):

- the download: each file of the build, as served and gzip-compressed;
- page load to the first menu frame, the median of several fresh loads;
- frames a second, the mean update and draw time of a frame and the size of
  the wasm memory while the bot plays a run, for each picture height asked
  for (--picture-lines).

    web/measure_page.py [--dir build-web] [--loads 5] [--lines 540,720,0] [--seconds 10]
"""
import argparse
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402
import serve  # noqa: E402


def download_sizes(folder):
    rows, raw_total, packed_total = [], 0, 0
    for name in ("hadal.html", "hadal.js", "hadal.wasm", "hadal.data"):
        data = open(os.path.join(folder, name), "rb").read()
        packed = len(gzip.compress(data, 9))
        rows.append((name, len(data), packed))
        raw_total += len(data)
        packed_total += packed
    rows.append(("total", raw_total, packed_total))
    return rows


def wait_for(driver, test, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        s = driver.run("return window.hadal ? hadal.status() : null;")
        if s and s.get("error"):
            raise bt.CheckFailed(f"the page reports an error: {s['error']}")
        if s and test(s):
            return s
        time.sleep(0.05)
    raise bt.CheckFailed(f"timed out waiting for {what}")


def first_frames(driver, url, loads):
    times = []
    for _ in range(loads):
        driver.navigate("about:blank")
        driver.navigate(url)
        s = wait_for(driver, lambda s: s.get("scene") == "Mein_Menu" and s.get("firstFrameMs") is not None, 60,
                     "the menu")
        times.append(s["firstFrameMs"])
    return times


def run_rate(driver, base, lines, settle, seconds):
    args = f"--scene Game --autoplay --seed 3 --picture-lines {lines}"
    driver.navigate(base + "?args=" + urllib.parse.quote(args))
    wait_for(driver, lambda s: s.get("scene") == "Game" and s.get("frames", 0) > 0, 60, "the run")
    time.sleep(settle)
    a = driver.run("return hadal.status();")
    t0 = time.monotonic()
    time.sleep(seconds)
    b = driver.run("return hadal.status();")
    wall = time.monotonic() - t0
    memory = driver.run("return Module.HEAP8 ? Module.HEAP8.length : null;")  # the wasm memory, grown as needed
    return (b["frames"] - a["frames"]) / wall, b.get("updateMs"), b.get("drawMs"), memory


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    p.add_argument("--dir", default=os.path.join(root, "build-web"))
    p.add_argument("--loads", type=int, default=5)
    p.add_argument("--lines", default="540,720,0", help="picture heights to try, 0: the screen's own pixels")
    p.add_argument("--settle", type=float, default=4.0)
    p.add_argument("--seconds", type=float, default=10.0)
    args = p.parse_args()

    for name, raw, packed in download_sizes(args.dir):
        print(f"{name:12} {raw / 1e6:6.2f} MB  gzip {packed / 1e6:5.2f} MB")

    work = tempfile.mkdtemp(prefix="hadal-measure-")
    stop_server = proc = driver = None
    try:
        port, stop_server = serve.start(args.dir)
        proc, driver = bt.start_chromedriver(bt.find_program(None, ["chromedriver"], "chromedriver"),
                                             os.path.join(work, "chromedriver.log"))
        chromium = bt.find_program(None, ["chromium", "chromium-browser", "google-chrome"], "chromium")
        driver.start_session(bt.capabilities(chromium, os.path.join(work, "profile")))
        base = f"http://127.0.0.1:{port}/hadal.html"
        times = first_frames(driver, base, args.loads)
        print(f"first menu frame: median {statistics.median(times):.0f} ms of {len(times)} loads "
              f"({', '.join(f'{t:.0f}' for t in times)})")
        for lines in (int(x) for x in args.lines.split(",")):
            fps, update, draw, memory = run_rate(driver, base, lines, args.settle, args.seconds)
            print(f"run, picture lines {lines or 'screen'}: {fps:.1f} fps; a frame {update:.2f} ms update, "
                  f"{draw:.2f} ms draw (means over the run); wasm memory {memory / 1e6:.0f} MB")
    finally:
        if driver and proc:
            try:
                driver.end_session()
            except Exception:
                pass
        bt.stop_process(proc)
        if stop_server:
            stop_server()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
