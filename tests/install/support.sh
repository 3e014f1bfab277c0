# Shared by the installation tests (sourced): throw-away accounts, and the
# package's maintainer scripts pointed at a scratch program folder.

# make_account NAME HOME: a throw-away account with no login, its home made
# and given to it. useradd waits for no lock: another run may hold the
# account files for a moment.
make_account() {
    local name=$1 home=$2 _
    for _ in $(seq 1 50); do
        useradd --no-create-home --home-dir "$home" --shell /usr/sbin/nologin --user-group "$name" \
            2>"$home.useradd.log" && break
        sleep 0.2
    done
    id "$name" >/dev/null 2>&1 || { echo "FAIL: cannot make the account $name: $(cat "$home.useradd.log")"; return 1; }
    rm -f "$home.useradd.log"
    install -d -m 700 -o "$name" -g "$name" "$home"
}

# remove_account NAME: ends whatever still runs as the throw-away account
# (it is the test's), then removes the account and its group.
remove_account() {
    local name=$1 pid _
    id "$name" >/dev/null 2>&1 || return 0
    for pid in $(ps -o pid= -u "$name"); do kill -KILL "$pid" 2>/dev/null || true; done
    for _ in $(seq 1 50); do
        userdel "$name" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "cannot remove the account $name" >&2
}

# point_scripts BUILD_DIR PROGRAM_FOLDER SCRATCH_FOLDER CONFMODULE OUT_DIR:
# the package's maintainer scripts, as the build configured them, with the
# program folder and debconf's confmodule replaced, written into OUT_DIR.
point_scripts() {
    local build=$1 folder=$2 scratch=$3 confmodule=$4 out=$5 script
    for script in config postinst prerm postrm; do
        [ -f "$build/packaging/debian/$script" ] || { echo "FAIL: the package has no $script"; return 1; }
        sed -e "s|/usr/share/debconf/confmodule|$confmodule|g" -e "s|\"$folder|\"$scratch|g" \
            "$build/packaging/debian/$script" > "$out/$script"
        grep -q "\"$scratch" "$out/$script" || { echo "FAIL: $script names no program folder"; return 1; }
        if grep -q "\"$folder" "$out/$script"; then echo "FAIL: $script still names $folder"; return 1; fi
    done
}
