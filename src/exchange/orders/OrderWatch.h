#pragma once
// The core of an order-watcher window, run without a display: settings,
// folder list, code maps and journal; the cycle over the watched folders on
// a watch timer of TimeInt minutes; the 5-second status timer that shows
// the watch state and restarts a watch left off too long; read-only mode.
// The 9x7 member reads Excel order workbooks.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <set>

#include "exchange/orders/OrderInvoiceStep.h"
#include "exchange/orders/OrderJournal.h"
#include "exchange/orders/OrderStorage.h"
#include "exchange/orders/OrderWatchers.h"
#include "model/docs/NkElem.h"

namespace lmw::orders {

// The order parts already made, kept in the COMMON folder
// ("orderdone" + number + ".txt"): a file met again (its move failed, or a
// later section failed) does not make its invoices twice.
class DoneParts {
 public:
  explicit DoneParts(QString win) : win_(std::move(win)) {}
  static QString Key(const QString& path, int section);
  bool has(const QString& key);
  void add(const QString& key);

 private:
  void reload();
  QString win_;
  std::set<QString> keys_;
};

class OrderWatch {
 public:
  OrderWatch(const WatcherMember& member, bool viewOnly)
      : OrderWatch(member, QString::number(member.number), viewOnly) {}
  // A watcher whose files carry the suffix Suffix (the handheld monitor 1 has none).
  OrderWatch(const WatcherMember& member, const QString& suffix, bool viewOnly);
  virtual ~OrderWatch();
  const WatcherMember& Member;
  QString WinName;
  bool FlagViewOnly;
  bool FlagAutoRep = false;
  MonitorSettings Settings;
  QStringList Folders;
  TextKeyMap ClientMap, GoodsMap, LocalMap;
  OrderJournal Journal;
  TDateTime DocTime = 0, FileTime = 0;
  QString Panel0, Panel1;  // the status bar
  std::function<void()> onStatus;   // a panel changed
  std::function<void()> onJournal;  // the journal changed

  virtual QString Caption() const;
  // The watch timer: on, interval TimeInt × 60000 ms; off.
  void StartWatch();
  void StopWatch();
  bool WatchOn() const { return watchId_ != 0; }
  int IntervalMs() const { return Settings.TimeInt * 60000; }
  int TT = 0;
  void TIntTimer();
  void TInfoTimer();
  void ButTestClick() { TIntTimer(); }
  void RunAutoRep();
  // The interval box: a text that is no integer keeps the interval.
  void ComBoxIntChange(const QString& text);
  virtual void RunCycle();
  virtual void ProcessFolder(const QString& folder);
  // The member's reader of one order file (the 9x7 workbook here).
  virtual void ReadOrderFile(const QString& path, const QString& uidPrefix);
  void FormClose();
  // The client map is the file windows 98 and 99 share, edited row by row.
  bool SharedClientMap() const;
  // What the invoice step takes from the window now.
  InvoiceStepValues StepValues() const;
  static BarGroups LoadListBar();
  bool Running() const { return running_; }
  // The last cycle's error, reported in no window.
  QString LastError;

 protected:
  // The goods group of each bar code (or code), read once a folder pass.
  BarGroups listBar_;
  DoneParts done_;
  // A file that cannot be read stays where it is, told in the journal once.
  void ReportUnreadable(const QString& path, const QString& why);
  // The client of a shop by the client map; the default buyer when the
  // shop has no row or its value is no integer.
  int32_t ClientOf(const QString& shop) const;
  // The invoice step over one order of the file: part numbers the parts
  // already made (by part + section) so a file read again makes none twice.
  // setup adjusts the step. False when a section could not be saved.
  bool InvoiceOrder(const QString& path, int part, std::vector<TNkElem> lines, int32_t client, const QString& uid,
                    const std::function<void(OrderInvoiceStep&)>& setup = {});
  // The file moved into the day's subfolder "yyyy-MM-dd" of its folder.
  void MoveToDayFolder(const QString& path);
  // The files of the member's mask in the folder, in name order.
  QStringList FolderFiles(const QString& folder) const;

 private:
  int watchId_ = 0, infoId_ = 0;
  bool running_ = false;
  // The bar-code map of the last folder pass and the catalogue's token it
  // was read at: read again only when the catalogue may have changed.
  BarGroups barCache_;
  QByteArray barCacheVersion_;
  void status(QString& panel, const QString& text);
  void scheduleInfo();
};

// The order lines of a 9x7 workbook and the shop identifier of cell D4.
struct Workbook9x7 {
  QString Shop;
  std::vector<TNkElem> Lines;
};
Workbook9x7 ReadWorkbook9x7(const QString& path);

}  // namespace lmw::orders
