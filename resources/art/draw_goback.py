#!/usr/bin/env python3
"""Draws the go-back button of the modes, a round stone plate with a dark red arrow turning back
to the left, as packed DIBs (a bitmap file without its 14-byte file header, the form of a DIB
resource), 24 bits; the button is clipped to its ellipse, so the corners are never seen:
  bitmaps/gobacksup.dib   DIB_GOBACKSUP  45 x 45, for the time-lapse layout
  bitmaps/gobacksdn.dib   DIB_GOBACKSDN  the same pressed: darker, the arrow one pixel down-right
  bitmaps/gobacklup.dib   DIB_GOBACKLUP  66 x 66, every other layout
  bitmaps/gobackldn.dib   DIB_GOBACKLDN  the same pressed
Run again after changing a drawing; the outputs are committed beside orbel.rc."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dib24 import ROOT, write_dib  # noqa: E402

FACE, FACE_DOWN, LIGHT, SHADOW, DARK = (176, 172, 160), (150, 146, 134), (236, 232, 220), (96, 92, 84), (40, 36, 32)
ARROW, ARROW_EDGE = (150, 30, 24), (70, 10, 8)


def button(size, pressed):
    c = (size - 1) / 2.0
    radius = size / 2.0 - 0.5
    ring = max(2.0, size / 16.0)
    pic = [[DARK] * size for _ in range(size)]
    shift = 1 if pressed else 0
    for y in range(size):
        for x in range(size):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            if r > radius:
                continue
            if r > radius - 1:
                pic[y][x] = DARK
            elif r > radius - 1 - ring:
                lit = (dx + dy < 0) != pressed
                pic[y][x] = LIGHT if lit else SHADOW
            else:
                pic[y][x] = FACE_DOWN if pressed else FACE
    # The arrow: a band bent round the centre from the right to the top-left, with its head
    # pointing left.
    inner, outer = size * 0.16, size * 0.27
    for y in range(size):
        for x in range(size):
            dx, dy = x - c - shift, y - c - shift
            r = math.hypot(dx, dy)
            a = math.degrees(math.atan2(-dy, dx))  # 0 right, 90 up
            if inner <= r <= outer and -100 <= a <= 90:
                edge = r < inner + 1 or r > outer - 1
                pic[y][x] = ARROW_EDGE if edge else ARROW
    # The head, at the top end of the band, pointing left.
    hx, hy = c + shift, c + shift - (inner + outer) / 2
    half = size * 0.2
    for y in range(size):
        for x in range(size):
            ddx, ddy = x - hx, y - hy
            if -half * 0.2 <= -ddx <= half and abs(ddy) <= half - (-ddx):
                edge = abs(ddy) >= half - (-ddx) - 1 or -ddx >= half - 1
                pic[y][x] = ARROW_EDGE if edge else ARROW
    return pic


os.makedirs(os.path.join(ROOT, "bitmaps"), exist_ok=True)
write_dib("gobacksup.dib", button(45, False))
write_dib("gobacksdn.dib", button(45, True))
write_dib("gobacklup.dib", button(66, False))
write_dib("gobackldn.dib", button(66, True))
