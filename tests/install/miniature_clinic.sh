#!/usr/bin/env bash
# The miniature clinic of scripts/run-app over four starts (its local server
# only, on a free port, with a data folder of this test): the administrator's
# password has one source, the file, which records TESSARA_ADMIN_PASSWORD of
# the first start; a server of the clinic started again by hand is stopped
# by the next start rather than blocking its port; keys entered by hand in
# the program folder's "Tessara.exe.ini" stay.
# Usage: miniature_clinic.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build=$2
run=$(mktemp -d "$build/tests/miniature-clinic-XXXXXX")
trap 'rm -rf "$run"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# One start in a subshell, as run-app makes it; its EXIT trap stops the
# server again. Prints the password it settled on.
start() {
    (
        cd "$source_dir"
        camera=0 cloud=0 simulated_light=1 models=0 BUILD_DIR=$build clinic_run=$run clinic_name=test
        # shellcheck source=../../scripts/lib/miniature-clinic.sh
        . scripts/lib/miniature-clinic.sh
        clinic_start
        curl -sf "http://127.0.0.1:$port/api/v1/system/health" | grep -q healthy || exit 3
        echo "password=$password"
    )
}

TESSARA_ADMIN_PASSWORD=first-choice start > "$run/1.log" 2>&1 || { cat "$run/1.log"; fail "first start"; }
grep -qx "password=first-choice" "$run/1.log" || fail "first start: $(cat "$run/1.log")"
[ "$(cat "$run/quor_server/admin-password")" = first-choice ] || fail "the file does not record the variable"
[ "$(stat -c %a "$run/quor_server/admin-password")" = 600 ] || fail "the password file is readable by others"

# A later, different variable names a password the server would refuse.
printf '[device]\ndeviceWifiIp=192.168.50.20\n' >> "$run/app/Tessara.exe.ini"
TESSARA_ADMIN_PASSWORD=second-choice start > "$run/2.log" 2>&1 || { cat "$run/2.log"; fail "second start"; }
grep -qx "password=first-choice" "$run/2.log" || fail "second start: $(cat "$run/2.log")"
grep -q "TESSARA_ADMIN_PASSWORD differs" "$run/2.log" || fail "no warning: $(cat "$run/2.log")"
grep -qx "deviceWifiIp=192.168.50.20" "$run/app/Tessara.exe.ini" || fail "hand-entered key lost"
grep -qx "bluetoothBackend=simulated" "$run/app/Tessara.exe.ini" || fail "run-app's own key missing"

# The server started again by hand, as the README's second workstation does.
"$build/bin/QuorServer" -config "$run/quor_server/configs/app.yaml" --port "$port" > "$run/by-hand.log" 2>&1 &
by_hand=$!
echo "$by_hand" > "$run/quor_server.pid"
for _ in $(seq 1 100); do
    curl -sf "http://127.0.0.1:$port/api/v1/system/health" >/dev/null 2>&1 && break
    sleep 0.1
done
start > "$run/3.log" 2>&1 || { kill "$by_hand" 2>/dev/null; cat "$run/3.log"; fail "third start"; }
kill -0 "$by_hand" 2>/dev/null && { kill "$by_hand"; fail "the server started by hand still runs"; }
wait "$by_hand" 2>/dev/null || true
grep -q "stopping this clinic's QuorServer left running (pid $by_hand)" "$run/3.log" || fail "$(cat "$run/3.log")"
grep -qx "password=first-choice" "$run/3.log" || fail "third start: $(cat "$run/3.log")"

# A pid file naming some other program leaves that program alone.
sleep 60 &
other=$!
echo "$other" > "$run/quor_server.pid"
start > "$run/4.log" 2>&1 || { kill "$other"; cat "$run/4.log"; fail "fourth start"; }
kill -0 "$other" 2>/dev/null || fail "another program was stopped"
kill "$other"
echo "PASS"
