// The game's folder in the browser's storage. The program works on the
// folder in memory; each of its files is one record of an IndexedDB
// database, written when the file changes (a save renamed into place, an
// append synced, an upload, a deletion the person asked for) and read when
// the page starts. Every write waits for its transaction to be committed and
// says whether it was; another tab hears of it on a BroadcastChannel and
// takes the file, so that no tab writes back, or removes, what it did not
// change itself. Without IndexedDB the folder lives in memory only.
(function () {
  'use strict';
  const Folder = '/orvande';
  // The database, its records and their form are those the page has always
  // used: a record per path, { timestamp, mode, contents }.
  const Database = '/orvande', Records = 'FILE_DATA', Version = 21;
  const Installed = Folder + '/.exercices';  // the shipped exercises were copied in
  const FileMode = 0o100666;
  const Append = 1024;                         // O_APPEND among a stream's flags
  const Patience = 15000;                      // a transaction without an answer by then failed

  const store = Module.orvandeStore = {
    kept: false,      // the folder is in the browser's storage
    leaving: false,   // the page goes: each write is one request, committed at once
    changed: null,    // called when the folder changed from elsewhere (another tab)
    failed: null,     // called with the reason when storage refused a write
  };
  let database = null;
  // Per path: the length of the content the storage holds as this tab last
  // knew it, and the writes of this tab in flight.
  const known = new Map(), busy = new Map();
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('orvande-folder') : null;

  // A file of the folder itself that the page keeps: not hidden, not in a
  // folder below.
  const kept = (path) => {
    if (!path.startsWith(Folder + '/')) return false;
    const name = path.slice(Folder.length + 1);
    return name !== '' && !name.includes('/') && !name.startsWith('.');
  };
  const isFile = (path) => {
    const found = FS.analyzePath(path);
    return found.exists && FS.isFile(found.object.mode);
  };

  function connect() {
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open(Database, Version);
      } catch (e) {
        resolve(null);
        return;
      }
      const timer = setTimeout(() => resolve(null), Patience);
      request.onupgradeneeded = () => {
        const db = request.result;
        if (!db.objectStoreNames.contains(Records)) {
          db.createObjectStore(Records).createIndex('timestamp', 'timestamp', { unique: false });
        }
      };
      request.onsuccess = () => {
        clearTimeout(timer);
        const db = request.result;
        // Another page that needs the database closed gets it; the next
        // write opens it again.
        db.onversionchange = () => { db.close(); if (database === db) database = null; };
        db.onclose = () => { if (database === db) database = null; };
        resolve(db);
      };
      request.onerror = () => { clearTimeout(timer); resolve(null); };
    });
  }

  // One transaction over the records. `work` makes its requests and fills
  // `result`; resolves with it once the transaction is committed, rejects
  // with the reason when anything throws, the transaction aborts or no
  // answer comes in time.
  async function run(mode, work) {
    if (!database) database = await connect();
    if (!database) throw new Error('la base du navigateur ne s\'ouvre pas');
    return new Promise((resolve, reject) => {
      const result = {};
      let settled = false;
      const end = (settle, value) => {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        settle(value);
      };
      const timer = setTimeout(() => end(reject, new Error('pas de réponse de la base')), Patience);
      let tx = null;
      try {
        tx = database.transaction(Records, mode);
        tx.oncomplete = () => end(resolve, result);
        tx.onabort = () => end(reject, tx.error || new Error('écriture annulée'));
        work(tx.objectStore(Records), result);
        // A page that goes gets no later turn: what it asked for is
        // committed at once.
        if (store.leaving && tx.commit) tx.commit();
      } catch (e) {
        // Nothing of a transaction that failed on the way is kept.
        try { if (tx) tx.abort(); } catch (ignored) { /* already over */ }
        end(reject, e);
      }
    });
  }

  const record = (contents) => ({ timestamp: new Date(), mode: FileMode, contents });
  const told = (path, contents) => { if (channel) channel.postMessage({ path, contents }); };

  // A write of this tab to `path`: the news of that path from another tab
  // that comes meanwhile is older than it, and is passed over.
  async function writing(path, task) {
    busy.set(path, (busy.get(path) || 0) + 1);
    try {
      return await task();
    } finally {
      const n = busy.get(path) - 1;
      if (n > 0) busy.set(path, n);
      else busy.delete(path);
    }
  }

  // The file `path` now holds `contents`, and the storage with it.
  store.put = (path, contents) => writing(path, async () => {
    if (!store.kept) return;
    await run('readwrite', (records) => { records.put(record(contents), path); });
    known.set(path, contents.length);
    told(path, contents);
  });

  // `path` is gone from the folder, and from the storage.
  store.remove = (path) => writing(path, async () => {
    if (!store.kept) return;
    await run('readwrite', (records) => { records.delete(path); });
    known.delete(path);
    told(path, null);
  });

  // `added` goes at the end of the stored file, whatever another tab put
  // there since this one read it; resolves with the whole file stored.
  store.append = (path, added) => writing(path, async () => {
    const { contents } = await run('readwrite', (records, result) => {
      const read = records.get(path);
      read.onsuccess = () => {
        const stored = read.result && read.result.contents ? new Uint8Array(read.result.contents)
                                                           : new Uint8Array(0);
        result.contents = new Uint8Array(stored.length + added.length);
        result.contents.set(stored);
        result.contents.set(added, stored.length);
        records.put(record(result.contents), path);
      };
    });
    known.set(path, contents.length);
    told(path, contents);
    return contents;
  });

  function report(error) {
    if (store.failed) store.failed(error && error.message ? error.message : String(error));
  }

  // The program synced a stream (web/library.js): a file of the folder is
  // stored whole, or, opened to append, by what it appended. False when the
  // storage refused it.
  store.synced = async (stream) => {
    const path = stream.path;
    if (!store.kept || !kept(path) || !isFile(path)) return true;
    const contents = FS.readFile(path);
    const base = known.get(path) || 0;
    try {
      // A page that goes writes the file as it has it, which holds what
      // other tabs appended as far as it heard of it.
      if ((stream.flags & Append) !== 0 && contents.length >= base && !store.leaving) {
        const all = await store.append(path, contents.subarray(base));
        // Another tab's games stored before this one come in too.
        if (all.length !== contents.length) FS.writeFile(path, all);
      } else {
        await store.put(path, contents);
      }
      return true;
    } catch (e) {
      report(e);
      return false;
    }
  };

  // The program renamed `from` to `to` in the folder in memory; `before` is
  // what `to` held (null: nothing). A file renamed into the folder's own
  // files is stored in one transaction with the removal of its old name;
  // when the storage refuses, both names go back to what they were and the
  // rename fails.
  store.renamed = async (from, to, before) => {
    if (!store.kept || (!kept(from) && !kept(to))) return true;
    const contents = kept(to) ? FS.readFile(to) : null;
    try {
      await writing(to, () => writing(from, async () => {
        await run('readwrite', (records) => {
          if (contents) records.put(record(contents), to);
          if (kept(from)) records.delete(from);
        });
      }));
    } catch (e) {
      FS.rename(to, from);
      if (before) FS.writeFile(to, before);
      report(e);
      return false;
    }
    if (contents) {
      known.set(to, contents.length);
      told(to, contents);
    }
    if (kept(from)) {
      known.delete(from);
      told(from, null);
    }
    return true;
  };
  // Whether a rename from `from` to `to` is one the storage follows.
  store.follows = (from, to) => store.kept && (kept(from) || kept(to));

  // Another tab's file, or its removal, in the folder in memory.
  function take(path, contents) {
    if (!kept(path) || busy.has(path)) return false;
    if (contents) {
      FS.writeFile(path, contents);
      known.set(path, contents.length);
    } else if (isFile(path)) {
      unlink(path);
      known.delete(path);
    } else {
      return false;
    }
    return true;
  }
  if (channel) {
    channel.onmessage = (e) => {
      if (typeof FS === 'undefined' || !store.kept) return;
      if (take(e.data.path, e.data.contents && new Uint8Array(e.data.contents)) && store.changed) {
        store.changed();
      }
    };
  }

  const same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

  // The folder in memory made what the storage holds: what another tab
  // wrote or removed while this one could not hear (asleep, in the
  // background) comes in.
  store.refresh = async () => {
    if (!store.kept) return;
    let all;
    try {
      all = await run('readonly', (records, result) => {
        const keys = records.getAllKeys(), values = records.getAll();
        values.onsuccess = () => { result.keys = keys.result; result.values = values.result; };
      });
    } catch (e) {
      return;
    }
    let changed = false;
    const stored = new Set();
    all.keys.forEach((path, i) => {
      const v = all.values[i];
      if (typeof path !== 'string' || !kept(path) || !v || !v.contents || busy.has(path)) return;
      stored.add(path);
      const contents = new Uint8Array(v.contents);
      if (!isFile(path) || !same(FS.readFile(path), contents)) changed = take(path, contents) || changed;
    });
    for (const name of FS.readdir(Folder)) {
      const path = Folder + '/' + name;
      if (kept(path) && isFile(path) && !stored.has(path)) changed = take(path, null) || changed;
    }
    if (changed && store.changed) store.changed();
  };

  // The program's own removals (a failed save putting things back) leave
  // the storage too; the page's own go through store.remove, and then
  // through store.forget, which removes the file from memory alone.
  let unlink = null;
  store.forget = (path) => unlink(path);

  // Before the program starts: the folder in memory, the shipped exercises
  // in it at the first start, every stored file. Resolves with whether the
  // folder is kept in the browser.
  store.start = async (shipped) => {
    FS.mkdir(Folder);
    unlink = FS.unlink.bind(FS);
    FS.unlink = (path) => {
      const full = PATH_FS.resolve(path);
      unlink(path);
      if (kept(full)) store.remove(full).catch(report);
    };
    database = await (typeof indexedDB === 'object' && indexedDB ? connect() : null);
    store.kept = database !== null;
    // The program's own files are there once its steps before the start ran.
    const names = FS.readdir(shipped).filter((n) => n !== '.' && n !== '..');
    if (store.kept) {
      try {
        await run('readwrite', (records) => {
          const marker = records.get(Installed);
          marker.onsuccess = () => {
            if (marker.result) return;
            // A file of that name already there stays as it is.
            for (const n of names) {
              const path = Folder + '/' + n, there = records.get(path);
              there.onsuccess = () => {
                if (!there.result) records.put(record(FS.readFile(shipped + '/' + n)), path);
              };
            }
            records.put(record(new Uint8Array(0)), Installed);
          };
        });
        const all = await run('readonly', (records, result) => {
          const keys = records.getAllKeys(), values = records.getAll();
          values.onsuccess = () => { result.keys = keys.result; result.values = values.result; };
        });
        all.keys.forEach((path, i) => {
          const v = all.values[i];
          if (typeof path !== 'string' || !kept(path) || !v || !v.contents) return;
          FS.writeFile(path, new Uint8Array(v.contents));
          known.set(path, v.contents.byteLength);
          if (v.timestamp instanceof Date) FS.utime(path, v.timestamp.getTime(), v.timestamp.getTime());
        });
      } catch (e) {
        store.kept = false;
      }
    }
    if (!store.kept) {
      for (const n of names) FS.writeFile(Folder + '/' + n, FS.readFile(shipped + '/' + n));
    }
    return store.kept;
  };
})();
