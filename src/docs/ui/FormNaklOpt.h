#pragma once
// The wholesale sales invoice window ("Расходная накладная") over TNaklOpt.
#include "docs/NaklOpt.h"
#include "docs/ui/FormNakl.h"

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
  // the run gets the invoice at accounting prices (price code 1).
  void MenuInsDocBuhUCClick();

  void ApplyButtonStatus(int status) override;
  void ShowHeader() override;

 protected:
  void PageEntered(int page) override;
};

// How a document joins the accounting export window that is already open
// (window, invoice number, price code 0 sale or 1 accounting prices); the
// exchange subsystem installs it. A window made anew gets the invoice and
// the price code as its arguments.
std::function<void(QObject* window, int32_t n, int priceCode)>& expBuhMoveNkl();

}  // namespace lmw
