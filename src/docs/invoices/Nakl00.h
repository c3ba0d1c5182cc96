#pragma once
// The sales invoice of the additional form ("00 Расходная накладная
// (дополнительная форма)"): extra numbers, payment date and deferral, cash
// and accounting flags and the note edited on the header page; section 5
// goods invoiced alone and only with the accounting flag; the payment
// recorded only for cash invoices; the text print after the first expense;
// the payer's discount and deferral taken at its choice.
#include "docs/invoices/Nakl.h"

namespace lmw {

// What the variant's header page shows.
struct TNakl0Texts {
  QString EdDopN1, EdDopN2, EdPrim, MEdDataP, EdDay, LabSum = QStringLiteral("*****");
  bool CBoxNal = false, CBoxW = false;
  bool HeaderEnabled = false;  // the Panel7 edits and the note
};

class TNakl0 : public TNakl {
 public:
  explicit TNakl0(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);

  TNakl0Texts Texts0;

  // ---- Section 5 checks ----
  // False when section 5 lines and other lines share the invoice.
  bool ControlSek5() const;
  // False when a section 5 line is present without the accounting flag.
  bool ControlSek5W() const;

  // ---- Overrides ----
  void Accept() override;
  void ZagRefresh() override;
  void ButtonStatus(int Status) override;
  void SaveClick() override;
  void WorkClick() override;
  void Print() override;
  void InfRefresh() override;
  // The payer from the client groups; the black list refuses it, the
  // discount and the deferral of the current payer are then applied.
  void PlClick(bool FVideo) override;
  virtual void AutoPrint();

  // ---- Field edits (false: the text is refused, the focus goes back) ----
  void CBoxNalClick(bool checked);
  void CBoxWClick(bool checked);
  bool EdDopNExit(int which, const QString& text);  // 1 or 2
  void EdPrimExit(const QString& text);
  bool MEdDataPExit(const QString& text);
  bool EdDayExit(const QString& text);
};

}  // namespace lmw
