#pragma once
// The stock by suppliers window: the supplier list with its search, save
// and load, the price column choice, the notes and the purchase-price
// switch; the send button mails the print view.
#include "reports/stock/OstBatchPst.h"
#include "reports/stock/ui/stock/FormRepOstBatch.h"

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

namespace lmw::reports {

class TFormRepOstSpecPst : public TFormRepOstSpec {
  Q_OBJECT

 public:
  explicit TFormRepOstSpecPst(QWidget* parent = nullptr);

  // Used by the supplier mailing, which runs the window unseen.
  void AddCode(int32_t code);
  void EdFindChange();
  void SBSaveClick();
  void SBLoadClick();
  void SButSendClick();
  QString InfoLog() override;
  TRepOstSpecPst& Pst() { return static_cast<TRepOstSpecPst&>(*Rep); }

  QListWidget* CLBoxPst = nullptr;
  QLineEdit* EdFind = nullptr;
  QToolButton *SBSave = nullptr, *SBLoad = nullptr, *SButSend = nullptr;
  QComboBox* ComBoxT = nullptr;
  QCheckBox *CBoxInfo = nullptr, *CBoxVZ = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;

 protected:
  void ReadConditions() override;

 private:
  void showPst();
};

}  // namespace lmw::reports
