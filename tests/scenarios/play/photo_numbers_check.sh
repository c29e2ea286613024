#!/usr/bin/env bash
# After photo_numbers.scn: two new pictures numbered 8 and 9, the others untouched, the stale
# temporary photo files gone, other files kept.
set -u
p="$1/data/Photo"
fail() { echo "photo numbers: $*"; ls -la "$p" "$1/cache"; exit 1; }
for n in 8 9; do
    [ -s "$p/$n.png" ] || fail "no $n.png"
    head -c 8 "$p/$n.png" | od -An -tx1 | grep -q '89 50 4e 47' || fail "$n.png is not a PNG"
done
[ -e "$p/0.png" ] && fail "0.png was written: the numbering started over"
[ "$(cat "$p/7.png")" = "earlier seven" ] || fail "7.png was overwritten"
[ "$(cat "$p/2.png")" = "earlier two" ] || fail "2.png was overwritten"
[ "$(cat "$p/holiday.png")" = "mine" ] || fail "holiday.png was touched"
[ "$(cat "$p/12a.png")" = "mine too" ] || fail "12a.png was touched"
[ -e "$1/cache/.shared img.png.tmp-Ab12Cd" ] && fail "the stale shared photo's temporary file is still there"
[ -e "$p/.8.png.tmp-Xy34Zw" ] && fail "the stale numbered photo's temporary file is still there"
[ -e "$1/cache/.notes.tmp-Qq11Rr" ] || fail "a temporary file that is not a photo's was removed"
ls "$p" | grep -q 'tmp' && fail "a temporary file is left in data/Photo"
exit 0
