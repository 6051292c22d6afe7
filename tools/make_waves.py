#!/usr/bin/env python3
"""Writes the run's wave templates (assets/templates/waves/**) and the level
director's ten wave lists in assets/scenes/Game.json, from the layouts below.

A wave is a list of columns, each `(dx, "TOP..BOTTOM")`: dx is world units to
the right of the director, the five characters are the five lanes from the top
(y 3) to the bottom (y -3). Each character is a key of CELLS below (mines,
fast fish, puffers, coins, ammunition, repair kits), or "." for nothing.

Every layout is checked before anything is written:
  * no column of hazards fills all five lanes;
  * a wave of one kind of hazard (one scroll speed) can be flown through, one
    lane step at a time, with time for each forced step;
  * a wave that mixes kinds (they scroll at different speeds, so their columns
    slide against each other) keeps one lane free over its whole length;
  * any wave can follow any other of its list at the stage's tightest spacing.
and that every template a wave places exists and Game.json has the Spawner.
Then every file is written beside its target under a temporary name and only
renamed over it once all of them are written, so a failure leaves the old set
whole; files whose text is unchanged are not touched, and wave files no longer
made are removed last. The committed JSON is what the game loads; run this
after editing a layout:

    python3 tools/make_waves.py          # write
    python3 tools/make_waves.py --check  # only check and print the pacing
    python3 tools/make_waves.py --assets DIR   # work on another assets folder
"""
import json
import os
import sys
import tempfile


ROOT = TEMPLATES = SCENE = None


def use_assets(root):
    global ROOT, TEMPLATES, SCENE
    ROOT = os.path.abspath(root)
    TEMPLATES = os.path.join(ROOT, "templates")
    SCENE = os.path.join(ROOT, "scenes", "Game.json")


use_assets(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))

LANES = [3.0, 1.5, 0.0, -1.5, -3.0]  # the column string's characters, top first
LANE_STEP_TIME = 1.5 / 18.0          # Player.speed 18, Yincerement 1.5
REACTION = 0.2                       # seconds a press needs on top of the step itself
PASS_LENGTH = 2.1                    # submarine collider (1.3) plus a hazard (0.8): x overlap span

# Level director values (kept equal to the Spawner in Game.json).
DIRECTOR = dict(startTimeBtwSpawn=3.0, decreaseTime=0.1, minTime=1.3, minMetalTime=2.0, minFinalTime=0.65)

# Every character a layout may use. To add a hazard or a pickup, add one row
# here and use its character in the layouts; nothing else changes:
#   kind       the name of the wave's child (numbered: Mine1, Mine2...)
#   component  the spawn-point behaviour on that child, and the field that
#   field      holds the template it spawns
#   template   that template (a path under templates/); None: the list's mine pool
#   scroll     hazards only: the mover it scrolls with (hazards of one scroll
#              keep their spacing; different ones slide against each other);
#              None marks a pickup, which blocks no lane
CELLS = {
    # a mine from the list's own pool, and the first stage's mine
    "M": dict(kind="Mine", component="Point", field="gear", template=None, scroll="metal"),
    "0": dict(kind="Mine", component="Point", field="gear", template="hazards/mine_00", scroll="gren"),
    "F": dict(kind="FastFish", component="Point", field="gear", template="hazards/fast_fish", scroll="fish5"),
    "P": dict(kind="Puffer", component="Point", field="gear", template="hazards/drifting_puffer", scroll="fish1"),
    "c": dict(kind="Coin", component="Point", field="gear", template="pickups/coin", scroll=None),
    "a": dict(kind="Ammo", component="PointBullet", field="BulletAmmo", template="pickups/ammo", scroll=None),
    "h": dict(kind="Kit", component="Point", field="gear", template="pickups/repair_kit", scroll=None),
}
MINE_POOL = [f"hazards/mine_{i:02d}" for i in range(1, 17)]  # the "M" mines, taken in turn per list


def is_hazard(ch):
    return ch in CELLS and CELLS[ch]["scroll"] is not None


def is_pickup(ch):
    return ch in CELLS and CELLS[ch]["scroll"] is None


