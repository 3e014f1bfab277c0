#!/usr/bin/env python3
"""Merges the settings of "Tessara.exe.ini" that scripts/run-app did not write.

Usage: keep-program-settings.py OLD NEW RECORD

OLD is the file as it was before run-app made the program folder afresh (it
may be missing), NEW the file run-app has just written with its own keys,
RECORD where run-app keeps what it wrote the last time. A key of OLD stays
in NEW unless run-app writes it now or it still holds the value run-app
wrote last time (a value changed by hand is the user's). So a real camera's
address or the Bluetooth backend entered by hand survive the next start,
while a key run-app no longer writes (say, the simulator's address after
--no-camera) goes. NEW is rewritten; RECORD gets run-app's keys of this run.
"""
import configparser
import os
import sys


def read(path):
    parser = configparser.RawConfigParser(strict=False, interpolation=None, delimiters=("=",))
    parser.optionxform = str  # keys keep their letter case, as QSettings reads them
    if path and os.path.exists(path):
        parser.read(path, encoding="utf-8")
    return parser


def entries(parser):
    return [(group, key, value) for group in parser.sections() for key, value in parser.items(group)]


def write(parser, path):
    with open(path, "w", encoding="utf-8") as out:
        for group in parser.sections():
            out.write("[%s]\n" % group)
            for key, value in parser.items(group):
                out.write("%s=%s\n" % (key, value))
            out.write("\n")


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    old_path, new_path, record_path = sys.argv[1:]
    old, ours, before = read(old_path), read(new_path), read(record_path)
    merged = read(new_path)
    kept = []
    for group, key, value in entries(old):
        if ours.has_option(group, key):
            continue
        if before.has_option(group, key) and before.get(group, key) == value:
            continue
        if not merged.has_section(group):
            merged.add_section(group)
        merged.set(group, key, value)
        kept.append("%s/%s" % (group, key))
    write(merged, new_path)
    write(ours, record_path)
    if kept:
        print("kept from the previous Tessara.exe.ini: " + ", ".join(kept))
    return 0


if __name__ == "__main__":
    sys.exit(main())
