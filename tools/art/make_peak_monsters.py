#!/usr/bin/env python3
"""Draws the Frost Peaks monsters and writes their rigs and templates (run from the repository root).

Pictures go to content/art/monsters/<kind>/, rigs to content/skeletons/<kind>-rig.json and templates to
content/templates/<kind>.json, with the shots and the earth spray the kinds use. The drawing follows
content/art/STYLE.md through the helpers of make_art.py: light from the upper left, gradient fills, an
outline a darker shade of the fill, a soft highlight. Parts are drawn upright on their bones (rotation 0),
in a box given in metres; every kind faces right and the game mirrors it.
"""
import copy
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import Svg, shade, smooth, poly  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
PX = 400  # pixels a metre, as for the other monsters


# --- drawing ----------------------------------------------------------------------------------------------
class Pic:
    """A picture of w x h metres; draw in unit coordinates (0..1, y down) scaled to its pixels."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.s = Svg(max(1, int(round(w * PX))), max(1, int(round(h * PX))))
        self.sw = max(2.0, min(self.s.w, self.s.h) / 40.0)

    def p(self, x, y):
        return (x * self.s.w, y * self.s.h)

    def pts(self, points):
        return [self.p(x, y) for x, y in points]

    def fill(self, base, light=0.3, dark=-0.35):
        return self.s.lin([(0, shade(base, light)), (0.5, base), (1, shade(base, dark))], 0, 0, 1, 1)

    def blob(self, points, base, outline=True, highlight=True, op=1.0):
        self.s.path(smooth(self.pts(points)), self.fill(base), shade(base, -0.55) if outline else None,
                    self.sw if outline else 0, op=op)
        if highlight:
            xs = [x for x, _ in points]
            ys = [y for _, y in points]
            cx, cy = min(xs) + (max(xs) - min(xs)) * 0.33, min(ys) + (max(ys) - min(ys)) * 0.28
            rx, ry = (max(xs) - min(xs)) * 0.18, (max(ys) - min(ys)) * 0.1
            self.s.ellipse(*self.p(cx, cy), rx * self.s.w, ry * self.s.h, "#ffffff", op=0.35 * op)

    def shape(self, points, base, op=1.0):
        self.s.path(poly(self.pts(points)), self.fill(base), shade(base, -0.55), self.sw, op=op)

    def oval(self, cx, cy, rx, ry, base, outline=True, highlight=True, op=1.0):
        self.s.ellipse(*self.p(cx, cy), rx * self.s.w, ry * self.s.h, self.fill(base),
                       shade(base, -0.55) if outline else None, self.sw if outline else 0, op=op)
        if highlight:
            self.s.ellipse(*self.p(cx - rx * 0.3, cy - ry * 0.35), rx * 0.35 * self.s.w, ry * 0.22 * self.s.h,
                           "#ffffff", op=0.4 * op)

    def glow(self, cx, cy, rx, ry, inner, outer, op=1.0):
        g = self.s.rad([(0, inner), (0.55, outer), (1, outer, 0)], 0.5, 0.5, 0.5)
        self.s.ellipse(*self.p(cx, cy), rx * self.s.w, ry * self.s.h, g, op=op)

    def eye(self, iris, pupil_dx=0.1):
        self.oval(0.5, 0.5, 0.46, 0.46, "#f4f0ea", highlight=False)
        self.oval(0.5 + pupil_dx, 0.52, 0.26, 0.28, iris, highlight=False)
        self.s.ellipse(*self.p(0.56 + pupil_dx, 0.52), 0.12 * self.s.w, 0.14 * self.s.h, "#1e1626")
        self.s.ellipse(*self.p(0.42 + pupil_dx, 0.38), 0.08 * self.s.w, 0.08 * self.s.h, "#ffffff", op=0.9)

    def flame(self, base, core="#fff2a0"):
        outer = [(0.5, 0.0), (0.66, 0.22), (0.62, 0.36), (0.84, 0.3), (0.94, 0.62), (0.8, 0.9), (0.5, 1.0),
                 (0.2, 0.9), (0.06, 0.6), (0.2, 0.34), (0.34, 0.44), (0.36, 0.2)]
        self.s.path(smooth(self.pts(outer)), self.s.lin([(0, shade(base, 0.45)), (0.6, base), (1, shade(base, -0.3))]),
                    shade(base, -0.5), self.sw * 0.8)
        inner = [(0.5, 0.35), (0.66, 0.6), (0.62, 0.86), (0.5, 0.94), (0.38, 0.86), (0.34, 0.62)]
        self.s.path(smooth(self.pts(inner)), self.s.lin([(0, core), (1, shade(base, 0.3))]), op=0.9)

    def crack(self, points, color="#ffb040", width=1.0):
        self.s.path(poly(self.pts(points), close=False), "none", color, self.sw * 1.6 * width)
        self.s.path(poly(self.pts(points), close=False), "none", "#fff0b0", self.sw * 0.6 * width, op=0.8)

    def save(self, address):
        self.s.save(address)


# --- rigs -------------------------------------------------------------------------------------------------
class Rig:
    def __init__(self, kind):
        self.kind = kind
        self.bones = [{"name": "root"}]
        self.slots = []
        self.skin = {}
        self.events = {}
        self.animations = {}

    def bone(self, name, parent="root", x=0, y=0, rotation=0):
        b = {"name": name, "parent": parent, "x": x, "y": y}
        if rotation:
            b["rotation"] = rotation
        self.bones.append(b)

    def part(self, slot, bone, w, h, draw, pivot=(0.5, 0.5), x=0, y=0, color=None):
        """A picture of w x h metres on `bone`, its `pivot` (0..1 from the lower left) at (x, y) of the bone."""
        address = "monsters/%s/%s-%s" % (self.kind, self.kind, slot)
        pic = Pic(w, h)
        draw(pic)
        pic.save(address)
        s = {"name": slot, "bone": bone, "attachment": "a"}
        if color:
            s["color"] = color
        self.slots.append(s)
        a = {"type": "picture", "width": w, "height": h, "pivot": list(pivot), "picture": address}
        if x:
            a["x"] = x
        if y:
            a["y"] = y
        self.skin[slot] = {"a": a}

    def anim(self, name, duration, bones=None, slots=None, events=None):
        a = {"duration": duration, "bones": bones or {}}
        if slots:
            a["slots"] = slots
        if events:
            a["events"] = [{"time": t, "name": n} for t, n in events]
            for _, n in events:
                self.events[n] = {"int": 0, "float": 0, "string": ""}
        self.animations[name] = a

    def save(self):
        data = {"name": self.kind + "-rig", "bones": self.bones, "slots": self.slots, "skins": {"default": self.skin},
                "events": self.events, "animations": self.animations}
        write_json(os.path.join(CONTENT, "skeletons", self.kind + "-rig.json"), data)


def rot(*keys):
    return {"rotate": [{"time": t, "angle": a} for t, a in keys]}


def mov(*keys):
    return {"translate": [{"time": t, "x": x, "y": y} for t, x, y in keys]}


def scl(*keys):
    return {"scale": [{"time": t, "x": x, "y": y} for t, x, y in keys]}


def merge(*tracks):
    out = {}
    for t in tracks:
        out.update(t)
    return out


def alpha(*keys):
    """Slot colour keys of white with these opacities: (time, 0..1)."""
    return {"color": [{"time": t, "color": "ffffff%02x" % int(round(a * 255))} for t, a in keys]}


def fade_all(rig, start, end, frm=1.0):
    return {s["name"]: alpha((0, frm), (start, frm), (end, 0)) for s in rig.slots}


def write_json(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# --- templates --------------------------------------------------------------------------------------------
GROUND = ["Default", "ground", "one-way"]
WALLS = ["Default", "ground", "wall"]


def hp_bar(y):
    def bar(name, x, size, order, color):
        return {"name": name, "transform": {"pos": [x, 0, 0]}, "components": [{"type": "SpriteRenderer", "fields": {
            "sprite": "hp-bar", "drawMode": "Sliced", "size": size, "pivot": [0, 0.5], "sortingLayer": "Effects",
            "sortingOrder": order, "color": color}}]}
    return {"name": "hp", "active": False, "transform": {"pos": [0, y, 0]}, "children": [
        bar("hp-back", -0.42, [0.84, 0.15], 0, [0.08, 0.05, 0.08, 0.85]),
        bar("hp-progress-white", -0.390625, [0.78125, 0.09], 1, [1, 1, 1, 1]),
        bar("hp-progress", -0.390625, [0.78125, 0.09], 2, [0.88, 0.12, 0.12, 1])]}


def sensor(name, shape, size, offset, relay=None, active=True, extra=None):
    collider = {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": size, "offset": offset}} \
        if shape == "box" else {"type": "CircleCollider2D", "fields": {"isTrigger": True, "radius": size, "offset": offset}}
    comps = [collider]
    if relay == "range":
        comps.append({"type": "STMonsterActiveRange"})
    elif relay == "range-self":
        comps.append({"type": "STMonsterActiveRange", "fields": {"m_monster": {"ref": "self"}}})
    elif relay:
        handlers = {}
        for callback, method in relay:
            handlers.setdefault(callback, []).append({"receiver": {"ref": "self"}, "method": method})
        fields = {"m_layerMask": ["player"]}
        fields.update(handlers)
        comps.append({"type": "Trigger2DHelper", "fields": fields})
    if extra:
        comps.extend(extra)
    g = {"name": name, "layer": "monster-sensor", "components": comps}
    if not active:
        g["active"] = False
    return g


def damage_box(name, size, offset, damage, shape="box", active=True):
    return sensor(name, shape, size, offset, extra=[{"type": "STObjectDealDamage", "fields": {"m_damage": damage}},
                                                    {"type": "STMonsterBody"}], active=active)


def monster_template(kind, cls, body, collider, fields, children, hp_y, start="idle", loop=True):
    base = {"maxHP": 60, "knockbackStrength": 300, "center": {"child": "center"}, "effectBlood": "monster-fx-hit",
            "effDead": "monster-fx-dead", "healthProgress": {"child": "hp/hp-progress", "component": "SpriteRenderer"},
            "audiosHit": ["monster-hit"], "skeleton": {"child": "", "component": "SkeletonAnimation"},
            "hitAnimation": "", "deadAnimation": "dead", "deadDropItems": ["monster-coin", "monster-coin"]}
    base.update(fields)
    rb = {"bodyType": "Dynamic", "mass": 60, "gravityScale": 2.5, "freezeRotation": True,
          "collisionDetectionMode": "Continuous", "sleepMode": "NeverSleep"}
    rb.update(body)
    center_y = collider["fields"].get("offset", [0, 0])[1]
    t = {"name": kind, "id": "self", "tag": "monster", "layer": "monster", "components": [
        {"type": "Rigidbody2D", "fields": rb}, collider,
        {"type": "SkeletonAnimation", "fields": {"sortingLayer": "Characters", "skeletonDataAsset": kind + "-rig",
                                                 "animationName": start, "loop": loop, "defaultMix": 0.08}},
        {"type": "HurtFlashEffect", "fields": {"flashColor": [1, 0.35, 0.3, 1], "fadeTime": 0.35}},
        {"type": cls, "fields": base}],
        "children": [{"name": "center", "transform": {"pos": [0, center_y, 0]}}, hp_bar(hp_y)] + children}
    write_json(os.path.join(CONTENT, "templates", kind + ".json"), t)


def box(size, offset, enabled=True):
    c = {"type": "BoxCollider2D", "fields": {"size": size, "offset": offset, "friction": 0}}
    if not enabled:
        c["enabled"] = False
    return c


def circle(radius, offset=(0, 0), enabled=True):
    c = {"type": "CircleCollider2D", "fields": {"radius": radius, "offset": list(offset), "friction": 0}}
    if not enabled:
        c["enabled"] = False
    return c


def shot(kind, name, size, draw, radius, gravity, fx):
    """The picture of a kind's shot and its template "<kind>-<name>"."""
    picture = "monsters/%s/%s-%s-shot" % (kind, kind, name)
    pic = Pic(size, size)
    draw(pic)
    pic.save(picture)
    shot_template(kind + "-" + name, picture, [size, size], radius, gravity, fx)


