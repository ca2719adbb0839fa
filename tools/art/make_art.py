#!/usr/bin/env python3
"""Draws the game's vector art into content/art/ (run from the repository root: tools/art/make_art.py).

Every picture is plain SVG that SDL2_image rasterises (gradient coordinates are percentages: plain numbers
would be read as pixels): paths, ellipses, rectangles, linear and radial
gradients, strokes and opacity; no filters, masks or text. The look follows content/art/STYLE.md: light
from the upper left, outlines a darker shade of the fill, soft gradients. The script is deterministic
(seeded), so a run over an unchanged script changes no file.
"""
import math
import os
import random
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "art")
written = []


# --- colour helpers ---------------------------------------------------------------------------------------
def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return hexc(tuple(a[i] + (b[i] - a[i]) * t for i in range(3)))


def shade(c, k):
    """k < 0 darkens toward a deep blue-black, k > 0 lightens toward a warm white."""
    return mix(c, "#1a1420", -k) if k < 0 else mix(c, "#fff8e8", k)


# --- SVG writer ------------------------------------------------------------------------------------------
class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0

    def gid(self):
        self.n += 1
        return "g%d" % self.n

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        i = self.gid()
        s = "".join('<stop offset="%.3f" stop-color="%s" stop-opacity="%.3f"/>' % (o, c, a)
                    for o, c, a in [(st + (1,))[:3] for st in stops])
        self.defs.append('<linearGradient id="%s" x1="%.1f%%" y1="%.1f%%" x2="%.1f%%" y2="%.1f%%">%s</linearGradient>'
                         % (i, x1 * 100, y1 * 100, x2 * 100, y2 * 100, s))
        return "url(#%s)" % i

    def rad(self, stops, cx=0.35, cy=0.3, r=0.75):
        i = self.gid()
        s = "".join('<stop offset="%.3f" stop-color="%s" stop-opacity="%.3f"/>' % (o, c, a)
                    for o, c, a in [(st + (1,))[:3] for st in stops])
        self.defs.append('<radialGradient id="%s" cx="%.1f%%" cy="%.1f%%" r="%.1f%%">%s</radialGradient>'
                         % (i, cx * 100, cy * 100, r * 100, s))
        return "url(#%s)" % i

    def add(self, s):
        self.body.append(s)

    def path(self, d, fill, stroke=None, sw=0, op=1.0, extra=""):
        st = ' stroke="%s" stroke-width="%.2f" stroke-linejoin="round" stroke-linecap="round"' % (stroke, sw) \
            if stroke else ""
        o = ' opacity="%.3f"' % op if op < 1 else ""
        self.add('<path d="%s" fill="%s"%s%s%s/>' % (d, fill, st, o, extra))

    def ellipse(self, cx, cy, rx, ry, fill, stroke=None, sw=0, op=1.0):
        st = ' stroke="%s" stroke-width="%.2f"' % (stroke, sw) if stroke else ""
        o = ' opacity="%.3f"' % op if op < 1 else ""
        self.add('<ellipse cx="%.2f" cy="%.2f" rx="%.2f" ry="%.2f" fill="%s"%s%s/>' % (cx, cy, rx, ry, fill, st, o))

    def rect(self, x, y, w, h, fill, rx=0, stroke=None, sw=0, op=1.0):
        st = ' stroke="%s" stroke-width="%.2f"' % (stroke, sw) if stroke else ""
        o = ' opacity="%.3f"' % op if op < 1 else ""
        self.add('<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="%.2f" fill="%s"%s%s/>'
                 % (x, y, w, h, rx, fill, st, o))

    def save(self, address):
        path = os.path.join(ROOT, address + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        text = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n') % (self.w, self.h, self.w, self.h, "".join(self.defs),
                                                   "\n".join(self.body))
        with open(path, "w") as f:
            f.write(text)
        written.append(address)


def poly(points, close=True):
    d = "M" + " L".join("%.2f,%.2f" % p for p in points)
    return d + (" Z" if close else "")


