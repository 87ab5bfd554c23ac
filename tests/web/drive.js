// Drives the page in the system's Chromium, headless, through the DevTools
// protocol, served from a server of its own that it can stop:
// - a game at level 0: the title, a key, the person's 31-26 typed and
//   clicked in one go (keys and clicks in their order), the computer's
//   reply, F8, the page reloaded (the game in progress asked about and
//   appended to parties.pdn), F7, the review's button and Esc; uploads (a large file, a name already
//   there), a deletion, downloads; a click while the computer thinks; Tab
//   and F5 on the page's controls; the scale on two desktop screens; the
//   benchmark;
// - two pages of one browser saving in turn, then closed mid-game;
// - a storage whose writes fail;
// - a phone (390 x 844, touch): a game by taps, the on-screen keys F1, F6,
//   F8 with a typed name, F7 and a tap on the chooser's line;
// - the language: the browser's, ?lang=, the bar's choice remembered;
// - no IndexedDB, and pages that cannot start;
// - the page with its server stopped, from its service worker.
// Writes the canvas's pictures as PNG files into the folder given, and the
// figures measured on the way as figures.json; the shell script compares
// the pictures. Usage: node drive.js WEB_FOLDER OUT_FOLDER
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [web, out] = process.argv.slice(2).map((p) => path.resolve(p));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const figures = {};
const check = (ok, why) => { if (!ok) throw new Error(why); };

function chromium() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH');
}

// The page's folder over HTTP, as a static host serves it.
const Types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.wasm': 'application/wasm', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };
function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).slice(1);
    const file = path.join(dir, name || 'index.html');
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': Types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function main() {
  const server = await serve(web);
  const url = 'http://127.0.0.1:' + server.address().port + '/index.html';
  const args = ['--window-size=1100,900', '--disable-gpu'];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args });
  try {
    await run(browser, url, server);
  } finally {
    await browser.close();
    server.close();
    server.closeAllConnections();
  }
}

// What every page is watched for: errors (but on a page whose browser is
// expected to complain), requests elsewhere, the browser's questions
// (accepted, and counted by kind on the page).
// The browser's languages are French ones unless others are given.
const errors = [], foreign = [];
async function open(context, viewport, quiet = false, languages = ['fr-FR', 'fr']) {
  const page = await context.newPage();
  await page.setViewport(viewport || { width: 1100, height: 900 });
  await page.evaluateOnNewDocument((list) => {
    Object.defineProperty(navigator, 'languages', { get: () => list });
  }, languages);
  const dialogs = page.dialogs = {};
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (!quiet && (m.type() === 'error' || m.type() === 'warning')) errors.push(m.text());
  });
  page.on('request', (r) => {
    if (!/^(http:\/\/127\.0\.0\.1:|data:|file:)/.test(r.url())) foreign.push(r.url());
  });
  page.on('dialog', (d) => {
    dialogs[d.type()] = (dialogs[d.type()] || 0) + 1;
    d.accept();
  });
  return page;
}

