#pragma once
// "Расчет показателей рентабельности товаров", "Анализ показателей
// рентабельности товаров" and its filter dialog "Фильтр выбора".
#include <QDialog>

#include "platform/chart/ChartModel.h"
#include "reports/analytics/OLAP.h"
#include "reports/framework/ui/FormRepStB.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace lmw::chart {
class ChartWidget;
}

namespace lmw::reports {

class TFormRepOLAPRun : public TFormRepStB {
  Q_OBJECT
 public:
  explicit TFormRepOLAPRun(QWidget* parent = nullptr);
  void Work() override;
  void MenuInsClick();
  void MenuDelClick();
  // Adds an account to the list (the picker's choice).
  void AddAccount(int code);

  QComboBox* ComBoxM = nullptr;
  QListWidget* ListBoxSh = nullptr;
  QLineEdit* EdYear = nullptr;
  QMenu* PMenuSh = nullptr;
  QAction *MenuIns = nullptr, *MenuDel = nullptr;
  TRepOLAPRun Core;
};

class TFormFilterOLAP : public QDialog {
  Q_OBJECT
 public:
  explicit TFormFilterOLAP(QWidget* parent = nullptr);
  void SetF(TFilter* f);
  void FormShow();
  void BBRunClick();

  TFilter* FRecOLAP = nullptr;
  QCheckBox* CBoxUse = nullptr;
  QLineEdit* Edits[12] = {};
  QListWidget* CLBoxGr = nullptr;
  QLineEdit* EdName = nullptr;
  QPushButton* BBRun = nullptr;
};

class TFormRepOLAPA : public TFormRepStB {
  Q_OBJECT
 public:
  explicit TFormRepOLAPA(QWidget* parent = nullptr);
  ~TFormRepOLAPA() override;
  void Work() override;
  // The view into the grid.
  void ShowVideo();
  void MenuSortMaxClick();
  void MenuSortMinClick();
  void MenuFilterClick();
  void MenuChartClick();
  // The chart of the grid's current row.
  void InChart();

  QListWidget* LBoxRes = nullptr;
  QTableWidget* StGVideo = nullptr;
  QWidget *SheetVideo = nullptr, *SheetInfo = nullptr;
  chart::ChartModel ChartInfoModel;
  chart::ChartWidget* ChartInfo = nullptr;
  QMenu* PMenuGrid = nullptr;
  QAction *MenuSortMax = nullptr, *MenuSortMin = nullptr, *MenuFilter = nullptr, *MenuChart = nullptr;
  TRepOLAPA Core;
  // The dialog answers of a test: run before the dialog would be shown.
  std::function<void(TFormFilterOLAP&)> filterPreset;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace lmw::reports
