#!/usr/bin/python3
"""Writes the pictures with words (assets/sprites/Localization/UI/<Language>/
<key>.svg) from the table PICTURES below: the words of each language turned
into path outlines from the DejaVu fonts, because the game's SVG rasteriser
draws no <text>. A LocalizeImage shows the picture of its key in the player's
language; the English one is also the scene's own sprite, so the first frames
show it before the language is known.

Each line of words is drawn as three layers of the same outline, as the rest of
the game's art is: a soft shadow a little below, the dark outline (a round-
joined stroke), and the fill on top (a two-stop light on the large title, one
colour on small lines). Only the path commands M, L, H, V, Q and Z are written
(TrueType outlines are quadratic), all of which the rasteriser draws.

The table is checked before anything is written: every key once, a picture
for each language, each character in its font, every line fitting its picture
at a readable size. Either every file is replaced or none is, and an unchanged
file is not touched; files in the folder that the table no longer makes are
removed.

Run it with Debian's Python, which has fontTools (python3-fonttools):

    /usr/bin/python3 tools/make_lettering.py          # write
    /usr/bin/python3 tools/make_lettering.py --check  # only check that the files are what the table makes
    /usr/bin/python3 tools/make_lettering.py --assets DIR
"""
import collections
import contextlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_waves import check_and_assets_options, write_all  # noqa: E402

try:
    from fontTools.pens.boundsPen import BoundsPen
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    from fontTools.ttLib import TTFont
except ImportError:  # pyenv's python3 has no fontTools; Debian's has
    TTFont = None

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
FOLDER = "sprites/Localization/UI"
LANGUAGES = ("English", "Russian")
FONTS = "/usr/share/fonts/truetype/dejavu"

# --- palette (docs: the game's look) ------------------------------------------
SEA_DEEP = "#04121f"
OUTLINE = "#0a2a43"
YELLOW, TRIM = "#ffd23f", "#ff9f1c"
WINDOW = "#9be7ff"
GOLD = "#ffc300"

# How a line is drawn: its font, fill (one colour, or a light from top to
# bottom), outline width and shadow, in pixels of the picture.
Style = collections.namedtuple("Style", "font fill outline shadow tracking")
STYLES = {
    "name": Style("DejaVuSans-Bold.ttf", (YELLOW, TRIM), 9.0, 12.0, 0.06),
    "tagline": Style("DejaVuSans-Bold.ttf", (WINDOW,), 5.0, 5.0, 0.08),
    "heading": Style("DejaVuSans-Bold.ttf", (GOLD,), 2.5, 2.0, 0.06),
}
SHADOW_OPACITY = 0.55
MIN_HEIGHT = 12.0  # px of ink a line may shrink to before it is refused as unreadable

# A line: its style, the band of the picture it fills (top and height as parts
# of the picture's height), the words per language, and where a line narrower
# than the picture sits ("centre", or "left" for a heading that starts a panel).
Line = collections.namedtuple("Line", "style top height words align", defaults=("centre",))
Picture = collections.namedtuple("Picture", "key size lines")

PICTURES = (
    # The menu's title: the game's name, and a tagline under it.
    Picture("title", (1200, 400), (
        Line("name", 0.04, 0.62, {"English": "HADAL", "Russian": "HADAL"}),
        Line("tagline", 0.74, 0.22, {"English": "into the deep", "Russian": "в самую глубь"}),
    )),
    # The heading of the run's promotion banner.
    Picture("promo_heading", (260, 40), (
        Line("heading", 0.12, 0.76, {"English": "PROMO CODE", "Russian": "ПРОМОКОД"}, "left"),
    )),
)

FIELD_MARGIN = 0.04  # of the picture's width, kept clear on each side
ALLOWED_COMMANDS = set("MLHVQZ")


def use_assets(root):
    global ROOT
    ROOT = os.path.abspath(root)


def number(v):
    text = f"{v:.1f}"
    text = text.rstrip("0").rstrip(".") if "." in text else text
    return "0" if text == "-0" else text