// The helpers of one page.
function on(page, url) {
  const h = {};
  h.canvasPng = async () =>
    page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  h.waiting = async () => page.evaluate(() => Module.orvande.waitingForInput);
  // The canvas's picture once it stands still (three captures in a row
  // agree) while the program waits for an input (it neither thinks nor
  // delays); written as `name` when one is given.
  h.settle = async (name) => {
    let previous = null, still = 0;
    for (let i = 0; i < 100; i++) {
      await sleep(300);
      const now = await h.canvasPng(), idle = await h.waiting();
      still = now === previous && idle ? still + 1 : 0;
      if (still === 2) {
        if (name) fs.writeFileSync(path.join(out, name), Buffer.from(now.split(',')[1], 'base64'));
        return now;
      }
      previous = now;
    }
    throw new Error('the canvas never stood still before ' + (name || 'going on'));
  };
  h.key = async (name) => { await page.keyboard.press(name); await sleep(200); };
  // The page's coordinates of the canvas's pixel (x, y).
  h.at = async (x, y) => page.evaluate((x, y) => {
    const c = document.getElementById('screen'), r = c.getBoundingClientRect();
    return [r.left + (x + 0.5) * r.width / c.width, r.top + (y + 0.5) * r.height / c.height];
  }, x, y);
  // A press on the canvas's pixel (x, y), held long enough to be seen.
  h.click = async (x, y) => {
    const [cx, cy] = await h.at(x, y);
    await page.mouse.move(cx, cy);
    await sleep(100);
    await page.mouse.down();
    await sleep(250);
    await page.mouse.up();
    await sleep(300);
  };
  h.tap = async (x, y) => {
    const [cx, cy] = await h.at(x, y);
    await page.touchscreen.tap(cx, cy);
    await sleep(300);
  };
  // A tap on an on-screen key.
  h.pad = async (key) => {
    const box = await (await page.$(`#pad button[data-key="${key}"]`)).boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await sleep(300);
  };
  // A page in the background has its timers slowed down to one a second,
  // the title's falling pieces with them: the page loaded is in front.
  h.load = async (query) => {
    await page.bringToFront();
    await page.goto(url + query, { waitUntil: 'load' });
    await page.waitForFunction(() => Module.orvande && Module.orvande.firstWait > 0,
                               { timeout: 30000 });
    await page.focus('#screen');
  };
  // The game at level 0 from the title, once its pieces have fallen (they
  // draw on the random numbers of the computer's first move), up to the
  // person's first turn.
  h.start = async () => {
    await h.settle();
    await h.key('Space');
    await h.key('0');
    await h.key('Enter');
    await h.settle();
  };
  h.files = async () => page.evaluate(() => FS.readdir('/orvande'));
  h.stored = async () => page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/orvande');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const keys = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => { open.result.close(); resolve(keys.result); };
      keys.onerror = () => reject(keys.error);
    };
  }));
  h.save = async (name) => {
    await h.key('F8');
    await page.keyboard.type(name);
    await h.key('Enter');
  };
  // The question of the page's dialog answered with the button that says so.
  h.answer = async (label) => {
    await page.waitForSelector('#ask[open]', { timeout: 10000 });
    const question = await page.evaluate(() => document.getElementById('question').textContent);
    await page.evaluate((label) => {
      [...document.querySelectorAll('#answers button')].find((b) => b.textContent.startsWith(label))
        .click();
    }, label);
    return question;
  };
  h.status = async (pattern) => {
    await page.waitForFunction((p) => new RegExp(p).test(document.getElementById('status').textContent),
                               { timeout: 10000 }, pattern);
    return page.evaluate(() => document.getElementById('status').textContent);
  };
  return h;
}

// The parts in browser contexts of their own run side by side; the page
// with no network comes last, its server stopped.
async function run(browser, url, server) {
  const started = Date.now();
  const context = browser.defaultBrowserContext();
  figures.sectionSeconds = {};
  const timed = async (name, part) => {
    const begin = Date.now();
    await part();
    figures.sectionSeconds[name] = (Date.now() - begin) / 1000;
  };
  await Promise.all([timed('game', () => game(context, url)),
                     timed('twoTabs', () => twoTabs(browser, url)),
                     timed('failingStorage', () => failingStorage(browser, url)),
                     timed('phone', () => phone(browser, url)),
                     timed('noStorage', () => noStorage(browser, url)),
                     timed('languages', () => languages(browser, url))]);
  await timed('cannotStart', () => cannotStart(context, url));
  await timed('offline', () => offline(context, url, server));
  figures.seconds = (Date.now() - started) / 1000;
  figures.foreignRequests = foreign;
  figures.errors = errors.filter((e) => !/favicon/.test(e));
  fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 1));
}

