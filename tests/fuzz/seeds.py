#!/usr/bin/env python3
"""Makes the seed corpora of the fuzz targets from what the project's own writers made.

The resource compiler's archive of the program (build/resources/orbel.res: dialogs, menus,
accelerators, icons, cursors, bitmaps, tiling tables, place tables, picon tables), the data kit's
test installation (build/install: palette, lookup, political and blend tables, the font file, the
mini icon strip), the compiler itself for the template forms the program's script does not use
(extended menus and dialogs), and the program's resource script for the compiler's own target.
The two settings stores are written in the form the layer writes them.

Usage: python3 tests/fuzz/seeds.py [build folder, default build]
The corpora go to tests/fuzz/corpus/<target>/, replacing the files this script names.
"""
import os
import struct
import subprocess
import sys
import tempfile

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build"))
corpus = os.path.join(root, "tests", "fuzz", "corpus")


def read_archive(path):
    """The entries of a resource archive: {(type, name): bytes}; string ids as str."""
    b = open(path, "rb").read()
    count = struct.unpack_from("<I", b, 12)[0]

    def ident(v):
        if v & 0x80000000:
            at = v & 0x7FFFFFFF
            n = struct.unpack_from("<H", b, at)[0]
            return b[at + 2:at + 2 + n].decode("latin-1")
        return v

    out = {}
    for i in range(count):
        t, n, off, size, _, _ = struct.unpack_from("<IIIIHH", b, 24 + 20 * i)
        out[(ident(t), ident(n))] = b[off:off + size]
    return out


