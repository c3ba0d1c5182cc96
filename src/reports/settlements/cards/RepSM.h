#pragma once
// "Структура расчетов с клиентом по учетным счетам": for a client or group
// and the period, the money paid out of each accounting account to it and
// paid into each account by it, each also in the operations' second
// amount; a branch filter by the accounts' notes. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "base/dates/DateTime.h"
#include "clients/KlCondOnce.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct TAccountRec;
}

namespace lmw::reports {

class TRepSM {
 public:
  // One account code's four amounts: paid out (and its second amount), paid in.
  struct Entry {
    double Out = 0, OutB = 0, In = 0, InB = 0;
  };
  static constexpr int kCodes = 700;

  // Conditions as the window hands them.
  QString Branch;  // the text of "Филиал"; empty or "(все)": every account
  QString ComponentName = QStringLiteral("FormRepSM");
  TDateTime StartTime = 0;

  // The run.
  TDateTime datb = 0, date = 0;
  std::array<Entry, kCodes> msum{};
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;

  void Work();
  // One money operation of the period into the entries of its accounts.
  void Post(const TAccountRec& b);
  void Print();
  void VideoGrid();
  // Whether the branch filter shows the account.
  bool Shown(int32_t code) const;

  // The items of "Филиал": "(все)", then the non-empty trimmed notes of the
  // accounts in the directory's order, each once.
  static QStringList BranchItems();
  // Codes 0..100 and 500..699 are accounts; 101..499 are client groups.
  static bool IsAccount(int32_t code) { return (code >= 0 && code <= 100) || (code >= 500 && code < kCodes); }

 private:
  KlCondOnce klPasses_;  // the run's client group, asked once a client
};

}  // namespace lmw::reports
