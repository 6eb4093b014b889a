"""Building blocks for authoring scenes in the markup the task player reads.

A scene is an SVG document on the 1366 x 768 stage whose root children are groups. The functions
here emit those groups with the ids, classes and data attributes each template relies on:

- tap scenes (choose-correct, multi-touch): an object group whose first child group carries a
  class shared with its reveal group ("under_obj"), and "end" pictures per group;
- drag scenes: an object group > placement group (transform) > group > drag group (drawing), drop
  fields whose first child group places an object on them, and "end" pictures or the check button.

Every drawing is centred on (0, 0) in its own coordinates and moved into place with a transform.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art"))

import malyunky as m  # noqa: E402

W, H = 1366, 768
SVG_NS = "http://www.w3.org/2000/svg"


def hit_area(w, h, rx=24):
    """An invisible rectangle that widens the place where a tap or drag catches the object."""
    return (f'<rect x="{m.f(-w / 2)}" y="{m.f(-h / 2)}" width="{m.f(w)}" height="{m.f(h)}" rx="{rx}" '
            f'fill="#FFFFFF" fill-opacity="0"/>')


def data_attrs(**kv):
    out = ""
    for k, v in kv.items():
        if v is None:
            continue
        out += f' {k}="{v}"'
    return out


class Scene:
    def __init__(self, doc_prefix="s", sky=("#E3F4FF", "#FFFFFF")):
        self.doc = m.Doc(doc_prefix)
        self.children = []
        self.sky = sky
        self.background = ""

    def add(self, xml):
        self.children.append(xml)

    def backdrop(self, body):
        self.background += body

    def instruction(self, uk, en=None, y=66, size=34):
        """The task's words at the top of the stage; an English version for the English course."""
        self.add(f'<g data-scene-lang="ukr">{m.outlined_text(683, y, uk, size, halo_w=8)}</g>')
        if en:
            self.add(f'<g data-scene-lang="eng">{m.outlined_text(683, y, en, size, halo_w=8)}</g>')

    def svg(self):
        bg = m.rect(0, 0, W, H, 0, self.doc.lin(self.sky))
        bg += self.background
        defs = f"<defs>{''.join(self.doc.defs)}</defs>" if self.doc.defs else ""
        return (f'<svg xmlns="{SVG_NS}" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
                f"<g>{defs}{bg}</g>\n" + "\n".join(self.children) + "\n</svg>\n")

    # --- tap templates ----------------------------------------------------------------------

    def tap_object(self, oid, x, y, drawing, hit=(150, 150), correct=False, group=None,
                   sound=None, object_class=False, ring_r=None):
        """A tappable object and its hidden reveal (a green ring with a tick)."""
        cls = ' class="object"' if object_class else ""
        attrs = data_attrs(**{"data-active": "true", "data-correct": "true" if correct else None,
                              "data-group_id": group, "data-correctsound": sound})
        self.add(f'<g id="{oid}"{cls}{attrs}><g class="p_{oid}" transform="translate({m.f(x)},{m.f(y)})">'
                 f"{drawing}{hit_area(*hit)}</g></g>")
        r = ring_r or min(hit) / 2
        self.add(f'<g class="under_obj"><g class="p_{oid}" transform="translate({m.f(x)},{m.f(y)})">'
                 + reveal_ring(self.doc, r) + "</g></g>")

    def end_picture(self, eid, group, drawing):
        self.add(f'<g id="{eid}" data-obj_type="end" data-group_id="{group}"><g>{drawing}</g></g>')

    # --- drag templates ---------------------------------------------------------------------

    def drag_object(self, oid, x, y, drawing, group, correct=True, hit=(130, 130), start_trans=False,
                    sound=None):
        trans = f"translate({m.f(x)},{m.f(y)})"
        attrs = data_attrs(**{"data-obj_type": "start", "data-active": "true",
                              "data-correct": "true" if correct else None, "data-group_id": group,
                              "data-start_trans": trans if start_trans else None,
                              "data-correctsound": sound})
        self.add(f'<g id="{oid}"{attrs}><g transform="{trans}"><g><g>{drawing}{hit_area(*hit)}</g></g></g></g>')

    def field(self, fid, x, y, drawing, accepts):
        attrs = data_attrs(**{"data-obj_type": "field", "data-group_id": accepts})
        self.add(f'<g id="{fid}"{attrs}><g transform="translate({m.f(x)},{m.f(y)})">{drawing}</g></g>')

    def placed(self, eid, group, x, y, drawing):
        """The picture of a correctly dropped object, shown in place of the object."""
        self.add(f'<g id="{eid}" data-obj_type="end" data-group_id="{group}">'
                 f'<g transform="translate({m.f(x)},{m.f(y)})">{drawing}</g></g>')

    def check_button(self, x=1090, y=600, label="Перевір"):
        d = self.doc
        body = (m.rect(-95, -38, 190, 76, 38, d.lin(m.GRASS), 4)
                + m.path("M-74,-20 Q-20,-34 60,-26", sw=4, stroke="#FFFFFF", extra='opacity="0.45"')
                + m.text(-14, 12, label, 28, "#FFFFFF", sw=5, stroke=m.OUTLINE)
                + m.text(-14, 12, label, 28, "#FFFFFF")
                + m.path("M52,0 L64,12 L84,-12", sw=9, stroke=m.OUTLINE)
                + m.path("M52,0 L64,12 L84,-12", sw=5, stroke="#FFFFFF"))
        self.add(f'<g id="perevir" data-obj_type="end"><g transform="translate({x},{y})">{body}</g></g>')


