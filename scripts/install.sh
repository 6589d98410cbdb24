#!/usr/bin/env bash
# Builds the game and installs it for this user: the program, its menu entry, its icon and its
# manual page under ~/.local (or PREFIX). The saved game is never touched.
#
#   bash scripts/install.sh               install into ~/.local
#   PREFIX=/opt/games bash scripts/install.sh
#   bash scripts/install.sh --uninstall   remove what an install put there
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
prefix="${PREFIX:-$HOME/.local}"

# Every file an install makes, relative to the prefix.
installed_files() {
  echo bin/brawlmora
  echo share/applications/brawlmora.desktop
  echo share/man/man6/brawlmora.6
  echo share/icons/hicolor/scalable/apps/brawlmora.svg
  for n in 16 24 32 48 64 128 256 512; do echo "share/icons/hicolor/${n}x${n}/apps/brawlmora.png"; done
}

refresh_caches() {
  # The desktop picks up the new entry and icon; harmless where these tools are missing.
  if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database -q "$prefix/share/applications" 2>/dev/null || true
  fi
  if command -v gtk-update-icon-cache >/dev/null 2>&1 && [[ -f "$prefix/share/icons/hicolor/index.theme" ]]; then
    gtk-update-icon-cache -q -t "$prefix/share/icons/hicolor" 2>/dev/null || true
  fi
}

if [[ "${1:-}" == "--uninstall" ]]; then
  removed=0
  while read -r f; do
    if [[ -e "$prefix/$f" ]]; then rm -f "$prefix/$f"; removed=$((removed + 1)); fi
  done < <(installed_files)
  refresh_caches
  echo "install: removed $removed files from $prefix (the saved game stays in \$XDG_DATA_HOME/brawlmora)"
  exit 0
fi
if [[ -n "${1:-}" ]]; then
  echo "install: unknown option '$1' (use --uninstall, or PREFIX=DIR to choose the folder)" >&2
  exit 2
fi

bash scripts/setup.sh
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release
cmake --install build/release --prefix "$prefix" >/dev/null
refresh_caches
echo "install: Brawlmora is in $prefix (run $prefix/bin/brawlmora, or find it in the games menu)"
case ":$PATH:" in
  *":$prefix/bin:"*) ;;
  *) echo "install: $prefix/bin is not on PATH; add it to start the game by name" ;;
esac