def shot_template(name, picture, size, radius, gravity, fx, life=5):
    t = {"name": name, "layer": "bullet", "components": [
        {"type": "Rigidbody2D", "fields": {"bodyType": "Dynamic", "mass": 1, "gravityScale": gravity,
                                           "freezeRotation": True, "collisionDetectionMode": "Continuous",
                                           "sleepMode": "NeverSleep"}},
        {"type": "CircleCollider2D", "fields": {"isTrigger": True, "radius": radius}},
        {"type": "STEnemyBullet", "fields": {"m_fxExplosion": fx, "m_autoDestroy": True, "m_timeDestroy": life,
                                             "m_fromMonster": True, "m_canRotate": True, "m_rotateSpeed": 0,
                                             "m_bulletUI": {"child": "look"}, "m_audioExplode": "explode"}},
        {"type": "STObjectDealDamage", "fields": {"m_damage": 10}}],
        "children": [{"name": "look", "components": [{"type": "SpriteRenderer", "fields": {
            "sprite": picture, "sortingLayer": "Effects", "sortingOrder": 1, "size": size, "pivot": [0.5, 0.5],
            "color": [1, 1, 1, 1]}}]}]}
    write_json(os.path.join(CONTENT, "templates", name + ".json"), t)


# --- the kinds --------------------------------------------------------------------------------------------
def fire_hopper():
    k = "flame-goby"
    r = Rig(k)
    body, eye, crest = "#e2572a", "#ffd23a", "#ff9a2a"
    r.bone("body", y=0.38)
    r.bone("crest", "body", x=-0.05, y=0.3)
    r.bone("foot-b", "body", x=-0.22, y=-0.3)
    r.bone("foot-f", "body", x=0.2, y=-0.3)
    r.part("foot-b", "foot-b", 0.34, 0.2, lambda p: p.blob([(0.05, 0.5), (0.4, 0.1), (0.95, 0.4), (0.9, 0.9), (0.1, 0.9)],
                                                           shade(body, -0.2)), pivot=(0.4, 0.7), color="b0b0b0")
    r.part("crest", "crest", 0.5, 0.5, lambda p: p.flame(crest), pivot=(0.5, 0.1))

    def torso(p):
        p.blob([(0.08, 0.55), (0.2, 0.18), (0.55, 0.05), (0.88, 0.22), (0.97, 0.55), (0.85, 0.88), (0.5, 0.97),
                (0.15, 0.86)], body)
        p.blob([(0.35, 0.62), (0.62, 0.52), (0.88, 0.62), (0.8, 0.88), (0.45, 0.92)], "#ffb26a", highlight=False)
        p.crack([(0.2, 0.35), (0.3, 0.45), (0.26, 0.6)])
        p.crack([(0.45, 0.2), (0.52, 0.32)], width=0.8)
        p.s.path(smooth(p.pts([(0.7, 0.66), (0.8, 0.72), (0.9, 0.66)]), close=False), "none", shade(body, -0.6), p.sw)
    r.part("torso", "body", 0.86, 0.7, torso)
    r.part("eye", "body", 0.3, 0.3, lambda p: p.eye(eye), x=0.2, y=0.12)
    r.part("foot-f", "foot-f", 0.34, 0.2, lambda p: p.blob([(0.05, 0.5), (0.4, 0.1), (0.95, 0.4), (0.9, 0.9), (0.1, 0.9)],
                                                           shade(body, -0.1)), pivot=(0.4, 0.7))
    r.anim("idle", 1.0, {"body": merge(scl((0, 1, 1), (0.5, 1.05, 0.95), (1, 1, 1))),
                         "crest": rot((0, -6), (0.5, 6), (1, -6))})
    r.anim("ready_atk", 0.45, {"body": merge(scl((0, 1, 1), (0.35, 1.25, 0.7), (0.45, 1.2, 0.75)),
                                             mov((0, 0, 0), (0.35, 0, -0.12), (0.45, 0, -0.1))),
                               "crest": rot((0, 0), (0.35, -20))})
    r.anim("jump_up", 0.3, {"body": merge(scl((0, 0.8, 1.25), (0.3, 0.9, 1.15))),
                            "foot-f": rot((0, 0), (0.2, -35)), "foot-b": rot((0, 0), (0.2, -35))})
    r.anim("jump_down", 0.3, {"body": merge(scl((0, 0.9, 1.15), (0.3, 1, 1.05))),
                              "foot-f": rot((0, -35), (0.3, 10)), "foot-b": rot((0, -35), (0.3, 10))})
    r.anim("land", 0.35, {"body": merge(scl((0, 1.3, 0.7), (0.2, 0.95, 1.05), (0.35, 1, 1)))})
    r.anim("hit_wall", 0.5, {"body": merge(scl((0, 0.65, 1.2), (0.2, 1.1, 0.9), (0.5, 1, 1)), rot((0, 12), (0.5, 0)))})
    r.anim("dead", 0.8, {"body": merge(scl((0, 1, 1), (0.4, 1.4, 0.35)), mov((0, 0, 0), (0.4, 0, -0.25)))},
           fade_all(r, 0.4, 0.8))
    r.save()

    def ember(p):
        p.glow(0.5, 0.5, 0.5, 0.5, "#fff3a0", "#ff7a20")
        p.oval(0.5, 0.5, 0.26, 0.26, "#ffb030", outline=False)
    shot(k, "ember", 0.5, ember, 0.17, 1.5, "skeleton-fx-burst")
    monster_template(k, "STMonsterFlameGoby", {"mass": 60}, box([0.8, 0.7], [0, 0.36]), {
        "maxHP": 70, "m_bodyDamage": 10, "m_bulletDamage": 10, "m_bulletHeight": 2.5, "m_bulletDistance": 3,
        "m_jumpDistance": 3.5, "m_jumpForce": 11, "m_attackCooldown": 2.5, "m_groundLayer": GROUND, "m_wallLayer": WALLS,
        "m_activeRangeSize": [11, 4], "m_activeRangeOffset": [0, 1.5], "m_shakeCameraDistance": 10,
        "m_bodyDamageDealer": {"child": "body", "component": "STObjectDealDamage"},
        "m_activeRangeCollider": {"child": "attack-area", "component": "BoxCollider2D"}, "m_body": {"child": "body"},
        "m_bullet": k + "-ember", "m_shotPoint": {"child": "shot-point"}, "m_audioRun": "monster-walk",
        "m_audioHitWall": "platform-break", "m_audioDead": "monster-dead", "m_audioLanding": "land",
        "m_animReadyAtk": "ready_atk", "m_animUp": "jump_up", "m_animDown": "jump_down", "m_animAtkEnd": "land",
        "m_animHit": "hit_wall", "m_animIdle": "idle"},
        [damage_box("body", [0.75, 0.65], [0, 0.36], 10), sensor("attack-area", "box", [11, 4], [0, 1.5], "range"),
         {"name": "shot-point", "transform": {"pos": [0, 0.8, 0]}}], 1.15)


