#pragma once
// The counterparty names the stock-now tests install: accounts and
// suppliers by code, and optionally one group for every client code.
#include <QString>
#include <map>

#include "model/clients/KlientLookup.h"

namespace lmw::test {

class AccountNames : public KlientSource {
 public:
  explicit AccountNames(std::map<int32_t, QString> names, int32_t clientGroup = -1)
      : names_(std::move(names)), group_(clientGroup) {
    setKlientSource(this);
  }
  ~AccountNames() override { setKlientSource(nullptr); }
  QString NameKS(int32_t c) const override {
    auto it = names_.find(c);
    return it == names_.end() ? QString() : it->second;
  }
  int32_t GrupKl(int32_t c) const override { return c > 1000 ? group_ : -1; }

 private:
  std::map<int32_t, QString> names_;
  int32_t group_;
};

}  // namespace lmw::test
