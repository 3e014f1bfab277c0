#!/usr/bin/env python3
"""Packs model files into a gland analysis model container.

Layout (little-endian): 4-byte magic ("KVTM" or "KVON"), unsigned 32-bit
entry count, then per entry: unsigned 16-bit name length, the name, unsigned
64-bit data length, the data.

  make-model-container.py OUT [--magic KVON] [--count N] NAME=FILE ...

Entries are written in the order given; a name may repeat (the reader keeps
the later one). --count writes another entry count than the number of
entries given, to make broken containers.
"""

import argparse
import struct
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out")
    parser.add_argument("entries", nargs="+", metavar="NAME=FILE")
    parser.add_argument("--magic", default="KVTM")
    parser.add_argument("--count", type=int)
    args = parser.parse_args()

    magic = args.magic.encode("ascii")
    if len(magic) != 4:
        parser.error("the magic must be 4 ASCII characters")

    blob = bytearray(magic)
    blob += struct.pack("<I", len(args.entries) if args.count is None else args.count)
    for entry in args.entries:
        name, sep, path = entry.partition("=")
        if not sep:
            parser.error(f"entry without '=': {entry}")
        with open(path, "rb") as f:
            data = f.read()
        encoded = name.encode("utf-8")
        blob += struct.pack("<H", len(encoded)) + encoded + struct.pack("<Q", len(data)) + data

    with open(args.out, "wb") as f:
        f.write(blob)
    return 0


if __name__ == "__main__":
    sys.exit(main())
