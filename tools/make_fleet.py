#!/usr/bin/env python3
"""Writes the run scene's nine submarine sets into assets/scenes/Game.json,
from the table in tools/fleet.py.

Each catalogue entry i gets its own set, all active in the file (the scene's
`MenegerSkin` switches them off at start and the selected one on a tenth of a
second later):
  Sub<i>                        the submarine: tag "Player", its Player, Gun
                                and Protect_Skill values from the table, its
                                sprite, hit box, muzzle, coin area, bubble
  Canvas/Controls/Set<i>        its Up, Down and Fire buttons
  Canvas/Controls/Skill<i>      its skill button with the ring (GameUi)
  Canvas/HUD/Hearts<i>          its hearts, as many as it can hold
  Canvas/HUD/Ammo<i>            its magazine indicator and cartridge count
and the scene gets one "Garage" object, first of all (its start runs before
any set's, so the sets are off before any of them starts): the selection
(`SceneActiveButton`, `SaveButton`), `MenegerSkin` pointing at the nine sets,
and the wallet (`Money`, `SaveCoint`, whose label is the bank line of the
game-over panel). The pause menu's and the game-over panel's Restart and Menu
bank the run's coins first (`FindObject`, then `SaveDataMoney`). Every audio
source gets the sound setting's `Audio`.

The shared pieces (score, coins, pause, game over, radar...) stay single and
everything else in the file is kept as it is. The table is checked before
anything is read or written; the scene is rewritten in one atomic replace,
under the lock that every writer of Game.json takes:

    python3 tools/make_fleet.py          # write
    python3 tools/make_fleet.py --check  # check the table and that Game.json is what it makes
    python3 tools/make_fleet.py --assets DIR   # work on another assets folder
"""
import contextlib
import fcntl
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fleet as fleet_table  # noqa: E402
from make_waves import check_and_assets_options, json_text, write_all  # noqa: E402

LOCK = "/tmp/hadal-game-json.lock"
ROOT = SCENE = SPRITES = None
ENTRIES = 9
HEARTS_MAX = 7    # what fits in the hearts' row before the coin counter
MAGAZINE_MAX = 5  # cartridges the indicator shows
LONGEST_HULL = 1.3  # the hit box the wave maker leaves room for between hazards
SPEEDS = (15.0, 30.0)  # lane speeds the wave maker's step timing holds for


def use_assets(root):
    global ROOT, SCENE, SPRITES
    ROOT = os.path.abspath(root)
    SCENE = os.path.join(ROOT, "scenes", "Game.json")
    SPRITES = os.path.join(ROOT, "sprites")


use_assets(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))


# ---------------------------------------------------------------------------
# The table's checks.
FIGURES = [  # figure, True when more is better
    ("hearts", True), ("speed", True), ("fire", False), ("magazine", True), ("bubble", True),
    ("skill_step", True),
]


def _viewbox(path):
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        return None, f"cannot read it ({e})"
    box = root.get("viewBox", "").replace(",", " ").split()
    if len(box) != 4:
        return None, "has no viewBox of four numbers"
    try:
        return [float(v) for v in box], None
    except ValueError:
        return None, f"has a viewBox that is not numbers ({root.get('viewBox')!r})"


