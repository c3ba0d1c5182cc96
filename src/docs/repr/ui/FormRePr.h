#pragma once
// The windows of revaluation acts by supplier: the act editor (its variant
// with wholesale prices) over the act core, and the journal of acts.
#include <QPointer>
#include <memory>

#include "common/ui/grids/FormEditStandart.h"
#include "docs/repr/MagRePr.h"
#include "docs/repr/RePr.h"
#include "docs/ui/FormDocStandart.h"

class QAction;
class QDateEdit;
class QMenu;

namespace lmw {
class TFormDuma;
}

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw {

class TFormRePr : public TFormDocStandart {
  Q_OBJECT

 public:
  explicit TFormRePr(QWidget* parent = nullptr, const QString& name = QStringLiteral("FormRePr"), bool optCen = false);
  ~TFormRePr() override;

  TRePr& RePr() const { return *core_; }
  // Loads a stored act: 3 and its number (the journals and reports).
  Q_INVOKABLE void Find(int kod, int num);

  QLineEdit* EdPrim = nullptr;
  QMenu *PMSale = nullptr, *PMBody = nullptr;
  QAction *MenuSaleAllZ = nullptr, *MenuPolit = nullptr, *MenuSetCen = nullptr;

  void ApplyButtonStatus(int status) override;
  void ShowHeader() override;

 protected:
  void PageLeaving(int page) override;
  void PageEntered(int page) override;
  QString PrintJobName() const override;
  int BlankViewKind() const override;
  // The goods list's information line follows its focus.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void buildHeader();
  void buildMenus();
  void bindGrids();
  void applyColumns();
  std::unique_ptr<TRePr> core_;
};

// The act window with the four wholesale prices.
class TFormRePrOptCen : public TFormRePr {
 public:
  explicit TFormRePrOptCen(QWidget* parent = nullptr);
};

class TFormMagRePr : public TFormEditStandart {
 public:
  explicit TFormMagRePr(QWidget* parent = nullptr);
  ~TFormMagRePr() override;

  TMagRePr& Mag() const { return *core_; }
  QLabel* LabKl = nullptr;
  QPushButton *ButKl = nullptr, *ButRef = nullptr;
  QDateEdit *DTPBegin = nullptr, *DTPEnd = nullptr;
  QMenu* PMenu01 = nullptr;

  void SetData() override;
  void SaveData() override;
  void InGrid(int, int) override {}
  QString StrFind(int ind) override;
  bool IsEdit() override { return core_->IsEdit(); }

  void ButRefClick();
  void ButKlClick();
  void MenuVideoDocClick();
  void MenuFindClick();

 private:
  std::unique_ptr<TMagRePr> core_;
  QPointer<TFormDuma> duma_;
};

// "TFormRePr", its wholesale variant "TFormRePrOptCen" and "TFormMagRePr".
void registerRePrWindows(shell::WindowRegistry& registry);

}  // namespace lmw
