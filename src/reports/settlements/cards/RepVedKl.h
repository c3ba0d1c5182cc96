#pragma once
// "Ведомость взаиморасчетов с клиентами": per client of the chosen client or
// group an opening balance, every receipt, sales invoice, revaluation act
// and money operation of the period with the balance after it, the
// client's totals by kind and its final debt or advance, and the totals
// over all clients; the text view and the grid. QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "clients/KlCondOnce.h"
#include "model/reports/PstRep.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

struct ClientMove;

class TRepVedKl {
 public:
  // Conditions as the window hands them.
  int32_t MgObj = 1000, CellObj = 1000, OrgObj = 1000;
  QString MgText = QStringLiteral("(все)"), CellText = QStringLiteral("(все)"), OrgText = QStringLiteral("(все)");
  QString ComponentName = QStringLiteral("FormRepVedKl");

  // The run.
  TDateTime datb = 0, date = 0, datt = 0;
  int32_t Kl = -1, SelMCode = 1000, SelCellCode = 1000, SelOrg = 1000;
  std::vector<TPstRep> StGRep;  // sorted by StGRepCompXE after the readers
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;

  // False when no client is chosen (nothing is done).
  bool Work();
  void RunInitOst();
  void SetBeginOst(int32_t kod, double amount);
  // The four sources of the files, and of the database.
  void SetFile();
  void SetSQL();
  void Clear();
  void Print();
  void PrintGrid();
  int GetHelpIndex() const { return 63; }
  static bool StGRepCompXE(const TPstRep& a, const TPstRep& b);
  // The name key of a client's rows.
  static QString NameKey(int32_t kod);

 private:
  KlCondOnce klPasses_;  // the run's client group, asked once a client
  // The walk of both views: a client's first row, each row with its column
  // (-1 for the opening) and the balance after it, a client's totals, the
  // totals of all.
  struct SheetWalk {
    std::function<void(const TPstRep&)> clientStart;
    std::function<void(TPstRep&, int col, double balance)> row;
    std::function<void(const double* totals, double balance)> clientEnd;
    std::function<void(const double* totals, double balance)> end;
  };
  void walk(const SheetWalk& w);
  void take(const ClientMove& m, bool file);
  void addRow(int32_t kod, int kind, const ClientMove& m, const QString& note);
  std::unordered_map<int32_t, size_t> opening_;
};

}  // namespace lmw::reports