# ---------------------------------------------------------------------------
# The lists. `interval` is the shortest time between two waves in the stages
# that use the list and `speed` the fastest scroll there (both follow from the
# stage presets and the director values above); in lists whose waves scroll at
# different speeds, a wave may also arrive up to `skew` seconds sooner after
# the one before it than the interval says (a slow fish, then fast mines).

LISTS = {}

# First stage (0-200): the slow mine and pickups only; never more than two
# mines, so the first minute teaches stepping and shooting.
LISTS["StarVariants"] = dict(dir="star", interval=1.2, speed=8.8, waves={
    "mid_mine": [(0, "..0.."), (1.5, ".c..."), (2.5, ".c..."), (3.5, ".c...")],
    "low_mine": [(0, "....0"), (0.5, "...a.")],
    "high_mine": [(0, "0...."), (1.5, "..c.."), (2.5, "..c.."), (3.5, "..c..")],
    "outer_pair": [(0, "0...0"), (0.5, "..c.."), (1.5, "..c.."), (2.5, "..c..")],
    "step_pair": [(0, "...0."), (2, "..c.."), (4, ".0...")],
    "low_pair": [(0, "..00."), (0.5, "c...."), (1.5, "c...."), (2.5, "c....")],
    "high_pair": [(0, ".00.."), (0.5, "....a")],
    "coin_climb": [(0, "....c"), (1, "...c."), (2, "..c.."), (3, ".c..."), (4, "c...."), (5.5, "...0.")],
    "repair": [(0, ".0..0"), (0.5, "..h..")],
})

# Mine stages (201-400, 801-1000, 1801-2000): dense columns, one or two free
# lanes that move from wave to wave; coins mark the way through. The last of
# the three starts slow and ends at the shortest interval (`late`).
LISTS["MetalVariants"] = dict(dir="metal", interval=1.2, speed=10.7, late=(1.2, 8.8), waves={
    "gap_top": [(0, "cMMMM"), (1, "c...."), (2, "c....")],
    "gap_high": [(0, "McMMM"), (1, ".c..."), (2, ".c...")],
    "gap_mid": [(0, "MMaMM"), (1, "..c.."), (2, "..c..")],
    "gap_low": [(0, "MMMcM"), (1, "...c."), (2, "...c.")],
    "gap_bottom": [(0, "MMMMc"), (1, "....c"), (2, "....c")],
    "double_low": [(0, "MMM.."), (2.5, "...c."), (5, "MM..M")],
    "double_high": [(0, "..MMM"), (2.5, ".c..."), (5, "M..MM")],
    "corridor": [(0, "MM.MM"), (1.5, "..c.."), (3, "..c.."), (4.5, "MM.MM"), (6, "..c..")],
    "checker": [(0, "M.M.M"), (5.5, ".M.M."), (6.5, "c...c")],
    "stairs_up": [(0, "MMM.."), (2.6, "MM..M"), (5.2, "M..MM"), (5.7, ".c...")],
    "stairs_down": [(0, "..MMM"), (2.6, "M..MM"), (5.2, "MM..M"), (5.7, "...c.")],
    "pincer": [(0, "M...M"), (1.5, "..a.."), (3, "MM.MM")],
    "twin_gap": [(0, "M.MM."), (0.5, ".h..."), (5.5, ".MM.M"), (6.5, "c....")],
})

# Third stage (401-600): puffers drift in walls and diagonals.
LISTS["FuguVariants"] = dict(dir="fugu", interval=1.2, speed=8.8, waves={
    "duo": [(0, ".P.P."), (0.5, "..c.."), (1.5, "..c..")],
    "trio": [(0, "P.P.P"), (0.5, ".a.c.")],
    "wall_gap_low": [(0, "PPP.P"), (1, "...c."), (2, "...c.")],
    "wall_gap_high": [(0, "P.PPP"), (1, ".c..."), (2, ".c...")],
    "diagonal": [(0, "P...."), (1.5, ".P..."), (3, "..P.."), (3.5, "....c")],
    "staggered": [(0, "..PP."), (3, "PP..."), (3.5, "....c")],
    "cage": [(0, ".P.P."), (3, ".P.P."), (1.5, "..h..")],
})

