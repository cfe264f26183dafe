// Live preview latency: from the save of a shipped example to its new
// picture served, against a one-off preview of the same file.
//
//   node bench/serve_bench.mjs [PREVIEW_BINARY] [SAVES]
//
// PREVIEW_BINARY defaults to build/inlayer-preview, SAVES to 20. In a
// temporary folder: runs the one-off preview of examples/tidewater.cov
// SAVES times (the baseline), then starts inlayer-preview --serve on it on
// a free port, listens to the page's event stream as the page does, and
// saves the file SAVES times in place, each save waiting for the render
// report that follows it and the first page's picture that the report
// names. Prints the median and the spread of both, and their ratio.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const preview = path.resolve(process.argv[2] ?? path.join(root, 'build/inlayer-preview'));
const saves = Number(process.argv[3] ?? 20);
const example = fs.readFileSync(path.join(root, 'examples/tidewater.cov'), 'utf8');

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const spread = (xs) => `${Math.min(...xs).toFixed(0)}-${Math.max(...xs).toFixed(0)} ms`;
const ms = (t0) => Number(process.hrtime.bigint() - t0) / 1e6;
const sleep = (t) => new Promise((r) => setTimeout(r, t));

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

function fetchBody(port, target) {
  return new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port, path: target }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'inlayer-serve-bench-'));
const file = path.join(folder, 'tidewater.cov');
// Each save differs from the one before, so that every render is new.
const version = (i) => example.replace('full title Tidewater', `full title Tidewater ${i}`);

// The baseline: the one-off preview, run as a user runs it.
fs.writeFileSync(file, example);
const oneOff = [];
for (let i = 0; i < saves; i++) {
  fs.writeFileSync(file, version(i));
  const t0 = process.hrtime.bigint();
  execFileSync(preview, ['tidewater.cov'], { cwd: folder, stdio: 'ignore' });
  oneOff.push(ms(t0));
}

const port = await freePort();
fs.writeFileSync(file, example);
const server = spawn(preview, ['--serve', '--port', String(port), 'tidewater.cov'],
                     { cwd: folder, stdio: ['ignore', 'pipe', 'ignore'] });
await new Promise((resolve) => server.stdout.on('data', (d) => {
  if (String(d).includes('http://')) resolve();
}));

// The render reports, as they come.
let waiting = null;
let latest = 0;
http.get({ host: '127.0.0.1', port, path: '/events' }, (res) => {
  let buffer = '';
  res.setEncoding('utf8');
  res.on('data', (chunk) => {
    buffer += chunk;
    let end;
    while ((end = buffer.indexOf('\n\n')) >= 0) {
      const event = buffer.slice(0, end);
      buffer = buffer.slice(end + 2);
      const data = event.split('\n').find((l) => l.startsWith('data: '));
      if (!data) continue;
      const state = JSON.parse(data.slice(6));
      latest = state.version;
      if (waiting && state.version > waiting.after) waiting.resolve(state);
    }
  });
});
await sleep(300);

const live = [];
for (let i = 0; i < saves; i++) {
  const after = latest;
  const report = new Promise((resolve) => { waiting = { after, resolve }; });
  const t0 = process.hrtime.bigint();
  fs.writeFileSync(file, version(i + saves));
  const state = await report;
  const picture = await fetchBody(port, `/page-1.png?v=${state.picturesVersion}`);
  if (picture.status !== 200 || state.failed) throw new Error('no picture served');
  live.push(ms(t0));
  await sleep(200);  // the next save comes after this one is done with
}
server.kill('SIGINT');
await new Promise((r) => server.once('exit', r));
fs.rmSync(folder, { recursive: true, force: true });

console.log(`one-off preview:             median ${median(oneOff).toFixed(0)} ms (${spread(oneOff)}), ${saves} runs`);
console.log(`save to new picture served:  median ${median(live).toFixed(0)} ms (${spread(live)}), ${saves} saves`);
console.log(`ratio live / one-off: ${(median(live) / median(oneOff)).toFixed(2)}`);
process.exit(0);
