#pragma once
// The optimisation of the file-mode store: the check list of compactions,
// the run button and the protocol.
#include <QStringList>

#include "common/ui/FormFundament.h"

class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

namespace lmw {

class TFormDadezBD : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormDadezBD(QWidget* owner = nullptr);

  QListWidget* CLBox;
  QPushButton* ButRun;
  QPushButton* ButExit;
  QPlainTextEdit* MInfo;

  void ButRunClick();
  void CLBoxClickCheck(QListWidgetItem* item);

 private:
  QStringList memo_;
  bool inClick_ = false;
};

}  // namespace lmw
