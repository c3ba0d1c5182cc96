#pragma once
// "Запрос на удаление списка клиентов" (the service request that clears the
// file-mode client list) and "Выбор клиентов" (the reports' picker of client
// groups on the tree of teams and sub-teams).
#include <QDialog>
#include <map>

#include "model/clients/RecGrupDolg.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lmw {

class TFormDelKlient : public QDialog {
 public:
  explicit TFormDelKlient(QWidget* owner = nullptr);
  void OKBtnClick();
  QLineEdit* Password;
  QPushButton *OKBtn, *CancelBtn;
};

class TFormSelKlient : public QDialog {
 public:
  explicit TFormSelKlient(QWidget* owner = nullptr);
  void ButRefClick();
  void ButSelClick();
  void BuildTree();
  QTreeWidget* VSTGroup;
  QPushButton *ButNotSel, *ButRef, *ButSel;
  std::map<QString, TRecTreeKl> L;

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace lmw
