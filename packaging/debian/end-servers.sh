# end_servers all|replaced|others [ACCOUNT]: ends the local servers that run
# the package's QuorServer, of any account: "all" every one, "replaced" only
# those whose program file an update has replaced (the kernel marks their
# image " (deleted)"), which still run the old program, "others" those of
# every account but ACCOUNT (all without one). Each is asked to stop and has
# 5 s to close its database before it is killed. A QuorServer of another
# folder is left alone.
end_servers() {
    program="$folder/server/QuorServer"
    spared=
    if [ "$1" = others ] && [ -n "${2:-}" ]; then spared=$(getent passwd "$2" | cut -d: -f3); fi
    pids=
    for link in /proc/[0-9]*/exe; do
        pid=${link#/proc/}
        pid=${pid%/exe}
        if runs_server "$pid" "$1"; then pids="$pids $pid"; fi
    done
    [ -n "$pids" ] || return 0
    kill -TERM $pids 2>/dev/null || true
    tries=50
    while [ "$tries" -gt 0 ]; do
        left=
        for pid in $pids; do
            if runs_server "$pid" "$1"; then left="$left $pid"; fi
        done
        [ -n "$left" ] || return 0
        pids=$left
        sleep 0.1
        tries=$((tries - 1))
    done
    for pid in $pids; do
        if runs_server "$pid" "$1"; then kill -KILL "$pid" 2>/dev/null || true; fi
    done
}

# runs_server PID all|replaced|others: whether the process runs the
# package's QuorServer (an ended one, a zombie included, has no image any
# more), and, for "others", not as the spared account.
runs_server() {
    image=$(readlink "/proc/$1/exe" 2>/dev/null) || return 1
    if [ "$2" = others ] && [ -n "$spared" ] && [ "$(stat -c %u "/proc/$1" 2>/dev/null)" = "$spared" ]; then
        return 1
    fi
    case "$image" in
        "$program (deleted)") return 0 ;;
        "$program") [ "$2" != replaced ] ;;
        *) return 1 ;;
    esac
}
