#pragma once
// The wholesale sales invoice ("Расходная накладная" of the wholesale
// prices modification): the invoice's own organisation, the VAT-invoice
// flag, payment date, note and extra number on the header page, the
// organisations of the lines' goods on the status bar, and the export to the
// accounting program at accounting prices.
#include "docs/invoices/Nakl.h"

namespace lmw {

struct TNaklOptTexts {
  QString MEdDataP, EdPrim, EdDopN1, LabSum = QStringLiteral("*****");
  bool CBoxW = false;
  int OrgIndex = 0;
  bool HeaderEnabled = false;
  // Status panel 1: the organisations of the lines (header page only).
  QString OrgPanel;
};

class TNaklOpt : public TNakl {
 public:
  explicit TNaklOpt(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);

  TNaklOptTexts TextsOpt;
  // The own organisations' names by index (org_code); "*" alone when none.
  QStringList OrgNames;
  // The header page is the active page (the window keeps it current).
  bool OnZagPage = true;

  void ZagRefresh() override;
  void ButtonStatus(int Status) override;
  void InfRefresh() override;

  void ComBoxOrgChange(int index);
  void CBoxWClick(bool checked);
  bool EdDopN1Exit(const QString& text);
  void EdPrimExit(const QString& text);
  bool MEdDataPExit(const QString& text);
};

}  // namespace lmw