def buried_slime():
    k = "dirt-slime"
    r = Rig(k)
    mud, dark = "#9a6a3a", "#5e3c22"
    r.bone("mound", y=0.05)
    r.bone("blob", y=0)
    r.bone("face", "blob", x=0.18, y=0.42)

    def mound(p):
        p.blob([(0.02, 0.95), (0.18, 0.45), (0.5, 0.2), (0.82, 0.45), (0.98, 0.95)], dark)
        for x, y, rr in ((0.3, 0.62, 0.06), (0.62, 0.5, 0.05), (0.75, 0.75, 0.07)):
            p.oval(x, y, rr, rr * 1.4, "#8c8f9a", highlight=False)
    r.part("mound", "mound", 1.1, 0.35, mound, pivot=(0.5, 0.15))

    def blob(p):
        p.blob([(0.02, 0.98), (0.06, 0.55), (0.25, 0.18), (0.55, 0.04), (0.85, 0.2), (0.98, 0.6), (0.98, 0.98)], mud)
        p.blob([(0.1, 0.98), (0.3, 0.8), (0.7, 0.78), (0.92, 0.98)], dark, highlight=False, op=0.6)
        for x, y, rr in ((0.25, 0.55, 0.05), (0.72, 0.38, 0.04), (0.45, 0.3, 0.035)):
            p.oval(x, y, rr, rr * 1.3, "#9aa0ac", highlight=False)
    r.part("blob", "blob", 1.0, 0.75, blob, pivot=(0.5, 0.0))
    r.part("eye", "face", 0.22, 0.24, lambda p: p.eye("#58c84a"), x=0.04)
    r.part("eye-b", "face", 0.18, 0.2, lambda p: p.eye("#58c84a"), x=-0.2, y=0.02, color="c8c8c8")
    under = {"blob": scl((0, 1, 0.02))}
    hidden = {"blob": alpha((0, 0)), "eye": alpha((0, 0)), "eye-b": alpha((0, 0))}
    r.anim("idle_vung_sinh", 1.2, merge(under, {"mound": scl((0, 1, 1), (0.6, 1.04, 0.92), (1.2, 1, 1))}), hidden)
    r.anim("troi_day", 0.6, {"blob": scl((0, 1, 0.02), (0.3, 0.8, 1.2), (0.45, 1.15, 0.9), (0.6, 1, 1)),
                             "mound": scl((0, 1, 1), (0.3, 1.3, 0.6), (0.6, 1.2, 0.4))},
           {"blob": alpha((0, 0), (0.12, 1)), "eye": alpha((0, 0), (0.3, 1)), "eye-b": alpha((0, 0), (0.3, 1))},
           [(0.3, "ready")])
    r.anim("move", 0.5, {"blob": scl((0, 1, 1), (0.25, 1.12, 0.88), (0.5, 1, 1)), "mound": scl((0, 1.2, 0.4))})
    r.anim("chui_xuong", 0.5, {"blob": scl((0, 1, 1), (0.2, 1.2, 0.7), (0.5, 1, 0.02)),
                               "mound": scl((0, 1.2, 0.4), (0.5, 1, 1))},
           {"eye": alpha((0, 1), (0.3, 0)), "eye-b": alpha((0, 1), (0.3, 0)), "blob": alpha((0, 1), (0.45, 1), (0.5, 0))},
           [(0.3, "ready")])
    r.anim("dead", 0.8, {"blob": scl((0, 1, 1), (0.5, 1.5, 0.2))}, fade_all(r, 0.3, 0.8))
    r.save()
    monster_template(k, "STMonsterDirtSlime", {"mass": 40}, box([0.9, 0.6], [0, 0.3]), {
        "maxHP": 60, "m_bodyDamage": 10, "m_groundLayer": GROUND, "m_wallLayer": WALLS, "m_riseDelay": 1.2,
        "m_acceleration": 3, "m_maxMoveSpeed": 5, "m_followPlayerOnActive": True, "m_rangeSize": [8, 3],
        "m_rangeOffset": [0, 1.2], "m_bodyDamageDealer": {"child": "body", "component": "STObjectDealDamage"},
        "m_rangeCollider": {"child": "detect-area", "component": "BoxCollider2D"}, "m_body": {"child": "body"},
        "m_audioRun": "monster-walk", "m_audioDead": "monster-dead", "m_audioRise": "land", "m_audioShrink": "land"},
        [damage_box("body", [0.85, 0.55], [0, 0.3], 10), sensor("detect-area", "box", [8, 3], [0, 1.2], "range-self")],
        1.0, start="idle_vung_sinh")


