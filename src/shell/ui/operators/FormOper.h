#pragma once
// The operator list window: operators and access templates are added,
// renamed, given passwords, deleted and restored, tied to templates and
// given rights here. It reloads the list when it opens and, when it closes,
// copies the templates' rights to their members and saves the whole list.
#include <vector>

#include "common/ui/FormFundament.h"
#include "store/records/RecordsOper.h"

class QComboBox;
class QPushButton;

namespace lmw {
class TStGGrid;
}

namespace lmw::shell {

class TFormOper : public TFormFundament {
 public:
  explicit TFormOper(QWidget* parent = nullptr);
  void StGOpersSetData();
  void ButUserRightClick();
  void MenuEditClick();
  void ButInsClick();
  void ButInsGrupClick();
  void ButDelClick();
  void ButPasClick();
  void ButUserGrupClick();
  void ComBoxGrupChange(int index);
  void ButSaveToFileClick();
  void ButLoadOfFileClick();
  void ButExitClick() { close(); }
  void done(int r) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

  TStGGrid* StGOpers = nullptr;
  QPushButton *ButUserRight = nullptr, *ButPas = nullptr, *ButIns = nullptr, *ButName = nullptr, *ButDel = nullptr,
              *ButInsGrup = nullptr, *ButUserGrup = nullptr, *ButExit = nullptr, *ButSaveToFile = nullptr,
              *ButLoadOfFile = nullptr;
  QComboBox* ComBoxGrup = nullptr;

 private:
  TProt* selRow() const;
  std::vector<TProt> rowsInOrder() const;
  void rebuild();
  void goToNewEntry();
  bool saved_ = false;
};

}  // namespace lmw::shell
