#!/usr/bin/env python3
"""Every source of the editor and of zorvak-state was compiled with Debian's hardening flags:
fortified functions, stack clash and control-flow protection, the stack protector, optimised.

Usage: hardening_flags.py COMPILE_COMMANDS_JSON
"""
import json, sys
flags = ['-fstack-protector-strong', '-D_FORTIFY_SOURCE=2', '-fstack-clash-protection',
         '-fcf-protection', '-O']
sources = [c for c in json.load(open(sys.argv[1]))
           if any(f'/{d}/' in c['file']
                  for d in ('statefile', 'presentation', 'editor', 'cli', 'window-qt'))]
assert sources, 'no source of the editor in the compile commands'
for c in sources:
    missing = [f for f in flags if f not in c['command']]
    assert not missing, f"{c['file']} was compiled without {missing}"
