#!/bin/sh
# Installs the build into a temporary prefix and checks the installed files: bin/vorax
# runs (with no argument it shows its help and ends with status 0), and
# share/man/man1/vorax.1 renders with man without a warning.
# Usage: check_install.sh BUILD_DIR
set -u
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/vorax-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail=0
problem() { echo "$*"; fail=1; }

cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1 ||
  { cat "$prefix/install.log"; echo "cmake --install failed"; exit 1; }

bin=$prefix/bin/vorax
page=$prefix/share/man/man1/vorax.1
[ -x "$bin" ] || problem "no executable $bin"
[ -f "$page" ] || problem "no man page $page"
[ -f "$prefix/share/doc/vorax/manual.md" ] || problem "no manual share/doc/vorax/manual.md"

if [ -x "$bin" ]; then
  "$bin" >/dev/null 2>&1
  status=$?
  [ "$status" -eq 0 ] || problem "$bin without arguments ended with status $status, not 0"
fi

if [ -f "$page" ]; then
  if ! command -v man >/dev/null 2>&1; then
    problem "man is missing (Debian package man-db; tools/setup.sh installs it)"
  else
    # --warnings makes groff report what it cannot format.
    MANWIDTH=80 man --warnings -l "$page" >"$prefix/page.txt" 2>"$prefix/page.err"
    status=$?
    [ "$status" -eq 0 ] || problem "man -l $page ended with status $status"
    [ -s "$prefix/page.err" ] && { cat "$prefix/page.err"; problem "man -l printed warnings"; }
    for heading in NAME SYNOPSIS OPTIONS "EXIT STATUS" FILES "SEE ALSO"; do
      grep -q "^$heading\$" "$prefix/page.txt" || problem "the rendered page has no $heading section"
    done
    grep -q -- "--status=posix" "$prefix/page.txt" || problem "the rendered page lacks --status=posix"
  fi
fi

[ "$fail" -eq 0 ] && echo "installed bin/vorax and share/man/man1/vorax.1: ok"
exit "$fail"
