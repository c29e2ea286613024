#!/usr/bin/env bash
# Runs one view scenario on the headless player in a fresh data folder. A photo the run leaves
# in the cache folder must also pass pngcheck.
set -u
bin=$1
script=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --data-dir "$tmp/run" --script "$script" > "$tmp/out" 2>&1
status=$?
if [ $status -ne 0 ]; then
    tail -20 "$tmp/out"
    exit $status
fi
photo="$tmp/run/cache/shared img.png"
if [ -f "$photo" ] && command -v pngcheck > /dev/null; then
    pngcheck "$photo" || exit 1
fi
exit 0
