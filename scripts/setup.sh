#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(
  g++ clang cmake ninja-build pkg-config clang-format
  googletest libgtest-dev
  libvterm-dev
  libncurses-dev
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core
  xvfb openbox wmctrl xdotool x11-apps x11-utils imagemagick
  screen tmux xterm locales
  dpkg-dev man-db desktop-file-utils lintian
)
# The Windows build, its installer and its tests: the cross compiler, NSIS and Wine, without
# the recommended extras (Wine's would bring a whole desktop's worth of packages), but with Wine's
# preloader, which only wine64 suggests: without it about one Windows program in 8000 fails to
# start.
windows_packages=(g++-mingw-w64-x86-64-posix nsis wine wine64 wine64-preloader)

missing() {
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      echo "$package"
    fi
  done
}

# The terminal tests run xterm in a Latin-1 locale as well as in C; localedef makes it from the
# locales package's sources.
latin_1_locale=en_US.ISO-8859-1
latin_1_missing() {
  ! locale -a 2>/dev/null | grep -qix 'en_US.iso88591'
}

# The web build, its browsers and its npm packages have a script of their own.
"$(dirname "$0")/setup-web.sh"

mapfile -t missing < <(missing "${packages[@]}")
mapfile -t missing_windows < <(missing "${windows_packages[@]}")
if [ ${#missing[@]} -eq 0 ] && [ ${#missing_windows[@]} -eq 0 ] && ! latin_1_missing; then exit 0; fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]} ${missing_windows[*]}" >&2
  exit 1
fi
if [ ${#missing[@]} -gt 0 ] || [ ${#missing_windows[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]} ${missing_windows[*]}"
  "${as_root[@]}" apt-get update -qq
fi
install=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq)
if [ ${#missing[@]} -gt 0 ]; then "${install[@]}" "${missing[@]}" >/dev/null; fi
if [ ${#missing_windows[@]} -gt 0 ]; then
  "${install[@]}" --no-install-recommends "${missing_windows[@]}" >/dev/null
fi
if latin_1_missing; then
  echo "setup: making the locale $latin_1_locale"
  "${as_root[@]}" localedef -i en_US -f ISO-8859-1 "$latin_1_locale"
fi
