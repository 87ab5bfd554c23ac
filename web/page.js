// The page around the game, run before the program starts: the canvas and
// its scale, the keys, the pointer and the on-screen keys that the program
// takes while it polls, the waits that hand the page its turn, the text
// field of a name typed on a touch screen, the folder's buttons (its
// storage is web/store.js), the tab's leaving and closing, and the service
// worker that keeps the page for use with no network.
// Query options: ?clock=HH:MM:SS starts the time of day there (as
// ORVANDE_CLOCK does), ?adapter=NAME picks the adapter, ?pace=NAME the pace
// of the search's clock, ?bench runs the engine's benchmark and shows its
// lines, ?lang=fr|en|nl the language of the page and of the game.
(function () {
  'use strict';
  const Folder = '/orvande';
  const UploadLimit = 1024 * 1024;  // the game reads no larger file
  const NameLength = 8;             // the longest name the game lists
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);

  // The language of the page and of the game: ?lang=, else the one chosen in
  // the bar (remembered), else the browser's first of French, English and
  // Dutch, else French. The texts are the game's catalogue's (texts.js).
  const Languages = ['fr', 'en', 'nl'];
  const remembered = (key) => { try { return localStorage.getItem(key); } catch (e) { return null; } };
  const asked = params.get('lang');
  const preferred = [remembered('orvande.lang'), ...(navigator.languages || [navigator.language])]
    .map((name) => (name || '').slice(0, 2).toLowerCase()).find((name) => Languages.includes(name));
  const language = Languages.includes(asked) ? asked : preferred || 'fr';
  const texts = Module.orvandeTexts[language];
  // The text named, its %1, %2... replaced by the values in their order.
  const T = (name, ...values) =>
    texts[name].replace(/%([1-9])/g, (all, k) => (k <= values.length ? String(values[k - 1]) : all));
  document.documentElement.lang = language;
  for (const e of document.querySelectorAll('[data-text]')) e.textContent = T(e.dataset.text);
  for (const e of document.querySelectorAll('[data-title]')) e.title = T(e.dataset.title, e.dataset.key);
  for (const e of document.querySelectorAll('[data-label]')) {
    e.setAttribute('aria-label', T(e.dataset.label));
  }
  const languageChoice = $('lang');
  languageChoice.value = language;
  languageChoice.addEventListener('change', () => {
    try { localStorage.setItem('orvande.lang', languageChoice.value); } catch (e) { /* this load only */ }
    params.set('lang', languageChoice.value);
    location.search = params.toString();
  });
  const canvas = $('screen'), stage = $('stage'), output = $('output'), play = $('play');
  const context = canvas.getContext('2d', { alpha: false });
  let image = null;

  // The inputs in the order given: keys, and the pointer's presses and
  // releases (the program queues a press among the keys); the pointer's place.
  const pointer = { x: 0, y: 0, moved: false };
  const o = Module.orvande = {
    inputs: [], pointer, wake: null, waitingForInput: false, ended: false,
    readingLine: false, inProgress: false, scale: 0,
    // What the tests measure: when the first frame came and when the program
    // first waited for an input, its waits for an input, the frames drawn,
    // the search's turns given to the page and the time they took.
    started: performance.now(), firstFrame: 0, firstWait: 0, waits: 0, presents: 0,
    yields: 0, yieldMs: 0,
  };
  const store = Module.orvandeStore;

  const message = $('message');
  function stop(sentence) {
    message.textContent = sentence;
    message.style.display = 'flex';
  }

  // What keeps the game from starting, in one sentence; null when it may.
  const Adapters = ['vga', 'ega', 'ega64', 'herc', 'cga', 'mcga'];
  const Paces = ['period', 'real', 'fixed'];
  // The smallest module that uses WebAssembly SIMD: a function that returns
  // a v128 constant.
  const SimdProbe = new Uint8Array([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,
    0x03, 0x02, 0x01, 0x00, 0x0a, 0x16, 0x01, 0x14, 0x00, 0xfd, 0x0c, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0x0b]);
  function startProblem() {
    if (location.protocol === 'file:') {
      return T('PageOpenedAsFile');
    }
    if (typeof WebAssembly !== 'object' || !WebAssembly.validate(SimdProbe)) {
      return T('PageNoSimd');
    }
    const adapter = params.get('adapter'), pace = params.get('pace'), clock = params.get('clock');
    if (adapter !== null && !Adapters.includes(adapter.toLowerCase())) {
      return T('PageBadAdapter', adapter);
    }
    if (pace !== null && !Paces.includes(pace)) {
      return T('PageBadPace', pace);
    }
    const time = clock === null ? null : /^([01]\d|2[0-3]):([0-5]\d):([0-5]\d)$/.exec(clock);
    if (clock !== null && !time) {
      return T('PageBadClock', clock);
    }
    return null;
  }
  const problem = startProblem();
  if (problem) {
    stop(problem);
    // The program is never instantiated: nothing is fetched, nothing runs.
    Module.instantiateWasm = () => ({});
    return;
  }
  Module.onAbort = (what) => stop(T('PageAborted', what));

  // Waits. A zero wait is a message to the page itself: a timer would be held
  // back by the browser to 4 ms once they nest.
  const channel = new MessageChannel();
  channel.port1.onmessage = () => { if (o.wake) o.wake(); };
  const poke = () => { if (o.wake) channel.port2.postMessage(0); };
  const send = (input) => {
    if (o.ended) return;
    o.inputs.push(input);
    poke();
  };
  o.sleep = (milliseconds, forInput, wakeUp) => {
    let timer = 0;
    const begin = performance.now();
    if (forInput) {
      o.waits++;
      if (!o.firstWait && o.firstFrame) o.firstWait = begin;  // the title is up
      // F8 from the on-screen keys opened the name's field; the game
      // wanted no name.
      if (!o.readingLine) closeLine();
    }
    o.waitingForInput = forInput;
    o.wake = () => {
      o.wake = null;
      o.waitingForInput = false;
      clearTimeout(timer);
      if (milliseconds <= 0) { o.yields++; o.yieldMs += performance.now() - begin; }
      wakeUp();
    };
    if (milliseconds <= 0 || o.inputs.length) channel.port2.postMessage(0);
    else timer = setTimeout(o.wake, milliseconds);
  };

  // The largest scale that fits, in device pixels: a whole one when it fills
  // at least 80 % of the room, else the exact fit; centred in black, drawn
  // sharp (image-rendering: pixelated). Held upright the room is the page's
  // width, the keys coming under the screen (index.html).
  const upright = matchMedia('(orientation: portrait)');
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const w = stage.clientWidth * ratio;
    const h = (upright.matches ? window.innerHeight : stage.clientHeight) * ratio;
    if (w <= 0 || h <= 0) return;
    const room = Math.min(w / canvas.width, h / canvas.height);
    const whole = Math.floor(room);
    o.scale = whole >= 1 && whole >= 0.8 * room ? whole : room;
    canvas.style.width = (canvas.width * o.scale / ratio) + 'px';
    canvas.style.height = (canvas.height * o.scale / ratio) + 'px';
  }
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (screen.orientation) screen.orientation.addEventListener('change', fit);
  new ResizeObserver(fit).observe(stage);

  o.present = (pixels, width, height) => {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = null;
      fit();
    }
    if (image === null) image = context.createImageData(width, height);
    image.data.set(pixels);
    context.putImageData(image, 0, 0);
    o.presents++;
    if (!o.firstFrame) o.firstFrame = performance.now();
  };
  o.showCursor = (shown) => { canvas.style.cursor = shown ? 'default' : 'none'; };
  o.closed = () => {
    o.ended = true;
    o.inProgress = false;
    stop(T('PageEnded'));
  };

  // Keys: while the canvas (or nothing else) has the focus, every key is the
  // game's but Tab, which goes through the page's buttons, and the browser's
  // own use of them is prevented (F1 help, F5 and Ctrl+R reload, F11 full
  // screen, the arrows' scrolling); the other Ctrl shortcuts stay the
  // browser's (Ctrl+W closes the tab), AltGr characters are the game's. On
  // the page's buttons and list the function keys and the reload still go
  // to the game, which takes the focus back.
  const line = $('line'), lineForm = $('lineform'), ask = $('ask');
  document.addEventListener('keydown', (e) => {
    if (e.isComposing || e.metaKey || o.ended) return;
    const focus = document.activeElement;
    if (focus === line || ask.open) return;
    const functionKey = /^F\d+$/.test(e.key);
    const reload = e.ctrlKey && !e.altKey && (e.key === 'r' || e.key === 'R');
    if (focus !== canvas && focus !== document.body && focus !== null) {
      if (!functionKey && !reload) return;
      canvas.focus();
    }
    if (e.key === 'Tab') return;
    if (!e.ctrlKey || e.altKey || functionKey || reload) e.preventDefault();
    send({ key: e.key, ctrl: e.ctrlKey, alt: e.altKey });
  });

  // The pointer in the canvas's own pixels, whatever its scale. The mouse's
  // buttons come as mouse events; a finger or a pen as pointer events,
  // whose prevented press brings no mouse event after it.
  const bit = (button) => (button === 0 ? 1 : button === 2 ? 2 : button === 1 ? 4 : 0);
  function place(e) {
    const r = canvas.getBoundingClientRect();
    pointer.x = Math.floor((e.clientX - r.left) * canvas.width / r.width);
    pointer.y = Math.floor((e.clientY - r.top) * canvas.height / r.height);
    pointer.moved = true;
  }
  function press(e) {
    e.preventDefault();
    canvas.focus();
    place(e);
    // Seen even when released before the next poll, where it was pressed.
    send({ press: bit(e.button), x: pointer.x, y: pointer.y });
  }
  canvas.addEventListener('mousemove', place);
  canvas.addEventListener('mousedown', press);
  window.addEventListener('mouseup', (e) => {
    if (e.target === canvas) place(e);
    send({ release: bit(e.button) });
  });
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse' || !e.isPrimary) return;
    if (e.pointerType === 'touch') showPad(true, false);
    press(e);
  });
  canvas.addEventListener('pointermove', (e) => { if (e.pointerType !== 'mouse') place(e); });
  for (const type of ['pointerup', 'pointercancel']) {
    window.addEventListener(type, (e) => {
      if (e.pointerType !== 'mouse' && e.isPrimary) send({ release: 1 });
    });
  }
  window.addEventListener('blur', () => send({ blur: true }));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // The keys on the screen: shown on a touch screen, and elsewhere on
  // request (the choice is remembered).
  const pad = $('pad'), touch = $('touch');
  function showPad(shown, remember) {
    pad.hidden = !shown;
    touch.setAttribute('aria-pressed', String(shown));
    if (remember) {
      try { localStorage.setItem('orvande.pad', shown ? '1' : '0'); } catch (e) { /* kept for this visit */ }
    }
  }
  const touchScreen = matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  const padChoice = remembered('orvande.pad');
  showPad(padChoice === null ? touchScreen : padChoice === '1', false);
  touch.addEventListener('click', () => showPad(pad.hidden, true));
  pad.addEventListener('click', (e) => {
    const button = e.target.closest('button');
    if (!button) return;
    const key = button.dataset.key;
    // The name F8 asks for is typed on the device's keyboard, which only
    // opens for a field focused during the tap.
    if (key === 'F8') openLine();
    else canvas.focus();
    send({ key, ctrl: false, alt: false });
  });

  // The name's field: what is typed in it goes to the game key by key, as
  // the changes to its text (a touch keyboard gives no usable key events),
  // Enter ends the name, Esc clears it.
  let typed = '';
  function openLine() {
    if (lineForm.hidden) {
      lineForm.hidden = false;
      line.value = typed = '';
    }
    line.focus();
  }
  function closeLine() {
    if (lineForm.hidden) return;
    lineForm.hidden = true;
    line.value = typed = '';
    if (document.activeElement === line) canvas.focus();
  }
  o.lineInput = (reading) => {
    o.readingLine = reading;
    if (reading && !pad.hidden) openLine();
    if (!reading) closeLine();
  };
  line.addEventListener('input', () => {
    const now = line.value;
    let kept = 0;
    while (kept < typed.length && kept < now.length && typed[kept] === now[kept]) kept++;
    for (let i = typed.length; i > kept; i--) send({ key: 'Backspace', ctrl: false, alt: false });
    for (const c of now.slice(kept)) send({ key: c, ctrl: false, alt: false });
    typed = now;
  });
  line.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape') return;
    e.preventDefault();
    line.value = typed = '';
    send({ key: 'Escape', ctrl: false, alt: false });
  });
  lineForm.addEventListener('submit', (e) => {
    e.preventDefault();
    line.value = typed = '';
    send({ key: 'Enter', ctrl: false, alt: false });
  });

  // Full screen: the screen and its keys. Esc stays the game's where the
  // browser lets the page keep it; the page's button leaves, and F11 is the
  // game's key.
  const fullscreen = $('fullscreen');
  async function toggleFullscreen() {
    if (document.fullscreenElement) {
      await document.exitFullscreen().catch(() => {});
      return;
    }
    try {
      await play.requestFullscreen({ navigationUI: 'hide' });
      if (navigator.keyboard && navigator.keyboard.lock) {
        await navigator.keyboard.lock(['Escape']).catch(() => {});
      }
    } catch (e) {
      say(T('PageFullscreenRefused'));
    }
  }
  fullscreen.addEventListener('click', toggleFullscreen);
  $('leave').addEventListener('click', toggleFullscreen);
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) {
      navigator.keyboard.unlock();
    }
    fit();
    canvas.focus();
  });

  // The program's output: the console, and the page in a benchmark run; an
  // error of the program before it drew anything is the page's sentence.
  const bench = params.has('bench');
  Module.arguments = bench ? ['bench'] : [];
  Module.print = (text) => {
    console.log(text);
    if (bench) { output.style.display = 'block'; output.textContent += text + '\n'; }
  };
  Module.printErr = (text) => {
    console.warn(text);
    if (!bench && !o.firstFrame && /^orvande: /.test(text)) stop(T('PageCannotStart', text));
  };

  // The game's folder.
  const status = $('status'), notice = $('notice');
  const say = (text) => { status.textContent = text; };
  const path = (name) => Folder + '/' + name;
  const exists = (name) => FS.analyzePath(path(name)).exists;
  function names() {
    if (!FS.analyzePath(Folder).exists) return [];  // not made yet
    return FS.readdir(Folder).filter((n) => !n.startsWith('.') &&
      FS.isFile(FS.stat(path(n)).mode)).sort();
  }
  store.failed = (why) => say(T('PageStoreFailed', why));
  store.changed = () => listFiles();
  // After the program's own steps (the shipped files), before it starts.
  (Module.preRun = Module.preRun || []).push(function () {
    if (params.get('clock')) ENV.ORVANDE_CLOCK = params.get('clock');
    if (params.get('adapter')) ENV.ORVANDE_ADAPTER = params.get('adapter');
    if (params.get('pace')) ENV.ORVANDE_PACE = params.get('pace');
    ENV.ORVANDE_LANG = language;
    addRunDependency('orvande-folder');
    store.start('/shipped').then((kept) => {
      if (!kept) {
        notice.textContent = T('PageNotKept');
      }
      removeRunDependency('orvande-folder');
    });
  });
  Module.onRuntimeInitialized = () => {
    FS.chdir(Folder);
    listFiles();
    canvas.focus();
  };
  // What another tab did while this one slept comes in when it is seen.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible' && typeof FS !== 'undefined') store.refresh();
  });

  // A question with its answers as buttons; resolves with the answer's
  // value, or null when the dialog is closed otherwise (Esc).
  function question(text, answers) {
    if (typeof ask.showModal !== 'function') {
      return Promise.resolve(window.confirm(text) ? answers[0].value : null);
    }
    $('question').textContent = text;
    const buttons = $('answers');
    buttons.textContent = '';
    return new Promise((resolve) => {
      for (const a of answers) {
        const b = document.createElement('button');
        b.type = 'button';
        b.textContent = a.label;
        b.addEventListener('click', () => { ask.returnValue = a.value; ask.close(); });
        buttons.appendChild(b);
      }
      ask.returnValue = '';
      ask.addEventListener('close', () => {
        canvas.focus();
        resolve(ask.returnValue || null);
      }, { once: true });
      ask.showModal();
    });
  }

  // The list of the folder's files for Download and Delete.
  const files = $('files'), remove = $('delete');
  const All = '\u0000all';
  function listFiles() {
    const chosen = files.value;
    files.textContent = '';
    const add = (value, label) => {
      const option = document.createElement('option');
      option.value = value;
      option.textContent = label;
      files.appendChild(option);
    };
    add(All, T('PageAllFiles'));
    for (const n of names()) add(n, n);
    if ([...files.options].some((x) => x.value === chosen)) files.value = chosen;
    remove.disabled = files.value === All;
  }
  files.addEventListener('focus', () => { listFiles(); store.refresh(); });
  files.addEventListener('mousedown', listFiles);
  files.addEventListener('change', () => {
    remove.disabled = files.value === All;
    canvas.focus();
  });
  function save(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }
  $('download').addEventListener('click', () => {
    listFiles();
    canvas.focus();
    const n = files.value;
    if (n !== All) {
      save(new Blob([FS.readFile(path(n))]), n);
      return;
    }
    const entries = names().map((m) => ({ name: m, data: FS.readFile(path(m)),
                                          time: FS.stat(path(m)).mtime }));
    save(new Blob([zip(entries)], { type: 'application/zip' }), 'orvande.zip');
    say(T('PageZipped', entries.length));
  });
  remove.addEventListener('click', async () => {
    listFiles();
    const n = files.value;
    if (n === All) return;
    const answer = await question(T('PageDeleteQuestion', n),
                                  [{ label: T('PageDelete'), value: 'yes' },
                                   { label: T('PageCancel'), value: 'no' }]);
    if (answer !== 'yes') return;
    try {
      await store.remove(path(n));
      if (exists(n)) store.forget(path(n));
      say(T('PageDeleted', n));
    } catch (e) {
      say(T('PageNotDeleted', n, e.message || e));
    }
    listFiles();
  });
  stage.addEventListener('mousedown', () => canvas.focus());

  // Upload: saved games, exercises and game lists into the folder; F7 and
  // the exercise list read them with their checks. A name already there is
  // asked about: the file replaces the one there, or comes in beside it as
  // NAME-2 (NAME-3...), shortened to a name the game lists.
  function besideName(n) {
    const dot = n.lastIndexOf('.'), base = n.slice(0, dot), extension = n.slice(dot);
    for (let k = 2; ; k++) {
      const suffix = '-' + k;
      const plain = /^[A-Za-z0-9_-]+$/.test(base) && base.length <= NameLength;
      const kept = plain ? base.slice(0, NameLength - suffix.length) : base;
      if (!exists(kept + suffix + extension)) return kept + suffix + extension;
    }
  }
  const picker = $('picker');
  $('upload').addEventListener('click', () => picker.click());
  picker.addEventListener('change', async () => {
    const added = [], refused = [];
    for (const file of picker.files) {
      let n = file.name.replace(/^.*[\\/]/, '');
      if (!/^[^.].*\.(orv|dat|pdn)$/i.test(n) || file.size > UploadLimit) {
        refused.push(n);
        continue;
      }
      if (exists(n)) {
        const beside = besideName(n);
        const answer = await question(T('PageAlreadyThere', n),
                                      [{ label: T('PageReplace'), value: 'replace' },
                                       { label: T('PageKeepBoth', beside), value: 'both' },
                                       { label: T('PageSkip'), value: 'skip' }]);
        if (answer !== 'replace' && answer !== 'both') continue;
        if (answer === 'both') n = beside;
      }
      const contents = new Uint8Array(await file.arrayBuffer());
      const before = exists(n) ? FS.readFile(path(n)) : null;
      FS.writeFile(path(n), contents);
      try {
        await store.put(path(n), contents);
        added.push(n);
      } catch (e) {
        if (before) FS.writeFile(path(n), before);
        else store.forget(path(n));
        refused.push(n + ' (' + (e.message || e) + ')');
      }
    }
    picker.value = '';
    listFiles();
    say(T('PageAdded', added.length) + (added.length ? T('PageAddedNames', added.join(', ')) : '') +
        (refused.length ? T('PageRefused', refused.join(', ')) : ''));
    canvas.focus();
  });

  // The review of the game, as F11 opens it (the key may be the system's).
  $('review').addEventListener('click', () => {
    canvas.focus();
    send({ key: 'F11', ctrl: false, alt: false });
  });

  // Leaving: with a game in progress the browser asks first; a page that
  // goes ends the program as the window's close button does, which appends
  // the game to parties.pdn. It goes at once: the page gets no later turn.
  window.addEventListener('beforeunload', (e) => {
    if (!o.inProgress || o.ended) return;
    e.preventDefault();
    e.returnValue = '';
  });
  window.addEventListener('pagehide', () => {
    if (o.ended || !o.wake) return;
    store.leaving = true;
    o.inputs.push({ close: true });
    o.wake();
  });
  // Come back from the browser's cache of pages: the program there had ended.
  window.addEventListener('pageshow', (e) => { if (e.persisted && o.ended) location.reload(); });

  // The service worker keeps the page's files for use with no network; a
  // new version of them is used from the next load on.
  if ('serviceWorker' in navigator) {
    const hadOne = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.register('sw.js').then((registration) => {
      registration.addEventListener('updatefound', () => {
        const next = registration.installing;
        next.addEventListener('statechange', () => {
          if (next.state === 'activated' && hadOne) {
            say(T('PageNewVersion'));
          }
        });
      });
    }).catch(() => {});
  }

  // A zip archive without compression, its names in UTF-8.
  const crcTable = new Uint32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c;
  });
  function crc32(data) {
    let c = 0xFFFFFFFF;
    for (let i = 0; i < data.length; i++) c = crcTable[(c ^ data[i]) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }
  const put = (view, at, value, size) =>
    (size === 4 ? view.setUint32(at, value, true) : view.setUint16(at, value, true));
  const Utf8Names = 0x0800;  // general purpose flag 11
  function zip(entries) {
    const encoder = new TextEncoder();
    const parts = [], central = [];
    let offset = 0;
    for (const e of entries) {
      const name = encoder.encode(e.name), crc = crc32(e.data), d = new Date(e.time);
      const time = (d.getHours() << 11) | (d.getMinutes() << 5) | (d.getSeconds() >> 1);
      const date = ((Math.max(d.getFullYear(), 1980) - 1980) << 9) |
                   ((d.getMonth() + 1) << 5) | d.getDate();
      const local = new DataView(new ArrayBuffer(30));
      [[0, 0x04034b50, 4], [4, 20, 2], [6, Utf8Names, 2], [10, time, 2], [12, date, 2],
       [14, crc, 4], [18, e.data.length, 4], [22, e.data.length, 4], [26, name.length, 2]]
        .forEach(([at, v, size]) => put(local, at, v, size));
      const entry = new DataView(new ArrayBuffer(46));
      [[0, 0x02014b50, 4], [4, 20, 2], [6, 20, 2], [8, Utf8Names, 2], [12, time, 2],
       [14, date, 2], [16, crc, 4], [20, e.data.length, 4], [24, e.data.length, 4],
       [28, name.length, 2], [42, offset, 4]]
        .forEach(([at, v, size]) => put(entry, at, v, size));
      parts.push(new Uint8Array(local.buffer), name, e.data);
      central.push(new Uint8Array(entry.buffer), name);
      offset += 30 + name.length + e.data.length;
    }
    const size = central.reduce((s, p) => s + p.length, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, entries.length, true);
    end.setUint16(10, entries.length, true);
    end.setUint32(12, size, true);
    end.setUint32(16, offset, true);
    const all = [...parts, ...central, new Uint8Array(end.buffer)];
    const out = new Uint8Array(all.reduce((s, p) => s + p.length, 0));
    let at = 0;
    for (const p of all) { out.set(p, at); at += p.length; }
    return out;
  }

  fit();
})();
