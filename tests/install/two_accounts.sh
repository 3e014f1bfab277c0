#!/usr/bin/env bash
# Two accounts on one server PC. The installation is staged (DESTDIR; nothing
# lands on this machine) and configured by the package's postinst as sudo
# from the first account leaves it, over the configuration an earlier
# installation kept beside the server. The first account prepares its
# server: its live configuration lies in its own data folder, carried over
# from the earlier one (an absolute database.dsn included), and the program
# folder stays as it was; its QuorServer serves from there, started as its
# automatic start at log-in starts it, and writes its own log. The second
# account neither prepares, moves nor stops that server, whether the
# installation names the server's account or only the running server tells
# it, and says whose server it is; a server its own automatic start would
# start ends at once. With the server stopped and no account named, neither
# account makes a clinic of its own.
# Root only, as the suite runs in CI: two throw-away accounts, made here and
# removed again, and the one server, ended here.
# Usage: two_accounts.sh BUILD_DIR PROGRAM_FOLDER
set -euo pipefail
build=$1 folder=$2
. "$(dirname "$0")/support.sh"
fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do echo "--- $log"; tail -n 40 "$log"; done
    exit 1
}
umask 022
work=$(mktemp -d)
[ "$(id -u)" = 0 ] || fail "runs as root only (it makes throw-away accounts)"
chmod 755 "$work"
first="tessara-a$$" second="tessara-b$$"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    remove_account "$first"
    remove_account "$second"
    rm -rf "$work"
}
trap cleanup EXIT

for name in "$first" "$second"; do
    make_account "$name" "$work/home-$name" || fail "no account $name"
done
# As on many PCs, the first account's home is open to the others (755).
chmod 755 "$work/home-$first"

# --- the installation ---------------------------------------------------------
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" > "$work/install.log" 2>&1 || fail "cmake --install failed"
installed="$stage$folder"
configs="$installed/server/configs"
# The earlier installation's configuration, with the database on another disk.
disk="$work/disk"
install -d -m 700 -o "$first" -g "$first" "$disk"
cat > "$configs/app.yaml" <<YAML
# kept from the earlier installation
server:
  path: ""
  host: 127.0.0.1
  port: 1234
database:
  dsn: $disk/clinic.db
auth:
  pbkdf2_iterations: 1000
YAML
chown -R "$first" "$configs"
cat > "$work/confmodule" <<'STUB'
db_get() { if [ "$1" = tessara/install-role ]; then RET=server; else RET=; fi; return 0; }
db_stop() { :; }
STUB
point_scripts "$build" "$folder" "$installed" "$work/confmodule" "$work" || fail "no maintainer scripts"
SUDO_UID=$(id -u "$first") sh "$work/postinst" configure 1.0.0 > "$work/postinst.log" 2>&1 || fail "postinst failed"
grep -qx "ServerAccount=$first" "$installed/installation.ini" || fail "installation.ini: $(cat "$installed/installation.ini")"
# Started through a link from another folder, as /usr/bin/tessara (whose
# absolute target names the PC's own /opt, not this staging folder).
mkdir -p "$work/bin" && chmod 755 "$work/bin"
ln -s "$installed/Tessara" "$work/bin/tessara"
program_folder() { find "$installed" -printf '%p %y %m %u:%g %s %T@\n' | sort | sha256sum; }
before=$(program_folder)

# Runs a command as an account, with that account's fresh profile, in place
# of the calling (sub)shell: called in a subshell or in the background only,
# so that a background job's pid is the program's.
as() {
    local name=$1 home="$work/home-$1"
    shift
    exec setpriv --reuid="$name" --regid="$name" --init-groups env -i PATH=/usr/bin:/bin HOME="$home" \
        XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
        XDG_STATE_HOME="$home/state" XDG_RUNTIME_DIR="$home" TMPDIR="$home" QT_QPA_PLATFORM=offscreen \
        QUORSERVER_ADMIN_PASSWORD=two-accounts-check "$@"
}
live_config() { echo "$work/home-$1/data/Tessara/server/configs/app.yaml"; }

# --- the server's account ---------------------------------------------------
( cd / && as "$first" "$work/bin/tessara" --prepare-server-config ) > "$work/first.log" 2>&1 \
    || fail "the server's account could not prepare its server"
config=$(live_config "$first")
[ "$(stat -c %U "$config" 2>/dev/null)" = "$first" ] || fail "no live configuration of $first: $config"
grep -q "^  path: .*$work/home-$first/data/Tessara/QuorDatabase" "$config" || fail "server.path: $(cat "$config")"
grep -q "dsn: $disk/clinic.db" "$config" || fail "the earlier configuration was not carried over: $(cat "$config")"
[ "$(program_folder)" = "$before" ] || fail "preparing the server changed the program folder"
# The home folder is 755 and the umask 022: the account's data are its own.
for data in "$work/home-$first/data/Tessara" "$work/home-$first/data/Tessara/QuorClient/logs"; do
    [ "$(stat -c %a "$data")" = 700 ] || fail "$data is open to other accounts: $(stat -c %a "$data")"
done

# A program of the second account that calls itself the server (any program
# sets its own command line) is no server for the account the installation
# names: that account prepares its server as before, and its log says what
# it saw.
as "$second" bash -c 'exec -a "$0" sleep 60' "$installed/server/QuorServer" > /dev/null 2>&1 &
poser=$!
pids+=($poser)
for _ in $(seq 1 50); do
    tr '\0' ' ' < "/proc/$poser/cmdline" 2>/dev/null | grep -q "^$installed/server/QuorServer " && break
    sleep 0.1
