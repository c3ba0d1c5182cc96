#pragma once
// Planning of receipts: the plans of expected deliveries (planned, actual
// and processing dates, four unloading stamps, a note) in "prstep.dat" or
// PRSTEP, the journal's list, the client-by-day month table, the dialog's
// employees with their pay and the two pay reports. The windows wrap these
// classes; everything here runs without a display.
#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/journals/ElemWorkTA.h"
#include "model/clients/KlElem.h"
#include "model/exchange/RecWorker.h"

namespace lmw {

class TStGCollect;

// The plan passed between the journal and the plan dialog: the journal
// fills it before it opens the dialog, the dialog writes it back when it
// closes.
struct PrStepState {
  TRecPrStep Rec;
  void reset() { Rec = TRecPrStep(); }
};
PrStepState& prStepState();

// A new plan of the supplier for the day: not stored yet, every other date
// and flag clear.
TRecPrStep NewPrStepRec(int32_t codeKl, TDateTime day);

// Stores the plan: SQL mode through the data module (a new plan takes its
// row identifier as Ind; a database error is shown and false returned);
// file mode into the plan file under the write lock (a new plan is
// appended and takes its index). File errors raise.
bool StorePrStep(TElemPrStep& e);
// The two sides of the storage's plan store and load.
bool StorePrStepFile(TElemPrStep& e);
std::vector<TElemPrStep> LoadPrStepsSQL(TDateTime datb, TDateTime date);
std::vector<TElemPrStep> LoadPrStepsFile(TDateTime datb, TDateTime date, const std::function<void(int)>& progress);

// The plans that are not deleted with the planned date in [datb, date),
// each with its supplier's name and, in SQL mode, its history.
std::vector<TElemPrStep> LoadPrSteps(TDateTime datb, TDateTime date, const std::function<void(int)>& progress = {});

// The texts of the journal: a date, and a date with its time (the time left
// out at midnight).
QString PrStepDate(TDateTime t);
QString PrStepDateTime(TDateTime t);
// The pay as shown: two decimals, none when whole.
QString PrStepPay(double sum);

class TPrStepJournal {
 public:
  // list: the journal's plans; month: the table's clients (borrowed);
  // rep1, rep2: the report rows.
  TPrStepJournal(TStGCollect& list, TStGCollect& month, TStGCollect& rep1, TStGCollect& rep2);

  // Shows the plan dialog over prStepState() modally; true for "Сохранить".
  std::function<bool()> showDialog;
  std::function<void(int)> onProgress;

  // ---- journal page ----
  TDateTime DatBegin = 0, DatEnd = 0;  // whole days, the end excluded
  void DefaultPeriods(const QDate& today);
  void SetData();
  static QStringList Headings();
  static std::vector<int> Widths();
  QString Cell(int row, int col) const;
  TElemPrStep* Item(int row) const;
  int Count() const;
  void ButInsClick();
  void ButEditClick(int row);
  void ButDelClick(int row);

  // ---- table page ----
  int32_t SelYear = 0;
  int SelMonth = 1;      // 1..12
  int32_t SelGroup = 0;  // the chosen client group
  std::vector<std::pair<QString, int32_t>> Groups;  // the group combo
  std::vector<TKlElemOpt> ListKl;
  std::vector<TElemPrStep> ListTab;
  // The combos and client list from the directory; the group of the
  // default supplier chosen (group 101 when it is not found).
  void InitTable(const QDate& today);
  int GroupIndexOf(int32_t code) const;
  void LoadMonthPlans();
  void FillMonthGrid();
  int DaysInMonth() const;
  int DayState(int32_t codeKl, int day) const;
  static QString StateText(int state);
  QString MonthCell(int row, int col) const;
  QColor MonthColor(int row, int col) const;  // invalid: the window colour
  void MenuNewPlanClick(int row, int col);
  void MenuEditClick(int row, int col);

  // ---- report pages ----
  TDateTime DatBeginRep1 = 0, DatEndRep1 = 0, DatBeginRep2 = 0, DatEndRep2 = 0;
  void RunUnloadReport();
  void RunWorkerReport();
  QString Rep1Cell(int row, int col) const;
  QString Rep2Cell(int row, int col) const;

 private:
  bool editPlan(TElemPrStep& item);
  void addToList(const TElemPrStep& e);
  std::vector<TRecWorkerMoney> readWorkerMoney(TDateTime datb, TDateTime date) const;
  TStGCollect &list_, &month_, &rep1_, &rep2_;
};

// The plan dialog's rules over prStepState().
class TNewPrStep {
 public:
  TNewPrStep();

  TRecPrStep Rec;
  QString NameKl;
  TDateTime DTPPlan = 0, DTPPr = 0, DTPClose = 0;  // the date pickers
  TDateTime DTPStep[4]{}, DTPStepTime[4]{};     // each stage's date and time pickers
  QString Prim;

  struct Worker {
    TRecWorker W;
    double SumM = 0;
  };
  std::vector<Worker> Workers;
  void LoadWorkers();
  QString WorkerCell(int row, int col) const;
  // Column 2 only: the pay typed is stored at once; unreadable text keeps it.
  void WorkerInGrid(int row, const QString& text);

  void ChooseKl(int32_t code);
  void BNowPrClick();
  void BClearPrClick();
  void BNowCloseClick();
  void BClearCloseClick();
  void BNowStepClick(int step);    // 1..4
  void BClearStepClick(int step);  // 1..4
  // Whichever button closed the dialog: the fields into prStepState().
  void FormClose();

 private:
  TDateTime openedPlan_ = 0;
};

}  // namespace lmw
