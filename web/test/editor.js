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
const os = require('os');
const path = require('path');
const {spawnSync} = require('child_process');
const {setUp, serve, check, tally, steps, scriptText} = require('./pagekit');

const {nativeDir, webDir, chromium, puppeteer} = setUp('edit.js');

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

function runNative(program, dir, session, args, status) {
    fs.writeFileSync(path.join(dir, 'session.txt'), scriptText(session) + 'wait 10\n');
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

        const {drive} = steps(page, await page.createCDPSession());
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
    if (tally.failures)
        throw new Error(`${tally.failures} check(s) failed`);
}

main().then(() => console.log('all ok'), e => {
    console.error(e.stack || String(e));
    process.exit(1);
});
