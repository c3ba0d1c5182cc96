#pragma once
// The window of the goods distribution report: the accounts and goods
// groups to show, the display switches, the text and the table with its
// search by section.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/turnover/RepTDis.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;

namespace lmw::reports {

class TFormRepTDis : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepTDis(QWidget* parent = nullptr);
  void Work() override;
  void CBoxDatClick();
  void CBoxMPClick();
  // A key typed in the table: the search runs in column 0 only.
  void StGridKeyPress(QChar c, bool backspace);
  void StGridSelectCell(int oldCol, int newCol);

  QListWidget *CLBoxSh = nullptr, *CLBoxGr = nullptr;
  QGroupBox* GBoxS = nullptr;
  QCheckBox *CBoxSize = nullptr, *CBoxDat = nullptr, *CBoxMP = nullptr, *CBoxMPM = nullptr, *CBoxGrup = nullptr,
            *CBoxSek = nullptr, *CBoxRez = nullptr, *CBoxFullOst = nullptr, *CBoxName = nullptr;
  QLineEdit *EdSelSek = nullptr, *EdName = nullptr;
  std::unique_ptr<TRepTDisRun> Rep;
  TDisSearch Search;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void setFindHeading(const QString& t);
};

}  // namespace lmw::reports
