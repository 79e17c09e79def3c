#!/usr/bin/env python3
"""Draws the thumbs of the time, date and year bars, 32 x 32 in the 16 standard colours of a
256-colour desktop, on white (the colour the bars draw transparent):
  bitmaps/thumb.bmp        185  the slider thumb: a yellow pointer up at the strip above a bevelled
                                grey plate that carries the position's text
  bitmaps/thumb_left.bmp   183  the same plate with the pointer to the left (the bar's first end)
  bitmaps/thumb_right.bmp  184  and to the right (the last end)
Run again after changing a drawing; the outputs are committed beside orbel.rc."""
import os
import struct

VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
       (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, GREY, DKGREY, YELLOW, WHITE = 0, 7, 8, 11, 15
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def write_bmp(name, pixels):
    h, w = len(pixels), len(pixels[0])
    stride = ((w * 4 + 31) // 32) * 4
    bits = b""
    for row in reversed(pixels):
        b = bytearray(stride)
        for x, v in enumerate(row):
            b[x // 2] |= (v & 15) << (4 if x % 2 == 0 else 0)
        bits += bytes(b)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in VGA)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(bits), 2835, 2835, 16, 16)
    off = 14 + len(info) + len(pal)
    data = struct.pack("<2sIHHI", b"BM", off + len(bits), 0, 0, off) + info + pal + bits
    os.makedirs(os.path.join(ROOT, "bitmaps"), exist_ok=True)
    with open(os.path.join(ROOT, "bitmaps", name), "wb") as f:
        f.write(data)


def plate(pic, top):
    """A raised grey plate from row `top` to row 29, two pixels in from each side: a black rim
    (white, the usual highlight, is the transparent colour here) with a dark grey inner shadow."""
    left, right, bottom = 2, 29, 29
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if y in (top, bottom) or x in (left, right):
                pic[y][x] = BLACK
            elif y == bottom - 1 or x == right - 1:
                pic[y][x] = DKGREY
            else:
                pic[y][x] = GREY


def triangle_up(pic):
    for y in range(0, 7):
        half = y
        for x in range(16 - half - 1, 16 + half + 1):
            on_rim = x in (16 - half - 1, 16 + half) or y == 6
            pic[y][x] = BLACK if on_rim else YELLOW


def triangle_side(pic, pointing_left):
    # A pointer in the plate's upper half, towards the end of the bar.
    for dx in range(0, 8):
        span = dx
        x = 5 + dx if pointing_left else 26 - dx
        for y in range(14 - span, 14 + span + 1):
            on_rim = y in (14 - span, 14 + span) or dx == 7
            pic[y][x] = BLACK if on_rim else YELLOW


def thumb():
    pic = [[WHITE] * 32 for _ in range(32)]
    plate(pic, 7)
    triangle_up(pic)
    return pic


def end_thumb(pointing_left):
    pic = [[WHITE] * 32 for _ in range(32)]
    plate(pic, 5)
    triangle_side(pic, pointing_left)
    return pic


if __name__ == "__main__":
    write_bmp("thumb.bmp", thumb())
    write_bmp("thumb_left.bmp", end_thumb(True))
    write_bmp("thumb_right.bmp", end_thumb(False))
