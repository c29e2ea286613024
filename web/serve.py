#!/usr/bin/env python3
"""Serves the site compressed (gzip, made once per file version), on 127.0.0.1 unless told
otherwise; with --https on a self-signed certificate made once with openssl, so that a phone on
the same network may use its camera and motion sensors."""
import argparse
import functools
import gzip
import http.server
import os
import socket
import ssl
import subprocess
import sys

COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".css", ".json", ".webmanifest", ".txt", ".svg")
TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
         ".data": "application/octet-stream", ".js": "text/javascript"}


class Handler(http.server.SimpleHTTPRequestHandler):
    # Chromium sends no validator back for an HTTP/1.0 answer, so each visit fetched it all.
    protocol_version = "HTTP/1.1"
    cache = {}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], super().guess_type(path))

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts or not path.endswith(COMPRESSIBLE) or not os.path.isfile(path):
            return super().do_GET()
        st = os.stat(path)
        # A validator of this file's version: pages are fetched past the cache every visit
        # (no-cache), so without one every visit downloaded the whole site again, and the
        # browser dropped the compiled code it keeps with a cached response.
        etag = '"%x-%x-gz"' % (st.st_size, st.st_mtime_ns)
        if etag in self.asked_etags():
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return
        key = (path, st.st_mtime_ns, st.st_size)
        body = self.cache.get(key)
        if body is None:
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), 9)
            self.cache[key] = body
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", self.date_time_string(st.st_mtime))
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def asked_etags(self):
        """The validators of If-None-Match, weak ones as strong (a GET compares weakly)."""
        asked = self.headers.get("If-None-Match", "")
        return {t.strip().removeprefix("W/") for t in asked.split(",") if t.strip()}


def certificate(folder):
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    if not (os.path.exists(cert) and os.path.exists(key)):
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "825",
                        "-subj", "/CN=pellora.local", "-keyout", key, "-out", cert],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.chmod(key, 0o600)
    return cert, key


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--site", required=True)
    p.add_argument("--certs", required=True)
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=8000)
    p.add_argument("--https", action="store_true")
    args = p.parse_args()
    # The folder by name, not as the working folder: a rebuild replaces it while serving.
    handler = functools.partial(Handler, directory=os.path.abspath(args.site))
    server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    scheme = "http"
    if args.https:
        cert, key = certificate(args.certs)
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(cert, key)
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    shown = args.host
    if args.host in ("0.0.0.0", "::"):
        try:
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
                s.connect(("10.255.255.255", 1))
                shown = s.getsockname()[0]
        except OSError:
            shown = socket.gethostname()
    print(f"web: serving {args.site} at {scheme}://{shown}:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
