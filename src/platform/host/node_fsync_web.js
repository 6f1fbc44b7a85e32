// SPDX-License-Identifier: GPL-2.0-or-later
// fsync for the programs of the web build that run under Node on the host's
// own files (NODERAWFS): Emscripten's own syncs a mount, and these files
// have none; this one gives the file's own descriptor to Node.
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
