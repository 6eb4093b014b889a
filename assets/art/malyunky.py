"""Drawing pieces shared by the built-in artwork and the demo collections.

Everything is written in a small SVG subset (groups with transforms, paths, rects, circles,
ellipses, linear and radial gradients, opacity, strokes and plain text) so that the application's
own SVG engine draws it exactly as a browser would. The style: soft gradients, a dark plum outline,
round joins, big friendly eyes.
"""

import math

OUTLINE = "#3A3553"
FONT = "DejaVu Sans"

# Palette: (light, dark) pairs for gradients.
SKY = ("#8FD3FF", "#3D9BE9")
GRASS = ("#9BE15D", "#3FA34D")
SUN = ("#FFE873", "#FFB300")
ORANGE = ("#FFC46B", "#FF8A1F")
RED = ("#FF8C8C", "#E63946")
PINK = ("#FFB3CF", "#F0609E")
PURPLE = ("#C6A8FF", "#7B5CE0")
BLUE = ("#8EC5FF", "#2F6FDB")
TEAL = ("#8AF0DB", "#1FAF95")
BROWN = ("#D9A066", "#A0642D")
GREY = ("#F4F2F8", "#C9C4D8")
WOOL = ("#FFFFFF", "#E4E0EE")
FACE = ("#FFEBDD", "#F6C9B2")


def f(v):
    """A number as short SVG text."""
    if isinstance(v, str):
        return v
    r = round(v, 2)
    return str(int(r)) if r == int(r) else str(r)


class Doc:
    """Collects gradient definitions for one SVG document and writes it out."""

    def __init__(self, prefix="g"):
        self.prefix = prefix
        self.defs = []
        self.keys = {}

    def _add(self, key, make):
        if key not in self.keys:
            gid = f"{self.prefix}{len(self.keys) + 1}"
            self.keys[key] = gid
            self.defs.append(make(gid))
        return f"url(#{self.keys[key]})"

    def lin(self, colours, x1=0, y1=0, x2=0, y2=1):
        """Linear gradient over the shape's box; colours is a list of (offset, colour[, opacity])
        or a (light, dark) pair."""
        stops = _stops(colours)
        key = ("lin", stops, x1, y1, x2, y2)
        return self._add(key, lambda gid: (
            f'<linearGradient id="{gid}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}">'
            + stops + "</linearGradient>"))

    def rad(self, colours, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        stops = _stops(colours)
        key = ("rad", stops, cx, cy, r, fx, fy)
        focus = "" if fx is None else f' fx="{f(fx)}" fy="{f(fy)}"'
        return self._add(key, lambda gid: (
            f'<radialGradient id="{gid}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{focus}>'
            + stops + "</radialGradient>"))

    def svg(self, w, h, body, viewbox=None):
        vb = viewbox or f"0 0 {f(w)} {f(h)}"
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(w)}" height="{f(h)}" '
                f'viewBox="{vb}">{defs}{body}</svg>\n')


def _stops(colours):
    if len(colours) == 2 and isinstance(colours[0], str):
        colours = [(0, colours[0]), (1, colours[1])]
    out = []
    for c in colours:
        op = f' stop-opacity="{f(c[2])}"' if len(c) > 2 else ""
        out.append(f'<stop offset="{f(c[0])}" stop-color="{c[1]}"{op}/>')
    return "".join(out)


def attrs(fill=None, stroke=OUTLINE, sw=0, extra=""):
    a = f' fill="{fill}"' if fill else ' fill="none"'
    if sw:
        a += f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="round"'
    return a + (" " + extra if extra else "")


def g(body, transform=None, opacity=None, extra=""):
    t = f' transform="{transform}"' if transform else ""
    o = f' opacity="{f(opacity)}"' if opacity is not None else ""
    e = " " + extra if extra else ""
    return f"<g{t}{o}{e}>{body}</g>"


def circle(cx, cy, r, fill=None, sw=0, stroke=OUTLINE, extra=""):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{attrs(fill, stroke, sw, extra)}/>'


def ellipse(cx, cy, rx, ry, fill=None, sw=0, stroke=OUTLINE, extra=""):
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}"'
            f'{attrs(fill, stroke, sw, extra)}/>')


def rect(x, y, w, h, rx=0, fill=None, sw=0, stroke=OUTLINE, extra=""):
    r = f' rx="{f(rx)}"' if rx else ""
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{r}'
            f'{attrs(fill, stroke, sw, extra)}/>')


def path(d, fill=None, sw=0, stroke=OUTLINE, extra=""):
    return f'<path d="{d}"{attrs(fill, stroke, sw, extra)}/>'


