#pragma once
// Documents with their debts and payments: an invoice with its ageing
// buckets, an invoice or payment of the representatives' pay report, a
// document sum of a client's debt details, a part of a split money
// operation, an invoice with a debt, and a debt document of the exchanges.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

class TRepDolgNk {
 public:
  int32_t CodeKl = 0, CodeMg = 0;
  QString NameKl;     // up to 40
  int32_t DOfKr = 0;  // days of credit
  int32_t DocNom = 0;
  TDateTime DocDat = 0, MDat = 0;
  double DocSum = 0, MSum = 0, RSum = 0;  // invoice, paid, returned

  static TRepDolgNk CreateNul(int32_t NewCodeKl, int32_t NewCodeMg, int32_t NewDocNom, TDateTime NewDocDat,
                              double NewDocSum);
  double DolgSum() const;  // the open debt
  // The days between today (on the program's clock) and the due date,
  // counted without sign: an invoice due more than a week ahead falls into
  // the buckets by the same rule as an overdue one.
  int64_t DaysFromDue() const;
  // The same against a today read once (Today()): a report of many invoices
  // asks it for every row, and each reading of the clock converts the time
  // to the local zone.
  int64_t DaysFromDue(TDateTime today) const;
  static TDateTime Today();
  double DolgSumTest() const;  // beyond the credit days
  double DolgSum7() const;     // 8..14 days
  double DolgSum14() const;    // 15..21
  double DolgSum21() const;    // 22..28
  double DolgSum28() const;    // more than 28
  // DolgSumTest and the four buckets at once, against today as Today()
  // read it.
  void Ageing(TDateTime today, double& test, double& d7, double& d14, double& d21, double& d28) const;
};

class TRepMTP {
 public:
  int32_t CodeKl = 0, CodeMg = 0;
  QString NameKl;  // up to 40
  int32_t DocNom = 0;
  TDateTime DocDat = 0, MDat = 0;
  double DocSum = 0, MSum = 0, MTPSum = 0;  // invoice, payment, the representative's share
  static TRepMTP CreateNul(int32_t NewCodeKl, int32_t NewCodeMg, int32_t NewDocNom, TDateTime NewDocDat,
                           double NewDocSum, double NewMTPSum);
  // One row per payment of the source's invoice.
  static TRepMTP CreateDbl(const TRepMTP& Source, double NewMSum, TDateTime NewMDat);
  double MTPSumAsM() const;  // the share earned by the payment
};

class TRecDocSum {
 public:
  double Sum = 0;
  TDateTime DT = 0, RealDT = 0;
  int32_t DocN = 0;
  double Plata = 0;
  static TRecDocSum Create(int32_t NewDocN, double NewSum, TDateTime NewDT, TDateTime NewRealDT);
};

class TElemDivS {
 public:
  int32_t DNom = 0;
  double DSum = 0;
  static TElemDivS Create(int32_t NewDNom, double NewDSum);
};

class TRecDogList {
 public:
  int32_t DocNom = 0;
  TDateTime DocDate = 0;
  double DocSum = 0, MoneySum = 0, ChSum = 0;
  int32_t DocKl = 0;
  static TRecDogList Create(int32_t NewDocNom, TDateTime NewDocDate, double NewDocSum, int32_t NewDocKl);
  double DolgSum() const;
};

class TRecDolg {
 public:
  int32_t DocNom = 0, CodeKl = 0;
  double DocSum = 0, ASum = 0;  // document, paid
  TDateTime DocDate = 0;
  static TRecDolg CreateNew(int32_t NewDocNom, int32_t NewCodeKl, double NewDocSum, double NewASum,
                            TDateTime NewDocDate);
};

}  // namespace lmw
