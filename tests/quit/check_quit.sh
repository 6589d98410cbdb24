#!/usr/bin/env bash
# The game quits cleanly on SIGTERM, SIGINT and SIGHUP (exit status 0, the window's place
# written), and a second start opens at the kept place. Usage: check_quit.sh BRAWLMORA
set -euo pipefail
# Job control: a background program of a script would otherwise start with SIGINT ignored.
set -m
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "quit check: $*" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

for sig in TERM INT HUP; do
  rm -f "$tmp/window"
  "$bin" --data-dir "$tmp" >"$tmp/log" 2>&1 &
  pid=$!
  # Until the store is open and a few frames have run.
  for _ in $(seq 1 100); do [[ -f "$tmp/brawlmora.db" ]] && break; sleep 0.05; done
  sleep 1
  kill -s "$sig" "$pid"
  rc=0
  wait "$pid" || rc=$?
  [[ "$rc" == 0 ]] || { cat "$tmp/log" >&2; fail "SIG$sig ended the game with status $rc"; }
  [[ -f "$tmp/window" ]] || fail "SIG$sig: the window's place was not written"
  grep -Eq '^window -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ [01]$' "$tmp/window" || fail "SIG$sig: the place reads '$(cat "$tmp/window")'"
  # The process ends at once after saving: the store it closed reads back whole.
  "$bin" --data-dir "$tmp" --export-save "$tmp/export" >"$tmp/log" 2>&1 || { cat "$tmp/log" >&2; fail "SIG$sig: the save does not read back"; }
  [[ -s "$tmp/export" ]] || fail "SIG$sig: the save exported empty"
done

# A kept place is what the next start opens with, and a damaged one is replaced.
echo "window 10 20 300 560 0" >"$tmp/window"
"$bin" --data-dir "$tmp" >"$tmp/log" 2>&1 &
pid=$!
sleep 1.5
kill -TERM "$pid"; wait "$pid" || fail "the second start did not quit cleanly"
read -r _ _ _ w h full <"$tmp/window"
[[ "$w $h $full" == "300 560 0" ]] || fail "the kept size came back as $w x $h ($full)"
echo "window garbage" >"$tmp/window"
"$bin" --data-dir "$tmp" >"$tmp/log" 2>&1 &
pid=$!
sleep 1.5
kill -TERM "$pid"; wait "$pid" || fail "a damaged place stopped the game"
grep -q 'Window place' "$tmp/log" || fail "a damaged place was not logged"
grep -Eq '^window ' "$tmp/window" || fail "a damaged place was not replaced"
echo "quit check: TERM, INT and HUP quit cleanly; the place is kept"

# A second copy on the same data folder ends with status 3: the first one, which plays on, is
# asked to show its window and answers; a first one that does not answer (stopped) leaves the
# second to say in words that the game is running, and no request behind.
"$bin" --data-dir "$tmp" >"$tmp/log" 2>&1 &
first=$!
for _ in $(seq 1 100); do [[ -f "$tmp/brawlmora.db" ]] && break; sleep 0.05; done
sleep 1
rc=0
"$bin" --data-dir "$tmp" >"$tmp/second" 2>&1 || rc=$?
[[ "$rc" == 3 ]] || fail "a second copy ended with status $rc, not 3"
grep -q 'already running.*brought to the front' "$tmp/second" || fail "a second copy said: $(cat "$tmp/second")"
kill -0 "$first" || fail "the first copy did not outlive the second"
kill -STOP "$first"
rc=0
"$bin" --data-dir "$tmp" >"$tmp/second" 2>&1 || rc=$?
kill -CONT "$first"
[[ "$rc" == 3 ]] || fail "a second copy beside a stopped one ended with status $rc, not 3"
grep -q 'Close it first' "$tmp/second" || fail "a second copy beside a stopped one said: $(cat "$tmp/second")"
[[ ! -e "$tmp/show-window" ]] || fail "an unanswered request was left behind"
kill -TERM "$first"; wait "$first" || fail "the first copy did not quit cleanly after the second"
echo "quit check: a second copy brings the first to the front, or says it runs, with status 3"
