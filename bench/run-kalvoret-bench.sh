#!/usr/bin/env bash
# Times the gland analysis on a 1280 x 960 picture with a random-weight
# U-Net pair of a realistic size, and the same two models with ONNX Runtime
# (npm package onnxruntime-node run by node), then prints both model times
# and their ratio. Run by hand; never part of the build or the tests.
#
#   bench/run-kalvoret-bench.sh [RUNS]
#
# BUILD_DIR (default "build") is the configured build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
RUNS=${1:-5}

cmake --build "$BUILD_DIR" --target kalvoret_bench kalvoret_bench_models
MODELS="$BUILD_DIR/bench/models"

opencv_out=$("$BUILD_DIR/bin/kalvoret_bench" "$MODELS/models_onnx.ptm" "$RUNS")
echo "$opencv_out" | grep -v '_MS='

# onnxruntime-node ships its CPU binaries in the npm package; its install
# script only fetches optional CUDA binaries from outside the registry, so
# it is skipped.
NODE_DIR="$BUILD_DIR/bench/ort-node"
if [ ! -d "$NODE_DIR/node_modules/onnxruntime-node" ]; then
    mkdir -p "$NODE_DIR"
    (cd "$NODE_DIR" && npm init -y >/dev/null && npm install --ignore-scripts --no-audit --no-fund onnxruntime-node >/dev/null)
fi
cp bench/ort_bench.mjs "$NODE_DIR/"
ort_out=$(node "$NODE_DIR/ort_bench.mjs" "$MODELS/region_unet.onnx" "$MODELS/gland_unet.onnx" "$RUNS")
echo "$ort_out" | grep -v '_MS='

value() { echo "$1" | sed -n "s/^$2=//p"; }
cv_region=$(value "$opencv_out" OPENCV_REGION_MS)
cv_gland=$(value "$opencv_out" OPENCV_GLAND_MS)
ort_region=$(value "$ort_out" ORT_REGION_MS)
ort_gland=$(value "$ort_out" ORT_GLAND_MS)
awk -v cr="$cv_region" -v cg="$cv_gland" -v orr="$ort_region" -v og="$ort_gland" 'BEGIN {
    printf "model runs, OpenCV DNN / ONNX Runtime:\n"
    printf "  region  %9.2f ms / %9.2f ms = %.2f\n", cr, orr, cr / orr
    printf "  gland   %9.2f ms / %9.2f ms = %.2f\n", cg, og, cg / og
    printf "  both    %9.2f ms / %9.2f ms = %.2f\n", cr + cg, orr + og, (cr + cg) / (orr + og)
}'
