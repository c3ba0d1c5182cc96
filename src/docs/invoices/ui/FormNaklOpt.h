#pragma once
// The wholesale sales invoice window ("Расходная накладная") over TNaklOpt.
#include "docs/invoices/NaklOpt.h"
#include "docs/invoices/ui/FormNakl.h"

namespace lmw {

class TFormNaklOpt : public TFormNakl {
 public:
  explicit TFormNaklOpt(QWidget* parent = nullptr, const QString& name = QString());
  TNaklOpt& NaklOpt() const { return static_cast<TNaklOpt&>(Nakl()); }

  QComboBox* ComBoxOrg = nullptr;
  QCheckBox* CBoxW = nullptr;
  QLineEdit *EdDopN1 = nullptr, *MEdDataP = nullptr, *EdPrim = nullptr;
  QLabel* LabSum = nullptr;
  QAction *MenuUseLBS = nullptr, *MenuInsDocBuhUC = nullptr;

  // "Экспорт документа по уч.ценам в 1С": the accounting export window of
  // the run (made once, kept) gets the invoice at accounting prices through
  // its MoveNklTemp (number, price code 1).
  void MenuInsDocBuhUCClick();

  void ApplyButtonStatus(int status) override;
  void ShowHeader() override;

 protected:
  void PageEntered(int page) override;
};

}  // namespace lmw
