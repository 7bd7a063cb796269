#!/usr/bin/env bash
# `cmake --install` into a temporary prefix, then the installed programs as a user meets them:
# their versions, every file where the desktop and the program look for it, a first start with
# an empty home that stops at the first-start dialog, and a start with a database (made by the
# installed tool in the user's data folder) that gets past the mirror copy to the login.
set -euo pipefail
build_dir=$1
version=$2
app_id=org.lumestra.Lumestra
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

[ "$("$prefix/bin/lumestra" --version)" = "lumestra $version" ] || fail "lumestra --version"
[ "$("$prefix/bin/lumestra-db" --version)" = "lumestra-db $version" ] || fail "lumestra-db --version"
for file in share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/lumestra/help/readme.htm; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    file "$icon" | grep -q "PNG image data, $size x $size" || fail "no ${size}px icon"
done
[ -n "$(find "$prefix/lib"* -path '*/lumestra/libSkinLoad.so')" ] || fail "the skin plugin is not installed"
[ -z "$(find "$prefix/bin" -name '*.so')" ] || fail "a library is installed among the programs"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate: $(appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml")"
desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"

# A user with an empty home and a private runtime folder (the single-copy lock lives there).
home="$work/home"
mkdir -p "$home"
mkdir -m 700 "$work/runtime"
data="$home/.local/share/lumestra"
start() {
    env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
        "$prefix/bin/lumestra" >"$work/out" 2>&1 &
    pid=$!
}
# Waits up to 20 seconds for a path to appear while the program runs.
wait_for() {
    for _ in $(seq 200); do
        [ -e "$1" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended before $1 appeared: $(cat "$work/out")"
        sleep 0.1
    done
    fail "$1 did not appear"
}
stop() {
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "the program did not wait for the user: $(cat "$work/out")"
    kill -TERM "$pid"
    wait "$pid" || true
    pid=
}

# First start: the data folder is made in the user's data folder, and the program waits in the
# first-start dialog without making a database.
start
wait_for "$data"
stop
[ ! -e "$data/dbo/mydbo.mdb" ] || fail "a database was made without the user"

# The installed tool finds the same data folder; the program then opens that database and
# copies its mirror before the start picture and the login.
printf 'secret\n' >"$work/password"
env -i PATH="$PATH" HOME="$home" "$prefix/bin/lumestra-db" create --password-file "$work/password" >/dev/null
[ -f "$data/dbo/mydbo.mdb" ] || fail "lumestra-db did not create $data/dbo/mydbo.mdb"
start
wait_for "$data/mirror/资料同步.gmd"
stop
echo "installed programs start"
