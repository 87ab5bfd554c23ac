// The README's pictures of the page, in Chromium: a game in progress on a
// desktop screen, the canvas at scale 2; with --phone, a game played by taps
// on a phone held upright (390 x 844 at three device pixels to one), the
// on-screen keys under the screen, down to the page's buttons.
// The page in French, or in the language of PAGE_LANG (en, nl).
// Usage: [PAGE_LANG=en] node screenshot.js URL OUT.png [--phone]
'use strict';
const puppeteer = require('puppeteer-core');
const [url, out, mode] = process.argv.slice(2);
const language = process.env.PAGE_LANG || 'fr';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function desktop(page) {
  await page.setViewport({ width: 1320, height: 1130 });
  await page.goto(url + '?clock=14:30:00&lang=' + language, { waitUntil: 'load' });
  await page.waitForFunction(() => Module.orvande.firstWait > 0);
  await page.focus('#screen');
  const keys = async (...names) => {
    for (const k of names) {
      await page.keyboard.press(k);
      await sleep(300);
    }
  };
  await sleep(1500);
  await keys('Enter');                  // the title
  await sleep(500);
  await keys('F9', 'Enter');            // the computer's thinking shown; the game
  await sleep(4000);
  await keys('1', '9', 'Enter', '2', '3', 'Enter');
  await sleep(8000);
  await page.screenshot({ path: out });
}

async function phone(page) {
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                           hasTouch: true });
  await page.goto(url + '?clock=14:30:00&lang=' + language, { waitUntil: 'load' });
  await page.waitForFunction(() => Module.orvande.firstWait > 0);
  const tap = async (x, y) => {
    const [cx, cy] = await page.evaluate((x, y) => {
      const c = document.getElementById('screen'), r = c.getBoundingClientRect();
      return [r.left + (x + 0.5) * r.width / c.width, r.top + (y + 0.5) * r.height / c.height];
    }, x, y);
    await page.touchscreen.tap(cx, cy);
    await sleep(400);
  };
  await sleep(1500);
  await tap(320, 240);                  // the title
  await sleep(500);
  await tap(490, 372);                  // "ENTREE OU ESPACE"
  await sleep(4000);
  await tap(66, 266);                   // the man shown 20
  await tap(22, 225);                   // to 25
  await sleep(8000);
  const bottom = await page.evaluate(() => document.getElementById('bar').getBoundingClientRect().bottom);
  await page.screenshot({ path: out, clip: { x: 0, y: 0, width: 390, height: Math.ceil(bottom) + 4 } });
}

(async () => {
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';
  const browser = await puppeteer.launch({ executablePath, headless: true, args });
  const page = await browser.newPage();
  await (mode === '--phone' ? phone(page) : desktop(page));
  await browser.close();
})().catch((e) => { console.error(e); process.exit(1); });
