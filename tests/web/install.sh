#!/usr/bin/env bash
# Installs the browser tests' npm packages (puppeteer-core, and the peer viewer the benchmark
# compares with) from the committed lock file into build/web/node, never into the source tree.
# Debian's Chromium is the browser: puppeteer-core downloads none.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
dest=${PELLORA_WEB_NODE:-$root/build/web/node}
mkdir -p "$dest"
if [ -f "$dest/.installed" ] && cmp -s "$here/package-lock.json" "$dest/package-lock.json"; then
    exit 0
fi
cp "$here/package.json" "$here/package-lock.json" "$dest/"
(cd "$dest" && npm ci --no-audit --no-fund --loglevel=error)
touch "$dest/.installed"
