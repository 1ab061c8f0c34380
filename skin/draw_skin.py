#!/usr/bin/python3
"""Draws the skin images and the program icon of Tavrin.

Run by hand after changing a picture; the results are committed and the build only packs them:
    /usr/bin/python3 skin/draw_skin.py
Needs Pillow (Debian python3-pil). Writes skin/images/*.png|bmp, skin/icon/tavrin.ico and skin/icon/tavrin-windows.ico.

Sizes, cell grids and formats are fixed by duilib.xml, which cuts the images with source='l,t,r,b'
rectangles (right and bottom exclusive). Masked images use opaque magenta #FF00FF as the
transparent colour. Every drawing is plain pixel work, so a rerun gives the same files.

Every image is also drawn at twice the size for high-density screens (name@2x.png|bmp, same
format): the same design in device pixels, with gradients stepping per device row and glyphs
drawn at the finer grid, so the window is crisp at a device pixel ratio of 2.
"""

import struct
from pathlib import Path

from PIL import Image, ImageDraw

HERE = Path(__file__).resolve().parent
IMAGES = HERE / "images"
ICON = HERE / "icon" / "tavrin.ico"
WINDOWS_ICON = HERE / "icon" / "tavrin-windows.ico"

MAGENTA = (255, 0, 255)
WHITE = (255, 255, 255)

# Window frame colours, top to bottom. The window's title bar is y 0..24, the search bar
# y 24..52, the tab bar y 52..82 (heights 24, 28 and 30 in duilib.xml).
FRAME_EDGE = (11, 37, 64)
TITLE_TOP, TITLE_BOTTOM = (58, 112, 168), (36, 82, 132)
SEARCH_TOP, SEARCH_BOTTOM = (36, 82, 132), (30, 70, 116)
TABBAR_TOP, TABBAR_BOTTOM = (30, 70, 116), (24, 60, 102)
PANEL_LINE = (141, 179, 218)


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def band(y, y0, y1, top, bottom):
    """Colour of row y in a vertical gradient from top (row y0) to bottom (row y1 - 1)."""
    return mix(top, bottom, (y - y0) / max(1, y1 - y0 - 1))


def frame_colour(y):
    """Colour of window row y (0..81) of the blue bands above the panel."""
    if y < 24:
        return band(y, 0, 24, TITLE_TOP, TITLE_BOTTOM)
    if y < 52:
        return band(y, 24, 52, SEARCH_TOP, SEARCH_BOTTOM)
    return band(y, 52, 82, TABBAR_TOP, TABBAR_BOTTOM)


def rect(draw, l, t, r, b, fill):
    """Fills the pixels l <= x < r, t <= y < b (the layout's exclusive-edge convention)."""
    if r > l and b > t:
        draw.rectangle([l, t, r - 1, b - 1], fill=fill)


def outline(draw, l, t, r, b, colour, cut_corners=True):
    """A 1 px frame just inside l..r, t..b; with cut_corners its four corner pixels stay as they are."""
    skip = 1 if cut_corners else 0
    rect(draw, l + skip, t, r - skip, t + 1, colour)
    rect(draw, l + skip, b - 1, r - skip, b, colour)
    rect(draw, l, t + skip, l + 1, b - skip, colour)
    rect(draw, r - 1, t + skip, r, b - skip, colour)


class Canvas:
    """Draws in the design's pixels on an image k times larger: a design pixel is k x k."""

    def __init__(self, image, k):
        self.image = image
        self.k = k
        self.draw = ImageDraw.Draw(image)

    def rect(self, l, t, r, b, fill):
        rect(self.draw, l * self.k, t * self.k, r * self.k, b * self.k, fill)

    def outline(self, l, t, r, b, colour, cut_corners=True):
        skip = 1 if cut_corners else 0
        self.rect(l + skip, t, r - skip, t + 1, colour)
        self.rect(l + skip, b - 1, r - skip, b, colour)
        self.rect(l, t + skip, l + 1, b - skip, colour)
        self.rect(r - 1, t + skip, r, b - skip, colour)

    def pixel(self, x, y, colour):
        self.rect(x, y, x + 1, y + 1, colour)

    def getpixel(self, x, y):
        return self.image.getpixel((x * self.k, y * self.k))

    def rows(self, l, r, t, b, colour_of):
        """Fills l <= x < r, t <= y < b row by device row; colour_of gets the design row of the
        device row's centre (t, t + 1, ... when k is 1)."""
        for dy in range(t * self.k, b * self.k):
            rect(self.draw, l * self.k, dy, r * self.k, dy + 1, colour_of((dy + 0.5) / self.k - 0.5))


