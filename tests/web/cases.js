'use strict';
// Browser cases: the page of the web build in Debian's chromium, played with the mouse, the
// keyboard and touch, checked by the page title and by the pixels of a screenshot.
//
// Usage: node cases.js PAGE_FOLDER CASE   (CASE is one of the names in CASES below)
//        node cases.js --list             (the names, one a line, for CTest)

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { DESKTOP_WITHOUT_TOUCH, PHONE, LANDSCAPE, Failure, check, serve, launch, openPage, pagePoint, shot, waitFor, waitShot } = require('./harness');

const GREY = [192, 192, 192];
const WHITE = [255, 255, 255];
const DARK_EDGE = [136, 136, 136];
const OPEN_FILL = [238, 238, 238];
const SELECTED_BUTTON = [255, 221, 128];
const COUNTER_BACK = [18, 0, 0];
const SEGMENT_LIT = [255, 0, 0];
const SEGMENT_UNLIT = [53, 0, 0];
const HEADER = 56;
const CELL = 20;

// Seven-segment digit: segment n is bit n of the digit's pattern; rectangles relative to the
// digit's top left corner.
const SEGMENT_RECTS = [[3, 0, 10, 3], [13, 3, 3, 10], [13, 16, 3, 10], [3, 26, 10, 3],
  [0, 16, 3, 10], [0, 3, 3, 10], [3, 13, 10, 3]];
const DIGIT_PATTERNS = [63, 6, 91, 79, 102, 109, 125, 7, 127, 111];

const PAUSED_COVER = [96, 96, 96];
const KEY_HELP = '  [1-4 difficulty, F2 new, N no-guess: on, S sound: on, M music: off]';
const BEGINNER = 'Tessark - Beginner 9x9/10' + KEY_HELP;
const EXPERT = 'Tessark - Expert 30x16/99' + KEY_HELP;
const SETTINGS_FILE = '/libsdl/olvendor/tessark/settings.ini';
const RECORDS_FILE = '/libsdl/olvendor/tessark/records.txt';
const BEVEL_DARK = [112, 112, 112];
const REVEALED_MINE = [255, 68, 68];
const SAVED_GAME_FILE = '/libsdl/olvendor/tessark/game.sav';
const WEB = path.join(__dirname, '..', '..', 'web');

const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

function readCounter(shot, x, y) {
  if (!same(shot.pixel(x + 1, y + 1), COUNTER_BACK)) {
    return null;
  }
  let text = '';
  for (const dx of [4, 21, 38]) {
    let pattern = 0;
    for (const [bit, [left, top, width, height]] of SEGMENT_RECTS.entries()) {
      const colour = shot.pixel(x + dx + left + (width >> 1), y + 3 + top + (height >> 1));
      if (same(colour, SEGMENT_LIT)) {
        pattern |= 1 << bit;
      } else if (!same(colour, SEGMENT_UNLIT)) {
        return null;
      }
    }
    const digit = DIGIT_PATTERNS.indexOf(pattern);
    if (digit < 0) {
      return null;
    }
    text += digit;
  }
  return text;
}

const minesLeft = (shot) => readCounter(shot, 14, 11);
const seconds = (shot) => readCounter(shot, shot.headerWidth - 72, 11);

// A closed, unmarked cell: grey inside, white top and left edges, darker right and bottom.
function cellIsClosed(shot, column, row) {
  const [x, y] = [column * CELL, HEADER + row * CELL];
  for (let i = 1; i < 19; i++) {
    for (let j = 1; j < 19; j++) {
      if (!same(shot.pixel(x + i, y + j), GREY)) return false;
    }
    if (!same(shot.pixel(x + i, y), WHITE) || !same(shot.pixel(x, y + i), WHITE)) return false;
    if (!same(shot.pixel(x + 19, y + i), DARK_EDGE) || !same(shot.pixel(x + i, y + 19), DARK_EDGE)) {
      return false;
    }
  }
  return true;
}

// An uncovered cell: its light fill shows left of where a number glyph would start.
function cellIsOpen(shot, column, row) {
  const [x, y] = [column * CELL, HEADER + row * CELL];
  for (let j = 2; j < 18; j++) {
    if (!same(shot.pixel(x + 2, y + j), OPEN_FILL)) return false;
  }
  return true;
}

// A flag on a grey cell: strong red pixels of the pennant.
function cellHasFlag(shot, column, row) {
  const [x, y] = [column * CELL, HEADER + row * CELL];
  let red = 0;
  for (let i = 2; i < 18; i++) {
    for (let j = 2; j < 18; j++) {
      const [r, g, b] = shot.pixel(x + i, y + j);
      if (r > 180 && g < 60 && b < 60) red++;
    }
  }
  return red >= 10;
}

// Cells wholly on the screen.
function cellsInView(shot, columns, rows) {
  let count = 0;
  for (let row = 0; row < rows; row++) {
    for (let column = 0; column < columns; column++) {
      const [x, y] = [column * CELL, HEADER + row * CELL];
      if (shot.shows(x, y) && shot.shows(x + CELL - 1, y + CELL - 1)) count++;
    }
  }
  return count;
}

function closedCells(shot, columns, rows) {
  let count = 0;
  for (let row = 0; row < rows; row++) {
    for (let column = 0; column < columns; column++) {
      if (cellIsClosed(shot, column, row)) count++;
    }
  }
  return count;
}

const cellCentre = (column, row) => [column * CELL + 10, HEADER + row * CELL + 10];
// The touch bar's two buttons on the Beginner board (32 pixels square, 4 apart, centred).
const UNCOVER_BUTTON = [72, 258];
const FLAG_BUTTON = [108, 258];

// The page title (where the browser folds white space) and the status line under the game.
async function waitTitle(page, title) {
  let seen = null;
  try {
    await waitFor(`the title ${JSON.stringify(title)}`, async () => {
      seen = await page.evaluate(() => [document.title, document.getElementById('title').textContent]);
      return seen[0] === title.replace(/\s+/g, ' ') && seen[1] === title;
    });
  } catch (error) {
    throw new Failure(`${error.message}; the page shows ${JSON.stringify(seen)}`);
  }
}

// Every cell on the screen closed (on a phone's screen part of the board may be out of view).
const freshBoard = (page) => waitShot(page, 'the fresh Beginner board', (shot) =>
  shot.width === 180 && shot.height === 280 && minesLeft(shot) === '010' &&
  closedCells(shot, 9, 9) === cellsInView(shot, 9, 9));

async function click(page, [x, y], button = 'left') {
  const point = await pagePoint(page, x, y);
  await page.mouse.click(point.x, point.y, { button });
}

async function tap(page, [x, y]) {
  await quickTap(page, await pagePoint(page, x, y));
}

// Finger events through the browser's own touch input, sent at once: the browser hands them to
// the page in order, and a slow frame of a busy machine cannot come between them and make a
// tap a long press. With holdMs, the last one (the lift) follows that much later; the browser
// keeps the fingers of one session, so the lift goes through the same one.
async function touchEvents(page, events, holdMs = 0) {
  const client = await page.createCDPSession();
  const send = (some) => Promise.all(some.map((event) => client.send('Input.dispatchTouchEvent', event)));
  try {
    if (holdMs > 0) {
      await send(events.slice(0, -1));
      await new Promise((resolve) => setTimeout(resolve, holdMs));
      await send(events.slice(-1));
    } else {
      await send(events);
    }
  } finally {
    await client.detach();
  }
}

// A tap at a CSS point: the finger down and up again.
const quickTap = (page, { x, y }) => touchEvents(page, [
  { type: 'touchStart', touchPoints: [{ x, y }] }, { type: 'touchEnd', touchPoints: [] }]);

// A paused game: its board, corners included, under one plain colour.
const pausedCover = (shot, columns, rows) =>
  [[1, HEADER + 1], [columns * CELL - 2, HEADER + rows * CELL - 2]].every(([x, y]) =>
    same(shot.pixel(x, y), PAUSED_COVER));

const closedCellList = (shot, columns, rows) => {
  const cells = [];
  for (let row = 0; row < rows; row++) {
    for (let column = 0; column < columns; column++) {
      if (cellIsClosed(shot, column, row)) cells.push([column, row]);
    }
  }
  return cells;
};

// The board's pixels, row by row, to compare one picture of a board with another.
function boardPixels(shot, columns, rows) {
  const pixels = [];
  for (let y = HEADER; y < HEADER + rows * CELL; y++) {
    for (let x = 0; x < columns * CELL; x++) pixels.push(shot.pixel(x, y).join(','));
  }
  return pixels.join(' ');
}

// A Beginner game in progress: the middle cell uncovered, the clock running.
async function startedGame(page) {
  await freshBoard(page);
  await click(page, cellCentre(4, 4));
  return waitShot(page, 'the clicked cell to open and the clock to run', (s) =>
    cellIsOpen(s, 4, 4) && (seconds(s) || '000') !== '000');
}

