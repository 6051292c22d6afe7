#!/usr/bin/env python3
"""The fleet generator: the table it refuses, the nine sets it writes and how
they are wired, and that it rewrites the scene whole or not at all. Every case
works on a copy of the assets folder, never on the real one."""
import dataclasses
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
TOOLS = os.path.join(REPO, "tools")
ASSETS = os.path.join(REPO, "assets")
sys.path.insert(0, TOOLS)


def load_tool():
    """A fresh copy of the module and of its table, so one case's changes never reach another."""
    sys.modules.pop("fleet", None)
    found = importlib.util.spec_from_file_location("make_fleet_under_test", os.path.join(TOOLS, "make_fleet.py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def objects_by_path(scene):
    out = {}

    def walk(o, prefix):
        path = prefix + o["name"]
        out[path] = o
        for c in o.get("children", []):
            walk(c, path + "/")
    for o in scene["objects"]:
        walk(o, "")
    return out


def refs(value):
    """Every object path a component field names."""
    if isinstance(value, dict):
        if set(value) == {"object"}:
            return [value["object"]]
        return [p for v in value.values() for p in refs(v)]
    if isinstance(value, list):
        return [p for v in value for p in refs(v)]
    return []


class MakeFleet(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="hadal-fleet-")
        self.assets = os.path.join(self.dir, "assets")
        shutil.copytree(os.path.join(ASSETS, "scenes"), os.path.join(self.assets, "scenes"))
        shutil.copytree(os.path.join(ASSETS, "sprites", "player"), os.path.join(self.assets, "sprites", "player"))
        self.scene_path = os.path.join(self.assets, "scenes", "Game.json")
        self.tool = load_tool()

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def run_tool(self, *args):
        return run_tool(self.tool, self.assets, *args)

    def scene_bytes(self):
        with open(self.scene_path, "rb") as f:
            return f.read()

    def written(self):
        rc, out = self.run_tool()
        self.assertEqual(rc, 0, out)
        with open(self.scene_path, encoding="utf-8") as f:
            return json.load(f)

    def with_entry(self, i, **change):
        fleet = list(self.tool.fleet_table.FLEET)
        fleet[i] = dataclasses.replace(fleet[i], **change)
        self.tool.fleet_table.FLEET = fleet

    # -- the table ---------------------------------------------------------
    def test_the_shipped_table_holds_nine_rising_trade_offs_from_a_free_starter(self):
        fleet = self.tool.fleet_table.FLEET
        self.assertEqual(self.tool.check_fleet(fleet), [])
        self.assertEqual([s.index for s in fleet], list(range(9)))
        self.assertEqual(fleet[0].price, 0)
        prices = [s.price for s in fleet]
        self.assertEqual(prices, sorted(set(prices)))
        self.assertTrue(500 <= prices[1] <= 1000, prices[1])
        self.assertTrue(15000 <= prices[-1] <= 25000, prices[-1])

    def test_the_ring_countdown_matches_the_runs_36_seconds_and_always_empties(self):
        self.assertAlmostEqual(self.tool.fleet_table.recharge_seconds(0.06), 36.4, delta=0.3)
        for s in self.tool.fleet_table.FLEET:
            self.assertLess(s.ring_min_time, self.tool.fleet_table.RING_START - 100 * s.skill_step, s.name)
            self.assertLess(s.bubble, s.recharge, s.name)

    def test_refusals_name_the_entry_and_the_column_and_write_nothing(self):
        cases = [  # (entry, change, words the message must hold)
            (3, dict(magazine=6), ["FLEET[3]", "magazine 6", "5 cartridges"]),
            (2, dict(hearts=8), ["FLEET[2]", "hearts 8"]),
            (0, dict(price=100), ["FLEET[0]", "starter is free"]),
            (5, dict(price=100), ["FLEET[5]", "not above"]),
            (4, dict(sprite="player/sub_9.svg"), ["FLEET[4]", "player/sub_4.svg"]),
            (6, dict(collider=(1.6, 0.45)), ["FLEET[6]", "collider is 1.6 long"]),
            (1, dict(speed=8), ["FLEET[1]", "speed 8"]),
            (7, dict(size=(1.8, 0.6)), ["FLEET[7]", "viewBox", "proportions"]),
            (8, dict(bubble=40.0), ["FLEET[8]", "bubble 40", "recharge"]),
            (1, dict(name="Minnow"), ["FLEET[1]", "taken"]),
            # better than the entry before by every figure: no trade-off
            (1, dict(hearts=6, speed=20, fire=0.2, magazine=5, bubble=4.5, skill_step=0.07),
             ["FLEET[1]", "every figure"]),
            # worse by every figure
            (1, dict(hearts=4, speed=16, fire=0.3, magazine=4, bubble=3.5, skill_step=0.05),
             ["FLEET[1]", "by no figure"]),
        ]
        for entry, change, words in cases:
            with self.subTest(entry=entry, change=change):
                self.tool = load_tool()
                self.with_entry(entry, **change)
                before = self.scene_bytes()
                rc, out = self.run_tool()
                self.assertEqual(rc, 1, out)
                for w in words:
                    self.assertIn(w, out)
                self.assertIn("nothing was changed", out)
                self.assertEqual(self.scene_bytes(), before)

    def test_a_table_of_eight_is_refused(self):
        self.tool.fleet_table.FLEET = self.tool.fleet_table.FLEET[:8]
        rc, out = self.run_tool()
        self.assertEqual(rc, 1)
        self.assertIn("FLEET has 8 entries", out)

    # -- the scene ---------------------------------------------------------
    def test_nine_sets_wired_to_their_own_pieces(self):
        scene = self.written()
        paths = objects_by_path(scene)
        fleet = self.tool.fleet_table.FLEET
        self.assertEqual(scene["objects"][0]["name"], "Garage", "its start must switch the sets off before theirs")
        self.assertNotIn("Player", paths)
        self.assertEqual(sum(1 for o in scene["objects"] if o.get("tag") == "Player"), 9)
        skin = {c["type"]: c for c in paths["Garage"]["components"]}
        self.assertEqual(list(skin), ["SceneActiveButton", "SaveButton", "MenegerSkin", "Money", "SaveCoint"])
        arrays = {k: [r["object"] for r in skin["MenegerSkin"][k]]
                  for k in ("Skin", "ButtonMeneger", "Health", "Bullet", "GameUI")}
        for name, targets in arrays.items():
            self.assertEqual(len(targets), 9, name)
            self.assertEqual(len(set(targets)), 9, name)
        for s in fleet:
            i = s.index
            sub = {c["type"]: c for c in paths[f"Sub{i}"]["components"]}
            self.assertEqual(arrays["Skin"][i], f"Sub{i}")
            self.assertEqual((sub["Player"]["health"], sub["Player"]["numOfHearts"]), (s.hearts, s.hearts))
            self.assertEqual(sub["Player"]["speed"], s.speed)
            self.assertEqual((sub["Gun"]["startTime"], sub["Gun"]["fullAmmo"], sub["Gun"]["currentAmmo"]),
                             (s.fire, s.magazine, s.magazine))
            self.assertEqual(sub["Protect_Skill"]["Timer"], s.bubble)
            self.assertEqual(sub["SpriteRenderer"]["sprite"], s.sprite)
            self.assertEqual(len(sub["Player"]["hearts"]), s.hearts)
            ui = {c["type"]: c for c in paths[arrays["GameUI"][i]]["components"]}
            self.assertEqual(ui["GameUi"]["decreaseTime"], s.skill_step)
            # everything a set's pieces point at is its own submarine, its own
            # pieces, or a shared object: never another entry's
            own = [arrays[k][i] for k in arrays]
            for piece in own:
                for path, node in paths.items():
                    if path != piece and not path.startswith(piece + "/"):
                        continue
                    for comp in node.get("components", []):
                        for target in refs(comp):
                            self.assertIn(target, paths, f"{path} points at a missing {target}")
                            other = [p for k in arrays for j, p in enumerate(arrays[k]) if j != i
                                     and (target == p or target.startswith(p + "/"))]
                            self.assertEqual(other, [], f"{path} of entry {i} points at {target}")
        money = skin["SaveCoint"]["moneyCount"]["object"]
        self.assertIn("Text", [c["type"] for c in paths[money]["components"]])

    def test_controls_that_end_a_run_bank_first_and_every_source_obeys_the_sound_setting(self):
        paths = objects_by_path(self.written())
        for path in ("Canvas/Death/Panel/Restart", "Canvas/Death/Panel/Menu", "Canvas/PauseMenu/Panel/Restart",
                     "Canvas/PauseMenu/Panel/Menu"):
            calls = next(c for c in paths[path]["components"] if c["type"] == "Button")["onClick"]
            self.assertEqual(calls[:2], [{"object": "Garage", "method": "FindObject"},
                                         {"object": "Garage", "method": "SaveDataMoney"}], path)
            self.assertNotIn("Garage", [c["object"] for c in calls[2:]], path)
            self.assertIn(calls[-1]["method"], ("Scene", "MenuScene"), path)
        sources = [p for p, o in paths.items() if any(c["type"] == "AudioSource" for c in o.get("components", []))]
        self.assertIn("AudioMenegerr/BossTheme", sources)
        for p in sources:
            self.assertEqual(sum(c["type"] == "Audio" for c in paths[p]["components"]), 1, p)

    def test_writing_again_changes_nothing_and_check_then_passes(self):
        self.written()
        before = self.scene_bytes()
        rc, out = self.run_tool()
        self.assertEqual(rc, 0, out)
        self.assertIn("0 files changed", out)
        self.assertEqual(self.scene_bytes(), before)
        rc, out = self.run_tool("--check")
        self.assertEqual(rc, 0, out)

    def test_check_finds_a_stale_scene_and_writes_nothing(self):
        self.written()
        self.tool = load_tool()
        self.with_entry(4, bubble=5.0)
        before = self.scene_bytes()
        rc, out = self.run_tool("--check")
        self.assertEqual(rc, 1, out)
        self.assertIn("run python3 tools/make_fleet.py", out)
        self.assertEqual(self.scene_bytes(), before)

    def test_a_scene_missing_a_wired_piece_is_refused_whole(self):
        with open(self.scene_path, encoding="utf-8") as f:
            scene = json.load(f)
        scene["objects"] = [o for o in scene["objects"] if o["name"] != "Spawner"]
        with open(self.scene_path, "w", encoding="utf-8") as f:
            json.dump(scene, f)
        before = self.scene_bytes()
        rc, out = self.run_tool()
        self.assertEqual(rc, 1, out)
        self.assertIn("Game.json: has no Spawner", out)
        self.assertEqual(self.scene_bytes(), before)
        with open(self.scene_path, "w", encoding="utf-8") as f:
            f.write("{ not json")
        rc, out = self.run_tool()
        self.assertEqual(rc, 1, out)
        self.assertIn("nothing was changed", out)

    def test_the_shipped_scene_is_what_the_table_makes(self):
        rc, out = self.run_tool("--check")
        self.assertEqual(rc, 0, out)


if __name__ == "__main__":
    unittest.main()
