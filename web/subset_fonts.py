#!/usr/bin/env python3
"""Subsets fonts to the letters the app can show: printable ASCII, plus every other character
that appears in the app's sources and content (string literals, catalogues, ad feeds)."""
import argparse
import os
import subprocess
import sys

FOLDERS = ("app", "view", "game", "ads", "behaviours", "scenes", "content", "platform", "player")
SUFFIXES = (".cpp", ".h", ".json", ".txt")


def letters_used(root):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.add("\ufffd")  # what malformed text is drawn as
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if not name.endswith(SUFFIXES):
                    continue
                with open(os.path.join(base, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(c for c in f.read() if ord(c) > 0x7F and c.isprintable())
    return "".join(sorted(chars))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("fonts", nargs="+")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    text = letters_used(args.root)
    for font in args.fonts:
        out = os.path.join(args.out, os.path.basename(font))
        subprocess.run(["pyftsubset", font, "--text=" + text, "--output-file=" + out,
                        "--layout-features=kern", "--no-hinting", "--desubroutinize"],
                       check=True)
        print(f"fonts: {os.path.basename(font)} {os.path.getsize(font)} -> "
              f"{os.path.getsize(out)} bytes, {len(text)} letters")
    return 0


if __name__ == "__main__":
    sys.exit(main())