// Another tab comes to the front, as when the player switches tabs: the game's page is hidden.
async function hidePage(page) {
  const other = await page.browser().newPage();
  await other.bringToFront();
  await waitFor('the page to be hidden', () => page.evaluate(() => document.visibilityState === 'hidden'));
  return other;
}

async function showPage(page, other) {
  await page.bringToFront();
  await other.close();
  await waitFor('the page to be shown', () => page.evaluate(() => document.visibilityState === 'visible'));
}

// What the browser keeps of one of the game's files: the records of the game's database for
// the page's folder replayed (a withdrawal removes only the text it names), read without
// creating the database. (A record of the settings
// file holds the whole file its tab saved; the merge of several tabs is left out here.)
function storedFile(page, file) {
  return storedChanges(page, file).then((changes) => {
    let text = null;
    for (const { kind, bytes } of changes) {
      if (kind === 'withdraw') {
        text = text === bytes ? null : text;
      } else {
        text = kind === 'remove' ? null : kind === 'append' ? (text || '') + bytes : bytes;
      }
    }
    return text;
  });
}

// The records the browser keeps for one of the game's files, oldest first, each as its kind
// and its text; none where the page's database does not exist.
function storedChanges(page, file) {
  return page.evaluate((name) => new Promise((resolve, reject) => {
    const request = indexedDB.open('Tessark ' + window.location.pathname.replace(/[^/]*$/, ''));
    request.onupgradeneeded = () => request.transaction.abort();
    request.onerror = () => resolve([]);
    request.onsuccess = () => {
      const db = request.result;
      const all = db.transaction('changes').objectStore('changes').getAll();
      all.onsuccess = () => {
        db.close();
        resolve(all.result.filter((r) => r.name === name)
          .map((r) => ({ kind: r.kind, bytes: new TextDecoder().decode(r.bytes) })));
      };
      all.onerror = () => reject(all.error);
    };
  }), file.replace(/^.*\//, ''));
}

const storedSettings = (page) => storedFile(page, SETTINGS_FILE);
const storedRecords = async (page) => (await storedFile(page, RECORDS_FILE)) || '';

// The records view's table on Beginner has a sunken top edge, one dark line no board draws.
function recordsViewOpen(shot) {
  for (let x = 4; x < 175; x++) {
    if (!same(shot.pixel(x, 126), BEVEL_DARK)) return false;
  }
  return true;
}

function mineShows(board) {
  for (let cell = 0; cell < 81; cell++) {
    const [x, y] = [(cell % 9) * CELL + 2, HEADER + Math.floor(cell / 9) * CELL + 2];
    if (same(board.pixel(x, y), REVEALED_MINE)) return true;
  }
  return false;
}

// Uncovers closed cells one after another until the game ends: a mine shows, or (rarely) no
// closed cell is left.
// Each move is judged on a shot that shows the whole game (its header and both counters): a
// page screenshot taken on a busy machine may show none of it yet, and no closed cell there
// does not mean the game has ended.
async function playToTheEnd(page) {
  const drawn = (s) => same(s.pixel(1, 1), GREY) && minesLeft(s) !== null && seconds(s) !== null;
  for (let moves = 0; moves < 81; moves++) {
    const board = await waitShot(page, 'the game in a shot', drawn);
    const cell = [...Array(81).keys()].find((c) => cellIsClosed(board, c % 9, Math.floor(c / 9)));
    if (cell === undefined || mineShows(board)) return;
    const target = [cell % 9, Math.floor(cell / 9)];
    await click(page, cellCentre(...target));
    await waitShot(page, 'the clicked cell to change', (s) => !cellIsClosed(s, ...target));
  }
}

// The fresh Beginner board: grey header, both counters, the uncover button selected, and
// the page showing it at a whole number of screen pixels per game pixel.
async function checkFreshBeginner(page) {
  await waitTitle(page, BEGINNER);
  const shot = await freshBoard(page);
  for (const [x, y] of [[1, 1], [178, 2], [8, 30], [170, 50]]) {
    check(same(shot.pixel(x, y), GREY), `header at ${x},${y} is ${shot.pixel(x, y)}`);
  }
  check(seconds(shot) === '000', `seconds ${seconds(shot)}`);
  check(same(shot.pixel(58, 250), SELECTED_BUTTON), 'uncover button not selected');
  check(same(shot.pixel(94, 250), GREY), 'flag button looks selected');
  const scale = await page.$eval('#canvas', (c) => c.getBoundingClientRect().width / c.width);
  check(Number.isInteger(scale) && scale >= 1, `the game is scaled by ${scale}, not a whole number`);
}

async function clickOpens(page) {
  await click(page, cellCentre(4, 4));
  await waitShot(page, 'the clicked cell to open', (s) => cellIsOpen(s, 4, 4));
}

// The origin-wide "/libsdl" database in the form Emscripten's IDBFS gives it (earlier versions
// of the page kept the game's folder there; any other page of the site may use it).
function fillOriginDatabase(files) {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('/libsdl', 21);
    request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA')
      .createIndex('timestamp', 'timestamp', { unique: false });
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const transaction = db.transaction('FILE_DATA', 'readwrite');
      for (const [file, text] of Object.entries(files)) {
        transaction.objectStore('FILE_DATA').put(
          { timestamp: new Date(0), mode: 33206, contents: new TextEncoder().encode(text) }, file);
      }
      transaction.oncomplete = () => {
        db.close();
        resolve();
      };
      transaction.onabort = () => reject(transaction.error);
    };
  });
}

function readOriginDatabase() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('/libsdl');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const store = db.transaction('FILE_DATA').objectStore('FILE_DATA');
      const [keys, values] = [store.getAllKeys(), store.getAll()];
      values.onsuccess = () => {
        db.close();
        resolve(keys.result.map((key, i) => key + ': ' + new TextDecoder().decode(values.result[i].contents)));
      };
      values.onerror = () => reject(values.error);
    };
  });
}

// Once the page's service worker runs: every file the page needs is kept from then on.
const serviceWorkerActive = (page) => waitFor('the service worker', () => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  return Boolean(registration && registration.active && registration.active.state === 'activated');
}));

const keptSets = (page) => page.evaluate(() => caches.keys());

// The kept game's rows of cells, one string a row.
const keptRows = (kept) => kept.split('\n').slice(7, 16);

// Uncovers every safe cell a kept Beginner game left closed: the game is won.
async function winKeptGame(page, kept) {
  for (const [row, letters] of keptRows(kept).entries()) {
    for (const [column, letter] of [...letters].entries()) {
      if (letter === '.') await click(page, cellCentre(column, row));
    }
  }
  await waitFor('the win', () => page.evaluate(() => /Best: \d+s/.test(document.title)));
}

// The 3BV of a kept Beginner layout: one click per opening, one per number no opening reaches.
function keptThreeBV(kept) {
  const mine = keptRows(kept).map((letters) => [...letters].map((letter) => 'FQ*'.includes(letter)));
  const around = (x, y) => [-1, 0, 1].flatMap((dy) => [-1, 0, 1].map((dx) => [x + dx, y + dy]))
    .filter(([ax, ay]) => (ax !== x || ay !== y) && ax >= 0 && ay >= 0 && ax < 9 && ay < 9);
  const count = (x, y) => around(x, y).filter(([ax, ay]) => mine[ay][ax]).length;
  const reached = mine.map((row) => row.map(() => false));
  let clicks = 0;
  const flood = (x, y) => {
    const stack = [[x, y]];
    while (stack.length) {
      const [cx, cy] = stack.pop();
      if (reached[cy][cx]) continue;
      reached[cy][cx] = true;
      if (count(cx, cy) === 0) stack.push(...around(cx, cy).filter(([ax, ay]) => !mine[ay][ax]));
    }
  };
  for (let y = 0; y < 9; y++) {
    for (let x = 0; x < 9; x++) {
      if (!mine[y][x] && !reached[y][x] && count(x, y) === 0) {
        clicks++;
        flood(x, y);
      }
    }
  }
  for (let y = 0; y < 9; y++) {
    for (let x = 0; x < 9; x++) clicks += !mine[y][x] && !reached[y][x] ? 1 : 0;
  }
  return clicks;
}

// The kind of the last record the browser keeps for the kept game ('replace', 'withdraw', ...).
async function lastKeptGameRecord(page) {
  const kept = await storedChanges(page, 'game.sav');
  return kept.length ? kept[kept.length - 1].kind : null;
}

// A tab whose storage did not answer in time (a busy machine) starts without it and says so
// under the game; it is loaded again, a few times at most, until it starts with its storage.
async function withStorage(page, started) {
  for (let attempt = 1; ; attempt++) {
    const shown = await started(page);
    const without = await page.$eval('#storage-notice', (notice) => !notice.hidden);
    if (!without) return shown;
    check(attempt < 4, 'the page started without its storage four times');
    await page.reload();
  }
}

const visibility = (page, state) => waitFor(`the page to be ${state}`, () =>
  page.evaluate((wanted) => document.visibilityState === wanted, state));

