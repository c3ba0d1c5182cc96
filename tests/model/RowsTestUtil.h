#pragma once
// Helpers of the report-row tests: a counterparty directory of whole cards
// and records written byte by byte from their layout tables.
#include <QByteArray>
#include <cstring>
#include <map>
#include <vector>

#include "base/text/CodePage.h"
#include "base/records/Real48.h"
#include "model/clients/KlientLookup.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"
#include "support/TestUtil.h"

namespace lmw::test {

// Cards by code, installed for one test; names and groups come from them.
class CardKlients : public KlientSource {
 public:
  CardKlients() { setKlientSource(this); }
  ~CardKlients() override { setKlientSource(nullptr); }
  Pk& add(int32_t kod, const QString& name, int32_t grKod = 0) {
    Pk p;
    p.setKod(kod);
    p.setName(name);
    p.setGrKod(grKod);
    return cards_.insert_or_assign(kod, p).first->second;
  }
  QString NameKS(int32_t code) const override {
    const auto it = cards_.find(code);
    return it == cards_.end() ? QString() : it->second.name();
  }
  int32_t GrupKl(int32_t kod) const override {
    const auto it = cards_.find(kod);
    return it == cards_.end() ? -1 : it->second.GrKod();
  }
  bool CardKS(int32_t code, Pk& Rec) const override {
    const auto it = cards_.find(code);
    if (it == cards_.end()) return false;
    Rec = it->second;
    return true;
  }

 private:
  std::map<int32_t, Pk> cards_;
};

// Sets entries of a named list for one test and empties the list after.
class ScopedList {
 public:
  explicit ScopedList(TGrupNameList& list) : list_(list), saved_(list) {}
  ~ScopedList() { list_ = saved_; }
  void set(int32_t code, const QString& name) {
    TGrupName& e = list_[static_cast<size_t>(code - 1)];
    e.setNom(code);
    e.setName(name);
  }

 private:
  TGrupNameList& list_;
  TGrupNameList saved_;
};

// A record written by hand at the offsets of its layout table; tiled() tells
// whether every byte was written by exactly one field.
class HandRecord {
 public:
  explicit HandRecord(int size) : b_(size, '\0'), owner_(static_cast<size_t>(size), 0) {}
  HandRecord& u8(int off, uint8_t v) {
    take(off, 1);
    b_[off] = static_cast<char>(v);
    return *this;
  }
  HandRecord& i32(int off, int32_t v) {
    take(off, 4);
    const auto u = static_cast<uint32_t>(v);
    for (int j = 0; j < 4; ++j) b_[off + j] = static_cast<char>((u >> (8 * j)) & 0xff);
    return *this;
  }
  HandRecord& r48(int off, double v) {
    take(off, 6);
    doubleToReal48(v, reinterpret_cast<unsigned char*>(b_.data()) + off);
    return *this;
  }
  HandRecord& f64(int off, double v) {
    take(off, 8);
    std::memcpy(b_.data() + off, &v, 8);
    return *this;
  }
  HandRecord& str(int off, int len, const QString& s) {
    take(off, len + 1);
    const QByteArray t = cp::toCp1251(s);
    b_[off] = static_cast<char>(t.size());
    std::memcpy(b_.data() + off + 1, t.constData(), static_cast<size_t>(t.size()));
    return *this;
  }
  bool tiled() const {
    for (int o : owner_)
      if (o != 1) return false;
    return true;
  }
  template <class R>
  R record() const {
    R r;
    std::memcpy(r.data(), b_.constData(), R::kSize);
    return r;
  }
  QString hex() const { return toHex(b_); }

 private:
  void take(int off, int n) {
    for (int j = 0; j < n; ++j) ++owner_.at(static_cast<size_t>(off + j));
  }
  QByteArray b_;
  std::vector<int> owner_;
};

template <class R>
QString hexOf(const R& r) {
  return toHex(r.data(), R::kSize);
}

}  // namespace lmw::test
