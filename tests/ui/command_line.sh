#!/usr/bin/env bash
# The window program's command line as a desktop program answers it: --help and --version
# print and end the program at once, in Russian; an unknown option is refused with a
# message and a non-zero exit; all of it without a display too. Usage: command_line.sh PROGRAM
set -uo pipefail
program=$1
export QT_QPA_PLATFORM=offscreen
fail() { echo "FAIL: $*" >&2; exit 1; }

help=$(timeout 20 "$program" --help 2>&1) || fail "--help exits non-zero"
grep -q "^Использование: .*hungarian \[параметры\] \[файл\]" <<<"$help" || fail "--help: no usage line: $help"
grep -q -- "--version" <<<"$help" || fail "--help does not list --version"
grep -q "Файл матрицы" <<<"$help" || fail "--help does not describe the file argument"
grep -q "cannot\|не удаётся прочитать" <<<"$help" && fail "--help was taken as a file name"

version=$(timeout 20 "$program" --version 2>&1) || fail "--version exits non-zero"
grep -qx "hungarian [0-9][0-9.]*" <<<"$version" || fail "--version: $version"

# Without any display (no platform named, no X server): the command line is answered all
# the same, before anything needs one.
for option in --help -h --version -v; do
  out=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$program" "$option" 2>&1) ||
    fail "$option without a display exits with status $?: $out"
  [ -n "$out" ] || fail "$option without a display prints nothing"
done
if out=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$program" --no-such-option 2>&1); then
  fail "an unknown option is accepted without a display"
fi
grep -q "Неизвестный параметр «no-such-option»" <<<"$out" || fail "unknown option without a display: $out"

if out=$(timeout 20 "$program" --no-such-option 2>&1); then fail "an unknown option is accepted"; fi
grep -q "Неизвестный параметр «no-such-option»" <<<"$out" || fail "unknown option: $out"
echo "command line: --help, --version and an unknown option answered, with and without a display"
