#pragma once
// "Отчеты по оборотам" and "Отчеты по остаткам": the analyses whose user
// blanks of kind 21 and 22 print the computed figures.
#include "reports/analytics/AnalitBlanks.h"
#include "reports/framework/ui/FormRepStandart.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;

namespace lmw::print {
class TFormEditBlank;
class TEditForm;
}

namespace lmw::reports {

class TFormAnalitOborot : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormAnalitOborot(QWidget* parent = nullptr);
  void Work() override;
  void FormClose() override;
  // Opens the chosen blank in the text editor; the analysis runs again when
  // the editor is closed.
  void MenuEditBlankClick();

  QLabel *Label3 = nullptr, *Label4 = nullptr, *Label8 = nullptr;
  QComboBox *CBoxBlank = nullptr, *ComBoxOrg = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QMenu* PMenuEdit = nullptr;
  QAction* MenuEditBlank = nullptr;
  print::TFormEditBlank* FormEditBlankAnOb = nullptr;
  print::TEditForm* Editor = nullptr;  // the blank being edited, while open
  TAnalitOborot Core;
};

class TFormAnalitOst : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormAnalitOst(QWidget* parent = nullptr);
  void Work() override;
  void FormClose() override;

  QLabel* Label3 = nullptr;
  QComboBox* CBoxBlank = nullptr;
  print::TFormEditBlank* FormEditBlankAnOst = nullptr;
  TAnalitOst Core;
};

}  // namespace lmw::reports
