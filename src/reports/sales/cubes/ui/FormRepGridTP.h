#pragma once
// The window of the goods-by-buyer chessboard.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/cubes/GridTP.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lmw::reports {

class TFormRepGridTP : public TFormRepStandart {
  Q_OBJECT
 public:
  // A variant gives its own reader, component name and caption, so that its
  // conditions are kept apart from the base chessboard's.
  explicit TFormRepGridTP(QWidget* parent = nullptr, std::unique_ptr<TGridTP> rep = nullptr,
                          const char* name = "FormRepGridTP", const char* caption = "Шахматка товар/покупатель");
  ~TFormRepGridTP() override;
  void Work() override;
  void SetFlagL3() override;
  report::Report* GetFR() override { return fr_.get(); }

  void ButtonWorkClickTP();
  // The grid's popup.
  void ExportTXT();
  void ExportExcelWithZag();
  bool PrintFR(int CodeP);  // 1 landscape, else portrait
  void SortBy(void (*sort)(RepGrid&));
  QString Heading() const;

  QListWidget *CLBoxSelGr = nullptr, *CLBoxNotSelGr = nullptr;
  QLineEdit* EdName = nullptr;
  QCheckBox *CBoxNotMip = nullptr, *CBoxNil = nullptr, *CBoxCen = nullptr, *CBoxSum = nullptr, *CBoxSelKl = nullptr;
  QComboBox* ComBoxMg = nullptr;
  QPushButton* ButSelKl = nullptr;
  QLabel* LabSelKl = nullptr;
  QAction *MenuSortCol = nullptr, *MenuSortRow = nullptr, *MenuSortKl = nullptr, *MenuSortTov = nullptr,
          *MenuFixKl = nullptr, *MenuExport = nullptr, *MenuExcelZag = nullptr, *MenuPrintP = nullptr,
          *MenuPrintA = nullptr;
  std::unique_ptr<TGridTP> Rep;

 private:
  std::unique_ptr<report::Report> fr_;
};

}  // namespace lmw::reports
