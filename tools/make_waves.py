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
import heapq
import json
import os
import sys
import tempfile


ROOT = TEMPLATES = SCENE = None


def assets_option(argv, use):
    """Hands the folder of `--assets DIR` to `use`, if the option is given;
    False, with a message, when it names no folder."""
    if "--assets" not in argv:
        return True
    i = argv.index("--assets")
    if i + 1 >= len(argv):
        print("--assets needs a folder")
        return False
    use(argv[i + 1])
    return True


def check_and_assets_options(argv, use):
    """For a tool that takes only --check and --assets DIR: reads --assets as assets_option does
    and refuses anything else; False, with a message, when the arguments cannot be used."""
    if not assets_option(argv, use):
        return False
    unknown = [a for k, a in enumerate(argv) if a not in ("--check", "--assets")
               and not (k > 0 and argv[k - 1] == "--assets")]
    if unknown:
        print(f"unknown argument {unknown[0]!r}; use --check and --assets DIR")
        return False
    return True


def use_assets(root):
    global ROOT, TEMPLATES, SCENE
    ROOT = os.path.abspath(root)
    TEMPLATES = os.path.join(ROOT, "templates")
    SCENE = os.path.join(ROOT, "scenes", "Game.json")


use_assets(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))

LANES = [3.0, 1.5, 0.0, -1.5, -3.0]  # the column string's characters, top first
LANE_STEP_TIME = 1.5 / 18.0          # Player.speed 18, Yincerement 1.5
REACTION = 0.2                       # seconds a press needs on top of the step itself
SUBMARINE_LENGTH = 1.3               # the submarine's collider along the lanes
SLOWEST_SCROLL = 7.0                 # the slow preset: a charge gains the most against it

# Level director values (kept equal to the Spawner in Game.json).
DIRECTOR = dict(startTimeBtwSpawn=3.0, decreaseTime=0.1, minTime=1.3, minMetalTime=2.0, minFinalTime=0.65)

