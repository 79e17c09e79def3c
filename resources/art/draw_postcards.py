#!/usr/bin/env python3
"""Draws the postcards' page buttons, 27 x 27, as packed DIBs (a bitmap file without its 14-byte
file header, the form of a DIB resource), 24 bits:
  bitmaps/pcardfwdup.dib   DIB_PCARDFWDUP  the forward button: a raised stone-grey plate with a
                                           dark red arrow pointing right
  bitmaps/pcardfwddn.dib   DIB_PCARDFWDDN  the same pressed: sunken, the arrow one pixel down-right
  bitmaps/pcardbckup.dib   DIB_PCARDBCKUP  the back button, the arrow pointing left
  bitmaps/pcardbckdn.dib   DIB_PCARDBCKDN  the same pressed
Run again after changing a drawing; the outputs are committed beside orbel.rc."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dib24 import ROOT, write_dib  # noqa: E402

SIZE = 27
FACE, LIGHT, SHADOW, DARK = (176, 172, 160), (236, 232, 220), (112, 108, 100), (40, 36, 32)
ARROW, ARROW_EDGE = (150, 30, 24), (70, 10, 8)


def button(pointing_right, pressed):
    pic = [[FACE] * SIZE for _ in range(SIZE)]
    top_left, bottom_right = (SHADOW, LIGHT) if pressed else (LIGHT, SHADOW)
    for i in range(SIZE):
        pic[0][i] = pic[i][0] = DARK
        pic[SIZE - 1][i] = pic[i][SIZE - 1] = DARK
    for i in range(1, SIZE - 1):
        for d in (1, 2):
            pic[d][i] = pic[i][d] = top_left
            pic[SIZE - 1 - d][i] = pic[i][SIZE - 1 - d] = bottom_right
    shift = 1 if pressed else 0
    # A triangle 9 wide and 15 high round the middle.
    for dy in range(-7, 8):
        half = 9 - abs(dy) * 9 // 8
        for dx in range(half):
            x = 9 + dx if pointing_right else 17 - dx
            y = 13 + dy
            edge = dx == half - 1 or abs(dy) == 7
            pic[y + shift][x + shift] = ARROW_EDGE if edge else ARROW
    return pic


os.makedirs(os.path.join(ROOT, "bitmaps"), exist_ok=True)
write_dib("pcardfwdup.dib", button(True, False))
write_dib("pcardfwddn.dib", button(True, True))
write_dib("pcardbckup.dib", button(False, False))
write_dib("pcardbckdn.dib", button(False, True))
