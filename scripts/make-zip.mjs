// SPDX-License-Identifier: GPL-2.0-or-later
// node scripts/make-zip.mjs ZIP NAME=FILE...: a zip whose entries are the
// FILEs under the NAMEs given, as they are (stored, not compressed), whatever
// the names say ("../outside.txt" too): the hostile zips of the web build's
// tests, which no zip program makes.
import fs from 'node:fs';

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (bytes) => {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};

const [zip, ...pairs] = process.argv.slice(2);
const local = [];
const central = [];
let offset = 0;
for (const pair of pairs) {
  const [name, file] = pair.split(/=(.*)/s);
  const data = fs.readFileSync(file);
  const nameBytes = Buffer.from(name);
  const header = Buffer.alloc(30);
  header.writeUInt32LE(0x04034b50, 0);
  header.writeUInt16LE(20, 4);
  header.writeUInt32LE(crc32(data), 14);
  header.writeUInt32LE(data.length, 18);
  header.writeUInt32LE(data.length, 22);
  header.writeUInt16LE(nameBytes.length, 26);
  const entry = Buffer.alloc(46);
  entry.writeUInt32LE(0x02014b50, 0);
  entry.writeUInt16LE(20, 4);
  entry.writeUInt16LE(20, 6);
  entry.writeUInt32LE(crc32(data), 16);
  entry.writeUInt32LE(data.length, 20);
  entry.writeUInt32LE(data.length, 24);
  entry.writeUInt16LE(nameBytes.length, 28);
  entry.writeUInt32LE(offset, 42);
  local.push(header, nameBytes, data);
  central.push(entry, nameBytes);
  offset += header.length + nameBytes.length + data.length;
}
const directory = Buffer.concat(central);
const end = Buffer.alloc(22);
end.writeUInt32LE(0x06054b50, 0);
end.writeUInt16LE(pairs.length, 8);
end.writeUInt16LE(pairs.length, 10);
end.writeUInt32LE(directory.length, 12);
end.writeUInt32LE(offset, 16);
fs.writeFileSync(zip, Buffer.concat([...local, directory, end]));