def reveal_ring(doc, r):
    return (m.circle(0, 0, r, None, 14, "#FFFFFF", extra='opacity="0.8"')
            + m.circle(0, 0, r, None, 7, "#2FB344")
            + m.circle(r * 0.7, -r * 0.7, 17, doc.lin(m.GRASS), 3.5)
            + m.path(f"M{m.f(r * 0.7 - 8)},{m.f(-r * 0.7)} l6,6 l11,-12", sw=4.5, stroke="#FFFFFF"))


def slot(doc, w, h, colour="#7B5CE0", rx=22):
    """An empty place to drop something on: a soft dashed frame."""
    return (m.rect(-w / 2, -h / 2, w, h, rx, "#FFFFFF", 0, extra='opacity="0.7"')
            + m.rect(-w / 2, -h / 2, w, h, rx, None, 5, colour, extra='stroke-dasharray="16 10"'))


def card(doc, w, h, label, colours=m.SUN, size=None, text_colour=m.OUTLINE):
    size = size or h * 0.55
    return (m.rect(-w / 2, -h / 2, w, h, min(w, h) * 0.22, doc.lin(colours), 4)
            + m.path(f"M{m.f(-w / 2 + 14)},{m.f(-h / 2 + 12)} Q0,{m.f(-h / 2 + 4)} {m.f(w / 2 - 14)},{m.f(-h / 2 + 12)}",
                     sw=4, stroke="#FFFFFF", extra='opacity="0.5"')
            + m.text(0, size * 0.36, label, size, text_colour))


def ground(doc, y=600, colours=("#B8EB8F", "#7CC95E")):
    return m.path(f"M0,{y} Q340,{y - 40} 683,{y} T1366,{y} V768 H0 Z", doc.lin(colours))


# ----------------------------------------------------------------------------------------------
# Narrated animations: the HTML an animation authoring tool exports.
# ----------------------------------------------------------------------------------------------

def matrix(a=1, b=0, c=0, d=1, e=0, f_=0):
    return (a, b, c, d, e, f_)


def scale(s, dx=0, dy=0):
    return (s, 0, 0, s, dx, dy)


def rotation(deg, s=1, dx=0, dy=0):
    r = math.radians(deg)
    return (s * math.cos(r), s * math.sin(r), -s * math.sin(r), s * math.cos(r), dx, dy)


