#!/usr/bin/env python3
"""Each program given carries every image of the icon file and the version 1.00 in its
resources, as the installer and the uninstaller must.

Usage: installer_resources.py ICO PROGRAM...
"""
import struct, sys
ico = open(sys.argv[1], 'rb').read()
count = struct.unpack_from('<H', ico, 4)[0]
images = []
for i in range(count):
    size, offset = struct.unpack_from('<II', ico, 6 + 16 * i + 8)
    images.append(ico[offset:offset + size])
for program in sys.argv[2:]:
    data = open(program, 'rb').read()
    assert all(image in data for image in images), f'{program}: not the program\'s icon'
    for text in ('FileVersion', '1.00', 'Zorvak Save State Editor'):
        assert text.encode('utf-16-le') in data, f'{program}: no {text} in its version'