def check_fleet(table):
    """Everything wrong with the table, one line each, naming the entry and
    the column; an empty list when it can be written."""
    problems = []
    if len(table) != ENTRIES:
        return [f"FLEET has {len(table)} entries; the garage has {ENTRIES}"]
    names = set()
    for i, s in enumerate(table):
        at = f"FLEET[{i}] ({s.name})"
        if s.index != i:
            problems.append(f"{at}: index is {s.index}, its place in the table is {i}")
        if not s.name or not s.name.strip():
            problems.append(f"{at}: name is empty")
        elif s.name in names:
            problems.append(f"{at}: name {s.name!r} is taken by an earlier entry")
        names.add(s.name)
        if s.sprite != f"player/sub_{i}.svg":
            problems.append(f"{at}: sprite is {s.sprite!r}, entry {i}'s picture is 'player/sub_{i}.svg'")
        w, h = s.size
        if not (0.5 <= w <= 2.0 and 0.4 <= h <= 1.2):
            problems.append(f"{at}: size {list(s.size)} is outside 0.5..2.0 x 0.4..1.2 world units")
        else:
            box, why = _viewbox(os.path.join(SPRITES, s.sprite))
            if why:
                problems.append(f"{at}: sprites/{s.sprite} {why}")
            elif abs(box[2] / box[3] - w / h) > 0.02 * (w / h):
                problems.append(f"{at}: sprites/{s.sprite} has a viewBox of {box[2]:g} x {box[3]:g}, "
                                f"not in the proportions of its size {w:g} x {h:g}")
        cw, ch = s.collider
        if cw > LONGEST_HULL + 1e-9 or cw <= 0:
            problems.append(f"{at}: collider is {cw:g} long; the waves leave room for at most {LONGEST_HULL}")
        if not 0 < ch <= 0.9:
            problems.append(f"{at}: collider is {ch:g} high; keep it within 0.9, inside one lane")
        if cw > w or ch > h:
            problems.append(f"{at}: collider {list(s.collider)} is larger than its picture {list(s.size)}")
        if not (isinstance(s.hearts, int) and 1 <= s.hearts <= HEARTS_MAX):
            problems.append(f"{at}: hearts {s.hearts!r}: from 1 to {HEARTS_MAX} (the row holds no more)")
        if not SPEEDS[0] <= s.speed <= SPEEDS[1]:
            problems.append(f"{at}: speed {s.speed:g} is outside {SPEEDS[0]:g}..{SPEEDS[1]:g} "
                            f"(the waves count on a lane step in about a tenth of a second)")
        if not 0.05 <= s.fire <= 1.0:
            problems.append(f"{at}: fire {s.fire:g}: from 0.05 to 1 second between shots")
        if not (isinstance(s.magazine, int) and 1 <= s.magazine <= MAGAZINE_MAX):
            problems.append(f"{at}: magazine {s.magazine!r}: from 1 to {MAGAZINE_MAX} "
                            f"(the indicator shows {MAGAZINE_MAX} cartridges)")
        if not 0.05 <= s.skill_step <= 0.5:
            problems.append(f"{at}: skill_step {s.skill_step:g}: from 0.05 to 0.5")
        elif not 1.0 <= s.bubble < s.recharge:
            problems.append(f"{at}: bubble {s.bubble:g} s: at least 1 and shorter than its "
                            f"{s.recharge:.1f} s recharge")
        if not isinstance(s.price, int) or s.price < 0:
            problems.append(f"{at}: price {s.price!r} is not a whole number of coins of 0 or more")
    if problems:
        return problems
    if table[0].price != 0:
        problems.append(f"FLEET[0] ({table[0].name}): price {table[0].price}: the starter is free")
    for before, s in zip(table, table[1:]):
        at = f"FLEET[{s.index}] ({s.name})"
        if s.price <= before.price:
            problems.append(f"{at}: price {s.price} is not above {before.name}'s {before.price}")
        better = [f for f, more in FIGURES if (getattr(s, f) > getattr(before, f)) == more
                  and getattr(s, f) != getattr(before, f)]
        worse = [f for f, more in FIGURES if (getattr(s, f) < getattr(before, f)) == more
                 and getattr(s, f) != getattr(before, f)]
        if not better:
            problems.append(f"{at}: better than {before.name} by no figure")
        if not worse:
            problems.append(f"{at}: better than {before.name} by every figure ({', '.join(better)}); "
                            f"give something away")
    return problems


# ---------------------------------------------------------------------------
# The pieces of one set.
def rect(anchor_min, anchor_max, pivot, position, size):
    return {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
            "anchoredPosition": position, "sizeDelta": size}


FULL = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def ref(path):
    return {"object": path}


def _r(x):
    return round(x, 3)


