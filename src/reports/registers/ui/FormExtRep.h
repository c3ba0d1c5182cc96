#pragma once
// "Внешнее хранилище отчетов": the two-level tree of the storage's groups
// and workbooks; the chosen workbook is handed to the desktop's spreadsheet
// program.
#include <QString>

#include "common/ui/FormFundament.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lmw::reports {

class TFormExtRep : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormExtRep(QWidget* parent = nullptr, const QString& folder = QString());
  void FillTree();
  void TVListClick(QTreeWidgetItem* item);
  void TVListDblClick(QTreeWidgetItem* item);
  void ButOpenClick();
  void OpenReport();

  QString Folder;
  QString SelectFileName;
  QTreeWidget* TVList;
  QPushButton *ButOpen, *ButtonExit;
};

}  // namespace lmw::reports
