#!/usr/bin/env bash
# An earlier run's pictures in data/Photo, a file of the user's own, and the temporary files of
# a run killed while writing a photo.
set -eu
mkdir -p "$1/data/Photo" "$1/cache"
printf 'earlier seven' > "$1/data/Photo/7.png"
printf 'earlier two' > "$1/data/Photo/2.png"
printf 'mine' > "$1/data/Photo/holiday.png"
printf 'mine too' > "$1/data/Photo/12a.png"
head -c 4096 /dev/zero > "$1/cache/.shared img.png.tmp-Ab12Cd"
head -c 4096 /dev/zero > "$1/data/Photo/.8.png.tmp-Xy34Zw"
printf 'not a photo' > "$1/cache/.notes.tmp-Qq11Rr"
