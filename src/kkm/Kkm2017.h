#pragma once
// The Shtrih-M register window's work, without the window: the receipt
// loaded from a cash-sale invoice or a list of lines, and the receipts,
// shift, report and cash operations sent to the register through the one
// driver object (Driver()). The window copies its fields in, runs an
// operation and shows the fields and the log lines that come out.
#include <QString>
#include <QStringList>
#include <functional>

#include "base/dates/DateTime.h"
#include "common/StGCollect.h"
#include "kkm/KkmFamily.h"

namespace lmw::kkm {

class TDriver;

// Characters of a receipt line by the register's model.
int LineWidth(int UModel);
// A marking code as the register takes it, with the group separators.
QString MarkForSending(const QString& code, int art3);
// The check results of a marking code, one log line each.
QStringList MarkCheckLines(int localResult, int localError, int markingType2, int serverError, int serverStatus);

class TKkm2017 {
 public:
  TKkm2017();

  // The receipt.
  TStGCollect StGDocLocal;
  MarkList ListMark;
  double SumItog = 0;
  int32_t SelDocNom = 0;
  bool Flag12 = false;

  // The window's fields.
  QString EdNal, EdCard, EdCred, EdAvans, EdMoney;
  bool CBoxNotMark = false;
  bool CBoxINN = true;
  QString LabINN = QStringLiteral("***"), LabName = QStringLiteral("***");
  QString LabInfo;

  // The operation log (MemoInfo); every line also goes to onLog.
  QStringList MemoInfo;
  std::function<void(const QString&)> onLog;

  void LoadDoc2022(int32_t DocNom, TDateTime DocDat, int32_t CodeKl, const TStGCollect* LDoc);
  void LoadDocFromList(int32_t DocNom, const LineList* LDoc);

  // Each operation catches its own errors: it never raises.
  void PrintCheck(bool ret);
  // Whether the last PrintCheck's receipt was closed by the register.
  bool CheckClosed = false;
  void PrintAvans(bool ret);
  void CancelCheck();
  void RepeatCheck();
  void CashIn();
  void CashOut();
  void OpenDay();
  void RepX();
  void RepZ();

  double PaymentSum() const;
  // Whether the driver in use is the emulator (false when there is none).
  bool Emulated();

 private:
  void log(const QString& line);
  void LogDriverError(const QString& op);
  void LogResult();
  // Runs an operation, ending it quietly on the driver's silent abort and
  // with the message on any other error.
  void guarded(const std::function<void()>& op);
  void setBuyerNone();
  TDriver& drv();
  void itemFlags(int tax1);
  void sendPayments();
  void cash(const QString& method);
};

}  // namespace lmw::kkm
