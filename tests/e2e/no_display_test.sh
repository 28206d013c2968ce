#!/bin/sh
# Started where there is no display, the program says so in one line and
# exits with status 1, without a crash.
program=$1
for display in "" ":9876"; do
    err=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=$display "$program" 2>&1 >/dev/null)
    status=$?
    lines=$(printf '%s\n' "$err" | wc -l)
    if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || ! printf '%s' "$err" | grep -q "display"; then
        echo "DISPLAY='$display': status $status, stderr: $err"
        exit 1
    fi
done
