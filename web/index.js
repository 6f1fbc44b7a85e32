// SPDX-License-Identifier: GPL-2.0-or-later
// The page a player opens: the demo that ships with it, or an add-on folder
// the player opens, copied into the page's file system and played on the
// canvas. A page plays once; the choices come back when the menu ends.
'use strict';
// (Not `screen` nor `status`: the window's own properties of those names.)
var canvas = document.getElementById('screen');
var saying = document.getElementById('status');
var choices = document.getElementById('choices');
vkPage.attach(canvas);

var Module = {
  print: function (line) { console.log(line); },
  printErr: function (line) { console.log(line); saying.textContent = line; },
  onExit: function (code) {
    window.vkstrtExitCode = code;
    saying.textContent = 'The menu has ended (exit code ' + code + '). Reload the page to play again.';
  },
};

function writeFile(path, bytes) {
  Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
  Module.FS.writeFile(path, bytes);
}

function play(folder) {
  choices.style.display = 'none';
  saying.textContent = '';
  canvas.focus();
  Module.callMain(['--video', 'window', folder]);
}

// The demo's files, as demo.json lists them beside the page.
async function playDemo() {
  var names = await (await fetch('demo.json')).json();
  for (var name of names) {
    var response = await fetch('demo/' + name);
    writeFile('/demo/' + name, new Uint8Array(await response.arrayBuffer()));
  }
  play('/demo');
}

// A folder the player chose: its files at their paths below it.
async function playFolder(files) {
  for (var file of files) {
    var relative = file.webkitRelativePath.split('/').slice(1).join('/');
    writeFile('/addon/' + relative, new Uint8Array(await file.arrayBuffer()));
  }
  play('/addon');
}

Module.onRuntimeInitialized = function () {
  document.getElementById('demo').onclick = playDemo;
  document.getElementById('folder').onchange = function (event) {
    playFolder(event.target.files);
  };
  document.getElementById('fullscreen').onclick = function () { canvas.requestFullscreen(); };
  document.getElementById('shot').onclick = function () {
    vkPage.askShot();
    canvas.focus();
  };
  if (new URLSearchParams(location.search).has('demo')) playDemo();
};
