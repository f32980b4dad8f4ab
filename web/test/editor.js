// The level editor and the player's pack in a real browser (the system's Chromium, headless, driven by
// puppeteer-core), served from 127.0.0.1: "Edit levels" (?edit) draws a row of bricks and a steel one
// and saves, in the page's step mode, so the canvas must equal the native editor's `snap` pictures of
// the same script and the saved level the native editor's file, byte for byte; the pack comes out of
// the browser as one file and goes back in (only its plain files); and "Play my levels" (?levels)
// plays a pack of two levels brought in as a file, its board equal to native blxmain --levels.
//   node editor.js NATIVE_BUILD_DIR WEB_BUILD_DIR
// Exit code 77 (skipped) when the web build, Chromium or puppeteer-core is not there.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {spawnSync} = require('child_process');
const {readPng} = require('./png');

const [nativeDir, webDir] = process.argv.slice(2).map(d => path.resolve(d));
const chromium = process.env.BLX_CHROMIUM || '/usr/bin/chromium';
function skip(why) {
    console.log('skipped: ' + why);
    process.exit(77);
}
if (!fs.existsSync(path.join(webDir, 'edit.js')))
    skip(`no web build of the editor in ${webDir} (emscripten missing? ./blx web builds it)`);
if (!fs.existsSync(chromium))
    skip(`no browser at ${chromium} (apt-get install chromium)`);
let puppeteer;
try {
    puppeteer = require('puppeteer-core');
} catch (e) {
    skip('puppeteer-core is not installed (npm ci in web/)');
}

// The editor's session, by retrace: a row of three bricks painted in one drag, a steel brick, saved.
const editSession = [
    {frame: 100, snap: 'editor'},
    {frame: 101, mouse: [60, 40]},
    {frame: 102, buttons: 1},
    {frame: 103, mouse: [80, 40]},
    {frame: 104, mouse: [100, 40]},
    {frame: 105, buttons: 0},
    {frame: 107, key: '7'},
    {frame: 108, mouse: [60, 60]},
    {frame: 109, buttons: 1},
    {frame: 110, buttons: 0},
    {frame: 112, key: 'S'},
    {frame: 114, snap: 'drawn'},
];
// blxmain from its probe screen through the title's play button onto the board of level 1.
const playSession = [
    {frame: 2, key: 'Enter'},
    {frame: 152, mouse: [150, 140]},
    {frame: 154, buttons: 1},
    {frame: 156, buttons: 0},
    {frame: 276, snap: 'board'},
];

function scriptText(session) {
    let lines = [], frame = 0;
    for (const e of session) {
        if (e.frame > frame)
            lines.push(`wait ${e.frame - frame}`);
        frame = e.frame;
        if (e.key)
            lines.push(`key ${e.key}`);
        if (e.mouse)
            lines.push(`mouse ${e.mouse[0]} ${e.mouse[1]}`);
        if (e.buttons !== undefined)
            lines.push(`buttons ${e.buttons}`);
        if (e.snap)
            lines.push(`snap ${e.snap}.png`);
    }
    return lines.join('\n') + '\nwait 10\n';
}

// A level record as the level format writes it: the bricks given, the other entries parked
// unbreakable on the side panel, the count of breakable bricks.
function levelRecord(bricks, background, set) {
    const field = (v, w) => String(v).padStart(w);
    let text = '';
    for (let i = 0; i < 50; ++i) {
        const [x, y, type, hard] = bricks[i] || [252, 140, 6, 1];
        text += field(x, 3) + field(y, 3) + type + hard;
    }
    text += field(bricks.filter(b => b[3] == 0).length, 2) + background.padEnd(8) + set;
    return Buffer.from(text, 'latin1');
}

function serve(root) {
    const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                   '.data': 'application/octet-stream'};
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

let failures = 0;
function check(ok, message) {
    console.log((ok ? 'ok: ' : 'FAIL: ') + message);
    if (!ok)
        ++failures;
}

function runNative(program, dir, session, args, status) {
    fs.writeFileSync(path.join(dir, 'session.txt'), scriptText(session));
    const r = spawnSync(path.join(nativeDir, program),
                        ['--headless', '--script', 'session.txt', '--data', path.join(nativeDir, 'data'), ...args],
                        {cwd: dir, encoding: 'utf8', timeout: 60000, env: {...process.env, HOME: dir}});
    if (r.status != status)
        throw new Error(`the native ${program} run ended with ${r.status}, not ${status}: ${r.stderr}`);
}

