#pragma once
// The three boxes of an order window's settings that the invoices it makes
// take: the warehouse account, the document type and the own organisation
// (item data: the account, the type's code, the organisation + 100).
class QComboBox;
class QWidget;

namespace lmw::orders {

struct InvoiceBoxes {
  QComboBox *sh = nullptr, *docType = nullptr, *org = nullptr;
};
// Filled from the directory and the named lists, each with the given value
// chosen (the first item when none matches).
InvoiceBoxes MakeInvoiceBoxes(QWidget* parent, int shCode, int docType, int orgCode);

}  // namespace lmw::orders
