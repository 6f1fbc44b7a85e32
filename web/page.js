// SPDX-License-Identifier: GPL-2.0-or-later
// The page's side of the web build's window (src/frontend/page): frames onto
// the canvas, keys from the page as the input script names them, and
// screenshots (Ctrl+F12, Print Screen or the page's button) as the window
// writes them, offered for download.
'use strict';
var vkPage = (function () {
  var canvas = null;
  var context = null;
  var keys = [];
  var frames = 0;
  var shotAsked = false;
  var firstFrameAt = null;
  var shots = [];
  // KeyboardEvent.key to the input script's names; a character is its own.
  var named = {
    ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right',
    Enter: 'Enter', Escape: 'Esc', Tab: 'Tab', Backspace: 'Backspace', ' ': 'Space',
    Home: 'Home', End: 'End', PageUp: 'PgUp', PageDown: 'PgDn', Insert: 'Ins', Delete: 'Del',
  };
  for (var f = 1; f <= 12; ++f) named['F' + f] = 'F' + f;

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

  return {
    attach: function (element) {
      canvas = element;
      context = canvas.getContext('2d');
      canvas.addEventListener('keydown', function (event) {
        if ((event.ctrlKey && event.key === 'F12') || event.key === 'PrintScreen') {
          shotAsked = true;
          event.preventDefault();
          return;
        }
        var name = nameOf(event);
        if (name === null) return;
        keys.push(name);
        event.preventDefault();
      });
    },
    present: function (rgba, width, height) {
      if (context === null) return;
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
      if (frames++ === 0) firstFrameAt = performance.now();
    },
    takeKey: function () { return keys.length > 0 ? keys.shift() : null; },
    keyWaits: function () { return keys.length > 0; },
    askShot: function () { shotAsked = true; },
    takeShotAsked: function () { var asked = shotAsked; shotAsked = false; return asked; },
    // A screenshot written in the page's file system: offered as a download.
    shotWritten: function (file, bytes) {
      shots.push(file);
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
      link.download = file.slice(file.lastIndexOf('/') + 1);
      link.click();
    },
    get frames() { return frames; },
    // When the first frame was drawn, in ms from the page's start.
    get firstFrameAt() { return firstFrameAt; },
    get shots() { return shots; },
  };
})();
