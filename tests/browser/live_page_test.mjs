// The live preview page in a real browser: inlayer-preview --serve on a
// shipped example, its page loaded in headless Chromium, and the input
// saved the ways editors save it.
//
//   node live_page_test.mjs PREVIEW_BINARY EXAMPLE CHROMIUM
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [previewBinary, example, chromium] = process.argv.slice(2);
// The page renders at 192 pixels to the inch and shows 96 CSS pixels to it.
const PAGE_DPI = 192;
const CSS_DPI = 96;
// A cassette cover is 4 in across and 6.30 in from its foot to the top of
// its flap; the flap is the top 0.65 in, shaded 0.8 grey.
const COVER_WIDTH_IN = 4;
const COVER_HEIGHT_IN = 6.30;
const FLAP_IN = 0.65;
// What the page adds around the covers: the outline's half width and a
// few pixels of paper on each side.
const SLACK_PX = 30;
// A save must show on the page within this long.
const SHOWN_WITHIN_MS = 2000;

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures++;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// A GET to the server with the Host header given; resolves to the status,
// the headers and the body.
function get(port, target, host = `127.0.0.1:${port}`) {
  return new Promise((resolve, reject) => {
    const request = http.request(
      { host: '127.0.0.1', port, path: target, method: 'GET', headers: { Host: host } },
      (response) => {
        const chunks = [];
        response.on('data', (c) => chunks.push(c));
        response.on('end', () => resolve({
          status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks),
        }));
      });
    request.on('error', reject);
    request.end();
  });
}

// Starts the live preview and resolves with the address it prints.
function startPreview(folder, input, port) {
  const child = spawn(previewBinary, ['--serve', '--port', String(port), input],
                      { cwd: folder, stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  let err = '';
  child.stderr.on('data', (d) => { err += d; });
  const address = new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => {
      out += d;
      const line = out.split('\n').find((l) => l.startsWith('http://'));
      if (line) resolve(line);
    });
    child.once('exit', (code) => reject(new Error(`ended with ${code} before its address: ${err}`)));
  });
  return { child, address, stderr: () => err };
}

// Saves the way an editor that writes a new file and renames it does.
function saveByRename(file, text) {
  const temporary = path.join(path.dirname(file), `.${path.basename(file)}.swp`);
  fs.writeFileSync(temporary, text);
  fs.renameSync(temporary, file);
}

// What the page shows, read in the page.
function pageView(page) {
  return page.evaluate(() => {
    const canvases = [...document.querySelectorAll('#pages canvas')];
    return {
      version: Number(document.body.dataset.version || 0),
      picturesVersion: Number(document.getElementById('pages').dataset.version || 0),
      messages: [...document.querySelectorAll('#messages li')].map((li) => li.textContent),
      clean: !document.getElementById('clean').hidden,
      error: document.getElementById('error').hidden ? '' : document.getElementById('error').textContent,
      stale: document.getElementById('pages').classList.contains('stale'),
      pictures: canvases.map((c) => c.toDataURL()),
      sizes: canvases.map((c) => ({ width: c.width, height: c.height,
                                    cssWidth: c.getBoundingClientRect().width })),
      pdfLink: document.getElementById('pdf').getAttribute('href'),
    };
  });
}

// Waits until the page has taken in a render after `version`, and returns
// how long that took and what it shows.
async function nextRender(page, version, started) {
  await page.waitForFunction(
    (v) => Number(document.body.dataset.version || 0) > v, { timeout: 10000, polling: 20 }, version);
  return { ms: Date.now() - started, view: await pageView(page) };
}

// The share of pixels of grey 0.8 (the flap's shade) in rows [from, to) of
// the first page's picture.
function flapShare(page, from, to) {
  return page.evaluate((a, b) => {
    const canvas = document.querySelector('#pages canvas');
    const { data, width } = canvas.getContext('2d').getImageData(0, a, canvas.width, b - a);
    let grey = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (Math.abs(data[i] - 204) <= 3 && Math.abs(data[i + 2] - 204) <= 3) grey++;
    }
    return grey / (width * (b - a));
  }, from, to);
}

