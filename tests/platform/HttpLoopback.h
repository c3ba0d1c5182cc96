#pragma once
// The loopback server lives in tests/support; this name stays for the
// tests that include it from here.
#include "support/HttpLoopback.h"
