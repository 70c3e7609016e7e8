#!/usr/bin/env python3
"""Draws the bundle pictures that must be PNG files (their names carry ".png"),
and the sandbox's pictures of goods styles.

Plain Python: shapes are filled on a 4x supersampled grid and averaged, so the
edges are smooth. Run from anywhere; writes into resources/images/,
sandbox/data/images/store/ and sandbox/data/images/news/ (only the last with
the argument "news").
"""
import math
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "resources", "images")
STORE = os.path.join(ROOT, "sandbox", "data", "images", "store")
NEWS = os.path.join(ROOT, "sandbox", "data", "images", "news")
SS = 4  # samples per pixel side


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def fill(self, inside, colour):
        """inside(x, y) in pixel coordinates; colour (r, g, b, a 0..255)."""
        r, g, b, a = colour
        for py in range(self.h):
            for px in range(self.w):
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS):
                            hits += 1
                if not hits:
                    continue
                cov = hits / (SS * SS) * a / 255
                dr, dg, db, da = self.px[py][px]
                da /= 255
                oa = cov + da * (1 - cov)
                if oa == 0:
                    continue
                mix = lambda s, d: (s * cov + d * da * (1 - cov)) / oa
                self.px[py][px] = (round(mix(r, dr)), round(mix(g, dg)), round(mix(b, db)), round(oa * 255))

    def png(self, path):
        raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in self.px)
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        data = b"\x89PNG\r\n\x1a\n"
        data += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        data += chunk(b"IDAT", zlib.compress(raw, 9))
        data += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(data)


def rounded_rect(x, y, w, h, r):
    def inside(px, py):
        if not (x <= px <= x + w and y <= py <= y + h):
            return False
        cx = min(max(px, x + r), x + w - r)
        cy = min(max(py, y + r), y + h - r)
        return (px - cx) ** 2 + (py - cy) ** 2 <= r * r
    return inside


def ring_rect(x, y, w, h, r, t):
    outer, inner = rounded_rect(x, y, w, h, r), rounded_rect(x + t, y + t, w - 2 * t, h - 2 * t, max(0, r - t))
    return lambda px, py: outer(px, py) and not inner(px, py)


def ellipse(cx, cy, rx, ry):
    return lambda px, py: ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1