// A game of the page as a person plays it with a keyboard and a mouse.
async function game(context, url) {
  const page = await open(context);
  const p = on(page, url);

  await p.load('?clock=12:00:00');
  const times = await page.evaluate(() => [Module.orvande.firstFrame, Module.orvande.firstWait]);
  figures.firstFrameMs = Math.round(times[0]);
  figures.titleMs = Math.round(times[1]);
  await p.settle('title.png');

  // The tab while the title waits for a key: the share of its main thread busy.
  const busy = async () => (await page.metrics()).TaskDuration;
  const before = await busy();
  await sleep(3000);
  figures.idleCpuPercent = +(((await busy()) - before) / 3 * 100).toFixed(2);

  await p.key('Space');       // the title ends
  await p.settle('setup.png');
  await p.key('0');           // level 0
  await p.key('Enter');       // the game: the computer opens
  await p.settle('before.png');
  // The origin typed (31 is shown 20), the landing clicked (26, shown 25),
  // all within one turn of the page: the program takes them in that order.
  const [x26, y26] = await p.at(22, 225);
  await page.evaluate((x, y) => {
    const c = document.getElementById('screen');
    for (const key of ['2', '0', 'Enter']) {
      c.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
    }
    for (const type of ['mousedown', 'mouseup']) {
      c.dispatchEvent(new MouseEvent(type, { clientX: x, clientY: y, button: 0, bubbles: true }));
    }
  }, x26, y26);
  await p.settle('typed.png');
  figures.yields = await page.evaluate(() => [Module.orvande.yields, Module.orvande.yieldMs]);

  // The person's turn waits for a key: the tab idles.
  const before2 = await busy();
  await sleep(3000);
  figures.turnIdleCpuPercent = +(((await busy()) - before2) / 3 * 100).toFixed(2);

  await p.save('essai');
  await p.settle('saved.png');
  const saved = await p.files();
  check(saved.includes('essai.orv'), 'no essai.orv after F8: ' + saved.join(' '));
  // The save is in the browser's storage at once, not only when the page goes.
  const stored = await p.stored();
  check(stored.includes('/orvande/essai.orv'),
        'essai.orv is not in IndexedDB after F8: ' + stored.join(' '));
  const file = await page.evaluate(() => Array.from(FS.readFile('/orvande/essai.orv')));
  fs.writeFileSync(path.join(out, 'essai.orv'), Buffer.from(file));

  // Leaving with the game in progress asks first; the game goes to
  // parties.pdn as the page goes.
  check(await page.evaluate(() => Module.orvande.inProgress), 'no game in progress after a move');
  await p.load('?clock=12:00:00');
  check(page.dialogs.beforeunload === 1,
        'leaving mid-game asked ' + (page.dialogs.beforeunload || 0) + ' times');
  const kept = await p.files();
  check(kept.includes('essai.orv') && kept.includes('parties.pdn'),
        'essai.orv or parties.pdn gone after the reload: ' + kept);
  await p.settle('title2.png');
  await p.key('Space');
  await p.settle('setup2.png');
  await p.key('0');
  await p.key('Enter');
  await p.settle('game2.png');
  await p.key('F7');          // the list of saved games: essai, parties
  await p.settle('list.png');
  await p.key('Enter');
  await p.settle('loaded.png');
  // The bar's button opens the review as F11 does; Esc puts the game back.
  await page.click('#review');
  await p.settle('review.png');
  await p.key('Escape');
  await p.settle('reviewed.png');

  // F12 writes the screen into the folder.
  await p.key('F12');
  await page.waitForFunction(() => FS.readdir('/orvande').includes('orvande-001.png'),
                             { timeout: 10000 });
  // Upload: a saved game, a file of another kind refused, a game list of
  // 500 KB, a name with accents; a name already there asked about and kept
  // beside it; a file deleted.
  const uploads = path.join(out, 'uploads');
  fs.mkdirSync(uploads);
  fs.copyFileSync(path.join(out, 'essai.orv'), path.join(uploads, 'autre.orv'));
  fs.writeFileSync(path.join(uploads, 'notes.txt'), 'pas une partie\n');
  const big = Buffer.alloc(500 * 1024, '[Event "?"]\n*\n\n');
  fs.writeFileSync(path.join(uploads, 'big.pdn'), big);
  fs.writeFileSync(path.join(uploads, 'été.pdn'), '[Event "été"]\n*\n');
  const picker = await page.$('#picker');
  await picker.uploadFile(...['autre.orv', 'notes.txt', 'big.pdn', 'été.pdn'].map((n) => path.join(uploads, n)));
  figures.uploadStatus = await p.status('ajouté');
  check(/^3 fichier\(s\) ajouté\(s\)/.test(figures.uploadStatus) &&
        /refusé\(s\) : notes\.txt/.test(figures.uploadStatus), 'the uploads: ' + figures.uploadStatus);
  await picker.uploadFile(path.join(uploads, 'autre.orv'));
  figures.duplicateQuestion = await p.answer('Garder les deux');
  check(/autre\.orv/.test(figures.duplicateQuestion), 'asked ' + figures.duplicateQuestion);
  await p.status('autre-2\\.orv');
  const storedUploads = await p.stored();
  for (const n of ['autre.orv', 'autre-2.orv', 'big.pdn', 'été.pdn']) {
    check(storedUploads.includes('/orvande/' + n), n + ' is not stored: ' + storedUploads.join(' '));
  }
  await page.select('#files', 'autre-2.orv');
  await page.click('#delete');
  figures.deleteQuestion = await p.answer('Supprimer');
  await p.status('supprimé');
  check(!(await p.files()).includes('autre-2.orv') && !(await p.stored()).includes('/orvande/autre-2.orv'),
        'autre-2.orv is still there after its deletion');
  check(await page.evaluate(() => document.activeElement.id === 'screen'),
        'the focus did not go back to the game after the deletion');
  const downloads = path.join(out, 'downloads');
  fs.mkdirSync(downloads);
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  async function download(choice, name) {
    await page.select('#files', choice);
    await page.click('#download');
    for (let i = 0; i < 100 && !fs.existsSync(path.join(downloads, name)); i++) await sleep(100);
    check(fs.existsSync(path.join(downloads, name)), 'no download of ' + name);
  }
  await download('essai.orv', 'essai.orv');
  await download('\u0000all', 'orvande.zip');

  // A click while the computer thinks is not the person's next move: the
  // turn starts with the input flushed, clicks included. On the real pace
  // level 0 thinks for seconds after 31-26; the man on 32 is clicked then.
  await p.load('?clock=12:00:00&pace=real');
  await p.key('Space');
  await p.key('0');
  await p.key('t');           // the person starts
  await p.key('Enter');
  await p.settle('first.png');
  await p.click(66, 266);     // 31 (shown as 31 when the person starts: the same squares)
  await p.click(22, 225);     // to 26
  await p.click(154, 266);    // 32, while the computer thinks
  check(!(await p.waiting()), 'the computer answered before the click was made');
  await p.settle('flushed.png');
  figures.entryLine = await page.evaluate(() => {
    // The entry line under the board (y = 461 on this screen), right of its
    // first "?": nothing may be echoed there.
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(16, 461, 200, 8).data;
    let lit = 0;
    for (let i = 0; i < d.length; i += 4) lit += d[i] + d[i + 1] + d[i + 2] > 0 ? 1 : 0;
    return lit;
  });
  check(figures.entryLine === 0, 'a click made while the computer thought was taken: ' +
        figures.entryLine + ' pixels lit on the entry line');

  // Tab goes to the page's buttons; F5 on the page's list is the game's, not
  // a reload, and gives the focus back to the game.
  await page.focus('#screen');
  await page.keyboard.press('Tab');
  figures.tabbedTo = await page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  check(figures.tabbedTo !== 'screen', 'Tab stayed on the game');
  const startedAt = await page.evaluate(() => Module.orvande.started);
  await page.focus('#files');
  await page.keyboard.press('F5');
  await page.keyboard.down('Control');
  await page.keyboard.press('r');
  await page.keyboard.up('Control');
  await sleep(1000);
  check(await page.evaluate((t) => Module.orvande.started === t, startedAt), 'F5 or Ctrl+R reloaded the page');
  check(await page.evaluate(() => document.activeElement.id === 'screen'), 'F5 left the focus on the list');

  // The scale: on a Full HD screen the whole scale 2 fills most of the
  // room; on 1366 x 768 a whole scale would not (1 of 1.3), and the screen
  // fills the room's height.
  figures.scales = {};
  for (const [w, h] of [[1920, 1080], [1366, 768]]) {
    await page.setViewport({ width: w, height: h });
    await sleep(500);
    figures.scales[w + 'x' + h] = await page.evaluate(() => {
      const c = document.getElementById('screen'), s = document.getElementById('stage');
      return { scale: Module.orvande.scale, canvas: [c.clientWidth, c.clientHeight],
               room: [s.clientWidth, s.clientHeight], rendering: getComputedStyle(c).imageRendering };
    });
  }
  const hd = figures.scales['1920x1080'], laptop = figures.scales['1366x768'];
  check(hd.scale === 2 && hd.canvas[0] === 1280 && hd.canvas[1] === 960, 'Full HD: ' + JSON.stringify(hd));
  check(laptop.scale > 1.2 && laptop.scale < 1.6 && Math.abs(laptop.canvas[1] - laptop.room[1]) <= 1,
        '1366 x 768: ' + JSON.stringify(laptop));
  check(hd.rendering === 'pixelated', 'the screen is not drawn sharp: ' + hd.rendering);
  await page.setViewport({ width: 1100, height: 900 });

  // The engine's benchmark in the page.
  await page.goto(url + '?bench', { waitUntil: 'load' });
  await page.waitForFunction(() => /signature \d+/.test(document.getElementById('output').textContent),
                             { timeout: 120000, polling: 500 });
  const bench = await page.evaluate(() => document.getElementById('output').textContent);
  figures.benchSignature = +bench.match(/signature (\d+)/)[1];
  figures.benchTotal = bench.match(/^total.*$/m)[0];
  await page.close();

}

