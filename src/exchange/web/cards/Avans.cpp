/*
 * Lists, stores and presents the shop's prepayment orders, leaving the choice between journal file
 * and database to webStorage(). A list is read whole for a period, then filtered and sorted here,
 * so both storage modes share one set of rules for what is shown and in what order. Storing goes
 * the other way: the order is stamped with operator and time, then handed to the storage. The
 * remaining functions turn a record into grid cells, status texts and colours, or values for
 * printed documents.
 */
#include "exchange/web/cards/Avans.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/money/MoneyWords.h"
#include "exchange/web/WebStorage.h"
#include "platform/sys/Clock.h"
#include "exchange/web/cards/CardsFiles.h"

namespace lmw::web {

QString AvansStatusText(int32_t code) {
  switch (code) {
    case 1: return QStringLiteral("принят, деньги получены");
    case 2: return QStringLiteral("доставлен");
    case 4: return QStringLiteral("выдан покупателю");
    case 8: return QStringLiteral("отменен, деньги возвращены");
    case 16: return QStringLiteral("удален");
    default: return QString();
  }
}

// Values are written as red, green, blue; the hexadecimal beside each holds the same colour with
// its bytes in the opposite order, so 0x7FFFD4 pairs with $00D4FF7F.
uint32_t AvansStatusColor(int32_t code) {
  switch (code) {
    case 1: return 0xFFFF00;   // $0000FFFF
    case 2: return 0x7FFFD4;   // $00D4FF7F
    case 4: return 0x00FF7F;   // $007FFF00
    case 8: return 0xFFB6C1;   // $00C1B6FF
    case 16: return 0xFF6347;  // $004763FF
    default: return 0;
  }
}

void AvansDefaultPeriod(const QDate& today, QDate& from, QDate& to) {
  const QDate first(today.year(), today.month(), 1);
  // Both branches end on the first of next month: 12 March gives 1 March to 1 April, 5 March gives
  // 1 February to 1 April.
  if (today.day() > 9) {
    from = first;
    to = first.addMonths(1);
  } else {
    from = first.addMonths(-1);
    to = from.addMonths(2);
  }
}

bool LoadAvansList(TDateTime from, TDateTime to, const std::vector<int32_t>& statuses, const QString& shop,
                   std::vector<TAvansElem>& out) {
  // Cleared before the query, so a false return leaves the caller an empty list, not the previous
  // one.
  out.clear();
  std::vector<TRecAvans> all;
  if (!webStorage().AvansList(from, to, all)) return false;
  for (const TRecAvans& r : all) {
    if (r.Ind() < 0 || r.FlagDel()) continue;
    // An empty status set matches nothing and yields an empty list, unlike an empty shop, which
    // lifts the shop filter.
    if (std::find(statuses.begin(), statuses.end(), r.Status()) == statuses.end()) continue;
    if (!shop.isEmpty() && r.SCode() != shop) continue;
    out.push_back(TAvansElem::Create01(r));
  }
  std::stable_sort(out.begin(), out.end(), [](const TAvansElem& a, const TAvansElem& b) {
    if (a.Rec.DocDat() != b.Rec.DocDat()) return a.Rec.DocDat() < b.Rec.DocDat();
    return a.Rec.Ind() < b.Rec.Ind();
  });
  return true;
}

void EnsureAvansFile() {
  webStorage().RunTwin([] { EnsureJournal<TRecAvans>(fileTable().mavans); }, [] {});
}

bool StoreAvans(TRecAvans& rec) {
  // The caller's record itself is stamped, so operator and time stay changed in it even when the
  // storage refuses the order.
  rec.setOperCode(globals().CurOperCode);
  rec.setDatStatus(fromQDateTime(sys::clock().now()));
  return webStorage().StoreAvans(rec);
}

namespace {
QString dayText(TDateTime t) { return toQDate(t).toString(QStringLiteral("dd.MM.yyyy")); }
}  // namespace

QString AvansCell(const TAvansElem& e, int col, int row) {
  const TRecAvans& r = e.Rec;
  switch (col) {
    case 0: return QString::asprintf("%3d", row + 1);
    case 1: return dayText(r.DocDat());
    case 2: return r.SCode();
    case 3: return r.NameT();
    case 4: return FmtNumPoint(10, 0, r.SumAvans());
    case 5: return r.Fio();
    case 6: return r.Tel();
    case 7: return dayText(r.DatPost());
    case 8: return AvansStatusText(r.Status());
    default: return QString();
  }
}

QString SumAvansSlovo(double sum) {
  // The kopecks are the real ones, rounded half away from zero and carried
  // into the roubles.
  const double a = std::fabs(sum);
  // The sign is already dropped. The 1e-7 lifts products that binary arithmetic leaves just under
  // a half: 1.005 * 100 comes out slightly below 100.5, yet gives 101 kopecks, that is 1 rouble
  // 01. 9.999 gives 1000, so 10 roubles 00.
  qint64 kop = static_cast<qint64>(std::floor(a * 100 + 0.5 + 1e-7));
  const qint64 rub = kop / 100;
  kop %= 100;
  return (IntToWordsRu(rub) + QStringLiteral(" руб. ") + QString::asprintf("%02lld", kop) + QStringLiteral(" коп."))
      .trimmed();
}

// Names are compared exactly, case included. Flags come out as 1 or 0, and dates as formatted
// text.
QVariant AvansDocValue(const TRecAvans& r, const QString& v) {
  const auto is = [&](const char* n) { return v == QLatin1String(n); };
  if (is("Ind")) return r.Ind();
  if (is("ID")) return r.ID();
  if (is("SCode")) return r.SCode();
  if (is("FlagDel")) return r.FlagDel() ? 1 : 0;
  if (is("DocDat")) return dayText(r.DocDat());
  if (is("NameT")) return r.NameT();
  if (is("Fio")) return r.Fio();
  if (is("Tel")) return r.Tel();
  if (is("FlagPrint")) return r.FlagPrint() ? 1 : 0;
  if (is("FlagCheck")) return r.FlagCheck() ? 1 : 0;
  if (is("DatPrint")) return toQDateTime(r.DatPrint()).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
  if (is("DatCheck")) return toQDateTime(r.DatCheck()).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
  if (is("Status")) return r.Status();
  if (is("DatStatus")) return toQDateTime(r.DatStatus()).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
  if (is("OperCode")) return r.OperCode();
  if (is("Kol")) return r.Kol();
  if (is("Sum1")) return r.Sum1();
  if (is("Sum2")) return r.Sum2();
  if (is("SumAvans")) return r.SumAvans();
  if (is("DatPost")) return dayText(r.DatPost());
  if (is("SumAvansSlovo")) return SumAvansSlovo(r.SumAvans());
  const Globals& g = globals();
  if (is("OrgName")) return g.FirmName.trimmed();
  if (is("OrgAdresTel")) return g.FirmAdress.trimmed() + QStringLiteral(" тел.") + g.FirmTelefon.trimmed();
  return QVariant();
}

}  // namespace lmw::web
