#!/usr/bin/env bash
# The package's maintainer scripts, as the build configured them for the
# package, run against a scratch program folder with a stand-in debconf:
# the keys they write into installation.ini, a program folder that no
# account but root may change (a fresh installation, and the upgrade of an
# earlier installation's folder), the local server that an update or a
# removal ends, and a purge that keeps the clinic's data.
# Root only, as the suite runs in CI: it hands files to a throw-away account
# made here and removed again, and starts stand-in servers that it ends.
# Usage: maintainer_scripts.sh BUILD_DIR PROGRAM_FOLDER
set -euo pipefail
build=$1 folder=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
. "$(dirname "$0")/support.sh"
fail() { echo "FAIL: $*"; exit 1; }
umask 022
[ "$(id -u)" = 0 ] || fail "runs as root only (it changes owners and makes a throw-away account)"

work=$(mktemp -d)
account="tessara-ms$$"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    remove_account "$account"
    rm -rf "$work"
}
trap cleanup EXIT

make_account "$account" "$work/home" || exit 1
uid=$(id -u "$account")

# --- the scripts, pointed at the scratch folder ------------------------------
stub="$work/confmodule"
cat > "$stub" <<'STUB'
db_get() { RET=$(cat "$ROLE_FILE"); return 0; }
db_stop() { :; }
db_purge() { :; }
STUB
scratch="$work/pc$folder"
point_scripts "$build" "$folder" "$scratch" "$stub" "$work" || exit 1
run() {  # run SCRIPT ARGUMENTS... with ROLE, INSTALLER (a user id) and RECONFIGURE from the caller
    ROLE_FILE="$work/role" SUDO_UID="${INSTALLER:-}" DEBCONF_RECONFIGURE="${RECONFIGURE:-}" \
        sh "$work/$1" "${@:2}" || fail "$1 $* failed"
}
ini="$scratch/installation.ini"
ini_value() { python3 - "$ini" "$1" <<'PY'
import configparser, sys
p = configparser.RawConfigParser(strict=False, interpolation=None); p.optionxform = str
p.read(sys.argv[1])
print(p.get("Software.Halvane.Tessara", sys.argv[2], fallback=""))
PY
}
configs="$scratch/server/configs"
# The program folder as dpkg unpacks it: root's, nobody else may write.
unpack() {
    rm -rf "$work/pc"
    mkdir -p "$configs"
    install -m 644 "$source_dir/tools/quor_server/configs/app.yaml" "$configs/app.yaml.default"
    install -m 755 "$(type -P sleep)" "$scratch/server/QuorServer"
    install -m 755 "$(type -P true)" "$scratch/Tessara"
}
# Entries below the scratch PC that an account other than root owns or that
# group or others may write (links carry no modes of their own).
open_entries() { find "$work/pc" ! -type l \( ! -user root -o ! -group root -o -perm /022 \) -printf '%M %u:%g %p\n'; }

# --- a fresh server PC, installed from a root shell --------------------------
unpack
echo server > "$work/role"
run postinst configure ""
[ "$(ini_value InstallRole)" = server ] || fail "server PC: InstallRole=$(ini_value InstallRole)"
[ -n "$(ini_value PrerequisitesVersion)" ] || fail "no PrerequisitesVersion"
[ -z "$(ini_value ServerAccount)" ] || fail "an account named from a root shell: $(ini_value ServerAccount)"
[ ! -e "$configs/app.yaml" ] || fail "a live configuration was made in the program folder"
open=$(open_entries)
[ -z "$open" ] || fail "installed from a root shell, others may change: $open"

# --- a fresh server PC, installed through sudo by its desktop user ----------
unpack
INSTALLER=$uid run postinst configure ""
[ "$(ini_value ServerAccount)" = "$account" ] || fail "installed by $account: ServerAccount=$(ini_value ServerAccount)"
open=$(open_entries)
[ -z "$open" ] || fail "installed through sudo, others may change: $open"
# Named once, the account stays through updates, whoever runs them; a
# reconfiguration by a named user names that user.
INSTALLER=0 run postinst configure 1.0
RECONFIGURE=1 run postinst configure 1.0
[ "$(ini_value ServerAccount)" = "$account" ] || fail "an update lost ServerAccount: $(cat "$ini")"

# --- updates keep the file's other keys and groups ---------------------------
printf '[Software.Halvane.Tessara]\nInstallRole=server\nPrerequisitesVersion=1.0\nServerAccount=%s\nOther=kept\n[Elsewhere]\nKey=also kept\n' \
    "$account" > "$ini"
run postinst configure 1.0
[ "$(ini_value Other)" = kept ] || fail "update dropped a key of the group: $(cat "$ini")"
grep -q '^Key=also kept$' "$ini" || fail "update dropped another group: $(cat "$ini")"
[ "$(ini_value PrerequisitesVersion)" != 1.0 ] || fail "PrerequisitesVersion not renewed"
[ "$(grep -c '^\[Software.Halvane.Tessara\]' "$ini")" = 1 ] || fail "the group twice: $(cat "$ini")"
[ "$(grep -c '^ServerAccount=' "$ini")" = 1 ] || fail "ServerAccount twice: $(cat "$ini")"
# The same PC answered "client" later: no server role and no server account.
echo client > "$work/role"
run postinst configure 1.0
[ -z "$(ini_value InstallRole)" ] || fail "client PC: InstallRole=$(ini_value InstallRole)"
[ -z "$(ini_value ServerAccount)" ] || fail "client PC: ServerAccount=$(ini_value ServerAccount)"
[ "$(ini_value Other)" = kept ] || fail "client PC dropped a key"
echo server > "$work/role"

