#!/usr/bin/env python3
"""Draws the application icon (resources/icons/orbel.ico): a small globe, blue seas with green
land and a dark rim, on a transparent background. Three pictures: 32x32 in the 16 standard
colours, 32x32 and 16x16 in 32-bit colour. Run again after changing the drawing."""
import math
import os
import struct

VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
       (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def land(lon, lat):
    # A few soft blobs standing for continents, in degrees.
    blobs = [(-100, 45, 28), (-60, -15, 22), (15, 10, 26), (20, 50, 18), (90, 45, 30), (135, -25, 15)]
    return any(math.hypot((lon - x) * math.cos(math.radians(lat)), lat - y) < r for x, y, r in blobs)


def pixel(size, x, y):
    """Colour (r, g, b) or None for transparent, at pixel centre (x, y), y downwards."""
    c = (size - 1) / 2.0
    rad = size / 2.0 - 0.5
    dx, dy = (x - c) / rad, (y - c) / rad
    d = math.hypot(dx, dy)
    if d > 1.0:
        return None
    if d > 1.0 - 2.0 / size * 1.5:
        return (0, 0, 64)
    # Orthographic view centred on 20 E, 20 N.
    z = math.sqrt(max(0.0, 1 - dx * dx - dy * dy))
    lat0, lon0 = math.radians(20), math.radians(20)
    lat = math.asin(-dy * math.cos(lat0) + z * math.sin(lat0))
    lon = lon0 + math.atan2(dx, z * math.cos(lat0) + dy * math.sin(lat0))
    shade = 0.55 + 0.45 * z
    if land(math.degrees(lon), math.degrees(lat)):
        return (int(40 * shade), int(170 * shade), int(40 * shade))
    return (int(30 * shade), int(90 * shade), int(230 * shade))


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


def main():
    images = [(32, 4, 16), (32, 32, 0), (16, 32, 0)]
    blobs = [image(s, b) for s, b, _ in images]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (size, bits, colours), blob in zip(images, blobs):
        out += struct.pack('<BBBBHHII', size, size, colours, 0, 1, bits, len(blob), offset)
        offset += len(blob)
    out += b''.join(blobs)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, '..', 'icons', 'orbel.ico'), 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
