#!/usr/bin/env python3
"""Writes the help documents of src/modules/update/guide: plain two-page PDFs
with a contents link to the second page, so they are small, reproducible
and carry no outside material."""

import os
import sys

DOCS = {
    "InstructionForUse.pdf": ("Tessara - Instruction For Use",
                              ["Intended use: dry eye examination support at the clinic workstation.",
                               "Sign in, choose or add a patient, then open the capture page.",
                               "See page 2 for care and safety notes."],
                              ["Care and safety", "Keep the camera lens clean. Do not use damaged cables."]),
    "en_US.pdf": ("Tessara - Data Sync Guide",
                  ["Connect the Orvanta device to the same network as this workstation.",
                   "Open Tools > Data Sync Settings and follow the wizard.",
                   "See page 2 for troubleshooting."],
                  ["Troubleshooting", "Check the network and the server address, then try again."]),
    "zh_CN.pdf": ("Tessara - Data Sync Guide (zh_CN)",
                  ["Connect the Orvanta device to the same network as this workstation.",
                   "Open Tools > Data Sync Settings and follow the wizard.",
                   "See page 2 for troubleshooting."],
                  ["Troubleshooting", "Check the network and the server address, then try again."]),
}


def text_stream(lines):
    out = ["BT", "/F1 14 Tf", "72 760 Td", "18 TL"]
    for line in lines:
        safe = line.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")
        out.append("(%s) Tj T*" % safe)
    out.append("ET")
    return "\n".join(out).encode("latin-1")


def build(title, first, second):
    objects = []
    page1 = text_stream([title, ""] + first + ["", "Go to page 2"])
    page2 = text_stream(second)
    objects.append(b"<< /Type /Catalog /Pages 2 0 R >>")
    objects.append(b"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>")
    objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >>"
                   b" /Contents 6 0 R /Annots [8 0 R] >>")
    objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >>"
                   b" /Contents 7 0 R >>")
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    for stream in (page1, page2):
        objects.append(b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream")
    y = 760 - 18 * (len(first) + 3)
    objects.append(b"<< /Type /Annot /Subtype /Link /Rect [70 %d 200 %d] /Border [0 0 0] /Dest [4 0 R /XYZ 0 792 0] >>"
                   % (y - 4, y + 14))
    data = b"%PDF-1.4\n"
    offsets = []
    for i, body in enumerate(objects, 1):
        offsets.append(len(data))
        data += b"%d 0 obj\n" % i + body + b"\nendobj\n"
    xref = len(data)
    data += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for off in offsets:
        data += b"%010d 00000 n \n" % off
    data += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return data


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src", "modules",
                                                                 "update", "guide")
    os.makedirs(folder, exist_ok=True)
    for name, (title, first, second) in DOCS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(build(title, first, second))


if __name__ == "__main__":
    main()
