// SPDX-License-Identifier: GPL-2.0-or-later
// What the scripts that drive the web build's page share
// (scripts/web-page-run.mjs, bench/web_page.mjs): the page's folder served
// from 127.0.0.1, and headless Chromium driven over its DevTools pipe.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json' };

// Serves the files below `folder`; resolves to the server, its origin in `origin`.
export async function servePage(folder) {
  const server = http.createServer((request, response) => {
    const name = path.join(folder, path.normalize(decodeURIComponent(request.url.split('?')[0])));
    if (!name.startsWith(folder + path.sep) || !fs.existsSync(name)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
    fs.createReadStream(name).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.origin = `http://127.0.0.1:${server.address().port}`;
  return server;
}

// Headless Chromium with a profile of its own: `send(method, params,
// sessionId)` a DevTools command (its result; rejected with its error),
// `close()` ends Chromium and its helpers (a process group of their own, so
// that none writes into the profile as it is removed) and removes the profile.
export function startChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vkstrt-chromium-'));
  const browser = spawn('chromium', ['--headless=new', '--remote-debugging-pipe', '--no-sandbox',
    '--no-first-run', '--disable-gpu', `--user-data-dir=${profile}`, 'about:blank'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'], detached: true });
  // DevTools messages: JSON, each ended by a NUL byte.
  let next = 1;
  const waiting = new Map();
  let pending = Buffer.alloc(0);
  browser.stdio[4].on('data', (chunk) => {
    pending = Buffer.concat([pending, chunk]);
    for (let end; (end = pending.indexOf(0)) >= 0; pending = pending.subarray(end + 1)) {
      const message = JSON.parse(pending.subarray(0, end).toString());
      const waiter = waiting.get(message.id);
      if (!waiter) continue;
      waiting.delete(message.id);
      if (message.error) waiter.reject(new Error(message.error.message));
      else waiter.resolve(message.result);
    }
  });
  return {
    send(method, params = {}, sessionId) {
      const id = next++;
      browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
      return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
    },
    async close() {
      const ended = new Promise((resolve) => browser.once('exit', resolve));
      process.kill(-browser.pid, 'SIGKILL');
      await ended;
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    },
  };
}