def segment(x1, y1, x2, y2, t):
    def inside(px, py):
        dx, dy = x2 - x1, y2 - y1
        k = max(0, min(1, ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - (x1 + k * dx), py - (y1 + k * dy)) <= t / 2
    return inside


def empty_list(scale):
    """The empty-list picture: an open tray with a blank sheet, 170 x 90 points."""
    s = scale
    c = Canvas(170 * s, 90 * s)
    grey = (200, 200, 200, 255)
    light = (232, 232, 232, 255)
    c.fill(ellipse(85 * s, 82 * s, 52 * s, 5 * s), (236, 236, 236, 255))
    c.fill(rounded_rect(62 * s, 8 * s, 46 * s, 52 * s, 4 * s), (255, 255, 255, 255))
    c.fill(ring_rect(62 * s, 8 * s, 46 * s, 52 * s, 4 * s, 2 * s), grey)
    for i, w in enumerate((28, 22, 26)):
        y = (22 + 10 * i) * s
        c.fill(segment(71 * s, y, (71 + w) * s, y, 3 * s), light)
    # The tray in front of the sheet.
    c.fill(rounded_rect(44 * s, 46 * s, 82 * s, 30 * s, 5 * s), (246, 246, 246, 255))
    c.fill(ring_rect(44 * s, 46 * s, 82 * s, 30 * s, 5 * s, 2 * s), grey)
    c.fill(segment(44 * s, 47 * s, 70 * s, 47 * s, 2 * s), grey)
    c.fill(segment(100 * s, 47 * s, 126 * s, 47 * s, 2 * s), grey)
    c.fill(segment(70 * s, 47 * s, 74 * s, 56 * s, 2 * s), grey)
    c.fill(segment(96 * s, 56 * s, 100 * s, 47 * s, 2 * s), grey)
    c.fill(segment(74 * s, 56 * s, 96 * s, 56 * s, 2 * s), grey)
    return c


def ring(cx, cy, rx, ry, t):
    outer, inner = ellipse(cx, cy, rx, ry), ellipse(cx, cy, rx - t, ry - t)
    return lambda px, py: outer(px, py) and not inner(px, py)


def above(shape, y):
    return lambda px, py: py <= y and shape(px, py)


def tab_icon(kind, colour, scale):
    """A tab bar icon of 25 x 25 points, drawn in lines 1.8 points wide."""
    s, t = scale, 1.8 * scale
    c = Canvas(25 * s, 25 * s)
    if kind == "home":
        c.fill(segment(3.5 * s, 12 * s, 12.5 * s, 4 * s, t), colour)
        c.fill(segment(12.5 * s, 4 * s, 21.5 * s, 12 * s, t), colour)
        c.fill(ring_rect(6.5 * s, 10.5 * s, 12 * s, 11 * s, 1.5 * s, t), colour)
        c.fill(rounded_rect(10.8 * s, 15 * s, 3.4 * s, 6.5 * s, 0.6 * s), colour)
    elif kind == "community":
        c.fill(ring(9.5 * s, 8.5 * s, 3.8 * s, 3.8 * s, t), colour)
        c.fill(above(ring(9.5 * s, 21.5 * s, 7 * s, 6.5 * s, t), 21.5 * s), colour)
        c.fill(segment(2.5 * s, 21.5 * s, 16.5 * s, 21.5 * s, t), colour)
        c.fill(ring(17 * s, 7.5 * s, 3 * s, 3 * s, t), colour)
        back = above(ring(17.5 * s, 18.5 * s, 5 * s, 5 * s, t), 18.5 * s)
        c.fill(lambda px, py: px >= 15.5 * s and back(px, py), colour)
    elif kind == "store":
        c.fill(ring_rect(4.5 * s, 9 * s, 16 * s, 13 * s, 2 * s, t), colour)
        c.fill(above(ring(12.5 * s, 9.5 * s, 4.2 * s, 5 * s, t), 9.5 * s), colour)
        c.fill(ellipse(9.5 * s, 13 * s, 1 * s, 1 * s), colour)
        c.fill(ellipse(15.5 * s, 13 * s, 1 * s, 1 * s), colour)
    return c


def earphones(body, accent):
    """A pair of in-ear buds in their open case on a light card, 160 x 160 pixels."""
    c = Canvas(160, 160)
    c.fill(rounded_rect(0, 0, 160, 160, 12), (242, 240, 236, 255))
    c.fill(ellipse(80, 132, 56, 8), (222, 219, 213, 255))
    # The case: a rounded box with its lid line.
    c.fill(rounded_rect(36, 82, 88, 48, 22), body)
    c.fill(segment(40, 98, 120, 98, 2), accent)
    c.fill(ellipse(80, 114, 4, 4), accent)
    # Two buds: a round head with a stem, mirrored.
    for cx, lean in ((60, -1), (100, 1)):
        c.fill(ellipse(cx, 46, 15, 15), body)
        c.fill(ellipse(cx + 6 * lean, 42, 6, 6), accent)
        c.fill(segment(cx - 4 * lean, 56, cx - 8 * lean, 82, 9), body)
    return c


BUD = (46, 46, 50, 255)
BUD_ACCENT = (110, 110, 118, 255)
BAMBOO = (111, 158, 92, 255)


def earphone_front():
    """The pair of buds face on, on a light card, 160 x 160 pixels."""
    c = Canvas(160, 160)
    c.fill(rounded_rect(0, 0, 160, 160, 12), (236, 242, 232, 255))
    c.fill(ellipse(80, 136, 60, 7), (214, 222, 208, 255))
    for cx in (44, 116):
        c.fill(ellipse(cx, 72, 22, 22), BUD)
        c.fill(ellipse(cx, 72, 10, 10), BUD_ACCENT)
        c.fill(segment(cx, 90, cx, 128, 12), BUD)
        c.fill(segment(cx, 120, cx, 126, 12), BAMBOO)
    return c


def earphone_side():
    """One bud in profile, stem slanting down, 160 x 160 pixels."""
    c = Canvas(160, 160)
    c.fill(rounded_rect(0, 0, 160, 160, 12), (240, 236, 228, 255))
    c.fill(ellipse(80, 138, 50, 6), (220, 214, 204, 255))
    c.fill(ellipse(70, 52, 30, 24), BUD)
    c.fill(ellipse(46, 52, 10, 12), BUD_ACCENT)
    c.fill(segment(84, 64, 108, 128, 16), BUD)
    c.fill(segment(104, 118, 108, 128, 16), BAMBOO)
    return c


def earphone_case():
    """The closed charging case with its light, 160 x 160 pixels."""
    c = Canvas(160, 160)
    c.fill(rounded_rect(0, 0, 160, 160, 12), (232, 238, 242, 255))
    c.fill(ellipse(80, 128, 58, 8), (210, 218, 224, 255))
    c.fill(rounded_rect(28, 48, 104, 76, 34), BUD)
    c.fill(segment(32, 74, 128, 74, 2), BUD_ACCENT)
    c.fill(ellipse(80, 96, 5, 5), BAMBOO)
    return c


def soft_poster(width, height, background, light, soft, shapes):
    """A poster of one colour with soft shapes in a lighter one and its goods
    drawn over them."""
    c = Canvas(width, height)
    c.fill(lambda x, y: True, background)
    for shape in soft:
        c.fill(shape, light)
    for shape, colour in shapes:
        c.fill(shape, colour)
    return c


def category_poster(background, light, shapes):
    """A category's banner poster, 720 x 160 pixels: its colour with soft
    circles at the left and its goods drawn at the right."""
    soft = [ellipse(96, 30, 84, 84), ellipse(250, 168, 110, 60), segment(40, 132, 330, 132, 3),
            ellipse(660, 80, 180, 180)]
    return soft_poster(720, 160, background, light, soft, shapes)


POSTERS = {
    # A phone on its quick-charge cable.
    "banner_n1.png": ((52, 96, 168, 255), (88, 128, 196, 255), [
        (rounded_rect(446, 20, 76, 124, 12), (34, 36, 44, 255)),
        (rounded_rect(453, 32, 62, 98, 4), (170, 214, 250, 255)),
        (segment(522, 126, 600, 126, 7), (245, 245, 245, 255)),
        (segment(600, 126, 640, 70, 7), (245, 245, 245, 255)),
        (rounded_rect(626, 38, 28, 36, 5), (245, 245, 245, 255)),
    ]),
    # A tea bowl on its saucer, steaming.
    "banner_n2.png": ((96, 140, 84, 255), (128, 170, 112, 255), [
        (ellipse(540, 140, 100, 12), (236, 226, 204, 255)),
        (lambda px, py: py >= 96 and ellipse(540, 96, 64, 44)(px, py), (250, 246, 236, 255)),
        (ellipse(540, 96, 64, 10), (172, 196, 110, 255)),
        (segment(522, 70, 530, 30, 4), (236, 242, 232, 255)),
        (segment(556, 70, 548, 26, 4), (236, 242, 232, 255)),
    ]),
    # A pillow with its seam.
    "banner_n3.png": ((200, 132, 92, 255), (220, 164, 128, 255), [
        (ellipse(560, 140, 130, 10), (170, 108, 74, 255)),
        (rounded_rect(440, 34, 240, 96, 44), (252, 248, 242, 255)),
        (ring_rect(452, 46, 216, 72, 34, 2), (226, 214, 200, 255)),
    ]),
}


def home_banner(background, light, shapes):
    """A banner of the store home's carousel, 720 x 380 pixels: its colour
    with soft circles and its goods drawn large at the right."""
    soft = [ellipse(120, 60, 170, 170), ellipse(300, 400, 220, 120), segment(60, 300, 330, 300, 6),
            segment(60, 250, 260, 250, 6)]
    return soft_poster(720, 380, background, light, soft, shapes)


HOME_BANNERS = {
    # The true wireless earphones beside their case.
    "home_banner_b1.png": ((44, 62, 80, 255), (64, 86, 108, 255), [
        (rounded_rect(430, 150, 200, 130, 60), (250, 250, 250, 255)),
        (segment(440, 215, 620, 215, 3), (210, 214, 220, 255)),
        (ellipse(470, 110, 34, 34), (250, 250, 250, 255)),
        (segment(470, 130, 470, 210, 14), (250, 250, 250, 255)),
        (ellipse(600, 110, 34, 34), (250, 250, 250, 255)),
        (segment(600, 130, 600, 210, 14), (250, 250, 250, 255)),
        (ellipse(470, 110, 14, 14), (120, 130, 140, 255)),
        (ellipse(600, 110, 14, 14), (120, 130, 140, 255)),
    ]),
    # A tea bowl with its leaves.
    "home_banner_b2.png": ((96, 140, 84, 255), (128, 170, 112, 255), [
        (ellipse(530, 320, 170, 22), (236, 226, 204, 255)),
        (lambda px, py: py >= 200 and ellipse(530, 200, 130, 110)(px, py), (250, 246, 236, 255)),
        (ellipse(530, 200, 130, 24), (172, 196, 110, 255)),
        (ellipse(650, 100, 40, 16), (170, 206, 120, 255)),
        (ellipse(600, 70, 30, 12), (150, 190, 100, 255)),
        (segment(490, 160, 505, 80, 6), (236, 242, 232, 255)),
        (segment(560, 160, 548, 70, 6), (236, 242, 232, 255)),
    ]),
    # Two screen films over a phone, from an outside shop.
    "home_banner_b3.png": ((210, 96, 60, 255), (228, 128, 92, 255), [
        (rounded_rect(470, 40, 150, 300, 22), (34, 36, 44, 255)),
        (rounded_rect(484, 64, 122, 250, 6), (170, 214, 250, 255)),
        (rounded_rect(430, 90, 130, 250, 10), (255, 255, 255, 120)),
        (rounded_rect(560, 120, 130, 230, 10), (255, 255, 255, 90)),
    ]),
}


def news_picture(background, light, shapes):
    """An article's picture, 480 x 240 pixels: its colour with soft circles
    and its subject drawn at the middle."""
    soft = [ellipse(60, 40, 110, 110), ellipse(420, 250, 150, 80), segment(30, 200, 200, 200, 4)]
    return soft_poster(480, 240, background, light, soft, shapes)


NEWS_PICTURES = {
    # A game controller.
    "news_1.png": ((70, 86, 150, 255), (98, 114, 176, 255), [
        (rounded_rect(170, 80, 140, 80, 36), (245, 245, 250, 255)),
        (segment(200, 120, 228, 120, 6), (70, 86, 150, 255)),
        (segment(214, 106, 214, 134, 6), (70, 86, 150, 255)),
        (ellipse(268, 112, 7, 7), (230, 80, 80, 255)),
        (ellipse(284, 128, 7, 7), (80, 170, 110, 255)),
    ]),
    # A gift box with its ribbon.
    "news_2.png": ((196, 72, 72, 255), (214, 104, 100, 255), [
        (rounded_rect(190, 96, 100, 84, 6), (252, 240, 226, 255)),
        (rounded_rect(182, 82, 116, 22, 5), (252, 240, 226, 255)),
        (segment(240, 82, 240, 180, 10), (240, 196, 70, 255)),
        (ellipse(226, 72, 14, 9), (240, 196, 70, 255)),
        (ellipse(254, 72, 14, 9), (240, 196, 70, 255)),
    ]),
    # A trophy.
    "news_3.png": ((44, 120, 120, 255), (70, 146, 144, 255), [
        (lambda px, py: py <= 120 and ellipse(240, 80, 46, 50)(px, py), (244, 204, 80, 255)),
        (segment(240, 128, 240, 160, 10), (244, 204, 80, 255)),
        (rounded_rect(208, 160, 64, 16, 4), (244, 204, 80, 255)),
        (ring(192, 96, 16, 18, 5), (244, 204, 80, 255)),
        (ring(288, 96, 16, 18, 5), (244, 204, 80, 255)),
    ]),
    # A calendar page.
    "news_4.png": ((92, 96, 112, 255), (116, 120, 138, 255), [
        (rounded_rect(186, 66, 108, 116, 10), (250, 250, 252, 255)),
        (rounded_rect(186, 66, 108, 28, 10), (230, 90, 80, 255)),
        (segment(214, 120, 266, 120, 5), (150, 156, 170, 255)),
        (segment(214, 144, 250, 144, 5), (150, 156, 170, 255)),
    ]),
}


def draw_news():
    os.makedirs(NEWS, exist_ok=True)
    for name, (background, light, shapes) in NEWS_PICTURES.items():
        news_picture(background, light, shapes).png(os.path.join(NEWS, name))


TAB_GREY = (146, 146, 146, 255)
TAB_BLUE = (0, 183, 241, 255)

if __name__ == "__main__":
    if sys.argv[1:] == ["news"]:
        draw_news()
        sys.exit(0)
    empty_list(2).png(os.path.join(OUT, "content@2x.png"))
    for kind in ("home", "community", "store"):
        tab_icon(kind, TAB_GREY, 2).png(os.path.join(OUT, kind + "@2x.png"))
        tab_icon(kind, TAB_BLUE, 2).png(os.path.join(OUT, kind + "_pressed@2x.png"))
    earphones((46, 46, 50, 255), (110, 110, 118, 255)).png(os.path.join(STORE, "earphone_black.png"))
    earphones((252, 252, 252, 255), (196, 196, 200, 255)).png(os.path.join(STORE, "earphone_white.png"))
    earphone_front().png(os.path.join(STORE, "earphone_front.png"))
    earphone_side().png(os.path.join(STORE, "earphone_side.png"))
    earphone_case().png(os.path.join(STORE, "earphone_case.png"))
    for name, (background, light, shapes) in POSTERS.items():
        category_poster(background, light, shapes).png(os.path.join(STORE, name))
    for name, (background, light, shapes) in HOME_BANNERS.items():
        home_banner(background, light, shapes).png(os.path.join(STORE, name))
    draw_news()
