#pragma once
// Helpers of the record-class tests: records filled with arbitrary bytes
// (garbage past the end of texts included), so that a copy that is not whole
// shows, and the counterparty directory filled for one test.
#include <cstring>
#include <random>

#include "clients/KlientLookup.h"
#include "common/Globals.h"
#include "support/TestUtil.h"

namespace lmw::test {

template <class R>
R noiseRecord(unsigned seed) {
  R r;
  std::mt19937 gen(seed);
  for (int i = 0; i < R::kSize; ++i) r.data()[i] = static_cast<unsigned char>(gen());
  return r;
}

template <class R>
QString recHex(const R& r) {
  return toHex(r.data(), R::kSize);
}

// Clears the directory's buffers before and after the test.
struct ScopedKlients {
  ScopedKlients() { klientBuffers().Clear(); }
  ~ScopedKlients() { klientBuffers().Clear(); }
  static Pk card(int32_t kod, const QString& name, int32_t grKod = 0) {
    Pk p;
    p.setKod(kod);
    p.setName(name);
    p.setGrKod(grKod);
    return p;
  }
  void add(int32_t kod, const QString& name, int32_t grKod = 0) { klientBuffers().PutCard(card(kod, name, grKod)); }
};

}  // namespace lmw::test
