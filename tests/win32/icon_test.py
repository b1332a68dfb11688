#!/usr/bin/env python3
"""The icon file that Windows shows for the editor, its installer and its uninstaller holds the
sizes Explorer, the Start menu and the taskbar ask for at any scale: 16 to 64 pixels in 32-bit
colour with alpha, 256 pixels stored as PNG, and the classic 32 by 32, 256-colour image.

Usage: icon_test.py ICO
"""
import struct, sys
ico = open(sys.argv[1], 'rb').read()
reserved, kind, count = struct.unpack_from('<HHH', ico, 0)
assert (reserved, kind) == (0, 1), 'not an icon file'
found = set()
for i in range(count):
    width, height, colours, _, planes, bits, size, offset = struct.unpack_from('<BBBBHHII', ico, 6 + 16 * i)
    width, height = width or 256, height or 256
    image = ico[offset:offset + size]
    assert len(image) == size, f'image {i} runs past the end of the file'
    if image.startswith(b'\x89PNG\r\n\x1a\n'):
        png_width, png_height = struct.unpack('>II', image[16:24])
        assert (png_width, png_height) == (width, height), f'image {i}: PNG of another size'
        found.add((width, 32, 'png'))
    else:
        header_size, dib_width, dib_height, _, dib_bits = struct.unpack_from('<IiiHH', image, 0)
        assert (dib_width, dib_height) == (width, 2 * height), f'image {i}: DIB of another size'
        assert dib_bits == bits, f'image {i}: {dib_bits} bits, the directory says {bits}'
        found.add((width, dib_bits, 'dib'))
wanted = {(size, 32, 'dib') for size in (16, 20, 24, 32, 40, 48, 64)}
wanted |= {(256, 32, 'png'), (32, 8, 'dib')}
assert wanted <= found, f'missing: {sorted(wanted - found)}'
print('icon: ' + ', '.join(f'{s}x{s} {b}-bit {k}' for s, b, k in sorted(found)))
