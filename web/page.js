// The page around the game: its arguments, the high scores kept in the browser (IndexedDB), the
// status line with a run-time failure or the end of the program, fullscreen, and focus.
(function() {
    const canvas = document.getElementById('canvas');
    const statusLine = document.getElementById('status');
    const end = document.getElementById('end');
    const saveFolder = '/save'; // IndexedDB
    const dataFolder = '/data'; // the data set the page carries
    let failure = '';

    Module['arguments'] = ['--data', dataFolder];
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
            statusLine.textContent = 'BLX has ended.';
        statusLine.textContent += ' Reload the page to start again.';
    };

    // What the game writes (the high scores) is kept in IndexedDB: at start-up the files saved there
    // are laid over the data set, and each file the game writes (a new file, then renamed over the
    // old one) is copied there and stored.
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
    const inData = path => path && path.startsWith(dataFolder + '/');
    const saved = path => saveFolder + path.substring(dataFolder.length);
    Module['preRun'] = Module['preRun'] || [];
    Module['preRun'].push(function() {
        FS.mkdir(saveFolder);
        FS.mount(IDBFS, {}, saveFolder);
        addRunDependency('saved files');
        FS.syncfs(true, function(error) {
            if (error)
                Module['printErr']('cannot read the high scores kept in this browser: ' + error);
            removeRunDependency('saved files');
        });
        const close = FS.close, rename = FS.rename;
        FS.close = function(stream) {
            const path = stream.path, writing = (stream.flags & 3) != 0; // O_WRONLY or O_RDWR
            close.call(FS, stream);
            if (writing && inData(path) && !starting)
                FS.writeFile(saved(path), FS.readFile(path));
        };
        FS.rename = function(from, to) {
            rename.call(FS, from, to);
            if (inData(to) && !starting) {
                FS.writeFile(saved(to), FS.readFile(to));
                if (inData(from) && FS.analyzePath(saved(from)).exists)
                    FS.unlink(saved(from));
                store();
            }
        };
    });
    // Once the data set and the saved files are both in, just before the game starts.
    let starting = true;
    Module['onRuntimeInitialized'] = function() {
        for (const name of FS.readdir(saveFolder)) {
            const from = saveFolder + '/' + name;
            if (FS.isFile(FS.stat(from).mode))
                FS.writeFile(dataFolder + '/' + name, FS.readFile(from));
        }
        starting = false;
    };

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
