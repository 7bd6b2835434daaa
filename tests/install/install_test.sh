#!/usr/bin/env bash
# What `cmake --install` puts in place and what `cpack -G DEB` packs: both programs, the
# desktop entry (valid for desktop-file-validate, naming the icon and the matrix file
# types), the icon in every hicolor size, the copyright file and the changelog; the
# package depends on everything the window needs to start (Qt's platform plugins and
# its translations included), the manual pages of both programs (made from their --help)
# and the AppStream metadata (valid for appstreamcli), and Debian's lintian finds neither
# an error nor a warning in it.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected=(bin/hungarian bin/hungarian-solve share/applications/hungarian.desktop
          share/doc/hungarian/copyright share/doc/hungarian/changelog.gz
          share/man/man1/hungarian.1.gz share/man/man1/hungarian-solve.1.gz
          share/metainfo/ru.hungarian.hungarian.metainfo.xml)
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

echo "== the manual pages and the AppStream metadata"
for program in hungarian hungarian-solve; do
  page="$work/prefix/share/man/man1/$program.1.gz"
  gzip -t "$page" || fail "$program.1.gz is not gzip"
  zcat "$page" | grep -q "^\.TH \"\?${program^^}" || fail "$program.1.gz has no .TH header for $program"
  zcat "$page" | grep -qF -- '\-\-help' || fail "$program.1.gz does not list --help"
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) ||
    fail "man cannot format $program.1.gz"
  [ -z "$warnings" ] || fail "man warns on $program.1.gz: $warnings"
done
metainfo="$work/prefix/share/metainfo/ru.hungarian.hungarian.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >/dev/null || {
  appstreamcli validate --no-net "$metainfo" >&2
  fail "appstreamcli refuses the metadata"
}
grep -q '<launchable type="desktop-id">hungarian.desktop</launchable>' "$metainfo" ||
  fail "the metadata does not launch the desktop entry"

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
depends=$(dpkg-deb -f "$deb" Depends)
for pkg in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins qt6-translations-l10n; do
  grep -Eq "(^|, )$pkg( |,|$)" <<<"$depends" || fail "the package does not depend on $pkg: $depends"
done
gzip -t "$work/prefix/share/doc/hungarian/changelog.gz" || fail "the changelog is not gzip"
zcat "$work/prefix/share/doc/hungarian/changelog.gz" | head -1 | grep -q '^hungarian (' ||
  fail "the changelog does not start as a Debian changelog"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 1 ] || fail "the package has no extended description"

echo "== lintian"
if command -v lintian >/dev/null; then
  report=$(lintian --fail-on none "$deb" 2>&1 | grep -v 'running with root privileges' || true)
  [ -z "$report" ] || echo "$report"
  grep -q '^[EW]:' <<<"$report" && fail "lintian finds errors or warnings in the package"
  lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian fails the package"
else
  fail "lintian is not installed (scripts/deps.sh installs it)"
fi
echo "installed and packaged: ${#expected[@]} files, $(basename "$deb")"
