#pragma once
// A sales invoice filled from a glass-cutting order: the order window of
// production is asked through a hook, its order file turned into goods
// selections (square metres of sheets, running metres of edges, per-sheet
// works).
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

namespace lmw {

class TDocStandart;
class TNakl;

// What the glass order window is given; it returns true on OK.
struct TGlassOrderRequest {
  QString orderId;
  bool fill = false;
  int32_t account = 0;
  QString firm, client, docNumber, docDate;
};
std::function<bool(const TGlassOrderRequest&)>& glassOrderWindow();

// "yy_ddd_sssss": year, day of the year, second of the day.
QString NewGlassOrderId(const QDateTime& now);
// Only such an id names an order file.
bool IsGlassOrderId(const QString& id);
// "<base>/Glass/<id>.csv".
QString GlassOrderFile(const QString& id);
// Replaces every selection of the goods list by the order file's needs;
// false (list untouched) when the file is missing or holds no item.
bool FillFromGlassOrder(TDocStandart& d, const QString& csvPath);
// The glass order of the invoice: a blank header note prim3 gets a new id,
// another text that is no order id is refused with a message.
void RunNklGlass(TNakl& nk, bool fill);

}  // namespace lmw