// A PNG file of one colour, `side` pixels square, 8-bit RGB.
function solidPng(side, [r, g, b]) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc(body));
    return Buffer.concat([length, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0);
  header.writeUInt32BE(side, 4);
  header.set([8, 2, 0, 0, 0], 8);  // 8 bits, RGB, deflate, no filter, no interlace
  const row = Buffer.alloc(1 + 3 * side);
  for (let x = 0; x < side; x++) row.set([r, g, b], 1 + 3 * x);
  const rows = Buffer.concat(Array.from({ length: side }, () => row));
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                        chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(rows)),
                        chunk('IEND', Buffer.alloc(0))]);
}

// The shares of pure red and of pure blue pixels in the first page's
// picture.
function redAndBlue(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector('#pages canvas');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let red = 0;
    let blue = 0;
    for (let i = 0; i < data.length; i += 4) {
      const low = (v) => v <= 8;
      const high = (v) => v >= 247;
      if (high(data[i]) && low(data[i + 1]) && low(data[i + 2])) red++;
      if (low(data[i]) && low(data[i + 1]) && high(data[i + 2])) blue++;
    }
    const pixels = data.length / 4;
    return { red: red / pixels, blue: blue / pixels };
  });
}

// The line of `text` numbered `n` (from 1).
function lineOf(text, n) {
  return text.split('\n')[n - 1] ?? '';
}

// Each message "FILE:LINE: what: text" names `file` and a line of `text`
// that holds the message's text.
function pointsIntoFile(messages, file, text) {
  return messages.length > 0 && messages.every((m) => {
    const match = /^([^:]+):(\d+): .*: (.+)$/.exec(m);
    return match !== null && match[1] === file && lineOf(text, Number(match[2])).includes(match[3]);
  });
}

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'inlayer-page-'));
const input = 'tidewater.cov';
const file = path.join(folder, input);
const original = fs.readFileSync(example, 'utf8');
fs.writeFileSync(file, original);
const port = await freePort();
const preview = startPreview(folder, input, port);
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         `--user-data-dir=${path.join(folder, 'browser-profile')}`],
});

