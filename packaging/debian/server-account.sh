# server_account [EARLIER]: the account that runs the server PC's local
# server, as far as the installation can tell, or nothing. EARLIER is the
# version an update replaces (the config script's and the postinst's second
# argument), empty on a first installation. A reconfiguration names the
# desktop user who runs it (sudo or pkexec name them), or, run as root, the
# answer to the question "tessara/server-account". Otherwise an account once
# named stays, whoever installs an update; else the question's answer (a
# preseeded one, or the account whose server ran when apt asked before an
# update), then the account whose server runs. Then a first installation
# takes the desktop user who installs the package, the only account with its
# own server configuration, and the one an earlier installation gave the
# server's configuration folder, in that order. An update takes the same
# three with the desktop user last: whoever runs an update through sudo or
# pkexec (an administrator) is not thereby the clinic's account, and under
# dpkg -i the old package has ended the server before the scripts look.
# Uses $folder, $ini and $configs, and the debconf module.
server_account() {
    earlier=${1:-}
    installer=$(account_of "${SUDO_UID:-${PKEXEC_UID:-}}")
    answer=
    if db_get tessara/server-account; then answer=$(account_named "$RET"); fi
    if [ "${DEBCONF_RECONFIGURE:-}" = 1 ]; then
        for candidate in "$installer" "$answer"; do
            if [ -n "$candidate" ]; then echo "$candidate"; return 0; fi
        done
    fi
    # Each in turn, and only as far as needed: the later ones look through
    # the processes and the accounts of the PC.
    candidate=$(known_account)
    [ -n "$candidate" ] || candidate=$answer
    [ -n "$candidate" ] || candidate=$(running_server_account)
    if [ -z "$earlier" ]; then
        [ -n "$candidate" ] || candidate=$installer
    fi
    [ -n "$candidate" ] || candidate=$(configured_account)
    [ -n "$candidate" ] || candidate=$(earlier_configs_account)
    [ -n "$candidate" ] || candidate=$installer
    echo "$candidate"
}

# The account of a user id other than root's, or nothing.
account_of() {
    [ -n "$1" ] && [ "$1" != 0 ] || return 0
    getent passwd "$1" | cut -d: -f1
}

# The account a login name names (root's never), or nothing. A name holds
# nothing that could end its line in installation.ini or start another key.
account_named() {
    case "$1" in
        '' | -* | *[!A-Za-z0-9._-]*) return 0 ;;
    esac
    account_of "$(getent passwd "$1" | cut -d: -f3)"
}

# The ServerAccount installation.ini names, or nothing.
known_account() {
    [ -f "$ini" ] || return 0
    awk -v ours="[Software.Halvane.Tessara]" -F= \
        '/^\[/ { group = $0; next } group == ours && $1 == "ServerAccount" { print substr($0, 15); exit }' "$ini"
}

# The account whose QuorServer of this program folder runs, when they all
# run as that one account.
running_server_account() {
    owners=$(find /proc -mindepth 2 -maxdepth 2 -name exe \( -lname "$folder/server/QuorServer" -o \
        -lname "$folder/server/QuorServer (deleted)" \) -printf '%h\n' 2>/dev/null |
        while read -r process; do stat -c %u "$process" 2>/dev/null || true; done | grep -vx 0 | sort -u || true)
    [ -n "$owners" ] && [ "$(echo "$owners" | wc -l)" = 1 ] || return 0
    account_of "$owners"
}

# The one account with a server configuration of its own (in its home's
# default data folder), or nothing when there are none or several.
configured_account() {
    found=$(getent passwd | while IFS=: read -r name _ uid _ _ home _; do
        file="$home/.local/share/Tessara/server/configs/app.yaml"
        if [ "$uid" != 0 ] && [ -n "$home" ] && [ -f "$file" ] && [ ! -L "$file" ]; then echo "$uid"; fi
    done | sort -u)
    [ -n "$found" ] && [ "$(echo "$found" | wc -l)" = 1 ] || return 0
    account_of "$found"
}

# The user an earlier installation gave the server's configuration folder.
earlier_configs_account() {
    if [ -d "$configs" ] && [ ! -L "$configs" ]; then account_of "$(stat -c %u "$configs")"; fi
}
