#pragma once

// Bounds of the operations that wait on a device. A silent device must not
// hold the light stack: a connection set-up ends within kConnectTimeoutMs and
// a subscription within kSubscribeTimeoutMs, released with deviceOffline.
inline constexpr int kBluetoothConnectTimeoutMs = 10000;
inline constexpr int kBluetoothSubscribeTimeoutMs = 5000;
// Length of one discovery window.
inline constexpr int kBluetoothDiscoveryWindowMs = 3000;