def submarine(s):
    me = f"Sub{s.index}"
    w, h = s.size
    bubble = max(1.9, _r(w + 0.3))
    rising = [((-0.55, -0.35), 0.16, "a"), ((-0.2, 0.3), 0.12, "b"), ((0.25, -0.4), 0.14, "c"),
              ((0.6, 0.15), 0.1, "a"), ((-0.75, 0.1), 0.11, "c"), ((0.1, 0.45), 0.09, "b")]
    return {
        "name": me, "tag": "Player", "position": [0, 0],
        "components": [
            {"type": "SpriteRenderer", "sprite": s.sprite, "size": [w, h], "sortingOrder": 10},
            {"type": "Collider", "shape": "box", "size": list(s.collider), "offset": list(s.offset)},
            {"type": "Rigidbody"},
            {"type": "Animator", "controller": "player/submarine"},
            {"type": "Player", "StarVariants": ["effects/bubbles", "effects/bubbles_small"],
             "HealthVariants": ["effects/hit_spark"], "Yincerement": 1.5, "speed": s.speed,
             "maxHeight": 2, "minHeight": -2, "health": s.hearts, "numOfHearts": s.hearts,
             "hearts": [ref(f"Canvas/HUD/Hearts{s.index}/Heart{k + 1}") for k in range(s.hearts)],
             "fullHeart": "ui/heart_full.svg", "emptyHeart": "ui/heart_empty.svg",
             "sm": ref("ScoreArea"), "cm": ref(f"{me}/CoinArea"), "Death": ref("Canvas/Death"),
             "AudioMenegerr": ref("AudioMenegerr"), "spawner": ref("Spawner")},
            {"type": "Gun", "FirePoint": ref(f"{me}/FirePoint"), "Bullet": "arsenal/bullet",
             "BulletPartical": "effects/muzzle", "startTime": s.fire, "currentAmmo": s.magazine,
             "fullAmmo": s.magazine, "ammoCount": ref(f"Canvas/HUD/Ammo{s.index}/Count")},
            {"type": "Player_Tag"},
            {"type": "Protect_Skill", "bubble": ref(f"{me}/Bubble"), "game": ref(f"Canvas/Controls/Skill{s.index}"),
             "boxTrigger": ref(f"{me}/BubbleArea"), "particaleffeckted": ref(f"{me}/RisingBubbles"),
             "point": 1, "Timer": s.bubble},
        ],
        "children": [
            {"name": "FirePoint", "position": [_r(w / 2 + 0.05), -0.08]},
            {"name": "CoinArea", "components": [
                {"type": "Collider", "shape": "box", "size": [max(1.6, w), 1.1], "layer": "Areas"},
                {"type": "MoneyMeneger", "moneyCount": ref("Canvas/HUD/Coins"), "coin": "effects/coin_sparkle"}]},
            {"name": "DragArea", "components": [{"type": "Canvas", "sortOrder": -1}], "children": [
                {"name": "Area", "components": [
                    rect([0, 0], [0, 1], [0, 0.5], [0, 0], [560, 0]),
                    {"type": "Image", "color": [1, 1, 1, 0]}, {"type": "TouchControl"}]}]},
            {"name": "Bubble", "position": [0.0, -0.05], "components": [
                {"type": "SpriteRenderer", "sprite": "player/bubble.svg", "size": [bubble, bubble],
                 "sortingOrder": 11, "color": [1, 1, 1, 0]},
                {"type": "Animator", "controller": "player/bubble"}, {"type": "transition", "index": 0}],
             "children": [{"name": "StrikePoint", "position": [0.86, 0]}]},
            {"name": "BubbleArea", "active": False, "position": [0.0, -0.05], "components": [
                {"type": "Collider", "shape": "circle", "radius": 0.88, "layer": "Areas"},
                {"type": "Protect", "damage": 1, "Boom": "effects/explosion",
                 "FirePoint": ref(f"{me}/Bubble/StrikePoint")}]},
            {"name": "RisingBubbles", "active": False, "children": [
                {"name": f"Bubble{k + 1}", "position": list(at), "components": [
                    {"type": "SpriteRenderer", "sprite": "player/bubble_small.svg", "size": [size, size],
                     "sortingOrder": 12, "color": [1, 1, 1, 0]},
                    {"type": "Animator", "controller": f"player/bubble_rise_{clip}"}]}
                for k, (at, size, clip) in enumerate(rising)]},
        ],
    }


def button(name, sprite, anchor, pivot, position, calls, keys, pads, size=(140, 140)):
    return {"name": name, "components": [
        rect(anchor, anchor, pivot, position, list(size)),
        {"type": "Image", "sprite": sprite},
        {"type": "Button", "onClick": calls, "keys": keys, "gamepadButtons": pads}]}