// Two pages of one browser save in turn: every save stays, in the storage
// and in the other page's folder. Both are closed mid-game, each asking
// first: both games are in parties.pdn.
async function twoTabs(browser, url) {
  const context = await browser.createBrowserContext();
  const pages = [await open(context), await open(context)];
  const [a, b] = pages.map((page) => on(page, url));
  for (const h of [a, b]) {
    await h.load('?clock=12:00:00');
    await h.start();
  }
  for (const [h, name] of [[a, 'onglet1'], [b, 'onglet2'], [a, 'onglet3']]) {
    await pages[h === a ? 0 : 1].bringToFront();
    await h.save(name);
    await h.settle();
  }
  const stored = await a.stored();
  for (const n of ['onglet1', 'onglet2', 'onglet3']) {
    for (const e of ['.orv', '.pdn']) {
      check(stored.includes('/orvande/' + n + e), n + e + ' lost with two pages: ' + stored.join(' '));
    }
  }
  check((await a.files()).includes('onglet2.orv'), 'the first page does not list the second one\'s save');
  check((await b.files()).includes('onglet3.orv'), 'the second page does not list the first one\'s save');
  for (const page of pages) {
    const closed = new Promise((resolve) => page.once('close', resolve));
    await page.close({ runBeforeUnload: true });
    await closed;
  }
  check(pages.every((page) => page.dialogs.beforeunload === 1), 'closing a page mid-game did not ask');
  const third = await open(context);
  const c = on(third, url);
  await c.load('?clock=12:00:00');
  const history = await third.evaluate(() => new TextDecoder().decode(FS.readFile('/orvande/parties.pdn')));
  figures.twoTabsGames = (history.match(/\[Event /g) || []).length;
  check(figures.twoTabsGames === 2, 'parties.pdn holds ' + figures.twoTabsGames + ' games, not 2');
  await third.close();
  await context.close();
}

// A storage whose writes fail: thrown, or aborted once queued. The save
// gives the game's " Erreur d'écriture", the older file stays, and the game
// goes on.
async function failingStorage(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await open(context);
  const h = on(page, url);
  await h.load('?clock=12:00:00');
  await h.start();
  const breakStorage = (how) => page.evaluate((how) => {
    const put = window.realPut = window.realPut || IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = how === 'throw'
      ? function () { throw new DOMException('refusé par le test', 'QuotaExceededError'); }
      : function (...args) { const r = put.apply(this, args); this.transaction.abort(); return r; };
  }, how);
  await breakStorage('throw');
  await h.save('refus');
  await h.settle('failed.png');
  await h.key('Space');       // the message goes
  await h.settle();
  check(!(await h.files()).includes('refus.orv'), 'a refused save left refus.orv');
  await page.evaluate(() => { IDBObjectStore.prototype.put = window.realPut; });
  await h.save('refus');
  await h.settle();
  const first = await page.evaluate(() => Array.from(FS.readFile('/orvande/refus.orv')));
  // The game goes on: a move, its reply, then a save over the first (its
  // question answered O) that the storage aborts.
  await h.click(66, 266);
  await h.click(22, 225);
  await h.settle();
  await breakStorage('abort');
  await h.save('refus');
  await h.settle();
  await page.keyboard.type('o');
  await h.settle('aborted.png');
  await h.key('Space');
  await h.settle();
  const kept = await page.evaluate(() => Array.from(FS.readFile('/orvande/refus.orv')));
  check(JSON.stringify(kept) === JSON.stringify(first), 'an aborted save changed refus.orv');
  await page.evaluate(() => { IDBObjectStore.prototype.put = window.realPut; });
  figures.failedStatus = await page.evaluate(() => document.getElementById('status').textContent);
  // The stored file is the first save's too.
  await h.load('?clock=12:00:00');
  const reloaded = await page.evaluate(() => Array.from(FS.readFile('/orvande/refus.orv')));
  check(JSON.stringify(reloaded) === JSON.stringify(first), 'the stored refus.orv is not the first save');
  await page.close();
  await context.close();
}

// A phone held upright: the screen at its full width, the keys under it; a
// game played by taps alone to the computer's first reply, the hint, the
// take-back, a save named on the keyboard, the chooser's line tapped.
async function phone(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await open(context, { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                                     hasTouch: true });
  const h = on(page, url);
  await h.load('?clock=12:00:00');
  figures.phone = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return { canvas: [c.clientWidth, c.clientHeight], keys: !document.getElementById('pad').hidden,
             title: getComputedStyle(document.querySelector('header')).display };
  });
  check(figures.phone.canvas[0] === 390 && figures.phone.keys && figures.phone.title === 'none',
        'the phone layout: ' + JSON.stringify(figures.phone));
  await h.settle();
  await h.tap(320, 240);      // the title
  await h.settle('phone-setup.png');
  await h.pad('0');
  const W = 45, H = 41;
  await h.tap(10 * W + 40, 9 * H + 3);  // "ENTREE OU ESPACE"
  await h.settle('phone-before.png');
  await h.tap(66, 266);       // 31
  await h.tap(22, 225);       // 26
  await h.settle('phone-after.png');
  await h.pad('F1');
  await h.settle('phone-hint.png');
  await h.pad('F6');
  await h.settle('phone-back.png');
  await h.pad('F8');
  check(await page.evaluate(() => document.activeElement.id === 'line'),
        'F8 gave no text field for the name');
  await page.keyboard.type('tactile');
  await page.keyboard.press('Enter');
  await h.settle('phone-saved.png');
  check((await h.files()).includes('tactile.orv'), 'no tactile.orv after the name typed');
  check(await page.evaluate(() => document.getElementById('lineform').hidden),
        'the name\'s field stayed after the save');
  await h.pad('F7');
  await h.settle('phone-list.png');
  await h.tap(12 * W + 10, (3 * H) / 2 + 14);  // the first line: tactile
  await h.settle('phone-loaded.png');
  await page.screenshot({ path: path.join(out, 'phone-page.png') });
  await page.close();
  await context.close();
}

