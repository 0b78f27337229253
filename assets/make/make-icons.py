#!/usr/bin/python3
# Draws the application icon into assets/icons/hicolor/ and the page's icons into web/icons/;
# run: assets/make/make-icons.py
"""The icon is a black mine on a raised grey tile, the game's own closed cell.

One set of shapes, in units of a 256 x 256 canvas, makes both the scalable SVG and the PNGs
from 32 pixels up (drawn 8 times larger, then reduced, for smooth edges). At 16 and 24 pixels
those edges would blur into grey, so these two sizes are character grids drawn pixel by pixel.

The page gets the same icon at the sizes an installed web app needs, a maskable one (the mine
alone on a grey that fills the square, so the system's mask may cut any shape from it), and a
favicon.ico of the small sizes. Their colours go into a palette: the files stay small.
"""
import io
import math
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
THEME = os.path.join(os.path.dirname(HERE), "icons", "hicolor")
WEB_ICONS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "web", "icons")
WEB_SIZES = (192, 512)
FAVICON_SIZES = (16, 32, 48)
APP_ID = "io.github.tessark.Tessark"
SIZES = (16, 24, 32, 48, 64, 128, 256)
SUPERSAMPLE = 8

OUTLINE = (58, 58, 58)
LIGHT = (255, 255, 255)
SHADOW = (123, 123, 123)
FACE = (192, 192, 192)
MINE = (0, 0, 0)
SHINE = (255, 255, 255)
SHINE_EDGE = (150, 150, 150)

# The tile, in drawing order. Rounded boxes are (left, top, right, bottom, radius); the light
# box covers all of the shadow box but its bottom and right band, which makes the bevel.
TILE = [
    ("box", OUTLINE, (8, 8, 248, 248, 44)),
    ("box", SHADOW, (20, 20, 236, 236, 32)),
    ("box", LIGHT, (20, 20, 222, 222, 32)),
    ("box", FACE, (34, 34, 222, 222, 20)),
]
CENTRE = 128


def spike(step, length, root, tip):
    """A spike from the mine's centre at step x 45 degrees, root wide, narrowing to tip."""
    angle = math.radians(45 * step)
    ux, uy = math.cos(angle), math.sin(angle)
    px, py = -uy, ux
    points = [
        (CENTRE + px * root, CENTRE + py * root),
        (CENTRE + ux * length + px * tip, CENTRE + uy * length + py * tip),
        (CENTRE + ux * length - px * tip, CENTRE + uy * length - py * tip),
        (CENTRE - px * root, CENTRE - py * root),
    ]
    return [(round(x, 2) + 0.0, round(y, 2) + 0.0) for x, y in points]


def mine():
    """Eight spikes, the straight ones longer, then the round body and its shine."""
    spikes = [("polygon", MINE, spike(step, 74 if step % 2 else 86, 13, 6)) for step in range(8)]
    return spikes + [
        ("circle", MINE, (CENTRE, CENTRE, 54)),
        ("circle", SHINE_EDGE, (106, 106, 17)),
        ("circle", SHINE, (104, 104, 12)),
    ]


SHAPES = TILE + mine()
# For a maskable icon: the system keeps at least the circle of 80 % of the width around the
# middle, which holds the whole mine.
MASKABLE_SHAPES = [("box", FACE, (0, 0, 256, 256, 0))] + mine()

# The small sizes, one character per pixel: o outline, L light bevel, D shadow bevel,
# g face, K mine, W shine, w shine edge, . transparent.
ICON_16 = """
.oooooooooooooo.
oLLLLLLLLLLLLLDo
oLggggggggggggDo
oLgggggKKgggggDo
oLggKggKKggKggDo
oLgggKKKKKKgggDo
oLgggKWwKKKgggDo
oLgKKKwKKKKKKgDo
oLgKKKKKKKKKKgDo
oLgggKKKKKKgggDo
oLgggKKKKKKgggDo
oLggKggKKggKggDo
oLgggggKKgggggDo
oLggggggggggggDo
oLDDDDDDDDDDDDDo
.oooooooooooooo.
"""

