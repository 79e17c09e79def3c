#!/usr/bin/env python3
"""Draws the application icon: a small globe, blue seas with green land and a dark rim, on a
transparent background. One drawing makes every file of it:

  resources/icons/orbel.ico     icon 1 and the main window's icon 223: 32x32 in the 16 standard
                                colours, 16, 32, 48 and 64 pixels in 32-bit colour (hard edges,
                                as the one-bit mask has them)
  resources/icons/hicolor/NxN/apps/orbel.png
                                the desktop's icon theme sizes 16 to 256, edges smoothed
  resources/icons/hicolor/scalable/apps/orbel.svg
                                the same globe as shapes: the continents' outlines projected
                                the same way, the shading as a radial gradient

Run again after changing the drawing; --check answers 1 (and names the file) when a file on
disk is not what the drawing makes, so a test can catch a drawing changed without its files.
Only the standard library is used."""
import math
import os
import struct
import sys
import zlib

VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
       (255, 0, 255), (0, 255, 255), (255, 255, 255)]

# A few soft blobs standing for continents: centre longitude, latitude and radius, in degrees.
BLOBS = [(-100, 45, 28), (-60, -15, 22), (15, 10, 26), (20, 50, 18), (90, 45, 30), (135, -25, 15)]
# The view: orthographic, centred on 20 E, 20 N.
LAT0, LON0 = math.radians(20), math.radians(20)
RIM = (0, 0, 64)
LAND = (40, 170, 40)
SEA = (30, 90, 230)
PNG_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
SVG_SIZE = 256


def land(lon, lat):
    return any(math.hypot((lon - x) * math.cos(math.radians(lat)), lat - y) < r for x, y, r in BLOBS)


def rim_width(size):
    """The rim's width as a share of the radius: one and a half pixels on the small icons, a
    fixed share from 64 pixels up."""
    return max(3.0 / size, 0.03)


def colour_at(dx, dy, rim):
    """Colour (r, g, b) or None outside the globe, at (dx, dy) in radii from the centre, y down."""
    d = math.hypot(dx, dy)
    if d > 1.0:
        return None
    if d > 1.0 - rim:
        return RIM
    z = math.sqrt(max(0.0, 1 - dx * dx - dy * dy))
    lat = math.asin(-dy * math.cos(LAT0) + z * math.sin(LAT0))
    lon = LON0 + math.atan2(dx, z * math.cos(LAT0) + dy * math.sin(LAT0))
    shade = 0.55 + 0.45 * z
    base = LAND if land(math.degrees(lon), math.degrees(lat)) else SEA
    return tuple(int(c * shade) for c in base)


def pixel(size, x, y):
    """Colour or None for transparent at pixel centre (x, y), y downwards: the icon's hard-edged look."""
    c = (size - 1) / 2.0
    rad = size / 2.0 - 0.5
    return colour_at((x - c) / rad, (y - c) / rad, rim_width(size))


def smooth_pixel(size, x, y, n=4):
    """(r, g, b, a) at pixel (x, y) from n x n samples: edges blend into the transparent background."""
    c = size / 2.0
    rad = size / 2.0
    rim = rim_width(size)
    acc = [0, 0, 0]
    hits = 0
    for j in range(n):
        for i in range(n):
            sx, sy = x + (i + 0.5) / n, y + (j + 0.5) / n
            p = colour_at((sx - c) / rad, (sy - c) / rad, rim)
            if p is None:
                continue
            hits += 1
            for k in range(3):
                acc[k] += p[k]
    if hits == 0:
        return (0, 0, 0, 0)
    return tuple(int(round(a / hits)) for a in acc) + (int(round(255 * hits / (n * n))),)


# ---- the icon file --------------------------------------------------------------------------------

def nearest_vga(rgb):
    return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(VGA[i], rgb)))


