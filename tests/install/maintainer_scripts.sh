#!/usr/bin/env bash
# The package's maintainer scripts, as the build configured them for the
# package, run against a scratch program folder with a stand-in debconf:
# the keys they write into installation.ini (the server PC's account among
# them, and the question that asks for it where nothing tells it), a program
# folder that no account but root may change (a fresh installation, and the
# upgrade of an earlier installation's folder), the local server that an
# update or a removal ends, and a purge that keeps the clinic's data.
# Root only, as the suite runs in CI: it hands files to two throw-away
# accounts made here and removed again, and starts stand-in servers that it
# ends.
# Usage: maintainer_scripts.sh BUILD_DIR PROGRAM_FOLDER
set -euo pipefail
build=$1 folder=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
. "$(dirname "$0")/support.sh"
fail() { echo "FAIL: $*"; exit 1; }
umask 022
[ "$(id -u)" = 0 ] || fail "runs as root only (it changes owners and makes a throw-away account)"

work=$(mktemp -d)
chmod 755 "$work"  # the throw-away accounts run stand-in servers from it
account="tessara-ms$$" second="tessara-mt$$"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    remove_account "$account"
    remove_account "$second"
    rm -rf "$work"
}
trap cleanup EXIT

make_account "$account" "$work/home" || exit 1
make_account "$second" "$work/home-second" || exit 1
uid=$(id -u "$account")

# --- the scripts, pointed at the scratch folder ------------------------------
# The stand-in debconf: the role's answer, the account question's answer (a
# preseed, or what the user typed), a record of the questions shown, and
# the account question's seen flag: as debconf does, a question shown once
# is not shown again but on a reconfiguration, until its flag is reset.
stub="$work/confmodule"
cat > "$stub" <<'STUB'
db_get() {
    case "$1" in
        tessara/install-role) RET=$(cat "$ROLE_FILE") ;;
        tessara/server-account) RET=$(cat "$ACCOUNT_FILE" 2>/dev/null || true) ;;
        *) return 10 ;;
    esac
}
db_set() { if [ "$1" = tessara/server-account ]; then printf '%s' "$2" > "$ACCOUNT_FILE"; fi; }
db_input() {
    if [ "$2" = tessara/server-account ]; then
        if [ -e "$SEEN_FILE" ] && [ "$DEBCONF_RECONFIGURE" != 1 ]; then return 30; fi
        : > "$SEEN_FILE"
        if [ -n "$TYPED_ANSWER" ]; then printf '%s' "$TYPED_ANSWER" > "$ACCOUNT_FILE"; fi
    fi
    echo "$2" >> "$ASKED_FILE"
}
db_fset() {
    if [ "$1" = tessara/server-account ] && [ "$2" = seen ] && [ "$3" = false ]; then rm -f "$SEEN_FILE"; fi
}
db_go() { :; }
db_stop() { :; }
db_purge() { :; }
STUB
scratch="$work/pc$folder"
point_scripts "$build" "$folder" "$scratch" "$stub" "$work" || exit 1
# run SCRIPT ARGUMENTS... with ROLE, INSTALLER (a user id), RECONFIGURE,
# ANSWER (what the account question holds: a preseed, an earlier answer) and
# TYPED (what the user types when it is shown) from the caller. The
# postinst's "configure" runs the config script first, as debconf does when
# the postinst loads it.
run() {
    : > "$work/asked"
    printf '%s' "${ANSWER:-}" > "$work/answer"
    if [ "$1" = postinst ] && [ "$2" = configure ]; then
        debconf_env sh "$work/config" "$([ -n "${RECONFIGURE:-}" ] && echo reconfigure || echo configure)" "${@:3}" \
            || fail "config $* failed"
    fi
    debconf_env sh "$work/$1" "${@:2}" 2> "$work/stderr" || { cat "$work/stderr"; fail "$1 $* failed"; }
}
debconf_env() {
    ROLE_FILE="$work/role" ACCOUNT_FILE="$work/answer" ASKED_FILE="$work/asked" SEEN_FILE="$work/seen" SUDO_UID="${INSTALLER:-}" \
        DEBCONF_RECONFIGURE="${RECONFIGURE:-}" TYPED_ANSWER="${TYPED:-}" "$@"
}
asked() { grep -qx tessara/server-account "$work/asked"; }
ini="$scratch/installation.ini"
ini_value() { python3 - "$ini" "$1" <<'PY'
import configparser, sys
p = configparser.RawConfigParser(strict=False, interpolation=None); p.optionxform = str
p.read(sys.argv[1])
print(p.get("Software.Halvane.Tessara", sys.argv[2], fallback=""))
PY
}
configs="$scratch/server/configs"
# The program folder as dpkg unpacks it: root's, nobody else may write; and
# a debconf that has shown no question yet.
unpack() {
    rm -rf "$work/pc" "$work/seen"
    mkdir -p "$configs"
    install -m 644 "$source_dir/tools/quor_server/configs/app.yaml" "$configs/app.yaml.default"
    install -m 755 "$(type -P sleep)" "$scratch/server/QuorServer"
    install -m 755 "$(type -P true)" "$scratch/Tessara"
}
# Entries below the scratch PC that an account other than root owns or that
# group or others may write (links carry no modes of their own).
open_entries() { find "$work/pc" ! -type l \( ! -user root -o ! -group root -o -perm /022 \) -printf '%M %u:%g %p\n'; }