// Asks the browser to look for a new service worker now and returns how the install of one
// ended: 'activated', 'redundant' (it failed), or 'none' when the site's worker is the one
// running.
const installOutcome = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  // A worker that fails at once is gone from the registration before update() returns.
  const found = new Promise((resolve) =>
    registration.addEventListener('updatefound', () => resolve(registration.installing)));
  await registration.update().catch(() => {});
  const worker = registration.installing || registration.waiting ||
    await Promise.race([found, new Promise((resolve) => setTimeout(() => resolve(null), 2000))]);
  if (!worker) {
    return 'none';
  }
  return new Promise((resolve) => {
    const settled = () => {
      if (worker.state === 'activated' || worker.state === 'redundant') {
        resolve(worker.state);
      }
    };
    worker.addEventListener('statechange', settled);
    settled();
  });
});

// Browser storage that is missing or fails, set up in the page before its scripts run: the
// game starts from its defaults, plays, and says once, under the game, that nothing is kept.
const STORAGE_FAILURES = {
  storage_missing: () => Object.defineProperty(window, 'indexedDB', { value: undefined }),
  storage_open_throws: () => {
    IDBFactory.prototype.open = () => {
      throw new DOMException('Denied', 'SecurityError');
    };
  },
  storage_open_fails: () => {
    IDBFactory.prototype.open = function () {
      const request = { error: new DOMException('Broken', 'UnknownError') };
      setTimeout(() => request.onerror(), 0);
      return request;
    };
  },
  storage_no_answer: () => {
    IDBFactory.prototype.open = () => ({});
  },
  // As a full disk does: the transaction that would write ends aborted.
  storage_write_refused: () => {
    IDBTransaction.prototype.commit = function () {
      this.abort();
    };
  },
};

async function playsWithoutStorage({ page, log }, failure) {
  await checkFreshBeginner(page);
  if (failure === 'storage_write_refused') {
    // Two saves: the first is refused.
    await page.keyboard.press('3');
    await waitTitle(page, EXPERT);
    await page.keyboard.press('1');
    await waitTitle(page, BEGINNER);
  }
  const notice = await waitFor('the notice under the game', () =>
    page.$eval('#storage-notice', (notice) => !notice.hidden && notice.textContent));
  check(/until you close the page/.test(notice), `the notice says ${JSON.stringify(notice)}`);
  await clickOpens(page);
  const told = log.filter((line) => line.startsWith('Tessark: This browser'));
  check(told.length === 1, `the page said it ${told.length} times:\n${told.join('\n')}`);
}

// The page's controls, and the key that makes the same choice. From a Beginner game in
// progress, `key` makes the choice and `back` undoes it; `first` is what the key needs first
// (Custom for the Custom board's own keys). A choice may change the title, the stored settings
// or both.
const CHOICES = [
  { control: 'board 1', key: '2', back: '1' },
  { control: 'board 2', key: '3', back: '1' },
  { control: 'board 3', key: '4', back: '1' },
  { control: 'board 0', key: '1', back: '3', first: ['3'], shows: 'Expert' },
  { control: 'no-guess 0', key: 'n', back: 'n' },
  { control: 'question-marks 0', key: 'Slash', back: 'Slash' },
  { control: 'sound 0', key: 's', back: 's' },
  { control: 'music 0', key: 'm', back: 'm' },
  { control: 'custom-width 1', key: 'Control+ArrowRight', back: 'Control+ArrowLeft', first: ['4'], shows: 'Custom' },
  { control: 'custom-width -1', key: 'Control+ArrowLeft', back: 'Control+ArrowRight', first: ['4'], shows: 'Custom' },
  { control: 'custom-height 1', key: 'Control+ArrowDown', back: 'Control+ArrowUp', first: ['4'], shows: 'Custom' },
  { control: 'custom-height -1', key: 'Control+ArrowUp', back: 'Control+ArrowDown', first: ['4'], shows: 'Custom' },
  { control: 'custom-mines 1', key: '+', back: '-', first: ['4'], shows: 'Custom' },
  { control: 'custom-mines -1', key: '-', back: '+', first: ['4'], shows: 'Custom' },
];

const controlSelector = (control) => {
  const [command, value] = control.split(' ');
  return `#choices button[data-command="${command}"][data-value="${value}"]`;
};

// A key, or a key with Control held ("Control+ArrowRight"). (To puppeteer "/" is the keypad's.)
async function pressKey(page, key) {
  const [modifier, name] = key.includes('+') && key.length > 1 ? key.split('+') : [null, key];
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(name);
  if (modifier) await page.keyboard.up(modifier);
}

// What a choice leaves behind: the title and the stored settings (but for the window's place,
// which in a page follows the canvas's size).
const choiceState = async (page) => JSON.stringify([await page.title(),
  ((await storedSettings(page)) || '').replace(/^window .*\n/m, '')]);

// The title changes at once, the stored settings once the browser's storage has written them:
// a state counts when it passes the test twice in a row, 100 ms apart.
async function waitState(page, what, test) {
  let seen = null;
  let before = null;
  try {
    return await waitFor(what, async () => {
      [before, seen] = [seen, await choiceState(page)];
      return test(seen) && seen === before ? seen : null;
    });
  } catch (error) {
    throw new Failure(`${error.message}; the page has ${seen}`);
  }
}

// Which buttons show themselves pressed, as "command value" words.
const pressedControls = (page) => page.$$eval('#choices button[aria-pressed="true"]',
  (buttons) => buttons.map((b) => `${b.dataset.command} ${b.dataset.value}`).sort().join(', '));
// All that the controls show: the pressed buttons and the Custom board's numbers.
const shownControls = async (page) => (await pressedControls(page)) + '; ' +
  await page.$$eval('#custom output', (outputs) => outputs.map((o) => o.textContent).join('x'));

// A finger on the control's middle; the control must be there, whole, and big enough for it.
async function tapControl(page, control) {
  const box = await page.$eval(controlSelector(control), (button) => {
    const rect = button.getBoundingClientRect();
    return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2, width: rect.width,
      height: rect.height, inView: rect.top >= 0 && rect.bottom <= window.innerHeight &&
        rect.left >= 0 && rect.right <= window.innerWidth };
  });
  check(box.height >= 44 && box.width >= 44, `${control} is ${box.width}x${box.height} CSS pixels`);
  check(box.inView, `${control} is not wholly in view`);
  await page.touchscreen.tap(box.x, box.y);
}

// Each control does exactly what its key does, from the same state; the keys work at once
// after a tap on a control, and the controls show what the keys chose.
async function choicesByTouch(page) {
  await startedGameByTap(page);
  // Every choice is compared with stored settings, so there are some from the start.
  await page.keyboard.press('1');
  await waitFor('stored settings', () => storedSettings(page));
  for (const choice of CHOICES) {
    for (const key of choice.first || []) await pressKey(page, key);
    const shows = choice.shows || 'Beginner';
    const before = await waitState(page, `the ${shows} board`, (s) => s.includes(`Tessark - ${shows} `));
    const shownBefore = await shownControls(page);
    await pressKey(page, choice.key);
    const byKey = await waitState(page, `the change of ${choice.key}`, (s) => s !== before);
    const shownByKey = await waitFor(`the controls to follow ${choice.key}`, async () => {
      const shown = await shownControls(page);
      return shown !== shownBefore ? shown : null;
    });
    await pressKey(page, choice.back);
    await waitState(page, `${choice.back} to undo ${choice.key}`, (s) => s === before);
    await tapControl(page, choice.control);
    await waitState(page, `${choice.control} to do what ${choice.key} does`, (s) => s === byKey);
    check(await page.evaluate(() => document.activeElement === document.getElementById('canvas')),
      `the keys' focus stayed on ${choice.control}`);
    await waitFor(`the controls to show ${shownByKey}`, async () =>
      (await shownControls(page)) === shownByKey);
    await pressKey(page, choice.back);
    await waitState(page, `${choice.back} after ${choice.control}`, (s) => s === before);
    await waitFor(`the controls to show ${shownBefore} again`, async () =>
      (await shownControls(page)) === shownBefore);
    if (choice.first) await pressKey(page, '1');
  }
}

// A Beginner game in progress, started by a finger.
async function startedGameByTap(page) {
  await freshBoard(page);
  await tap(page, cellCentre(4, 4));
  await waitShot(page, 'the tapped cell to open', (s) => cellIsOpen(s, 4, 4));
}

// The help a player sees, as text, and whether it fits beside the game.
const shownHelp = (page) => page.$eval('#help', (help) => {
  help.open = true;
  return [...help.querySelectorAll('p')].filter((p) => p.offsetHeight > 0)
    .map((p) => p.textContent.replace(/\s+/g, ' ').trim()).join(' ');
});

// The first paint shows the game's frame where and as large as the game will be, with what
// is loading; nothing moves when the game starts, on a first visit and on the next one after
// another board was chosen.
async function firstPaintHolds({ page }) {
  await freshBoard(page);
  await checkFirstPlace(page, '180x280');
  await page.keyboard.press('3');
  await waitTitle(page, EXPERT);
  await page.reload();
  await waitTitle(page, EXPERT);
  await checkFirstPlace(page, '600x420');
}