def text(x, y, s, size, fill=OUTLINE, weight="bold", anchor="middle", sw=0, stroke="#FFFFFF"):
    st = (f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round"' if sw else "")
    return (f'<text x="{f(x)}" y="{f(y)}" font-family="{FONT}" font-size="{f(size)}" '
            f'font-weight="{weight}" text-anchor="{anchor}" fill="{fill}"{st}>{s}</text>')


def outlined_text(x, y, s, size, fill=OUTLINE, halo="#FFFFFF", halo_w=6):
    """Text with a white halo under it, readable over any picture."""
    return text(x, y, s, size, halo, sw=halo_w, stroke=halo) + text(x, y, s, size, fill)


def polygon_points(points):
    return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in points) + " Z"


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star(cx, cy, r_out, r_in, n=5, rot=-90, round_k=0.18):
    """A star whose points are slightly rounded (quadratic corners)."""
    pts = star_points(cx, cy, r_out, r_in, n, rot)
    d = []
    m = len(pts)
    for i in range(m):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % m]
        a = (p1[0] + (p0[0] - p1[0]) * round_k, p1[1] + (p0[1] - p1[1]) * round_k)
        b = (p1[0] + (p2[0] - p1[0]) * round_k, p1[1] + (p2[1] - p1[1]) * round_k)
        d.append(("M" if i == 0 else "L") + f"{f(a[0])},{f(a[1])} Q{f(p1[0])},{f(p1[1])} {f(b[0])},{f(b[1])}")
    return " ".join(d) + " Z"


def star(doc, cx, cy, r, colours=SUN, sw=None, shine=True, stroke=OUTLINE):
    sw = r * 0.14 if sw is None else sw
    body = path(rounded_star(cx, cy, r, r * 0.5), doc.lin(colours, 0.2, 0, 0.8, 1), sw, stroke)
    if shine:
        body += ellipse(cx - r * 0.22, cy - r * 0.28, r * 0.2, r * 0.12, "#FFFFFF",
                        extra=f'opacity="0.7" transform="rotate(-30 {f(cx - r * 0.22)} {f(cy - r * 0.28)})"')
    return body


def blob(circles, fill, sw, stroke=OUTLINE):
    """A union of circles with one outline around the whole: outlines first, then the fills."""
    return ("".join(circle(x, y, r + sw / 2, stroke) for x, y, r in circles)
            + "".join(circle(x, y, r, fill) for x, y, r in circles))


def shine(cx, cy, rx, ry, angle=-25, opacity=0.55):
    return ellipse(cx, cy, rx, ry, "#FFFFFF",
                   extra=f'opacity="{f(opacity)}" transform="rotate({f(angle)} {f(cx)} {f(cy)})"')


def _cut(pts, inside, cross):
    """One step of Sutherland-Hodgman: keeps the part of a polygon on the inner side of one edge."""
    out = []
    for i, cur in enumerate(pts):
        prev = pts[i - 1]
        if inside(cur):
            if not inside(prev):
                out.append(cross(prev, cur))
            out.append(cur)
        elif inside(prev):
            out.append(cross(prev, cur))
    return out


def clip_convex(poly, clip):
    """Cuts a polygon to a convex polygon given clockwise on screen (y down), so shapes need no
    clip paths."""
    pts = list(poly)
    for i, a in enumerate(clip):
        b = clip[(i + 1) % len(clip)]

        def side(p, a=a, b=b):
            return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])

        def cross(p, q):
            t = side(p) / (side(p) - side(q))
            return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)
        pts = _cut(pts, lambda p: side(p) >= 0, cross)
        if not pts:
            break
    return pts


def rounded_rect_points(x0, y0, x1, y1, r, steps=8):
    """The outline of a rounded rectangle as a convex polygon, clockwise on screen."""
    pts = []
    for cx, cy, start in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for k in range(steps + 1):
            a = math.radians(start + 90 * k / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def clip_polygon(poly, x0, y0, x1, y1):
    """Cuts a polygon to an axis-aligned box (Sutherland-Hodgman), so shapes need no clip paths."""
    cut = _cut

    def at_x(x):
        return lambda p, q: (x, p[1] + (q[1] - p[1]) * (x - p[0]) / (q[0] - p[0]))

    def at_y(y):
        return lambda p, q: (p[0] + (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1]), y)

    pts = list(poly)
    for inside, cross in ((lambda p: p[0] >= x0, at_x(x0)), (lambda p: p[0] <= x1, at_x(x1)),
                          (lambda p: p[1] >= y0, at_y(y0)), (lambda p: p[1] <= y1, at_y(y1))):
        pts = cut(pts, inside, cross)
        if not pts:
            break
    return pts


# ----------------------------------------------------------------------------------------------
# The helper character: Brynza the lamb.
# ----------------------------------------------------------------------------------------------

class Pose:
    """How the lamb looks in one picture."""

    def __init__(self, mood="neutral", dy=0, tilt=0, squash=1.0, look=(0, 0), eyes="open",
                 mouth="smile", brows=None, hoof=None, extras=(), props=()):
        self.mood, self.dy, self.tilt, self.squash = mood, dy, tilt, squash
        self.look, self.eyes, self.mouth, self.brows = look, eyes, mouth, brows
        self.hoof, self.extras, self.props = hoof, extras, props


