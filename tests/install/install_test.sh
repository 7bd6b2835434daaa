#!/usr/bin/env bash
# What `cmake --install` puts in place and what `cpack -G DEB` packs: both programs, the
# desktop entry (valid for desktop-file-validate, naming the icon and the matrix file
# types) and the icon in every hicolor size. Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected=(bin/hungarian bin/hungarian-solve share/applications/hungarian.desktop)
for size in 16 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/hungarian.png")
done

fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== cmake --install into a fresh prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in "${expected[@]}"; do [ -f "$work/prefix/$f" ] || fail "not installed: $f"; done
for f in bin/hungarian bin/hungarian-solve; do [ -x "$work/prefix/$f" ] || fail "not executable: $f"; done
for size in 16 24 32 48 64 128 256; do
  file "$work/prefix/share/icons/hicolor/${size}x${size}/apps/hungarian.png" |
    grep -q "PNG image data, $size x $size" || fail "icon of size $size is not a $size x $size PNG"
done
"$work/prefix/bin/hungarian-solve" --help >/dev/null || fail "the installed hungarian-solve does not run"

echo "== the desktop entry"
entry="$work/prefix/share/applications/hungarian.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
grep -qx 'Exec=hungarian %f' "$entry" || fail "Exec does not start hungarian with the file"
grep -qx 'Icon=hungarian' "$entry" || fail "Icon does not name the installed icon"
LC_ALL=C.UTF-8 grep -qP '^Name=.*\p{Cyrillic}' "$entry" || fail "Name is not Russian"
LC_ALL=C.UTF-8 grep -qP '^Comment=.*\p{Cyrillic}' "$entry" || fail "Comment is not Russian"
for type in text/csv text/tab-separated-values text/plain; do
  grep -q "^MimeType=.*$type;" "$entry" || fail "MimeType lacks $type"
done

echo "== cpack -G DEB"
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null) ||
  fail "cpack -G DEB failed"
deb=$(ls "$work"/package/*.deb)
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in "${expected[@]}"; do
  grep -qx "./usr/$f" <<<"$listing" || fail "the package lacks /usr/$f"
done
dpkg-deb -f "$deb" Package | grep -qx hungarian || fail "the package is not named hungarian"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt's widgets"
echo "installed and packaged: ${#expected[@]} files, $(basename "$deb")"