def turret_worm():
    k = "forest-worm"
    r = Rig(k)
    skin, belly = "#c4487e", "#f2a0c0"
    r.bone("hole", y=0.02)
    r.bone("seg-1", y=0.05)
    r.bone("seg-2", "seg-1", y=0.38)
    r.bone("head", "seg-2", y=0.38)
    r.part("hole", "hole", 1.0, 0.24, lambda p: (p.blob([(0.02, 0.5), (0.5, 0.05), (0.98, 0.5), (0.5, 0.95)], "#3a2a30",
                                                        highlight=False),
                                                 p.blob([(0.15, 0.55), (0.5, 0.3), (0.85, 0.55), (0.5, 0.8)], "#140c12",
                                                        outline=False, highlight=False)), pivot=(0.5, 0.5))

    def seg(p):
        p.blob([(0.1, 0.95), (0.04, 0.4), (0.3, 0.05), (0.7, 0.05), (0.96, 0.4), (0.9, 0.95)], skin)
        p.blob([(0.55, 0.9), (0.6, 0.3), (0.85, 0.35), (0.85, 0.9)], belly, outline=False, highlight=False, op=0.8)
    r.part("seg-1", "seg-1", 0.56, 0.46, seg, pivot=(0.5, 0.05))
    r.part("seg-2", "seg-2", 0.5, 0.44, seg, pivot=(0.5, 0.05))

    def head(p):
        p.blob([(0.08, 0.85), (0.02, 0.4), (0.3, 0.05), (0.7, 0.04), (0.98, 0.35), (0.96, 0.75), (0.7, 0.98),
                (0.3, 0.98)], skin)
        p.blob([(0.62, 0.55), (0.98, 0.5), (0.95, 0.78), (0.7, 0.8)], "#5a1030", highlight=False)
        for i, x in enumerate((0.2, 0.4, 0.6)):
            p.shape([(x, 0.08), (x + 0.06, -0.0 + 0.0), (x + 0.1, 0.12)], "#ffe6f0")
    r.part("head", "head", 0.6, 0.52, head, pivot=(0.45, 0.1))
    r.part("eye", "head", 0.2, 0.22, lambda p: p.eye("#ffd23a"), x=0.06, y=0.32)
    stand = {"seg-1": rot((0, -3), (0.6, 3), (1.2, -3)), "seg-2": rot((0, 4), (0.6, -4), (1.2, 4)),
             "head": rot((0, -4), (0.6, 4), (1.2, -4))}
    r.anim("idle", 1.2, stand)
    worm = ("seg-1", "seg-2", "head", "eye")
    # It grows out of its hole and shrinks back into it, so nothing of it shows below the ground.
    r.anim("up", 0.6, {"seg-1": scl((0, 1, 0.05), (0.4, 1, 1.12), (0.6, 1, 1))},
           {n: alpha((0, 0), (0.08, 1)) for n in worm}, [(0.3, "ready")])
    r.anim("down", 0.6, {"seg-1": scl((0, 1, 1), (0.15, 1, 1.1), (0.6, 1, 0.05))},
           {n: alpha((0, 1), (0.52, 1), (0.6, 0)) for n in worm}, [(0.3, "ready")])
    r.anim("attack", 0.6, {"seg-2": rot((0, 0), (0.25, 18), (0.35, -22), (0.6, 0)),
                           "head": merge(rot((0, 0), (0.25, 15), (0.35, -25), (0.6, 0)),
                                         scl((0, 1, 1), (0.3, 0.9, 1.15), (0.4, 1.15, 0.9), (0.6, 1, 1)))},
           events=[(0.35, "attack")])
    r.anim("dead", 0.9, {"seg-1": merge(rot((0, 0), (0.5, -70)), mov((0, 0, 0), (0.9, 0, -0.3)))}, fade_all(r, 0.5, 0.9))
    r.save()

    def spit(p):
        p.glow(0.5, 0.5, 0.5, 0.5, "#fff0f6", "#e0407e")
        p.oval(0.5, 0.5, 0.25, 0.22, "#ff7ab0", outline=False)
    shot(k, "spit", 0.42, spit, 0.15, 0, "staffens-fx-burst")
    monster_template(k, "STMonsterForestWorm", {"bodyType": "Kinematic"}, box([0.6, 1.2], [0, 0.6]), {
        "maxHP": 60, "canBeKnockback": False, "m_bodyDamage": 10, "m_riseDelay": 1.5, "m_burrowDelay": 1.2,
        "m_bulletSpeed": 7, "m_bulletDamage": 15, "m_rangeRadius": 8, "m_riseZoneSize": 2.5, "m_riseZoneOffset": 0,
        "m_shootPos": {"child": "shoot-pos"}, "m_bodyDamageDealer": {"child": "body", "component": "STObjectDealDamage"},
        "m_rangeCollider": {"child": "attack-area", "component": "CircleCollider2D"},
        "m_riseZoneCollider": {"child": "rise-zone", "component": "BoxCollider2D"}, "m_body": {"child": "body"},
        "m_bullet": k + "-spit", "m_audioAttack": "monster-shoot", "m_audioDead": "monster-dead",
        "m_audioRise": "land", "m_audioBurrow": "land"},
        [damage_box("body", [0.55, 1.1], [0, 0.6], 10), sensor("attack-area", "circle", 8, [0, 0.8], "range"),
         sensor("rise-zone", "box", [5, 0.8], [0, 0]), {"name": "shoot-pos", "transform": {"pos": [0.3, 1.1, 0]}}],
        1.5)