def lamb(doc, pose, scarf=True):
    """The lamb in a 120 x 150 box, standing on y = 146, facing the viewer."""
    p = pose
    parts = []
    # Shadow on the ground (does not bounce).
    shadow_k = max(0.55, 1 - abs(min(p.dy, 0)) / 40)
    parts.append(ellipse(60, 146, 34 * shadow_k, 5 * shadow_k, "#3A3553", extra='opacity="0.18"'))

    body = []
    # Legs.
    for x in (42, 66):
        body.append(rect(x, 116, 13, 28, 6, doc.lin(("#6B6485", "#47415F")), 3))
        body.append(rect(x, 136, 13, 8, 4, "#2E2A40"))
    # Wool body.
    wool = [(60, 100, 30), (35, 94, 17), (85, 94, 17), (38, 114, 16), (82, 114, 16),
            (60, 122, 19), (46, 80, 15), (74, 80, 15)]
    body.append(blob(wool, doc.rad(WOOL, 0.4, 0.35, 0.7), 5))
    body.append(path("M42,100 q6,-5 12,0 M66,108 q6,-5 12,0 M50,118 q5,-4 10,0",
                     sw=2, stroke="#CFC9DE"))
    # Scarf: blue and yellow, the product's colours.
    if scarf:
        body.append(path("M34,78 Q60,92 86,78 L88,88 Q60,102 32,88 Z", doc.lin(("#5AA9FF", "#2F6FDB")), 3))
        body.append(path("M33,84 Q60,97 87,84", sw=4, stroke="#FFD43B"))
        body.append(path("M74,90 l10,22 l-12,2 z", doc.lin(("#5AA9FF", "#2F6FDB")), 3))
        body.append(path("M75,97 l7,1", sw=3, stroke="#FFD43B"))

    # Raised front hoof (pointing or waving).
    if p.hoof:
        ang = {"point": 195, "wave": 230, "up": 255}[p.hoof]
        body.append(g(rect(-6, -6, 36, 16, 8, doc.lin(WOOL, 0, 0, 0, 1), 3.5)
                      + rect(22, -5, 10, 14, 5, "#47415F", 2.5),
                      f"translate(40 92) rotate({ang})"))
    head = _head(doc, p)
    if p.brows:
        head.append(_brows(p.brows))
    if "glasses" in p.props:
        head.append(circle(49, 52, 10, "#FFFFFF", 2.5, extra='fill-opacity="0.25"')
                    + circle(71, 52, 10, "#FFFFFF", 2.5, extra='fill-opacity="0.25"')
                    + path("M59,51 Q60,48 61,51", sw=2.5))

    figure = "".join(body) + g("".join(head), f"rotate({f(p.tilt * 0.6)} 60 76)")
    for prop in p.props:
        if prop == "book":
            figure += _book(doc)
    # Squash and stretch from the feet, bounce, tilt.
    sx, sy = 1 / math.sqrt(p.squash), p.squash
    tr = (f"translate(60 {f(146 + p.dy)}) rotate({f(p.tilt)}) scale({f(sx)} {f(sy)}) "
          f"translate(-60 -146)")
    parts.append(g(figure, tr))
    for e in p.extras:
        parts.append(e(doc))
    return "".join(parts)


def _head(doc, p):
    """Ears, face, tuft, cheeks, eyes, nose and mouth, in the 120 x 150 box of the lamb."""
    head = []
    for side in (-1, 1):
        head.append(g(ellipse(0, 0, 17, 8.5, doc.lin(FACE), 3) + ellipse(2 * side, 0, 10, 4, "#F59AB5"),
                      f"translate({60 + side * 33} 50) rotate({-25 * side})"))
    head.append(ellipse(60, 52, 27, 25, doc.rad(FACE, 0.45, 0.35, 0.7), 4))
    head.append(blob([(47, 29, 10), (60, 24, 11.5), (73, 29, 10), (54, 33, 8), (66, 33, 8)],
                     doc.rad(WOOL, 0.4, 0.3, 0.7), 4))
    head.append(ellipse(41, 62, 6, 4, "#FF8FA8", extra='opacity="0.55"'))
    head.append(ellipse(79, 62, 6, 4, "#FF8FA8", extra='opacity="0.55"'))
    head += _eyes(p)
    head.append(path("M55.5,60 Q60,57.5 64.5,60 Q62,65 60,65 Q58,65 55.5,60 Z", "#C8587A"))
    head.append(_mouth(p))
    return head