# --- the upgrade of an earlier installation's configuration folder -----------
# It gave the folder, the shipped file included, to the installing user:
# root's again, its live configuration kept (what the accounts' own
# configurations carry on), and that user is the server PC's account.
unpack
rm -f "$ini"
printf 'server:\n  path: /home/clinic/QuorDatabase\ndatabase:\n  dsn: /srv/disk2/tessara.db\n' > "$configs/app.yaml"
chown -R "$uid" "$configs"
run postinst configure 1.0.0
open=$(open_entries)
[ -z "$open" ] || fail "after the upgrade of a folder given to $account, others may change: $open"
grep -q "dsn: /srv/disk2/tessara.db" "$configs/app.yaml" || fail "the earlier configuration was not kept"
[ "$(ini_value ServerAccount)" = "$account" ] || fail "the earlier folder's user not named: $(cat "$ini")"
# It let the group "users" write the folder: root's alone again.
unpack
rm -f "$ini"
printf 'server:\n  path: /home/clinic/QuorDatabase\n' > "$configs/app.yaml"
chgrp -R users "$configs"
chmod -R g+w "$configs"
run postinst configure 1.0.0
open=$(open_entries)
[ -z "$open" ] || fail "after the upgrade of a folder the group users could write, others may change: $open"
grep -q "/home/clinic/QuorDatabase" "$configs/app.yaml" || fail "the earlier configuration was not kept"
[ -z "$(ini_value ServerAccount)" ] || fail "an account named from a group's folder: $(ini_value ServerAccount)"
# A link that an account put in the configuration's place is not followed.
unpack
touch "$work/victim"
chown "$uid" "$work/victim"
chmod 600 "$work/victim"
ln -s "$work/victim" "$configs/app.yaml"
chown -h "$uid" "$configs/app.yaml"
chgrp users "$configs"
chmod g+w "$configs"
run postinst configure 1.0.0
[ ! -e "$configs/app.yaml" ] && [ ! -L "$configs/app.yaml" ] || fail "the planted link stayed"
[ "$(stat -c '%u %a' "$work/victim")" = "$uid 600" ] || fail "the link was followed: $(stat -c '%U %a' "$work/victim")"
open=$(open_entries)
[ -z "$open" ] || fail "after the planted link, others may change: $open"

# --- the local server an update or a removal ends ----------------------------
# A stand-in server is the copied program under the package's name. The
# "old" programs are replaced as dpkg replaces a file, so their images are
# marked " (deleted)"; one of them ignores the stop request and is killed.
mkfifo "$work/never"
running() { readlink "/proc/$1/exe" >/dev/null 2>&1; }
shell_image=$(readlink /proc/$$/exe)
start() {  # start PROGRAM ARGUMENTS...: started is its pid once it runs the program
    "$@" &
    pids+=($!)
    started=$!
    for _ in $(seq 1 100); do
        [ "$(readlink "/proc/$started/exe" 2>/dev/null)" != "$shell_image" ] && return 0
        sleep 0.05
    done
    fail "$1 did not start"
}
replace_program() {  # replace_program SOURCE, as dpkg replaces a file
    install -m 755 "$1" "$scratch/server/QuorServer.dpkg-new"
    mv -f "$scratch/server/QuorServer.dpkg-new" "$scratch/server/QuorServer"
}
unpack
mkdir -p "$work/elsewhere/server"
install -m 755 "$(type -P sleep)" "$work/elsewhere/server/QuorServer"
start "$scratch/server/QuorServer" 600
old=$started
replace_program "$(type -P bash)"
start "$scratch/server/QuorServer" -c 'trap "" TERM; read -r line < "$0"' "$work/never"
stubborn=$started
replace_program "$(type -P sleep)"
start "$scratch/server/QuorServer" 600
current=$started
start "$work/elsewhere/server/QuorServer" 600
elsewhere=$started
case "$(readlink "/proc/$old/exe")" in *" (deleted)") ;; *) fail "the old program is not marked replaced" ;; esac
run postinst configure 1.0.0
! running "$old" || fail "the update left the replaced program's server running"
! running "$stubborn" || fail "the update left a server that ignores the stop request running"
running "$current" || fail "the update ended a server of the program there now"
running "$elsewhere" || fail "the update ended a QuorServer of another folder"
# Given to another account (a reconfiguration by that account's sudo), the
# server PC's former account's server ends.
printf '[Software.Halvane.Tessara]\nInstallRole=server\nServerAccount=former-%s\n' "$account" > "$ini"
INSTALLER=$uid RECONFIGURE=1 run postinst configure 1.0.0
[ "$(ini_value ServerAccount)" = "$account" ] || fail "the reconfiguration did not name $account: $(cat "$ini")"
! running "$current" || fail "the former account's server still runs"
start "$scratch/server/QuorServer" 600
current=$started
# The prerm of an update and of a removal end the server of the program.
run prerm upgrade 2.0.0
! running "$current" || fail "the prerm of an update left the server running"
start "$scratch/server/QuorServer" 600
current=$started
run prerm remove
! running "$current" || fail "the removal left the server running"
running "$elsewhere" || fail "the removal ended a QuorServer of another folder"

# --- a purge keeps the clinic's data -----------------------------------------
printf 'server:\n  path: %s/QuorDatabase\n' "$scratch" > "$configs/app.yaml"
mkdir -p "$scratch/QuorDatabase/storage"
echo "clinic" > "$scratch/QuorDatabase/storage/tessara.db"
run postrm purge
[ ! -e "$ini" ] || fail "the purge kept installation.ini"
[ ! -e "$configs/app.yaml" ] || fail "the purge kept the earlier configuration"
[ "$(cat "$scratch/QuorDatabase/storage/tessara.db")" = clinic ] || fail "the purge touched the clinic's data"
echo "PASS"
