'use strict';
// What the browser cases share: a static server for the page on 127.0.0.1, Debian's chromium
// driven by puppeteer-core, and screenshots read back as game pixels.

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const WAIT_MS = 60000; // for anything to show up; wasm start-up in a software GPU is slow

class Failure extends Error {}

function check(condition, message) {
  if (!condition) {
    throw new Failure(message);
  }
}

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};

// Serves the files of one folder, nothing else, on a free port of 127.0.0.1, until close();
// stop() also drops the open connections, as a site that cannot be reached.
function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(folder, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => server.close(),
        stop: () => {
          server.close();
          server.closeAllConnections();
        },
      });
    });
  });
}

// Headless chromium with WebGL in software (or, with webgl false, none at all) and sound
// allowed to start without a gesture, with a fresh profile so that every case starts with
// empty browser storage.
async function launch({ webgl = true } = {}) {
  // Loaded here, not at the top, so that listing the cases works before the modules are installed.
  const puppeteer = require('puppeteer-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tessark-web-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox', '--autoplay-policy=no-user-gesture-required',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-quic', '--no-first-run',
      ...(webgl ? ['--enable-unsafe-swiftshader', '--use-angle=swiftshader']
        : ['--disable-webgl', '--disable-3d-apis']),
    ],
  });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// A desktop browser window with a touch screen (to headless chromium, which has no mouse, a
// touch-only screen), the same window without touch, a phone held upright (390 x 844 CSS
// pixels, touch only, three screen pixels to one) and the phone on its side.
const DESKTOP = { width: 800, height: 760, hasTouch: true };
const DESKTOP_WITHOUT_TOUCH = { width: 800, height: 760 };
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const LANDSCAPE = { ...PHONE, width: 844, height: 390, isLandscape: true };

// A page with the game's console lines collected, in the given viewport (DESKTOP when none).
// `before` runs in the page before any of the page's own scripts, at every load.
async function openPage(browser, url, before, viewport = DESKTOP) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const log = [];
  page.on('console', (message) => log.push(message.text()));
  page.on('pageerror', (error) => log.push('page error: ' + error.message));
  if (before) {
    await page.evaluateOnNewDocument(before);
  }
  await page.goto(url);
  return { page, log };
}

// Decodes the 8-bit RGB or RGBA, non-interlaced PNG that chromium's screenshots are.
function decodePng(buffer) {
  const width = buffer.readUInt32BE(16);
  const height = buffer.readUInt32BE(20);
  const colourType = buffer[25];
  check(buffer[24] === 8 && (colourType === 2 || colourType === 6) && buffer[28] === 0,
    'unexpected screenshot format');
  const channels = colourType === 6 ? 4 : 3;
  const chunks = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at);
    if (buffer.toString('ascii', at + 4, at + 8) === 'IDAT') {
      chunks.push(buffer.subarray(at + 8, at + 8 + length));
    }
    at += length + 12;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? pixels[y * stride + i - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const upLeft = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      let predictor = 0;
      if (filter === 1) predictor = left;
      else if (filter === 2) predictor = up;
      else if (filter === 3) predictor = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predictor = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + i] = (line[i] + predictor) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

// The middle of game pixel (x, y) on the canvas. On a phone the game's touch view shows the
// header and the touch bar at one scale and the board zoomed and panned, and tells the page
// where (window.tessarkTouchLayout); elsewhere the canvas holds the game's pixels as they are.
function canvasPoint(layout, x, y) {
  if (!layout) {
    return [x + 0.5, y + 0.5];
  }
  const L = layout;
  if (L.partWidth > 0 && x >= L.partX && x < L.partX + L.partWidth && y >= L.partY &&
      y < L.partY + L.partHeight) {
    return [L.partLeft + (x - L.partX + 0.5) * L.partScale, L.partTop + (y - L.partY + 0.5) * L.partScale];
  }
  if (y < L.boardTop) {
    return [L.left + (x + 0.5) * L.scale, (y + 0.5) * L.scale];
  }
  if (y >= L.boardBottom) {
    return [L.left + (x + 0.5) * L.scale, L.barTop + (y - L.boardBottom + 0.5) * L.scale];
  }
  return [L.panX + (x - L.boardLeft + 0.5) * L.zoom, L.areaTop + L.panY + (y - L.boardTop + 0.5) * L.zoom];
}

// Where the canvas is on the page (CSS pixels), its pixels per CSS pixel, and the touch layout.
const canvasBox = (page) => page.$eval('#canvas', (canvas) => {
  const rect = canvas.getBoundingClientRect();
  return { left: rect.left, top: rect.top, perCss: canvas.width / rect.width,
    width: canvas.width, height: canvas.height, ratio: window.devicePixelRatio,
    layout: window.tessarkTouchLayout };
});

// The game as the player sees it, in game pixels: the page may show each one scaled, and the
// screenshot has one pixel per screen pixel. screen(x, y) reads a screen pixel itself.
async function shot(page) {
  const box = await canvasBox(page);
  const image = decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
  const screen = (px, py) => {
    const at = (py * image.width + px) * image.channels;
    return [image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]];
  };
  return {
    width: box.layout ? box.layout.viewWidth : box.width,
    height: box.layout ? box.layout.viewHeight : box.height,
    headerWidth: box.layout ? box.layout.chromeWidth : box.width,
    layout: box.layout,
    screenWidth: image.width,
    screenHeight: image.height,
    screen,
    // Whether game pixel (x, y) is on the screen: the touch view may have moved part of the
    // board out of its area.
    shows(x, y) {
      const [cx, cy] = canvasPoint(box.layout, x, y);
      const L = box.layout;
      const inBoard = L && y >= L.boardTop && y < L.boardBottom;
      return cx >= 0 && cx < box.width && cy >= 0 && cy < box.height &&
        (!inBoard || (cy >= L.areaTop && cy < L.barTop));
    },
    pixel(x, y) {
      const [cx, cy] = canvasPoint(box.layout, x, y);
      return screen(Math.floor((box.left + cx / box.perCss) * box.ratio),
        Math.floor((box.top + cy / box.perCss) * box.ratio));
    },
  };
}

// Where game pixel (x, y) is on the page, for clicks and taps.
async function pagePoint(page, x, y) {
  const box = await canvasBox(page);
  const [cx, cy] = canvasPoint(box.layout, x, y);
  return { x: box.left + cx / box.perCss, y: box.top + cy / box.perCss };
}

async function waitFor(what, probe) {
  const end = Date.now() + WAIT_MS;
  let last;
  while (Date.now() < end) {
    last = await probe();
    if (last) {
      return last;
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Failure(`timed out waiting for ${what}`);
}

async function waitShot(page, what, test) {
  let last = null;
  try {
    return await waitFor(what, async () => {
      last = await shot(page);
      return test(last) ? last : null;
    });
  } catch (error) {
    if (last && process.env.TESSARK_WEB_FAILED_SHOT) {
      fs.writeFileSync(process.env.TESSARK_WEB_FAILED_SHOT, await page.screenshot({ type: 'png' }));
    }
    throw error;
  }
}

module.exports = { DESKTOP, DESKTOP_WITHOUT_TOUCH, PHONE, LANDSCAPE, Failure, check, serve, launch, openPage, shot, pagePoint, waitFor, waitShot };
