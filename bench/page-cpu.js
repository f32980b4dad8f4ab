// The browser page's cost at different window sizes: one headless Chromium per size, side by side,
// each on the page served from 127.0.0.1 and walked to the title (the scroller moving); the CPU time
// (user + system) of each browser's processes together, from /proc, over a span of seconds, as a
// share of one core, and how it splits between the threads that do the work: the program's worker,
// the page's own thread, the browser's compositor, the threads that carry messages between them.
// --floor also measures, beside each, a bare page (bench/page-floor.html) that shows a picture of the
// same size changing as much as the title does, with no program: what the browser alone costs.
//   node bench/page-cpu.js [-s SECONDS] [--floor] WEB_BUILD_DIR WIDTHxHEIGHT...
//   node bench/page-cpu.js --floor build-web 3840x2160 960x720
// Needs Chromium (BLX_CHROMIUM, default /usr/bin/chromium) and puppeteer-core (npm ci in web/).
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const args = process.argv.slice(2);
let seconds = 20, floor = false;
for (;;) {
    if (args[0] == '-s') {
        seconds = Number(args[1]);
        args.splice(0, 2);
    } else if (args[0] == '--floor') {
        floor = true;
        args.shift();
    } else {
        break;
    }
}
const [webDir, ...sizes] = args;
if (!webDir || !sizes.length || !sizes.every(s => /^\d+x\d+$/.test(s)) || !(seconds > 0)) {
    console.error('usage: node bench/page-cpu.js [-s SECONDS] [--floor] WEB_BUILD_DIR WIDTHxHEIGHT...');
    process.exit(2);
}
const puppeteer = require(path.join(__dirname, '..', 'web', 'node_modules', 'puppeteer-core'));
const chromium = process.env.BLX_CHROMIUM || '/usr/bin/chromium';
const tick = 100; // clock ticks a second (USER_HZ)

// The threads the work is told by: a thread's name, in the renderer or the GPU process.
function threadKind(type, name, main) {
    if (type == 'renderer' && name.startsWith('DedicatedWorker'))
        return 'worker';
    if (type == 'renderer' && main)
        return 'page';
    if (name.startsWith('VizCompositor'))
        return 'compositor';
    if (name.startsWith('Chrome_ChildIOT') || name.startsWith('Chrome_IOThread'))
        return 'messages';
    return 'other';
}
const kinds = ['worker', 'page', 'compositor', 'messages', 'other'];

// The CPU time in seconds of a process and every process under it, by thread kind.
function treeCpu(root) {
    const children = new Map();
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry))
            continue;
        try {
            const stat = fs.readFileSync(`/proc/${entry}/stat`, 'latin1');
            const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
            if (!children.has(parent))
                children.set(parent, []);
            children.get(parent).push(Number(entry));
        } catch (e) {
            // gone meanwhile
        }
    }
    const cpu = Object.fromEntries(kinds.map(k => [k, 0]));
    const todo = [root];
    while (todo.length) {
        const pid = todo.pop();
        todo.push(...(children.get(pid) || []));
        try {
            const type = (fs.readFileSync(`/proc/${pid}/cmdline`, 'latin1').match(/--type=([a-z-]+)/) || [])[1] || 'browser';
            for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
                const stat = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, 'latin1');
                const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
                const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
                cpu[threadKind(type, name, tid == String(pid))] += (Number(fields[11]) + Number(fields[12])) / tick;
            }
        } catch (e) {
            // gone meanwhile
        }
    }
    return cpu;
}

function serve(root) {
    const server = http.createServer((req, res) => {
        const name = path.basename(new URL(req.url, 'http://x').pathname) || 'index.html';
        const file = name == 'floor.html' ? path.join(__dirname, 'page-floor.html') : path.join(root, name);
        if (!fs.existsSync(file)) {
            res.writeHead(404);
            res.end();
            return;
        }
        const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                       '.svg': 'image/svg+xml', '.png': 'image/png', '.webmanifest': 'application/manifest+json'};
        res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
        fs.createReadStream(file).pipe(res);
    });
    return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function main() {
    const top = fs.mkdtempSync(path.join(os.tmpdir(), 'blx-page-cpu-'));
    const server = await serve(path.resolve(webDir));
    const browsers = [];
    try {
        const origin = `http://127.0.0.1:${server.address().port}`;
        const runs = sizes.flatMap(size => (floor ? ['page', 'floor'] : ['page']).map(what => ({size, what})));
        const pages = await Promise.all(runs.map(async ({size, what}, i) => {
            const [width, height] = size.split('x').map(Number);
            const flags = ['--mute-audio', `--window-size=${width},${height}`];
            if (process.getuid && process.getuid() == 0)
                flags.push('--no-sandbox');
            const browser = await puppeteer.launch({executablePath: chromium, headless: true, args: flags,
                                                    userDataDir: path.join(top, String(i)), defaultViewport: null});
            browsers.push(browser);
            const page = (await browser.pages())[0] || await browser.newPage();
            await page.setViewport({width, height});
            if (what == 'floor') {
                await page.goto(origin + '/floor.html');
            } else {
                await page.goto(origin + '/index.html');
                // The intro, ended by a key; the probe's text, ended by a key; then the title.
                await page.waitForFunction(() => Module.blxIntro == 'playing', {timeout: 30000, polling: 20});
                await page.keyboard.press('Escape');
                await new Promise(r => setTimeout(r, 1500));
                await page.keyboard.press('Enter');
            }
            return {size, what, browser};
        }));
        await new Promise(r => setTimeout(r, 5000)); // into the title's scroller
        const before = pages.map(p => treeCpu(p.browser.process().pid));
        const t0 = Date.now();
        await new Promise(r => setTimeout(r, seconds * 1000));
        const span = (Date.now() - t0) / 1000;
        pages.forEach((p, i) => {
            const after = treeCpu(p.browser.process().pid);
            const share = k => 100 * (after[k] - before[i][k]) / span;
            const total = kinds.reduce((sum, k) => sum + share(k), 0);
            const where = kinds.map(k => `${k} ${share(k).toFixed(1)}`).join(', ');
            console.log(`${p.size} ${p.what == 'page' ? 'page ' : 'floor'}: ${total.toFixed(1)} % of one core ` +
                        `${p.what == 'page' ? 'on the title' : 'for the bare picture'} (${span.toFixed(1)} s): ${where}`);
        });
    } finally {
        for (const b of browsers)
            await b.close();
        server.close();
        fs.rmSync(top, {recursive: true, force: true});
    }
}

main().catch(e => {
    console.error('page-cpu: ' + (e && e.stack || e));
    process.exit(1);
});
