// SPDX-License-Identifier: GPL-2.0-or-later
// node bench/web_page.mjs PAGE_FOLDER RUNS IDLE_SECONDS: the web build's page
// in headless Chromium (served from 127.0.0.1, driven over its DevTools
// pipe), opened RUNS times on its demo (index.html?demo): the time from the
// page's start to its first frame on the canvas, and then, in the menu, the
// share of one core that the tab's main thread is busy over IDLE_SECONDS
// (Chromium's TaskDuration). Prints "startup_ms\tMS" and "idle_percent\tP"
// lines, one of each a run.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const [page, runs, idleSeconds] = [path.resolve(process.argv[2]), Number(process.argv[3]),
  Number(process.argv[4])];
// The demo's intro, and the menu's first fade, are over by then.
const kMenuAfterMs = 20000;
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json' };
const server = http.createServer((request, response) => {
  const name = path.join(page, path.normalize(decodeURIComponent(request.url.split('?')[0])));
  if (!name.startsWith(page + path.sep) || !fs.existsSync(name)) return response.writeHead(404).end();
  response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
  fs.createReadStream(name).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

for (let run = 0; run < runs; ++run) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vkstrt-bench-'));
  const browser = spawn('chromium', ['--headless=new', '--remote-debugging-pipe', '--no-sandbox',
    '--no-first-run', '--disable-gpu', `--user-data-dir=${profile}`, 'about:blank'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'], detached: true });
  let next = 1;
  const waiting = new Map();
  let pending = Buffer.alloc(0);
  browser.stdio[4].on('data', (chunk) => {
    pending = Buffer.concat([pending, chunk]);
    for (let end; (end = pending.indexOf(0)) >= 0; pending = pending.subarray(end + 1)) {
      const message = JSON.parse(pending.subarray(0, end).toString());
      const waiter = waiting.get(message.id);
      if (waiter) (waiting.delete(message.id), waiter(message.result));
    }
  });
  const send = (method, params = {}, sessionId) => {
    const id = next++;
    browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    return new Promise((resolve) => waiting.set(id, resolve));
  };
  const url = `http://127.0.0.1:${server.address().port}/index.html?demo`;
  const { targetId } = await send('Target.createTarget', { url });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const value = async (expression) =>
    (await send('Runtime.evaluate', { expression, returnByValue: true }, sessionId)).result.value;
  let first = null;
  for (let tries = 0; first === null && tries < 600; ++tries) {
    await pause(20);
    first = await value('typeof vkPage === "undefined" ? null : vkPage.firstFrameAt');
  }
  console.log(`startup_ms\t${first === null ? -1 : first.toFixed(1)}`);
  await send('Performance.enable', {}, sessionId);
  const busy = async () => (await send('Performance.getMetrics', {}, sessionId))
    .metrics.find((m) => m.name === 'TaskDuration').value;
  await pause(Math.max(0, kMenuAfterMs - (first ?? 0)));
  const before = await busy();
  await pause(idleSeconds * 1000);
  console.log(`idle_percent\t${(((await busy()) - before) / idleSeconds * 100).toFixed(2)}`);
  // Chromium and its helpers, a group of their own, all end.
  const ended = new Promise((resolve) => browser.once('exit', resolve));
  process.kill(-browser.pid, 'SIGKILL');
  await ended;
  fs.rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
}
server.close();
