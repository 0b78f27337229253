'use strict';
// Browser cases: the page of the web build in Debian's chromium, played with the mouse, the
// keyboard and touch, checked by the page title and by the pixels of a screenshot.
//
// Usage: node cases.js PAGE_FOLDER CASE   (CASE is one of the names in CASES below)
//        node cases.js --list             (the names, one a line, for CTest)

const path = require('path');
const { Failure, check, serve, launch, openPage, pagePoint, shot, waitFor, waitShot } = require('./harness');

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
const SETTINGS_FILE = '/libsdl/olvendor/tessark/settings.ini';
const RECORDS_FILE = '/libsdl/olvendor/tessark/records.txt';
const BEVEL_DARK = [112, 112, 112];
const REVEALED_MINE = [255, 68, 68];
const SAVED_GAME_FILE = '/libsdl/olvendor/tessark/game.sav';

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
const seconds = (shot) => readCounter(shot, shot.width - 72, 11);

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
  await waitFor(`the title ${JSON.stringify(title)}`, () =>
    page.evaluate((expected) => document.title === expected.replace(/\s+/g, ' ') &&
      document.getElementById('title').textContent === expected, title));
}

const freshBoard = (page) => waitShot(page, 'the fresh Beginner board', (shot) =>
  shot.width === 180 && shot.height === 280 && minesLeft(shot) === '010' &&
  closedCells(shot, 9, 9) === 81);

async function click(page, [x, y], button = 'left') {
  const point = await pagePoint(page, x, y);
  await page.mouse.click(point.x, point.y, { button });
}

async function tap(page, [x, y]) {
  const point = await pagePoint(page, x, y);
  await page.touchscreen.tap(point.x, point.y);
}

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

// What the browser keeps of one of the game's files, read from its IndexedDB store.
function storedFile(page, file) {
  return page.evaluate((file) => new Promise((resolve) => {
    const request = indexedDB.open('/libsdl');
    request.onerror = () => resolve(null);
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        resolve(null);
        return;
      }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
      get.onsuccess = () => resolve(get.result && get.result.contents
        ? new TextDecoder().decode(get.result.contents) : null);
      get.onerror = () => resolve(null);
    };
  }), file);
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

// The exit status the page reports once the program has ended.
async function exitStatus(page) {
  const { status } = await waitFor('the exit status', () => page.evaluate(() =>
    window.tessarkExitStatus === undefined ? null : { status: window.tessarkExitStatus }));
  return status;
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
async function playToTheEnd(page) {
  for (let moves = 0; moves < 81; moves++) {
    const board = await shot(page);
    const cell = [...Array(81).keys()].find((c) => cellIsClosed(board, c % 9, Math.floor(c / 9)));
    if (cell === undefined || mineShows(board)) return;
    const target = [cell % 9, Math.floor(cell / 9)];
    await click(page, cellCentre(...target));
    await waitShot(page, 'the clicked cell to change', (s) => !cellIsClosed(s, ...target));
  }
}

const CASES = {
  async startup({ page }) {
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

  // A phone: three screen pixels to the CSS pixel. Beginner fits six times over and is shown
  // at six screen pixels per game pixel; Expert does not fit at its own size and shrinks to
  // the screen's width, where a tap still lands on the cell under the finger.
  async phone({ page }) {
    await page.setViewport({ width: 390, height: 760, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await freshBoard(page);
    const cssWidth = () => page.$eval('#canvas', (c) => c.getBoundingClientRect().width);
    await waitFor('Beginner at six screen pixels per game pixel', async () => (await cssWidth()) === 360);
    await page.keyboard.press('3');
    // Beginner's 360 CSS pixels would pass the size test too: wait for Expert's canvas first.
    await waitFor('Expert shrunk to the screen', async () => {
      const expert = await page.$eval('#canvas', (c) => c.width === 600);
      const width = await cssWidth();
      return expert && width > 300 && width <= 390 - 16;
    });
    await tap(page, cellCentre(20, 10));
    await waitShot(page, 'the tapped Expert cell to open', (s) =>
      s.width === 600 && same(s.pixel(...cellCentre(20, 10)), OPEN_FILL));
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
    await page.goto(url + '?arg=--records');
    const status = await exitStatus(page);
    check(status === 0, `--records ended with status ${status}`);
    const title = log.indexOf('Beginner 9x9/10, no-guess on');
    const statistics = /^ {2}played 2, won [01] \([0-9]+ %\), streak 0, longest streak [01]$/;
    check(title >= 0 && statistics.test(log[title + 1]), `--records printed:\n${log.join('\n')}`);
  },

  async tour({ page, log }) {
    const verdict = await waitFor('the tour verdict', () =>
      log.find((line) => /Test mode: /.test(line)));
    const steps = log.map((line) => /Test tour step (\d), difficulty (\d)/.exec(line))
      .filter(Boolean).map((match) => match[1] + match[2]);
    check(verdict.endsWith('Test mode: passed'), `verdict ${JSON.stringify(verdict)}; log:\n${log.join('\n')}`);
    check(steps.join(' ') === '10 20 30 40 50 61 72 83 90', `tour steps ${steps.join(' ')}`);
    const status = await exitStatus(page);
    check(status === 0, `exit status ${status}`);
    check((await storedSettings(page)) === null, 'the tour stored settings');
  },
};

const QUERIES = { tour: '?arg=--testmode&arg=--demo-speed&arg=100' };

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
  const server = await serve(path.resolve(folder));
  const chromium = await launch();
  try {
    const game = await openPage(chromium.browser, server.url + (QUERIES[name] || ''));
    try {
      await CASES[name]({ ...game, url: server.url });
    } catch (error) {
      if (error instanceof Failure) {
        console.error(`FAILED ${name}: ${error.message}\nbrowser console:\n${game.log.join('\n')}`);
        return 1;
      }
      throw error;
    }
    console.log(`passed ${name}`);
    return 0;
  } finally {
    await chromium.close();
    server.close();
  }
}

main(process.argv.slice(2)).then((status) => { process.exitCode = status; }, (error) => {
  console.error(error);
  process.exitCode = 1;
});
