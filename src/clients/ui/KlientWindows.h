#pragma once
// Windows the client lists open for one client or document: the
// directory on a client's card, an invoice editor on an invoice.
#include <QString>
#include <cstdint>

class QWidget;

namespace lmw {

// The counterparty directory shown modally over the clients of group
// grKod with the cursor on client kod; afterwards it searches no code.
void ShowKlientCard(int32_t grKod, int32_t kod);
// The invoice editor cls made through the window registry with owner,
// positioned on invoice n (Find with mode 3) and shown modally.
void ShowInvoiceFound(QWidget* owner, const QString& cls, int subsystem, int32_t n);

}  // namespace lmw
