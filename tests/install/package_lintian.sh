#!/usr/bin/env bash
# Debian's own checks of the built package (lintian). Errors fail the test,
# except the tags kept on purpose, each with its reason below; warnings are
# shown. Also: the changelog's latest entry is the package's version.
# Usage: package_lintian.sh PACKAGE.deb
set -euo pipefail
deb=$1
fail() { echo "FAIL: $*"; exit 1; }
command -v lintian > /dev/null || fail "lintian is not installed (scripts/install-deps installs it)"
# Kept on purpose:
#   dir-or-file-in-opt  the program folder is /opt/tessara: the programs find
#                       their translations, guides, server and library beside
#                       themselves, as the installation of a clinic PC has it.
kept="dir-or-file-in-opt"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The tags are read here, so lintian itself ends with 0 unless it failed.
lintian --tag-display-limit 0 --fail-on none "$deb" > "$work/lintian.log" 2>&1 \
    || { cat "$work/lintian.log"; fail "lintian did not run through"; }
cat "$work/lintian.log"
errors=$(awk -v kept=" $kept " '/^E: / { tag = $3; if (index(kept, " " tag " ") == 0) print }' "$work/lintian.log")
[ -z "$errors" ] || fail "lintian errors:
$errors"
for tag in $kept; do
    grep -q "^E: [^ ]* $tag " "$work/lintian.log" || echo "note: the kept tag $tag was not raised"
done

dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/tessara/changelog.gz > "$work/changelog.gz" \
    || fail "no /usr/share/doc/tessara/changelog.gz"
entry=$(zcat "$work/changelog.gz" | head -n 1)
version=$(dpkg-deb -f "$deb" Version)
case "$entry" in "tessara ($version) "*) ;; *) fail "the changelog's latest entry is not $version: $entry" ;; esac
echo "PASS"
