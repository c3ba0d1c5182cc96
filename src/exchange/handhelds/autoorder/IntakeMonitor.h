#pragma once
// The core of a handheld order monitor (1 to 15), run without a display:
// the watcher frame of the order watchers (settings "AutoPPC" + suffix,
// folders "DirPPC" + suffix + ".txt", journal "flogppc" + suffix) whose
// check cycle takes the handhelds' order files into invoices and transfers
// and notes the payment lists and day results waiting in the folders.
#include <QString>

#include "exchange/orders/OrderWatch.h"
#include "exchange/handhelds/autoorder/OrderRoutes.h"

namespace lmw::reps {

// The watcher member of monitor N (1 to 15).
const orders::WatcherMember& MonitorMember(int number);
// The file suffix of monitor N: none for the first.
QString MonitorSuffix(int number);

class IntakeMonitor : public orders::OrderWatch {
 public:
  IntakeMonitor(int number, bool viewOnly);
  int Number;
  RouteValues Values;

  QString Caption() const override;
  void RunCycle() override;
  void ProcessFolder(const QString& folder) override;
  // Rebuilds the markup list and the discount limits (before each cycle).
  void LoadTotalNac();
  // An information entry of a folder (status 2, organisation -1).
  void AddFolderNotice(const QString& folder, const QString& text);
  std::function<void(const QString& folder, const QString& title, const QString& text)> sendMessage;
};

}  // namespace lmw::reps
