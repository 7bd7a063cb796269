#!/usr/bin/env bash
# The Debian package as cpack makes it: lintian finds no error in it, it carries the manual pages,
# the copyright file and the changelog, names its home page, and runs nothing at install or
# removal (no ldconfig for the private skin plugin), so a purge leaves nothing behind.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build_dir" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/lumestra_*.deb)

lintian --fail-on error --no-tag-display-limit "$deb" >"$work/lintian" 2>&1 ||
    fail "lintian found errors: $(cat "$work/lintian")"

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/files"
for file in ./usr/share/man/man1/lumestra.1.gz ./usr/share/man/man1/lumestra-db.1.gz \
    ./usr/share/doc/lumestra/copyright ./usr/share/doc/lumestra/changelog.gz; do
    grep -qx "$file" "$work/files" || fail "$file is not in the package"
done
for page in lumestra lumestra-db; do
    dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/man/man1/$page.1.gz" | gunzip |
        LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - >/dev/null 2>"$work/man" || fail "man $page"
    [ ! -s "$work/man" ] || fail "the manual page of $page has faults: $(cat "$work/man")"
done

dpkg-deb -f "$deb" Homepage | grep -q '^https://' || fail "no Homepage"
mkdir "$work/control"
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm triggers shlibs; do
    [ ! -e "$work/control/$script" ] || fail "the package has a $script: $(cat "$work/control/$script")"
done
echo "lintian accepts $(basename "$deb")"