def controls(s):
    me = f"Sub{s.index}"
    return {"name": f"Set{s.index}", "components": [dict(FULL)], "children": [
        button("Up", "ui/button_up.svg", [0, 0], [0, 0], [48, 212], [{"object": me, "method": "ButtonUp"}],
               ["Up", "W"], ["DPadUp"]),
        button("Down", "ui/button_down.svg", [0, 0], [0, 0], [48, 48], [{"object": me, "method": "ButtonDown"}],
               ["Down", "S"], ["DPadDown"]),
        button("Fire", "ui/button_fire.svg", [1, 0], [1, 0], [-48, 48], [{"object": me, "method": "Shoot"}],
               ["Space"], ["A"]),
    ]}


def skill(s):
    me, at = f"Sub{s.index}", f"Canvas/Controls/Skill{s.index}"
    centred = lambda: rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])  # noqa: E731
    node = button(f"Skill{s.index}", "ui/button_skill.svg", [1, 0], [1, 0], [-220, 48],
                  [{"object": me, "method": "ActiveProtected"}, {"object": me, "method": "TimemerProtected"}],
                  ["E"], ["X"])
    node["components"].append(
        {"type": "GameUi", "FxHolder": ref(f"{at}/FxHolder"), "CircleImg": ref(f"{at}/Ring"),
         "txtProgress": ref(f"{at}/Count/Label"), "startTimeBtwSpawn": fleet_table.RING_START,
         "decreaseTime": s.skill_step, "minTime": s.ring_min_time, "skill": ref(me),
         "textobject": ref(f"{at}/Count"), "particaleffect": ref(f"{at}/FxHolder/Sparks")})
    node["children"] = [
        {"name": "Track", "components": [centred(), {"type": "Image", "sprite": "ui/meter_track.svg"}]},
        {"name": "Ring", "components": [centred(), {"type": "Image", "sprite": "ui/meter_ring.svg",
                                                    "fillMethod": "radial360", "fillOrigin": 2,
                                                    "fillClockwise": True}]},
        {"name": "FxHolder", "components": [centred()], "children": [
            {"name": "Sparks", "active": False,
             "components": [centred(), {"type": "Image", "sprite": "ui/meter_sparks.svg"}]},
            {"name": "Glow", "components": [rect([0.5, 1], [0.5, 1], [0.5, 0.5], [0, -6], [30, 30]),
                                            {"type": "Image", "sprite": "ui/meter_glow.svg"}]}]},
        {"name": "Count", "active": False, "components": [centred()], "children": [
            {"name": "Disc", "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [112, 112]),
                                            {"type": "Image", "sprite": "ui/meter_disc.svg"}]},
            {"name": "Label", "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [112, 70]),
                                             {"type": "Text", "text": "50", "fontSize": 50, "bold": True,
                                              "alignment": "middleCenter", "wrap": False,
                                              "color": [0.608, 0.906, 1, 1]}]}]},
    ]
    return node


HEART_ROW = 312  # px: the row's width, up to the coin counter