class Fonts:
    def __init__(self):
        self._open = {}

    def get(self, name):
        if name not in self._open:
            self._open[name] = TTFont(os.path.join(FONTS, name))
        return self._open[name]


def check_table(pictures, fonts):
    """What keeps the table from being written, one line each; empty when it can be."""
    problems, seen = [], set()
    for p in pictures:
        where = f"picture {p.key!r}"
        if not p.key or "/" in p.key or p.key.endswith(".svg"):
            problems.append(f"{where}: the key must be a bare picture name (no folder, no .svg)")
        if p.key in seen:
            problems.append(f"{where}: listed twice")
        seen.add(p.key)
        w, h = p.size
        if w <= 0 or h <= 0:
            problems.append(f"{where}: size {p.size} is not positive")
            continue
        if not p.lines:
            problems.append(f"{where}: has no lines")
        for k, line in enumerate(p.lines):
            at = f"{where} line {k + 1}"
            if line.style not in STYLES:
                problems.append(f"{at}: unknown style {line.style!r}")
                continue
            if line.align not in ("centre", "left"):
                problems.append(f"{at}: align {line.align!r} is neither 'centre' nor 'left'")
            if not (0 <= line.top and line.height > 0 and line.top + line.height <= 1):
                problems.append(f"{at}: the band {line.top}+{line.height} leaves the picture")
            font = fonts.get(STYLES[line.style].font)
            cmap = font.getBestCmap()
            for lang in LANGUAGES:
                words = line.words.get(lang)
                if not words or not words.strip():
                    problems.append(f"{at}: no words in {lang}")
                    continue
                missing = sorted({c for c in words if c != " " and ord(c) not in cmap})
                if missing:
                    problems.append(f"{at} {lang}: {STYLES[line.style].font} has no {''.join(missing)!r}")
            extra = sorted(set(line.words) - set(LANGUAGES))
            if extra:
                problems.append(f"{at}: words in {', '.join(extra)}, which the game has no table for")
    return problems


def layout(font, words, tracking):
    """The glyphs of the words in font units: [(glyph name, x)], and the ink's bounds."""
    cmap, hmtx, glyphs = font.getBestCmap(), font["hmtx"], font.getGlyphSet()
    em = font["head"].unitsPerEm
    x, placed = 0.0, []
    bounds = BoundsPen(glyphs)
    for c in words:
        name = cmap[ord(c)] if c != " " else cmap[ord(" ")]
        if c != " ":
            placed.append((name, x))
            glyphs[name].draw(TransformPen(bounds, (1, 0, 0, 1, x, 0)))
        x += hmtx[name][0] + tracking * em
    return placed, bounds.bounds


def draw_line(font, style, words, box, align, key, lang):
    """The line's outline as one path's d, fitted in box (x, y, w, h): centred
    upright, and across as `align` says."""
    placed, ink = layout(font, words, style.tracking)
    x0, y0, x1, y1 = ink
    bx, by, bw, bh = box
    room_w, room_h = bw - 2 * style.outline, bh - 2 * style.outline - style.shadow
    scale = min(room_w / (x1 - x0), room_h / (y1 - y0))
    if (y1 - y0) * scale < MIN_HEIGHT:
        raise ValueError(f"picture {key!r} {lang}: {words!r} would be {(y1 - y0) * scale:.1f} px high; "
                         f"give it a wider picture or fewer words")
    # Centre the ink: x' = dx + s x, y' = dy - s y (font units are y-up).
    spare = bw - (x1 - x0) * scale
    dx = bx + (style.outline if align == "left" else spare / 2) - x0 * scale
    dy = by + style.outline + (room_h + (y1 - y0) * scale) / 2 + y0 * scale
    glyphs = font.getGlyphSet()
    pen = SVGPathPen(glyphs, ntos=number)
    for name, gx in placed:
        glyphs[name].draw(TransformPen(pen, (scale, 0, 0, -scale, dx + gx * scale, dy)))
    ink_box = (dx + x0 * scale, dy - y1 * scale, dx + x1 * scale, dy - y0 * scale)
    return pen.getCommands(), ink_box


