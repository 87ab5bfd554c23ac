// The program's writes of the game's folder reach the browser's storage
// before it goes on (web/store.js): a file synced, or renamed into place, is
// stored, and the call fails when the storage refused it, so that the game
// reports the write as failed and keeps the older file. The work is done
// inside the sleep, which a resumed program does not run again.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$FS', '$Asyncify'],
  fd_sync: function (fd) {
    return Asyncify.handleSleep(function (wakeUp) {
      var stream = FS.getStream(fd);
      if (!stream) {
        wakeUp({{{ cDefine('EBADF') }}});
        return;
      }
      Module.orvandeStore.synced(stream).then(function (stored) {
        wakeUp(stored ? 0 : {{{ cDefine('EIO') }}});
      });
    });
  },

  __syscall_rename__deps: ['$FS', '$PATH_FS', '$Asyncify'],
  __syscall_rename: function (fromName, toName) {
    return Asyncify.handleSleep(function (wakeUp) {
      var from = PATH_FS.resolve(UTF8ToString(fromName));
      var to = PATH_FS.resolve(UTF8ToString(toName));
      var store = Module.orvandeStore;
      var follows = store.follows(from, to);
      var before = null;
      try {
        var there = FS.analyzePath(to);
        if (follows && there.exists && FS.isFile(there.object.mode)) before = FS.readFile(to);
        FS.rename(from, to);
      } catch (e) {
        if (!(e instanceof FS.ErrnoError)) throw e;
        wakeUp(-e.errno);
        return;
      }
      if (!follows) {
        wakeUp(0);
        return;
      }
      store.renamed(from, to, before).then(function (stored) {
        wakeUp(stored ? 0 : -{{{ cDefine('EIO') }}});
      });
    });
  },
});
