#pragma once
// The acceptance and handover act window over the act core, the production
// norm picker and the conversion coefficient dialog it asks.
#include <memory>

#include "common/ui/grids/FormEditStandart.h"
#include "docs/ui/FormDocStandart.h"
#include "production/acts/Work.h"
#include "production/acts/WorkNorms.h"

class QAction;
class QFrame;
class QLineEdit;

namespace lmw {

class TFormWork : public TFormDocStandart {
  Q_OBJECT

 public:
  explicit TFormWork(QWidget* parent = nullptr);
  ~TFormWork() override;

  TWork& Work() const { return *core_; }
  // Loads a stored act: 3 and its number (the registers and reports).
  Q_INVOKABLE void Find(int kod, int num);

  QPushButton *BitBtnProd = nullptr, *SBEdit = nullptr;
  QLabel* LabProd = nullptr;
  QLineEdit *EdKolProd = nullptr, *EdCenProd = nullptr;
  QCheckBox *CBoxNorma = nullptr, *CBoxNorm2 = nullptr;
  QMenu* PMBaza = nullptr;
  QAction* MenuSetNorm = nullptr;

  void ApplyButtonStatus(int status) override;
  void ShowHeader() override;

 protected:
  void PageLeaving(int page) override;
  void PageEntered(int page) override;
  QString PrintJobName() const override;
  int BlankViewKind() const override;

 private:
  void buildHeader();
  void buildMenus();
  void bindGrids();
  void applyColumns();
  std::unique_ptr<TWork> core_;
};

// "Список производственных норм": the active norms of a product.
class TFormMagNorm : public TFormEditStandart {
 public:
  explicit TFormMagNorm(double productCode, const QString& productName, QWidget* parent = nullptr);
  void SetData() override;
  void SaveData() override {}
  void InGrid(int, int) override {}
  QString StrFind(int) override { return QString(); }
  bool IsEdit() override { return false; }
  // "Выбрать": the current norm; an empty list chooses nothing.
  void ChooseCurrent();
  TNormChoice Choice;
  std::vector<TZagNorm> Items;

 private:
  double code_;
};

// "Коэффициент пересчета".
class TFormDialKP : public QDialog {
 public:
  explicit TFormDialKP(QWidget* parent = nullptr);
  QLineEdit* EdKP = nullptr;
  double Coefficient = 1;
  // "Продолжить": a number closes the dialog, any other text keeps it open.
  void done(int r) override;
};

}  // namespace lmw