def put(target, name, data):
    folder = os.path.join(corpus, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def split(first, second):
    """The two-part input of fuzz::SplitInput: the first part's length, then both parts."""
    return struct.pack("<H", len(first)) + first + second


def compile_script(text):
    """An archive compiled by the project's resource compiler from a script."""
    with tempfile.TemporaryDirectory() as d:
        script = os.path.join(d, "seed.rc")
        with open(script, "w") as f:
            f.write(text)
        out = os.path.join(d, "seed.res")
        subprocess.run([os.path.join(build, "tools", "rc", "orbelrc"), "-o", out, script], check=True)
        return read_archive(out)


def installed(*parts):
    return open(os.path.join(build, "install", *parts), "rb").read()


res = read_archive(os.path.join(build, "resources", "orbel.res"))
extra = compile_script("""
1 MENUEX
BEGIN
  POPUP "&File", 100
  BEGIN
    MENUITEM "&Open...", 101
    MENUITEM "", 0, MFT_SEPARATOR
    MENUITEM "E&xit", 102, MFT_STRING, MFS_DEFAULT
  END
  MENUITEM "&Help", 103, MFT_RIGHTJUSTIFY
END
2 DIALOGEX 10, 10, 120, 60
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT
CAPTION "Seed"
FONT 8, "MS Sans Serif", 400, 0, 0
BEGIN
  DEFPUSHBUTTON "OK", 1, 10, 40, 40, 14
  EDITTEXT 10, 10, 10, 100, 12, ES_AUTOHSCROLL
  CONTROL "", 11, "ListBox", LBS_NOTIFY | WS_VSCROLL, 60, 24, 50, 30
END
""")

# Resource templates.
for (kind, name), data in res.items():
    label = str(name).lower()
    if kind == 5:
        put("dialog", "dialog_%s.bin" % label, data)
    elif kind == 4:
        put("menu", "menu_%s.bin" % label, data)
    elif kind == 9:
        put("accel", "accel_%s.bin" % label, data)
put("dialog", "dialogex.bin", extra[(5, 2)])
put("menu", "menuex.bin", extra[(4, 1)])


def one_image_group(directory):
    """A group directory cut to its first entry, naming image 1 as the target loads it."""
    head = bytearray(directory[:6])
    struct.pack_into("<H", head, 4, 1)
    entry = bytearray(directory[6:20])
    struct.pack_into("<H", entry, 12, 1)
    return bytes(head + entry)


icon_groups = [v for (k, _), v in res.items() if k == 14]
icon_group = icon_groups[0]
first_icon = struct.unpack_from("<H", icon_group, 6 + 12)[0]
put("icon", "icon.bin", split(one_image_group(icon_group), res[(3, first_icon)]))
cursor_group = res[(12, 123)]
first_cursor = struct.unpack_from("<H", cursor_group, 6 + 12)[0]
put("icon", "cursor.bin", split(one_image_group(cursor_group), res[(1, first_cursor)]))

def top_rows(bmp, rows):
    """A bitmap file cut to its top rows (the last in a bottom-up file), header made to match."""
    header = bytearray(bmp[:54])
    width, height, bits = struct.unpack_from("<iiH", header, 18)[0], struct.unpack_from("<i", header, 22)[0], \
        struct.unpack_from("<H", header, 28)[0]
    offset = struct.unpack_from("<I", header, 10)[0]
    stride = (width * bits + 31) // 32 * 4
    struct.pack_into("<i", header, 22, rows)
    struct.pack_into("<I", header, 34, stride * rows)
    data = bytearray(bytes(header) + bmp[54:offset] + bmp[offset + stride * (height - rows):offset + stride * height])
    struct.pack_into("<I", data, 2, len(data))
    return bytes(data)


def file_header(dib):
    """A packed DIB as a bitmap file."""
    size, bits, used = struct.unpack_from("<I", dib, 0)[0], struct.unpack_from("<H", dib, 14)[0], \
        struct.unpack_from("<I", dib, 32)[0]
    colours = used or (1 << bits if bits <= 8 else 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(dib), 0, 0, 14 + size + 4 * colours) + dib


bitmaps = sorted(((len(v), str(n), v) for (k, n), v in res.items() if k == 2))
for size, name, data in bitmaps[:4]:
    put("gdidib", "bitmap_%s.bin" % name.lower(), data)
run_length = res[(2, "AN_ICON")]  # the program's one run-length picture
put("gdidib", "rle8_an_icon.bin", run_length)
put("bmp", "rle8_an_icon.bmp", file_header(run_length))
strip = top_rows(installed("dibs", "minicons.bmp"), 16)  # the mini icon strip's first row of icons
put("gdidib", "minicons_row.dib", strip[14:])
put("bmp", "kit_stars.bmp", installed("dibs", "stars.bmp"))

# The resource compiler's own input: the program's script, whole and in pieces.
script = open(os.path.join(root, "resources", "orbel.rc"), "rb").read()
put("rc", "orbel.rc", script)
lines = script.split(b"\n")
put("rc", "head.rc", b"\n".join(lines[:40]))
put("rc", "directives.rc", b'#include "ids.h"\n#if FUZZ > 0 && defined(IDD_ONE)\nSTRINGTABLE\nBEGIN\n  IDM_TWO, "two"\nEND\n#else\n#error no\n#endif\n')

# Tables of the installation and of the program's resources.
for (kind, name), data in res.items():
    if kind == "TILE" and 16100 <= name <= 16106 and len(data) < 4096:
        put("tiling", "tile_%d.bin" % name, data)
    if kind == "TILE" and 28100 <= name <= 28104:
        put("cityzoom", "zoom_%d.bin" % name, data)
put("tiling", "tile_16100.bin", res[("TILE", 16100)])
for name in (27000, 27001):
    put("picons", "picons_%d.bin" % name, res[(10, name)])
put("palette", "kit.bin", split(installed("stats", "orbelpal.sts"), installed("stats", "paltable.sts")))
put("political", "policlut.sts", installed("stats", "POLICLUT.STS"))
blends = installed("stats", "blends.sts")
put("blends", "blends.sts", blends)
put("blends", "short.sts", blends[:70000])
put("fontfile", "orbelft.fon", installed("orbelft.fon"))
put("miniicons", "kit.bin", split(strip, res[(10, 27302)]))

# Places: the kind's index in the target's list, then records, names and lists.
kinds = [(1, 16028, 16025), (3, 16006, 16005), (6, 16034, 16033), (7, 16048, 16047), (8, 16020, 16019),
         (9, 16042, 16041), (10, 16014, 16013), (4, 16006, 16005)]
members = b"".join(res.get((10, g), b"") for g in range(320, 328))
for index, (kind, records, names) in enumerate(kinds):
    if kind == 1:
        continue  # the cities' tables pass 64 KB
    lists = res[(10, 16003)] + members
    put("places", "kind_%d.bin" % kind, bytes([index]) + split(res[(10, records)], split(res[(10, names)], lists)))

# The layer's two settings stores, as it writes them.
put("layersettings", "platform.ini", b"[Layer]\r\nScreen=800x600x32\r\nScale=2\r\nBackend=headless\r\n\r\n"
    b"[Drives]\r\nD=/media/cdrom,cdrom\r\nE=/tmp\r\nC=\r\n")
put("layersettings", "palette_screen.ini", b"[Layer]\r\nScreen=640x480x8\r\n")
put("registry", "registry.ini", b"[HKEY_CLASSES_ROOT\\3DORBEL]\r\n@=\"C:\\ORBEL\"\r\n\r\n"
    b"[HKEY_CLASSES_ROOT\\A\\B]\r\nPath=\"x\"\r\n")
print("seeds written under", corpus)
