#!/bin/sh
# Installs what vorax needs and is missing on a Debian machine.
#   sh tools/setup.sh          everything: building, the tests (clang and libFuzzer for
#                              the fuzz targets, vim and Emacs for the error formats),
#                              the man page, Neovim for the language server's client test
#   sh tools/setup.sh build    only what building the vorax binary needs
set -e
build="byacc re2c cmake ninja-build g++ nlohmann-json3-dev"
case "${1:-all}" in
  build) packages=$build ;;
  all) packages="$build libgtest-dev python3 go-md2man man-db make clang libclang-rt-dev vim emacs-nox neovim" ;;
  *) echo "usage: sh tools/setup.sh [build]" >&2; exit 2 ;;
esac
need=""
for pkg in $packages; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" || need="$need $pkg"
done
if [ -n "$need" ]; then
  echo "installing:$need"
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $need
fi
