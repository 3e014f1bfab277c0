#!/usr/bin/env bash
# The migrator's window mode as pkexec starts it (as root, the environment
# cleared, PKEXEC_UID naming the account that asked), with two throw-away
# accounts: the one that asks and one whose older installation's data are
# copied.
#  - Nothing of the display is reached with root's rights: with an
#    authority file only root may read and a listener at the display's
#    address, the listener gets no cookie and the migration completes.
#  - On a real display (Xvfb) of the asking account the progress window
#    shows, and it is a process of that account's that shows it.
#  - Nothing the run started still runs once the migrator has ended: the
#    access tool (a stand-in, run as the asker) leaves a process behind
#    that left its parent, and the window process may start a bus; all of
#    them carry a mark in their environment.
# Root only, as the suite runs in CI.
# Usage: elevated_window.sh MIGRATOR_TEST_BUILD SUPPORT_SH
set -euo pipefail
migrator=$1
. "$2"
python=/usr/bin/python3
listener_pid="" xvfb_pid=""
fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do
        [ -f "$log" ] && { echo "--- $log"; tail -n 30 "$log"; }
    done
    exit 1
}
umask 022
work=$(mktemp -d)
[ "$(id -u)" = 0 ] || fail "runs as root only (it makes throw-away accounts)"
chmod 755 "$work"
asker="tessara-w$$" holder="tessara-v$$"
mark="tessara-window-run-$$-$RANDOM"
cleanup() {
    [ -n "$listener_pid" ] && kill "$listener_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    for pid in $(marked); do kill -KILL "$pid" 2>/dev/null || true; done
    remove_account "$asker"
    remove_account "$holder"
    rm -rf "$work"
}
trap cleanup EXIT

# The processes whose environment holds the run's mark.
marked() {
    local environ
    for environ in /proc/[0-9]*/environ; do
        { tr '\0' '\n' < "$environ"; } 2>/dev/null | grep -qxF "TESSARA_RUN_MARK=$mark" && basename "$(dirname "$environ")"
    done
    return 0
}

profiles="$work/home"
mkdir -m 755 "$profiles"
for name in "$asker" "$holder"; do
    make_account "$name" "$profiles/$name" || fail "no account $name"
done
home="$profiles/$asker"
legacy="$profiles/$holder/.local/share/Tessara"
mkdir -p "$legacy/QuorClient/database"
echo "the holder's patients" > "$legacy/QuorClient/database/main.db"
chown -R "$holder:$holder" "$profiles/$holder"

# The access tool, first on the PATH: it leaves a process of its own
# behind (one that left its parent), waits while the hold file is there
# and then does the real work.
tools="$work/tools"
mkdir -m 755 "$tools"
cat > "$tools/setfacl" <<STANDIN
#!/bin/sh
setsid sleep 300 < /dev/null > /dev/null 2>&1 &
for _ in \$(seq 1 600); do [ -e "$work/hold" ] || break; sleep 0.1; done
exec /usr/bin/setfacl "\$@"
STANDIN
chmod 755 "$tools/setfacl"

# As pkexec runs it (the display variables come from its command line).
elevated() {  # TARGET DISPLAY XAUTHORITY
    env -i PATH="$tools:/usr/sbin:/usr/bin:/sbin:/bin" PKEXEC_UID="$(id -u "$asker")" DISPLAY="$2" \
        XAUTHORITY="$3" TESSARA_RUN_MARK="$mark" \
        "$migrator" --profiles-root "$profiles" --target "$1" --account "$asker" > "$work/out.log" 2> "$work/err.log"
}
completed() {  # CASE TARGET RC
    [ "$3" = 0 ] || fail "$1: the migration ended with $3"
    [ "$(cat "$2/QuorClient/database/main.db" 2>/dev/null)" = "the holder's patients" ] \
        || fail "$1: the holder's data were not copied"
    grep -q "\] Migration completed.$" "$2/migration.log" || fail "$1: the migration did not complete"
    local left
    left=$(marked)
    [ -z "$left" ] || fail "$1: still running after the migrator ended: $(for p in $left; do ps -o user=,args= -p "$p"; done)"
}

# --- no cookie reaches a display with root's rights -------------------------
# A listener at a free display's address records what it receives and
# answers nothing.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
"$python" - "$work/display" "$work/received" > "$work/listener.log" 2>&1 <<'LISTENER' &
import random, socket, sys, threading
server = socket.socket()
for display in random.sample(range(100, 900), 800):
    try:
        server.bind(("127.0.0.1", 6000 + display))
        break
    except OSError:
        continue