def to_palette(image):
    """An RGB image as an 8-bit palette image; exact magenta keeps index 255 and its exact value."""
    rgb = image.convert("RGB")
    masked = [p == MAGENTA for p in rgb.getdata()]
    body = Image.new("RGB", rgb.size)
    body.putdata([(0, 0, 0) if m else p for p, m in zip(rgb.getdata(), masked)])
    quantized = body.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    palette = quantized.getpalette()[: 255 * 3]
    palette += [0, 0, 0] * (255 - len(palette) // 3)
    palette += list(MAGENTA)
    quantized.putpalette(palette)
    quantized.putdata([255 if m else i for i, m in zip(quantized.getdata(), masked)])
    return quantized


def supersampled(size, k, scale, paint):
    """Calls paint(draw, k, k * scale) on an RGBA canvas k * scale times larger than size (design
    pixels), then shrinks it to k times size."""
    big = Image.new("RGBA", (size[0] * k * scale, size[1] * k * scale), (0, 0, 0, 0))
    paint(ImageDraw.Draw(big), k, k * scale)
    return big.resize((size[0] * k, size[1] * k), Image.Resampling.LANCZOS)


# --- main.png: the window background, nine-sliced with corner 13,85,12,34 -----------------

def draw_main(k=1):
    w, h = 342, 160
    # The status strip is the last 26 rows of the window above its 1 px bottom inset, so it
    # lies at y 133..159 of the image; the panel (the tab pages) ends above it.
    panel_left, panel_top, panel_right, panel_bottom = 5, 82, w - 5, h - 27
    img = Image.new("RGBA", (w * k, h * k))
    pen = Canvas(img, k)

    def colour(y):
        if y < 82:
            return frame_colour(y)
        if y < panel_bottom:
            return TABBAR_BOTTOM
        return band(y, panel_bottom, h, SEARCH_BOTTOM, TABBAR_BOTTOM)

    # Each band's gradient is sampled at device rows, clamped to its own rows.
    for y0, y1 in ((0, 24), (24, 52), (52, 82), (82, panel_bottom), (panel_bottom, h)):
        pen.rows(0, w, y0, y1, lambda y, y0=y0, y1=y1: colour(min(max(y, y0), y1 - 1)))
    # Soft highlight under the top edge of the title bar.
    pen.rect(1, 1, w - 1, 2, mix(TITLE_TOP, WHITE, 0.25))
    # The white panel with a light line around it.
    pen.rect(panel_left, panel_top, panel_right, panel_bottom, WHITE)
    pen.outline(panel_left - 1, panel_top - 1, panel_right + 1, panel_bottom + 1, PANEL_LINE, False)
    # Size grip in the bottom right corner, inside the unstretched 12 x 34 corner.
    for i in range(3):
        for j in range(3 - i):
            x, y = w - 6 - 3 * i, h - 6 - 3 * j
            pen.rect(x - 1, y - 1, x + 1, y + 1, (90, 130, 175))
            pen.rect(x, y, x + 1, y + 1, (15, 45, 78))
    pen.outline(0, 0, w, h, FRAME_EDGE)
    # Rounded 3 x 3 corners, as the window region cuts them.
    for cx, cy in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        dx = 1 if cx == 0 else -1
        dy = 1 if cy == 0 else -1
        pen.pixel(cx, cy, (0, 0, 0, 0))
        pen.pixel(cx + dx, cy, (*FRAME_EDGE, 255))
        pen.pixel(cx, cy + dy, (*FRAME_EDGE, 255))
    return img


# --- logo.png and the icon: four pillars of two characters each, on a blue tile -------------

# Integer geometry per icon size, so the cells stay crisp: card inset, cell width and gap
# across, cell height and gap down.
EMBLEM_GRID = {16: (2, 2, 1, 4, 2), 32: (4, 4, 2, 9, 2), 48: (6, 7, 2, 14, 2), 128: (16, 19, 4, 38, 6),
               256: (32, 38, 8, 76, 12)}


def emblem_tile(size):
    """The blue rounded tile under the emblem, drawn 4 times larger and shrunk for smooth corners."""
    k = 4
    s = size * k
    radius = round(s * 0.2)
    edge = k * max(1, size // 32)
    gradient = Image.new("RGBA", (s, s))
    shade = ImageDraw.Draw(gradient)
    for y in range(s):
        shade.line([0, y, s - 1, y], fill=(*band(y, 0, s, TITLE_TOP, TITLE_BOTTOM), 255))
    outer = Image.new("L", (s, s), 0)
    ImageDraw.Draw(outer).rounded_rectangle([0, 0, s - 1, s - 1], radius=radius, fill=255)
    inner = Image.new("L", (s, s), 0)
    ImageDraw.Draw(inner).rounded_rectangle([edge, edge, s - 1 - edge, s - 1 - edge], radius=radius - edge, fill=255)
    tile = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    tile.paste((*FRAME_EDGE, 255), (0, 0, s, s), outer)
    tile.paste(gradient, (0, 0), inner)
    return tile.resize((size, size), Image.Resampling.LANCZOS)


def draw_emblem(size):
    """The program's emblem at size x size px (RGBA): a white card on a blue tile with a 4 x 2
    grid of cells, stems (vermilion) over branches (gold), like the chart's four pillars."""
    inset, cell_w, gap_x, cell_h, gap_y = EMBLEM_GRID[size]

    img = emblem_tile(size)
    draw = ImageDraw.Draw(img)
    card = (inset, inset, size - inset, size - inset)
    rect(draw, *card, (250, 250, 246, 255))
    inner = size - 2 * inset
    x0 = inset + (inner - (4 * cell_w + 3 * gap_x) + 1) // 2
    y0 = inset + (inner - (2 * cell_h + gap_y) + 1) // 2
    for col in range(4):
        for row, colour in enumerate(((196, 48, 40), (214, 158, 38))):
            l = x0 + col * (cell_w + gap_x)
            t = y0 + row * (cell_h + gap_y)
            rect(draw, l, t, l + cell_w, t + cell_h, (*colour, 255))
            if size >= 48:
                # A darker foot gives the cells some depth where there is room for it.
                foot = max(1, size // 48)
                rect(draw, l, t + cell_h - foot, l + cell_w, t + cell_h, (*mix(colour, (0, 0, 0), 0.25), 255))
    return img


# --- Common.bmp: title bar buttons, four rows of 20 px ------------------------------------

# Cells per row as the layout cuts them: (left, right) with right exclusive. In the minimise
# row the normal and hot cells are 28 px wide and overlap their right neighbour by one column,
# so every cell keeps one column of plain background at both sides, and a shared column is
# background in both cells.
COMMON_ROWS = (
    ("maximise", ((0, 27), (27, 54), (54, 81))),
    ("restore", ((0, 26), (26, 52), (52, 78))),
    ("minimise", ((0, 28), (27, 55), (54, 81))),
    ("close", ((0, 41), (41, 82), (82, 123))),
)


def draw_glyph(pen, kind, cx, cy, colour):
    """The 10 px title-bar glyph of a button kind, centred near (cx, cy)."""
    l, t = cx - 5, cy - 4
    if kind == "maximise":
        pen.outline(l, t, l + 10, t + 9, colour, False)
        pen.rect(l, t + 1, l + 10, t + 2, colour)
    elif kind == "restore":
        # A back window, then a front one over it, filled row by row with the button's own
        # background taken from the column left of the glyph.
        pen.outline(l + 3, t - 1, l + 11, t + 6, colour, False)
        pen.rect(l + 3, t, l + 11, t + 1, colour)
        for y in range(t + 2, t + 9):
            pen.rect(l, y, l + 8, y + 1, pen.getpixel(l - 1, y))
        pen.outline(l, t + 2, l + 8, t + 9, colour, False)
        pen.rect(l, t + 3, l + 8, t + 4, colour)
    elif kind == "minimise":
        pen.rect(l, t + 6, l + 10, t + 8, colour)
    else:
        draw_cross(pen, cx, cy, colour)


def draw_cross(pen, cx, cy, colour):
    """The close glyph: an anti-aliased 9 px X centred on (cx, cy) with 2 px strokes."""
    k, box = 4 * pen.k, 12
    l, t = cx - box // 2, cy - box // 2
    strokes = Image.new("L", (box * k, box * k), 0)
    draw = ImageDraw.Draw(strokes)
    a, b = round(1.5 * k), round((box - 1.5) * k)
    draw.line([a, a, b, b], fill=255, width=2 * k)
    draw.line([a, b, b, a], fill=255, width=2 * k)
    size = box * pen.k
    pen.image.paste(colour, (l * pen.k, t * pen.k, l * pen.k + size, t * pen.k + size),
                    strokes.resize((size, size), Image.Resampling.LANCZOS))


def draw_common(k=1):
    w, h = 123, 80
    img = Image.new("RGB", (w * k, h * k), MAGENTA)
    pen = Canvas(img, k)
    for row, (kind, cells) in enumerate(COMMON_ROWS):
        top = 20 * row
        is_close = kind == "close"
        states = (  # fill (None: the plain title bar), glyph colour, pushed offset
            (None, (232, 240, 250), 0),
            ((232, 96, 80) if is_close else (92, 150, 210), WHITE, 0),
            ((168, 44, 34) if is_close else (22, 58, 100), (220, 230, 242), 1),
        )
        for (left, right), (fill, glyph, pushed) in zip(cells, states):
            # Plain cell: the title bar itself, row for row (the buttons sit at window y 0..20).
            pen.rows(left, right, top, top + 20, lambda y, top=top: frame_colour(min(max(y - top, 0), 19)))
            pen.rect(left, top, right, top + 1, FRAME_EDGE)
            if fill is not None:
                light = mix(fill, WHITE, 0.18)
                pen.rows(left + 1, right - 1, top + 2, top + 20,
                         lambda y, top=top, light=light, fill=fill: band(min(max(y - top, 2), 19), 2, 20, light, fill))
                pen.outline(left + 1, top + 1, right - 1, top + 20, mix(fill, FRAME_EDGE, 0.45))
            draw_glyph(pen, kind, (left + right) // 2 + pushed, top + 10 + pushed, glyph)
    return img


# --- Search.bmp: background of the input box, nine-sliced with corner 3,1,3,1 --------------

def draw_search(k=1):
    w, h = 19, 22
    img = Image.new("RGB", (w * k, h * k), WHITE)
    pen = Canvas(img, k)
    pen.rect(1, 1, w - 1, 2, (226, 234, 244))
    pen.rect(1, 2, 3, h - 1, (244, 248, 252))
    pen.rect(w - 3, 2, w - 1, h - 1, (244, 248, 252))
    pen.outline(0, 0, w, h, (122, 160, 200), False)
    return img


# --- zoom.bmp: the search button, 27 x 28 cells at x 33 (normal), 63 (hot), 93 (pushed) -----

def draw_zoom(k=1):
    w, h = 120, 28
    # x 3 holds a disabled cell that the layout does not use; it keeps the 30 px rhythm.
    cells = (
        (3, (150, 160, 172), (214, 218, 224)),
        (33, (52, 108, 170), WHITE),
        (63, (82, 144, 210), WHITE),
        (93, (28, 70, 120), (220, 230, 242)),
    )

    def paint(draw, out, k):
        # `out` device pixels per design pixel in the result, `k` on the supersampled canvas.
        step = k // out
        for dy in range(h * out):
            y = min(max((dy + 0.5) / out - 0.5, 0), h - 1)
            rect(draw, 0, dy * step, w * k, (dy + 1) * step, (*frame_colour(24 + y), 255))
        for index, (left, fill, glyph) in enumerate(cells):
            shift = k if index == 3 else 0
            light = mix(fill, WHITE, 0.3)
            box = [(left + 1) * k, 1 * k, (left + 26) * k - 1, 27 * k - 1]
            draw.rounded_rectangle(box, radius=3 * k, fill=(*mix(fill, FRAME_EDGE, 0.5), 255))
            inner = [box[0] + k, box[1] + k, box[2] - k, box[3] - k]
            draw.rounded_rectangle(inner, radius=2 * k, fill=(*fill, 255))
            draw.rounded_rectangle([inner[0], inner[1], inner[2], inner[1] + 11 * k], radius=2 * k,
                                   fill=(*light, 255))
            draw.rectangle([inner[0], inner[1] + 8 * k, inner[2], inner[1] + 11 * k], fill=(*fill, 255))
            # Magnifier: a ring of radius 6 px at (left + 12, 12) and a handle to the lower right.
            cx, cy = (left + 12) * k + shift, 12 * k + shift
            r = 6 * k
            draw.ellipse([cx - r, cy - r, cx + r, cy + r], outline=(*glyph, 255), width=2 * k)
            hx, hy = cx + round(4.6 * k), cy + round(4.6 * k)
            draw.line([hx, hy, hx + 5 * k, hy + 5 * k], fill=(*glyph, 255), width=3 * k)
    return supersampled((w, h), k, 4, paint).convert("RGB")


# --- TabButton.png: tab options, six rows of 30 px ----------------------------------------

# Rows used by the layout: 60 selected, 90 normal, 120 hot. The others (pushed, disabled,
# selected and hot) are drawn for completeness.
TAB_ROWS = (
    ((150, 178, 208), (128, 160, 196), (70, 108, 152)),   # y 0: pushed
    ((196, 200, 206), (180, 186, 194), (140, 148, 158)),  # y 30: disabled
    ((255, 255, 255), (236, 242, 249), (96, 140, 190)),   # y 60: selected
    ((204, 220, 237), (178, 200, 225), (84, 124, 170)),   # y 90: normal
    ((232, 241, 251), (206, 224, 244), (92, 136, 186)),   # y 120: hot
    ((255, 255, 255), (246, 250, 255), (110, 158, 210)),  # y 150: selected and hot
)


def draw_tabs(k=1):
    w, h = 120, 180
    img = Image.new("RGBA", (w * k, h * k), (0, 0, 0, 0))
    pen = Canvas(img, k)
    for row, (top_colour, bottom_colour, edge) in enumerate(TAB_ROWS):
        top = 30 * row
        # The tab body spans x 1..119 and y 4..30 of its row; the rest shows the tab bar.
        pen.rows(1, w - 1, top + 4, top + 30,
                 lambda y, top=top, a=top_colour, b=bottom_colour: (*band(min(max(y - top, 4), 29), 4, 30, a, b), 255))
        # Edges at the top and the sides; a selected tab stays open at the bottom, into the page.
        selected = row in (2, 5)
        pen.rect(2, top + 4, w - 2, top + 5, (*edge, 255))
        pen.rect(1, top + 5, 2, top + 30, (*edge, 255))
        pen.rect(w - 2, top + 5, w - 1, top + 30, (*edge, 255))
        if selected:
            pen.rect(2, top + 4, w - 2, top + 6, (74, 144, 217, 255))
        else:
            pen.rect(2, top + 5, w - 2, top + 6, (*mix(top_colour, WHITE, 0.5), 255))
            pen.rect(1, top + 29, w - 1, top + 30, (*edge, 255))
        # Round the top corners by one more pixel, inside the layout's 2 px corner.
        for x in (1, w - 2):
            pen.pixel(x, top + 4, (0, 0, 0, 0))
            pen.pixel(x, top + 5, (*edge, 160))
        pen.pixel(2, top + 4, (*edge, 160))
        pen.pixel(w - 3, top + 4, (*edge, 160))
    return img


# --- scrollbar.bmp: all scroll bar parts, 24-bit with magenta as the mask colour -----------

SCROLL_STATES = (  # fill, border, glyph for normal, hot, pushed, disabled (x 0, 18, 36, 54)
    ((232, 238, 245), (160, 180, 204), (80, 100, 130)),
    ((214, 229, 246), (110, 150, 200), (40, 80, 140)),
    ((172, 198, 229), (80, 120, 175), (20, 50, 100)),
    ((238, 238, 238), (204, 204, 204), (170, 170, 170)),
)


def arrow(pen, l, t, direction, colour):
    """A solid 7 x 4 (or 4 x 7) arrow head centred in the 16 x 16 cell at (l, t)."""
    for i in range(4):
        if direction == "up":
            pen.rect(l + 8 - 1 - i, t + 6 + i, l + 8 + i, t + 7 + i, colour)
        elif direction == "down":
            pen.rect(l + 8 - 1 - i, t + 9 - i, l + 8 + i, t + 10 - i, colour)
        elif direction == "left":
            pen.rect(l + 6 + i, t + 8 - 1 - i, l + 7 + i, t + 8 + i, colour)
        else:
            pen.rect(l + 9 - i, t + 8 - 1 - i, l + 10 - i, t + 8 + i, colour)


def scroll_part(pen, part, l, t, height, state, vertical):
    fill, border, glyph = SCROLL_STATES[state]
    if part in ("button1", "button2", "thumb"):
        pen.rect(l + 1, t + 1, l + 15, t + height - 1, fill)
        pen.rect(l + 1, t + 1, l + 15, t + 2, mix(fill, WHITE, 0.6))
        pen.outline(l, t, l + 16, t + height, border)
        if part == "thumb":
            return
        ends = ("up", "down") if vertical else ("left", "right")
        arrow(pen, l, t, ends[0] if part == "button1" else ends[1], glyph)
    elif part == "rail":
        # Grip marks in the middle of the thumb; the rest of the square is masked.
        for i in (-2, 0, 2):
            if vertical:
                pen.rect(l + 5, t + 7 + i, l + 11, t + 8 + i, border)
            else:
                pen.rect(l + 7 + i, t + 5, l + 8 + i, t + 11, border)
    else:  # bk: the track
        track = mix(fill, WHITE, 0.5)
        pen.rect(l + 1, t + 1, l + 15, t + height - 1, track)
        pen.outline(l, t, l + 16, t + height, mix(border, WHITE, 0.45))


def draw_scrollbar(k=1):
    w, h = 70, 177
    img = Image.new("RGB", (w * k, h * k), MAGENTA)
    pen = Canvas(img, k)
    parts = ("button1", "button2", "thumb", "rail", "bk")
    for vertical, first in ((False, 0), (True, 90)):
        for index, part in enumerate(parts):
            t = first + 18 * index
            height = min(16, h - t)  # the last row, y 162, has only 15 rows in the 177 px image
            for state in range(4):
                scroll_part(pen, part, 18 * state, t, height, state, vertical)
    return img


# --- tavrin.ico: the icon group, 16 and 32 px at 256 colours and 16, 32, 48, 128 px at 32 bits --
# tavrin-windows.ico, the Windows programs' and installer's icon, adds 256 px for Explorer's large
# icon views (an entry of width 0 in the directory).

def bmp_icon_entry(image):
    """An 8-bit BMP icon image: header with doubled height, palette, pixels, AND mask."""
    w, h = image.size
    opaque = [a >= 128 for a in image.getchannel("A").getdata()]
    rgb = Image.new("RGB", image.size, (0, 0, 0))
    rgb.paste(image.convert("RGB"), mask=image.getchannel("A"))
    indexed = rgb.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    palette = indexed.getpalette()[: 256 * 3]
    palette += [0, 0, 0] * (256 - len(palette) // 3)
    pixels = list(indexed.getdata())
    xor_stride = (w + 3) // 4 * 4
    and_stride = ((w + 31) // 32) * 4
    xor_rows, and_rows = [], []
    for y in reversed(range(h)):  # bottom-up rows
        row = bytes(pixels[y * w + x] if opaque[y * w + x] else 0 for x in range(w))
        xor_rows.append(row + bytes(xor_stride - w))
        bits = bytearray(and_stride)
        for x in range(w):
            if not opaque[y * w + x]:
                bits[x // 8] |= 0x80 >> (x % 8)
        and_rows.append(bytes(bits))
    body = b"".join(xor_rows) + b"".join(and_rows)
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 8, 0, len(body), 0, 0, 256, 0)
    colours = b"".join(bytes((palette[3 * i + 2], palette[3 * i + 1], palette[3 * i], 0)) for i in range(256))
    return header + colours + body, 8


def png_icon_entry(image):
    from io import BytesIO
    out = BytesIO()
    image.save(out, format="PNG", optimize=True)
    return out.getvalue(), 32


def write_icon(path, largest=128):
    entries = [(16, bmp_icon_entry), (32, bmp_icon_entry),
               (16, png_icon_entry), (32, png_icon_entry), (48, png_icon_entry), (128, png_icon_entry)]
    if largest >= 256:
        entries.append((256, png_icon_entry))
    blobs = []
    for size, encode in entries:
        data, bits = encode(draw_emblem(size))
        blobs.append((size, bits, data))
    offset = 6 + 16 * len(blobs)
    directory = struct.pack("<HHH", 0, 1, len(blobs))
    for size, bits, data in blobs:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, bits, len(data), offset)
        offset += len(data)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(directory + b"".join(data for _, _, data in blobs))


def main():
    IMAGES.mkdir(parents=True, exist_ok=True)
    for k, suffix in ((1, ""), (2, "@2x")):
        draw_main(k).save(IMAGES / f"main{suffix}.png", optimize=True)
        draw_emblem(16 * k).save(IMAGES / f"logo{suffix}.png", optimize=True)
        to_palette(draw_common(k)).save(IMAGES / f"Common{suffix}.bmp")
        to_palette(draw_search(k)).save(IMAGES / f"Search{suffix}.bmp")
        to_palette(draw_zoom(k)).save(IMAGES / f"zoom{suffix}.bmp")
        draw_tabs(k).save(IMAGES / f"TabButton{suffix}.png", optimize=True)
        draw_scrollbar(k).save(IMAGES / f"scrollbar{suffix}.bmp")
    write_icon(ICON)
    write_icon(WINDOWS_ICON, largest=256)


if __name__ == "__main__":
    main()
