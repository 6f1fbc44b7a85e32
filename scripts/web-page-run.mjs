// SPDX-License-Identifier: GPL-2.0-or-later
// node scripts/web-page-run.mjs [--keys=KEY,...] PAGE_FOLDER FOLDER [PATH...] -- ARGUMENT...
// node scripts/web-page-run.mjs --keys=KEY,... --open=PAGE [--then-open=PAGE] PAGE_FOLDER
//
// Runs the web build's vkstrt once in headless Chromium, on a page served
// from 127.0.0.1 (PAGE_FOLDER: build-web/page): FOLDER (the add-on) and each
// PATH (a file, or a folder with what it holds) are copied into the page's
// file system at their own host paths, the program runs in FOLDER with the
// ARGUMENTs, and then FOLDER, each folder PATH and each file PATH's folder
// come back from the page's file system, what the run wrote in them
// included. With --keys (a run with --video window, whose screen is the
// page's canvas), once the canvas shows its first frame each KEY is typed
// into it as a player types it, a DevTools key event (ArrowDown, Enter,
// Escape, a character, Ctrl+F12...), 300 ms apart; pause:MS waits MS
// milliseconds more, until:FILE=TEXT until the page's file FILE holds TEXT. Prints what the program printed;
// exits with its exit code. With --open the page PAGE ("index.html?demo")
// is opened as a player opens it and plays on its own; the KEYs are typed
// into its canvas, and the exit code is the program's (-1 when the page
// played nothing), what the page says (the program's lines, its status)
// printed. With --then-open the page PAGE is opened once the run has ended,
// in the same browser (its storage as the run left it), and every file the
// page keeps for the player is printed as "kept: PATH", below the home.
// Chromium is driven over its DevTools pipe, no driver besides.
import fs from 'node:fs';
import path from 'node:path';

import { servePage, startChromium } from './chromium-page.mjs';

const argv = process.argv.slice(2);
const keys = argv[0]?.startsWith('--keys=') ? argv.shift().slice('--keys='.length).split(',') : [];
const opened = argv[0]?.startsWith('--open=') ? argv.shift().slice('--open='.length) : null;
const thenOpened = argv[0]?.startsWith('--then-open=')
  ? argv.shift().slice('--then-open='.length) : null;
// (An opened page brings its add-on: no FOLDER, no ARGUMENT.)
if (opened !== null) argv.push(argv[0], '--');
const separator = argv.indexOf('--');
if (separator < 2) {
  console.error('usage: web-page-run.mjs [--keys=KEY,...] PAGE_FOLDER FOLDER [PATH...] -- ARGUMENT...');
  process.exit(2);
}
const page = path.resolve(argv[0]);
const folder = path.resolve(argv[1]);
const paths = argv.slice(2, separator).map((f) => path.resolve(f));
const isFolder = (p) => fs.statSync(p).isDirectory();
const folders = [folder, ...paths.filter(isFolder)];
const files = paths.filter((p) => !isFolder(p));
const args = argv.slice(separator + 1);
const kRunLimitMs = 120000;
// Evaluated in the page: the files below the folders DIRS of the page's file
// system FS, by their full paths.
const filesBelow = `((FS, dirs) => {
  const found = [];
  const walk = (dir) => { for (const name of FS.readdir(dir)) {
    if (name === '.' || name === '..') continue;
    const full = dir + '/' + name;
    if (FS.isDir(FS.stat(full).mode)) walk(full); else found.push(full);
  } };
  for (const dir of dirs) walk(dir);
  return found; })`;

const server = await servePage(page);
const url = `${server.origin}/${opened ?? 'harness.html'}`;
const chromium = startChromium();
const send = chromium.send;

