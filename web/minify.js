// Minifies the page's JavaScript with terser (Debian's node-terser; emscripten's closure compiler is not
// in Debian): the program's script, index.js or the one the single-file page carries. Names are mangled
// throughout, `Module` and property names excepted, since the worker's script and the EM_JS code reach
// the runtime through them.  node minify.js FILE.js
'use strict';
const fs = require('fs');
const {minify} = (() => {
    try {
        return require('terser');
    } catch (e) {
        return require('/usr/share/nodejs/terser'); // Debian's, when NODE_PATH does not name it
    }
})();

const file = process.argv[2];
const options = {
    ecma: 2017,
    toplevel: true,
    compress: {passes: 2},
    mangle: {reserved: ['Module']},
    format: {comments: false},
};

async function main() {
    const text = fs.readFileSync(file, 'utf8');
    fs.writeFileSync(file, (await minify(text, options)).code);
}

main().catch(e => {
    console.error(`minify.js: ${file}: ${e.message || e}`);
    process.exit(1);
});
