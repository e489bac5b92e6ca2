#!/usr/bin/env bash
# Makes sure apt knows where Debian's source packages are (the web build compiles SDL, FreeType,
# Box2D and libmd from them). Adds one deb-src entry mirroring every binary entry when no
# source entry exists yet, then refreshes the lists. Needs root (or sudo without a password).
set -euo pipefail
exec 1>&2

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then as_root=(sudo)
  else
    echo "web: apt has no deb-src entry and this is not root; add one (a copy of your deb lines as deb-src) and run 'apt-get update'"
    exit 1
  fi
fi

has_src() {
  grep -hsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list | grep -q . && return 0
  grep -hsiE '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources | grep -q . && return 0
  return 1
}

if has_src; then
  # An entry exists; the lists may still lack it if nobody has updated since.
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' || "${as_root[@]}" apt-get update -q
  exit 0
fi

out=/etc/apt/sources.list.d/zorvan-deb-src
tmp=$(mktemp)
# deb822 stanzas: the same stanza with "Types: deb-src".
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ {
         gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$tmp"
done
if [ -s "$tmp" ]; then
  "${as_root[@]}" install -m 644 "$tmp" "$out.sources"
else
  # One-line format.
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' >"$tmp"
  [ -s "$tmp" ] || { rm -f "$tmp"; echo "web: no Debian package source found in apt's configuration to copy as deb-src"; exit 1; }
  "${as_root[@]}" install -m 644 "$tmp" "$out.list"
fi
rm -f "$tmp"
echo "web: added deb-src entries ($out.*) so apt-get source can fetch Debian's sources"
"${as_root[@]}" apt-get update -q
