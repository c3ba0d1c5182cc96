#pragma once
// The movements of settlements with clients, as the settlement sheets read
// them from the store's files or the database's report queries: accepted
// receipts (Σ kol·cz, 0 without the purchase-price right), sales invoices
// (Σ kol·czg), revaluation acts (Σ kol·czg − Σ kol·cz, the purchase side 0
// without the right) and money operations (their amount), each with its
// client, date, number, note and organisation. The caller holds the store
// lock on the file side. QtCore.
#include <QString>
#include <cstdint>
#include <functional>

#include "base/dates/DateTime.h"

namespace lmw::reports {

struct ClientMove {
  enum Kind { Receipt = 1, Sale = 2, Revaluation = 4, Money = 5 };
  Kind kind = Receipt;
  int32_t kod = 0;   // the document's client; the payer of money
  int32_t kodP = 0;  // money: the payee
  TDateTime dat = 0;
  int32_t n = 0;
  int32_t dnom = 0;  // money: the invoice it names
  int32_t org = 0;
  double sum = 0;
  QString note;  // the header's note, the operation's comment
};

struct ClientMoveSource {
  bool purchase = true;  // the operator's extra right 31
  int32_t sqlOrg = 1000;  // the organisation of the database's queries
  TDateTime sqlEnd = 0;   // the queries' end (exclusive)
  std::function<void(int stage, int percent)> progress;
};

// Every accepted document and every money operation of the files, in the
// order receipts, money, sales invoices, revaluation acts.
void ForEachClientMoveFile(const ClientMoveSource& s, const std::function<void(const ClientMove&)>& fn);
// The same over the database's report queries before sqlEnd.
void ForEachClientMoveSQL(const ClientMoveSource& s, const std::function<void(const ClientMove&)>& fn);

}  // namespace lmw::reports
