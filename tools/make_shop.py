#!/usr/bin/env python3
"""Writes the garage's shop scene (assets/scenes/Shop.json), its lock's
animations (assets/animations/shop/lock.json) and the designs' names and
figures in the language tables (assets/localization/<Language>.txt) from the
fleet table in tools/fleet.py: one figures panel, one display submarine, one
lock mark and one list button per design, in the fleet's order.

Every worded label carries a Localize with its key. The labels of all panels
alike (shop.buy, shop.speed...) are written by hand in the tables; the lines
of each design (shop.sub<i>.name, .speed, .firerate, .magazine, .bubble) are
this tool's: it keeps them in one block of each table, between the headings
TABLE_BEGIN and TABLE_END, and replaces that block whole (or adds it at the
end), leaving every other line as it was. It holds /tmp/hadal-tables.lock
while it reads and writes the tables, which other editors of them share.

The screen at the 1920 x 1080 reference:
  * top band: Back (top left), the title, the wallet (top right);
  * left: the lift with the submarine on show, an arrow on each side;
  * right: the current design's panel (name, hearts, figures, price) with its
    Buy and Select buttons inside it, so only the live panel's buttons act;
  * bottom band: the list, one button per design with its picture and lock.

A step (arrow or list button) changes the current design at once and sends
the lift down out of sight; the catalogue swaps the submarine on show
CATALOGUE_TIMER seconds after the step, which is when the lift reaches the
bottom of its shaft, and the lift then brings the new one up. The tool checks
that timing, the arrays, the references and the buttons before it writes;
either every file is replaced or none is, and an unchanged file is not
touched.

    python3 tools/make_shop.py          # write
    python3 tools/make_shop.py --check  # only check
    python3 tools/make_shop.py --assets DIR   # work on another assets folder
"""
import fcntl
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fleet  # noqa: E402  (the table lives beside this tool)
from make_waves import assets_option, dump, write_all  # noqa: E402

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
SCENE_FILE = "scenes/Shop.json"
LOCK_FILE = "animations/shop/lock.json"
LANGUAGES = ("English", "Russian")
TABLE_FILE = "localization/{}.txt"
TABLES_LOCK = "/tmp/hadal-tables.lock"
# The block's headings; lines without "=" or a tab are not entries, so the game skips them.
TABLE_BEGIN = "[shop designs: written by tools/make_shop.py from tools/fleet.py, edit those]"
TABLE_END = "[end of the shop designs]"
ENTRIES = 9

# --- timings (seconds) -------------------------------------------------------
CATALOGUE_TIMER = 0.5   # Array_Submarine.Timer: the swap comes this long after a step
BUY_TIMER = 0.8         # Bay_Submatick.Timer: payment to the bought mark; the lock's open clip lasts as long
SAVE_WAIT = 1.4         # SaveSubnatick's own wait before it stores the bought marks
BACK_TIMER = 0.3        # Back_To_Manu.Timer
FRAME = 1 / 60

# --- the world: the lift and the display -------------------------------------
CAMERA_X, HALF_HEIGHT = 6.4, 5.4
DISPLAY_X = 2.4               # the middle of the screen's left part, world units
LIFT_REST = (DISPLAY_X, 0.0)  # Move_Shop.pos1
LIFT_AWAY = (DISPLAY_X, -12.0)  # Move_Shop.pos2, well below the screen
LIFT_SPEED = 24.0             # world units a second: 0.5 s each way
DISPLAY_SCALE = 3.2           # the display submarine against its size in a run
PLATFORM_Y, PLATFORM_SIZE = -1.75, (6.8, 0.5)
DECK = PLATFORM_Y + 0.1        # where the submarines stand on the lift's deck
LOCK_AT = (DISPLAY_X, 0.0)     # the big lock, over the middle of the one on show
BADGE_SIZE = 0.8

# --- the screen (canvas units = pixels at 1920 x 1080) -------------------------
EDGE = 48
MIN_TOUCH = 140
PANEL_SIZE = (800, 640)
PANEL_ROW0, PANEL_ROW_STEP, PANEL_ROW_H = -112, 56, 52
TITLE_W, VALUE_X, VALUE_W = 250, 270, 440  # a row's title, and its figure beside it
ACTION_SIZE = (340, 140)
ARROW_SIZE = 160
LIST_SIZE, LIST_GAP = (190, 140), 12

