#!/usr/bin/env bash
# Installs the Debian packages of the given groups (build, test) that are
# missing. Runs apt-get update first, but only when something is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
groups=" $* "
missing=()
while read -r pkg group; do
  case "$pkg" in ''|'#'*) continue ;; esac
  [[ "$groups" == *" $group "* ]] || continue
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done < "$here/debian-packages.txt"
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing Debian packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q "${missing[@]}"
