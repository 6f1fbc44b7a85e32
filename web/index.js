// SPDX-License-Identifier: GPL-2.0-or-later
// The page a player opens: the demo that ships with it, an add-on folder or
// .zip the player opens, or the .zip beside the page that its address names
// (index.html?addon=pack.zip), played on the canvas. The player's files are
// kept in the browser's storage (IndexedDB) across reloads: each add-on's
// folder as its runs left it, the screenshots and captures, and a recording
// of each run as an input script that replays it. A page plays once.
'use strict';
// (Not `screen` nor `status`: the window's own properties of those names.)
var canvas = document.getElementById('screen');
var saying = document.getElementById('status');
var said = document.getElementById('said');
var choices = document.getElementById('choices');
vkPage.attach(canvas);

// The player's files: the program's home, kept in IndexedDB.
var kHome = '/home/web_user';
var kAddons = kHome + '/addons';
var kShots = kHome + '/shots';
var kRecordings = kHome + '/recordings';
// The program's lines that the page shows, the latest last.
var kSaidLines = 4;

var Module = {
  print: function (line) { console.log(line); },
  printErr: function (line) {
    console.log(line);
    var row = document.createElement('div');
    row.textContent = line;
    said.appendChild(row);
    while (said.childNodes.length > kSaidLines) said.removeChild(said.firstChild);
  },
  onExit: function (code) {
    saying.textContent = 'The menu has ended (exit code ' + code + '). Reload the page to play again.';
    save(function () {
      showKept();
      window.vkstrtExitCode = code;
    });
  },
};

// --- Keeping the player's files ---------------------------------------------

var saving = false;
var changedSinceSave = false;
var saveTimer = null;

// Writes what changed in the home to IndexedDB; `then` once it is there.
function save(then) {
  clearTimeout(saveTimer);
  saveTimer = null;
  if (saving) {
    changedSinceSave = true;
    if (then) setTimeout(function () { save(then); }, 50);
    return;
  }
  saving = true;
  changedSinceSave = false;
  Module.FS.syncfs(false, function (error) {
    saving = false;
    if (error) saying.textContent = 'Your files could not be kept: ' + error;
    if (changedSinceSave) saveSoon();
    if (then) then();
  });
}

// A second after a change, with whatever else changed meanwhile: a script's
// copies come in bursts.
function saveSoon() {
  if (saveTimer === null) saveTimer = setTimeout(save, 1000);
}

// Every change to the file system, the program's or the page's, asks for a
// save.
function watchChanges(FS) {
  ['write', 'mkdir', 'rmdir', 'unlink', 'rename', 'symlink', 'truncate', 'ftruncate', 'utime',
    'chmod'].forEach(function (name) {
    var original = FS[name];
    FS[name] = function () {
      changedSinceSave = true;
      saveSoon();
      return original.apply(this, arguments);
    };
  });
}

function exists(path) {
  return Module.FS.analyzePath(path).exists;
}

// What a folder holds, without its own two entries.
function entries(folder) {
  return Module.FS.readdir(folder).filter(function (name) {
    return name !== '.' && name !== '..';
  });
}

function removeTree(path) {
  var FS = Module.FS;
  if (!exists(path)) return;
  if (!FS.isDir(FS.stat(path).mode)) {
    FS.unlink(path);
    return;
  }
  for (var name of entries(path)) removeTree(path + '/' + name);
  FS.rmdir(path);
}

function writeFile(path, bytes) {
  Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
  Module.FS.writeFile(path, bytes);
}

// An add-on's name as the folder it is kept in: letters, digits and a few
// marks, never a way up.
function keptName(name) {
  var clean = name.replace(/[^\p{L}\p{N}._ -]/gu, '_');
  return /^\.*$/.test(clean) ? 'add-on' : clean;
}

// What a folder holds, but dot names: the temporaries of files being
// written (a recording until its run ends).
function names(folder) {
  if (!exists(folder)) return [];
  return entries(folder).filter(function (name) { return name[0] !== '.'; }).sort();
}

// A run cut short by a reload left its recording's temporary.
function dropTemporaries(folder) {
  if (!exists(folder)) return;
  for (var name of entries(folder)) {
    if (name[0] === '.') Module.FS.unlink(folder + '/' + name);
  }
}

function button(text, action) {
  var b = document.createElement('button');
  b.textContent = text;
  b.onclick = action;
  return b;
}

// The add-ons kept from earlier visits: play one as it was left, or drop it
// so that it starts afresh.
function showLibrary() {
  var library = document.getElementById('library');
  library.textContent = '';
  var kept = names(kAddons);
  if (kept.length === 0) return;
  library.appendChild(document.createTextNode('Your add-ons, as you left them:'));
  var list = document.createElement('ul');
  for (var name of kept) {
    var row = document.createElement('li');
    row.appendChild(document.createTextNode(name + ' '));
    row.appendChild(button('Play', play.bind(null, name)));
    row.appendChild(button('Start afresh', function (dropped) {
      removeTree(kAddons + '/' + dropped);
      save(showLibrary);
    }.bind(null, name)));
    list.appendChild(row);
  }
  library.appendChild(list);
}

// The screenshots, captures and recordings kept: each a download.
function showKept() {
  var kept = document.getElementById('kept');
  kept.textContent = '';
  var files = names(kShots).map(function (name) { return kShots + '/' + name; })
    .concat(names(kRecordings).map(function (name) { return kRecordings + '/' + name; }));
  if (files.length === 0) return;
  kept.appendChild(document.createTextNode('Your screenshots, captures and recordings:'));
  var list = document.createElement('ul');
  for (var file of files) {
    var row = document.createElement('li');
    var link = document.createElement('a');
    var type = /\.png$/.test(file) ? 'image/png' : /\.gif$/.test(file) ? 'image/gif' : 'text/plain';
    link.href = URL.createObjectURL(new Blob([Module.FS.readFile(file)], { type: type }));
    link.download = link.textContent = file.slice(file.lastIndexOf('/') + 1);
    row.appendChild(link);
    list.appendChild(row);
  }
  kept.appendChild(list);
}