server.listen(8)
open(sys.argv[1] + ".tmp", "w").write(str(display))
import os; os.rename(sys.argv[1] + ".tmp", sys.argv[1])
lock = threading.Lock()
def take(connection):
    connection.settimeout(2)
    try:
        while True:
            data = connection.recv(65536)
            if not data:
                break
            with lock, open(sys.argv[2], "ab") as out:
                out.write(data)
    except OSError:
        pass
    connection.close()
while True:
    connection, _ = server.accept()
    with lock, open(sys.argv[2] + ".connections", "a") as out:
        out.write("1\n")
    threading.Thread(target=take, args=(connection,), daemon=True).start()
LISTENER
listener_pid=$!
for _ in $(seq 1 100); do [ -f "$work/display" ] && break; sleep 0.05; done
[ -f "$work/display" ] || fail "the listener did not start"
display=$(cat "$work/display")
xauth -f "$work/root.xauth" add "127.0.0.1:$display" MIT-MAGIC-COOKIE-1 "$cookie" 2> "$work/xauth.log" \
    || fail "no authority file"
chmod 600 "$work/root.xauth"
target="$home/.local/share/Tessara"
rc=0
elevated "$target" "127.0.0.1:$display" "$work/root.xauth" || rc=$?
if [ -f "$work/received" ] && od -An -v -tx1 "$work/received" | tr -d ' \n' | grep -q "$cookie"; then
    fail "root's cookie reached the display's address"
fi
[ -s "$work/received.connections" ] || fail "the window process never tried the display"
completed "root's authority file" "$target" "$rc"
kill "$listener_pid" 2>/dev/null || true
listener_pid=""

# --- the window shows on the asking account's own display ----------------------
# An X server of the asking account's, its authority file the account's own.
install -d -m 1777 /tmp/.X11-unix
"$python" - "$home/.Xauthority" "$cookie" <<'AUTHORITY'
import struct, sys
name = b"MIT-MAGIC-COOKIE-1"
cookie = bytes.fromhex(sys.argv[2])
# Any address, any display number.
entry = struct.pack(">H", 0xFFFF) + struct.pack(">H", 0) + struct.pack(">H", 0) \
    + struct.pack(">H", len(name)) + name + struct.pack(">H", len(cookie)) + cookie
open(sys.argv[1], "wb").write(entry)
AUTHORITY
chown "$asker:$asker" "$home/.Xauthority"
chmod 600 "$home/.Xauthority"
as_asker() { setpriv --reuid "$asker" --regid "$asker" --init-groups env -i HOME="$home" PATH=/usr/bin:/bin "$@"; }
as_asker Xvfb -displayfd 3 -auth "$home/.Xauthority" -nolisten tcp -screen 0 1024x768x24 \
    3> "$work/xvfb.display" > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/xvfb.display" ] && break; sleep 0.05; done
[ -s "$work/xvfb.display" ] || fail "Xvfb did not start"
xdisplay=":$(tr -d '\n' < "$work/xvfb.display")"
x_asker() { as_asker DISPLAY="$xdisplay" XAUTHORITY="$home/.Xauthority" "$@"; }
x_asker xwininfo -root > /dev/null 2>&1 || fail "the asking account cannot reach its own display"

target="$home/Tessara-window"
touch "$work/hold"
rc=0
elevated "$target" "$xdisplay" "$home/.Xauthority" &
run_pid=$!
window=""
for _ in $(seq 1 300); do
    window=$(x_asker xwininfo -root -tree 2>/dev/null | grep -F '"Tessara"' | grep -F '460x220' | awk '{print $1}' | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
shown_by=""
if [ -n "$window" ]; then
    state=$(x_asker xwininfo -id "$window" 2>/dev/null | sed -n 's/^ *Map State: //p')
    pid=$(x_asker xprop -id "$window" _NET_WM_PID 2>/dev/null | sed -n 's/^_NET_WM_PID(CARDINAL) = //p')
    [ -n "$pid" ] && shown_by=$(ps -o user= -p "$pid" | tr -d ' ')
fi
rm -f "$work/hold"
wait "$run_pid" || rc=$?
[ -n "$window" ] || fail "the progress window did not show"
[ "$state" = IsViewable ] || fail "the progress window is not viewable ($state)"
[ "$shown_by" = "$asker" ] || fail "the progress window is shown by ${shown_by:-an unknown process}, not by $asker"
completed "the asking account's display" "$target" "$rc"
x_asker xwininfo -root -tree 2>/dev/null | grep -qF '"Tessara"' && fail "the window is still there after the run"
echo "PASS"