# --- a fresh server PC, installed from a root shell --------------------------
# Nothing tells the server's account: it is asked for; left unanswered (an
# unattended installation without the preseed), none is named, and the
# postinst says so.
unpack
echo server > "$work/role"
run postinst configure ""
[ "$(ini_value InstallRole)" = server ] || fail "server PC: InstallRole=$(ini_value InstallRole)"
[ -n "$(ini_value PrerequisitesVersion)" ] || fail "no PrerequisitesVersion"
asked || fail "installed from a root shell, the server's account was not asked for"
[ -z "$(ini_value ServerAccount)" ] || fail "an account named from a root shell: $(ini_value ServerAccount)"
grep -q "names no server account" "$work/stderr" || fail "the postinst did not say that no account is named"
[ ! -e "$configs/app.yaml" ] || fail "a live configuration was made in the program folder"
open=$(open_entries)
[ -z "$open" ] || fail "installed from a root shell, others may change: $open"
# The answer typed names the account; one that names no account of this PC
# but root's, or that could start another key, names none.
for answer in "$account" root "no-such-account-$$" "$account
ServerAccount=root"; do
    unpack
    TYPED=$answer run postinst configure ""
    expected=$([ "$answer" = "$account" ] && echo "$account" || true)
    [ "$(ini_value ServerAccount)" = "$expected" ] || fail "answered \"$answer\": $(cat "$ini")"
    [ "$(grep -c '^ServerAccount=' "$ini")" -le 1 ] || fail "answered \"$answer\": $(cat "$ini")"
done
# A mistyped name names nobody: debconf would not show the answered question
# again, so its seen flag is reset and the next update asks for the account.
unpack
TYPED="no-such-account-$$" run postinst configure ""
asked || fail "installed from a root shell, the account was not asked for"
[ -z "$(ini_value ServerAccount)" ] || fail "a mistyped answer named $(ini_value ServerAccount)"
TYPED=$account run postinst configure 1.0
asked || fail "after a mistyped answer, the next update did not ask for the account"
[ "$(ini_value ServerAccount)" = "$account" ] || fail "the answer after a mistyped one: $(cat "$ini")"
# A preseeded account is not asked for, and it names the account even where
# another account's sudo installs the package (an administrator's).
unpack
ANSWER=$account INSTALLER=$(id -u nobody) run postinst configure ""
! asked || fail "a preseeded account was asked for"
[ "$(ini_value ServerAccount)" = "$account" ] || fail "preseeded $account: $(cat "$ini")"

# --- a fresh server PC, installed through sudo by its desktop user ----------
unpack
INSTALLER=$uid run postinst configure ""
! asked || fail "installed through sudo, the account was asked for"
[ "$(ini_value ServerAccount)" = "$account" ] || fail "installed by $account: ServerAccount=$(ini_value ServerAccount)"
open=$(open_entries)
[ -z "$open" ] || fail "installed through sudo, others may change: $open"
# Named once, the account stays through updates, whoever runs them; a
# reconfiguration by a named user names that user.
INSTALLER=0 run postinst configure 1.0
RECONFIGURE=1 INSTALLER=$uid run postinst configure 1.0
[ "$(ini_value ServerAccount)" = "$account" ] || fail "an update lost ServerAccount: $(cat "$ini")"
# Reconfigured as root, the question is asked with the named account, which
# an answer changes and no answer keeps.
RECONFIGURE=1 run postinst configure 1.0
asked || fail "reconfigured as root, the account was not asked for"
[ "$(cat "$work/answer")" = "$account" ] || fail "the question did not offer $account: $(cat "$work/answer")"
[ "$(ini_value ServerAccount)" = "$account" ] || fail "a reconfiguration kept no account: $(cat "$ini")"
RECONFIGURE=1 TYPED=$second run postinst configure 1.0
[ "$(ini_value ServerAccount)" = "$second" ] || fail "the answer $second was not named: $(cat "$ini")"
INSTALLER=$uid RECONFIGURE=1 run postinst configure 1.0
[ "$(ini_value ServerAccount)" = "$account" ] || fail "reconfigured by $account: $(cat "$ini")"

