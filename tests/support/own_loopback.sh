#!/bin/sh
# Runs a test in a network namespace of its own that holds nothing but a
# loopback: a fixed port of the system's (the local server's 1234) is free
# there whatever runs on this machine, and nothing the test starts is seen
# from outside. As root the namespace is made directly; another account
# gets it inside a user namespace of its own.
#   own_loopback.sh <test program> [arguments]
set -eu
if [ "$(id -u)" -eq 0 ]; then
    exec unshare --net sh -c 'ip link set lo up && exec "$0" "$@"' "$@"
fi
exec unshare --user --map-root-user --net sh -c 'ip link set lo up && exec "$0" "$@"' "$@"
