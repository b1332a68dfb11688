#!/usr/bin/env python3
"""The portable zip holds exactly the two exes, the README and the licence, and its exes are the
ones the other tests ran.

Usage: zip_test.py ZIP BUILT_EXE BUILT_STATE_EXE
"""
import hashlib, sys, zipfile
archive, built, built_state = sys.argv[1], sys.argv[2], sys.argv[3]
with zipfile.ZipFile(archive) as z:
    names = sorted(z.namelist())
    assert names == ['LICENSE.txt', 'README.txt', 'zorvak-editor.exe', 'zorvak-state.exe'], \
        f'the zip holds {names}'
    exe = z.read('zorvak-editor.exe')
    assert exe == open(built, 'rb').read(), 'the zip\'s exe is not the one the tests ran'
    assert z.read('zorvak-state.exe') == open(built_state, 'rb').read(), \
        'the zip\'s zorvak-state.exe is not the one the tests ran'
    readme = z.read('README.txt')
    assert readme.startswith(b'Zorvak Save State Editor '), 'README.txt has another title'
    assert b'\n' not in readme.replace(b'\r\n', b''), 'README.txt has line ends other than CRLF'
    for markdown in (b'**', b'](', b'```', b'apt-get', b'cmake'):
        assert markdown not in readme, f'README.txt holds {markdown!r}, for Markdown or Linux'
    for topic in (b'Load', b'Save', b'emulator', b'SmartScreen', b'LICENSE.txt', b'zorvak-state'):
        assert topic in readme, f'README.txt says nothing of {topic!r}'
    assert b'MIT License' in z.read('LICENSE.txt'), 'LICENSE.txt lacks the licence'
print(f'zip: {", ".join(names)}; the exe is the one tested')
