#pragma once
// The EDI messages of the two chains' operators: the incoming order read
// into order records (every required element checked before anything is
// stored), and the outgoing order response and despatch advice built from
// the stored records. UTF-8 XML, upper-case GUIDs.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

#include "model/exchange/RecWorker.h"

namespace lmw {
struct Prihod_2;
}

namespace lmw::orders {

struct EdiOrder {
  TRecOrder Head;
  std::vector<TRecOrderItem> Items;
};

struct EdiParties {
  QString SellerGln, BuyerGln;
  bool Test = false;
};

// 9x7: every "order" element of an "eDIMessage"; throws std::runtime_error
// naming what is missing or wrong.
std::vector<EdiOrder> ReadEdiOrder9x7(const QByteArray& raw);
// "ORDRSP" of one order with its lines.
QByteArray OrderResponse9x7(const EdiParties& p, const TRecOrder& o, const std::vector<TRecOrderItem>& items,
                            const QString& guid, const QDateTime& now);
// "DESADV" of one invoice of an order that has LinkCount links.
struct DesadvInvoice {
  int32_t DocNom = 0;
  QDateTime DocDate;  // set under "Delgor" only
  std::vector<Prihod_2> Lines;
};
QByteArray DespatchAdvice9x7(const EdiParties& p, const TRecOrder& o, int linkCount, const DesadvInvoice& inv,
                             const QString& guid, const QDateTime& now);

// Рагули: one "Order-Header" message; names found case-insensitively, each
// path element the first descendant of that name.
EdiOrder ReadEdiOrderRagul(const QByteArray& raw);
QByteArray OrderResponseRagul(const EdiParties& p, const TRecOrder& o, const std::vector<TRecOrderItem>& items,
                              const QDate& today);
QByteArray DespatchAdviceRagul(const EdiParties& p, const TRecOrder& o, const std::vector<TRecOrderItem>& items,
                               int32_t docNom, const QDate& docDate, const QDate& today);

// A new GUID, 36 upper-case characters without braces.
QString NewEdiGuid();
// "- " for zero, else two decimals with a point.
QString EdiQuantity(double v);

}  // namespace lmw::orders
