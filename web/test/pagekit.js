// What the page's browser tests share: the build folders from the command line (a skip, exit code 77,
// when the web build, Chromium or puppeteer-core is not there), a static server on 127.0.0.1, the
// checks' tally, and the steps of a session in the page's step mode: to a retrace, a mouse-driver
// position as a point on the page, the canvas against a native `snap`, and the inputs of a session.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const {readPng} = require('./png');

// The native and web build folders of `node TEST.js NATIVE_BUILD_DIR WEB_BUILD_DIR`, the browser and
// puppeteer; skips when the web build lacks `needed`.
function setUp(needed) {
    const [nativeDir, webDir] = process.argv.slice(2).map(d => path.resolve(d));
    const chromium = process.env.BLX_CHROMIUM || '/usr/bin/chromium';
    const skip = why => {
        console.log('skipped: ' + why);
        process.exit(77);
    };
    if (!fs.existsSync(path.join(webDir, needed)))
        skip(`no ${needed} in ${webDir} (emscripten missing? ./blx web builds it)`);
    if (!fs.existsSync(chromium))
        skip(`no browser at ${chromium} (apt-get install chromium)`);
    let puppeteer;
    try {
        puppeteer = require('puppeteer-core');
    } catch (e) {
        skip('puppeteer-core is not installed (npm ci in web/)');
    }
    return {nativeDir, webDir, chromium, puppeteer};
}

function serve(root) {
    const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                   '.data': 'application/octet-stream', '.png': 'image/png',
                   '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml'};
    const server = http.createServer((req, res) => {
        const name = path.basename(decodeURIComponent(new URL(req.url, 'http://x').pathname)) || 'index.html';
        const file = path.join(root, name);
        if (!fs.existsSync(file)) {
            res.writeHead(404);
            res.end();
            return;
        }
        res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
        fs.createReadStream(file).pipe(res);
    });
    return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const tally = {failures: 0};
function check(ok, message) {
    console.log((ok ? 'ok: ' : 'FAIL: ') + message);
    if (!ok)
        ++tally.failures;
}

// The headless script of a session: the same inputs at the same retraces, `snap` where the page's
// picture is compared.
function scriptText(session) {
    let lines = [], frame = 0;
    for (const e of session) {
        if (e.frame > frame)
            lines.push(`wait ${e.frame - frame}`);
        frame = e.frame;
        if (e.key)
            lines.push(`key ${e.key}`);
        if (e.type)
            lines.push(`type ${e.type}`);
        if (e.mouse)
            lines.push(`mouse ${e.mouse[0]} ${e.mouse[1]}`);
        if (e.buttons !== undefined)
            lines.push(`buttons ${e.buttons}`);
        if (e.snap)
            lines.push(`snap ${e.snap}.png`);
        if (e.tones)
            lines.push('tones tones.txt');
        if (e.drag)
            lines.push(`mouse ${e.drag[1][0]} ${e.drag[1][1]}`);
        if (e.ctrl !== undefined)
            lines.push(`buttons ${e.ctrl}`);
        for (const key of e.typed || [])
            lines.push(key.length == 1 ? `type ${key}` : `key ${key}`);
        if (e.tap || e.rightTap) {
            const [x, y] = e.tap || e.rightTap;
            lines.push(e.tap ? `mouse ${x} ${y} 1` : 'buttons 2', 'wait 1', 'buttons 0');
            frame += 1;
        }
    }
    return lines.join('\n') + '\n';
}