def _eyes(p):
    out = []
    lx, ly = p.look
    for cx in (49, 71):
        if p.eyes == "closed":  # happy arcs
            out.append(path(f"M{cx - 6},54 Q{cx},46 {cx + 6},54", sw=3.2))
        elif p.eyes == "squeeze":  # tight >< eyes
            s = -1 if cx < 60 else 1
            out.append(path(f"M{cx - 5 * s},48 L{cx + 4 * s},52 L{cx - 5 * s},56", sw=3))
        else:
            big = 1.1 if p.eyes == "wide" else 1.0
            out.append(ellipse(cx, 52, 7 * big, 8.5 * big, "#FFFFFF", 2.2))
            out.append(circle(cx + lx * 2.4, 53 + ly * 2.4, 4.6 * big, "#2D2A3E"))
            out.append(circle(cx + lx * 2.4 - 1.5, 51 + ly * 2.4, 1.7, "#FFFFFF"))
    return out


def _mouth(p):
    m = p.mouth
    if m == "smile":
        return path("M53,68 Q60,74 67,68", sw=2.8)
    if m == "grin":
        return (path("M51,67 Q60,67 69,67 Q66,78 60,78 Q54,78 51,67 Z", "#9E2E4F", 2.5)
                + path("M55,74 Q60,71 65,74 Q62,77.5 60,77.5 Q58,77.5 55,74 Z", "#FF7F9E"))
    if m == "o":
        return ellipse(60, 71, 3.5, 4.5, "#9E2E4F", 2.2)
    if m == "wobbly":
        return path("M52,72 q2.7,-3 5.3,0 t5.3,0 t5.3,0", sw=2.6)
    if m == "hmm":
        return path("M54,71 Q60,68 66,71", sw=2.8)
    return path("M54,69 L66,69", sw=2.8)


def _brows(kind):
    if kind == "worried":
        return path("M42,43 L54,39 M66,39 L78,43", sw=2.8)
    if kind == "raised":
        return path("M42,40 Q48,35 54,39 M66,39 Q72,35 78,40", sw=2.6)
    return ""


def _book(doc):
    return g(path("M30,104 Q45,96 60,104 Q75,96 90,104 L90,128 Q75,120 60,128 Q45,120 30,128 Z",
                  doc.lin(("#FFFFFF", "#EAE6F5")), 3)
             + path("M60,104 L60,128", sw=2.5)
             + path("M36,108 Q45,104 54,108 M36,114 Q45,110 54,114 M66,108 Q75,104 84,108", sw=1.6,
                    stroke="#9A93B5")
             + path("M30,128 Q45,120 60,128 Q75,120 90,128 L90,132 Q75,124 60,132 Q45,124 30,132 Z",
                                 doc.lin(RED), 2.5))


def sparkle(cx, cy, r, colour="#FFD43B"):
    def draw(doc):
        return path(rounded_star(cx, cy, r, r * 0.38, 4, -90, 0.1), colour, max(1.5, r * 0.12))
    return draw


def star_extra(cx, cy, r, rot=0):
    def draw(doc):
        return g(star(doc, 0, 0, r), f"translate({f(cx)} {f(cy)}) rotate({f(rot)})")
    return draw


def sweat(cx, cy):
    def draw(doc):
        return path(f"M{cx},{cy} q-6,9 0,13 q6,-4 0,-13 z", doc.lin(("#D8F1FF", "#6FC3FF")), 2)
    return draw


def confetti(seed, count, spread, cy=60):
    def draw(doc):
        colours = ["#FF5D8F", "#FFD43B", "#4DABF7", "#69DB7C", "#B197FC", "#FF922B"]
        out = []
        for i in range(count):
            a = math.radians(seed * 37 + i * 360 / count)
            r = spread * (0.7 + 0.3 * ((i * 7 + seed) % 5) / 4)
            x, y = 60 + r * math.cos(a), cy + r * math.sin(a) * 0.8
            if not (4 < x < 116 and 4 < y < 142):
                continue
            c = colours[i % len(colours)]
            if i % 2:
                out.append(rect(x - 3, y - 1.6, 6, 3.2, 1.2, c, extra=f'transform="rotate({(i * 47) % 180} {f(x)} {f(y)})"'))
            else:
                out.append(circle(x, y, 2.6, c))
        return "".join(out)
    return draw


def lamb_head(doc, cx, cy, scale=1.0, look=(0, 0), mouth="smile"):
    """Just the lamb's head, for the logo and the profile icon."""
    head = _head(doc, Pose(look=look, mouth=mouth))
    return g("".join(head), f"translate({f(cx)} {f(cy)}) scale({f(scale)}) translate(-60 -50)")


# ----------------------------------------------------------------------------------------------
# Objects used by the demo lessons and the decorative pictures.
# ----------------------------------------------------------------------------------------------

