#pragma once
// The windows of the supplier settlement report, without and with prices.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/settlements/debts/RepPst.h"

class QCheckBox;
class QGroupBox;

namespace lmw::reports {

class TFormRepPst : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepPst(QWidget* parent = nullptr);
  ~TFormRepPst() override;
  void Work() override;
  void FormShowPst();
  // "Поставщик": the directory on the supplier's group.
  void BKlClickPst();

  QCheckBox *CBoxTv = nullptr, *CBoxAc = nullptr, *CBoxItog = nullptr, *CBoxMP = nullptr;
  std::unique_ptr<TRepPst> Core;

 protected:
  TFormRepPst(QWidget* parent, std::unique_ptr<TRepPst> core, const QString& name, const QString& caption);
  void showEvent(QShowEvent* e) override;
  // What the window hands its report before a run.
  virtual void takeConditions();
  // The goods grid page after a run.
  virtual void showGrid();
};

class TFormRepPstDC : public TFormRepPst {
  Q_OBJECT
 public:
  explicit TFormRepPstDC(QWidget* parent = nullptr);
  QGroupBox* GBoxDatPr = nullptr;
  QCheckBox* CBoxDatPr = nullptr;

 protected:
  void takeConditions() override;
  void showGrid() override {}
};

}  // namespace lmw::reports
