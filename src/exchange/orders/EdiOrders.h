#pragma once
// The EDI orders of a chain in the SQL database: a message stored as an
// order with its lines and made into invoices through the invoice step, the
// links marked ready (confirmed quantities), and the order responses and
// despatch advices written into the exchange folder's OutBox. The tables
// are SQL-only: in file mode every step refuses with message 300.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

#include "exchange/orders/EdiExchange.h"
#include "exchange/orders/EdiMessages.h"
#include "exchange/orders/OrderInvoiceStep.h"
#include "exchange/orders/OrderWatchers.h"

namespace lmw::orders {

class OrderJournal;

// What the EDI journal grid shows: one row per invoice link.
struct EdiLinkRow {
  TRecOrder Order;  // with DOC_NOM, DOC_STATUS of the link
};

class EdiOrders {
 public:
  EdiOrders(const EdiDialect& d, EdiSettings& s, OrderJournal& journal, TextKeyMap& clients, TextKeyMap& goods,
            TextKeyMap* localCodes)
      : D(d), S(s), journal_(journal), clients_(clients), goods_(goods), local_(localCodes) {}
  const EdiDialect& D;
  EdiSettings& S;
  InvoiceStepValues Step;  // the watcher's account, organisation, type, MinProcExe, options
  BarGroups ListBar;
  QDate DatB, DatE;  // the journal's period: from DatB, before DatE
  std::function<void(const QString&)> memo;
  bool Ragul() const { return &D == &EdiRagul(); }

  // Stores the message's orders and makes their invoices; throws when the
  // message cannot be processed (nothing of it is then stored).
  void ReadEdiOrder(const QString& path);
  std::vector<EdiLinkRow> LoadEdiJournal();
  std::vector<TRecOrderItem> LoadEdiItems(int32_t orderId);
  // Adds the invoice's quantities to the order lines of its bar codes and
  // marks the link ready; false when it failed (nothing is then kept).
  bool MarkDocReady(const TRecOrder& link);
  bool UnmarkDocReady(const TRecOrder& link);
  // "№ документа" edited under "Delgor": the number (the old one when the
  // text is no integer) for every link of the order; false when not allowed.
  bool SetDocNom(const TRecOrder& link, const QString& text);
  // The files written.
  QStringList WriteOrderResponses();
  QStringList WriteDespatchAdvices();

 private:
  void makeInvoices(const EdiOrder& o);
  // A stored order sent again with other lines: a record in the journal
  // naming its invoices, as nothing of it is taken.
  void tellCorrection(const EdiOrder& o, int32_t stored);
  std::vector<EdiLinkRow> linksOf(int32_t orderId, TDateTime orderDate);
  OrderJournal& journal_;
  TextKeyMap &clients_, &goods_;
  TextKeyMap* local_;
};

}  // namespace lmw::orders