def apple(doc, cx, cy, r, colours=RED):
    return (path(f"M{f(cx)},{f(cy - r * 0.75)} q{f(r * 0.1)},{f(-r * 0.45)} {f(r * 0.35)},{f(-r * 0.55)}",
                 sw=r * 0.13, stroke="#6B3E1F")
            + path(f"M{f(cx - r)},{f(cy - r * 0.1)} C{f(cx - r)},{f(cy - r * 0.95)} {f(cx - r * 0.25)},{f(cy - r * 0.95)} "
                   f"{f(cx)},{f(cy - r * 0.7)} C{f(cx + r * 0.25)},{f(cy - r * 0.95)} {f(cx + r)},{f(cy - r * 0.95)} "
                   f"{f(cx + r)},{f(cy - r * 0.1)} C{f(cx + r)},{f(cy + r * 0.7)} {f(cx + r * 0.4)},{f(cy + r)} "
                   f"{f(cx)},{f(cy + r * 0.85)} C{f(cx - r * 0.4)},{f(cy + r)} {f(cx - r)},{f(cy + r * 0.7)} "
                   f"{f(cx - r)},{f(cy - r * 0.1)} Z", doc.rad(colours, 0.38, 0.3, 0.75), r * 0.1)
            + path(f"M{f(cx + r * 0.05)},{f(cy - r * 0.85)} q{f(r * 0.45)},{f(-r * 0.45)} {f(r * 0.8)},{f(-r * 0.2)} "
                   f"q{f(-r * 0.35)},{f(r * 0.4)} {f(-r * 0.8)},{f(r * 0.2)} z", doc.lin(GRASS), r * 0.08)
            + shine(cx - r * 0.45, cy - r * 0.3, r * 0.16, r * 0.3, 20))


def pear(doc, cx, cy, r, colours=("#E9F58A", "#9CC43B")):
    return (path(f"M{f(cx)},{f(cy - r * 1.1)} q{f(r * 0.05)},{f(-r * 0.3)} {f(r * 0.25)},{f(-r * 0.4)}",
                 sw=r * 0.13, stroke="#6B3E1F")
            + path(f"M{f(cx)},{f(cy - r * 1.1)} C{f(cx + r * 0.45)},{f(cy - r * 1.1)} {f(cx + r * 0.4)},{f(cy - r * 0.4)} "
                   f"{f(cx + r * 0.85)},{f(cy + r * 0.1)} C{f(cx + r * 1.2)},{f(cy + r * 0.6)} {f(cx + r * 0.8)},{f(cy + r)} "
                   f"{f(cx)},{f(cy + r)} C{f(cx - r * 0.8)},{f(cy + r)} {f(cx - r * 1.2)},{f(cy + r * 0.6)} "
                   f"{f(cx - r * 0.85)},{f(cy + r * 0.1)} C{f(cx - r * 0.4)},{f(cy - r * 0.4)} {f(cx - r * 0.45)},{f(cy - r * 1.1)} "
                   f"{f(cx)},{f(cy - r * 1.1)} Z", doc.rad(colours, 0.4, 0.4, 0.7), r * 0.1)
            + shine(cx - r * 0.4, cy + r * 0.1, r * 0.15, r * 0.3, 15))


def balloon(doc, cx, cy, r, colours):
    return (path(f"M{f(cx)},{f(cy + r * 1.15)} q{f(-r * 0.25)},{f(r * 0.5)} {f(r * 0.05)},{f(r * 1.0)} "
                 f"q{f(r * 0.25)},{f(r * 0.4)} {f(-r * 0.1)},{f(r * 0.8)}", sw=2, stroke="#6E6A85")
            + path(f"M{f(cx - r * 0.15)},{f(cy + r * 1.22)} l{f(r * 0.15)},{f(-r * 0.14)} l{f(r * 0.15)},{f(r * 0.14)} z",
                   colours[1], r * 0.06)
            + ellipse(cx, cy, r, r * 1.18, doc.rad(colours, 0.38, 0.32, 0.75), r * 0.09)
            + shine(cx - r * 0.42, cy - r * 0.45, r * 0.16, r * 0.32, 25, 0.7))


def basket(doc, x, y, w, h):
    body = path(f"M{f(x)},{f(y)} L{f(x + w)},{f(y)} L{f(x + w * 0.9)},{f(y + h)} L{f(x + w * 0.1)},{f(y + h)} Z",
                doc.lin(BROWN), 4)
    weave = "".join(path(f"M{f(x + w * 0.05 + i * w * 0.9 / 6)},{f(y + 4)} L{f(x + w * 0.12 + i * w * 0.76 / 6)},{f(y + h - 4)}",
                         sw=2, stroke="#8A5526") for i in range(1, 6))
    weave += "".join(path(f"M{f(x + w * 0.04 * (1 + j))},{f(y + j * h / 3)} L{f(x + w - w * 0.04 * (1 + j))},{f(y + j * h / 3)}",
                          sw=2, stroke="#8A5526") for j in (1, 2))
    rim = rect(x - 6, y - 8, w + 12, 14, 7, doc.lin(("#E8B57A", "#B8773A")), 4)
    return body + weave + rim


