#pragma once
// The currency rate windows: the dated history "Валютный курс" with its new
// record dialog, and the three current rates. Each is one instance for the
// program's run, hidden on closing.
#include <QDialog>
#include <QLineEdit>
#include <QPointer>

#include "common/ui/grids/FormEditStandart.h"
#include "common/ui/FormFundament.h"
#include "store/records/RecordsLists.h"

class QMenu;
class QAction;

namespace lmw::shell {

// Typed "," and "." become the program's decimal separator.
void UseDecimalSeparator(QLineEdit* edit);

class TFormEdVKurs : public TFormEditStandart {
  Q_OBJECT
 public:
  explicit TFormEdVKurs(QWidget* parent = nullptr);
  bool UseBlock() override { return false; }  // the history takes the store lock itself
  void SetData() override;
  void SaveData() override;
  void InGrid(int acol, int arow) override;
  QString StrFind(int ind) override;
  bool IsEdit() override { return changed_; }
  void MenuInsClick();
  void MenuDelClick();
  // Shown when no record of today exists; the start-up calls it by name.
  Q_INVOKABLE void TestKursToday();

  QMenu* PMenu = nullptr;
  QAction* MenuIns = nullptr;
  QAction* MenuDel = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void fillGrid();
  bool shown_ = false;
  bool changed_ = false;
  QPointer<QLineEdit> sepEditor_;  // the cell editor already converting separators
};

// The record the history editor presets and the new record dialog fills.
TVKurs& NewVKurs();

class TFormNewPosVK : public TFormFundament {
 public:
  explicit TFormNewPosVK(QWidget* parent = nullptr);
  void ButSaveClick();
  void ButNotSaveClick() { reject(); }
  QLineEdit* MEDat = nullptr;
  QLineEdit* EdKurs = nullptr;
  QLineEdit* EdKursE = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

class TFormVKurs : public TFormFundament {
 public:
  explicit TFormVKurs(QWidget* parent = nullptr);
  void ButSaveClick();
  void ButNotSaveClick() { hide(); }
  QLineEdit* EditKurs = nullptr;
  QLineEdit* EditKursE = nullptr;
  QLineEdit* EditKursG = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace lmw::shell
