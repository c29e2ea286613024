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

function sharedRegions(pid) {
  const groups = new Map();
  let name = null;
  for (const line of read(`/proc/${pid}/smaps`).split('\n')) {
    const head = /^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \d+\s*(.*)$/.exec(line);
    if (head) {
      const n = head[1].trim();
      name = /memfd:|\/dev\/shm|SYSV/.test(n) ? n.replace(/\s*\(deleted\)$/, '').replace(/\.[0-9A-Za-z]{6,}$/, '') : null;
      if (name && !groups.has(name)) groups.set(name, { name, rssKB: 0, count: 0 });
      if (name) groups.get(name).count++;
    } else if (name && line.startsWith('Rss:')) {
      groups.get(name).rssKB += Number(line.split(/\s+/)[1]);
    }
  }
  return [...groups.values()].map((g) => ({ name: g.name, count: g.count, rssMB: g.rssKB / 1024 }))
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