def tracking_mole():
    k = "stonewarden-mole"
    r = Rig(k)
    fur, stone, claw = "#8a5e3c", "#7f8a99", "#f0e2c8"
    r.bone("hump", y=0.05)
    r.bone("body", y=0.45)
    r.bone("head", "body", x=0.32, y=0.12)
    r.bone("arm-b", "body", x=0.05, y=-0.1)
    r.bone("arm-f", "body", x=0.22, y=-0.15)

    def hump(p):
        p.blob([(0.02, 0.95), (0.25, 0.3), (0.5, 0.1), (0.75, 0.3), (0.98, 0.95)], "#6e4a2e")
        p.oval(0.4, 0.55, 0.07, 0.09, stone, highlight=False)
    r.part("hump", "hump", 0.9, 0.4, hump, pivot=(0.5, 0.1))

    def claws(p):
        p.blob([(0.1, 0.1), (0.6, 0.05), (0.7, 0.5), (0.4, 0.7), (0.1, 0.5)], fur)
        for x in (0.35, 0.55, 0.75):
            p.shape([(x - 0.08, 0.55), (x + 0.08, 0.55), (x + 0.12, 0.98)], claw)
    r.part("arm-b", "arm-b", 0.34, 0.36, claws, pivot=(0.2, 0.85), color="a8a8a8")

    def torso(p):
        p.blob([(0.05, 0.6), (0.15, 0.2), (0.5, 0.04), (0.85, 0.2), (0.97, 0.6), (0.85, 0.95), (0.15, 0.95)], fur)
        p.blob([(0.12, 0.32), (0.35, 0.08), (0.65, 0.06), (0.8, 0.2), (0.5, 0.34)], stone)
        p.s.path(poly(p.pts([(0.35, 0.1), (0.5, 0.3)]), close=False), "none", shade(stone, -0.5), p.sw)
    r.part("torso", "body", 0.8, 0.8, torso)

    def head(p):
        p.blob([(0.02, 0.55), (0.2, 0.12), (0.55, 0.04), (0.8, 0.3), (0.98, 0.55), (0.8, 0.85), (0.3, 0.95)], fur)
        p.blob([(0.1, 0.3), (0.3, 0.02), (0.62, 0.02), (0.7, 0.22), (0.4, 0.3)], stone)
        p.oval(0.9, 0.55, 0.1, 0.12, "#e07a8a", highlight=False)
    r.part("head", "head", 0.5, 0.42, head, pivot=(0.3, 0.4))
    r.part("eye", "head", 0.14, 0.14, lambda p: p.eye("#ffb020"), x=0.08, y=0.04)
    r.part("arm-f", "arm-f", 0.36, 0.38, claws, pivot=(0.2, 0.85))
    above = ("arm-b", "torso", "head", "eye", "arm-f")
    r.anim("idle", 1.0, {"body": scl((0, 1, 1), (0.5, 1.03, 0.97), (1, 1, 1)), "head": rot((0, 0), (0.5, 5), (1, 0)),
                         "hump": scl((0, 0.01, 0.01))})
    r.anim("skill_chuidat", 0.7, {"body": merge(mov((0, 0, 0), (0.35, 0, 0.1), (0.7, 0, -0.8)), rot((0, 0), (0.35, -25))),
                                  "arm-f": rot((0, 0), (0.15, 60), (0.3, -40), (0.45, 60), (0.6, -40)),
                                  "hump": scl((0, 0.01, 0.01), (0.35, 0.01, 0.01), (0.7, 1, 1))},
           {n: alpha((0, 1), (0.35, 1), (0.4, 0)) for n in above}, [(0.35, "ready")])
    r.anim("move", 0.4, {"hump": merge(scl((0, 1, 1), (0.2, 1.08, 0.9), (0.4, 1, 1)), mov((0, 0, 0), (0.2, 0, 0.03)))},
           {n: alpha((0, 0)) for n in above})
    r.anim("skill_2_2", 0.8, {"body": merge(mov((0, 0, -0.8), (0.25, 0, 0.2), (0.8, 0, 0)), rot((0, 20), (0.4, 0))),
                              "arm-f": rot((0, -60), (0.3, 50), (0.8, 0)), "arm-b": rot((0, -60), (0.3, 50), (0.8, 0)),
                              "hump": scl((0, 1, 1), (0.2, 0.01, 0.01))},
           {n: alpha((0, 0), (0.2, 1)) for n in above}, [(0.2, "ready")])
    r.anim("dead", 0.9, {"body": merge(rot((0, 0), (0.5, -90)), mov((0, 0, 0), (0.5, 0, -0.25))),
                         "hump": scl((0, 0.01, 0.01))}, fade_all(r, 0.5, 0.9))
    r.save()

    e = Rig("stonewarden-earth")
    for i in range(5):
        e.bone("clod-%d" % i)
    for i in range(5):
        e.part("clod-%d" % i, "clod-%d" % i, 0.22 + 0.04 * (i % 2), 0.2,
               lambda p: p.blob([(0.1, 0.5), (0.35, 0.08), (0.8, 0.2), (0.92, 0.65), (0.5, 0.95)], "#7a5230"))
    for name, up in (("skill_chuidat", 1.2), ("skill_2_2", 2.0)):
        bones = {}
        for i in range(5):
            dx = (i - 2) * 0.35
            bones["clod-%d" % i] = merge(mov((0, 0, 0), (0.25, dx, up * (0.8 + 0.1 * (i % 3))), (0.6, dx * 1.6, 0)),
                                         rot((0, 0), (0.6, 180 * (1 if i % 2 else -1))))
        e.anim(name, 0.6, bones, {"clod-%d" % i: alpha((0, 1), (0.45, 1), (0.6, 0)) for i in range(5)})
    e.save()
    write_json(os.path.join(CONTENT, "templates", "stonewarden-earth.json"), {
        "name": "stonewarden-earth", "components": [{"type": "SkeletonAnimation", "fields": {
            "sortingLayer": "Effects", "skeletonDataAsset": "stonewarden-earth-rig", "animationName": "skill_chuidat",
            "loop": False}}]})
    monster_template(k, "STMonsterStonewardenMole", {"mass": 70}, box([0.8, 0.8], [0, 0.4]), {
        "maxHP": 80, "m_bodyDamage": 10, "m_groundLayer": GROUND, "m_wallLayer": WALLS, "m_activeRangeSize": [10, 3],
        "m_activeRangeOffset": [0, 1.2], "m_detectDelay": 2, "m_trackTime": 2.5, "m_attackDelay": 0.4,
        "m_maxTrackSpeed": 6, "m_trackAccel": 4, "m_attackJumpForce": 630, "m_boxHitter": {"child": "hitter"},
        "m_objectEarth": "stonewarden-earth", "m_bodyDamageDealer": {"child": "body", "component": "STObjectDealDamage"},
        "m_activeRangeCollider": {"child": "detect-area", "component": "BoxCollider2D"}, "m_body": {"child": "body"},
        "m_audioBurrow": "land", "m_audioAttack": "platform-break", "m_audioDead": "monster-dead"},
        [damage_box("body", [0.75, 0.75], [0, 0.4], 10), damage_box("hitter", [1.1, 1.0], [0, 0.5], 15),
         sensor("detect-area", "box", [10, 3], [0, 1.2], "range-self")], 1.25)


