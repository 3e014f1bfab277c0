#!/usr/bin/env bash
# Builds the Debian package from the built tree into OUT (emptied first) for
# the tests that read it; it is never installed here.
# Usage: build_package.sh BUILD_DIR OUT VERSION
set -euo pipefail
build=$1 out=$2 version=$3
rm -rf "$out"
mkdir -p "$out"
start=$(date +%s)
if ! cpack -G DEB -B "$out/cpack" --config "$build/CPackConfig.cmake" > "$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"; echo "FAIL: cpack failed"; exit 1
fi
echo "cpack took $(( $(date +%s) - start )) s"
mv "$out/cpack/tessara_${version}_amd64.deb" "$out/tessara.deb" \
    || { echo "FAIL: no tessara_${version}_amd64.deb in: $(ls "$out/cpack")"; exit 1; }
rm -rf "$out/cpack"
