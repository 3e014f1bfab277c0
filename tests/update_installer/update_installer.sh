#!/usr/bin/env bash
# TessaraUpdateInstaller as pkexec runs it: as root, the environment
# cleared, PKEXEC_UID naming the asking account, here a throw-away account
# whose temporary folder holds the downloaded package and its signature, as
# the program update leaves them. The test build copies into a scratch
# folder of root's and runs a stand-in apt-get that keeps the file it was
# given and ends as told. What is installed is root's own copy, checked
# there: the publisher's signature and the program's package name, read as
# the asking account, through no link; the staging folder is root's alone
# and goes with the run; apt-get's exit code passes on, never as 126 or 127.
# Root only, as the suite runs in CI: the account is made here and removed.
# Usage: update_installer.sh TEST_BUILD SHIPPED_PROGRAM BIN_DIR SOURCE_DIR
set -euo pipefail
test_build=$1 shipped=$2 bin=$3 source_dir=$4
. "$source_dir/tests/install/support.sh"
fail() {
    echo "FAIL: $*"
    [ -f "$work/out.log" ] && { echo "--- the installer said:"; cat "$work/out.log"; }
    exit 1
}
umask 022
[ "$(id -u)" = 0 ] || { echo "FAIL: runs as root only (it makes a throw-away account)"; exit 1; }
key="$bin/publisher_key/private.pem"
[ -f "$key" ] || { echo "FAIL: no publisher key $key"; exit 1; }

work=$(mktemp -d)
chmod 755 "$work"
account="tessara-ui$$"
cleanup() {
    remove_account "$account"
    rm -rf "$work"
}
trap cleanup EXIT
make_account "$account" "$work/home" || exit 1
uid=$(id -u "$account")
temp="$work/home/temp"
install -d -m 700 -o "$account" -g "$account" "$temp"
download="$temp/tessara_2.1.1.0_amd64.deb"
as_account() { setpriv --reuid="$account" --regid="$account" --init-groups -- "$@"; }

# --- the packages -------------------------------------------------------------
packages="$work/packages"
mkdir -p "$packages"
package() {  # package FILE NAME VERSION DESCRIPTION
    local tree="$work/tree"
    rm -rf "$tree" && mkdir -p "$tree/DEBIAN" && chmod 755 "$tree"
    printf 'Package: %s\nVersion: %s\nArchitecture: all\nMaintainer: Test <test@localhost>\nDescription: %s\n' \
        "$2" "$3" "$4" > "$tree/DEBIAN/control"
    dpkg-deb --root-owner-group --build "$tree" "$packages/$1" > /dev/null || fail "dpkg-deb --build $1"
}
sign() { openssl pkeyutl -sign -inkey "$key" -rawin -in "$1" -out "$1.sig" || fail "cannot sign $1"; }
package good.deb tessara 2.1.1.0 "the publisher's build"
sign "$packages/good.deb"
package forged.deb tessara 2.1.1.0 "a build nobody signed"
package other.deb tessara-other 9.0 "another package of the publisher"
sign "$packages/other.deb"
# The miniature clinic's offered update.
python3 "$source_dir/scripts/make-demo-cloud.py" "$work/demo" https://127.0.0.1:4443 "$source_dir" "$bin" \
    --offer-update > /dev/null || fail "make-demo-cloud.py"
