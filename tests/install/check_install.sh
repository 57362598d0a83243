#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs it from there with a temporary HOME: the program and the
# command line work without the build tree, user data appears under HOME only, nothing is written under the
# prefix or the build tree, and only what users run is installed.
# usage: check_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
home=$work/home
mkdir -p "$home"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
touch "$work/installed"
sleep 1

for f in bin/kestrivan-2tp bin/kestrivan-2tp-cli \
         "share/kestrivan-2tp/Руководство по Kestrivan-2ТП (отходы).pdf" \
         share/applications/kestrivan-2tp.desktop share/icons/hicolor/scalable/apps/kestrivan-2tp.svg \
         share/mime/packages/kestrivan-2tp.xml share/doc/kestrivan-2tp/COMMANDS.md; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done
# Tests, benchmarks and build tools stay in the build tree.
extra=$(cd "$prefix" && find . -type f \( -name 'tst_*' -o -name 'bench_*' -o -name '*mkdb*' -o -name '*mkmanual*' \
        -o -name '*.a' -o -name '*.h' -o -name '*.FDB' \))
[ -z "$extra" ] || fail "installed but not for users: $extra"
bins=$(ls "$prefix/bin")
[ "$bins" = "$(printf 'kestrivan-2tp\nkestrivan-2tp-cli')" ] || fail "bin holds: $bins"
grep -q '^MimeType=application/x-kestrivan-kvn;$' "$prefix/share/applications/kestrivan-2tp.desktop" || fail "desktop entry lacks the MIME type"
grep -q '^Exec=kestrivan-2tp %f$' "$prefix/share/applications/kestrivan-2tp.desktop" || fail "desktop entry does not pass the file"
grep -q 'glob pattern="\*.kvn"' "$prefix/share/mime/packages/kestrivan-2tp.xml" || fail "MIME type lacks *.kvn"

# A clean environment: only what a user's session would have.
run() { env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }
cli=$prefix/bin/kestrivan-2tp-cli
data=$home/.local/share/kestrivan-2tp

out=$(run "$cli" orgs 2>&1) && fail "orgs before init succeeded: $out"
run "$cli" init
[ -f "$data/2TP_DATA.FDB" ] && [ -f "$data/2TP_SERVICE.FDB" ] || fail "init did not create the databases in $data"
[ "$(run "$cli" org-add 'ООО Проверка')" = 1 ] || fail "org-add"
[ "$(run "$cli" orgs)" = "$(printf 'id\tname\n1\tООО Проверка')" ] || fail "orgs lists: $(run "$cli" orgs)"
run "$cli" --help | grep -q '^  init ' || fail "--help"

# XDG_DATA_HOME, the variable and --dir each choose another folder.
mkdir -p "$work/xdg" "$work/chosen" "$work/option"
env -i HOME="$home" XDG_DATA_HOME="$work/xdg" PATH=/usr/bin:/bin "$cli" init
[ -f "$work/xdg/kestrivan-2tp/2TP_DATA.FDB" ] || fail "XDG_DATA_HOME ignored"
env -i HOME="$home" KESTRIVAN_2TP_DIR="$work/chosen" PATH=/usr/bin:/bin "$cli" init
[ -f "$work/chosen/2TP_DATA.FDB" ] || fail "KESTRIVAN_2TP_DIR ignored"
run "$cli" --dir "$work/option" init
[ -f "$work/option/2TP_DATA.FDB" ] || fail "--dir ignored"
[ "$(run "$cli" --dir "$work/option" orgs)" = "$(printf 'id\tname')" ] || fail "--dir does not override the home folder"

# A portable copy: the executable's folder holding the working database is the program folder.
mkdir -p "$work/portable"
cp "$cli" "$work/portable/"
cp "$work/option/2TP_DATA.FDB" "$work/option/2TP_SERVICE.FDB" "$work/portable/"
[ "$(run "$work/portable/kestrivan-2tp-cli" org-add Переносная)" = 1 ] || fail "portable copy did not use its own folder"
[ "$(run "$cli" orgs | wc -l)" = 2 ] || fail "portable copy wrote into the home folder"

# The program's first start creates the databases in its data folder from what it ships.
home2=$work/home2
mkdir -p "$home2"
env -i HOME="$home2" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen "$prefix/bin/kestrivan-2tp" >"$work/gui.log" 2>&1 &
gui=$!
for _ in $(seq 1 120); do
    [ -f "$home2/.local/share/kestrivan-2tp/2TP_SERVICE.FDB" ] && break
    kill -0 "$gui" 2>/dev/null || break
    sleep 0.5
done
sleep 1
# The engine keeps SIGTERM for itself.
kill -KILL "$gui" 2>/dev/null || true
wait "$gui" 2>/dev/null || true
[ -f "$home2/.local/share/kestrivan-2tp/2TP_DATA.FDB" ] && [ -f "$home2/.local/share/kestrivan-2tp/2TP_SERVICE.FDB" ] \
    || fail "the program's first start did not create the databases: $(cat "$work/gui.log")"
# A --dir that does not exist: refused (on stderr and in a box that waits for a click), nothing created.
env -i HOME="$home2" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen "$prefix/bin/kestrivan-2tp" --dir "$work/missing" \
    >/dev/null 2>"$work/refusal.log" &
gui=$!
for _ in $(seq 1 60); do
    grep -q 'Папка программы не найдена' "$work/refusal.log" && break
    kill -0 "$gui" 2>/dev/null || break
    sleep 0.5
done
kill -KILL "$gui" 2>/dev/null || true
wait "$gui" 2>/dev/null || true
grep -q "Папка программы не найдена: $work/missing" "$work/refusal.log" || fail "no refusal of the missing --dir: $(cat "$work/refusal.log")"
[ ! -e "$work/missing" ] || fail "the program created the missing --dir"

# Nothing was written under the prefix or into the build tree.
written=$(find "$prefix" -newer "$work/installed")
[ -z "$written" ] || fail "written under the prefix: $written"
in_build=$(find "$build" -newer "$work/installed" \( -name '*.FDB' -o -name 'settings.ini' -o -name 'firebird-lock' \
           -o -name 'Log.txt' -o -name 'ImportLog.txt' \) -print)
[ -z "$in_build" ] || fail "written into the build tree: $in_build"
echo "install checks passed"
