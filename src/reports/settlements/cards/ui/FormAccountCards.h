#pragma once
// The windows of the account cards, the card of mutual settlements by
// account and the list of operations on an account.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/settlements/cards/AccountCard.h"
#include "reports/settlements/cards/ListOperSh.h"
#include "reports/settlements/cards/MoveKS.h"

class QCheckBox;
class QComboBox;
class QGroupBox;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormMoveSh : public TFormRepStandart {
  Q_OBJECT
  Q_PROPERTY(bool FBox READ fBox WRITE setFBox)
 public:
  explicit TFormMoveSh(QWidget* parent = nullptr);
  void Work() override;
  // The menu rows' preset: true the warehouse card, false the money card.
  bool fBox() const { return FBox; }
  void setFBox(bool on);
  void MenuVideoClick();

  bool FBox = true;
  QComboBox* ComBoxOrg = nullptr;
  QAction* MenuVideo = nullptr;
  TMoveSh Core;

 protected:
  void showEvent(QShowEvent* e) override;
};

class TFormRepMoveSh2 : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepMoveSh2(QWidget* parent = nullptr);
  void Work() override;
  QGroupBox* RGCen = nullptr;
  TRepMoveSh2 Core;
};

class TFormMoveKS : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormMoveKS(QWidget* parent = nullptr);
  void Work() override;
  QGroupBox* GroupBox1 = nullptr;
  QCheckBox* CBoxTov = nullptr;
  TMoveKS Core;
};

class TFormRepListOperSh : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepListOperSh(QWidget* parent = nullptr);
  void Work() override;
  void ButFKlClick();
  void ButFShClick();
  void MenuVideoClick();

  QPushButton *ButFKl = nullptr, *ButFSh = nullptr;
  QLabel *LabFKl = nullptr, *LabFSh = nullptr;
  QAction* MenuVideo = nullptr;
  TRepListOperSh Core;
};

// The windows above and the supplier reports into the registry.
void registerAccountWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
