# shellcheck shell=bash
# Sourced by the scripts that install what they need from Debian's archive.

# Sets as_root to the words that run a command as root: none for root, else sudo. Returns 1
# where neither is possible.
find_root() {
  as_root=()
  [ "$(id -u)" -eq 0 ] && return 0
  command -v sudo >/dev/null 2>&1 || return 1
  as_root=(sudo)
}

# Installs those of the packages named that are missing, saying so on standard error as WHO:
#   install_missing WHO [APT-GET OPTION...] -- PACKAGE...
# Returns 1, having installed nothing, when some are missing and the user can be neither root
# nor use sudo.
install_missing() {
  local who=$1 options=() missing=() package
  shift
  while [ "$1" != -- ]; do
    options+=("$1")
    shift
  done
  shift
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! find_root; then
    echo "$who: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    return 1
  fi
  echo "$who: installing ${missing[*]}" >&2
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${options[@]}" \
    "${missing[@]}" >/dev/null
}