def picture_svg(p, lang, fonts):
    w, h = p.size
    margin = w * FIELD_MARGIN
    defs, layers = [], []
    for k, line in enumerate(p.lines):
        style = STYLES[line.style]
        box = (margin, line.top * h, w - 2 * margin, line.height * h)
        d, (ix0, iy0, ix1, iy1) = draw_line(fonts.get(style.font), style, line.words[lang], box, line.align,
                                              p.key, lang)
        stroke = f'stroke-width="{number(2 * style.outline)}" stroke-linejoin="round" stroke-linecap="round"'
        if len(style.fill) == 2:
            gid = f"light{k + 1}"
            defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="{number(iy0)}" '
                        f'x2="0" y2="{number(iy1)}"><stop offset="0" stop-color="{style.fill[0]}"/>'
                        f'<stop offset="1" stop-color="{style.fill[1]}"/></linearGradient>')
            fill = f"url(#{gid})"
        else:
            fill = style.fill[0]
        layers.append(f'<g transform="translate(0 {number(style.shadow)})"><path d="{d}" fill="{SEA_DEEP}" '
                      f'stroke="{SEA_DEEP}" {stroke} opacity="{SHADOW_OPACITY}"/></g>')
        layers.append(f'<path d="{d}" fill="{OUTLINE}" stroke="{OUTLINE}" {stroke}/>')
        layers.append(f'<path d="{d}" fill="{fill}"/>')
    head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'<!-- {p.key} ({lang}): written by tools/make_lettering.py, edit its table -->\n')
    body = (f"<defs>{''.join(defs)}</defs>\n" if defs else "") + "\n".join(layers) + "\n"
    return head + body + "</svg>\n"


def commands_in(svg):
    """The path commands used in the text (for the rasteriser check)."""
    used = set()
    for part in svg.split(' d="')[1:]:
        used |= {c for c in part[:part.index('"')] if c.isalpha()}
    return used


def build(pictures, fonts):
    files = {}
    for p in pictures:
        for lang in LANGUAGES:
            svg = picture_svg(p, lang, fonts)
            odd = commands_in(svg) - ALLOWED_COMMANDS
            if odd:
                raise ValueError(f"picture {p.key!r} {lang}: path commands {''.join(sorted(odd))} are not drawn")
            files[os.path.join(ROOT, FOLDER, lang, p.key + ".svg")] = svg
    return files


def stale_files(files):
    out = []
    for lang in LANGUAGES:
        folder = os.path.join(ROOT, FOLDER, lang)
        if os.path.isdir(folder):
            out += [os.path.join(folder, n) for n in sorted(os.listdir(folder))
                    if n.endswith(".svg") and os.path.join(folder, n) not in files]
    return out


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if TTFont is None:
        print("fontTools is missing: run this with /usr/bin/python3 (Debian's python3-fonttools)")
        return 2
    if not check_and_assets_options(argv, use_assets):
        return 2
    fonts = Fonts()
    problems = check_table(PICTURES, fonts)
    if problems:
        print("tools/make_lettering.py: the table cannot be written; nothing was changed:")
        print("\n".join("  " + p for p in problems))
        return 1
    try:
        files = build(PICTURES, fonts)
    except ValueError as e:
        print(f"tools/make_lettering.py: {e}; nothing was changed")
        return 1
    stale = stale_files(files)
    if "--check" in argv:
        wrong = []
        for path, text in files.items():
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        wrong.append(path)
            except OSError:
                wrong.append(path)
        if wrong or stale:
            for path in wrong:
                print(f"{path} is not what the table makes")
            for path in stale:
                print(f"{path} is not in the table")
            print("run /usr/bin/python3 tools/make_lettering.py")
            return 1
        print(f"{len(files)} pictures with words are what the table makes")
        return 0
    changed = write_all(files, stale)
    print(f"{len(files)} pictures with words; {changed} files changed")
    return 0


if __name__ == "__main__":
    with contextlib.suppress(BrokenPipeError):
        sys.exit(main())
