#!/usr/bin/env bash
# Runs every benchmark of the project and prints one table: each figure as a ratio against its
# baseline measured in the same run. The window benchmarks run in a real window under Xvfb (a
# display of its own is started when none is set) and the frame benchmark also offscreen.
# Results (Google Benchmark JSON and the table) go to build/bench/results/.
#
#   bash scripts/bench.sh            everything (about 4 minutes)
#   bash scripts/bench.sh --quick    shorter runs (fewer repetitions, a 1-minute memory fight)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
quick=0
[[ "${1:-}" == "--quick" ]] && quick=1
bash "$root/scripts/setup.sh" --bench
bash "$root/scripts/build.sh" "$root/build/bench" -DCMAKE_BUILD_TYPE=Release -DBRAWLMORA_BENCH=ON -DBRAWLMORA_TESTS=OFF >/dev/null
bin="$root/build/bench"
out="$bin/results"
mkdir -p "$out"

xvfb_pid=""
cleanup() { [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [[ -z "${DISPLAY:-}" ]]; then
  for n in $(seq 90 120); do
    [[ -e "/tmp/.X11-unix/X$n" || -e "/tmp/.X$n-lock" ]] && continue
    Xvfb ":$n" -screen 0 720x1280x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    break
  done
  sleep 1
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

run() {  # name, program, arguments...
  local name="$1"; shift
  echo "bench: $name" >&2
  "$@" --benchmark_format=console --benchmark_out_format=json --benchmark_out="$out/$name.json" >"$out/$name.txt" 2>&1 ||
    echo "bench: $name failed (see $out/$name.txt)" >&2
}

memory=5
if ((quick)); then memory=1; fi
run window "$bin/bench/bench_sdl_window" --benchmark_filter="StartToMenu|IdleCpu|FightCpu|SignalExit"
run window_memory "$bin/bench/bench_sdl_window" --benchmark_filter="FightMemory/$memory"
run frame_xvfb "$bin/bench/bench_sdl_fight_frame" --benchmark_filter="numbers_cap:30"
SDL_VIDEODRIVER=offscreen run frame_offscreen "$bin/bench/bench_sdl_fight_frame" --benchmark_filter="numbers_cap:30"
run fight_logic "$bin/bench/bench_fight_logic"
run save_flush "$bin/bench/bench_save_flush" --benchmark_filter="FlushVersusBare"
echo "bench: simulator" >&2
"$bin/brawlmora-sim" --attempts 8 --class all --mode story --seed 3 --max-minutes 30 >"$out/sim.txt" 2>&1 || true
echo "bench: a career" >&2
"$bin/brawlmora-sim" --report "$out/career" --attempts 100 --class warrior --threads 1 >"$out/career.txt" 2>&1 || true

python3 - "$out" "$memory" <<'PY'
import json, re, sys, os
out, memory = sys.argv[1], sys.argv[2]
def counters(name, bench):
    try:
        data = json.load(open(os.path.join(out, name + ".json")))
    except (OSError, ValueError):
        return {}
    for b in data.get("benchmarks", []):
        if bench in b["name"]:
            return b
    return {}
rows = []
def row(what, ratio, target, detail, command):
    rows.append((what, "—" if ratio is None else "%.2f" % ratio, target, detail, command))
w = counters("window", "StartToMenu")
row("Cold start to the main menu", w.get("ratio"), "≤ 1.6", "game %.0f ms / bare first frame %.0f ms" % (w.get("game_menu_ms", 0), w.get("bare_first_frame_ms", 0)),
    "bench_sdl_window --benchmark_filter=StartToMenu")
row("Exit after quitting", (w.get("game_exit_ms", 0) / w["bare_exit_ms"]) if w.get("bare_exit_ms") else None, "≤ 100 ms",
    "game %.0f ms / bare %.0f ms" % (w.get("game_exit_ms", 0), w.get("bare_exit_ms", 0)), "bench_sdl_window --benchmark_filter=StartToMenu")
x = counters("window", "SignalExit")
row("Exit on SIGTERM in a fight", x.get("ratio"), "≤ 100 ms", "game %.0f ms / bare %.0f ms" % (x.get("game_exit_ms", 0), x.get("bare_exit_ms", 0)),
    "bench_sdl_window --benchmark_filter=SignalExit")
i = counters("window", "IdleCpu")
row("Still screen (main menu), CPU", i.get("ratio"), "≤ 1 % of a core", "game %.2f %% / bare vsync loop %.1f %%" % (i.get("game_core_pct", 0), i.get("bare_core_pct", 0)),
    "bench_sdl_window --benchmark_filter=IdleCpu")
f = counters("window", "FightCpu")
row("Busy fight at vsync, CPU", f.get("ratio"), "≤ 2", "game %.0f %% / bare full-window texture loop %.0f %%" % (f.get("game_core_pct", 0), f.get("bare_texture_core_pct", 0)),
    "bench_sdl_window --benchmark_filter=FightCpu")
m = counters("window_memory", "FightMemory")
row("Peak memory, %s min of fighting" % memory, m.get("ratio"), "≤ 1.3", "game %.0f MB / bare %.0f MB" % (m.get("game_peak_mb", 0), m.get("bare_peak_mb", 0)),
    "bench_sdl_window --benchmark_filter=FightMemory/%s" % memory)
for name, label in (("frame_xvfb", "Xvfb"), ("frame_offscreen", "offscreen")):
    fr = counters(name, "numbers_cap:30")
    row("Busy drawn frame (%s)" % label, fr.get("busy_ratio_p50"), "—", "p50 %.0f µs / bare clear-and-present %.0f µs (p99 ratio %.2f)" % (fr.get("busy_p50_us", 0), fr.get("bare_p50_us", 0), fr.get("busy_ratio_p99", 0)),
        ("SDL_VIDEODRIVER=offscreen " if label == "offscreen" else "") + "bench_sdl_fight_frame --benchmark_filter=numbers_cap:30")
    row("Still frame (%s)" % label, fr.get("idle_ratio_p50"), "nothing presented", "p50 %.0f µs, %.0f %% of frames presented" % (fr.get("idle_p50_us", 0), 100 * fr.get("idle_presented", 0)),
        ("SDL_VIDEODRIVER=offscreen " if label == "offscreen" else "") + "bench_sdl_fight_frame --benchmark_filter=numbers_cap:30")
lg = counters("fight_logic", "BusyFightFrame")
t = lg.get("real_time")
row("Busy fight logic per frame", (t / 500.0) if t else None, "≤ 1 (of 0.5 ms)", "%.1f µs against a budget of 500 µs" % (t or 0), "bench_fight_logic")
s = counters("save_flush", "FlushVersusBare")
row("Record flush", s.get("ratio_p50"), "≤ 2", "p50 ratio to a bare one-row SQLite commit (p99 %.2f)" % s.get("ratio_p99", 0), "bench_save_flush --benchmark_filter=FlushVersusBare")
sim = open(os.path.join(out, "sim.txt")).read() if os.path.exists(os.path.join(out, "sim.txt")) else ""
g = re.search(r"game time (?:(\d+)h)?(?:(\d+)m)?(\d+)s in ([\d.]+) s", sim)
if g:
    game = int(g.group(1) or 0) * 3600 + int(g.group(2) or 0) * 60 + int(g.group(3))
    wall = float(g.group(4))
    row("Simulated game time per wall second", game / wall if wall > 0 else None, "—", "%d s of play in %.2f s" % (game, wall),
        "brawlmora-sim --attempts 8 --class all --mode story --seed 3 --max-minutes 30")
csv = os.path.join(out, "career", "career.csv")
if os.path.exists(csv):
    game = wall = 0.0
    with open(csv) as f:
        head = f.readline().strip().split(",")
        gi, wi = head.index("game_seconds"), head.index("wall_seconds")
        for line in f:
            cells = line.strip().split(",")
            game += float(cells[gi])
            wall += float(cells[wi])
    row("Simulated game time per wall second, a 100-attempt career", game / wall if wall > 0 else None, "—",
        "%.1f game hours in %.2f s on one thread" % (game / 3600, wall),
        "brawlmora-sim --report DIR --attempts 100 --class warrior --threads 1")
lines = ["| Benchmark | Ratio | Target | Figures of the run | Command |", "|---|---|---|---|---|"]
lines += ["| %s | %s | %s | %s | `%s` |" % r for r in rows]
table = "\n".join(lines)
open(os.path.join(out, "table.md"), "w").write(table + "\n")
print(table)
PY
