#!/usr/bin/env bash
# The portable zip holds exactly the exe, the README and the licence, and its exe is the one
# the other tests ran. Usage: zip_test.sh ZIP BUILT_EXE
set -euo pipefail
python3 - "$@" <<'PY'
import hashlib, sys, zipfile
archive, built = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(archive) as z:
    names = sorted(z.namelist())
    assert names == ['LICENSE.txt', 'README.txt', 'zorvak-editor.exe'], f'the zip holds {names}'
    exe = z.read('zorvak-editor.exe')
    assert exe == open(built, 'rb').read(), 'the zip\'s exe is not the one the tests ran'
    readme = z.read('README.txt')
    assert readme.startswith(b'# Zorvak Save State Editor\r\n'), 'README.txt lacks Windows line ends'
    assert b'MIT License' in z.read('LICENSE.txt'), 'LICENSE.txt lacks the licence'
print(f'zip: {", ".join(names)}; the exe is the one tested')
PY