def house(doc, x, y, w, h, wall=ORANGE, roof=RED):
    roof_h = h * 0.45
    return (rect(x + w * 0.1, y + roof_h - 4, w * 0.8, h - roof_h + 4, 4, doc.lin(wall), 4)
            + path(f"M{f(x - 4)},{f(y + roof_h)} L{f(x + w / 2)},{f(y)} L{f(x + w + 4)},{f(y + roof_h)} Z",
                   doc.lin(roof), 4)
            + rect(x + w * 0.42, y + h * 0.68, w * 0.18, h * 0.32, 5, doc.lin(BROWN), 3)
            + rect(x + w * 0.18, y + h * 0.58, w * 0.16, w * 0.16, 3, doc.lin(("#DFF4FF", "#8ECFF5")), 3))


def tree(doc, cx, base, h, fruit=None):
    r = h * 0.32
    crown = blob([(cx, base - h * 0.68, r), (cx - r * 0.8, base - h * 0.52, r * 0.75),
                  (cx + r * 0.8, base - h * 0.52, r * 0.75), (cx, base - h * 0.45, r * 0.8)],
                 doc.rad(GRASS, 0.4, 0.3, 0.7), 4)
    out = rect(cx - h * 0.06, base - h * 0.42, h * 0.12, h * 0.42, 3, doc.lin(BROWN, 0, 0, 1, 0), 4) + crown
    if fruit:
        for dx, dy in ((-0.6, -0.55), (0.5, -0.6), (0.05, -0.78), (-0.2, -0.42), (0.7, -0.4)):
            out += circle(cx + dx * r, base - h * 0.5 + dy * r * 0.6, r * 0.16, fruit, 2.5)
    return out


def cloud(doc, cx, cy, s):
    return blob([(cx - 26 * s, cy + 4 * s, 18 * s), (cx, cy - 6 * s, 24 * s), (cx + 26 * s, cy + 4 * s, 18 * s),
                 (cx - 8 * s, cy + 10 * s, 16 * s), (cx + 12 * s, cy + 10 * s, 16 * s)],
                doc.lin(("#FFFFFF", "#E3EEFA")), 4 * s)


def sun(doc, cx, cy, r, face=True):
    rays = "".join(path(f"M{f(cx + r * 1.25 * math.cos(math.radians(a)))},{f(cy + r * 1.25 * math.sin(math.radians(a)))} "
                        f"L{f(cx + r * 1.6 * math.cos(math.radians(a)))},{f(cy + r * 1.6 * math.sin(math.radians(a)))}",
                        sw=r * 0.16, stroke="#FFB300") for a in range(0, 360, 30))
    out = rays + circle(cx, cy, r, doc.rad(SUN, 0.4, 0.35, 0.7), r * 0.1)
    if face:
        out += (circle(cx - r * 0.32, cy - r * 0.1, r * 0.1, OUTLINE) + circle(cx + r * 0.32, cy - r * 0.1, r * 0.1, OUTLINE)
                + path(f"M{f(cx - r * 0.35)},{f(cy + r * 0.25)} Q{f(cx)},{f(cy + r * 0.6)} {f(cx + r * 0.35)},{f(cy + r * 0.25)}",
                       sw=r * 0.09)
                + ellipse(cx - r * 0.55, cy + r * 0.2, r * 0.14, r * 0.09, "#FF8FA8", extra='opacity="0.6"')
                + ellipse(cx + r * 0.55, cy + r * 0.2, r * 0.14, r * 0.09, "#FF8FA8", extra='opacity="0.6"'))
    return out


def flower(doc, cx, cy, r, petals=PINK):
    out = path(f"M{f(cx)},{f(cy)} L{f(cx)},{f(cy + r * 3)}", sw=r * 0.3, stroke="#3FA34D")
    out += ellipse(cx + r * 0.6, cy + r * 2, r * 0.6, r * 0.28, doc.lin(GRASS), r * 0.12,
                   extra=f'transform="rotate(-30 {f(cx + r * 0.6)} {f(cy + r * 2)})"')
    for a in range(0, 360, 60):
        px, py = cx + r * 0.85 * math.cos(math.radians(a)), cy + r * 0.85 * math.sin(math.radians(a))
        out += circle(px, py, r * 0.58, doc.rad(petals, 0.5, 0.5, 0.6), r * 0.12)
    out += circle(cx, cy, r * 0.5, doc.rad(SUN), r * 0.12)
    return out


