// SPDX-License-Identifier: GPL-2.0-or-later
// The page a player opens: the demo that ships with it, an add-on folder or
// .zip the player opens, or the .zip beside the page that its address names
// (index.html?addon=pack.zip), copied into the page's file system and played
// on the canvas. A page plays once.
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

// A zip's files, unpacked by the program's own reader (which refuses a zip
// whose names lead outside its folder, and says why).
function playZip(bytes) {
  writeFile('/upload.zip', bytes);
  if (Module.ccall('vk_unpack_addon', 'number', ['string', 'string'], ['/upload.zip', '/addon']) !== 0) {
    window.vkstrtExitCode = -1;
    return;
  }
  play('/addon');
}

// Only a zip beside the page: a name, not an address elsewhere.
async function playZipBeside(name) {
  if (!/^[A-Za-z0-9._-]+\.zip$/.test(name)) {
    saying.textContent = 'The page plays only a .zip beside it, not ' + name + '.';
    window.vkstrtExitCode = -1;
    return;
  }
  var response = await fetch(name);
  if (!response.ok) {
    saying.textContent = name + ': ' + response.status + ' ' + response.statusText;
    window.vkstrtExitCode = -1;
    return;
  }
  playZip(new Uint8Array(await response.arrayBuffer()));
}

Module.onRuntimeInitialized = function () {
  document.getElementById('demo').onclick = playDemo;
  document.getElementById('folder').onchange = function (event) {
    playFolder(event.target.files);
  };
  document.getElementById('zip').onchange = async function (event) {
    playZip(new Uint8Array(await event.target.files[0].arrayBuffer()));
  };
  document.getElementById('fullscreen').onclick = function () { canvas.requestFullscreen(); };
  document.getElementById('shot').onclick = function () {
    vkPage.askShot();
    canvas.focus();
  };
  var asked = new URLSearchParams(location.search);
  if (asked.has('addon')) playZipBeside(asked.get('addon'));
  else if (asked.has('demo')) playDemo();
};
