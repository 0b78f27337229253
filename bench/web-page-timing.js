'use strict';
// Load-to-first-frame time of the web page in headless chromium: from the start of the
// navigation to the first window title, which the page sees when the game first yields after
// drawing its first frame. Each load uses a fresh browser profile (nothing cached).
// Usage: node bench/web-first-frame.js PAGE_FOLDER [LOADS]   prints one time in ms per load

const path = require('path');
const { serve, launch, openPage, waitFor } = require('../tests/web/harness');

async function main(folder, loads) {
  const server = await serve(path.resolve(folder));
  try {
    for (let load = 0; load < loads; load++) {
      const chromium = await launch();
      try {
        const { page } = await openPage(chromium.browser, server.url);
        const millis = await waitFor('the first frame', () => page.evaluate(() => window.tessarkFirstFrameMs));
        console.log(millis.toFixed(0));
      } finally {
        await chromium.close();
      }
    }
  } finally {
    server.close();
  }
}

main(process.argv[2], Number(process.argv[3] || 5)).catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
