#!/usr/bin/env python3
"""Assembles the static site from the wasm build: the page with its Content-Security-Policy, the
app's .js/.wasm/.data, the manifest, the icons and a service worker whose cache is named after a
hash of every other file (a new build replaces the old cache on the next visit)."""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
from urllib.parse import urlsplit

THEME = "#1f8fd6"
APP_FILES = ("pellora.js", "pellora.wasm", "pellora.data")


def ad_origins(settings):
    """The origins of the configured ad hosts (http and https only; file bases ship with the
    page)."""
    origins = []
    for value in settings:
        parts = urlsplit(value)
        if parts.scheme in ("http", "https") and parts.netloc:
            origin = f"{parts.scheme}://{parts.netloc}"
            if origin not in origins:
                origins.append(origin)
    return origins


def csp(origins):
    hosts = " ".join(origins)
    extra = (" " + hosts) if hosts else ""
    return "; ".join([
        "default-src 'self'",
        "script-src 'self' 'wasm-unsafe-eval'",
        "connect-src 'self'" + extra,
        "img-src 'self' blob: data:" + extra,
        "media-src 'self' blob: mediastream:",
        "style-src 'self'",
        "worker-src 'self'",
        "manifest-src 'self'",
        "object-src 'none'",
        "base-uri 'none'",
        "form-action 'none'",
    ])


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", required=True, help="the wasm build folder")
    p.add_argument("--web", required=True, help="the page's sources (web/)")
    p.add_argument("--out", required=True)
    p.add_argument("--ad-host", action="append", default=[],
                   help="a configured ad host (adConfigHost, adFeedHost); repeatable")
    args = p.parse_args()

    out = args.out
    tmp = out + ".new"
    shutil.rmtree(tmp, ignore_errors=True)
    os.makedirs(os.path.join(tmp, "icons"))
    for name in APP_FILES:
        shutil.copy2(os.path.join(args.build, "player", name), os.path.join(tmp, name))
    shutil.copy2(os.path.join(args.web, "shell.js"), os.path.join(tmp, "pellora-shell.js"))
    shutil.copy2(os.path.join(args.web, "pellora.css"), os.path.join(tmp, "pellora.css"))
    with open(os.path.join(args.web, "index.html")) as f:
        page = f.read().replace("@CSP@", csp(ad_origins(args.ad_host))).replace("@THEME@", THEME)
    with open(os.path.join(tmp, "index.html"), "w") as f:
        f.write(page)
    with open(os.path.join(args.web, "manifest.webmanifest")) as f:
        manifest = f.read().replace("@THEME@", THEME)
    with open(os.path.join(tmp, "manifest.webmanifest"), "w") as f:
        f.write(manifest)

    # The icons depend only on their generator: drawn once, kept with the build.
    icons = os.path.join(args.build, "icons")
    generator = os.path.join(args.web, "make_icons.py")
    stamp = os.path.join(icons, ".generator")
    digest = hashlib.sha256(open(generator, "rb").read()).hexdigest()
    if not os.path.exists(stamp) or open(stamp).read() != digest:
        os.makedirs(icons, exist_ok=True)
        subprocess.run([sys.executable, generator, icons, "192", "512"], check=True)
        with open(stamp, "w") as f:
            f.write(digest)
    for size in (192, 512):
        shutil.copy2(os.path.join(icons, f"icon-{size}.png"), os.path.join(tmp, "icons"))

    files = sorted(os.path.relpath(os.path.join(b, n), tmp).replace(os.sep, "/")
                   for b, _, names in os.walk(tmp) for n in names)
    h = hashlib.sha256()
    for name in files:
        h.update(name.encode() + b"\0")
        with open(os.path.join(tmp, name), "rb") as f:
            h.update(f.read())
    build = h.hexdigest()[:16]
    with open(os.path.join(args.web, "sw.js")) as f:
        sw = f.read().replace("@BUILD@", build).replace("@FILES@", json.dumps(["./"] + files))
    with open(os.path.join(tmp, "sw.js"), "w") as f:
        f.write(sw)
    with open(os.path.join(tmp, "build.txt"), "w") as f:
        f.write(build + "\n")

    shutil.rmtree(out, ignore_errors=True)
    os.rename(tmp, out)
    print(f"web: site {out} (build {build})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
