#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks and builds; then either installs the program into a prefix and
# starts it (run) or runs the whole test suite (test). Run as root or with sudo rights.
#   run:  as root the prefix is /opt/kestrivan-2tp, otherwise ~/.local/opt/kestrivan-2tp (PREFIX overrides).
#         The data folder is the invoking user's ~/.local/share/kestrivan-2tp, also under sudo.
#   test: builds and runs ctest; tests install into temporary prefixes of their own.
set -euo pipefail

mode=${1:-run}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}

case "$mode" in
run|test) ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

packages=(
    cmake make g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libqt6sql6-ibase libqt6opengl6-dev libgl-dev qt6-qpa-plugins
    firebird3.0-server-core libfbclient2 firebird3.0-utils firebird-dev
    zlib1g-dev libxlsxwriter-dev libssl-dev
    fonts-dejavu-core xvfb xauth python3 openssl unzip
    libreoffice-calc-nogui fonts-crosextra-carlito poppler-utils
    dpkg-dev file
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"

if [ "$mode" = test ]; then
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
    exit
fi

# The user the program runs for: under sudo the one who called it, never root's own home.
owner=""
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    owner=$SUDO_USER
    user_home=$(getent passwd "$owner" | cut -d: -f6)
    data=${KESTRIVAN_2TP_DIR:-$user_home/.local/share/kestrivan-2tp}
else
    data_home=${XDG_DATA_HOME:-$HOME/.local/share}
    case "$data_home" in /*) ;; *) data_home=$HOME/.local/share ;; esac
    data=${KESTRIVAN_2TP_DIR:-$data_home/kestrivan-2tp}
fi

if [ -n "${PREFIX:-}" ]; then
    prefix=$PREFIX
elif [ "$(id -u)" -eq 0 ]; then
    prefix=/opt/kestrivan-2tp
else
    prefix=$HOME/.local/opt/kestrivan-2tp
fi
cmake --install "$build" --prefix "$prefix"

bash "$top/tools/move-old-data.sh" "$build/bin" "$data" "$owner"

as_user=()
if [ -n "$owner" ]; then
    as_user=(sudo -u "$owner" -H env "DISPLAY=${DISPLAY:-}" "XAUTHORITY=${XAUTHORITY:-$user_home/.Xauthority}"
             "WAYLAND_DISPLAY=${WAYLAND_DISPLAY:-}" "XDG_RUNTIME_DIR=/run/user/$(id -u "$owner")")
    sudo -u "$owner" mkdir -p "$data"
else
    mkdir -p "$data"
fi
"${as_user[@]}" env KESTRIVAN_2TP_DIR="$data" "$prefix/bin/kestrivan-2tp-cli" init
echo "Программа установлена в $prefix; данные (базы, настройки, отчеты) в $data."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec "${as_user[@]}" env KESTRIVAN_2TP_DIR="$data" xvfb-run -a "$prefix/bin/kestrivan-2tp"
fi
exec "${as_user[@]}" env KESTRIVAN_2TP_DIR="$data" "$prefix/bin/kestrivan-2tp"
