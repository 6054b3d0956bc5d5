#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building and testing the
# system. Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang googletest
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine
  python3 python3-dbfread python3-dbf libdbd-xbase-perl
  libsqlite3-dev libbenchmark-dev
  poppler-utils mscompress socat xvfb xdotool
  postgresql unixodbc odbc-postgresql
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