// The steps of a session on `page` (its touches through the CDP session `touch`).
function steps(page, touch) {
    const holdAt = async frame => {
        await page.evaluate(f => { Module.blxHold = f; }, frame);
        await page.waitForFunction(f => Module.blxFrame >= f, {timeout: 60000, polling: 5}, frame);
        const at = await page.evaluate(() => Module.blxFrame);
        if (at != frame)
            throw new Error(`the page stopped at retrace ${at}, not ${frame}`);
    };
    // A mouse-driver position as a point on the page, through the same rectangle as the host's.
    const pointAt = ([x, y]) => page.evaluate(([x, y]) => {
        const c = Module.canvas.parentElement, b = c.getBoundingClientRect();
        let w = c.clientWidth, h = Math.floor(w * 3 / 4);
        if (h > c.clientHeight) {
            h = c.clientHeight;
            w = Math.floor(h * 4 / 3);
        }
        const left = Math.floor((c.clientWidth - w) / 2), top = Math.floor((c.clientHeight - h) / 2);
        return [b.left + left + Math.floor((x + 0.5) * w / 320), b.top + top + Math.floor((y + 0.5) * h / 200)];
    }, [x, y]);
    const samePicture = async (name, dir) => {
        const want = readPng(path.join(dir, name + '.png'));
        // The canvas holds the picture enlarged by whole factors: one pixel of each block.
        // (The program's worker reads the canvas's pixels, and hands them to the page.)
        const got = await page.evaluate(async () => {
            const c = await Module.blxPixels(), fx = c.width / 320 | 0, fy = c.height / 200 | 0;
            const width = c.width / fx | 0, height = c.height / fy | 0;
            const all = c.data, rgba = [];
            for (let y = 0; y < height; ++y)
                for (let x = 0; x < width; ++x)
                    for (let k = 0; k < 4; ++k)
                        rgba.push(all[((y * fy) * c.width + x * fx) * 4 + k]);
            return {width, height, rgba};
        });
        let differ = got.width == want.width && got.height == want.height ? 0 : -1;
        for (let i = 0; differ >= 0 && i < want.width * want.height; ++i)
            for (let k = 0; k < 3; ++k)
                if (got.rgba[i * 4 + k] != want.rgb[i * 3 + k]) {
                    ++differ;
                    break;
                }
        check(differ == 0, `the canvas at "${name}" equals the native snap` +
                               (differ ? ` (${differ < 0 ? 'size' : differ + ' pixels'} differ)` : ''));
    };

    // Plays a session in the page: each input just before its retrace, each picture at its own.
    const touchEvent = (type, points) => touch.send('Input.dispatchTouchEvent', {
        type, touchPoints: points.map(([x, y], id) => ({x, y, id}))});
    const drive = async (events, dir) => {
        for (const e of events) {
            await holdAt(e.snap || e.tones ? e.frame : e.frame - 1);
            if (e.snap)
                await samePicture(e.snap, dir);
            if (e.key)
                await page.keyboard.press(e.key);
            if (e.type)
                await page.keyboard.type(e.type);
            if (e.mouse)
                await page.mouse.move(...(await pointAt(e.mouse)));
            if (e.buttons === 1)
                await page.mouse.down();
            if (e.buttons === 0)
                await page.mouse.up();
            if (e.tap)
                await page.touchscreen.tap(...(await pointAt(e.tap)));
            if (e.drag) {
                const [from, to] = [await pointAt(e.drag[0]), await pointAt(e.drag[1])];
                await touchEvent('touchStart', [from]);
                for (let k = 1; k <= 4; ++k)
                    await touchEvent('touchMove', [[from[0] + (to[0] - from[0]) * k / 4, from[1] + (to[1] - from[1]) * k / 4]]);
                await touchEvent('touchEnd', []);
            }
            if (e.ctrl === 1)
                await page.keyboard.down('ControlLeft');
            if (e.ctrl === 0)
                await page.keyboard.up('ControlLeft');
            if (e.keys)
                await page.tap('[data-action=keyboard]');
            if (e.line && !(await page.evaluate(() => Module.blxTyping && !document.getElementById('keyboard').hidden)))
                throw new Error(`no line entry with the on-screen keyboard at retrace ${e.frame - 1}`);
            for (const key of e.typed || []) {
                await page.tap(`#keyboard [data-key="${key}"]`);
            }
            if (e.rightTap) {
                const [x, y] = await pointAt(e.rightTap);
                await touchEvent('touchStart', [[x, y], [x + 40, y]]);
                await touchEvent('touchEnd', []);
            }
        }
    };

    return {holdAt, pointAt, samePicture, drive};
}

module.exports = {setUp, serve, check, tally, steps, scriptText};
