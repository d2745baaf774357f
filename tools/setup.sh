#!/bin/sh
# Installs what building and testing vorax needs and is missing on a Debian machine.
set -e
need=""
for pkg in byacc re2c cmake ninja-build g++ libgtest-dev python3 clang libclang-rt-dev; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" || need="$need $pkg"
done
if [ -n "$need" ]; then
  echo "installing:$need"
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $need
fi
