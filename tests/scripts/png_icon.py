#!/usr/bin/env python3
"""A PNG icon's size, or that it is a palette image of at most 256 colours.

Usage: png_icon.py size PNG        prints its width
       png_icon.py palette PNG     fails unless it has a palette of at most 256 colours
"""
import struct
import sys

mode, path = sys.argv[1], sys.argv[2]
data = open(path, 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
width, height, depth, colour_type = struct.unpack('>IIBB', data[16:26])
if mode == 'size':
    print(width)
else:
    assert colour_type == 3 and depth <= 8, \
        f'not a 256-colour palette image (type {colour_type}, depth {depth})'
    print(f'{width}x{height}, {2 ** depth} colours at most')
