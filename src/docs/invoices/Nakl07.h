#pragma once
// The sales invoice of the fast wholesale mode ("07 Расходная накладная"):
// the daily number, cash payment and payment term, invoice-factura and
// cash-order numbers, the client's debt, goods chosen by packages or units,
// the "+ 10 %" price, printing after saving, the shortage of a posting
// carried over to a reserved document, and its own printouts.
#include "docs/invoices/Nakl.h"

namespace lmw {

// What the variant's header and goods panels show.
struct TNakl07Texts {
  QString EdDayNom, EdDay, EdDN1, EdDN2, LabDolg = QStringLiteral("*****"), LabSum;
  bool CBoxNal = true;
  // Status 1 enables the day number, the cash box and the debt button; the
  // term only without cash payment.
  bool HeaderEnabled = false, EdDayEnabled = false;
};

class TNakl07 : public TNakl {
 public:
  explicit TNakl07(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);

  int32_t DocType = 0;
  // Printing after saving is allowed for the window's life.
  bool FlagAP = true;
  TNakl07Texts Texts07;
  // The one-time client text of a carried-over document.
  static QString CarryOverClient() { return QStringLiteral("ВЫДАЧА ИЗ НАКОПИТЕЛЯ"); }
  // Asked after TestRList made the carried-over document, so the window
  // shows its lines page.
  std::function<void()> onCarryOver;

  // ---- Overrides ----
  void InitVideoParam() override;
  void RedNew() override;
  void SetLastDopN() override;
  void ZagRefresh() override;
  void ButtonStatus(int Status) override;
  void InBzGrid(int ACol, int ARow, const QString& text) override;
  void InfRefresh() override;
  void Accept() override;
  void SaveClick() override;
  void WorkClick() override;
  void TestRList() override;
  void Print() override;
  QString StGBazaAsString(int ACol, int ARow) const override;
  QColor StGBodyAsColor(const TNkElem& e) const override;

  // ---- Printouts ----
  // The three-column invoice after the total check (message 237).
  virtual void PrintToPrinter();
  // The storage-issue print of a reserved invoice, signs reversed.
  void PrintToPrinterRez();
  // The print button: the reserve print for a reserved invoice.
  void BitBtnPrinterClick();

  // ---- Header ----
  // The client's debt at the invoice date.
  double KlDolg(int32_t kod) const;
  void ButDolgClick();
  // The cash box; true when the term then proposes seven days.
  bool CBoxNalClick(bool checked);
  // False for a text that is no whole number (the term becomes 0 days).
  bool EdDayExit(const QString& text);
  // After the invoice date changed: the payment date follows the term.
  void MaskEditDataExit(const QString& dayText);
  // Day number (0), invoice-factura (1), cash-order number (2); false
  // keeps the field for a text that is no whole number.
  bool EdNumExit(int which, const QString& text);

  // ---- Goods and lines ----
  void ButPlus10Click();
  // The line removed after the question; false when kept.
  bool MenuDelStClick(int row);

 private:
  bool autoPrintDue(bool wasPosted, bool wasSaved, bool work) const;
  void printAfterSave();
  double defaultColumnPrice(const TBzElem& e) const;
};

}  // namespace lmw
