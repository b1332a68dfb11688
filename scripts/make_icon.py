#!/usr/bin/env python3
"""Writes the editor's ICO file, for scripts/make-icon.sh.

make_icon.py WORK OUTPUT.ico

WORK holds the icon drawn at each size as raw RGBA (16.rgba ... 256.rgba), 256.png, and
palette32.rgba, the 256-colour 32 by 32 image. An ICO file is a directory of images, each a DIB
(a BITMAPINFOHEADER of twice the height, the pixels from the bottom row up, and a 1-bit AND
mask) or, at 256 pixels, a PNG.
"""
import struct
import sys

work, output = sys.argv[1], sys.argv[2]


def rows(rgba, size):
    return [rgba[y * size * 4:(y + 1) * size * 4] for y in range(size)]

def and_mask(rgba, size):
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows(rgba, size)):
        bits = bytearray(stride)
        for x in range(size):
            if row[x * 4 + 3] < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return bytes(mask)

def dib_header(size, bits, colours=0):
    return struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, bits, 0, 0, 0, 0, colours, 0)

def true_colour(size):
    rgba = open(f'{work}/{size}.rgba', 'rb').read()
    pixels = bytearray()
    for row in reversed(rows(rgba, size)):
        for x in range(size):
            r, g, b, a = row[x * 4:x * 4 + 4]
            pixels += bytes((b, g, r, a))
    return dib_header(size, 32) + bytes(pixels) + and_mask(rgba, size), 32

def palette_image(size=32):
    rgba = open(f'{work}/palette32.rgba', 'rb').read()
    colours, index = [], {}
    for i in range(0, len(rgba), 4):
        colour = tuple(rgba[i:i + 3])
        if colour not in index:
            index[colour] = len(colours)
            colours.append(colour)
    assert len(colours) <= 256, f'{len(colours)} colours'
    palette = b''.join(bytes((b, g, r, 0)) for r, g, b in colours) + bytes(4 * (256 - len(colours)))
    pixels = bytearray()
    for row in reversed(rows(rgba, size)):
        pixels += bytes(index[tuple(row[x * 4:x * 4 + 3])] for x in range(size))
    return dib_header(size, 8, 256) + palette + bytes(pixels) + and_mask(rgba, size), 8

images = [(size, *true_colour(size)) for size in (16, 20, 24, 32, 40, 48, 64)]
images.append((256, open(f'{work}/256.png', 'rb').read(), 32))
images.append((32, *palette_image()))

directory = struct.pack('<HHH', 0, 1, len(images))
offset = 6 + 16 * len(images)
data = b''
for size, image, bits in images:
    directory += struct.pack('<BBBBHHII', size % 256, size % 256, 0 if bits == 32 else 0, 0, 1,
                             bits, len(image), offset + len(data))
    data += image
open(output, 'wb').write(directory + data)
