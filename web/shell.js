// Makes the page's shell: shell.html with the icon as its favicon, inline, so that the single-file
// page carries it too; with NAME, the page fetches NAME.wasm and NAME.data from the start, while its
// script is still loading.  node shell.js SHELL.html ICON.png OUT.html [NAME]
'use strict';
const fs = require('fs');
const [shell, icon, out, name] = process.argv.slice(2);
const uri = 'data:image/png;base64,' + fs.readFileSync(icon).toString('base64');
const preload = name ? [`<link rel="preload" href="${name}.wasm" as="fetch" type="application/wasm" crossorigin>`,
                        `<link rel="preload" href="${name}.data" as="fetch" crossorigin>`, ''].join('\n')
                     : '';
fs.writeFileSync(out, fs.readFileSync(shell, 'utf8').replace('@FAVICON@', uri).replace('@PRELOAD@\n', preload));
