// The served page's program (index.js): its wasm file and its data set come from the page, which
// fetches them under its progress bar (page.js) and posts them here. The data set is packed and
// compressed by the build (pack.js); it is unpacked into /data before the program starts.
(function() {
    let loaded;
    const files = new Promise(resolve => { loaded = resolve; });
    Module['blxFiles'] = loaded;
    Module['instantiateWasm'] = function(imports, done) {
        files.then(f => WebAssembly.instantiate(f.wasm, imports))
            .then(r => done(r.instance, r.module), e => Module['printErr']('BLX cannot start in this browser: ' + e));
        return {};
    };
    async function unpack(data) {
        let bytes = new Uint8Array(data);
        if (bytes[0] == 0x1f && bytes[1] == 0x8b) { // as built; a server may have unpacked it on the way
            if (typeof DecompressionStream != 'function')
                throw new Error('this browser cannot unpack the data set (no DecompressionStream)');
            const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
            bytes = new Uint8Array(await new Response(stream).arrayBuffer());
        }
        FS.mkdir('/data');
        const view = new DataView(bytes.buffer);
        for (let at = 0; at < bytes.length;) {
            const length = bytes[at], name = String.fromCharCode(...bytes.subarray(at + 1, at + 1 + length));
            const size = view.getUint32(at + 1 + length, true), start = at + 5 + length;
            if (start + size > bytes.length || !/^[\x21-\x7e]+$/.test(name) || name.includes('/'))
                throw new Error('the data set is damaged');
            FS.writeFile('/data/' + name, bytes.subarray(start, start + size));
            at = start + size;
        }
    }
    (Module['preRun'] = Module['preRun'] || []).push(function() {
        addRunDependency('data set');
        files.then(f => unpack(f.data)).then(() => removeRunDependency('data set'),
                                                e => Module['printErr']('BLX cannot start: ' + e.message));
    });
})();
