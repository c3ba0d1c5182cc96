#pragma once
// "Накладная": the glass sheets and their processing of a sales invoice,
// and the goods picker of the stock of one account.
#include <QPointer>
#include <functional>

#include "common/ui/FormFundament.h"
#include "goods/ui/lists/FormListBz.h"
#include "production/glass/GlassNkl.h"

class QLabel;
class QPushButton;

namespace lmw {

class TStGGrid;

// The goods in stock on the account (codes above 1000), with stock and price.
class TFormListBzG : public goods::TFormListBz {
 public:
  TFormListBzG(int32_t account, QWidget* parent = nullptr);
  void StGColBazaSetData() override;
  void LoadFull() override {}

 private:
  int32_t account_;
};

class TFormGlassNkl : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormGlassNkl(const TGlassContext& ctx, QWidget* parent = nullptr);
  ~TFormGlassNkl() override;
  TGlassNkl Core;
  QLabel* LabSum = nullptr;
  QPushButton *ButRunPrint = nullptr, *ButSaveF = nullptr, *ButExit = nullptr, *ButIns = nullptr, *ButIns1 = nullptr,
              *ButIns2 = nullptr, *ButDel = nullptr;
  TStGGrid* StGItems = nullptr;
  // The prepared report before the preview shows it (tests export it).
  std::function<void(report::Report&)> onPrint;

  TFormListBzG& Picker();
  void ButInsClick();
  void ButInsWorkClick(int codeItem);
  void ButDelClick();
  void ButRunPrintClick();
  void ButSaveFClick();
  void Refresh();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  // Unless the list was saved, an editable one asks before it is left.
  bool mayLeave();
  QPointer<TFormListBzG> picker_;
  bool leaving_ = false;
};

}  // namespace lmw
