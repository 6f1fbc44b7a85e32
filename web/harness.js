// SPDX-License-Identifier: GPL-2.0-or-later
// What the web build's tests reach on the page: the program's file system
// and one run of the program with given arguments, its exit code and what it
// printed. A page runs vkstrt once: the tests load the page for each run.
'use strict';
var printed = [];
var finished;
var Module = {
  print: function (line) { printed.push(line); },
  printErr: function (line) { printed.push(line); },
  onExit: function (code) { finished(code); },
};
window.vkstrt = {
  ready: new Promise(function (resolve) { Module.onRuntimeInitialized = resolve; }),
  get FS() { return Module.FS; },
  printed: printed,
  run: function (args) {
    return new Promise(function (resolve) {
      finished = resolve;
      Module.callMain(args);
    });
  },
};