demo=$(ls "$work"/demo/storage/tessara/prod/windows/*.deb)
chmod -R a+rX "$packages" "$work/demo"

# --- the stand-in apt-get and root's staging folder ----------------------------
staging="$work/cache"
mkdir -m 755 "$staging"
cat > "$work/apt-get" <<EOF
#!/bin/sh
printf '%s\n' "\$@" > "$work/apt-arguments"
stat -c '%u %a' "\$(dirname "\$3")" "\$3" > "$work/apt-copy-owner"
cp "\$3" "$work/apt-received"
exit \$(cat "$work/apt-exit-code")
EOF
chmod 755 "$work/apt-get"

# place PACKAGE [SIGNATURE]: the account's download, as the program leaves it.
place() {
    rm -rf "${temp:?}"/*
    install -m 600 -o "$account" -g "$account" "$1" "$download"
    [ -z "${2:-}" ] || install -m 600 -o "$account" -g "$account" "$2" "$download.sig"
}
# install_with [OPTIONS...] PACKAGE: the test build as pkexec starts it for
# the account (asker= for root's own start), apt-get ending with apt_exit.
asker=$uid apt_exit=0
install_with() {
    rm -f "$work"/apt-arguments "$work"/apt-copy-owner "$work"/apt-received
    echo "$apt_exit" > "$work/apt-exit-code"
    set +e
    env -i ${asker:+PKEXEC_UID=$asker} timeout 60 "$test_build" --staging-parent "${parent:-$staging}" \
        --apt-get "$work/apt-get" "$@" < /dev/null > "$work/out.log" 2>&1
    code=$?
    set -e
}
# expect NAME CODE INSTALLED: the exit code, what apt-get was given (a
# file's content; "-": apt-get did not run), and nothing left in the
# staging folder.
expect() {
    [ "$code" = "$2" ] || fail "$1: exit code $code, not $2"
    if [ "$3" = - ]; then
        [ ! -e "$work/apt-received" ] || fail "$1: apt-get ran on: $(cat "$work/apt-arguments")"
    else
        [ -e "$work/apt-received" ] || fail "$1: apt-get did not run"
        cmp -s "$work/apt-received" "$3" || fail "$1: apt-get was given another file than $3"
        [ "$(sed -n 1,2p "$work/apt-arguments")" = "$(printf 'install\n-y')" ] \
            || fail "$1: apt-get was given $(cat "$work/apt-arguments")"
        sed -n 3p "$work/apt-arguments" | grep -Eqx "$staging/tessara-update-[0-9a-f]{12}/tessara\.deb" \
            || fail "$1: apt-get was given $(sed -n 3p "$work/apt-arguments"), not root's copy"
        [ "$(cat "$work/apt-copy-owner")" = "$(printf '0 700\n0 600')" ] \
            || fail "$1: root's copy and its folder: $(cat "$work/apt-copy-owner")"
    fi
    [ -z "$(ls -A "$staging")" ] || fail "$1: left in the staging folder: $(ls -A "$staging")"
    echo "ok: $1"
}

# --- what is installed ---------------------------------------------------------
place "$packages/good.deb" "$packages/good.deb.sig"
install_with "$download"; expect "the publisher's package" 0 "$packages/good.deb"
place "$demo" "$demo.sig"
install_with "$download"; expect "the miniature clinic's test package" 0 "$demo"
place "$packages/good.deb" "$packages/good.deb.sig"
for apt_exit in 100 1; do
    install_with "$download"; expect "apt-get ends with $apt_exit" $apt_exit "$packages/good.deb"
done
# The launcher reads 126 and 127 as pkexec's (dismissed, not authorised).
for apt_exit in 126 127; do
    install_with "$download"; expect "apt-get ends with $apt_exit" 8 "$packages/good.deb"
done
apt_exit=0

# The account swaps its download once root has made its copy: the copy,
# checked, is what apt-get gets.
cat > "$work/swap-download" <<EOF
#!/bin/sh
setpriv --reuid=$account --regid=$account --init-groups -- cp "$packages/forged.deb" "$download" && touch "$work/swapped"
EOF
chmod 755 "$work/swap-download"
place "$packages/good.deb" "$packages/good.deb.sig"
install_with --after-copy "$work/swap-download" "$download"
[ -e "$work/swapped" ] && cmp -s "$download" "$packages/forged.deb" || fail "the swap at the copy did not happen"
expect "the download swapped after root's copy" 0 "$packages/good.deb"

# --- what killed runs left -----------------------------------------------------
# A killed run leaves its folder with its copies: the next run removes such
# folders of its own that are a day old, and nothing else there.
old=$(date -d '2 days ago' '+%Y%m%d%H%M')
leftover() {  # NAME MODE [OWNER]: a folder as a killed run leaves it, two days old
    install -d -m "$2" -o "${3:-root}" "$staging/$1"
    echo "root's copy" > "$staging/$1/tessara.deb"
    echo "its signature" > "$staging/$1/tessara.deb.sig"
    chmod 600 "$staging/$1"/*
    touch -h -t "$old" "$staging/$1"
}
leftover tessara-update-0123456789ab 700
leftover tessara-update-fedcba987654 700
install -d -m 700 "$work/roots-own"
echo "root's own" > "$work/roots-own/keep.conf"
kept="tessara-update-0123456789abc tessara-update-0123456789AB tessara-update-111111111111 \
      tessara-update-222222222222 tessara-update-333333333333 tessara-update-444444444444 tessara-update-555555555555"
leftover tessara-update-0123456789abc 700                # 13 digits
leftover tessara-update-0123456789AB 700                 # not this program's digits
leftover tessara-update-111111111111 755                 # not root's alone
leftover tessara-update-222222222222 700 "$account"      # not root's
install -d -m 700 "$staging/tessara-update-333333333333"  # a day has not passed
echo "a run still going" > "$staging/tessara-update-333333333333/tessara.deb"
ln -s "$work/roots-own" "$staging/tessara-update-444444444444"  # a link to a folder of root's
touch -h -t "$old" "$staging/tessara-update-444444444444"
leftover tessara-update-555555555555 700                 # holds a folder: not one of a run
install -d -m 700 "$staging/tessara-update-555555555555/inner"
touch -h -t "$old" "$staging/tessara-update-555555555555"
place "$packages/good.deb" "$packages/good.deb.sig"
install_with "$download"
[ "$code" = 0 ] || fail "a run after killed runs: exit code $code"
for gone in tessara-update-0123456789ab tessara-update-fedcba987654; do
    [ ! -e "$staging/$gone" ] || fail "the leftover $gone is still there"
done
for name in $kept; do
    [ -e "$staging/$name" ] || [ -L "$staging/$name" ] || fail "$name was removed"
done
[ "$(cat "$work/roots-own/keep.conf" 2>/dev/null)" = "root's own" ] || fail "the link's folder was emptied"
[ "$(ls -A "$staging/tessara-update-555555555555")" = "$(printf 'inner\ntessara.deb\ntessara.deb.sig')" ] \
    || fail "the folder holding a folder was changed"
[ "$(ls -A "$staging" | sort | tr '\n' ' ')" = "$(echo $kept | tr ' ' '\n' | sort | tr '\n' ' ')" ] \
    || fail "left in the staging folder: $(ls -A "$staging")"
echo "ok: what killed runs left"
rm -rf "${staging:?}"/* "$work/roots-own"

# --- what is refused -----------------------------------------------------------
# Each row: name | how the download is left (a shell command) | exit code.
while IFS='|' read -r name setup wanted; do
    [ -n "$name" ] || continue
    rm -rf "${temp:?}"/*
    eval "$setup"
    install_with "$download"; expect "$name" "$wanted" -
done <<'ROWS'
swapped after this program's check, signature kept|place "$packages/forged.deb" "$packages/good.deb.sig"|5
no signature|place "$packages/good.deb"|4
another signed package, with its signature|place "$packages/other.deb" "$packages/other.deb.sig"|6
a signature longer than a signature|place "$packages/good.deb" "$packages/good.deb.sig"; cat "$packages/good.deb.sig" >> "$download.sig"|5
the download a link to a signed package|place "$packages/good.deb" "$packages/good.deb.sig"; rm "$download"; as_account ln -s "$packages/good.deb" "$download"|4
the signature a link|place "$packages/good.deb"; as_account ln -s "$packages/good.deb.sig" "$download.sig"|4
the download a FIFO|as_account mkfifo "$download"; install -m 600 -o "$account" "$packages/good.deb.sig" "$download.sig"|4
the download a folder|as_account mkdir "$download"; install -m 600 -o "$account" "$packages/good.deb.sig" "$download.sig"|4
ROWS

# A package the account may not read is not read for it; root's own start
# (no PKEXEC_UID) reads it.
install -d -m 700 "$work/roots"
cp "$packages/good.deb" "$packages/good.deb.sig" "$work/roots/"
install_with "$work/roots/good.deb"; expect "a package only root may read, for the account" 4 -
asker='' install_with "$work/roots/good.deb"; expect "a package only root may read, for root" 0 "$packages/good.deb"

# A staging folder that is not root's alone, or is reached through a link.
place "$packages/good.deb" "$packages/good.deb.sig"
install -d -m 755 -o "$account" "$work/accounts-cache"
install -d -m 775 "$work/group-cache"
install -d -m 755 "$work/real" "$work/real/cache"
ln -s "$work/real" "$work/linked"
ln -s "$staging" "$work/cache-link"
for parent in "$work/accounts-cache" "$work/group-cache" "$work/linked/cache" "$work/cache-link" "$work/missing" \
              relative/cache; do
    install_with "$download"; expect "the staging folder $parent" 7 -
    [ ! -d "$parent" ] || [ -z "$(ls -A "$parent")" ] || fail "$parent holds $(ls -A "$parent")"
done
unset parent

# Not root, no usable request: refused with codes of its own.
code=0; env -i /usr/bin/setpriv --reuid="$account" --regid="$account" --init-groups -- "$test_build" \
    --staging-parent "$staging" --apt-get "$work/apt-get" "$download" > "$work/out.log" 2>&1 || code=$?
expect "started by the account itself" 3 -
install_with temp/tessara_2.1.1.0_amd64.deb; expect "a relative path" 2 -
asker=abc install_with "$download"; expect "PKEXEC_UID no number" 2 -
asker=4000000000 install_with "$download"; expect "PKEXEC_UID an account that does not exist" 2 -
install_with "$download" "$download"; expect "two packages" 2 -

# The shipped program takes none of the test build's options.
code=0; env -i PKEXEC_UID="$uid" "$shipped" --staging-parent "$staging" --apt-get "$work/apt-get" "$download" \
    > "$work/out.log" 2>&1 || code=$?
expect "the shipped program given the test build's options" 2 -
code=0; env -i /usr/bin/setpriv --reuid="$account" --regid="$account" --init-groups -- "$shipped" "$download" \
    > "$work/out.log" 2>&1 || code=$?
expect "the shipped program started by the account itself" 3 -

# --- the shipped program's own apt-get ---------------------------------------------
# It installs with /usr/bin/apt-get, never with an apt-get its caller's PATH
# finds first. In a mount namespace of its own the stand-in lies over
# /usr/bin/apt-get and a scratch folder of root's over /var/cache; the real
# apt-get never runs (the run stops unless the stand-in is in its place).
decoy="$work/decoy"
mkdir -m 755 "$decoy"
printf '#!/bin/sh\ntouch "%s"\nexit 0\n' "$work/decoy-ran" > "$decoy/apt-get"
chmod 755 "$decoy/apt-get"
install -d -m 755 "$work/var-cache"
place "$packages/good.deb" "$packages/good.deb.sig"
rm -f "$work"/apt-arguments "$work"/apt-copy-owner "$work"/apt-received "$work/decoy-ran"
echo 0 > "$work/apt-exit-code"
code=0
env -i PKEXEC_UID="$uid" PATH="$decoy:/usr/sbin:/usr/bin:/sbin:/bin" unshare -m --propagation private sh -c '
    mount --bind "$1" /usr/bin/apt-get && mount --bind "$2" /var/cache || exit 90
    cmp -s "$1" /usr/bin/apt-get || exit 91
    exec "$3" "$4"' own-apt-get "$work/apt-get" "$work/var-cache" "$shipped" "$download" \
    < /dev/null > "$work/out.log" 2>&1 || code=$?
[ "$code" != 90 ] && [ "$code" != 91 ] || fail "the stand-in could not be put over /usr/bin/apt-get ($code)"
[ ! -e "$work/decoy-ran" ] || fail "the shipped program ran the apt-get its PATH found first"
[ "$code" = 0 ] || fail "the shipped program with its own apt-get: exit code $code"
cmp -s "$work/apt-received" "$packages/good.deb" || fail "/usr/bin/apt-get was not given the package"
sed -n 3p "$work/apt-arguments" | grep -Eqx "/var/cache/tessara-update-[0-9a-f]{12}/tessara\.deb" \
    || fail "/usr/bin/apt-get was given $(cat "$work/apt-arguments")"
[ -z "$(ls -A "$work/var-cache")" ] || fail "left in /var/cache: $(ls -A "$work/var-cache")"
echo "ok: the shipped program's own apt-get"
echo "PASS"
