#!/usr/bin/env python3
"""Draws the Jungle guardian, the Soul keeper and the River boss with their shots and effects, and writes
their rigs (run from the repository root: tools/art/make_bosses_guardian_keeper_river.py).

The pictures follow content/art/STYLE.md through the helpers of make_art.py (light from the upper left,
outlines a darker shade of the fill). Each rig's bones all point along +x in the setup pose, so a part's box
is given in the figure's own metres around its bone; the rig files are written from the same table, so a
picture and its attachment never disagree. Deterministic: a run over an unchanged script changes no file.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import Part, Svg, filled, poly, shade, smooth, star_points, written  # noqa: E402

SKELETONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "skeletons")
PX = 200  # bosses are large: 200 pixels a metre keeps the files small and still sharp at 60 px a metre


class Rig:
    """Bones, slots and picture attachments of one figure, and its animations."""

    def __init__(self, name):
        self.name = name
        self.bones = [{"name": "root"}]
        self.slots = []
        self.skin = {}
        self.events = {}
        self.anims = {}

    def bone(self, name, parent, x=0.0, y=0.0):
        self.bones.append({"name": name, "parent": parent, "x": round(x, 4), "y": round(y, 4)})

    def part(self, slot, bone, address, box, draw, color=None):
        p = Part(box, 0, PX)
        draw(p, p.s)
        p.s.save(address)
        a = p.attachment(address)
        a.pop("rotation", None)
        self.slots.append({"name": slot, "bone": bone, "attachment": "a"} | ({"color": color} if color else {}))
        self.skin[slot] = {"a": a}

    def reuse(self, slot, bone, like, color=None):
        """A second slot wearing the picture of slot `like` (the near limb of a pair drawn once in shade)."""
        self.slots.append({"name": slot, "bone": bone, "attachment": "a"} | ({"color": color} if color else {}))
        self.skin[slot] = {"a": dict(self.skin[like]["a"])}

    def anim(self, name, duration, bones, events=(), slots=None):
        a = {"duration": duration, "bones": {}}
        for bone, kinds in bones.items():
            a["bones"][bone] = {}
            for kind, keys in kinds.items():
                if kind == "rotate":
                    a["bones"][bone][kind] = [{"time": t, "angle": v} for t, v in keys]
                else:
                    a["bones"][bone][kind] = [{"time": t, "x": x, "y": y} for t, x, y in keys]
        if slots:
            a["slots"] = {s: {"color": [{"time": t, "color": c} for t, c in keys]} for s, keys in slots.items()}
        if events:
            a["events"] = [{"time": t, "name": n} for t, n in events]
            for _, n in events:
                self.events[n] = {"int": 0, "float": 0, "string": ""}
        self.anims[name] = a

    def save(self):
        d = {"name": self.name, "bones": self.bones, "slots": self.slots, "skins": {"default": self.skin},
             "events": self.events, "animations": self.anims}
        with open(os.path.join(SKELETONS, self.name + ".json"), "w") as f:
            json.dump(d, f, indent=1)
            f.write("\n")


def outline(c):
    return shade(c, -0.55)


def blob(p, s, pts, base, sw=4, light=0.3, dark=-0.35):
    s.path(smooth(p.pts(pts)), filled(s, base, light, dark), outline(base), sw)


def glow(s, cx, cy, r, core, edge):
    s.ellipse(cx, cy, r, r, s.rad([(0, "#ffffff", 0.95), (0.3, core, 0.85), (1, edge, 0)], 0.5, 0.5, 0.5))


def shine(p, s, x, y, rx, ry, op=0.45):
    cx, cy = p.at(x, y)
    s.ellipse(cx, cy, rx * PX, ry * PX, "#ffffff", op=op)


# --- the Jungle guardian: a mossy stone idol that faces right, 4 m tall -----------------------------------
STONE, MOSS, WOOD, AMBER = "#b0745a", "#5fae3e", "#8a5a30", "#ffb43a"


def jungle_guardian():
    r = Rig("jungle-guardian-rig")
    r.bone("9", "root")
    r.bone("leg-back", "9", -0.6, 0.0)
    r.bone("leg-front", "9", 0.6, 0.0)
    r.bone("torso", "9", 0.0, 0.9)
    r.bone("cannon", "torso", -0.9, 1.7)
    r.bone("arm-back", "torso", -1.05, 1.5)
    r.bone("head", "torso", 0.1, 2.05)
    r.bone("arm", "torso", 1.0, 1.5)

    def leg(p, s):
        blob(p, s, [(-0.4, 0.0), (0.4, 0.0), (0.34, 0.9), (-0.34, 0.95)], STONE)
        s.path(smooth(p.pts([(-0.42, 0.02), (0.44, 0.02), (0.4, 0.18), (-0.4, 0.2)])), filled(s, shade(STONE, -0.2)),
               outline(STONE), 3)
    r.part("leg-back", "leg-back", "bosses/jungle-guardian/jungle-guardian-leg", (-0.46, -0.02, 0.48, 1.0), leg,
           "9a9a9aff")
    r.reuse("leg-front", "leg-front", "leg-back")

    def cannon(p, s):
        s.path(poly(p.pts([(-0.2, -0.1), (0.25, -0.1), (0.55, 1.0), (0.1, 1.1)])), filled(s, WOOD), outline(WOOD), 4)
        for k in range(3):
            a, b = p.at(-0.16 + k * 0.15, 0.1 + k * 0.35), p.at(0.2 + k * 0.13, 0.1 + k * 0.35)
            s.path("M%.1f,%.1f L%.1f,%.1f" % (a + b), "none", "#f0c060", 6)
        cx, cy = p.at(0.33, 1.05)
        s.ellipse(cx, cy, 0.24 * PX, 0.1 * PX, "#2a1810", outline(WOOD), 3)
    r.part("cannon", "cannon", "bosses/jungle-guardian/jungle-guardian-cannon", (-0.25, -0.15, 0.62, 1.18), cannon)

    def arm(p, s):
        blob(p, s, [(-0.25, 0.25), (0.2, 0.3), (0.45, -0.6), (0.2, -1.0), (-0.2, -0.95), (-0.3, -0.3)], STONE)
        blob(p, s, [(-0.05, -0.85), (0.55, -0.9), (0.7, -1.3), (0.4, -1.45), (-0.15, -1.4), (-0.25, -1.1)],
             shade(STONE, -0.1))
        for x in (0.05, 0.25, 0.45):
            a, b = p.at(x, -1.2), p.at(x + 0.04, -1.42)
            s.path("M%.1f,%.1f L%.1f,%.1f" % (a + b), "none", outline(STONE), 3)
        blob(p, s, [(-0.2, 0.2), (0.15, 0.28), (0.1, 0.05), (-0.22, 0.0)], MOSS, 3)
        shine(p, s, -0.1, 0.0, 0.08, 0.25)
    r.part("arm-back", "arm-back", "bosses/jungle-guardian/jungle-guardian-arm", (-0.35, -1.5, 0.75, 0.35), arm,
           "8a8a8aff")

    def torso(p, s):
        blob(p, s, [(-1.15, 0.0), (1.1, 0.0), (1.2, 1.2), (0.9, 2.2), (-0.9, 2.25), (-1.25, 1.2)], STONE, 5)
        for y in (0.55, 1.15, 1.7):  # carved bands
            a, b = p.at(-1.1, y), p.at(1.12, y - 0.05)
            s.path("M%.1f,%.1f L%.1f,%.1f" % (a + b), "none", outline(STONE), 5, op=0.7)
        for cx, cy in ((-0.5, 0.85), (0.3, 0.85), (-0.1, 1.42), (0.6, 1.42)):
            x, y = p.at(cx, cy)
            s.rect(x - 14, y - 14, 28, 28, filled(s, shade(STONE, -0.15)), 6, outline(STONE), 2.5)
        blob(p, s, [(-0.95, 2.2), (-0.2, 2.3), (0.5, 2.25), (0.95, 2.15), (0.8, 1.9), (0.2, 2.0), (-0.5, 1.85),
                    (-1.0, 1.95)], MOSS, 4)
        for x, ln in ((-0.7, 0.6), (0.35, 0.45), (0.75, 0.3)):  # hanging vines
            a, b = p.at(x, 1.95), p.at(x + 0.05, 1.95 - ln)
            s.path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (a + p.at(x - 0.12, 1.95 - ln / 2) + b), "none",
                   shade(MOSS, -0.3), 6)
        shine(p, s, -0.8, 1.5, 0.1, 0.35, 0.3)
    r.part("torso", "torso", "bosses/jungle-guardian/jungle-guardian-torso", (-1.3, -0.05, 1.25, 2.35), torso)

    def head(p, s):
        blob(p, s, [(-0.65, 0.0), (0.7, 0.0), (0.8, 0.6), (0.55, 1.15), (-0.55, 1.2), (-0.75, 0.6)], STONE, 5)
        blob(p, s, [(-0.7, 0.95), (0.0, 1.35), (0.7, 0.95), (0.45, 1.55), (0.0, 1.7), (-0.45, 1.55)], MOSS, 4)
        for x in (0.05, 0.45):  # eyes, looking right
            cx, cy = p.at(x, 0.65)
            s.ellipse(cx, cy, 0.15 * PX, 0.1 * PX, "#2a1410")
            glow(s, cx, cy, 0.13 * PX, AMBER, AMBER)
        x0, y0 = p.at(0.25, 0.25)  # the mouth the shots leave from
        s.ellipse(x0, y0, 0.28 * PX, 0.11 * PX, "#2a1410", outline(STONE), 3)
        for k in range(4):
            tx, ty = p.at(0.02 + k * 0.15, 0.33)
            s.path(poly([(tx - 8, ty), (tx + 8, ty), (tx, ty + 12)]), "#f0e8d0", outline(STONE), 1.5)
        shine(p, s, -0.4, 0.85, 0.12, 0.06)
    r.part("head", "head", "bosses/jungle-guardian/jungle-guardian-head", (-0.8, -0.05, 0.85, 1.75), head)
    r.reuse("arm", "arm", "arm-back")

    # Animations. The entrance rises from the ground; its first frame is the pose the boss stands frozen in.
    r.anim("xuat_hien", 1.6, {
        "9": {"scale": [(0, 1.1, 0.05), (0.7, 0.95, 1.15), (1.0, 1.08, 0.92), (1.3, 1, 1)]},
        "head": {"rotate": [(0, 0), (0.9, 12), (1.3, 0)]},
        "arm": {"rotate": [(0, 0), (0.9, 50), (1.3, 0)]},
        "arm-back": {"rotate": [(0, 0), (0.9, -40), (1.3, 0)]},
    }, slots={"head": [(0, "ffffffff"), (1.6, "ffffffff")]})
    r.anim("idle", 1.6, {
        "torso": {"scale": [(0, 1, 1), (0.8, 1.02, 1.03), (1.6, 1, 1)]},
        "head": {"rotate": [(0, 0), (0.8, 3), (1.6, 0)]},
        "arm": {"rotate": [(0, 0), (0.8, -4), (1.6, 0)]},
        "arm-back": {"rotate": [(0, 0), (0.8, 4), (1.6, 0)]},
    })
    r.anim("skill_1", 0.9, {
        "head": {"rotate": [(0, 0), (0.35, 14), (0.45, -8), (0.9, 0)],
                 "translate": [(0, 0, 0), (0.35, -0.1, 0.05), (0.45, 0.12, 0), (0.9, 0, 0)]},
        "torso": {"rotate": [(0, 0), (0.35, 4), (0.45, -3), (0.9, 0)]},
    }, events=[(0.45, "attack")])
    r.anim("skill_2", 1.6, {
        "9": {"scale": [(0, 1, 1), (0.6, 0.95, 1.1), (0.8, 1.15, 0.88), (1.2, 1.05, 0.95), (1.6, 1, 1)]},
        "arm": {"rotate": [(0, 0), (0.6, 150), (0.8, -20), (1.2, -20), (1.6, 0)]},
        "arm-back": {"rotate": [(0, 0), (0.6, -60), (0.8, 10), (1.6, 0)]},
        "torso": {"rotate": [(0, 0), (0.6, 6), (0.8, -10), (1.2, -6), (1.6, 0)]},
        "head": {"rotate": [(0, 0), (0.6, 10), (0.8, -8), (1.6, 0)]},
    }, events=[(0.8, "attack")])
    r.anim("skill_3", 1.3, {
        "torso": {"rotate": [(0, 0), (0.45, 12), (0.6, -4), (1.3, 0)]},
        "cannon": {"scale": [(0, 1, 1), (0.45, 0.9, 1.15), (0.6, 1.15, 0.85), (0.8, 1, 1)]},
        "head": {"rotate": [(0, 0), (0.45, 10), (0.6, -5), (1.3, 0)]},
    }, events=[(0.6, "attack")])
    r.anim("hit", 0.3, {"head": {"rotate": [(0, 0), (0.08, -10), (0.3, 0)],
                                 "translate": [(0, 0, 0), (0.08, -0.08, 0), (0.3, 0, 0)]}})
    r.anim("dead", 1.5, {
        "9": {"scale": [(0, 1, 1), (0.3, 1.1, 0.9), (1.2, 1.25, 0.15), (1.5, 1.25, 0.05)]},
        "head": {"rotate": [(0, 0), (0.5, 25), (1.5, 60)]},
        "arm": {"rotate": [(0, 0), (0.6, -60), (1.5, -80)]},
    })
    r.save()

    # Its shots: a spinning seed (the aimed shot), a heavy pod (the cannon shell) and a strike of green light.
    s = Svg(100, 100)
    s.ellipse(50, 50, 48, 48, s.rad([(0, "#f0ffc0", 0.9), (0.5, MOSS, 0.5), (1, MOSS, 0)], 0.5, 0.5, 0.5))
    s.path(smooth([(20, 50), (50, 28), (82, 50), (50, 72)]), filled(s, "#c8e860"), outline("#7aa030"), 3)
    s.path("M30,50 L72,50", "none", "#fff8c0", 3, op=0.7)
    s.save("bosses/jungle-guardian/jungle-guardian-seed")
    s = Svg(120, 120)
    s.path(smooth([(60, 6), (104, 40), (100, 92), (60, 114), (20, 92), (16, 40)]), filled(s, WOOD), outline(WOOD), 4)
    for k in range(3):
        s.path("M%d,%d Q60,%d %d,%d" % (26, 40 + k * 24, 30 + k * 24, 94, 40 + k * 24), "none", "#f0c060", 4)
    s.ellipse(44, 32, 14, 8, "#ffffff", op=0.5)
    s.save("bosses/jungle-guardian/jungle-guardian-pod")
    s = Svg(120, 600)
    bolt = [(70, 0), (40, 180), (72, 200), (30, 380), (66, 400), (44, 600), (96, 360), (60, 340), (100, 160),
            (64, 150), (92, 0)]
    s.path(poly(bolt), s.lin([(0, "#f4ffd0", 0.9), (0.6, "#b8ff70"), (1, "#ffffff")]), "#5a9a20", 3)
    s.path(poly([(76, 10), (56, 180), (80, 196), (46, 370)], False), "none", "#ffffff", 5, op=0.8)
    s.save("bosses/jungle-guardian/jungle-guardian-strike")


# --- the Soul keeper: a hooded lantern bearer that floats and faces left, 3.6 m ---------------------------
ROBE, SOUL, PALE = "#4a3a8a", "#7ff0e0", "#d8f4f0"


def soul_keeper():
    r = Rig("soul-keeper-rig")
    r.bone("float", "root", 0.0, 0.5)
    r.bone("robe", "float", 0.0, 0.0)
    r.bone("arm-back", "robe", 0.55, 2.1)
    r.bone("hood", "robe", 0.0, 2.3)
    r.bone("arm", "robe", -0.5, 2.0)
    r.bone("lantern", "arm", -0.75, -0.55)

    def robe(p, s):
        pts = [(-0.8, 0.0), (-0.45, 0.25), (-0.1, 0.0), (0.25, 0.25), (0.6, 0.0), (0.9, 0.3), (0.75, 1.4),
               (0.55, 2.4), (-0.55, 2.45), (-0.75, 1.4), (-0.95, 0.3)]
        s.path(smooth(p.pts(pts)), s.lin([(0, shade(ROBE, 0.3)), (0.6, ROBE), (1, shade(ROBE, -0.3), 0.4)], 0, 0, 0.4, 1),
               outline(ROBE), 4)
        for x in (-0.4, 0.1, 0.5):
            a, b = p.at(x, 2.2), p.at(x * 1.3, 0.35)
            s.path("M%.1f,%.1f L%.1f,%.1f" % (a + b), "none", shade(ROBE, -0.35), 5, op=0.6)
        s.path(smooth(p.pts([(-0.6, 1.6), (0.6, 1.6), (0.6, 1.78), (-0.6, 1.78)])), filled(s, "#e0b040"),
               outline("#e0b040"), 3)
        shine(p, s, -0.55, 1.9, 0.07, 0.3, 0.3)
    r.part("robe", "robe", "bosses/soul-keeper/soul-keeper-robe", (-1.0, -0.05, 0.95, 2.5), robe)

    def arm(p, s):
        blob(p, s, [(-0.2, 0.2), (0.2, 0.15), (0.05, -0.3), (-0.6, -0.55), (-0.8, -0.45), (-0.5, -0.1)], ROBE, 4)
        blob(p, s, [(-0.85, -0.4), (-0.65, -0.42), (-0.62, -0.6), (-0.82, -0.62)], PALE, 3)  # the bony hand
    r.part("arm-back", "arm-back", "bosses/soul-keeper/soul-keeper-sleeve", (-0.9, -0.7, 0.25, 0.25), arm, "8a8a9aff")

    def hood(p, s):
        blob(p, s, [(-0.6, -0.1), (0.55, -0.1), (0.65, 0.5), (0.3, 1.05), (0.55, 1.2), (-0.1, 1.1), (-0.6, 0.6)],
             ROBE, 5)
        s.path(smooth(p.pts([(-0.45, 0.0), (0.3, 0.0), (0.35, 0.55), (-0.1, 0.8), (-0.5, 0.5)])),
               s.rad([(0, "#1a1030"), (1, "#0a0614")], 0.4, 0.5, 0.7))
        for x in (-0.3, 0.0):  # two soul-fire eyes, looking left
            cx, cy = p.at(x, 0.38)
            glow(s, cx, cy, 0.14 * PX, SOUL, SOUL)
        shine(p, s, -0.35, 0.95, 0.1, 0.05)
    r.part("hood", "hood", "bosses/soul-keeper/soul-keeper-hood", (-0.7, -0.15, 0.7, 1.25), hood)

    def lantern(p, s):
        s.path("M%.1f,%.1f L%.1f,%.1f" % (p.at(0, 0.0) + p.at(0, 0.25)), "none", "#c8b070", 5)
        s.rect(*p.at(-0.22, 0.02), 0.44 * PX, 0.55 * PX, filled(s, "#6a5a40"), 10, outline("#6a5a40"), 4)
        cx, cy = p.at(0.0, -0.26)
        glow(s, cx, cy, 0.3 * PX, SOUL, SOUL)
        s.ellipse(cx, cy, 0.1 * PX, 0.14 * PX, "#ffffff", op=0.9)
    r.part("lantern", "lantern", "bosses/soul-keeper/soul-keeper-lantern", (-0.36, -0.62, 0.36, 0.3), lantern)
    r.reuse("arm", "arm", "arm-back")
    # the lantern hangs in front of the near arm
    r.slots.append(r.slots.pop([i for i, sl in enumerate(r.slots) if sl["name"] == "lantern"][0]))

    bob = {"float": {"translate": [(0, 0, 0), (1.0, 0, 0.15), (2.0, 0, 0)]}}
    r.anim("xuathien", 1.6, {
        "robe": {"scale": [(0, 0.2, 0.2), (0.8, 1.1, 1.1), (1.2, 0.95, 0.95), (1.6, 1, 1)]},
        "hood": {"rotate": [(0, 0), (1.0, -10), (1.6, 0)]},
        "arm": {"rotate": [(0, 0), (1.0, -60), (1.6, 0)]},
    })
    r.anim("idle", 2.0, bob | {"hood": {"rotate": [(0, 0), (1.0, 3), (2.0, 0)]},
                               "lantern": {"rotate": [(0, -5), (1.0, 5), (2.0, -5)]}})
    r.anim("stun", 1.2, {
        "float": {"translate": [(0, 0, -0.2), (0.6, 0, -0.3), (1.2, 0, -0.2)]},
        "hood": {"rotate": [(0, -25), (0.6, -30), (1.2, -25)]},
        "arm": {"rotate": [(0, 40), (0.6, 45), (1.2, 40)]},
        "arm-back": {"rotate": [(0, 30), (1.2, 30)]},
    }, slots={"lantern": [(0, "ffffff88"), (0.6, "ffffff44"), (1.2, "ffffff88")]})
    r.anim("skill1", 1.2, bob | {"arm": {"rotate": [(0, 0), (0.5, -110), (0.7, -100), (1.2, 0)]},
                                 "arm-back": {"rotate": [(0, 0), (0.5, 100), (0.7, 90), (1.2, 0)]},
                                 "hood": {"rotate": [(0, 0), (0.5, 10), (1.2, 0)]}}, events=[(0.6, "attack")])
    r.anim("skill2", 1.0, {"arm": {"rotate": [(0, 0), (0.4, -70), (1.0, -60)]},
                           "arm-back": {"rotate": [(0, 0), (0.4, 70), (1.0, 60)]},
                           "robe": {"scale": [(0, 1, 1), (0.5, 1.08, 1.02), (1.0, 1, 1)]}},
           events=[(0.5, "attack"), (0.5, "shake")])
    r.anim("skill3", 1.4, {"arm": {"rotate": [(0, 0), (0.6, -150), (0.8, -140), (1.4, 0)]},
                           "lantern": {"scale": [(0, 1, 1), (0.7, 1.5, 1.5), (1.0, 1, 1)]},
                           "hood": {"rotate": [(0, 0), (0.6, 15), (1.4, 0)]}}, events=[(0.7, "attack")])
    r.anim("skill4", 0.7, {"arm": {"rotate": [(0, 0), (0.25, -40), (0.35, -20), (0.7, 0)]},
                           "lantern": {"scale": [(0, 1, 1), (0.3, 1.3, 1.3), (0.7, 1, 1)]}},
           events=[(0.35, "attack")])
    r.anim("hit", 0.3, {"hood": {"rotate": [(0, 0), (0.08, 14), (0.3, 0)]}})
    r.anim("dead", 1.6, {"robe": {"scale": [(0, 1, 1), (0.4, 1.1, 0.9), (1.6, 0.05, 0.05)],
                                  "rotate": [(0, 0), (1.6, 40)]},
                         "float": {"translate": [(0, 0, 0), (1.6, 0, 1.0)]}},
           slots={"robe": [(0, "ffffffff"), (1.6, "ffffff00")], "hood": [(0, "ffffffff"), (1.6, "ffffff00")]})
    r.save()

    # The soul shot, the shield and the flash where a blow strikes the shield.
    s = Svg(100, 100)
    glow(s, 50, 50, 48, SOUL, SOUL)
    s.ellipse(50, 50, 16, 16, "#ffffff")
    s.save("bosses/soul-keeper/soul-keeper-shot")
    s = Svg(400, 400)
    s.ellipse(200, 200, 194, 194, s.rad([(0, SOUL, 0.0), (0.7, SOUL, 0.15), (0.93, SOUL, 0.55), (1, "#ffffff", 0.9)],
                                       0.5, 0.5, 0.5), "#b8fff4", 4)
    s.path("M90,110 Q140,50 220,46", "none", "#ffffff", 10, op=0.6)
    s.save("bosses/soul-keeper/soul-keeper-shield")
    s = Svg(160, 160)
    s.path(poly(star_points(80, 80, 78, 30, 6, -90)), s.rad([(0, "#ffffff"), (0.5, SOUL, 0.9), (1, SOUL, 0.3)], 0.5, 0.5, 0.6))
    s.save("bosses/soul-keeper/soul-keeper-beat-wall")


# --- the River boss: a flying river drake with fin wings that faces left, 3.4 m long -----------------------
SCALE, FIN, BELLY = "#2f8fa8", "#f07a5a", "#e8e0b0"


def river_boss():
    r = Rig("river-boss-rig")
    r.bone("body", "root")
    r.bone("tail", "body", 0.9, 0.05)
    r.bone("fin-back", "body", 0.1, 0.35)
    r.bone("head", "body", -0.85, 0.1)
    r.bone("jaw", "head", -0.35, -0.15)
    r.bone("fin", "body", -0.15, 0.3)

    def tail(p, s):
        blob(p, s, [(0.0, 0.35), (0.7, 0.2), (1.2, 0.6), (1.35, 0.55), (1.15, 0.0), (1.35, -0.5), (1.2, -0.55),
                    (0.7, -0.2), (0.0, -0.35)], SCALE, 4)
        s.path(smooth(p.pts([(1.0, 0.4), (1.3, 0.55), (1.18, 0.0), (1.3, -0.5), (1.0, -0.3)])), filled(s, FIN),
               outline(FIN), 3)
    r.part("tail", "tail", "bosses/river-boss/river-boss-tail", (-0.05, -0.62, 1.42, 0.65), tail)

    def wing(p, s):
        blob(p, s, [(-0.15, 0.0), (0.2, 0.05), (0.6, 0.9), (0.45, 1.3), (0.1, 1.15), (-0.25, 0.6)], FIN, 4)
        for k in range(4):
            a, b = p.at(0.0, 0.05), p.at(-0.15 + k * 0.2, 0.7 + k * 0.15)
            s.path("M%.1f,%.1f L%.1f,%.1f" % (a + b), "none", shade(FIN, -0.35), 4)
    r.part("fin-back", "fin-back", "bosses/river-boss/river-boss-fin", (-0.32, -0.05, 0.68, 1.36), wing, "9a9a9aff")

    def body(p, s):
        blob(p, s, [(-1.0, 0.4), (0.0, 0.5), (0.95, 0.38), (1.05, 0.0), (0.95, -0.35), (0.0, -0.5), (-1.0, -0.35)],
             SCALE, 5)
        s.path(smooth(p.pts([(-0.9, -0.3), (0.0, -0.46), (0.9, -0.3), (0.0, -0.2)])), filled(s, BELLY),
               outline(BELLY), 3)
        for k in range(6):  # scale rows
            cx, cy = p.at(-0.7 + k * 0.28, 0.15)
            s.path("M%.1f,%.1f q14,18 28,0" % (cx - 14, cy), "none", shade(SCALE, 0.35), 4, op=0.7)
        shine(p, s, -0.5, 0.35, 0.3, 0.05)
    r.part("body", "body", "bosses/river-boss/river-boss-body", (-1.08, -0.55, 1.1, 0.55), body)

    def jaw(p, s):
        blob(p, s, [(0.2, 0.05), (-0.45, 0.0), (-0.55, -0.12), (0.15, -0.2)], SCALE, 4)
        for k in range(4):
            tx, ty = p.at(-0.4 + k * 0.14, 0.02)
            s.path(poly([(tx - 6, ty), (tx + 6, ty), (tx, ty - 12)]), "#fffaf0", outline(SCALE), 1.5)
    r.part("jaw", "jaw", "bosses/river-boss/river-boss-jaw", (-0.6, -0.25, 0.25, 0.12), jaw)

    def head(p, s):
        blob(p, s, [(0.3, 0.45), (-0.3, 0.5), (-0.75, 0.15), (-0.8, -0.05), (-0.3, -0.15), (0.35, -0.3)], SCALE, 5)
        s.path(smooth(p.pts([(0.1, 0.5), (0.35, 0.85), (0.5, 0.5)])), filled(s, FIN), outline(FIN), 3)  # crest
        cx, cy = p.at(-0.35, 0.2)  # the eye, looking left
        s.ellipse(cx, cy, 0.12 * PX, 0.12 * PX, "#ffffff", outline(SCALE), 3)
        s.ellipse(cx - 6, cy, 0.06 * PX, 0.07 * PX, "#1a2030")
        s.ellipse(cx - 9, cy - 5, 3, 3, "#ffffff")
        for k in (0, 1):  # whiskers
            a = p.at(-0.7, 0.0 - k * 0.05)
            s.path("M%.1f,%.1f q-30,%d -60,%d" % (a[0], a[1], 30 + 20 * k, 50 + 30 * k), "none", shade(BELLY, -0.1), 4)
    r.part("head", "head", "bosses/river-boss/river-boss-head", (-1.12, -0.35, 0.55, 0.9), head)
    r.reuse("fin", "fin", "fin-back")

    flap = lambda d, a: {"fin": {"rotate": [(0, a), (d / 2, -a), (d, a)]},  # noqa: E731
                         "fin-back": {"rotate": [(0, -a), (d / 2, a), (d, -a)]},
                         "tail": {"rotate": [(0, 6), (d / 2, -6), (d, 6)]}}
    r.anim("idle", 1.0, flap(1.0, 20) | {"body": {"translate": [(0, 0, 0), (0.5, 0, 0.12), (1.0, 0, 0)]}})
    r.anim("run", 0.5, flap(0.5, 32) | {"body": {"rotate": [(0, 8), (0.5, 8)]}})
    r.anim("idle2", 1.4, {"body": {"rotate": [(0, -12), (0.7, -16), (1.4, -12)],
                                   "translate": [(0, 0, -0.1), (0.7, 0, -0.2), (1.4, 0, -0.1)]},
                          "fin": {"rotate": [(0, 40), (1.4, 40)]}, "fin-back": {"rotate": [(0, 40), (1.4, 40)]},
                          "head": {"rotate": [(0, 20), (0.7, 26), (1.4, 20)]}},
           slots={"head": [(0, "c0c0ffff"), (0.7, "ffffffff"), (1.4, "c0c0ffff")]})
    shot = {"jaw": {"rotate": [(0, 0), (0.3, 35), (0.45, 35), (0.8, 0)]},
            "head": {"rotate": [(0, 0), (0.3, -8), (0.45, 6), (0.8, 0)]}}
    r.anim("attack1", 0.8, flap(0.8, 20) | shot, events=[(0.4, "attack")])
    r.anim("attack2", 0.8, flap(0.8, 20) | shot)
    r.anim("attack3", 1.2, {"fin": {"rotate": [(0, 0), (0.5, -60), (0.7, -50), (1.2, 0)]},
                            "fin-back": {"rotate": [(0, 0), (0.5, -60), (0.7, -50), (1.2, 0)]},
                            "head": {"rotate": [(0, 0), (0.5, 20), (1.2, 0)]},
                            "jaw": {"rotate": [(0, 0), (0.5, 40), (0.9, 40), (1.2, 0)]}}, events=[(0.6, "attack")])
    r.anim("dead", 1.4, {"body": {"rotate": [(0, 0), (0.5, -30), (1.4, -90)],
                                  "translate": [(0, 0, 0), (1.4, 0, -0.8)]},
                         "fin": {"rotate": [(0, 0), (1.4, 70)]}, "fin-back": {"rotate": [(0, 0), (1.4, 70)]},
                         "jaw": {"rotate": [(0, 0), (0.3, 40), (1.4, 40)]}},
           slots={"body": [(0, "ffffffff"), (1.0, "ffffffff"), (1.4, "ffffff00")],
                  "head": [(0, "ffffffff"), (1.0, "ffffffff"), (1.4, "ffffff00")]})
    r.save()

    # Its water shots (small and big), the tether to its scouts and the splash wave.
    for name, size in (("river-boss-drop", 100), ("river-boss-orb", 160)):
        s = Svg(size, size)
        c = size / 2
        s.ellipse(c, c, c - 2, c - 2, s.rad([(0, "#e0fbff", 0.9), (0.55, "#4ac8f0", 0.6), (1, "#4ac8f0", 0)], 0.5, 0.5, 0.5))
        s.ellipse(c, c, c * 0.5, c * 0.5, s.rad([(0, "#ffffff"), (0.6, "#8ae0ff"), (1, "#1a7ab0")], 0.35, 0.3, 0.8),
                  "#145a80", 3)
        s.ellipse(c * 0.8, c * 0.72, c * 0.16, c * 0.1, "#ffffff", op=0.8)
        s.save("bosses/river-boss/" + name)
    s = Svg(100, 24)
    s.rect(0, 4, 100, 16, s.lin([(0, "#c0f4ff", 0.9), (0.5, "#4ac8f0", 0.9), (1, "#c0f4ff", 0.9)]), 8)
    s.rect(0, 9, 100, 5, "#ffffff", 3, op=0.8)
    s.save("bosses/river-boss/river-boss-tether")


def warrior_trail():
    # The Warrior's landing slam: a burst of rock and dust along the ground (1 x 1 m).
    s = Svg(200, 200)
    s.path(poly([(10, 198), (40, 90), (70, 140), (100, 30), (130, 130), (160, 80), (190, 198)]),
           s.lin([(0, "#fff0c8", 0.9), (0.6, "#e8a050"), (1, "#8a4a20")]), "#6a3010", 4)
    s.ellipse(100, 190, 96, 14, "#6a4a30", op=0.5)
    s.save("bosses/warrior/warrior-slam")


def main():
    jungle_guardian()
    soul_keeper()
    river_boss()
    warrior_trail()
    print("%d pictures" % len(written))


if __name__ == "__main__":
    sys.exit(main())