# Fifth stage (601-800). Its own creatures come later; until then fast fish,
# puffers and mines share the waves, always leaving one lane clear.
LISTS["KusVariedls"] = dict(dir="kus", interval=2.0, speed=10.7, skew=0.7, waves={
    "fish_corridor": [(0, "FF.FF"), (1, "..c.."), (2, "..c..")],
    "fish_and_puffers": [(0, "F...F"), (3, ".P.P."), (3.5, "..a..")],
    "mines_and_fish": [(0, "..000"), (3, "F...."), (3.5, ".c...")],
    "puffers_and_fish": [(0, "PPP.."), (2, "....F"), (2.5, "...c.")],
    "low_school": [(0, "..FFF"), (4, "F...."), (4.5, ".c...")],
    "crossfire": [(0, "0F.F0"), (1, "..h..")],
})

# Seventh stage (1001-1200), in the dark: plain shapes that read at a glance.
LISTS["anglerVaredls"] = dict(dir="angler", interval=2.0, speed=10.7, skew=0.7, waves={
    "mine_trio": [(0, "M.M.M"), (0.5, ".c.c.")],
    "puffer_trio": [(0, ".PPP."), (0.5, "a...c")],
    "fish_low": [(0, "..F.F"), (2, "F...."), (2.5, ".c...")],
    "mines_and_puffer": [(0, "MM..P"), (0.5, "..c..")],
    "mine_gate": [(0, "MM.MM"), (1, "..c.."), (5.5, "M.M.M")],
})

# Eighth stage (1201-1400): schools of fast fish, one column each; the lane
# without a fish is safe, the others dash when the submarine waits in them.
LISTS["FishSpeedVaredls"] = dict(dir="fishspeed", interval=1.2, speed=7.8, waves={
    "school_gap_mid": [(0, "FF.FF"), (0.5, "..c..")],
    "school_gap_top": [(0, ".FFFF"), (0.5, "c....")],
    "school_gap_bottom": [(0, "FFFF."), (0.5, "....c")],
    "school_gap_high": [(0, "F.FFF"), (0.5, ".a...")],
    "school_gap_low": [(0, "FFF.F"), (0.5, "...c.")],
    "arrow": [(0, "..F.."), (2, ".F.F."), (2.5, "c...h")],
})

# Ninth stage (1401-1600). Pirates come later: mines and puffers in tight gates.
LISTS["PiratEnemyVaredls"] = dict(dir="pirate", interval=2.0, speed=10.7, skew=0.7, waves={
    "gate_high": [(0, ".MMMM"), (4, ".M.MM"), (4.5, "c...."), (5.5, "c....")],
    "gate_low": [(0, "MMMM."), (4, "MM.M."), (4.5, "....c"), (5.5, "....c")],
    "puffer_gate": [(0, "PP.PP"), (3, ".P.P."), (3.5, "..a..")],
    "mixed_wall": [(0, "MM.PP"), (3, "F...."), (3.5, "..c..")],
    "fish_screen": [(0, "F.F.F"), (3, ".M..."), (3.5, "...c.")],
})

# Tenth stage (1601-1800). Sharks come later: short columns of fish and
# puffers (close in speed, so a quick pace stays fair), no mines.
LISTS["SharkVaredls"] = dict(dir="shark", interval=1.2, speed=8.9, skew=0.3, waves={
    "fish_pair": [(0, ".F.F."), (0.5, "..c..")],
    "puffer_block": [(0, "PPP.."), (0.5, "....a")],
    "fish_block": [(0, "..FFF"), (0.5, "c....")],
    "fish_and_puffer": [(0, "F.P.."), (0.5, "...h.")],
    "outer_fish": [(0, "F.P.F"), (0.5, ".c.c.")],
})

# The boss fight (2001-2430): supplies, a few mines that keep the player moving.
LISTS["VaredlsNingth"] = dict(dir="boss", interval=3.0, speed=10.7, skew=0.7, waves={
    "supply": [(0, ".a.a."), (1, "..c..")],
    "repair": [(0, "0...0"), (0.5, "..h..")],
    "coin_line": [(0, "....P"), (1, "..c.."), (2, ".c..."), (3, "c....")],
    "ammo_gap": [(0, "MM.MM"), (0.5, "..a..")],
})