class Sprite:
    """One animated object: its drawing (stage coordinates), its box and its key frames, given
    as (time in seconds, matrix, opacity); times are turned into percentages of the duration."""

    def __init__(self, name, box, drawing, doc):
        self.name, self.box, self.drawing, self.doc = name, box, drawing, doc
        self.keys = []

    def key(self, t, mat=(1, 0, 0, 1, 0, 0), opacity=1):
        self.keys.append((t, mat, opacity))
        return self


def animation_html(title, sprites, duration):
    """Every sprite gets the whole scene's duration; key frames hold until the next one (the
    player smooths each change over 60 ms), so motion is written as many close key frames."""
    css, blocks = [], []
    for sp in sprites:
        label = "el_id_label_all" + sp.name
        css.append(f"#{sp.name} > div {{animation: {label} {m.f(duration)}s linear 0s 1 normal forwards;}}")
        css.append(f"@keyframes {label} {{")
        last = -1.0
        for t, mat, op in sorted(sp.keys, key=lambda k: k[0]):
            pct = max(last, round(100 * t / duration, 3))
            last = pct
            mt = ",".join(m.f(round(v, 4)) for v in mat)
            css.append(f"{m.f(pct)}%{{transform:matrix({mt});opacity:{m.f(op)};}}")
        css.append("}")
        x, y, w, h = sp.box
        defs = f"<defs>{''.join(sp.doc.defs)}</defs>" if sp.doc.defs else ""
        svg = (f'<svg xmlns="{SVG_NS}" width="{m.f(w)}" height="{m.f(h)}" '
               f'viewBox="{m.f(x)} {m.f(y)} {m.f(w)} {m.f(h)}">{defs}{sp.drawing}</svg>')
        blocks.append(f'<div class="object" id="{sp.name}" style="position:absolute;left:{m.f(x)}px;top:{m.f(y)}px;'
                      f'width:{m.f(w)}px;height:{m.f(h)}px;transform-origin:25% 25%;transform:matrix(1,0,0,1,0,0);">'
                      f"<div>{svg}</div></div>")
    return ("<!DOCTYPE html>\n<html lang=\"uk\">\n<head>\n<meta charset=\"utf-8\">\n"
            f"<title>{title}</title>\n<style>\n" + "\n".join(css) + "\n</style>\n</head>\n"
            "<body>\n<div class=\"stage\" style=\"position:relative;width:1366px;height:768px;\">\n"
            + "\n".join(blocks) + "\n</div>\n</body>\n</html>\n")


def animation_preview(sprites, at):
    """A still of the animation at time `at` (seconds), as one SVG, for the task's preview."""
    doc_defs, body = [], []
    for i, sp in enumerate(sprites):
        state = None
        for t, mat, op in sorted(sp.keys, key=lambda k: k[0]):
            if t <= at:
                state = (mat, op)
        if state is None:
            state = (sp.keys[0][1], sp.keys[0][2]) if sp.keys else ((1, 0, 0, 1, 0, 0), 1)
        (a, b, c, d, e, f_), op = state
        if op == 0:
            continue
        x, y, w, h = sp.box
        cx, cy = x + w / 2, y + h / 2
        prefix = f"p{i}_"
        drawing = sp.drawing.replace('url(#', f'url(#{prefix}')
        defs = "".join(sp.doc.defs).replace('id="', f'id="{prefix}')
        doc_defs.append(defs)
        tr = (f"translate({m.f(cx + e)},{m.f(cy + f_)}) matrix({m.f(a)},{m.f(b)},{m.f(c)},{m.f(d)},0,0) "
              f"translate({m.f(-cx)},{m.f(-cy)})")
        body.append(f'<g transform="{tr}" opacity="{m.f(op)}">{drawing}</g>')
    return (f'<svg xmlns="{SVG_NS}" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
            f"<defs>{''.join(doc_defs)}</defs>" + "".join(body) + "</svg>\n")
