#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, builds, creates the databases when absent, then either starts
# the program (run) or runs the whole test suite (test). Run as root or with sudo rights.
set -euo pipefail

mode=${1:-run}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}

packages=(
    cmake make g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libqt6sql6-ibase libqt6opengl6-dev libgl-dev
    firebird3.0-server-core libfbclient2 firebird3.0-utils firebird-dev
    zlib1g-dev libxlsxwriter-dev libssl-dev
    fonts-dejavu-core xvfb xauth python3 openssl unzip
    libreoffice-calc-nogui fonts-crosextra-carlito poppler-utils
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
"$build/bin/kestrivan-2tp-cli" --dir "$build/bin" init

case "$mode" in
run)
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        exec xvfb-run -a "$build/bin/kestrivan-2tp"
    fi
    exec "$build/bin/kestrivan-2tp"
    ;;
test)
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