# Every character a layout may use. To add a hazard or a pickup, add one row
# here and use its character in the layouts; nothing else changes:
#   kind       the name of the wave's child (numbered: Mine1, Mine2...)
#   component  the spawn-point behaviour on that child, and the field that
#   field      holds the template it spawns
#   template   that template (a path under templates/); None: the list's mine pool
#   scroll     hazards only: the mover it scrolls with (its director slot, so
#              hazards of one scroll keep their spacing; different ones slide
#              against each other); None marks a pickup, which blocks no lane
# and, for hazards, what makes one more than a point in its lane (all optional):
#   length     its body along the lane (default 0.8)
#   reach      how far in front of its body it hurts: a bite's lunge
#   shot       a shooter: `area` is how far in front its shooting area reaches
#              (its lane is unsafe over all of it, since entering it fires), and
#              `speed` how fast its shot flies, which must outrun the scroll, or
#              shots would linger in the lane after the shooter
#   charge     a charger: while the submarine is within `area` in front of it,
#              it swims `boost` faster, so it arrives early by up to
#              area * boost / (scroll + boost)
#   lanes      the lanes it takes, as steps below its own (0: its own lane); a
#              lane hopper dips to the lane below and comes back, so (0, 1), and
#              may not be placed where that lane would be off the field
BITE = 1.5
SHOOTING = dict(area=8.5, speed=13.0)       # the puffer's spine and the pirate's shell
WHALE_SHOOTING = dict(area=8.5, speed=12.0)  # its slowest shot, the orb
CHARGE = dict(area=5.1, boost=5.0)
CELLS = {
    # a mine from the list's own pool, and the first stage's mine
    "M": dict(kind="Mine", component="Point", field="gear", template=None, scroll="metal"),
    "0": dict(kind="Mine", component="Point", field="gear", template="hazards/mine_00", scroll="gren"),
    "F": dict(kind="FastFish", component="Point", field="gear", template="hazards/fast_fish", scroll="fish5",
              length=1.4),
    "P": dict(kind="Puffer", component="Point", field="gear", template="hazards/drifting_puffer", scroll="fish1"),
    "U": dict(kind="UpDownPuffer", component="Point", field="gear", template="hazards/updown_puffer", scroll="fish"),
    "G": dict(kind="ShootingPuffer", component="Point", field="gear", template="hazards/shooting_puffer",
              scroll="fish2", shot=SHOOTING),
    "B": dict(kind="BitingFish", component="Point", field="gear", template="hazards/biting_fish", scroll="fish3",
              reach=BITE),
    "A": dict(kind="Angler", component="Point", field="gear", template="hazards/angler", scroll="fish4",
              length=1.0, reach=BITE),
    "J": dict(kind="HopperPirate", component="Point", field="gear", template="hazards/pirate_hopper",
              scroll="pirat1", length=1.4, charge=CHARGE, lanes=(0, 1)),
    "R": dict(kind="GunnerPirate", component="Point", field="gear", template="hazards/pirate_gunner",
              scroll="pirat2", length=1.5, shot=SHOOTING),
    "S": dict(kind="Shark", component="Point", field="gear", template="hazards/shark", scroll="shark1",
              length=2.0, reach=BITE),
    "T": dict(kind="Hammerhead", component="Point", field="gear", template="hazards/hammerhead", scroll="shark2",
              length=1.8, charge=CHARGE, lanes=(0, 1)),
    "W": dict(kind="WhaleShark", component="Point", field="gear", template="hazards/whale_shark", scroll="shark3",
              length=2.4, shot=WHALE_SHOOTING),
    "c": dict(kind="Coin", component="Point", field="gear", template="pickups/coin", scroll=None),
    "a": dict(kind="Ammo", component="PointBullet", field="BulletAmmo", template="pickups/ammo", scroll=None),
    "h": dict(kind="Kit", component="Point", field="gear", template="pickups/repair_kit", scroll=None),
}
MINE_POOL = [f"hazards/mine_{i:02d}" for i in range(1, 17)]  # the "M" mines, taken in turn per list

# The director's template slots (its field, the mover field it resolves from
# it, that mover's type on the template's root, the template). The tool writes
# them, so the Spawner has one writer; a hazard's `scroll` names its slot's mover.
SLOTS = ([("chil", "gren", "Gren", "hazards/mine_00")] +
         [(f"chil{i}", f"gren{i}", "Gren", f"hazards/mine_{i:02d}") for i in range(1, 17)] + [
    ("bullet", "bulletscript", "BulletScript", "pickups/ammo"),
    ("fugu", "fish", "Fugu_Up_down", "hazards/updown_puffer"),
    ("fugu1", "fish1", "Fugu_Move", "hazards/drifting_puffer"),
    ("fugu2", "fish2", "EnemyFugu", "hazards/shooting_puffer"),
    ("kus", "fish3", "Fish_kus", "hazards/biting_fish"),
    ("udilshik", "fish4", "Angler_skript", "hazards/angler"),
    ("fastfish", "fish5", "Fish_speed", "hazards/fast_fish"),
    ("enemy1", "pirat1", "Speed_Pirate", "hazards/pirate_hopper"),
    ("enemy2", "pirat2", "PirateShoot", "hazards/pirate_gunner"),
    ("fishenemy1", "shark1", "Shark_Defold", "hazards/shark"),
    ("fishenemy2", "shark2", "Hammerhead_speed", "hazards/hammerhead"),
    ("fishenemy3", "shark3", "Shoot_Whale_Shark", "hazards/whale_shark"),
    ("hp", "healthhp", "Health_skript", "pickups/repair_kit"),
    ("coin", "money", "Money_Skript", "pickups/coin"),
])


def is_hazard(ch):
    return ch in CELLS and CELLS[ch]["scroll"] is not None


def is_pickup(ch):
    return ch in CELLS and CELLS[ch]["scroll"] is None


