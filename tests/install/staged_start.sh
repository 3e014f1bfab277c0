#!/usr/bin/env bash
# `cmake --install` into a staging folder (DESTDIR; nothing lands on this
# machine), then the installed programs as a clinic PC runs them: Tessara,
# started through a link from another folder (as /usr/bin/tessara, whose
# target is absolute and so names the PC's own /opt) with a fresh profile,
# prepares the server's configuration, made in the profile from the shipped
# one while the program folder stays as installed; the installed QuorServer is
# started with it on a free port; Tessara starts against it and,
# from its log, finds its translations (and Qt's), the analysis library and
# reaches the login window, which a second start brings to the front. Its
# developer messages are in Tessara.log of the profile's logs folder.
# Usage: staged_start.sh BUILD_DIR PROGRAM_FOLDER VERSION
set -euo pipefail
build=$1 folder=$2 version=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do echo "--- $log"; tail -n 60 "$log"; done
    exit 1
}
# Waits until FILE holds TEXT while PID runs.
wait_for() {
    local file=$1 text=$2 pid=$3
    for _ in $(seq 1 300); do
        grep -qF -- "$text" "$file" 2>/dev/null && return 0
        kill -0 "$pid" 2>/dev/null || { grep -qF -- "$text" "$file"; return; }
        sleep 0.1
    done
    return 1
}

stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" > "$work/install.log" 2>&1 || fail "cmake --install failed"
installed="$stage$folder"
for path in Tessara TessaraNetworkHelper QuorDataMigrator libKalvoret.so server/QuorServer \
            server/configs/app.yaml.default installation.ini \
            lan/de_DE.qm guide/InstructionForUse.pdf audio/test.mp3 drivers/reset_ap; do
    [ -e "$installed/$path" ] || fail "the installation lacks $folder/$path"
done
for path in CloudServer CameraSim TessaraTestHost publisher_key cloud_server camera_sim server/configs/app.yaml; do
    [ ! -e "$installed/$path" ] || fail "the installation holds $folder/$path"
done
grep -qx "PrerequisitesVersion=[0-9.]*" "$installed/installation.ini" || fail "installation.ini: $(cat "$installed/installation.ini")"
[ "$(readlink "$stage/usr/bin/tessara")" = "$folder/Tessara" ] || fail "/usr/bin/tessara: $(readlink "$stage/usr/bin/tessara")"
# The command as the PC has it, for the staged folder.
mkdir -p "$work/bin"
ln -s "$installed/Tessara" "$work/bin/tessara"

# A fresh profile of a client PC whose server is the staged one. The phone
# proxy finds the test's stand-in adb first, so no adb server starts here.
fake_bin="$work/adb/bin"
mkdir -p "$fake_bin"
cp "$source_dir/tests/support/fake_adb.sh" "$fake_bin/adb"
chmod 700 "$fake_bin/adb"
export FAKE_ADB_DIR="$work/adb"
PATH="$fake_bin:$PATH"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
profile="$work/profile"
for sub in home config data cache state tmp; do mkdir -p "$profile/$sub"; done
mkdir -m 700 "$profile/runtime"
mkdir -p "$profile/data/Tessara"
# As after the profile's first start: the installed migrator is never run,
# it would search this machine's other accounts for an older installation.
: > "$profile/data/Tessara/.migration_checked"
cat > "$profile/data/Tessara/user_V2.ini" <<INI
[General]
user_computer_role=client
user_language=de_DE
user_database_path=$profile/clinic-db
user_server_address_list=127.0.0.1:$port
INI
# Runs a program with the profile's environment in place of the shell that
# calls it, so only ever from a subshell: "( run ... )", or "run ... &",
# whose $! is then the program itself, which cleanup ends. The suite's check
# for processes left behind knows the programs by the build folder and test
# they carry.
run() {
    exec env -i PATH="$PATH" FAKE_ADB_DIR="$FAKE_ADB_DIR" HOME="$profile/home" XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" \
        XDG_CACHE_HOME="$profile/cache" XDG_STATE_HOME="$profile/state" XDG_RUNTIME_DIR="$profile/runtime" \
        TMPDIR="$profile/tmp" QT_QPA_PLATFORM=offscreen QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox \
        TESSARA_TEST_BUILD_DIR="${TESSARA_TEST_BUILD_DIR:-}" TESSARA_TEST_NAME="${TESSARA_TEST_NAME:-}" \
        QUORSERVER_ADMIN_PASSWORD=staged-install-check "$@"
}

