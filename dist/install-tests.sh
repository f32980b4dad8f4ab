#!/usr/bin/env bash
# Tests of the installed game: install-tests.sh CASE BUILD-DIR, CASE one of installed, moved,
# unwritable, full, validate, package, games (a build of its own in Debian's games layout), messagebox. Each installs the build into a fresh temporary DESTDIR and runs the
# installed blxmain headless from an unrelated folder, with HOME and the XDG folders in the temporary
# folder. Exit 0 passed, 1 failed, 77 skipped (a tool is missing).
set -euo pipefail
case_name=$1
build=$(cd "$2" && pwd)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/blx-install.XXXXXX")
servers=() # processes a case started, ended with it
cleanup() {
    local pid
    for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
    chmod -R u+w "$tmp" 2>/dev/null || true
    [ -n "${KEEP:-}" ] || rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
skip() {
    echo "SKIP: $*" >&2
    exit 77
}

export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/xdg-data XDG_CONFIG_HOME=$tmp/home/xdg-config
export XDG_CACHE_HOME=$tmp/home/xdg-cache XDG_STATE_HOME=$tmp/home/xdg-state
mkdir -p "$HOME" "$tmp/elsewhere"
unset DISPLAY WAYLAND_DISPLAY

root=$tmp/root
install_tree() {
    DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
    bin=$(dirname "$(cd "$root/usr" && find . -path '*/blxmain' -type f)")
    bin=${bin#./} # bin, or games in Debian's games layout
}
# A list of every installed file with its checksum, and of the folders and links.
tree_sums() {
    (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum && find . ! -type f | sort)
}

# A table whose tenth score is below 0, so a game that scored nothing enters it.
low_table() {
    local i
    for i in 1 2 3 4 5 6 7 8 9; do
        printf ' %d \r\nP%d\r\n %d \r\n' "$i" "$i" $((100 * (11 - i)))
    done
    printf ' 10 \r\nLOW\r\n-1 \r\n'
}

# Runs an installed program headless from the unrelated folder: run PROGRAM SCRIPT-TEXT [OPTIONS].
# Sets $code; standard output and errors land in $tmp/out.txt and $tmp/err.txt.
run() {
    local program=$1 script=$2
    shift 2
    printf '%b' "$script" >"$tmp/session.script"
    code=0
    (cd "$tmp/elsewhere" && "$program" --script "$tmp/session.script" "$@" >"$tmp/out.txt" 2>"$tmp/err.txt") || code=$?
}

# From the probe screen to the title, then three lives given up, the game-over picture, a name typed
# into the table, the table, and the title again, where Esc ends the run.
click() { printf 'mouse %d %d 1\\nwait 2\\nbuttons 0\\n' "$1" "$2"; }
into_title='wait 5\nkey Space\nwait 150\n'
a_game="$into_title$(click 150 140)wait 250\nkey X\nwait 100\nkey X\nwait 100\nkey X\nwait 200\nkey Space\nwait 150\ntype walker\\\\n\nwait 20\nkey Space\nwait 200\n"
high_score_game="${a_game}key Esc\nwait 20\n"
# The title's high-score button: the table as it stands.
table_button="$(click 150 175)wait 150\nstate $tmp/shown.json\n"
show_table="$into_title$table_button"

names_in() { grep '"HighScoreName"' "$1" || true; }

# The Debian package of a build: package_checks BUILD-DIR BIN SECTION, BIN the programs' folder
# under usr/. Its dependencies and layout, the unpacked game reaching the title, and lintian with no
# error, warning or hardening tag.
package_checks() {
    local from=$1 bin=$2 section=$3
    command -v cpack >/dev/null || skip "cpack is not installed"
    command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null || skip "dpkg-dev is not installed"
    (cd "$tmp" && cpack -G DEB -B "$tmp/package" --config "$from/CPackConfig.cmake" >"$tmp/cpack.txt" 2>&1) ||
        fail "cpack: $(cat "$tmp/cpack.txt")"
    local deb
    deb=$(ls "$tmp"/package/*.deb)
    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libsdl2 libpng libc6 libstdc++6; do
        grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
    done
    [ "$(dpkg-deb -f "$deb" Section)" = "$section" ] || fail "Section $(dpkg-deb -f "$deb" Section), not $section"
    dpkg-deb -x "$deb" "$tmp/unpacked"
    [ -x "$tmp/unpacked/usr/$bin/blxmain" ] && [ -x "$tmp/unpacked/usr/libexec/blx/aaplay" ] || fail "layout"
    [ -f "$tmp/unpacked/usr/share/blx/title.hok" ] || fail "no data set in the package"
    run "$tmp/unpacked/usr/$bin/blxmain" "${into_title}state $tmp/title.json\n"
    [ "$code" -eq 3 ] || fail "the unpacked program ended with $code: $(cat "$tmp/err.txt")"
    grep -q '"PaletteFileName": "title.hok"' "$tmp/title.json" || fail "the unpacked program did not reach the title"
    if command -v lintian >/dev/null; then
        lintian --fail-on error,warning --display-info "$deb" >"$tmp/lintian.txt" 2>&1 ||
            fail "lintian: $(cat "$tmp/lintian.txt")"
        [ -n "${BLX_UNHARDENED:-}" ] || ! grep -q 'hardening-' "$tmp/lintian.txt" || fail "lintian: $(grep 'hardening-' "$tmp/lintian.txt")"
        cat "$tmp/lintian.txt"
    else
        echo "lintian is not installed: not run"
    fi
}

case $case_name in
installed)
    install_tree
    chmod -R a-w "$root"
    tree_sums "$root" >"$tmp/before.txt"
    save=$tmp/save
    mkdir -p "$save"
    low_table >"$save/hiscrs.pnt"
    run "$root/usr/$bin/blxmain" "$high_score_game" --save "$save"
    [ "$code" -eq 0 ] || fail "the game ended with $code: $(cat "$tmp/err.txt")"
    [ ! -s "$tmp/err.txt" ] || fail "errors: $(cat "$tmp/err.txt")"
    grep -q $'^WALKER\r$' "$save/hiscrs.pnt" || fail "the save folder's table has no WALKER: $(cat -A "$save/hiscrs.pnt")"
    tree_sums "$root" | cmp -s - "$tmp/before.txt" || fail "the installed tree changed"
    [ -z "$(ls -A "$HOME")" ] || fail "the run wrote into HOME: $(find "$HOME")"
    [ -z "$(ls -A "$tmp/elsewhere")" ] || fail "the run wrote into the current folder: $(ls -A "$tmp/elsewhere")"
    run "$root/usr/$bin/blxmain" "$show_table" --save "$save"
    [ "$code" -eq 3 ] || fail "the second run ended with $code: $(cat "$tmp/err.txt")"
    names_in "$tmp/shown.json" | grep -q '"WALKER"' || fail "the high-score screen shows no WALKER: $(names_in "$tmp/shown.json")"
    ;;
moved)
    install_tree
    mkdir -p "$tmp/other/opt"
    mv "$root/usr" "$tmp/other/opt/blx"
    chmod -R a-w "$tmp/other"
    run "$tmp/other/opt/blx/$bin/blxmain" "${into_title}state $tmp/title.json\n"
    [ "$code" -eq 3 ] || fail "the moved program ended with $code: $(cat "$tmp/err.txt")"
    grep -q '"PaletteFileName": "title.hok"' "$tmp/title.json" || fail "the moved program did not reach the title"
    run "$tmp/other/opt/blx/$bin/blxalt" "wait 200\nstate $tmp/alt.json\n"
    [ "$code" -eq 3 ] || fail "the moved blxalt ended with $code: $(cat "$tmp/err.txt")"
    # Without its data set the program names every place it looked, on one line.
    mkdir -p "$tmp/bare/bin"
    cp "$tmp/other/opt/blx/$bin/blxmain" "$tmp/bare/bin/"
    run "$tmp/bare/bin/blxmain" "wait 1\n"
    [ "$code" -eq 1 ] || fail "no data set: exit $code"
    expected="blxmain: no data set in $tmp/elsewhere, $tmp/bare/bin/data or $tmp/bare/share/blx (name one with --data DIR)"
    [ "$(cat "$tmp/err.txt")" = "$expected" ] || fail "no data set: '$(cat "$tmp/err.txt")'"
    # A wrong --data folder is refused before anything is made in it.
    mkdir -p "$tmp/wrong"
    chmod -R u+w "$tmp/elsewhere"
    run "$tmp/other/opt/blx/$bin/blxmain" "wait 1\n" --data "$tmp/wrong"
    [ "$code" -eq 1 ] || fail "a wrong --data: exit $code"
    grep -q "^blxmain: $tmp/wrong does not hold the data set: no title.hok, pal.hok, " "$tmp/err.txt" ||
        fail "a wrong --data: '$(cat "$tmp/err.txt")'"
    [ -z "$(ls -A "$tmp/wrong")" ] || fail "a wrong --data folder got $(ls -A "$tmp/wrong")"
    ;;
unwritable)
    install_tree
    # a read-only level set beside the installed one, whose table takes a score of 0
    cp -r "$root/usr/share/blx" "$tmp/lowset"
    low_table >"$tmp/lowset/hiscrs.pnt"
    chmod -R a-w "$root" "$tmp/lowset"
    (tree_sums "$root" && tree_sums "$tmp/lowset") >"$tmp/before.txt"
    : >"$tmp/a-file"
    save=$tmp/a-file/saves # its parent is a regular file: no one can make it, not even root
    run "$root/usr/$bin/blxmain" "$a_game$table_button" --data "$tmp/lowset" --save "$save"
    [ "$code" -eq 3 ] || fail "the game ended with $code: $(cat "$tmp/err.txt")"
    [ "$(wc -l <"$tmp/err.txt")" -eq 1 ] || fail "not one warning line: $(cat "$tmp/err.txt")"
    grep -q "^blxmain: cannot write the save folder $save (" "$tmp/err.txt" || fail "warning: $(cat "$tmp/err.txt")"
    names_in "$tmp/shown.json" | grep -q '"WALKER"' || fail "the score did not last for the run: $(names_in "$tmp/shown.json")"
    (tree_sums "$root" && tree_sums "$tmp/lowset") | cmp -s - "$tmp/before.txt" || fail "the data sets changed"
    [ -f "$tmp/a-file" ] && [ ! -s "$tmp/a-file" ] || fail "the file in place of the save folder's parent changed"
    [ -z "$(ls -A "$HOME")" ] || fail "the run wrote into HOME: $(find "$HOME")"
    ;;
full)
    install_tree
    chmod -R a-w "$root"
    save=$tmp/save
    mkdir -p "$save"
    low_table >"$save/hiscrs.pnt"
    cp "$save/hiscrs.pnt" "$tmp/old-table"
    printf '%b' "$high_score_game" >"$tmp/session.script"
    # No file may grow (as on a full disk); errors go through a pipe, which the limit leaves alone.
    if (cd "$tmp/elsewhere" && trap '' XFSZ && ulimit -f 0 &&
        exec "$root/usr/$bin/blxmain" --script "$tmp/session.script" --save "$save" 2>&1 >/dev/null) |
        cat >"$tmp/err.txt"; then
        code=0
    else
        code=${PIPESTATUS[0]}
    fi
    [ "$code" -eq 1 ] || fail "a full disk: exit $code: $(cat "$tmp/err.txt")"
    [ "$(wc -l <"$tmp/err.txt")" -eq 1 ] || fail "not one line: $(cat "$tmp/err.txt")"
    grep -qF "$save/hiscrs.pnt" "$tmp/err.txt" || fail "the line does not name the save folder's file: $(cat "$tmp/err.txt")"
    cmp -s "$save/hiscrs.pnt" "$tmp/old-table" || fail "the old table changed"
    [ "$(ls -A "$save")" = "hiscrs.pnt" ] || fail "left in the save folder: $(ls -A "$save")"
    ;;
validate)
    command -v desktop-file-validate >/dev/null || skip "desktop-file-validate is not installed"
    command -v appstreamcli >/dev/null || skip "appstreamcli is not installed"
    install_tree
    share=$root/usr/share
    desktop-file-validate "$share"/applications/*.desktop || fail "desktop-file-validate"
    appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml || fail "appstreamcli validate"
    id=$(basename "$share"/applications/*.desktop .desktop)
    grep -q "^StartupWMClass=$id\$" "$share/applications/$id.desktop" || fail "StartupWMClass is not $id"
    grep -q "^Icon=$id\$" "$share/applications/$id.desktop" || fail "the desktop file's icon is not $id"
    exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$share/applications/$id.desktop")
    [ -x "$root/usr/$bin/$exec_program" ] || fail "the desktop file starts $exec_program, which is not installed"
    for size in 16 22 24 32 48 64 128 256; do
        icon=$share/icons/hicolor/${size}x$size/apps/$id.png
        [ -f "$icon" ] || fail "no $icon"
        file "$icon" | grep -q "$size x $size, 8-bit/color RGBA" || fail "$icon: $(file -b "$icon")"
    done
    [ -f "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
    for page in man6/blxmain.6 man6/blxalt.6 man6/blxedit.6 man1/blxview.1 man1/blxtool.1; do
        program=$(basename "$page" | cut -d. -f1)
        [ -f "$share/man/$page.gz" ] || fail "no man page $page"
        zcat "$share/man/$page.gz" | sed 's/\\-/-/g' >"$tmp/page.txt"
        # the sections --help does not give: FILES, ENVIRONMENT and KEYS for the game, SEE ALSO for all
        sections="SEE ALSO"
        case $page in man6/blxmain.6 | man6/blxalt.6) sections="FILES|ENVIRONMENT|KEYS|SEE ALSO" ;; esac
        IFS='|' read -ra wanted <<<"$sections"
        for section in "${wanted[@]}"; do
            grep -Eq "^\.SH \"?$section\"?\$" "$tmp/page.txt" || fail "$page lacks the section $section"
        done
        # every option of --help is in the man page
        for option in $("$root/usr/$bin/$program" --help | grep -o -- '--[a-z]*' | sort -u); do
            grep -q -- "$option" "$tmp/page.txt" || fail "$page lacks $option"
        done
    done
    [ -f "$share/doc/blx/copyright" ] && grep -q "MIT License" "$share/doc/blx/copyright" || fail "no licence"
    grep -q "<project_license>MIT</project_license>" "$share"/metainfo/*.xml || fail "metainfo licence"
    # The screenshot: within the stores' bounds (at least 624 x 351, at most 900 high), at the size the
    # metainfo gives.
    shot=$share/doc/blx/screenshot.png
    [ -f "$shot" ] || fail "no screenshot"
    read -r width height < <(file -b "$shot" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1 \2/p')
    [ "${width:-0}" -ge 624 ] && [ "${height:-0}" -ge 351 ] && [ "$height" -le 900 ] ||
        fail "the screenshot is $(file -b "$shot")"
    grep -q "width=\"$width\" height=\"$height\"" "$share"/metainfo/*.xml || fail "the metainfo's screenshot size"
    if command -v appstream-util >/dev/null; then
        appstream-util validate --nonet "$share"/metainfo/*.metainfo.xml || fail "appstream-util validate"
        # The stores' check of the picture itself: the screenshot served from this machine.
        if command -v python3 >/dev/null; then
            python3 -c 'import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print(server.server_address[1], flush=True)
server.serve_forever()' "$share/doc/blx" >"$tmp/port" 2>/dev/null &
            server=$!
            for _ in $(seq 50); do [ -s "$tmp/port" ] && break; sleep 0.1; done
            sed "s|<image type=\"source\"\([^>]*\)>[^<]*/screenshot.png<|<image type=\"source\"\1>http://127.0.0.1:$(cat "$tmp/port")/screenshot.png<|" \
                "$share"/metainfo/*.metainfo.xml >"$tmp/served.metainfo.xml"
            served=0
            appstream-util validate "$tmp/served.metainfo.xml" >"$tmp/appstream.txt" 2>&1 || served=$?
            kill "$server"
            [ "$served" -eq 0 ] || fail "appstream-util validate, the screenshot served: $(cat "$tmp/appstream.txt")"
            grep -q "127.0.0.1" "$tmp/served.metainfo.xml" || fail "the served metainfo does not name this machine"
        fi
    fi
    ;;
package)
    if grep -q '^BLX_DEBIAN_GAMES:BOOL=ON$' "$build/CMakeCache.txt"; then
        package_checks "$build" games games
    else
        package_checks "$build" bin misc
    fi
    ;;
messagebox)
    # A fatal stop without a terminal (as from the desktop file) shows its line in a message box on the
    # display too; from a terminal it only goes to standard error.
    for tool in Xvfb xdotool xwininfo script; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
    install_tree
    mkdir -p "$tmp/wrong"
    Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$tmp/display" >/dev/null 2>&1 &
    servers+=($!)
    for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$tmp/display") SDL_AUDIODRIVER=dummy
    boxes() { xwininfo -root -tree | grep -o '0x[0-9a-f]* "blxmain"' | cut -d' ' -f1 || true; }
    expected="blxmain: $tmp/wrong does not hold the data set: no "
    (cd "$tmp/elsewhere" && exec "$root/usr/$bin/blxmain" --data "$tmp/wrong" </dev/null >"$tmp/out.txt" 2>"$tmp/err.txt") &
    game=$!
    servers+=("$game")
    box=
    for _ in $(seq 100); do
        box=$(boxes)
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "no message box: $(cat "$tmp/err.txt")"
    kill -0 "$game" || fail "the program did not wait for the box to close"
    xdotool key --window "$box" Return
    code=0
    wait "$game" || code=$?
    [ "$code" -eq 1 ] || fail "after the box: exit $code"
    [ "$(wc -l <"$tmp/err.txt")" -eq 1 ] && grep -q "^$expected" "$tmp/err.txt" || fail "standard error: $(cat "$tmp/err.txt")"
    # From a terminal: the line on standard error, no box, at once.
    code=0
    (cd "$tmp/elsewhere" && script -qec "'$root/usr/$bin/blxmain' --data '$tmp/wrong'" /dev/null >"$tmp/out.txt" 2>&1) || code=$?
    [ "$code" -eq 1 ] || fail "from a terminal: exit $code"
    grep -q "^$expected" "$tmp/out.txt" || fail "from a terminal: $(cat "$tmp/out.txt")"
    [ -z "$(boxes)" ] || fail "a box from a terminal"
    ;;
games)
    # The same source built again with Debian's games layout, only what the package holds.
    command -v cpack >/dev/null || skip "cpack is not installed"
    [ -z "${BLX_UNHARDENED:-}" ] || skip "a sanitizer build: the plain build checks the games layout"
    games=$tmp/games-build
    source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
    compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:FILEPATH=//p' "$build/CMakeCache.txt")
    werror=$(sed -n 's/^BLX_WERROR:BOOL=//p' "$build/CMakeCache.txt")
    cmake -S "$source" -B "$games" -DCMAKE_CXX_COMPILER="$compiler" -DBLX_WERROR="${werror:-OFF}" \
        -DBLX_DEBIAN_GAMES=ON -DBLX_TESTS=OFF >"$tmp/configure.txt" 2>&1 || fail "configure: $(cat "$tmp/configure.txt")"
    cmake --build "$games" -j "${BLX_TEST_JOBS:-4}" >"$tmp/build.txt" 2>&1 || fail "build: $(tail -n 30 "$tmp/build.txt")"
    build=$games
    install_tree
    [ "$bin" = games ] || fail "the programs are installed in usr/$bin, not usr/games"
    [ ! -e "$root/usr/bin" ] || fail "usr/bin holds $(ls "$root/usr/bin")"
    run "$root/usr/games/blxmain" "${into_title}state $tmp/title.json\n"
    [ "$code" -eq 3 ] || fail "the games layout's program ended with $code: $(cat "$tmp/err.txt")"
    grep -q '"PaletteFileName": "title.hok"' "$tmp/title.json" || fail "the games layout's program did not reach the title"
    package_checks "$games" games games
    ;;
*)
    echo "usage: install-tests.sh installed|moved|unwritable|full|validate|package|games|messagebox BUILD-DIR" >&2
    exit 2
    ;;
esac
echo "passed: $case_name"
