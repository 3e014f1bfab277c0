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
# round's OpenCV runs also print the per-layer and per-step profile.
#
# The OpenCV side runs once per kernel set this CPU has (the library's own
# kernels in AVX-512, in AVX2, and OpenCV's own layers; KERNEL_SETS may name
# fewer, e.g. "avx2"), each forced with KALVORET_KERNELS, so one run gives
# the ratios of every set against the same ONNX Runtime figures.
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

SETS=${KERNEL_SETS:-$("$BUILD_DIR/bin/kalvoret_bench" --kernel-sets)}
echo "kernel sets: $(echo $SETS)"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
figures=""
for round in $(seq 1 "$ROUNDS"); do
    profile=""
    [ "$round" = 1 ] && profile="--profile"
    for set in $SETS; do
        opencv_out=$(KALVORET_KERNELS=$set "$BUILD_DIR/bin/kalvoret_bench" "$MODELS/models_onnx.ptm" "$RUNS" $profile)
        if [ "$ROUNDS" = 1 ] || [ "$round" = 1 ]; then
            echo "$opencv_out" | grep -v '_MS='
        fi
        figures+=$(echo "$opencv_out" | sed -n "s/^OPENCV_/$set:/p")$'\n'
    done
    baseline_out=""
    if [ -n "${BASELINE_BENCH:-}" ]; then
        baseline_out=$("$BASELINE_BENCH" "$MODELS/models_onnx.ptm" "$RUNS" | sed -n 's/^OPENCV_/BASELINE_/p')
    fi
    ort_out=$(node "$NODE_DIR/ort_bench.mjs" "$MODELS/region_unet.onnx" "$MODELS/gland_unet.onnx" "$RUNS")
    if [ "$ROUNDS" = 1 ] || [ "$round" = 1 ]; then
        echo "$ort_out" | grep -v '_MS='
    fi
    figures+=$(echo "$baseline_out"; echo "$ort_out")$'\n'
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

# The median over the rounds of one figure.
median() {
    echo "$figures" | sed -n "s/^$1=//p" | sort -g | awk '{ v[NR] = $1 } END {
        if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ort_region=$(median ORT_REGION_MS)
ort_gland=$(median ORT_GLAND_MS)
echo "model runs alone, OpenCV DNN / ONNX Runtime (median of $ROUNDS rounds):"
for set in $SETS; do
    awk -v cr="$(median "$set:REGION_MS")" -v cg="$(median "$set:GLAND_MS")" -v orr="$ort_region" -v og="$ort_gland" \
        -v cp="$(median "$set:GLAND_PREPARE_MS")" -v cw="$(median "$set:GLAND_WAIT_MS")" \
        -v beside="$(median "$set:GLAND_BESIDE")" \
        -v ct="$(median "$set:TOTAL_MS")" -v rss="$(median "$set:PEAK_RSS_MB")" \
        -v set="$set" 'BEGIN {
        printf "kernels %s:\n", set
        printf "  region  %9.2f ms / %9.2f ms = %.2f\n", cr, orr, cr / orr
        printf "  gland   %9.2f ms / %9.2f ms = %.2f\n", cg, og, cg / og
        printf "  both    %9.2f ms / %9.2f ms = %.2f\n", cr + cg, orr + og, (cr + cg) / (orr + og)
        if (beside == 1) {
            printf "  gland prepare %9.2f ms, on a thread of its own beside the region model\n", cp
            printf "  gland wait    %9.2f ms, for that path after the region steps\n", cw
        } else {
            printf "  gland prepare %9.2f ms\n", cp
        }
        printf "  end to end    %9.2f ms\n", ct
        printf "  peak resident size of the OpenCV bench %.1f MB\n", rss
    }'
done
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
