#!/bin/sh
# Takes the README's picture of the live preview page, docs/serve-page.png:
# inlayer-preview --serve on a copy of examples/mixtape.cov, the page
# loaded in headless Chromium, then one save that makes a song too wide for
# its column, so that the page shows a finding; the picture is taken once
# the page has the render of that save.
#   docs/serve-screenshot.sh [BUILD-DIR]        (default: build)
# Needs node, Chromium, Ghostscript, and the browser test's packages
# (npm ci in tests/browser).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
case $build in /*) ;; *) build="$root/$build" ;; esac
[ -x "$build/inlayer-preview" ] || { echo "$0: no inlayer-preview in $build: build first" >&2; exit 1; }
chromium=$(command -v chromium) || { echo "$0: Chromium (chromium) is needed" >&2; exit 1; }
[ -d tests/browser/node_modules/puppeteer-core ] ||
  { echo "$0: run npm ci in tests/browser first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/mixtape.cov "$work/mixtape.cov"

cd tests/browser
PREVIEW="$build/inlayer-preview" WORK="$work" CHROMIUM="$chromium" OUT="$root/docs/serve-page.png" \
  node --input-type=module - <<'SCRIPT'
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const { PREVIEW, WORK, CHROMIUM, OUT } = process.env;
const port = await new Promise((resolve) => {
  const s = net.createServer().listen(0, '127.0.0.1', () => {
    const p = s.address().port;
    s.close(() => resolve(p));
  });
});
const server = spawn(PREVIEW, ['--serve', '--port', String(port), 'mixtape.cov'],
                     { cwd: WORK, stdio: ['ignore', 'pipe', 'inherit'] });
const address = await new Promise((resolve) => server.stdout.on('data', (d) => {
  const line = String(d).split('\n').find((l) => l.startsWith('http://'));
  if (line) resolve(line);
}));
const browser = await puppeteer.launch({
  executablePath: CHROMIUM,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         `--user-data-dir=${path.join(WORK, 'profile')}`],
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 900, height: 1110 });
  await page.goto(address);
  await page.waitForFunction(() => Number(document.getElementById('pages').dataset.version) > 0);
  const shown = await page.evaluate(() => Number(document.body.dataset.version));
  const file = path.join(WORK, 'mixtape.cov');
  fs.writeFileSync(file, fs.readFileSync(file, 'utf8')
    .replace('\tQuiet Streets', '\tQuiet Streets of Kirkjub\u00e6jarklaustursveitarf\u00e9lagi\u00f0'));
  await page.waitForFunction((v) => Number(document.getElementById('pages').dataset.version) > v,
                             { timeout: 10000 }, shown);
  await page.screenshot({ path: OUT });
} finally {
  await browser.close();
  server.kill('SIGINT');
}
SCRIPT
echo "wrote docs/serve-page.png"
