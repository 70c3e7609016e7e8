#!/usr/bin/env python3
"""Writes the SVG sources of the bundle's pictures and their manifest.

Every picture is described in one line of INVENTORY below and drawn from the
shared glyphs of glyphs.py (also written to resources/images-src/_parts/ so
they can be looked at on their own). Colours are the day tokens; the renderer
swaps them for their night values (NIGHT) in the themed night copies, so a
colour that must stay the same at night is written as a name ("white",
"black") or a code outside the palette.

Run, then `scripts/images/render-images` to write the PNG and JPEG files.
"""
import json
import math
import re
import os

from glyphs import GLYPHS

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SRC = os.path.join(ROOT, "resources", "images-src")
MANIFEST = os.path.join(ROOT, "resources", "images", "manifest.json")
USES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "uses.json")

INK, MUTED, ACCENT, STORE = "#3c3c3c", "#a0a0a0", "#00b7f1", "#ff5800"
STORE_PRESSED = "#d94b00"
WARM, DANGER, SURFACE, LINE, GROUND = "#f7943d", "#ff3b30", "#ffffff", "#e1e1e1", "#eef0f2"
PRESSED = "#ececec"
TEAL = "#17a398"
NIGHT = {INK: "#c8c8c8", MUTED: "#6e6e6e", SURFACE: "#2a2a2a", LINE: "#3a3a3a", GROUND: "#33363a",
         PRESSED: "#333333"}
FONT = "Noto Sans CJK SC"


def fmt(v):
    return ("%.3f" % v).rstrip("0").rstrip(".")


def line_width(w, h):
    return 1.8 if min(w, h) >= 20 else 1.5


def glyph(name, x, y, size, colour, width):
    """The glyph scaled into a size x size square at (x, y), strokes `width` points wide."""
    k = size / 24.0
    sw = fmt(width / k)
    out = ['<g transform="translate(%s %s) scale(%s)">' % (fmt(x), fmt(y), fmt(k))]
    stroke = 'fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % (colour, sw)
    for item in GLYPHS[name]:
        kind = item[0]
        if kind == "s":
            out.append('<path d="%s" %s/>' % (item[1], stroke))
        elif kind == "f":
            out.append('<path d="%s" fill="%s"/>' % (item[1], colour))
        elif kind == "sc":
            out.append('<circle cx="%s" cy="%s" r="%s" %s/>' % (fmt(item[1]), fmt(item[2]), fmt(item[3]), stroke))
        elif kind == "fc":
            out.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (fmt(item[1]), fmt(item[2]), fmt(item[3]), colour))
        elif kind == "sr":
            out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % tuple(
                [fmt(v) for v in item[1:]] + [stroke]))
    out.append("</g>")
    return "".join(out)


def text(x, y, s, size, colour, weight="normal", anchor="middle", extra=""):
    return ('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" fill="%s" text-anchor="%s"%s>%s</text>'
            % (fmt(x), fmt(y), FONT, fmt(size), weight, colour, anchor, extra, s))


def centred_text(w, h, s, size, colour, weight="normal", dy=0.0):
    # The CJK face's ascent and descent are close to 0.88 and 0.12 of the size.
    return text(w / 2, h / 2 + size * 0.36 + dy, s, size, colour, weight)


# --- picture kinds: each returns the SVG body for a w x h picture ---------

def icon(w, h, g, colour, scale=1.0):
    """A line glyph centred in the picture."""
    size = min(w, h) * scale
    return glyph(g, (w - size) / 2, (h - size) / 2, size, colour, line_width(w, h))


def disc(w, h, fill, g, colour, glyph_scale=0.62, opacity=None):
    r = min(w, h) / 2
    op = ' fill-opacity="%s"' % fmt(opacity) if opacity is not None else ""
    body = '<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (fmt(w / 2), fmt(h / 2), fmt(r), fill, op)
    if g:
        size = 2 * r * glyph_scale
        body += glyph(g, (w - size) / 2, (h - size) / 2, size, colour, line_width(w, h) if r * 2 >= 30 else 1.5)
    return body


def dashed_add(w, h, colour):
    inset = 1
    body = ('<rect x="%s" y="%s" width="%s" height="%s" rx="4" fill="none" stroke="%s" stroke-width="1.5" '
            'stroke-dasharray="4 3"/>' % (fmt(inset), fmt(inset), fmt(w - 2 * inset), fmt(h - 2 * inset), colour))
    size = min(w, h) * 0.42
    return body + glyph("plus", (w - size) / 2, (h - size) / 2, size, colour, 1.8)


def placeholder(w, h, g, rounded=0, circle=False):
    if circle:
        body = '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (fmt(w / 2), fmt(h / 2), fmt(min(w, h) / 2), GROUND)
    else:
        body = '<rect width="%s" height="%s" rx="%s" fill="%s"/>' % (fmt(w), fmt(h), fmt(rounded), GROUND)
    size = min(min(w, h) * 0.42, 72)
    return body + glyph(g, (w - size) / 2, (h - size) / 2, size, MUTED, 1.8)


def fill_rect(w, h, colour, r=0, opacity=None, x=0, y=0):
    op = ' fill-opacity="%s"' % fmt(opacity) if opacity is not None else ""
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"%s/>' % (
        fmt(x), fmt(y), fmt(w), fmt(h), fmt(r), colour, op)


def outline_rect(w, h, colour, r=4, fill="none", width=1.0):
    i = width / 2
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (
        fmt(i), fmt(i), fmt(w - 2 * i), fmt(h - 2 * i), fmt(r), fill, colour, fmt(width))


def pill(w, h, s, fill=None, stroke=None, colour="white", size=None, weight="normal"):
    r = h / 2
    body = ""
    if fill:
        body += fill_rect(w, h, fill, r)
    if stroke:
        body += outline_rect(w, h, stroke, r - 0.5)
    if s:
        body += centred_text(w, h, s, size or h * 0.48, colour, weight)
    return body


def card(w, h, position, fill):
    """Grouped-card backgrounds: 1-point border, 4-point outer corners, hairlines between rows."""
    hw = 0.5
    if position == "single":
        return outline_rect(w, h, LINE, 4, fill)
    if position == "top":
        d = "M%s %s V4.5 A4 4 0 0 1 4.5 %s H%s A4 4 0 0 1 %s 4.5 V%s" % (
            fmt(hw), fmt(h), fmt(hw), fmt(w - 4.5), fmt(w - hw), fmt(h))
        return (top_fill(w, h, fill) + '<path d="%s" fill="none" stroke="%s" stroke-width="1"/>' % (d, LINE) +
                fill_rect(w, 1, LINE, 0, None, 0, h - 1))
    if position == "middle":
        return (fill_rect(w, h, fill) + fill_rect(1, h, LINE) + fill_rect(1, h, LINE, 0, None, w - 1) +
                fill_rect(w, 1, LINE, 0, None, 0, h - 1))
    # bottom
    d = "M%s 0 V%s A4 4 0 0 0 4.5 %s H%s A4 4 0 0 0 %s %s V0" % (
        fmt(hw), fmt(h - 4.5), fmt(h - hw), fmt(w - 4.5), fmt(w - hw), fmt(h - 4.5))
    return bottom_fill(w, h, fill) + '<path d="%s" fill="none" stroke="%s" stroke-width="1"/>' % (d, LINE)


