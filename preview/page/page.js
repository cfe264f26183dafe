// The live preview page: takes each render report from the server's event
// stream and shows it without reloading, so the scroll position stays.
'use strict';

const fileTitle = document.getElementById('file');
const statusLine = document.getElementById('status');
const sizeButton = document.getElementById('size');
const pdfLink = document.getElementById('pdf');
const errorLine = document.getElementById('error');
const cleanLine = document.getElementById('clean');
const messageList = document.getElementById('messages');
const pagesBox = document.getElementById('pages');

// Screens are taken to show 96 CSS pixels to the inch.
const CSS_PIXELS_PER_INCH = 96;
// A pixel counts as white (paper) when every channel is at least this.
const PAPER = 245;
// Pixels of paper kept around the covers.
const MARGIN = 6;

let printSize = false;
let shownPictures = 0;  // the render whose pictures are on show

function clock(ms) {
  return ms ? new Date(ms).toLocaleTimeString() : '';
}

// The box of everything that is not paper, in pixels.
function inkBox(image) {
  const { width, height, data } = image;
  let left = width, right = -1, top = height, bottom = -1;
  for (let y = 0; y < height; y++) {
    let row = y * width * 4;
    for (let x = 0; x < width; x++, row += 4) {
      if (data[row] < PAPER || data[row + 1] < PAPER || data[row + 2] < PAPER) {
        if (x < left) left = x;
        if (x > right) right = x;
        if (y < top) top = y;
        if (y > bottom) bottom = y;
      }
    }
  }
  if (right < 0) return { x: 0, y: 0, w: width, h: height };
  left = Math.max(0, left - MARGIN);
  top = Math.max(0, top - MARGIN);
  right = Math.min(width - 1, right + MARGIN);
  bottom = Math.min(height - 1, bottom + MARGIN);
  return { x: left, y: top, w: right - left + 1, h: bottom - top + 1 };
}

// Draws the covers of a page picture into `canvas`, trimmed to them and
// turned a quarter left: the covers run up the printed page, so their
// tops face its right edge.
function drawCovers(picture, canvas) {
  const whole = document.createElement('canvas');
  whole.width = picture.naturalWidth;
  whole.height = picture.naturalHeight;
  const wholeContext = whole.getContext('2d', { willReadFrequently: true });
  wholeContext.drawImage(picture, 0, 0);
  const box = inkBox(wholeContext.getImageData(0, 0, whole.width, whole.height));
  canvas.width = box.h;
  canvas.height = box.w;
  const context = canvas.getContext('2d');
  context.translate(0, box.w);
  context.rotate(-Math.PI / 2);
  context.drawImage(whole, box.x, box.y, box.w, box.h, 0, 0, box.w, box.h);
}

function sizeCanvas(canvas) {
  const dpi = Number(canvas.dataset.dpi);
  canvas.style.width = printSize ? (canvas.width * CSS_PIXELS_PER_INCH / dpi) + 'px'
                                 : (canvas.width * CSS_PIXELS_PER_INCH / dpi * 1.5) + 'px';
}

function loadPicture(url) {
  return new Promise((resolve, reject) => {
    const picture = new Image();
    picture.onload = () => resolve(picture);
    picture.onerror = () => reject(new Error('cannot load ' + url));
    picture.src = url;
  });
}

// Shows the pictures of render `version`, all pages at once when all have
// arrived, so the page never mixes two renders.
async function showPictures(state) {
  const version = state.picturesVersion;
  if (version === shownPictures || state.pages === 0) return;
  let pictures;
  try {
    const urls = [];
    for (let page = 1; page <= state.pages; page++) urls.push(`/page-${page}.png?v=${version}`);
    pictures = await Promise.all(urls.map(loadPicture));
  } catch (e) {
    return;  // a newer report is on its way
  }
  if (version < shownPictures) return;
  shownPictures = version;
  while (pagesBox.children.length > state.pages) pagesBox.lastElementChild.remove();
  pictures.forEach((picture, i) => {
    let figure = pagesBox.children[i];
    if (!figure) {
      figure = document.createElement('figure');
      figure.append(document.createElement('figcaption'), document.createElement('canvas'));
      pagesBox.append(figure);
    }
    figure.querySelector('figcaption').textContent = `Page ${i + 1}`;
    const canvas = figure.querySelector('canvas');
    drawCovers(picture, canvas);
    canvas.dataset.dpi = state.dpi;
    sizeCanvas(canvas);
  });
  pagesBox.dataset.version = version;
}

function show(state) {
  document.title = `${state.file}: cover preview`;
  fileTitle.textContent = state.file;
  statusLine.textContent = state.failed
    ? `Render failed at ${clock(state.rendered)}`
      + (state.picturesRendered ? `; the pictures are from ${clock(state.picturesRendered)}` : '')
    : `Rendered at ${clock(state.rendered)}`;
  pdfLink.textContent = state.pdf || 'PDF';
  pdfLink.href = `/cover.pdf?v=${state.picturesVersion}`;
  pdfLink.hidden = state.picturesVersion === 0;

  errorLine.hidden = !state.failed;
  errorLine.textContent = state.failed
    ? 'The render failed (see the messages below); the pictures are out of date.' : '';
  messageList.replaceChildren(...state.lines.map((line) => {
    const item = document.createElement('li');
    item.textContent = line;
    return item;
  }));
  cleanLine.hidden = state.lines.length > 0;
  pagesBox.classList.toggle('stale', state.failed);
  document.body.dataset.version = state.version;
  showPictures(state);
}

sizeButton.addEventListener('click', () => {
  printSize = !printSize;
  sizeButton.setAttribute('aria-pressed', String(printSize));
  document.body.classList.toggle('print-size', printSize);
  for (const canvas of pagesBox.querySelectorAll('canvas')) sizeCanvas(canvas);
});

// The stream reconnects by itself after a dropped connection; a refused
// one (too many pages open) is tried again a little later.
function listen() {
  const events = new EventSource('/events');
  events.addEventListener('render', (event) => show(JSON.parse(event.data)));
  events.onerror = () => {
    if (events.readyState === EventSource.CLOSED) setTimeout(listen, 2000);
  };
}
listen();