def hearts(s):
    n = s.hearts
    size = 56 if n <= 5 else int((HEART_ROW - 4 * (n - 1)) / n) // 2 * 2  # 6: 48, 7: 40
    gap = 8 if n <= 5 else 4
    return {"name": f"Hearts{s.index}",
            "components": [rect([0, 1], [0, 1], [0, 1], [48, -56 - (56 - size) // 2], [HEART_ROW, size])],
            "children": [{"name": f"Heart{k + 1}", "components": [
                rect([0, 1], [0, 1], [0, 1], [k * (size + gap), 0], [size, size]),
                {"type": "Image", "sprite": "ui/heart_full.svg", "preserveAspect": True}]} for k in range(n)]}


def magazine(s):
    at = f"Canvas/HUD/Ammo{s.index}/Magazine"
    return {"name": f"Ammo{s.index}", "components": [dict(FULL)], "children": [
        # the count stands beside the first cartridge a smaller magazine can show (they fill from the right)
        {"name": "Count", "components": [
            rect([1, 0], [1, 0], [1, 0], [-608 + 40 * (MAGAZINE_MAX - s.magazine), 83], [150, 70]),
            {"type": "Text", "text": f" / {s.magazine}", "fontSize": 44, "bold": True, "alignment": "middleRight",
             "color": [0.18, 0.77, 0.71, 1]}]},
        {"name": "Magazine", "components": [
            rect([1, 0], [1, 0], [1, 0], [-400, 83], [200, 70]),
            dict({"type": "SwitchImage"}, **{f"Bullet{k}": ref(f"{at}/Bullet{k}") for k in range(1, 6)},
                 EmptyFlash=ref(f"{at}/Empty"), flashTime=0.3)],
         "children": [{"name": f"Bullet{k + 1}", "components": [
             rect([0, 0], [0, 0], [0, 0], [8 + 40 * k, 0], [28, 70]),
             {"type": "Image", "sprite": "ui/cartridge.svg", "preserveAspect": True}]} for k in range(5)] + [
             {"name": "Empty", "active": False,
              "components": [dict(FULL), {"type": "Image", "sprite": "ui/magazine_empty.svg"}]}]},
    ]}


def garage():
    sets = {"Skin": "Sub{}", "ButtonMeneger": "Canvas/Controls/Set{}", "Health": "Canvas/HUD/Hearts{}",
            "Bullet": "Canvas/HUD/Ammo{}", "GameUI": "Canvas/Controls/Skill{}"}
    return {"name": "Garage", "components": [
        {"type": "SceneActiveButton"},
        {"type": "SaveButton"},
        dict({"type": "MenegerSkin"}, **{k: [ref(p.format(i)) for i in range(ENTRIES)] for k, p in sets.items()}),
        {"type": "Money"},
        {"type": "SaveCoint", "moneyCount": ref("Canvas/Death/Panel/Bank/Count")},
    ]}


def bank_line():
    """The wallet on the game-over panel, beside the best score."""
    return {"name": "Bank", "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [230, 50], [520, 70])],
            "children": [
                {"name": "Icon", "components": [rect([0, 0.5], [0, 0.5], [0, 0.5], [120, 0], [56, 56]),
                                                {"type": "Image", "sprite": "pickups/coin.svg",
                                                 "preserveAspect": True}]},
                {"name": "Count", "components": [rect([0, 0.5], [0, 0.5], [0, 0.5], [190, 0], [320, 70]),
                                                 {"type": "Text", "text": "0", "fontSize": 48, "bold": True,
                                                  "alignment": "middleLeft", "color": [1, 0.765, 0, 1]}]}]}


# ---------------------------------------------------------------------------
# Putting them into the scene.
SET_NAME = re.compile(r"^(Sub|Set|Skill|Hearts|Ammo)\d+$")
OLD_PIECES = {"Player", "Garage"}  # the single submarine the sets replace
OLD_CONTROLS = {"Up", "Down", "Fire", "Skill"}
OLD_HUD = {"Hearts", "AmmoCount", "Magazine"}
BANKING = [{"object": "Garage", "method": "FindObject"}, {"object": "Garage", "method": "SaveDataMoney"}]


def child(node, path):
    for name in path.split("/"):
        node = next((c for c in node.get("children", []) if c.get("name") == name), None)
        if node is None:
            return None
    return node


def component(node, kind):
    return next((c for c in node.get("components", []) if c.get("type") == kind), None)


def build_scene(scene, table):
    """The scene with the sets of `table` in place of whatever sets (or the
    single submarine) it had; raises ValueError naming what the scene lacks."""
    objects = scene.get("objects")
    if not isinstance(objects, list) or not all(isinstance(o, dict) for o in objects):
        raise ValueError("has no \"objects\" list of objects")
    roots = {o.get("name"): o for o in objects}

    def find(path):
        top, _, rest = path.partition("/")
        node = roots.get(top)
        return child(node, rest) if node is not None and rest else node
    needed = ["Canvas/Controls", "Canvas/HUD", "Canvas/HUD/Coins", "Canvas/Death/Panel/Best", "ScoreArea",
              "Spawner", "AudioMenegerr"]
    banking = ["Canvas/Death/Panel/Restart", "Canvas/Death/Panel/Menu", "Canvas/PauseMenu/Panel/Restart",
               "Canvas/PauseMenu/Panel/Menu"]
    missing = [p for p in needed + banking if find(p) is None]
    if missing:
        raise ValueError("has no " + ", ".join(missing) + " (the sets are wired to them)")
    for path in banking:
        if component(find(path), "Button") is None:
            raise ValueError(f"{path} has no Button to bind the banking to")

    # The submarines go where the old ones were, else before the level director.
    def is_old(o):
        return o.get("name") == "Player" or re.match(r"^Sub\d+$", o.get("name", ""))
    kept = [o for o in objects if o.get("name") not in OLD_PIECES and not SET_NAME.match(o.get("name", ""))]
    first = next((k for k, o in enumerate(objects) if is_old(o)), None)
    if first is not None:
        at = sum(1 for o in objects[:first] if any(o is k for k in kept))
    else:
        at = next((k for k, o in enumerate(kept) if o.get("name") == "Spawner"), len(kept))
    kept[at:at] = [submarine(s) for s in table]
    kept.insert(0, garage())
    scene["objects"] = kept

    ctl = find("Canvas/Controls")
    ctl["children"] = ([c for c in ctl.get("children", []) if c.get("name") not in OLD_CONTROLS
                        and not SET_NAME.match(c.get("name", ""))] +
                       [controls(s) for s in table] + [skill(s) for s in table])
    hud = find("Canvas/HUD")
    rest = [c for c in hud.get("children", []) if c.get("name") not in OLD_HUD and not SET_NAME.match(c.get("name", ""))]
    pause = next((k for k, c in enumerate(rest) if c.get("name") == "PauseButton"), len(rest))
    rest[pause:pause] = [hearts(s) for s in table] + [magazine(s) for s in table]
    hud["children"] = rest

    panel = find("Canvas/Death/Panel")
    best = child(panel, "Best")
    best["components"] = [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [-230, 50], [520, 70]) if c.get("type") == "RectTransform"
                          else c for c in best["components"]]
    others = [c for c in panel["children"] if c.get("name") != "Bank"]
    where = others.index(best) + 1
    panel["children"] = others[:where] + [bank_line()] + others[where:]

    for path in banking:
        b = component(find(path), "Button")
        b["onClick"] = [dict(c) for c in BANKING] + [c for c in b.get("onClick", []) if c.get("object") != "Garage"]

    def hear(node):
        kinds = [c.get("type") for c in node.get("components", [])]
        if "AudioSource" in kinds and "Audio" not in kinds:
            comps = node["components"]
            comps.insert(kinds.index("AudioSource") + 1, {"type": "Audio"})
        for c in node.get("children", []):
            hear(c)
    for o in scene["objects"]:
        hear(o)
    return scene


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if not check_and_assets_options(argv, use_assets):
        return 2
    table = fleet_table.FLEET
    problems = check_fleet(table)
    if problems:
        print("tools/fleet.py: the table cannot be written; nothing was changed:")
        print("\n".join("  " + p for p in problems))
        return 1
    for s in table:
        print(f"  {s.index} {s.name:10s} {s.hearts} hearts, speed {s.speed:g}, a shot every {s.fire:g} s, "
              f"{s.magazine} cartridges, bubble {s.bubble:g} s, ready again in {s.recharge:.0f} s, "
              f"{s.price} coins")

    os.makedirs(os.path.dirname(LOCK), exist_ok=True)
    with open(LOCK, "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)  # every writer of Game.json takes it: no edit lost between read and replace
        try:
            with open(SCENE, encoding="utf-8") as f:
                text = f.read()
            scene = json.loads(text)
            made = json_text(build_scene(scene, table))
        except OSError as e:
            print(f"{SCENE}: cannot read it ({e.strerror}); nothing was changed")
            return 1
        except ValueError as e:  # not JSON, or the scene lacks a piece the sets are wired to
            print(f"{SCENE}: {e}; nothing was changed")
            return 1
        if "--check" in argv:
            if made != text:
                print(f"{SCENE} is not what the table makes; run python3 tools/make_fleet.py")
                return 1
            print(f"{SCENE} holds the nine sets of the table")
            return 0
        changed = write_all({SCENE: made}, [])
    print(f"nine submarine sets; {changed} files changed")
    return 0


if __name__ == "__main__":
    with contextlib.suppress(BrokenPipeError):
        sys.exit(main())