# After the boss (>2430): everything speeds up together; two lanes always free.
LISTS["FinalVaribls"] = dict(dir="final", interval=0.6, speed=11.8, waves={
    "mines_high": [(0, "00..."), (0.5, "...c.")],
    "mines_low": [(0, "...00"), (0.5, ".c...")],
    "fish_mid": [(0, ".F.F."), (0.5, "..a..")],
    "puffers_outer": [(0, "P...P"), (0.5, "..c..")],
    "mixed_pair": [(0, "0.P.."), (0.5, "...h.")],
    "fish_mine": [(0, "..F.0"), (0.5, "c....")],
})


# ---------------------------------------------------------------------------
def hazard_columns(wave):
    cols = {}
    for dx, col in wave:
        assert len(col) == 5, f"column {col!r} has not five lanes"
        for lane, ch in enumerate(col):
            assert ch in CELLS or ch == ".", f"unknown character {ch!r} (not in CELLS)"
            if is_hazard(ch):
                cols.setdefault(dx, set()).add(lane)
    return [(dx, cols[dx]) for dx in sorted(cols)]


def kinds(wave):
    return {CELLS[ch]["scroll"] for _, col in wave for ch in col if is_hazard(ch)}


def step_time(shift):
    return REACTION + LANE_STEP_TIME * shift


def way_through(cols, speed):
    """True when the submarine can fly through these columns (dx, blocked lanes),
    all scrolling at one speed. A step from lane a (at column i) to lane b (at
    column j) fits in the time between column i passing and column j arriving,
    provided every column in between leaves the lanes from a to b free."""
    if not cols:
        return True, None
    reach = [set() for _ in cols]
    reach[0] = {l for l in range(5) if l not in cols[0][1]}
    for j in range(1, len(cols)):
        dx_j, lanes_j = cols[j]
        for i in range(j):
            dx_i, _ = cols[i]
            window = (dx_j - dx_i - PASS_LENGTH) / speed
            between = [lanes for _, lanes in cols[i + 1:j]]
            for a in reach[i]:
                for b in range(5):
                    if b in lanes_j:
                        continue
                    span = set(range(min(a, b), max(a, b) + 1))
                    if any(span & lanes for lanes in between):
                        continue
                    if a == b or window >= step_time(abs(a - b)):
                        reach[j].add(b)
        if not reach[j]:
            return False, dx_j
    return True, None


def check_wave(name, wave, speed):
    problems = []
    cols = hazard_columns(wave)
    for dx, lanes in cols:
        if len(lanes) >= 5:
            problems.append(f"{name}: a wall of five at dx {dx}")
    for dx, col in wave:
        for lane, ch in enumerate(col):
            if is_pickup(ch) and any(lane in lanes and abs(hx - dx) < 1.0 for hx, lanes in cols):
                problems.append(f"{name}: the pickup at dx {dx} sits on a hazard's lane")
    if len(kinds(wave)) > 1:
        blocked = set().union(set(), *(lanes for _, lanes in cols))
        if len(blocked) >= 5:
            problems.append(f"{name}: mixes scroll speeds but leaves no lane free over its length")
        return problems
    ok, at = way_through(cols, speed)
    if not ok:
        problems.append(f"{name}: no way through at dx {at}")
    return problems


def check_followers(lst):
    """Any wave can follow any other at the list's tightest spacing (in lists
    that mix speeds, the second may also arrive `skew` seconds early)."""
    problems = []
    speed = lst["speed"]
    offset = (lst["interval"] - lst.get("skew", 0.0)) * speed
    waves = lst["waves"]
    for a, wa in waves.items():
        for b, wb in waves.items():
            merged = {}
            for dx, lanes in hazard_columns(wa) + [(dx + offset, l) for dx, l in hazard_columns(wb)]:
                merged.setdefault(round(dx, 3), set()).update(lanes)
            cols = sorted(merged.items())
            ok, at = way_through(cols, speed)
            if not ok:
                problems.append(f"{a} then {b}: no way through at dx {at:.1f}")
    return problems


