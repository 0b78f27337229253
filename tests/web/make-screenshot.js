'use strict';
// The README's picture of the page: an Intermediate game after its first click, with the
// status line and the help line under the board, as chromium shows it.
// Usage: node tests/web/make-screenshot.js PAGE_FOLDER OUTPUT.png

const fs = require('fs');
const path = require('path');
const { serve, launch, openPage, pagePoint, waitFor } = require('./harness');

async function main(folder, output) {
  const server = await serve(path.resolve(folder));
  const chromium = await launch();
  try {
    const { page } = await openPage(chromium.browser, server.url);
    await waitFor('the first frame', () => page.evaluate(() => window.tessarkFirstFrameMs));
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
    fs.writeFileSync(output, await page.screenshot({ type: 'png', clip: box }));
    console.log(`wrote ${output}`);
  } finally {
    await chromium.close();
    server.close();
  }
}

main(process.argv[2], process.argv[3]).catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
