// The web build's headless script runner under node against the native one: the same 20,000-frame
// script on the same data set must give the same state dumps, byte for byte, and the same pictures.
//   node headless.js NATIVE_BUILD_DIR WEB_BUILD_DIR
// Exit code 77 (skipped) when the web build is not there.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {spawnSync} = require('child_process');
const {readPng} = require('./png');

const [nativeDir, webDir] = process.argv.slice(2).map(d => path.resolve(d));
const runner = path.join(webDir, 'blxmain-node.js');
if (!fs.existsSync(runner)) {
    console.log(`skipped: no web build in ${webDir} (emscripten missing? ./blx web builds it)`);
    process.exit(77);
}
const script = path.join(__dirname, 'long-run.txt');
const data = path.join(nativeDir, 'data');
const top = fs.mkdtempSync(path.join(os.tmpdir(), 'blx-web-headless-'));

function run(name, command, args) {
    const dir = path.join(top, name);
    fs.mkdirSync(dir);
    const r = spawnSync(command, [...args, '--headless', '--script', script, '--data', data],
                        {cwd: dir, encoding: 'utf8', timeout: 120000, env: {...process.env, HOME: top}});
    return {dir, status: r.status, stderr: r.stderr || String(r.error || '')};
}

let failures = 0;
function fail(message) {
    console.log('FAIL: ' + message);
    ++failures;
}

try {
    const native = run('native', path.join(nativeDir, 'blxmain'), []);
    const web = run('web', process.execPath, [runner]);
    // Both end the same way: the script runs out while the game still runs.
    if (native.status != 3 || web.status != 3)
        fail(`exit codes ${native.status} (native) and ${web.status} (web), expected 3: ${native.stderr}${web.stderr}`);
    const outputs = fs.readdirSync(native.dir).sort();
    const states = outputs.filter(f => f.endsWith('.json'));
    if (states.length < 10)
        fail(`only ${states.length} state dumps from the native run`);
    for (const f of outputs) {
        const webFile = path.join(web.dir, f);
        if (!fs.existsSync(webFile)) {
            fail(`${f}: not written by the web build`);
        } else if (f.endsWith('.png')) {
            const a = readPng(path.join(native.dir, f)), b = readPng(webFile);
            if (a.width != b.width || a.height != b.height || !a.rgb.equals(b.rgb))
                fail(`${f}: the pictures differ`);
        } else if (!fs.readFileSync(path.join(native.dir, f)).equals(fs.readFileSync(webFile))) {
            fail(`${f}: differs from the native build's`);
        }
    }
    // With a save folder on the real file system the table is written through the file layer, which
    // has no sync there: three runs (each of process id 42) write it and leave no temporary behind.
    const save = path.join(top, 'save');
    for (let round = 0; round < 3; ++round) {
        const saved = run(`saved-${round}`, process.execPath, [runner, '--save', save]);
        if (saved.status != 3)
            fail(`with --save: exit code ${saved.status}, expected 3: ${saved.stderr}`);
    }
    const kept = fs.existsSync(save) ? fs.readdirSync(save) : [];
    if (kept.join() != 'hiscrs.pnt')
        fail(`the save folder holds ${JSON.stringify(kept)}, not the table alone`);
    if (!failures)
        console.log(`the web build's ${states.length} state dumps and pictures over 20,000 frames match the native build`);
} finally {
    fs.rmSync(top, {recursive: true, force: true});
}
process.exit(failures ? 1 : 0);