def top_fill(w, h, fill):
    return '<path d="M0 %s V4 A4 4 0 0 1 4 0 H%s A4 4 0 0 1 %s 4 V%s Z" fill="%s"/>' % (
        fmt(h), fmt(w - 4), fmt(w), fmt(h), fill)


def bottom_fill(w, h, fill):
    return '<path d="M0 0 V%s A4 4 0 0 0 4 %s H%s A4 4 0 0 0 %s %s V0 Z" fill="%s"/>' % (
        fmt(h - 4), fmt(h), fmt(w - 4), fmt(w), fmt(h - 4), fill)


def left_half(d):
    """The part of a polygon path of straight lines (symmetric about x = 12) left of that axis."""
    points = [tuple(float(v) for v in p.split()) for p in re.findall(r"[-\d.]+ [-\d.]+", d)]
    left = [p for p in points if p[0] <= 12]
    return "M" + "L".join("%s %s" % (fmt(x), fmt(y)) for x, y in left) + "Z"


def stars(nn):
    """D-style rating image: ceil(nn / 10) slots of 12 points, full stars warm, a half for a trailing 5."""
    slots = max(1, math.ceil(nn / 10))
    body = []
    outline = [("s",) + GLYPHS["star"][0][1:]]
    for i in range(slots):
        x = i * 12
        half = nn % 10 == 5 and i == slots - 1
        empty = nn == 0
        k = 12 / 24.0
        g = '<g transform="translate(%s 0) scale(%s)">' % (fmt(x), fmt(k))
        d = outline[0][1]
        if empty:
            g += '<path d="%s" fill="none" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % (d, MUTED)
        elif half:
            # The filled left half as a path of its own: the bundle's SVG renderer has no clip paths.
            g += ('<path d="%s" fill="none" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % (d, WARM) +
                  '<path d="%s" fill="%s"/>' % (left_half(d), WARM))
        else:
            g += '<path d="%s" fill="%s" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % (d, WARM, WARM)
        body.append(g + "</g>")
    return slots * 12, 12, "".join(body)


# Flat store illustrations for the category banners: one colour per position, no words.
BANNER_COLOURS = ["#ff7a45", "#36b3a8", "#5b8def", "#f2a93b", "#e0607e", "#7a6ff0", "#4caf6a", "#e8743b", "#3ca0d8"]
BANNER_GLYPHS = ["bag", "shirt", "cup", "gift", "heart", "box", "cart", "coupon", "star"]


def banner(n, w=360, h=150):
    c = BANNER_COLOURS[n - 1]
    body = fill_rect(w, h, c)
    body += '<circle cx="300" cy="20" r="90" fill="white" fill-opacity="0.12"/>'
    body += '<circle cx="40" cy="150" r="70" fill="white" fill-opacity="0.10"/>'
    body += fill_rect(150, 8, "white", 4, 0.55, 36, 58) + fill_rect(100, 8, "white", 4, 0.35, 36, 76)
    body += fill_rect(64, 22, "white", 11, 0.9, 36, 98)
    body += '<circle cx="268" cy="80" r="46" fill="white" fill-opacity="0.92"/>'
    body += glyph(BANNER_GLYPHS[n - 1], 238, 50, 60, c, 2.4)
    return body


def login_background():
    body = ('<defs><linearGradient id="g" x1="0" y1="0" x2="0.35" y2="1">'
            '<stop offset="0" stop-color="#0b2233"/><stop offset="1" stop-color="#0f4a48"/></linearGradient></defs>'
            '<rect width="414" height="736" fill="url(#g)"/>'
            '<circle cx="360" cy="120" r="150" fill="#1d6f6a" fill-opacity="0.18"/>'
            '<circle cx="40" cy="640" r="190" fill="#1b5b74" fill-opacity="0.18"/>')
    return body


def account_background():
    body = ('<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#5fc8ef"/><stop offset="1" stop-color="#bde9f7"/></linearGradient></defs>'
            '<rect width="375" height="150" fill="url(#s)"/>'
            '<circle cx="310" cy="42" r="16" fill="#fff6d8" fill-opacity="0.9"/>'
            '<path d="M0 112 C60 86 120 92 180 108 C240 124 300 96 375 100 V150 H0 Z" fill="#8fd3b6" fill-opacity="0.8"/>'
            '<path d="M0 130 C80 112 160 120 230 132 C290 142 330 128 375 124 V150 H0 Z" fill="#6cc19e"/>')
    return body


def title_strip(s, w=120, h=24):
    body = fill_rect(w, h, "white") + fill_rect(3, 14, ACCENT, 1.5, None, 0, 5)
    body += text(10, h / 2 + 15 * 0.36, s, 15, "#3c3c3c", "bold", "start")
    return body


def count_down_sep():
    return '<circle cx="4" cy="7" r="1.4" fill="%s"/><circle cx="4" cy="13" r="1.4" fill="%s"/>' % (INK, INK)


def stamp(w, h, s, colour, size):
    r = min(w, h) / 2 - 1.5
    return ('<g transform="rotate(-18 %s %s)">' % (fmt(w / 2), fmt(h / 2)) +
            '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="1.8"/>' % (fmt(w / 2), fmt(h / 2), fmt(r), colour) +
            '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="0.8"/>' % (fmt(w / 2), fmt(h / 2), fmt(r - 3), colour) +
            centred_text(w, h, s, size, colour, "bold") + "</g>")


def coupon_stub(w, h, colour):
    # The price is written across the middle, nearly edge to edge: the
    # perforation and its notches run below it, near the bottom.
    y, r = h - 10, 4
    d = ("M4 0 H%s A4 4 0 0 1 %s 4 V%s A%s %s 0 0 0 %s %s V%s A4 4 0 0 1 %s %s H4 A4 4 0 0 1 0 %s V%s A%s %s 0 0 0 0 %s V4 A4 4 0 0 1 4 0 Z"
         % (fmt(w - 4), fmt(w), fmt(y - r), fmt(r), fmt(r), fmt(w), fmt(y + r), fmt(h - 4), fmt(w - 4), fmt(h), fmt(h - 4),
            fmt(y + r), fmt(r), fmt(r), fmt(y - r)))
    body = '<path d="%s" fill="%s"/>' % (d, colour)
    body += '<path d="M%s %s H%s" stroke="white" stroke-opacity="0.6" stroke-width="1" stroke-dasharray="3 3"/>' % (
        fmt(r + 3), fmt(y), fmt(w - r - 3))
    return body


