// What the browser's processes hold: for the renderer of the page (the largest renderer under
// the browser) and the GPU process, the resident and proportional sizes from
// /proc/PID/smaps_rollup, and the renderer's shared-memory regions (memfd and /dev/shm
// mappings: pictures, canvases and frames shared with the GPU process) grouped by name.
import { readdirSync, readFileSync } from 'node:fs';

function read(file) {
  try { return readFileSync(file, 'utf8'); } catch { return ''; }
}

function descendants(pid) {
  const children = new Map();
  for (const d of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    const stat = read(`/proc/${d}/stat`);
    const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (!children.has(ppid)) children.set(ppid, []);
    children.get(ppid).push(Number(d));
  }
  const out = [];
  const walk = (p) => { for (const c of children.get(p) || []) { out.push(c); walk(c); } };
  walk(pid);
  return out;
}

function kB(text, field) {
  const m = new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(text);
  return m ? Number(m[1]) : 0;
}

// Shared mappings grouped by name and size: the size tells what a region holds (a 360 x 780
// RGBA picture is 1.07 MiB, a video frame in I420 about 0.4 MiB, a wasm heap its own size).
function sharedRegions(pid) {
  const groups = new Map();
  let current = null;
  for (const line of read(`/proc/${pid}/smaps`).split('\n')) {
    const head = /^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \d+\s*(.*)$/.exec(line);
    if (head) {
      const n = head[1].trim();
      current = /memfd:|\/dev\/shm|SYSV/.test(n) ? { name: n.replace(/\s*\(deleted\)$/, '') } : null;
    } else if (current && line.startsWith('Size:')) {
      current.sizeKB = Number(line.split(/\s+/)[1]);
    } else if (current && line.startsWith('Rss:')) {
      const key = `${current.name} ${current.sizeKB}`;
      if (!groups.has(key)) groups.set(key, { name: current.name, sizeMB: current.sizeKB / 1024, rssKB: 0, count: 0 });
      const g = groups.get(key);
      g.count++;
      g.rssKB += Number(line.split(/\s+/)[1]);
      current = null;
    }
  }
  return [...groups.values()].map((g) => ({ name: `${g.name} of ${g.sizeMB.toFixed(2)} MB`, count: g.count, rssMB: g.rssKB / 1024 }))
    .sort((a, b) => b.rssMB - a.rssMB);
}

function summary(pid) {
  const rollup = read(`/proc/${pid}/smaps_rollup`);
  const regions = sharedRegions(pid);
  return { pid, rssMB: kB(rollup, 'Rss') / 1024, pssMB: kB(rollup, 'Pss') / 1024,
    sharedRssMB: regions.reduce((n, g) => n + g.rssMB, 0), regions };
}

export function rendererMemory(browserPid) {
  // Zygote children retitle themselves: their arguments are one string joined by spaces.
  const procs = descendants(browserPid).map((pid) => ({ pid, cmd: read(`/proc/${pid}/cmdline`).replace(/\0/g, ' ') }));
  const renderers = procs.filter((p) => /--type=renderer\b/.test(p.cmd)).map((p) => summary(p.pid))
    .sort((a, b) => b.rssMB - a.rssMB);
  const gpu = procs.find((p) => /--type=gpu-process\b/.test(p.cmd));
  return { renderer: renderers[0] || null, renderers: renderers.length, gpu: gpu ? summary(gpu.pid) : null };
}
