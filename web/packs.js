// The player's pack of levels in the page: kept in the browser beside the high scores (the worker's
// /packs/mine), played with "Play my levels" (?levels), drawn with "Edit levels" (?edit, the level
// editor), and taken out of the browser or brought in as one file: a tar archive of the pack's files
// (L001.LEV... and any pictures or palettes of its own). A file brought in keeps only entries that are
// plain files with plain names, so nothing lands outside the pack.
(function(program) {
    const Block = 512, MaxFile = 1 << 20, MaxFiles = 256;
    const plainName = name => /^[A-Za-z0-9_-]{1,8}\.[A-Za-z0-9]{1,3}$/.test(name);

    // A tar archive (ustar) of [name, bytes] files.
    function tar(files) {
        const parts = [];
        const ascii = (header, at, text) => {
            for (let i = 0; i < text.length; ++i)
                header[at + i] = text.charCodeAt(i) & 0x7f;
        };
        const octal = (n, width) => n.toString(8).padStart(width - 1, '0');
        for (const [name, bytes] of files) {
            const header = new Uint8Array(Block);
            ascii(header, 0, name);
            ascii(header, 100, octal(0o644, 8));
            ascii(header, 108, octal(0, 8));
            ascii(header, 116, octal(0, 8));
            ascii(header, 124, octal(bytes.length, 12));
            ascii(header, 136, octal(0, 12));
            ascii(header, 148, '        ');
            header[156] = '0'.charCodeAt(0);
            ascii(header, 257, 'ustar\u000000');
            let sum = 0;
            for (const b of header)
                sum += b;
            ascii(header, 148, octal(sum, 7) + '\u0000');
            parts.push(header, bytes, new Uint8Array((Block - bytes.length % Block) % Block));
        }
        parts.push(new Uint8Array(2 * Block));
        const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
        let at = 0;
        for (const p of parts) {
            all.set(p, at);
            at += p.length;
        }
        return all;
    }

    // The plain files of a tar archive, as [name, bytes]; what is not one (a folder, a link, a name
    // with a folder in it, a file too large) is left out. Throws when the bytes are no archive.
    function untar(all) {
        const files = [];
        const text = (at, n) => String.fromCharCode(...all.subarray(at, at + n)).replace(/\0.*$/s, '');
        for (let at = 0; at + Block <= all.length && files.length < MaxFiles;) {
            const header = all.subarray(at, at + Block);
            if (header.every(b => b == 0))
                return files;
            let sum = 0;
            header.forEach((b, i) => { sum += i >= 148 && i < 156 ? 32 : b; });
            const size = parseInt(text(at + 124, 12).trim() || '0', 8);
            if (parseInt(text(at + 148, 8).trim(), 8) != sum || !(size >= 0))
                throw new Error('not a pack of levels (a tar file)');
            const type = text(at + 156, 1), name = text(at, 100).replace(/^\.\//, ''); // tar -C DIR .
            const body = at + Block;
            if ((type == '0' || type == '') && plainName(name) && size <= MaxFile && body + size <= all.length)
                files.push([name, all.slice(body, body + size)]);
            at = body + Math.ceil(size / Block) * Block;
        }
        return files;
    }
    program.blxTar = tar;
    program.blxUntar = untar;

    const query = new URLSearchParams(location.search);
    const singleFile = !!document.getElementById('program'); // blx.html carries the game alone
    const go = search => { location.search = search; };
    const status = document.getElementById('status');

    // Brings a pack in from a file, in place of the one kept, and plays it.
    program.blxOpenPack = async function(bytes) {
        let files;
        try {
            files = untar(bytes);
        } catch (e) {
            status.textContent = 'BLX: ' + e.message;
            return false;
        }
        if (!files.some(([name]) => /^L\d\d\d\.LEV$/i.test(name))) {
            status.textContent = 'BLX: that file holds no level (L001.LEV...)';
            return false;
        }
        const why = await program.blxKeepPack(files);
        if (why) {
            status.textContent = 'BLX: cannot keep the levels in this browser: ' + why;
            return false;
        }
        go(query.has('edit') ? '?edit' : '?levels');
        return true;
    };
    async function download() {
        const files = await program.blxPackFiles();
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([tar(files)], {type: 'application/x-tar'}));
        link.download = 'blx-levels.tar';
        document.body.appendChild(link);
        link.click();
        link.remove();
    }
    const picker = document.createElement('input');
    Object.assign(picker, {type: 'file', accept: '.tar,application/x-tar', hidden: true});
    picker.addEventListener('change', async function() {
        if (picker.files[0])
            await program.blxOpenPack(new Uint8Array(await picker.files[0].arrayBuffer()));
        picker.value = '';
    });
    document.body.appendChild(picker);

    // The buttons, with the page's other controls.
    const bar = document.getElementById('controls') || document.getElementById('bar');
    const buttons = [
        ['Play BLX', () => go(''), query.has('edit') || query.has('levels')],
        ['Play my levels', () => go('?levels'), !query.has('levels')],
        ['Edit levels', () => go('?edit'), !singleFile && !query.has('edit')],
        ['Download levels', download, true],
        ['Open levels...', () => picker.click(), true],
    ];
    for (const [label, action, shown] of buttons) {
        if (!shown)
            continue;
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = label;
        button.addEventListener('click', action);
        bar.appendChild(button);
    }
})(Module);