def cat(doc, cx, cy, s, colours=ORANGE):
    """A sitting cat, about 90 * s wide and 110 * s high, centred on (cx, cy)."""
    def p(x, y):
        return f"{f(cx + x * s)},{f(cy + y * s)}"
    out = path(f"M{p(30, 40)} Q{p(70, 40)} {p(62, 5)}", sw=9 * s, stroke=OUTLINE)
    out += path(f"M{p(30, 40)} Q{p(70, 40)} {p(62, 5)}", sw=5 * s, stroke=colours[1])
    out += ellipse(cx, cy + 20 * s, 34 * s, 34 * s, doc.rad(colours, 0.4, 0.35, 0.75), 3.5 * s)
    out += ellipse(cx, cy + 26 * s, 17 * s, 22 * s, "#FFF3E2", 0)
    for side in (-1, 1):
        out += path(f"M{p(side * 28, -20)} L{p(side * 30, -50)} L{p(side * 8, -36)} Z", doc.lin(colours), 3.5 * s)
        out += path(f"M{p(side * 24, -25)} L{p(side * 26, -41)} L{p(side * 14, -33)} Z", "#FFB3CF")
    out += ellipse(cx, cy - 18 * s, 32 * s, 26 * s, doc.rad(colours, 0.4, 0.35, 0.75), 3.5 * s)
    for side in (-1, 1):
        out += ellipse(cx + side * 12 * s, cy - 20 * s, 5 * s, 6.5 * s, "#FFFFFF", 2 * s)
        out += ellipse(cx + side * 12 * s, cy - 19 * s, 2.6 * s, 5 * s, "#2D2A3E")
        out += path(f"M{p(side * 22, -8)} L{p(side * 40, -12)} M{p(side * 22, -4)} L{p(side * 40, -2)}", sw=1.6 * s)
    out += path(f"M{p(-4, -9)} L{p(4, -9)} L{p(0, -5)} Z", "#F0609E")
    out += path(f"M{p(-6, -2)} Q{p(-3, 1)} {p(0, -3)} Q{p(3, 1)} {p(6, -2)}", sw=2 * s)
    for side in (-1, 1):
        out += ellipse(cx + side * 14 * s, cy + 50 * s, 11 * s, 7 * s, doc.lin(colours), 3 * s)
    return out


def fish(doc, cx, cy, s, colours=BLUE):
    def p(x, y):
        return f"{f(cx + x * s)},{f(cy + y * s)}"
    return (path(f"M{p(22, 0)} L{p(42, -16)} L{p(40, 16)} Z", doc.lin(colours), 3 * s)
            + ellipse(cx - 4 * s, cy, 30 * s, 20 * s, doc.rad(colours, 0.35, 0.35, 0.75), 3 * s)
            + path(f"M{p(-6, -19)} Q{p(4, -30)} {p(12, -17)}", doc.lin(colours), 2.5 * s)
            + circle(cx - 18 * s, cy - 4 * s, 5 * s, "#FFFFFF", 2 * s)
            + circle(cx - 19 * s, cy - 4 * s, 2.5 * s, "#2D2A3E")
            + path(f"M{p(-30, 6)} Q{p(-25, 9)} {p(-21, 6)}", sw=2 * s)
            + path(f"M{p(-2, -10)} Q{p(4, 0)} {p(-2, 10)} M{p(8, -10)} Q{p(14, 0)} {p(8, 10)}", sw=2 * s,
                   stroke=colours[1]))


def bird(doc, cx, cy, s, colours=SUN):
    def p(x, y):
        return f"{f(cx + x * s)},{f(cy + y * s)}"
    return (path(f"M{p(22, 2)} L{p(42, -8)} L{p(40, 12)} Z", doc.lin(colours), 3 * s)
            + ellipse(cx, cy + 4 * s, 26 * s, 22 * s, doc.rad(colours, 0.35, 0.35, 0.75), 3 * s)
            + circle(cx - 16 * s, cy - 14 * s, 15 * s, doc.rad(colours, 0.35, 0.35, 0.75), 3 * s)
            + path(f"M{p(-2, 2)} Q{p(14, -6)} {p(20, 10)} Q{p(8, 14)} {p(-2, 2)} Z", colours[1], 2.5 * s)
            + circle(cx - 20 * s, cy - 17 * s, 3.4 * s, "#2D2A3E")
            + circle(cx - 21 * s, cy - 18 * s, 1.2 * s, "#FFFFFF")
            + path(f"M{p(-30, -14)} L{p(-42, -10)} L{p(-30, -7)} Z", "#FF922B", 2 * s)
            + path(f"M{p(-6, 24)} l-3,10 M{p(6, 24)} l3,10", sw=3 * s, stroke="#FF922B"))


def dog(doc, cx, cy, s, colours=BROWN):
    def p(x, y):
        return f"{f(cx + x * s)},{f(cy + y * s)}"
    out = ellipse(cx, cy + 26 * s, 32 * s, 30 * s, doc.rad(colours, 0.4, 0.35, 0.75), 3.5 * s)
    out += ellipse(cx, cy + 32 * s, 16 * s, 18 * s, "#FFF3E2")
    out += ellipse(cx, cy - 14 * s, 30 * s, 27 * s, doc.rad(colours, 0.4, 0.35, 0.75), 3.5 * s)
    for side in (-1, 1):
        out += ellipse(cx + side * 30 * s, cy - 10 * s, 10 * s, 22 * s, doc.lin(("#8A5526", "#5E3716")), 3 * s,
                       extra=f'transform="rotate({side * -15} {f(cx + side * 30 * s)} {f(cy - 10 * s)})"')
        out += circle(cx + side * 11 * s, cy - 20 * s, 4.5 * s, "#2D2A3E")
        out += circle(cx + side * 11 * s - 1.4 * s, cy - 21.5 * s, 1.5 * s, "#FFFFFF")
    out += ellipse(cx, cy - 2 * s, 13 * s, 10 * s, "#FFF3E2", 2.5 * s)
    out += ellipse(cx, cy - 6 * s, 6 * s, 4.2 * s, "#2D2A3E")
    out += path(f"M{p(-6, 3)} Q{p(0, 8)} {p(6, 3)}", sw=2 * s)
    out += path(f"M{p(-3, 6)} Q{p(0, 14)} {p(3, 6)} Z", "#FF7F9E", 1.5 * s)
    return out