// Without IndexedDB the game runs and the page says that nothing is kept.
async function noStorage(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await open(context);
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', { value: undefined });
  });
  const h = on(page, url);
  await h.load('?clock=12:00:00');
  await h.settle('nostorage.png');
  figures.noStorageNotice = await page.evaluate(() => document.getElementById('notice').textContent);
  check(/perdues/.test(figures.noStorageNotice), 'no notice without IndexedDB: ' + figures.noStorageNotice);
  await page.close();
  await context.close();
}

// The language of the page and of the game: the browser's (Dutch here), else
// ?lang=, else the one chosen in the bar, which is remembered.
async function languages(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await open(context, null, false, ['de-DE', 'nl-BE', 'en']);
  const h = on(page, url);
  const shown = () => page.evaluate(() => [document.documentElement.lang, ENV.ORVANDE_LANG,
    document.getElementById('fullscreen').textContent, document.getElementById('keys').textContent]);
  const expect = (got, lang, button, help) => {
    check(got[0] === lang && got[1] === lang && got[2] === button && got[3].startsWith(help),
          'the page in ' + lang + ': ' + JSON.stringify(got));
  };
  await h.load('?clock=12:00:00');
  expect(await shown(), 'nl', 'Volledig scherm', 'Spelen:');
  await h.load('?clock=12:00:00&lang=en');
  expect(await shown(), 'en', 'Full screen', 'To play:');
  // A name the game has not is passed over.
  await h.load('?clock=12:00:00&lang=de');
  expect(await shown(), 'nl', 'Volledig scherm', 'Spelen:');
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.select('#lang', 'fr')]);
  await page.waitForFunction(() => Module.orvande && Module.orvande.firstWait > 0, { timeout: 30000 });
  expect(await shown(), 'fr', 'Plein écran', 'Jouer :');
  figures.languageChosen = new URL(page.url()).searchParams.get('lang');
  check(figures.languageChosen === 'fr', 'the choice is not in the address: ' + page.url());
  await h.load('?clock=12:00:00');
  expect(await shown(), 'fr', 'Plein écran', 'Jouer :');
  await page.close();
  await context.close();
}

