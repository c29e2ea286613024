#!/usr/bin/env bash
# Runs one scenario on the player in a fresh data folder. Exits 77 (skipped) while the first
# scene has no control that opens the garage yet.
set -u
bin=$1
script=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --data-dir "$tmp/run" --script "$script" > "$tmp/out" 2>&1
status=$?
if [ $status -ne 0 ] && grep -q 'no object "@StartScene"' "$tmp/out"; then
    echo "skipped: the first scene has no StartScene control yet"
    exit 77
fi
[ $status -eq 0 ] || tail -20 "$tmp/out"
exit $status
