#!/usr/bin/env python3
"""Prints the table of cli/DisplayWidth.cpp: the code points a terminal draws two cells wide
(Unicode's East Asian Width W and F) and those it draws in no cell of their own (the combining
marks Mn and Me), as ranges, from this Python's Unicode database. Run it to renew the table
when a newer Unicode is wanted, and paste its output in place of the old ranges."""
import sys
import unicodedata


def ranges(wanted):
    start = None
    for code in range(sys.maxunicode + 2):
        inside = code <= sys.maxunicode and wanted(chr(code))
        if inside and start is None:
            start = code
        elif not inside and start is not None:
            yield start, code - 1
            start = None


def table(name, wanted):
    print(f'// Unicode {unicodedata.unidata_version}: {name}')
    for first, last in ranges(wanted):
        print(f'    {{0x{first:04X}, 0x{last:04X}}},')


# Unassigned code points are left out (this database calls them F), but for the planes that
# Unicode keeps for ideographs, which are wide whether assigned or not.
table('East Asian Width W and F',
      lambda c: (unicodedata.east_asian_width(c) in ('W', 'F') and
                 unicodedata.category(c) != 'Cn') or 0x20000 <= ord(c) <= 0x3FFFD)
table('combining marks, Mn and Me',
      lambda c: unicodedata.category(c) in ('Mn', 'Me'))
