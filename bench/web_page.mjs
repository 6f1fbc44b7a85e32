// SPDX-License-Identifier: GPL-2.0-or-later
// node bench/web_page.mjs PAGE_FOLDER RUNS IDLE_SECONDS: the web build's page
// in headless Chromium (served from 127.0.0.1, driven over its DevTools
// pipe), opened RUNS times on its demo (index.html?demo): the time from the
// page's start to its first frame on the canvas, and then, in the menu, the
// share of one core that the tab's main thread is busy over IDLE_SECONDS
// (Chromium's TaskDuration). Prints "startup_ms\tMS" and "idle_percent\tP"
// lines, one of each a run.
import path from 'node:path';

import { servePage, startChromium } from '../scripts/chromium-page.mjs';

const [page, runs, idleSeconds] = [path.resolve(process.argv[2]), Number(process.argv[3]),
  Number(process.argv[4])];
// The demo's intro, and the menu's first fade, are over by then.
const kMenuAfterMs = 20000;
const server = await servePage(page);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

for (let run = 0; run < runs; ++run) {
  const chromium = startChromium();
  const send = chromium.send;
  const url = `${server.origin}/index.html?demo`;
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
  await chromium.close();
}
server.close();
