// The page around the game, run before the program starts: the canvas and
// its scale, the keys and the pointer that the program takes while it polls,
// the waits that hand the page its turn, and the game's folder, kept in the
// browser's storage (IndexedDB), with its Download and Upload buttons.
// Query options: ?clock=HH:MM:SS starts the time of day there (as
// ORVANDE_CLOCK does), ?adapter=NAME picks the adapter, ?bench runs the
// engine's benchmark and shows its lines.
(function () {
  'use strict';
  const Folder = '/orvande';
  const Installed = Folder + '/.exercices';  // the shipped exercises were copied in
  const UploadLimit = 16 * 1024;             // the game reads no larger file
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen'), stage = $('stage'), output = $('output');
  const context = canvas.getContext('2d', { alpha: false });
  let image = null;

  // The inputs in the order given: keys, and the pointer's presses and
  // releases (the program queues a press among the keys); the pointer's place.
  const pointer = { x: 0, y: 0, moved: false };
  const o = Module.orvande = {
    inputs: [], pointer, wake: null, waitingForInput: false, ended: false,
    // What the tests measure: when the first frame came and when the program
    // first waited for an input, its waits for an input, the frames drawn,
    // the search's turns given to the page and the time they took.
    started: performance.now(), firstFrame: 0, firstWait: 0, waits: 0, presents: 0,
    yields: 0, yieldMs: 0,
  };

  // Waits. A zero wait is a message to the page itself: a timer would be held
  // back by the browser to 4 ms once they nest.
  const channel = new MessageChannel();
  channel.port1.onmessage = () => { if (o.wake) o.wake(); };
  const poke = () => { if (o.wake) channel.port2.postMessage(0); };
  o.sleep = (milliseconds, forInput, wakeUp) => {
    let timer = 0;
    const begin = performance.now();
    if (forInput) {
      o.waits++;
      if (!o.firstWait && o.firstFrame) o.firstWait = begin;  // the title is up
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

  // The largest whole scale of device pixels that fits, centred in black;
  // below the frame's size it shrinks, keeping the aspect.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const w = stage.clientWidth * ratio, h = stage.clientHeight * ratio;
    let scale = Math.floor(Math.min(w / canvas.width, h / canvas.height));
    if (scale < 1) scale = Math.min(w / canvas.width, h / canvas.height);
    canvas.style.width = (canvas.width * scale / ratio) + 'px';
    canvas.style.height = (canvas.height * scale / ratio) + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', () => { fit(); canvas.focus(); });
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
    const m = $('message');
    m.textContent = 'Fin du programme. Rechargez la page pour rejouer.';
    m.style.display = 'flex';
  };

  // Keys: while the canvas (or nothing else) has the focus, every key is the
  // game's, and the browser's own use of it (F1 help, F5 reload, F11 full
  // screen, the arrows' scrolling) is prevented; Ctrl shortcuts stay the
  // browser's, AltGr characters the game's.
  document.addEventListener('keydown', (e) => {
    const focus = document.activeElement;
    if (focus !== canvas && focus !== document.body && focus !== null) return;
    if (e.isComposing || e.metaKey || o.ended) return;
    if (!e.ctrlKey || e.altKey || /^F\d+$/.test(e.key)) e.preventDefault();
    o.inputs.push({ key: e.key, ctrl: e.ctrlKey, alt: e.altKey });
    poke();
  });

  // The pointer in the canvas's own pixels, whatever its scale.
  const bit = (button) => (button === 0 ? 1 : button === 2 ? 2 : button === 1 ? 4 : 0);
  function place(e) {
    const r = canvas.getBoundingClientRect();
    pointer.x = Math.floor((e.clientX - r.left) * canvas.width / r.width);
    pointer.y = Math.floor((e.clientY - r.top) * canvas.height / r.height);
    pointer.moved = true;
  }
  canvas.addEventListener('mousemove', place);
  canvas.addEventListener('mousedown', (e) => {
    e.preventDefault();
    canvas.focus();
    place(e);
    if (o.ended) return;
    // Seen even when released before the next poll, where it was pressed.
    o.inputs.push({ press: bit(e.button), x: pointer.x, y: pointer.y });
    poke();
  });
  window.addEventListener('mouseup', (e) => {
    if (e.target === canvas) place(e);
    if (o.ended) return;
    o.inputs.push({ release: bit(e.button) });
    poke();
  });
  window.addEventListener('blur', () => {
    if (o.ended) return;
    o.inputs.push({ blur: true });
    poke();
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // The program's output: the console, and the page in a benchmark run.
  const bench = params.has('bench');
  Module.arguments = bench ? ['bench'] : [];
  Module.print = (text) => {
    console.log(text);
    if (bench) { output.style.display = 'block'; output.textContent += text + '\n'; }
  };
  Module.printErr = (text) => console.warn(text);

  // The game's folder.
  let status = $('status');
  const say = (text) => { status.textContent = text; };
  const sync = () => new Promise((resolve) => FS.syncfs(false, (err) => {
    if (err) say('Le dossier du jeu n\'a pas pu être enregistré dans le navigateur.');
    resolve();
  }));
  const exists = (path) => { try { FS.stat(path); return true; } catch (e) { return false; } };
  function names() {
    return FS.readdir(Folder).filter((n) => !n.startsWith('.') &&
      FS.isFile(FS.stat(Folder + '/' + n).mode)).sort();
  }
  // After the program's own steps (the shipped files).
  (Module.preRun = Module.preRun || []).push(function () {
    if (params.get('clock')) ENV.ORVANDE_CLOCK = params.get('clock');
    if (params.get('adapter')) ENV.ORVANDE_ADAPTER = params.get('adapter');
    if (params.get('pace')) ENV.ORVANDE_PACE = params.get('pace');
    FS.mkdir(Folder);
    FS.mount(IDBFS, {}, Folder);
    addRunDependency('orvande-folder');
    FS.syncfs(true, (err) => {
      if (err) {
        say('Le stockage du navigateur est indisponible : les parties ne seront pas gardées.');
      }
      removeRunDependency('orvande-folder');
    });
  });
  // The shipped exercises are in the program's files once it is set up, just
  // before it starts.
  Module.onRuntimeInitialized = () => {
    if (!exists(Installed)) {
      for (const n of FS.readdir('/shipped')) {
        if (n === '.' || n === '..' || exists(Folder + '/' + n)) continue;
        FS.writeFile(Folder + '/' + n, FS.readFile('/shipped/' + n));
      }
      FS.writeFile(Installed, '');
      sync();
    }
    FS.chdir(Folder);
    listFiles();
    canvas.focus();
  };
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && typeof FS !== 'undefined') sync();
  });

  // Download: one file, or all of them in a plain zip.
  const files = $('files');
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
    add(All, 'Tous les fichiers (.zip)');
    for (const n of names()) add(n, n);
    if ([...files.options].some((x) => x.value === chosen)) files.value = chosen;
  }
  files.addEventListener('focus', listFiles);
  files.addEventListener('mousedown', listFiles);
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
    const n = files.value;
    if (n !== All) {
      save(new Blob([FS.readFile(Folder + '/' + n)]), n);
      return;
    }
    const entries = names().map((m) => ({ name: m, data: FS.readFile(Folder + '/' + m),
                                          time: FS.stat(Folder + '/' + m).mtime }));
    save(new Blob([zip(entries)], { type: 'application/zip' }), 'orvande.zip');
    say(entries.length + ' fichier(s) dans orvande.zip');
  });
  // The bar's buttons give the keys back to the game.
  for (const id of ['download', 'fullscreen']) {
    $(id).addEventListener('click', () => canvas.focus());
  }
  stage.addEventListener('mousedown', () => canvas.focus());

  // Upload: saved games, exercises and game lists into the folder, under
  // their own names; F7 and the exercise list read them with their checks.
  const picker = $('picker');
  $('upload').addEventListener('click', () => picker.click());
  picker.addEventListener('change', async () => {
    let added = 0;
    const refused = [];
    for (const file of picker.files) {
      const n = file.name.replace(/^.*[\\/]/, '');
      if (!/^[^.].*\.(orv|dat|pdn)$/i.test(n) || file.size > UploadLimit) {
        refused.push(n);
        continue;
      }
      FS.writeFile(Folder + '/' + n, new Uint8Array(await file.arrayBuffer()));
      added++;
    }
    picker.value = '';
    await sync();
    listFiles();
    const why = ' (.orv, .dat ou .pdn de 16 Ko au plus)';
    say(added + ' fichier(s) ajouté(s)' +
        (refused.length ? ' ; refusé(s) : ' + refused.join(', ') + why : ''));
    canvas.focus();
  });

  // The review of the game, as F11 opens it (the key may be the system's).
  $('review').addEventListener('click', () => {
    canvas.focus();
    if (o.ended) return;
    o.inputs.push({ key: 'F11', ctrl: false, alt: false });
    poke();
  });

  $('fullscreen').addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(() => say('Le navigateur refuse le plein écran.'));
  });

  // A zip archive without compression.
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
      [[0, 0x04034b50, 4], [4, 20, 2], [10, time, 2], [12, date, 2], [14, crc, 4],
       [18, e.data.length, 4], [22, e.data.length, 4], [26, name.length, 2]]
        .forEach(([at, v, size]) => put(local, at, v, size));
      const entry = new DataView(new ArrayBuffer(46));
      [[0, 0x02014b50, 4], [4, 20, 2], [6, 20, 2], [12, time, 2], [14, date, 2], [16, crc, 4],
       [20, e.data.length, 4], [24, e.data.length, 4], [28, name.length, 2], [42, offset, 4]]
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
