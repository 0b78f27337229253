'use strict';
// The README's pictures of the page: an Intermediate game after its first click, with the
// status line, the controls and the help under the board, as chromium shows it; with "phone",
// an Expert game on a phone held upright, the whole screen, after a tap: the board at the size
// a finger hits, its top left in view.
// Usage: node tests/web/make-screenshot.js PAGE_FOLDER OUTPUT.png [phone]

const fs = require('fs');
const path = require('path');
const { PHONE, serve, launch, openPage, pagePoint, waitFor } = require('./harness');

async function desktopShot(page) {
  await page.keyboard.press('2');
  await waitFor('the Intermediate board', () => page.evaluate(() => document.title.includes('Intermediate')));
  const point = await pagePoint(page, 7 * 20 + 10, 56 + 8 * 20 + 10);
  await page.mouse.click(point.x, point.y);
  await new Promise((resolve) => setTimeout(resolve, 3500)); // a few seconds on the clock
  const box = await page.evaluate(() => {
    const canvas = document.getElementById('canvas').getBoundingClientRect();
    const help = document.getElementById('help').getBoundingClientRect();
    return { x: Math.min(canvas.left, help.left) - 8, y: canvas.top - 8,
      width: Math.max(canvas.width, help.width) + 16, height: help.bottom - canvas.top + 16 };
  });
  return page.screenshot({ type: 'png', clip: box });
}

async function phoneShot(page) {
  const expert = await page.$eval('button[data-command="board"][data-value="2"]', (button) => {
    const rect = button.getBoundingClientRect();
    return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
  });
  await page.touchscreen.tap(expert.x, expert.y);
  await waitFor('Expert in the touch view', () => page.evaluate(() =>
    window.tessarkTouchLayout && window.tessarkTouchLayout.viewWidth === 600));
  const point = await pagePoint(page, 4 * 20 + 10, 56 + 3 * 20 + 10);
  await page.touchscreen.tap(point.x, point.y);
  await new Promise((resolve) => setTimeout(resolve, 3500));
  // Half the phone's three screen pixels to one keeps the picture sharp and small.
  return page.screenshot({ type: 'png', clip: { x: 0, y: 0, width: PHONE.width, height: PHONE.height, scale: 0.5 } });
}

async function main(folder, output, kind) {
  const server = await serve(path.resolve(folder));
  const chromium = await launch();
  try {
    const { page } = await openPage(chromium.browser, server.url, null, kind === 'phone' ? PHONE : undefined);
    await waitFor('the first frame', () => page.evaluate(() => window.tessarkFirstFrameMs));
    fs.writeFileSync(output, await (kind === 'phone' ? phoneShot(page) : desktopShot(page)));
    console.log(`wrote ${output}`);
  } finally {
    await chromium.close();
    server.close();
  }
}

main(process.argv[2], process.argv[3], process.argv[4]).catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