WHITE = [1, 1, 1, 1]
PALE = [0.608, 0.906, 1, 1]     # #9be7ff
GOLD = [1, 0.765, 0, 1]         # #ffc300
NAVY = [0.039, 0.165, 0.263, 1]  # #0a2a43

# --- keys and gamepad buttons ------------------------------------------------
KEYS = {
    "left": (["Left", "A"], ["DPadLeft"]),
    "right": (["Right", "D"], ["DPadRight"]),
    "buy": (["Return", "Keypad Enter"], ["A"]),
    "select": (["Space", "S"], ["X"]),
    "back": (["Escape", "M"], ["B"]),
}
LIST_KEYS = [str(i + 1) for i in range(ENTRIES)]
LIST_METHODS = ["One", "Two", "Free", "Fouth", "Five", "Fix", "Seven", "Eight", "Nine"]

CUES = [("Clik", "cues/clik", 1.0), ("Lock", "cues/lock", 0.9),
        ("TriggerLock", "cues/trigger_lock", 0.9), ("Lift", "cues/lift", 0.7)]

SPRITES = ["shop/lock_closed.svg", "shop/lock_open.svg", "shop/lock_badge.svg", "shop/lift.svg",
           "shop/shaft.svg", "shop/arrow_left.svg", "shop/arrow_right.svg", "shop/button_select.svg",
           "shop/list_slot.svg", "ui/button_wide.svg", "ui/panel.svg", "ui/heart_full.svg",
           "pickups/coin.svg", "background/sea_far.svg", "background/rocks_near.svg"]


def use_assets(root):
    global ASSETS
    ASSETS = os.path.abspath(root)


# --- small builders ----------------------------------------------------------
def ref(path):
    return {"object": path}


def call(path, method, clip=None):
    b = {"object": path, "method": method}
    if clip:
        b["clip"] = clip
    return b


