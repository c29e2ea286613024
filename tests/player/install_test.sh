#!/usr/bin/env bash
# cmake --install into a fresh prefix: the player, its content, the desktop entry and the icon
# land there, and the installed player reads the installed content, not the source tree's.
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/pellora-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/pellora share/pellora/content/creatures.json share/pellora/content/ads/adManager.txt \
         share/applications/pellora.desktop share/icons/hicolor/scalable/apps/pellora.svg; do
  [ -f "$prefix/$f" ] || { echo "install: $f is missing"; exit 1; }
done
grep -qx 'Exec=pellora' "$prefix/share/applications/pellora.desktop"
grep -qx 'Icon=pellora' "$prefix/share/applications/pellora.desktop"

run() {
  rm -rf "$prefix/run"
  "$prefix/bin/pellora" --headless --frames 3 --data-dir "$prefix/run" --log "$prefix/log" \
    >/dev/null 2>&1 || true
}
run
grep -q 'play: screen ready with 87 creatures' "$prefix/log" || { cat "$prefix/log"; exit 1; }
# A catalogue without creatures in the prefix: the installed player reads that one.
echo '{}' >"$prefix/share/pellora/content/creatures.json"
rm -f "$prefix/log"
run
grep -q "$prefix/share/pellora/content/creatures.json has no \"creatures\" list" "$prefix/log" ||
  { cat "$prefix/log"; exit 1; }
echo "install: ok"
