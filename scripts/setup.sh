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

# The terminal tests run xterm in a Latin-1 locale as well as in C; localedef makes it from the
# locales package's sources.
latin_1_locale=en_US.ISO-8859-1
latin_1_missing() {
  ! locale -a 2>/dev/null | grep -qix 'en_US.iso88591'
}

# The web build, its browsers and its npm packages have a script of their own.
"$(dirname "$0")/setup-web.sh"

source "$(dirname "$0")/packages.sh"
install_missing setup -- "${packages[@]}" || exit 1
install_missing setup --no-install-recommends -- "${windows_packages[@]}" || exit 1
if latin_1_missing; then
  if ! find_root; then
    echo "setup: the locale $latin_1_locale is missing and neither root nor sudo is available" >&2
    exit 1
  fi
  echo "setup: making the locale $latin_1_locale" >&2
  "${as_root[@]}" localedef -i en_US -f ISO-8859-1 "$latin_1_locale"
fi
