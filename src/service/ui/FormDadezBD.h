#pragma once
// The optimisation of the store in either mode: the check list of
// compactions, the run button and the protocol.
#include <QStringList>
#include <functional>
#include <vector>

#include "common/ui/FormFundament.h"

class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

namespace lmw {

// The base of both: the check list, the buttons and the protocol that grows
// over several runs.
class TFormDadezBase : public TFormFundament {
  Q_OBJECT
 public:
  TFormDadezBase(QWidget* owner, const QString& title);

  QListWidget* CLBox;
  QPushButton* ButRun;
  QPushButton* ButExit;
  QPlainTextEdit* MInfo;

 protected:
  // Adds the items; headings are not checkable.
  void addItems(const char* const* items, int count, const std::function<bool(int)>& heading);
  // Ticking one of the exclusive items unticks the other enabled ones.
  void untickOthers(QListWidgetItem* item, const std::function<bool(int)>& exclusive);
  // The items a run does: ticked, checkable and enabled.
  std::vector<bool> ticked() const;
  void showProtocol();
  QStringList memo_;

 private:
  bool inClick_ = false;
};

class TFormDadezBD : public TFormDadezBase {
  Q_OBJECT
 public:
  explicit TFormDadezBD(QWidget* owner = nullptr);
  void ButRunClick();
};

// The optimisation of the database (SQL mode): the same check list over
// the database's batches.
class TFormDadezBDSQL : public TFormDadezBase {
  Q_OBJECT
 public:
  explicit TFormDadezBDSQL(QWidget* owner = nullptr);
  void ButRunClick();
};

}  // namespace lmw
