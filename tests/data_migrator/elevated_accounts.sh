#!/usr/bin/env bash
# The migrator as pkexec starts it (as root, the environment cleared,
# PKEXEC_UID naming the account that asked), with two throw-away accounts:
# the one that asks, and one whose older installation's data are copied. A
# root-owned folder stands in for a system folder. The account is the one
# PKEXEC_UID names, whatever the command line says; a target outside its
# home, a link on the way below the home and a target root of another
# account are refused, with the reason on standard error and nothing
# written; the copy and the access grant leave root's files as they were.
# Root only, as the suite runs in CI: two throw-away accounts, made here
# and removed again.
# Usage: elevated_accounts.sh MIGRATOR_TEST_BUILD SUPPORT_SH
set -euo pipefail
migrator=$1
. "$2"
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
asker="tessara-m$$" holder="tessara-h$$"
cleanup() {
    remove_account "$asker"
    remove_account "$holder"
    rm -rf "$work"
}
trap cleanup EXIT

profiles="$work/home"
mkdir -m 755 "$profiles"
for name in "$asker" "$holder"; do
    make_account "$name" "$profiles/$name" || fail "no account $name"
done
home="$profiles/$asker"
target="$home/.local/share/Tessara"
legacy="$profiles/$holder/.local/share/Tessara"
mkdir -p "$legacy/QuorClient/database/archive"
echo "the holder's patients" > "$legacy/QuorClient/database/main.db"
echo "older" > "$legacy/QuorClient/database/archive/2019.db"
echo "[user]" > "$legacy/QuorClient/settings.ini"
chown -R "$holder:$holder" "$profiles/$holder"

# Root's folder, with what an earlier elevated run might have left there.
system="$work/system"
mkdir -p "$system/share/Tessara/.migration-staging-old"
echo "root only" > "$system/secret.key"
chmod 600 "$system/secret.key"
echo "kept" > "$system/share/Tessara/.migration-staging-old/keep.conf"
tree() { find "$1" -printf '%p %y %m %u:%g %s\n' | sort; getfacl -R -p "$1" 2>/dev/null; }
system_before=$(tree "$system")

# As pkexec runs it, for the asking account.
elevated() {  # TARGET ACCOUNT
    env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin PKEXEC_UID="$(id -u "$asker")" \
        "$migrator" --profiles-root "$profiles" --silent --target "$1" --account "$2" \
        > "$work/out.log" 2> "$work/err.log"
}
refused() {  # CASE TARGET REASON: refused with the reason, nothing written
    local rc=0 home_before holder_before
    home_before=$(tree "$home")
    holder_before=$(tree "$profiles/$holder")
    elevated "$2" "$asker" || rc=$?
    [ "$rc" = 1 ] || fail "$1: exit code $rc"
    grep -qxF "QuorDataMigrator: target folder $2 refused, nothing written there: $3" "$work/err.log" \
        || fail "$1: no reason, or another one"
    [ "$(tree "$system")" = "$system_before" ] || fail "$1: root's folder changed"
    [ "$(tree "$home")" = "$home_before" ] || fail "$1: the home folder changed"
    [ "$(tree "$profiles/$holder")" = "$holder_before" ] || fail "$1: the other account's home changed"
}

# --- refused targets -----------------------------------------------------------
refused "a system folder" "$system/Tessara" \
    "it lies outside $home, the home folder of the account $asker that asked for the migration"
refused "the other account's folder" "$profiles/$holder/.local/share/Tessara-copy" \
    "it lies outside $home, the home folder of the account $asker that asked for the migration"
# A link of the asking account's on the way: the target would lie in root's
# folder, whose leftover staging folder root would remove.
ln -s "$system" "$home/.local"
chown -h "$asker:$asker" "$home/.local"
refused "a link on the way" "$target" "$home/.local on its way is a symbolic link"
rm "$home/.local"
install -d -o "$asker" -g "$asker" "$home/.local" "$home/.local/share"
install -d -o root -g root "$target"
refused "root's folder in the home" "$target" "it belongs to the account root, not to $asker that asked for the migration"
rmdir "$target"
# Below a folder of root's in the home, with folders still to make: none is
# made for a target refused for its owner.
install -d -o root -g root "$home/.local/share/root-only"
refused "below root's folder in the home" "$home/.local/share/root-only/data/Tessara" \
    "it belongs to the account root, not to $asker that asked for the migration"
rmdir "$home/.local/share/root-only"

# --- the migration ---------------------------------------------------------------
# The target holds a file of root's; the command line names the other
# account, as a caller of its own choosing could.
install -d -o "$asker" -g "$asker" "$target" "$target/QuorClient"
echo "root only" > "$target/QuorClient/root-notes.txt"
chmod 600 "$target/QuorClient/root-notes.txt"
notes_before=$(tree "$target/QuorClient/root-notes.txt")
rc=0
elevated "$target" "$holder" || rc=$?
[ "$rc" = 0 ] || fail "the migration ended with $rc"
[ "$(cat "$target/QuorClient/database/main.db" 2>/dev/null)" = "the holder's patients" ] \
    || fail "the holder's data were not copied"
grep -q "\] Selected source: $legacy (owned by $holder)$" "$target/migration.log" || fail "the source and its owner are not named"
grep -q "\] Granting access with setfacl: .* -m u:$asker:rwX,d:u:$asker:rwX -- $target$" "$target/migration.log" \
    || fail "the access was not granted to the asking account"
grep -q "\] Migration completed.$" "$target/migration.log" || fail "the migration did not complete"
while read -r entry; do
    [ "$(stat -c %U:%G "$entry")" = "$asker:$asker" ] || fail "$entry belongs to $(stat -c %U:%G "$entry")"
    getfacl -p "$entry" 2>/dev/null | grep -q "^user:$asker:rw" || fail "$entry: no access entry for $asker"
done < <(find "$target" -mindepth 1 ! -path "$target/QuorClient/root-notes.txt")
[ "$(tree "$target/QuorClient/root-notes.txt")" = "$notes_before" ] || fail "root's file in the target changed"
[ "$(tree "$system")" = "$system_before" ] || fail "root's folder changed"
echo "PASS"
