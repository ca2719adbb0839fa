#!/usr/bin/env python3
"""Draws the bosses and writes their skeletons and templates (run from the repository root:
tools/art/make_bosses.py).

Each boss is a set of upright pictures under content/art/bosses/<boss>/, hung on a small rig in
content/skeletons/<boss>-rig.json whose animations carry the names and events the boss code plays, and a
template content/templates/<boss>.json. The look follows content/art/STYLE.md (light from the upper left,
outlines a darker shade of the fill); the script is deterministic.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import Svg, shade, mix, smooth, poly, written  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
PX = 100  # pixels a metre


def save_json(rel, data):
    path = os.path.join(CONTENT, rel)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def grad(s, base, light=0.28, dark=-0.32):
    return s.lin([(0, shade(base, light)), (0.55, base), (1, shade(base, dark))], 0, 0, 1, 1)


class Pic:
    """A picture of w x h metres; draw in pixels, y down. `pivot` (0..1 from the lower left) is its joint."""

    def __init__(self, boss, name, w, h, pivot=(0.5, 0.5)):
        self.address = "bosses/%s/%s-%s" % (boss, boss, name)
        self.w, self.h, self.pivot = w, h, pivot
        self.s = Svg(int(round(w * PX)), int(round(h * PX)))
        self.W, self.H = self.s.w, self.s.h
        self.sw = max(2.0, min(self.W, self.H) / 40)

    def blob(self, pts, base, outline=None, op=1.0):
        self.s.path(smooth([(x * self.W, y * self.H) for x, y in pts]), grad(self.s, base),
                    outline or shade(base, -0.55), self.sw, op)

    def shape(self, pts, base, outline=None):
        self.s.path(poly([(x * self.W, y * self.H) for x, y in pts]), grad(self.s, base),
                    outline or shade(base, -0.55), self.sw)

    def oval(self, cx, cy, rx, ry, base, outline=True, op=1.0):
        self.s.ellipse(cx * self.W, cy * self.H, rx * self.W, ry * self.H,
                       grad(self.s, base) if outline else base,
                       shade(base, -0.55) if outline else None, self.sw if outline else 0, op)

    def glow(self, cx, cy, r, color):
        g = self.s.rad([(0, "#ffffff", 0.95), (0.35, color, 0.9), (1, color, 0)], 0.5, 0.5, 0.5)
        self.s.ellipse(cx * self.W, cy * self.H, r * self.W, r * self.W, g)

    def line(self, pts, color, width):
        self.s.path(poly([(x * self.W, y * self.H) for x, y in pts], False), "none", color, width)

    def shine(self, cx, cy, rx, ry, op=0.4):
        self.s.ellipse(cx * self.W, cy * self.H, rx * self.W, ry * self.H, "#ffffff", None, 0, op)

    def save(self):
        self.s.save(self.address)
        return self

    def attachment(self, x=0, y=0, color=None):
        a = {"type": "picture", "picture": self.address, "width": self.w, "height": self.h,
             "pivot": list(self.pivot)}
        if x:
            a["x"] = x
        if y:
            a["y"] = y
        if color:
            a["color"] = color
        return a


# --- rigs -------------------------------------------------------------------------------------------------
def keys(kind, frames):
    if kind == "rotate":
        return [{"time": t, "angle": a} for t, a in frames]
    return [{"time": t, "x": x, "y": y} for t, x, y in frames]


def anim(duration, bones=None, events=(), slots=None):
    a = {"duration": duration, "bones": {}}
    for bone, tracks in (bones or {}).items():
        a["bones"][bone] = {k: keys(k, v) for k, v in tracks.items()}
    if slots:
        a["slots"] = {slot: {"color": [{"time": t, "color": c} for t, c in frames]} for slot, frames in slots.items()}
    if events:
        a["events"] = [{"time": t, "name": n} for t, n in events]
    return a


def fade(slot_names, frames):
    return {s: frames for s in slot_names}


def rig(name, bones, slots, animations):
    events = sorted({e["name"] for a in animations.values() for e in a.get("events", [])})
    data = {
        "name": name,
        "bones": bones,
        "slots": [{"name": s, "bone": b, "attachment": "a", **({"color": c} if c else {})} for s, b, _, c in slots],
        "skins": {"default": {s: {"a": att} for s, _, att, _ in slots}},
        "events": {e: {"int": 0, "float": 0, "string": ""} for e in events},
        "animations": animations,
    }
    save_json("skeletons/%s.json" % name, data)
    return [s for s, _, _, _ in slots]


GREY = "9a9aa8ff"


# --- shared template pieces -------------------------------------------------------------------------------
def hp_bar(y, width=1.6):
    def bar(name, w, color, order):
        return {"name": name, "transform": {"pos": [-w / 2, 0, 0]}, "components": [{"type": "SpriteRenderer", "fields": {
            "sprite": "hp-bar", "drawMode": "Sliced", "size": [w, 0.14 if name != "hp-back" else 0.2],
            "pivot": [0, 0.5], "sortingLayer": "Effects", "sortingOrder": order, "color": color}}]}
    return {"name": "hp", "active": False, "transform": {"pos": [0, y, 0], "scale": [width / 0.78125, 1.6, 1]},
            "children": [bar("hp-back", 0.84, [0.08, 0.05, 0.08, 0.85], 0),
                         bar("hp-progress-white", 0.78125, [1, 1, 1, 1], 1),
                         bar("hp-progress", 0.78125, [0.88, 0.12, 0.12, 1], 2)]}


def coin_burst(coins):
    return {"template": "object-coin-burst", "name": "coins", "active": False, "transform": {"pos": [0, 1, 0]},
            "components": [{"type": "STObjectCoinPhysics", "fields": {"m_numberCoin": coins}}]}


def camera(x, y, size):
    return {"name": "camera", "active": False, "transform": {"pos": [x, y, -10]},
            "components": [{"type": "VirtualCamera", "fields": {"priority": 30, "lensOrthographicSize": size}}]}


def body_damage(size, offset, damage):
    return {"name": "body", "layer": "monster-sensor", "tag": "monster", "components": [
        {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": size, "offset": offset}},
        {"type": "STObjectDealDamage", "fields": {"m_damage": damage}}]}


def visible_range():
    # The boss's circle collider: only its radius is kept, it touches nothing.
    return {"name": "visible-range", "layer": "Ignore Raycast", "tag": "monster", "components": [
        {"type": "CircleCollider2D", "enabled": False, "fields": {"isTrigger": True, "radius": 1}}]}


def boss_root(name, boss_type, box, fields, children, skeleton_scale, rig_name, first_anim="idle"):
    base = {
        "center": {"child": "center"},
        "effectBlood": "monster-fx-hit",
        "effDead": "monster-fx-dead",
        "healthProgress": {"child": "hp/hp-progress", "component": "SpriteRenderer"},
        "audiosHit": ["monster-hit"],
        "skeleton": {"child": "skeleton", "component": "SkeletonAnimation"},
        "hitAnimation": "",
        "canBeKnockback": False,
        "knockbackStrength": 0,
        "m_coinPhysic": {"child": "coins"},
        "visibleCollider": {"child": "visible-range", "component": "CircleCollider2D"},
        "m_virtualCamera": {"child": "camera"},
    }
    base.update(fields)
    skeleton = {"name": "skeleton", "transform": {"scale": [skeleton_scale[0], skeleton_scale[1], 1]},
                "components": [
                    {"type": "SkeletonAnimation", "fields": {"sortingLayer": "Characters", "skeletonDataAsset": rig_name,
                                                             "animationName": first_anim, "loop": True,
                                                             "defaultMix": 0.1}},
                    {"type": "HurtFlashEffect", "fields": {"flashColor": [1, 0.35, 0.3, 1], "fadeTime": 0.35}}]}
    return {
        "name": name, "tag": "monster", "layer": "boss",
        "components": [
            {"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic", "freezeRotation": True,
                                               "sleepMode": "NeverSleep"}},
            {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": box[0], "offset": box[1]}},
            {"type": boss_type, "fields": base}],
        "children": [skeleton, {"name": "center", "transform": {"pos": [box[1][0], box[1][1], 0]}},
                     visible_range()] + children,
    }


def bullet(name, picture, size, radius, physics, fx="skeleton-fx-burst", rotate=False):
    body = {"bodyType": "Dynamic", "mass": 1, "gravityScale": 1 if physics else 0, "freezeRotation": True,
            "collisionDetectionMode": "Continuous", "sleepMode": "NeverSleep"}
    return {"name": name, "layer": "bullet", "components": [
        {"type": "Rigidbody2D", "fields": body},
        {"type": "CircleCollider2D", "fields": {"isTrigger": True, "radius": radius}},
        {"type": "STEnemyBullet", "fields": {"m_fxExplosion": fx, "m_autoDestroy": True, "m_timeDestroy": 8,
                                             "m_fromMonster": True, "m_canRotate": rotate, "m_rotateSpeed": 10,
                                             "m_bulletUI": {"child": "look"}, "m_audioExplode": "explode"}},
        {"type": "STObjectDealDamage", "fields": {"m_damage": 10}}],
        "children": [{"name": "look", "components": [{"type": "SpriteRenderer", "fields": {
            "sprite": picture, "sortingLayer": "Effects", "sortingOrder": 0, "size": size, "pivot": [0.5, 0.5],
            "color": [1, 1, 1, 1]}}]}]}


def picture_template(name, picture, size, extra_components=(), layer=None, pivot=(0.5, 0.5)):
    t = {"name": name, "components": [{"type": "SpriteRenderer", "fields": {
        "sprite": picture, "sortingLayer": "Effects", "sortingOrder": 0, "size": size, "pivot": list(pivot),
        "color": [1, 1, 1, 1]}}] + list(extra_components)}
    if layer:
        t["layer"] = layer
    return t


# --- Goldhorn ---------------------------------------------------------------------------------------------
def goldhorn():
    B = "goldhorn"
    hide, mane, gold, hoof = "#9c3d24", "#5a2a1c", "#f2c14e", "#3a2a2a"
    body = Pic(B, "body", 3.4, 2.0, (0.5, 0.45))
    body.blob([(0.06, 0.55), (0.14, 0.25), (0.42, 0.08), (0.72, 0.05), (0.95, 0.3), (0.97, 0.62), (0.8, 0.9),
               (0.4, 0.93), (0.12, 0.82)], hide)
    body.blob([(0.62, 0.07), (0.8, 0.02), (0.98, 0.25), (0.95, 0.6), (0.78, 0.55), (0.66, 0.3)], mane)
    for i in range(5):
        body.line([(0.2 + i * 0.1, 0.6), (0.24 + i * 0.1, 0.75)], shade(hide, -0.4), 3)
    body.shine(0.35, 0.22, 0.18, 0.06, 0.3)
    body.save()
    head = Pic(B, "head", 1.5, 1.3, (0.2, 0.55))
    head.blob([(0.05, 0.35), (0.35, 0.12), (0.75, 0.22), (0.97, 0.55), (0.9, 0.85), (0.6, 0.95), (0.25, 0.8)], hide)
    head.oval(0.82, 0.72, 0.14, 0.12, "#c97a62")
    head.oval(0.86, 0.7, 0.03, 0.03, "#2a1410", False)
    head.s.path(poly([(0.55 * head.W, 0.45 * head.H), (0.75 * head.W, 0.36 * head.H)], False), "none",
                "#2a1410", 5)
    head.save()
    horn = Pic(B, "horn", 1.4, 1.1, (0.15, 0.2))
    horn.blob([(0.05, 0.85), (0.25, 0.6), (0.45, 0.35), (0.7, 0.12), (0.95, 0.05), (0.8, 0.25), (0.55, 0.55),
               (0.35, 0.85), (0.2, 0.95)], gold)
    horn.line([(0.3, 0.72), (0.42, 0.8)], shade(gold, -0.35), 3)
    horn.line([(0.45, 0.5), (0.56, 0.58)], shade(gold, -0.35), 3)
    horn.shine(0.55, 0.3, 0.12, 0.04, 0.6)
    horn.save()
    eye = Pic(B, "eye", 0.28, 0.2)
    eye.glow(0.5, 0.5, 0.5, "#ffd23a")
    eye.save()
    leg = Pic(B, "leg", 0.6, 1.3, (0.5, 0.92))
    leg.blob([(0.2, 0.05), (0.8, 0.05), (0.75, 0.6), (0.7, 0.8), (0.3, 0.8), (0.25, 0.6)], hide)
    leg.shape([(0.22, 0.78), (0.78, 0.78), (0.85, 0.98), (0.15, 0.98)], hoof)
    leg.save()
    tail = Pic(B, "tail", 0.9, 0.5, (0.95, 0.7))
    tail.blob([(0.95, 0.6), (0.6, 0.4), (0.3, 0.5), (0.05, 0.3), (0.1, 0.7), (0.4, 0.8), (0.9, 0.85)], mane)
    tail.save()

    bones = [{"name": "root"}, {"name": "body", "parent": "root", "y": 1.65},
             {"name": "head", "parent": "body", "x": 1.45, "y": 0.35},
             {"name": "horn", "parent": "head", "x": 0.35, "y": 0.45},
             {"name": "leg-bl", "parent": "body", "x": -1.05, "y": -0.55},
             {"name": "leg-fl", "parent": "body", "x": 0.9, "y": -0.55},
             {"name": "leg-br", "parent": "body", "x": -0.8, "y": -0.6},
             {"name": "leg-fr", "parent": "body", "x": 1.1, "y": -0.6},
             {"name": "tail", "parent": "body", "x": -1.55, "y": 0.35}]
    slots = [("leg-bl", "leg-bl", leg.attachment(), GREY), ("leg-fl", "leg-fl", leg.attachment(), GREY),
             ("tail", "tail", tail.attachment(), None), ("body", "body", body.attachment(), None),
             ("leg-br", "leg-br", leg.attachment(), None), ("leg-fr", "leg-fr", leg.attachment(), None),
             ("head", "head", head.attachment(), None), ("horn", "horn", horn.attachment(), None),
             ("eye", "head", eye.attachment(0.62, 0.1), None)]
    names = [s[0] for s in slots]
    legs = ["leg-bl", "leg-fl", "leg-br", "leg-fr"]

    def gallop(d, amp):
        tracks = {}
        for i, l in enumerate(legs):
            ph = 1 if i % 2 == 0 else -1
            tracks[l] = {"rotate": [(0, amp * ph), (d / 2, -amp * ph), (d, amp * ph)]}
        return tracks

    run = gallop(0.5, 28)
    run["body"] = {"translate": [(0, 0, 0), (0.125, 0, 0.12), (0.25, 0, 0), (0.375, 0, 0.12), (0.5, 0, 0)]}
    charge = gallop(0.36, 35)
    charge["head"] = {"rotate": [(0, -22), (0.36, -22)], "translate": [(0, 0.1, -0.35), (0.36, 0.1, -0.35)]}
    charge["body"] = {"rotate": [(0, -6), (0.36, -6)]}
    anims = {
        "idle": anim(1.4, {"body": {"scale": [(0, 1, 1), (0.7, 1.02, 0.98), (1.4, 1, 1)]},
                           "head": {"rotate": [(0, 0), (0.7, 5), (1.4, 0)]},
                           "tail": {"rotate": [(0, 0), (0.7, -15), (1.4, 0)]}}),
        "run": anim(0.5, run, [(0.1, "step"), (0.35, "step")]),
        "xuat_hien": anim(1.8, {"root": {"translate": [(0, 0, 6), (0.55, 0, 0), (0.7, 0, -0.2), (0.9, 0, 0)]},
                                "head": {"rotate": [(0, 0), (0.9, 0), (1.2, 30), (1.6, 30), (1.8, 0)]},
                                "body": {"rotate": [(0, 0), (0.9, 0), (1.2, 12), (1.6, 12), (1.8, 0)]}},
                          [(0.55, "land"), (1.2, "shake")]),
        "skill1": anim(1.3, {"head": {"rotate": [(0, 0), (0.3, 25), (0.45, -30), (0.65, 20), (0.85, -30), (1.3, 0)],
                                      "translate": [(0, 0, 0), (0.45, 0.35, -0.1), (0.65, 0, 0), (0.85, 0.35, -0.1),
                                                    (1.3, 0, 0)]},
                             "body": {"translate": [(0, 0, 0), (0.3, -0.3, 0), (0.45, 0.3, 0), (0.65, -0.2, 0),
                                                    (0.85, 0.3, 0), (1.3, 0, 0)]}},
                       [(0.45, "attack"), (0.85, "attack")]),
        "skill2": anim(1.3, {"body": {"rotate": [(0, 0), (0.5, 22), (0.8, -4), (1.3, 0)],
                                      "translate": [(0, 0, 0), (0.5, 0, 0.5), (0.8, 0, -0.1), (1.3, 0, 0)]},
                             "leg-fr": {"rotate": [(0, 0), (0.5, 55), (0.8, 0)]},
                             "leg-fl": {"rotate": [(0, 0), (0.5, 45), (0.8, 0)]}},
                       [(0.8, "attack")]),
        "skill3_1_ready_at": anim(0.9, {"body": {"translate": [(0, 0, 0), (0.7, 0, -0.45), (0.9, 0, -0.4)]},
                                        "head": {"rotate": [(0, 0), (0.7, -15), (0.9, -10)]}}),
        "skill3_2_up": anim(0.6, {l: {"rotate": [(0, 0), (0.3, 60 if "f" in l[-1] else -60), (0.6, 60 if "f" in l[-1] else -60)]} for l in legs}),
        "skill3_3_down": anim(0.6, {l: {"rotate": [(0, 30), (0.6, 0)]} for l in legs}),
        "skill3_4_at_end": anim(0.9, {"body": {"translate": [(0, 0, -0.5), (0.2, 0, -0.5), (0.9, 0, 0)]}},
                                [(0.2, "attack")]),
        "skill4": anim(1.1, {"leg-fr": {"rotate": [(0, 0), (0.25, -35), (0.5, 20), (0.75, -35), (1.1, 0)]},
                             "head": {"rotate": [(0, 0), (0.5, -18), (1.1, -22)],
                                      "translate": [(0, 0, 0), (1.1, 0.1, -0.3)]}},
                       [(0.5, "step")]),
        "skill4_2": anim(0.36, charge, [(0.1, "step")]),
        "hit": anim(0.3, {"head": {"rotate": [(0, 0), (0.1, 14), (0.3, 0)]}}),
        "stun": anim(1.0, {"head": {"rotate": [(0, -10), (0.5, -20), (1.0, -10)]}}),
        "dead": anim(1.8, {"body": {"rotate": [(0, 0), (0.6, 12), (1.2, 80)], "translate": [(0, 0, 0), (1.2, 0, -0.9)]},
                           "head": {"rotate": [(0, 0), (0.6, 35), (1.2, 10)]}},
                     slots=fade(names, [(0, "ffffffff"), (1.3, "ffffffff"), (1.8, "ffffff00")])),
    }
    rig("goldhorn-rig", bones, slots, anims)

    trail = Pic(B, "trail-spike", 1.2, 1.4, (0.5, 0.0))
    trail.shape([(0.05, 1.0), (0.25, 0.35), (0.4, 0.65), (0.55, 0.05), (0.7, 0.55), (0.82, 0.3), (0.95, 1.0)],
                "#d8902e")
    trail.shape([(0.3, 1.0), (0.45, 0.6), (0.55, 0.3), (0.65, 0.65), (0.75, 1.0)], "#ffd45a")
    trail.save()
    save_json("templates/goldhorn-trail-piece.json", {
        "name": "goldhorn-trail-piece", "layer": "monster-sensor", "active": False, "components": [
            {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [1.2, 1.2], "offset": [0, 0.6]}},
            {"type": "STObjectDealDamageTrailChild"}],
        "children": [{"name": "look", "components": [{"type": "SpriteRenderer", "fields": {
            "sprite": trail.address, "sortingLayer": "Effects", "size": [1.2, 1.4], "pivot": [0.5, 0.0],
            "color": [1, 1, 1, 1]}}]}]})
    save_json("templates/goldhorn-trail.json", {
        "name": "goldhorn-trail", "components": [{"type": "STObjectDealDamageTrail", "fields": {
            "m_right": {"child": "pieces"}, "m_effect": "goldhorn-trail-piece", "m_effectDistance": 1.5,
            "m_audioExplode": "explode"}}],
        "children": [{"name": "pieces"}]})

    fields = {"maxHP": 900, "deadAnimation": "dead", "coin": 12, "visibleRange": 12,
              "m_nextPhaseRatio": 0.5, "m_runSpeed": 8, "m_goresSpeed": 12, "m_bodyDamage": 15, "m_trailDamage": 10,
              "m_timeJump": 1.6, "m_rangeJump": 7, "m_jumpPower": 5,
              "knockbackDirectionOffset": [9, 0],
              "m_effectTrail": "goldhorn-trail",
              "m_attackArea": {"child": "attack-area", "component": "BoxCollider2D"},
              "m_targetContactFilter": ["player"], "m_layerObstacle": ["Default", "ground", "wall"],
              "m_audioAppear": "monster-dead", "m_audioFootsteps": "monster-walk",
              "m_audioSkillAttackVoice1": "monster-hit", "m_audioSkillAttackVoice2": "monster-hit",
              "m_audioSkillChargeImpact": "platform-break", "m_audioSkillChargeVoice": "monster-dead",
              "m_audioSkillSlamImpact": "explode", "m_audioSkillSlamVoice": "monster-dead",
              "m_hitAudio": "monster-hit", "m_audioDie": "monster-dead"}
    children = [
        body_damage([3.2, 2.2], [0, 1.5], 15),
        {"name": "attack-area", "layer": "monster-sensor", "components": [
            {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [2.2, 2.4], "offset": [-2.0, 1.4]}}]},
        {"name": "wall-sensor", "layer": "monster-sensor", "components": [
            {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [0.4, 1.2], "offset": [-2.2, 2.0]}},
            {"type": "Trigger2DHelper", "fields": {"m_layerMask": ["Default", "ground", "wall"], "m_onTriggerEnter2D": [
                {"receiver": {"ref": "#self"}, "method": "OnWall"}]}}]},
        hp_bar(3.6, 2.4), coin_burst(12), camera(0, 2, 6.5)]
    t = boss_root("boss-goldhorn", "STBossGoldhorn", ([3.0, 2.6], [0, 1.6]), fields, children, (-1, 1),
                  "goldhorn-rig", "idle")
    t["id"] = "self"
    save_json("templates/boss-goldhorn.json", t)


# --- Scarecrow --------------------------------------------------------------------------------------------
def scarecrow_parts(B, coat_c, scale, hat=True):
    straw, sack = "#e0b64a", "#c9a66b"
    coat = Pic(B, "coat", 1.6 * scale, 2.0 * scale, (0.5, 0.7))
    coat.blob([(0.3, 0.05), (0.7, 0.05), (0.92, 0.3), (1.0, 0.95), (0.8, 0.85), (0.65, 0.98), (0.5, 0.85),
               (0.35, 0.98), (0.2, 0.85), (0.0, 0.95), (0.08, 0.3)], coat_c)
    for x in (0.35, 0.5, 0.65):
        coat.oval(x, 0.35 + (x - 0.35) * 0.3, 0.04, 0.04, "#d8c08a")
    coat.line([(0.4, 0.9), (0.42, 1.0)], straw, 6)
    coat.line([(0.6, 0.9), (0.58, 1.0)], straw, 6)
    coat.shine(0.3, 0.2, 0.1, 0.05, 0.3)
    coat.save()
    head = Pic(B, "head", 1.1 * scale, 1.1 * scale, (0.5, 0.1))
    head.blob([(0.15, 0.3), (0.5, 0.08), (0.85, 0.3), (0.95, 0.65), (0.7, 0.95), (0.3, 0.95), (0.05, 0.65)], sack)
    head.glow(0.35, 0.5, 0.12, "#b46cff")
    head.glow(0.66, 0.5, 0.12, "#b46cff")
    head.line([(0.25, 0.75), (0.35, 0.7), (0.45, 0.78), (0.55, 0.7), (0.65, 0.78), (0.75, 0.72)], "#3a2a20", 4)
    head.save()
    parts = [coat, head]
    if hat:
        h = Pic(B, "hat", 1.4 * scale, 1.1 * scale, (0.5, 0.15))
        h.shape([(0.0, 0.85), (0.3, 0.7), (0.45, 0.1), (0.6, 0.0), (0.58, 0.3), (0.7, 0.7), (1.0, 0.85), (0.5, 0.95)],
                "#3a2448")
        h.line([(0.3, 0.72), (0.7, 0.72)], "#c23a4a", 8)
        h.save()
        parts.append(h)
    pole = Pic(B, "pole", 0.25 * scale, 0.9 * scale, (0.5, 1.0))
    pole.shape([(0.2, 0.0), (0.8, 0.0), (0.7, 1.0), (0.3, 1.0)], "#7a5a3a")
    pole.save()
    parts.append(pole)
    return parts


def scarecrow():
    B = "scarecrow"
    coat, head, hat, pole = scarecrow_parts(B, "#4b2a5e", 1.0)
    arm = Pic(B, "arm", 0.4, 1.3, (0.5, 0.92))
    arm.blob([(0.2, 0.05), (0.8, 0.05), (0.75, 0.8), (0.5, 1.0), (0.25, 0.8)], "#4b2a5e")
    arm.line([(0.5, 0.8), (0.3, 1.0)], "#e0b64a", 5)
    arm.save()
    scythe = Pic(B, "scythe", 2.6, 1.6, (0.5, 0.1))
    scythe.shape([(0.48, 1.0), (0.52, 1.0), (0.54, 0.1), (0.5, 0.05), (0.46, 0.1)], "#6a4a30")
    scythe.blob([(0.5, 0.08), (0.8, 0.02), (1.0, 0.25), (0.9, 0.3), (0.72, 0.15), (0.52, 0.18)], "#b8c4d4")
    scythe.line([(0.58, 0.1), (0.85, 0.1)], "#ffffff", 3)
    scythe.save()
    bones = [{"name": "root"}, {"name": "body", "parent": "root", "y": 1.5},
             {"name": "head", "parent": "body", "y": 0.55}, {"name": "hat", "parent": "head", "y": 0.85},
             {"name": "arm-b", "parent": "body", "x": -0.55, "y": 0.45},
             {"name": "arm-f", "parent": "body", "x": 0.55, "y": 0.45},
             {"name": "scythe", "parent": "arm-f", "y": -1.0}, {"name": "pole", "parent": "body", "y": -0.6}]
    slots = [("pole", "pole", pole.attachment(), None), ("arm-b", "arm-b", arm.attachment(), GREY),
             ("coat", "body", coat.attachment(), None), ("head", "head", head.attachment(), None),
             ("hat", "hat", hat.attachment(), None), ("scythe", "scythe", scythe.attachment(), None),
             ("arm-f", "arm-f", arm.attachment(), None)]
    names = [s[0] for s in slots]
    anims = {
        "idle": anim(1.4, {"root": {"translate": [(0, 0, 0), (0.7, 0, 0.15), (1.4, 0, 0)]},
                           "head": {"rotate": [(0, -4), (0.7, 6), (1.4, -4)]},
                           "arm-f": {"rotate": [(0, 10), (0.7, 18), (1.4, 10)]}}),
        "walk": anim(0.8, {"root": {"translate": [(0, 0, 0), (0.4, 0, 0.2), (0.8, 0, 0)]}}),
        "dash": anim(0.4, {"body": {"rotate": [(0, -18), (0.4, -18)]},
                           "arm-f": {"rotate": [(0, 70), (0.4, 70)]},
                           "arm-b": {"rotate": [(0, 60), (0.4, 70)]},
                           "root": {"translate": [(0, 0, 0.1), (0.2, 0, 0.25), (0.4, 0, 0.1)]}}),
        "attack": anim(0.9, {"arm-f": {"rotate": [(0, 10), (0.3, 150), (0.45, -60), (0.9, 10)]},
                             "body": {"rotate": [(0, 0), (0.3, 12), (0.45, -15), (0.9, 0)]}},
                       [(0.45, "attack")]),
        "skill_1": anim(1.5, {"arm-f": {"rotate": [(0, 10), (0.6, 160), (1.2, 160), (1.5, 10)]},
                              "arm-b": {"rotate": [(0, 0), (0.6, -150), (1.2, -150), (1.5, 0)]},
                              "head": {"rotate": [(0, 0), (0.6, 12), (1.5, 0)]},
                              "root": {"translate": [(0, 0, 0), (0.6, 0, 0.6), (1.2, 0, 0.6), (1.5, 0, 0)]}},
                        [(0.8, "summon")]),
        "dead": anim(1.6, {"body": {"rotate": [(0, 0), (0.8, -40), (1.2, -85)], "translate": [(0, 0, 0), (1.2, 0, -1.1)]},
                           "hat": {"translate": [(0, 0, 0), (0.6, 0.4, 0.8), (1.2, 0.9, -0.8)],
                                   "rotate": [(0, 0), (1.2, -120)]}},
                     slots=fade(names, [(0, "ffffffff"), (1.1, "ffffffff"), (1.6, "ffffff00")])),
    }
    rig("scarecrow-rig", bones, slots, anims)

    # The minions: small straw men in green coats, hatless.
    mcoat, mhead, mpole = scarecrow_parts("scarecrow-minion", "#3f6a3a", 0.55, hat=False)
    mbones = [{"name": "root"}, {"name": "body", "parent": "root", "y": 0.85},
              {"name": "head", "parent": "body", "y": 0.3}, {"name": "pole", "parent": "body", "y": -0.33}]
    mslots = [("pole", "pole", mpole.attachment(), None), ("coat", "body", mcoat.attachment(), None),
              ("head", "head", mhead.attachment(), None)]
    mnames = [s[0] for s in mslots]
    rig("scarecrow-minion-rig", mbones, mslots, {
        "idle": anim(1.0, {"body": {"rotate": [(0, -6), (0.5, 6), (1.0, -6)]}}),
        "hit": anim(0.3, {"body": {"rotate": [(0, 0), (0.1, 15), (0.3, 0)]}}),
        "dead": anim(0.9, {"body": {"rotate": [(0, 0), (0.6, -90)], "translate": [(0, 0, 0), (0.6, 0, -0.5)]}},
                     slots=fade(mnames, [(0, "ffffffff"), (0.5, "ffffffff"), (0.9, "ffffff00")])),
    })
    save_json("templates/scarecrow-minion.json", {
        "name": "scarecrow-minion", "tag": "monster", "layer": "monster", "components": [
            {"type": "Rigidbody2D", "fields": {"bodyType": "Dynamic", "mass": 40, "gravityScale": 2.5,
                                               "freezeRotation": True, "sleepMode": "NeverSleep"}},
            {"type": "BoxCollider2D", "fields": {"size": [0.7, 1.3], "offset": [0, 0.65], "friction": 0}},
            {"type": "SkeletonAnimation", "fields": {"sortingLayer": "Characters", "skeletonDataAsset": "scarecrow-minion-rig",
                                                     "animationName": "idle", "loop": True, "defaultMix": 0.08}},
            {"type": "STMonsterScarecrow", "fields": {
                "maxHP": 40, "knockbackStrength": 200, "center": {"child": "center"},
                "effectBlood": "monster-fx-hit", "effDead": "monster-fx-dead",
                "healthProgress": {"child": "hp/hp-progress", "component": "SpriteRenderer"},
                "audiosHit": ["monster-hit"], "skeleton": {"child": "", "component": "SkeletonAnimation"},
                "hitAnimation": "hit", "deadAnimation": "dead", "m_audioDead": "monster-dead",
                "m_collider": {"child": "", "component": "BoxCollider2D"}}}],
        "children": [{"name": "center", "transform": {"pos": [0, 0.65, 0]}}, hp_bar(1.6, 0.8),
                     body_damage([0.6, 1.2], [0, 0.6], 10)]})

    portal = Pic(B, "portal-look", 1.8, 1.8)
    portal.s.ellipse(portal.W / 2, portal.H / 2, portal.W * 0.48, portal.H * 0.48,
                     portal.s.rad([(0, "#f0d8ff", 0.95), (0.45, "#8a3acc", 0.85), (0.85, "#3a1458", 0.8),
                                   (1, "#3a1458", 0)], 0.5, 0.5, 0.5))
    for i in range(3):
        a = i * 2.1
        portal.s.path(smooth([(portal.W / 2 + math.cos(a + t) * portal.W * (0.1 + t * 0.12),
                               portal.H / 2 + math.sin(a + t) * portal.H * (0.1 + t * 0.12)) for t in (0, 0.8, 1.6, 2.4)],
                             False), "none", "#e8c8ff", 4, 0.8)
    portal.save()
    save_json("templates/scarecrow-portal.json", picture_template("scarecrow-portal", portal.address, [1.8, 1.8]))

    fields = {"maxHP": 700, "deadAnimation": "dead", "animIdle": "idle", "coin": 10, "visibleRange": 10,
              "m_moveSpeed": 6, "m_scytheDamage": 20, "m_bodyDamage": 10, "m_maxMonsterSpawn": 3, "m_idleTime": 2,
              "m_childPortal": "scarecrow-portal", "m_portal": {"child": "entrance-portal"},
              "m_detectArea": {"child": "reach"},
              "m_attackArea": {"child": "attack-area", "component": "BoxCollider2D"},
              "m_playerLayer": ["player"], "m_boyTemplate": "scarecrow-minion",
              "m_skeletonGhost": {"child": "skeleton", "component": "SkeletonGhostRenderer"},
              "m_audioCut": "sword-attack", "m_audioSummon": "monster-dead"}
    children = [
        body_damage([1.2, 2.4], [0, 1.4], 10),
        {"name": "attack-area", "layer": "monster-sensor", "components": [
            {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [3.0, 3.0], "offset": [1.0, 1.5]}}]},
        {"name": "reach", "layer": "monster-sensor", "active": False, "components": [
            {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [2.4, 2.6], "offset": [0.9, 1.4]}},
            {"type": "Trigger2DHelper", "fields": {"m_layerMask": ["player"], "m_onTriggerEnter2D": [
                {"receiver": {"ref": "#self"}, "method": "ReachPlayer"}]}}]},
        {"name": "entrance-portal", "transform": {"pos": [0, 1.6, 0], "scale": [2.2, 2.2, 1]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": portal.address, "sortingLayer": "Effects",
                                                             "size": [1.8, 1.8], "pivot": [0.5, 0.5]}}]},
        hp_bar(3.7, 1.8), coin_burst(10), camera(0, 2, 6)]
    t = boss_root("boss-scarecrow", "STBossScarecrow", ([1.4, 2.8], [0, 1.5]), fields, children, (1, 1),
                  "scarecrow-rig", "idle")
    t["id"] = "self"
    t["children"][0]["components"].append({"type": "SkeletonGhostRenderer", "fields": {
        "spawnInterval": 0.1, "fadeTime": 0.4, "ghostColor": [0.7, 0.4, 1, 0.5], "maxGhosts": 8}})
    save_json("templates/boss-scarecrow.json", t)


# --- Bone Lord --------------------------------------------------------------------------------------------
def bone_lord():
    B = "bonelord"
    bone, armor, glow = "#e8e2cf", "#4a3a6a", "#7dff9a"
    torso = Pic(B, "torso", 2.0, 1.9, (0.5, 0.1))
    torso.blob([(0.12, 0.1), (0.5, 0.0), (0.88, 0.1), (0.95, 0.5), (0.75, 0.95), (0.25, 0.95), (0.05, 0.5)], armor)
    for i in range(4):
        y = 0.25 + i * 0.16
        torso.s.path(smooth([(0.2 * torso.W, y * torso.H), (0.5 * torso.W, (y + 0.06) * torso.H),
                             (0.8 * torso.W, y * torso.H)], False), "none", bone, 12)
    torso.line([(0.5, 0.15), (0.5, 0.9)], bone, 14)
    torso.glow(0.5, 0.45, 0.12, glow)
    torso.shine(0.3, 0.15, 0.12, 0.05, 0.35)
    torso.save()
    pelvis = Pic(B, "pelvis", 1.3, 0.7, (0.5, 0.8))
    pelvis.blob([(0.05, 0.3), (0.5, 0.05), (0.95, 0.3), (0.8, 0.9), (0.5, 0.7), (0.2, 0.9)], bone)
    pelvis.save()
    skull = Pic(B, "skull", 1.5, 1.4, (0.5, 0.12))
    skull.shape([(0.05, 0.05), (0.22, 0.35), (0.3, 0.25)], "#c8b894")
    skull.shape([(0.95, 0.05), (0.78, 0.35), (0.7, 0.25)], "#c8b894")
    skull.blob([(0.2, 0.35), (0.5, 0.15), (0.8, 0.35), (0.85, 0.7), (0.65, 0.92), (0.35, 0.92), (0.15, 0.7)], bone)
    skull.oval(0.37, 0.58, 0.1, 0.09, "#201828", False)
    skull.oval(0.63, 0.58, 0.1, 0.09, "#201828", False)
    skull.glow(0.37, 0.58, 0.07, glow)
    skull.glow(0.63, 0.58, 0.07, glow)
    skull.shape([(0.47, 0.75), (0.53, 0.75), (0.5, 0.68)], "#201828")
    for i in range(5):
        skull.s.rect((0.33 + i * 0.07) * skull.W, 0.84 * skull.H, 0.05 * skull.W, 0.06 * skull.H, "#f8f4e8", 2)
    skull.shine(0.35, 0.3, 0.12, 0.05, 0.5)
    skull.save()
    arm = Pic(B, "arm", 0.7, 2.0, (0.5, 0.95))
    arm.shape([(0.1, 0.0), (0.9, 0.0), (0.95, 0.25), (0.05, 0.25)], armor)
    arm.line([(0.5, 0.2), (0.45, 0.8)], bone, 14)
    for dx in (-0.2, 0.0, 0.2):
        arm.line([(0.45, 0.8), (0.45 + dx, 0.98)], bone, 9)
    arm.save()
    leg = Pic(B, "leg", 0.6, 1.5, (0.5, 0.95))
    leg.line([(0.5, 0.05), (0.5, 0.85)], bone, 16)
    leg.shape([(0.15, 0.8), (0.95, 0.85), (0.95, 1.0), (0.15, 1.0)], armor)
    leg.save()
    bones = [{"name": "root"}, {"name": "hip", "parent": "root", "y": 1.5},
             {"name": "torso", "parent": "hip", "y": 0.1}, {"name": "skull", "parent": "torso", "y": 1.75},
             {"name": "arm-b", "parent": "torso", "x": -0.85, "y": 1.6},
             {"name": "arm-f", "parent": "torso", "x": 0.85, "y": 1.6},
             {"name": "leg-b", "parent": "hip", "x": -0.35, "y": -0.05},
             {"name": "leg-f", "parent": "hip", "x": 0.35, "y": -0.05}]
    slots = [("arm-b", "arm-b", arm.attachment(), GREY), ("leg-b", "leg-b", leg.attachment(), GREY),
             ("pelvis", "hip", pelvis.attachment(), None), ("leg-f", "leg-f", leg.attachment(), None),
             ("torso", "torso", torso.attachment(), None), ("skull", "skull", skull.attachment(), None),
             ("arm-f", "arm-f", arm.attachment(), None)]
    names = [s[0] for s in slots]
    walk = {"leg-f": {"rotate": [(0, 25), (0.3, -25), (0.6, 25)]}, "leg-b": {"rotate": [(0, -25), (0.3, 25), (0.6, -25)]},
            "arm-f": {"rotate": [(0, -20), (0.3, 20), (0.6, -20)]}, "arm-b": {"rotate": [(0, 20), (0.3, -20), (0.6, 20)]},
            "hip": {"translate": [(0, 0, 0), (0.15, 0, 0.12), (0.3, 0, 0), (0.45, 0, 0.12), (0.6, 0, 0)]}}
    anims = {
        "idle": anim(1.6, {"torso": {"scale": [(0, 1, 1), (0.8, 1.02, 0.98), (1.6, 1, 1)]},
                           "skull": {"rotate": [(0, -3), (0.8, 4), (1.6, -3)]},
                           "arm-f": {"rotate": [(0, 5), (0.8, -5), (1.6, 5)]}}),
        "xuathien": anim(2.2, {"root": {"translate": [(0, 0, -3.2), (0.3, 0, -3.2), (1.0, 0, 0)]},
                               "skull": {"rotate": [(0, 0), (1.2, 0), (1.5, 18), (1.9, 18), (2.2, 0)]},
                               "arm-f": {"rotate": [(0, 0), (1.2, 0), (1.5, 150), (1.9, 150), (2.2, 0)]},
                               "arm-b": {"rotate": [(0, 0), (1.2, 0), (1.5, -150), (1.9, -150), (2.2, 0)]}},
                         [(0.3, "shake"), (1.5, "growl")]),
        "skill_1": anim(1.3, {"arm-f": {"rotate": [(0, 0), (0.45, 170), (0.7, -40), (1.3, 0)]},
                              "torso": {"rotate": [(0, 0), (0.45, 12), (0.7, -10), (1.3, 0)]}},
                        [(0.7, "attack")]),
        "skill_2_1": anim(1.1, {"root": {"translate": [(0, 0, 0), (0.3, 0, 0.3), (1.1, 0, -2.6)]},
                                "arm-f": {"rotate": [(0, 0), (0.3, 160), (1.1, 170)]},
                                "arm-b": {"rotate": [(0, 0), (0.3, -160), (1.1, -170)]}},
                          [(0.95, "done")],
                          slots=fade(names, [(0, "ffffffff"), (0.7, "ffffffff"), (1.0, "ffffff00")])),
        "skill_2_2": anim(0.6, {"root": {"translate": [(0, 0, -2.6), (0.3, 0, -2.5), (0.6, 0, -2.6)]}},
                          slots=fade(names, [(0, "ffffff33"), (0.3, "ffffff55"), (0.6, "ffffff33")])),
        "skill_2_3": anim(1.1, {"root": {"translate": [(0, 0, -2.6), (0.5, 0, 0.4), (1.1, 0, 0)]},
                                "arm-f": {"rotate": [(0, 170), (0.5, 150), (1.1, 0)]},
                                "arm-b": {"rotate": [(0, -170), (0.5, -150), (1.1, 0)]}},
                          [(0.5, "attack")],
                          slots=fade(names, [(0, "ffffff00"), (0.4, "ffffffff")])),
        "skill_3": anim(1.5, {"arm-f": {"rotate": [(0, 0), (0.6, 175), (1.0, 175), (1.5, 0)]},
                              "arm-b": {"rotate": [(0, 0), (0.6, -175), (1.0, -175), (1.5, 0)]},
                              "skull": {"rotate": [(0, 0), (0.6, 20), (1.5, 0)]},
                              "root": {"translate": [(0, 0, 0), (0.9, 0, 0.4), (1.0, 0, -0.1), (1.5, 0, 0)]}},
                        [(1.0, "attack")]),
        "run": anim(0.6, walk),
        "dead": anim(2.2, {"torso": {"rotate": [(0, 0), (1.0, 30), (1.6, 85)]},
                           "root": {"translate": [(0, 0, 0), (1.6, 0, -1.2)]},
                           "skull": {"translate": [(0, 0, 0), (1.2, 0.8, 0.6), (1.8, 1.6, -1.6)]}},
                     slots=fade(names, [(0, "ffffffff"), (1.6, "ffffffff"), (2.2, "ffffff00")])),
    }
    rig("bonelord-rig", bones, slots, anims)

    stone = Pic(B, "stone-look", 0.7, 0.6)
    stone.blob([(0.1, 0.4), (0.35, 0.08), (0.75, 0.1), (0.95, 0.5), (0.7, 0.92), (0.25, 0.88)], "#7a6a8a")
    stone.glow(0.45, 0.45, 0.12, glow)
    stone.save()
    save_json("templates/bonelord-stone.json", bullet("bonelord-stone", stone.address, [0.7, 0.6], 0.28, True,
                                                      rotate=True))
    portal = Pic(B, "portal-look", 1.8, 1.8)
    portal.s.ellipse(portal.W / 2, portal.H / 2, portal.W * 0.48, portal.H * 0.3,
                     portal.s.rad([(0, "#e8ffe8", 0.95), (0.5, "#3acc6a", 0.85), (0.85, "#14442a", 0.8),
                                   (1, "#14442a", 0)], 0.5, 0.5, 0.5))
    portal.save()
    save_json("templates/bonelord-portal.json", picture_template("bonelord-portal", portal.address, [1.8, 1.8]))

    fields = {"maxHP": 1100, "deadAnimation": "dead", "coin": 14, "visibleRange": 12,
              "m_nextPhaseRatio": 0.5, "m_timeScaleAnimNextPhase": 1.3, "m_moveSpeed": 6,
              "m_bulletDamage": 10, "m_rainStoneDamage": 5, "m_followTargetUndergroundTime": 3,
              "m_rainStoneTime": 3, "m_waitFinishSkill3Time": 2, "m_densityBullet": 3, "m_densityRainStone": 10,
              "m_densityStoneRiseUp": 2, "m_rainStoneGravity": 1, "m_maxMonsterSpawn": 2, "m_maxBulletHeight": 5,
              "m_shotPoint": {"child": "shot-point"}, "m_objectBullet": "bonelord-stone",
              "m_childPortal": "bonelord-portal", "m_monster": "skeleton",
              "m_layerMask": ["Default", "ground", "wall"],
              "m_appearSlam": "explode", "m_appearVoice": "monster-dead", "m_groundDig": "monster-walk",
              "m_groundDigVoice": "monster-dead", "m_meteorCallSlam": "explode", "m_meteorCallVoice": "monster-dead",
              "m_meteorTossVoice": "monster-hit", "m_hitAudio": "monster-hit"}
    children = [body_damage([1.8, 3.4], [0, 1.9], 15),
                {"name": "shot-point", "transform": {"pos": [-0.9, 3.4, 0]}},
                hp_bar(4.4, 2.4), coin_burst(14), camera(0, 2, 7)]
    t = boss_root("boss-bone-lord", "STBossBoneLord", ([2.0, 3.8], [0, 1.9]), fields, children, (-1, 1),
                  "bonelord-rig", "idle")
    save_json("templates/boss-bone-lord.json", t)


# --- Giant Golem ------------------------------------------------------------------------------------------
def golem():
    B = "golem"
    stone, moss, core = "#7d8796", "#5f8a4a", "#7fe0ff"
    torso = Pic(B, "torso", 4.0, 3.2, (0.5, 0.1))
    torso.blob([(0.08, 0.35), (0.25, 0.08), (0.5, 0.02), (0.75, 0.08), (0.92, 0.35), (0.85, 0.85), (0.5, 0.98),
                (0.15, 0.85)], stone)
    torso.blob([(0.2, 0.12), (0.45, 0.04), (0.6, 0.12), (0.45, 0.2), (0.3, 0.22)], moss)
    for a, b in (((0.2, 0.5), (0.32, 0.7)), ((0.7, 0.3), (0.8, 0.55)), ((0.55, 0.75), (0.7, 0.85))):
        torso.line([a, b], shade(stone, -0.45), 5)
    torso.glow(0.5, 0.48, 0.12, core)
    torso.shine(0.3, 0.18, 0.15, 0.05, 0.3)
    torso.save()
    head = Pic(B, "head", 1.8, 1.4, (0.5, 0.05))
    head.blob([(0.1, 0.6), (0.2, 0.15), (0.5, 0.05), (0.8, 0.15), (0.9, 0.6), (0.75, 0.95), (0.25, 0.95)], stone)
    head.shape([(0.2, 0.42), (0.45, 0.5), (0.45, 0.58), (0.2, 0.52)], "#1e2430")
    head.shape([(0.8, 0.42), (0.55, 0.5), (0.55, 0.58), (0.8, 0.52)], "#1e2430")
    head.glow(0.34, 0.5, 0.06, core)
    head.glow(0.66, 0.5, 0.06, core)
    head.blob([(0.3, 0.1), (0.5, 0.02), (0.7, 0.1), (0.5, 0.18)], moss)
    head.save()
    bones = [{"name": "root"}, {"name": "torso", "parent": "root", "y": 0.2},
             {"name": "head", "parent": "torso", "y": 3.0}]
    slots = [("torso", "torso", torso.attachment(), None), ("head", "head", head.attachment(), None)]
    names = [s[0] for s in slots]

    def lean(d, a, y=0.0):
        return {"torso": {"rotate": [(0, 0), (d * 0.5, a), (d, 0)], "translate": [(0, 0, 0), (d * 0.5, 0, y), (d, 0, 0)]}}

    body = {
        "appear": anim(2.0, {"root": {"translate": [(0, 0, -2.5), (1.4, 0, 0.2), (2.0, 0, 0)]},
                             "head": {"rotate": [(0, 0), (1.4, 0), (1.7, 10), (2.0, 0)]}}),
        "idle": anim(1.8, {"torso": {"scale": [(0, 1, 1), (0.9, 1.01, 0.99), (1.8, 1, 1)]},
                           "head": {"rotate": [(0, -2), (0.9, 2), (1.8, -2)]}}),
        "skill_1_1": anim(0.8, {"torso": {"translate": [(0, 0, 0), (0.8, 0, 0.3)]}, "head": {"rotate": [(0, 0), (0.8, 8)]}}),
        "skill_1_2": anim(0.6, {"torso": {"translate": [(0, 0, 0.3), (0.3, 0, 0.4), (0.6, 0, 0.3)]}}),
        "skill_1_3_L": anim(0.6, {"torso": {"rotate": [(0, 0), (0.3, 10), (0.6, 4)]}}),
        "skill_1_3_R": anim(0.6, {"torso": {"rotate": [(0, 0), (0.3, -10), (0.6, -4)]}}),
        "skill_1_4": anim(0.9, {"torso": {"rotate": [(0, 4), (0.9, 0)], "translate": [(0, 0, 0.3), (0.9, 0, 0)]}}),
        "skill_2": anim(1.3, lean(1.3, 0, 0.3), [(0.5, "shot"), (0.9, "shot")]),
        "skill_3_ready": anim(0.8, {"torso": {"scale": [(0, 1, 1), (0.8, 1.05, 0.95)]}}),
        "skill_3_at_L": anim(1.3, lean(1.3, 8), [(0.25, "swipe")]),
        "skill_3_at_R": anim(1.3, lean(1.3, -8), [(0.25, "swipe")]),
        "skill_4": anim(1.5, {"head": {"rotate": [(0, 0), (0.6, 15), (0.8, -5), (1.5, 0)]},
                              "torso": {"translate": [(0, 0, 0), (0.6, 0, 0.4), (0.8, 0, -0.1), (1.5, 0, 0)]}},
                        [(0.8, "shot")]),
        "stun": anim(1.2, {"head": {"rotate": [(0, -14), (0.6, -20), (1.2, -14)], "translate": [(0, 0, -0.3), (1.2, 0, -0.3)]},
                           "torso": {"rotate": [(0, 3), (0.6, -3), (1.2, 3)]}},
                     slots={"torso": [(0, "aab4c4ff"), (0.6, "8892a2ff"), (1.2, "aab4c4ff")]}),
        "dead": anim(2.2, {"head": {"translate": [(0, 0, 0), (1.0, 0.6, -0.6), (1.6, 1.2, -3.0)],
                                    "rotate": [(0, 0), (1.6, -60)]},
                           "torso": {"translate": [(0, 0, 0), (1.6, 0, -1.8)], "rotate": [(0, 0), (1.6, 8)]}},
                     slots=fade(names, [(0, "ffffffff"), (1.6, "ffffffff"), (2.2, "ffffff00")])),
    }
    rig("golem-rig", bones, slots, body)

    hand = Pic(B, "hand", 1.9, 1.7, (0.5, 0.5))
    hand.blob([(0.1, 0.5), (0.2, 0.15), (0.5, 0.05), (0.85, 0.15), (0.95, 0.5), (0.85, 0.9), (0.5, 0.98),
               (0.15, 0.88)], stone)
    for i in range(3):
        hand.line([(0.3 + i * 0.18, 0.1), (0.3 + i * 0.18, 0.42)], shade(stone, -0.45), 6)
    hand.glow(0.5, 0.65, 0.1, core)
    hand.blob([(0.6, 0.85), (0.8, 0.8), (0.9, 0.92), (0.7, 0.97)], moss)
    hand.save()
    hbones = [{"name": "root"}, {"name": "fist", "parent": "root"}]
    hslots = [("fist", "fist", hand.attachment(), None)]

    def wob(d, a):
        return {"fist": {"rotate": [(0, 0), (d / 2, a), (d, 0)]}}

    rig("golem-hand-rig", hbones, hslots, {
        "appear": anim(1.2, {"fist": {"scale": [(0, 0.2, 0.2), (0.8, 1.1, 1.1), (1.2, 1, 1)]}}),
        "idle": anim(1.6, {"fist": {"translate": [(0, 0, 0), (0.8, 0, 0.15), (1.6, 0, 0)]}}),
        "skill_1_1": anim(0.8, wob(0.8, 10)),
        "skill_1_2": anim(0.6, {"fist": {"rotate": [(0, -6), (0.3, 6), (0.6, -6)]}}),
        "skill_1_3": anim(0.6, {"fist": {"scale": [(0, 1, 1), (0.5, 1.1, 0.85), (0.6, 1, 1)]}}),
        "skill_1_4": anim(0.9, wob(0.9, -8)),
        "skill_3_ready": anim(0.8, wob(0.8, 20)),
        "skill_3": anim(0.4, {"fist": {"rotate": [(0, 0), (0.4, -360)]}}),
        "skill_4": anim(1.5, wob(1.5, 15)),
        "stun": anim(1.2, {"fist": {"rotate": [(0, 0), (0.6, 8), (1.2, 0)]}},
                     slots={"fist": [(0, "aab4c4ff"), (0.6, "8892a2ff"), (1.2, "aab4c4ff")]}),
        "dead": anim(2.2, {"fist": {"translate": [(0, 0, 0), (1.6, 0, -2.5)]}},
                     slots={"fist": [(0, "ffffffff"), (1.6, "ffffffff"), (2.2, "ffffff00")]}),
    })

    orb = Pic(B, "orb-look", 0.6, 0.6)
    orb.glow(0.5, 0.5, 0.5, core)
    orb.save()
    big = Pic(B, "big-orb-look", 1.2, 1.2)
    big.glow(0.5, 0.5, 0.5, "#ff7a4a")
    big.oval(0.5, 0.5, 0.18, 0.18, "#fff2c8", False, 0.8)
    big.save()
    save_json("templates/golem-orb.json", bullet("golem-orb", orb.address, [0.6, 0.6], 0.25, False))
    save_json("templates/golem-big-orb.json", bullet("golem-big-orb", big.address, [1.2, 1.2], 0.5, False))

    def hand_node(name, x):
        return {"name": name, "transform": {"pos": [x, 1.0, 0]}, "components": [
            {"type": "SkeletonAnimation", "fields": {"sortingLayer": "Characters", "sortingOrder": 2,
                                                     "skeletonDataAsset": "golem-hand-rig", "animationName": "idle",
                                                     "loop": True, "defaultMix": 0.1}},
            {"type": "STBossGiantGolemHand", "fields": {
                "m_skeleton": {"child": "", "component": "SkeletonAnimation"}, "m_hitBox": {"child": "hit-box"}}}],
            "children": [{"name": "hit-box", "layer": "monster-sensor", "tag": "monster", "components": [
                {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [1.6, 1.4]}},
                {"type": "STObjectDealDamage", "fields": {"m_damage": 10}}]}]}

    fields = {"maxHP": 1000, "deadAnimation": "dead", "animIdle": "idle", "coin": 14, "visibleRange": 12,
              "m_firstSkillReadyTime": 1.5, "m_bulletSpeed": 6, "m_handDamage": 15, "m_bulletDamge": 10,
              "m_bulletAmount": 8, "m_bigBulletSpeed": 7, "m_bigBulletDamage": 20, "m_stunTime": 4,
              "m_minManaFractionToSecondStage": 0.5,
              "m_shotPoint": {"child": "shot-point"}, "m_bullet": "golem-orb", "m_bigBullet": "golem-big-orb",
              "m_leftHand": {"child": "left-hand", "component": "STBossGiantGolemHand"},
              "m_rightHand": {"child": "right-hand", "component": "STBossGiantGolemHand"},
              "m_audioSlamImpact": "explode", "m_audioSlamVoice": "monster-dead", "m_audioPunch": "platform-break",
              "m_audioPunchVoice": "monster-dead", "m_audioShotVoice": "monster-hit", "m_audioAppear": "explode"}
    children = [body_damage([3.2, 3.0], [0, 1.7], 15), {"name": "shot-point", "transform": {"pos": [0, 1.7, 0]}},
                hand_node("left-hand", -3.2), hand_node("right-hand", 3.2),
                hp_bar(5.0, 3.0), coin_burst(14), camera(0, 2.5, 7.5)]
    t = boss_root("boss-giant-golem", "STBossGiantGolem", ([3.6, 3.2], [0, 1.8]), fields, children, (1, 1),
                  "golem-rig", "idle")
    save_json("templates/boss-giant-golem.json", t)


def main():
    goldhorn()
    scarecrow()
    bone_lord()
    golem()
    print("%d boss pictures" % len(written))


if __name__ == "__main__":
    sys.exit(main())
