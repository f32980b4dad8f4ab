// The page in a real browser (the system's Chromium, headless, driven by puppeteer-core), served from
// 127.0.0.1: through the title into play, a launched ball, a game over with a name entered, and a
// reload that finds that name in the high scores kept in IndexedDB. The page runs in its step mode, so
// each input reaches the game at the same retrace as in a headless script run, and the canvas pixels
// must equal the native `snap` pictures of that script, pixel for pixel.
//   node browser.js NATIVE_BUILD_DIR WEB_BUILD_DIR
// Exit code 77 (skipped) when the web build, Chromium or puppeteer-core is not there.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {spawnSync} = require('child_process');
const {setUp, serve, check, tally, steps, scriptText} = require('./pagekit');

const {nativeDir, webDir, chromium, puppeteer} = setUp('index.html');

// The session, by retrace: inputs reach the game at the start of their retrace, pictures are taken
// there. The same table makes the headless script.
const Name = 'WEB';
const session = [
    {frame: 2, key: 'Enter'},
    {frame: 150, snap: 'title'},
    {frame: 152, mouse: [150, 140]},
    {frame: 154, buttons: 1},
    {frame: 156, buttons: 0},
    {frame: 276, snap: 'board'},
    {frame: 277, mouse: [100, 150]},
    {frame: 279, buttons: 1},
    {frame: 281, buttons: 0},
    {frame: 381, snap: 'play'},
    {frame: 382, key: 'X'},
    {frame: 387, key: 'X'},
    {frame: 392, key: 'X'},
    {frame: 600, snap: 'name'},
    {frame: 650, type: Name},
    {frame: 652, key: 'Enter'},
    {frame: 750, snap: 'table'},
];
// The same into play with a tap on the touch screen: a tap is the left button, pressed for one
// retrace.
const touchSession = [
    {frame: 2, key: 'Enter'},
    {frame: 152, tap: [150, 140]},
    {frame: 276, snap: 'board-by-touch'},
];
// Through the options screen to the quit question and the exit text by touch alone: a touch that
// moves is the pointer, a two-finger tap the right button (the question's YES). The program ends.
const quitSession = [
    {frame: 2, key: 'Enter'},
    {frame: 152, tap: [150, 155]},
    {frame: 352, drag: [[150, 155], [250, 100]]},
    {frame: 355, tap: [250, 100]},
    {frame: 385, rightTap: [250, 100]},
    {frame: 397, tap: [250, 100]},
];
// The sound switched on in the options screen (the ball sent to its target, then missed, back to the
// title), into play, a brick hit and a lost life: the tones must reach WebAudio.
const soundSession = [
    {frame: 2, key: 'Enter'},
    {frame: 152, mouse: [150, 155], buttons: 1},
    {frame: 154, buttons: 0},
    {frame: 354, mouse: [50, 100]},
    {frame: 357, buttons: 1},
    {frame: 359, buttons: 0},
    {frame: 379, mouse: [250, 100]},
    {frame: 579, mouse: [150, 140], buttons: 1},
    {frame: 581, buttons: 0},
    {frame: 701, mouse: [100, 150], buttons: 1},
    {frame: 703, buttons: 0},
    {frame: 803, key: 'X'},
    {frame: 903, tones: true},
];
// Into play with the keys alone, the focus on one of the page's controls: Enter ends the probe's
// wait, Left Ctrl is the left button.
const keySession = [
    {frame: 2, key: 'Enter'},
    {frame: 152, mouse: [150, 140]},
    {frame: 154, ctrl: 1},
    {frame: 156, ctrl: 0},
    {frame: 276, snap: 'board-by-keys'},
];
// On a phone held upright, by touch alone: a two-finger tap ends the probe's wait, the options
// screen's middle target asks for a password, typed on the on-screen keyboard (a wrong letter taken
// back) with its Enter, which starts level 20. Then into play, three balls given up (X from the
// page's keyboard, asked for with its control), and at the game over, on a table any score beats, the
// name typed the same way. At a `line` the page must have seen the line entry itself, and shown its
// keyboard.
const entrySession = [
    {frame: 2, rightTap: [160, 100]},
    {frame: 152, tap: [150, 155]},
    {frame: 352, drag: [[150, 155], [150, 100]]},
    {frame: 355, tap: [150, 100]},
    {frame: 420, line: true, typed: ['T', 'U', 'L', 'I', 'X', 'Backspace', 'P', 'Enter']},
    {frame: 620, snap: 'password-board'},
];
const nameSession = [
    {frame: 2, rightTap: [160, 100]},
    {frame: 152, tap: [150, 140]},
    {frame: 279, tap: [100, 150]},
    {frame: 382, keys: true, typed: ['X']},
    {frame: 387, typed: ['X']},
    {frame: 392, typed: ['X']},
    {frame: 600, tap: [160, 100]},
    {frame: 700, line: true, typed: ['W', 'E', 'B', 'Enter']},
    {frame: 800, snap: 'table-by-touch'},
];
// The title's HI-SCORES button, which reads the saved table.
const scoresSession = [
    {frame: 2, key: 'Enter'},
    {frame: 152, mouse: [150, 170]},
    {frame: 154, buttons: 1},
    {frame: 156, buttons: 0},
    {frame: 276, snap: 'scores'},
];
// A data file that cannot be read: the program stops with its one line.
const BrokenFile = 'title.ark';
const brokenSession = [{frame: 2, key: 'Enter'}];
const Again = 'Reload the page to start again.';
// What the page says while the probe's text waits.
const ProbeHint = 'To go on: press a key, click the right mouse button, or tap with two fingers.';
// A table whose tenth score is beaten by any score, put in the save folder (IndexedDB) as if saved.
const LowTable = Array.from({length: 10}, (_, i) => ` ${i + 1} \nLOW\n 0 \n`).join('');

