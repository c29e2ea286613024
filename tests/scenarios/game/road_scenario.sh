#!/usr/bin/env bash
# Runs the road scenario, then the restart scenario on the same data folder.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# No ad to show: the simulated networks do not fill and there is no ad configuration or in-house
# feed, so every interstitial request shows the wait panel and is counted, and no test ad covers
# the screen (whatever folder the test runs in).
run() {
    "$bin" --headless --data-dir "$tmp/d" --set adFill=false --set "adConfigHost=file:$tmp/none" \
        --set "adFeedHost=file:$tmp/none" --script "$1"
}
run "$here/road.scn" || exit 1
run "$here/road_again.scn" || exit 1
echo "game road: both runs passed"
