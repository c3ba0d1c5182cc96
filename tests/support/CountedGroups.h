#pragma once
// The client directory's source with its group look-ups counted, installed
// for a scope: for the tests that a walk asks a client's group once, not a
// record.
#include "model/clients/KlientLookup.h"

namespace lmw::test {

class CountedGroups : public KlientSource {
 public:
  CountedGroups() : inner_(klientSource()) { setKlientSource(this); }
  ~CountedGroups() override { setKlientSource(inner_); }
  CountedGroups(const CountedGroups&) = delete;
  CountedGroups& operator=(const CountedGroups&) = delete;
  QString NameKS(int32_t code) const override { return inner_->NameKS(code); }
  int32_t GrupKl(int32_t kod) const override {
    ++looks;
    return inner_->GrupKl(kod);
  }
  bool CardKS(int32_t code, Pk& card) const override { return inner_->CardKS(code, card); }
  QString NameOrgKS(int32_t n) const override { return inner_->NameOrgKS(n); }
  bool OrgCardKS(int32_t n, Pk& card) const override { return inner_->OrgCardKS(n, card); }
  mutable long looks = 0;

 private:
  const KlientSource* inner_;
};

}  // namespace lmw::test
