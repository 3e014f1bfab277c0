#!/usr/bin/env bash
# scripts/run-app makes its program folder afresh at every start: the keys
# of "Tessara.exe.ini" entered by hand stay, the keys it wrote itself follow
# this start's options. Runs the merge the way miniature-clinic.sh does, over
# three starts.
set -euo pipefail
merge="$1/scripts/lib/keep-program-settings.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; echo "--- Tessara.exe.ini:"; cat app.ini; exit 1; }
has() { python3 - "$1" "$2" "$3" <<'PY' || fail "$1/$2 is not \"$3\""
import configparser, sys
p = configparser.RawConfigParser(strict=False, interpolation=None); p.optionxform = str
p.read("app.ini")
group, key, value = sys.argv[1:]
sys.exit(0 if p.has_option(group, key) and p.get(group, key) == value else 1)
PY
}
lacks() { ! grep -q "^$2=" app.ini || fail "$1/$2 is still there"; }

# First start: simulator and simulated light module; nothing before.
printf '[device]\ndeviceVirtualIp=127.0.0.2\n[debug]\nbluetoothBackend=simulated\n' > app.ini
: > old.ini
python3 "$merge" old.ini app.ini record.ini >/dev/null
has device deviceVirtualIp 127.0.0.2
has debug bluetoothBackend simulated

# By hand: a real camera's address, a key run-app never writes, a second
# key in a group run-app writes.
cp app.ini old.ini
sed -i 's/^deviceVirtualIp=127.0.0.2/deviceVirtualIp=192.168.1.10/' old.ini
printf '[device]\nnimbrelRtspSuffix=live\n[media]\nlogLevel=debug\n' >> old.ini

# Second start with --no-camera --real-bluetooth: run-app writes nothing.
: > app.ini
out=$(python3 "$merge" old.ini app.ini record.ini)
has device deviceVirtualIp 192.168.1.10
has device nimbrelRtspSuffix live
has media logLevel debug
lacks debug bluetoothBackend
case "$out" in *"device/deviceVirtualIp"*) ;; *) fail "no note of the kept keys: $out" ;; esac

# Third start with the simulator again: its address wins, the rest stays.
cp app.ini old.ini
printf '[device]\ndeviceVirtualIp=127.0.0.3\n' > app.ini
python3 "$merge" old.ini app.ini record.ini >/dev/null
has device deviceVirtualIp 127.0.0.3
has device nimbrelRtspSuffix live
has media logLevel debug

# Fourth start with --no-camera: the simulator's address of the last start goes.
cp app.ini old.ini
: > app.ini
python3 "$merge" old.ini app.ini record.ini >/dev/null
lacks device deviceVirtualIp
has device nimbrelRtspSuffix live
echo "PASS"
