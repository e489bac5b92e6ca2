#!/usr/bin/env bash
# The browser build's update per frame against the native release build's, on the same run:
# level 0 from a fresh profile, played by the built-in driver, every frame advancing 1/60 s,
# through the same SDL window, input and sound path (natively a window under Xvfb with SDL's
# dummy sound driver; in the browser headless Chromium). The target: the browser within 2x of
# native. Exits 1 over it. Without Xvfb it compares with a headless native run (no window
# events, silent sound), which does less per frame, and says so.
#   bench/web_frame_cost.sh          builds build/release and build/web first (./play.sh --web's trees)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/web/build.sh build/release
cmake --build build/release -j"${ZORVAN_JOBS:-$(nproc)}" --target zorvan >/dev/null
(cd tests/web && { [ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error; })
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
frames=1250
run_args=(--autoplay --mode level --level 0 --fixed-dt 0.0166667 --frames "$frames" --data-dir "$data" --report -)
if command -v xvfb-run >/dev/null; then
  kind="a window under Xvfb"
  native_run() { xvfb-run -a -s "-screen 0 540x960x24" env SDL_AUDIODRIVER=dummy build/release/zorvan "${run_args[@]}" 2>/dev/null; }
else
  kind="headless (no xvfb-run: no window events, silent sound; not the browser's work)"
  native_run() { SDL_AUDIODRIVER=dummy build/release/zorvan --headless "${run_args[@]}" 2>/dev/null; }
fi
mean() { python3 -c 'import json,sys; print(json.load(sys.stdin)["update_us_mean"])'; }
native=() web=()
for i in 1 2 3; do
  rm -rf "${data:?}"/*
  native+=("$(native_run | mean)")
  web+=("$(node tests/web/frame_cost.mjs build/web | mean)")
done
python3 - "$kind" "${native[*]}" "${web[*]}" <<'PY'
import statistics, sys
kind = sys.argv[1]
native = [float(x) for x in sys.argv[2].split()]
web = [float(x) for x in sys.argv[3].split()]
n, w = statistics.median(native), statistics.median(web)
print(f"update per frame, level 0 autoplay at 1/60 s a frame, median of {len(native)} runs:")
print(f"  native release, {kind}: {n:.0f} us   ({', '.join(f'{x:.0f}' for x in native)})")
print(f"  browser (headless Chromium): {w:.0f} us   ({', '.join(f'{x:.0f}' for x in web)})")
print(f"  browser / native = {w / n:.2f} (target: 2.00 or less)")
sys.exit(0 if w <= 2 * n else 1)
PY
