#pragma once
// Customer orders summed by goods item over a period (the total order), and
// the two comparisons built on it: ordered against shipped and ordered
// against received. An order is a saved sales invoice flagged "Заказ
// принят"; an order and what fulfils it are matched only by goods code.
// Reads the data folder in either storage mode. QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "model/docs/NkElem.h"
#include "reports/framework/FlatIndex.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
class KlCondOnce;
struct Naklad_1;
}

namespace lmw::reports {

class TRepZItog {
 public:
  TRepZItog();
  virtual ~TRepZItog();

  QString ComponentName = QStringLiteral("FormRepZItog");
  int32_t datt = 0, datb = 0, date = 0;
  // Ticked goods groups (0..207); empty means every group.
  std::set<int> SetSelGr;
  std::vector<std::unique_ptr<TNkElem>> StGRep;
  QString PrintFN;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;

  virtual void Work();
  virtual void VideoGrid();

  // The first row of the code, or null.
  TNkElem* Find(double nn) const;
  // The rows the last Work's lines were added to that had been made before
  // them: a line looks at its own row only, not at the list.
  int64_t RowsLookedAt() const { return rowsLooked_; }

 protected:
  // A new row from the line with its accumulators cleared.
  TNkElem& rowOf(const Prihod_2& t, bool clearDone);
  bool lineCounts(const Prihod_2& t) const;
  bool orderTaken(const Naklad_1& z, const KlCondOnce& klPasses) const;
  void prepare();
  // Stamp, title with the period, client selection and group lines.
  void printHead(const QString& title);
  void readOrders(bool clearDone);
  // The rows and their index of codes go together.
  void clearRows();

 private:
  void insert(std::unique_ptr<TNkElem> r);
  RealIndex<TNkElem*> rowOfCode_;
  int64_t rowsLooked_ = 0;
};

// Ordered against done: the base of the two comparisons.
class TRepZakCompare : public TRepZItog {
 public:
  bool CBoxPlus = false;  // only rows ordered beyond what was done
  void Work() override;
  void VideoGrid() override;

 protected:
  virtual void collect() = 0;
  virtual QString title() const = 0;
  virtual QString prefix() const = 0;
  virtual QString doneTitle() const = 0;  // group title in the text
  virtual QString doneGrid() const = 0;   // column word in the table
  bool shown(const TNkElem& r) const;
};

class TRepZakSaleIt : public TRepZakCompare {
 public:
  TRepZakSaleIt() { ComponentName = QStringLiteral("FormRepZakSaleIt"); }

 protected:
  void collect() override;
  QString title() const override { return QStringLiteral(" Отчет по заказам и отгрузке "); }
  QString prefix() const override { return QStringLiteral("zs_itog-"); }
  QString doneTitle() const override { return QStringLiteral("Отгружено      "); }
  QString doneGrid() const override { return QStringLiteral("Отгрузка"); }
};

class TRepZakPr : public TRepZakCompare {
 public:
  TRepZakPr() { ComponentName = QStringLiteral("FormRepZakPr"); }

 protected:
  void collect() override;
  QString title() const override { return QStringLiteral(" Отчет по заказам и приходу "); }
  QString prefix() const override { return QStringLiteral("zsp-"); }
  QString doneTitle() const override { return QStringLiteral("Получено       "); }
  QString doneGrid() const override { return QStringLiteral("Получено"); }
};

}  // namespace lmw::reports
