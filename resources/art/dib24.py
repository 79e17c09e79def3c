"""Writes a 24-bit packed DIB (a bitmap file without its 14-byte file header, the form of a DIB
resource) into resources/bitmaps, for the drawing scripts beside this file."""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def write_dib(name, pixels):
    """pixels: rows from the top, each a list of (red, green, blue); every row as wide."""
    width, height = len(pixels[0]), len(pixels)
    stride = (width * 3 + 3) & ~3
    bits = b""
    for row in reversed(pixels):
        b = bytearray(stride)
        for x, (r, g, bl) in enumerate(row):
            b[3 * x:3 * x + 3] = bytes((bl, g, r))
        bits += bytes(b)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(bits), 2835, 2835, 0, 0)
    with open(os.path.join(ROOT, "bitmaps", name), "wb") as f:
        f.write(info + bits)
