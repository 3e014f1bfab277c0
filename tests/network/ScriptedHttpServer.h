#pragma once

// The scripted loopback HTTP server lives with the other test helpers.
#include "support/ScriptedHttpServer.h"
