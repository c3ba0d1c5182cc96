#pragma once
// The sales invoice windows of the additional form: TFormNakl0 with the
// behaviour (over TNakl0) and TFormNakl00, the one the invoice editor choice
// opens, which only arranges the header anew with the document type shown.
#include "docs/invoices/Nakl00.h"
#include "docs/invoices/ui/FormNakl.h"

class QToolButton;

namespace lmw {

class TFormNakl0 : public TFormNakl {
 public:
  explicit TFormNakl0(QWidget* parent = nullptr, const QString& name = QString());
  TNakl0& Nakl0() const { return static_cast<TNakl0&>(Nakl()); }

  QWidget* Panel7 = nullptr;
  QLabel *Label6 = nullptr, *Label7 = nullptr, *LabSum = nullptr;
  QLineEdit *EdDopN1 = nullptr, *EdDopN2 = nullptr, *MEdDataP = nullptr, *EdDay = nullptr, *EdPrim = nullptr;
  QCheckBox *CBoxNal = nullptr, *CBoxW = nullptr;
  QToolButton* SButListBz = nullptr;
  // The goods list window, made at the first click and kept.
  QPointer<QWidget> FormLB;
  void SButListBzClick();

  void ApplyButtonStatus(int status) override;
  void ShowHeader() override;

 protected:
  void closeEvent(QCloseEvent* e) override;
};

class TFormNakl00 : public TFormNakl0 {
 public:
  explicit TFormNakl00(QWidget* parent = nullptr, const QString& name = QString());
};

}  // namespace lmw