def phantom_skull():
    k = "flame-skull"
    r = Rig(k)
    bone, flame = "#ece4d0", "#b45cff"
    r.bone("flame", y=0.1)
    r.bone("skull", y=0)
    r.bone("jaw", "skull", x=0.04, y=-0.2)
    r.part("flame", "flame", 0.95, 1.0, lambda p: p.flame(flame, "#f0d8ff"), pivot=(0.5, 0.2))

    def skull(p):
        p.blob([(0.1, 0.62), (0.06, 0.3), (0.3, 0.04), (0.7, 0.04), (0.96, 0.3), (0.92, 0.62), (0.75, 0.85),
                (0.25, 0.85)], bone)
        for x in (0.33, 0.68):
            p.blob([(x - 0.13, 0.45), (x, 0.3), (x + 0.13, 0.45), (x, 0.62)], "#2a1838", highlight=False)
            p.glow(x, 0.47, 0.1, 0.1, "#ffffff", "#d080ff")
        p.shape([(0.47, 0.66), (0.53, 0.66), (0.5, 0.58)], "#2a1838")
    r.part("skull", "skull", 0.62, 0.55, skull, pivot=(0.5, 0.35))

    def jaw(p):
        p.blob([(0.05, 0.2), (0.95, 0.2), (0.85, 0.8), (0.15, 0.8)], shade(bone, -0.08))
        for x in (0.3, 0.45, 0.6, 0.75):
            p.s.path(poly(p.pts([(x, 0.2), (x, 0.55)]), close=False), "none", shade(bone, -0.55), p.sw * 0.7)
    r.part("jaw", "jaw", 0.4, 0.18, jaw, pivot=(0.5, 0.8))
    parts = ("flame", "skull", "jaw")
    flicker = {"flame": scl((0, 1, 1), (0.15, 0.92, 1.1), (0.3, 1.05, 0.95), (0.45, 1, 1)),
               "skull": mov((0, 0, 0), (0.225, 0, 0.04), (0.45, 0, 0))}
    r.anim("idle_visible", 1.2, {"skull": mov((0, 0, 0), (0.6, 0, 0.06), (1.2, 0, 0))},
           {n: alpha((0, 0.22), (0.6, 0.3), (1.2, 0.22)) for n in parts})
    r.anim("appear", 0.5, {"skull": scl((0, 0.6, 0.6), (0.35, 1.1, 1.1), (0.5, 1, 1))},
           {n: alpha((0, 0.22), (0.4, 1)) for n in parts})
    r.anim("fly", 0.45, merge(flicker, {"jaw": rot((0, 0), (0.2, -12), (0.45, 0))}))
    r.anim("disappear", 0.5, {"skull": scl((0, 1, 1), (0.5, 0.8, 0.8))}, {n: alpha((0, 1), (0.5, 0.22)) for n in parts})
    r.anim("dead", 0.9, {"skull": rot((0, 0), (0.9, 200)), "jaw": mov((0, 0, 0), (0.6, 0.1, -0.3))},
           merge(fade_all(r, 0.4, 0.9), {"flame": alpha((0, 1), (0.3, 0))}))
    r.save()
    monster_template(k, "STMonsterFlameSkull", {"mass": 20, "gravityScale": 0}, circle(0.32, (0, 0), enabled=False), {
        "maxHP": 50, "knockbackStrength": 120, "m_horizontalSpeed": 4, "m_verticalSpeed": 4, "m_bodyDamage": 10,
        "m_flyTime": 2.5, "m_hideTime": 1.5, "m_followRange": 7, "m_unfollowRange": 14, "m_followRangeOffset": [0, 0, 0],
        "m_bodyDamageDealer": {"child": "body", "component": "STObjectDealDamage"},
        "m_followArea": {"child": "follow-area", "component": "CircleCollider2D"},
        "m_unFollowArea": {"child": "unfollow-area", "component": "CircleCollider2D"}, "m_audioFly": "monster-fly",
        "m_audioDead": "monster-dead", "m_audioAppear": "monster-shoot", "m_audioDisappear": "hero-dash"},
        [damage_box("body", 0.3, [0, 0], 10, shape="circle", active=False),
         sensor("follow-area", "circle", 7, [0, 0], [("m_onTriggerEnter2D", "PlayerInRange")]),
         sensor("unfollow-area", "circle", 14, [0, 0], [("m_onTriggerExit2D", "PlayerOutRange")])],
        0.6, start="idle_visible")


def sleeping_bat():
    k = "dark-bat"
    r = Rig(k)
    fur, wing, eye = "#4e2d66", "#6a3a86", "#ff4a3a"
    r.bone("body", y=0)
    r.bone("wing-b", "body", x=-0.05, y=0.08)
    r.bone("wing-f", "body", x=0.05, y=0.08)
    r.bone("needle", "body", x=0.0, y=-0.22)

    def wing_d(p):
        p.blob([(0.02, 0.9), (0.1, 0.3), (0.35, 0.05), (0.6, 0.25), (0.98, 0.1), (0.9, 0.55), (0.7, 0.7),
                (0.5, 0.6), (0.3, 0.85)], wing)
        for x in (0.35, 0.6):
            p.s.path(poly(p.pts([(0.05, 0.9), (x, 0.12 + 0.1 * (x > 0.5))]), close=False), "none",
                     shade(wing, -0.55), p.sw * 0.7)
    r.part("wing-b", "wing-b", 0.55, 0.42, wing_d, pivot=(0.02, 0.1), color="9a9a9a")
    r.part("needle", "needle", 0.1, 0.4, lambda p: p.shape([(0.1, 0.0), (0.9, 0.0), (0.5, 1.0)], "#d8e0ea"),
           pivot=(0.5, 1.0))

    def body(p):
        p.blob([(0.1, 0.55), (0.2, 0.15), (0.5, 0.05), (0.8, 0.15), (0.9, 0.55), (0.7, 0.92), (0.3, 0.92)], fur)
        p.shape([(0.22, 0.2), (0.3, -0.0 + 0.02), (0.4, 0.15)], fur)
        p.shape([(0.6, 0.15), (0.72, 0.02), (0.78, 0.2)], fur)
        for x in (0.42, 0.64):
            p.glow(x, 0.42, 0.1, 0.09, "#fff0c0", eye)
        p.shape([(0.47, 0.62), (0.5, 0.72), (0.53, 0.62)], "#f4f0ea")
    r.part("body", "body", 0.46, 0.5, body)
    r.part("wing-f", "wing-f", 0.6, 0.46, wing_d, pivot=(0.02, 0.1))
    flap = {"wing-f": rot((0, 25), (0.15, -35), (0.3, 25)), "wing-b": rot((0, 35), (0.15, -25), (0.3, 35)),
            "body": mov((0, 0, 0), (0.15, 0, 0.05), (0.3, 0, 0))}
    r.anim("idle", 1.6, {"body": merge(rot((0, 180)), mov((0, 0, 0), (0.8, 0, -0.03), (1.6, 0, 0))),
                         "wing-f": rot((0, -100)), "wing-b": rot((0, -95))},
           {"needle": alpha((0, 0))})
    r.anim("get up", 0.6, {"body": rot((0, 180), (0.4, 350), (0.6, 360)), "wing-f": rot((0, -100), (0.6, 25)),
                           "wing-b": rot((0, -95), (0.6, 35))}, {"needle": alpha((0, 0))})
    r.anim("fly", 0.3, flap, {"needle": alpha((0, 0))})
    r.anim("attack", 0.7, merge(flap, {"body": merge(rot((0, 0), (0.2, -15), (0.35, 0)),
                                                     mov((0, 0, 0), (0.2, 0, 0.25), (0.35, 0, -0.5), (0.7, 0, 0)))}),
           {"needle": alpha((0, 0), (0.3, 1), (0.6, 1), (0.7, 0))}, [(0.33, "stab")])
    r.anim("dead", 0.9, {"body": rot((0, 0), (0.9, -160)), "wing-f": rot((0, 0), (0.9, -80))}, fade_all(r, 0.5, 0.9))
    r.save()
    monster_template(k, "STMonsterDarkBat", {"mass": 20, "gravityScale": 0}, circle(0.3), {
        "maxHP": 50, "knockbackStrength": 120, "m_flySpeed": [3.5, 3.5], "m_readyAttackSpeed": [7, 7],
        "m_attackDuration": 4, "m_bodyDamage": 10, "m_needleDamage": 15, "m_followRangeLower": 4,
        "m_followRangeHigher": 6, "m_readyAttackRangeLower": 3, "m_readyAttackRangeHigher": 4.5,
        "m_bodyDamageDealer": {"child": "body", "component": "STObjectDealDamage"},
        "m_needleDamageDealer": {"child": "needle", "component": "STObjectDealDamage"}, "m_audioFly": "monster-fly",
        "m_audioAttack": "spike-drop", "m_audioDead": "monster-dead",
        "activeRangeCollider": {"child": "active-area", "component": "CircleCollider2D"},
        "deactiveRangeCollider": {"child": "deactive-area", "component": "CircleCollider2D"}},
        [damage_box("body", 0.28, [0, 0], 10, shape="circle"),
         damage_box("needle", [0.2, 0.6], [0, -0.5], 15, active=False),
         sensor("active-area", "circle", 7, [0, -2], [("m_onTriggerEnter2D", "PlayerInRange")], active=False),
         sensor("deactive-area", "circle", 15, [0, -2], [("m_onTriggerExit2D", "PlayerOutRange")], active=False)],
        0.55)


