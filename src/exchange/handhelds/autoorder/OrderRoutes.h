#pragma once
// What the intake monitor does with one order file a handheld left in a
// watched folder: its header read, the order split by goods section or by
// marking kind, a cash-mode sales invoice or an internal transfer made
// without questions, the file archived under \PPCArh\<folder>\dd_mm_yy and
// one entry written to the monitor's order journal.
#include <QString>
#include <array>
#include <functional>
#include <map>

#include "base/dates/DateTime.h"

namespace lmw::orders {
class OrderJournal;
}

namespace lmw::reps {

// The order header as the monitor reads it; values upper-cased.
struct OrderHeader {
  int32_t KlCode = -1, ShCode = -1, DopCenCode = -1, OrgCode = 1, DocType = 1, WorkCode = 0, Flags = 0;
  QString UID = QStringLiteral("(нет)");
  TDateTime DocTime = 0, FileTime = 0;
  QDate DateR;
  QString StPrimZ, InfoEvent;
  double SumEvent = 0;
  bool FlagVDoc = false, FlagAc = false, FlagSV = false;
};

// The highest accounting account code.
inline constexpr int kMaxAccount = 100;

// The monitor's values the routes read.
struct RouteValues {
  int MinProcExe = 10, CarCodeSV = 0;
  bool AutoCar = false, UseSale = false, UseOrg = false, UseLastDay = false, UseSelPrc = false,
       UseNetReserv = false;
  std::array<double, 201> MaxProc{};  // by goods group 1..200
  std::map<QString, double> TotalNac;  // folder key → markup percent
  std::map<int32_t, int> MarkCodes;    // goods code → marking kind 1..3
  RouteValues() { MaxProc.fill(100); }
};

// What one route did.
struct RouteResult {
  int32_t DocNom = 0;
  int Status = 0;
  bool Saved = false, Empty = false;
  QString ArchivedAs;  // the archived file's final path; empty: not archived
};

class OrderRoutes {
 public:
  OrderRoutes(orders::OrderJournal& journal, const RouteValues& values) : journal_(journal), v_(values) {}
  OrderHeader H;

  // True when the file is an order (a client 1001 and above, or an account).
  bool ReadOrderHeader(const QString& fileName);
  void SplitBySections(const QString& fileName, const QString& folderKey);
  void SplitByMarking(const QString& fileName, const QString& folderKey);
  RouteResult OrderToSale(const QString& fileName, const QString& folderKey, const QString& partSuffix);
  RouteResult OrderToTransfer(const QString& fileName);
  // Under Varnet the representative is told of each order; installed by the
  // message window's library (empty: nothing sent).
  std::function<void(const QString& folder, const QString& title, const QString& text)> sendMessage;
  std::vector<RouteResult> Results;

  static QString FolderNameOfFile(const QString& fileName);
  // The archived file's final name; the path it now has.
  static QString SetDoneName(const QString& fileName, int32_t code);
  // Moves the order into \PPCArh\<folder>\dd_mm_yy of the database folder;
  // the path it now has (empty when the move failed).
  static QString ArchiveOrder(const QString& fileName);
  // The section of a goods group's name: {n} with n 1 to 20, else 0.
  static int SectionOfGrup(const QString& line);

 private:
  orders::OrderJournal& journal_;
  const RouteValues& v_;
};

}  // namespace lmw::reps
