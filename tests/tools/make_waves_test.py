#!/usr/bin/env python3
"""The wave generator: it checks everything before it writes, writes a whole
set or nothing, and a new hazard is one row of its CELLS table. Every case
works on a copy of the assets folder, never on the real one."""
import importlib.util
import json
import os
import shutil
import sys
import tempfile
import unittest
from tool_run import run_tool

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
SCRIPT = os.path.join(REPO, "tools", "make_waves.py")
ASSETS = os.path.join(REPO, "assets")


def load_tool():
    """A fresh copy of the module, so one case's changes never reach another."""
    found = importlib.util.spec_from_file_location("make_waves_under_test", SCRIPT)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def snapshot(root):
    """Every file under the folders the tool writes, by relative path."""
    out = {}
    for top in ("templates/waves", "scenes"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for n in names:
                p = os.path.join(folder, n)
                with open(p, "rb") as f:
                    out[os.path.relpath(p, root)] = f.read()
    return out


class MakeWaves(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="hadal-waves-")
        self.assets = os.path.join(self.dir, "assets")
        shutil.copytree(os.path.join(ASSETS, "templates"), os.path.join(self.assets, "templates"))
        shutil.copytree(os.path.join(ASSETS, "scenes"), os.path.join(self.assets, "scenes"))
        self.tool = load_tool()

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def run_tool(self, *args):
        return run_tool(self.tool, self.assets, *args)

    def test_check_passes_and_writes_nothing(self):
        before = snapshot(self.assets)
        rc, out = self.run_tool("--check")
        self.assertEqual(rc, 0, out)
        self.assertIn("pacing", out)
        self.assertEqual(snapshot(self.assets), before)

    def test_writing_the_committed_layouts_changes_nothing(self):
        before = snapshot(self.assets)
        rc, out = self.run_tool()
        self.assertEqual(rc, 0, out)
        self.assertIn("0 files changed", out)
        self.assertEqual(snapshot(self.assets), before)

    def test_a_changed_wave_is_rewritten_and_a_stale_one_removed(self):
        before = snapshot(self.assets)
        changed = os.path.join(self.assets, "templates/waves/metal/corridor.json")
        with open(changed, "w") as f:
            f.write("{}\n")
        stale = os.path.join(self.assets, "templates/waves/metal/retired.json")
        with open(stale, "w") as f:
            f.write("{}\n")
        rc, out = self.run_tool()
        self.assertEqual(rc, 0, out)
        self.assertIn("2 files changed", out)
        self.assertEqual(snapshot(self.assets), before)

    def assert_nothing_written(self, before):
        self.assertEqual(snapshot(self.assets), before)
        for folder, _, names in os.walk(self.assets):
            self.assertEqual([n for n in names if n.endswith(".tmp")], [], folder)

    def test_a_folder_that_cannot_be_written_leaves_the_old_set_whole(self):
        # The last list's folder is a file: its waves cannot be written, and
        # the lists before it (already in temporary files) must not land.
        for lst in self.tool.LISTS.values():
            lst["waves"] = dict(lst["waves"])
        first = next(iter(self.tool.LISTS.values()))
        first["waves"]["extra"] = [(0, "..0..")]
        final = os.path.join(self.assets, "templates/waves", list(self.tool.LISTS.values())[-1]["dir"])
        shutil.rmtree(final)
        with open(final, "w") as f:
            f.write("not a folder")
        before = snapshot(self.assets)
        rc, out = self.run_tool()
        self.assertNotEqual(rc, 0)
        self.assertIn("nothing was changed", out)
        self.assert_nothing_written(before)

    def test_a_scene_without_the_director_stops_before_any_wave_is_written(self):
        scene_path = os.path.join(self.assets, "scenes/Game.json")
        with open(scene_path) as f:
            scene = json.load(f)
        scene["objects"] = [o for o in scene["objects"] if o.get("name") != "Spawner"]
        with open(scene_path, "w") as f:
            json.dump(scene, f)
        os.remove(os.path.join(self.assets, "templates/waves/star/repair.json"))
        before = snapshot(self.assets)
        rc, out = self.run_tool()
        self.assertEqual(rc, 1)
        self.assertIn("no Spawner", out)
        self.assert_nothing_written(before)

    def test_a_new_hazard_is_one_row_of_the_cell_table(self):
        self.tool.CELLS["Z"] = dict(kind="Shark", component="Point", field="gear",
                                    template="hazards/fast_fish", scroll="fish5", length=1.4)
        self.tool.LISTS["StarVariants"]["waves"] = dict(self.tool.LISTS["StarVariants"]["waves"],
                                                        shark=[(0, "Z...."), (1, "..c..")])
        wave = self.tool.LISTS["StarVariants"]["waves"]["shark"]
        self.assertEqual(self.tool.check_wave("shark", wave, 8.8), [])
        obj = self.tool.wave_object("StarVariants", self.tool.LISTS["StarVariants"], "shark", wave, [1])
        self.assertEqual(obj["children"][0]["name"], "Shark1")
        self.assertEqual(obj["children"][0]["components"], [{"type": "Point", "gear": "hazards/fast_fish"}])
        self.assertEqual(self.tool.check_wave("wall", [(0, "ZZZZZ")], 8.8), ["wall: a wall of five at dx 0"])
        rc, out = self.run_tool()
        self.assertEqual(rc, 0, out)
        with open(os.path.join(self.assets, "templates/waves/star/shark.json")) as f:
            self.assertEqual(json.load(f)["children"][0]["name"], "Shark1")
        with open(os.path.join(self.assets, "scenes/Game.json")) as f:
            self.assertIn("waves/star/shark", f.read())

    def test_a_hazard_whose_template_is_missing_stops_before_writing(self):
        self.tool.CELLS["Z"] = dict(kind="Shark", component="Point", field="gear",
                                    template="hazards/no_such_shark", scroll="shark9")
        self.tool.LISTS["StarVariants"]["waves"] = dict(self.tool.LISTS["StarVariants"]["waves"],
                                                        shark=[(0, "Z....")])
        before = snapshot(self.assets)
        rc, out = self.run_tool()
        self.assertEqual(rc, 1)
        self.assertIn("templates/hazards/no_such_shark.json", out)
        self.assert_nothing_written(before)


    def test_the_director_slots_are_written_from_the_table(self):
        scene_path = os.path.join(self.assets, "scenes/Game.json")
        with open(scene_path) as f:
            scene = json.load(f)
        spawner = next(c for o in scene["objects"] if o.get("name") == "Spawner" for c in o["components"]
                       if c["type"] == "Spawner")
        for slot in ("kus", "enemy1", "fishenemy3"):
            spawner.pop(slot, None)
        with open(scene_path, "w") as f:
            f.write(self.tool.json_text(scene))
        rc, out = self.run_tool()
        self.assertEqual(rc, 0, out)
        with open(scene_path) as f:
            spawner = next(c for o in json.load(f)["objects"] if o.get("name") == "Spawner"
                           for c in o["components"] if c["type"] == "Spawner")
        for slot, _, _, template in self.tool.SLOTS:
            self.assertEqual(spawner.get(slot), template, slot)

    def test_a_slot_whose_template_lacks_its_mover_stops_before_writing(self):
        cases = [  # what is wrong, and what the message must name
            ("the shark's template is gone", "hazards/shark", None, "templates/hazards/shark.json"),
            ("the angler's root moves as a biting fish", "hazards/angler", "Fish_kus", "no Angler_skript on its root"),
        ]
        for what, template, mover, message in cases:
            with self.subTest(what):
                path = os.path.join(self.assets, "templates", template + ".json")
                with open(path) as f:
                    kept = f.read()
                if mover is None:
                    os.remove(path)
                else:
                    root = json.loads(kept)
                    for c in root["components"]:
                        if c["type"] == "Angler_skript":
                            c["type"] = mover
                    with open(path, "w") as f:
                        json.dump(root, f)
                try:
                    before = snapshot(self.assets)
                    rc, out = self.run_tool()
                    self.assertEqual(rc, 1, out)
                    self.assertIn(message, out)
                    self.assert_nothing_written(before)
                finally:
                    with open(path, "w") as f:
                        f.write(kept)

    def test_art_that_outgrows_its_row_stops_before_writing(self):
        def grow_area(root):  # the gunner's shooting area twice as long
            for child in root["children"]:
                for c in child.get("components", []):
                    if c["type"] == "Collider" and child["name"] == "ShootArea":
                        c["size"][0] *= 2
                        c["offset"][0] *= 2
        def slow_shot(root):  # the shell slower than the row counts on
            for c in root["components"]:
                if c["type"] == "FuguBullet":
                    c["speed"] = 9
        def long_body(root):  # a biting fish twice as long
            for c in root["components"]:
                if c["type"] == "Collider":
                    c["points"] = [[2 * x, y] for x, y in c["points"]]
        cases = [
            ("hazards/pirate_gunner", grow_area, "its shot area reaches"),
            ("projectiles/pirate_shell", slow_shot, "flies at 9"),
            ("hazards/biting_fish", long_body, "its body is"),
        ]
        for template, change, message in cases:
            with self.subTest(template):
                path = os.path.join(self.assets, "templates", template + ".json")
                with open(path) as f:
                    kept = f.read()
                root = json.loads(kept)
                change(root)
                with open(path, "w") as f:
                    json.dump(root, f)
                try:
                    before = snapshot(self.assets)
                    rc, out = self.run_tool()
                    self.assertEqual(rc, 1, out)
                    self.assertIn(message, out)
                    self.assert_nothing_written(before)
                finally:
                    with open(path, "w") as f:
                        f.write(kept)


class WhatTheCheckerKnows(unittest.TestCase):
    """Each hazard's row says how it hurts; the checker turns that into lanes
    and stretches of lane that the submarine must keep out of."""

    def setUp(self):
        self.tool = load_tool()

    def problems(self, wave, speed=7.0, together=()):
        return self.tool.check_wave("w", wave, speed, together)

    def one_speed(self):
        return [{cell["scroll"] for cell in self.tool.CELLS.values() if cell["scroll"]}]

    def test_cases(self):
        cases = [  # (what, wave, flyable)
            ("a biter a few units after a step is fine", [(0, "BB.BB"), (8, ".BBBB")], True),
            ("a biter's lunge closes a gap a plain mine leaves", [(0, "BB.BB"), (5, ".BBBB")], False),
            ("the same gap with mines", [(0, "00.00"), (5, ".0000")], True),
            ("a shooter's lane is closed far ahead of it", [(0, "00.00"), (9, "..G..")], False),
            ("a shooter in another lane leaves the gap open", [(0, "00.00"), (9, "G....")], True),
            ("a hopper takes the lane below it", [(0, "J.0.0"), (0, "...0.")], False),
            ("a hopper leaves the lane above it", [(0, ".J000")], True),
        ]
        for what, wave, flyable in cases:
            with self.subTest(what):
                found = self.problems(wave, together=self.one_speed())
                if flyable:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any("no way through" in p or "wall of five" in p for p in found), found)

    def test_a_hopper_never_sits_in_the_bottom_lane(self):
        found = self.problems([(0, "....J")])
        self.assertTrue(any("would leave the lanes" in p for p in found), found)

    def test_a_pickup_in_a_shooters_line_is_refused(self):
        self.assertTrue(any("reach" in p for p in self.problems([(0, "G...."), (-4, "c....")])))
        self.assertEqual(self.problems([(0, "G...."), (0, "..c..")]), [])

    def test_shots_must_outrun_the_scroll(self):
        found = self.problems([(0, "W....")], speed=12.5)
        self.assertTrue(any("do not outrun" in p for p in found), found)

    def test_scrolls_the_stage_moves_together_are_checked_as_one(self):
        wave = [(0, "J.R.."), (8, "...J.")]  # every lane is taken somewhere along it
        self.assertTrue(any("mixes scroll speeds" in p for p in self.problems(wave)))
        self.assertEqual(self.problems(wave, together=[{"pirat1", "pirat2"}]), [])


if __name__ == "__main__":
    unittest.main(verbosity=1)
