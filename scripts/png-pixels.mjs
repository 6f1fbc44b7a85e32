// SPDX-License-Identifier: GPL-2.0-or-later
// node scripts/png-pixels.mjs A.png B.png: whether two indexed PNG files
// (8 bits a pixel, as vkstrt writes its screenshots) hold the same picture in
// palette indexes, whatever their palettes: exit 0 when they do, 1 when not.
// A pulsing highlight changes the palette from moment to moment, not which
// entry each pixel shows.
import fs from 'node:fs';
import zlib from 'node:zlib';

function indexes(file) {
  const png = fs.readFileSync(file);
  let at = 8;
  let width = 0;
  let height = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3) throw new Error(`${file}: not 8-bit indexed`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const rows = Buffer.alloc(width * height);
  // Each row: a filter byte, then its bytes; one byte a pixel.
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    for (let x = 0; x < width; ++x) {
      const value = raw[y * (width + 1) + 1 + x];
      const left = x > 0 ? rows[y * width + x - 1] : 0;
      const up = y > 0 ? rows[(y - 1) * width + x] : 0;
      const corner = x > 0 && y > 0 ? rows[(y - 1) * width + x - 1] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        predicted = a <= b && a <= c ? left : b <= c ? up : corner;
      }
      rows[y * width + x] = (value + predicted) & 0xff;
    }
  }
  return { width, height, rows };
}

const [a, b] = process.argv.slice(2).map(indexes);
const same = a.width === b.width && a.height === b.height && a.rows.equals(b.rows);
if (!same) console.error(`png-pixels: ${process.argv[2]} and ${process.argv[3]} differ`);
process.exit(same ? 0 : 1);
