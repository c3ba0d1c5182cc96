#pragma once
// The defects journal window ("Журнал учета брака"): the list with its
// filters and sums, the printed view and the employees page, over the
// journal core (TRejectJournal).
#include <functional>
#include <utility>
#include <vector>

#include "common/ui/FormFundament.h"
#include "docs/transfers/RejectJournal.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw {

namespace shell {
class WindowRegistry;
}

class TFormMagReject : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormMagReject(QWidget* owner = nullptr);
  TRejectJournal Journal;
  QTabWidget* PCAccount;
  QDateEdit *DTPBegin, *DTPEnd;
  QListWidget* CLBoxGr;
  QComboBox *ComBoxArt, *ComBoxCode, *ComBoxStatus, *ComBoxDL, *ComBoxBO;
  QCheckBox* CBoxDopInfo;
  QPushButton *ButRef, *ButDel, *ButKl, *ButNotKl, *ButPrintList, *ButAddF, *ButEditF, *ButSaveF;
  QLabel *LabKl, *LabNotKl, *LabSum1, *LabSum2, *LabSum3;
  QTableWidget *StGList, *StGListDL;
  QPlainTextEdit* MemoList;
  QMenu *PMenu, *PMenuCluster;
  QAction *MenuTreeKl = nullptr;
  // The split quantity asked ("Разбивка позиции"); false when cancelled.
  std::function<bool(QString& text)> AskQuantity;

  void ButRefClick();
  void ButDelClick();
  void StGListDblClick(int col);
  void DivPosition();
  void SetReason(int code);
  void SetArticle(int code);
  void SetEmployee(int32_t code, const QString& name);
  void MenuSelCluster(int cluster);
  void MakeListText();
  void ButAddFClick();
  void ButSaveFClick();
  int CurrentRow() const;
  void LoadSize();
  void SaveSize();

 private:
  std::vector<std::pair<QString, int>> sizeValues() const;
  void readFilters();
  void video();
  void videoRow(int row);
  void videoDL();
  void chooseClient(bool only);
};

void registerRejectWindows(shell::WindowRegistry& registry);

}  // namespace lmw
