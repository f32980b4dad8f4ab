// The page around the game. The program runs in a Web Worker, so that the page's own thread stays
// free: the page hands it the canvas, posts it the frame's size and the pointer, touches and keys,
// plays the tones it posts through WebAudio, and shows the status line with a run-time failure or the
// end of the program; fullscreen and focus are the page's own. `Module` is the program as the page
// sees it, and as the page's tests drive it.
var Module = (function() {
    const canvas = document.getElementById('canvas');
    const frame = canvas.parentElement;
    const statusLine = document.getElementById('status');
    const end = document.getElementById('end');
    const program = {canvas};
    let failure = '';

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
    // The program's script: the page's own (blx.html, opened from disk, carries it) or index.js.
    const inline = document.getElementById('program');
    const worker = new Worker(inline ? URL.createObjectURL(new Blob([inline.textContent], {type: 'text/javascript'}))
                                     : 'index.js');
    const post = (message, transfer) => worker.postMessage(message, transfer || []);
    worker.onerror = function(e) { printErr(e.message || 'BLX cannot start in this browser'); };

    // The frame's size in device pixels (what the picture is drawn for) and in CSS pixels (what the
    // pointer is mapped through), measured again only when the frame or the window changes size.
    function frameSize() {
        const ratio = window.devicePixelRatio || 1, box = frame.getBoundingClientRect();
        return [Math.max(1, Math.round(frame.clientWidth * ratio)), Math.max(1, Math.round(frame.clientHeight * ratio)),
                box.width, box.height, ratio];
    }
    const resized = function() { post({frame: frameSize()}); };
    window.addEventListener('resize', resized);
    if (window.ResizeObserver)
        new ResizeObserver(resized).observe(frame);

    // ?hold=N: the step mode of the page's tests (see worker.js); Module.blxHold moves it on.
    const query = new URLSearchParams(location.search);
    let hold = query.has('hold') ? Number(query.get('hold')) : undefined;
    Object.defineProperty(program, 'blxHold', {
        get: () => hold,
        set: function(value) {
            hold = value;
            post({hold: value});
        },
    });
    const offscreen = canvas.transferControlToOffscreen();
    post({start: {canvas: offscreen, frame: frameSize(), hold}}, [offscreen]);

    // The tests' look into the program: its files and the canvas's pixels, answered by the worker.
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

    // The speaker through WebAudio: one square-wave oscillator that runs all the time (so the phase
    // carries over from tone to tone) behind a gain that rises and falls over the same few milliseconds
    // as the window's sound, and stays up between tones that follow each other without a gap. Silent
    // until the page has had a click or a key (the browser's rule); a backlog of more than a quarter
    // second is dropped.
    let audio = null;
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
            a.osc.connect(a.gain).connect(a.ctx.destination);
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
        if (audio && audio.ctx.state == 'suspended')
            audio.ctx.resume();
    }

    worker.onmessage = function(e) {
        const m = e.data;
        if (m.print !== undefined)
            end.textContent += m.print + '\n';
        if (m.printErr !== undefined)
            printErr(m.printErr);
        if (m.picture && !program.blxFirstPicture) {
            program.blxFirstPicture = performance.now();
            statusLine.textContent = '';
        }
        if (m.place) {
            const [left, top, width, height] = m.place.split(',');
            Object.assign(canvas.style, {left: left + 'px', top: top + 'px', width: width + 'px', height: height + 'px'});
        }
        if (m.tone)
            tone(...m.tone);
        if (m.frame !== undefined)
            program.blxFrame = m.frame;
        if (m.intro)
            program.blxIntro = m.intro;
        if (m.stored)
            program.blxStored = m.stored;
        if (m.reply) {
            waiting.get(m.reply[0])(m.reply[1]);
            waiting.delete(m.reply[0]);
        }
        if (m.exit !== undefined) {
            program.blxExitCode = m.exit;
            if (end.textContent)
                end.style.display = 'block';
            if (!failure)
                statusLine.textContent = '';
            statusLine.textContent += (statusLine.textContent ? '\n' : '') + 'Reload the page to start again.';
        }
    };

    // The pointer and the touches over the whole frame, as the mouse driver's; the keys the canvas gets
    // that the game has a use for. Positions go in whole CSS pixels from the frame's corner.
    const at = function(e) {
        const box = frame.getBoundingClientRect();
        return [(e.clientX - box.left) | 0, (e.clientY - box.top) | 0];
    };
    frame.addEventListener('mousemove', e => post({pointer: [0, ...at(e), e.button]}), true);
    frame.addEventListener('mousedown', function(e) {
        post({pointer: [1, ...at(e), e.button]});
        resumeAudio();
        e.preventDefault();
    }, true);
    window.addEventListener('mouseup', function(e) {
        post({pointer: [2, ...at(e), e.button]});
        e.preventDefault();
    }, true);
    const touchKinds = {touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 3};
    const onTouch = function(e) {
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
        if (e.type == 'touchstart')
            resumeAudio();
        post({touch: [touchKinds[e.type], performance.now(), points]});
        e.preventDefault();
    };
    for (const type in touchKinds)
        frame.addEventListener(type, onTouch, {capture: true, passive: false});
    const named = ['Enter', 'Escape', 'Backspace', 'Tab', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End',
                   'PageUp', 'PageDown', 'Insert', 'Delete'];
    const gameKey = key => named.includes(key) || /^F([1-9]|10)$/.test(key) || [...key].length == 1;
    canvas.addEventListener('keydown', function(e) {
        resumeAudio();
        if (e.ctrlKey || e.altKey || e.metaKey || !gameKey(e.key))
            return; // the browser's and the page's own keys (Alt+Enter is fullscreen)
        post({key: e.key});
        e.preventDefault();
    }, true);
    // The right button is the game's.
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });

    function toggleFullscreen() {
        if (document.fullscreenElement)
            document.exitFullscreen();
        else if (document.documentElement.requestFullscreen)
            document.documentElement.requestFullscreen().catch(function() {});
        canvas.focus();
    }
    document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
    document.addEventListener('keydown', function(e) {
        if (e.altKey && e.key == 'Enter') {
            e.preventDefault();
            toggleFullscreen();
        }
    }, true);
    canvas.addEventListener('pointerdown', function() { canvas.focus(); });
    window.addEventListener('load', function() { canvas.focus(); });
    canvas.focus();
    return program;
})();
