// Runs the benchmark's two models with ONNX Runtime (onnxruntime-node) on
// the CPU with the settings the library would give ONNX Runtime: 4 intra-op
// threads and all graph optimisations.
//
//   node ort_bench.mjs REGION.onnx GLAND.onnx [RUNS]

import ort from 'onnxruntime-node';

const [regionPath, glandPath, runsArg] = process.argv.slice(2);
if (!regionPath || !glandPath) {
    console.error('usage: node ort_bench.mjs REGION.onnx GLAND.onnx [RUNS]');
    process.exit(2);
}
const runs = Math.max(1, Number(runsArg ?? 5));
const options = {
    executionProviders: ['cpu'],
    intraOpNumThreads: 4,
    graphOptimizationLevel: 'all',
};

function randomTensor(dims) {
    const size = dims.reduce((a, b) => a * b, 1);
    const data = new Float32Array(size);
    for (let i = 0; i < size; ++i)
        data[i] = Math.random();
    return new ort.Tensor('float32', data, dims);
}

async function time(path, dims) {
    const session = await ort.InferenceSession.create(path, options);
    const feeds = { input: randomTensor(dims) };
    await session.run(feeds); // first run sets the session up
    let total = 0;
    for (let i = 0; i < runs; ++i) {
        const start = process.hrtime.bigint();
        const out = await session.run(feeds);
        total += Number(process.hrtime.bigint() - start) / 1e6;
        if (!out.output)
            throw new Error('model has no output named "output"');
    }
    return total / runs;
}

const region = await time(regionPath, [1, 1, 640, 640]);
const gland = await time(glandPath, [1, 3, 256, 256]);
console.log(`onnxruntime-node ${ort.env.versions?.node ?? ''}, CPU, 4 intra-op threads, ${runs} runs`);
console.log(`  region model     ${region.toFixed(2)} ms`);
console.log(`  gland model      ${gland.toFixed(2)} ms`);
console.log(`ORT_REGION_MS=${region.toFixed(3)}`);
console.log(`ORT_GLAND_MS=${gland.toFixed(3)}`);
