#!/usr/bin/env bash
# Installs a build into a scratch folder and checks the tree: the program, the menu entry (it
# must pass desktop-file-validate), the icon at every size with the right pixel size, and a
# manual page that lists every option of --help. Usage: check_install.sh BUILD_DIR
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/usr" >/dev/null
p="$tmp/usr"
[[ -x "$p/bin/brawlmora" ]] || fail "bin/brawlmora is missing or not executable"
desktop="$p/share/applications/brawlmora.desktop"
[[ -f "$desktop" ]] || fail "the .desktop file is missing"
command -v desktop-file-validate >/dev/null 2>&1 || fail "desktop-file-validate is not installed (bash scripts/setup.sh --test)"
desktop-file-validate "$desktop" || fail "the .desktop file does not validate"
grep -q '^Exec=brawlmora$' "$desktop" || fail "the .desktop file does not start brawlmora"
grep -q '^Icon=brawlmora$' "$desktop" || fail "the .desktop file names another icon"

svg="$p/share/icons/hicolor/scalable/apps/brawlmora.svg"
[[ -s "$svg" ]] && grep -q '<svg' "$svg" || fail "the scalable icon is missing"
for n in 16 24 32 48 64 128 256 512; do
  png="$p/share/icons/hicolor/${n}x${n}/apps/brawlmora.png"
  [[ -s "$png" ]] || fail "the ${n}x${n} icon is missing"
  # Width and height from the PNG header (big-endian, bytes 16 to 23).
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ "$w" == "$n" && "$h" == "$n" ]] || fail "the ${n}x${n} icon is ${w}x${h}"
done

man="$p/share/man/man6/brawlmora.6"
[[ -s "$man" ]] || fail "the manual page is missing"
grep -q '^\.TH BRAWLMORA 6' "$man" || fail "the manual page has no title line"
# Every option of --help is in the page (written with roff's escaped hyphens).
options=$("$p/bin/brawlmora" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p')
[[ -n "$options" ]] || fail "--help lists no options"
for o in $options; do
  grep -qF "\\fB${o//-/\\-}\\fR" "$man" || fail "the manual page lacks $o"
done
echo "install check: $(find "$p" -type f | wc -l) files, all present"