# ---------------------------------------------------------------------------
def wave_object(list_name, lst, name, wave, pool):
    children = []
    counts = {}
    for dx, col in wave:
        for lane, ch in enumerate(col):
            if ch == ".":
                continue
            cell = CELLS[ch]
            gear = cell["template"]
            if gear is None:
                gear = pool[0]
                pool.append(pool.pop(0))
            kind = cell["kind"]
            counts[kind] = counts.get(kind, 0) + 1
            children.append({"name": f"{kind}{counts[kind]}", "position": [dx, LANES[lane]],
                             "components": [{"type": cell["component"], cell["field"]: gear}]})
    return {"name": f"Wave_{lst['dir']}_{name}",
            "components": [{"type": "Destroy", "destroyTime": 0.2}],
            "children": children}


def _inline(o):
    if isinstance(o, dict):
        if not o:
            return "{}"
        return "{ " + ", ".join(json.dumps(k) + ": " + _inline(v) for k, v in o.items()) + " }"
    if isinstance(o, list):
        return "[" + ", ".join(_inline(v) for v in o) + "]"
    return json.dumps(o, ensure_ascii=False)


def dump(o, indent=0, width=132, prefix=0):
    """JSON with every value that fits on one line kept on one line."""
    pad = "  " * indent
    s = _inline(o)
    if len(pad) + prefix + len(s) <= width or not isinstance(o, (dict, list)) or not o:
        return s
    inner = "  " * (indent + 1)
    if isinstance(o, list):
        return "[\n" + ",\n".join(inner + dump(v, indent + 1, width) for v in o) + "\n" + pad + "]"
    parts = [inner + json.dumps(k) + ": " + dump(v, indent + 1, width, len(json.dumps(k)) + 2) for k, v in o.items()]
    return "{\n" + ",\n".join(parts) + "\n" + pad + "}"


def json_text(o):
    return dump(o) + "\n"


def write_all(files, stale):
    """Writes {path: text} so that either every file is replaced or none is:
    each goes to a temporary file in its own folder first, and only when all
    are written are they renamed over their targets (a rename within a folder
    is atomic). Files whose text is unchanged are left alone; `stale` files are
    removed last. Gives the number of files changed."""
    changed = {}
    for path, text in files.items():
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    continue
        except OSError:  # missing, or its folder is not one: written below, or reported there
            pass
        changed[path] = text
    temps = {}
    try:
        for path, text in changed.items():
            folder = os.path.dirname(path)
            os.makedirs(folder, exist_ok=True)
            fd, temp = tempfile.mkstemp(prefix="." + os.path.basename(path) + ".", suffix=".tmp", dir=folder)
            temps[path] = temp
            with os.fdopen(fd, "w", encoding="utf-8") as f:
                f.write(text)
                f.flush()
                os.fsync(f.fileno())
    except OSError as e:
        for temp in temps.values():
            try:
                os.remove(temp)
            except OSError:
                pass
        raise SystemExit(f"cannot write {e.filename or path}: {e.strerror}; nothing was changed")
    for path, temp in temps.items():
        os.replace(temp, path)
    for path in stale:
        os.remove(path)
    return len(changed) + len(stale)


# ---------------------------------------------------------------------------
# Pacing: how long each band takes for a player who flies the free lanes,
# catches every ammunition pickup and spends it on a hazard (+10 instead of
# the +1 it would give passing the score area), and is hit by one hazard in
# twenty (no score for those).
STAGES = [  # band end, list, preset interval, direction, limit
    (200, "StarVariants", 3.0, -1, "minTime"),
    (400, "MetalVariants", 1.2, +1, "minMetalTime"),
    (600, "FuguVariants", 3.0, -1, "minTime"),
    (800, "KusVariedls", 3.0, -1, "minMetalTime"),
    (1000, "MetalVariants", 1.2, +1, "minMetalTime"),
    (1200, "anglerVaredls", 3.0, -1, "minMetalTime"),
    (1400, "FishSpeedVaredls", 1.2, +1, "minMetalTime"),
    (1600, "PiratEnemyVaredls", 3.0, -1, "minMetalTime"),
    (1800, "SharkVaredls", 1.2, +1, "minMetalTime"),
    (2000, "MetalVariants", 3.0, -1, "minTime"),
]


