#pragma once
// The window of the client settlement card and its reconciliation acts.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/settlements/cards/MoveKl.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace lmw::reports {

class TFormMoveKl : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormMoveKl(QWidget* parent = nullptr);
  ~TFormMoveKl() override;
  void Work() override;
  int GetHelpIndex() override { return Core.GetHelpIndex(); }
  report::Report* GetFR() override { return FRMoveKl.get(); }

  QComboBox *ComBoxOrg = nullptr, *ComBoxVP = nullptr;
  QCheckBox *CBoxTov = nullptr, *CBoxA = nullptr, *CBoxSF = nullptr, *CBoxColor = nullptr, *CBoxNotLink = nullptr;
  QLineEdit *EdDirector = nullptr, *EdGlavBuh = nullptr, *EdOrg = nullptr, *EdKl = nullptr, *EdDog = nullptr;
  QAction* MenuVideo = nullptr;
  TMoveKl Core;
  std::unique_ptr<report::Report> FRMoveKl;

  // "Клиент": the directory on the group and client chosen last.
  void BKlClickMoveKl();
  // "Показать документ" and the grid's double click.
  void MenuVideoClick();
  // The unpaid invoices' cells in red.
  void PaintGrid();

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace lmw::reports
