#!/usr/bin/env python3
"""Draws the cursors and small bitmaps of the globe, the movie bar and the time-line bar, in the
16 standard colours of a 256-colour desktop:
  cursors/spinN.cur, cityspinN.cur  eight spin arrows (white; yellow for the 3-D city view),
  cursors/pointer.cur, inside.cur, hand.cur, crosshair.cur,
  cursors/citymove.cur              the city view's drag cursor (monochrome): four arrows out of a centre,
  bitmaps/*.bmp                     the time-line bar's play, stop and sound faces, its pointer
                                    thumb, and the movie bar's buttons, full-screen strip and slider.
Run again after changing a drawing; the outputs are committed beside orbel.rc."""
import math
import os
import struct

VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
       (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, DKRED, DKGREEN, OLIVE, NAVY, PURPLE, TEAL, GREY, DKGREY, RED, GREEN, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(16)
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def rows4(pixels, w):
    """4-bit rows, bottom-up, each padded to 4 bytes."""
    stride = ((w * 4 + 31) // 32) * 4
    out = b""
    for row in reversed(pixels):
        b = bytearray(stride)
        for x, v in enumerate(row):
            b[x // 2] |= (v & 15) << (4 if x % 2 == 0 else 0)
        out += bytes(b)
    return out


def palette():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in VGA)


def write_bmp(name, pixels):
    h, w = len(pixels), len(pixels[0])
    bits = rows4(pixels, w)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(bits), 2835, 2835, 16, 16)
    off = 14 + len(info) + 64
    data = struct.pack("<2sIHHI", b"BM", off + len(bits), 0, 0, off) + info + palette() + bits
    with open(os.path.join(ROOT, "bitmaps", name), "wb") as f:
        f.write(data)


def write_cur(name, pixels, hot):
    """pixels: 32 rows of 32 colour indices or None (transparent)."""
    w = h = 32
    colour = [[0 if v is None else v for v in row] for row in pixels]
    xor = rows4(colour, w)
    mask = b""
    for row in reversed(pixels):
        b = bytearray(4)
        for x, v in enumerate(row):
            if v is None:
                b[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(b)
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = info + palette() + xor + mask
    head = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", w, h, 16, 0, hot[0], hot[1], len(image), 22)
    with open(os.path.join(ROOT, "cursors", name), "wb") as f:
        f.write(head + image)


def write_mono_cur(name, pixels, hot):
    """pixels: 32 rows of 32 values BLACK, WHITE or None (transparent); a 1-bit image with its mask."""
    w = h = 32

    def rows1(bit):
        out = b""
        for row in reversed(pixels):
            b = bytearray(4)
            for x, v in enumerate(row):
                if bit(v):
                    b[x // 8] |= 0x80 >> (x % 8)
            out += bytes(b)
        return out
    xor = rows1(lambda v: v == WHITE)
    mask = rows1(lambda v: v is None)
    colours = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    image = info + colours + xor + mask
    head = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", w, h, 2, 0, hot[0], hot[1], len(image), 22)
    with open(os.path.join(ROOT, "cursors", name), "wb") as f:
        f.write(head + image)


def inside(poly, x, y):
    n, c = len(poly), False
    for i in range(n):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            c = not c
    return c


def outlined(fill_test, fill):
    """32x32 picture: `fill` where the test holds, a black rim one pixel around it."""
    solid = [[fill_test(x + 0.5, y + 0.5) for x in range(32)] for y in range(32)]
    pic = [[None] * 32 for _ in range(32)]
    for y in range(32):
        for x in range(32):
            if solid[y][x]:
                pic[y][x] = fill
            elif any(0 <= y + dy < 32 and 0 <= x + dx < 32 and solid[y + dy][x + dx]
                     for dy in (-1, 0, 1) for dx in (-1, 0, 1)):
                pic[y][x] = BLACK
    return pic


ARROW_UP = [(16, 2), (27, 13), (20, 13), (20, 28), (12, 28), (12, 13), (5, 13)]


def spin_cursor(direction, fill):
    # Directions 1-8 clockwise from up; the arrow is turned about the centre of the picture.
    a = math.radians(45 * (direction - 1))
    ca, sa = math.cos(a), math.sin(a)

    def test(x, y):
        # Turn the point back by the angle and ask the upright arrow.
        dx, dy = x - 16, y - 16
        ux, uy = dx * ca + dy * sa + 16, -dx * sa + dy * ca + 16
        return inside(ARROW_UP, ux, uy)
    tx, ty = 0, -14
    hot = (int(round(16 + tx * ca - ty * sa)), int(round(16 + tx * sa + ty * ca)))
    hot = (min(31, max(0, hot[0])), min(31, max(0, hot[1])))
    return outlined(test, fill), hot


def pointer_cursor():
    poly = [(1, 1), (1, 22), (6, 17), (10, 26), (13, 25), (9, 16), (16, 16)]
    return outlined(lambda x, y: inside(poly, x, y), WHITE), (1, 1)


def inside_cursor():
    # A magnifying glass: a ring with a pale lens and a handle down to the right.
    def test(x, y):
        d = math.hypot(x - 12, y - 12)
        handle = abs((x - 12) - (y - 12)) < 2.5 and 18 < x < 29 and 18 < y < 29
        return d < 9 or handle
    pic = outlined(test, DKGREY)
    for y in range(32):
        for x in range(32):
            if math.hypot(x + 0.5 - 12, y + 0.5 - 12) < 6.5:
                pic[y][x] = CYAN
    return pic, (12, 12)


def hand_cursor():
    fingers = [(8, 6, 11, 18), (12, 3, 15, 18), (16, 4, 19, 18), (20, 7, 23, 18)]

    def test(x, y):
        if any(a <= x < c and b <= y < d for a, b, c, d in fingers):
            return True
        if 8 <= x < 24 and 14 <= y < 26:
            return True
        return inside([(3, 14), (6, 12), (10, 18), (8, 21)], x, y)
    return outlined(test, WHITE), (15, 4)


def crosshair_cursor():
    def test(x, y):
        return (15 <= x < 17 and (2 <= y < 13 or 19 <= y < 30)) or (15 <= y < 17 and (2 <= x < 13 or 19 <= x < 30))
    return outlined(test, RED), (16, 16)


def city_move_cursor():
    # The city picture is dragged about under the pointer: four arrows pointing out from the hot
    # spot, as a move cursor, white with a black rim (monochrome, so it reads on any picture).
    c = 15.5

    def arm(x, y):
        # One arm pointing up, in coordinates centred on the hot spot's pixel centre; the corners
        # lie off the pixel centres, so that both sides of the arm round alike.
        return inside([(0, -13.7), (5.3, -8.4), (1.6, -8.4), (1.6, -1.6), (-1.6, -1.6), (-1.6, -8.4), (-5.3, -8.4)], x, y)

    def test(x, y):
        dx, dy = x - c, y - c
        return arm(dx, dy) or arm(-dx, -dy) or arm(dy, dx) or arm(-dy, -dx) or (abs(dx) < 1.6 and abs(dy) < 1.6)
    return outlined(test, WHITE), (15, 15)


def blank(w, h, c):
    return [[c] * w for _ in range(h)]


def bevel(pic, raised):
    h, w = len(pic), len(pic[0])
    lite, dark = (WHITE, DKGREY) if raised else (DKGREY, WHITE)
    for x in range(w):
        pic[0][x] = lite
        pic[h - 1][x] = BLACK if raised else dark
    for y in range(h):
        pic[y][0] = lite
        pic[y][w - 1] = BLACK if raised else dark
    if raised:
        for x in range(1, w - 1):
            pic[h - 2][x] = DKGREY
        for y in range(1, h - 1):
            pic[y][w - 2] = DKGREY
    return pic


def paint(pic, test, c, dx=0, dy=0):
    for y in range(len(pic)):
        for x in range(len(pic[0])):
            if test(x + 0.5 - dx, y + 0.5 - dy):
                pic[y][x] = c
    return pic


def tri_right(x0, y0, x1, y1):
    return lambda x, y: inside([(x0, y0), (x1, (y0 + y1) / 2), (x0, y1)], x, y)


def tri_left(x0, y0, x1, y1):
    return lambda x, y: inside([(x1, y0), (x0, (y0 + y1) / 2), (x1, y1)], x, y)


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def speaker(waves):
    def test(x, y):
        return box(4, 8, 8, 13)(x, y) or inside([(8, 8), (12, 4), (12, 17), (8, 13)], x, y)

    def wave(x, y):
        d = math.hypot(x - 11, y - 10.5)
        return x > 13 and any(abs(d - r) < 0.7 for r in (4, 6.5))
    return test, wave if waves else None


def face(w, h, raised, symbol, colour, offset):
    pic = bevel(blank(w, h, GREY), raised)
    return paint(pic, symbol, colour, offset, offset)


def timeline_bitmaps():
    s = 20
    play = tri_right(7, 5, 14, 15)
    stop = box(6, 6, 14, 14)
    write_bmp("tl_playup.bmp", face(s, s, True, play, DKGREEN, 0))
    write_bmp("tl_playdis.bmp", face(s, s, True, play, DKGREY, 0))
    write_bmp("tl_playdown.bmp", face(s, s, False, stop, DKRED, 1))
    write_bmp("tl_stopdis.bmp", face(s, s, False, stop, DKGREY, 1))
    body, waves = speaker(True)
    on = face(s, s, False, body, BLACK, 1)
    paint(on, waves, NAVY, 1, 1)
    write_bmp("tl_sounddown.bmp", on)
    off = face(s, s, True, body, BLACK, 0)
    paint(off, lambda x, y: x > 13 and (abs((x - 13) - (y - 7)) < 0.8 or abs((x - 13) - (14 - y)) < 0.8)
          and 7 <= y <= 14, DKRED)
    write_bmp("tl_soundup.bmp", off)
    write_bmp("tl_sounddis.bmp", face(s, s, True, body, DKGREY, 0))
    # The narrow pointer thumb: a small dark triangle on white, pointing down at the scale.
    thumb = blank(32, 32, WHITE)
    paint(thumb, lambda x, y: inside([(11, 2), (21, 2), (16, 10)], x, y), NAVY)
    paint(thumb, box(15, 10, 17, 14), NAVY)
    write_bmp("tl_pointer.bmp", thumb)


def movie_bitmaps():
    s = 16
    faces = {
        "mplay": tri_right(5, 4, 11, 12),
        "mpause": lambda x, y: box(4, 4, 7, 12)(x, y) or box(9, 4, 12, 12)(x, y),
        "mfwd": lambda x, y: tri_right(4, 4, 9, 12)(x, y) or box(10, 4, 12, 12)(x, y),
        "mback": lambda x, y: tri_left(7, 4, 12, 12)(x, y) or box(4, 4, 6, 12)(x, y),
    }
    for name, sym in faces.items():
        write_bmp(name + "up.bmp", face(s, s, True, sym, BLACK, 0))
        write_bmp(name + "down.bmp", face(s, s, False, sym, BLACK, 1))
    # The tall full-screen strip: a box that grows out of a smaller one, near the top.
    for raised, name in ((True, "msplayup.bmp"), (False, "msplaydown.bmp")):
        pic = bevel(blank(16, 256, GREY), raised)
        o = 0 if raised else 1
        paint(pic, lambda x, y: (x in (3.5, 12.5) and 3 <= y < 13) or (y in (3.5, 12.5) and 3 <= x < 13), BLACK, o, o)
        paint(pic, box(5, 7, 9, 11), NAVY, o, o)
        write_bmp(name, pic)
    # The slider thumb: a grey pointer on white (the key colour), lit on the left, dark on the right.
    shape = [(0, 0), (8, 0), (8, 11), (4, 15), (0, 11)]
    thumb = blank(8, 16, WHITE)
    paint(thumb, lambda x, y: inside(shape, x, y), GREY)
    paint(thumb, lambda x, y: inside(shape, x, y) and x > 7, DKGREY)
    paint(thumb, lambda x, y: inside(shape, x, y) and y > 11 and x > 4, DKGREY)
    write_bmp("movieslider.bmp", thumb)


def main():
    os.makedirs(os.path.join(ROOT, "cursors"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "bitmaps"), exist_ok=True)
    for d in range(1, 9):
        pic, hot = spin_cursor(d, WHITE)
        write_cur("spin%d.cur" % d, pic, hot)
        pic, hot = spin_cursor(d, YELLOW)
        write_cur("cityspin%d.cur" % d, pic, hot)
    for name, fn in (("pointer", pointer_cursor), ("inside", inside_cursor), ("hand", hand_cursor),
                     ("crosshair", crosshair_cursor)):
        pic, hot = fn()
        write_cur(name + ".cur", pic, hot)
    pic, hot = city_move_cursor()
    write_mono_cur("citymove.cur", pic, hot)
    timeline_bitmaps()
    movie_bitmaps()


if __name__ == "__main__":
    main()