let code = 1;
try {
  const { targetId } = await send('Target.createTarget', { url });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const evaluate = async (expression) => {
    const { result, exceptionDetails } = await send('Runtime.evaluate',
      { expression, awaitPromise: true, returnByValue: true }, sessionId);
    if (exceptionDetails) throw new Error(`${expression.slice(0, 80)}: ${exceptionDetails.text}`);
    return result.value;
  };
  const loaded = opened === null ? 'typeof vkstrt !== "undefined"' : 'typeof vkPage !== "undefined"';
  for (let tries = 0; !(await evaluate(loaded)); ++tries) {
    if (tries > 100) throw new Error(`${url} did not load`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  if (opened === null) await evaluate('vkstrt.ready.then(() => true)');

  // Into the page: every file below the folder and each file given.
  const upload = async (file) => {
    const bytes = fs.readFileSync(file).toString('base64');
    await evaluate(`(() => { const FS = vkstrt.FS;
      FS.mkdirTree(${JSON.stringify(path.dirname(file))});
      FS.writeFile(${JSON.stringify(file)}, Uint8Array.from(atob("${bytes}"), c => c.charCodeAt(0)));
      return true; })()`);
  };
  const walk = (dir) => fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name);
    return entry.isDirectory() ? walk(full) : entry.isFile() ? [full] : [];
  });
  for (const dir of opened === null ? folders : []) {
    await evaluate(`(vkstrt.FS.mkdirTree(${JSON.stringify(dir)}), true)`);
    for (const file of walk(dir)) await upload(file);
  }
  for (const file of opened === null ? files : []) await upload(file);

  const run = opened === null
    ? evaluate(`(vkstrt.FS.chdir(${JSON.stringify(folder)}), vkstrt.run(${JSON.stringify(args)}))`)
    : evaluate(`new Promise((resolve) => { const ended = () => window.vkstrtExitCode === undefined
        ? setTimeout(ended, 50) : resolve(window.vkstrtExitCode); ended(); })`);
  if (keys.length > 0) {
    const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    for (let tries = 0; !(await evaluate('vkPage.frames > 0')); ++tries) {
      if (tries > 200) throw new Error('the canvas showed no frame');
      await pause(50);
    }
    await evaluate('(document.getElementById("screen").focus(), true)');
    const codes = { ArrowUp: 38, ArrowDown: 40, ArrowLeft: 37, ArrowRight: 39, Enter: 13,
      Escape: 27, ' ': 32, Tab: 9, Backspace: 8 };
    for (const key of keys) {
      if (key.startsWith('pause:')) {
        await pause(Number(key.slice('pause:'.length)));
        continue;
      }
      if (key.startsWith('until:')) {
        // until:FILE=TEXT: until the page's FILE holds TEXT.
        const [file, text] = key.slice('until:'.length).split(/=(.*)/s);
        const holds = `(() => { const FS = typeof vkstrt !== 'undefined' ? vkstrt.FS : Module.FS;
          try { return new TextDecoder().decode(FS.readFile(${JSON.stringify(file)}))
            .includes(${JSON.stringify(text)}); } catch (e) { return false; } })()`;
        for (let tries = 0; !(await evaluate(holds)); ++tries) {
          if (tries > 1200) throw new Error(`${file} never held "${text}"`);
          await pause(50);
        }
        continue;
      }
      await pause(300);
      // Ctrl+KEY: with Ctrl held.
      const ctrl = key.startsWith('Ctrl+');
      const name = ctrl ? key.slice('Ctrl+'.length) : key;
      const fkey = /^F([0-9]+)$/.exec(name);
      const event = { key: name, code: name === ' ' ? 'Space' : name, modifiers: ctrl ? 2 : 0,
        windowsVirtualKeyCode: codes[name] ?? (fkey ? 111 + Number(fkey[1])
          : name.toUpperCase().charCodeAt(0)) };
      await send('Input.dispatchKeyEvent', { type: 'keyDown', ...event }, sessionId);
      await send('Input.dispatchKeyEvent', { type: 'keyUp', ...event }, sessionId);
    }
  }
  code = await Promise.race([
    run,
    new Promise((_, reject) => setTimeout(() => reject(new Error('the run did not end')), kRunLimitMs)),
  ]);
  if (thenOpened !== null) {
    const again = await send('Target.createTarget', { url: `${server.origin}/${thenOpened}` });
    const { sessionId: second } = await send('Target.attachToTarget',
      { targetId: again.targetId, flatten: true });
    const ask = async (expression) => (await send('Runtime.evaluate',
      { expression, returnByValue: true }, second)).result.value;
    for (let tries = 0; !(await ask('window.vkstrtStarted === true')); ++tries) {
      if (tries > 200) throw new Error(`${thenOpened} did not start`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const home = '/home/web_user';
    const kept = await ask(`${filesBelow}(Module.FS, [${JSON.stringify(home)}])`);
    for (const file of kept) console.log(`kept: ${file.slice(home.length + 1)}`);
  }
  if (opened !== null) {
    const said = await evaluate(`[...document.querySelectorAll("#said div, #status")]
      .map((line) => line.textContent).filter((line) => line).join("\\n")`);
    if (said) console.log(said);
  } else {
    const said = await evaluate('vkstrt.printed.join("\\n")');
    if (said) console.log(said);

    // Back out: the folder and the files' folders, as the page's file system has them.
    const dirs = [...new Set([...folders, ...files.map((f) => path.dirname(f))])];
    const listing = await evaluate(`${filesBelow}(vkstrt.FS, ${JSON.stringify(dirs)})`);
    for (const file of listing) {
      const bytes = await evaluate(`(() => { const data = vkstrt.FS.readFile(${JSON.stringify(file)});
        let text = ''; for (let i = 0; i < data.length; i += 8192)
          text += String.fromCharCode.apply(null, data.subarray(i, i + 8192));
        return btoa(text); })()`);
      fs.mkdirSync(path.dirname(file), { recursive: true });
      fs.writeFileSync(file, Buffer.from(bytes, 'base64'));
    }
  }
} catch (error) {
  console.error(`web-page-run: ${error.message}`);
  code = 1;
} finally {
  await chromium.close();
  server.close();
}
process.exit(code);
