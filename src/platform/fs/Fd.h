#pragma once
// The store's files use the system layer's closing descriptor.
#include "platform/sys/Fd.h"

namespace lmw::fs {
using Fd = sys::Fd;
}  // namespace lmw::fs