async function main() {
    const top = fs.mkdtempSync(path.join(os.tmpdir(), 'blx-web-browser-'));
    let server, browser;
    try {
        // The native pictures of the session, on the same data set with the same saved table.
        const nativeRun = path.join(top, 'native');
        fs.mkdirSync(path.join(nativeRun, 'save'), {recursive: true});
        fs.writeFileSync(path.join(nativeRun, 'save', 'hiscrs.pnt'), LowTable);
        const touchRun = path.join(top, 'touch'), quitRun = path.join(top, 'quit'), brokenRun = path.join(top, 'broken');
        const soundRun = path.join(top, 'sound'), keyRun = path.join(top, 'keys'), entryRun = path.join(top, 'entry');
        const scoresRun = path.join(top, 'scores'), nameRun = path.join(top, 'name');
        for (const dir of [touchRun, quitRun, brokenRun, soundRun, keyRun, entryRun, scoresRun, nameRun])
            fs.mkdirSync(dir);
        fs.mkdirSync(path.join(nameRun, 'save'));
        fs.writeFileSync(path.join(nameRun, 'save', 'hiscrs.pnt'), LowTable);
        const brokenData = path.join(brokenRun, 'data');
        fs.cpSync(path.join(nativeDir, 'data'), brokenData, {recursive: true});
        fs.writeFileSync(path.join(brokenData, BrokenFile), 'BROKEN');
        const native = {};
        // Each run and how it ends: the script runs out while the game plays, the program ends, it fails.
        for (const [dir, events, status, data] of [[nativeRun, session, 3], [touchRun, touchSession, 3], [soundRun, soundSession, 3],
                                                   [quitRun, quitSession, 0], [brokenRun, brokenSession, 1, brokenData],
                                                   [keyRun, keySession, 3], [entryRun, entrySession, 3], [scoresRun, scoresSession, 3],
                                                   [nameRun, nameSession, 3]]) {
            fs.writeFileSync(path.join(dir, 'session.txt'), scriptText(events) + 'wait 100\n');
            const r = spawnSync(path.join(nativeDir, 'blxmain'),
                                ['--headless', '--script', 'session.txt', '--data', data || path.join(nativeDir, 'data'), '--save', 'save'],
                                {cwd: dir, encoding: 'utf8', timeout: 60000, env: {...process.env, HOME: top}});
            if (r.status != status)
                throw new Error(`the native run in ${path.basename(dir)} ended with ${r.status}, not ${status}: ${r.stderr}`);
            native[path.basename(dir)] = r;
        }
        const nativeTones = fs.readFileSync(path.join(soundRun, 'tones.txt'), 'utf8').trim().split('\n')
                                .map(line => Number(line.split(' ')[1]));
        if (nativeTones.length < 21)
            throw new Error(`only ${nativeTones.length} tones in the native run`);

        server = await serve(webDir);
        const url = `http://127.0.0.1:${server.address().port}/index.html?hold=`;
        const args = ['--mute-audio', '--autoplay-policy=no-user-gesture-required'];
        if (process.getuid && process.getuid() == 0)
            args.push('--no-sandbox'); // Chromium's sandbox does not run as root
        browser = await puppeteer.launch({executablePath: chromium, headless: true, args,
                                          userDataDir: path.join(top, 'profile')});
        const page = await browser.newPage();
        page.on('pageerror', e => console.log('page error: ' + (e.stack || e.message)));
        page.on('console', m => console.log('page: ' + m.text()));
        await page.setViewport({width: 640, height: 520});
        // What the page plays: every frequency set on an oscillator, with its wave form and whether the
        // oscillator was started.
        await page.evaluateOnNewDocument(() => {
            const Base = window.AudioContext;
            window.blxTones = [];
            window.blxGains = [];
            window.AudioContext = class extends Base {
                createGain() {
                    const gain = super.createGain();
                    window.blxGains.push(gain);
                    return gain;
                }
                createOscillator() {
                    const osc = super.createOscillator(), frequency = osc.frequency;
                    const set = frequency.setValueAtTime.bind(frequency), start = osc.start.bind(osc);
                    let started = false;
                    frequency.setValueAtTime = (hz, at) => {
                        window.blxTones.push({hz, type: osc.type, started, running: this.state == 'running'});
                        return set(hz, at);
                    };
                    osc.start = (...at) => {
                        started = true;
                        return start(...at);
                    };
                    return osc;
                }
            };
        });
        const touch = await page.createCDPSession();

        const {holdAt, pointAt, samePicture: sameAs, drive} = steps(page, touch);
        const samePicture = (name, dir = nativeRun) => sameAs(name, dir);

        // Loads the page; the intro plays in it until a key ends it.
        const firstPictures = [];
        // `how` loads it (by default: goes to the page in its step mode).
        const load = async (how = () => page.goto(url + '1')) => {
            await how();
            await page.waitForFunction(() => Module.blxIntro == 'playing' && Module.blxFirstPicture, {timeout: 30000, polling: 5});
            firstPictures.push(await page.evaluate(() => Module.blxFirstPicture));
            await page.keyboard.press('Escape');
            await page.waitForFunction(() => Module.blxFrame >= 1, {timeout: 30000, polling: 5});
        };
        const started = Date.now();
        // On a slow line the progress bar rises over the wasm file and the data set, which the build
        // sent compressed (the test's server compresses nothing), until the first picture.
        const network = await page.createCDPSession();
        await network.send('Network.enable');
        await network.send('Network.emulateNetworkConditions', {offline: false, latency: 20, downloadThroughput: 400000,
                                                             uploadThroughput: 400000});
        await load();
        await network.send('Network.emulateNetworkConditions', {offline: false, latency: 0, downloadThroughput: -1,
                                                             uploadThroughput: -1});
        const loading = await page.evaluate(() => ({steps: Module.blxProgress, hidden: document.getElementById('progress').hidden}));
        const rising = loading.steps.every((v, i) => i == 0 || v >= loading.steps[i - 1]);
        const dataFile = fs.readFileSync(path.join(webDir, 'index.data'));
        check(rising && loading.steps.filter(v => v > 0.1 && v < 0.9).length >= 3 && loading.steps.at(-1) == 1 && loading.hidden,
              `the progress bar rises in ${loading.steps.length} steps to the end, then gives way to the picture`);
        check(dataFile[0] == 0x1f && dataFile[1] == 0x8b && dataFile.length < 300000,
              `the data set goes compressed by the build (${(dataFile.length / 1024).toFixed(0)} KB)`);
        console.log('ok: the intro plays in the page and a key ends it');
        check(await page.evaluate(() => document.activeElement == Module.canvas), 'the canvas has the focus');
        await page.evaluate(t => Module.FS.writeFile('/save/hiscrs.pnt', t), LowTable);

        const storedBefore = await page.evaluate(() => Module.blxStored || 0);
        await drive(session, nativeRun);
        await page.evaluate(() => { Module.blxHold = undefined; });
        await page.waitForFunction(n => Module.blxStored > n, {timeout: 10000}, storedBefore);
        // Let go, the PC keeps the PC's pace of 70.09 retraces a second on the page's display frames
        // (60 a second here), which it waits for while the picture moves.
        const count = async () => [await page.evaluate(() => Module.blxFrames()), Date.now()];
        await new Promise(r => setTimeout(r, 1000)); // past the catching up after the hold
        const [frames0, ms0] = await count();
        await new Promise(r => setTimeout(r, 4000));
        const [frames1, ms1] = await count();
        const pace = (frames1 - frames0) * 1000 / (ms1 - ms0);
        check(pace > 67 && pace < 71.5, `let go, the page keeps the PC's pace (${pace.toFixed(2)} retraces a second)`);

        // A reload finds the entered name in the table the game reads.
        await load();
        const table = await page.evaluate(async () => new TextDecoder().decode(await Module.FS.readFile('/save/hiscrs.pnt')));
        const nativeTable = fs.readFileSync(path.join(nativeRun, 'save', 'hiscrs.pnt'), 'latin1');
        check(nativeTable != LowTable && table == nativeTable,
              'after a reload the high scores are those the game wrote, with the name entered');

        // Into play by touch.
        await load();
        await drive(touchSession, touchRun);

        // Into play by the keys, with the focus on one of the page's controls; then the arrows move
        // the pointer, faster the longer they are held.
        await load();
        await page.focus('[data-action=mute]');
        await drive(keySession, keyRun);
        const moved = [];
        for (const [key, from] of [['ArrowRight', 277], ['ArrowLeft', 320]]) {
            const before = await page.evaluate(() => Module.blxMouse());
            await page.keyboard.down(key);
            await holdAt(from + 30);
            await page.keyboard.up(key);
            await holdAt(from + 32);
            moved.push((await page.evaluate(() => Module.blxMouse()))[0] - before[0]);
        }
        check(moved[0] > 20 && moved[1] < -20, `the Right and Left arrows move the pointer (by ${moved.join(' and ')})`);

        // The Screenshot control saves the picture at 4:3 as a PNG file.
        const shot = await page.evaluate(() => new Promise(function(resolve) {
            HTMLAnchorElement.prototype.click = async function() {
                const bitmap = await createImageBitmap(await (await fetch(this.href)).blob());
                resolve({name: this.download, width: bitmap.width, height: bitmap.height});
            };
            document.querySelector('[data-action=screenshot]').click();
        }));
        check(/^blx-\d{4}-\d\d-\d\d-\d{6}\.png$/.test(shot.name) && shot.width == 1600 && shot.height == 1200,
              `the Screenshot control saves the picture (${shot.name}, ${shot.width} x ${shot.height})`);

        // Hidden or blurred, the page stands still under the pause box; a tap or a key goes on.
        await page.evaluate(() => { Module.blxHold = 1e9; });
        for (const [how, hide, wake] of [['blurred', () => window.dispatchEvent(new Event('blur')), 'tap'],
                                         ['hidden', () => {
                                              Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
                                              document.dispatchEvent(new Event('visibilitychange'));
                                          }, 'key']]) {
            await page.evaluate(hide);
            await page.waitForFunction(() => Module.blxPaused === true, {timeout: 10000, polling: 20});
            const f0 = await page.evaluate(() => Module.blxFrame);
            await new Promise(r => setTimeout(r, 1000));
            const f1 = await page.evaluate(() => Module.blxFrame);
            const box = await page.evaluate(async () => {
                const c = await Module.blxPixels(), at = (74 * c.width + 62) * 4;
                return [...c.data.slice(at, at + 3)];
            });
            if (how == 'hidden')
                await page.evaluate(() => { delete document.visibilityState; });
            if (wake == 'tap')
                await page.touchscreen.tap(...(await pointAt([160, 190])));
            else
                await page.keyboard.press('Space');
            await page.waitForFunction(() => Module.blxPaused === false, {timeout: 10000, polling: 20});
            await new Promise(r => setTimeout(r, 300));
            const f2 = await page.evaluate(() => Module.blxFrame);
            check(f1 == f0 && box.join() == '32,40,64' && f2 > f1,
                  `${how}, the page pauses under the pause box (retrace ${f0}, then ${f1}; box ${box}) and a ${wake} goes on (${f2})`);
        }

        // On a phone held upright, by touch alone, a password and a high-score name.
        await page.setViewport({width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2});
        await load();
        await drive(entrySession, entryRun);
        await load();
        await page.evaluate(t => Module.FS.writeFile('/save/hiscrs.pnt', t), LowTable);
        await drive(nameSession, nameRun);
        await page.setViewport({width: 640, height: 520});
        const entered = fs.readFileSync(path.join(nameRun, 'save', 'hiscrs.pnt'), 'latin1');
        check(/^ 1 \r?\nWEB\r?\n/.test(entered) && await page.evaluate(() => !Module.blxTyping),
              `the name typed by touch leads the table, and the line entry is over (${JSON.stringify(entered.slice(0, 12))})`);

        // A saved table the game cannot read: at the failure the page offers to forget it, and the
        // game then plays with the starting table; the rest the page keeps (the volume) stays.
        await load(); // (the page's mobile emulation ended with a reload)
        await page.evaluate(() => localStorage.setItem('blx-volume', '40'));
        const stored = await page.evaluate(() => Module.blxStored || 0);
        await page.evaluate(() => Module.FS.writeFile('/save/hiscrs.pnt', 'garbage'));
        await page.waitForFunction(n => Module.blxStored > n, {timeout: 10000}, stored);
        await load();
        await drive(scoresSession.filter(e => !e.snap));
        await page.evaluate(() => { Module.blxHold = undefined; });
        await page.waitForFunction(() => Module.blxExitCode !== undefined, {timeout: 30000, polling: 20});
        const broken = await page.evaluate(() => ({
            status: document.getElementById('status').textContent, offered: !document.getElementById('offer').hidden}));
        check(broken.offered && broken.status.includes('hiscrs.pnt'),
              `a broken saved table stops the game ("${broken.status.split('\n')[0]}") and the page offers to forget it`);
        await load(() => Promise.all([page.waitForNavigation(), page.click('#reset-offer')]));
        const afterReset = await page.evaluate(async () => ({
            table: await Module.FS.readFile('/save/hiscrs.pnt'), volume: document.getElementById('volume').value}));
        check(afterReset.table === null && afterReset.volume == '40',
              `after the offer the saved table is gone and the volume stays (${afterReset.volume})`);
        await drive(scoresSession, scoresRun);
        // The control does the same at any time, once the player confirms it.
        const storedAgain = await page.evaluate(() => Module.blxStored || 0);
        await page.evaluate(t => Module.FS.writeFile('/save/hiscrs.pnt', t), LowTable);
        await page.waitForFunction(n => Module.blxStored > n, {timeout: 10000}, storedAgain);
        page.once('dialog', d => d.accept());
        await load(() => Promise.all([page.waitForNavigation(), page.click('[data-action=resetScores]')]));
        check(await page.evaluate(async () => await Module.FS.readFile('/save/hiscrs.pnt')) === null,
              'the Reset scores control forgets the saved table');

        // The tones of a game with the sound on.
        await load();
        await drive(soundSession, soundRun);
        const tones = await page.evaluate(() => window.blxTones);
        check(tones.length == nativeTones.length && tones.every((t, i) => Number(t.hz.toPrecision(6)) == nativeTones[i]),
              `the page played the ${nativeTones.length} tones of the native run at their frequencies ` +
                  `(${tones.length}: ${tones.slice(0, 3).map(t => t.hz).join(', ')}...)`);
        check(tones.length > 0 && tones.every(t => t.type == 'square' && t.started && t.running),
              'the tones play through a running WebAudio square-wave oscillator');
        // Mute and the volume act on the gain after the tones' own (the last one made).
        const levels = await page.evaluate(async () => {
            const volume = window.blxGains[window.blxGains.length - 1].gain, seen = [volume.value];
            document.querySelector('[data-action=mute]').click();
            seen.push(volume.value);
            document.querySelector('[data-action=mute]').click();
            const slider = document.getElementById('volume');
            slider.value = 25;
            slider.dispatchEvent(new Event('input'));
            seen.push(volume.value, Number(localStorage.getItem('blx-volume')));
            return seen;
        });
        check(levels[1] == 0 && levels[0] > 0 && levels[2] == 0.25 && levels[3] == 25,
              `Mute silences the tones and the volume sets their level (${levels.join(', ')})`);

        // To the exit text by touch alone.
        await load();
        await drive(quitSession);
        await page.evaluate(() => { Module.blxHold = undefined; });
        await page.waitForFunction(() => Module.blxExitCode !== undefined, {timeout: 30000, polling: 20});
        const ending = await page.evaluate(() => ({
            code: Module.blxExitCode, text: document.getElementById('end').textContent,
            shown: getComputedStyle(document.getElementById('end')).display != 'none',
            status: document.getElementById('status').textContent}));
        check(ending.code == 0 && ending.shown && ending.text.trimEnd() == native.quit.stdout.trimEnd() &&
                  native.quit.stdout.includes('Thanks for Playing'),
              'by touch alone the quit question ends the program, and the page shows the exit text');
        check(ending.status == Again, `then the status line says how to start again ("${ending.status}")`);

        // A data file that cannot be read: its one line, then how to start again.
        await load();
        await page.evaluate(([name, text]) => Module.FS.writeFile('/data/' + name, text), [BrokenFile, 'BROKEN']);
        await page.keyboard.press('Enter');
        await page.evaluate(() => { Module.blxHold = undefined; });
        await page.waitForFunction(() => Module.blxExitCode !== undefined, {timeout: 30000, polling: 20});
        const failed = await page.evaluate(() => ({
            code: Module.blxExitCode, status: document.getElementById('status').textContent,
            red: document.getElementById('status').className == 'failed'}));
        const line = native.broken.stderr.trim();
        check(failed.code == 1 && failed.red && !line.includes('\n') && failed.status == `${line}\n${Again}`,
              `a broken ${BrokenFile} shows its one line ("${failed.status.split('\n')[0]}") and how to start again`);

        // The single-file page works opened straight from disk.
        const single = await browser.newPage();
        await single.setViewport({width: 640, height: 520});
        await single.goto('file://' + path.join(webDir, 'blx.html') + '?hold=1');
        await single.waitForFunction(() => Module.blxIntro == 'playing', {timeout: 30000, polling: 5});
        await single.keyboard.press('Escape');
        await single.waitForFunction(() => Module.blxFrame >= 1, {timeout: 30000, polling: 5});
        const singleStatus = await single.evaluate(() => document.getElementById('status').textContent);
        check(singleStatus == ProbeHint, `blx.html opened from disk runs the game (status line: "${singleStatus}")`);
        await single.close();

        // The intro pauses too, and the key that goes on does not end it.
        await page.goto(url + '1');
        await page.waitForFunction(() => Module.blxIntro == 'playing' && Module.blxFirstPicture, {timeout: 30000, polling: 5});
        await page.evaluate(() => window.dispatchEvent(new Event('blur')));
        await page.waitForFunction(() => Module.blxPaused === true, {timeout: 10000, polling: 20});
        await page.keyboard.press('Space');
        await page.waitForFunction(() => Module.blxPaused === false, {timeout: 10000, polling: 20});
        await new Promise(r => setTimeout(r, 300));
        check(await page.evaluate(() => Module.blxIntro == 'playing'), 'the intro pauses, and the key that goes on is not the intro\'s');

        // Installable, and it starts without the network once its service worker has its files.
        const installable = await page.evaluate(async () => {
            const link = document.querySelector('link[rel=manifest]');
            const manifest = await (await fetch(link.href)).json();
            await navigator.serviceWorker.ready;
            return {icons: manifest.icons.length, display: manifest.display, controlled: !!navigator.serviceWorker.controller};
        });
        await page.setOfflineMode(true);
        await load();
        const offline = await page.evaluate(() => ({frame: Module.blxFrame, status: document.getElementById('status').className}));
        await page.setOfflineMode(false);
        check(installable.icons >= 2 && offline.frame >= 1 && offline.status != 'failed',
              `the page has a manifest (${installable.icons} icons, ${installable.display}) and a service worker, ` +
                  'and starts again without the network');

        // The main thread in play, unheld: Chromium's task time over five seconds of play.
        await load();
        await drive(session.slice(0, 9).filter(e => !e.snap));
        await page.evaluate(() => { Module.blxHold = undefined; });
        await new Promise(r => setTimeout(r, 1000)); // past the catching up after the hold
        const before = await page.metrics(), t0 = Date.now();
        await new Promise(r => setTimeout(r, 5000));
        const after = await page.metrics(), seconds = (Date.now() - t0) / 1000;
        console.log(`main thread busy in play: ${(100 * (after.TaskDuration - before.TaskDuration) / seconds).toFixed(1)} % ` +
                    `of one core (${seconds.toFixed(1)} s)`);
        const sorted = [...firstPictures].sort((a, b) => a - b).map(t => t.toFixed(0));
        console.log(`first picture after navigation: ${firstPictures[0].toFixed(0)} ms on the first load; ` +
                    `${sorted[0]} / ${sorted[sorted.length >> 1]} / ${sorted[sorted.length - 1]} ms (least / median / most) ` +
                    `over ${sorted.length} loads`);
        console.log(`browser test took ${((Date.now() - started) / 1000).toFixed(0)} s`);
    } finally {
        if (browser)
            await browser.close();
        if (server)
            server.close();
        fs.rmSync(top, {recursive: true, force: true});
    }
}

main().then(() => process.exit(tally.failures ? 1 : 0), e => {
    console.log('FAIL: ' + (e && e.stack || e));
    process.exit(1);
});
