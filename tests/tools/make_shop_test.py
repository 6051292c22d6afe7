#!/usr/bin/env python3
"""The shop generator: the committed scene and tables are what it writes, every
design has its own panel with its own Buy and Select inside it at the fleet's
price, its names and figures stand in the language tables in the tool's own
block (Russian ones with their noun forms), and a table or timing it cannot
honour is refused with the field named and nothing written. Every case works
on a copy of the assets folder, never on the real one."""
import dataclasses
import importlib.util
import json
import os
import shutil
import sys
import tempfile
import types
import unittest
from tool_run import run_tool

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
SCRIPT = os.path.join(REPO, "tools", "make_shop.py")
ASSETS = os.path.join(REPO, "assets")
WRITTEN = ("scenes/Shop.json", "animations/shop/lock.json", "localization/English.txt", "localization/Russian.txt")


def load_tool():
    """A fresh copy of the module, so one case's changes never reach another."""
    found = importlib.util.spec_from_file_location("make_shop_under_test", SCRIPT)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def tree(objects, prefix=""):
    for o in objects:
        path = prefix + o["name"]
        yield path, o
        yield from tree(o.get("children", []), path + "/")


def comp(o, kind):
    return next((c for c in o.get("components", []) if c["type"] == kind), None)


class MakeShop(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="hadal-shop-")
        self.assets = os.path.join(self.dir, "assets")
        for top in ("scenes", "animations", "sprites", "sounds", "localization"):
            shutil.copytree(os.path.join(ASSETS, top), os.path.join(self.assets, top))
        self.tool = load_tool()

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def run_tool(self, *args):
        return run_tool(self.tool, self.assets, *args)

    def written(self):
        out = {}
        for rel in WRITTEN:
            try:
                with open(os.path.join(self.assets, rel), "rb") as f:
                    out[rel] = f.read()
            except OSError:
                out[rel] = None
        return out

    def with_fleet(self, change):
        """The tool sees a changed copy of the table; the real one is untouched."""
        entries = list(self.tool.fleet.FLEET)
        change(entries)
        self.tool.fleet = types.SimpleNamespace(FLEET=entries)

    def test_the_committed_files_are_what_it_writes(self):
        before = self.written()
        rc, out = self.run_tool("--check")
        self.assertEqual(rc, 0, out)
        rc, out = self.run_tool()
        self.assertEqual(rc, 0, out)
        self.assertIn("0 files changed", out, "run tools/make_shop.py after changing it or the fleet")
        self.assertEqual(self.written(), before)

    def test_each_design_has_its_own_panel_with_its_price_buy_and_select(self):
        with open(os.path.join(ASSETS, "scenes/Shop.json"), encoding="utf-8") as f:
            objects = dict(tree(json.load(f)["objects"]))
        fleet = self.tool.fleet.FLEET
        cat = comp(objects["Catalogue"], "Array_Submarine")
        for field in ("isFull", "slots", "specifications", "ChekBay", "locker", "ListLock", "Button"):
            self.assertEqual(len(cat[field]), 9, field)
        self.assertEqual(cat["isFull"], [True] + [False] * 8)
        self.assertEqual(cat["ChekBay"][0], 1, "the starter is owned")
        panels = [r["object"] for r in cat["specifications"]]
        self.assertEqual(len(set(panels)), 9, "one panel each")
        for i, sub in enumerate(fleet):
            with self.subTest(entry=i):
                buys = [p for p, o in objects.items() if comp(o, "Bay_Submatick") and p.startswith(panels[i] + "/")]
                selects = [p for p, o in objects.items() if comp(o, "ActiveButton") and p.startswith(panels[i] + "/")]
                self.assertEqual(len(buys), 1)
                self.assertEqual(len(selects), 1)
                self.assertEqual(comp(objects[buys[0]], "Bay_Submatick")["priceProduct"], sub.price)
                self.assertEqual(cat["Button"][i]["object"], selects[0], "the select button the catalogue colours")
                self.assertEqual(objects[panels[i]].get("active", True), i == 0, "only the current panel shows")
                self.assertEqual(comp(objects[cat["slots"][i]["object"]], "SpriteRenderer")["sprite"], sub.sprite)
                self.assertIn(sub.name, json.dumps(objects[panels[i]]))
                # The Buy press pays, then starts the save of the bought marks.
                methods = [b["method"] for b in comp(objects[buys[0]], "Button")["onClick"]]
                self.assertEqual(methods, ["BaySubmarine", "StartIEnumeratorSave"])
        buttons = {p: comp(o, "Button") or comp(o, "Toggle") for p, o in objects.items()
                   if comp(o, "Button") or comp(o, "Toggle")}
        self.assertTrue(all(b.get("keys") for b in buttons.values()), [p for p, b in buttons.items() if not b.get("keys")])
        list_keys = [buttons[f"Canvas/List/Entry{i}"]["keys"] for i in range(9)]
        self.assertEqual(list_keys, [[str(i + 1)] for i in range(9)])
        for p in ("Canvas/Arrows/Left", "Canvas/Arrows/Right", "Canvas/Back"):
            self.assertTrue(buttons[p].get("gamepadButtons"), p)

    def test_refuses_a_fleet_it_cannot_show_and_writes_nothing(self):
        def field(i, **kw):
            return lambda e: e.__setitem__(i, dataclasses.replace(e[i], **kw))
        cases = [
            ("eight designs", lambda e: e.pop(), "FLEET: 8 designs"),
            ("a negative price", field(3, price=-5), "FLEET[3].price"),
            ("a price in fractions", field(2, price=12.5), "FLEET[2].price"),
            ("a starter that costs", field(0, price=100), "FLEET[0].price"),
            ("a missing picture", field(4, sprite="player/nowhere.svg"), "FLEET[4].sprite"),
            ("entries out of order", field(5, index=6), "FLEET[5].index"),
            ("a name too long for the panel", field(1, name="The Unsinkable Dreadnought"), "FLEET[1].name"),
        ]
        before = self.written()
        for what, change, message in cases:
            with self.subTest(what):
                self.tool = load_tool()
                self.with_fleet(change)
                rc, out = self.run_tool()
                self.assertEqual(rc, 1, out)
                self.assertIn("nothing written", out)
                self.assertIn(message, out)
                self.assertEqual(self.written(), before)

    def test_refuses_timings_that_show_the_swap_or_miss_the_save(self):
        cases = [
            ("a swap while the lift is still in view", "CATALOGUE_TIMER", 0.1, "Array_Submarine.Timer"),
            ("a swap after the lift is back", "CATALOGUE_TIMER", 1.2, "Array_Submarine.Timer"),
            ("a bought mark after the save", "BUY_TIMER", 1.5, "Bay_Submatick.Timer"),
            ("a lift too slow to hide the swap", "LIFT_SPEED", 8.0, "Array_Submarine.Timer"),
        ]
        for what, name, value, message in cases:
            with self.subTest(what):
                self.tool = load_tool()
                setattr(self.tool, name, value)
                rc, out = self.run_tool("--check")
                self.assertEqual(rc, 1, out)
                self.assertIn(message, out)

    def test_the_scene_check_finds_a_misplaced_button_a_button_without_key_and_a_cue_name_taken(self):
        sc = self.tool.scene()
        objects = dict(tree(sc["objects"]))
        panel3 = objects["Canvas/Panels/Panel3"]
        buy = next(c for c in panel3["children"] if c["name"] == "Buy")
        panel3["children"].remove(buy)
        buy["name"] = "SecondBuy"
        objects["Canvas/Panels/Panel4"]["children"].append(buy)  # two in Panel4, none in Panel3
        comp(objects["Canvas/Back"], "Button")["keys"] = []
        objects["Padlock"]["name"] = "Lock"  # cues are found by name: this one would be played instead
        problems = "\n".join(self.tool.check_scene(sc))
        self.assertIn("Canvas/Panels/Panel3: holds 0 Bay_Submatick", problems)
        self.assertIn("Canvas/Panels/Panel4: holds 2 Bay_Submatick", problems)
        self.assertIn("Canvas/Panels/Panel4/SecondBuy: price 2800, the fleet says 4500", problems)
        self.assertIn("Canvas/Back: a button with no key", problems)
        self.assertIn("Lock: has the name of the cue 'Lock'", problems)

    def table(self, language):
        with open(os.path.join(self.assets, "localization", language + ".txt"), encoding="utf-8") as f:
            return f.read()

    def set_table(self, language, text):
        with open(os.path.join(self.assets, "localization", language + ".txt"), "w", encoding="utf-8") as f:
            f.write(text)

    def test_the_tables_hold_every_design_in_the_tools_block_in_each_language(self):
        tool = self.tool
        for language in ("English", "Russian"):
            lines = self.table(language).splitlines()
            with self.subTest(language):
                self.assertEqual(lines.count(tool.TABLE_BEGIN), 1)
                self.assertEqual(lines.count(tool.TABLE_END), 1)
                begin, end = lines.index(tool.TABLE_BEGIN), lines.index(tool.TABLE_END)
                block = tool.entries(lines[begin:end])
                rest = tool.entries(lines[:begin] + lines[end:])
                for sub in tool.fleet.FLEET:
                    self.assertEqual(block[f"shop.sub{sub.index}.name"], sub.name_ru if language == "Russian" else sub.name)
                    for what in ("speed", "firerate", "magazine", "bubble"):
                        self.assertIn(f"shop.sub{sub.index}.{what}", block)
                self.assertFalse(set(block) & set(rest), "no key both in the block and by hand")
        with open(os.path.join(ASSETS, "scenes/Shop.json"), encoding="utf-8") as f:
            objects = dict(tree(json.load(f)["objects"]))
        # What a Russian player reads in the panels, and what the scene shows before any table is read.
        ru = tool.entries(self.table("Russian").splitlines())
        cases = [("Panel0/Speed/Value", "shop.sub0.speed", "18 knots", "18 узлов"),
                 ("Panel3/Speed/Value", "shop.sub3.speed", "22 knots", "22 узла"),
                 ("Panel5/Speed/Value", "shop.sub5.speed", "21 knots", "21 узел"),
                 ("Panel0/Firerate/Value", "shop.sub0.firerate", "4.0 shots/s", "4,0 выстр./с"),
                 ("Panel5/Magazine/Value", "shop.sub5.magazine", "3 shots", "3 патрона"),
                 ("Panel0/Magazine/Value", "shop.sub0.magazine", "5 shots", "5 патронов"),
                 ("Panel0/Bubble/Value", "shop.sub0.bubble", "4.0 s, ready in 36 s", "4,0 с, откат 36 с"),
                 ("Panel7/Name", "shop.sub7.name", "Orca", "Косатка"),
                 ("Panel0/Price/Value", "shop.owned", "Starter, owned", None),
                 ("Panel2/Buy/Label", "shop.buy", "Buy", None)]
        for path, key, english, russian in cases:
            with self.subTest(path):
                o = objects["Canvas/Panels/" + path]
                self.assertEqual(comp(o, "Localize"), {"type": "Localize", "localizationKey": key})
                self.assertEqual(comp(o, "Text")["text"], english)
                if russian:
                    self.assertEqual(ru[key], russian)
        self.assertIsNone(comp(objects["Canvas/Panels/Panel4/Price/Value"], "Localize"), "a price is a number only")

    def test_russian_counts_take_the_form_their_number_asks_for(self):
        forms = ("узел", "узла", "узлов")
        cases = [(1, "1 узел"), (21, "21 узел"), (101, "101 узел"), (2, "2 узла"), (4, "4 узла"), (22, "22 узла"),
                 (5, "5 узлов"), (11, "11 узлов"), (12, "12 узлов"), (14, "14 узлов"), (20, "20 узлов"),
                 (111, "111 узлов"), (0, "0 узлов"), (18.5, "18,5 узла")]
        for n, expected in cases:
            with self.subTest(n=n):
                self.assertEqual(self.tool.russian_count(n, *forms), expected)

    def test_rewrites_only_its_block_and_keeps_the_hand_written_lines(self):
        tool = self.tool
        old = self.table("Russian")
        lines = old.splitlines()
        begin, end = lines.index(tool.TABLE_BEGIN), lines.index(tool.TABLE_END)
        stale = lines[:begin] + [tool.TABLE_BEGIN, "shop.sub9.name = Кит", tool.TABLE_END] + lines[end + 1:]
        self.set_table("Russian", "\n".join(["menu.extra = Ещё"] + stale) + "\n")
        rc, out = self.run_tool()
        self.assertEqual(rc, 0, out)
        new = self.table("Russian")
        self.assertEqual(new, "menu.extra = Ещё\n" + old, "its block back as it was; the line above it kept")
        # A table with no block yet gets one at its end.
        english = self.table("English").splitlines()
        self.set_table("English", "\n".join(english[:english.index(tool.TABLE_BEGIN)]) + "\n")
        rc, out = self.run_tool()
        self.assertEqual(rc, 0, out)
        self.assertTrue(self.table("English").rstrip("\n").endswith(tool.TABLE_END))

    def test_refuses_tables_it_cannot_fill_and_writes_nothing(self):
        tool = self.tool
        ru = self.table("Russian")
        cases = [
            ("a block with no end", ru.replace(tool.TABLE_END + "\n", ""), "headings of the shop's block"),
            ("two blocks", ru + tool.TABLE_BEGIN + "\n" + tool.TABLE_END + "\n", "headings of the shop's block"),
            ("a design's line by hand", "shop.sub2.name = Групер\n" + ru, "'shop.sub2.name' is written by the tool"),
            ("a label's key missing", "".join(l for l in ru.splitlines(True) if not l.startswith("shop.buy")),
             "localization/Russian.txt: no line for 'shop.buy', which Canvas/Panels/Panel0/Buy/Label shows"),
        ]
        for what, table, message in cases:
            with self.subTest(what):
                self.set_table("Russian", table)
                before = self.written()
                rc, out = self.run_tool()
                self.assertEqual(rc, 1, out)
                self.assertIn("nothing written", out)
                self.assertIn(message, out)
                self.assertEqual(self.written(), before)
        self.set_table("Russian", ru)

    def test_a_file_it_cannot_write_leaves_the_other_as_it_was(self):
        scene = os.path.join(self.assets, "scenes/Shop.json")
        with open(scene, "w") as f:
            f.write("{}\n")  # stale, so the tool wants to rewrite it
        shop = os.path.join(self.assets, "animations/shop")
        shutil.rmtree(shop)
        with open(shop, "w") as f:
            f.write("a file where the lock's folder should be\n")
        rc, out = self.run_tool()
        self.assertEqual(rc, 1, out)
        self.assertIn("nothing was changed", out)
        with open(scene) as f:
            self.assertEqual(f.read(), "{}\n")
        self.assertEqual([n for n in os.listdir(os.path.dirname(scene)) if n.endswith(".tmp")], [], "no temporary left")

if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False, verbosity=1).result.wasSuccessful() else 1)
