#pragma once
// "Журнал учета актов сверок" and its act editor "Акт сверки".
#include <QDialog>

#include "clients/ValidJournal.h"
#include "common/ui/FormFundament.h"

class QAction;
class QActionGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw {

class TFormNewPosRV : public TFormFundament {
 public:
  explicit TFormNewPosRV(QWidget* parent = nullptr);
  void SetParam();
  void ButKlClick();
  // Takes the fields into the current act and closes with OK; a sum or
  // fine that is no number keeps the window open with a message.
  bool ButSaveClick();
  void ButNotSaveClick() { reject(); }
  QDateEdit* DTP = nullptr;
  QLabel* LabKl = nullptr;
  QLineEdit* EdSum = nullptr;
  QLineEdit* EdFine = nullptr;
  QComboBox* CBoxDL = nullptr;
  QPushButton *ButKl = nullptr, *ButSave = nullptr, *ButNotSave = nullptr;
};

class TFormMagValid : public TFormFundament {
  Q_OBJECT
  Q_PROPERTY(int SelCodeKl MEMBER SelCodeKl)
 public:
  explicit TFormMagValid(QWidget* parent = nullptr);
  int SelKl = -1;
  int SelCodeKl = -1;
  int InitInd = 0;
  TValidJournal J;

  void StGListSetData();
  void ButInsClick();
  void ButCopyClick();
  void ButMultClick();
  void ButEditClick();
  void ButDelClick();
  void ButKlClick();
  void SetStatusClick(int32_t status);
  void SortClick(bool descending);
  bool FindText(const QString& what, bool down, bool matchCase);
  void MakeRegister();  // "Печатный вид"
  QString RegisterPath() const;
  int CurrentRow() const;
  void SetCurrentRow(int row);
  void SaveSize();
  void LoadSize();

  QDateEdit *DTPBegin = nullptr, *DTPEnd = nullptr;
  QComboBox *CBoxDL = nullptr, *CBoxStatus = nullptr;
  QLabel* LabKl = nullptr;
  QTableWidget* StGList = nullptr;
  QTabWidget* Pages = nullptr;
  QPlainTextEdit* Memo = nullptr;
  QPushButton *ButIns = nullptr, *ButEdit = nullptr, *ButDel = nullptr, *ButCopy = nullptr, *ButMult = nullptr,
              *ButKl = nullptr, *ButRef = nullptr, *ButExit = nullptr, *ButPrint = nullptr, *ButList = nullptr;
  QMenu* PMenu = nullptr;
  QAction* MenuStatus[5] = {};
  QAction *MenuIns = nullptr, *MenuEdit = nullptr, *MenuDel = nullptr, *MenuCopy = nullptr, *MenuMult = nullptr,
          *MenuFind = nullptr, *MenuSort = nullptr, *MenuExpExcel = nullptr, *MenuExpCalc = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void fillGrid();
  void paintRow(int row);
  // Shows the editor on the current act; true on OK.
  bool editCurrent();
  // Edits act as a new one and appends it.
  void addEdited(const TTrustRec& act);
};

}  // namespace lmw