ICON_24 = """
..oooooooooooooooooooo..
.oLLLLLLLLLLLLLLLLLLLLo.
oLLLLLLLLLLLLLLLLLLLLDDo
oLLggggggggggggggggggDDo
oLLggggggggKKggggggggDDo
oLLggggggggKKggggggggDDo
oLLgggKggggKKggggKgggDDo
oLLggggKggKKKKggKggggDDo
oLLgggggKKKKKKKKgggggDDo
oLLggggKKWWKKKKKKggggDDo
oLLggggKKWwKKKKKKggggDDo
oLLgKKKKKKKKKKKKKKKKgDDo
oLLgKKKKKKKKKKKKKKKKgDDo
oLLggggKKKKKKKKKKggggDDo
oLLggggKKKKKKKKKKggggDDo
oLLgggggKKKKKKKKgggggDDo
oLLggggKggKKKKggKggggDDo
oLLgggKggggKKggggKgggDDo
oLLggggggggKKggggggggDDo
oLLggggggggKKggggggggDDo
oLLggggggggggggggggggDDo
oLDDDDDDDDDDDDDDDDDDDDDo
.oDDDDDDDDDDDDDDDDDDDDo.
..oooooooooooooooooooo..
"""

PALETTE = {
    ".": (0, 0, 0, 0),
    "o": OUTLINE + (255,),
    "L": LIGHT + (255,),
    "D": SHADOW + (255,),
    "g": FACE + (255,),
    "K": MINE + (255,),
    "W": SHINE + (255,),
    "w": SHINE_EDGE + (255,),
}


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


def svg_text():
    lines = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
        "  <title>Tessark</title>",
    ]
    for kind, colour, g in SHAPES:
        fill = hex_colour(colour)
        if kind == "box":
            left, top, right, bottom, r = g
            lines.append(
                f'  <rect x="{left}" y="{top}" width="{right - left}" height="{bottom - top}" '
                f'rx="{r}" fill="{fill}"/>'
            )
        elif kind == "circle":
            lines.append(f'  <circle cx="{g[0]}" cy="{g[1]}" r="{g[2]}" fill="{fill}"/>')
        else:
            points = " ".join(f"{x:g},{y:g}" for x, y in g)
            lines.append(f'  <polygon points="{points}" fill="{fill}"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def drawn(size, shapes=SHAPES):
    """Renders the shapes at size x SUPERSAMPLE pixels and reduces to size."""
    big = size * SUPERSAMPLE
    scale = big / 256
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for kind, colour, g in shapes:
        fill = colour + (255,)
        if kind == "box":
            left, top, right, bottom, r = (v * scale for v in g)
            draw.rounded_rectangle((left, top, right - 1, bottom - 1), radius=r, fill=fill)
        elif kind == "circle":
            x, y, r = (v * scale for v in g)
            draw.ellipse((x - r, y - r, x + r - 1, y + r - 1), fill=fill)
        else:
            draw.polygon([(x * scale, y * scale) for x, y in g], fill=fill)
    return image.resize((size, size), Image.Resampling.BOX)


def from_art(art, size):
    rows = art.strip("\n").split("\n")
    assert len(rows) == size and all(len(r) == size for r in rows), f"art must be {size}x{size}"
    image = Image.new("RGBA", (size, size))
    image.putdata([PALETTE[ch] for row in rows for ch in row])
    return image


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    print(f"{os.path.relpath(path, os.path.dirname(os.path.dirname(HERE)))}: {len(data)} bytes")


def icon(size):
    arts = {16: ICON_16, 24: ICON_24}
    return from_art(arts[size], size) if size in arts else drawn(size)


def png(image):
    out = io.BytesIO()
    image.save(out, "PNG", optimize=True)
    return out.getvalue()


def palette_png(image):
    """The image with its colours in a palette of 64, transparency included."""
    return png(image.quantize(64, method=Image.Quantize.FASTOCTREE))


def main():
    write(os.path.join(THEME, "scalable", "apps", APP_ID + ".svg"), svg_text().encode())
    for size in SIZES:
        write(os.path.join(THEME, f"{size}x{size}", "apps", APP_ID + ".png"), png(icon(size)))
    for size in WEB_SIZES:
        write(os.path.join(WEB_ICONS, f"icon-{size}.png"), palette_png(drawn(size)))
    write(os.path.join(WEB_ICONS, "icon-maskable-512.png"),
          palette_png(drawn(512, MASKABLE_SHAPES)))
    favicon = io.BytesIO()
    small = [icon(size) for size in FAVICON_SIZES]
    small[-1].save(favicon, "ICO", sizes=[(s, s) for s in FAVICON_SIZES], append_images=small)
    write(os.path.join(WEB_ICONS, "favicon.ico"), favicon.getvalue())


if __name__ == "__main__":
    main()
