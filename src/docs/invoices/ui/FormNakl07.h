#pragma once
// The sales invoice window of the fast wholesale mode ("07 Расходная
// накладная") over its core (TNakl07), and the registration of the variant
// invoice windows the invoice editor choice names.
#include "docs/invoices/Nakl07.h"
#include "docs/invoices/ui/FormNakl.h"

namespace lmw {

namespace shell {
class WindowRegistry;
}

class TFormNakl07 : public TFormNakl {
 public:
  explicit TFormNakl07(QWidget* parent = nullptr, const QString& name = QString());
  // Variants of this invoice (the buyer's return) build their own core.
  TFormNakl07(QWidget* parent, const QString& name, const CoreFactory& makeCore);
  TNakl07& Nakl07() const { return static_cast<TNakl07&>(Nakl()); }

  QWidget* Panel7 = nullptr;
  QLineEdit *EdDayNom = nullptr, *EdDay = nullptr, *EdDN1 = nullptr, *EdDN2 = nullptr;
  QCheckBox* CBoxNal = nullptr;
  QPushButton *ButDolg = nullptr, *ButPlus10 = nullptr;
  QLabel *LabDolg = nullptr, *LabSum = nullptr, *LabDay = nullptr;
  QAction *MenuInsStBody = nullptr, *MenuInsSt = nullptr, *MenuDelSt = nullptr;

  // "Добавить строку в накладную": the goods selection dialog, then the
  // chosen quantity as marks on the goods page or as lines.
  void MenuInsClick(bool lines);

  void ApplyButtonStatus(int status) override;
  void ShowHeader() override;

 protected:
  void PageEntered(int page) override;
};

// The invoice windows of the modifications: 07, 0/00 and the wholesale one.
void registerNaklVariantWindows(shell::WindowRegistry& r);

}  // namespace lmw
