#!/usr/bin/env bash
# The Debian package: made by cpack from the build, its dependencies resolve on this system, it names what is
# loaded at run time, and the command line of its extracted contents works with a temporary HOME.
# usage: check_deb.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) \
    || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/out/*.deb)
[ "$(echo "$deb" | wc -l)" = 1 ] || fail "expected one package: $deb"

depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6sql6-ibase firebird3.0-server-core libfbclient2 libqt6core6 libqt6widgets6 libxlsxwriter; do
    echo "$depends" | grep -q "$p" || fail "Depends lacks $p: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = kestrivan-2tp ] || fail "package name"

# Every dependency resolves (a simulation installs nothing).
apt-get install --simulate "$deb" >"$work/apt.log" 2>&1 || fail "dependencies do not resolve: $(cat "$work/apt.log")"

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/kestrivan-2tp ./usr/bin/kestrivan-2tp-cli ./usr/share/applications/kestrivan-2tp.desktop \
         ./usr/share/mime/packages/kestrivan-2tp.xml ./usr/share/icons/hicolor/scalable/apps/kestrivan-2tp.svg; do
    echo "$files" | grep -qx "$f" || fail "package lacks $f"
done

dpkg-deb -x "$deb" "$work/root"
mkdir -p "$work/home"
run() { env -i HOME="$work/home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }
run "$work/root/usr/bin/kestrivan-2tp-cli" init
[ -f "$work/home/.local/share/kestrivan-2tp/2TP_DATA.FDB" ] || fail "init did not create the databases under HOME"
[ "$(run "$work/root/usr/bin/kestrivan-2tp-cli" orgs)" = "$(printf 'id\tname')" ] || fail "orgs"
echo "package checks passed"
