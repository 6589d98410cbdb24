#!/usr/bin/env bash
# Serves the browser build (scripts/web.sh makes it) on port 8000 (PORT=... for another), on
# every network address of this machine, so a phone on the same network can open it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="$root/build/web/site"
if [[ ! -f "$site/index.html" ]]; then
  echo "web-serve: no build in $site; run: bash scripts/web.sh" >&2
  exit 1
fi
port="${PORT:-8000}"
echo "web-serve: on this machine http://localhost:$port/"
for ip in $(hostname -I 2>/dev/null); do
  [[ "$ip" == *:* ]] || echo "web-serve: from a phone on the same network http://$ip:$port/"
done
exec python3 -m http.server "$port" --bind "${BIND:-0.0.0.0}" --directory "$site"