# The server's configuration: made from the installed one by the installed
# program, through the link, in the profile; the program folder is left as
# installed.
program_folder() { find "$installed" -printf '%p %y %m %u:%g %s %T@\n' | sort | sha256sum; }
installed_state=$(program_folder)
( cd "$profile/home" && run "$work/bin/tessara" --prepare-server-config ) > "$work/prepare.log" 2>&1 \
    || fail "tessara --prepare-server-config failed"
config="$profile/data/Tessara/server/configs/app.yaml"
grep -q "^  path: .*$profile/clinic-db" "$config" || fail "server.path not written into the profile's configuration"
cmp -s <(grep -v "^  path: " "$config") <(grep -v "^  path: " "$installed/server/configs/app.yaml.default") \
    || fail "the configuration was not made from the installed one"
[ "$(program_folder)" = "$installed_state" ] || fail "preparing the server changed the program folder"

# The server of the staged folder, on this test's own port and address.
run "$installed/server/QuorServer" -config "$config" --port "$port" --host 127.0.0.1 \
    > "$work/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
    curl -sf "http://127.0.0.1:$port/api/v1/system/health" 2>/dev/null | grep -q healthy && break
    kill -0 "${pids[0]}" 2>/dev/null || fail "QuorServer ended"
    sleep 0.1
done
curl -sf "http://127.0.0.1:$port/api/v1/system/health" | grep -q healthy || fail "QuorServer does not answer"

( cd "$profile/home" && exec env -i PATH="$PATH" FAKE_ADB_DIR="$FAKE_ADB_DIR" HOME="$profile/home" XDG_CONFIG_HOME="$profile/config" \
    XDG_DATA_HOME="$profile/data" XDG_CACHE_HOME="$profile/cache" XDG_STATE_HOME="$profile/state" \
    XDG_RUNTIME_DIR="$profile/runtime" TMPDIR="$profile/tmp" QT_QPA_PLATFORM=offscreen \
    QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox TESSARA_TEST_BUILD_DIR="${TESSARA_TEST_BUILD_DIR:-}" \
    TESSARA_TEST_NAME="${TESSARA_TEST_NAME:-}" "$work/bin/tessara" ) > "$work/tessara.log" 2>&1 &
app=$!
pids+=($app)
log="$work/tessara.log"
wait_for "$log" "setup signalInitialized: 1" "$app" || fail "Tessara did not finish its start"
grep -qF "Translation loaded: $installed/lan/de_DE.qm (Qt's own texts: loaded)" "$log" || fail "translations"
grep -qF "Gland analysis library: $installed/libKalvoret.so found" "$log" || fail "analysis library"
grep -qF "QuorServer auto-start skipped: client computer role selected" "$log" || fail "role"
grep -q "Update server failed" "$log" && fail "server start failed"
# The login window is the one window: a second start brings it to the front.
( cd "$profile/home" && run "$work/bin/tessara" ) > "$work/second.log" 2>&1 || fail "the second start failed"
grep -qF "Secondary instance forwarding payload: activate" "$work/second.log" || fail "no second instance"
wait_for "$log" "Activated current application window: LoginWidget" "$app" || fail "no login window"
# The login window reached the staged server at its address.
wait_for "$log" "NetworkChecker::onConnected" "$app" || fail "the login window did not reach the server"
grep -qF "\"127.0.0.1\" 端口: $port" "$log" || fail "the login window asked another server"
grep -q "ADB found at: $fake_bin/adb" "$log" || fail "the real adb was used"
[ ! -e "$profile/data/Tessara/migration.log" ] \
    || fail "the legacy data migrator ran: $(cat "$profile/data/Tessara/migration.log")"
# The same messages, from info up, in the account's own log file.
developer_log="$profile/data/Tessara/QuorClient/logs/Tessara.log"
grep -qF "[info] Tessara $version " "$developer_log" || fail "no start line in $developer_log: $(head -c 2000 "$developer_log")"
grep -qF "started from $installed/Tessara" "$developer_log" || fail "Tessara.log names another program"
grep -qF "QuorServer auto-start skipped: client computer role selected" "$developer_log" || fail "Tessara.log lacks the role"
echo "PASS"
