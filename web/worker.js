// The program's side of the page, in its Web Worker: its arguments, the high scores kept in the
// browser (IndexedDB), and the messages to and from the page (page.js): the canvas and the frame's
// size, the input events, the lines the program prints, its tones (from WebHost), its end, and the
// hooks of the page's tests.
(function() {
    const saveFolder = '/save'; // IndexedDB
    const dataFolder = '/data'; // the data set the page carries
    const packs = '/packs', packFolder = packs + '/mine'; // the player's own levels (IndexedDB)

    Module['arguments'] = ['--data', dataFolder, '--save', saveFolder];
    Module['print'] = function(text) { postMessage({print: text}); };
    Module['printErr'] = function(text) { postMessage({printErr: text}); };
    Module['onAbort'] = function(what) { postMessage({printErr: String(what)}); };
    // At the end, the names of the files in the save folder, so that the page can offer to forget
    // one the game could not read.
    Module['onExit'] = function(code) {
        let saved = [];
        try {
            const folder = Module['arguments'][Module['arguments'].indexOf('--save') + 1];
            saved = FS.readdir(folder).filter(name => name != '.' && name != '..');
        } catch (e) {
        }
        postMessage({exit: code, saved});
    };
    const running = () => runtimeInitialized && !runtimeExited && !ABORT;

    // The save folder (what the game writes: the high scores) lives in IndexedDB: read in before the
    // game starts, and stored again each time the game has written a file there. Every write ends
    // with a new file renamed over the old one; the store waits for that, never for a file that may be
    // gone again when it is read.
    let storing = false, again = false, stored = 0;
    function store() {
        if (storing) {
            again = true;
            return;
        }
        storing = true;
        FS.syncfs(false, function(error) {
            storing = false;
            if (error)
                Module['printErr']('cannot keep the high scores in this browser: ' + error);
            else
                postMessage({stored: ++stored});
            if (again) {
                again = false;
                store();
            }
        });
    }
    const saved = path => path && (path.startsWith(saveFolder + '/') || path.startsWith(packs + '/'));
    // The program waits for the page's first message, which brings the canvas. The files kept in
    // IndexedDB are read in once the program's memory exists (the file system writes them there).
    queueMicrotask(function() {
        addRunDependency('page');
        FS.mkdir(saveFolder);
        FS.mount(IDBFS, {}, saveFolder);
        FS.mkdir(packs);
        FS.mount(IDBFS, {}, packs);
        const rename = FS.rename;
        FS.rename = function(from, to) {
            rename.call(FS, from, to);
            if (saved(to))
                store();
        };
    });
    (Module['preRun'] = Module['preRun'] || []).push(function() {
        addRunDependency('saved files');
        FS.syncfs(true, function(error) {
            if (error)
                Module['printErr']('cannot read the high scores kept in this browser: ' + error);
            if (!FS.analyzePath(packFolder).exists)
                FS.mkdir(packFolder);
            removeRunDependency('saved files');
        });
    });

    // The picture (from WebHost): the whole of it in the program's memory (RGBA, w x h), of which a
    // box changed. The changes are drawn once a display frame, in one piece, so the browser composes
    // no more pictures than the display shows. While the picture moves the program waits for the
    // frames themselves (blxNextFrame): a frame goes on with it first, so what the retraces due by then
    // change is drawn in the same frame.
    const shown = {rgba: 0, w: 0, h: 0, dirty: null, asked: false, first: false, all: null, waiting: null,
                   frames: 0, watched: 0, watch: 0};
    const displayFrames = typeof requestAnimationFrame == 'function';
    function ask() {
        if (!displayFrames) {
            draw();
        } else if (!shown.asked) {
            shown.asked = true;
            requestAnimationFrame(frame);
        }
    }
    function goOn() {
        const wakeUp = shown.waiting;
        if (wakeUp) {
            shown.waiting = null;
            wakeUp();
        }
    }
    function frame() {
        shown.asked = false;
        ++shown.frames;
        goOn();
        draw();
    }
    // Without display frames for 100 ms (a hidden page) the program goes on without them: a timer looks
    // that often while the program waits for one, rather than one timer for each wait.
    function watch() {
        shown.watch = 0;
        if (!shown.waiting)
            return;
        if (shown.frames == shown.watched)
            goOn();
        else
            keepWatch();
    }
    function keepWatch() {
        shown.watched = shown.frames;
        shown.watch = setTimeout(watch, 100);
    }
    Module['blxNextFrame'] = function(wakeUp) {
        shown.waiting = wakeUp;
        if (!displayFrames) {
            setTimeout(goOn, 1000 / 60); // a browser without display frames in its workers
            return;
        }
        if (!shown.watch)
            keepWatch();
        ask();
    };
    function draw() {
        const d = shown.dirty, canvas = Module['canvas'];
        if (!d)
            return;
        shown.dirty = null;
        if (canvas.width != shown.w || canvas.height != shown.h) {
            canvas.width = shown.w;
            canvas.height = shown.h;
        }
        // Opaque, and drawn straight to the screen rather than through the page's frames.
        if (!Module['blxContext'])
            Module['blxContext'] = canvas.getContext('2d', {alpha: false, desynchronized: true});
        // The whole picture seen in the program's memory, made again when the memory or the picture moved.
        let all = shown.all;
        if (!all || all.data.buffer != HEAPU8.buffer || all.data.byteOffset != shown.rgba || all.width != shown.w ||
            all.height != shown.h)
            all = shown.all = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, shown.rgba, shown.w * shown.h * 4), shown.w, shown.h);
        Module['blxContext'].putImageData(all, 0, 0, d[0], d[1], d[2] - d[0], d[3] - d[1]);
        if (!shown.first) {
            shown.first = true;
            postMessage({picture: true});
        }
    }
    Module['blxShow'] = function(rgba, w, h, x, y, bw, bh) {
        const d = shown.dirty;
        if (rgba != shown.rgba || w != shown.w || h != shown.h)
            shown.dirty = [0, 0, w, h];
        else if (!d)
            shown.dirty = [x, y, x + bw, y + bh];
        else
            shown.dirty = [Math.min(d[0], x), Math.min(d[1], y), Math.max(d[2], x + bw), Math.max(d[3], y + bh)];
        Object.assign(shown, {rgba, w, h});
        ask();
    };

    // The page's messages. Input reaches the host (WebHost) between the program's steps, as events do.
    const encoder = new TextEncoder();
    onmessage = function(e) {
        const m = e.data;
        if (m.start) {
            Module['canvas'] = m.start.canvas;
            Module['blxFrameSize'] = m.start.frame;
            // "Play my levels" and "Edit levels": the player's pack over the data set, with its own
            // high scores. (The program took the array itself at its start: it is changed in place.)
            if (m.start.levels)
                Module['arguments'].splice(0, Infinity, '--data', dataFolder, '--save', saveFolder + '/pack', '--levels',
                                           packFolder);
            // The step mode of the page's tests: the PC stops at retrace N (see WebHost) and starts at
            // noon, as a headless run does, so the pictures can be compared with one.
            if (typeof m.start.hold == 'number') {
                Module['blxHold'] = m.start.hold;
                Module['arguments'].push('--time', '12:00:00');
            }
            removeRunDependency('page');
        }
        if (m.files && Module['blxFiles'])
            Module['blxFiles'](m.files); // the wasm file and the data set, fetched by the page (loaded.js)
        if (m.frame)
            Module['blxFrameSize'] = m.frame;
        if ('hold' in m)
            Module['blxHold'] = m.hold;
        if ('pause' in m)
            Module['blxPaused'] = m.pause;
        if (m.pointer && running())
            Module['_blx_pointer'].apply(null, m.pointer);
        if (m.button && running())
            Module['_blx_button'].apply(null, m.button);
        if (m.arrow && running())
            Module['_blx_arrow'].apply(null, m.arrow);
        if (m.key !== undefined && running()) {
            const bytes = encoder.encode(m.key);
            if (bytes.length < 64) {
                HEAPU8.set(bytes, Module['_blx_key_text']());
                Module['_blx_key'](bytes.length);
            }
        }
        if (m.touch && running()) {
            const [kind, ms, points] = m.touch, at = Module['_blx_touch_points']() >> 3;
            HEAPF64.set(points.slice(0, 48), at);
            Module['_blx_touch'](kind, Math.min(points.length / 3, 16), ms);
        }
        if (m.writeFile) {
            FS.writeFile(m.writeFile[0], m.writeFile[1]);
            if (saved(m.writeFile[0]))
                store();
        }
        if (m.readFile) {
            let bytes = null;
            try {
                bytes = FS.readFile(m.readFile[1]);
            } catch (error) {
            }
            postMessage({reply: [m.readFile[0], bytes]});
        }
        if (m.screenshot && Module['canvas']) {
            // The picture at 4:3, each pixel of the 320 x 200 picture 5 x 6 pixels.
            draw();
            const shot = new OffscreenCanvas(1600, 1200), c = shot.getContext('2d');
            c.imageSmoothingEnabled = false;
            c.drawImage(Module['canvas'], 0, 0, shot.width, shot.height);
            shot.convertToBlob({type: 'image/png'}).then(blob => postMessage({screenshot: blob}));
        }
        if (m.mouse)
            postMessage({reply: [m.mouse, running() ? [Module['_blx_mouse'](0), Module['_blx_mouse'](1)] : null]});
        if (m.frames)
            postMessage({reply: [m.frames, running() ? Module['_blx_frames']() : null]});
        // The pack's files, for the page to keep as one file; and a pack the page opened, in place of
        // the one kept (plain names only: nothing is written outside the pack's folder).
        if (m.packList) {
            const files = FS.readdir(packFolder).filter(n => n != '.' && n != '..')
                              .map(n => [n, FS.readFile(packFolder + '/' + n)]);
            postMessage({reply: [m.packList, files]});
        }
        if (m.packFiles) {
            const [id, files] = m.packFiles;
            for (const n of FS.readdir(packFolder))
                if (n != '.' && n != '..')
                    FS.unlink(packFolder + '/' + n);
            for (const [name, bytes] of files)
                if (/^[A-Za-z0-9_-]{1,8}\.[A-Za-z0-9]{1,3}$/.test(name))
                    FS.writeFile(packFolder + '/' + name, bytes);
            FS.syncfs(false, error => postMessage({reply: [id, error ? String(error) : '']}));
        }
        if (m.pixels) {
            draw(); // what waits for the next display frame
            const c = Module['canvas'], all = Module['blxContext'].getImageData(0, 0, c.width, c.height);
            postMessage({reply: [m.pixels, {width: c.width, height: c.height, data: all.data}]}, [all.data.buffer]);
        }
    };
})();
