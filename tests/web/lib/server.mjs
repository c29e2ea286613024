// A small static web server on 127.0.0.1 for the tests and the benchmark: the site's files,
// gzip-compressed when the browser accepts it (as `scripts/web serve` sends them), with validators so that revisits are
// cheap, and extra folders mounted under their own prefixes (the tests' scenario files). It
// records every request it answered, with the bytes it sent.
import { createServer } from 'node:http';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.glb': 'model/gltf-binary', '.txt': 'text/plain; charset=utf-8',
  '.scn': 'text/plain; charset=utf-8', '.css': 'text/css; charset=utf-8', '.ico': 'image/x-icon',
};
const kCompressed = new Set(['.png', '.ico']);  // already compressed: sent as they are

// Resolves `urlPath` inside `base`; null when it would leave it.
function inside(base, urlPath) {
  const file = path.resolve(base, '.' + path.posix.normalize('/' + urlPath));
  return file === base || file.startsWith(base + path.sep) ? file : null;
}

export class StaticServer {
  // mounts: {'/': siteDir, '/__test__/': dir, ...}; headers: sent with every answer, or a
  // function (urlPath) => headers.
  constructor({ mounts, headers = {}, port = 0 }) {
    this.mounts = Object.entries(mounts).map(([prefix, dir]) => [prefix, path.resolve(dir)])
      .sort((a, b) => b[0].length - a[0].length);
    this.headers = headers;
    this.port = port;
    this.requests = [];
    this.cache = new Map();  // file + mtime + encoding -> compressed bytes
    this.sockets = new Set();
  }

  get origin() { return `http://127.0.0.1:${this.port}`; }

  async start() {
    this.server = createServer((req, res) => this.answer(req, res).catch((e) => {
      res.writeHead(500).end(String(e));
    }));
    this.server.on('connection', (s) => {
      this.sockets.add(s);
      s.on('close', () => this.sockets.delete(s));
    });
    await new Promise((resolve, reject) => {
      this.server.once('error', reject);
      this.server.listen(this.port, '127.0.0.1', resolve);
    });
    this.port = this.server.address().port;
    return this;
  }

  // Stops answering at once: open connections are cut, so the browser sees a dead server.
  async stop() {
    if (!this.server) return;
    const closed = new Promise((resolve) => this.server.close(resolve));
    for (const s of this.sockets) s.destroy();
    await closed;
    this.server = null;
  }

  bytesSent() { return this.requests.reduce((n, r) => n + r.bytes, 0); }

  async answer(req, res) {
    const url = new URL(req.url, this.origin);
    const record = { path: url.pathname, status: 0, bytes: 0, encoding: 'identity' };
    this.requests.push(record);
    const extra = typeof this.headers === 'function' ? this.headers(url.pathname) : this.headers;
    const send = (status, head, body) => {
      record.status = status;
      record.bytes = body ? body.length : 0;
      res.writeHead(status, { ...extra, ...head });
      res.end(req.method === 'HEAD' ? undefined : body);
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return send(405, {}, null);
    const mount = this.mounts.find(([prefix]) => url.pathname.startsWith(prefix));
    if (!mount) return send(404, {}, null);
    let file = inside(mount[1], decodeURIComponent(url.pathname.slice(mount[0].length)));
    if (!file) return send(403, {}, null);
    let stat = await fs.stat(file).catch(() => null);
    if (stat?.isDirectory()) {
      file = path.join(file, 'index.html');
      stat = await fs.stat(file).catch(() => null);
    }
    if (!stat?.isFile()) return send(404, { 'Content-Type': 'text/plain' }, Buffer.from('not found'));

    const ext = path.extname(file);
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const head = {
      'Content-Type': kTypes[ext] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: etag,
      Vary: 'Accept-Encoding',
    };
    if (req.headers['if-none-match'] === etag) return send(304, head, null);
    const accept = String(req.headers['accept-encoding'] || '');
    const encoding = kCompressed.has(ext) ? 'identity'
      : /\bgzip\b/.test(accept) ? 'gzip' : 'identity';
    const key = `${file}|${stat.mtimeMs}|${encoding}`;
    let body = this.cache.get(key);
    if (!body) {
      const raw = await fs.readFile(file);
      body = encoding === 'gzip' ? zlib.gzipSync(raw, { level: 9 }) : raw;
      this.cache.set(key, body);
    }
    if (encoding !== 'identity') head['Content-Encoding'] = encoding;
    record.encoding = encoding;
    send(200, head, body);
  }
}