// What keeps the page from starting is said on it in one sentence.
async function cannotStart(context, url) {
  figures.startProblems = {};
  const cases = [['?adapter=vga2', null], ['?pace=vite', null], ['?clock=25:00:00', null],
                 ['', () => { WebAssembly.validate = () => false; }]];
  for (const [query, before] of cases) {
    const page = await open(context);
    if (before) await page.evaluateOnNewDocument(before);
    await page.goto(url + query, { waitUntil: 'load' });
    await sleep(500);
    figures.startProblems[query || 'no SIMD'] = await page.evaluate(() => [
      getComputedStyle(document.getElementById('message')).display,
      document.getElementById('message').textContent, Module.orvande.firstFrame]);
    await page.close();
  }
  // The browser says that it does not fetch the manifest of a file.
  const page = await open(context, null, true);
  await page.goto('file://' + path.join(web, 'index.html'), { waitUntil: 'load' });
  await sleep(500);
  figures.startProblems['file://'] = await page.evaluate(() => [
    getComputedStyle(document.getElementById('message')).display,
    document.getElementById('message').textContent, Module.orvande.firstFrame]);
  await page.close();
  for (const [what, [display, text, frame]] of Object.entries(figures.startProblems)) {
    check(display === 'flex' && /\.$/.test(text) && text.split('. ').length === 1 && frame === 0,
          what + ': ' + display + ' ' + JSON.stringify(text));
  }
}

// After a visit the page needs no network: with its server stopped it
// loads from its service worker and plays.
async function offline(context, url, server) {
  const page = await open(context);
  const h = on(page, url);
  await page.goto(url, { waitUntil: 'load' });
  figures.workerFiles = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const cache = await caches.open(names.find((n) => n.startsWith('orvande-')));
    return (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
  });
  server.close();
  server.closeAllConnections();
  await h.load('?clock=12:00:00');
  check(await page.evaluate(() => !!navigator.serviceWorker.controller), 'no service worker');
  await h.settle();
  await h.key('Space');
  await h.settle('offline.png');
  await page.close();
}

main().catch((e) => { console.error('web_page: ' + (e.stack || e)); process.exit(1); });
