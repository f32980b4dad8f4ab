// Packs the data set the page carries into one file, compressed by the build itself, so that it is
// small on the wire whatever the server does: gzip (level 9) of each file in name order as one byte of
// name length, the name, four bytes of size (little-endian) and the bytes. The page's worker unpacks
// it (loaded.js). The same data set always gives the same bytes.
//   node pack.js DATA_DIR OUT
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [dir, out] = process.argv.slice(2);
const parts = [];
for (const name of fs.readdirSync(dir).sort()) {
    const file = path.join(dir, name);
    if (!fs.statSync(file).isFile())
        continue;
    const bytes = fs.readFileSync(file), head = Buffer.alloc(1 + name.length + 4);
    if (name.length > 255 || !/^[\x21-\x7e]+$/.test(name))
        throw new Error(`pack.js: ${name}: not a plain file name`);
    head[0] = name.length;
    head.write(name, 1, 'latin1');
    head.writeUInt32LE(bytes.length, 1 + name.length);
    parts.push(head, bytes);
}
fs.writeFileSync(out, zlib.gzipSync(Buffer.concat(parts), {level: 9}));