try {
  const address = await preview.address;
  check(address === `http://127.0.0.1:${port}/`, `the address printed is the page's (${address})`);
  const page = await browser.newPage();
  await page.setViewport({ width: 1200, height: 900 });
  await page.goto(address);
  await page.waitForFunction(() => Number(document.getElementById('pages').dataset.version) > 0,
                             { timeout: 10000 });

  // The shipped example: one page, one cassette cover, no findings.
  let view = await pageView(page);
  check(view.pictures.length === 1, `the example shows its one page (${view.pictures.length})`);
  check(view.messages.length === 0 && view.clean, 'no findings, and the page says so');
  check(view.error === '' && !view.stale, 'no error, nothing out of date');
  const size = view.sizes[0];
  const wide = COVER_WIDTH_IN * PAGE_DPI;
  const tall = COVER_HEIGHT_IN * PAGE_DPI;
  check(size.width >= wide && size.width <= wide + SLACK_PX &&
        size.height >= tall && size.height <= tall + SLACK_PX,
        `trimmed to the cover and upright: ${size.width} x ${size.height} pixels for ` +
        `${wide} x ${tall}`);
  const flapRows = Math.round(FLAP_IN * PAGE_DPI);
  const top = await flapShare(page, SLACK_PX, flapRows);
  const foot = await flapShare(page, size.height - flapRows, size.height - SLACK_PX);
  check(top > 0.5 && foot < 0.05, `the shaded flap is at the top (${top.toFixed(2)} of the top ` +
        `rows grey, ${foot.toFixed(2)} of the foot)`);

  // Print size: the cover as wide as it is on paper at 96 CSS pixels to
  // the inch.
  await page.click('#size');
  view = await pageView(page);
  const printWidth = view.sizes[0].cssWidth;
  check(Math.abs(printWidth - size.width * CSS_DPI / PAGE_DPI) < 1 &&
        printWidth >= COVER_WIDTH_IN * CSS_DPI && printWidth <= (wide + SLACK_PX) / 2,
        `print size shows the cover ${printWidth} CSS pixels wide (4 in at 96 to the inch)`);
  await page.click('#size');

  // A save in place that overflows a column: its finding and a new picture.
  const before = view;
  let overflowing = original;
  for (let i = 1; i <= 40; i++) overflowing += `doublesong Extra song ${i}\t3:00\n`;
  let started = Date.now();
  fs.writeFileSync(file, overflowing);
  let seen = await nextRender(page, before.version, started);
  await page.waitForFunction((v) => Number(document.getElementById('pages').dataset.version) > v,
                             { timeout: 10000, polling: 20 }, before.picturesVersion);
  const overflowMs = Date.now() - started;
  view = await pageView(page);
  check(pointsIntoFile(view.messages, input, overflowing) &&
        view.messages.some((m) => m.includes('Extra song')),
        `the overflow is reported at its line: ${view.messages.join(' | ')}`);
  check(!view.clean, 'the page no longer says there are no findings');
  check(view.pictures[0] !== before.pictures[0], 'the picture changed');
  check(overflowMs <= SHOWN_WITHIN_MS, `finding and picture shown ${overflowMs} ms after the save`);

  // The page stays where it was scrolled: no reload.
  await page.evaluate(() => { window.scrollTo(0, 300); window.notReloaded = true; });

  // An editor's save: a new file renamed over the old one.
  const renamed = original.replace('full title Tidewater', 'full title Slack Water');
  started = Date.now();
  saveByRename(file, renamed);
  seen = await nextRender(page, view.version, started);
  await page.waitForFunction((v) => Number(document.getElementById('pages').dataset.version) > v,
                             { timeout: 10000, polling: 20 }, view.picturesVersion);
  const afterRename = await pageView(page);
  check(afterRename.messages.length === 0 && afterRename.clean,
        'after the rename the findings are gone');
  check(afterRename.pictures[0] !== view.pictures[0], 'and the picture follows the renamed file');
  const kept = await page.evaluate(() => ({ scroll: window.scrollY, same: window.notReloaded }));
  check(kept.same === true && kept.scroll > 0, `no reload: scrolled ${kept.scroll} pixels still`);

  // And the watch holds after the rename: a second save in place is seen.
  started = Date.now();
  fs.writeFileSync(file, original);
  seen = await nextRender(page, afterRename.version, started);
  check(seen.ms <= SHOWN_WITHIN_MS, `a save after the rename is shown too (${seen.ms} ms)`);
  await page.waitForFunction((v) => Number(document.getElementById('pages').dataset.version) > v,
                             { timeout: 10000, polling: 20 }, afterRename.picturesVersion);
  const good = await pageView(page);

  // A PostScript error in a user code block: the error, and the last good
  // picture kept and marked out of date.
  const broken = `${original}begcode\n1 0 nosuchoperator\nendcode\n`;
  fs.writeFileSync(file, broken);
  seen = await nextRender(page, good.version, Date.now());
  const failed = seen.view;
  check(failed.error !== '' && failed.stale, `the failure is shown: ${failed.error}`);
  check(failed.messages.some((m) => m.startsWith(`${input}: PostScript error: /undefined`)),
        `with Ghostscript's error: ${failed.messages.join(' | ')}`);
  check(failed.pictures.length === good.pictures.length && failed.pictures[0] === good.pictures[0],
        'the last good picture stays');
  const stalePdf = await get(port, failed.pdfLink);
  check(stalePdf.status === 200 && stalePdf.body.subarray(0, 5).toString() === '%PDF-',
        'the PDF of the last good render is still served');

  // The next good save clears the error.
  fs.writeFileSync(file, renamed);
  seen = await nextRender(page, failed.version, Date.now());
  check(seen.view.error === '' && !seen.view.stale, 'the next good save clears the error');

  // The PDF link gives a PDF.
  const pdf = await get(port, seen.view.pdfLink);
  check(pdf.status === 200 && pdf.headers['content-type'] === 'application/pdf' &&
        pdf.body.subarray(0, 5).toString() === '%PDF-', `the PDF link (${seen.view.pdfLink}) gives a PDF`);

  // A picture the description names, in a folder beside it: replaced (the
  // red one by a blue one, renamed into place as editors save), the page
  // shows the new one.
  fs.mkdirSync(path.join(folder, 'art'));
  const picture = path.join(folder, 'art', 'front.png');
  // 900 pixels across the 4 in of the front: well above 150 to the inch.
  fs.writeFileSync(picture, solidPng(900, [255, 0, 0]));
  // Before the sides: their songs begin below the fold, none under it.
  const pictured = renamed.replace('left side\n', 'picture art/front.png\nleft side\n');
  let last = await pageView(page);
  fs.writeFileSync(file, pictured);
  await nextRender(page, last.version, Date.now());
  await page.waitForFunction((v) => Number(document.getElementById('pages').dataset.version) > v,
                             { timeout: 10000, polling: 20 }, last.picturesVersion);
  last = await pageView(page);
  let colours = await redAndBlue(page);
  check(last.messages.length === 0 && colours.red > 0.1 && colours.blue === 0,
        `the red picture is on the cover (${(colours.red * 100).toFixed(1)}% of it red), ` +
        `with no findings: ${last.messages.join(' | ')}`);
  started = Date.now();
  saveByRename(picture, solidPng(900, [0, 0, 255]));
  seen = await nextRender(page, last.version, started);
  await page.waitForFunction((v) => Number(document.getElementById('pages').dataset.version) > v,
                             { timeout: 10000, polling: 20 }, last.picturesVersion);
  const pictureMs = Date.now() - started;
  colours = await redAndBlue(page);
  check(colours.blue > 0.1 && colours.red === 0,
        `the picture replaced is shown: ${(colours.blue * 100).toFixed(1)}% blue, ` +
        `${(colours.red * 100).toFixed(1)}% red`);
  check(pictureMs <= SHOWN_WITHIN_MS, `the picture's save shown ${pictureMs} ms after it`);
  // And a save in place of the picture is followed as well.
  last = await pageView(page);
  started = Date.now();
  fs.writeFileSync(picture, solidPng(900, [255, 0, 0]));
  await nextRender(page, last.version, started);
  await page.waitForFunction((v) => Number(document.getElementById('pages').dataset.version) > v,
                             { timeout: 10000, polling: 20 }, last.picturesVersion);
  colours = await redAndBlue(page);
  check(colours.red > 0.1 && colours.blue === 0 && Date.now() - started <= SHOWN_WITHIN_MS,
        `the picture written in place is shown (${Date.now() - started} ms)`);

  // Refusals: a foreign Host header, and paths that are not the server's.
  const rebound = await get(port, '/', `attacker.example:${port}`);
  check(rebound.status === 403, `a foreign Host header is refused (${rebound.status})`);
  const otherPort = await get(port, '/', `127.0.0.1:${port + 1}`);
  check(otherPort.status === 403, `a Host header with another port is refused (${otherPort.status})`);
  const local = await get(port, '/', `localhost:${port}`);
  check(local.status === 200, `localhost on the loopback address is served (${local.status})`);
  for (const target of ['/tidewater.cov', '/../tidewater.cov', '/tidewater.pdf', '/page-2.png',
                        '/page-0.png', '/page.js/x', '/%2e%2e/tidewater.cov', '/etc/passwd']) {
    const answer = await get(port, target);
    check(answer.status === 404, `${target} is not found (${answer.status})`);
  }
  for (const target of ['/', '/page.js', '/page-1.png', '/cover.pdf']) {
    const answer = await get(port, target);
    check(answer.status === 200 && !Object.keys(answer.headers).some((h) => h.startsWith('access-control-')),
          `${target} is served with no CORS header`);
  }
  // A second live preview on the same port says so, and ends with status 2.
  const second = spawn(previewBinary, ['--serve', '--port', String(port), input],
                       { cwd: folder, stdio: ['ignore', 'pipe', 'pipe'] });
  let secondErr = '';
  second.stderr.on('data', (d) => { secondErr += d; });
  const secondCode = await new Promise((resolve) => second.once('exit', (code) => resolve(code)));
  check(secondCode === 2 && secondErr.includes(
    `inlayer-preview: Can't serve on 127.0.0.1 port ${port}: Address already in use; choose another with --port`),
        `a port in use is refused with status 2 (${secondCode}: ${secondErr.trim()})`);

  const files = fs.readdirSync(folder).sort().join(' ');
  check(files === 'art browser-profile tidewater.cov tidewater.pdf tidewater.png tidewater.ps',
        `requests wrote nothing beside the preview's own files (${files})`);
} catch (e) {
  check(false, `the run went through: ${e.stack}`);
} finally {
  await browser.close();
  const ended = new Promise((resolve) => preview.child.once('exit', (code) => resolve(code)));
  preview.child.kill('SIGINT');
  const code = await Promise.race([ended, new Promise((r) => setTimeout(() => r('still running'), 5000))]);
  check(code === 0, `Ctrl-C ends the live preview with status 0 (${code})`);
  if (code !== 0) preview.child.kill('SIGKILL');
  fs.rmSync(folder, { recursive: true, force: true });
}
process.exit(failures === 0 ? 0 : 1);
