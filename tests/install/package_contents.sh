#!/usr/bin/env bash
# Builds the Debian package from the built tree into a scratch folder (never
# installs it) and reads it back with dpkg-deb: its control fields and
# declared dependencies, its file list and modes, stripped programs, and its
# maintainer scripts, which are the build's (maintainer_scripts.sh runs
# those).
# Usage: package_contents.sh BUILD_DIR PROGRAM_FOLDER VERSION
set -euo pipefail
build=$1 folder=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

start=$(date +%s)
if ! cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" > "$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"; fail "cpack failed"
fi
echo "cpack took $(( $(date +%s) - start )) s"
deb=$(ls "$work"/out/tessara_"$version"_amd64.deb 2>/dev/null) || fail "no tessara_${version}_amd64.deb in $(ls "$work/out")"

# --- control fields and dependencies --------------------------------------
info=$(dpkg-deb -I "$deb")
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tessara ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
echo "Depends: $depends"
# What the programs load or start at run time, which no library names, and
# what dpkg-shlibdeps finds from the programs' libraries.
for package in pkexec libqt6sql6-sqlite qt6-qpa-plugins adb qt6-translations-l10n acl debconf fonts-noto-cjk fonts-symbola \
               libc6 libqt6widgets6 libqt6webenginewidgets6 libqt6httpserver6 libyaml-cpp0.7 libzip4 \
               libsqlite3-0 libopencv-dnn406 libavformat59 libssl3 libudev1; do
    echo "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/ .*//' | grep -qx "$package" \
        || fail "Depends lacks $package"
done
for script in config templates postinst prerm postrm; do
    echo "$info" | grep -Eq "^ +[0-9]+ bytes, +[0-9]+ lines +\*? *$script( |$)" || fail "no control file $script"
done

# --- the file list -------------------------------------------------------
dpkg-deb -c "$deb" | awk '{ print $1, $6, $7, $8 }' > "$work/list"
entry() { grep -E "^[^ ]+ \.$1( |$)" "$work/list" || true; }
for path in "$folder/Tessara" "$folder/TessaraNetworkHelper" "$folder/QuorDataMigrator" "$folder/TessaraUpdateInstaller" \
            "$folder/libKalvoret.so" \
            "$folder/server/QuorServer" "$folder/server/configs/app.yaml.default" \
            "$folder/lan/en_US.qm" "$folder/lan/de_DE.qm" "$folder/lan/es_ES.qm" "$folder/lan/fr_FR.qm" \
            "$folder/lan/pt_PT.qm" "$folder/lan/ru_RU.qm" "$folder/lan/zh_CN.qm" \
            "$folder/guide/InstructionForUse.pdf" "$folder/guide/en_US.pdf" "$folder/guide/zh_CN.pdf" \
            "$folder/audio/test.mp3" "$folder/drivers/reset_ap" \
            /usr/share/applications/tessara.desktop /usr/share/icons/hicolor/128x128/apps/tessara.png; do
    [ -n "$(entry "$path")" ] || fail "the package lacks $path"
done
for program in Tessara TessaraNetworkHelper QuorDataMigrator TessaraUpdateInstaller server/QuorServer; do
    entry "$folder/$program" | grep -q '^-rwxr-xr-x ' || fail "$program is not executable: $(entry "$folder/$program")"
done
# Data files, the camera's reset text among them, are no programs; nothing
# is writable but by its owner, root.
for path in drivers/reset_ap server/configs/app.yaml.default lan/de_DE.qm guide/en_US.pdf audio/test.mp3; do
    entry "$folder/$path" | grep -q '^-rw-r--r-- ' || fail "$path is not a plain file: $(entry "$folder/$path")"
done
open=$(dpkg-deb -c "$deb" | awk '$1 !~ /^l/ && ($1 ~ /^.....w/ || $1 ~ /^........w/ || $2 != "root/root")')
[ -z "$open" ] || fail "entries others may change: $open"
link=$(entry /usr/bin/tessara)
case "$link" in "lrwxrwxrwx ./usr/bin/tessara -> $folder/Tessara") ;; *) fail "/usr/bin/tessara: $link" ;; esac
# Never shipped: the stand-ins and test programs, the build's private
# publisher key, and what the postinst makes (so that an update keeps it).
for path in CloudServer CameraSim TessaraTestHost QuorServer publisher_key cloud_server camera_sim \
            make_test_heic_source installation.ini server/configs/app.yaml tests models_onnx.ptm; do
    [ -z "$(entry "$folder/$path")" ] || fail "the package holds $folder/$path"
done
if grep -q "private.pem\|/tests/" "$work/list"; then fail "the package holds test files"; fi

# --- the programs are stripped, the desktop entry starts the link ------------
dpkg-deb -x "$deb" "$work/root"
for program in Tessara QuorDataMigrator TessaraUpdateInstaller server/QuorServer libKalvoret.so; do
    if readelf -S "$work/root$folder/$program" | grep -q '\.debug_info'; then fail "$program keeps its debug sections"; fi
done
grep -qx "Exec=tessara" "$work/root/usr/share/applications/tessara.desktop" || fail "desktop entry Exec"
grep -qx "Icon=tessara" "$work/root/usr/share/applications/tessara.desktop" || fail "desktop entry Icon"

# --- the maintainer scripts are the build's ---------------------------------
dpkg-deb -e "$deb" "$work/control"
for script in config postinst prerm postrm; do
    cmp -s "$work/control/$script" "$build/packaging/debian/$script" || fail "the package's $script is not the build's"
done
echo "PASS"
