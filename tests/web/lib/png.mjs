// Reads the PNG files the app writes and the browser's screenshots (8-bit grey, RGB or RGBA,
// not interlaced) into RGBA pixels, and measures pictures for the tests.
import zlib from 'node:zlib';

const kSignature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

export function decodePng(bytes) {
  const buf = Buffer.from(bytes);
  if (buf.length < 8 || !buf.subarray(0, 8).equals(kSignature)) throw new Error('not a PNG');
  let at = 8;
  let header = null;
  const idat = [];
  while (at + 8 <= buf.length) {
    const length = buf.readUInt32BE(at);
    const type = buf.toString('latin1', at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      header = { width: data.readUInt32BE(0), height: data.readUInt32BE(4), depth: data[8],
        colourType: data[9], interlace: data[12] };
    } else if (type === 'IDAT') {
      idat.push(data);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  if (!header) throw new Error('PNG without a header');
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[header.colourType];
  if (header.depth !== 8 || !channels || header.interlace) {
    throw new Error(`PNG kind not read here: depth ${header.depth}, colour type ${header.colourType}`);
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const { width, height } = header;
  const stride = width * channels;
  if (raw.length < (stride + 1) * height) throw new Error('PNG data cut short');
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const prev = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = prev[x];
      const c = x >= channels ? prev[x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`bad PNG filter ${filter}`);
      out[x] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    const s = i * channels;
    const grey = channels <= 2;
    rgba[i * 4] = rows[s];
    rgba[i * 4 + 1] = grey ? rows[s] : rows[s + 1];
    rgba[i * 4 + 2] = grey ? rows[s] : rows[s + 2];
    rgba[i * 4 + 3] = channels === 4 ? rows[s + 3] : channels === 2 ? rows[s + 1] : 255;
  }
  return { width, height, channels, colourType: header.colourType, data: rgba };
}

// The pixels of `img` in the box (fractions of its size) that `test(r, g, b)` picks: how many,
// and their mean position in fractions of the picture's size.
export function pick(img, test, box = { x0: 0, y0: 0, x1: 1, y1: 1 }) {
  const x0 = Math.floor(box.x0 * img.width), x1 = Math.ceil(box.x1 * img.width);
  const y0 = Math.floor(box.y0 * img.height), y1 = Math.ceil(box.y1 * img.height);
  let n = 0, sx = 0, sy = 0;
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const i = (y * img.width + x) * 4;
      if (test(img.data[i], img.data[i + 1], img.data[i + 2])) { ++n; sx += x; sy += y; }
    }
  }
  const area = Math.max(1, (x1 - x0) * (y1 - y0));
  return { count: n, share: n / area, x: n ? sx / n / img.width : NaN, y: n ? sy / n / img.height : NaN };
}

// Mean absolute difference of two pictures of one size, 0..255, over the box.
export function difference(a, b, box = { x0: 0, y0: 0, x1: 1, y1: 1 }) {
  if (a.width !== b.width || a.height !== b.height) throw new Error('pictures of different sizes');
  const x0 = Math.floor(box.x0 * a.width), x1 = Math.ceil(box.x1 * a.width);
  const y0 = Math.floor(box.y0 * a.height), y1 = Math.ceil(box.y1 * a.height);
  let sum = 0, n = 0;
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const i = (y * a.width + x) * 4;
      sum += Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) +
        Math.abs(a.data[i + 2] - b.data[i + 2]);
      n += 3;
    }
  }
  return sum / Math.max(1, n);
}

// How much the picture varies: the standard deviation of its brightness (0 for a flat colour).
export function spread(img) {
  let s = 0, s2 = 0;
  const n = img.width * img.height;
  for (let i = 0; i < n; ++i) {
    const v = (img.data[i * 4] + img.data[i * 4 + 1] + img.data[i * 4 + 2]) / 3;
    s += v; s2 += v * v;
  }
  const mean = s / n;
  return Math.sqrt(Math.max(0, s2 / n - mean * mean));
}
