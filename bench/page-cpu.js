// The browser page's cost at different window sizes: one headless Chromium per size, side by side,
// each on the page served from 127.0.0.1 and walked to the title (the scroller moving); the CPU time
// (user + system) of each browser's processes together, from /proc, over a span of seconds, as a
// share of one core.
//   node bench/page-cpu.js [-s SECONDS] WEB_BUILD_DIR WIDTHxHEIGHT...
//   node bench/page-cpu.js build-web 3840x2160 960x720
// Needs Chromium (BLX_CHROMIUM, default /usr/bin/chromium) and puppeteer-core (npm ci in web/).
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const args = process.argv.slice(2);
let seconds = 20;
if (args[0] == '-s') {
    seconds = Number(args[1]);
    args.splice(0, 2);
}
const [webDir, ...sizes] = args;
if (!webDir || !sizes.length || !sizes.every(s => /^\d+x\d+$/.test(s)) || !(seconds > 0)) {
    console.error('usage: node bench/page-cpu.js [-s SECONDS] WEB_BUILD_DIR WIDTHxHEIGHT...');
    process.exit(2);
}
const puppeteer = require(path.join(__dirname, '..', 'web', 'node_modules', 'puppeteer-core'));
const chromium = process.env.BLX_CHROMIUM || '/usr/bin/chromium';
const tick = 100; // clock ticks a second (USER_HZ)

// The CPU time in seconds of a process and every process under it.
function treeCpu(root) {
    const children = new Map();
    const cpu = new Map();
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry))
            continue;
        let stat;
        try {
            stat = fs.readFileSync(`/proc/${entry}/stat`, 'latin1');
        } catch (e) {
            continue; // gone meanwhile
        }
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const parent = Number(fields[1]);
        cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / tick);
        if (!children.has(parent))
            children.set(parent, []);
        children.get(parent).push(Number(entry));
    }
    let total = 0;
    const todo = [root];
    while (todo.length) {
        const pid = todo.pop();
        total += cpu.get(pid) || 0;
        todo.push(...(children.get(pid) || []));
    }
    return total;
}

function serve(root) {
    const server = http.createServer((req, res) => {
        const name = path.basename(new URL(req.url, 'http://x').pathname) || 'index.html';
        const file = path.join(root, name);
        if (!fs.existsSync(file)) {
            res.writeHead(404);
            res.end();
            return;
        }
        const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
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
        const url = `http://127.0.0.1:${server.address().port}/index.html`;
        const pages = await Promise.all(sizes.map(async (size, i) => {
            const [width, height] = size.split('x').map(Number);
            const flags = ['--mute-audio', `--window-size=${width},${height}`];
            if (process.getuid && process.getuid() == 0)
                flags.push('--no-sandbox');
            const browser = await puppeteer.launch({executablePath: chromium, headless: true, args: flags,
                                                    userDataDir: path.join(top, String(i)), defaultViewport: null});
            browsers.push(browser);
            const page = (await browser.pages())[0] || await browser.newPage();
            await page.setViewport({width, height});
            await page.goto(url);
            // The intro, ended by a key; the probe's text, ended by a key; then the title.
            await page.waitForFunction(() => Module.blxIntro == 'playing', {timeout: 30000, polling: 20});
            await page.keyboard.press('Escape');
            await new Promise(r => setTimeout(r, 1500));
            await page.keyboard.press('Enter');
            return {size, browser, page};
        }));
        await new Promise(r => setTimeout(r, 5000)); // into the title's scroller
        const before = pages.map(p => treeCpu(p.browser.process().pid));
        const t0 = Date.now();
        await new Promise(r => setTimeout(r, seconds * 1000));
        const span = (Date.now() - t0) / 1000;
        pages.forEach((p, i) => {
            const used = treeCpu(p.browser.process().pid) - before[i];
            console.log(`${p.size}: ${(100 * used / span).toFixed(1)} % of one core on the title (${span.toFixed(1)} s)`);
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
