// The README's picture of the page: a game in progress in Chromium, the
// canvas at scale 2. Usage: node screenshot.js URL OUT.png
'use strict';
const puppeteer = require('puppeteer-core');
const [url, out] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

(async () => {
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';
  const browser = await puppeteer.launch({ executablePath, headless: true, args });
  const page = await browser.newPage();
  await page.setViewport({ width: 1320, height: 1130 });
  await page.goto(url + '?clock=14:30:00', { waitUntil: 'load' });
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
  await browser.close();
})().catch((e) => { console.error(e); process.exit(1); });
