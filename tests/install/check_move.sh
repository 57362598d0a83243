#!/usr/bin/env bash
# The one-time move of an earlier version's data out of build/bin into the data folder.
# usage: check_move.sh SOURCE_DIR
set -euo pipefail
move=$1/tools/move-old-data.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

old=$work/build/bin
data=$work/home/.local/share/kestrivan-2tp
mkdir -p "$old/Отчеты/7701-770101/2016"
echo accounts >"$old/2TP_DATA.FDB"
echo reference >"$old/2TP_SERVICE.FDB"
echo '[Update]' >"$old/settings.ini"
echo report >"$old/Отчеты/7701-770101/2016/report.xml"
echo program >"$old/kestrivan-2tp"

# First run: everything of the user's moves, with a message; the program files stay.
msg=$(bash "$move" "$old" "$data")
echo "$msg" | grep -q "перенесены из $old в папку данных $data" || fail "no message: $msg"
[ "$(cat "$data/2TP_DATA.FDB")" = accounts ] || fail "working database not moved"
[ -f "$data/2TP_SERVICE.FDB" ] && [ -f "$data/settings.ini" ] || fail "service database or settings not moved"
[ -f "$data/Отчеты/7701-770101/2016/report.xml" ] || fail "reports not moved"
[ ! -e "$old/2TP_DATA.FDB" ] && [ ! -e "$old/Отчеты" ] || fail "left behind in $old"
[ -f "$old/kestrivan-2tp" ] || fail "a build product was moved"

# Once only: databases that turn up in build/bin again never overwrite the data folder's.
echo stale >"$old/2TP_DATA.FDB"
msg=$(bash "$move" "$old" "$data" 2>&1)
[ "$(cat "$data/2TP_DATA.FDB")" = accounts ] || fail "data folder overwritten"
[ "$(cat "$old/2TP_DATA.FDB")" = stale ] || fail "stale database touched"
echo "$msg" | grep -q "уже содержит свои" || fail "no word about the databases left behind: $msg"

# Nothing to move, and a data folder that is build/bin itself: silent, nothing changes.
rm "$old/2TP_DATA.FDB"
[ -z "$(bash "$move" "$old" "$work/elsewhere" 2>&1)" ] && [ ! -e "$work/elsewhere" ] || fail "moved without databases"
echo same >"$old/2TP_DATA.FDB"
[ -z "$(bash "$move" "$old" "$old" 2>&1)" ] && [ "$(cat "$old/2TP_DATA.FDB")" = same ] || fail "moved onto itself"
echo "move checks passed"
