// Drives the page in the system's Chromium, headless, through the DevTools
// protocol: the title, a key, a game at level 0 where the person plays 31-26
// with two clicks and the computer replies, F8 to save, a reload, F7 to load,
// the review's button and Esc, a click while the computer thinks, the
// benchmark.
// Writes the canvas's pictures as PNG files into the folder given, and the
// figures measured on the way as figures.json; the shell script compares
// the pictures. Usage: node drive.js URL OUT_FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, out] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const figures = {};
const log = (text) => console.log('web_page: ' + text);

function chromium() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH');
}

async function main() {
  const args = ['--window-size=1100,900', '--disable-gpu'];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args });
  try {
    await run(browser);
  } finally {
    await browser.close();
  }
}

async function run(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 900 });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') errors.push(m.text());
  });
  page.on('requestfailed', (r) => errors.push('request failed: ' + r.url()));
  // Every request stays on the page's own server.
  const origin = new URL(url).origin;
  const foreign = [];
  page.on('request', (r) => {
    if (!r.url().startsWith(origin) && !r.url().startsWith('data:')) foreign.push(r.url());
  });

  const canvasPng = async () =>
    page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  // The canvas's picture once it stands still (three captures in a row
  // agree) while the program waits for an input (it neither thinks nor
  // delays).
  const waiting = async () => page.evaluate(() => Module.orvande.waitingForInput);
  async function settle(name) {
    let previous = null, still = 0;
    for (let i = 0; i < 100; i++) {
      await sleep(300);
      const now = await canvasPng(), idle = await waiting();
      still = now === previous && idle ? still + 1 : 0;
      if (still === 2) {
        fs.writeFileSync(path.join(out, name), Buffer.from(now.split(',')[1], 'base64'));
        return;
      }
      previous = now;
    }
    throw new Error('the canvas never stood still before ' + name);
  }
  const key = async (name) => { await page.keyboard.press(name); await sleep(200); };
  // A press on the canvas's pixel (x, y), held long enough to be seen.
  async function click(x, y) {
    const at = await page.evaluate((x, y) => {
      const c = document.getElementById('screen'), r = c.getBoundingClientRect();
      return [r.left + (x + 0.5) * r.width / c.width, r.top + (y + 0.5) * r.height / c.height];
    }, x, y);
    await page.mouse.move(at[0], at[1]);
    await sleep(100);
    await page.mouse.down();
    await sleep(250);
    await page.mouse.up();
    await sleep(300);
  }
  async function load(query) {
    await page.goto(url + query, { waitUntil: 'load' });
    await page.waitForFunction(() => Module.orvande && Module.orvande.firstWait > 0,
                               { timeout: 30000 });
    await page.focus('#screen');
  }

  const started = Date.now();
  await load('?clock=12:00:00');
  const times = await page.evaluate(() => [Module.orvande.firstFrame, Module.orvande.firstWait]);
  figures.firstFrameMs = Math.round(times[0]);
  figures.titleMs = Math.round(times[1]);
  const scale = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return [c.width, c.height, c.getBoundingClientRect().width, c.getBoundingClientRect().height];
  });
  figures.canvas = scale;
  await settle('title.png');

  // The tab while the title waits for a key: the share of its main thread busy.
  const busy = async () => (await page.metrics()).TaskDuration;
  const before = await busy();
  await sleep(3000);
  figures.idleCpuPercent = +(((await busy()) - before) / 3 * 100).toFixed(2);

  await key('Space');       // the title ends
  await settle('setup.png');
  await key('0');           // level 0
  await key('Enter');       // the game: the computer opens
  await settle('before.png');
  await click(66, 266);     // the man on 31 (shown 20)
  await click(22, 225);     // to 26 (shown 25)
  await settle('after.png');
  figures.yields = await page.evaluate(() => [Module.orvande.yields, Module.orvande.yieldMs]);

  // The person's turn waits for a key: the tab idles.
  const before2 = await busy();
  await sleep(3000);
  figures.turnIdleCpuPercent = +(((await busy()) - before2) / 3 * 100).toFixed(2);

  await key('F8');          // save as "essai"
  await page.keyboard.type('essai');
  await key('Enter');
  await settle('saved.png');
  const saved = await page.evaluate(() => FS.readdir('/orvande'));
  if (!saved.includes('essai.orv')) throw new Error('no essai.orv after F8: ' + saved.join(' '));
  // The save is in the browser's storage at once, not only when the page goes.
  const stored = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/orvande');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const keys = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => resolve(keys.result);
      keys.onerror = () => reject(keys.error);
    };
  }));
  if (!stored.includes('/orvande/essai.orv')) {
    throw new Error('essai.orv is not in IndexedDB after F8: ' + stored.join(' '));
  }
  const file = await page.evaluate(() => Array.from(FS.readFile('/orvande/essai.orv')));
  fs.writeFileSync(path.join(out, 'essai.orv'), Buffer.from(file));

  await load('?clock=12:00:00');
  const kept = await page.evaluate(() => FS.readdir('/orvande'));
  if (!kept.includes('essai.orv')) throw new Error('essai.orv gone after the reload: ' + kept);
  await settle('title2.png');
  await key('Space');
  await settle('setup2.png');
  await key('0');
  await key('Enter');
  await settle('game2.png');
  await key('F7');          // the list of saved games, essai the only one
  await settle('list.png');
  await key('Enter');
  await settle('loaded.png');
  // The bar's button opens the review as F11 does; Esc puts the game back.
  await page.click('#review');
  await settle('review.png');
  await key('Escape');
  await settle('reviewed.png');

  // F12 writes the screen into the folder; Upload adds a saved game and
  // refuses a file of another kind; Download gives one file, or all in a zip.
  await key('F12');
  await page.waitForFunction(() => FS.readdir('/orvande').includes('orvande-001.png'),
                             { timeout: 10000 });
  const uploads = path.join(out, 'uploads');
  fs.mkdirSync(uploads);
  fs.copyFileSync(path.join(out, 'essai.orv'), path.join(uploads, 'autre.orv'));
  fs.writeFileSync(path.join(uploads, 'notes.txt'), 'pas une partie\n');
  const picker = await page.$('#picker');
  await picker.uploadFile(path.join(uploads, 'autre.orv'), path.join(uploads, 'notes.txt'));
  await page.waitForFunction(() => /ajouté/.test(document.getElementById('status').textContent),
                             { timeout: 10000 });
  figures.uploadStatus = await page.evaluate(() => document.getElementById('status').textContent);
  const downloads = path.join(out, 'downloads');
  fs.mkdirSync(downloads);
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  async function download(choice, name) {
    await page.select('#files', choice);
    await page.click('#download');
    for (let i = 0; i < 100 && !fs.existsSync(path.join(downloads, name)); i++) await sleep(100);
    if (!fs.existsSync(path.join(downloads, name))) throw new Error('no download of ' + name);
  }
  await download('essai.orv', 'essai.orv');
  await download('\u0000all', 'orvande.zip');

  // A click while the computer thinks is not the person's next move: the
  // turn starts with the input flushed, clicks included. On the real pace
  // level 0 thinks for seconds after 31-26; the man on 32 is clicked then.
  await load('?clock=12:00:00&pace=real');
  await key('Space');
  await key('0');
  await key('t');           // the person starts
  await key('Enter');
  await settle('first.png');
  await click(66, 266);     // 31 (shown as 31 when the person starts: the same squares)
  await click(22, 225);     // to 26
  await click(154, 266);    // 32, while the computer thinks
  if (await waiting()) throw new Error('the computer answered before the click was made');
  await settle('flushed.png');
  figures.entryLine = await page.evaluate(() => {
    // The entry line under the board (y = 461 on this screen), right of its
    // first "?": nothing may be echoed there.
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(16, 461, 200, 8).data;
    let lit = 0;
    for (let i = 0; i < d.length; i += 4) lit += d[i] + d[i + 1] + d[i + 2] > 0 ? 1 : 0;
    return lit;
  });
  if (figures.entryLine !== 0) {
    throw new Error('a click made while the computer thought was taken: ' + figures.entryLine +
                    ' pixels lit on the entry line');
  }

  // The engine's benchmark in the page.
  await page.goto(url + '?bench', { waitUntil: 'load' });
  await page.waitForFunction(() => /signature \d+/.test(document.getElementById('output').textContent),
                             { timeout: 120000, polling: 500 });
  const bench = await page.evaluate(() => document.getElementById('output').textContent);
  figures.benchSignature = +bench.match(/signature (\d+)/)[1];
  figures.benchTotal = bench.match(/^total.*$/m)[0];

  figures.seconds = (Date.now() - started) / 1000;
  figures.foreignRequests = foreign;
  figures.errors = errors.filter((e) => !/favicon/.test(e));
  fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 1));
}

main().catch((e) => { console.error('web_page: ' + (e.stack || e)); process.exit(1); });
