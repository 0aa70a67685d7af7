#!/usr/bin/env bash
# Sets up a Debian machine for Kelvane, builds it, then runs the program or
# the tests:  bash tools/setup.sh run | test
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libsqlite3-dev libsodium-dev
          fonts-noto-cjk qt6-translations-l10n sqlite3 libxlsxwriter-dev python3 python3-openpyxl
          libpq-dev postgresql faketime fonts-wqy-microhei poppler-utils mdbtools-dev)

install_packages() {
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${PACKAGES[@]}"
}

# $1: ON treats compiler warnings as errors (the test build does).
build() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANE_WERROR="$1"
    cmake --build build
}

# The SQLite copy of the suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a folder of its own.
test_sanitized() {
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANE_WERROR=ON -DKELVANE_SANITIZE=ON \
          -DKELVANE_SERVER_TESTS=OFF
    cmake --build build-asan
    (cd build-asan && TZ=Asia/Shanghai QT_QPA_PLATFORM=offscreen ctest -j"$(nproc)" --output-on-failure)
}

case "${1:-}" in
run)
    install_packages
    build OFF
    # The book lives below the program's folder; the first run creates it
    # and asks for the first administrator's password. A desk whose settings
    # name a server book has its book there already.
    if [ ! -f build/DateBase/DateBase.mdb ] && ! grep -qs '^Server=' build/DateBase/Kelvane.ini; then
        build/kelvane-admin create
    fi
    exec build/kelvane
    ;;
test)
    install_packages
    build ON
    test_sanitized
    cd build
    # The users' own zone first; then the book-file copy once more west of
    # UTC on another day (a leap day, crossing midnight), so that nothing
    # holds only in one zone or on the day the suite was written.
    TZ=Asia/Shanghai QT_QPA_PLATFORM=offscreen ctest -j"$(nproc)" --output-on-failure
    TZ=America/Los_Angeles QT_QPA_PLATFORM=offscreen faketime '2028-02-29 23:58:00' \
        ctest -j"$(nproc)" -LE server --output-on-failure
    ;;
*)
    echo "usage: bash tools/setup.sh run|test" >&2
    exit 2
    ;;
esac
