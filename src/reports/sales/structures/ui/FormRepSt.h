#pragma once
// The stock and sales structure window: the tool bar with the stock date
// and the sales period, the sortable grid of the rows and the pie of a
// money column. Its two structures (by supplier, by goods group) differ
// only in their core.
#include <memory>
#include <QDate>

#include "common/ui/FormFundament.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QMenu;
class QSplitter;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace lmw::chart {
class ChartModel;
class ChartWidget;
}  // namespace lmw::chart

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TRepSt;

class TFormRepSt : public TFormFundament {
  Q_OBJECT
 public:
  TFormRepSt(QWidget* parent, std::unique_ptr<TRepSt> rep, const char* name);
  ~TFormRepSt() override;

  TRepSt& Rep() { return *rep_; }
  chart::ChartModel& Chart() { return *chart_; }
  // The date part of each picker and of the last computation.
  QDateEdit *DTP01 = nullptr, *DTPDatB = nullptr, *DTPDatE = nullptr;
  QCheckBox* CBoxNot = nullptr;
  QToolButton* ToolButton9 = nullptr;
  QLabel* LabNotKl = nullptr;
  QTableWidget* StGRep = nullptr;
  chart::ChartWidget* ChartInfo = nullptr;
  QMenu* PMenu = nullptr;
  QAction *ASort1 = nullptr, *ASort2 = nullptr, *AVideoGraf = nullptr, *ASelectSh = nullptr, *APrint = nullptr,
          *AExit = nullptr, *MenuRef = nullptr, *ExpExcel = nullptr;
  QDate OldDat, OldDatB, OldDatE;
  QString StD = QStringLiteral("n");

  // Computes the rows (the opening's computation, "Обновить отчет").
  void SetDataAndShow();
  void DTP01Exit();
  void ASort1Execute();
  void ASort2Execute();
  void AVideoGrafExecute();
  void ASelectShExecute();
  void ToolButton9Click();
  // Writes the printed text; returns its path (PrintTextFile prints it).
  QString PrintText();
  void APrintExecute();
  void ExpExcelClick();
  void GridRefresh();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void takeConditions();
  void setCaption();
  std::unique_ptr<TRepSt> rep_;
  std::unique_ptr<chart::ChartModel> chart_;
  int pie_ = 0;
  bool shown_ = false;
};

// The two structure windows by their registry names.
QWidget* NewFormRepOstStPst(QWidget* owner);
QWidget* NewFormRepOstStGr(QWidget* owner);
void registerStockSalesStructureWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
