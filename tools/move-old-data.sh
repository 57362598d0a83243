#!/usr/bin/env bash
# Earlier versions kept the user's databases, settings and reports in build/bin, where `rm -rf build` or
# `git clean -xdf` would delete them. Moves them once into the data folder, when that folder has no databases yet.
# usage: move-old-data.sh OLD_FOLDER DATA_FOLDER [OWNER]
set -euo pipefail

old=$1
data=$2
owner=${3:-}

[ -f "$old/2TP_DATA.FDB" ] || exit 0
# The data folder may be the old folder itself (KESTRIVAN_2TP_DIR pointing there): nothing to move.
if [ -d "$data" ] && [ "$(cd "$old" && pwd -P)" = "$(cd "$data" && pwd -P)" ]; then
    exit 0
fi
if [ -e "$data/2TP_DATA.FDB" ] || [ -e "$data/2TP_SERVICE.FDB" ]; then
    echo "В $old остались базы данных прежней версии; папка данных $data уже содержит свои и не изменена." >&2
    exit 0
fi

mkdir -p "$data"
moved=()
for name in 2TP_DATA.FDB 2TP_SERVICE.FDB 2TP_SERVICE.FDB.OLD settings.ini updates.ini ImportLog.txt Log.txt Отчеты; do
    if [ -e "$old/$name" ]; then
        mv -- "$old/$name" "$data/$name"
        moved+=("$data/$name")
    fi
done
if [ -n "$owner" ]; then
    chown "$owner": "$data"
    chown -R "$owner": "${moved[@]}"
fi
echo "Базы данных, настройки и отчеты перенесены из $old в папку данных $data."
