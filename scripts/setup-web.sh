#!/usr/bin/env bash
# Installs what the web build and its browser tests need, when any of it is missing: Debian's
# Emscripten, Chromium, Firefox ESR and the font the pages name, Node.js and npm where there is
# no node on PATH, and the npm packages of package-lock.json (puppeteer-core) in node_modules/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten chromium firefox-esr fonts-dejavu-core)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

source scripts/packages.sh
install_missing setup-web -- "${packages[@]}" || exit 1

# npm ci takes exactly what the lock file lists; it runs again only when the lock file changed.
stamp=node_modules/.mirt-lock
if ! cmp -s package-lock.json "$stamp" 2>/dev/null; then
  echo "setup-web: npm ci"
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json "$stamp"
fi
