#!/usr/bin/env bash
# Installs web/'s npm packages exactly as web/package-lock.json pins them (`npm ci`), unless
# web/node_modules already holds what the current package.json and lock ask for. Run by
# scripts/setup.sh and by the build (web/CMakeLists.txt), so a fresh checkout needs no extra step.
# npm's warning that esbuild's postinstall script was skipped is harmless: esbuild's binary comes
# from its platform package (@esbuild/linux-x64), which needs no script.
set -euo pipefail

web="$(cd "$(dirname "$0")/../web" && pwd)"
stamp="$web/node_modules/.tovra-installed"
wanted="$(cat "$web/package.json" "$web/package-lock.json" | sha256sum | cut -d' ' -f1)"

# Two builds of one checkout (default and sanitize) may ask at the same time.
exec 9>"$web/.install.lock"
flock 9

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
  exit 0
fi

if ! command -v npm >/dev/null 2>&1; then
  echo "install-web-packages: npm is missing; run scripts/setup.sh" >&2
  exit 1
fi

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! (cd "$web" && npm ci --no-audit --no-fund >"$log" 2>&1); then
  cat "$log" >&2
  echo "install-web-packages: npm ci failed in $web" >&2
  exit 1
fi
echo "$wanted" >"$stamp"
