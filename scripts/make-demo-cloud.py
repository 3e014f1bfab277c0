#!/usr/bin/env python3
"""Fills the folder of the cloud stand-in (CloudServer) for the miniature
clinic of scripts/run-app, from the repository's own files only:

  catalog.json, files/      the patient education catalog: a dry-eye deck of
                            11 pages for the exam photo pages, the guide PDF,
                            a picture and the tutorial clip
  storage/tessara/prod/windows/version.json
                            the program's update file, naming this build's
                            own version (the update check says it is current);
                            with --offer-update the next build number, with
                            a small test package of the program's name
                            signed by the build's publisher key
                            (tessara_<v>_all.deb and its .sig): installed,
                            it holds one note in /usr/share/doc/tessara
  storage/nimbrel/prod/version.json and a firmware package
                            a newer camera firmware that the camera simulator
                            accepts

Usage: make-demo-cloud.py FOLDER ORIGIN SOURCE_DIR BIN_DIR [--offer-update]
ORIGIN is the stand-in's first address ("https://127.0.0.1:<port>"), which
the firmware file's "path" names. Files already there are written again.
"""

import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile


def pdf(pages, width, height, size=28, background=None):
    """A PDF of text pages of width x height points, black on the paper or
    white on a background colour (0-255 components). A page is a list of
    lines, set from the top left corner, or a dict of "lines" with its own
    "x" and "top" (the first line's baseline, in points from the left and
    top edges) and "size"."""
    objects = []
    count = len(pages)
    kids = " ".join("%d 0 R" % (3 + 2 * i) for i in range(count))
    objects.append(b"<< /Type /Catalog /Pages 2 0 R >>")
    objects.append(("<< /Type /Pages /Kids [%s] /Count %d >>" % (kids, count)).encode())
    font = 3 + 2 * count
    for i, page in enumerate(pages):
        if not isinstance(page, dict):
            page = {"lines": page}
        lines = page["lines"]
        line_size = page.get("size", size)
        x = page.get("x", line_size)
        top = page.get("top", 2 * line_size + 10)
        out = []
        if background:
            out += ["%.3f %.3f %.3f rg" % tuple(c / 255 for c in background), "0 0 %d %d re f" % (width, height),
                    "1 1 1 rg"]
        out += ["BT", "/F1 %d Tf" % line_size, "%d %d Td" % (x, height - top), "%d TL" % (line_size * 10 // 7)]
        for line in lines:
            safe = line.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")
            out.append("(%s) Tj T*" % safe)
        out.append("ET")
        stream = "\n".join(out).encode("latin-1")
        objects.append(("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Resources << /Font << /F1 %d 0 R >> >>"
                        " /Contents %d 0 R >>" % (width, height, font, 4 + 2 * i)).encode())
        objects.append(b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream")
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    body = b"%PDF-1.4\n"
    offsets = []
    for n, obj in enumerate(objects, start=1):
        offsets.append(len(body))
        body += b"%d 0 obj\n" % n + obj + b"\nendobj\n"
    xref = len(body)
    body += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    body += b"".join(b"%010d 00000 n \n" % o for o in offsets)
    body += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return body


# The deck as the program fills it: with photos, template pages 5 and 6
# (counting from 0) carry the upper and lower eyelid photos in their left
# half (x 47 to 472 of 960) and page 7 the other photos in two boxes from
# y 64 to 493 (captions included); the texts of these pages stay clear of
# the photos. The pages in between are left out of a deck with photos. On
# the first page the program draws its grey boxes with the clinic's logo
# (0, 0, 280, 115) and the patient's name and date (38, 428, 372, 92): the
# title stands right of the one and above the other.
DECK = [
    {"lines": ["Dry Eye Report", "", "Your examination today"], "x": 320, "top": 200, "size": 36},
    ["What is dry eye?", "", "The tear film protects the eye.", "When it breaks up early, the eye feels dry."],
    ["Meibomian glands", "", "Glands in the eyelids add oil to the tears."],
    ["Tear break-up time", "", "How long the tear film stays whole after a blink."],
    ["Eyelid grading", "", "Grade 0 to 4: how much of the gland area is lost."],
    {"lines": ["Your photos:", "upper eyelids", "", "The glands of your upper", "eyelids, as the camera", "saw them."],
     "x": 520, "top": 110, "size": 24},
    {"lines": ["Your photos:", "lower eyelids", "", "The glands of your lower", "eyelids, as the camera", "saw them."],
     "x": 520, "top": 110, "size": 24},
    {"lines": ["Your photos"], "x": 47, "top": 46, "size": 24},
    ["Care at home", "", "Warm compresses, lid hygiene, regular breaks from screens."],
    ["Blinking", "", "Complete blinks spread the tear film."],
    ["Follow-up and questions", "", "Come back as your examiner advises.", "Ask your examiner about anything unclear."],
]


def cover(title, colour):
    """A catalog cover of 320 x 180 pixels: the material's title on a colour,
    as the maker's covers carry theirs (the catalog cards show only the
    cover). Drawn as a PDF page and turned into a PNG with pdftoppm."""
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "cover.pdf")
        with open(source, "wb") as f:
            f.write(pdf([title], 320, 180, size=24, background=colour))
        subprocess.run(["pdftoppm", "-png", "-singlefile", "-r", "72", source, os.path.join(work, "cover")],
                       check=True)
        with open(os.path.join(work, "cover.png"), "rb") as f:
            return f.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def client_version(source_dir):
    """This build's version, as the program reports it: the project's
    version (which the Debian package carries too) and the build date."""
    project = open(os.path.join(source_dir, "CMakeLists.txt"), encoding="utf-8").read()
    version = re.search(r"project\(Tessara VERSION (\d+\.\d+\.\d+\.\d+)", project).group(1)
    text = open(os.path.join(source_dir, "src/app/GlobalConfig.cpp"), encoding="utf-8").read()
    date = re.search(r'clientBuildDate\(\)\s*\{\s*return QStringLiteral\("(\d+)"\)', text).group(1)
    return version, date


def demo_package(folder, version, private_key):
    """The test package of the update and its detached Ed25519 signature;
    returns the package's file name. It carries the program's package name,
    the only one the update installs: on a PC with the program's package
    installed it takes that package's place."""
    name = "tessara_%s_all.deb" % version
    with tempfile.TemporaryDirectory() as root:
        os.chmod(root, 0o755)  # the package's "./", which stands for "/"
        os.makedirs(os.path.join(root, "DEBIAN"))
        with open(os.path.join(root, "DEBIAN/control"), "w", encoding="utf-8") as f:
            f.write("Package: tessara\nVersion: %s\nArchitecture: all\n"
                    "Maintainer: Tessara miniature clinic <nobody@localhost>\nSection: misc\nPriority: optional\n"
                    "Description: test package of the Tessara update in the miniature clinic\n"
                    " Installs one note and nothing else; remove it with apt remove tessara.\n"
                    % version)
        doc = os.path.join(root, "usr/share/doc/tessara")
        os.makedirs(doc)
        with open(os.path.join(doc, "README"), "w", encoding="utf-8") as f:
            f.write("Installed by Help > Check For Update in the Tessara miniature clinic (scripts/run-app).\n")
        target = os.path.join(folder, name)
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["dpkg-deb", "--root-owner-group", "-Zgzip", "--build", root, target],
                       check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["openssl", "pkeyutl", "-sign", "-inkey", private_key, "-rawin",
                    "-in", target, "-out", target + ".sig"], check=True)
    return name


def main():
    arguments = [a for a in sys.argv[1:] if a != "--offer-update"]
    offer_update = len(arguments) != len(sys.argv) - 1
    if len(arguments) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    folder, origin, source_dir, bin_dir = arguments
    files = os.path.join(folder, "files")

    write(os.path.join(files, "dry-eye-deck.pdf"), pdf(DECK, 960, 540))
    write(os.path.join(files, "dry-eye-cover.png"), cover(["Dry Eye Report"], (40, 110, 170)))
    with open(os.path.join(bin_dir, "guide/InstructionForUse.pdf"), "rb") as f:
        write(os.path.join(files, "instructions.pdf"), f.read())
    write(os.path.join(files, "instructions-cover.png"), cover(["Instructions", "for use"], (90, 150, 90)))
    with open(os.path.join(source_dir, "resources/images/device_nimbrel@2x.png"), "rb") as f:
        picture = f.read()
    write(os.path.join(files, "camera.png"), picture)
    write(os.path.join(files, "camera-cover.png"), cover(["The camera"], (70, 80, 95)))
    with open(os.path.join(source_dir, "tools/cloud_server/tutorial/tutorial_clip.mp4"), "rb") as f:
        write(os.path.join(files, "blinking.mp4"), f.read())
    write(os.path.join(files, "blinking-cover.png"), cover(["Blinking", "exercise"], (170, 90, 60)))

    def material(material_id, name, kind, cover, content):
        return {"materialId": material_id, "name": name, "contentType": kind, "createTime": "2026-01-05",
                "updateTime": "2026-01-05 09:00", "coverFile": cover, "contentFile": content}

    catalog = {"materials": [
        material("dry-eye-report", "Dry Eye Report", "pdf", "dry-eye-cover.png", "dry-eye-deck.pdf"),
        material("instructions", "Instructions for use", "pdf", "instructions-cover.png", "instructions.pdf"),
        material("camera", "The camera", "image", "camera-cover.png", "camera.png"),
        material("blinking", "Blinking exercise", "video", "blinking-cover.png", "blinking.mp4"),
    ]}
    write(os.path.join(folder, "catalog.json"), json.dumps(catalog, indent=2).encode())

    version, date = client_version(source_dir)
    program = {"version": version, "buildTime": date, "isSync": False, "path": "",
               "zhCNchanges": ["当前版本"], "enUSchanges": ["This version"]}
    if offer_update:
        parts = version.split(".")
        parts[-1] = str(int(parts[-1]) + 1)
        offered = ".".join(parts)
        updates = os.path.join(folder, "storage/tessara/prod/windows")
        name = demo_package(updates, offered, os.path.join(bin_dir, "publisher_key/private.pem"))
        program.update({"version": offered, "path": "%s/tessara/prod/windows/%s" % (origin.rstrip("/"), name),
                        "zhCNchanges": ["迷你诊所的测试安装包：只安装一份说明"],
                        "enUSchanges": ["A test package of the miniature clinic: it installs one note only"]})
    write(os.path.join(folder, "storage/tessara/prod/windows/version.json"), json.dumps(program, indent=2).encode())

    # A firmware package newer than the simulator's own 1.0.0.5 of 2024-01-15.
    package = bytes((i * 17 + 3) % 253 for i in range(200000))
    name = "NMB100_1.0.0.6.bin"
    write(os.path.join(folder, "storage/nimbrel/prod", name), package)
    firmware = {"version": "1.0.0.6", "buildTime": "20240201", "isSync": False,
                "path": "%s/nimbrel/prod/%s" % (origin.rstrip("/"), name), "size": len(package),
                "sha256": hashlib.sha256(package).hexdigest(),
                "zhCNchanges": ["改进图像稳定性"], "enUSchanges": ["Steadier live picture"]}
    write(os.path.join(folder, "storage/nimbrel/prod/version.json"), json.dumps(firmware, indent=2).encode())
    return 0


if __name__ == "__main__":
    sys.exit(main())
