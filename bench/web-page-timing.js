'use strict';
// Timings of the web page in headless chromium, one line per load: the folder's number, then
//   first frame  from the start of the navigation to the first window title, which the page
//                sees when the game first yields after drawing its first frame
//   first M      from pressing M (music on) to the title saying so, the first time in the run:
//                the game decodes the music then
//   later M      the same for a later press (off, then on again), with the music decoded
// all in ms. Each load uses a fresh browser profile (nothing cached); with several page folders
// the loads take turns, so that the machine's load weighs on all of them alike.
// Usage: node bench/web-page-timing.js LOADS PAGE_FOLDER...

const path = require('path');
const { serve, launch, openPage, waitFor } = require('../tests/web/harness');

// Presses M and returns the ms until the title shows the music switch in the given state.
async function timeMusicKey(page, state) {
  const started = await page.evaluate(() => performance.now());
  await page.keyboard.press('m');
  const wanted = `M music: ${state}]`;
  await waitFor(`the music ${state}`, () => page.evaluate((text) => document.title.endsWith(text), wanted));
  const ended = await page.evaluate(() => performance.now());
  return ended - started;
}

// Chromium starts the site's renderer process (about a second on a busy 2-core machine) at
// random before or after the navigation that the page's clock starts from, which split the
// loads of every build into a fast and a slow group. So each load first opens an address of
// the site that is not there (nothing of the page is fetched, cached or stored), and the page
// then loads into the process already started: the figure is the page's own time.
async function timeLoad(browser, url) {
  const { page } = await openPage(browser, url + 'not-there');
  await page.goto(url);
  const firstFrame = await waitFor('the first frame', () => page.evaluate(() => window.tessarkFirstFrameMs));
  await page.focus('#canvas');
  const firstMusic = await timeMusicKey(page, 'on');
  await timeMusicKey(page, 'off');
  const laterMusic = await timeMusicKey(page, 'on');
  return [firstFrame, firstMusic, laterMusic].map((ms) => ms.toFixed(0));
}

async function main(loads, folders) {
  const servers = await Promise.all(folders.map((folder) => serve(path.resolve(folder))));
  try {
    for (let load = 0; load < loads; load++) {
      for (let i = 0; i < servers.length; i++) {
        const chromium = await launch();
        try {
          console.log([i, ...(await timeLoad(chromium.browser, servers[i].url))].join(' '));
        } finally {
          await chromium.close();
        }
      }
    }
  } finally {
    servers.forEach((server) => server.close());
  }
}

main(Number(process.argv[2]), process.argv.slice(3)).catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