def and_mask(size, pixels):
    row_bytes = ((size + 31) // 32) * 4
    out = bytearray()
    for y in range(size - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(size):
            if pixels[y][x] is None:
                row[x // 8] |= 0x80 >> (x % 8)
        out += row
    return bytes(out)


def image(size, bits):
    pixels = [[pixel(size, x, y) for x in range(size)] for y in range(size)]
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, bits, 0, 0, 0, 0, 16 if bits == 4 else 0, 0)
    body = bytearray()
    if bits == 4:
        palette = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in VGA)
        row_bytes = ((size * 4 + 31) // 32) * 4
        for y in range(size - 1, -1, -1):
            row = bytearray(row_bytes)
            for x in range(size):
                p = pixels[y][x]
                idx = 0 if p is None else nearest_vga(p)
                row[x // 2] |= idx << (4 if x % 2 == 0 else 0)
            body += row
        return header + palette + bytes(body) + and_mask(size, pixels)
    for y in range(size - 1, -1, -1):
        for x in range(size):
            p = pixels[y][x]
            body += struct.pack('BBBB', 0, 0, 0, 0) if p is None else struct.pack('BBBB', p[2], p[1], p[0], 255)
    return header + bytes(body) + and_mask(size, pixels)


def ico():
    images = [(32, 4, 16), (32, 32, 0), (16, 32, 0), (48, 32, 0), (64, 32, 0)]
    blobs = [image(s, b) for s, b, _ in images]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (size, bits, colours), blob in zip(images, blobs):
        out += struct.pack('<BBBBHHII', size, size, colours, 0, 1, bits, len(blob), offset)
        offset += len(blob)
    return out + b''.join(blobs)


# ---- the theme's pictures -------------------------------------------------------------------------

def png(size):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            raw += bytes(smooth_pixel(size, x, y))
    ihdr = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) +
            chunk(b'IEND', b''))


def project(lon, lat):
    """(x, y down, z) of a point of the sphere in the view, in radii."""
    dl = lon - LON0
    x = math.cos(lat) * math.sin(dl)
    y_up = math.cos(LAT0) * math.sin(lat) - math.sin(LAT0) * math.cos(lat) * math.cos(dl)
    z = math.sin(LAT0) * math.sin(lat) + math.cos(LAT0) * math.cos(lat) * math.cos(dl)
    return x, -y_up, z


def blob_outline(bx, by, br, steps=180):
    """The outline of one blob as seen: points behind the globe move to its edge, so the shape
    ends along the globe's outline as the pictures' does. None when the blob is all behind."""
    points = []
    seen = False
    for k in range(steps):
        t = 2 * math.pi * k / steps
        lat = by + br * math.sin(t)
        lon = bx + br * math.cos(t) / math.cos(math.radians(lat))
        x, y, z = project(math.radians(lon), math.radians(lat))
        if z > 0:
            seen = True
        else:
            n = math.hypot(x, y) or 1.0
            x, y = x / n, y / n
        points.append((x, y))
    return points if seen else None


def svg():
    s = SVG_SIZE
    c = s / 2.0
    r = s / 2.0
    rim = rim_width(s)
    inner = r * (1 - rim)

    def pt(p):
        return '%.2f,%.2f' % (c + p[0] * r, c + p[1] * r)

    def hexc(rgb):
        return '#%02x%02x%02x' % rgb
    # The shade 0.55 + 0.45 z of the pictures, as black laid over with opacity 0.45 (1 - z).
    stops = []
    for k in range(17):
        d = k / 16.0
        z = math.sqrt(max(0.0, 1 - d * d))
        stops.append('      <stop offset="%.4f" stop-color="#000000" stop-opacity="%.4f"/>' % (d, 0.45 * (1 - z)))
    lands = []
    for bx, by, br in BLOBS:
        outline = blob_outline(bx, by, br)
        if outline:
            lands.append('    <polygon points="%s"/>' % ' '.join(pt(p) for p in outline))
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!-- 3D Orbel\'s icon, drawn by resources/art/draw_icon.py: do not edit by hand. -->',
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (s, s, s, s),
        '  <defs>',
        '    <clipPath id="globe"><circle cx="%.2f" cy="%.2f" r="%.2f"/></clipPath>' % (c, c, inner),
        '    <radialGradient id="shade" cx="%.2f" cy="%.2f" r="%.2f" gradientUnits="userSpaceOnUse">' % (c, c, r),
    ] + stops + [
        '    </radialGradient>',
        '  </defs>',
        '  <circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s"/>' % (c, c, r, hexc(RIM)),
        '  <g clip-path="url(#globe)">',
        '    <circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s"/>' % (c, c, r, hexc(SEA)),
        '    <g fill="%s">' % hexc(LAND),
    ] + ['  ' + l for l in lands] + [
        '    </g>',
        '    <circle cx="%.2f" cy="%.2f" r="%.2f" fill="url(#shade)"/>' % (c, c, r),
        '  </g>',
        '</svg>',
        '']
    return '\n'.join(lines).encode('ascii')


def outputs():
    """(path under resources/icons, bytes) of every file the drawing makes."""
    files = [('orbel.ico', ico())]
    for size in PNG_SIZES:
        files.append(('hicolor/%dx%d/apps/orbel.png' % (size, size), png(size)))
    files.append(('hicolor/scalable/apps/orbel.svg', svg()))
    return files


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    icons = os.path.join(here, '..', 'icons')
    check = '--check' in argv[1:]
    stale = []
    for rel, data in outputs():
        path = os.path.join(icons, rel)
        if check:
            try:
                with open(path, 'rb') as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(data)
    for rel in stale:
        print('draw_icon: resources/icons/%s is not what the drawing makes; run resources/art/draw_icon.py' % rel,
              file=sys.stderr)
    return 1 if stale else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
