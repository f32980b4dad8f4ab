// Makes the page: shell.html with the icon as its favicon, inline, and the page's script (page.js);
// with PROGRAM.js, the page also carries the program's script (the single-file page), which it starts
// in its worker from there rather than from index.js. With --served FILE..., the page fetches those
// files itself (the wasm file and the packed data set) under its progress bar, and is installable:
// it names its sizes, its web app manifest and its service worker.
//   node shell.js SHELL.html ICON.png PAGE.js OUT.html [PROGRAM.js | --served FILE...]
'use strict';
const fs = require('fs');
const path = require('path');
const [shell, icon, page, out, program, ...served] = process.argv.slice(2);
const uri = 'data:image/png;base64,' + fs.readFileSync(icon).toString('base64');
const script = fs.readFileSync(page, 'utf8');
const single = program && program != '--served';
const inline = single ? `<script type="text/plain" id="program">${fs.readFileSync(program, 'utf8')}</script>` : '';
if (/<\/script/i.test(script) || /<\/script/i.test(inline.slice(0, -'</script>'.length)))
    throw new Error('a script that ends the page\'s script element');
let head = '';
if (program == '--served') {
    const sizes = Object.fromEntries(served.map(f => [path.basename(f), fs.statSync(f).size]));
    head = `<meta name="blx-files" content='${JSON.stringify(sizes)}'>\n` +
           '<link rel="manifest" href="manifest.webmanifest">\n<link rel="apple-touch-icon" href="icon-256.png">\n';
}
// Replaced by function, so that no `$` in a script is read as a pattern.
fs.writeFileSync(out, fs.readFileSync(shell, 'utf8').replace('@FAVICON@', () => uri).replace('@PROGRAM@', () => inline)
                          .replace('@PAGE@\n', () => script).replace('@HEAD@\n', () => head));
