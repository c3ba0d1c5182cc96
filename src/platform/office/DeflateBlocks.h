#pragma once
// The block layout of a raw deflate stream, read from its codes alone.
#include <QtGlobal>

namespace lmw::office {

// Where a whole raw deflate stream's final block begins (the bit of its
// BFINAL flag) and where it ends (the bit after its end-of-block code).
// The stream's codes are walked without making its text: no window, no
// output and nothing asked of the heap. False where it is no whole stream.
bool finalBlockBits(const char* data, qsizetype size, qint64& header, qint64& end);

}  // namespace lmw::office