done
tr '\0' ' ' < "/proc/$poser/cmdline" | grep -q "^$installed/server/QuorServer " || fail "no posing process"
( cd / && as "$first" "$work/bin/tessara" --prepare-server-config ) > "$work/first-posed.log" 2>&1 \
    || fail "a process of $second naming the server program stopped $first: $(cat "$work/first-posed.log")"
grep -qF "names $installed/server/QuorServer as its program, but its program file cannot be read" \
    "$work/first-posed.log" || fail "the log does not say what was seen: $(cat "$work/first-posed.log")"
kill -KILL "$poser"
wait "$poser" 2>/dev/null || true

# The server refuses a configuration that another account may change: here
# through a group the second account has.
shared="$(dirname "$config")/shared.yaml"
cp "$config" "$shared"
chown "$first:$second" "$shared"
chmod 664 "$shared"
rc=0
( timeout 20 setpriv --reuid="$first" --regid="$first" --init-groups \
    "$installed/server/QuorServer" -config "$shared" --port 0 ) > "$work/refused.log" 2>&1 || rc=$?
[ "$rc" = 2 ] && grep -q "^Refusing the configuration $shared: " "$work/refused.log" \
    || fail "a configuration the group of $second may write was not refused (exit $rc)"
rm -f "$shared"

# Its server, started with the command of its automatic start at log-in
# (here on a free port): it writes its own output into the account's
# QuorServer.log, private to the account.
log_of() { echo "$work/home-$1/data/Tessara/QuorClient/logs/QuorServer.log"; }
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
as "$first" "$installed/server/QuorServer" -config "$config" --log "$(log_of "$first")" --port "$port" \
    > "$work/server.log" 2>&1 &
server=$!
pids+=($server)
healthy() { curl -sf "http://127.0.0.1:$port/api/v1/system/health" 2>/dev/null | grep -q healthy; }
for _ in $(seq 1 100); do
    healthy && break
    kill -0 "$server" 2>/dev/null || fail "QuorServer ended"
    sleep 0.1
done
healthy || fail "QuorServer does not answer"
grep -q "QuorServer listening on" "$(log_of "$first")" || fail "the server's own log: $(cat "$(log_of "$first")")"
[ "$(stat -c '%a %U' "$(log_of "$first")")" = "600 $first" ] || fail "the log: $(stat -c '%a %U' "$(log_of "$first")")"
[ ! -s "$work/server.log" ] || fail "the server wrote its output elsewhere too: $(cat "$work/server.log")"
[ -f "$disk/clinic.db" ] || fail "the database is not where the absolute dsn puts it"
[ "$(stat -c %a "$disk/clinic.db")" = 600 ] || fail "the clinic's database is readable by others"
config_sum=$(sha256sum "$config")

# --- the second account -------------------------------------------------------
second_start() {  # the case: what tells the second account whose server it is
    ( cd / && as "$second" "$work/bin/tessara" --prepare-server-config ) > "$work/second.log" 2>&1 \
        && fail "$1: the second account prepared the server"
    grep -qF "QuorServer belongs to the account $first" "$work/second.log" || fail "$1: the owner is not named"
    [ ! -e "$(live_config "$second")" ] || fail "$1: the second account made a configuration of its own"
    [ "$(sha256sum "$config")" = "$config_sum" ] || fail "$1: the server's configuration changed"
    kill -0 "$server" 2>/dev/null && healthy || fail "$1: the server no longer serves"
    [ "$(program_folder)" = "$before" ] || fail "$1: the program folder changed"
}
second_start "installation names the account"
# The second account's automatic start, had it one, would start a server
# with a configuration of its own: it ends at once, and says why in the
# account's log.
rc=0
( cd / && as "$second" timeout 20 "$installed/server/QuorServer" -config "$(live_config "$second")" \
    --log "$(log_of "$second")" ) > "$work/second-server.log" 2>&1 || rc=$?
[ "$rc" = 4 ] || fail "the second account's server did not end at once (exit $rc): $(cat "$(log_of "$second")")"
grep -qF "QuorServer belongs to the account $first on this PC and does not start for the account $second" \
    "$(log_of "$second")" || fail "the second account's log: $(cat "$(log_of "$second")")"
kill -0 "$server" 2>/dev/null && healthy || fail "the first account's server no longer serves"
sed -i '/^ServerAccount=/d' "$installed/installation.ini"
before=$(program_folder)
second_start "the running server tells it"

# --- a server PC that names nobody, its server stopped ------------------------
# (as after a reboot, before anyone logs in): no account prepares a server of
# its own, and each says why.
kill -TERM "$server"
wait "$server" 2>/dev/null || true
grep -qx "InstallRole=server" "$installed/installation.ini" || fail "installation.ini: $(cat "$installed/installation.ini")"
for name in "$second" "$first"; do
    ( cd / && as "$name" "$work/bin/tessara" --prepare-server-config ) > "$work/nobody-$name.log" 2>&1 \
        && fail "$name prepared a server on a server PC that names nobody"
    grep -qF "QuorServer is not prepared: this server PC names no server account" "$work/nobody-$name.log" \
        || fail "$name was not told: $(cat "$work/nobody-$name.log")"
done
[ ! -e "$(live_config "$second")" ] || fail "the second account made a configuration of its own"
[ "$(sha256sum "$config")" = "$config_sum" ] || fail "the first account's configuration changed"
echo "PASS"
