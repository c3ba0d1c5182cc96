#pragma once
// "Карточка взаиморасчетов": everything that passed between the firm and a
// client, a client group or the marked clients over the report period
// (receipts from it, sales invoices to it, supplier revaluation acts and
// money operations), after the opening balance, with turnovers and the
// closing balance; written as the text card or as one of three
// reconciliation acts, with the grid and the report-generator page's
// fields. QtCore.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/MovA.h"
#include "reports/framework/RepGrid.h"
#include "base/StoreSide.h"

namespace lmw::report {
class Report;
}

namespace lmw::reports {

class TMoveKl {
 public:
  // Conditions as the window hands them.
  int32_t SelOrg = 1000;  // 1000 every organisation, else its number less one
  QString OrgText = QStringLiteral("(все)");
  int RGValRub = 0;  // 0 roubles, 1 currency
  bool CBoxTov = false, CBoxA = false, CBoxSF = false, CBoxColor = false, CBoxNotLink = false;
  int ComBoxVP = 0;  // act layout
  QString EdDirector, EdGlavBuh, EdOrg, EdKl, EdDog;
  QString ComponentName = QStringLiteral("FormMoveKl");

  // The run.
  TDateTime datb = 0, date = 0, datt = 0, Start = 0;
  int32_t Kl = -1;  // the chosen client, group or (with marked clients) the first choice
  bool FlagGrup = false, FlagSet = false;
  double SumB = 0, SumE = 0, Sum01 = 0, Sum02 = 0;
  int32_t Box1B = 0, Box2B = 0, Box3B = 0, Box1E = 0, Box2E = 0, Box3E = 0;
  std::vector<TMovA> StGRep;  // sorted by StGRepCompXE
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  // stage 1..4 with its percent; -1 hides the progress.
  std::function<void(int stage, int percent)> progress;

  // The run: the computation of the side the report mode chooses, then the
  // card or the act and the grid.
  void Work();
  void WorkFile();
  void WorkSQL();
  void Print();
  void PrintA0();
  void PrintA1();
  void PrintA2();
  void VideoGrid();
  int GetHelpIndex() const { return 21; }

  // The report-generator page's fields: one record per row, one heading record.
  QVariant FRDataSetGetValue(int rec, const QString& name) const;
  QVariant FRDataSetZagGetValue(const QString& name) const;

  // Date, then number, then kind; never equal.
  static bool StGRepCompXE(const TMovA& a, const TMovA& b);
  // The row's expense (debit) and income (credit) cells, 0 when none.
  static double Expense(const TMovA& r);
  static double Income(const TMovA& r);
  // The journal to open for a grid row's number cell "NNNNN/K": (document
  // type of the report base, number); (0, 0) when it does not parse.
  static std::pair<int, int> DocOfCell(const QString& text);

 private:
  void begin();
  bool opening();
  double conv(double v, double kurs) const;
  void sortRows();
  QString actOrgName() const;
  QString actKlName() const;
  void actCells(double balance, QString& out) const;
  void actRowCells(const TMovA& r, QString& out);
  void actTurnover(QString& out) const;
  QString closingDate() const;
  void printAct2(bool numbered);
  void actTable(QStringList& out, const QString& head, const QString& openLabel, const QString& closeLabel,
                bool numbered);
  void writeOut(const QStringList& lines);
};

// The card's report-generator page over the last run (its two data sets);
// nullptr with the reason when the template could not be prepared.
std::unique_ptr<report::Report> PrepareFRMoveKl(const TMoveKl& card, QString* error = nullptr);

}  // namespace lmw::reports
