# Sourced by the other scripts: installs the Debian packages named in its arguments
# that this machine lacks (apt-get as root, through sudo otherwise).
install_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and starting the program needs: Qt's platform plugins (only recommended
# by Qt's libraries) and Qt's own Russian texts for its standard dialogs and buttons.
RUN_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev fonts-dejavu-core nlohmann-json3-dev)
# What the tests, benchmarks (scipy as their reference) and fuzzers need on top; the install
# test checks the desktop entry (desktop-file-utils) and packs with cpack (dpkg-dev, file);
# scripts/hostile-input measures with /usr/bin/time (time); Debian's lintian checks the
# package; the report tests print to PDF and read it back with pdftotext and pdfinfo
# (poppler-utils); the build makes the manual pages with help2man, and the install test
# validates the AppStream metadata with appstreamcli (appstream).
TEST_PACKAGES=(help2man appstream libgtest-dev libbenchmark-dev clang libclang-rt-14-dev chromium poppler-utils python3-scipy desktop-file-utils dpkg-dev file time lintian)
