#!/usr/bin/env python3
"""Writes ONNX models for the gland analysis library's tests and benchmark.

Both kinds keep the library's model contracts: one float input named "input"
and one float output named "output".

  region model  [1, 1, 640, 640] -> [1, 1, 640, 640]  (region score per pixel)
  gland model   [1, 3, 256, 256] -> [1, 2, 256, 256]  (background, gland)

  make-test-models.py test  OUT_DIR   small models with known answers
  make-test-models.py bench OUT_DIR   a random-weight U-Net-like pair of a
                                      realistic size (a few MB each)
"""

import argparse
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = 11
IR_VERSION = 6


def save(graph, path):
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", OPSET)],
                              producer_name="tessara-test-models")
    model.ir_version = IR_VERSION
    onnx.checker.check_model(model)
    onnx.save(model, path)


def io(channels_in, channels_out, side_in, side_out=None):
    side_out = side_in if side_out is None else side_out
    return (helper.make_tensor_value_info("input", TensorProto.FLOAT, [1, channels_in, side_in, side_in]),
            helper.make_tensor_value_info("output", TensorProto.FLOAT, [1, channels_out, side_out, side_out]))


def pointwise(name, weights, bias, side, stride=1):
    """A 1 x 1 convolution: output[o] = sum_i weights[o][i] * input[i] + bias[o]."""
    w = np.asarray(weights, dtype=np.float32)
    b = np.asarray(bias, dtype=np.float32)
    out_channels, in_channels = w.shape
    side_out = (side - 1) // stride + 1
    inp, out = io(in_channels, out_channels, side, side_out)
    node = helper.make_node("Conv", ["input", "w", "b"], ["output"], kernel_shape=[1, 1],
                            strides=[stride, stride], name="conv")
    graph = helper.make_graph([node], name, [inp], [out],
                              initializer=[numpy_helper.from_array(w.reshape(out_channels, in_channels, 1, 1), "w"),
                                           numpy_helper.from_array(b, "b")])
    return graph


def write_test_models(out_dir):
    models = {
        # region score = a * grey + c
        "region_zero.onnx": pointwise("region_zero", [[0.0]], [0.0], 640),
        "region_one.onnx": pointwise("region_one", [[0.0]], [1.0], 640),
        "region_scale2.onnx": pointwise("region_scale2", [[2.0]], [0.0], 640),
        # an output far smaller than 640 x 640: the analysis must fail cleanly
        "region_small_output.onnx": pointwise("region_small_output", [[1.0]], [0.0], 640, stride=64),
        # background 0.5, gland = mean of red, green and blue
        "gland_mean.onnx": pointwise("gland_mean", [[0.0, 0.0, 0.0], [1 / 3, 1 / 3, 1 / 3]], [0.5, 0.0], 256),
        # equal scores everywhere (a tie is background)
        "gland_tie.onnx": pointwise("gland_tie", [[0.0, 0.0, 0.0], [0.0, 0.0, 0.0]], [0.25, 0.25], 256),
        # gland everywhere
        "gland_all.onnx": pointwise("gland_all", [[0.0, 0.0, 0.0], [0.0, 0.0, 0.0]], [0.0, 1.0], 256),
    }
    for name, graph in models.items():
        save(graph, os.path.join(out_dir, name))
    # A small U-Net with the bench models' layers, for the test that our
    # convolution kernel gives OpenCV's answers on a whole network.
    save(UNetBuilder(seed=3).build("unet_small", 3, 2, 64, base=8, depth=2), os.path.join(out_dir, "unet_small.onnx"))


class UNetBuilder:
    """A plain U-Net: two 3 x 3 convolutions with ReLU per level, max pooling
    down, 2 x 2 transposed convolutions up, skip connections by concatenation."""

    def __init__(self, seed):
        self.rng = np.random.default_rng(seed)
        self.nodes = []
        self.initializers = []
        self.counter = 0

    def _name(self, prefix):
        self.counter += 1
        return f"{prefix}{self.counter}"

    def _weights(self, shape, fan_in):
        w = self.rng.standard_normal(shape).astype(np.float32) * np.float32(np.sqrt(2.0 / fan_in))
        name = self._name("w")
        self.initializers.append(numpy_helper.from_array(w, name))
        return name

    def _bias(self, channels):
        name = self._name("b")
        self.initializers.append(numpy_helper.from_array(np.zeros(channels, dtype=np.float32), name))
        return name

    def conv(self, x, cin, cout, k=3, relu=True, output=None):
        w = self._weights((cout, cin, k, k), cin * k * k)
        y = output if output and not relu else self._name("conv")
        pad = k // 2
        self.nodes.append(helper.make_node("Conv", [x, w, self._bias(cout)], [y], kernel_shape=[k, k],
                                           pads=[pad] * 4))
        if relu:
            r = output or self._name("relu")
            self.nodes.append(helper.make_node("Relu", [y], [r]))
            return r
        return y

    def pool(self, x):
        y = self._name("pool")
        self.nodes.append(helper.make_node("MaxPool", [x], [y], kernel_shape=[2, 2], strides=[2, 2]))
        return y

    def up(self, x, cin, cout):
        w = self._weights((cin, cout, 2, 2), cin * 4)
        y = self._name("up")
        self.nodes.append(helper.make_node("ConvTranspose", [x, w, self._bias(cout)], [y], kernel_shape=[2, 2],
                                           strides=[2, 2]))
        return y

    def concat(self, a, b):
        y = self._name("cat")
        self.nodes.append(helper.make_node("Concat", [a, b], [y], axis=1))
        return y

    def build(self, name, cin, cout, side, base, depth, final=None):
        x = "input"
        skips = []
        channels = cin
        for level in range(depth):
            width = base << level
            x = self.conv(self.conv(x, channels, width), width, width)
            skips.append((x, width))
            x = self.pool(x)
            channels = width
        width = base << depth
        x = self.conv(self.conv(x, channels, width), width, width)
        channels = width
        for skip, skip_width in reversed(skips):
            x = self.up(x, channels, skip_width)
            x = self.concat(x, skip)
            x = self.conv(self.conv(x, 2 * skip_width, skip_width), skip_width, skip_width)
            channels = skip_width
        if final:
            y = self.conv(x, channels, cout, k=1, relu=False)
            self.nodes.append(helper.make_node(final, [y], ["output"]))
        else:
            self.conv(x, channels, cout, k=1, relu=False, output="output")
        inp, out = io(cin, cout, side)
        return helper.make_graph(self.nodes, name, [inp], [out], initializer=self.initializers)


def write_bench_models(out_dir):
    save(UNetBuilder(seed=7).build("region_unet", 1, 1, 640, base=16, depth=4, final="Sigmoid"),
         os.path.join(out_dir, "region_unet.onnx"))
    save(UNetBuilder(seed=11).build("gland_unet", 3, 2, 256, base=16, depth=4),
         os.path.join(out_dir, "gland_unet.onnx"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("kind", choices=["test", "bench"])
    parser.add_argument("out_dir")
    args = parser.parse_args()
    os.makedirs(args.out_dir, exist_ok=True)
    if args.kind == "test":
        write_test_models(args.out_dir)
    else:
        write_bench_models(args.out_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main())