def fire_flyer():
    k = "flame-dragon"
    r = Rig(k)
    scale, belly, horn = "#d8402e", "#ffc870", "#f4e2c0"
    r.bone("body", y=0)
    r.bone("tail", "body", x=-0.3, y=-0.05)
    r.bone("wing-b", "body", x=-0.05, y=0.15)
    r.bone("head", "body", x=0.3, y=0.15)
    r.bone("wing-f", "body", x=0.02, y=0.15)

    def wing_d(p):
        p.blob([(0.05, 0.95), (0.1, 0.4), (0.45, 0.02), (0.95, 0.15), (0.8, 0.45), (0.6, 0.5), (0.45, 0.75)], "#ff7a3a")
        p.s.path(poly(p.pts([(0.08, 0.92), (0.45, 0.05)]), close=False), "none", shade("#ff7a3a", -0.55), p.sw * 0.7)
    r.part("wing-b", "wing-b", 0.5, 0.5, wing_d, pivot=(0.08, 0.05), color="a0a0a0")
    r.part("tail", "tail", 0.45, 0.3, lambda p: (p.blob([(0.98, 0.3), (0.5, 0.35), (0.1, 0.7), (0.5, 0.6), (0.98, 0.8)], scale),
                                                 p.shape([(0.0, 0.75), (0.18, 0.45), (0.22, 0.9)], "#ffb030")),
           pivot=(0.95, 0.5))

    def body(p):
        p.blob([(0.05, 0.55), (0.25, 0.15), (0.65, 0.08), (0.95, 0.35), (0.9, 0.75), (0.5, 0.95), (0.15, 0.85)], scale)
        p.blob([(0.35, 0.8), (0.55, 0.5), (0.85, 0.5), (0.8, 0.8), (0.55, 0.92)], belly, highlight=False)
    r.part("body", "body", 0.6, 0.46, body)

    def head(p):
        p.blob([(0.05, 0.6), (0.2, 0.2), (0.55, 0.1), (0.98, 0.45), (0.9, 0.8), (0.45, 0.92), (0.15, 0.88)], scale)
        p.shape([(0.25, 0.22), (0.15, -0.0 + 0.0), (0.4, 0.15)], horn)
        p.shape([(0.45, 0.14), (0.42, 0.0), (0.58, 0.12)], horn)
        p.oval(0.88, 0.6, 0.05, 0.05, "#5a1010", outline=False, highlight=False)
    r.part("head", "head", 0.4, 0.36, head, pivot=(0.15, 0.35))
    r.part("eye", "head", 0.13, 0.13, lambda p: p.eye("#40d060"), x=0.1, y=0.03)
    r.part("wing-f", "wing-f", 0.55, 0.55, wing_d, pivot=(0.08, 0.05))
    flap = {"wing-f": rot((0, 30), (0.2, -30), (0.4, 30)), "wing-b": rot((0, 40), (0.2, -20), (0.4, 40)),
            "tail": rot((0, 8), (0.2, -8), (0.4, 8)), "body": mov((0, 0, 0), (0.2, 0, 0.05), (0.4, 0, 0))}
    r.anim("idle", 0.4, flap)
    r.anim("attack", 0.6, merge(flap, {"head": merge(rot((0, 0), (0.25, 25), (0.35, -20), (0.6, 0)),
                                                     scl((0, 1, 1), (0.35, 1.15, 1.15), (0.6, 1, 1)))}),
           events=[(0.35, "shoot")])
    r.anim("dead", 0.9, {"body": rot((0, 0), (0.9, -120)), "wing-f": rot((0, 0), (0.9, 70))}, fade_all(r, 0.5, 0.9))
    r.save()

    def ball(p):
        p.glow(0.5, 0.5, 0.5, 0.5, "#fff6c0", "#ff5a1a")
        p.flame("#ff8a2a")
    shot(k, "fireball", 0.44, ball, 0.16, 0, "skeleton-fx-burst")
    monster_template(k, "STMonsterFlameDragon", {"mass": 20, "gravityScale": 0}, circle(0.3), {
        "maxHP": 60, "knockbackStrength": 120, "m_flySpeed": [3, 3], "m_activeRange": 9, "m_deactiveRange": 15,
        "m_outerFollowRange": 5, "m_heightFromPlayer": 3, "m_bodyDamage": 10, "m_bulletDamage": 10,
        "m_shootDuration": 2.5, "m_bulletSpeed": 8, "m_changeFollowPositionDuration": 1.2, "m_bullet": k + "-fireball",
        "m_shotPoint": {"child": "shot-point"}, "m_bodyDamageDealer": {"child": "body", "component": "STObjectDealDamage"},
        "m_audioFly": "monster-fly", "m_audioShoot": "monster-shoot", "m_audioDead": "monster-dead",
        "activeRangeCollider": {"child": "active-area", "component": "CircleCollider2D"},
        "deactiveRangeCollider": {"child": "deactive-area", "component": "CircleCollider2D"}},
        [damage_box("body", 0.3, [0, 0], 10, shape="circle"), {"name": "shot-point", "transform": {"pos": [0.45, 0.12, 0]}},
         sensor("active-area", "circle", 9, [0, 0], [("m_onTriggerEnter2D", "PlayerInRange")], active=False),
         sensor("deactive-area", "circle", 15, [0, 0], [("m_onTriggerExit2D", "PlayerOutRange")], active=False)],
        0.6)


