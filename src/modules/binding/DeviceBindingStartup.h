#pragma once

// Creates the binding runtime and the pairing prompt and registers the
// runtime as the device links' binding link, in place of the empty default.
// Once per process, at start-up; later calls change nothing.
void registerDeviceBindingServices();
