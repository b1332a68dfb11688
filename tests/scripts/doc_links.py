#!/usr/bin/env python3
"""Every link between the project's Markdown files resolves: to a file that exists and, where the
link names a heading, to a heading that file has, by the anchor GitHub makes of it.
Usage: doc_links.py FILE.md..."""
import os
import re
import sys


def anchor(heading):
    text = re.sub(r"[`*_]", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    found = set()
    fenced = False
    with open(path, encoding="utf-8") as markdown:
        for line in markdown:
            if line.startswith("```"):
                fenced = not fenced
            elif not fenced and line.startswith("#"):
                found.add(anchor(line.lstrip("#")))
    return found


def main(paths):
    broken = []
    checked = 0
    for path in paths:
        with open(path, encoding="utf-8") as markdown:
            text = markdown.read()
        for target in re.findall(r"\]\(([^)\s]+)\)", text):
            if re.match(r"[a-z]+:", target):
                continue  # a web address
            checked += 1
            file_part, _, heading = target.partition("#")
            linked = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
            if not os.path.exists(linked):
                broken.append(f"{path}: {target}: there is no {linked}")
            elif heading and linked.endswith(".md") and heading not in anchors(linked):
                broken.append(f"{path}: {target}: {linked} has no heading #{heading}")
    for line in broken:
        print("FAIL:", line, file=sys.stderr)
    if checked == 0:
        print("FAIL: no link was found to check", file=sys.stderr)
        return 1
    print(f"links: {checked} checked in {len(paths)} files")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