def wave_score(wave):
    hazards = sum(is_hazard(ch) for _, col in wave for ch in col)
    ammo = sum(ch == "a" for _, col in wave for ch in col)
    shot = min(ammo, hazards)
    return 0.95 * (hazards - shot) + 10 * shot


def pacing():
    lines = []
    score, t = 0.0, 0.0
    for end, name, start, direction, limit in STAGES:
        waves = LISTS[name]["waves"].values()
        per_wave = sum(wave_score(w) for w in waves) / len(waves)
        interval, t0, spawns = start, t, 0
        lim = DIRECTOR[limit]
        while score < end:
            score += per_wave
            t += interval
            spawns += 1
            if (direction < 0 and interval > lim) or (direction > 0 and interval < lim):
                interval += direction * DIRECTOR["decreaseTime"]
        lines.append(f"  to {end:4d}: {name:18s} {per_wave:5.1f} points a wave, {spawns:3d} waves, "
                     f"{t - t0:5.0f} s (run time {t / 60:4.1f} min)")
    return lines


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if "--assets" in argv:
        i = argv.index("--assets")
        if i + 1 >= len(argv):
            print("--assets needs a folder")
            return 2
        use_assets(argv[i + 1])
    problems = []
    for name, lst in LISTS.items():
        if len(lst["waves"]) < 3:
            problems.append(f"{name}: fewer than three waves")
        for wname, wave in lst["waves"].items():
            problems += [f"{name}/{p}" for p in check_wave(wname, wave, lst["speed"])]
        problems += [f"{name}: {p}" for p in check_followers(lst)]
        if "late" in lst:
            late = dict(lst, interval=lst["late"][0], speed=lst["late"][1])
            problems += [f"{name} (late): {p}" for p in check_followers(late)]
    print("pacing (a steady player):")
    print("\n".join(pacing()))
    if problems:
        print("layout problems:")
        print("\n".join("  " + p for p in problems))
        return 1
    if "--check" in argv:
        return 0

    # Everything the writing needs, found before anything is written.
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    spawner = next((c for o in scene["objects"] if o.get("name") == "Spawner"
                    for c in o.get("components", []) if c.get("type") == "Spawner"), None)
    if spawner is None:
        print(f"{SCENE}: no Spawner object with a Spawner component; nothing written")
        return 1
    files, lists, stale = {}, {}, []
    for name, lst in LISTS.items():
        pool = list(MINE_POOL)
        folder = os.path.join(TEMPLATES, "waves", lst["dir"])
        paths = []
        for wname, wave in lst["waves"].items():
            files[os.path.join(folder, wname + ".json")] = json_text(wave_object(name, lst, wname, wave, pool))
            paths.append(f"waves/{lst['dir']}/{wname}")
        lists[name] = paths
        if os.path.isdir(folder):
            stale += [os.path.join(folder, old) for old in sorted(os.listdir(folder))
                      if old.endswith(".json") and os.path.join(folder, old) not in files]
    missing = sorted({gear for text in files.values() for gear in placed_templates(text)
                      if not os.path.isfile(os.path.join(TEMPLATES, gear + ".json"))})
    if missing:
        print("waves place templates that do not exist; nothing written:")
        print("\n".join(f"  templates/{m}.json" for m in missing))
        return 1
    for key, value in DIRECTOR.items():
        spawner[key] = value
    spawner.update(lists)
    files[SCENE] = json_text(scene)

    changed = write_all(files, stale)
    print(f"{sum(len(v) for v in lists.values())} waves in {len(lists)} lists; {changed} files changed")
    return 0


def placed_templates(text):
    """The templates a written wave places."""
    return [comp[cell["field"]] for child in json.loads(text)["children"] for comp in child["components"]
            for cell in CELLS.values() if cell["component"] == comp["type"] and cell["field"] in comp]


if __name__ == "__main__":
    sys.exit(main())