# The child behaviours whose areas a row's numbers stand for: the checker
# measures them on the template, so art that reaches further than its row says
# is caught before a wave of it is written.
AREAS = {
    "reach": {"Attack", "Attack_Angler", "shark_attack"},
    "shot": {"HoTtriggeer", "TriggerShootPorat", "Trigger_Shoot_whale_shark"},
    "charge": {"TriggerAttack", "Trigger_Hammerhead_shark"},
}
SHOOTERS = {"EnemyFugu", "PirateShoot", "Shoot_Whale_Shark"}  # their `bullet` field names the shots


def ahead_of(cell):
    """How far in front of its body a hazard can hurt, world units."""
    ahead = cell.get("reach", 0.0)
    if "shot" in cell:
        ahead = max(ahead, cell["shot"]["area"])
    if "charge" in cell:
        c = cell["charge"]
        ahead = max(ahead, c["area"] * c["boost"] / (SLOWEST_SCROLL + c["boost"]))
    return ahead


# ---------------------------------------------------------------------------
# The lists. `interval` is the shortest time between two waves in the stages
# that use the list and `speed` the fastest scroll there (both follow from the
# stage presets and the director values above), `slowest` the slowest where
# the stage slows its hazards down (slow waves come closer together); in lists
# whose waves scroll at different speeds, a wave may also arrive up to `skew`
# seconds sooner after the one before it than the interval says (a slow fish,
# then fast mines). `together` names scrolls that the stage keeps at one speed,
# so waves mixing them are checked as one speed.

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

# Third stage (401-600): puffers. The stage speeds all three kinds up
# together, so they keep their spacing; the shooting ones hold a lane each.
LISTS["FuguVariants"] = dict(dir="fugu", interval=1.2, speed=8.8, together=[{"fish", "fish1", "fish2"}], waves={
    "bobbing_pair": [(0, ".U.U."), (0.5, "..c.."), (1.5, "..c..")],
    "gunner_high": [(0, "G...."), (1, "..U.."), (1.5, "...c."), (2.5, "...c.")],
    "gunner_low": [(0, "....G"), (1, ".U..."), (1.5, "..a..")],
    "bob_wall": [(0, "UU.UU"), (1, "..c.."), (2, "..c..")],
    "crossfire": [(0, "G...G"), (2, ".U.U."), (2.5, "..c..")],
    "drift_and_shoot": [(0, "P...P"), (0.5, ".a..."), (5, "..G..")],
    "cage": [(0, ".U.P."), (3, ".P.U."), (1.5, "..h..")],
})

# Fifth stage (601-800): biting fish, whose lunge reaches ahead of them; a
# few fast fish mixed in, always leaving one lane clear.
LISTS["KusVariedls"] = dict(dir="kus", interval=2.0, speed=10.7, skew=0.7, waves={
    "biter_pair": [(0, ".B.B."), (0.5, "..c.."), (1.5, "..c..")],
    "biter_wall_low": [(0, "BBB.B"), (1, "...c."), (2, "...c.")],
    "biter_wall_high": [(0, "B.BBB"), (1, ".c..."), (2, ".a...")],
    "biter_stairs": [(0, "B...."), (2, ".B..."), (4, "..B.."), (4.5, "....c")],
    "biter_school": [(0, "..BBB"), (7, "BB..."), (7.5, "....c")],
    "biters_and_fish": [(0, "B...B"), (3, ".F.F."), (3.5, "..h..")],
})

