// Reads an 8-bit RGB or RGBA PNG file (as libpng and the web build write them) into RGB pixels.
'use strict';
const fs = require('fs');
const zlib = require('zlib');

function readPng(file) {
    const data = fs.readFileSync(file);
    if (data.toString('latin1', 1, 4) != 'PNG')
        throw new Error(file + ' is not a PNG file');
    let at = 8, width = 0, height = 0, channels = 0;
    const idat = [];
    while (at < data.length) {
        const length = data.readUInt32BE(at);
        const type = data.toString('latin1', at + 4, at + 8);
        const body = data.subarray(at + 8, at + 8 + length);
        if (type == 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            if (body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[12] != 0)
                throw new Error(file + ': only 8-bit RGB(A) without interlacing is read');
            channels = body[9] == 2 ? 3 : 4;
        } else if (type == 'IDAT') {
            idat.push(body);
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const rows = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? rows[y * stride + i - channels] : 0;
            const b = y > 0 ? rows[(y - 1) * stride + i] : 0;
            const c = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
            let v = line[i];
            if (filter == 1)
                v += a;
            else if (filter == 2)
                v += b;
            else if (filter == 3)
                v += (a + b) >> 1;
            else if (filter == 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            rows[y * stride + i] = v & 0xFF;
        }
    }
    const rgb = Buffer.alloc(width * height * 3);
    for (let i = 0; i < width * height; ++i)
        rows.copy(rgb, i * 3, i * channels, i * channels + 3);
    return {width, height, rgb};
}

module.exports = {readPng};
