#!/usr/bin/env bash
# Runs one play scenario on the headless player in a fresh data folder. A line
#   # player: ARGS
# in the scenario adds player arguments; "no-ads" stands for a run without any ad to show (the
# simulated networks do not fill, no ad configuration, no in-house feed), so interstitial
# requests only show the wait panel. A "# prepare: FILE" line runs FILE (a shell script beside
# the scenario) with the data folder first, and "# check: FILE" runs it after the scenario passed.
# The player runs in the temporary folder, where relative screenshots go.
set -u
bin=$1
script=$2
here=$(cd "$(dirname "$script")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
args=()
for word in $(sed -n 's/^# player: //p' "$script"); do
    if [ "$word" = no-ads ]; then
        args+=(--set adFill=false --set "adConfigHost=file:$tmp/none" --set "adFeedHost=file:$tmp/none")
    else
        args+=("$word")
    fi
done
prepare=$(sed -n 's/^# prepare: //p' "$script")
check=$(sed -n 's/^# check: //p' "$script")
if [ -n "$prepare" ]; then "$here/$prepare" "$tmp/run" || exit 1; fi
# Screenshots a scenario takes by a relative path land in the run's folder.
script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")
(cd "$tmp" && "$bin" --headless --data-dir "$tmp/run" "${args[@]}" --script "$script") > "$tmp/out" 2>&1
status=$?
if [ $status -ne 0 ]; then
    tail -20 "$tmp/out"
    exit $status
fi
if [ -n "$check" ]; then "$here/$check" "$tmp/run" || exit 1; fi
exit 0