def bubble_more(w, h):
    d = "M4 5 H19 L22.5 1 L25 5 H26 A4 4 0 0 1 30 9 V26 A4 4 0 0 1 26 30 H4 A4 4 0 0 1 0 26 V9 A4 4 0 0 1 4 5 Z"
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="1" transform="translate(0.5 0) scale(0.97)"/>' % (
        d, SURFACE, LINE)


def floor_manager_bubble(w, h):
    d = "M4 0 H7 A2 2 0 0 1 9 2 V28 A2 2 0 0 1 7 30 H4 A2 2 0 0 1 2 28 V12.5 L0 10 L2 7.5 V2 A2 2 0 0 1 4 0 Z"
    return '<path d="%s" fill="black" fill-opacity="0.8"/>' % d


def selected_block(w, h):
    d = "M0 4 A4 4 0 0 1 4 0 H%s A4 4 0 0 1 %s 4 V44 A4 4 0 0 1 %s 48 H%s L%s 55 L%s 48 H4 A4 4 0 0 1 0 44 Z" % (
        fmt(w - 4), fmt(w), fmt(w - 4), fmt(w / 2 + 7), fmt(w / 2), fmt(w / 2 - 7))
    return '<path d="%s" fill="%s"/>' % (d, STORE)


def price_tag(w, h):
    # Square on the left, where it is stretched; a round right end.
    r = h / 2
    d = "M0 0 H%s A%s %s 0 0 1 %s %s H0 Z" % (fmt(w - r), fmt(r), fmt(r), fmt(w - r), fmt(h))
    return '<path d="%s" fill="%s"/>' % (d, STORE)


def gif_sign(w, h):
    return fill_rect(w, h, "black", 3, 0.55) + centred_text(w, h, "GIF", 8.5, "white", "bold")


def mosaic(w, h, tones, n):
    cell = w / n
    body = []
    for i in range(n):
        for j in range(n):
            body.append(fill_rect(cell, cell, tones[(i * 2 + j * 3 + i * j) % len(tones)], 0, None, i * cell, j * cell))
    return "".join(body)


def captcha_choose(w, h):
    body = mosaic(w, h, ["#d5d8dc", "#c4c8cd", "#e3e5e8", "#b8bdc3"], 3)
    size = 22
    return body + \
        '<circle cx="%s" cy="%s" r="13" fill="black" fill-opacity="0.35"/>' % (fmt(w / 2), fmt(h / 2)) + \
        glyph("plus", (w - size) / 2, (h - size) / 2, size, "white", 2)


def join_button(s, stroke, fill, colour, w=60, h=26):
    body = ""
    if fill:
        body += fill_rect(w, h, fill, 13)
    if stroke:
        body += outline_rect(w, h, stroke, 12.5)
    body += centred_text(w, h, s, 12, colour)
    return body


def chevron(w, h, colour, direction="right"):
    # Chevrons fill their narrow box; the glyph is drawn in its own proportions.
    sw = 1.5
    if direction == "right":
        d = "M%s %s L%s %s L%s %s" % (fmt(sw), fmt(sw), fmt(w - sw), fmt(h / 2), fmt(sw), fmt(h - sw))
    elif direction == "down":
        d = "M%s %s L%s %s L%s %s" % (fmt(sw), fmt(sw), fmt(w / 2), fmt(h - sw), fmt(w - sw), fmt(sw))
    else:
        d = "M%s %s L%s %s L%s %s" % (fmt(w - sw), fmt(sw), fmt(sw), fmt(h / 2), fmt(w - sw), fmt(h - sw))
    return '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>' % (
        d, colour, fmt(sw))


def sort_arrows(w, h, up, down):
    return ('<path d="M4 1 L7.5 5 H0.5 Z" fill="%s"/>' % up + '<path d="M4 11 L7.5 7 H0.5 Z" fill="%s"/>' % down)


