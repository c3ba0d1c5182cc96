#pragma once
// The receipt journal window ("Журнал приходных накладных") over the
// journal core (TMagPrh).
#include <QPointer>
#include <functional>
#include <memory>

#include "common/ui/grids/FormEditStandart.h"
#include "docs/receipts/MagPrh.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw {

class TFormDuma;
namespace report {
class Report;
}

class TFormMagPrh : public TFormEditStandart {
 public:
  explicit TFormMagPrh(QWidget* parent = nullptr);
  ~TFormMagPrh() override;

  TMagPrh& Mag() const { return *core_; }
  QLabel *LabKl = nullptr, *LabInfo = nullptr;
  QPushButton *ButKl = nullptr, *ButRef = nullptr, *BitBtnPrinter = nullptr;
  QDateEdit *DTPBegin = nullptr, *DTPEnd = nullptr;
  QComboBox *ComBoxSh = nullptr, *ComBoxOrg = nullptr;
  QCheckBox* CBoxMark = nullptr;
  QMenu* PMenu01 = nullptr;

  void SetData() override;
  void SaveData() override;
  void InGrid(int acol, int arow) override;
  QString StrFind(int ind) override;
  bool IsEdit() override { return core_->IsEdit(); }

  void ButRefClick();
  void ButKlClick();
  void MenuVideoDocClick();
  void MenuFindClick();
  // The journal's print, prepared; null (the error shown) when it fails.
  std::unique_ptr<report::Report> FRPrintMag();
  void BitBtnPrinterClick();

 private:
  std::unique_ptr<TMagPrh> core_;
  QPointer<TFormDuma> duma_;
};

// The journals' find dialog; nextFound gets the text, the direction and
// the match-case choice at each "Найти далее".
void ShowJournalFind(QWidget* parent, const std::function<void(const QString&, bool, bool)>& nextFound);

void registerMagPrhWindows(shell::WindowRegistry& registry);

}  // namespace lmw
