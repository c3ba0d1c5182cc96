#pragma once
// "Центр работы с клиентами": a filtered, searchable client list, the
// client's card corrected in place, the client's invoices with their
// remainders, the lines of one invoice and a short summary.
#include <array>
#include <vector>

#include "clients/KlNew.h"
#include "common/ui/FormFundament.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableWidget;

namespace lmw {

class TFormKlNew : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormKlNew(QWidget* parent = nullptr);

  bool FlagEdit = false;
  bool FlagFindError = false;
  std::vector<TKlElem> Clients;   // StGList
  std::vector<TKlNewDoc> Docs;    // StGDocList
  std::vector<TNkElem> DocItems;  // StGDocItems
  TKlNewCard Card;                // StGItems, rows 1..8

  void SetEditState();
  void LoadClientList();
  void FillCardItems(int index);
  void SaveCardItems(int index);
  void GoToClientCode(int32_t code);
  void ClearDocList();
  void ClearDocItems();
  void LoadClientDocs();
  void LoadDocItems();
  void ShowDocWindow();
  void EdFindChange(const QString& text);
  void EdFindExit();
  void ButEditClick();
  void ButSaveClick();
  void ButNotSaveClick();
  void ButCardClick();
  void StGItemsDblClick(int row);
  void SelectTypeClick(QAction* item);
  void LoadLayout();
  void SaveLayout();
  int DateFilter() const;  // 0 "все даты" .. 4 "год"
  int CurrentClient() const;

  QWidget *PanelLeft = nullptr, *PanelTop = nullptr, *PanelInfo = nullptr;
  QSplitter *SplitMain = nullptr, *SplitRight = nullptr, *SplitInfo = nullptr;
  QComboBox *ComBoxGr = nullptr, *ComBoxT = nullptr;
  QLineEdit* EdFind = nullptr;
  QTableWidget *StGList = nullptr, *StGItems = nullptr, *StGDocList = nullptr, *StGDocItems = nullptr;
  QPushButton *ButIns = nullptr, *ButEdit = nullptr, *ButSave = nullptr, *ButNotSave = nullptr, *ButCard = nullptr,
              *ButRefDoc = nullptr, *ButRef = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;
  QMenu *PMenuDocList = nullptr, *PMenuType = nullptr;
  QAction *MenuVideoDoc = nullptr, *MenuF[5] = {};

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void paintClients();
  void paintCard();
  void paintDocs();
  void paintDocItems();
  void paintFindMark();
  void applyPaneSizes();
  std::array<int, 3> paneSizes_{};  // left pane, invoice list, card pane
  bool laidOut_ = false;
  bool filling_ = false;
  int shownClient_ = -1;
};

}  // namespace lmw
