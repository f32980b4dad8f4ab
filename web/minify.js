// Minifies the page's JavaScript with terser (Debian's node-terser; emscripten's closure compiler is not
// in Debian): index.js, or the script inside the single-file page. Names are mangled throughout, the
// page's `Module` and property names excepted, since the page, the EM_JS code and the tests reach the
// runtime through them.  node minify.js FILE.js|FILE.html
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
    if (file.endsWith('.js')) {
        fs.writeFileSync(file, (await minify(text, options)).code);
        return;
    }
    // The single-file page: its last script is the runtime with the wasm file inside.
    const start = text.lastIndexOf('<script>') + '<script>'.length;
    const end = text.indexOf('</script>', start);
    if (start < '<script>'.length || end < 0)
        throw new Error(`${file}: no script`);
    const code = (await minify(text.slice(start, end), options)).code;
    fs.writeFileSync(file, text.slice(0, start) + code + text.slice(end));
}

main().catch(e => {
    console.error(`minify.js: ${file}: ${e.message || e}`);
    process.exit(1);
});