async function main() {
    const top = fs.mkdtempSync(path.join(os.tmpdir(), 'blx-web-editor-'));
    let server, browser;
    try {
        // The native runs: the editor's session on an empty pack, blxmain on a pack of two levels.
        const editRun = path.join(top, 'edit'), playRun = path.join(top, 'play');
        fs.mkdirSync(editRun);
        fs.mkdirSync(path.join(playRun, 'pack'), {recursive: true});
        runNative('blxedit', editRun, editSession, ['--levels', 'pack'], 3);
        const packFiles = [['L001.LEV', levelRecord([[60, 120, 2, 0]], 'bg01.ark', 1)],
                           ['L002.LEV', levelRecord([[31, 14, 3, 0], [51, 14, 4, 0]], 'bg05.ark', 3)]];
        for (const [name, bytes] of packFiles)
            fs.writeFileSync(path.join(playRun, 'pack', name), bytes);
        runNative('blxmain', playRun, playSession, ['--levels', 'pack'], 3);

        server = await serve(webDir);
        const base = `http://127.0.0.1:${server.address().port}/index.html`;
        const args = ['--mute-audio'];
        if (process.getuid && process.getuid() == 0)
            args.push('--no-sandbox'); // Chromium's sandbox does not run as root
        browser = await puppeteer.launch({executablePath: chromium, headless: true, args,
                                          userDataDir: path.join(top, 'profile')});
        const page = await browser.newPage();
        page.on('pageerror', e => console.log('page error: ' + e.message));
        page.on('console', m => console.log('page: ' + m.text()));
        await page.setViewport({width: 640, height: 520});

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
        const drive = async (events, dir) => {
            for (const e of events) {
                await holdAt(e.snap ? e.frame : e.frame - 1);
                if (e.snap)
                    await samePicture(e.snap, dir);
                if (e.key)
                    await page.keyboard.press(e.key);
                if (e.mouse)
                    await page.mouse.move(...(await pointAt(e.mouse)));
                if (e.buttons === 1)
                    await page.mouse.down();
                if (e.buttons === 0)
                    await page.mouse.up();
            }
        };
        const load = async (search, firstKey) => {
            await page.goto(base + search);
            await page.waitForFunction(() => Module.blxFirstPicture || Module.blxFrame >= 1, {timeout: 30000, polling: 5});
            if (firstKey)
                await page.keyboard.press(firstKey);
            await page.waitForFunction(() => Module.blxFrame >= 1, {timeout: 30000, polling: 5});
        };
        const readFile = name => page.evaluate(async n => Array.from(await Module.FS.readFile(n) || []), name);

        // "Edit levels": drawn and saved as the native editor draws and saves.
        await load('?edit&hold=1');
        await drive(editSession, editRun);
        await page.evaluate(() => { Module.blxHold = undefined; });
        await page.waitForFunction(() => Module.blxStored >= 1, {timeout: 10000});
        const saved = Buffer.from(await readFile('/packs/mine/L001.LEV'));
        check(saved.equals(fs.readFileSync(path.join(editRun, 'pack', 'L001.LEV'))),
              `the saved level equals the native editor's (${saved.length} bytes)`);

        // The pack as one file and back.
        const out = await page.evaluate(async () => {
            const files = await Module.blxPackFiles(), back = Module.blxUntar(Module.blxTar(files));
            return {names: files.map(f => f[0]), same: JSON.stringify(back.map(([n, b]) => [n, Array.from(b)])) ==
                                                        JSON.stringify(files.map(([n, b]) => [n, Array.from(b)]))};
        });
        check(out.same && out.names.join() == 'L001.LEV', `the pack comes out as one file and reads back (${out.names})`);
        for (const label of ['Play BLX', 'Play my levels', 'Download levels', 'Open levels...'])
            check(await page.evaluate(l => [...document.querySelectorAll('button')].some(b => b.textContent == l), label),
                  `the page offers "${label}"`);

        // "Open levels...": a file of two levels (and entries that are no plain files of the pack) in
        // place of the pack kept; the page goes on editing it.
        const opened = await page.evaluate(async files => {
            const entries = files.map(([n, b]) => [n, new Uint8Array(b)]);
            entries.push(['../L003.LEV', new Uint8Array(411)], ['sub/L004.LEV', new Uint8Array(411)]);
            return Module.blxOpenPack(Module.blxTar(entries));
        }, packFiles.map(([n, b]) => [n, Array.from(b)]));
        check(opened, 'a pack file is opened');
        await page.waitForNavigation({timeout: 30000}).catch(() => {});
        check(new URL(page.url()).search == '?edit', `the page edits the pack opened (${page.url()})`);

        // "Play my levels", in step mode: the board of the pack's level 1, as native blxmain --levels.
        await load('?levels&hold=1', 'Escape');
        const names = await page.evaluate(async () => (await Module.blxPackFiles()).map(f => f[0]).sort().join());
        check(names == 'L001.LEV,L002.LEV', `the pack kept holds its two levels and nothing else (${names})`);
        await drive(playSession, playRun);
    } finally {
        if (browser)
            await browser.close();
        if (server)
            server.close();
        fs.rmSync(top, {recursive: true, force: true});
    }
    if (failures)
        throw new Error(`${failures} check(s) failed`);
}

main().then(() => console.log('all ok'), e => {
    console.error(e.stack || String(e));
    process.exit(1);
});
