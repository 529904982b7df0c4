#!/usr/bin/env bash
# Installs, from Debian's packages, what the build and the tests need and the machine lacks;
# unpacks into build/sources the Debian source packages the build compiles itself (musl's maths,
# and Bullet of the version the native build links); then installs web/'s npm packages
# as web/package-lock.json pins them. Does nothing when everything is there; runs `apt-get
# update` once when it must fetch.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential dpkg-dev cmake ninja-build pkg-config clang libclang-rt-14-dev
  libglm-dev libbullet-dev nlohmann-json3-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev libfontconfig-dev libpng-dev
  libtinygltf-dev chromium emscripten python3-jsonschema
)
sources_folder=build/sources

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# Node.js and npm may come from elsewhere than Debian (with npm bundled in nodejs); Debian's are
# installed only when the commands are missing.
if ! command -v node >/dev/null 2>&1; then
  missing+=(nodejs)
fi
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

# The source package a binary package was built from, at the version installed here, as
# "name=version"; empty before that package is installed.
installed_source_of() {
  dpkg-query -W -f='${source:Package}=${source:Version}' "$1" 2>/dev/null || true
}

# A source package is in place when its tree is unpacked under build/sources/NAME and the stamp
# beside it names the version wanted.
source_in_place() {
  local name=${1%%=*}
  [ -f "$sources_folder/$name.version" ] && [ "$(cat "$sources_folder/$name.version")" = "$1" ] &&
    [ -d "$sources_folder/$name/" ]
}

# musl for the portable maths functions every build compiles in (whichever version the archive
# has: both builds compile the same tree); Bullet for the WebAssembly build, at the native one's.
wanted_sources() {
  local bullet
  bullet=$(installed_source_of libbullet-dev)
  echo "musl ${bullet:-bullet}"
}

missing_sources=()
for wanted in $(wanted_sources); do
  if ! source_in_place "$wanted"; then
    missing_sources+=("$wanted")
  fi
done


sudo_prefix=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_prefix=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

# `apt-get source` needs the archive's source indexes: a deb-src twin of each Debian archive entry
# the machine already uses, so the same mirrors serve both.
add_source_indexes() {
  if grep -rqsE '^(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  local stanzas="" list=""
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # Paragraphs signed by Debian's archive key, with their type turned into deb-src.
    stanzas+=$(awk -v keyring="$keyring" 'BEGIN { RS = ""; ORS = "\n\n" }
      index($0, "Signed-By: " keyring) && /Types:[^\n]*deb/ {
        sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file")
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    list+=$(grep -E '^deb[[:space:]].*debian' "$file" | sed 's/^deb[[:space:]]/deb-src /' || true)
  done
  if [ -n "$stanzas" ]; then
    printf '%s\n' "$stanzas" | "${sudo_prefix[@]}" tee /etc/apt/sources.list.d/tovra-deb-src.sources >/dev/null
  fi
  if [ -n "$list" ]; then
    printf '%s\n' "$list" | "${sudo_prefix[@]}" tee /etc/apt/sources.list.d/tovra-deb-src.list >/dev/null
  fi
  if [ -z "$stanzas" ] && [ -z "$list" ]; then
    echo "setup: no Debian archive entry in /etc/apt to derive a deb-src entry from" >&2
    exit 1
  fi
}

# apt checks each downloaded file against the archive's signed index before dpkg-source unpacks it.
fetch_source() {
  local wanted=$1 name=${1%%=*}
  echo "setup: fetching the source of $wanted"
  rm -rf "${sources_folder:?}/$name" "$sources_folder/$name.version" "$sources_folder/$name"-* \
    "$sources_folder/$name"_*
  (cd "$sources_folder" && apt-get source -qq -o APT::Sandbox::User="$(id -un)" "$wanted" >/dev/null)
  local unpacked
  unpacked=$(find "$sources_folder" -maxdepth 1 -type d -name "$name-*" | head -n 1)
  if [ -z "$unpacked" ]; then
    echo "setup: apt-get source $wanted unpacked nothing" >&2
    exit 1
  fi
  ln -sfn "$(basename "$unpacked")" "$sources_folder/$name"
  echo "$wanted" >"$sources_folder/$name.version"
}

# A fresh machine's own daily apt run may hold the package lists when setup starts: wait for it
# (up to ten minutes) instead of failing. apt waits for dpkg's lock by itself when asked to, but
# not for the lists' lock.
update_package_lists() {
  local attempt output
  for attempt in $(seq 60); do
    if output=$("${sudo_prefix[@]}" apt-get update -qq 2>&1); then
      return 0
    fi
    if [[ $output != *"Could not get lock"* ]]; then
      printf '%s\n' "$output" >&2
      return 1
    fi
    if [ "$attempt" -eq 1 ]; then
      echo "setup: another apt holds the package lists; waiting for it" >&2
    fi
    sleep 10
  done
  printf '%s\n' "$output" >&2
  return 1
}

if [ ${#missing[@]} -ne 0 ] || [ ${#missing_sources[@]} -ne 0 ]; then
  if [ ${#missing_sources[@]} -ne 0 ]; then
    add_source_indexes
  fi
  update_package_lists
  if [ ${#missing[@]} -ne 0 ]; then
    echo "setup: installing ${missing[*]}"
    "${sudo_prefix[@]}" apt-get install -y -qq --no-install-recommends \
      -o DPkg::Lock::Timeout=600 "${missing[@]}"
  fi
  mkdir -p "$sources_folder"
  for wanted in $(wanted_sources); do
    if ! source_in_place "$wanted"; then
      fetch_source "$wanted"
    fi
  done
fi

bash scripts/install-web-packages.sh
