#!/usr/bin/python3
"""The lettering generator: the committed pictures are what it writes, each
one a drawable SVG of the table's size that uses only the path commands the
game's rasteriser draws and no <text>; a table it cannot honour is refused
with the picture and line named and nothing written; a picture the table no
longer makes is removed. Every case works on a copy of the assets folder."""
import importlib.util
import os
import re
import shutil
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from tool_run import run_tool

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
SCRIPT = os.path.join(REPO, "tools", "make_lettering.py")
ASSETS = os.path.join(REPO, "assets")
FOLDER = "sprites/Localization/UI"


def load_tool():
    """A fresh copy of the module, so one case's changes never reach another."""
    found = importlib.util.spec_from_file_location("make_lettering_under_test", SCRIPT)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


class MakeLettering(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="hadal-lettering-")
        self.assets = os.path.join(self.dir, "assets")
        shutil.copytree(os.path.join(ASSETS, FOLDER), os.path.join(self.assets, FOLDER))
        self.tool = load_tool()

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def run_tool(self, *args):
        return run_tool(self.tool, self.assets, *args)

    def written(self):
        out = {}
        root = os.path.join(self.assets, FOLDER)
        for folder, _, names in os.walk(root):
            for n in names:
                with open(os.path.join(folder, n), "rb") as f:
                    out[os.path.relpath(os.path.join(folder, n), root)] = f.read()
        return out

    def test_the_committed_pictures_are_what_it_writes(self):
        before = self.written()
        rc, out = self.run_tool("--check")
        self.assertEqual(rc, 0, out)
        rc, out = self.run_tool()
        self.assertEqual(rc, 0, out)
        self.assertIn("0 files changed", out, "run /usr/bin/python3 tools/make_lettering.py after changing it")
        self.assertEqual(self.written(), before)

    def test_every_picture_is_drawable_outlines_at_the_tables_size(self):
        expected = {f"{lang}/{p.key}.svg": p.size for p in self.tool.PICTURES for lang in self.tool.LANGUAGES}
        files = self.written()
        self.assertEqual(sorted(files), sorted(expected), "one picture per key and language, nothing else")
        for name, data in files.items():
            with self.subTest(name):
                root = ET.fromstring(data)
                w, h = expected[name]
                self.assertEqual((root.get("width"), root.get("height")), (str(w), str(h)))
                self.assertEqual(root.get("viewBox"), f"0 0 {w} {h}")
                tags = {el.tag.split("}")[1] for el in root.iter()}
                self.assertNotIn("text", tags, "the rasteriser draws no text")
                paths = [el.get("d") for el in root.iter() if el.tag.endswith("path")]
                self.assertTrue(paths and all(paths), "words drawn as paths")
                self.assertLessEqual(set("".join(re.findall(r"[A-Za-z]", "".join(paths)))), set("MLHVQZ"))
                # Every point lies inside the picture (nothing cut off at its edges).
                xs, ys = [], []
                for d in paths:
                    for command, args in re.findall(r"([A-Za-z])([^A-Za-z]*)", d):
                        values = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", args)]
                        if command == "H":
                            xs += values
                        elif command == "V":
                            ys += values
                        else:
                            xs += values[0::2]
                            ys += values[1::2]
                self.assertGreaterEqual(min(xs), 0)
                self.assertLessEqual(max(xs), w)
                self.assertGreaterEqual(min(ys), 0)
                self.assertLessEqual(max(ys), h)
        # The languages' pictures differ where their words do.
        self.assertNotEqual(files["English/promo_heading.svg"], files["Russian/promo_heading.svg"])

    def test_refuses_a_table_it_cannot_draw_and_writes_nothing(self):
        P, L = self.tool.Picture, self.tool.Line

        def heading(words, size=(260, 40), style="heading", band=(0.1, 0.8)):
            return P("promo_heading", size, (L(style, band[0], band[1], words),))
        both = {"English": "PROMO", "Russian": "ПРОМО"}
        cases = [
            ("a key listed twice", [heading(both), heading(both)], "picture 'promo_heading': listed twice"),
            ("a language left out", [heading({"English": "PROMO"})], "line 1: no words in Russian"),
            ("a character the font lacks", [heading({"English": "PROMO", "Russian": "ПРОМО\u4e2d"})],
             "line 1 Russian: DejaVuSans-Bold.ttf has no '\u4e2d'"),
            ("an unknown style", [heading(both, style="neon")], "line 1: unknown style 'neon'"),
            ("a band past the bottom", [heading(both, band=(0.5, 0.8))], "line 1: the band 0.5+0.8 leaves"),
            ("a key with a folder", [P("ui/title", (100, 40), (L("heading", 0.1, 0.8, both),))],
             "picture 'ui/title': the key must be a bare picture name"),
            ("words too long to read", [heading({"English": "PROMO " * 12, "Russian": "ПРОМО"})],
             "picture 'promo_heading' English"),
        ]
        before = self.written()
        for what, table, message in cases:
            with self.subTest(what):
                self.tool = load_tool()
                self.tool.PICTURES = tuple(table)
                rc, out = self.run_tool()
                self.assertEqual(rc, 1, out)
                self.assertIn(message, out)
                self.assertIn("nothing was changed", out)
                self.assertEqual(self.written(), before)

    def test_a_picture_the_table_drops_is_removed(self):
        self.tool.PICTURES = tuple(p for p in self.tool.PICTURES if p.key != "promo_heading")
        rc, out = self.run_tool("--check")
        self.assertEqual(rc, 1, out)
        self.assertIn("promo_heading.svg is not in the table", out)
        rc, out = self.run_tool()
        self.assertEqual(rc, 0, out)
        self.assertEqual(sorted(self.written()), ["English/title.svg", "Russian/title.svg"])


if __name__ == "__main__":
    if importlib.util.find_spec("fontTools") is None:
        print("fontTools is missing: run this with /usr/bin/python3")
        sys.exit(2)
    unittest.main()
