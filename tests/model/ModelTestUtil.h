#pragma once
// Helpers of the record-class tests: records filled with arbitrary bytes
// (garbage past the end of texts included), so that a copy that is not whole
// shows, and the counterparty directory filled for one test.
#include <cstring>
#include <map>
#include <random>

#include "base/Globals.h"
#include "model/clients/KlientLookup.h"
#include "store/records/RecordsClient.h"
#include "support/TestUtil.h"

namespace lmw::test {

// The bytes of a record class, whichever member holds them.
template <class R>
unsigned char* recData(R& r) {
  if constexpr (requires { r.data(); })
    return r.data();
  else
    return r.b.data();
}
template <class R>
const unsigned char* recData(const R& r) {
  if constexpr (requires { r.data(); })
    return r.data();
  else
    return r.b.data();
}

template <class R>
R noiseRecord(unsigned seed) {
  R r;
  std::mt19937 gen(seed);
  for (int i = 0; i < R::kSize; ++i) recData(r)[i] = static_cast<unsigned char>(gen());
  return r;
}

template <class R>
QString recHex(const R& r) {
  return toHex(recData(r), R::kSize);
}

// A counterparty directory of a few cards, installed for one test: names by
// code (own organisation N is code N + 100) and groups from the cards.
class ScopedKlients : public KlientSource {
 public:
  ScopedKlients() { setKlientSource(this); }
  ~ScopedKlients() override { setKlientSource(nullptr); }
  static Pk card(int32_t kod, const QString& name, int32_t grKod = 0) {
    Pk p;
    p.setKod(kod);
    p.setName(name);
    p.setGrKod(grKod);
    return p;
  }
  void add(int32_t kod, const QString& name, int32_t grKod = 0) {
    cards_.insert_or_assign(kod, card(kod, name, grKod));
  }
  void add(const Pk& p) { cards_.insert_or_assign(p.kod(), p); }
  bool CardKS(int32_t code, Pk& out) const override {
    const auto it = cards_.find(code);
    if (it == cards_.end()) return false;
    out = it->second;
    ++cardReads;
    return true;
  }
  mutable int cardReads = 0;
  QString NameKS(int32_t code) const override {
    const auto it = cards_.find(code);
    return it == cards_.end() ? QString() : it->second.name();
  }
  int32_t GrupKl(int32_t kod) const override {
    const auto it = cards_.find(kod);
    const bool known = kod >= 1001 || (kod >= 0 && kod <= 100) || (kod >= 500 && kod <= 699);
    return known && it != cards_.end() ? it->second.GrKod() : -1;
  }

 private:
  std::map<int32_t, Pk> cards_;
};

}  // namespace lmw::test
