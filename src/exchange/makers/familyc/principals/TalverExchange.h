#pragma once
// The runs of the exchange with the principal Тальвер, as its window starts
// them: the data sets and "send.cmd", the sales report with the access
// token of "auth.cmd" handed to "send_sales.cmd", the fetch of orders by
// "get.cmd" and their turning into order files for the handheld order
// intake. The window fills the controls' state before each run; the logs
// are the window's two memos. The principal's data are the database's: in
// file mode every run refuses with the message of SQL-only work.
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>

#include "exchange/makers/familyc/principals/TalverFiles.h"

namespace lmw::maker::talver {

// What the window's controls hold at the moment of a run.
struct TalverControls {
  QString MobDir;
  QString Code01, Code02;
  int32_t OrgCode01 = -1, OrgCode02 = -1, DocType01 = 1, DocType02 = 1;
  QDate DTPBegin, DTPEnd;
};

class TalverExchange {
 public:
  TalverExchange();

  // The saved profile the runs use (SaveProfile refreshes it).
  TalverProfile Profile;
  TalverControls C;
  // The sending log (MemoInfo) and the orders log (MemoInf).
  QStringList MemoInfo, MemoInf;
  std::function<void()> onLog;  // after every line (the window repaints)

  // The creation's period: the 31 days before today, up to today.
  void DefaultPeriod();
  // The previous month: its first day up to the first of this one.
  void PreviousMonthPeriod();

  // Each false when refused or failed (the reason logged).
  bool SendData();
  bool SendSalesReport();
  bool GetOrders();
  bool ProcessOrders();

  // The steps of SendData; each returns the entries written.
  void BuildRemainsAndPrices(int& remains, int& prices);
  int BuildClients();
  int BuildDebts();
  int BuildSales();

  // The trimmed exchange folder, the file of a name in it.
  QString Dir() const;
  QString FileOf(const QString& name) const;

  // The goods code of a barcode in the barcode list, empty when absent.
  QString CodeOfBarcode(const QString& barcode) const;

 private:
  // False (with the log line) when this mode or an empty folder refuses.
  bool mayRun(QStringList& memo);
  void log(QStringList& memo, const QString& text);
  QString stamp() const;
  // Starts a script of the exchange folder; false (logged) when it could not
  // be started.
  bool startScript(QStringList& memo, const QString& name, const QStringList& args);
  std::map<QString, int32_t> barcodes_;  // goods code by trimmed barcode
};

}  // namespace lmw::maker::talver