// --- Playing ------------------------------------------------------------------

// The add-on kept under `name`, with a new recording of the run.
function play(name) {
  choices.style.display = 'none';
  document.getElementById('library').style.display = 'none';
  saying.textContent = '';
  canvas.focus();
  var stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
  Module.FS.mkdirTree(kRecordings);
  var args = ['--video', 'window', '--screenshot-dir', kShots,
    '--record', kRecordings + '/' + name + '-' + stamp + '.txt'];
  if (vkPage.wholeMultiples) args.push('--integer-scaling');
  Module.callMain(args.concat([kAddons + '/' + name]));
}

// The demo's files, as demo.json lists them beside the page; once kept, as
// the player left it.
async function playDemo() {
  if (!exists(kAddons + '/demo')) {
    var list = await (await fetch('demo.json')).json();
    for (var name of list) {
      var response = await fetch('demo/' + name);
      writeFile(kAddons + '/demo/' + name, new Uint8Array(await response.arrayBuffer()));
    }
  }
  play('demo');
}

// Where an add-on the player opens is put together; a dot name, which the
// lists pass over.
var kIncoming = kAddons + '/.incoming';

// The add-on put together in kIncoming takes the place of any copy kept
// under `name`, which stays until then.
function keep(name) {
  removeTree(kAddons + '/' + name);
  Module.FS.rename(kIncoming, kAddons + '/' + name);
}

// A folder the player chose: its files at their paths below it.
async function playFolder(files) {
  if (files.length === 0) return;
  var name = keptName(files[0].webkitRelativePath.split('/')[0]);
  removeTree(kIncoming);
  Module.FS.mkdirTree(kIncoming);
  for (var file of files) {
    var relative = file.webkitRelativePath.split('/').slice(1).join('/');
    writeFile(kIncoming + '/' + relative, new Uint8Array(await file.arrayBuffer()));
  }
  keep(name);
  play(name);
}

// A zip's files, unpacked by the program's own reader (which refuses a zip
// whose names lead outside its folder, and says why); a copy kept under its
// name stays when it is refused.
function playZip(bytes, zipName) {
  var name = keptName(zipName.replace(/\.zip$/i, ''));
  // (Under its own name, which the program's refusal names.)
  var upload = '/uploads/' + keptName(zipName);
  writeFile(upload, bytes);
  removeTree(kIncoming);
  Module.FS.mkdirTree(kIncoming);
  var unpacked = Module.ccall('vk_unpack_addon', 'number', ['string', 'string'],
    [upload, kIncoming]);
  Module.FS.unlink(upload);
  if (unpacked !== 0) {
    removeTree(kIncoming);
    window.vkstrtExitCode = -1;
    return;
  }
  keep(name);
  play(name);
}

// Only a zip beside the page: a name, not an address elsewhere. Once kept,
// as the player left it.
async function playZipBeside(zipName) {
  if (!/^[A-Za-z0-9._-]+\.zip$/.test(zipName)) {
    saying.textContent = 'The page plays only a .zip beside it, not ' + zipName + '.';
    window.vkstrtExitCode = -1;
    return;
  }
  var name = keptName(zipName.replace(/\.zip$/i, ''));
  if (exists(kAddons + '/' + name)) {
    play(name);
    return;
  }
  var response = await fetch(zipName);
  if (!response.ok) {
    saying.textContent = zipName + ': ' + response.status + ' ' + response.statusText;
    window.vkstrtExitCode = -1;
    return;
  }
  playZip(new Uint8Array(await response.arrayBuffer()), zipName);
}

function start() {
  document.getElementById('demo').onclick = playDemo;
  document.getElementById('folder').onchange = function (event) {
    playFolder(event.target.files);
  };
  document.getElementById('zip').onchange = async function (event) {
    var file = event.target.files[0];
    playZip(new Uint8Array(await file.arrayBuffer()), file.name);
  };
  var whole = document.getElementById('whole');
  whole.checked = localStorage.getItem('vkstrt-whole-pixels') === 'on';
  vkPage.wholeMultiples = whole.checked;
  whole.onchange = function () {
    vkPage.wholeMultiples = whole.checked;
    localStorage.setItem('vkstrt-whole-pixels', whole.checked ? 'on' : 'off');
    canvas.focus();
  };
  document.getElementById('fullscreen').onclick = function () {
    document.getElementById('stage').requestFullscreen();
    canvas.focus();
  };
  document.getElementById('shot').onclick = function () {
    vkPage.askShot();
    canvas.focus();
  };
  document.getElementById('capture').onclick = function () {
    vkPage.askCapture();
    canvas.focus();
  };
  vkPage.onScaling = function (on) { whole.checked = on; };
  vkPage.onOffer = function () { save(showKept); };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') save();
  });
  dropTemporaries(kRecordings);
  showLibrary();
  showKept();
  var asked = new URLSearchParams(location.search);
  if (asked.has('addon')) playZipBeside(asked.get('addon'));
  else if (asked.has('demo')) playDemo();
  // (For the page's tests: the player's kept files are in place.)
  window.vkstrtStarted = true;
}

Module.onRuntimeInitialized = function () {
  var FS = Module.FS;
  FS.mkdirTree(kHome);
  FS.mount(FS.filesystems.IDBFS, {}, kHome);
  FS.syncfs(true, function (error) {
    if (error) saying.textContent = 'Your kept files could not be read: ' + error;
    watchChanges(FS);
    start();
  });
};
