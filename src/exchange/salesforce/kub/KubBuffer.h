#pragma once
// The КУБ tables' buffers are the exchanges' write buffers.
#include "exchange/salesforce/shared/WriteBuffer.h"

namespace lmw::sfa {

using KubBuffer = WriteBuffer;

}  // namespace lmw::sfa