def rect(anchor, pos, size, pivot=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fill():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def image(sprite, **extra):
    return dict({"type": "Image", "sprite": sprite}, **extra)


def text(s, size, color=WHITE, align="middleCenter", bold=True):
    return {"type": "Text", "text": s, "fontSize": size, "bold": bold, "alignment": align,
            "wrap": False, "color": color}


def localize(key):
    return {"type": "Localize", "localizationKey": key}


def words(s, key, size, color=WHITE, align="middleCenter"):
    """A worded label: the English text in the scene, the key for the tables."""
    return [text(s, size, color, align), localize(key)]


def button(action, bindings):
    keys, pads = KEYS[action] if isinstance(action, str) else action
    return {"type": "Button", "keys": keys, "gamepadButtons": pads, "onClick": bindings}


def node(name, components=(), children=(), active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def label(name, s, key, size, color=WHITE, align="middleCenter"):
    return node(name, [fill()] + words(s, key, size, color, align))


def sprite(name, path, pos, size, order, **extra):
    return node(name, [dict({"type": "SpriteRenderer", "sprite": path, "size": list(size),
                             "sortingOrder": order}, **extra)], position=list(pos))


def with_audio(clip, volume):
    return [{"type": "AudioSource", "clip": clip, "volume": volume}, {"type": "Audio"}]


# --- what each panel says -----------------------------------------------------
def figure(x, digits=1, comma=False):
    s = f"{x:.{digits}f}"
    return s.replace(".", ",") if comma else s


def english_count(n, one, many):
    return f"{n} {one if n == 1 else many}"


def russian_count(n, one, few, many):
    """A count with the noun in the form Russian asks of it: 1, 21 узел; 2, 3,
    4, 22 узла; 5 to 20, 25 узлов; a fraction takes the form of 2 (18,5 узла)."""
    if n != int(n):
        return f"{figure(n, 1, comma=True)} {few}"
    n = int(n)
    tens, units = n % 100, n % 10
    form = one if units == 1 and tens != 11 else few if 2 <= units <= 4 and not 12 <= tens <= 14 else many
    return f"{n} {form}"


def whole(x):
    return int(x) if float(x).is_integer() else x


# The rows of a panel: its name in the scene (and the end of its key), the
# key of its title and the English title; the hearts row shows pictures and
# the price row the coins, so neither has a figure of its own in the tables.
ROWS = [("Hearts", "shop.hearts", "Hearts"), ("Speed", "shop.speed", "Speed"),
        ("Firerate", "shop.firerate", "Fire rate"), ("Magazine", "shop.magazine", "Magazine"),
        ("Bubble", "shop.bubble", "Bubble"), ("Price", "shop.price", "Price")]
FIGURE_ROWS = ("Speed", "Firerate", "Magazine", "Bubble")


def figures(sub, language):
    """{row: the figure's text} of one design in one language."""
    recharge = round(sub.recharge)
    speed = whole(sub.speed)
    if language == "Russian":
        return {"Speed": russian_count(speed, "узел", "узла", "узлов"),
                "Firerate": f"{figure(1 / sub.fire, comma=True)} выстр./с",
                "Magazine": russian_count(sub.magazine, "патрон", "патрона", "патронов"),
                "Bubble": f"{figure(sub.bubble, comma=True)} с, откат {recharge} с"}
    return {"Speed": english_count(speed, "knot", "knots"),
            "Firerate": f"{figure(1 / sub.fire)} shots/s",
            "Magazine": english_count(sub.magazine, "shot", "shots"),
            "Bubble": f"{figure(sub.bubble)} s, ready in {recharge} s"}


def name_of(sub, language):
    return sub.name_ru if language == "Russian" else sub.name


def sub_key(sub, what):
    return f"shop.sub{sub.index}.{what.lower()}"


def table_lines(language):
    """The tool's block of one table, headings included."""
    lines = [TABLE_BEGIN]
    for sub in fleet.FLEET:
        lines.append(f"{sub_key(sub, 'name')} = {name_of(sub, language)}")
        lines += [f"{sub_key(sub, row)} = {value}" for row, value in figures(sub, language).items()]
    return lines + [TABLE_END]


def display_size(sub):
    return [round(sub.size[0] * DISPLAY_SCALE, 3), round(sub.size[1] * DISPLAY_SCALE, 3)]


def display_y(sub):
    """Each stands on the deck, whatever its height."""
    return round(DECK + sub.size[1] * DISPLAY_SCALE / 2, 3)


# --- the scene -----------------------------------------------------------------
def background():
    def layer(name, path, speed, order):
        tiles = [sprite(f"Tile{t}", path, (19.2 * k, 0), (19.2, 10.8), order) for k, t in enumerate("AB")]
        return node(name, [{"type": "Parallax", "speed": speed, "endX": -12.8, "startX": 6.4},
                           {"type": "Wreckage"}], tiles, position=[6.4, 0])
    return node("Background", children=[layer("Sea", "background/sea_far.svg", 0.6, -20),
                                        layer("Rocks", "background/rocks_near.svg", 1.8, -10)])


def catalogue():
    panel = [f"Canvas/Panels/Panel{i}" for i in range(ENTRIES)]
    return node("Catalogue", [
        {"type": "Array_Submarine",
         "isFull": [i == 0 for i in range(ENTRIES)],
         "slots": [ref(f"LiftCar/Display{i}") for i in range(ENTRIES)],
         "specifications": [ref(p) for p in panel],
         "ChekBay": [1 if i == 0 else 0 for i in range(ENTRIES)],
         "locker": [ref(f"LiftCar/Display{i}/LockMark") for i in range(ENTRIES)],
         "ListLock": [ref(f"Canvas/List/Entry{i}/LockMark") for i in range(ENTRIES)],
         "Button": [ref(f"{p}/Select") for p in panel],
         "Timer": CATALOGUE_TIMER},
        {"type": "SaveSubnatick"},
        {"type": "SceneActiveButton"},
        {"type": "SaveButton"},
        {"type": "Money"},
        {"type": "SaveCoint", "moneyCount": ref("Canvas/Wallet/Amount")},
    ])


def lift():
    displays = []
    for sub in fleet.FLEET:
        w, h = display_size(sub)
        badge = sprite("LockMark", "shop/lock_badge.svg", (round(w / 2 - 0.45, 3), round(h / 2 - 0.35, 3)),
                       (BADGE_SIZE, BADGE_SIZE), 4)
        d = sprite(f"Display{sub.index}", sub.sprite, (0, display_y(sub)), (w, h), 3)
        d["children"] = [badge]
        if sub.index != 0:
            d["active"] = False
        displays.append(d)
    platform = sprite("Platform", "shop/lift.svg", (0, PLATFORM_Y), PLATFORM_SIZE, 2)
    # It starts at the bottom and rises into view: the shop opens as the lift arrives.
    return node("LiftCar", [{"type": "Move_Shop", "pos1": ref("LiftRest"), "pos2": ref("LiftAway"),
                          "startPos": ref("LiftRest"), "speed": LIFT_SPEED}],
                [platform] + displays, position=list(LIFT_AWAY))


def lock():
    return node("Padlock", [
        {"type": "SpriteRenderer", "sprite": "shop/lock_closed.svg", "size": [1.8, 2.19], "sortingOrder": 6,
         "color": [1, 1, 1, 0]},
        {"type": "Animator", "controller": "shop/lock"},
        {"type": "LockAnimation"},
    ], position=list(LOCK_AT))


def panel(sub):
    i = sub.index
    root = f"Canvas/Panels/Panel{i}"
    english = figures(sub, "English")
    rows = [node("Name", [rect((0.5, 1), (0, -24), (PANEL_SIZE[0] - 80, 80))] +
                 words(sub.name, sub_key(sub, "name"), 64))]
    for r, (name, key, title) in enumerate(ROWS):
        y = PANEL_ROW0 - r * PANEL_ROW_STEP
        # The title keeps to the row's left part, clear of the figure that starts at VALUE_X.
        parts = [node("Title", [rect((0, 0.5), (0, 0), (TITLE_W, PANEL_ROW_H), (0, 0.5))] +
                      words(title, key, 40, PALE, "middleLeft"))]
        if name == "Hearts":
            parts += [node(f"Heart{k + 1}", [rect((0, 0.5), (VALUE_X + k * 56, 0), (48, 48), (0, 0.5)),
                                            image("ui/heart_full.svg", preserveAspect=True)])
                      for k in range(sub.hearts)]
        elif name == "Price" and sub.price == 0:
            parts += [node("Value", [rect((0, 0.5), (VALUE_X, 0), (VALUE_W, PANEL_ROW_H), (0, 0.5))] +
                           words("Starter, owned", "shop.owned", 44, GOLD, "middleLeft"))]
        elif name == "Price":  # a number only: the same in every language
            parts += [node("Coin", [rect((0, 0.5), (VALUE_X, 0), (48, 48), (0, 0.5)),
                                    image("pickups/coin.svg", preserveAspect=True)]),
                      node("Value", [rect((0, 0.5), (VALUE_X + 64, 0), (VALUE_W - 60, PANEL_ROW_H), (0, 0.5)),
                                     text(f"{sub.price}", 44, GOLD, "middleLeft")])]
        else:
            parts += [node("Value", [rect((0, 0.5), (VALUE_X, 0), (VALUE_W, PANEL_ROW_H), (0, 0.5))] +
                           words(english[name], sub_key(sub, name), 40, WHITE, "middleLeft"))]
        rows.append(node(name, [rect((0.5, 1), (0, y), (PANEL_SIZE[0] - 80, PANEL_ROW_H), (0.5, 1))], parts))
    half = ACTION_SIZE[0] / 2 + 20
    buy = node("Buy", [rect((0.5, 0), (-half, 32), ACTION_SIZE, (0.5, 0)), image("ui/button_wide.svg"),
                       button("buy", [call(f"{root}/Buy", "BaySubmarine"),
                                      call("Catalogue", "StartIEnumeratorSave")]),
                       {"type": "Bay_Submatick", "priceProduct": sub.price, "Timer": BUY_TIMER}],
               [label("Label", "Buy", "shop.buy", 56)])
    select = node("Select", [rect((0.5, 0), (half, 32), ACTION_SIZE, (0.5, 0)), image("shop/button_select.svg"),
                             button("select", [call(f"{root}/Select", "ChangeColor"),
                                               call("Catalogue", "SaveButtonActive")]),
                             {"type": "ActiveButton"}],
                  [label("Label", "Select", "shop.select", 56, NAVY)])
    return node(f"Panel{i}", [rect((1, 0.5), (-EDGE, 0), PANEL_SIZE), image("ui/panel.svg")],
                rows + [buy, select], active=(i == 0))


def list_view():
    width = ENTRIES * LIST_SIZE[0] + (ENTRIES - 1) * LIST_GAP
    x0 = (1920 - width) / 2
    entries = []
    for sub, method, key in zip(fleet.FLEET, LIST_METHODS, LIST_KEYS):
        i = sub.index
        entries.append(node(f"Entry{i}", [
            rect((0, 0), (x0 + i * (LIST_SIZE[0] + LIST_GAP), EDGE), LIST_SIZE),
            image("shop/list_slot.svg"),
            button(([key], []), [call("Canvas/List", method), call("Canvas/Arrows", "Switch")]),
        ], [
            node("Thumb", [rect((0.5, 0.5), (0, 8), (150, 92)), image(sub.sprite, preserveAspect=True)]),
            node("Number", [rect((0, 0), (12, 6), (40, 40)), text(key, 30, PALE, "lowerLeft")]),
            node("LockMark", [rect((1, 1), (-8, -8), (44, 44)), image("shop/lock_badge.svg", preserveAspect=True)],
                 active=(i != 0)),
        ]))
    return node("List", [fill(), {"type": "List_Submarine_Shop"}], entries)


def canvas():
    arrow_y = 0
    click = call("AudioMeneger", "PlayAudio", "cues/clik")
    arrows = node("Arrows", [fill(), {"type": "Switch_Submarine"}], [
        node("Left", [rect((0, 0.5), (EDGE, arrow_y), (ARROW_SIZE, ARROW_SIZE)), image("shop/arrow_left.svg"),
                      button("left", [click, call("Canvas/Arrows", "Switch_array_Left"),
                                      call("Canvas/Arrows", "Switch")])]),
        node("Right", [rect((0, 0.5), (1920 - EDGE - PANEL_SIZE[0] - 24 - ARROW_SIZE, arrow_y),
                            (ARROW_SIZE, ARROW_SIZE), (0, 0.5)), image("shop/arrow_right.svg"),
                       button("right", [click, call("Canvas/Arrows", "Switch_array_Right"),
                                        call("Canvas/Arrows", "Switch")])]),
    ])
    return node("Canvas", [{"type": "Canvas", "sortOrder": 0}], [
        node("Title", [rect((0.5, 1), (0, -EDGE), (800, 120))] + words("Garage", "shop.title", 88)),
        node("Back", [rect((0, 1), (EDGE, -EDGE), (320, MIN_TOUCH)), image("ui/button_wide.svg"),
                      button("back", [call("Canvas/Back", "MenuScene")]),
                      {"type": "Back_To_Manu", "Timer": BACK_TIMER}], [label("Label", "Back", "shop.back", 56)]),
        node("Wallet", [rect((1, 1), (-EDGE, -EDGE - 30), (420, 80))], [
            node("Coin", [rect((0, 0.5), (0, 0), (72, 72), (0, 0.5)), image("pickups/coin.svg", preserveAspect=True)]),
            node("Amount", [rect((0, 0.5), (88, 0), (332, 80), (0, 0.5)), text("0", 60, GOLD, "middleLeft")]),
        ]),
        arrows,
        node("Panels", [fill()], [panel(sub) for sub in fleet.FLEET]),
        list_view(),
    ])


def scene():
    return {"objects": [
        node("Main Camera", [{"type": "Camera", "halfHeight": HALF_HEIGHT, "background": [0.016, 0.071, 0.122, 1]},
                             {"type": "Animator", "controller": "camera/camera"}], tag="MainCamera",
             position=[CAMERA_X, 0]),
        background(),
        node("Cues", children=[node(name, with_audio(clip, vol)) for name, clip, vol in CUES]),
        node("AudioMeneger", with_audio("cues/clik", 1.0) + [{"type": "AudioMeneger"}]),
        catalogue(),
        sprite("Shaft", "shop/shaft.svg", (DISPLAY_X, 0), (7.6, 10.8), -5),
        node("LiftRest", position=list(LIFT_REST)),
        node("LiftAway", position=list(LIFT_AWAY)),
        lift(),
        lock(),
        canvas(),
        node("ResolutionOverlay", template="ui/resolution_overlay"),  # render scale and its F3 line
    ]}


# --- the lock's animations -----------------------------------------------------
def lock_controller():
    t = BUY_TIMER
    opened = round(t * 0.4, 3)
    return {
        "parameters": {"Trigger_Bay": "trigger", "Trigger_Locker": "trigger"},
        "entry": "Hidden",
        "states": {
            "Hidden": {"clip": {"length": 1, "loop": True,
                                "tracks": [{"property": "alpha", "keys": [[0, 0], [1, 0]]}]}},
            # Bought: the lock drops in closed, springs open with a clack, lifts and fades.
            "Open": {"clip": {"length": t, "tracks": [
                {"property": "alpha", "keys": [[0, 0], [0.08, 1], [round(t * 0.7, 3), 1], [t, 0]]},
                {"property": "sprite", "keys": [[0, "shop/lock_closed.svg"], [opened, "shop/lock_open.svg"]]},
                {"property": "scale", "keys": [[0, 1.2, 1.2], [0.12, 1, 1], [opened, 1, 1],
                                               [round(opened + 0.08, 3), 1.15, 1.15], [round(opened + 0.2, 3), 1, 1],
                                               [t, 1, 1]]},
                {"property": "position", "keys": [[0, 0, 0], [opened, 0, 0], [t, 0, 0.4]]},
            ], "events": [{"time": opened, "method": "Sound"}]}},
            # Refused: the lock appears and rattles without opening.
            "Rattle": {"clip": {"length": 0.6, "tracks": [
                {"property": "alpha", "keys": [[0, 0], [0.06, 1], [0.45, 1], [0.6, 0]]},
                {"property": "rotation", "keys": [[0, 0], [0.1, 0], [0.15, 12], [0.21, -12], [0.27, 9],
                                                  [0.33, -7], [0.39, 3], [0.45, 0], [0.6, 0]]},
            ], "events": [{"time": 0.12, "method": "Sound"}]}},
        },
        "transitions": [
            {"from": "any", "to": "Open", "trigger": "Trigger_Bay"},
            {"from": "any", "to": "Rattle", "trigger": "Trigger_Locker"},
            {"from": "Open", "to": "Hidden", "atEnd": True},
            {"from": "Rattle", "to": "Hidden", "atEnd": True},
        ],
    }


# --- checks ------------------------------------------------------------------------
def check_fleet():
    problems = []
    where = "tools/fleet.py: FLEET"
    if len(fleet.FLEET) != ENTRIES:
        return [f"{where}: {len(fleet.FLEET)} designs; the shop shows exactly {ENTRIES}"]
    for i, sub in enumerate(fleet.FLEET):
        at = f"{where}[{i}]"
        if sub.index != i:
            problems.append(f"{at}.index: {sub.index}, expected {i} (the shop's order)")
        if not isinstance(sub.price, int) or isinstance(sub.price, bool) or not 0 <= sub.price < 2 ** 31:
            problems.append(f"{at}.price: {sub.price!r} is not a whole number of coins from 0 to 2147483647")
        for field in ("name", "name_ru"):
            name = getattr(sub, field)
            if not name or len(name) > 14:
                problems.append(f"{at}.{field}: {name!r} must have 1 to 14 letters to fit the panel's title")
        if not isinstance(sub.hearts, int) or not 1 <= sub.hearts <= 8:
            problems.append(f"{at}.hearts: {sub.hearts!r}; the panel's row holds 1 to 8 hearts")
        if not sub.fire > 0:
            problems.append(f"{at}.fire: {sub.fire!r} seconds between shots must be above 0")
        if not os.path.isfile(os.path.join(ASSETS, "sprites", sub.sprite)):
            problems.append(f"{at}.sprite: sprites/{sub.sprite} is not in {ASSETS}")
    if not problems and fleet.FLEET[0].price != 0:
        problems.append(f"{where}[0].price: {fleet.FLEET[0].price}; the starter is owned from the start and costs 0")
    return problems


def check_timing():
    problems = []
    travel = abs(LIFT_REST[1] - LIFT_AWAY[1]) / LIFT_SPEED
    # The tallest submarine's top, and the lock marks, leave the screen at this depth of the lift.
    top = max(display_y(s) + s.size[1] * DISPLAY_SCALE / 2 for s in fleet.FLEET)
    hidden_from = (LIFT_REST[1] - (-HALF_HEIGHT - top)) / LIFT_SPEED + FRAME
    hidden_until = 2 * travel - hidden_from + FRAME
    if not hidden_from + 0.05 <= CATALOGUE_TIMER <= hidden_until - 0.05:
        problems.append(f"Array_Submarine.Timer {CATALOGUE_TIMER} s: the swap must come while the lift is out of "
                        f"sight ({hidden_from:.2f} to {hidden_until:.2f} s after a step)")
    if not BUY_TIMER < SAVE_WAIT:
        problems.append(f"Bay_Submatick.Timer {BUY_TIMER} s: the bought mark must be set before the save "
                        f"{SAVE_WAIT} s after the press")
    return problems


def walk(objects, prefix=""):
    for o in objects:
        path = prefix + o["name"]
        yield path, o
        yield from walk(o.get("children", []), path + "/")


def references(value):
    if isinstance(value, dict):
        if set(value) == {"object"} or (set(value) >= {"object", "method"}):
            yield value["object"]
        else:
            for v in value.values():
                yield from references(v)
    elif isinstance(value, list):
        for v in value:
            yield from references(v)


def component(o, kind):
    return next((c for c in o.get("components", []) if c["type"] == kind), None)


def check_scene(sc):
    problems = []
    paths = [p for p, _ in walk(sc["objects"])]
    problems += [f"{p}: two objects have this path, so references to it are ambiguous"
                 for p in sorted({p for p in paths if paths.count(p) > 1})]
    objects = dict(walk(sc["objects"]))
    for cue, _, _ in CUES:
        others = [p for p in paths if p.rsplit("/", 1)[-1] == cue and p != f"Cues/{cue}"]
        if others:
            problems.append(f"{others[0]}: has the name of the cue '{cue}', which is looked up by name")
    for path, o in objects.items():
        for c in o.get("components", []):
            for target in references(c):
                if target not in objects:
                    problems.append(f"{path}: {c['type']} refers to '{target}', which is not in the scene")
    cat = component(objects.get("Catalogue", {}), "Array_Submarine") or {}
    for field in ("isFull", "slots", "specifications", "ChekBay", "locker", "ListLock", "Button"):
        if len(cat.get(field, [])) != ENTRIES:
            problems.append(f"Catalogue: Array_Submarine.{field} has {len(cat.get(field, []))} entries, "
                            f"expected {ENTRIES}")
    if cat.get("isFull", []).count(True) != 1:
        problems.append("Catalogue: Array_Submarine.isFull must mark exactly one current design")
    panels = [r["object"] for r in cat.get("specifications", [])]
    for i, sub in enumerate(fleet.FLEET[:len(panels)]):
        inside = {kind: [p for p, o in objects.items() if p.startswith(panels[i] + "/") and component(o, kind)]
                  for kind in ("Bay_Submatick", "ActiveButton")}
        for kind, found in inside.items():
            if len(found) != 1:
                problems.append(f"{panels[i]}: holds {len(found)} {kind} buttons, expected one")
        for path in inside["Bay_Submatick"]:
            price = component(objects[path], "Bay_Submatick").get("priceProduct")
            if price != sub.price:
                problems.append(f"{path}: price {price}, the fleet says {sub.price}")
        if len(inside["ActiveButton"]) == 1 and cat["Button"][i]["object"] != inside["ActiveButton"][0]:
            problems.append(f"Catalogue: Array_Submarine.Button[{i}] is not the Select button of {panels[i]}")
    for path, o in objects.items():
        b = component(o, "Button") or component(o, "Toggle")
        if not b:
            continue
        if not b.get("keys"):
            problems.append(f"{path}: a button with no key")
        if not b.get("gamepadButtons") and not path.startswith("Canvas/List/"):
            problems.append(f"{path}: a button with no gamepad button")
        size = component(o, "RectTransform")["sizeDelta"]
        least = 120 if path.startswith("Canvas/List/") else MIN_TOUCH
        if min(size) < least:
            problems.append(f"{path}: {size[0]} x {size[1]} px is under the {least} px a finger needs")
    for s in SPRITES:
        if not os.path.isfile(os.path.join(ASSETS, "sprites", s)):
            problems.append(f"sprites/{s} is not in {ASSETS}")
    for _, clip, _ in CUES:
        if not os.path.isfile(os.path.join(ASSETS, "sounds", clip + ".json")):
            problems.append(f"sounds/{clip}.json is not in {ASSETS}")
    return problems


# --- the language tables ------------------------------------------------------------
def table_path(language):
    return os.path.join(ASSETS, TABLE_FILE.format(language))


def entries(lines):
    """{key: value} of a table's lines, read as the game reads them: cut at the
    first "=" or tab; a line with neither is no entry; a repeated key keeps its
    first value."""
    out = {}
    for line in lines:
        cut = min((k for k in (line.find("="), line.find("\t")) if k >= 0), default=-1)
        if cut >= 0:
            out.setdefault(line[:cut].strip(), line[cut + 1:].strip())
    return out


def with_block(language, old):
    """(the table's new text, problems): `old` with this tool's block in place
    of the one it had, or added at its end."""
    where = TABLE_FILE.format(language)
    lines = old.lstrip("\ufeff").splitlines()
    marks = [k for k, line in enumerate(lines) if line.strip() in (TABLE_BEGIN, TABLE_END)]
    kinds = [lines[k].strip() for k in marks]
    if kinds == [TABLE_BEGIN, TABLE_END]:
        before, after = lines[:marks[0]], lines[marks[1] + 1:]
    elif not marks:
        before, after = lines + ([""] if lines and lines[-1].strip() else []), []
    else:
        return None, [f"{where}: the headings of the shop's block must be one {TABLE_BEGIN!r} and, after it, one "
                      f"{TABLE_END!r}; found lines {', '.join(str(k + 1) for k in marks)}"]
    block = table_lines(language)
    problems = []
    mine = set(entries(block))
    for line in before + after:
        key = next(iter(entries([line])), None)
        if key in mine:
            problems.append(f"{where}: {key!r} is written by the tool; take the line out of the hand-written part")
    return "\n".join(before + block + after) + "\n", problems


def tables(sc):
    """{path: new text} of every table, and the problems: a key a label of the
    scene shows must be in every table."""
    texts, problems = {}, []
    shown = {}
    for path, o in walk(sc["objects"]):
        loc = component(o, "Localize")
        if loc:
            shown.setdefault(loc["localizationKey"], path)
    for language in LANGUAGES:
        path = table_path(language)
        try:
            with open(path, encoding="utf-8") as f:
                old = f.read()
        except OSError as e:
            problems.append(f"{TABLE_FILE.format(language)}: cannot be read ({e.strerror})")
            continue
        new, found = with_block(language, old)
        problems += found
        if new is None:
            continue
        have = entries(new.splitlines())
        problems += [f"{TABLE_FILE.format(language)}: no line for {key!r}, which {where} shows"
                     for key, where in sorted(shown.items()) if key not in have]
        texts[path] = new
    return texts, problems


# --- writing ------------------------------------------------------------------------
def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if not assets_option(argv, use_assets):
        return 2
    problems = check_fleet() + check_timing()
    if not problems:
        sc = scene()
        problems = check_scene(sc)
    # The tables are shared with other editors: read, check and write them under their lock.
    with open(TABLES_LOCK, "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not problems:
            texts, problems = tables(sc)
        if problems:
            print("the shop cannot be made; nothing written:")
            print("\n".join("  " + p for p in problems))
            return 1
        if "--check" in argv:
            print("the shop checks out")
            return 0
        files = {os.path.join(ASSETS, SCENE_FILE): dump(sc, width=120) + "\n",
                 os.path.join(ASSETS, LOCK_FILE): dump(lock_controller(), width=120) + "\n", **texts}
        changed = write_all(files, [])
    print(f"shop of {ENTRIES} submarines; {changed} files changed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