def boulder_golem():
    k = "flame-golem"
    r = Rig(k)
    rock, lava = "#4f4756", "#ff8a2a"
    r.bone("body", y=0.95)
    r.bone("leg-b", "body", x=-0.2, y=-0.45)
    r.bone("leg-f", "body", x=0.22, y=-0.45)
    r.bone("arm-b", "body", x=-0.4, y=0.25)
    r.bone("head", "body", x=0.05, y=0.5)
    r.bone("arm-f", "body", x=0.45, y=0.25)

    def leg(p):
        p.blob([(0.1, 0.05), (0.9, 0.05), (0.98, 0.95), (0.02, 0.95)], rock)
        p.crack([(0.3, 0.3), (0.5, 0.5), (0.45, 0.7)], lava, 0.8)
    r.part("leg-b", "leg-b", 0.4, 0.55, leg, pivot=(0.5, 0.95), color="a0a0a0")
    r.part("arm-b", "arm-b", 0.4, 0.7, leg, pivot=(0.5, 0.92), color="a0a0a0")

    def torso(p):
        p.blob([(0.05, 0.35), (0.2, 0.06), (0.55, 0.02), (0.9, 0.1), (0.98, 0.45), (0.88, 0.9), (0.5, 0.98),
                (0.12, 0.88)], rock)
        p.crack([(0.25, 0.2), (0.4, 0.42), (0.32, 0.62), (0.45, 0.85)], lava)
        p.crack([(0.7, 0.3), (0.6, 0.5), (0.75, 0.7)], lava, 0.8)
        p.glow(0.52, 0.5, 0.18, 0.16, "#fff0a0", lava, op=0.8)
    r.part("torso", "body", 1.1, 1.0, torso)

    def head(p):
        p.blob([(0.05, 0.7), (0.1, 0.25), (0.45, 0.04), (0.85, 0.12), (0.97, 0.55), (0.8, 0.95), (0.25, 0.95)], rock)
        for x in (0.5, 0.78):
            p.glow(x, 0.52, 0.12, 0.1, "#ffffff", "#ffb030")
        p.crack([(0.2, 0.2), (0.3, 0.4)], lava, 0.6)
    r.part("head", "head", 0.55, 0.48, head, pivot=(0.5, 0.1))
    r.part("leg-f", "leg-f", 0.42, 0.58, leg, pivot=(0.5, 0.95))
    r.part("arm-f", "arm-f", 0.42, 0.75, leg, pivot=(0.5, 0.92))
    r.anim("idle", 1.2, {"body": mov((0, 0, 0), (0.6, 0, 0.04), (1.2, 0, 0)), "arm-f": rot((0, 4), (0.6, -4), (1.2, 4)),
                         "arm-b": rot((0, -4), (0.6, 4), (1.2, -4)), "head": rot((0, 0), (0.6, 3), (1.2, 0))})
    r.anim("attack", 1.0, {"arm-f": rot((0, 0), (0.4, 170), (0.55, 60), (1.0, 0)),
                           "arm-b": rot((0, 0), (0.4, 150), (0.55, 50), (1.0, 0)),
                           "body": merge(mov((0, 0, 0), (0.4, -0.08, 0.08), (0.55, 0.1, -0.1), (1.0, 0, 0))),
                           "head": rot((0, 0), (0.4, 10), (0.55, -12), (1.0, 0))}, events=[(0.55, "drop")])
    r.anim("dead", 1.0, {"body": merge(rot((0, 0), (0.8, -25)), mov((0, 0, 0), (0.8, 0, -0.5))),
                         "head": mov((0, 0, 0), (0.6, 0.4, -0.6)), "arm-f": rot((0, 0), (0.6, -80))},
           fade_all(r, 0.55, 1.0))
    r.save()

    def boulder(p):
        p.blob([(0.1, 0.5), (0.25, 0.12), (0.6, 0.04), (0.92, 0.3), (0.95, 0.7), (0.65, 0.95), (0.25, 0.88)], rock)
        p.crack([(0.3, 0.3), (0.5, 0.5), (0.4, 0.75)], lava)
        p.crack([(0.65, 0.25), (0.6, 0.45)], lava, 0.7)
    pic = Pic(0.7, 0.7)
    boulder(pic)
    pic.save("monsters/%s/%s-boulder-rock" % (k, k))
    write_json(os.path.join(CONTENT, "templates", k + "-boulder.json"), {
        "name": k + "-boulder", "layer": "bullet", "components": [
            {"type": "Rigidbody2D", "fields": {"bodyType": "Dynamic", "mass": 5, "gravityScale": 2,
                                               "freezeRotation": True, "collisionDetectionMode": "Continuous",
                                               "sleepMode": "NeverSleep"}},
            {"type": "CircleCollider2D", "fields": {"radius": 0.32, "friction": 0}},
            {"type": "STEnemyPhysicBoulder", "fields": {
                "m_fxExplosion": "skeleton-fx-burst", "m_autoDestroy": True, "m_timeDestroy": 6, "m_fromMonster": True,
                "m_canRotate": True, "m_rotateSpeed": 6, "m_bulletUI": {"child": "look"}, "m_audioExplode": "explode",
                "m_wallLayer": WALLS, "m_groundLayer": GROUND, "m_audioHitGround": "land"}}],
        "children": [
            {"name": "look", "components": [{"type": "SpriteRenderer", "fields": {
                "sprite": "monsters/%s/%s-boulder-rock" % (k, k), "sortingLayer": "Effects", "sortingOrder": 1,
                "size": [0.7, 0.7], "pivot": [0.5, 0.5], "color": [1, 1, 1, 1]}}]},
            {"name": "hurt", "layer": "monster-sensor", "components": [
                {"type": "CircleCollider2D", "fields": {"isTrigger": True, "radius": 0.36}},
                {"type": "STObjectDealDamage", "fields": {"m_damage": 15}}]}]})
    monster_template(k, "STMonsterFlameGolem", {"bodyType": "Kinematic", "mass": 200}, box([1.0, 1.7], [0, 0.85]), {
        "maxHP": 120, "knockbackStrength": 0, "canBeKnockback": False, "m_bodyDamage": 15, "m_patrolTimescale": 1,
        "m_moveTime": 6, "m_atkDelayTime": 1.2, "m_activeRangeSize": [10, 3], "m_activeRangeOffset": [0, 1.5],
        "m_groundLayer": GROUND, "m_bodyDamageDealer": {"child": "body", "component": "STObjectDealDamage"},
        "m_activeRangeCollider": {"child": "attack-area", "component": "BoxCollider2D"}, "m_bullet": k + "-boulder",
        "m_shotPoint": {"child": "shot-point"}, "m_body": {"child": "body"}, "m_audioWalk": "monster-walk",
        "m_audioAttack": "platform-break", "m_audioDead": "monster-dead", "m_animAtk2": "attack", "m_animIdle": "idle"},
        [damage_box("body", [0.95, 1.6], [0, 0.85], 15), sensor("attack-area", "box", [10, 3], [0, 1.5], "range"),
         {"name": "shot-point", "transform": {"pos": [0.8, 0.6, 0]}}], 2.05)


def main():
    for kind in (fire_hopper, buried_slime, turret_worm, tracking_mole, phantom_skull, sleeping_bat, fire_flyer,
                 boulder_golem):
        kind()


if __name__ == "__main__":
    main()
