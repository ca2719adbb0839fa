#!/usr/bin/env python3
"""Draws the Frost Peaks monsters and writes their skeleton rigs (run from the repository root).

Pictures go to content/art/monsters/<kind>/<kind>-<part>.svg in the style of content/art/STYLE.md (light
from the upper left, outlines a darker shade of the fill, a soft highlight); rigs go to
content/skeletons/<kind>-rig.json. Every kind has its own silhouette, colours and poses. Deterministic: a
run over an unchanged script changes no file.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import Svg, shade, smooth, poly, ROOT  # noqa: E402
from make_bosses import anim  # noqa: E402

PX = 400  # pixels a metre
SKELETONS = os.path.join(ROOT, "..", "skeletons")


# --- drawing -------------------------------------------------------------------------------------------
def body(s, pts, colour, sw=None, highlight=True):
    """A closed smooth shape through normalised points, lit from the upper left."""
    w, h = s.w, s.h
    sw = sw if sw is not None else max(2.0, min(w, h) / 40)
    p = [(sw + x * (w - 2 * sw), sw + y * (h - 2 * sw)) for x, y in pts]
    fill = s.lin([(0, shade(colour, 0.3)), (0.5, colour), (1, shade(colour, -0.35))], 0, 0, 1, 1)
    s.path(smooth(p), fill, shade(colour, -0.55), sw)
    if highlight:
        s.ellipse(w * 0.36, h * 0.28, w * 0.16, h * 0.08, "#ffffff", op=0.4)


def sharp(s, pts, colour, sw=None):
    w, h = s.w, s.h
    sw = sw if sw is not None else max(2.0, min(w, h) / 40)
    p = [(sw + x * (w - 2 * sw), sw + y * (h - 2 * sw)) for x, y in pts]
    fill = s.lin([(0, shade(colour, 0.35)), (0.5, colour), (1, shade(colour, -0.3))], 0, 0, 1, 1)
    s.path(poly(p), fill, shade(colour, -0.55), sw)


def oval(s, colour):
    w, h = s.w, s.h
    sw = max(2.0, min(w, h) / 40)
    s.ellipse(w / 2, h / 2, w / 2 - sw, h / 2 - sw,
              s.rad([(0, shade(colour, 0.5)), (0.55, colour), (1, shade(colour, -0.4))], 0.35, 0.3, 0.8),
              shade(colour, -0.55), sw)
    s.ellipse(w * 0.37, h * 0.3, w * 0.15, h * 0.1, "#ffffff", op=0.55)


def glow(s, colour):
    w, h = s.w, s.h
    s.ellipse(w / 2, h / 2, w / 2, h / 2, s.rad([(0, "#ffffff"), (0.3, colour, 0.9), (1, colour, 0)], 0.5, 0.5, 0.5))


def eye(s, colour):
    w, h = s.w, s.h
    sw = max(1.5, min(w, h) / 30)
    s.ellipse(w / 2, h / 2, w / 2 - sw, h / 2 - sw, "#fbfbf4", shade(colour, -0.6), sw)
    s.ellipse(w * 0.6, h * 0.55, w * 0.24, h * 0.26, colour)
    s.ellipse(w * 0.64, h * 0.58, w * 0.1, h * 0.11, "#16101c")
    s.ellipse(w * 0.52, h * 0.4, w * 0.08, h * 0.07, "#ffffff", op=0.9)


def wing(s, colour):
    w, h = s.w, s.h
    p = [(w * 0.04, h * 0.9), (w * 0.3, h * 0.1), (w * 0.7, h * 0.04), (w * 0.96, h * 0.3), (w * 0.6, h * 0.7)]
    s.path(smooth(p), s.lin([(0, shade(colour, 0.5), 0.8), (1, colour, 0.55)], 0, 0, 1, 1), shade(colour, -0.5),
           max(2.0, min(w, h) / 40))
    for t in (0.3, 0.55, 0.8):
        s.path(poly([(w * 0.08, h * 0.86), (w * t, h * (0.1 + t * 0.2))], False), "none", shade(colour, -0.4), 2)


def blade(s, colour):
    w, h = s.w, s.h
    p = [(w * 0.02, h * 0.95), (w * 0.25, h * 0.35), (w * 0.7, h * 0.05), (w * 0.98, h * 0.12),
         (w * 0.55, h * 0.3), (w * 0.2, h * 0.95)]
    s.path(smooth(p), s.lin([(0, "#ffffff"), (0.4, colour), (1, shade(colour, -0.35))], 0, 0, 1, 1),
           shade(colour, -0.55), max(2.0, min(w, h) / 40))


def stick(s, colour):
    w, h = s.w, s.h
    sw = max(2.0, min(w, h) / 6)
    s.rect(sw / 2, sw / 2, w - sw, h - sw, s.lin([(0, shade(colour, 0.3)), (1, shade(colour, -0.3))], 0, 0, 1, 0),
           min(w, h) / 2, shade(colour, -0.55), max(1.5, sw / 3))


def flame(s, colour):
    w, h = s.w, s.h
    outer = [(w * 0.5, h * 0.02), (w * 0.78, h * 0.35), (w * 0.92, h * 0.68), (w * 0.7, h * 0.95), (w * 0.3, h * 0.95),
             (w * 0.08, h * 0.68), (w * 0.24, h * 0.38)]
    s.path(smooth(outer), s.lin([(0, "#fff2a0"), (0.5, colour), (1, shade(colour, -0.3))], 0, 0, 0.6, 1),
           shade(colour, -0.45), max(2.0, min(w, h) / 40))
    inner = [(w * 0.5, h * 0.35), (w * 0.68, h * 0.62), (w * 0.6, h * 0.86), (w * 0.4, h * 0.86), (w * 0.32, h * 0.62)]
    s.path(smooth(inner), "#fff6c8", op=0.85)


DRAW = {"oval": oval, "glow": glow, "eye": eye, "wing": wing, "blade": blade, "stick": stick, "flame": flame}


def picture(address, w_m, h_m, kind, colour, pts=None):
    s = Svg(max(8, int(round(w_m * PX))), max(8, int(round(h_m * PX))))
    if kind == "body":
        body(s, pts, colour)
    elif kind == "sharp":
        sharp(s, pts, colour)
    else:
        DRAW[kind](s, colour)
    s.save(address)


# --- rigs ----------------------------------------------------------------------------------------------
def fade_out(slots, duration, start=0.7):
    return {s: [(0, "ffffff"), (duration * start, "ffffff"), (duration, "ffffff00")] for s in slots}


def rig(kind, bones, parts, animations, skins=None, events=()):
    """parts: (slot, bone, picture kind, colour, w, h, x, y, rotation, points, skin)."""
    slots, default, named = [], {}, {}
    for slot, bone, pk, colour, w, h, x, y, rot, pts, skin in parts:
        address = "monsters/%s/%s-%s" % (kind, kind, slot if skin in (None, "default") else slot + "-" + skin)
        picture(address, w, h, pk, colour, pts)
        att = {"type": "picture", "width": w, "height": h, "pivot": [0.5, 0.5], "picture": address}
        if x:
            att["x"] = x
        if y:
            att["y"] = y
        if rot:
            att["rotation"] = rot
        if not any(sl["name"] == slot for sl in slots):
            slots.append({"name": slot, "bone": bone, "attachment": "a"})
        (default if skin in (None, "default") else named.setdefault(skin, {}))[slot] = {"a": att}
    for name in skins or ():
        named.setdefault(name, {})
    data = {"name": kind + "-rig", "bones": [{"name": "root"}] + bones, "slots": slots,
            "skins": dict([("default", default)] + sorted(named.items())),
            "events": {e: {"int": 0, "float": 0, "string": ""} for e in events},
            "animations": animations}
    with open(os.path.join(SKELETONS, kind + "-rig.json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def B(name, parent, x=0, y=0, rotation=0):
    b = {"name": name, "parent": parent}
    if x:
        b["x"] = x
    if y:
        b["y"] = y
    if rotation:
        b["rotation"] = rotation
    return b


def P(slot, bone, pk, colour, w, h, x=0, y=0, rot=0, pts=None, skin=None):
    return (slot, bone, pk, colour, w, h, x, y, rot, pts, skin)


def hit_and_dead(main_bone, slots, fall=-85, drop=-0.3):
    return {
        "hit": anim(0.35, {main_bone: {"rotate": [(0, 0), (0.1, 14), (0.35, 0)],
                                       "scale": [(0, 1, 1), (0.1, 1.1, 0.9), (0.35, 1, 1)]}}),
        "dead": anim(0.9, {main_bone: {"rotate": [(0, 0), (0.4, fall), (0.9, fall)],
                                       "translate": [(0, 0, 0), (0.4, 0, drop), (0.9, 0, drop)]}},
                     slots=fade_out(slots, 0.9)),
    }


# --- the kinds -----------------------------------------------------------------------------------------
def soul_scarecrow():
    straw, robe, sack, ghost = "#d9a43a", "#6a3fa0", "#d8c28c", "#c27bff"
    bones = [B("post", "root", 0, 0.55), B("torso", "post", 0, 0.45), B("head", "torso", 0, 0.55),
             B("arm", "torso", 0.05, 0.3), B("scythe", "arm", 0.35, 0)]
    robe_pts = [(0.5, 0.0), (0.85, 0.1), (1.0, 0.95), (0.78, 0.82), (0.6, 1.0), (0.4, 0.84), (0.2, 1.0),
                (0.0, 0.92), (0.15, 0.1)]
    parts = [
        P("post", "post", "stick", "#6b4a2a", 0.12, 0.9, 0, -0.2),
        P("scythe-pole", "scythe", "stick", "#7a5532", 1.3, 0.09, 0.15, 0, 0),
        P("scythe-blade", "scythe", "blade", "#b8c4d8", 0.7, 0.55, 0.72, 0.22),
        P("robe", "torso", "body", robe, 0.95, 1.0, 0, -0.1, 0, robe_pts),
        P("straw", "torso", "sharp", straw, 0.9, 0.28, 0, -0.62, 0,
          [(0, 0), (1, 0), (0.9, 1), (0.75, 0.3), (0.6, 1), (0.45, 0.3), (0.3, 1), (0.15, 0.3), (0.05, 1)]),
        P("sleeve", "arm", "body", shade(robe, -0.1), 0.55, 0.26, 0.18, 0, 0,
          [(0, 0.2), (0.6, 0.0), (1, 0.3), (0.95, 0.8), (0.4, 1.0), (0.0, 0.8)]),
        P("head", "head", "body", sack, 0.62, 0.6, 0, 0.05, 0,
          [(0.5, 0), (0.9, 0.2), (1, 0.6), (0.75, 1), (0.25, 1), (0, 0.6), (0.1, 0.2)]),
        P("hat", "head", "sharp", "#4a3a2e", 0.85, 0.5, -0.02, 0.42, 0,
          [(0.5, 0), (0.68, 0.62), (1, 0.8), (0.95, 1), (0.05, 1), (0, 0.8), (0.32, 0.62)]),
        P("eye-glow", "head", "glow", ghost, 0.5, 0.26, 0.05, 0.06),
        P("eyes", "head", "sharp", "#2a0f3c", 0.36, 0.12, 0.05, 0.06, 0,
          [(0, 0), (0.38, 0.1), (0.3, 1), (0.7, 1), (0.62, 0.1), (1, 0), (0.85, 0.9), (0.15, 0.9)]),
    ]
    slots = [p[0] for p in parts]
    anims = {
        "idle": anim(1.6, {"torso": {"rotate": [(0, 0), (0.8, 4), (1.6, 0)]},
                           "head": {"rotate": [(0, 0), (0.8, -6), (1.6, 0)]},
                           "arm": {"rotate": [(0, -20), (0.8, -14), (1.6, -20)]}}),
        "dash": anim(0.4, {"torso": {"rotate": [(0, -18), (0.2, -22), (0.4, -18)]},
                           "arm": {"rotate": [(0, 150), (0.4, 150)]},
                           "post": {"translate": [(0, 0, 0.1), (0.2, 0, 0.16), (0.4, 0, 0.1)]}},
                     slots={"eye-glow": [(0, "ffffff"), (0.2, "ffffffaa"), (0.4, "ffffff")]}),
        "attack": anim(0.7, {"arm": {"rotate": [(0, 120), (0.25, 150), (0.38, -70), (0.7, -20)]},
                             "torso": {"rotate": [(0, 10), (0.25, 16), (0.38, -18), (0.7, 0)]},
                             "head": {"rotate": [(0, 0), (0.38, -10), (0.7, 0)]}},
                       events=[(0.36, "cut")]),
    }
    anims.update(hit_and_dead("torso", slots, -70, -0.6))
    rig("soul-scarecrow", bones, parts, anims, events=["cut"])


def rock_worm():
    flesh, plate, mouth = "#a34a6e", "#8a7b6c", "#3a1428"
    bones = [B("seg-2", "root", -0.55, 0.25), B("seg-1", "root", -0.18, 0.3), B("neck", "root", 0.2, 0.35),
             B("head", "neck", 0.22, 0.12)]
    seg = [(0.5, 0), (0.95, 0.25), (1, 0.7), (0.6, 1), (0.2, 0.95), (0, 0.5), (0.15, 0.12)]
    parts = [
        P("seg-2", "seg-2", "body", flesh, 0.46, 0.42, 0, 0, 0, seg),
        P("plate-2", "seg-2", "sharp", plate, 0.44, 0.2, 0, 0.16, 0, [(0, 1), (0.2, 0.1), (0.5, 0), (0.8, 0.1), (1, 1)]),
        P("seg-1", "seg-1", "body", flesh, 0.55, 0.52, 0, 0, 0, seg),
        P("plate-1", "seg-1", "sharp", plate, 0.52, 0.24, 0, 0.2, 0, [(0, 1), (0.2, 0.1), (0.5, 0), (0.8, 0.1), (1, 1)]),
        P("neck", "neck", "body", flesh, 0.6, 0.6, 0, 0, 0, seg),
        P("head", "head", "body", shade(flesh, 0.08), 0.66, 0.62, 0, 0, 0,
          [(0.3, 0), (0.8, 0.05), (1, 0.4), (0.95, 0.8), (0.5, 1), (0.05, 0.85), (0, 0.35)]),
        P("mouth", "head", "oval", mouth, 0.26, 0.3, 0.24, -0.04),
        P("crest", "head", "sharp", plate, 0.55, 0.28, -0.06, 0.3, 0,
          [(0, 1), (0.15, 0.2), (0.35, 0.7), (0.5, 0), (0.65, 0.7), (0.85, 0.2), (1, 1)]),
        P("eye", "head", "eye", "#f5c030", 0.18, 0.18, 0.05, 0.12),
    ]
    slots = [p[0] for p in parts]
    wave = lambda ph: [(0, 0, 0), (0.2, 0, 0.05 * math.cos(ph)), (0.4, 0, 0)]
    anims = {
        "run": anim(0.4, {"seg-2": {"translate": wave(0)}, "seg-1": {"translate": [(0, 0, 0.05), (0.2, 0, 0), (0.4, 0, 0.05)]},
                          "neck": {"translate": wave(0)}, "head": {"rotate": [(0, 0), (0.2, -6), (0.4, 0)]}}),
        "idle": anim(1.2, {"neck": {"scale": [(0, 1, 1), (0.6, 1.04, 0.97), (1.2, 1, 1)]},
                           "head": {"rotate": [(0, 0), (0.6, 5), (1.2, 0)]}}),
        "attack": anim(0.8, {"neck": {"rotate": [(0, 0), (0.3, 30), (0.42, -12), (0.8, 0)],
                                      "scale": [(0, 1, 1), (0.3, 0.9, 1.15), (0.42, 1.15, 0.9), (0.8, 1, 1)]},
                             "head": {"rotate": [(0, 0), (0.3, 20), (0.42, -10), (0.8, 0)]}},
                       slots={"mouth": [(0, "ffffff"), (0.3, "ffb040"), (0.5, "ffffff")]}, events=[(0.42, "shoot")]),
    }
    anims.update(hit_and_dead("neck", slots, -30, -0.2))
    rig("rock-worm", bones, parts, anims, events=["shoot"])
    picture("monsters/rock-worm/rock-worm-shell-look", 0.45, 0.45, "body", "#6f6258",
            [(0.5, 0), (0.9, 0.2), (1, 0.6), (0.7, 1), (0.25, 0.95), (0, 0.55), (0.15, 0.15)])
    picture("monsters/rock-worm/rock-worm-shell-glow", 0.3, 0.3, "glow", "#ff8a3c")


def flier(kind, shell_colour, body_colour, wing_colour, eye_colour):
    bones = [B("body", "root", 0, 0.0), B("wing-b", "body", -0.05, 0.18), B("wing-f", "body", 0.05, 0.2),
             B("skull", "body", 0.22, 0.08), B("tail", "body", -0.3, -0.05)]
    parts = [
        P("wing-b", "wing-b", "wing", shade(wing_colour, -0.15), 0.6, 0.5, -0.12, 0.2, 0),
        P("tail", "tail", "sharp", body_colour, 0.34, 0.2, -0.08, 0, 0, [(1, 0), (0, 0.5), (1, 1), (0.8, 0.5)]),
        P("ribs", "body", "body", body_colour, 0.55, 0.4, 0, 0, 0,
          [(0.1, 0.2), (0.5, 0), (0.95, 0.25), (0.9, 0.8), (0.5, 1), (0.05, 0.75)]),
        P("skull", "skull", "body", shade(body_colour, 0.12), 0.42, 0.38, 0.04, 0, 0,
          [(0.2, 0.05), (0.7, 0), (1, 0.45), (0.8, 1), (0.3, 0.95), (0, 0.5)]),
        P("eye", "skull", "eye", eye_colour, 0.15, 0.15, 0.1, 0.04),
        P("wing-f", "wing-f", "wing", wing_colour, 0.66, 0.55, -0.1, 0.22, 0),
        P("shell", "body", "body", shell_colour, 0.8, 0.7, 0, 0.02, 0,
          [(0.5, 0), (0.92, 0.2), (1, 0.65), (0.7, 1), (0.3, 1), (0, 0.65), (0.08, 0.2)]),
    ]
    slots = [p[0] for p in parts]
    hidden = {"shell": [(0, "ffffff00")]}
    flap = {"wing-b": {"rotate": [(0, 20), (0.1, -30), (0.2, 20)]},
            "wing-f": {"rotate": [(0, -20), (0.1, 30), (0.2, -20)]}}
    anims = {
        "idle": anim(0.4, dict(flap, body={"translate": [(0, 0, 0), (0.2, 0, 0.06), (0.4, 0, 0)]}), slots=hidden),
        "fly": anim(0.2, dict(flap, body={"rotate": [(0, -8), (0.2, -8)]}), slots=hidden),
        "hide": anim(0.6, {"wing-b": {"rotate": [(0, 60)]}, "wing-f": {"rotate": [(0, 55)]},
                           "body": {"scale": [(0, 0.95, 0.95), (0.3, 0.9, 0.92), (0.6, 0.95, 0.95)]}},
                     slots={"shell": [(0, "ffffffff"), (0.3, "e0f0ffff"), (0.6, "ffffffff")]}),
    }
    anims.update(hit_and_dead("body", slots, -100, -0.5))
    anims["hit"]["slots"] = {"shell": {"color": [{"time": 0, "color": "ffffff00"}]}}
    anims["dead"]["slots"]["shell"] = {"color": [{"time": 0, "color": "ffffff00"}]}
    rig(kind, bones, parts, anims)


def kagoru_parent():
    fur, angry, belly, joey = "#c8743a", "#d8402a", "#f0c88a", "#e0a060"
    bones = [B("hip", "root", 0, 0.55), B("tail", "hip", -0.35, -0.1, 200), B("leg-b", "hip", -0.12, -0.15),
             B("leg-f", "hip", 0.1, -0.18), B("torso", "hip", 0.05, 0.3), B("arm", "torso", 0.2, 0.05),
             B("head", "torso", 0.12, 0.45), B("ear", "head", -0.08, 0.22)]
    torso = [(0.45, 0), (0.85, 0.15), (1, 0.6), (0.75, 1), (0.25, 1), (0, 0.55), (0.15, 0.15)]
    head = [(0.2, 0.1), (0.6, 0), (1, 0.45), (0.9, 0.7), (0.45, 1), (0.05, 0.75)]
    foot = [(0, 0.1), (0.35, 0), (1, 0.6), (0.95, 1), (0.05, 1)]
    tail = [(0, 0.3), (0.5, 0), (1, 0.4), (0.6, 0.9), (0.05, 0.7)]
    parts = []
    for skin, c in (("1", fur), ("2", angry)):
        parts += [
            P("tail", "tail", "body", shade(c, -0.1), 0.7, 0.26, 0.3, 0, 0, tail, skin),
            P("leg-b", "leg-b", "body", shade(c, -0.15), 0.5, 0.3, 0.1, -0.22, 0, foot, skin),
            P("torso", "torso", "body", c, 0.78, 0.95, 0, 0, 0, torso, skin),
            P("head", "head", "body", c, 0.52, 0.4, 0.06, 0, 0, head, skin),
            P("ear", "ear", "body", shade(c, -0.1), 0.16, 0.32, 0, 0.1, 0,
              [(0.5, 0), (1, 0.6), (0.7, 1), (0.3, 1), (0, 0.6)], skin),
            P("leg-f", "leg-f", "body", c, 0.55, 0.32, 0.14, -0.22, 0, foot, skin),
            P("arm", "arm", "body", shade(c, 0.1), 0.34, 0.16, 0.1, -0.05, -30, [(0, 0.2), (0.6, 0), (1, 0.5), (0.6, 1), (0, 0.8)], skin),
        ]
    parts += [
        P("pouch", "torso", "body", belly, 0.5, 0.42, 0.12, -0.22, 0,
          [(0, 0.1), (0.5, 0), (1, 0.1), (0.9, 0.8), (0.5, 1), (0.1, 0.8)]),
        P("joey", "torso", "oval", joey, 0.26, 0.24, 0.16, 0.02, 0, None, "3"),
        P("eye", "head", "eye", "#3a7a2a" if False else "#2f8a4a", 0.13, 0.13, 0.1, 0.05),
        P("nose", "head", "oval", "#3a2228", 0.09, 0.07, 0.27, 0.02),
    ]
    slots = sorted({p[0] for p in parts})
    hop = lambda d: anim(d, {"hip": {"translate": [(0, 0, -0.12), (d * 0.25, 0, 0.05), (d * 0.75, 0, 0.05), (d, 0, 0)]},
                             "leg-b": {"rotate": [(0, 30), (d * 0.3, -40), (d * 0.8, 10), (d, 0)]},
                             "leg-f": {"rotate": [(0, 30), (d * 0.3, -40), (d * 0.8, 10), (d, 0)]},
                             "tail": {"rotate": [(0, 0), (d * 0.4, -15), (d, 0)]},
                             "torso": {"rotate": [(0, -10), (d * 0.3, -22), (d, 0)]}})
    anims = {
        "idle": anim(1.2, {"torso": {"scale": [(0, 1, 1), (0.6, 1.02, 1.03), (1.2, 1, 1)]},
                           "ear": {"rotate": [(0, 0), (0.6, -10), (1.2, 0)]},
                           "tail": {"rotate": [(0, 0), (0.6, 6), (1.2, 0)]}}),
        "jump": hop(0.75),
        "jump_fast": hop(0.4),
        "tha_con": anim(0.9, {"torso": {"rotate": [(0, 0), (0.3, 25), (0.6, 25), (0.9, 0)]},
                              "head": {"rotate": [(0, 0), (0.3, -20), (0.9, 0)]},
                              "arm": {"rotate": [(0, 0), (0.3, -60), (0.6, -60), (0.9, 0)]}}),
        "angry": anim(0.8, {"torso": {"scale": [(0, 1, 1), (0.2, 1.12, 1.1), (0.4, 1, 1), (0.6, 1.12, 1.1), (0.8, 1, 1)]},
                            "head": {"rotate": [(0, 0), (0.1, 12), (0.2, -12), (0.3, 12), (0.4, -12), (0.5, 0)]},
                            "ear": {"rotate": [(0, 0), (0.2, 30), (0.8, 30)]}}),
    }
    anims.update(hit_and_dead("hip", slots, -80, -0.3))
    rig("kagoru", bones, parts, anims, skins=["1", "2", "3"])


def kagoru_child():
    fur, glove, belly = "#e0a060", "#e03838", "#f6dcae"
    bones = [B("hip", "root", 0, 0.3), B("leg", "hip", 0, -0.12), B("torso", "hip", 0, 0.18),
             B("fist", "torso", 0.2, 0.02), B("head", "torso", 0.06, 0.26)]
    parts = [
        P("leg", "leg", "body", shade(fur, -0.15), 0.36, 0.2, 0.06, -0.08, 0, [(0, 0.1), (0.4, 0), (1, 0.6), (0.95, 1), (0.05, 1)]),
        P("torso", "torso", "body", fur, 0.42, 0.46, 0, 0, 0, [(0.45, 0), (0.9, 0.2), (1, 0.65), (0.7, 1), (0.25, 1), (0, 0.6), (0.12, 0.18)]),
        P("belly", "torso", "oval", belly, 0.24, 0.26, 0.05, -0.06),
        P("head", "head", "body", fur, 0.38, 0.32, 0.04, 0.02, 0, [(0.2, 0.1), (0.6, 0), (1, 0.45), (0.9, 0.72), (0.45, 1), (0.05, 0.75)]),
        P("ear", "head", "body", shade(fur, -0.1), 0.12, 0.22, -0.08, 0.2, 0, [(0.5, 0), (1, 0.6), (0.7, 1), (0.3, 1), (0, 0.6)]),
        P("eye", "head", "eye", "#2f6aa8", 0.11, 0.11, 0.09, 0.05),
        P("glove", "fist", "oval", glove, 0.24, 0.22, 0.04, 0),
    ]
    slots = [p[0] for p in parts]
    anims = {
        "tha_con": anim(0.7, {"hip": {"translate": [(0, 0, 0.6), (0.15, 0, 0.35), (0.35, 0, -0.06), (0.5, 0, 0.04), (0.7, 0, 0)],
                                      "scale": [(0, 0.6, 0.6), (0.3, 1, 1), (0.4, 1.1, 0.9), (0.7, 1, 1)]}},
                        events=[(0.1, "spawn"), (0.6, "ready")]),
        "idle_con": anim(0.8, {"torso": {"scale": [(0, 1, 1), (0.4, 1.03, 0.97), (0.8, 1, 1)]},
                               "fist": {"rotate": [(0, 0), (0.4, 10), (0.8, 0)]}}),
        "jump_con": anim(0.5, {"hip": {"translate": [(0, 0, -0.06), (0.15, 0, 0.05), (0.4, 0, 0.05), (0.5, 0, 0)]},
                               "leg": {"rotate": [(0, 25), (0.15, -35), (0.4, 10), (0.5, 0)]}}),
        "con_attack": anim(0.5, {"fist": {"translate": [(0, 0, 0), (0.12, -0.08, 0), (0.2, 0.28, 0.02), (0.5, 0, 0)],
                                          "scale": [(0, 1, 1), (0.2, 1.3, 1.3), (0.5, 1, 1)]},
                                 "torso": {"rotate": [(0, 0), (0.12, 12), (0.2, -14), (0.5, 0)]}},
                           events=[(0.2, "attack")]),
    }
    anims.update(hit_and_dead("hip", slots, -80, -0.15))
    rig("kagoru-child", bones, parts, anims, events=["spawn", "ready", "attack"])


def shell_beetle():
    shell, under, spot = "#2e9c7a", "#4a3a5e", "#ffb030"
    bones = [B("body", "root", 0, 0.35), B("head", "body", 0.42, -0.05), B("leg-f", "body", 0.2, -0.25),
             B("leg-b", "body", -0.2, -0.25)]
    leg = [(0.3, 0), (0.7, 0), (1, 1), (0, 1)]
    parts = [
        P("leg-b", "leg-b", "sharp", under, 0.16, 0.24, 0, -0.05, 0, leg),
        P("leg-f", "leg-f", "sharp", under, 0.16, 0.24, 0, -0.05, 0, leg),
        P("belly", "body", "body", under, 1.05, 0.4, 0, -0.12, 0, [(0, 0.3), (0.5, 0), (1, 0.3), (0.9, 1), (0.1, 1)]),
        P("head", "head", "body", shade(under, 0.15), 0.42, 0.38, 0.05, 0, 0, [(0, 0.2), (0.6, 0), (1, 0.5), (0.6, 1), (0, 0.8)]),
        P("eye", "head", "eye", "#e84040", 0.13, 0.13, 0.1, 0.05),
        P("shell", "body", "body", shell, 1.1, 0.62, -0.04, 0.1, 0,
          [(0.05, 1), (0.1, 0.45), (0.35, 0.05), (0.65, 0.05), (0.9, 0.45), (1, 1)]),
        P("spot", "body", "oval", spot, 0.2, 0.16, -0.1, 0.26),
    ]
    slots = [p[0] for p in parts]
    anims = {
        "idle": anim(1.0, {"body": {"scale": [(0, 1, 1), (0.5, 1.03, 0.97), (1.0, 1, 1)]},
                           "head": {"rotate": [(0, 0), (0.5, -8), (1.0, 0)]},
                           "leg-f": {"rotate": [(0, 0), (0.5, 10), (1.0, 0)]}}),
    }
    anims.update(hit_and_dead("body", slots, 180, 0.1))
    rig("shell-beetle", bones, parts, anims)


def shell_beetle_fx():
    shell = "#2e9c7a"
    bones = [B("shard-%d" % i, "root") for i in range(3)] + [B("spark", "root")]
    shard = [(0, 1), (0.3, 0), (1, 0.35), (0.75, 1)]
    parts = [P("spark", "spark", "glow", "#ffb030", 1.0, 1.0)] + [
        P("shard-%d" % i, "shard-%d" % i, "sharp", shade(shell, 0.1 * i), 0.3, 0.24, 0, 0, 0, shard) for i in range(3)]
    fly = {}
    for i, (dx, dy, turn) in enumerate(((-0.7, 0.8, 200), (0.1, 1.1, -160), (0.8, 0.7, 240))):
        fly["shard-%d" % i] = {"translate": [(0, 0, 0.3), (0.6, dx, 0.3 + dy)], "rotate": [(0, 0), (0.6, turn)]}
    fly["spark"] = {"scale": [(0, 0.3, 0.3), (0.25, 1.2, 1.2), (0.6, 0.6, 0.6)], "translate": [(0, 0, 0.35)]}
    anims = {"burst": anim(0.6, fly, slots=fade_out(["spark", "shard-0", "shard-1", "shard-2"], 0.6, 0.4))}
    rig("shell-beetle-fx", bones, parts, anims)


def fire():
    picture("monsters/fireball/fireball-flame", 0.7, 0.8, "flame", "#ff7a1a")
    picture("monsters/fireball/fireball-ember-flame", 0.7, 0.8, "flame", "#d84a9c")
    bones = [B("flame", "root")]
    parts = [P("glow", "flame", "glow", "#ffb040", 0.9, 0.6), P("flame", "flame", "flame", "#ff6a20", 0.6, 0.42, 0, 0, 90)]
    anims = {
        "fly": anim(0.3, {"flame": {"scale": [(0, 1, 1), (0.15, 1.1, 0.9), (0.3, 1, 1)]}}),
        "fx_enemi": anim(0.35, {"flame": {"scale": [(0, 1, 1), (0.35, 2.2, 2.2)]}},
                         slots={"flame": [(0, "ffffff"), (0.35, "ffffff00")], "glow": [(0, "ffffff"), (0.35, "ffffff00")]}),
    }
    rig("fire-bullet", bones, parts, anims)


def main():
    soul_scarecrow()
    rock_worm()
    flier("bone-fly", "#b8a27a", "#e8dfc8", "#5fd4c8", "#e83a3a")
    flier("soul-creep", "#6a58a8", "#9a7ae0", "#c8a8ff", "#5ff0d8")
    picture("monsters/soul-creep/soul-creep-soul", 0.5, 0.5, "glow", "#a07aff")
    kagoru_parent()
    kagoru_child()
    shell_beetle()
    shell_beetle_fx()
    fire()


if __name__ == "__main__":
    sys.exit(main())
