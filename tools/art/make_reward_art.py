#!/usr/bin/env python3
"""Draws the pictures of the reward bubbles, the gold potion, the try-on bubbles, the traders and the trader's
shop into content/art/ (run from the repository root: tools/art/make_reward_art.py). Uses the helpers of
make_art.py, so the pictures follow the same style rules (content/art/STYLE.md)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import Svg, filled, heart_path, icon_coin, icon_heart, poly, shade, smooth, star_points, written  # noqa: E402

GLASS = {"reward": "#7fd4ff", "try-on": "#c69cff"}


def bubble_glass(address, c):
    s = Svg(200, 200)
    s.ellipse(104, 106, 90, 90, "#000000", op=0.2)
    s.ellipse(100, 100, 90, 90, s.rad([(0, "#ffffff", 0.55), (0.45, c, 0.35), (1, shade(c, -0.35), 0.75)], 0.35, 0.3, 0.8),
              shade(c, -0.55), 5)
    s.ellipse(70, 62, 26, 15, "#ffffff", op=0.65)
    s.ellipse(138, 150, 10, 6, "#ffffff", op=0.35)
    s.save(address)


def bubble_wing(address, c):
    s = Svg(160, 120)
    pts = [(8, 110), (30, 60), (70, 22), (125, 8), (152, 20), (140, 45), (150, 62), (126, 78), (132, 96), (90, 104)]
    s.path(smooth(pts), filled(s, c, 0.45, -0.3), shade(c, -0.55), 4)
    for i, (x, y) in enumerate([(60, 60), (85, 48), (108, 36)]):
        s.path("M20,104 Q%.1f,%.1f %.1f,%.1f" % (x - 10, y + 20, x + 20, y - 10), "none", shade(c, -0.3), 3)
    s.ellipse(95, 30, 26, 8, "#ffffff", op=0.45)
    s.save(address)


def video_mark(address):
    s = Svg(120, 90)
    c = "#e8344e"
    s.rect(6, 8, 108, 76, "#000000", rx=18, op=0.25)
    s.rect(4, 4, 108, 76, filled(s, c, 0.35, -0.35), rx=18, stroke=shade(c, -0.55), sw=4)
    s.path(poly([(46, 22), (46, 62), (80, 42)]), "#fff6e8", shade(c, -0.55), 3)
    s.ellipse(32, 18, 18, 7, "#ffffff", op=0.4)
    s.save(address)


def token(address, c):
    s = Svg(100, 100)
    s.ellipse(52, 53, 44, 44, "#000000", op=0.25)
    s.ellipse(50, 50, 44, 44, s.rad([(0, shade(c, 0.5)), (0.6, c), (1, shade(c, -0.4))], 0.35, 0.3, 0.85), shade(c, -0.55), 4)
    s.path(poly([(40, 30), (40, 70), (72, 50)]), "#ffffff", shade(c, -0.55), 3)
    s.save(address)


def icon_magnet(s, cx, cy, r):
    red, steel = "#e8344e", "#c8d2e0"
    d = "M%.1f,%.1f L%.1f,%.1f A%.1f,%.1f 0 0 0 %.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f A%.1f,%.1f 0 0 1 %.1f,%.1f L%.1f,%.1f Z" % (
        cx - r, cy - r, cx - r, cy + 0.1 * r, r, r, cx + r, cy + 0.1 * r, cx + r, cy - r, cx + 0.45 * r, cy - r,
        cx + 0.45 * r, cy + 0.1 * r, 0.45 * r, 0.45 * r, cx - 0.45 * r, cy + 0.1 * r, cx - 0.45 * r, cy - r)
    s.path(d, filled(s, red), shade(red, -0.55), r * 0.08)
    for x in (cx - r, cx + 0.45 * r):
        s.rect(x, cy - r, 0.55 * r, 0.35 * r, filled(s, steel), stroke=shade(steel, -0.55), sw=r * 0.06)


def icon_sack(s, cx, cy, r):
    c = "#c98a55"
    s.path(smooth([(cx - 0.9 * r, cy + 0.8 * r), (cx - r, cy), (cx - 0.4 * r, cy - 0.55 * r), (cx + 0.4 * r, cy - 0.55 * r),
                   (cx + r, cy), (cx + 0.9 * r, cy + 0.8 * r)]), filled(s, c), shade(c, -0.55), r * 0.08)
    s.path(poly([(cx - 0.35 * r, cy - 0.55 * r), (cx - 0.5 * r, cy - r), (cx + 0.5 * r, cy - r), (cx + 0.35 * r, cy - 0.55 * r)]),
           filled(s, shade(c, -0.1)), shade(c, -0.55), r * 0.08)
    icon_coin(s, cx, cy + 0.2 * r, 0.42 * r)


def icon_swirl(s, cx, cy, r):
    c = "#7fe0ff"
    s.ellipse(cx, cy, r, r, s.rad([(0, "#ffffff"), (0.5, c), (1, shade(c, -0.5))], 0.5, 0.5, 0.6), shade(c, -0.55), r * 0.08)
    pts = [(cx + r * 0.8 * (1 - t) * math.cos(t * 9), cy + r * 0.8 * (1 - t) * math.sin(t * 9)) for t in
           [i / 24 for i in range(24)]]
    s.path(smooth(pts, False), "none", "#ffffff", r * 0.12)


def icon(address, draw):
    s = Svg(128, 128)
    draw(s, 64, 64, 50)
    s.save(address)


def potion_bottle(address, c):
    s = Svg(120, 160)
    s.ellipse(64, 150, 40, 7, "#000000", op=0.25)
    s.path(smooth([(60, 56), (98, 80), (104, 118), (60, 148), (16, 118), (22, 80)]),
           s.rad([(0, shade(c, 0.6)), (0.55, c), (1, shade(c, -0.45))], 0.35, 0.35, 0.8), shade(c, -0.55), 4)
    s.rect(46, 22, 28, 36, filled(s, "#e0f0f8", 0.3, -0.25), rx=6, stroke="#5f7f9a", sw=3)
    s.rect(42, 10, 36, 16, filled(s, "#a86a3a"), rx=5, stroke="#5a3418", sw=3)
    s.path(poly(star_points(60, 108, 18, 8)), "#fff6c8", shade(c, -0.5), 2.5)
    s.ellipse(40, 86, 10, 16, "#ffffff", op=0.55)
    s.save(address)


def gold_ring(address):
    s = Svg(256, 256)
    c = "#ffc82a"
    s.ellipse(128, 128, 120, 120, s.rad([(0, c, 0.05), (0.75, c, 0.18), (0.93, shade(c, 0.4), 0.6), (1, c, 0)], 0.5, 0.5, 0.5))
    s.ellipse(128, 128, 116, 116, "none", shade(c, 0.3), 5, op=0.8)
    for i in range(8):
        a = math.radians(i * 45 + 10)
        s.path(poly(star_points(128 + 100 * math.cos(a), 128 + 100 * math.sin(a), 9, 4)), "#fff6c8", op=0.9)
    s.save(address)


def gold_spark(address):
    s = Svg(64, 64)
    s.path(poly(star_points(32, 32, 30, 9, 4)), s.rad([(0, "#ffffff"), (0.5, "#ffd45a"), (1, "#f0a030")], 0.5, 0.5, 0.6))
    s.save(address)


# --- traders ----------------------------------------------------------------------------------------------
def trader_body(address, robe, trim):
    s = Svg(200, 260)
    s.ellipse(104, 252, 70, 8, "#000000", op=0.25)
    s.path(smooth([(100, 20), (150, 60), (176, 240), (100, 250), (24, 240), (50, 60)]), filled(s, robe), shade(robe, -0.55), 5)
    s.path("M60,200 Q100,220 140,200", "none", trim, 10)
    s.path("M100,40 L100,240", "none", shade(robe, -0.25), 4)
    s.ellipse(44, 150, 20, 22, filled(s, "#f2c8a0"), "#8a5a3a", 4)
    s.ellipse(156, 150, 20, 22, filled(s, "#f2c8a0"), "#8a5a3a", 4)
    s.ellipse(78, 70, 20, 36, "#ffffff", op=0.25)
    s.save(address)


def trader_head(address, beard, hat, eyes=True):
    s = Svg(200, 200)
    skin = "#f2c8a0"
    s.ellipse(100, 112, 70, 68, s.rad([(0, shade(skin, 0.4)), (0.6, skin), (1, shade(skin, -0.35))], 0.35, 0.3, 0.85), "#8a5a3a", 5)
    s.path(smooth([(40, 120), (100, 196), (160, 120), (130, 150), (100, 156), (70, 150)]), filled(s, beard), shade(beard, -0.55), 4)
    if eyes:  # the upgrade master's eyes are a skeleton of their own, so they can look at the hero
        s.ellipse(78, 104, 10, 12, "#ffffff")
        s.ellipse(122, 104, 10, 12, "#ffffff")
        s.ellipse(81, 106, 5, 7, "#2a2438")
        s.ellipse(125, 106, 5, 7, "#2a2438")
    s.ellipse(100, 128, 12, 9, filled(s, "#e89a7a"), "#8a5a3a", 3)
    s.path(poly([(22, 70), (100, 4), (178, 70)]), filled(s, hat), shade(hat, -0.55), 5)
    s.rect(16, 60, 168, 20, filled(s, shade(hat, -0.15)), rx=8, stroke=shade(hat, -0.55), sw=4)
    s.ellipse(76, 30, 16, 8, "#ffffff", op=0.4)
    s.save(address)


def stall(address):
    s = Svg(320, 220)
    wood, cloth = "#a86a3a", "#e8344e"
    s.rect(24, 96, 272, 116, filled(s, wood), rx=10, stroke=shade(wood, -0.55), sw=5)
    for x in range(40, 290, 40):
        s.path("M%d,104 L%d,204" % (x, x), "none", shade(wood, -0.3), 3)
    for i in range(8):
        c = cloth if i % 2 == 0 else "#fff1c2"
        s.path(poly([(8 + i * 38, 20), (46 + i * 38, 20), (46 + i * 38, 70), (27 + i * 38, 84), (8 + i * 38, 70)]),
               filled(s, c), shade(cloth, -0.55), 3)
    s.rect(4, 8, 312, 16, filled(s, wood), rx=6, stroke=shade(wood, -0.55), sw=4)
    icon_coin(s, 80, 80, 16)
    icon_heart(s, 160, 80, 16)
    icon_coin(s, 240, 80, 16)
    s.save(address)


def chat(address):
    s = Svg(260, 140)
    c = "#fff8e8"
    s.path(smooth([(20, 60), (60, 12), (200, 12), (244, 60), (200, 106), (110, 106), (70, 134), (80, 104), (40, 96)]),
           filled(s, c, 0.2, -0.15), "#8a7a6a", 4)
    s.save(address)


def eyes(address):
    s = Svg(120, 60)
    for x in (30, 90):
        s.ellipse(x, 30, 24, 26, "#ffffff", "#5a3418", 3)
        s.ellipse(x, 32, 11, 13, "#2a2438")
        s.ellipse(x - 4, 26, 4, 4, "#ffffff")
    s.save(address)


# --- the trader's shop ------------------------------------------------------------------------------------
def shop_panel(address):
    w, h = 1500, 820
    s = Svg(w, h)
    s.rect(8, 16, w - 12, h - 18, "#000000", rx=40, op=0.25)
    s.rect(4, 70, w - 12, h - 76, s.lin([(0, "#5a6a8e"), (1, "#2e3654")]), rx=40, stroke="#f5d27a", sw=8)
    for i in range(15):
        c = "#e8344e" if i % 2 == 0 else "#fff1c2"
        x = 20 + i * 97
        s.path(poly([(x, 8), (x + 97, 8), (x + 97, 100), (x + 48, 130), (x, 100)]), filled(s, c, 0.3, -0.25), shade("#e8344e", -0.55), 4)
    s.rect(10, 0, w - 20, 22, filled(s, "#a86a3a"), rx=10, stroke="#5a3418", sw=4)
    s.save(address)


def shop_card(address):
    w, h = 300, 440
    s = Svg(w, h)
    s.rect(6, 10, w - 10, h - 12, "#000000", rx=26, op=0.25)
    s.rect(3, 3, w - 10, h - 12, s.lin([(0, "#7a8ab0"), (1, "#3e4868")]), rx=26, stroke="#f5d27a", sw=5)
    s.rect(20, 16, w - 44, 150, s.lin([(0, "#ffffff", 0.22), (1, "#ffffff", 0)]), rx=20)
    s.save(address)


def shop_button(address, c):
    w, h = 240, 96
    s = Svg(w, h)
    s.rect(4, 10, w - 8, h - 12, "#000000", rx=30, op=0.25)
    s.rect(3, 3, w - 8, h - 12, filled(s, c, 0.35, -0.35), rx=30, stroke=shade(c, -0.55), sw=5)
    s.rect(18, 10, w - 40, 26, "#ffffff", rx=13, op=0.3)
    s.save(address)


def shop_close(address):
    s = Svg(120, 120)
    c = "#e8344e"
    s.ellipse(62, 64, 54, 54, "#000000", op=0.25)
    s.ellipse(60, 60, 54, 54, s.rad([(0, shade(c, 0.45)), (0.6, c), (1, shade(c, -0.4))], 0.35, 0.3, 0.85), shade(c, -0.6), 5)
    s.path("M40,40 L80,80 M80,40 L40,80", "none", "#fff6e8", 12)
    s.save(address)


def shop_bar(address, fill):
    w, h = 220, 36
    s = Svg(w, h)
    if fill:
        s.rect(2, 2, w - 4, h - 4, filled(s, "#7fdc6a", 0.35, -0.3), rx=16)
        s.rect(10, 5, w - 20, 9, "#ffffff", rx=4, op=0.35)
    else:
        s.rect(2, 2, w - 4, h - 4, "#1e2438", rx=16, stroke="#f5d27a", sw=3)
    s.save(address)


def shop_heal(address):
    s = Svg(128, 128)
    c = "#7fdc6a"
    s.path(smooth([(64, 34), (104, 62), (106, 100), (64, 122), (22, 100), (24, 62)]),
           s.rad([(0, shade(c, 0.6)), (0.55, c), (1, shade(c, -0.45))], 0.35, 0.35, 0.8), shade(c, -0.55), 4)
    s.rect(52, 8, 24, 28, filled(s, "#e0f0f8"), rx=5, stroke="#5f7f9a", sw=3)
    s.path("M64,64 L64,100 M46,82 L82,82", "none", "#ffffff", 10)
    s.save(address)


def shop_live(address):
    s = Svg(360, 90)
    c = "#7fdc6a"
    s.path(poly([(0, 14), (360, 14), (336, 45), (360, 76), (0, 76), (24, 45)]), filled(s, c, 0.35, -0.3), shade(c, -0.55), 4)
    s.path("M150,46 L172,66 L210,24", "none", "#ffffff", 10)
    s.save(address)


def main():
    for kind, c in GLASS.items():
        bubble_glass("objects/%s-bubble/%s-bubble-glass" % (kind, kind), c)
        bubble_wing("objects/%s-bubble/%s-bubble-wing" % (kind, kind), "#fff8e8" if kind == "reward" else "#f4d8ff")
    video_mark("objects/reward-bubble/reward-bubble-video")
    token("objects/reward-bubble/reward-bubble-token", "#3ea6f5")
    token("objects/try-on-bubble/try-on-bubble-token", "#a86ae8")
    icon("objects/reward-bubble/reward-bubble-heart", lambda s, x, y, r: icon_heart(s, x, y, r))
    icon("objects/reward-bubble/reward-bubble-coin", lambda s, x, y, r: icon_coin(s, x, y, r))
    icon("objects/reward-bubble/reward-bubble-magnet", icon_magnet)
    icon("objects/reward-bubble/reward-bubble-sack", icon_sack)
    icon("objects/reward-bubble/reward-bubble-teleport", icon_swirl)
    potion_bottle("objects/gold-potion/gold-potion-bottle", "#f5c030")
    gold_ring("objects/gold-potion/gold-potion-ring")
    gold_spark("objects/gold-potion/gold-potion-spark")
    trader_body("objects/trader/trader-robe", "#3f8f3c", "#ffd45a")
    trader_head("objects/trader/trader-head", "#e8e2cf", "#9a4f2a")
    stall("objects/trader/trader-stall")
    chat("objects/trader/trader-chat")
    trader_body("objects/upgrade-master/upgrade-master-robe", "#4a5688", "#f5c46a")
    trader_head("objects/upgrade-master/upgrade-master-head", "#b8a8c8", "#6c4f9a", eyes=False)
    eyes("objects/upgrade-master/upgrade-master-eyes")
    shop_panel("ui/popups/shop-ingame/shop-ingame-panel")
    shop_card("ui/popups/shop-ingame/shop-ingame-card")
    shop_button("ui/popups/shop-ingame/shop-ingame-buy", "#7fdc6a")
    shop_button("ui/popups/shop-ingame/shop-ingame-watch", "#f0a030")
    shop_close("ui/popups/shop-ingame/shop-ingame-close")
    shop_bar("ui/popups/shop-ingame/shop-ingame-bar", False)
    shop_bar("ui/popups/shop-ingame/shop-ingame-fill", True)
    shop_heal("ui/popups/shop-ingame/shop-ingame-heal")
    shop_live("ui/popups/shop-ingame/shop-ingame-live")
    print("%d pictures" % len(written))


if __name__ == "__main__":
    sys.exit(main())