async function checkFirstPlace(page, frame) {
  const seen = await page.evaluate(() => {
    const rect = document.getElementById('canvas').getBoundingClientRect();
    return { first: window.tessarkFirstPlace, now: [rect.left, rect.top, rect.width, rect.height].join(' '),
      shifts: window.tessarkShifts };
  });
  check(seen.first.frame === frame, `the first paint showed a ${seen.first.frame} frame`);
  check(seen.first.place === seen.now, `the game moved from ${seen.first.place} to ${seen.now}`);
  // A program the browser kept compiled may draw before the page is parsed to its end, and on a
  // busy machine the download may be done before it.
  check(seen.first.drawn || /^(Loading|Starting) Tessark/.test(seen.first.loading),
    `the first paint said ${JSON.stringify(seen.first.loading)}`);
  check(seen.shifts.length === 0, `layout shifts:\n${seen.shifts.join('\n')}`);
}

// Runs in the page before its own scripts: where the game's place is when the page is first
// parsed, and every layout shift the browser counts.
function watchFirstPlace() {
  window.tessarkShifts = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      const moved = (entry.sources || []).map((source) => (source.node && (source.node.id || source.node.nodeName)) +
        ` from ${JSON.stringify(source.previousRect)} to ${JSON.stringify(source.currentRect)}`);
      window.tessarkShifts.push(`${entry.value.toFixed(4)} at ${Math.round(entry.startTime)} ms: ${moved.join(', ')}`);
    }
  }).observe({ type: 'layout-shift', buffered: true });
  document.addEventListener('DOMContentLoaded', () => {
    const canvas = document.getElementById('canvas');
    const rect = canvas.getBoundingClientRect();
    const loading = document.getElementById('loading');
    window.tessarkFirstPlace = { frame: `${canvas.width}x${canvas.height}`,
      place: [rect.left, rect.top, rect.width, rect.height].join(' '),
      loading: loading.offsetHeight > 0 ? loading.textContent : '',
      drawn: window.tessarkFirstFrameMs !== undefined };
  });
}

// Runs in the page before its own scripts: for each registration of a service worker, whether
// the game had drawn its first frame then.
function watchWorkerRegistration() {
  window.tessarkWorkerRegistered = [];
  const register = ServiceWorkerContainer.prototype.register;
  ServiceWorkerContainer.prototype.register = function (...args) {
    window.tessarkWorkerRegistered.push(window.tessarkFirstFrameMs !== undefined);
    return register.apply(this, args);
  };
}

// --- a phone's touch view: the board zoomed and panned between the header and the touch bar

// Fingers moving: each step lists where every finger is, in CSS pixels; the first step puts
// them down, the last one lifts them (after holdMs, for a long press).
async function gesture(page, steps, holdMs = 0) {
  const points = (step) => step.map(([x, y], id) => ({ x, y, id }));
  const moves = [{ type: 'touchStart', touchPoints: points(steps[0]) },
    ...steps.slice(1).map((step) => ({ type: 'touchMove', touchPoints: points(step) }))];
  await touchEvents(page, [...moves, { type: 'touchEnd', touchPoints: [] }], holdMs);
}

// From a to b in a few steps, as a finger slides.
const slide = (a, b, steps = 6) => Array.from({ length: steps + 1 }, (_, i) =>
  [a[0] + (b[0] - a[0]) * i / steps, a[1] + (b[1] - a[1]) * i / steps]);

// The board's area on the page, in CSS pixels, as the touch view lays it out.
async function boardArea(page) {
  return page.$eval('#canvas', (canvas) => {
    const rect = canvas.getBoundingClientRect();
    const layout = window.tessarkTouchLayout;
    const perCss = canvas.width / rect.width;
    return layout && { left: rect.left, top: rect.top + layout.areaTop / perCss, width: rect.width,
      height: (layout.barTop - layout.areaTop) / perCss, perCss };
  });
}

// The cells' size in screen pixels as the screen shows them: along lines across the board's
// area, the commonest distance from one closed cell's white left edge to the next one's.
function measuredCell(shot, area) {
  const ratio = shot.screenWidth / Math.round(area.viewportWidth);
  const counts = new Map();
  const top = Math.ceil(area.top * ratio);
  const bottom = Math.floor((area.top + area.height) * ratio);
  for (let y = top + 3; y < bottom; y += 7) {
    let last = -1;
    for (let x = 1; x < shot.screenWidth; x++) {
      if (same(shot.screen(x, y), WHITE) && !same(shot.screen(x - 1, y), WHITE)) {
        if (last >= 0) counts.set(x - last, (counts.get(x - last) || 0) + 1);
        last = x;
      }
    }
  }
  let best = 0;
  for (const [size, count] of counts) if (count > (counts.get(best) || 0)) best = size;
  return best;
}

// The board's cells as the screen shows them now, in CSS pixels: whole steps of the game's
// 20-pixel cell (crisp) and measured.
async function shownCell(page) {
  const area = await waitFor('the touch view', () => boardArea(page));
  area.viewportWidth = await page.evaluate(() => window.innerWidth);
  const screen = await shot(page);
  const cell = measuredCell(screen, area);
  return { screenPixels: cell, css: cell / area.perCss, crisp: cell > 0 && cell % CELL === 0, area,
    layout: screen.layout };
}

// Every board starts with cells a finger can hit, whole in view or from its top left, with the
// header and the touch bar on the screen.
async function cellsForAFinger({ page }) {
  await freshBoard(page);
  for (const [key, name, columns] of [['1', 'Beginner', 9], ['2', 'Intermediate', 16], ['3', 'Expert', 30], ['4', 'Custom', 20]]) {
    await page.keyboard.press(key);
    await waitState(page, `the ${name} board`, (s) => s.includes(`Tessark - ${name} `));
    const shown = await waitFor(`${name}'s closed cells`, async () => {
      const cell = await shownCell(page);
      return cell.layout && cell.layout.viewWidth === Math.max(180, columns * CELL) && cell.screenPixels > 0 ? cell : null;
    });
    check(shown.crisp && shown.css >= 32, `${name}'s cells are ${shown.css} CSS pixels (${shown.screenPixels} screen pixels)`);
    const bottom = await page.$eval('#canvas', (canvas) => canvas.getBoundingClientRect().bottom);
    check(bottom <= await page.evaluate(() => window.innerHeight), `the touch bar ends at ${bottom}, below the screen`);
    const header = await shot(page);
    check(minesLeft(header) !== null && seconds(header) === '000', `${name}'s counters do not show`);
  }
}

// How many of the board's screen pixels show an uncovered cell's fill.
async function openPixels(page) {
  const area = await boardArea(page);
  const screen = await shot(page);
  const ratio = area.perCss;
  let count = 0;
  for (let y = Math.ceil(area.top * ratio); y < (area.top + area.height) * ratio; y += 5) {
    for (let x = 0; x < screen.screenWidth; x += 5) {
      if (same(screen.screen(x, y), OPEN_FILL)) count++;
    }
  }
  return count;
}

// The CSS point in the middle of a board cell, as the touch view shows it now.
async function cellOnScreen(page, column, row) {
  return pagePoint(page, ...cellCentre(column, row));
}

// The screen pixel under a CSS point.
async function screenPixel(page, { x, y }) {
  const screen = await shot(page);
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  return screen.screen(Math.floor(x * ratio), Math.floor(y * ratio));
}

