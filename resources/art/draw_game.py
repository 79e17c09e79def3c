#!/usr/bin/env python3
"""Draws the quiz game's button face, 120 x 40 at 8 bits per pixel:
  bitmaps/gameface.bmp   101  a raised sand-coloured plate with a two-pixel bevel, light above and
                              to the left, dark below and to the right; the game writes its texts
                              on it in black, or white while the button is held
Run again after changing the drawing; the output is committed beside orbel.rc."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
W, H = 120, 40
# Palette: 0 black rim, 1 highlight, 2 face, 3 shadow, then a few shades for a soft gradient.
PALETTE = [(0, 0, 0), (250, 232, 178), (214, 176, 96), (122, 90, 34),
           (222, 186, 108), (206, 166, 84), (198, 156, 74)]


def face():
    pic = [[2] * W for _ in range(H)]
    for y in range(H):
        # A gentle gradient, lighter at the top, so the plate does not look flat.
        shade = 4 if y < 12 else (2 if y < 26 else (5 if y < 33 else 6))
        for x in range(W):
            pic[y][x] = shade
    for y in range(H):
        for x in range(W):
            if x == 0 or y == 0 or x == W - 1 or y == H - 1:
                pic[y][x] = 0
            elif x <= 2 or y <= 2:
                # The highlight's corner meets the shadow on the diagonal.
                pic[y][x] = 3 if (x >= W - 3 or y >= H - 3) else 1
            elif x >= W - 3 or y >= H - 3:
                pic[y][x] = 3
    return pic


def write_bmp(name, pixels):
    h, w = len(pixels), len(pixels[0])
    stride = (w + 3) & ~3
    bits = b""
    for row in reversed(pixels):
        bits += bytes(row) + bytes(stride - w)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    pal += bytes(4 * (256 - len(PALETTE)))
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(bits), 2835, 2835, 256, 0)
    off = 14 + len(info) + len(pal)
    data = struct.pack("<2sIHHI", b"BM", off + len(bits), 0, 0, off) + info + pal + bits
    os.makedirs(os.path.join(ROOT, "bitmaps"), exist_ok=True)
    with open(os.path.join(ROOT, "bitmaps", name), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    write_bmp("gameface.bmp", face())
