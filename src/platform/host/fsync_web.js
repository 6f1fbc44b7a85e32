// SPDX-License-Identifier: GPL-2.0-or-later
// fsync for every program of the web build. Under Node on the host's own
// files (NODERAWFS) the file's own descriptor goes to Node's fsync. On the
// page a file is in the page's memory, which is where it goes; the page keeps
// the player's files in IndexedDB itself, a moment after each change
// (web/index.js). Emscripten's own fsync syncs the file's whole mount, which
// raw files have not, and which on the page would stop the program until
// IndexedDB has taken every changed file.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync: function (fd) {
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      if (stream.nfd !== undefined) require('fs').fsyncSync(stream.nfd);
      return 0;
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },
});
