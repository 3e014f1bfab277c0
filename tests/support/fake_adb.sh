#!/bin/sh
# A stand-in for the adb program in tests. Every call is appended to
# "$FAKE_ADB_DIR/calls.log"; the answer of each command comes from files in
# that folder, named after the command's key:
#   devices, kill-server, start-server, reverse-add, reverse-list,
#   reverse-remove-all
# <key>.out is printed on standard output, <key>.err on standard error,
# <key>.exit holds the exit code (0 when absent), and <key>.hang makes the
# call hang until it is killed.
dir="${FAKE_ADB_DIR:?FAKE_ADB_DIR is not set}"
echo "$*" >> "$dir/calls.log"
case "$1 $2" in
    "reverse --list") key=reverse-list ;;
    "reverse --remove-all") key=reverse-remove-all ;;
    reverse\ *) key=reverse-add ;;
    *) key="$1" ;;
esac
if [ -f "$dir/$key.hang" ]; then
    exec sleep 60
fi
[ -f "$dir/$key.err" ] && cat "$dir/$key.err" >&2
[ -f "$dir/$key.out" ] && cat "$dir/$key.out"
if [ -f "$dir/$key.exit" ]; then
    exit "$(cat "$dir/$key.exit")"
fi
exit 0
