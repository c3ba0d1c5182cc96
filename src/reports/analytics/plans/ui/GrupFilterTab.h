#pragma once
// The tab "Управление фильтрами" of the plan journals: the goods-group
// filters with their included and excluded groups, saved to the shared
// filter file.
#include <QWidget>

#include "reports/analytics/plans/GrupFilter.h"

class QListWidget;
class QPushButton;
class QTableWidget;

namespace lmw::reports {

class GrupFilterTab : public QWidget {
  Q_OBJECT
 public:
  GrupFilterTab(TGrupFilters& filters, QWidget* parent = nullptr);
  // Reads the file (a malformed one is told, keeping the filters before
  // the fault) and draws the grid.
  void LoadFilters();
  void ShowFilter(int index);
  void StoreFilter();
  void ButAddFClick();
  void ButEditFClick();
  void ButDelFClick();
  void ButSaveFClick();
  void DrawGrid();
  static QString FilterPath();

  QTableWidget* StGGrupF = nullptr;
  QPushButton *ButAddF = nullptr, *ButEditF = nullptr, *ButDelF = nullptr, *ButSaveF = nullptr;
  QListWidget *CLBoxGr = nullptr, *CLBoxNotGr = nullptr;

 signals:
  void filtersChanged();

 private:
  TGrupFilters& f_;
  bool showing_ = false;
};

}  // namespace lmw::reports