const CASES = {
  async startup({ page }) {
    await checkFreshBeginner(page);
  },

  // Without WebGL, SDL's software renderer draws into a 2D canvas.
  async without_webgl({ page, log }) {
    check(await page.evaluate(() => ['webgl', 'webgl2'].every((kind) =>
      !document.createElement('canvas').getContext(kind))), 'the browser has WebGL');
    await checkFreshBeginner(page);
    check(log.some((line) => /using the software renderer/.test(line)),
      `no word of the software renderer:\n${log.join('\n')}`);
    await clickOpens(page);
  },

  // The audio device opens only once the first frame is on screen; the music then plays
  // through it.
  async sound_after_first_frame({ page }) {
    await freshBoard(page);
    await waitFor('the audio device to open', () => page.evaluate(() =>
      Boolean(Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode)));
    await page.keyboard.press('m');
    await waitTitle(page, BEGINNER.replace('music: off', 'music: on'));
  },

  async click({ page }) {
    await freshBoard(page);
    await click(page, cellCentre(4, 4));
    const shot = await waitShot(page, 'the clicked cell to open', (s) => cellIsOpen(s, 4, 4));
    check(minesLeft(shot) === '010', `mines left ${minesLeft(shot)} after uncovering`);
    await waitShot(page, 'the clock to run', (s) => (seconds(s) || '000') !== '000');
  },

  async keys({ page }) {
    await freshBoard(page);
    await page.keyboard.press('2');
    await waitTitle(page, 'Tessark - Intermediate 16x16/40' + KEY_HELP);
    await waitShot(page, 'a closed 16x16 board', (s) => s.width === 320 && s.height === 420 &&
      cellIsClosed(s, 15, 15) && minesLeft(s) === '040');
  },

  async touch_tap({ page }) {
    await freshBoard(page);
    await tap(page, cellCentre(4, 4));
    const shot = await waitShot(page, 'the tapped cell to open', (s) => cellIsOpen(s, 4, 4));
    check(minesLeft(shot) === '010', `mines left ${minesLeft(shot)} after a tap`);
    check(await page.evaluate(() => window.scrollX === 0 && window.scrollY === 0), 'the page scrolled');
  },

  async touch_flag_mode({ page }) {
    await freshBoard(page);
    await tap(page, FLAG_BUTTON);
    await waitShot(page, 'the flag button selected', (s) =>
      same(s.pixel(94, 250), SELECTED_BUTTON) && same(s.pixel(58, 250), GREY));
    await tap(page, cellCentre(2, 3));
    const shot = await waitShot(page, 'a flag and 009 mines left', (s) =>
      minesLeft(s) === '009' && cellHasFlag(s, 2, 3));
    check(closedCells(shot, 9, 9) === 80, 'a tap in flag mode changed more than one cell');
    await tap(page, UNCOVER_BUTTON);
    await tap(page, cellCentre(6, 6));
    await waitShot(page, 'a tap in uncover mode to open a cell', (s) => cellIsOpen(s, 6, 6));
  },

  // A finger held on a cell flags it before it lifts, with a short vibration; the lift adds
  // nothing, and no menu or selection comes up.
  async long_press({ page }) {
    const [cell] = closedCellList(await startedGame(page), 9, 9);
    check(cell, 'no closed cell left');
    await page.evaluate(() => {
      window.vibrations = [];
      navigator.vibrate = (pattern) => window.vibrations.push(pattern) > 0;
      window.menus = 0;
      window.addEventListener('contextmenu', (event) => { window.menus += event.defaultPrevented ? 0 : 1; });
    });
    const point = await pagePoint(page, ...cellCentre(...cell));
    await page.touchscreen.touchStart(point.x, point.y);
    await waitShot(page, 'a flag under the finger and 009 mines left', (s) =>
      minesLeft(s) === '009' && cellHasFlag(s, ...cell));
    check((await page.evaluate(() => window.vibrations.length)) === 1, 'no vibration for the long press');
    await page.touchscreen.touchEnd();
    // A tap after the lift: once it has switched the mode, the lift has been handled too.
    await tap(page, FLAG_BUTTON);
    const shot = await waitShot(page, 'the flag button selected', (s) => same(s.pixel(94, 250), SELECTED_BUTTON));
    check(minesLeft(shot) === '009' && cellHasFlag(shot, ...cell), 'the lift changed the flag');
    const { menus, selected, vibrations } = await page.evaluate(() =>
      ({ menus: window.menus, selected: String(window.getSelection()), vibrations: window.vibrations.length }));
    check(menus === 0 && selected === '', `${menus} menus, selection "${selected}"`);
    check(vibrations === 1, `${vibrations} vibrations`);
  },

  // Another tab in front hides the page: the clock stops there, and the board comes back
  // covered until a click, which only uncovers it.
  async hidden_pause({ page }) {
    const before = await startedGame(page);
    const [cell] = closedCellList(before, 9, 9);
    check(cell, 'no closed cell left');
    const shown = Number(seconds(before));
    const hiddenFrom = Date.now();
    const other = await hidePage(page);
    // The shot was taken just before: a second more for that.
    const latest = shown + Math.ceil((Date.now() - hiddenFrom) / 1000) + 1;
    // Hidden long enough that a running clock would pass what it can have shown by the hiding.
    await new Promise((resolve) => setTimeout(resolve, 3000));
    await showPage(page, other);
    const paused = await waitShot(page, 'the paused cover', (s) => pausedCover(s, 9, 9));
    const frozen = Number(seconds(paused));
    check(frozen >= shown && frozen <= latest, `the clock shows ${frozen} s after ${shown} s before the hiding`);
    await click(page, cellCentre(...cell));
    const after = await waitShot(page, 'the board again', (s) => cellIsOpen(s, 4, 4));
    check(cellIsClosed(after, ...cell), 'the click on the cover also uncovered a cell');
    await waitShot(page, 'the clock to run again', (s) => Number(seconds(s)) > frozen);
  },

  // A game kept while the page was hidden comes back after a reload: the same cells, marks and
  // time, paused until a key, which only uncovers it.
  async reload_resume({ page }) {
    const [cell] = closedCellList(await startedGame(page), 9, 9);
    check(cell, 'no closed cell left');
    await click(page, cellCentre(...cell), 'right');
    const before = await waitShot(page, 'a flag and two seconds played', (s) =>
      minesLeft(s) === '009' && Number(seconds(s)) >= 2);
    const hiddenFrom = Date.now();
    const other = await hidePage(page);
    const latest = Number(seconds(before)) + Math.ceil((Date.now() - hiddenFrom) / 1000) + 1;
    await waitFor('the game in the browser storage', () => storedFile(page, SAVED_GAME_FILE));
    await showPage(page, other);
    const played = seconds(await waitShot(page, 'the paused cover', (s) => pausedCover(s, 9, 9)));
    check(Number(played) >= Number(seconds(before)) && Number(played) <= latest,
      `${played} s played when hidden, ${seconds(before)} s shown before`);
    await page.reload();
    await waitShot(page, 'the paused game after the reload', (s) =>
      pausedCover(s, 9, 9) && minesLeft(s) === '009' && seconds(s) === played);
    await page.keyboard.press('ArrowLeft');
    const after = await waitShot(page, 'the board again', (s) => !pausedCover(s, 9, 9));
    check(boardPixels(after, 9, 9) === boardPixels(before, 9, 9), 'the board changed across the reload');
    await waitShot(page, 'the clock to go on', (s) => Number(seconds(s)) > Number(played));
  },

  // A kept game that is then won is gone from the storage: the next load starts afresh.
  async reload_after_win({ page }) {
    await startedGame(page);
    await showPage(page, await hidePage(page));
    const kept = await waitFor('the game in the browser storage', () => storedFile(page, SAVED_GAME_FILE));
    await click(page, [90, HEADER + 90]);
    await waitShot(page, 'the board again', (s) => !pausedCover(s, 9, 9));
    const rows = kept.split('\n').slice(7, 16);
    for (const [row, letters] of rows.entries()) {
      for (const [column, letter] of [...letters].entries()) {
        if (letter === '.') await click(page, cellCentre(column, row));
      }
    }
    await waitFor('the win', () => page.evaluate(() => /Best: \d+s/.test(document.title)));
    await waitFor('the game gone from the storage', async () => (await storedFile(page, SAVED_GAME_FILE)) === null);
    await page.reload();
    const fresh = await freshBoard(page);
    check(seconds(fresh) === '000' && !pausedCover(fresh, 9, 9), 'the won game came back');
  },

  // A kept game that comes back after a reload goes on under its own record: its win counts
  // once, with the whole time played and the 3BV of its layout, in the view and in --records.
  async reload_win_records({ page, log, url }) {
    await startedGame(page);
    await showPage(page, await hidePage(page));
    const kept = await waitFor('the game in the browser storage', () => storedFile(page, SAVED_GAME_FILE));
    const played = Number(/^played (\d+)$/m.exec(kept)[1]);
    await page.reload();
    await waitShot(page, 'the paused game after the reload', (s) => pausedCover(s, 9, 9));
    await click(page, [90, HEADER + 90]);
    await waitShot(page, 'the board again', (s) => !pausedCover(s, 9, 9));
    await winKeptGame(page, kept);
    const records = await waitFor('the win in the browser storage', async () => {
      const text = await storedRecords(page);
      return /^won /m.test(text) ? text : null;
    });
    const lines = records.trim().split('\n').map((line) => line.split(' '));
    check(lines.length === 2 && lines[0][0] === 'start' && lines[1][0] === 'won' && lines[0][1] === lines[1][1],
      `the records hold:\n${records}`);
    const [hundredths, threeBV] = lines[1].slice(8).map(Number);
    check(hundredths * 10 >= played, `${hundredths} hundredths for a game kept after ${played} ms`);
    check(threeBV === keptThreeBV(kept), `3BV ${threeBV}, the layout's is ${keptThreeBV(kept)}`);
    // The records go to the console, and the game plays on.
    await page.goto(url + '?arg=--records');
    await waitFor('the game after the records', () => page.evaluate(() =>
      document.title.startsWith('Tessark - Beginner 9x9/10')));
    check(await page.evaluate(() => window.tessarkExitStatus === undefined), 'the game ended');
    const title = log.lastIndexOf('Beginner 9x9/10, no-guess on');
    check(title >= 0 && /^ {2}played 1, won 1 \(100 %\)/.test(log[title + 1]) &&
      new RegExp(`  3BV +${threeBV} +\\d+\\.\\d\\d 3BV/s  `).test(log[title + 2]), `--records printed:\n${log.join('\n')}`);
  },

  // A new game after a kept game came back ends it for good (Q no longer ends a page's game):
  // the records count it as left, and the next load starts afresh.
  async reload_quit({ page }) {
    await startedGame(page);
    await showPage(page, await hidePage(page));
    await waitFor('the game in the browser storage', () => storedFile(page, SAVED_GAME_FILE));
    await page.reload();
    await waitShot(page, 'the paused game after the reload', (s) => pausedCover(s, 9, 9));
    await page.keyboard.press('ArrowLeft');
    await waitShot(page, 'the board again', (s) => !pausedCover(s, 9, 9));
    await page.keyboard.press('r');
    await waitFor('the kept game gone from the storage', async () =>
      (await storedFile(page, SAVED_GAME_FILE)) === null);
    const records = await storedRecords(page);
    const ids = [/^start (\w+) /m, /^left (\w+) /m].map((line) => (line.exec(records) || [])[1]);
    check(ids[0] && ids[0] === ids[1], `the records hold:\n${records}`);
    await page.reload();
    const fresh = await freshBoard(page);
    check(seconds(fresh) === '000' && !pausedCover(fresh, 9, 9), 'the quit game came back');
  },

  // Two tabs, each with a game kept when the other came to the front: a new game in the one
  // that kept first leaves the other's kept game, which the next tab brings back.
  async two_tabs_kept_game({ page: first, open, server }) {
    const { page: second } = await open(server.url);
    await withStorage(second, freshBoard);
    await first.bringToFront();
    await visibility(first, 'visible');
    await withStorage(first, startedGame);
    await second.bringToFront();
    await visibility(first, 'hidden');
    const firstKept = await waitFor('the first tab\'s game in the storage', () => storedFile(first, SAVED_GAME_FILE));
    await startedGame(second);
    await first.bringToFront();
    await visibility(second, 'hidden');
    await waitFor('the second tab\'s game in the storage', async () => {
      const kept = await storedFile(first, SAVED_GAME_FILE);
      return kept && kept !== firstKept;
    });
    await waitShot(first, 'the first tab\'s paused game', (s) => pausedCover(s, 9, 9));
    await first.keyboard.press('ArrowLeft');
    await waitShot(first, 'the first tab\'s board again', (s) => !pausedCover(s, 9, 9));
    await first.keyboard.press('r');
    await freshBoard(first);
    await waitFor('the first tab\'s removal in the storage', async () =>
      ['withdraw', 'remove'].includes(await lastKeptGameRecord(first)));
    const { page: third } = await open(server.url);
    await withStorage(third, (page) => waitShot(page, 'the second tab\'s kept game', (s) =>
      pausedCover(s, 9, 9) || (same(s.pixel(1, 1), GREY) && closedCells(s, 9, 9) === 81)));
    await waitShot(third, 'the second tab\'s kept game', (s) => pausedCover(s, 9, 9));
  },

  // A phone: three screen pixels to the CSS pixel. The canvas takes the screen's own pixels;
  // Beginner fits whole at six screen pixels per game pixel, Expert starts at its top left with
  // cells a finger can hit, and a tap lands on the cell under the finger.
  async phone({ page }) {
    await freshBoard(page);
    const beginner = await shownCell(page);
    check(beginner.crisp && beginner.screenPixels === 6 * CELL, `Beginner's cells are ${beginner.screenPixels} screen pixels`);
    check(await page.$eval('#canvas', (c) => c.width === Math.round(c.getBoundingClientRect().width * 3)),
      'the canvas does not have the screen\'s pixels');
    await page.keyboard.press('3');
    await waitTitle(page, EXPERT);
    const expert = await waitFor('Expert\'s cells', async () => {
      const cell = await shownCell(page);
      return cell.layout.viewWidth === 600 && cell.screenPixels > 0 ? cell : null;
    });
    check(expert.crisp && expert.css >= 32, `Expert's cells are ${expert.css} CSS pixels`);
    await tap(page, cellCentre(2, 1));
    await waitShot(page, 'the tapped Expert cell to open', (s) => same(s.pixel(...cellCentre(2, 1)), OPEN_FILL));
  },

  cells_upright: cellsForAFinger,
  cells_upright_with_address_bar: cellsForAFinger,
  cells_on_its_side: cellsForAFinger,
  cells_on_its_side_with_address_bar: cellsForAFinger,

  // A finger that slides moves Expert's board and opens nothing; two fingers zoom it by whole
  // steps between the whole board and large cells; after both, a tap and a long press act on
  // the cells under the finger.
  async pan_and_pinch({ page }) {
    await freshBoard(page);
    await page.keyboard.press('3');
    await waitTitle(page, EXPERT);
    const start = await waitFor('Expert\'s cells', async () => {
      const cell = await shownCell(page);
      return cell.layout.viewWidth === 600 && cell.screenPixels > 0 ? cell : null;
    });
    const { area } = start;
    const middle = [area.left + area.width / 2, area.top + area.height / 2];
    await gesture(page, slide(middle, [middle[0] - 250, middle[1] - 120]).map((point) => [point]));
    const panned = await waitFor('the board to move', async () => {
      const cell = await shownCell(page);
      return cell.layout.panX < start.layout.panX && cell.layout.panY < start.layout.panY ? cell : null;
    });
    check(panned.screenPixels === start.screenPixels, `a slide changed the cells to ${panned.css} CSS pixels`);
    check(await openPixels(page) === 0, 'a slide opened a cell');
    await waitTitle(page, EXPERT);
    const apart = (spread) => [[middle[0] - spread, middle[1]], [middle[0] + spread, middle[1]]];
    const pinch = (from, to) => gesture(page, [0, 1, 2, 3, 4, 5, 6].map((i) => apart(from + (to - from) * i / 6)));
    await pinch(40, 120);
    const larger = await waitFor('larger cells', async () => {
      const cell = await shownCell(page);
      return cell.screenPixels > start.screenPixels ? cell : null;
    });
    await pinch(150, 10);
    const smaller = await waitFor('smaller cells', async () => {
      const cell = await shownCell(page);
      return cell.screenPixels > 0 && cell.screenPixels < start.screenPixels ? cell : null;
    });
    for (const cell of [larger, smaller]) {
      check(cell.crisp, `a pinch made cells of ${cell.screenPixels} screen pixels`);
    }
    check(await openPixels(page) === 0, 'a pinch opened a cell');
    await pinch(40, 70);
    await gesture(page, slide(middle, [middle[0] + 60, middle[1] + 40]).map((point) => [point]));
    const target = await cellOnScreen(page, 7, 5);
    check(same(await screenPixel(page, target), GREY), 'the cell to tap is not closed');
    await quickTap(page, target);
    await waitFor('the cell under the finger to open', async () =>
      same(await screenPixel(page, target), OPEN_FILL));
    // A closed cell wholly on the screen (a cell partly off it or under the header fails the
    // closed cell's pixel test).
    const flagged = await waitFor('a closed cell in view', async () => {
      const screen = await shot(page);
      for (let row = 0; row < 16; row++) {
        for (let column = 0; column < 30; column++) {
          if (cellIsClosed(screen, column, row)) return [column, row];
        }
      }
      return null;
    });
    const hold = await cellOnScreen(page, ...flagged);
    await gesture(page, [[[hold.x, hold.y]]], 700);
    await waitShot(page, 'a flag on the cell held', (s) => cellHasFlag(s, ...flagged) && minesLeft(s) === '098');
  },

  // A desktop browser with a mouse keeps the game's own picture, however narrow its window.
  async narrow_window_with_a_mouse({ page }) {
    await freshBoard(page);
    check(await page.evaluate(() => window.tessarkTouchLayout === null), 'a mouse got the touch view');
    check(await page.$eval('#canvas', (c) => c.width === 180), 'the canvas does not hold the game\'s own pixels');
  },

  async settings_reload({ page }) {
    await freshBoard(page);
    await page.keyboard.press('3');
    await page.keyboard.press('n');
    const expert = 'Tessark - Expert 30x16/99' + KEY_HELP.replace('no-guess: on', 'no-guess: off');
    await waitTitle(page, expert);
    const stored = await waitFor('the settings in the browser storage', async () => {
      const text = await storedSettings(page);
      return text && text.includes('difficulty 2\n') && text.includes('no_guess 0\n') ? text : null;
    });
    check(stored.split('\n').length === 12, `stored settings:\n${stored}`);
    await page.reload();
    await waitTitle(page, expert);
    await waitShot(page, 'a closed Expert board after the reload', (s) =>
      s.width === 600 && s.height === 420 && cellIsClosed(s, 29, 15) && minesLeft(s) === '099');
  },

  // A game played to its end is kept in the browser's storage, the view shows the records, and
  // a game left open when the page goes away counts as played and not won at the next start.
  async records({ page, log, url }) {
    await freshBoard(page);
    await click(page, cellCentre(4, 4));
    await playToTheEnd(page);
    await waitFor('the ended game in the browser storage', async () =>
      /^(won|lost) /m.test(await storedRecords(page)));
    await page.keyboard.press('r');
    await click(page, cellCentre(4, 4));
    await waitFor('the start of the second game in the browser storage', async () =>
      ((await storedRecords(page)).match(/^start /gm) || []).length === 2);
    await page.keyboard.press('t');
    await waitShot(page, 'the records view', recordsViewOpen);
    await page.keyboard.press('t');
    await waitShot(page, 'the records view to close', (s) => !recordsViewOpen(s));
    // The records go to the console, and the game plays on: a page has nothing to quit to.
    await page.goto(url + '?arg=--records');
    await waitTitle(page, BEGINNER);
    // The second game comes back paused: the first key only uncovers it.
    await waitShot(page, 'the kept game, paused', (shot) => pausedCover(shot, 9, 9));
    await page.keyboard.press('r');
    await waitShot(page, 'the kept game', (shot) => cellIsOpen(shot, 4, 4));
    await page.keyboard.press('3');
    await waitTitle(page, EXPERT);
    check(await page.evaluate(() => window.tessarkExitStatus === undefined), 'the game ended');
    const title = log.indexOf('Beginner 9x9/10, no-guess on');
    const statistics = /^ {2}played 2, won [01] \([0-9]+ %\), streak 0, longest streak [01]$/;
    check(title >= 0 && statistics.test(log[title + 1]), `--records printed:\n${log.join('\n')}`);
  },

  // Two tabs: what one saves survives a later save in the other, which stores only what it
  // changed itself; of two best times the better stays.
  async two_tabs({ page: first, open, server }) {
    const { page: second } = await open(server.url);
    await freshBoard(first);
    await freshBoard(second);
    // The first tab: no-guess off, and a best time on Custom 5x5, where shrinking leaves 16
    // mines, the most it holds. The first click in the middle always wins: all the mines go
    // round the edge, outside the 3x3 square that the first click keeps free.
    await first.bringToFront();
    await first.keyboard.press('n');
    await first.keyboard.press('4');
    await first.keyboard.down('Control');
    for (let i = 0; i < 15; i++) {
      await first.keyboard.press('ArrowLeft');
      await first.keyboard.press('ArrowUp');
    }
    await first.keyboard.up('Control');
    const custom = 'Tessark - Custom 5x5/16' + KEY_HELP.replace('no-guess: on', 'no-guess: off');
    const customHelp = '  [Ctrl+arrows size, +/- mines]';
    await waitTitle(first, custom + customHelp);
    await click(first, [40 + 2 * CELL + 10, HEADER + 2 * CELL + 10]);
    await waitTitle(first, custom + '  Best: 1s' + customHelp);
    // The second tab, opened before all that, switches the sound off; then the first goes
    // back to Beginner.
    await second.bringToFront();
    await second.keyboard.press('s');
    await waitTitle(second, BEGINNER.replace('sound: on', 'sound: off'));
    await first.bringToFront();
    await first.keyboard.press('1');
    await waitTitle(first, BEGINNER.replace('no-guess: on', 'no-guess: off'));
    const { page: third } = await open(server.url);
    const both = BEGINNER.replace('no-guess: on', 'no-guess: off').replace('sound: on', 'sound: off');
    await waitTitle(third, both);
    await third.keyboard.press('4');
    await waitTitle(third, custom.replace('sound: on', 'sound: off') + '  Best: 1s' + customHelp);
  },

  // A tab that closes itself the moment the game has saved keeps the save.
  async closed_after_a_save({ open, server, browser }) {
    const { page: opener } = await open(server.url + 'manifest.webmanifest');
    await opener.evaluate((url) => {
      window.open(url);
    }, server.url);
    const target = await browser.waitForTarget((t) => t.url() === server.url);
    const page = await target.page();
    await freshBoard(page);
    // The title changes in the same task as the save, which the observer ends at once.
    await page.evaluate((title) => new MutationObserver(() => {
      if (document.title === title) {
        window.close();
      }
    }).observe(document.querySelector('title'), { childList: true, characterData: true, subtree: true }),
    EXPERT.replace(/\s+/g, ' '));
    // The tab may be gone before the key is released.
    await page.keyboard.press('3').catch(() => {});
    await waitFor('the tab to close itself', () => page.isClosed());
    const { page: next } = await open(server.url);
    await waitTitle(next, EXPERT);
  },

  // The origin's "/libsdl" database: the game's file from earlier versions comes over once,
  // and nothing there changes, least of all another page's file.
  async origin_database({ open, server }) {
    const { page: other } = await open(server.url + 'manifest.webmanifest');
    await other.evaluate(fillOriginDatabase, {
      [SETTINGS_FILE]: 'difficulty 2\nbest2 75\n',
      '/libsdl/another-page/notes.txt': 'kept\n',
    });
    const before = await other.evaluate(readOriginDatabase);
    const { page } = await open(server.url);
    await waitTitle(page, EXPERT + '  Best: 75s');
    await page.keyboard.press('1');
    await waitTitle(page, BEGINNER);
    await page.reload();
    await waitTitle(page, BEGINNER);
    const after = await page.evaluate(readOriginDatabase);
    check(JSON.stringify(after) === JSON.stringify(before), `the origin database now holds ${after}`);
  },

  // The address is not a command line: --log and its file are ignored with a warning, so the
  // game still logs to the console and the settings stay; --scale passes.
  async link_arguments({ page, log, server }) {
    await freshBoard(page);
    await page.keyboard.press('3');
    await waitTitle(page, EXPERT);
    const seen = log.length;
    await page.goto(`${server.url}?arg=--log&arg=${SETTINGS_FILE}&arg=--scale&arg=2`);
    await waitTitle(page, EXPERT);
    await waitFor('the window at scale 2', () =>
      page.$eval('#canvas', (c) => c.width === 1200 && c.height === 840));
    const lines = log.slice(seen);
    for (const word of ['--log', SETTINGS_FILE]) {
      check(lines.includes('Tessark: ignored in the address: ' + word), `${word} was not ignored`);
    }
    check(lines.some((line) => line.includes('Resizing map to 600/420')),
      `the game's log left the console:\n${lines.join('\n')}`);
    await page.goto(server.url);
    await waitTitle(page, EXPERT);
    await waitShot(page, 'a closed Expert board', (s) =>
      s.width === 600 && cellIsClosed(s, 29, 15) && minesLeft(s) === '099');
  },

  // After one visit the game starts and plays without the site. The first visit keeps the
  // files only once the game has drawn, so that keeping them does not slow its start.
  async offline({ page, server }) {
    await freshBoard(page);
    await serviceWorkerActive(page);
    const registered = await page.evaluate(() => window.tessarkWorkerRegistered);
    check(registered.length > 0 && registered.every((drawn) => drawn),
      `the worker registered before the first frame: ${registered}`);
    server.stop();
    await page.reload();
    await checkFreshBeginner(page);
    await clickOpens(page);
  },

  // Chromium's own check that the page installs as an app; and the favicon is there.
  async installable({ page }) {
    await freshBoard(page);
    await serviceWorkerActive(page);
    const session = await page.createCDPSession();
    let errors = [];
    await waitFor('no installability errors', async () => {
      ({ installabilityErrors: errors } = await session.send('Page.getInstallabilityErrors'));
      return errors.length === 0;
    }).catch(() => check(false, `installability errors: ${JSON.stringify(errors)}`));
    check(await page.evaluate(async () => (await fetch('favicon.ico')).ok), 'no favicon.ico');
  },

  // A new build is what the next load gets, whole, and its files replace the kept ones.
  async new_build({ folder, open }) {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'tessark-build-'));
    fs.cpSync(folder, copy, { recursive: true });
    const server = await serve(copy);
    try {
      const { page } = await open(server.url);
      await freshBoard(page);
      await serviceWorkerActive(page);
      // The build again, with a changed program.
      fs.appendFileSync(path.join(copy, 'tessark.js'), '\nwindow.tessarkBuildMark = "rebuilt";\n');
      childProcess.execFileSync('cmake', [`-DWEB=${WEB}`, `-DPAGE=${copy}`, '-P',
        path.join(WEB, 'stamp-page.cmake')]);
      const version = /const VERSION = '(\w+)'/.exec(fs.readFileSync(path.join(copy, 'sw.js'), 'utf8'))[1];
      const build = /tessark\.js\?v=(\w+)/.exec(fs.readFileSync(path.join(copy, 'index.html'), 'utf8'))[1];
      await page.reload();
      await checkFreshBeginner(page);
      const loaded = await page.evaluate(() => performance.getEntriesByType('resource')
        .map((entry) => entry.name).filter((name) => /tessark\.(js|wasm)/.test(name)));
      check(loaded.length === 2 && loaded.every((name) => name.endsWith('?v=' + build)),
        `the page loaded ${loaded}, not build ${build}`);
      check(await page.evaluate(() => window.tessarkBuildMark === 'rebuilt'), 'the old program ran');
      await waitFor('only the new files kept', async () => {
        const sets = await keptSets(page);
        return sets.length === 1 && sets[0].endsWith(' ' + version);
      });
      // And they are what a visit without the site gets.
      server.stop();
      await page.reload();
      await checkFreshBeginner(page);
      check(await page.evaluate(() => window.tessarkBuildMark === 'rebuilt'), 'the old program ran offline');
    } finally {
      server.close();
      fs.rmSync(copy, { recursive: true, force: true });
    }
  },

  // A host that uploads a new build file by file, in name order: a visit while sw.js is new
  // and tessark.js still old keeps nothing of the new build and plays on; the visit after the
  // whole upload takes it.
  async partial_upload({ folder, open }) {
    const site = fs.mkdtempSync(path.join(os.tmpdir(), 'tessark-site-'));
    const next = fs.mkdtempSync(path.join(os.tmpdir(), 'tessark-next-'));
    fs.cpSync(folder, site, { recursive: true });
    fs.cpSync(folder, next, { recursive: true });
    const server = await serve(site);
    try {
      const { page } = await open(server.url);
      await freshBoard(page);
      await serviceWorkerActive(page);
      const [before] = await keptSets(page);
      fs.appendFileSync(path.join(next, 'tessark.js'), '\nwindow.tessarkBuildMark = "rebuilt";\n');
      childProcess.execFileSync('cmake', [`-DWEB=${WEB}`, `-DPAGE=${next}`, '-P',
        path.join(WEB, 'stamp-page.cmake')]);
      const version = /const VERSION = '(\w+)'/.exec(fs.readFileSync(path.join(next, 'sw.js'), 'utf8'))[1];
      const upload = (names) => names.forEach((name) =>
        fs.copyFileSync(path.join(next, name), path.join(site, name)));
      const names = fs.readdirSync(next).sort();
      upload(names.filter((name) => name <= 'sw.js'));
      await page.reload();
      await checkFreshBeginner(page);
      check(await installOutcome(page) === 'redundant', 'the new worker installed a half-uploaded build');
      const sets = await keptSets(page);
      check(sets.length === 1 && sets[0] === before, `kept sets during the upload: ${sets}`);
      upload(names.filter((name) => name > 'sw.js'));
      await page.reload();
      await waitFor('only the new build kept', async () => {
        const kept = await keptSets(page);
        return kept.length === 1 && kept[0].endsWith(' ' + version);
      });
      await page.reload();
      await checkFreshBeginner(page);
      check(await page.evaluate(() => window.tessarkBuildMark === 'rebuilt'), 'the old program ran');
    } finally {
      server.close();
      fs.rmSync(site, { recursive: true, force: true });
      fs.rmSync(next, { recursive: true, force: true });
    }
  },

  async tour({ page, log }) {
    const verdict = await waitFor('the tour verdict', () =>
      log.find((line) => /Test mode: /.test(line)));
    const steps = log.map((line) => /Test tour step (\d), difficulty (\d)/.exec(line))
      .filter(Boolean).map((match) => match[1] + match[2]);
    check(verdict.endsWith('Test mode: passed'), `verdict ${JSON.stringify(verdict)}; log:\n${log.join('\n')}`);
    check(steps.join(' ') === '10 20 30 40 50 61 72 83 90', `tour steps ${steps.join(' ')}`);
    // The page plays on after its tour, still storing nothing.
    await page.keyboard.press('3');
    await waitTitle(page, EXPERT);
    check(await page.evaluate(() => window.tessarkExitStatus === undefined), 'the game ended');
    check((await storedSettings(page)) === null, 'the tour stored settings');
  },

  first_paint: firstPaintHolds,
  first_paint_on_a_phone: firstPaintHolds,

  // Every board and option by a finger on its control, upright and on its side.
  async phone_choices({ page }) {
    await choicesByTouch(page);
  },
  async landscape_choices({ page }) {
    await choicesByTouch(page);
  },

  // A new game and the records view by their controls.
  async new_game_and_records_by_touch({ page }) {
    await startedGameByTap(page);
    await tapControl(page, 'new 0');
    await freshBoard(page);
    await tapControl(page, 'records 0');
    await waitShot(page, 'the records view', recordsViewOpen);
    await waitFor('the records control pressed', async () => (await pressedControls(page)).includes('records 0'));
    await page.keyboard.press('t');
    await waitShot(page, 'the records view to close', (shot) => !recordsViewOpen(shot));
    await waitFor('the records control released', async () => !(await pressedControls(page)).includes('records 0'));
  },

  // No key ends a page's game: Escape and Q leave it running, clock and all.
  async keys_never_end({ page }) {
    const started = await startedGame(page);
    for (const key of ['Escape', 'q', 'Q']) await page.keyboard.press(key);
    const later = await waitShot(page, 'the clock to go on', (shot) =>
      cellIsOpen(shot, 4, 4) && Number(seconds(shot)) >= Number(seconds(started)) + 2);
    check(minesLeft(later) === '010', `mines left ${minesLeft(later)}`);
    check(await page.evaluate(() => window.tessarkExitStatus === undefined), 'the game ended');
    await waitTitle(page, BEGINNER);
  },

  // A phone hears of taps, the long press and the controls, never of keys or right clicks;
  // a desktop of its keys and clicks.
  async help_on_a_phone({ page }) {
    await freshBoard(page);
    const help = await shownHelp(page);
    check(/\btap\b/i.test(help) && /hold a finger/i.test(help) && /slide/i.test(help) && /pinch/i.test(help),
      `the phone's help: ${help}`);
    check(!/key|right.?click|\bF2\b|arrow|Ctrl/i.test(help), `the phone's help names keys: ${help}`);
  },
  async help_on_a_desktop({ page }) {
    await freshBoard(page);
    const help = await shownHelp(page);
    check(/right-click/.test(help) && /\bF2\b/.test(help), `the desktop's help: ${help}`);
  },
};

