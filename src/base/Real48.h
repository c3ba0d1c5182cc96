#pragma once
// The 6-byte real of the record files: byte 0 is the exponent with bias 129
// (0 means the value zero), bytes 1..5 hold 39 bits of mantissa little-endian
// with the hidden leading one, and the top bit of byte 5 is the sign.
#include <cstdint>
#include <stdexcept>

namespace lmw {

double real48ToDouble(const unsigned char* p);
// Rounds to the nearest 6-byte value (ties away from zero). Magnitudes too
// small for the format become zero; too large ones, NaN and infinity throw
// std::range_error: a record is never written with a value it cannot hold.
void doubleToReal48(double v, unsigned char* p);

}  // namespace lmw
