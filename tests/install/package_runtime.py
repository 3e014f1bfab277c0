#!/usr/bin/env python3
"""What the installed program loads at run time, as the package declares it.

The Qt and GStreamer plugins on a PC that installed the package are the
ones of the packages its Depends bring, with theirs in turn. This takes the
package's declared dependencies (of each alternative the first that this
machine has, as apt takes the first), follows them through this machine's
dpkg database, keeps only the Qt and GStreamer plugins of those packages in
a scratch folder, and opens with them what the shipped features open:
every still type the exam import accepts, a tutorial video, an education
video with sound and a spoken note, Qt's SQLite driver and TLS backend,
and looks for the xcb platform and CUPS printing plugins. A check that
needs a plugin of a package the package does not bring fails, whatever
this machine has.

Usage: package_runtime.py PACKAGE.deb RUNTIME_CHECK SOURCE_DIR
"""

import os
import re
import subprocess
import sys
import tempfile

QT_PLUGINS = "/usr/lib/x86_64-linux-gnu/qt6/plugins"
GST_PLUGINS = "/usr/lib/x86_64-linux-gnu/gstreamer-1.0"
# The still types of the exam import that Qt decodes (HEIC and HEIF go
# through libheif, which the programs link).
STILLS = ["jpg", "jpeg", "png", "bmp", "tif", "tiff"]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def names(field):
    """The dependency groups of a control field: a list of alternatives, each
    the bare package name."""
    groups = []
    for group in field.split(","):
        alternatives = [re.sub(r"[\s(:].*", "", a.strip()) for a in group.split("|")]
        alternatives = [a for a in alternatives if a]
        if alternatives:
            groups.append(alternatives)
    return groups


def installed_packages():
    out = subprocess.run(["dpkg-query", "-W", "-f",
                          "${Package}\t${db:Status-Status}\t${Provides}\t${Pre-Depends}\t${Depends}\n"],
                         check=True, capture_output=True, text=True).stdout
    packages, providers = {}, {}
    for line in out.splitlines():
        name, status, provides, pre, depends = (line.split("\t") + [""] * 5)[:5]
        if status != "installed":
            continue
        packages[name] = names(pre) + names(depends)
        for group in names(provides):
            providers.setdefault(group[0], []).append(name)
    return packages, providers


def closure(declared, packages, providers):
    """The packages the declared groups bring: of each group its first
    alternative known here (a real package, else the providers of a virtual
    one)."""
    seen, todo = set(), list(declared)
    while todo:
        group = todo.pop()
        for alternative in group:
            chosen = [alternative] if alternative in packages else providers.get(alternative, [])
            if chosen:
                break
        for name in chosen:
            if name not in seen:
                seen.add(name)
                todo.extend(packages[name])
    return seen


def owners(paths):
    """The package of each file that dpkg knows."""
    found = {}
    if not paths:
        return found
    out = subprocess.run(["dpkg", "-S"] + paths, capture_output=True, text=True).stdout
    for line in out.splitlines():
        package, _, path = line.partition(": ")
        found[path.strip()] = package.split(":")[0]
    return found


def plugin_files(root):
    files = []
    for folder, _, entries in os.walk(root):
        files += [os.path.join(folder, e) for e in entries if e.endswith(".so")]
    return sorted(files)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    deb, checker, source_dir = sys.argv[1:]
    depends = subprocess.run(["dpkg-deb", "-f", deb, "Pre-Depends", "Depends"], check=True,
                             capture_output=True, text=True).stdout
    declared = []
    for line in depends.splitlines():
        declared += names(line.partition(":")[2])
    packages, providers = installed_packages()
    brought = closure(declared, packages, providers)

    work = tempfile.mkdtemp(prefix="package-runtime-")
    try:
        qt_files, gst_files = plugin_files(QT_PLUGINS), plugin_files(GST_PLUGINS)
        package_of = owners(qt_files + gst_files)
        kept = {"qt": 0, "gst": 0}
        for root, files, target, key in ((QT_PLUGINS, qt_files, os.path.join(work, "qt"), "qt"),
                                         (GST_PLUGINS, gst_files, os.path.join(work, "gst"), "gst")):
            os.makedirs(target, exist_ok=True)
            for path in files:
                if package_of.get(path) in brought:
                    link = os.path.join(target, os.path.relpath(path, root))
                    os.makedirs(os.path.dirname(link), exist_ok=True)
                    os.symlink(path, link)
                    kept[key] += 1
        print("plugins the package brings: %d of Qt's, %d of GStreamer's" % (kept["qt"], kept["gst"]))

        # The samples, made with this machine's own plugins and tools.
        samples = os.path.join(work, "samples")
        os.makedirs(samples)
        offscreen = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=work)
        made = subprocess.run([checker, "--make-stills", samples] + STILLS, capture_output=True, text=True,
                              env=offscreen)
        if made.returncode != 0:
            fail("cannot make the sample stills here (scripts/install-deps installs what it takes):\n" + made.stdout)
        with_sound = os.path.join(samples, "education.mp4")
        subprocess.run(["gst-launch-1.0", "-q", "videotestsrc", "num-buffers=25", "!", "video/x-raw,width=160,height=90",
                        "!", "x264enc", "!", "h264parse", "!", "mp4mux", "name=mux", "!", "filesink",
                        "location=" + with_sound, "audiotestsrc", "num-buffers=20", "!", "audioconvert", "!",
                        "avenc_aac", "!", "aacparse", "!", "mux."], check=True, capture_output=True)
        note = os.path.join(samples, "note.wav")
        subprocess.run(["sox", "-n", "-r", "16000", "-c", "1", "-b", "16", note, "synth", "0.5", "sine", "440"],
                       check=True)
        checks = ["still:" + os.path.join(samples, "still." + t) for t in STILLS]
        checks += ["video:" + os.path.join(source_dir, "tools/cloud_server/tutorial/tutorial_clip.mp4"),
                   "video:" + with_sound, "sound:" + note]

        env = {k: v for k, v in os.environ.items() if not k.startswith(("GST_", "QT_PLUGIN_PATH"))}
        env.update({"GST_PLUGIN_SYSTEM_PATH_1_0": os.path.join(work, "gst"), "GST_PLUGIN_PATH_1_0": "",
                    "GST_REGISTRY_1_0": os.path.join(work, "registry.bin"), "GST_REGISTRY_FORK": "no",
                    "QT_QPA_PLATFORM": "offscreen", "XDG_RUNTIME_DIR": work,
                    # Qt's default media backend here: without this, a player
                    # whose GStreamer lacks even its basic elements would go
                    # over to Qt's other backend, which a PC with those basic
                    # elements (a recommended package) never does.
                    "QT_MEDIA_BACKEND": "gstreamer"})
        checks += ["qt:sqlite", "qt:tls", "qt:xcb", "qt:cups"]
        # One process a check: a player that crashes for a missing element
        # hides no other check.
        failed = []
        for check in checks:
            run = subprocess.run([checker, os.path.join(work, "qt"), check], env=env, capture_output=True,
                                 text=True, timeout=120)
            print(run.stdout, end="")
            if run.returncode != 0:
                failed.append(check)
                if run.returncode < 0 or not run.stdout.strip():
                    print("FAIL %s: the check ended with %d; its last messages:" % (check, run.returncode))
                    print("\n".join([l for l in run.stderr.splitlines() if l.strip() and "CRITICAL" not in l][-8:]))
        if failed:
            fail("the package does not bring what these need: %s\n(%s)" % (" ".join(failed), depends.strip()))
    finally:
        subprocess.run(["rm", "-rf", work])
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