def shake(w, h, colour):
    body = '<circle cx="80" cy="80" r="78" fill="%s"/>' % GROUND
    body += '<g transform="rotate(-14 80 80)">' + glyph("device", 32, 32, 96, colour, 4) + "</g>"
    body += ('<path d="M28 60 A40 40 0 0 0 28 100 M18 52 A52 52 0 0 0 18 108 M132 60 A40 40 0 0 1 132 100 '
             'M142 52 A52 52 0 0 1 142 108" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % colour)
    return body


def success_tip(w, h):
    body = '<circle cx="75" cy="56" r="44" fill="%s" fill-opacity="0.12"/>' % STORE
    body += '<circle cx="75" cy="56" r="32" fill="%s"/>' % STORE
    body += glyph("tick", 53, 34, 44, "white", 3.6)
    for x, y, r in ((22, 22, 3), (128, 30, 2.5), (118, 96, 3.5), (30, 92, 2)):
        body += '<circle cx="%d" cy="%d" r="%s" fill="%s"/>' % (x, y, r, WARM)
    return body


def empty_state(w, h, g):
    size = 64
    body = '<ellipse cx="%s" cy="88" rx="40" ry="5" fill="%s"/>' % (fmt(w / 2), GROUND)
    return body + glyph(g, (w - size) / 2, 14, size, MUTED, 2.2)


def coming(w, h):
    body = '<circle cx="40" cy="40" r="40" fill="%s"/>' % GROUND
    body += glyph("clock", 24, 10, 32, MUTED, 1.8)
    return body + text(40, 60, "即将上线", 11, MUTED)


def tip_bg(w, h):
    # The cloud sits left of the about pill, which the tip places at x 70.
    return fill_rect(w, h, "#fff3e8") + fill_rect(w, 1, "#ffd9bf", 0, None, 0, h - 1) + \
        '<circle cx="340" cy="10" r="44" fill="%s" fill-opacity="0.08"/>' % STORE + \
        glyph("cloud", 17, 22, 36, STORE, 1.8)


def segment_bg(w, h):
    # A pale pill across the header's width; the list draws its own divider.
    return fill_rect(w - 24, h, "#f1f3f4", h / 2, None, 12)


def cloudbuy_logo(w, h):
    # White on the list's green header.
    return glyph("cloud", 2, 4, 32, "white", 2.2) + text(40, 28, "一元云购", 22, "white", "bold", "start")


def progress(w, h, colour):
    return fill_rect(w, h, colour, h / 2)


def notice_have(w, h):
    return icon(w, h, "bell", "white") + '<circle cx="18.5" cy="5.5" r="3.5" fill="%s"/>' % DANGER


def add_button(w, h, colour):
    return ('<circle cx="45" cy="45" r="40" fill="%s"/>' % colour +
            glyph("plus", 27, 27, 36, "white", 3))


def video_sign(w, h):
    return ('<circle cx="22" cy="22" r="21" fill="black" fill-opacity="0.5" stroke="white" stroke-width="1.5"/>'
            '<path d="M18 14.5 L30 22 L18 29.5 Z" fill="white"/>')


def share_tile(colour, g):
    return lambda w, h: disc(w, h, colour, g, "white", 0.56)


def coin_tag(w, h):
    return fill_rect(w, h, STORE, h / 2) + centred_text(w, h, "兑换", 11, "white")


def acorn_bg(w, h):
    return fill_rect(w, h, "white", h / 2, 0.22) + outline_rect(w, h, "white", h / 2 - 0.5).replace(
        'stroke="white"', 'stroke="white" stroke-opacity="0.6"')


def tag(w, h, s, colour):
    return outline_rect(w - 2, 14, colour, 3).replace("<rect", '<rect transform="translate(1 5)"') + \
        text(w / 2, 16.2, s, 9, colour)


def used_sign(w, h):
    return stamp(w, h, "已使用", MUTED, 13)


def top_group(w, h, colour):
    return outline_rect(w, h, colour, h / 2 - 0.5)


def dark_disc(g, colour):
    return lambda w, h: disc(w, h, "black", g, colour, 0.6, opacity=0.5)


def ellipsis(w, h, colour):
    return "".join('<circle cx="%s" cy="10" r="1.6" fill="%s"/>' % (fmt(x), colour) for x in (4.5, 10, 15.5))


# --- the inventory --------------------------------------------------------
# (name, lookup, (w, h), body(w, h), what it shows, options)
# options: "ext": extensions the code asks with besides none; "form": "jpg";
# "caps": cap insets for resizable backgrounds.

ITEMS = []


def add(name, lookup, size, body, what, **opts):
    if isinstance(size, (int, float)):
        size = (size, size)
    ITEMS.append(dict(name=name, lookup=lookup, size=size, body=body, what=what, **opts))


def pair(base, lookup, size, draw, what, suffix="_s", accent=ACCENT, plain_colour=INK, **opts):
    """A picture and its pressed/selected variant: the same drawing in the accent."""
    add(base, lookup, size, lambda w, h: draw(w, h, plain_colour), what, **opts)
    add(base + suffix, lookup, size, lambda w, h: draw(w, h, accent), what + ", selected (accent)", **opts)


def g_(g, scale=1.0):
    return lambda w, h, c: icon(w, h, g, c, scale)


T, P, B = "themed", "plain", "both"

# Rating stars.
for nn in range(0, 55, 5):
    sw, sh, sbody = stars(nn)
    add("zt_goods_star_%02d" % nn, T, (sw, sh), (lambda b: lambda w, h: b)(sbody),
        "rating of %s stars: %d slots of 12 points" % (fmt(nn / 10), max(1, math.ceil(nn / 10))), format="zt_goods_star_%02d")

# Sheets, photo pickers, captcha, sharing.
add("zt_action_sheet_title_line", T, (21, 1), lambda w, h: fill_rect(w, h, LINE), "hairline under a sheet title", caps=[0, 10, 0, 10])
pair("zt_phone_album", T, 40, g_("album", 0.8), "photo album")
pair("zt_photo_camera", T, 40, g_("camera", 0.8), "camera")
pair("zt_photo_add", T, 70, lambda w, h, c: dashed_add(w, h, c if c != INK else MUTED), "dashed box with a plus: add a photo")
add("zt_search_bar_delete", T, 18, lambda w, h: disc(w, h, MUTED, "cross", "white", 0.7), "grey disc with a cross: clear the search")
add("zt_captcha_captcha", T, 40, lambda w, h: mosaic(w, h, ["#d5d8dc", "#c4c8cd", "#e3e5e8", "#b8bdc3"], 2), "four-tone grey grid: captcha picture stand-in")
add("zt_captcha_choose", T, 49, captcha_choose, "mosaic with a plus: choose a captcha tile")
add("zt_captcha_delete", T, 20, lambda w, h: disc(w, h, DANGER, "cross", "white", 0.7), "red disc with a cross")
add("zt_captcha_drag", T, 20, lambda w, h: disc(w, h, ACCENT, "arrows_h", "white", 0.72), "accent disc with a two-way arrow")
add("zt_qrcode_share_tip", T, 14, lambda w, h: disc(w, h, WARM, "exclamation", "white", 0.8), "warm disc with an exclamation mark")
add("zt_share_twitter", T, 50, share_tile(ACCENT, "tbubble"), "round tile: a T in a speech bubble")
add("zt_share_sms", T, 50, share_tile("#34c759", "bubble"), "round tile: speech bubble (text message)")
add("zt_share_email", T, 50, share_tile(WARM, "envelope"), "round tile: envelope")
add("zt_share_link", T, 50, share_tile("#7a8794", "link"), "round tile: chain link")
for pos, key in (("single", "common_card_background"), ("top", "common_card_top_background"),
                 ("middle", "common_card_middle_background"), ("bottom", "common_card_bottom_background")):
    add(key, T, 11, (lambda p: lambda w, h: card(w, h, p, SURFACE))(pos), "grouped card background (%s row)" % pos, caps=[5, 5, 5, 5])
    add(key + "_highlighted", T, 11, (lambda p: lambda w, h: card(w, h, p, PRESSED))(pos),
        "grouped card background (%s row), pressed" % pos, caps=[5, 5, 5, 5])
add("common_button_big_red", T, 11, lambda w, h: fill_rect(w, h, DANGER, 4), "red button background", caps=[5, 5, 5, 5])
add("common_button_big_red_highlighted", T, 11, lambda w, h: fill_rect(w, h, "#d9322a", 4), "red button background, pressed", caps=[5, 5, 5, 5])
add("image_add", P, 65, lambda w, h: dashed_add(w, h, MUTED), "dashed box with a plus: add a picture")
add("icon_selected_img_clear", P, 20, lambda w, h: disc(w, h, "#333333", "cross", "white", 0.7), "dark disc with a cross: remove the picture")
add("teacher_work_placeholder", P, 100, lambda w, h: placeholder(w, h, "picture"), "placeholder: picture")
add("morvex_login_bkimg", P, (414, 736), lambda w, h: login_background(), "dark blue-green gradient behind the sign-in")
add("btn_signin", P, (96, 32), lambda w, h: pill(w, h, "SIGN UP 注册", stroke="white", size=12), "white outlined pill: SIGN UP 注册")
add("btn_login", P, (96, 32), lambda w, h: pill(w, h, "LOG IN 登录", stroke="white", size=12), "white outlined pill: LOG IN 登录")
add("btn_go", P, 48, lambda w, h: disc(w, h, "white", "arrow_right", TEAL, 0.5), "white disc with a teal arrow")
add("forget_password", P, (72, 20), lambda w, h: text(w / 2, 14, "忘记密码?", 12, "white") +
    fill_rect(58, 1, "white", 0, 0.8, 7, 18), "underlined 忘记密码?")
add("btn_code", P, (70, 25), lambda w, h: pill(w, h, "获取验证码", fill=TEAL, size=12), "teal pill: 获取验证码")
add("zt_tabbar_bottom", B, (11, 49), lambda w, h: fill_rect(w, h, SURFACE) + fill_rect(w, 0.5, LINE), "tab bar background with a top hairline",
    ext=[".png"], caps=[10, 5, 10, 5])
add("common_icon_arrow", B, (8, 13), lambda w, h: chevron(w, h, MUTED), "grey chevron right", ext=[".png"])

# Topic detail, floors, composer, topic lists.
pair("navigation_homeDetail_more", T, 24, g_("dots"), "three dots: more")
pair("navigation_homeDetail_landlord", T, 24, lambda w, h, c: tag(w, h, "楼主", c), "楼主 tag: only the poster's floors", suffix="_selected")
pair("zt_navigation_manager_hot", T, 18, g_("flame"), "flame: make hot")
add("zt_navigation_manager_sort", T, 18, lambda w, h: icon(w, h, "sort", INK), "up and down arrows: sort")
add("zt_navigation_manager_resort", T, 18, lambda w, h: icon(w, h, "resort", INK), "turning arrows: reverse order")
add("zt_navigation_manager_jump", T, 18, lambda w, h: icon(w, h, "jump", INK), "arrow to a bar: jump to a floor")
add("zt_navigation_manager_report", T, 18, lambda w, h: icon(w, h, "flag", INK), "flag: report")
add("zt_navigation_more", T, 30, bubble_more, "white bubble, notch top right: the more menu", caps=[10, 10, 10, 10])
pair("zt_home_detail_top_group", T, (25, 24), top_group, "round-ended outline: group label", plain_colour=MUTED, caps=[0, 12, 0, 12])
add("cell_dock_line", T, (21, 1), lambda w, h: fill_rect(w, h, LINE), "hairline of a row dock", caps=[0, 10, 0, 10])
add("zt_image_gif_sign", T, (24, 14), gif_sign, "GIF badge")
pair("zt_home_detail_floor_collect", T, 16, g_("star"), "star: collect the floor")
add("zt_home_detail_floor_reply", T, 16, lambda w, h: icon(w, h, "bubble", INK), "speech bubble: reply to the floor")
add("zt_home_detail_floor_award", T, 16, lambda w, h: icon(w, h, "medal", INK), "medal: reward the floor")
add("zt_home_detail_floor_delete", T, 16, lambda w, h: icon(w, h, "trash", INK), "bin: delete the floor")
add("zt_home_detail_floor_manager", T, (9, 30), floor_manager_bubble, "dark bubble behind the floor tools", caps=[10, 4, 10, 4])
add("zt_home_detail_floor_line", T, (1, 16), lambda w, h: fill_rect(w, h, "white", 0, 0.8), "white divider between floor tools")
pair("zt_home_detail_floor_opera", T, 20, ellipsis, "three dots: floor tools", plain_colour=MUTED)
for key, g, what in (("photo", "picture", "picture"), ("camera", "camera", "camera")):
    add("zt_choose_pic_" + key, T, 60, (lambda g: lambda w, h: icon(w, h, g, INK, 0.6))(g), what + " glyph of the photo panel")
    add("zt_choose_pic_%s_s" % key, T, 60, lambda w, h: fill_rect(w, h, GROUND, 12), "rounded ground behind the " + what + " glyph")
add("zt_choose_reward", T, 60, lambda w, h: icon(w, h, "gift", INK, 0.6), "gift glyph of the photo panel: reward")
add("zt_choose_reward_s", T, 60, lambda w, h: fill_rect(w, h, GROUND, 12), "rounded ground behind the gift glyph")
add("zt_topic_goods_link", T, 18, lambda w, h: icon(w, h, "bag_link", STORE), "shopping bag with a link: goods in a topic")
pair("zt_create_topic_footer_photo", T, 40, g_("picture", 0.7), "picture: add photos")
pair("zt_create_topic_footer_camera", T, 40, g_("camera", 0.7), "camera: take a photo")
add("zt_create_topic_group_icon", T, 24, lambda w, h: icon(w, h, "group", MUTED), "people: the chosen group")
add("zt_create_topic_arrow", T, (8, 13), lambda w, h: chevron(w, h, MUTED), "grey chevron right")
add("zt_search_reply_background", T, 11, lambda w, h: outline_rect(w, h, LINE, 4, SURFACE), "rounded field background", caps=[5, 5, 5, 5])
add("zt_topic_cell_bg", T, 21, lambda w, h: outline_rect(w, h, LINE, 4, SURFACE), "topic card background", caps=[10, 10, 10, 10])
add("zt_topic_cell_bg_s", T, 21, lambda w, h: outline_rect(w, h, LINE, 4, PRESSED), "topic card background, pressed", caps=[10, 10, 10, 10])
# Over pictures and over the feed's white caption strip alike.
add("page_control_select", T, 10, lambda w, h: f'<circle cx="5" cy="5" r="3" fill="{ACCENT}" stroke="white" stroke-width="0.5"/>', "blue dot: current page")
add("page_control_unselect", T, 10, lambda w, h: f'<circle cx="5" cy="5" r="3" fill="{MUTED}" fill-opacity="0.6" stroke="white" stroke-width="0.5"/>', "grey dot: other page")
add("zt_group_manager", T, 20, lambda w, h: icon(w, h, "shield", ACCENT), "shield with a tick: group manager")
add("viewcell_background", T, 11, lambda w, h: fill_rect(w, h, SURFACE) + fill_rect(w, 0.5, LINE, 0, None, 0, h - 0.5), "row background with a bottom hairline", caps=[5, 5, 5, 5])
add("viewcell_background_highlighted", T, 11, lambda w, h: fill_rect(w, h, PRESSED) + fill_rect(w, 0.5, LINE, 0, None, 0, h - 0.5), "row background, pressed", caps=[5, 5, 5, 5])
add("iquor_edit", T, 22, lambda w, h: icon(w, h, "pencil", INK), "pencil: edit")
add("store", T, 25, lambda w, h: icon(w, h, "bag", INK), "shopping bag: the store")
pair("navigation_back", T, 22, g_("chevron_left"), "chevron left: back", suffix="_highlighted")
for key, g, what in (("my_collection", "heart", "heart: my collection"), ("coupon", "coupon", "ticket: my coupons"),
                     ("good_report", "document", "page: goods reports"), ("purchase", "receipt", "list: my purchases")):
    pair("zt_store_" + key, T, 40, g_(g, 0.7), what, accent=STORE)
add("zt_pagecontrol_select", T, 10, lambda w, h: '<circle cx="5" cy="5" r="3" fill="%s"/>' % STORE, "store-accent dot: current page")
add("zt_pagecontrol_normal", T, 10, lambda w, h: '<circle cx="5" cy="5" r="3" fill="%s"/>' % LINE, "grey dot: other page")
add("zt_collection_title_sign", T, (3, 13), lambda w, h: fill_rect(w, h, ACCENT, 1.5), "accent bar before a title")
add("zt_collection_title_sign_activity", T, (3, 13), lambda w, h: fill_rect(w, h, STORE, 1.5), "store-accent bar before a title")
add("zt_square_more", T, (6, 10), lambda w, h: chevron(w, h, MUTED), "grey chevron right: more")
add("zt_square_more_activity", T, (6, 10), lambda w, h: chevron(w, h, STORE), "store-accent chevron right: more")
for n, g, what in ((1, "device", "handset"), (2, "cup", "cup"), (3, "house", "house")):
    pair("zt_store_category_icon_n%d" % n, T, 22, g_(g), what + ": store category", accent=STORE, usedAs="StoreCategory")
add("zt_count_down", T, (22, 20), lambda w, h: fill_rect(w, h, INK, 3), "dark box behind count-down digits")
add("zt_count_down_sep", T, (8, 20), lambda w, h: count_down_sep(), "colon between count-down boxes")
pair("zt_activity_help", T, 22, g_("help"), "question mark in a circle", accent=STORE, plain_colour=MUTED)
add("zt_activity_selected", T, (125, 55), selected_block, "store-accent block with a notch at the bottom")
pair("zt_goods_shoppingcart", T, 24, g_("cart"), "cart", accent=STORE)
pair("zt_goods_share", T, 24, g_("share"), "share arrow", accent=STORE)
add("zt_goods_back", T, 30, dark_disc("chevron_left", "white"), "white chevron on a dark disc: back")
add("zt_goods_back_s", T, 30, dark_disc("chevron_left", STORE), "store-accent chevron on a dark disc: back, pressed")
add("zt_goods_info_share", T, 30, dark_disc("share", "white"), "white share arrow on a dark disc")
add("zt_goods_info_share_s", T, 30, dark_disc("share", STORE), "store-accent share arrow on a dark disc, pressed")
pair("zt_goods_list_showcategory", T, (10, 6), lambda w, h, c: chevron(w, h, c, "down"), "chevron down: show categories",
     accent=STORE, plain_colour=MUTED)
add("zt_goods_list_normal", T, (8, 12), lambda w, h: sort_arrows(w, h, MUTED, MUTED), "grey up and down arrows: unsorted")
add("zt_goods_list_desc", T, (8, 12), lambda w, h: sort_arrows(w, h, MUTED, STORE), "down arrow lit: descending")
add("zt_goods_list_asc", T, (8, 12), lambda w, h: sort_arrows(w, h, STORE, MUTED), "up arrow lit: ascending")
add("search_result_faild", T, (120, 100), lambda w, h: empty_state(w, h, "magnifier_cross"), "magnifier with a cross: nothing found")
add("zt_store_nogoods", T, (120, 100), lambda w, h: empty_state(w, h, "box"), "empty box: no goods")
add("zt_store_activity_tip", T, (40, 16), lambda w, h: fill_rect(w, h, STORE, 8), "store-accent pill behind an activity tip")
for n in range(1, 10):
    add("zt_store_category_banner_%02d" % n, T, (360, 150), (lambda n: lambda w, h: banner(n))(n),
        "flat store illustration, colour %d" % n, ext=[".png"], format="zt_store_category_banner_0%d.png", extOnly=True)
add("zt_topic_detail_praise_new", P, 16, lambda w, h: icon(w, h, "thumb", INK), "thumb up: like")
add("zt_topic_detail_praise_s_new", P, 16, lambda w, h: icon(w, h, "thumb", ACCENT), "thumb up: liked")
add("detail_cell_favor", P, 14, lambda w, h: icon(w, h, "heart", MUTED), "heart: favour")
add("detail_cell_favor_highlight", P, 14, lambda w, h: icon(w, h, "heart", ACCENT), "heart: favoured")
add("detail_cell_trash", P, 14, lambda w, h: icon(w, h, "trash", MUTED), "bin: delete")
add("detail_cell_msg_reply", P, 14, lambda w, h: icon(w, h, "bubble", MUTED), "speech bubble: reply")
add("chatBar_more", P, 35, lambda w, h: icon(w, h, "circle_plus", INK, 0.9), "plus in a circle: more input")
add("chatBar_moreSelected", P, 35, lambda w, h: icon(w, h, "circle_plus", ACCENT, 0.9), "plus in a circle, selected")
add("btn_add_new", P, 90, lambda w, h: add_button(w, h, ACCENT), "accent disc with a plus: new topic")
add("btn_add_new_s", P, 90, lambda w, h: add_button(w, h, "#0096c7"), "accent disc with a plus, pressed")
add("zt_topic_placeholder", P, (336, 150), lambda w, h: placeholder(w, h, "picture"), "placeholder: picture")
add("zt_topic_dock_scan_new", P, 12, lambda w, h: icon(w, h, "eye", MUTED), "eye: views")
add("zt_topic_dock_favour_new", P, 12, lambda w, h: icon(w, h, "thumb", MUTED), "thumb up: likes")
add("zt_topic_dock_reply_new", P, 12, lambda w, h: icon(w, h, "bubble", MUTED), "speech bubble: replies")
add("zt_topic_toolbar_praise_new", P, 20, lambda w, h: icon(w, h, "thumb", INK), "thumb up: like")
add("zt_topic_toolbar_praise_s_new", P, 20, lambda w, h: icon(w, h, "thumb", ACCENT), "thumb up: liked")
add("zt_topic_footer_reply_new", P, 20, lambda w, h: icon(w, h, "bubble", INK), "speech bubble: reply")
add("1", P, (162, 135), lambda w, h: placeholder(w, h, "group"), "placeholder: group logo")
add("home_cell_default", P, (100, 75), lambda w, h: placeholder(w, h, "picture"), "placeholder: picture", ext=[".png"], extOnly=True)
add("column_group_headImg", P, 60, lambda w, h: placeholder(w, h, "group", 8), "placeholder: group head picture")
add("icon_join_group", P, (60, 26), lambda w, h: join_button("+ 加入", ACCENT, None, ACCENT), "outlined pill: + 加入")
add("icon_join_group_selected", P, (60, 26), lambda w, h: join_button("+ 加入", None, ACCENT, "white"), "filled pill: + 加入, pressed")
add("icon_exit_group", P, (60, 26), lambda w, h: join_button("退出", MUTED, None, MUTED), "grey outlined pill: 退出")
add("icon_exit_group_selected", P, (60, 26), lambda w, h: join_button("退出", None, MUTED, "white"), "grey filled pill: 退出, pressed")
add("zt_store_banner_placeholder", P, (360, 190), lambda w, h: placeholder(w, h, "bag"), "placeholder: store banner")
add("tag_header_beauty_girl", P, 45, lambda w, h: placeholder(w, h, "document", circle=True), "round report glyph")
add("zt_activity_placeholder", P, (336, 80), lambda w, h: placeholder(w, h, "picture"), "placeholder: activity picture")

# Goods, cart, orders, addresses, coupons.
# Filled: the buttons write their white title over the pill.
add("zt_goods_gotobuy", T, (70, 26), lambda w, h: pill(w, h, None, fill=STORE), "store-accent pill under a white title: go and buy")
add("zt_goods_gotobuy_s", T, (70, 26), lambda w, h: pill(w, h, None, fill=STORE_PRESSED), "darker store-accent pill, pressed")
pair("zt_message_delete", T, 16, g_("trash"), "bin: delete", accent=DANGER, plain_colour=MUTED, ext=[".png"])
add("删除", T, 16, lambda w, h: '<circle cx="8" cy="8" r="7.25" fill="none" stroke="%s" stroke-width="1.5"/>' % MUTED
    + icon(w, h, "trash", MUTED, 0.62), "bin in a circle: delete a message")
add("全部删除", P, 20, lambda w, h: icon(w, h, "trash", INK), "bin with two lines: delete every message")
add("zt_goods_choose_unfavor", T, 20, lambda w, h: icon(w, h, "circle", MUTED), "empty circle: not chosen")
add("zt_goods_choose_unfavor_s", T, 20, lambda w, h: disc(w, h, STORE, "tick", "white", 0.62).replace(
    'r="10"', 'r="9.25"'), "store-accent disc with a tick: chosen")
add("zt_store_shake_icon", T, 160, lambda w, h: shake(w, h, STORE), "phone shaking")
add("zt_user_arrow", T, (7, 12), lambda w, h: chevron(w, h, MUTED), "grey chevron right")
add("zt_coupon_sign", T, 16, lambda w, h: fill_rect(w, h, STORE, 3) + centred_text(w, h, "券", 11, "white"), "券 badge")
add("zt_address_selected", T, (18, 14), lambda w, h: '<path d="M2 7.5 L7 12 L16 2" fill="none" stroke="%s" stroke-width="1.8" '
    'stroke-linecap="round" stroke-linejoin="round"/>' % STORE, "tick: chosen address")
add("zt_address_position", T, (16, 20), lambda w, h: glyph("pin", -2, 0, 20, STORE, 1.5), "map pin")
# Shown on the exchange's orange block only: white reads on it, day and night.
add("acorn", T, (12, 14), lambda w, h: glyph("acorn", -1, 0, 14, "white", 1.5), "white acorn: points, on orange")
add("zt_style_close", P, 20, lambda w, h: icon(w, h, "cross", MUTED), "grey cross: close")
add("zt_goods_number_reduce", P, 12, lambda w, h: icon(w, h, "minus", INK), "minus: one fewer")
add("zt_goods_number_add", P, 12, lambda w, h: icon(w, h, "plus", INK), "plus: one more")
add("zt_goods_footer_service", P, 22, lambda w, h: icon(w, h, "headset", INK), "headset: customer service")
add("zt_goods_info_collection", P, 22, lambda w, h: icon(w, h, "heart", INK), "heart: collect")
add("zt_goods_info_collection_s", P, 22, lambda w, h: icon(w, h, "heart", STORE), "heart: collected")
add("goods_placeholder", P, 200, lambda w, h: placeholder(w, h, "bag"), "placeholder: goods")
add("zt_store_more_icon", P, (6, 10), lambda w, h: chevron(w, h, MUTED), "grey chevron right: more")
add("navigation_line", P, (41, 2), lambda w, h: fill_rect(w, h, STORE, 1), "store-accent bar under the chosen tab")
add("navigation_line_bg", P, (41, 2), lambda w, h: fill_rect(w, h, LINE, 1), "grey bar under a tab")
add("zt_goods_star", P, 24, lambda w, h: icon(w, h, "star", INK), "star: collect")
add("zt_goods_star_s", P, 24, lambda w, h: icon(w, h, "star", STORE), "star: collected")
add("zt_order_submit_successTip", P, (150, 120), success_tip, "store-accent disc with a tick: order placed")
add("zt_goods_order_icon", P, 16, lambda w, h: icon(w, h, "receipt", MUTED), "order list")
add("zt_address_edit", P, 16, lambda w, h: icon(w, h, "pencil", MUTED), "pencil: edit the address")
add("zt_address_delete", P, 16, lambda w, h: icon(w, h, "trash", MUTED), "bin: delete the address")
add("btn_arrow_right", P, (7, 12), lambda w, h: chevron(w, h, MUTED), "grey chevron right")
add("zt_coupon_available", P, (100, 80), lambda w, h: coupon_stub(w, h, STORE), "store-accent coupon stub with notches")
add("zt_coupon_unavailable", P, (100, 80), lambda w, h: coupon_stub(w, h, "#c0c0c0"), "grey coupon stub with notches")
add("zt_coupon_select_sign", P, 30, lambda w, h: disc(w, h, STORE, "tick", "white", 0.6), "store-accent disc with a tick: chosen coupon")
add("zt_coupon_used_sign", P, 60, used_sign, "round stamp: 已使用")
pair("zt_coupon_exchange", P, 24, g_("exchange"), "two arrows: exchange a coupon", accent=STORE)
pair("zt_coupon_get", P, 24, g_("coupon"), "ticket: get a coupon", accent=STORE)
# The exchange footer's title is in the store accent: a light face with an accent outline.
add("zt_coupon_exchange_btn", P, (3, 44), lambda w, h: fill_rect(w, h, "white") + outline_rect(w, h, STORE, r=0),
    "white button background outlined in the store accent", caps=[10, 1, 33, 1])
add("zt_coupon_exchange_btn_s", P, (3, 44), lambda w, h: fill_rect(w, h, "#ffe8dc") + outline_rect(w, h, STORE, r=0),
    "pale store-accent button background outlined in the accent, pressed", caps=[10, 1, 33, 1])
add("store_cell_accessory", P, (7, 12), lambda w, h: chevron(w, h, MUTED), "grey chevron right")
pair("zt_goods_addpurchased_cancel", P, 22, g_("circle_cross"), "cross in a circle: cancel", accent=STORE, plain_colour=MUTED)
pair("zt_goods_addpurchased_complete", P, 22, g_("circle_tick"), "tick in a circle: done", accent=STORE, plain_colour=MUTED)

# Cloud-buy, user centre, partner home.
# As wide as the widest screen: the tip spans the screen and shows the picture at its own size.
add("zt_cloudbuy_tip_bg", T, (414, 80), tip_bg, "soft warm panel behind the cloud-buy tip", ext=[".png"])
add("zt_cloudbuy_winner_sign", T, 50, lambda w, h: stamp(w, h, "中奖", DANGER, 14), "round stamp: 中奖", ext=[".png"], extOnly=True)
add("zt_cloudbuy_help", T, 22, lambda w, h: icon(w, h, "help", "white"), "white question mark in a circle", ext=[".png"], extOnly=True)
add("zt_cloudbuy_help_s", T, 22, lambda w, h: icon(w, h, "help", STORE), "question mark in a circle, pressed", ext=[".png"], extOnly=True)
add("zt_cloudbuy_segmentbg", T, (375, 25), segment_bg, "pale pill behind the two tabs", ext=[".png"], extOnly=True)
add("zt_cloudbuy_tipbg", T, (60, 20), lambda w, h: fill_rect(w, h, STORE, 10), "store-accent pill", caps=[0, 10, 0, 10])
add("zt_tabbar_bg", T, (11, 49), lambda w, h: fill_rect(w, h, SURFACE) + fill_rect(w, 0.5, LINE), "tab bar background with a top hairline",
    ext=[".png"], extOnly=True, caps=[10, 5, 10, 5])
add("zt_user_acorn_bg", T, (80, 24), acorn_bg, "translucent white pill behind the points")
add("zt_coin_exchange_sign", T, (40, 18), coin_tag, "store-accent pill: 兑换")
pair("zt_user_edit_userinfo", T, 24, g_("pencil"), "pencil: edit my profile")
add("zt_progress_bg", T, (175, 14), lambda w, h: progress(w, h, LINE), "grey progress track")
add("zt_progress_normal", T, (140, 5), lambda w, h: progress(w, h, LINE), "grey progress track")
add("zt_progress_select", T, (140, 5), lambda w, h: progress(w, h, STORE), "store-accent progress fill")
add("zt_cloudbuy_price_bg", P, (30, 20), price_tag, "store-accent price tag, round on the right", ext=[".png"], extOnly=True)
add("zt_cloudbuy_logo", P, (160, 40), cloudbuy_logo, "white cloud and 一元云购", ext=[".png"], extOnly=True)
add("zt_cloudbuy_tip_close", P, 60, lambda w, h: '<circle cx="30" cy="30" r="17" fill="none" stroke="%s" stroke-width="1.8"/>' % MUTED +
    glyph("cross", 20, 20, 20, MUTED, 1.8), "muted cross in a ring: close the tip (on its pale panel)")
add("zt_cloudbuy_tip_about", P, (100, 40), lambda w, h: pill(w, h, "了解云购", fill=STORE, size=15), "store-accent pill: 了解云购")
add("zt_cloudbuy_tip_home", P, (60, 20), lambda w, h: pill(w, h, "首页", stroke=STORE, colour=STORE, size=11), "outlined pill: 首页")
add("navigationbar_compose", P, 22, lambda w, h: icon(w, h, "compose", INK), "pen on a page: write")
add("navigationbar_compose_highlighted", P, 22, lambda w, h: icon(w, h, "compose", ACCENT), "pen on a page, pressed")
add("account_center_bg", P, (375, 150), lambda w, h: account_background(), "soft landscape: sky, sun and green hills",
    ext=[".jpg"], form="jpg")
add("iquor_close_new", P, 24, lambda w, h: icon(w, h, "cross", MUTED), "grey cross: close")
add("iquor_exchange", P, 16, lambda w, h: icon(w, h, "exchange", STORE), "two arrows: exchange points")
add("iquor_logo", P, 30, lambda w, h: disc(w, h, WARM, "acorn", "white", 0.62), "warm disc with an acorn: points")
add("iquor_level", P, 20, lambda w, h: icon(w, h, "shield", WARM), "shield with a tick: level")
add("iquor_unit", P, 20, lambda w, h: icon(w, h, "coin", WARM), "coin: points unit")
for key, g, what in (("usercenter", "person", "person: my page"), ("gift", "gift", "gift: exchange gifts"),
                     ("forum", "bubble", "speech bubble: forum"), ("help", "help", "question mark: help"),
                     ("active", "star", "star: activities"), ("sign", "calendar", "calendar with a tick: sign in daily")):
    pair("iquor_" + key, P, 44, g_(g, 0.62), what, format="iquor_%@")
add("default_user_head", P, 70, lambda w, h: placeholder(w, h, "person", circle=True), "placeholder: member head")
add("btn_notice", P, 24, lambda w, h: icon(w, h, "bell", "white"), "white bell, on the partners' dark bar: notices")
add("btn_notice_have-1", P, 24, notice_have, "white bell with a red dot, on the dark bar: new notices")
add("default_game_icon", P, 60, lambda w, h: placeholder(w, h, "gamepad", 12), "placeholder: game")
add("morvex_plus", P, 24, lambda w, h: icon(w, h, "circle_plus", "white"), "white plus in a circle, shown on dark glass: add")
add("morvex_coming", P, 80, coming, "clock and 即将上线: coming soon")
add("home_default", P, (345, 150), lambda w, h: placeholder(w, h, "picture"), "placeholder: picture", ext=[".jpg"], extOnly=True, form="jpg")
for key, s in (("bbs", "社区"), ("concept", "商城"), ("feed", "资讯")):
    add("home_%s_title" % key, P, (120, 24), (lambda s: lambda w, h: title_strip(s))(s), "section title: " + s,
        ext=[".jpg"], extOnly=True, form="jpg")
add("btn_cancle", P, (70, 25), lambda w, h: pill(w, h, "取消", stroke=MUTED, colour=MUTED, size=12), "grey outlined pill: 取消")
add("btn_modify", P, (70, 25), lambda w, h: pill(w, h, "修改", fill=ACCENT, size=12), "accent pill: 修改")
add("videosign", P, 44, video_sign, "play triangle on a dark disc")

# Asked for by a format with a number that has no picture on purpose: the banner stays empty.
EXPECTED_MISSING = ["zt_store_category_banner_010.png"]


def document(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n%s\n</svg>\n'
            % (fmt(w), fmt(h), fmt(w), fmt(h), body))


def main():
    os.makedirs(os.path.join(SRC, "_parts"), exist_ok=True)
    for name in GLYPHS:
        with open(os.path.join(SRC, "_parts", name + ".svg"), "w", encoding="utf-8") as f:
            f.write(document(24, 24, glyph(name, 0, 0, 24, INK, 1.8)))
    uses = {}
    if os.path.exists(USES):
        with open(USES, encoding="utf-8") as f:
            uses = json.load(f)
    seen = set()
    entries = []
    for item in ITEMS:
        name = item["name"]
        assert name not in seen, name
        seen.add(name)
        w, h = item["size"]
        with open(os.path.join(SRC, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(document(w, h, item["body"](w, h)))
        entry = {"name": name, "lookup": item["lookup"], "size": [w, h], "form": item.get("form", "png")}
        exts = item.get("ext", [])
        entry["asked"] = ([] if item.get("extOnly") else [name]) + [name + e for e in exts]
        if "caps" in item:
            entry["caps"] = item["caps"]  # top, left, bottom, right
        if "format" in item:
            entry["format"] = item["format"]
        entry["usedBy"] = uses.get(name) or uses.get(item.get("usedAs", item.get("format", "")), [])
        entry["shows"] = item["what"]
        entries.append(entry)
    manifest = {
        "about": "Every bundle picture drawn from resources/images-src; written by scripts/images/make_svg_sources.py, "
                 "rendered by scripts/images/render-images. Sizes in points; files at 2x.",
        "scale": 2,
        "jpegQuality": 0.9,
        "night": NIGHT,
        "expectedMissing": EXPECTED_MISSING,
        "images": entries,
    }
    with open(MANIFEST, "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("%d pictures, %d glyphs" % (len(entries), len(GLYPHS)))


if __name__ == "__main__":
    main()
