#!/usr/bin/env python3
"""Checks that dress_levels.py dresses only plain ground, picks the right look and is safe to run again."""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dress_levels  # noqa: E402


def box(name, size, layer=None, sorting="Ground", extra=None, shape_size=None, trigger=False):
    node = {"name": name, "transform": {"pos": [0, 0, 0]},
            "components": [{"type": "BoxCollider2D", "fields": {"size": size}}] + (extra or []) +
            [{"type": "ShapeRenderer", "fields": {"sortingLayer": sorting, "size": shape_size or size,
                                                    "color": [0.36, 0.27, 0.18, 1], "outlineWidth": 0.06}}]}
    if trigger:
        node["components"][0]["fields"]["isTrigger"] = True
    if layer:
        node["layer"] = layer
    return node


def fixture():
    sky = {"name": "sky", "components": [{"type": "ShapeRenderer",
                                          "fields": {"sortingLayer": "Background", "size": [100, 24]}}]}
    veil = {"id": "veil", "name": "sky", "components": [{"type": "ShapeRenderer",
                                                         "fields": {"sortingLayer": "Background"}}]}
    return {"name": "level-x", "children": [
        sky, veil,
        box("ground-0", [37, 4], layer="ground"),
        box("wall-left", [1, 20], layer="wall"),
        box("pillar", [1, 6]),
        box("bridge-plank", [1.2, 0.3]),
        box("thorns", [3, 0.5], sorting="Items", trigger=True,
            extra=[{"type": "STObjectDealDamage", "fields": {"m_damage": 50}}]),
        box("stand", [0.4, 0.5], extra=[{"type": "WeaponRack", "fields": {}}]),
        box("odd", [2, 2], shape_size=[3, 2]),
        {"name": "group", "children": [box("ledge", [4, 1])]},
    ]}


def by_name(level):
    found = {}

    def walk(nodes):
        for n in nodes:
            found.setdefault(n["name"], n)
            walk(n.get("children", []))
    walk(level["children"])
    return found


def renderer(node):
    return [c for c in node["components"] if c["type"] in ("ShapeRenderer", "GroundRenderer")][0]


class DressLevelsTest(unittest.TestCase):
    def test_each_piece_of_ground_gets_its_look(self):
        level = fixture()
        dress_levels.dress(level)
        nodes = by_name(level)
        cases = [  # name, renderer type, fill, top
            ("ground-0", "GroundRenderer", None, None),  # the renderer's defaults: dirt under grass
            ("ledge", "GroundRenderer", None, None),
            ("wall-left", "GroundRenderer", "ground/stone", ""),
            ("pillar", "GroundRenderer", "ground/stone", ""),
            ("bridge-plank", "GroundRenderer", "ground/wood", ""),
            ("thorns", "ShapeRenderer", None, None),
            ("stand", "ShapeRenderer", None, None),
            ("odd", "ShapeRenderer", None, None),
        ]
        for name, kind, fill, top in cases:
            with self.subTest(name=name):
                r = renderer(nodes[name])
                self.assertEqual(r["type"], kind)
                if kind == "GroundRenderer":
                    self.assertEqual(r["fields"].get("fill"), fill)
                    self.assertEqual(r["fields"].get("top"), top)
                    self.assertEqual(r["fields"]["sortingLayer"], "Ground")
                    self.assertNotIn("color", r["fields"])
        # the colliders are untouched
        self.assertEqual(nodes["ground-0"]["components"][0], {"type": "BoxCollider2D", "fields": {"size": [37, 4]}})

    def test_plain_sky_goes_but_a_referenced_one_stays(self):
        level = fixture()
        dress_levels.dress(level)
        skies = [n for n in level["children"] if n["name"] == "sky"]
        self.assertEqual([n.get("id") for n in skies], ["veil"])

    def test_running_again_changes_nothing_in_either_layout(self):
        for compact in (False, True):
            with self.subTest(compact=compact), tempfile.TemporaryDirectory() as tmp:
                path = os.path.join(tmp, "level-x.json")
                level = fixture()
                if compact:
                    text = '{\n  "name": "level-x",\n  "children": [\n' + ",\n".join(
                        "    " + json.dumps(c) for c in level["children"]) + "\n  ]\n}\n"
                else:
                    text = json.dumps(level, indent=1)
                with open(path, "w") as f:
                    f.write(text)
                self.assertTrue(dress_levels.dress_file(path))
                with open(path) as f:
                    once = f.read()
                self.assertFalse(dress_levels.dress_file(path))
                with open(path) as f:
                    self.assertEqual(f.read(), once)
                # the file keeps its layout: one line per child, or one value per line
                self.assertEqual(once.startswith('{\n  "name"'), compact)
                self.assertEqual(once.endswith("\n"), compact)


if __name__ == "__main__":
    unittest.main()