// How a case starts where it differs from a fresh page of the game: the address's query, a
// browser without WebGL, a script run in the page before its own, the viewport (a phone's
// instead of a desktop window), or no page opened for it.
const SETUP = {
  phone: { viewport: PHONE },
  cells_upright: { viewport: PHONE },
  cells_upright_with_address_bar: { viewport: { ...PHONE, height: PHONE.height - 50 } },
  cells_on_its_side: { viewport: LANDSCAPE },
  cells_on_its_side_with_address_bar: { viewport: { ...LANDSCAPE, height: LANDSCAPE.height - 50 } },
  pan_and_pinch: { viewport: PHONE },
  narrow_window_with_a_mouse: { viewport: { ...DESKTOP_WITHOUT_TOUCH, width: 390, height: 844 } },
  offline: { before: watchWorkerRegistration },
  first_paint: { before: watchFirstPlace },
  first_paint_on_a_phone: { before: watchFirstPlace, viewport: PHONE },
  phone_choices: { viewport: PHONE },
  landscape_choices: { viewport: LANDSCAPE },
  new_game_and_records_by_touch: { viewport: PHONE },
  help_on_a_phone: { viewport: PHONE },
  help_on_a_desktop: { viewport: DESKTOP_WITHOUT_TOUCH },
  tour: { query: '?arg=--testmode&arg=--demo-speed&arg=100' },
  without_webgl: { webgl: false },
  closed_after_a_save: { blank: true },
  origin_database: { blank: true },
  new_build: { blank: true },
  partial_upload: { blank: true },
};
for (const [name, failure] of Object.entries(STORAGE_FAILURES)) {
  CASES[name] = (game) => playsWithoutStorage(game, name);
  SETUP[name] = { before: failure };
}

