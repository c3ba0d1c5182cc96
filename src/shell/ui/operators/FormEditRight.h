#pragma once
// The rights of one operator or template on three pages: the rights, the
// goods groups and the hours of the week. A template's member is shown with
// its template's goods groups and hours, and cannot be changed here.
#include <QListWidget>

#include "common/ui/FormFundament.h"
#include "shell/operators/RightsEdit.h"

class QPushButton;
class QTabWidget;

namespace lmw::shell {

class TFormEditRight : public TFormFundament {
 public:
  TFormEditRight(TProt* rec, QWidget* parent = nullptr);
  void FormShow();
  void ButSaveClick();
  void ButExitClick() { close(); }

  TProt* Rec;
  RgtFlags RecUserRGT{};
  RTimeFlags RecUserRTime{};
  QTabWidget* Pages = nullptr;
  QListWidget* ListRights = nullptr;
  QListWidget* ListGroups = nullptr;
  QListWidget* ListHours = nullptr;
  QPushButton* ButSave = nullptr;
  QPushButton* ButExit = nullptr;

 private:
  void fill(QListWidget* list, const QList<EditItem>& items, const std::function<bool(int)>& ticked, bool enabled);
};

}  // namespace lmw::shell
