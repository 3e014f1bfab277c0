#!/usr/bin/env bash
# Times the gland analysis on a 1280 x 960 picture with a random-weight
# U-Net pair of a realistic size, and the same two models with ONNX Runtime
# (npm package onnxruntime-node run by node), then prints both model times
# and their ratio. Run by hand; never part of the build or the tests.
#
#   bench/run-kalvoret-bench.sh [RUNS] [ROUNDS]
#
# Each round runs both benchmarks one after the other (RUNS timed runs
# each); with several rounds the summary gives the median of the rounds, so a
# burst of load from other work on the machine weighs less. The first
# round's OpenCV run also prints the per-layer and per-step profile.
#
# BUILD_DIR (default "build") is the configured build folder. BASELINE_BENCH
# may name a kalvoret_bench binary built from an earlier tree: each round then
# runs it too, so before and after are measured side by side under the same
# load.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
RUNS=${1:-5}
ROUNDS=${2:-1}

cmake --build "$BUILD_DIR" --target kalvoret_bench kalvoret_bench_models
MODELS="$BUILD_DIR/bench/models"

# onnxruntime-node ships its CPU binaries in the npm package; its install
# script only fetches optional CUDA binaries from outside the registry, so
# it is skipped.
NODE_DIR="$BUILD_DIR/bench/ort-node"
if [ ! -d "$NODE_DIR/node_modules/onnxruntime-node" ]; then
    mkdir -p "$NODE_DIR"
    (cd "$NODE_DIR" && npm init -y >/dev/null && npm install --ignore-scripts --no-audit --no-fund onnxruntime-node >/dev/null)
fi
cp bench/ort_bench.mjs "$NODE_DIR/"

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
figures=""
for round in $(seq 1 "$ROUNDS"); do
    profile=""
    [ "$round" = 1 ] && profile="--profile"
    opencv_out=$("$BUILD_DIR/bin/kalvoret_bench" "$MODELS/models_onnx.ptm" "$RUNS" $profile)
    baseline_out=""
    if [ -n "${BASELINE_BENCH:-}" ]; then
        baseline_out=$("$BASELINE_BENCH" "$MODELS/models_onnx.ptm" "$RUNS" | sed -n 's/^OPENCV_/BASELINE_/p')
    fi
    ort_out=$(node "$NODE_DIR/ort_bench.mjs" "$MODELS/region_unet.onnx" "$MODELS/gland_unet.onnx" "$RUNS")
    if [ "$ROUNDS" = 1 ] || [ "$round" = 1 ]; then
        echo "$opencv_out" | grep -v '_MS='
        echo "$ort_out" | grep -v '_MS='
    fi
    figures+=$(echo "$opencv_out"; echo "$baseline_out"; echo "$ort_out")$'\n'
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

# The median over the rounds of one figure.
median() {
    echo "$figures" | sed -n "s/^$1=//p" | sort -g | awk '{ v[NR] = $1 } END {
        if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
cv_region=$(median OPENCV_REGION_MS)
cv_gland=$(median OPENCV_GLAND_MS)
cv_prepare=$(median OPENCV_GLAND_PREPARE_MS)
cv_total=$(median OPENCV_TOTAL_MS)
cv_rss=$(median OPENCV_PEAK_RSS_MB)
ort_region=$(median ORT_REGION_MS)
ort_gland=$(median ORT_GLAND_MS)
awk -v cr="$cv_region" -v cg="$cv_gland" -v orr="$ort_region" -v og="$ort_gland" -v cp="$cv_prepare" \
    -v ct="$cv_total" -v rss="$cv_rss" -v rounds="$ROUNDS" 'BEGIN {
    printf "model runs, OpenCV DNN / ONNX Runtime (median of %d rounds):\n", rounds
    printf "  region  %9.2f ms / %9.2f ms = %.2f\n", cr, orr, cr / orr
    printf "  gland   %9.2f ms / %9.2f ms = %.2f\n", cg, og, cg / og
    printf "  both    %9.2f ms / %9.2f ms = %.2f\n", cr + cg, orr + og, (cr + cg) / (orr + og)
    printf "gland prepare %9.2f ms\n", cp
    printf "end to end    %9.2f ms\n", ct
    printf "peak resident size of the OpenCV bench %.1f MB\n", rss
}'
if [ -n "${BASELINE_BENCH:-}" ]; then
    awk -v cr="$(median BASELINE_REGION_MS)" -v cg="$(median BASELINE_GLAND_MS)" -v orr="$ort_region" \
        -v og="$ort_gland" -v cp="$(median BASELINE_GLAND_PREPARE_MS)" -v ct="$(median BASELINE_TOTAL_MS)" \
        -v rss="$(median BASELINE_PEAK_RSS_MB)" 'BEGIN {
        printf "baseline (%s), same rounds:\n", ENVIRON["BASELINE_BENCH"]
        printf "  region  %9.2f ms / %9.2f ms = %.2f\n", cr, orr, cr / orr
        printf "  gland   %9.2f ms / %9.2f ms = %.2f\n", cg, og, cg / og
        printf "  gland prepare %9.2f ms\n", cp
        printf "  end to end    %9.2f ms\n", ct
        printf "  peak resident size %.1f MB\n", rss
    }'
fi