# --- an update of a server PC that names no account --------------------------
# (installed from a root shell by an earlier package): the account whose
# server runs, else the only account with a server configuration of its own,
# else none, and the question.
own_config() { echo "$1/.local/share/Tessara/server/configs/app.yaml"; }
runs_program() {  # runs_program PID: waits until the process runs the scratch folder's QuorServer
    for _ in $(seq 1 100); do
        [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$scratch/server/QuorServer" ] && return 0
        sleep 0.05
    done
    fail "the stand-in server $1 did not start"
}
give_config() {  # give_config ACCOUNT HOME: the account's own server configuration
    install -d -o "$1" -g "$1" "$2/.local" "$2/.local/share" "$2/.local/share/Tessara" \
        "$2/.local/share/Tessara/server" "$2/.local/share/Tessara/server/configs"
    install -m 600 -o "$1" -g "$1" /dev/null "$(own_config "$2")"
}
unnamed_update() {  # unnamed_update EXPECTED CASE, with INSTALLER from the caller
    printf '[Software.Halvane.Tessara]\nInstallRole=server\n' > "$ini"
    rm -f "$work/seen"
    run postinst configure 1.0
    [ "$(ini_value ServerAccount)" = "$1" ] || fail "$2: ServerAccount=$(ini_value ServerAccount), not \"$1\""
    if [ -n "$1" ]; then ! asked || fail "$2: asked for the account"; else asked || fail "$2: not asked"; fi
}
unpack
unnamed_update "" "no account has a server"
give_config "$account" "$work/home"
unnamed_update "$account" "one account with a configuration of its own"
give_config "$second" "$work/home-second"
unnamed_update "" "two accounts with configurations of their own"
setpriv --reuid="$second" --regid="$second" --clear-groups "$scratch/server/QuorServer" 600 &
pids+=($!)
server_of_second=$!
runs_program "$server_of_second"
unnamed_update "$second" "the server of one of them runs"
[ -d "/proc/$server_of_second" ] || fail "the named account's server was ended"
# apt asks the questions before the update: the old package's prerm has
# ended that server by the time the postinst runs.
printf '[Software.Halvane.Tessara]\nInstallRole=server\n' > "$ini"
: > "$work/answer"
debconf_env sh "$work/config" configure 1.0 || fail "config before the update failed"
kill -KILL "$server_of_second"
wait "$server_of_second" 2>/dev/null || true
debconf_env sh "$work/postinst" configure 1.0 2> "$work/stderr" || fail "postinst after the update failed"
[ "$(ini_value ServerAccount)" = "$second" ] || fail "the server that ran before the update: $(cat "$ini")"
# The same updates run by an administrator through sudo (here "nobody"):
# the clinic's account comes first, whether its server is stopped (after a
# reboot, or under dpkg -i, whose old prerm ends it before the scripts look)
# or runs. A first installation through sudo names the account that ran it.
administrator=$(id -u nobody)
rm -rf "$work/home-second/.local"
INSTALLER=$administrator unnamed_update "$account" "updated through sudo, the clinic's server stopped"
setpriv --reuid="$second" --regid="$second" --clear-groups "$scratch/server/QuorServer" 600 &
pids+=($!)
server_of_second=$!
runs_program "$server_of_second"
INSTALLER=$administrator unnamed_update "$second" "updated through sudo, a server running"
kill -KILL "$server_of_second"
wait "$server_of_second" 2>/dev/null || true
printf '[Software.Halvane.Tessara]\nInstallRole=server\n' > "$ini"
INSTALLER=$administrator run postinst configure ""
[ "$(ini_value ServerAccount)" = nobody ] || fail "installed through sudo: ServerAccount=$(ini_value ServerAccount)"
rm -rf "$work/home/.local" "$work/home-second/.local"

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
# So it is where an administrator runs the update through sudo.
for installer in "" "$(id -u nobody)"; do
    unpack
    rm -f "$ini"
    printf 'server:\n  path: /home/clinic/QuorDatabase\ndatabase:\n  dsn: /srv/disk2/tessara.db\n' > "$configs/app.yaml"
    chown -R "$uid" "$configs"
    INSTALLER=$installer run postinst configure 1.0.0
    open=$(open_entries)
    [ -z "$open" ] || fail "after the upgrade of a folder given to $account, others may change: $open"
    grep -q "dsn: /srv/disk2/tessara.db" "$configs/app.yaml" || fail "the earlier configuration was not kept"
    [ "$(ini_value ServerAccount)" = "$account" ] || fail "the earlier folder's user not named ($installer): $(cat "$ini")"
done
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
# server PC's former account's server ends, and the named account's own
# runs on.
printf '[Software.Halvane.Tessara]\nInstallRole=server\nServerAccount=former-%s\n' "$account" > "$ini"
start setpriv --reuid="$account" --regid="$account" --clear-groups "$scratch/server/QuorServer" 600
named=$started
runs_program "$named"
INSTALLER=$uid RECONFIGURE=1 run postinst configure 1.0.0
[ "$(ini_value ServerAccount)" = "$account" ] || fail "the reconfiguration did not name $account: $(cat "$ini")"
! running "$current" || fail "the former account's server still runs"
running "$named" || fail "the reconfiguration ended the named account's server"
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
