#pragma once
// The lookups of the counterparty directory: names and groups of clients,
// accounting accounts, client groups and own organisations by code. The
// directory keeps its cards in memory for the whole run (accounts 0..100 and
// 500..699, groups 101..999, clients from 1001; own organisation N apart, as
// the card of code N + 100) and answers from there.
#include <QString>
#include <cstdint>
#include <unordered_map>

#include "store/RecordsClient.h"

namespace lmw {

class TKlientBuffers {
 public:
  void Clear();
  // Accounts, groups and clients, by the card's code.
  void PutCard(const Pk& card);
  // Own organisation number N.
  void PutOrg(int32_t N, const Pk& card);
  const Pk* Card(int32_t code) const;
  const Pk* Org(int32_t N) const;

 private:
  std::unordered_map<int32_t, Pk> cards_;
  std::unordered_map<int32_t, Pk> orgs_;
};

// The directory's buffers for the run.
TKlientBuffers& klientBuffers();

// The stored name of a client, account, group or own organisation; empty for
// a code the buffers do not hold.
QString NameKS(int32_t Code);
// NameKS; with Cut right-trimmed and cut before the first run of three blanks.
QString NameKl(int32_t Code, bool Cut);
// The name of own organisation N (the card of code N + 100); empty when none.
QString NameOrg(int32_t N);
// The group of a client (a group or parent client code) or of an account;
// -1 for another code and for one the buffers do not hold.
int32_t GrupKl(int32_t Kod);

}  // namespace lmw
