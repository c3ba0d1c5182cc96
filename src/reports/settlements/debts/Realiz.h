#pragma once
// "Отчет по расчетам с реализаторами" and "Отчет по реализаторам": the sales
// invoices of consignment agents with their payments (by number and payer,
// the payments after the period included); the second keeps the invoices
// paid in time, with the agent's reward. The store's files only. QtCore.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/BuyerRows.h"

namespace lmw::reports {

class TRealiz {
 public:
  virtual ~TRealiz() = default;
  // Conditions as the window hands them.
  bool CBoxReal = false, CBoxDolg = false;
  QString ComponentName = QStringLiteral("FormRepRealiz");

  // The run.
  int32_t SelCode = -1;
  TDateTime datb = 0, date = 0;
  std::vector<TRecRealiz> StGRep;
  QString PrintFN;
  QStringList MemoPrint;
  std::function<void(int stage, int percent)> progress;

  // False when the storage refused (the database keeps no such files).
  bool Work();
  void WorkFile();
  virtual void SetNk();
  void SetBalans();
  virtual void Clear();
  virtual void Print();
  // The rows the last Clear moved to close the gaps of those it dropped.
  int64_t RowsMoved() const { return rowsMoved_; }

 protected:
  // Drops the rows drop says, the kept ones in their order.
  void DropRows(const std::function<bool(const TRecRealiz&)>& drop);
  // Whether an invoice of the sale date and payment date is read.
  virtual bool Keeps(TDateTime sale, TDateTime pay) const;
  QString Title(const QString& caption) const;

 private:
  int64_t rowsMoved_ = 0;
};

class TRealizDay : public TRealiz {
 public:
  TRealizDay() { ComponentName = QStringLiteral("FormRepRealizDay"); }
  // The edits as typed; read again at each run.
  QString EdMin = QStringLiteral("0"), EdMax = QStringLiteral("10"), EdProcInt = QStringLiteral("99"),
          EdProc = QStringLiteral("0");
  bool CBoxNacProc = false;
  int32_t MinDay = 0, MaxDay = 10;
  double ProcOfNac = 0, ProcInt = 99;
  void Clear() override;
  void Print() override;
  double Reward(const TRecRealiz& r) const;

 protected:
  bool Keeps(TDateTime sale, TDateTime pay) const override;
};

// A number typed with the program's format settings (either separator);
// false when the text is none.
bool ReadRepNumber(const QString& text, double& out);

}  // namespace lmw::reports
