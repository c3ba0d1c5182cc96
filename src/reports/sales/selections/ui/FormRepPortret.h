#pragma once
// The portrait windows: the client's ("port_kl-") and the goods item's
// ("port_tv-"), printed texts on the report base.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/selections/Portrets.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepPortretKl : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepPortretKl(QWidget* parent = nullptr);
  void Work() override;
  QCheckBox *CBoxRN = nullptr, *CBoxPN = nullptr, *CBKolMP = nullptr, *CBoxCen = nullptr, *CBSum = nullptr;
  QListWidget* CLBoxSelGr = nullptr;
  TRepPortretKl Rep;
};

class TFormRepPortretTov : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepPortretTov(QWidget* parent = nullptr);
  void Work() override;
  void ButTovClick();
  // "Граница детализации": a text that is no number keeps the old value.
  bool EdGranExit();
  QPushButton* ButTov = nullptr;
  QLabel* LabTov = nullptr;
  QCheckBox *CBoxOst = nullptr, *CBoxVideoNkl = nullptr;
  QLineEdit* EdGran = nullptr;
  QListWidget *CLBoxYes = nullptr, *CLBoxNot = nullptr;
  TRepPortretTov Rep;

 protected:
  void showEvent(QShowEvent* e) override;
};

void registerPortraitWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