# Seventh stage (1001-1200), in the dark: anglers in plain shapes that read
# at a glance by their lures, and a few mines.
LISTS["anglerVaredls"] = dict(dir="angler", interval=2.0, speed=10.7, skew=0.7, waves={
    "angler_trio": [(0, "A.A.A"), (0.5, ".c.c.")],
    "angler_gate": [(0, "AA.AA"), (1, "..c.."), (2, "..a..")],
    "angler_low": [(0, "..A.A"), (2, "A...."), (2.5, ".c...")],
    "angler_step": [(0, "AAA.."), (7, "...AA"), (7.5, "c....")],
    "anglers_and_mines": [(0, "M...M"), (3, ".A.A."), (3.5, "..h..")],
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

# Ninth stage (1401-1600): pirates. Hoppers dip a lane and come back, gunners
# hold their lane under fire from far ahead; both scroll as one in this stage.
LISTS["PiratEnemyVaredls"] = dict(dir="pirate", interval=2.0, speed=7.0, slowest=6.0,
                                  together=[{"pirat1", "pirat2"}], waves={
    "hopper_pair": [(0, "J..J."), (0.5, "..c..")],
    "gunner_pair": [(0, "R...R"), (0.5, "..c.."), (1.5, "..c..")],
    "gunner_high": [(0, ".R..."), (1, "...J."), (1.5, "c...."), (2.5, "c....")],
    "boarding": [(0, "..J.."), (4, "R...."), (4.5, "....a")],
    "hopper_screen": [(0, ".J..."), (0.5, "....c"), (6, "J...."), (6.5, "...c.")],
    "gunner_and_hopper": [(0, "...JR"), (4, ".c..."), (5, ".c...")],
    "broadside": [(0, "R...R"), (3, "..R.."), (3.5, ".c.c.")],
    "two_lines": [(0, "J...."), (0.5, "..a.."), (1.5, ".R.R.")],
    "gauntlet": [(0, "J...R"), (4, "..R.."), (6.5, "c....")],
})

# Tenth stage (1601-1800): sharks, at the stage's quickest pace, so short
# waves; the three kinds speed up together. Most waves close four lanes (a
# hammerhead's dip takes two, a whale shark's shooting line closes its lane
# well before it), the rest three, and the gap moves from wave to wave, up to
# three lanes, so the way through must be read and taken at once; a coin
# marks it. Whale sharks keep to the bottom lane, where their line never
# closes a gap the wave before could leave.
LISTS["SharkVaredls"] = dict(dir="shark", interval=1.2, speed=7.9, slowest=7.0,
                             together=[{"shark1", "shark2", "shark3"}], waves={
    # gap at the top
    "wall_gap_top": [(0, ".SSSS"), (0.5, "c....")],
    "zigzag_gap_top": [(0, ".S.S."), (0.4, "..S.S"), (0.9, "c....")],
    "pairs_gap_top": [(0, ".SS.."), (0.4, "...SS"), (0.9, "c....")],
    "stagger_gap_top": [(0, ".S..S"), (0.4, "..SS."), (0.9, "c....")],
    # gap in the high lane
    "wall_gap_high": [(0, "S.SSS"), (0.5, ".c...")],
    "hammer_squeeze_high": [(0, "S.T.S"), (0.5, ".c...")],
    "whale_line_gap_high": [(0, "....W"), (1, "S.SS."), (1.5, ".c...")],
    "zigzag_gap_high": [(0, "S.S.S"), (0.4, "...S."), (0.9, ".c...")],
    "whale_hammer_high": [(0, "S.T.W"), (0.5, ".c...")],
    "hammer_and_pair": [(0, "S..TS"), (0.5, "..c..")],
    # gap in the middle
    "wall_gap_mid": [(0, "SS.SS"), (0.5, "..c..")],
    "hammer_pincer": [(0, "T..T."), (0.5, "..c..")],
    "whale_line_gap_mid": [(0, "....W"), (1, "SS.S."), (1.5, "..c..")],
    "zigzag_gap_mid": [(0, "S..S."), (0.4, ".S..S"), (0.9, "..c..")],
    "whale_and_hammer": [(0, "....W"), (1, "T..S."), (1.5, "..c..")],
    "hammer_and_whale": [(0, "T...W"), (0.5, "..c..")],
    # gap in the low lane
    "wall_gap_low": [(0, "SSS.S"), (0.5, "...c.")],
    "zigzag_gap_low": [(0, "S.S.."), (0.4, ".S..S"), (0.9, "...c.")],
    "pairs_gap_low": [(0, "SS..."), (0.4, "..S.S"), (0.9, "...c.")],
    "stagger_gap_low": [(0, "S...S"), (0.4, ".SS.."), (0.9, "...c.")],
})

# The boss fight (2001-2430): supplies for the fight. Cartridges in most waves,
# spread over the columns (a column gives one pickup: the submarine is in one
# lane), coins, a repair kit in one wave of ten (the fight is long, and a kit
# every few waves would undo every bite); one lone mine in an outer lane at
# most, so the lanes stay free for dodging the boss's bites and shots.
LISTS["VaredlsNingth"] = dict(dir="boss", interval=3.0, speed=10.7, skew=0.7, waves={
    "supply_high": [(0, ".a..."), (1, "..c.."), (2, "a...."), (3, "..a..")],
    "supply_low": [(0, "...a."), (1, "..c.."), (2, "....a"), (3, "..a..")],
    "supply_spread": [(0, "a...a"), (1.5, ".a.a."), (3, "..c..")],
    "supply_steps": [(0, "..a.."), (1, ".a..."), (2, "..a.."), (3, "...a.")],
    "supply_outer": [(0, "a...."), (1.5, "....a"), (3, "..c..")],
    "coin_arc": [(0, "c...."), (1, ".a..."), (2, "..c.."), (3, "...a."), (4, "....c")],
    "coin_dip": [(0, "....c"), (1, "...a."), (2, "..c.."), (3, ".a..."), (4, "c....")],
    "coin_pair": [(0, ".c.c."), (1.5, "..a.."), (3, "a...a")],
    "repair": [(0, "..h.."), (1, ".c.c."), (2, "..a..")],
    "lone_mine": [(0, "0...."), (0.5, "..a.."), (1.5, "...a."), (2.5, ".c...")],
})

# After the boss (>2430): everything but the mine pool is reset to one speed
# and sped up together; two lanes always free.
LISTS["FinalVaribls"] = dict(dir="final", interval=0.6, speed=11.8, together=[
    {"gren", "fish", "fish1", "fish2", "fish3", "fish4", "fish5", "pirat1", "pirat2", "shark1", "shark2", "shark3"}],
    waves={
    "mines_high": [(0, "00..."), (0.5, "...c.")],
    "mines_low": [(0, "...00"), (0.5, ".c...")],
    "fish_mid": [(0, ".F.F."), (0.5, "..a..")],
    "puffers_outer": [(0, "P...P"), (0.5, "..c..")],
    "mixed_pair": [(0, "0.P.."), (0.5, "...h.")],
    "fish_mine": [(0, "..F.0"), (0.5, "c....")],
    "biters_high": [(0, "BA..."), (0.5, "...c.")],
    "sharks_outer": [(0, "S...S"), (0.5, "..c..")],
    "gunner_low": [(0, "....R"), (0.5, ".c...")],
    "hopper_top": [(0, "J...."), (0.5, "...a.")],
    "whale_top": [(0, "W...."), (0.5, "..c..")],
    "bob_and_hammer": [(0, "...T."), (0.5, "U....")],
})


# ---------------------------------------------------------------------------
def hazard_columns(wave):
    """Each hazard of the wave as (dx, the lanes it takes, its cell), and the
    placements that would take a lane off the field."""
    out, problems = [], []
    for dx, col in wave:
        assert len(col) == 5, f"column {col!r} has not five lanes"
        for lane, ch in enumerate(col):
            assert ch in CELLS or ch == ".", f"unknown character {ch!r} (not in CELLS)"
            if not is_hazard(ch):
                continue
            cell = CELLS[ch]
            taken = {lane + step for step in cell.get("lanes", (0,))}
            if any(l < 0 or l >= len(LANES) for l in taken):
                problems.append(f"the {cell['kind']} at dx {dx} would leave the lanes (it takes {len(taken)})")
            out.append((dx, {l for l in taken if 0 <= l < len(LANES)}, cell))
    return out, problems


def blocks_of(wave, shift=0.0):
    """Where each hazard makes its lanes unsafe, as (lanes, from, to, dx) in
    world units of scroll: from the front of its reach to its tail, widened by
    the submarine's own length."""
    out = []
    for dx, lanes, cell in hazard_columns(wave)[0]:
        half = (SUBMARINE_LENGTH + cell.get("length", 0.8)) / 2
        out.append((lanes, dx + shift - ahead_of(cell) - half, dx + shift + half, dx + shift))
    return out


def speed_group(scroll, together):
    for group in together:
        if scroll in group:
            return frozenset(group)
    return scroll


def kinds(wave, together=()):
    """The scroll speeds a wave mixes (scrolls that the stage moves as one count once)."""
    return {speed_group(CELLS[ch]["scroll"], together) for _, col in wave for ch in col if is_hazard(ch)}


def step_time(shift):
    return REACTION + LANE_STEP_TIME * shift


def _free(intervals):
    """The stretches between the given (from, to) intervals, from -inf to inf."""
    out, at = [], float("-inf")
    for lo, hi in sorted(intervals):
        if lo > at:
            out.append((at, lo))
        at = max(at, hi)
    out.append((at, float("inf")))
    return out


def way_through(blocks, speed):
    """True when the submarine can fly through these blocks, all scrolling at
    one speed. It waits in a lane while that lane is free, and steps from lane
    a to lane b when every lane from a to b stays free for the whole step (the
    press and the glide); the search keeps, for each free stretch of each lane,
    the soonest moment the submarine can be in it. Without a way through, it
    gives the dx of the hazard that closes the last stretch reached."""
    if not blocks:
        return True, None
    lanes = range(len(LANES))
    free = {l: _free([(lo, hi) for ls, lo, hi, _ in blocks if l in ls]) for l in lanes}
    span_free = {}
    soonest = {(l, 0): float("-inf") for l in lanes}
    heap = [(float("-inf"), l, 0) for l in lanes]
    heapq.heapify(heap)
    reached_to = float("-inf")
    while heap:
        at, a, i = heapq.heappop(heap)
        if at > soonest[(a, i)]:
            continue
        lo_i, hi_i = free[a][i]
        if hi_i == float("inf"):
            return True, None
        reached_to = max(reached_to, hi_i)
        for b in lanes:
            if b == a:
                continue
            span = (min(a, b), max(a, b))
            if span not in span_free:
                span_free[span] = _free([(lo, hi) for ls, lo, hi, _ in blocks
                                         if any(span[0] <= l <= span[1] for l in ls)])
            need = step_time(abs(a - b)) * speed
            for lo_k, hi_k in span_free[span]:
                if lo_k < lo_i or hi_k > hi_i:
                    continue  # not within this stretch of lane a
                start = max(at, lo_k)
                if start + need > hi_k:
                    continue
                arrive = start + need
                j = next(n for n, (lo, hi) in enumerate(free[b]) if lo <= arrive <= hi)
                if arrive < soonest.get((b, j), float("inf")):
                    soonest[(b, j)] = arrive
                    heapq.heappush(heap, (arrive, b, j))
    closing = [dx for _, lo, _, dx in blocks if lo >= reached_to - 1e-9]
    return False, min(closing) if closing else blocks[-1][3]


def check_wave(name, wave, speed, together=()):
    problems = []
    cols, placement = hazard_columns(wave)
    problems += [f"{name}: {p}" for p in placement]
    by_dx = {}
    for dx, lanes, _ in cols:
        by_dx.setdefault(dx, set()).update(lanes)
    for dx in sorted(by_dx):
        if len(by_dx[dx]) >= len(LANES):
            problems.append(f"{name}: a wall of five at dx {dx}")
    for _, _, cell in cols:
        if "shot" in cell and cell["shot"]["speed"] <= speed:
            problems.append(f"{name}: the {cell['kind']}'s shots ({cell['shot']['speed']}) do not outrun "
                            f"the scroll ({speed})")
    blocks = blocks_of(wave)
    for dx, col in wave:
        for lane, ch in enumerate(col):
            if is_pickup(ch) and any(lane in lanes and lo - 1.0 < dx < hi + 1.0 - SUBMARINE_LENGTH
                                     for lanes, lo, hi, _ in blocks):
                problems.append(f"{name}: the pickup at dx {dx} sits in a hazard's lane or reach")
    if problems:
        return problems
    if len(kinds(wave, together)) > 1:
        blocked = set().union(set(), *(lanes for lanes, _, _, _ in blocks))
        if len(blocked) >= len(LANES):
            problems.append(f"{name}: mixes scroll speeds but leaves no lane free over its length")
        return problems
    ok, at = way_through(blocks, speed)
    if not ok:
        problems.append(f"{name}: no way through at dx {at}")
    return problems


def check_followers(lst):
    """Any wave can follow any other at the list's tightest spacing (in lists
    that mix speeds, the second may also arrive `skew` seconds early)."""
    problems = []
    waves = lst["waves"]
    for speed in sorted({lst["speed"], lst.get("slowest", lst["speed"])}):
        offset = (lst["interval"] - lst.get("skew", 0.0)) * speed
        for a, wa in waves.items():
            for b, wb in waves.items():
                ok, at = way_through(blocks_of(wa) + blocks_of(wb, offset), speed)
                if not ok:
                    problems.append(f"{a} then {b}: no way through at dx {at:.1f} (at {speed})")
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
                # mkstemp makes the file private; an asset is as readable as any other file here.
                umask = os.umask(0)
                os.umask(umask)
                os.fchmod(f.fileno(), 0o666 & ~umask)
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
    if not assets_option(argv, use_assets):
        return 2
    problems = []
    for name, lst in LISTS.items():
        if len(lst["waves"]) < 3:
            problems.append(f"{name}: fewer than three waves")
        for wname, wave in lst["waves"].items():
            problems += [f"{name}/{p}" for p in check_wave(wname, wave, lst["speed"], lst.get("together", ()))]
        problems += [f"{name}: {p}" for p in check_followers(lst)]
        if "late" in lst:
            late = dict(lst, interval=lst["late"][0], speed=lst["late"][1])
            problems += [f"{name} (late): {p}" for p in check_followers(late)]
    problems += check_slots() + check_rows_against_templates()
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
    spawner.update({slot: template for slot, _, _, template in SLOTS})
    spawner.update(lists)
    files[SCENE] = json_text(scene)

    changed = write_all(files, stale)
    print(f"{sum(len(v) for v in lists.values())} waves in {len(lists)} lists; {changed} files changed")
    return 0


def check_slots():
    """Each slot's template exists and carries, on its root, the mover the
    director resolves from it (another kind would leave its speed untuned);
    each hazard a wave places with a slot's scroll is that slot's template."""
    problems = []
    for slot, mover, kind, template in SLOTS:
        path = os.path.join(TEMPLATES, template + ".json")
        try:
            with open(path, encoding="utf-8") as f:
                root = json.load(f)
        except OSError:
            problems.append(f"{slot}: templates/{template}.json does not exist")
            continue
        except ValueError as e:
            problems.append(f"{slot}: templates/{template}.json is not JSON ({e})")
            continue
        types = [c.get("type") for c in root.get("components", []) if isinstance(c, dict)]
        if kind not in types:
            problems.append(f"{slot}: templates/{template}.json has no {kind} on its root (the {mover} slot)")
    by_mover = {mover: template for _, mover, _, template in SLOTS}
    for ch, cell in CELLS.items():
        if is_hazard(ch) and cell["scroll"] in by_mover and cell["template"] != by_mover[cell["scroll"]]:
            problems.append(f"CELLS {ch!r}: scrolls as {cell['scroll']} but places {cell['template']}, "
                            f"not that slot's {by_mover[cell['scroll']]}")
    return problems


def _extent(collider, at=0.0):
    """The x span of a collider's shape, offset by its object's x."""
    ox = at + collider.get("offset", [0, 0])[0]
    shape = collider.get("shape")
    if shape == "box":
        half = collider.get("size", [1, 1])[0] / 2
        return ox - half, ox + half
    if shape == "circle":
        r = collider.get("radius", 0.5)
        return ox - r, ox + r
    if shape == "polygon":
        xs = [ox + p[0] for p in collider.get("points", [[0, 0]])]
        return min(xs), max(xs)
    return ox, ox


def _load_template(path):
    with open(os.path.join(TEMPLATES, path + ".json"), encoding="utf-8") as f:
        return json.load(f)


def check_rows_against_templates():
    """Each hazard row's numbers cover its template: the body no longer than
    `length`, its bite, shooting and charge areas reaching no further in front
    of the body than the row says, its shots no slower than `shot.speed`."""
    problems = []
    for ch, cell in CELLS.items():
        if not is_hazard(ch) or cell["template"] is None:
            continue
        name = f"CELLS {ch!r} ({cell['template']})"
        try:
            root = _load_template(cell["template"])
        except (OSError, ValueError) as e:
            problems.append(f"{name}: cannot read its template ({e})")
            continue
        body = [_extent(c) for c in root.get("components", [])
                if c.get("type") == "Collider" and c.get("layer") == "Hazards"]
        if not body:
            problems.append(f"{name}: its root has no body on the Hazards layer")
            continue
        nose, tail = min(lo for lo, _ in body), max(hi for _, hi in body)
        if tail - nose > cell.get("length", 0.8) + 0.05:
            problems.append(f"{name}: its body is {tail - nose:.2f} long, the row says {cell.get('length', 0.8)}")
        declared = {"reach": cell.get("reach", 0.0), "shot": cell.get("shot", {}).get("area", 0.0),
                    "charge": cell.get("charge", {}).get("area", 0.0)}
        for child in root.get("children", []):
            types = {c.get("type") for c in child.get("components", [])}
            for key, behaviours in AREAS.items():
                if not types & behaviours:
                    continue
                at = child.get("position", [0, 0])[0]
                front = min(_extent(c, at)[0] for c in child["components"] if c.get("type") == "Collider")
                if nose - front > declared[key] + 0.05:
                    problems.append(f"{name}: its {key} area reaches {nose - front:.2f} in front of it, "
                                    f"the row says {declared[key]}")
        for c in root.get("components", []):
            if c.get("type") not in SHOOTERS:
                continue
            shots = c.get("bullet") or []
            for shot in [shots] if isinstance(shots, str) else shots:
                try:
                    speeds = [b.get("speed", 0) for b in _load_template(shot).get("components", [])
                              if b.get("type") == "FuguBullet"]
                except (OSError, ValueError) as e:
                    problems.append(f"{name}: cannot read its shot {shot} ({e})")
                    continue
                if "shot" not in cell:
                    problems.append(f"{name}: it shoots but its row has no `shot`")
                elif speeds and min(speeds) < cell["shot"]["speed"]:
                    problems.append(f"{name}: its shot {shot} flies at {min(speeds)}, "
                                    f"the row counts on {cell['shot']['speed']}")
    return problems


def placed_templates(text):
    """The templates a written wave places."""
    return [comp[cell["field"]] for child in json.loads(text)["children"] for comp in child["components"]
            for cell in CELLS.values() if cell["component"] == comp["type"] and cell["field"] in comp]


if __name__ == "__main__":
    sys.exit(main())
