// SPDX-License-Identifier: GPL-2.0-or-later
// The program's wait on the page: back to the browser until the deadline or
// until the player does something (web/page.js wakes it), then on, as
// Emscripten's own sleep goes on: from a callback of the browser's, which
// ends the program's run when main has returned.
mergeInto(LibraryManager.library, {
  vk_page_sleep__deps: ['$callUserCallback'],
  vk_page_sleep__sig: 'vi',
  vk_page_sleep: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      runtimeKeepalivePush();
      vkPage.sleep(ms, function () {
        runtimeKeepalivePop();
        callUserCallback(wakeUp);
      });
    });
  },
});