def smooth(points, close=True):
    """A closed (or open) Catmull-Rom curve through the points, as cubic Bezier segments."""
    n = len(points)
    if n < 3:
        return poly(points, close)
    d = "M%.2f,%.2f" % points[0]
    last = n if close else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if close or i > 0 else points[0]
        p1, p2 = points[i], points[(i + 1) % n]
        p3 = points[(i + 2) % n] if close or i + 2 < n else points[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%.2f,%.2f %.2f,%.2f %.2f,%.2f" % (c1 + c2 + p2)
    return d + (" Z" if close else "")


def star_points(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_path(cx, cy, s):
    return ("M%.2f,%.2f C%.2f,%.2f %.2f,%.2f %.2f,%.2f C%.2f,%.2f %.2f,%.2f %.2f,%.2f "
            "C%.2f,%.2f %.2f,%.2f %.2f,%.2f C%.2f,%.2f %.2f,%.2f %.2f,%.2f Z") % (
        cx, cy + 0.9 * s,
        cx - 0.2 * s, cy + 0.7 * s, cx - 1.0 * s, cy + 0.2 * s, cx - 1.0 * s, cy - 0.3 * s,
        cx - 1.0 * s, cy - 0.9 * s, cx - 0.2 * s, cy - 1.0 * s, cx, cy - 0.45 * s,
        cx + 0.2 * s, cy - 1.0 * s, cx + 1.0 * s, cy - 0.9 * s, cx + 1.0 * s, cy - 0.3 * s,
        cx + 1.0 * s, cy + 0.2 * s, cx + 0.2 * s, cy + 0.7 * s, cx, cy + 0.9 * s)


# --- world themes ----------------------------------------------------------------------------------------
THEMES = {
    #          sky top,   sky low,   far,       near,      accent,    haze
    "spring": ("#6fc3f0", "#dff4ff", "#8cc7a0", "#4f9a5a", "#f4a6c8", "#cfeedd"),
    "summer": ("#3ea6f5", "#fff1c2", "#7fbf6a", "#3f8f3c", "#ffd45a", "#e8f3c8"),
    "autumn": ("#e89a5a", "#fde3bd", "#c98a55", "#9a4f2a", "#f0a030", "#f3d2a6"),
    "winter": ("#8fb3dc", "#eef4fb", "#b9cde4", "#5f7f9a", "#ffffff", "#e4eef8"),
    "forest": ("#5f9c84", "#d4ecd8", "#4f8a66", "#2f5e3e", "#a8d86a", "#bfe0c8"),
    "castle": ("#4a5688", "#d8b8cf", "#6c6890", "#4a4660", "#f5c46a", "#b8a8c8"),
    "underground": ("#15121f", "#3d3454", "#3a3250", "#2a2438", "#7fe0ff", "#4a4060"),
    "lava": ("#2a0a0c", "#ff8a3c", "#5a2a24", "#3a1a18", "#ffb040", "#c0502c"),
}
PX_PER_M = 50  # background pictures are drawn at 50 pixels a metre


def sky(theme):
    top, low, far, near, accent, haze = THEMES[theme]
    rnd = random.Random(theme)
    s = Svg(800, 108)
    s.rect(0, 0, 800, 108, s.lin([(0, top), (0.75, low), (1, low)]))
    if theme == "underground":
        # A cave roof: dark stone with hanging rock and a few crystal glints.
        s.rect(0, 0, 800, 108, s.rad([(0, "#3d3454", 0.6), (1, "#15121f", 0)], 0.5, 0.9, 0.7))
        pts = [(0, 0)]
        x = 0
        while x < 800:
            w = rnd.uniform(18, 40)
            pts += [(x + w * 0.3, rnd.uniform(8, 20)), (x + w * 0.5, rnd.uniform(24, 46)), (x + w * 0.7, rnd.uniform(8, 18))]
            x += w
        pts += [(800, 0)]
        s.path(poly(pts), s.lin([(0, "#0c0a12"), (1, "#2a2438")]), "#08060c", 0.8)
        for _ in range(30):
            cx, cy = rnd.uniform(0, 800), rnd.uniform(10, 70)
            s.ellipse(cx, cy, 2.2, 2.2, s.rad([(0, "#dff8ff"), (0.4, accent, 0.8), (1, accent, 0)], 0.5, 0.5, 0.5))
    elif theme == "lava":
        s.ellipse(400, 120, 420, 60, s.rad([(0, "#ffd070", 0.9), (0.5, "#ff6a2a", 0.5), (1, "#ff6a2a", 0)], 0.5, 0.5, 0.5))
        for _ in range(10):
            cx, cy = rnd.uniform(0, 800), rnd.uniform(10, 60)
            for k in range(5):
                s.ellipse(cx + k * 9 - 18, cy + rnd.uniform(-4, 4), rnd.uniform(12, 22), rnd.uniform(5, 9),
                          s.rad([(0, "#5a2a2a", 0.7), (1, "#2a0a0c", 0)], 0.4, 0.4, 0.6))
        for _ in range(60):
            s.ellipse(rnd.uniform(0, 800), rnd.uniform(5, 100), 0.9, 0.9, "#ffcf60", op=rnd.uniform(0.5, 1))
    else:
        night = theme == "castle"
        sx = 140 if theme != "winter" else 620
        glow = "#fff6d8" if not night else "#f3ecff"
        s.ellipse(sx, 26, 40, 40, s.rad([(0, glow, 0.95), (0.25, glow, 0.55), (1, glow, 0)], 0.5, 0.5, 0.5))
        s.ellipse(sx, 26, 9, 9, s.rad([(0, "#ffffff"), (1, "#ffe9a8" if not night else "#d8d0f0")], 0.35, 0.3, 0.8))
        if night:
            for _ in range(70):
                s.ellipse(rnd.uniform(0, 800), rnd.uniform(0, 60), 0.7, 0.7, "#ffffff", op=rnd.uniform(0.3, 0.9))
        cloud_top = "#ffffff" if theme not in ("autumn",) else "#fff4e6"
        cloud_low = mix(low, top, 0.35)
        for _ in range(9):
            cx, cy = rnd.uniform(0, 800), rnd.uniform(18, 60)
            w = rnd.uniform(30, 60)
            fill = s.lin([(0, cloud_top, 0.95), (1, cloud_low, 0.85)])
            for k in range(5):
                s.ellipse(cx + (k - 2) * w * 0.22, cy - math.sin(k / 4 * math.pi) * w * 0.12,
                          w * rnd.uniform(0.18, 0.26), w * rnd.uniform(0.12, 0.18), fill)
    s.save("backgrounds/%s-sky" % theme)


def haze(theme):
    top, low, far, near, accent, hz = THEMES[theme]
    rnd = random.Random(theme + "haze")
    s = Svg(800, 35)
    pts = [(0, 35)]
    for i in range(0, 41):
        pts.append((i * 20, 14 + 6 * math.sin(i * 0.7) + rnd.uniform(-2, 2)))
    pts.append((800, 35))
    s.path(smooth(pts[1:-1], False) + " L800,35 L0,35 Z", s.lin([(0, mix(far, hz, 0.6), 0.7), (1, hz, 0.95)]))
    s.rect(0, 0, 800, 35, s.lin([(0, hz, 0), (1, hz, 0.5)]))
    s.save("backgrounds/%s-haze" % theme)


def far(theme, i, height_m):
    top, low, farc, near, accent, hz = THEMES[theme]
    rnd = random.Random("%s-far-%d" % (theme, i))
    w, h = 4 * PX_PER_M, int(round(height_m * PX_PER_M))
    s = Svg(w, h)
    edge = h - 2.4 * PX_PER_M  # both sides meet the neighbours at 2.4 m
    base = mix(farc, hz, 0.25)
    light = shade(base, 0.25)
    dark = shade(base, -0.2)
    body = s.lin([(0, light), (0.55, base), (1, mix(base, hz, 0.5))], 0, 0, 0.6, 1)
    if theme == "castle":
        # Towers with pointed roofs and lit windows.
        s.path(poly([(0, edge), (w, edge), (w, h), (0, h)]), body)
        tw = rnd.uniform(50, 70)
        tx = rnd.uniform(40, w - 40 - tw)
        top_y = 12
        s.path(poly([(tx, h), (tx, top_y + 40), (tx + tw, top_y + 40), (tx + tw, h)]), body, dark, 1.5)
        s.path(poly([(tx - 6, top_y + 42), (tx + tw / 2, top_y), (tx + tw + 6, top_y + 42)]),
               s.lin([(0, "#7a6aa0"), (1, "#3a3058")], 0, 0, 1, 1), dark, 1.5)
        for k in range(3):
            wy = top_y + 60 + k * 40
            s.rect(tx + tw / 2 - 5, wy, 10, 16, s.rad([(0, "#fff0b0"), (1, accent)], 0.5, 0.3, 0.8), rx=5)
        for k in range(6):
            s.rect(k * w / 6 + 4, edge - 10, w / 12, 12, body, stroke=dark, sw=1)
    elif theme == "underground":
        s.path(poly([(0, edge), (w, edge), (w, h), (0, h)]), body)
        for k in range(3):
            cx = rnd.uniform(20, w - 20)
            cw = rnd.uniform(18, 34)
            s.path(smooth([(cx - cw, h), (cx - cw * 0.6, h * 0.4), (cx - cw * 0.2, 6 + k * 20), (cx + cw * 0.3, h * 0.35),
                           (cx + cw, h)], False) + " Z", s.lin([(0, light), (1, dark)], 0, 0, 1, 0.3), dark, 1.2)
    else:
        peak_x = rnd.uniform(0.35, 0.65) * w
        peak_y = rnd.uniform(0.05, 0.2) * h
        if theme in ("winter", "lava", "castle"):
            pts = [(0, edge), (peak_x * 0.5, (edge + peak_y) / 2 + rnd.uniform(-10, 10)), (peak_x - 8, peak_y + 6),
                   (peak_x, peak_y), (peak_x + 10, peak_y + 8), (peak_x + (w - peak_x) * 0.55, (edge + peak_y) / 2 + 15),
                   (w, edge)]
            d = poly(pts, False) + " L%d,%d L0,%d Z" % (w, h, h)
        else:
            pts = [(0, edge), (peak_x * 0.45, (edge + peak_y) / 2 + 8), (peak_x, peak_y),
                   (peak_x + (w - peak_x) * 0.55, (edge + peak_y) / 2 + 10), (w, edge)]
            d = smooth(pts, False) + " L%d,%d L0,%d Z" % (w, h, h)
        s.path(d, body, dark, 1.2)
        # Shadow on the side away from the light.
        s.path(poly([(peak_x, peak_y), (w, edge), (w, h), (peak_x + 20, h)]), dark, op=0.25)
        if theme == "winter":
            cap = [(peak_x - 34, peak_y + 40), (peak_x - 8, peak_y + 6), (peak_x, peak_y), (peak_x + 10, peak_y + 8),
                   (peak_x + 38, peak_y + 44), (peak_x + 18, peak_y + 36), (peak_x + 4, peak_y + 48),
                   (peak_x - 12, peak_y + 34)]
            s.path(poly(cap), s.lin([(0, "#ffffff"), (1, "#dce8f5")], 0, 0, 1, 1), "#b8c8dc", 1)
        if theme == "lava":
            s.ellipse(peak_x, peak_y + 2, 14, 5, s.rad([(0, "#fff0a0"), (0.5, "#ff7a20", 0.8), (1, "#ff4010", 0)], 0.5, 0.5, 0.5))
            s.path(smooth([(peak_x, peak_y + 4), (peak_x - 6, peak_y + 40), (peak_x + 4, peak_y + 80), (peak_x - 3, h * 0.8)],
                          False), "none", "#ff7a28", 3, op=0.8)
        for _ in range(14):
            x = rnd.uniform(0, w)
            y = rnd.uniform(max(edge, peak_y + 40), h - 4)
            s.ellipse(x, y, rnd.uniform(6, 16), rnd.uniform(3, 6), shade(base, rnd.uniform(-0.15, 0.12)), op=0.6)
    s.save("backgrounds/%s-far-%d" % (theme, i))


def tree(s, theme, x, ground, height, rnd, max_half_width=1e9):
    """A tree standing at x on `ground`; its crown never reaches more than max_half_width from x."""
    top, low, farc, near, accent, hz = THEMES[theme]
    trunk = "#6b4a32" if theme != "winter" else "#5a4636"
    tw = height * 0.08
    s.path(poly([(x - tw, ground), (x - tw * 0.6, ground - height * 0.55), (x + tw * 0.6, ground - height * 0.55),
                 (x + tw, ground)]), s.lin([(0, shade(trunk, 0.2)), (1, shade(trunk, -0.3))], 0, 0, 1, 0), shade(trunk, -0.5), 1)
    if theme in ("forest", "winter"):
        green = near if theme == "forest" else "#3f6a5a"
        for k in range(4):
            ty = ground - height * (0.25 + k * 0.17)
            tw2 = min(height * (0.32 - k * 0.06), max_half_width * (1 - k * 0.12))
            s.path(poly([(x - tw2, ty + height * 0.12), (x, ty - height * 0.22), (x + tw2, ty + height * 0.12)]),
                   s.lin([(0, shade(green, 0.25)), (1, shade(green, -0.3))], 0, 0, 1, 1), shade(green, -0.5), 1.2)
            if theme == "winter":
                s.path(poly([(x - tw2 * 0.7, ty + height * 0.05), (x, ty - height * 0.2), (x + tw2 * 0.5, ty + height * 0.04),
                             (x, ty - height * 0.04)]), s.lin([(0, "#ffffff"), (1, "#d8e6f4")]), "#b8c8dc", 0.8)
    else:
        leaf = {"spring": "#6cbf62", "summer": near, "autumn": "#d8702a", "forest": near}.get(theme, near)
        cy = ground - height * 0.68
        r = min(height * 0.28, max_half_width / 1.2)
        for k in range(6):
            a = k / 6 * 2 * math.pi
            s.ellipse(x + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.4, r * 0.62, r * 0.55,
                      s.rad([(0, shade(leaf, 0.35)), (0.6, leaf), (1, shade(leaf, -0.35))], 0.3, 0.25, 0.9),
                      shade(leaf, -0.5), 1)
        s.ellipse(x - r * 0.2, cy - r * 0.2, r * 0.7, r * 0.6, s.rad([(0, shade(leaf, 0.45)), (1, leaf)], 0.3, 0.25, 0.9))
        if theme in ("spring", "autumn"):
            for _ in range(10):
                a, d = rnd.uniform(0, 2 * math.pi), rnd.uniform(0, r)
                c = accent if theme == "spring" else "#f5c040"
                s.ellipse(x + math.cos(a) * d, cy + math.sin(a) * d * 0.8, 2.2, 2.2, c, shade(c, -0.3), 0.5)


def near(theme, i, height_m):
    top, low, farc, nearc, accent, hz = THEMES[theme]
    rnd = random.Random("%s-near-%d" % (theme, i))
    w, h = 3 * PX_PER_M, int(round(height_m * PX_PER_M))
    s = Svg(w, h)
    edge = h - 0.7 * PX_PER_M
    base = nearc
    mound = s.lin([(0, shade(base, 0.15)), (1, shade(base, -0.25))])
    if theme in ("castle", "underground", "lava"):
        stone = {"castle": "#6a6478", "underground": "#40385a", "lava": "#3a2622"}[theme]
        px = rnd.uniform(0.3, 0.7) * w
        pw = rnd.uniform(20, 30)
        top_y = rnd.uniform(0.05, 0.25) * h
        if theme == "underground":
            for k in range(3):
                cx = px + (k - 1) * 18
                ch = (h - top_y) * (1 - abs(k - 1) * 0.35)
                s.path(poly([(cx - 9, edge + 4), (cx, edge - ch), (cx + 9, edge + 4)]),
                       s.lin([(0, "#e0fbff"), (0.4, accent), (1, "#3a6aa8")], 0, 0, 1, 1), "#2a4a78", 1.2)
                s.ellipse(cx, edge - ch * 0.5, 10, ch * 0.4, s.rad([(0, accent, 0.35), (1, accent, 0)], 0.5, 0.5, 0.5))
        else:
            s.path(poly([(px - pw, edge + 4), (px - pw * 0.8, top_y), (px + pw * 0.8, top_y), (px + pw, edge + 4)]),
                   s.lin([(0, shade(stone, 0.3)), (0.5, stone), (1, shade(stone, -0.35))], 0, 0, 1, 0), shade(stone, -0.5), 1.5)
            s.rect(px - pw - 4, top_y - 8, 2 * pw + 8, 10, s.lin([(0, shade(stone, 0.35)), (1, shade(stone, -0.2))]),
                   rx=2, stroke=shade(stone, -0.5), sw=1.2)
            for k in range(int((edge - top_y) // 24)):
                y = top_y + 14 + k * 24
                s.path("M%.1f,%.1f L%.1f,%.1f" % (px - pw * 0.8, y, px + pw * 0.8, y), "none", shade(stone, -0.45), 1, op=0.6)
            if theme == "lava":
                s.path(smooth([(px - 4, top_y + 10), (px + 3, top_y + 40), (px - 5, top_y + 80), (px + 2, edge)], False),
                       "none", "#ff8a2a", 2.2)
                s.ellipse(px, edge, 26, 8, s.rad([(0, "#ffb040", 0.7), (1, "#ff5010", 0)], 0.5, 0.5, 0.5))
            if theme == "castle":
                s.path(smooth([(px - pw * 0.8, top_y + 30), (px - pw * 0.2, top_y + 60), (px - pw * 0.7, top_y + 110)], False),
                       "none", "#4f7a44", 3, op=0.8)
    else:
        n = 1 + rnd.randint(0, 1)
        for k in range(n):
            tx = (k + 0.5) / n * w + rnd.uniform(-4, 4)
            # Crowns stay inside the picture: neighbouring pieces are drawn edge to edge.
            half = min(tx, w - tx) - 2
            tree(s, theme, tx, edge + 6, (h - 10) * rnd.uniform(0.85, 1.0), rnd, half)
    pts = [(0, edge), (w * 0.3, edge - rnd.uniform(2, 8)), (w * 0.7, edge - rnd.uniform(2, 8)), (w, edge)]
    s.path(smooth(pts, False) + " L%d,%d L0,%d Z" % (w, h, h), mound, shade(base, -0.5), 1.2)
    if theme == "winter":
        s.path(smooth(pts, False) + " L%d,%.1f L0,%.1f Z" % (w, edge + 6, edge + 6), "#f4f8fc", "#c8d6e6", 1)
    for _ in range(10):
        s.ellipse(rnd.uniform(0, w), rnd.uniform(edge + 6, h - 3), rnd.uniform(3, 7), rnd.uniform(1.5, 3),
                  shade(base, rnd.uniform(-0.3, 0.2)), op=0.7)
    s.save("backgrounds/%s-near-%d" % (theme, i))


def backgrounds():
    for theme in THEMES:
        sky(theme)
        haze(theme)
        for i, hm in enumerate((5, 6.2, 5.6)):
            far(theme, i, hm)
        for i, hm in enumerate((3.6, 4.6, 4.1)):
            near(theme, i, hm)


# --- level ground ----------------------------------------------------------------------------------------
def speckles(s, rnd, w, h, colors, count, rmin, rmax, wrap=True):
    """Spots that wrap around the tile's edges, so the tile repeats without a seam."""
    for _ in range(count):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        rx, ry = rnd.uniform(rmin, rmax), rnd.uniform(rmin, rmax) * 0.7
        c = rnd.choice(colors)
        for dx in ((-w, 0, w) if wrap else (0,)):
            for dy in ((-h, 0, h) if wrap else (0,)):
                if -rmax <= x + dx <= w + rmax and -rmax <= y + dy <= h + rmax:
                    s.ellipse(x + dx, y + dy, rx, ry, c, shade(c, -0.35), 0.8)


def ground():
    rnd = random.Random("ground")
    # Dirt: warm brown earth with pebbles and roots; 1 m a tile.
    s = Svg(256, 256)
    s.rect(0, 0, 256, 256, "#6e4a2e")
    speckles(s, rnd, 256, 256, ["#7b5434", "#654228", "#5c3c24", "#82603f"], 40, 10, 22)
    speckles(s, rnd, 256, 256, ["#9a8878", "#8a7a6a", "#b0a090", "#7a6a5c"], 26, 4, 9)
    s.save("ground/dirt")
    # Stone: offset bricks with bevels lit from the upper left.
    s = Svg(256, 256)
    s.rect(0, 0, 256, 256, "#4d4a58")
    for row in range(4):
        off = 0 if row % 2 == 0 else -64
        for col in range(3):
            x, y = off + col * 128, row * 64
            for dx in (0, 256) if x < 0 else (0,):
                c = mix("#8a8698", "#6e6a80", rnd.random())
                s.rect(x + dx + 3, y + 3, 122, 58, s.lin([(0, shade(c, 0.25)), (0.5, c), (1, shade(c, -0.25))], 0, 0, 0.4, 1),
                       rx=6, stroke=shade(c, -0.45), sw=2)
                s.path("M%.1f,%.1f L%.1f,%.1f" % (x + dx + 9, y + 8, x + dx + 110, y + 8), "none", shade(c, 0.45), 2, op=0.6)
    s.save("ground/stone")
    # Wooden planks for platforms: 1 m x 0.25 m.
    s = Svg(256, 64)
    s.rect(0, 0, 256, 64, s.lin([(0, "#c48a4e"), (0.5, "#a8703a"), (1, "#7a4e26")]))
    for y in (20, 42):
        s.path("M0,%d L256,%d" % (y, y), "none", "#5a3818", 2)
    for x in (0, 128):
        s.path("M%d,0 L%d,64" % (x + 1, x + 1), "none", "#5a3818", 3)
        for y in (10, 54):
            s.ellipse(x + 12, y, 3.5, 3.5, s.rad([(0, "#d8d0c0"), (1, "#6a6054")], 0.3, 0.3, 0.8))
    for _ in range(14):
        x, y = rnd.uniform(0, 256), rnd.uniform(4, 60)
        s.path("M%.1f,%.1f q20,%.1f 44,0" % (x, y, rnd.uniform(-3, 3)), "none", "#8a5a2c", 1.2, op=0.7)
    s.path("M0,1.5 L256,1.5", "none", "#e8b878", 3)
    s.save("ground/wood")
    # Grass top: a turf band 1 m long and 0.3 m high; the surface line is 40% down from its top.
    s = Svg(256, 77)
    surf = 31
    s.path(smooth([(0, surf + 8), (64, surf + 12), (128, surf + 7), (192, surf + 13), (256, surf + 8)], False) +
           " L256,%d L0,%d Z" % (surf - 4, surf - 4), "#000000", op=0)
    s.rect(0, surf - 4, 256, 30, s.lin([(0, "#6cc04a"), (0.6, "#4a9a36"), (1, "#2f6e28")]))
    wave = [(x, surf + 22 + 6 * math.sin(x / 256 * 4 * math.pi)) for x in range(0, 257, 16)]
    s.path(smooth(wave, False) + " L256,%d L0,%d Z" % (surf + 40, surf + 40), "#000000", op=0)
    s.path(poly([(0, surf + 22)] + wave + [(256, surf + 22)]), "#2f6e28", op=0.35)
    blades = []
    for i in range(70):
        x = i * 256 / 70 + rnd.uniform(-1.5, 1.5)
        hgt = rnd.uniform(10, 26)
        lean = rnd.uniform(-5, 5)
        c = mix("#4a9a36", "#9ae070", rnd.random())
        blades.append((x, hgt, lean, c))
    for x, hgt, lean, c in blades:
        s.path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
            x - 3, surf, x + lean * 0.3, surf - hgt * 0.6, x + lean, surf - hgt, x + lean * 0.2, surf - hgt * 0.5, x + 3, surf),
            c, shade(c, -0.35), 0.8)
    s.path("M0,%d L256,%d" % (surf - 3, surf - 3), "none", "#b6f08a", 2, op=0.7)
    for _ in range(6):
        x = rnd.uniform(10, 246)
        c = rnd.choice(["#ffffff", "#ffe060", "#ff9ac0"])
        s.ellipse(x, surf - rnd.uniform(6, 14), 3, 3, c, shade(c, -0.4), 0.8)
    s.save("ground/grass-top")
    # Snow top: a soft drift with blue shadows.
    s = Svg(256, 77)
    drift = [(x, surf - 6 - 5 * math.sin(x / 256 * 2 * math.pi * 2 + 0.5)) for x in range(0, 257, 16)]
    s.path(smooth(drift, False) + " L256,%d L0,%d Z" % (surf + 22, surf + 22), s.lin([(0, "#ffffff"), (0.6, "#e6f0fa"), (1, "#b8cce4")]),
           "#9fb6d2", 1.5)
    icicles = [(x, rnd.uniform(8, 18)) for x in range(8, 256, 22)]
    for x, l in icicles:
        s.path(poly([(x - 4, surf + 20), (x, surf + 20 + l), (x + 4, surf + 20)]), s.lin([(0, "#ffffff"), (1, "#a8d0f0")]),
               "#8ab0d8", 0.8)
    for _ in range(20):
        s.ellipse(rnd.uniform(0, 256), rnd.uniform(surf - 8, surf + 16), 1.2, 1.2, "#ffffff", op=0.9)
    s.save("ground/snow-top")


# --- the hero --------------------------------------------------------------------------------------------
SKIN_TONE = "#f1c27d"
# Outfit colour (torso), hair colour and hair style of each configured skin; "default" is the unskinned hero.
SKINS = {
    "default": ("#4a6fa5", "#6b3e1e", "short"),
    "1": ("#8e44ad", "#2b1b12", "spiky"),
    "2": ("#27ae60", "#c8742a", "short"),
    "3": ("#d35400", "#f2d060", "long"),
    "4": ("#2c3e50", "#1a1a22", "hood"),
    "5": ("#4a6fa5", "#e8e8f0", "spiky"),
    "6": ("#c0392b", "#3a2418", "long"),
    "7": ("#16a085", "#5a3a8a", "short"),
    "8": ("#f39c12", "#b02a1a", "spiky"),
}
HERO_PX = 400  # hero pictures: 400 pixels a metre


def head(skin):
    outfit, hair, style = SKINS[skin]
    s = Svg(144, 160)  # 0.36 x 0.40 m; the neck at the bottom middle
    face = s.rad([(0, shade(SKIN_TONE, 0.35)), (0.6, SKIN_TONE), (1, shade(SKIN_TONE, -0.25))], 0.35, 0.3, 0.8)
    line = shade(SKIN_TONE, -0.55)
    s.rect(62, 128, 20, 30, s.lin([(0, SKIN_TONE), (1, shade(SKIN_TONE, -0.3))], 0, 0, 1, 0), rx=6, stroke=line, sw=3)
    if style == "long":
        s.path(smooth([(26, 60), (40, 20), (96, 14), (124, 52), (122, 120), (104, 150), (86, 120), (40, 124)]),
               s.lin([(0, shade(hair, 0.25)), (1, shade(hair, -0.35))], 0, 0, 1, 1), shade(hair, -0.55), 3)
    s.ellipse(74, 82, 50, 54, face, line, 3.5)
    s.ellipse(50, 90, 8, 12, face, line, 3)  # the ear, behind the cheek
    s.ellipse(102, 76, 6, 8, "#ffffff", line, 2)
    s.ellipse(104, 78, 3.5, 5, "#2a2030")
    s.ellipse(105, 76, 1.3, 1.3, "#ffffff")
    s.path("M94,62 Q103,57 112,61", "none", shade(hair, -0.3), 3.5)
    s.path("M100,108 Q108,112 116,106", "none", line, 3)
    s.ellipse(92, 98, 9, 5, "#ff8a80", op=0.35)
    hair_fill = s.lin([(0, shade(hair, 0.35)), (0.5, hair), (1, shade(hair, -0.35))], 0, 0, 1, 1)
    hair_line = shade(hair, -0.55)
    if style == "spiky":
        pts = [(22, 74), (18, 44), (34, 40), (30, 14), (56, 28), (66, 4), (82, 26), (104, 8), (106, 34), (128, 30),
               (118, 54), (96, 46), (70, 50), (44, 60), (36, 86)]
        s.path(poly(pts), hair_fill, hair_line, 3)
    elif style == "hood":
        s.path(smooth([(20, 100), (18, 50), (50, 16), (100, 18), (130, 50), (128, 84), (112, 60), (70, 44), (40, 70), (36, 120)]),
               s.lin([(0, shade(outfit, 0.3)), (1, shade(outfit, -0.35))], 0, 0, 1, 1), shade(outfit, -0.6), 3)
    else:
        s.path(smooth([(24, 84), (22, 44), (52, 20), (96, 20), (124, 46), (118, 58), (92, 46), (62, 52), (44, 66), (38, 92)]),
               hair_fill, hair_line, 3)
    s.path("M48,34 Q62,24 80,26", "none", shade(hair if style != "hood" else outfit, 0.55), 4, op=0.7)
    s.save("hero/head-%s" % skin)


def torso(skin):
    outfit, hair, style = SKINS[skin]
    s = Svg(128, 168)  # 0.32 x 0.42 m; the hip at the bottom middle
    line = shade(outfit, -0.6)
    body = s.lin([(0, shade(outfit, 0.3)), (0.45, outfit), (1, shade(outfit, -0.35))], 0, 0, 1, 0.4)
    s.path(smooth([(24, 150), (18, 60), (30, 22), (64, 12), (98, 22), (110, 60), (104, 150)]), body, line, 3.5)
    s.path("M40,26 Q64,44 88,26", "none", shade(outfit, 0.45), 4)
    s.rect(20, 112, 88, 18, s.lin([(0, "#8a5a32"), (1, "#4a2e18")]), rx=5, stroke="#3a2210", sw=3)
    s.rect(56, 110, 18, 22, s.lin([(0, "#ffe38a"), (1, "#c0902a")]), rx=3, stroke="#7a5a18", sw=2.5)
    s.path(smooth([(30, 130), (36, 160), (64, 166), (92, 160), (98, 130)], False) + " Z",
           s.lin([(0, shade(outfit, -0.1)), (1, shade(outfit, -0.45))]), line, 3)
    s.path("M36,60 Q44,90 38,108", "none", shade(outfit, 0.35), 3, op=0.6)
    s.save("hero/torso-%s" % skin)


def limbs():
    # Upper arm with sleeve and a gloved hand; the shoulder at the top middle.
    s = Svg(56, 168)
    sleeve = "#7a5234"
    s.rect(10, 4, 36, 96, s.lin([(0, shade(sleeve, 0.3)), (1, shade(sleeve, -0.3))], 0, 0, 1, 0), rx=16,
           stroke=shade(sleeve, -0.55), sw=3)
    s.rect(13, 90, 30, 46, s.lin([(0, shade(SKIN_TONE, 0.25)), (1, shade(SKIN_TONE, -0.25))], 0, 0, 1, 0), rx=14,
           stroke=shade(SKIN_TONE, -0.55), sw=3)
    s.ellipse(28, 146, 19, 18, s.rad([(0, "#b07a48"), (1, "#5a3a1e")], 0.35, 0.3, 0.8), "#3a2412", 3)
    s.path("M18,20 L18,80", "none", shade(sleeve, 0.45), 3, op=0.6)
    s.save("hero/arm")
    # Thigh: trousers; the hip at the top middle.
    s = Svg(60, 144)
    cloth = "#4a3a2e"
    s.rect(6, 2, 48, 140, s.lin([(0, shade(cloth, 0.3)), (1, shade(cloth, -0.35))], 0, 0, 1, 0), rx=20,
           stroke=shade(cloth, -0.55), sw=3)
    s.path("M16,20 L16,110", "none", shade(cloth, 0.45), 3, op=0.5)
    s.save("hero/thigh")
    # Shin with a boot whose toe points forward (right); the knee at the top middle.
    s = Svg(96, 168)
    s.rect(22, 2, 46, 100, s.lin([(0, shade(cloth, 0.25)), (1, shade(cloth, -0.35))], 0, 0, 1, 0), rx=18,
           stroke=shade(cloth, -0.55), sw=3)
    boot = "#6a3e22"
    s.path(smooth([(18, 92), (70, 88), (74, 124), (92, 140), (90, 164), (18, 164)]),
           s.lin([(0, shade(boot, 0.3)), (0.6, boot), (1, shade(boot, -0.4))], 0, 0, 0.6, 1), shade(boot, -0.6), 3)
    s.rect(16, 156, 78, 10, "#2e1a0e", rx=4)
    s.path("M24,98 L66,96", "none", "#c8a060", 4)
    s.save("hero/shin")


WEAPONS = {
    # picture: (blade/head colour, grip colour, kind)
    "sword": ("#d8dde6", "#6a3e22", "sword"),
    "windy-sword": ("#9fd8f0", "#2a5a7a", "sword"),
    "battle-axe": ("#b8bcc6", "#7a4a26", "axe"),
    "bow": ("#a8743a", "#5a3418", "bow"),
    "dante-sword": ("#e04848", "#2a1a1a", "sword"),
    "kratos-axe": ("#f0b848", "#4a2a1a", "axe"),
}


def weapon(name):
    metal, grip, kind = WEAPONS[name]
    s = Svg(256, 64)  # 0.64 x 0.16 m; the grip at 12% from the left
    line = shade(metal, -0.6)
    if kind == "sword":
        s.path(poly([(56, 24), (236, 26), (254, 32), (236, 38), (56, 40)]),
               s.lin([(0, shade(metal, 0.5)), (0.45, metal), (0.55, shade(metal, -0.2)), (1, shade(metal, -0.4))]), line, 2.5)
        s.path("M60,31 L236,31", "none", shade(metal, 0.6), 2)
        s.rect(44, 10, 14, 44, s.lin([(0, "#ffe38a"), (1, "#a0701a")]), rx=4, stroke="#6a4a10", sw=2)
        s.rect(6, 26, 40, 12, s.lin([(0, shade(grip, 0.3)), (1, shade(grip, -0.3))]), rx=5, stroke=shade(grip, -0.6), sw=2)
        s.ellipse(6, 32, 7, 7, s.rad([(0, "#fff0b0"), (1, "#b08020")]), "#6a4a10", 2)
        if name == "windy-sword":
            for k in range(3):
                s.path("M%d,%d q20,-10 40,0" % (90 + k * 40, 18 + (k % 2) * 28), "none", "#e8fbff", 2, op=0.8)
        if name == "dante-sword":
            s.path("M70,31 L230,31", "none", "#ffb0a0", 3, op=0.8)
    elif kind == "axe":
        s.rect(4, 28, 200, 9, s.lin([(0, shade(grip, 0.35)), (1, shade(grip, -0.35))]), rx=4, stroke=shade(grip, -0.6), sw=2)
        s.path(smooth([(176, 30), (196, 4), (238, 2), (252, 32), (238, 62), (196, 60), (176, 36)]),
               s.lin([(0, shade(metal, 0.5)), (0.5, metal), (1, shade(metal, -0.4))], 0, 0, 1, 1), line, 2.5)
        s.path("M240,8 Q254,32 240,56", "none", shade(metal, 0.7), 2.5)
        if name == "kratos-axe":
            s.path("M204,20 L222,44", "none", "#8a2a1a", 3)
    else:
        s.path("M128,2 Q40,32 128,62", "none", s.lin([(0, shade(metal, 0.3)), (1, shade(metal, -0.3))]), 7)
        s.path("M128,2 Q40,32 128,62", "none", shade(metal, -0.6), 1.5)
        s.path("M128,2 L128,62", "none", "#f0eadc", 1.5)
        s.rect(76, 22, 22, 20, s.lin([(0, shade(grip, 0.3)), (1, shade(grip, -0.3))]), rx=4, stroke=shade(grip, -0.6), sw=2)
    s.save("weapons/%s" % name)


def effects():
    rnd = random.Random("fx")
    s = Svg(64, 48)  # jump puff: a round dust cloud
    for k in range(5):
        s.ellipse(14 + k * 9, 30 - math.sin(k / 4 * math.pi) * 10, 12, 10,
                  s.rad([(0, "#ffffff"), (0.7, "#efe6da"), (1, "#c8b8a4")], 0.35, 0.3, 0.8), "#b0a08c", 1.5)
    s.save("fx/jump-puff")
    s = Svg(64, 64)  # hit spark: a bright star burst
    s.path(poly(star_points(32, 32, 31, 10, 6, -90)), s.rad([(0, "#ffffff"), (0.35, "#fff2a0"), (1, "#ff7a30")], 0.5, 0.5, 0.6),
           "#c84a18", 1.5)
    s.ellipse(32, 32, 8, 8, "#ffffff")
    s.save("fx/hit-spark")
    s = Svg(16, 64)  # rain drop streak
    s.path(smooth([(8, 2), (12, 48), (8, 62), (4, 48)]), s.lin([(0, "#d8ecff", 0.1), (1, "#a8d0f8", 0.95)]), "#7aa8d8", 1)
    s.save("fx/rain-drop")
    s = Svg(48, 48)  # snow flake
    for k in range(6):
        a = math.radians(k * 60)
        s.path("M24,24 L%.1f,%.1f" % (24 + 20 * math.cos(a), 24 + 20 * math.sin(a)), "none", "#ffffff", 3.5)
    s.ellipse(24, 24, 6, 6, s.rad([(0, "#ffffff"), (1, "#cfe4f8")]))
    s.save("fx/snow-flake")
    s = Svg(48, 32)  # falling leaf
    s.path(smooth([(4, 16), (20, 2), (44, 10), (30, 28)]), s.lin([(0, "#f8b040"), (1, "#c04a18")], 0, 0, 1, 1), "#7a2a10", 1.5)
    s.path("M6,16 Q24,14 40,12", "none", "#7a2a10", 1.2)
    s.save("fx/leaf")
    # Sprites other templates name by a bare address: the monsters' hit-point bar (white, so its
    # renderer's colour paints it) and the wind weapon's blade (pale, tinted likewise).
    s = Svg(200, 26)
    s.rect(1, 1, 198, 24, s.lin([(0, "#ffffff"), (0.55, "#f0f0f0"), (1, "#c8c8c8")]), rx=9, stroke="#9a9a9a", sw=1.5)
    s.rect(8, 4, 184, 6, "#ffffff", rx=3, op=0.7)
    s.save("hp-bar")
    wind_blade("wind-blade", "#ffffff", "#e8f6ff", "#d8eeff")
    # The blades of the character skins that throw their own colour (the sword's "m_windSprite" list).
    for name, c in (("blue", "#5aa8ff"), ("gold", "#f5c030"), ("violet", "#b070f0")):
        wind_blade("wind-blade-" + name, shade(c, 0.55), shade(c, -0.3), shade(c, -0.1), shade(c, 0.8))


def wind_blade(address, mid, tail, outline, highlight="#ffffff"):
    """A crescent of wind, the sword's thrown blade: brightest at its middle, fading to both tips."""
    s = Svg(70, 220)
    s.path(smooth([(14, 6), (58, 60), (64, 110), (58, 160), (14, 214), (40, 160), (46, 110), (40, 60)]),
           s.lin([(0, mid, 0.2), (0.5, mid, 0.95), (1, tail, 0.3)], 0, 0, 1, 0), outline, 1.5)
    s.path(smooth([(24, 40), (50, 110), (24, 180)], False), "none", highlight, 3, op=0.8)
    s.save(address)


# --- HUD, buttons, avatars, home, loading ----------------------------------------------------------------
def icon_heart(s, cx, cy, r, empty=False):
    c = "#e8344e" if not empty else "#5a5068"
    s.path(heart_path(cx, cy, r), s.rad([(0, shade(c, 0.55)), (0.5, c), (1, shade(c, -0.4))], 0.3, 0.25, 0.9),
           shade(c, -0.6), r * 0.09)
    s.ellipse(cx - r * 0.45, cy - r * 0.45, r * 0.2, r * 0.13, "#ffffff", op=0.75 if not empty else 0.25)


def icon_coin(s, cx, cy, r):
    s.ellipse(cx, cy, r, r, s.rad([(0, "#fff3a8"), (0.55, "#f5c030"), (1, "#b07810")], 0.35, 0.3, 0.85), "#7a5208", r * 0.09)
    s.ellipse(cx, cy, r * 0.68, r * 0.68, "none", "#c89018", r * 0.07)
    s.path(poly(star_points(cx, cy, r * 0.42, r * 0.18)), "#fff6c8", "#b07810", r * 0.04)


def icon_star(s, cx, cy, r, empty=False):
    c = "#ffc82a" if not empty else "#4a4460"
    s.path(poly(star_points(cx, cy, r, r * 0.48)), s.rad([(0, shade(c, 0.6)), (0.6, c), (1, shade(c, -0.35))], 0.35, 0.3, 0.8),
           shade(c, -0.55), r * 0.08)
    if not empty:
        s.path(poly(star_points(cx - r * 0.12, cy - r * 0.12, r * 0.35, r * 0.16)), "#ffffff", op=0.5)


def icon_key(s, cx, cy, r, empty=False):
    c = "#ffc84a" if not empty else "#4a4460"
    fill = s.lin([(0, shade(c, 0.5)), (1, shade(c, -0.35))], 0, 0, 1, 1)
    line = shade(c, -0.6)
    s.ellipse(cx - r * 0.45, cy - r * 0.3, r * 0.42, r * 0.42, fill, line, r * 0.08)
    s.ellipse(cx - r * 0.45, cy - r * 0.3, r * 0.16, r * 0.16, "#2a2438" if not empty else "#2a2438")
    s.path(poly([(cx - r * 0.2, cy - r * 0.05), (cx + r * 0.8, cy + r * 0.75), (cx + r * 0.65, cy + r * 0.9),
                 (cx + r * 0.45, cy + r * 0.7), (cx + r * 0.3, cy + r * 0.85), (cx + r * 0.15, cy + r * 0.7),
                 (cx - r * 0.35, cy + r * 0.2)]), fill, line, r * 0.08)


def panel(address, w, h, top, low, border="#2a2440", rx=18):
    s = Svg(w, h)
    s.rect(3, 5, w - 6, h - 6, "#000000", rx=rx, op=0.25)
    s.rect(2, 2, w - 6, h - 8, s.lin([(0, top), (1, low)]), rx=rx, stroke=border, sw=4)
    s.rect(10, 8, w - 22, (h - 8) * 0.35, s.lin([(0, "#ffffff", 0.28), (1, "#ffffff", 0)]), rx=rx * 0.7)
    s.save(address)


def button(address, c, glyph, w=160, h=160):
    s = Svg(w, h)
    s.ellipse(w / 2, h / 2 + 5, w * 0.46, h * 0.46, "#000000", op=0.25)
    s.ellipse(w / 2, h / 2, w * 0.46, h * 0.46, s.rad([(0, shade(c, 0.45)), (0.6, c), (1, shade(c, -0.4))], 0.35, 0.3, 0.85),
              shade(c, -0.6), 5)
    s.ellipse(w * 0.42, h * 0.3, w * 0.24, h * 0.12, "#ffffff", op=0.3)
    glyph(s, w, h)
    s.save(address)


def glyph_arrow(direction):
    def g(s, w, h):
        k = 1 if direction == "right" else -1
        cx, cy = w / 2, h / 2
        s.path(poly([(cx - k * 22, cy - 34), (cx + k * 30, cy), (cx - k * 22, cy + 34)]), "#ffffff", "#2a2438", 5)
    return g


def glyph_sword(s, w, h):
    s.path(poly([(50, 112), (104, 46), (116, 40), (112, 54), (58, 118)]), s.lin([(0, "#ffffff"), (1, "#c8d0dc")]), "#2a2438", 4)
    s.path("M44,98 L66,122", "none", "#ffd060", 9)
    s.path("M40,126 L52,114", "none", "#7a4a26", 9)


def glyph_jump(s, w, h):
    s.path(poly([(80, 30), (118, 76), (96, 76), (96, 122), (64, 122), (64, 76), (42, 76)]), "#ffffff", "#2a2438", 5)


def glyph_dash(s, w, h):
    for k in range(3):
        s.path(poly([(44 + k * 22, 50), (76 + k * 22, 80), (44 + k * 22, 110)], False), "none", "#ffffff", 10)


def glyph_pause(s, w, h):
    for x in (0.32, 0.56):
        s.rect(w * x, h * 0.29, w * 0.12, h * 0.42, "#ffffff", rx=w * 0.03, stroke="#2a2438", sw=w * 0.025)


def avatar(address, draw, bg):
    s = Svg(200, 200)
    s.rect(4, 4, 192, 192, s.rad([(0, shade(bg, 0.35)), (1, shade(bg, -0.35))], 0.4, 0.3, 0.9), rx=30, stroke="#f5d27a", sw=8)
    draw(s)
    s.rect(12, 10, 176, 60, s.lin([(0, "#ffffff", 0.25), (1, "#ffffff", 0)]), rx=24)
    s.save(address)


def hero_face(skin):
    outfit, hair, style = SKINS[skin]

    def d(s):
        s.path(smooth([(30, 200), (40, 150), (100, 136), (160, 150), (170, 200)]),
               s.lin([(0, shade(outfit, 0.3)), (1, shade(outfit, -0.35))]), shade(outfit, -0.6), 4)
        face = s.rad([(0, shade(SKIN_TONE, 0.35)), (0.6, SKIN_TONE), (1, shade(SKIN_TONE, -0.25))], 0.35, 0.3, 0.8)
        line = shade(SKIN_TONE, -0.55)
        if style == "long":
            s.path(smooth([(44, 80), (70, 36), (130, 36), (156, 80), (160, 150), (40, 150)]), hair, shade(hair, -0.5), 4)
        s.ellipse(100, 98, 50, 54, face, line, 4)
        for ex in (80, 120):
            s.ellipse(ex, 98, 7, 9, "#ffffff", line, 2)
            s.ellipse(ex + 2, 100, 4, 6, "#2a2030")
        s.path("M86,124 Q100,134 114,124", "none", line, 4)
        hf = s.lin([(0, shade(hair, 0.35)), (1, shade(hair, -0.35))], 0, 0, 1, 1)
        if style == "spiky":
            s.path(poly([(48, 96), (44, 62), (62, 60), (62, 34), (84, 50), (100, 26), (116, 50), (140, 34), (138, 62), (156, 62),
                         (152, 96), (136, 72), (100, 66), (64, 72)]), hf, shade(hair, -0.55), 4)
        elif style == "hood":
            s.path(smooth([(42, 130), (40, 70), (70, 38), (130, 38), (160, 70), (158, 130), (146, 90), (100, 62), (54, 90)]),
                   s.lin([(0, shade(outfit, 0.3)), (1, shade(outfit, -0.4))]), shade(outfit, -0.6), 4)
        else:
            s.path(smooth([(50, 96), (50, 56), (100, 38), (150, 56), (150, 96), (130, 70), (100, 64), (70, 70)]), hf,
                   shade(hair, -0.55), 4)
    return d


BOSSES = {
    "BossGoldhorn": ("#c8902a", "horns"), "BossScarecrow": ("#a87a3a", "hat"), "BossBoneLord": ("#e8e0cc", "skull"),
    "BossGiantGolem": ("#7a7a88", "golem"), "BossJungleGuardian": ("#3a8a4a", "mask"),
    "BossSoulKeeper": ("#6a4aa8", "hood"), "BossStick": ("#8a6a4a", "stick"), "BossKratos": ("#c8c8d0", "beard"),
}


def boss_face(name):
    c, kind = BOSSES[name]

    def d(s):
        fill = s.rad([(0, shade(c, 0.4)), (0.6, c), (1, shade(c, -0.45))], 0.35, 0.3, 0.85)
        line = shade(c, -0.65)
        if kind == "golem":
            s.path(poly([(40, 180), (36, 70), (70, 40), (130, 40), (164, 70), (160, 180)]), fill, line, 5)
        elif kind == "stick":
            s.rect(70, 40, 60, 150, fill, rx=24, stroke=line, sw=5)
        else:
            s.ellipse(100, 110, 62, 66, fill, line, 5)
        if kind == "horns":
            for k in (-1, 1):
                s.path(smooth([(100 + k * 40, 70), (100 + k * 80, 40), (100 + k * 84, 8), (100 + k * 60, 50)]),
                       s.lin([(0, "#fff4d0"), (1, "#a08a60")]), "#5a4a30", 4)
        if kind == "hat":
            s.path(poly([(30, 74), (170, 74), (130, 62), (112, 10), (88, 10), (70, 62)]), s.lin([(0, "#8a6a3a"), (1, "#4a341a")]),
                   "#2a1a0a", 4)
        if kind == "hood":
            s.path(smooth([(34, 150), (40, 60), (100, 24), (160, 60), (166, 150), (140, 80), (60, 80)]),
                   s.lin([(0, "#4a2a7a"), (1, "#1a0a2a")]), "#0a0414", 4)
        if kind == "mask":
            for k in range(5):
                a = math.radians(-160 + k * 35)
                s.path(poly([(100 + 50 * math.cos(a), 100 + 50 * math.sin(a)), (100 + 92 * math.cos(a), 100 + 92 * math.sin(a)),
                             (100 + 50 * math.cos(a + 0.3), 100 + 50 * math.sin(a + 0.3))]), "#e8c040", "#7a5a10", 3)
        if kind == "beard":
            s.path(smooth([(56, 120), (100, 196), (144, 120), (100, 140)]), s.lin([(0, "#5a3a2a"), (1, "#2a1a10")]), "#1a0a04", 4)
            s.path("M100,40 L100,170", "none", "#b02a1a", 8)
        eye = "#ff4030" if kind not in ("mask", "stick") else "#ffe060"
        for ex in (78, 122):
            s.ellipse(ex, 104, 12, 9, s.rad([(0, "#ffffff"), (0.4, eye), (1, shade(eye, -0.5))], 0.5, 0.5, 0.6), line, 3)
        if kind == "skull":
            s.path("M80,146 L120,146", "none", line, 5)
            for x in (88, 100, 112):
                s.path("M%d,140 L%d,152" % (x, x), "none", line, 3)
        else:
            s.path("M76,146 Q100,132 124,146", "none", line, 5)
    return d


def ui():
    # HUD pieces.
    panel("ui/hud/panel", 512, 168, "#5a6a8e", "#2e3654")
    for name, fn in (("heart", lambda s: icon_heart(s, 32, 30, 26)), ("heart-empty", lambda s: icon_heart(s, 32, 30, 26, True))):
        s = Svg(64, 58)
        fn(s)
        s.save("ui/hud/" + name)
    s = Svg(64, 64)
    icon_coin(s, 32, 32, 29)
    s.save("ui/hud/coin")
    for name, empty in (("star", False), ("star-slot", True)):
        s = Svg(64, 64)
        icon_star(s, 32, 33, 30, empty)
        s.save("ui/hud/" + name)
    for name, empty in (("key", False), ("key-slot", True)):
        s = Svg(64, 64)
        icon_key(s, 30, 28, 30, empty)
        s.save("ui/hud/" + name)
    s = Svg(360, 32)
    s.rect(1, 1, 358, 30, s.lin([(0, "#1a1220"), (1, "#3a2a34")]), rx=12, stroke="#0e0a12", sw=2)
    s.save("ui/hud/hp-frame")
    s = Svg(360, 32)
    s.rect(0, 0, 360, 32, s.lin([(0, "#a8f078"), (0.45, "#4ec040"), (1, "#2a7a28")]), rx=10)
    s.rect(8, 4, 344, 9, "#ffffff", rx=4, op=0.35)
    s.save("ui/hud/hp-fill")
    s = Svg(360, 32)
    s.rect(0, 0, 360, 32, s.lin([(0, "#ffe08a"), (0.45, "#ff9a30"), (1, "#c0501a")]), rx=10)
    s.rect(8, 4, 344, 9, "#ffffff", rx=4, op=0.35)
    s.save("ui/loading/bar-fill")
    s = Svg(200, 200)
    s.rect(6, 6, 188, 188, "none", rx=30, stroke="#f5d27a", sw=10)
    s.save("ui/hud/avatar-frame")
    # On-screen buttons.
    button("ui/buttons/button-left", "#5a8ad8", glyph_arrow("left"))
    button("ui/buttons/button-right", "#5a8ad8", glyph_arrow("right"))
    button("ui/buttons/button-attack", "#e0603a", glyph_sword)
    button("ui/buttons/button-jump", "#4ab05a", glyph_jump)
    button("ui/buttons/button-dash", "#9a5ad8", glyph_dash)
    button("ui/buttons/button-pause", "#5a6a8e", glyph_pause, 96, 96)
    panel("ui/buttons/button-play", 360, 128, "#7ad04a", "#2e8a2a", "#1a4a14", 40)
    panel("ui/buttons/button-blue", 360, 128, "#6ab0f0", "#2a5aa8", "#14305a", 40)
    # Avatars.
    for i, skin in enumerate([str(k) for k in range(1, 9)]):
        avatar("ui/avatars/avatar-%d" % (i + 1), hero_face(skin), SKINS[skin][0])
    for name in BOSSES:
        avatar("ui/boss-avatars/" + name, boss_face(name), "#3a2a4a")
    # Weapon icons: a round badge; weapon_icons() lays the hand-held picture across it.
    for name in WEAPONS:
        s = Svg(200, 200)
        s.ellipse(100, 100, 92, 92, s.rad([(0, "#5a6a8e"), (1, "#2a2e48")], 0.4, 0.3, 0.9), "#f5d27a", 6)
        s.save("ui/weapons/icon-weapon-" + name)
    # Icons the configuration names: missions and wheel rewards.
    mission_icons = {
        "login": lambda s: icon_star(s, 100, 100, 60), "completeall": lambda s: icon_star(s, 100, 100, 60),
        "bossmode": boss_face("BossBoneLord"), "levels": lambda s: icon_key(s, 100, 100, 60),
        "stars": lambda s: icon_star(s, 100, 100, 64), "spin": lambda s: icon_coin(s, 100, 100, 64),
        "chest": lambda s: icon_coin(s, 100, 100, 60), "coins": lambda s: icon_coin(s, 100, 100, 64),
        "killbonepig": boss_face("BossGoldhorn"), "killplinky": boss_face("BossJungleGuardian"),
        "killscout": boss_face("BossScarecrow"), "killskeleton": boss_face("BossBoneLord"),
        "killstaffens": boss_face("BossSoulKeeper"),
    }
    for name, draw in mission_icons.items():
        avatar("ui/missions/icon-" + name, draw, "#3a4a6a")
    for prefix in ("", "super-"):
        for name, draw in (("coin", lambda s: icon_coin(s, 100, 100, 64)), ("heart", lambda s: icon_heart(s, 100, 100, 64)),
                           ("skin", hero_face("1")), ("crystal", crystal)):
            avatar("ui/spin/%sreward-%s" % (prefix, name), draw, "#6a3a8a" if prefix else "#3a4a6a")
    for color, c in (("blue", "#4a8ae0"), ("gold", "#e0a830"), ("green", "#4ab05a")):
        panel("ui/cutscene/button-ok-" + color, 240, 96, shade(c, 0.3), shade(c, -0.3), shade(c, -0.6), 30)
        s = Svg(240, 24)
        s.rect(0, 0, 240, 24, s.lin([(0, shade(c, 0.45)), (1, shade(c, -0.3))]), rx=10, stroke=shade(c, -0.6), sw=2)
        s.save("ui/cutscene/progress-" + color)


def crystal(s):
    s.path(poly([(100, 30), (150, 80), (100, 170), (50, 80)]), s.lin([(0, "#e8fbff"), (0.5, "#6ad0f8"), (1, "#2a6ab8")], 0, 0, 1, 1),
           "#1a3a7a", 5)
    s.path(poly([(100, 30), (118, 80), (100, 170), (82, 80)]), "#ffffff", op=0.3)


def weapon_icons():
    # The hand-held picture, its gradient ids renamed so they cannot clash with the badge's.
    for name in WEAPONS:
        path = os.path.join(ROOT, "ui/weapons/icon-weapon-%s.svg" % name)
        with open(os.path.join(ROOT, "weapons/%s.svg" % name)) as f:
            held = f.read()
        defs = held[held.index("<defs>") + 6:held.index("</defs>")].replace('id="g', 'id="w').replace("url(#g", "url(#w")
        body = held[held.index("</defs>") + 7:held.rindex("</svg>")].replace("url(#g", "url(#w")
        with open(path) as f:
            badge = f.read()
        badge = badge.replace("</defs>", defs + "</defs>", 1)
        badge = badge.replace("\n</svg>", '\n<g transform="translate(30,172) rotate(-45) scale(0.72)">%s</g>\n</svg>' % body)
        with open(path, "w") as f:
            f.write(badge)


def screens():
    rnd = random.Random("screens")
    # Loading screen backdrop and the title logo.
    s = Svg(1920, 1080)
    s.rect(0, 0, 1920, 1080, s.lin([(0, "#1a1030"), (0.6, "#5a2a48"), (1, "#e8703a")]))
    s.ellipse(960, 1180, 1100, 420, s.rad([(0, "#ffb050", 0.8), (1, "#ff6a2a", 0)], 0.5, 0.5, 0.5))
    for _ in range(120):
        x, y = rnd.uniform(0, 1920), rnd.uniform(200, 1080)
        s.ellipse(x, y, 3, 3, s.rad([(0, "#fff0b0"), (1, "#ff8a30", 0)], 0.5, 0.5, 0.5), op=rnd.uniform(0.4, 1))
    pts = [(0, 880)] + [(x, 860 - 120 * math.sin(x / 300) - rnd.uniform(0, 40)) for x in range(0, 1921, 80)] + [(1920, 1080), (0, 1080)]
    s.path(poly(pts), s.lin([(0, "#2a1428"), (1, "#0e0810")]))
    s.save("ui/loading/loading-bg")
    s = Svg(1080, 360)  # the title logo: a flame and the name, three times as wide as high
    s.path(smooth([(120, 250), (60, 160), (130, 60), (200, 120), (230, 20), (300, 110), (330, 60), (380, 170), (330, 250)]),
           s.lin([(0, "#fff0a0"), (0.4, "#ffb030"), (1, "#e0401a")]), "#6a1a0a", 6)
    s.path(smooth([(180, 250), (150, 190), (200, 130), (240, 180), (280, 140), (300, 200), (270, 250)]),
           s.lin([(0, "#ffffff"), (1, "#ffe080")]), op=0.8)
    # Block letters of the title, drawn as paths (no fonts in pictures).
    letters = {
        "E": [(0, 0), (60, 0), (60, 16), (18, 16), (18, 42), (52, 42), (52, 58), (18, 58), (18, 84), (60, 84), (60, 100), (0, 100)],
        "M": [(0, 100), (0, 0), (18, 0), (40, 44), (62, 0), (80, 0), (80, 100), (62, 100), (62, 36), (40, 78), (18, 36), (18, 100)],
        "B": [(0, 0), (48, 0), (64, 14), (64, 36), (54, 48), (66, 60), (66, 86), (50, 100), (0, 100)],
        "R": [(0, 0), (50, 0), (64, 14), (64, 42), (50, 54), (68, 100), (48, 100), (32, 56), (18, 56), (18, 100), (0, 100)],
        "F": [(0, 0), (60, 0), (60, 16), (18, 16), (18, 42), (50, 42), (50, 58), (18, 58), (18, 100), (0, 100)],
        "A": [(0, 100), (28, 0), (48, 0), (76, 100), (56, 100), (50, 76), (26, 76), (20, 100)],
        "L": [(0, 0), (18, 0), (18, 84), (58, 84), (58, 100), (0, 100)],
    }
    x = 400
    for ch in "EMBERFALL":
        pts = letters[ch]
        wch = max(p[0] for p in pts)
        placed = [(x + px * 0.8, 110 + py * 1.3) for px, py in pts]
        s.path(poly([(px + 5, py + 7) for px, py in placed]), "#2a0a08", op=0.6)
        s.path(poly(placed), s.lin([(0, "#fff6c8"), (0.5, "#ffc040"), (1, "#d0501a")]), "#4a1208", 5)
        x += wch * 0.8 + 12
    s.path("M400,94 L%d,94" % (x - 12), "none", "#ffe080", 4, op=0.7)
    s.save("ui/loading/logo")
    # Home views: the two configured backdrops.
    for name, theme in (("home-bg-woods", "forest"), ("home-bg-caverns", "underground")):
        top, low, farc, nearc, accent, hz = THEMES[theme]
        s = Svg(1920, 1080)
        s.rect(0, 0, 1920, 1080, s.lin([(0, top), (0.7, low), (1, low)]))
        s.ellipse(1500, 220, 260, 260, s.rad([(0, "#fff6d8", 0.8), (1, "#fff6d8", 0)], 0.5, 0.5, 0.5))
        home_hills(s, theme, rnd)
        for k in range(9):
            tree(s, theme if theme != "underground" else "forest", 100 + k * 220 + rnd.uniform(-40, 40), 960, rnd.uniform(260, 380), rnd)
        s.rect(0, 940, 1920, 140, s.lin([(0, "#4a9a36"), (1, "#2a5a20")]))
        s.save("ui/home/" + name)
    # The home views of the later worlds, each drawn from its own seed so the pictures above stay as they are.
    home_bg_sky_ruins(Svg(1920, 1080), random.Random("home-bg-sky"))
    home_bg_frost_peaks(Svg(1920, 1080), random.Random("home-bg-frost"))
    # The cover overlay: a vignette disc the transition scales over the screen.
    s = Svg(512, 512)
    s.ellipse(256, 256, 254, 254, s.rad([(0, "#2a1a38"), (0.8, "#140c1e"), (1, "#0a0610")], 0.5, 0.5, 0.5))
    for k in range(12):
        a = math.radians(k * 30)
        s.path(poly(star_points(256 + 170 * math.cos(a), 256 + 170 * math.sin(a), 9, 4)), "#ffb040", op=0.6)
    s.save("ui/overlay/cover")
    # The cover overlay's letterbox bars: dark bands whose inner edge glows like embers.
    for name, flip in (("bar-top", False), ("bar-bottom", True)):
        s = Svg(1920, 540)
        stops = [(0, "#0a0610"), (0.85, "#1a0e22"), (0.97, "#5a2a18"), (1, "#ffb040")]
        s.rect(0, 0, 1920, 540, s.lin(stops, 0, 1 if flip else 0, 0, 0 if flip else 1))
        for _ in range(80):
            x = rnd.uniform(0, 1920)
            y = rnd.uniform(480, 530) if not flip else rnd.uniform(10, 60)
            s.ellipse(x, y, 2.5, 2.5, s.rad([(0, "#fff0b0"), (1, "#ff8a30", 0)], 0.5, 0.5, 0.5), op=rnd.uniform(0.4, 1))
        s.save("ui/overlay/" + name)
    # The desktop icon.
    s = Svg(256, 256)
    s.rect(8, 8, 240, 240, s.lin([(0, "#3a2a5a"), (1, "#140c24")]), rx=52, stroke="#f5b040", sw=8)
    s.path(smooth([(128, 224), (62, 170), (80, 96), (110, 120), (118, 40), (160, 104), (176, 76), (196, 150), (180, 200)]),
           s.lin([(0, "#fff0a0"), (0.45, "#ffa030"), (1, "#e0401a")]), "#6a1a0a", 5)
    s.path(smooth([(128, 220), (100, 180), (120, 140), (140, 164), (160, 150), (164, 190)]), s.lin([(0, "#ffffff"), (1, "#ffe080")]),
           op=0.85)
    s.save("icon/emberfall")


# --- monsters and the weapons' looks -----------------------------------------------------------------------
MONSTER_PX = 400  # monster parts: 400 pixels a metre, like the hero


class Part:
    """A picture for a skeleton attachment, drawn in its bone's own coordinates (metres, x along the bone).

    `box` is the part's extent on the bone (x0, y0, x1, y1) and `rotation` the attachment's turn, so the
    picture itself comes out upright (STYLE.md); `attachment()` gives the matching skeleton entry."""

    def __init__(self, box, rotation=0, px=MONSTER_PX):
        self.rotation, self.px = rotation, px
        x0, y0, x1, y1 = box
        pts = [self.unturn(x, y) for x, y in ((x0, y0), (x1, y0), (x1, y1), (x0, y1))]
        self.a0, self.a1 = min(p[0] for p in pts), max(p[0] for p in pts)
        self.b0, self.b1 = min(p[1] for p in pts), max(p[1] for p in pts)
        self.s = Svg(max(1, int(round((self.a1 - self.a0) * px))), max(1, int(round((self.b1 - self.b0) * px))))

    def unturn(self, x, y):
        r = math.radians(-self.rotation)
        return (x * math.cos(r) - y * math.sin(r), x * math.sin(r) + y * math.cos(r))

    def at(self, x, y):
        a, b = self.unturn(x, y)
        return ((a - self.a0) * self.px, (self.b1 - b) * self.px)

    def pts(self, points):
        return [self.at(x, y) for x, y in points]

    def attachment(self, picture, color=None):
        w, h = self.a1 - self.a0, self.b1 - self.b0
        a = {"type": "picture", "picture": picture, "width": round(w, 4), "height": round(h, 4),
             "pivot": [round(-self.a0 / w, 4), round(-self.b0 / h, 4)], "rotation": self.rotation}
        if color:
            a["color"] = color
        return a


def filled(s, base, k_light=0.3, k_dark=-0.35, diag=True):
    return s.lin([(0, shade(base, k_light)), (0.5, base), (1, shade(base, k_dark))], 0, 0, 1 if diag else 0, 1)


BONE = "#e8e2cf"
ATTACH = {}  # picture address -> skeleton attachment entry, for the rigs


def bone_part(address, box, rotation, draw):
    p = Part(box, rotation)
    draw(p, p.s)
    p.s.save(address)
    ATTACH[address] = p.attachment(address)


def skeleton_monster():
    line = shade(BONE, -0.55)
    sw = 3

    def long_bone(length, thick):
        def d(p, s):
            knob = thick * 0.9
            s.path(smooth(p.pts([(0.02, -thick * 0.45), (length - 0.02, -thick * 0.45), (length - 0.02, thick * 0.45),
                                 (0.02, thick * 0.45)])), filled(s, BONE), line, sw)
            for x in (0.0 + knob * 0.6, length - knob * 0.6):
                for y in (-thick * 0.45, thick * 0.45):
                    cx, cy = p.at(x, y)
                    s.ellipse(cx, cy, knob * 0.55 * p.px, knob * 0.55 * p.px, filled(s, BONE), line, sw)
            a, b = p.at(0.06, thick * 0.15), p.at(length - 0.06, thick * 0.15)
            s.path("M%.1f,%.1f L%.1f,%.1f" % (a + b), "none", shade(BONE, 0.6), 3, op=0.7)
        return d

    bone_part("monsters/skeleton/skeleton-arm-bone", (-0.05, -0.075, 0.37, 0.075), 90, long_bone(0.32, 0.07))
    bone_part("monsters/skeleton/skeleton-forearm", (-0.045, -0.07, 0.345, 0.07), 90, long_bone(0.3, 0.06))
    bone_part("monsters/skeleton/skeleton-thigh", (-0.05, -0.085, 0.45, 0.085), 90, long_bone(0.4, 0.08))

    def shin(p, s):
        long_bone(0.4, 0.07)(p, s)
        s.path(smooth(p.pts([(0.34, -0.05), (0.44, -0.05), (0.44, 0.15), (0.38, 0.16), (0.34, 0.06)])),
               filled(s, BONE), line, sw)
        for k in range(3):
            a, b = p.at(0.35 + k * 0.03, 0.08), p.at(0.35 + k * 0.03, 0.15)
            s.path("M%.1f,%.1f L%.1f,%.1f" % (a + b), "none", line, 2)
    bone_part("monsters/skeleton/skeleton-shin", (-0.05, -0.08, 0.46, 0.18), 90, shin)

    def pelvis(p, s):
        s.path(smooth(p.pts([(-0.2, 0.05), (0.2, 0.05), (0.16, -0.04), (0.06, -0.09), (-0.06, -0.09), (-0.16, -0.04)])),
               filled(s, BONE), line, sw)
        for x in (-0.08, 0.08):
            cx, cy = p.at(x, -0.01)
            s.ellipse(cx, cy, 14, 10, shade(BONE, -0.6), op=0.8)
    bone_part("monsters/skeleton/skeleton-pelvis", (-0.23, -0.11, 0.23, 0.08), 0, pelvis)

    def spine(p, s):
        for k in range(7):
            x = 0.04 + k * 0.08
            s.path(smooth(p.pts([(x - 0.035, -0.04), (x + 0.035, -0.04), (x + 0.035, 0.04), (x - 0.035, 0.04)])),
                   filled(s, BONE), line, sw)
    bone_part("monsters/skeleton/skeleton-spine", (-0.02, -0.06, 0.6, 0.06), -90, spine)

    def rib(x, half):
        def d(p, s):
            s.path(smooth(p.pts([(x, -half), (x + 0.05, -half * 0.6), (x + 0.07, 0), (x + 0.05, half * 0.7), (x, half),
                                 (x + 0.02, half * 0.55), (x + 0.035, 0), (x + 0.02, -half * 0.55)])),
                   filled(s, BONE), line, sw)
        return d
    for i, (x, half) in enumerate([(0.42, 0.2), (0.3, 0.22), (0.18, 0.18)]):
        bone_part("monsters/skeleton/skeleton-rib-%d" % (i + 1), (x - 0.03, -half - 0.03, x + 0.1, half + 0.03), -90, rib(x, half))

    def skull(p, s):
        s.path(smooth(p.pts([(0.02, -0.16), (0.1, -0.2), (0.26, -0.17), (0.33, -0.05), (0.31, 0.1), (0.2, 0.17),
                             (0.06, 0.15), (0.0, 0.03)])),
               s.rad([(0, shade(BONE, 0.5)), (0.6, BONE), (1, shade(BONE, -0.3))], 0.3, 0.25, 0.8), line, sw)
        cx, cy = p.at(0.2, 0.06)
        s.ellipse(cx, cy, 16, 12, shade(BONE, -0.25), op=0.6)  # the temple's hollow, in shade
        a, b = p.at(0.28, -0.02), p.at(0.3, 0.08)
        s.path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (a + p.at(0.33, 0.04) + b), "none", shade(BONE, 0.6), 4, op=0.7)
        nx, ny = p.at(0.1, -0.17)
        s.path(poly([(nx - 6, ny), (nx + 6, ny), (nx, ny - 12)]), shade(BONE, -0.6))  # nose hole
        for k in range(4):  # upper teeth
            tx, ty = p.at(0.02, -0.06 - k * 0.035)
            s.rect(tx - 2, ty - 6, 14, 12, filled(s, "#f4f0e0"), rx=3, stroke=line, sw=1.5)
    bone_part("monsters/skeleton/skeleton-skull", (-0.02, -0.22, 0.35, 0.19), -90, skull)

    def jaw(p, s):
        s.path(smooth(p.pts([(0.0, -0.17), (0.12, -0.2), (0.14, -0.02), (0.02, 0.0), (-0.02, -0.08)])),
               filled(s, BONE), line, sw)
        for k in range(3):
            tx, ty = p.at(0.1, -0.07 - k * 0.035)
            s.rect(tx - 6, ty - 6, 12, 12, filled(s, "#f4f0e0"), rx=3, stroke=line, sw=1.5)
    bone_part("monsters/skeleton/skeleton-jaw", (-0.04, -0.22, 0.16, 0.02), -90, jaw)

    def socket(p, s):
        cx, cy = p.at(0.17, -0.09)
        s.ellipse(cx, cy, 0.065 * p.px, 0.07 * p.px, s.rad([(0, "#0e0812"), (0.8, "#2a1f2b"), (1, "#4a3a40")], 0.5, 0.55, 0.6))
    bone_part("monsters/skeleton/skeleton-socket", (0.1, -0.16, 0.24, -0.02), -90, socket)

    def eye(p, s):
        cx, cy = p.at(0.17, -0.1)
        s.ellipse(cx, cy, 20, 20, s.rad([(0, "#ffd0a0", 0.9), (0.35, "#ff4b3a", 0.8), (1, "#ff4b3a", 0)], 0.5, 0.5, 0.5))
        s.ellipse(cx, cy, 9, 9, s.rad([(0, "#ffffff"), (0.5, "#ffb08a"), (1, "#ff4b3a")], 0.4, 0.4, 0.6))
        s.ellipse(cx - 3, cy - 3, 2.5, 2.5, "#ffffff")
    bone_part("monsters/skeleton/skeleton-eye", (0.12, -0.15, 0.22, -0.05), -90, eye)

    def club(p, s):
        wood = "#a8824e"
        s.path(smooth(p.pts([(-0.08, 0.0), (-0.06, -0.05), (0.2, -0.045), (0.44, -0.08), (0.54, -0.06), (0.56, 0.0),
                             (0.54, 0.07), (0.44, 0.08), (0.2, 0.045), (-0.06, 0.05)])),
               filled(s, wood), shade(wood, -0.6), sw)
        for x in (0.0, 0.06):
            a, b = p.at(x, -0.05), p.at(x, 0.05)
            s.path("M%.1f,%.1f L%.1f,%.1f" % (a + b), "none", "#5a3a1e", 5)  # the grip's binding
        for x, y in ((0.42, 0.08), (0.5, -0.07), (0.54, 0.03)):
            cx, cy = p.at(x, y)
            s.ellipse(cx, cy, 5, 5, s.rad([(0, "#f0f0f4"), (1, "#6a6a78")]), "#3a3a44", 1.5)  # nails
        a, b = p.at(0.1, 0.025), p.at(0.46, 0.05)
        s.path("M%.1f,%.1f L%.1f,%.1f" % (a + b), "none", shade(wood, 0.5), 3, op=0.7)
    bone_part("monsters/skeleton/skeleton-club", (-0.1, -0.1, 0.58, 0.1), 0, club)


def staffens_monster():
    robe, trim, hood, boot, wood = "#5b2a86", "#d9a521", "#3b1a5c", "#2a1838", "#7a4e2d"

    def foot(p, s):
        s.path(smooth(p.pts([(-0.09, -0.06), (0.12, -0.06), (0.17, -0.02), (0.16, 0.04), (0.0, 0.06), (-0.09, 0.05)])),
               filled(s, boot, 0.35), shade(boot, -0.5), 3)
    bone_part("monsters/staffens/staffens-foot", (-0.11, -0.08, 0.19, 0.08), 0, foot)

    def robe_d(p, s):
        s.path(smooth(p.pts([(-0.12, -0.48), (0.2, -0.38), (0.64, -0.22), (0.66, 0.0), (0.64, 0.22), (0.2, 0.38),
                             (-0.12, 0.48), (-0.1, 0.16), (-0.13, 0.0), (-0.1, -0.16)])),
               s.lin([(0, shade(robe, 0.35)), (0.5, robe), (1, shade(robe, -0.4))], 0, 0, 1, 0.6), shade(robe, -0.6), 3.5)
        for y in (-0.2, 0.05, 0.28):  # folds
            a, b = p.at(0.5, y * 0.5), p.at(-0.08, y)
            s.path("M%.1f,%.1f L%.1f,%.1f" % (a + b), "none", shade(robe, -0.45), 3, op=0.6)
        a, b = p.at(0.55, 0.15), p.at(0.0, 0.38)
        s.path("M%.1f,%.1f L%.1f,%.1f" % (a + b), "none", shade(robe, 0.5), 4, op=0.5)
    bone_part("monsters/staffens/staffens-robe", (-0.15, -0.5, 0.68, 0.5), -90, robe_d)

    def trim_d(p, s):
        s.path(poly(p.pts([(-0.12, -0.48), (-0.12, 0.48), (-0.02, 0.45), (-0.02, -0.45)])), filled(s, trim, 0.4),
               shade(trim, -0.55), 2.5)
        for k in range(5):
            cx, cy = p.at(-0.07, -0.36 + k * 0.18)
            s.path(poly(star_points(cx, cy, 9, 4, 4, 0)), "#fff0b0", op=0.9)
    bone_part("monsters/staffens/staffens-trim", (-0.14, -0.5, 0.0, 0.5), -90, trim_d)

    def hood_d(p, s):
        s.path(smooth(p.pts([(-0.04, -0.3), (0.12, -0.32), (0.3, -0.3), (0.46, -0.08), (0.5, 0.06), (0.42, 0.12),
                             (0.2, 0.3), (-0.04, 0.3)])),
               s.lin([(0, shade(hood, 0.4)), (0.5, hood), (1, shade(hood, -0.4))], 0, 0, 1, 1), shade(hood, -0.6), 3.5)
        a, b = p.at(0.38, 0.08), p.at(0.1, 0.26)
        s.path("M%.1f,%.1f L%.1f,%.1f" % (a + b), "none", shade(hood, 0.55), 4, op=0.6)
    bone_part("monsters/staffens/staffens-hood", (-0.06, -0.34, 0.52, 0.32), -90, hood_d)

    def face(p, s):
        cx, cy = p.at(0.15, -0.1)
        s.ellipse(cx, cy, 0.16 * p.px, 0.16 * p.px, s.rad([(0, "#000000"), (0.75, "#140a1c"), (1, "#2a1838")], 0.55, 0.5, 0.6))
    bone_part("monsters/staffens/staffens-face", (-0.02, -0.27, 0.32, 0.07), -90, face)

    def glow_eye(r):
        def d(p, s):
            w = s.w / 2
            s.ellipse(w, w, w, w, s.rad([(0, "#ffffff"), (0.3, "#f4ffb0"), (0.6, "#d7ff3d", 0.9), (1, "#d7ff3d", 0)], 0.5, 0.5, 0.5))
        return d
    bone_part("monsters/staffens/staffens-eye-back", (0.15, -0.09, 0.25, 0.01), -90, glow_eye(0.035))
    bone_part("monsters/staffens/staffens-eye-front", (0.145, -0.225, 0.255, -0.115), -90, glow_eye(0.04))

    def staff(p, s):
        s.path(smooth(p.pts([(-0.1, -0.035), (0.6, -0.045), (1.26, -0.05), (1.26, 0.05), (0.6, 0.045), (-0.1, 0.035)])),
               filled(s, wood), shade(wood, -0.6), 3)
        for x in (0.3, 0.7):
            a, b = p.at(x, -0.05), p.at(x, 0.05)
            s.path("M%.1f,%.1f L%.1f,%.1f" % (a + b), "none", shade(wood, -0.45), 4)
        s.path(smooth(p.pts([(1.2, -0.06), (1.32, -0.12), (1.38, 0.0), (1.32, 0.12), (1.2, 0.06), (1.26, 0.0)])),
               filled(s, trim, 0.4), shade(trim, -0.55), 3)  # the claw that holds the orb
        a, b = p.at(0.0, 0.015), p.at(1.2, 0.02)
        s.path("M%.1f,%.1f L%.1f,%.1f" % (a + b), "none", shade(wood, 0.5), 3, op=0.6)
    bone_part("monsters/staffens/staffens-staff", (-0.12, -0.14, 1.4, 0.14), 0, staff)

    def orb_glow(p, s):
        w = s.w / 2
        s.ellipse(w, w, w, w, s.rad([(0, "#b8ffd0", 0.7), (0.5, "#46f28a", 0.35), (1, "#46f28a", 0)], 0.5, 0.5, 0.5))
    bone_part("monsters/staffens/staffens-orb-glow", (-0.24, -0.24, 0.24, 0.24), 0, orb_glow)

    def orb(p, s):
        w = s.w / 2
        s.ellipse(w, w, w - 2, w - 2, s.rad([(0, "#ffffff"), (0.3, "#b8ffd0"), (0.75, "#46f28a"), (1, "#1a8a4a")], 0.35, 0.3, 0.8),
                  "#0f5a30", 2.5)
        s.ellipse(w * 0.7, w * 0.65, w * 0.28, w * 0.18, "#ffffff", op=0.7)
    bone_part("monsters/staffens/staffens-orb-core", (-0.13, -0.13, 0.13, 0.13), 0, orb)

    def sleeve(p, s):
        s.path(smooth(p.pts([(0, -0.1), (0.2, -0.09), (0.36, -0.1), (0.36, 0.1), (0.2, 0.09), (0, 0.1)])),
               filled(s, shade(robe, -0.1)), shade(robe, -0.6), 3)
        s.path(poly(p.pts([(0.3, -0.1), (0.36, -0.1), (0.36, 0.1), (0.3, 0.1)])), filled(s, trim, 0.4), shade(trim, -0.55), 2)
        cx, cy = p.at(0.39, 0.0)
        s.ellipse(cx, cy, 16, 18, filled(s, "#8a7aa0"), "#3a2a50", 2.5)  # the hand on the staff
    bone_part("monsters/staffens/staffens-sleeve", (-0.02, -0.12, 0.45, 0.12), 90, sleeve)


def monster_props():
    # The skeleton's thrown bone: both knobs, drawn along x (0.76 x 0.2 m).
    s = Svg(304, 80)
    line = shade(BONE, -0.55)
    s.rect(36, 28, 232, 24, filled(s, BONE), rx=12, stroke=line, sw=3)
    for x in (24, 280):
        for y in (24, 56):
            s.ellipse(x, y, 20, 18, filled(s, BONE), line, 3)
    s.rect(40, 32, 224, 6, shade(BONE, 0.6), rx=3, op=0.7)
    s.save("monsters/skeleton/skeleton-thrown-bone")
    # The staffens' orb in flight: a glowing ball with a hot core (0.52 m).
    s = Svg(208, 208)
    s.ellipse(104, 104, 104, 104, s.rad([(0, "#d8ffe4", 0.9), (0.45, "#46f28a", 0.55), (1, "#46f28a", 0)], 0.5, 0.5, 0.5))
    s.ellipse(104, 104, 58, 58, s.rad([(0, "#ffffff"), (0.4, "#c0ffd8"), (0.85, "#46f28a"), (1, "#1a8a4a")], 0.4, 0.35, 0.7),
              "#0f5a30", 3)
    s.ellipse(86, 84, 18, 11, "#ffffff", op=0.75)
    s.save("monsters/staffens/staffens-orb-shot")
    # The coin a monster drops.
    s = Svg(128, 128)
    s.ellipse(64, 64, 60, 60, s.rad([(0, "#fff4b0"), (0.55, "#ffc82a"), (1, "#b07a10")], 0.3, 0.25, 0.85), "#7a5208", 4)
    s.ellipse(64, 64, 40, 40, "none", "#c8901a", 4)
    s.path(poly(star_points(64, 64, 24, 10, 5)), s.lin([(0, "#fff8d0"), (1, "#e0a020")]), "#9a6a10", 2.5)
    s.ellipse(42, 38, 14, 8, "#ffffff", op=0.6)
    s.save("monsters/coin-drop")
    # The practice dummy: post, straw body with a rope belt, a sack head with a stitched face.
    s = Svg(56, 280)
    s.rect(4, 2, 48, 276, filled(s, "#73502a", diag=False), rx=8, stroke="#3a2410", sw=3)
    s.path("M16,10 L16,270", "none", "#a88050", 3, op=0.6)
    s.save("monsters/practice-dummy/practice-dummy-post")
    s = Svg(248, 280)
    straw = "#dbb860"
    s.path(smooth([(14, 270), (6, 140), (20, 20), (124, 6), (228, 20), (242, 140), (234, 270), (124, 276)]),
           filled(s, straw), "#7a5a20", 5)
    rnd = random.Random("dummy")
    for _ in range(26):
        x = rnd.uniform(30, 220)
        y = rnd.uniform(30, 250)
        s.path("M%.1f,%.1f l%.1f,%.1f" % (x, y, rnd.uniform(-8, 8), rnd.uniform(14, 26)), "none", "#a8842e", 2.5, op=0.8)
    s.rect(6, 130, 236, 22, s.lin([(0, "#b08a5a"), (1, "#6a4a28")]), rx=8, stroke="#4a3018", sw=3)
    s.path("M30,40 Q60,24 100,22", "none", "#fff0c0", 6, op=0.6)
    s.save("monsters/practice-dummy/practice-dummy-body")
    s = Svg(160, 160)
    s.ellipse(80, 80, 74, 74, s.rad([(0, "#fff0c0"), (0.6, "#e6cc80"), (1, "#a88a40")], 0.35, 0.3, 0.8), "#6a5020", 5)
    for x in (60, 104):
        s.path("M%d,60 l12,12 M%d,60 l-12,12" % (x - 6, x + 6), "none", "#4a3018", 4)
    s.path("M56,108 L104,108", "none", "#4a3018", 4)
    for x in range(62, 104, 10):
        s.path("M%d,100 L%d,116" % (x, x), "none", "#4a3018", 2.5)
    s.ellipse(56, 40, 16, 9, "#ffffff", op=0.5)
    s.save("monsters/practice-dummy/practice-dummy-head")
    # Bursts: a ring of shards (tinted by the effect's colour) and a soft puff of smoke for a death.
    s = Svg(128, 128)
    s.path(poly(star_points(64, 64, 62, 26, 8, -90)), s.rad([(0, "#ffffff"), (0.4, "#ffffff", 0.9), (1, "#d8d8d8", 0.6)], 0.5, 0.5, 0.6),
           "#a0a0a0", 2)
    s.ellipse(64, 64, 18, 18, "#ffffff")
    s.save("fx/burst")
    s = Svg(128, 128)
    for k in range(7):
        a = math.radians(k * 360 / 7)
        s.ellipse(64 + 30 * math.cos(a), 64 + 30 * math.sin(a), 30, 28,
                  s.rad([(0, "#ffffff"), (0.7, "#e0dce8"), (1, "#a8a0b8")], 0.35, 0.3, 0.8), "#8a8298", 2)
    s.ellipse(64, 64, 34, 34, s.rad([(0, "#ffffff"), (1, "#e0dce8")]))
    s.save("fx/smoke-puff")


def weapon_shots():
    # The bow's arrow along x (0.6 x 0.12 m): shaft, steel head at +x, feathers at the back.
    s = Svg(240, 48)
    s.rect(20, 21, 196, 6, s.lin([(0, "#c89a60"), (1, "#6a4420")]), rx=3, stroke="#4a2c10", sw=1.5)
    s.path(poly([(206, 8), (238, 24), (206, 40), (214, 24)]), s.lin([(0, "#f4f6fa"), (1, "#8a90a0")], 0, 0, 1, 1), "#4a4e5a", 2)
    for y in (1, -1):
        s.path(poly([(4, 24 - 16 * y), (40, 24 - 2 * y), (24, 24), (2, 24)]), "#e84a3a" if y > 0 else "#b02a20", "#6a1a10", 1.5)
    s.save("weapons/arrow")
    # The axe's trail: a pillar of flame rising from the ground (0.8 x 1 m), pale so its renderer tints it.
    s = Svg(160, 200)
    s.path(smooth([(10, 198), (22, 120), (44, 70), (52, 100), (70, 20), (92, 80), (106, 4), (124, 90), (136, 64), (150, 198)]),
           s.lin([(0, "#fff8e0", 0.5), (0.5, "#ffffff", 0.9), (1, "#ffe8c0")]), "#e0c090", 2)
    s.path(smooth([(44, 198), (56, 140), (76, 100), (88, 130), (104, 90), (116, 198)]), s.lin([(0, "#ffffff", 0.6), (1, "#ffffff")]))
    s.save("weapons/axe-trail")



# --- level objects -----------------------------------------------------------------------------------------
# Drawn at 200 px a metre (the finish house at 100) in the size of the rig part they dress. Parts that the
# game tints while they play (a checkpoint's flag, a plate's cap, sparkles) are drawn in light greys so the
# tint shows; the rest are drawn in their own colours.
def wood_plank(s, x, y, w, h, c, line, sw, rx=4):
    s.rect(x, y, w, h, s.lin([(0, shade(c, 0.25)), (1, shade(c, -0.3))], 0, 0, 1, 1), rx, line, sw)
    for i in range(1, 3):
        yy = y + h * i / 3
        s.path("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f" % (x + w * 0.1, yy, x + w * 0.4, yy - h * 0.04,
               x + w * 0.6, yy + h * 0.04, x + w * 0.9, yy), "none", shade(c, -0.45), sw * 0.4, op=0.5)
    s.rect(x + sw, y + sw, w - 2 * sw, h * 0.12, "#ffffff", rx, op=0.18)


def obj_coin():
    s = Svg(128, 128)
    icon_coin(s, 64, 64, 58)
    s.ellipse(44, 38, 14, 8, "#ffffff", op=0.55)
    s.save("objects/coin/coin-face")


def obj_chest():
    wood, line, gold = "#9a6030", shade("#9a6030", -0.55), "#f0c040"
    s = Svg(220, 140)
    wood_plank(s, 3, 3, 214, 134, wood, line, 5, 8)
    for x in (12, 190):
        s.rect(x, 3, 18, 134, s.lin([(0, shade(gold, 0.4)), (1, shade(gold, -0.35))]), 3, shade(gold, -0.55), 3)
    s.rect(92, 10, 36, 44, s.lin([(0, shade(gold, 0.45)), (1, shade(gold, -0.3))], 0, 0, 1, 1), 6, shade(gold, -0.6), 4)
    s.ellipse(110, 28, 6, 6, "#2a1a10")
    s.rect(107, 30, 6, 14, "#2a1a10")
    s.save("objects/chest/chest-box")
    s = Svg(220, 24)
    s.rect(1, 1, 218, 22, s.lin([(0, shade(gold, 0.45)), (1, shade(gold, -0.4))]), 4, shade(gold, -0.6), 2.5)
    for x in (20, 110, 200):
        s.ellipse(x, 12, 4, 4, shade(gold, 0.6), shade(gold, -0.5), 1.5)
    s.save("objects/chest/chest-band")
    s = Svg(220, 60)
    s.path("M4,58 L4,24 C4,8 40,3 110,3 C180,3 216,8 216,24 L216,58 Z",
           s.lin([(0, shade(wood, 0.35)), (1, shade(wood, -0.25))], 0, 0, 1, 1), line, 5)
    for x in (12, 190):
        s.rect(x, 6, 18, 52, s.lin([(0, shade(gold, 0.4)), (1, shade(gold, -0.35))]), 3, shade(gold, -0.55), 3)
    s.path("M20,16 C60,8 160,8 200,16", "none", "#ffffff", 4, op=0.35)
    s.save("objects/chest/chest-lid")


def obj_crate():
    wood, line = "#b07a40", shade("#b07a40", -0.55)
    for side, k in (("left", 0.0), ("right", -0.12)):
        c = shade(wood, k)
        s = Svg(120, 240)
        wood_plank(s, 3, 3, 117 if side == "left" else 114, 234, c, line, 5, 4)
        if side == "left":
            s.path("M14,20 L112,220", "none", shade(c, -0.35), 14)
        else:
            s.path("M8,220 L104,20", "none", shade(c, -0.35), 14)
        for y in (14, 226):
            s.ellipse(20 if side == "left" else 100, y, 5, 5, "#6a6a78", "#34344a", 2)
        s.save("objects/crate/crate-" + side)
    s = Svg(240, 28)
    s.rect(2, 2, 236, 24, s.lin([(0, shade("#6a4020", 0.2)), (1, shade("#6a4020", -0.35))]), 4,
           shade("#6a4020", -0.55), 3)
    s.save("objects/crate/crate-slat")


def obj_checkpoint():
    s = Svg(24, 440)
    s.rect(3, 10, 18, 428, s.lin([(0, "#f4f4fa"), (0.5, "#b8b8c8"), (1, "#6a6a80")], 0, 0, 1, 0), 8, "#4a4a60", 2)
    s.ellipse(12, 12, 10, 10, s.rad([(0, "#fff6c0"), (1, "#d0a020")]), "#7a5a10", 2)
    s.save("objects/checkpoint/checkpoint-pole")
    s = Svg(160, 100)
    s.path("M2,4 C40,-4 80,14 120,6 C135,3 150,4 158,8 L150,50 L158,92 C130,86 100,98 60,90 C35,86 15,94 2,96 Z",
           s.lin([(0, "#ffffff"), (1, "#bcbcc8")], 0, 0, 1, 1), "#6a6a78", 3)
    s.path(poly(star_points(70, 50, 26, 11)), "#ffffff", "#8a8a98", 2.5)
    s.path("M8,14 C40,8 80,22 120,14", "none", "#ffffff", 4, op=0.6)
    s.save("objects/checkpoint/checkpoint-flag")


def obj_house():
    wall, roof, line = "#d8a870", "#b8402e", shade("#d8a870", -0.55)
    s = Svg(300, 300)
    s.rect(3, 3, 294, 294, s.lin([(0, shade(wall, 0.25)), (1, shade(wall, -0.3))], 0, 0, 1, 1), 6, line, 5)
    for y in range(30, 300, 36):
        s.path("M6,%d L294,%d" % (y, y), "none", shade(wall, -0.2), 2, op=0.6)
    for x in (30, 270):
        s.rect(x - 16, 3, 32, 294, s.lin([(0, "#8a5a30"), (1, "#5a3418")]), 3, "#3a2010", 3)
    for x in (62, 238):
        s.rect(x - 26, 60, 52, 52, s.lin([(0, "#fff0b0"), (1, "#f0a040")], 0, 0, 1, 1), 6, "#5a3418", 5)
        s.path("M%d,60 L%d,112 M%d,86 L%d,86" % (x, x, x - 26, x + 26), "none", "#5a3418", 4)
    s.save("objects/house/house-body")
    s = Svg(380, 150)
    s.path("M4,146 L190,4 L376,146 Z", s.lin([(0, shade(roof, 0.3)), (1, shade(roof, -0.35))], 0, 0, 1, 1),
           shade(roof, -0.55), 5)
    for i in range(1, 5):
        y = 4 + 142 * i / 5
        half = 186 * i / 5
        s.path("M%.1f,%.1f L%.1f,%.1f" % (190 - half, y, 190 + half, y), "none", shade(roof, -0.3), 3, op=0.7)
    s.path("M20,134 L190,12", "none", "#ffffff", 5, op=0.35)
    s.ellipse(190, 70, 20, 20, s.rad([(0, "#fff6c0"), (1, "#e0a020")]), "#7a5208", 4)
    s.save("objects/house/house-roof")
    s = Svg(110, 200)
    s.path("M4,198 L4,50 C4,20 28,4 55,4 C82,4 106,20 106,50 L106,198 Z",
           s.lin([(0, "#7a4a24"), (1, "#3a2010")], 0, 0, 1, 1), "#24140a", 5)
    for x in (30, 55, 80):
        s.path("M%d,14 L%d,196" % (x, x), "none", "#2a180c", 3, op=0.7)
    s.ellipse(86, 110, 7, 7, s.rad([(0, "#fff0a0"), (1, "#c08a10")]), "#5a3a08", 2)
    s.save("objects/house/house-door")
    s = Svg(180, 30)
    s.rect(2, 2, 176, 26, s.lin([(0, "#fff0a0"), (1, "#c08a18")]), 12, "#6a4a08", 3)
    s.path(poly(star_points(90, 15, 11, 5)), "#fff8d8", "#8a6a10", 1.5)
    s.save("objects/house/house-wheel")


def obj_crystal():
    s = Svg(140, 200)
    s.path(poly([(70, 3), (137, 100), (70, 197), (3, 100)]),
           s.lin([(0, "#e8fbff"), (0.45, "#6ad0f8"), (1, "#2a6ab8")], 0, 0, 1, 1), "#1a3a7a", 4)
    s.path(poly([(70, 3), (92, 100), (70, 197), (48, 100)]), "#ffffff", op=0.3)
    s.path(poly([(3, 100), (137, 100)], False), "none", "#ffffff", 2.5, op=0.5)
    s.ellipse(46, 70, 10, 18, "#ffffff", op=0.55)
    s.save("objects/crystal/crystal-gem")


def obj_plate():
    s = Svg(280, 40)
    s.rect(2, 2, 276, 36, s.lin([(0, "#ffffff"), (1, "#a8a8b4")], 0, 0, 1, 1), 12, "#5a5a68", 3)
    for x in (40, 140, 240):
        s.ellipse(x, 20, 7, 7, "#8a8a98", "#5a5a68", 2)
    s.rect(10, 6, 260, 6, "#ffffff", 3, op=0.6)
    s.save("objects/plate/plate-cap")


def obj_sparkle():
    s = Svg(100, 100)
    s.ellipse(50, 50, 48, 48, s.rad([(0, "#ffffff"), (0.4, "#ffffff", 0.8), (1, "#ffffff", 0)], 0.5, 0.5, 0.5))
    s.path(poly(star_points(50, 50, 46, 8, 4)), "#ffffff")
    s.save("objects/sparkle/sparkle-a")
    s = Svg(140, 20)
    s.ellipse(70, 10, 69, 9, s.rad([(0, "#ffffff"), (0.6, "#ffffff", 0.7), (1, "#ffffff", 0)], 0.5, 0.5, 0.5))
    s.save("objects/sparkle/sparkle-b")


def obj_star():
    s = Svg(200, 200)
    icon_star(s, 100, 104, 96)
    s.save("objects/star/star-look")
    s = Svg(200, 200)
    s.ellipse(100, 100, 99, 99, s.rad([(0, "#ffffff"), (0.35, "#ffffff", 0.6), (1, "#ffffff", 0)], 0.5, 0.5, 0.5))
    s.save("objects/star/star-bling")


def objects():
    obj_star()
    obj_coin()
    obj_chest()
    obj_crate()
    obj_checkpoint()
    obj_house()
    obj_crystal()
    obj_plate()
    obj_sparkle()


# Parts of the smaller level objects: each drawn in its own colour, shaded from the upper left, outlined in a
# darker shade; round parts are orbs with a highlight, glows and lights are soft white halos the game tints.
TEMPLATE_PARTS = [  # address, shape, width m, height m, colour, polygon points (0..1, y down)
    ('objects/checkpoint/checkpoint-chest', 'box', 0.5, 0.4, '#bf7326', None),
    ('objects/crystal/crystal-glow', 'circle', 1.8, 1.8, '#66d9ff', None),
    ('objects/crystal/crystal-arrow', 'polygon', 0.6, 0.5, '#ffffff', [[0.0, 0.0], [1.0, 0.0], [0.5, 1.0]]),
    ('objects/dash-orb/dash-orb-look', 'circle', 0.9, 0.9, '#4c99ff', None),
    ('objects/dash-orb/dash-orb-look-arrow', 'polygon', 0.45, 0.4, '#ffffff', [[0.0, 0.0], [1.0, 0.5], [0.0, 1.0]]),
    ('objects/door-key/door-key-look', 'box', 0.7, 0.16, '#ffd933', None),
    ('objects/door-key/door-key-look-bow', 'circle', 0.4, 0.4, '#ffd933', None),
    ('objects/door-key/door-key-look-bit', 'box', 0.12, 0.2, '#ffd933', None),
    ('objects/door-key/door-key-light', 'circle', 1.2, 1.2, '#fff280', None),
    ('objects/door/door-frame', 'box', 1.5, 0.3, '#4c4c59', None),
    ('objects/door/door-look', 'box', 1, 4, '#735238', None),
    ('objects/door/door-band', 'box', 1, 0.2, '#404047', None),
    ('objects/door/door-band2', 'box', 1, 0.2, '#404047', None),
    ('objects/finish-house/finish-house-flag', 'box', 0.9, 0.55, '#f2bf33', None),
    ('objects/heal-orb/heal-orb-look', 'circle', 0.6, 0.6, '#ff5973', None),
    ('objects/heal-potion-large/heal-potion-large-bottle', 'circle', 0.6, 0.6, '#e61a80', None),
    ('objects/heal-potion-mini/heal-potion-mini-bottle', 'circle', 0.4, 0.4, '#e6334c', None),
    ('objects/heal-potion/heal-potion-bottle', 'circle', 0.5, 0.5, '#e6334c', None),
    ('objects/heal-potion/heal-potion-neck', 'box', 0.14, 0.2, '#d9d9e6', None),
    ('objects/heart-loose/heart-loose-look', 'circle', 0.5, 0.5, '#f24059', None),
    ('objects/hinge-lever/hinge-lever-base', 'box', 1, 0.35, '#595966', None),
    ('objects/hinge-lever/hinge-lever-handle-stick', 'box', 0.16, 1.5, '#bf8c4c', None),
    ('objects/hinge-lever/hinge-lever-handle-knob', 'circle', 0.4, 0.4, '#3399f2', None),
    ('objects/hint/hint-arrow', 'polygon', 0.8, 0.7, '#ffffff', [[0.0, 0.0], [1.0, 0.0], [0.5, 1.0]]),
    ('objects/lever/lever-base', 'box', 0.9, 0.35, '#595966', None),
    ('objects/lever/lever-handle-stick', 'box', 0.14, 1.1, '#bf8c4c', None),
    ('objects/lever/lever-handle-knob', 'circle', 0.36, 0.36, '#e63333', None),
    ('objects/lock/lock-top', 'box', 1, 2, '#808094', None),
    ('objects/lock/lock-top-keyhole', 'circle', 0.36, 0.36, '#ffd933', None),
    ('objects/lock/lock-bottom', 'box', 1, 2, '#808094', None),
    ('objects/plate/plate-base', 'box', 1.8, 0.2, '#595966', None),
    ('objects/portal/portal-look', 'circle', 2, 2, '#8c40e6', None),
    ('objects/push-crate/push-crate-look', 'box', 1.2, 1.2, '#9e6b38', None),
    ('objects/push-crate/push-crate-slat', 'box', 1.2, 0.14, '#734c26', None),
    ('objects/quest-egg/quest-egg-look', 'box', 0.6, 0.8, '#d9f2b2', None),
    ('objects/row-button/row-button-base', 'box', 1.8, 0.2, '#4c4c80', None),
    ('objects/spawner/spawner-gate', 'box', 1.6, 2.6, '#40334c', None),
    ('objects/super-spin/super-spin-look', 'circle', 0.8, 0.8, '#e64ce6', None),
    ('objects/teleporter/teleporter-look', 'box', 1.2, 2.4, '#664ce6', None),
]


def template_part(address, shape, w_m, h_m, colour, points):
    ppm = 200
    w, h = max(8, int(round(w_m * ppm))), max(8, int(round(h_m * ppm)))
    s = Svg(w, h)
    sw = max(1.5, min(w, h) / 40)
    line = shade(colour, -0.55)
    fill = s.lin([(0, shade(colour, 0.3)), (0.55, colour), (1, shade(colour, -0.3))], 0, 0, 1, 1)
    if "glow" in address or "light" in address:
        s.ellipse(w / 2, h / 2, w / 2, h / 2, s.rad([(0, "#ffffff"), (0.35, "#ffffff", 0.6), (1, "#ffffff", 0)],
                                                   0.5, 0.5, 0.5))
    elif shape == "circle":
        s.ellipse(w / 2, h / 2, w / 2 - sw, h / 2 - sw,
                  s.rad([(0, shade(colour, 0.6)), (0.5, colour), (1, shade(colour, -0.4))], 0.35, 0.3, 0.8), line, sw)
        s.ellipse(w * 0.36, h * 0.32, w * 0.14, h * 0.09, "#ffffff", op=0.7)
    elif shape == "polygon":
        pts = [(sw + x * (w - 2 * sw), sw + y * (h - 2 * sw)) for x, y in points]
        s.path(poly(pts), fill, line, sw)
    else:
        r = min(w, h) * 0.18
        s.rect(sw / 2, sw / 2, w - sw, h - sw, fill, r, line, sw)
        s.rect(sw * 2, sw * 2, w - sw * 4, max(2, min(h * 0.12, h - sw * 4)), "#ffffff", r, op=0.3)
    s.save(address)


def template_parts():
    for row in TEMPLATE_PARTS:
        template_part(*row)

def main():
    backgrounds()
    ground()
    for skin in SKINS:
        head(skin)
        torso(skin)
    limbs()
    for name in WEAPONS:
        weapon(name)
    effects()
    ui()
    weapon_icons()
    screens()
    skeleton_monster()
    staffens_monster()
    monster_props()
    weapon_shots()
    objects()
    template_parts()
    spore_launcher()
    print("%d pictures under %s" % (len(written), os.path.normpath(ROOT)))


def home_hills(s, theme, rnd, bases=(700, 800, 900)):
    """The three rolling hill bands of a home backdrop, far to near."""
    top, low, farc, nearc, accent, hz = THEMES[theme]
    for layer, (c, base, amp) in enumerate(((mix(farc, hz, 0.4), bases[0], 90), (farc, bases[1], 70), (nearc, bases[2], 50))):
        pts = [(x2, base - amp * math.sin(x2 / (260 - layer * 50) + layer) - rnd.uniform(0, 20)) for x2 in range(0, 1921, 60)]
        s.path(smooth(pts, False) + " L1920,1080 L0,1080 Z", s.lin([(0, shade(c, 0.15)), (1, shade(c, -0.3))]), shade(c, -0.4), 3)


def home_bg_sky_ruins(s, rnd):
    """Sky Ruins: a bright sky over broken columns on floating islands, clouds drifting between them."""
    top, low, farc, nearc, accent, hz = THEMES["summer"]
    s.rect(0, 0, 1920, 1080, s.lin([(0, top), (0.7, low), (1, low)]))
    s.ellipse(1500, 220, 260, 260, s.rad([(0, "#fff6d8", 0.8), (1, "#fff6d8", 0)], 0.5, 0.5, 0.5))
    for k in range(7):
        cx, cy = 120 + k * 290 + rnd.uniform(-40, 40), rnd.uniform(120, 420)
        for j in range(4):
            s.ellipse(cx + j * 55 - 80, cy - (30 if j in (1, 2) else 0), 80, 50, "#ffffff", op=0.75)
    for k in range(4):
        cx, cy, w = 260 + k * 460 + rnd.uniform(-50, 50), rnd.uniform(560, 720), rnd.uniform(220, 320)
        rock = [(cx - w / 2, cy), (cx + w / 2, cy), (cx + w * 0.3, cy + 60), (cx + w * 0.05, cy + 150), (cx - w * 0.25, cy + 70)]
        s.path(poly(rock), s.lin([(0, "#a08a70"), (1, "#5e4a3a")]), "#4a3a2e", 4)
        s.rect(cx - w / 2, cy - 18, w, 22, s.lin([(0, "#7fd070"), (1, "#3f8f3c")]), rx=10, stroke="#2f6a2c", sw=3)
        for c in range(int(rnd.uniform(1, 3.99))):
            px, ph = cx - w * 0.35 + c * w * 0.33, rnd.uniform(90, 200)
            s.rect(px, cy - 18 - ph, 34, ph, s.lin([(0, "#f2ead8"), (1, "#bdb096")], 0, 0, 1, 0), stroke="#8a7e68", sw=3)
            s.rect(px - 8, cy - 30 - ph, 50, 16, "#e6dcc4", rx=4, stroke="#8a7e68", sw=3)
    s.rect(0, 940, 1920, 140, s.lin([(0, "#c8b48e"), (1, "#8a7456")]))
    for k in range(12):
        x = k * 170 + rnd.uniform(0, 60)
        s.rect(x, 930, rnd.uniform(60, 120), 24, "#e6dcc4", rx=6, stroke="#8a7e68", sw=3)
    s.save("ui/home/home-bg-sky")


def home_bg_frost_peaks(s, rnd):
    """Frost Peaks: snowy peaks under a pale sky, fir trees and a snowfield in front."""
    top, low, farc, nearc, accent, hz = THEMES["winter"]
    s.rect(0, 0, 1920, 1080, s.lin([(0, top), (0.7, low), (1, low)]))
    s.ellipse(1500, 220, 260, 260, s.rad([(0, "#fff6d8", 0.8), (1, "#fff6d8", 0)], 0.5, 0.5, 0.5))
    for k in range(6):
        px, w, h = k * 360 + rnd.uniform(-60, 60), rnd.uniform(420, 560), rnd.uniform(380, 520)
        base = 820
        s.path(poly([(px - w / 2, base), (px, base - h), (px + w / 2, base)]), s.lin([(0, "#9fb8d4"), (1, "#5f7f9a")]), "#4a6680", 3)
        s.path(poly([(px - w * 0.16, base - h * 0.68), (px, base - h), (px + w * 0.16, base - h * 0.68), (px + w * 0.05, base - h * 0.6),
                     (px - w * 0.06, base - h * 0.66)]), "#ffffff", "#c8d8ea", 2)
    home_hills(s, "winter", rnd, (760, 850, 930))
    for k in range(9):
        tree(s, "winter", 100 + k * 220 + rnd.uniform(-40, 40), 960, rnd.uniform(240, 340), rnd)
    s.rect(0, 940, 1920, 140, s.lin([(0, "#f4f8fc"), (1, "#c4d4e6")]))
    for _ in range(90):
        s.ellipse(rnd.uniform(0, 1920), rnd.uniform(0, 900), 4, 4, "#ffffff", op=0.8)
    s.save("ui/home/home-bg-frost")


def spore_launcher():
    """The spore mushroom: a spotted violet cap on a pale stalk, its mouth under the cap's rim."""
    s = Svg(120, 120)
    s.path("M46,112 C44,92 46,74 50,62 L70,62 C74,74 76,92 74,112 Z", s.lin([(0, "#f4ead8"), (1, "#c8b89a")], 0, 0, 1, 0), "#8a7a60", 3)
    s.ellipse(60, 113, 26, 5, "#5a4a3a", op=0.35)
    s.path("M8,66 C8,26 34,8 60,8 C86,8 112,26 112,66 C96,72 24,72 8,66 Z", s.rad([(0, "#e6a0cc"), (1, "#8a4a7c")]), "#5e2f58", 4)
    for cx, cy, r in ((36, 34, 9), (62, 22, 7), (86, 36, 10), (56, 50, 6), (96, 56, 5), (22, 54, 5)):
        s.ellipse(cx, cy, r, r * 0.85, s.rad([(0, "#fff1f4"), (1, "#d8c8d8")]), "#a07898", 2)
    s.ellipse(60, 70, 12, 5, "#3a1a34", op=0.8)
    s.save("objects/spore/spore-launcher")

if __name__ == "__main__":
    sys.exit(main())
