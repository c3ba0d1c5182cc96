#pragma once
// The consolidated sales invoice of a period for the accounting program:
// the posted invoices of the database merged up to a maximum sum into one
// invoice (variant 1: lines merged by goods code at the accounting price
// plus a markup, optionally the biggest goods first; variant 2: whole
// invoices in date order), written as the block layouts "1sbtrans" and
// "1sb2016", with the protocol of the run.
#include <QString>
#include <QStringList>
#include <vector>

#include "base/dates/DateTime.h"
#include "common/CodeSets.h"
#include "store/records/RecordsDocs.h"

namespace lmw::exchange {

struct TOne1CCond {
  TDateTime DatB = 0, DatE = 0;
  int32_t TypeDoc = 0;     // 0 any
  int32_t SelOrg = 1000;   // the organisation documents store, 1000 any
  double MaxSum = 0;
  double Proc = 0;         // markup, variant 1
  QString NotKl;           // ";" codes ";"
  QStringList NotName;     // name beginnings, variant 1
  Set200 NotGr{};          // goods groups, variant 2
  int NDS = 0;             // 0 any, 1 only 18 %, 2 only 10 %, 3 only 20 %
  bool Optimize = false;   // "Оптимизировать количество строк" (with a maximum)
};

// An invoice the variant 2 took.
struct TOne1CInvoice {
  int32_t n = 0;
  TDateTime date = 0;
  int32_t kod = 0;
  double sum = 0;
};

struct TOne1CResult {
  std::vector<Prihod_2> lines;  // in the files' order
  double SumSale = 0, SumBuh = 0, SumNkl = 0;
  TDateTime MaxDate = 0;
  std::vector<TOne1CInvoice> taken;  // variant 2
};

// The merge of the period's invoices (the database's, in date order).
TOne1CResult CollectOne1C(const TOne1CCond& c, int variant);
// The two files into dir (trimmed; an empty one is refused as a missing
// folder is), named with the stamp when it is not empty; their paths.
QStringList WriteOne1CFiles(const QString& dir, const TOne1CResult& r, TDateTime periodEnd, const QString& stamp);
// ";"-separated client codes as the exclusion text ";12;34;".
QString One1CExcludedClients(const QString& edit);
QStringList One1CNameExclusions(const QString& edit);

}  // namespace lmw::exchange
