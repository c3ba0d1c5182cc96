#pragma once
// "Долги клиентов": the balance of settlements of every counterparty at the
// start of a day (opening balances, then the accepted documents and money
// operations before it), with the overdue parts against the credit term,
// the amounts payable to suppliers whose goods are sold on commission and
// subgroup totals; the text list, the grid with its colour marks and
// payment notes, and the balances kept as an opening-balances file of the
// temporary folder. QtCore.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "base/dates/DateTime.h"
#include "clients/KlCondOnce.h"
#include "model/clients/RecGrupDolg.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

// One counterparty's entry of the debts table (entry i is code i).
struct TDolg {
  // The first 10 characters of the name, Windows-1251: the key of SortByName
  // (a run sorts by the directory's names and leaves it empty).
  QByteArray Name;
  int32_t Kod = 0;
  double Sum = 0;  // above 0 the counterparty owes
  double SumRD = 0;
  double SumTov = 0;
  TDateTime LastDat = 0;
  double GrSum = 0;
  int32_t DayOnCred = 0;
  QString DopInfo;
  double SumRDMinus = 0;
  double SumRDPlus = 0;
};

class TDolgKl {
 public:
  // Conditions as the window hands them.
  int RGValRub = 0;
  bool CBoxReal = false, CBoxIndCred = false, CBoxDolgOnly = false, CBoxPst = false, CBoxTel = false,
       CBoxDat = false, CBoxGrup = false, CBoxPrintDopForm = false, CBoxMg = false, CBoxDopInfo = false;
  QString EdDay = QStringLiteral("0"), EdDayInt = QStringLiteral("5");
  int ComBoxSort = 0;  // 0 none, 1 by the debt, 2 by the name
  int32_t MgObj = 1000;
  QString MgText = QStringLiteral("(все)");
  int32_t OrgObj = 1000;  // 1000 or the organisation's code
  int OrgIndex = 0;
  QString OrgText = QStringLiteral("(все)");
  QString ComponentName = QStringLiteral("FormDolgKl");

  // The run.
  std::vector<TDolg> Dolg;
  int32_t Kl = 101;   // the chosen group
  QString KlSet;      // the groups chosen in the client tree
  TDateTime date = 0, Start = 0;
  int32_t SelOrg = 1000;
  int32_t DefInt = 5;
  int32_t DayDef = 0;
  int DolgCount = 0;
  std::map<int32_t, TRecPrimPay> ListPrimPay;
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  int PrimCol = -1;
  std::function<void(int stage, int percent)> progress;

  // The run; false (with the message shown) when a day count is no whole
  // number.
  bool Work();
  void WorkFile();
  void WorkSQL();
  TDateTime DatR(int32_t Kod, int32_t DayInt) const;
  void SetGrupDolg();
  void SaveAsInitOst();
  void Print();
  void PrintGr();
  void VideoGrid();
  void VideoGridGr();
  int GetHelpIndex() const { return 18; }
  // The exchange sorts' order (equal keys never exchanged), found from the
  // keys' ranks in about n log n steps.
  static void SortBySum(std::vector<TDolg>& d, double TDolg::*key);
  static void SortByName(std::vector<TDolg>& d);
  // The steps the last of them took, for the tests.
  static int64_t LastSortTests();

  // The payment notes: the note of a client (empty when none), and a new
  // text kept and stored; false with the reason when the database refused it.
  QString GetPayPrim(int32_t kod) const;
  bool SetPayPrim(int32_t kod, const QString& text, QString* error = nullptr);
  // The one-page reconciliation act of a grid row on the graphic printer:
  // the client as its name cell shows it, the debt and advance cell texts;
  // false when the printer could not start.
  bool PrintAkt(const QString& client, const QString& debt, const QString& advance) const;
  // The rows of the last list, as the grid and the act read them.
  std::vector<const TDolg*> Selected() const;
  // The client in the grid's "Код" cell of a row; -1 when it is no number.
  int32_t CodeOfRow(int row) const;

  // Entry helpers of the two sides.
  bool inTable(int32_t kod) const { return kod >= 0 && kod < int32_t(Dolg.size()); }
  bool passes(int32_t kod) const {
    return size_t(kod) < passTable_.size() ? passTable_[size_t(kod)] != 0 : passes_(kod);
  }
  // Rouble and currency conversion of a document's line product.
  double conv(double v, double kurs) const;

 private:
  bool selected(const TDolg& e) const;
  // The client condition of the run: the walks ask it of every record, in
  // the table of its answers by code (1 passes) made at the run's start.
  KlCondOnce passes_;
  std::vector<uint8_t> passTable_;
  double conv(bool rub, double v, double kurs) const;
  std::vector<const TDolg*> shown_;
  bool shownValid_ = false;
  std::vector<std::pair<const TDolg*, double>> grRows() const;
  std::vector<std::pair<const TDolg*, double>> grShown_;  // grRows(), made with shown_
  QString nameCell(int32_t kod, int w) const;
  QString rowStart(int32_t kod, int W) const;
  static void debtCells(double v, QString& line, double& debt, double& adv);
};

}  // namespace lmw::reports