def car(doc, cx, cy, s, colours=RED):
    def p(x, y):
        return f"{f(cx + x * s)},{f(cy + y * s)}"
    return (path(f"M{p(-48, 10)} L{p(-48, -6)} Q{p(-46, -12)} {p(-36, -14)} L{p(-24, -16)} L{p(-12, -34)} "
                 f"L{p(20, -34)} L{p(34, -14)} L{p(44, -12)} Q{p(50, -8)} {p(50, 0)} L{p(50, 10)} Z",
                 doc.lin(colours), 3.5 * s)
            + path(f"M{p(-8, -29)} L{p(-16, -16)} L{p(2, -16)} L{p(2, -29)} Z M{p(8, -29)} L{p(8, -16)} "
                   f"L{p(27, -16)} L{p(18, -29)} Z", doc.lin(("#E3F6FF", "#8ECFF5")), 2.5 * s)
            + circle(cx - 28 * s, cy + 10 * s, 11 * s, "#3D3A50", 3 * s) + circle(cx - 28 * s, cy + 10 * s, 4.5 * s, "#D5D2E0")
            + circle(cx + 30 * s, cy + 10 * s, 11 * s, "#3D3A50", 3 * s) + circle(cx + 30 * s, cy + 10 * s, 4.5 * s, "#D5D2E0")
            + circle(cx + 44 * s, cy - 4 * s, 3 * s, "#FFE066"))


def leaf(doc, cx, cy, s, colours=ORANGE, angle=0):
    return g(path(f"M0,-24 C16,-14 16,12 0,24 C-16,12 -16,-14 0,-24 Z", doc.lin(colours), 3)
             + path("M0,-20 L0,26 M0,-4 L8,-10 M0,6 L-8,0", sw=2),
             f"translate({f(cx)} {f(cy)}) rotate({f(angle)}) scale({f(s)})")


def snowflake(doc, cx, cy, r):
    out = ""
    for a in range(0, 180, 60):
        rad = math.radians(a)
        dx, dy = r * math.cos(rad), r * math.sin(rad)
        out += path(f"M{f(cx - dx)},{f(cy - dy)} L{f(cx + dx)},{f(cy + dy)}", sw=r * 0.16, stroke="#4DABF7")
    return out + circle(cx, cy, r * 0.2, "#D0EBFF", r * 0.08, "#4DABF7")


def shape(doc, kind, cx, cy, r, colours):
    if kind == "circle":
        return circle(cx, cy, r, doc.rad(colours, 0.4, 0.35, 0.75), r * 0.08) + shine(cx - r * 0.4, cy - r * 0.4, r * 0.2, r * 0.12)
    if kind == "square":
        return rect(cx - r * 0.9, cy - r * 0.9, r * 1.8, r * 1.8, r * 0.15, doc.lin(colours), r * 0.08) \
            + shine(cx - r * 0.45, cy - r * 0.5, r * 0.22, r * 0.12)
    if kind == "triangle":
        return path(f"M{f(cx)},{f(cy - r)} L{f(cx + r * 1.05)},{f(cy + r * 0.8)} L{f(cx - r * 1.05)},{f(cy + r * 0.8)} Z",
                    doc.lin(colours), r * 0.08) + shine(cx - r * 0.15, cy - r * 0.2, r * 0.1, r * 0.2, 30)
    if kind == "star":
        return star(doc, cx, cy, r, colours)
    if kind == "heart":
        return path(f"M{f(cx)},{f(cy + r * 0.9)} C{f(cx - r * 1.4)},{f(cy)} {f(cx - r * 0.9)},{f(cy - r * 1.1)} "
                    f"{f(cx)},{f(cy - r * 0.45)} C{f(cx + r * 0.9)},{f(cy - r * 1.1)} {f(cx + r * 1.4)},{f(cy)} "
                    f"{f(cx)},{f(cy + r * 0.9)} Z", doc.rad(colours, 0.4, 0.35, 0.75), r * 0.08) \
            + shine(cx - r * 0.45, cy - r * 0.35, r * 0.18, r * 0.11, -35)
    raise ValueError(kind)