async function main(argv) {
  if (argv.length === 1 && argv[0] === '--list') {
    console.log(Object.keys(CASES).join('\n'));
    return 0;
  }
  const [folder, name] = argv;
  if (!folder || !CASES[name]) {
    console.error(`usage: node cases.js PAGE_FOLDER {${Object.keys(CASES).join('|')}}`);
    return 2;
  }
  const setup = SETUP[name] || {};
  const server = await serve(path.resolve(folder));
  const chromium = await launch({ webgl: setup.webgl !== false });
  const pages = [];
  const open = async (url, before, viewport = setup.viewport) => {
    const game = await openPage(chromium.browser, url, before, viewport);
    pages.push(game);
    return game;
  };
  try {
    const context = { folder: path.resolve(folder), url: server.url, server, open, browser: chromium.browser };
    if (!setup.blank) {
      Object.assign(context, await open(server.url + (setup.query || ''), setup.before));
    }
    await CASES[name](context);
    console.log(`passed ${name}`);
    return 0;
  } catch (error) {
    if (error instanceof Failure) {
      const consoles = pages.map((game) => game.log.join('\n')).join('\n--- the next page:\n');
      console.error(`FAILED ${name}: ${error.message}\nbrowser console:\n${consoles}`);
      return 1;
    }
    throw error;
  } finally {
    await chromium.close();
    server.close();
  }
}

main(process.argv.slice(2)).then((status) => { process.exitCode = status; }, (error) => {
  console.error(error);
  process.exitCode = 1;
});
