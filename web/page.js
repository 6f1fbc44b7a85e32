// SPDX-License-Identifier: GPL-2.0-or-later
// The page's side of the web build's window (src/frontend/page): frames onto
// the canvas, shown at 4:3 and, when asked, in whole multiples; keys from the
// page as the input script names them, and screenshots (Ctrl+F12, Print
// Screen or the page's button) and five-second captures (Ctrl+F11 or the
// button) among them, in the order they came; what is written for the player
// offered for download.
'use strict';
var vkPage = (function () {
  var canvas = null;
  var context = null;
  // Keys' names and the page's own requests ('!shot', '!capture'), for the
  // program's next wait.
  var input = [];
  var frames = 0;
  var firstFrameAt = null;
  var onOffer = null;
  var aspect = true;
  var whole = false;
  var onScaling = null;
  // KeyboardEvent.key to the input script's names; a character is its own.
  var named = {
    ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right',
    Enter: 'Enter', Escape: 'Esc', Tab: 'Tab', Backspace: 'Backspace', ' ': 'Space',
    Home: 'Home', End: 'End', PageUp: 'PgUp', PageDown: 'PgDn', Insert: 'Ins', Delete: 'Del',
  };
  for (var f = 1; f <= 12; ++f) named['F' + f] = 'F' + f;
  // As the window holds them: the BIOS buffer's keys and a few requests.
  var kInputAtMost = 15 + 8;
  // Ends the program's wait at once (set while it sleeps).
  var wake = null;

  function nameOf(event) {
    var name = named[event.key];
    if (name === undefined) {
      if ([...event.key].length !== 1) return null;  // Shift, Control, Dead...
      name = event.key;
    }
    if (event.ctrlKey) return 'Ctrl+' + name;
    if (event.altKey) return 'Alt+' + name;
    if (event.shiftKey && name.length > 1 && name !== 'Space') return 'Shift+' + name;
    return name;
  }

  function ask(name) {
    if (input.length < kInputAtMost) input.push(name);
    if (wake !== null) wake();
  }

  // The canvas's shown size: as large as fits beside the page's controls,
  // 4:3 (or square pixels), in whole multiples of the picture when asked.
  function fit() {
    if (canvas === null) return;
    var full = document.fullscreenElement !== null;
    var roomX = full ? screen.width : window.innerWidth * 0.96;
    var roomY = full ? screen.height : window.innerHeight * 0.8;
    var shownX = canvas.width;
    var shownY = aspect ? canvas.width * 3 / 4 : canvas.height;
    var scale = Math.min(roomX / shownX, roomY / shownY);
    if (whole) scale = Math.max(1, Math.floor(scale * devicePixelRatio) / devicePixelRatio);
    canvas.style.width = shownX * scale + 'px';
    canvas.style.height = shownY * scale + 'px';
  }

  return {
    attach: function (element) {
      canvas = element;
      context = canvas.getContext('2d', { alpha: false });
      canvas.addEventListener('keydown', function (event) {
        if ((event.ctrlKey && event.key === 'F12') || event.key === 'PrintScreen') {
          ask('!shot');
        } else if (event.ctrlKey && event.key === 'F11') {
          ask('!capture');
        } else {
          var name = nameOf(event);
          if (name === null) return;
          ask(name);
        }
        event.preventDefault();
      });
      window.addEventListener('resize', fit);
      document.addEventListener('fullscreenchange', fit);
      fit();
    },
    scaling: function (fourByThree, wholeMultiples) {
      aspect = fourByThree;
      whole = wholeMultiples;
      fit();
      if (onScaling !== null) onScaling(whole);
    },
    get wholeMultiples() { return whole; },
    set wholeMultiples(on) { whole = on; fit(); },
    // The picture `rgba` (width x height), of which rows top to top + rows
    // changed.
    present: function (rgba, width, height, top, rows) {
      if (context === null) return;
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        fit();
      }
      context.putImageData(new ImageData(rgba, width, height), 0, 0, 0, top, width, rows);
      if (frames++ === 0) firstFrameAt = performance.now();
    },
    // The program's wait: `done` is called after `ms` milliseconds, or as
    // soon as the player does something.
    sleep: function (ms, done) {
      var timer = setTimeout(function () {
        wake = null;
        done();
      }, input.length > 0 ? 0 : ms);
      wake = function () {
        wake = null;
        clearTimeout(timer);
        setTimeout(done, 0);
      };
    },
    takeInput: function () { return input.length > 0 ? input.shift() : null; },
    inputWaits: function () { return input.length > 0; },
    askShot: function () { ask('!shot'); },
    askCapture: function () { ask('!capture'); },
    // A file written in the page's file system for the player: offered as a
    // download, and told to the page (onOffer).
    offer: function (file, bytes, type) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: type }));
      link.download = file.slice(file.lastIndexOf('/') + 1);
      link.click();
      if (onOffer !== null) onOffer(file);
    },
    set onOffer(handler) { onOffer = handler; },
    // The run's own choice of whole multiples (its options, the add-on's).
    set onScaling(handler) { onScaling = handler; },
    get frames() { return frames; },
    // When the first frame was drawn, in ms from the page's start.
    get firstFrameAt() { return firstFrameAt; },
  };
})();
