// Makes the page's shell: shell.html with the icon as its favicon, inline, so that the single-file
// page carries it too.  node shell.js SHELL.html ICON.png OUT.html
'use strict';
const fs = require('fs');
const [shell, icon, out] = process.argv.slice(2);
const uri = 'data:image/png;base64,' + fs.readFileSync(icon).toString('base64');
fs.writeFileSync(out, fs.readFileSync(shell, 'utf8').replace('@FAVICON@', uri));
