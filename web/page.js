// The page around the game: its arguments, the high scores kept in the browser (IndexedDB), the
// status line with a run-time failure or the end of the program, fullscreen, and focus.
(function() {
    const canvas = document.getElementById('canvas');
    const statusLine = document.getElementById('status');
    const end = document.getElementById('end');
    const saveFolder = '/save'; // IndexedDB
    const dataFolder = '/data'; // the data set the page carries
    let failure = '';

    Module['arguments'] = ['--data', dataFolder, '--save', saveFolder];
    // ?hold=N: the step mode of the page's tests. The PC stops at retrace N (see WebHost) and starts
    // at noon, as a headless run does, so the pictures can be compared with one.
    const query = new URLSearchParams(location.search);
    if (query.has('hold')) {
        Module['blxHold'] = Number(query.get('hold'));
        Module['arguments'].push('--time', '12:00:00');
    }
    Module['print'] = function(text) { end.textContent += text + '\n'; };
    Module['printErr'] = function(text) {
        console.error(text);
        if (!failure) {
            failure = text;
            statusLine.textContent = text;
            statusLine.className = 'failed';
        }
    };
    Module['onAbort'] = function(what) { Module['printErr'](String(what)); };
    Module['onPicture'] = function() {
        if (!Module['blxFirstPicture']) {
            Module['blxFirstPicture'] = performance.now();
            statusLine.textContent = '';
        }
    };
    Module['onExit'] = function(code) {
        Module['blxExitCode'] = code;
        if (end.textContent)
            end.style.display = 'block';
        if (!failure)
            statusLine.textContent = '';
        statusLine.textContent += (statusLine.textContent ? '\n' : '') + 'Reload the page to start again.';
    };

    // The save folder (what the game writes: the high scores) lives in IndexedDB: read in before the
    // game starts, and stored again each time the game has written a file there. Every write ends
    // with a new file renamed over the old one; the store waits for that, never for a file that may be
    // gone again when it is read.
    let storing = false, again = false;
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
                Module['blxStored'] = (Module['blxStored'] || 0) + 1;
            if (again) {
                again = false;
                store();
            }
        });
    }
    const saved = path => path && path.startsWith(saveFolder + '/');
    // Read in as soon as the runtime's file system exists (once this script has run), while the wasm
    // file is still being compiled, rather than after it, as a preRun would.
    queueMicrotask(function() {
        FS.mkdir(saveFolder);
        FS.mount(IDBFS, {}, saveFolder);
        addRunDependency('saved files');
        FS.syncfs(true, function(error) {
            if (error)
                Module['printErr']('cannot read the high scores kept in this browser: ' + error);
            removeRunDependency('saved files');
        });
        const rename = FS.rename;
        FS.rename = function(from, to) {
            rename.call(FS, from, to);
            if (saved(to))
                store();
        };
    });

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
})();
