// The page around the game. The program runs in a Web Worker, so that the page's own thread stays
// free: the page hands it the canvas, posts it the frame's size and the pointer, touches and keys,
// plays the tones it posts through WebAudio, and shows the status line with a run-time failure or the
// end of the program. The page's own: its controls (pause, mute and volume, the on-screen keyboard, a
// screenshot, full screen, forgetting the saved scores), the pause while it is hidden or loses the
// focus, and the window's keys. `Module` is the program as the page sees it, and as the page's tests
// drive it.
var Module = (function() {
    const canvas = document.getElementById('canvas');
    const frame = canvas.parentElement;
    const statusLine = document.getElementById('status');
    const end = document.getElementById('end');
    const progress = document.getElementById('progress');
    const offer = document.getElementById('offer');
    const keyboard = document.getElementById('keyboard');
    const program = {canvas};
    const controls = {};
    for (const button of document.querySelectorAll('[data-action]'))
        controls[button.dataset.action] = button;
    let failure = '', ended = false;

    // The status line: a run-time failure stays; otherwise what the program waits for.
    function showStatus(text) {
        if (!failure)
            statusLine.textContent = text;
    }
    function printErr(text) {
        console.error(text);
        if (!failure) {
            failure = text;
            statusLine.textContent = text;
            statusLine.className = 'failed';
        }
    }
    if (!window.Worker || !canvas.transferControlToOffscreen) {
        printErr('This browser cannot run BLX: it has no OffscreenCanvas.');
        return program;
    }
    // The program's script: the page's own (blx.html, opened from disk, carries it) or index.js; the
    // level editor's (edit.js) for ?edit. ?edit and ?levels run it on the player's pack of levels.
    const query = new URLSearchParams(location.search);
    const inline = document.getElementById('program');
    const levels = query.has('edit') || query.has('levels');
    const worker = new Worker(inline && !query.has('edit')
                                  ? URL.createObjectURL(new Blob([inline.textContent], {type: 'text/javascript'}))
                                  : query.has('edit') ? 'edit.js' : 'index.js');
    const post = (message, transfer) => worker.postMessage(message, transfer || []);
    worker.onerror = function(e) { printErr(e.message || 'BLX cannot start in this browser'); };

    // The frame's size in device pixels (what the picture is placed for) and in CSS pixels (what the
    // pointer is mapped through), measured again only when the frame or the window changes size.
    function frameSize() {
        const ratio = window.devicePixelRatio || 1, box = frame.getBoundingClientRect();
        return [Math.max(1, Math.round(frame.clientWidth * ratio)), Math.max(1, Math.round(frame.clientHeight * ratio)),
                box.width, box.height, ratio];
    }
    // The canvas covers the largest 4:3 rectangle of the frame, whole device pixels from its corner,
    // as the host maps the pointer through it.
    function place(size) {
        const [w, h, , , ratio] = size;
        let pw = w, ph = Math.floor(w * 3 / 4);
        if (ph > h) {
            ph = h;
            pw = Math.floor(h * 4 / 3);
        }
        const css = [Math.floor((w - pw) / 2), Math.floor((h - ph) / 2), pw, ph].map(v => v / ratio + 'px');
        Object.assign(canvas.style, {left: css[0], top: css[1], width: css[2], height: css[3]});
    }
    const resized = function() {
        const size = frameSize();
        place(size);
        post({frame: size});
    };
    window.addEventListener('resize', resized);
    if (window.ResizeObserver)
        new ResizeObserver(resized).observe(frame);

    // ?hold=N: the step mode of the page's tests (see worker.js); Module.blxHold moves it on.
    let hold = query.has('hold') ? Number(query.get('hold')) : undefined;
    Object.defineProperty(program, 'blxHold', {
        get: () => hold,
        set: function(value) {
            hold = value;
            post({hold: value});
        },
    });
    const offscreen = canvas.transferControlToOffscreen();
    post({start: {canvas: offscreen, frame: frameSize(), hold, levels}}, [offscreen]);
    place(frameSize());

    // The served page fetches the program's wasm file and the packed data set itself, under the
    // progress bar (their sizes are in the page), and posts them to the worker (loaded.js).
    const filesMeta = document.querySelector('meta[name=blx-files]');
    program.blxProgress = [];
    async function fetchFiles(sizes) {
        const total = Object.values(sizes).reduce((a, b) => a + b, 0);
        let got = 0;
        const one = async function(name) {
            const r = await fetch(name);
            if (!r.ok)
                throw new Error(`${name}: ${r.status} ${r.statusText}`);
            const chunks = [], reader = r.body.getReader();
            for (;;) {
                const {done, value} = await reader.read();
                if (done)
                    break;
                chunks.push(value);
                got += value.length;
                progress.value = Math.min(got / total, 1);
                program.blxProgress.push(progress.value);
            }
            const all = new Uint8Array(chunks.reduce((n, c) => n + c.length, 0));
            chunks.reduce((at, c) => (all.set(c, at), at + c.length), 0);
            return all.buffer;
        };
        const [wasm, data] = await Promise.all(Object.keys(sizes).map(one));
        post({files: {wasm, data}}, [wasm, data]);
    }
    // The level editor (?edit) has its own wasm file, of about the game's size, on the same data set.
    let sizes = filesMeta && JSON.parse(filesMeta.content);
    if (sizes && query.has('edit'))
        sizes = {'edit.wasm': sizes['index.wasm'], 'index.data': sizes['index.data']};
    if (filesMeta && !inline)
        fetchFiles(sizes).catch(e => printErr('BLX cannot load: ' + e.message));
    else
        progress.hidden = true;

    // The tests' look into the program: its files, the canvas's pixels, the pointer and the retraces
    // passed, answered by the worker.
    const waiting = new Map();
    let asked = 0;
    const ask = message => new Promise(function(resolve) {
        waiting.set(++asked, resolve);
        post(message(asked));
    });
    program.FS = {
        writeFile: (path, data) => post({writeFile: [path, data]}),
        readFile: path => ask(id => ({readFile: [id, path]})),
    };
    program.blxPixels = () => ask(id => ({pixels: id}));
    program.blxMouse = () => ask(id => ({mouse: id}));
    program.blxFrames = () => ask(id => ({frames: id}));
    // The player's pack of levels (web/packs.js keeps it as one file): its files as [name, bytes],
    // and a pack put in its place (the answer: '' when it is kept, else why not).
    program.blxPackFiles = () => ask(id => ({packList: id}));
    program.blxKeepPack = files => ask(id => ({packFiles: [id, files]}));

    // The speaker through WebAudio: one square-wave oscillator that runs all the time (so the phase
    // carries over from tone to tone) behind a gain that rises and falls over the same few milliseconds
    // as the window's sound, and stays up between tones that follow each other without a gap; then
    // the volume, 0 while muted. Silent until the page has had a click or a key (the browser's rule);
    // a backlog of more than a quarter second is dropped. While paused the sound stands still.
    let audio = null, muted = false, paused = false;
    const volumeInput = document.getElementById('volume');
    const storedVolume = Number(localStorage.getItem('blx-volume'));
    if (localStorage.getItem('blx-volume') !== null && storedVolume >= 0 && storedVolume <= 100)
        volumeInput.value = storedVolume;
    const volume = () => (muted ? 0 : Number(volumeInput.value) / 100);
    function tone(hz, seconds, amplitude, rampSeconds) {
        let a = audio;
        if (!a) {
            const Context = window.AudioContext || window.webkitAudioContext;
            if (!Context)
                return;
            a = audio = {ctx: new Context(), end: 0};
            a.osc = a.ctx.createOscillator();
            a.osc.type = 'square';
            a.gain = a.ctx.createGain();
            a.gain.gain.value = 0;
            a.volume = a.ctx.createGain();
            a.volume.gain.value = volume();
            a.osc.connect(a.gain).connect(a.volume).connect(a.ctx.destination);
            a.osc.start();
        }
        const ctx = a.ctx;
        if (ctx.state != 'running')
            return;
        const now = ctx.currentTime + 0.02;
        const g = a.gain.gain;
        if (a.end - now > 0.25) {
            g.cancelScheduledValues(now);
            g.setValueAtTime(0, now);
            a.end = now;
        }
        const start = Math.max(a.end, now);
        const audible = hz >= 20 && hz < ctx.sampleRate / 2;
        g.cancelScheduledValues(start);
        if (start > a.end)
            g.setValueAtTime(0, start);
        else
            g.setValueAtTime(a.level || 0, start);
        if (audible)
            a.osc.frequency.setValueAtTime(hz, start);
        const level = audible ? amplitude : 0;
        g.linearRampToValueAtTime(level, start + rampSeconds);
        a.end = start + seconds;
        a.level = level;
        g.setValueAtTime(level, a.end);
        g.linearRampToValueAtTime(0, a.end + rampSeconds);
    }
    function resumeAudio() {
        if (audio && audio.ctx.state == 'suspended' && !paused)
            audio.ctx.resume();
    }
    function setVolume() {
        if (audio)
            audio.volume.gain.value = volume();
        controls.mute.setAttribute('aria-pressed', String(muted));
    }
    volumeInput.addEventListener('input', function() {
        localStorage.setItem('blx-volume', volumeInput.value);
        setVolume();
    });

    // Pausing: the program stops where it is under the window's pause box (WebHost), and the sound
    // with it. The next tap, click or key goes on, and is not the game's.
    function setPaused(on) {
        if (on == paused || ended)
            return;
        paused = on;
        post({pause: on});
        controls.pause.setAttribute('aria-pressed', String(on));
        if (audio)
            on ? audio.ctx.suspend() : audio.ctx.resume();
        releaseHeld();
    }
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState == 'hidden')
            setPaused(true);
    });
    window.addEventListener('blur', () => setPaused(true));
    window.addEventListener('pagehide', () => setPaused(true));
    // While paused, the input that ends the pause (all of a touch, a press with its release) is the page's.
    let swallowing = false;
    function wakes(e) {
        if (!paused && !swallowing)
            return false;
        if (paused && /^(mousedown|touchstart|keydown)$/.test(e.type)) {
            setPaused(false);
            swallowing = e.type != 'keydown';
        } else if (/^(mouseup|touchend|touchcancel)$/.test(e.type) && !(e.touches && e.touches.length)) {
            swallowing = false;
        }
        e.preventDefault();
        e.stopPropagation();
        return true;
    }

    // What the program waits for, and what the page says of it.
    let typing = false, textScreen = false, touched = false, keyboardAsked = false;
    function showWaiting() {
        if (ended)
            return;
        if (textScreen && !typing)
            showStatus('To go on: press a key, click the right mouse button, or tap with two fingers.');
        else if (typing)
            showStatus('Type, then Enter.');
        else if (program.blxFirstPicture)
            showStatus('');
        const shown = keyboardAsked || (typing && (touched || matchMedia('(pointer: coarse)').matches));
        if (keyboard.hidden == shown) {
            keyboard.hidden = !shown;
            document.body.classList.toggle('keys', shown); // the side made wide enough for fingers
            resized();
        }
        controls.keyboard.setAttribute('aria-pressed', String(!keyboard.hidden));
    }

    // A high-score table the game cannot read: the page offers to forget it (the rest of what the
    // browser keeps, the volume included, stays). The save folder is IndexedDB's "/save" (worker.js).
    const SavedScores = 'hiscrs.pnt', scoresKey = (levels ? '/save/pack/' : '/save/') + SavedScores;
    function forgetScores() {
        return new Promise(function(resolve) {
            const open = indexedDB.open('/save');
            open.onerror = () => resolve();
            open.onsuccess = function() {
                const db = open.result;
                if (!db.objectStoreNames.contains('FILE_DATA')) {
                    db.close();
                    resolve();
                    return;
                }
                const t = db.transaction('FILE_DATA', 'readwrite');
                t.objectStore('FILE_DATA').delete(scoresKey);
                t.oncomplete = t.onerror = function() {
                    db.close();
                    resolve();
                };
            };
        });
    }
    function resetScores() {
        if (!window.confirm('Forget the high scores kept in this browser? The game starts again.'))
            return;
        post({pause: true});
        forgetScores().then(() => location.reload());
    }
    document.getElementById('reset-offer').addEventListener('click', () => forgetScores().then(() => location.reload()));

    worker.onmessage = function(e) {
        const m = e.data;
        if (m.print !== undefined)
            end.textContent += m.print + '\n';
        if (m.printErr !== undefined)
            printErr(m.printErr);
        if (m.picture && !program.blxFirstPicture) {
            program.blxFirstPicture = performance.now();
            // The service worker keeps the page's files for a start without the network; it fetches
            // them once the game has started, not while it loads.
            if (filesMeta && navigator.serviceWorker && /^https?:$/.test(location.protocol))
                navigator.serviceWorker.register('sw.js').catch(e => console.warn('BLX cannot work offline: ' + e.message));
            progress.hidden = true;
            showStatus('');
        }
        if (m.tone)
            tone(...m.tone);
        if (m.frame !== undefined)
            program.blxFrame = m.frame;
        if (m.intro)
            program.blxIntro = m.intro;
        if (m.stored)
            program.blxStored = m.stored;
        if (m.paused !== undefined)
            program.blxPaused = m.paused;
        if (m.typing !== undefined || m.textScreen !== undefined) {
            typing = m.typing !== undefined ? m.typing : typing;
            textScreen = m.textScreen !== undefined ? m.textScreen : textScreen;
            program.blxTyping = typing;
            showWaiting();
        }
        if (m.reply) {
            waiting.get(m.reply[0])(m.reply[1]);
            waiting.delete(m.reply[0]);
        }
        if (m.screenshot)
            download(m.screenshot);
        if (m.exit !== undefined) {
            program.blxExitCode = m.exit;
            ended = true;
            keyboard.hidden = true;
            if (end.textContent)
                end.style.display = 'block';
            if (!failure)
                statusLine.textContent = '';
            statusLine.textContent += (statusLine.textContent ? '\n' : '') + 'Reload the page to start again.';
            if (m.exit != 0 && failure.toLowerCase().includes(SavedScores) && (m.saved || []).includes(SavedScores))
                offer.hidden = false;
        }
    };

    // The pointer and the touches over the whole frame, as the mouse driver's. Positions go in whole
    // CSS pixels from the frame's corner.
    const at = function(e) {
        const box = frame.getBoundingClientRect();
        return [(e.clientX - box.left) | 0, (e.clientY - box.top) | 0];
    };
    frame.addEventListener('mousemove', e => post({pointer: [0, ...at(e), e.button]}), true);
    frame.addEventListener('mousedown', function(e) {
        canvas.focus();
        if (wakes(e))
            return;
        touched = false;
        post({pointer: [1, ...at(e), e.button]});
        resumeAudio();
        e.preventDefault();
    }, true);
    window.addEventListener('mouseup', function(e) {
        if (wakes(e))
            return;
        post({pointer: [2, ...at(e), e.button]});
    }, true);
    const touchKinds = {touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 3};
    const onTouch = function(e) {
        if (wakes(e))
            return;
        // Every finger down, and those that changed (lifted ones too), by their numbers.
        const touches = {}, points = [];
        for (const t of e.touches)
            touches[t.identifier] = [t, 0];
        for (const t of e.changedTouches)
            touches[t.identifier] = [t, 1];
        for (const id in touches) {
            const [x, y] = at(touches[id][0]);
            points.push(x, y, touches[id][1]);
        }
        if (e.type == 'touchstart') {
            resumeAudio();
            if (!touched) {
                touched = true;
                showWaiting();
            }
        }
        post({touch: [touchKinds[e.type], performance.now(), points]});
        e.preventDefault();
    };
    for (const type in touchKinds)
        frame.addEventListener(type, onTouch, {capture: true, passive: false});
    // The right button is the game's.
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });

    // The keys, wherever the focus is on the page, as the window has them: the game's keys; the Left
    // and Right arrows also move the pointer; Left Ctrl is the left button; Alt+M mutes, Pause pauses,
    // PrintScreen saves the picture, Alt+Enter fills the screen. Other keys with Ctrl, Alt or Meta are
    // the browser's. Tab moves the focus off the page's picture, as a page's Tab does.
    const named = ['Enter', 'Escape', 'Backspace', 'Tab', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End',
                   'PageUp', 'PageDown', 'Insert', 'Delete'];
    const gameKey = key => named.includes(key) || /^F([1-9]|10)$/.test(key) || [...key].length == 1;
    const arrows = {ArrowLeft: -1, ArrowRight: 1};
    let ctrlDown = false;
    function releaseHeld() {
        post({arrow: [0, 0]});
        if (ctrlDown)
            post({button: [0, 0]});
        ctrlDown = false;
    }
    const typedField = () => document.activeElement && document.activeElement.id == 'typed';
    window.addEventListener('keydown', function(e) {
        if (typedField() || wakes(e))
            return;
        resumeAudio();
        const lower = e.key.toLowerCase();
        if (e.altKey && e.key == 'Enter')
            actions.fullscreen();
        else if (e.altKey && (lower == 'm' || e.code == 'KeyM'))
            actions.mute();
        else if (e.key == 'Pause')
            actions.pause();
        else if (e.key == 'PrintScreen')
            actions.screenshot();
        else if (e.code == 'ControlLeft') {
            if (!ctrlDown)
                post({button: [1, 0]});
            ctrlDown = true;
        } else if (e.ctrlKey || e.altKey || e.metaKey || !gameKey(e.key) || (e.key == 'Tab' && e.target != canvas)) {
            return; // the browser's
        } else {
            if (e.key in arrows)
                post({arrow: [arrows[e.key], 1]});
            post({key: e.key});
        }
        e.preventDefault();
    }, true);
    window.addEventListener('keyup', function(e) {
        if (e.code == 'ControlLeft' && ctrlDown) {
            ctrlDown = false;
            post({button: [0, 0]});
        }
        if (e.key in arrows)
            post({arrow: [arrows[e.key], 0]});
    }, true);

    // The on-screen keyboard: letters and digits, Esc, Space, Backspace and Enter, as keys; and a text
    // field for the device's own keyboard.
    const rows = ['1234567890', 'QWERTYUIOP', 'ASDFGHJKL', 'ZXCVBNM'];
    const specials = [['Esc', 'Escape'], ['Space', ' '], ['\u232b', 'Backspace'], ['Enter', 'Enter']];
    for (const row of [...rows.map(r => [...r].map(c => [c, c])), specials]) {
        const line = document.createElement('div');
        for (const [label, key] of row) {
            const b = document.createElement('button');
            b.type = 'button';
            b.textContent = label;
            b.dataset.key = key;
            b.setAttribute('aria-label', key == ' ' ? 'Space' : key);
            line.appendChild(b);
        }
        keyboard.appendChild(line);
    }
    const field = document.createElement('input');
    Object.assign(field, {id: 'typed', type: 'text', placeholder: 'or type here', autocomplete: 'off',
                          autocapitalize: 'characters', spellcheck: false, enterKeyHint: 'done'});
    field.setAttribute('aria-label', 'Typed line');
    const fieldLine = document.createElement('div');
    fieldLine.appendChild(field);
    keyboard.appendChild(fieldLine);
    keyboard.addEventListener('click', function(e) {
        const key = e.target.dataset && e.target.dataset.key;
        if (key === undefined)
            return;
        resumeAudio();
        post({key});
    });
    field.addEventListener('input', function() {
        for (const c of field.value)
            post({key: c});
        field.value = '';
    });
    field.addEventListener('keydown', function(e) {
        if (e.key == 'Enter' || e.key == 'Backspace' || e.key == 'Escape') {
            post({key: e.key});
            e.preventDefault();
        }
    });

    // Saves the picture as a PNG file the worker made (the picture at 4:3, as the window's screenshot).
    function download(blob) {
        const a = document.createElement('a'), t = new Date(), two = n => String(n).padStart(2, '0');
        a.href = URL.createObjectURL(blob);
        a.download = `blx-${t.getFullYear()}-${two(t.getMonth() + 1)}-${two(t.getDate())}-` +
                     `${two(t.getHours())}${two(t.getMinutes())}${two(t.getSeconds())}.png`;
        a.click();
        setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    }

    // Full screen, where the browser has it for pages; elsewhere (an iPhone) the picture fills the
    // window, with one button to come back, and the page says how to get the whole screen.
    const root = document.documentElement;
    const requestFull = root.requestFullscreen || root.webkitRequestFullscreen;
    const fullElement = () => document.fullscreenElement || document.webkitFullscreenElement;
    function leaveFilled() {
        document.body.classList.remove('filled');
        resized();
    }
    document.getElementById('leave').addEventListener('click', leaveFilled);

    // The controls: each button with data-action NAME runs actions.NAME.
    const actions = {
        pause: () => setPaused(!paused),
        mute: function() {
            muted = !muted;
            setVolume();
        },
        keyboard: function() {
            keyboardAsked = keyboard.hidden;
            showWaiting();
        },
        screenshot: () => post({screenshot: true}),
        fullscreen: function() {
            if (fullElement())
                (document.exitFullscreen || document.webkitExitFullscreen).call(document);
            else if (requestFull && (document.fullscreenEnabled || document.webkitFullscreenEnabled))
                Promise.resolve(requestFull.call(root)).catch(function() {});
            else {
                document.body.classList.add('filled');
                resized();
                if (!navigator.standalone && !matchMedia('(display-mode: standalone)').matches)
                    showStatus('For the whole screen, add BLX to the home screen.');
            }
        },
        resetScores,
    };
    program.blxActions = actions;
    for (const name in controls)
        controls[name].addEventListener('click', function(e) {
            actions[name]();
            if (name != 'keyboard' || keyboard.hidden)
                canvas.focus();
            e.preventDefault();
        });

    canvas.addEventListener('pointerdown', function() { canvas.focus(); });
    window.addEventListener('load', function() { canvas.focus(); });
    canvas.focus();
    return program;
})();
