#include "common/DocLineOrder.h"

#include <cmath>
#include <cstring>

#include "base/CodePage.h"
#include "base/Globals.h"

namespace lmw {

namespace {

int compareBytes(const QString& a, const QString& b) {
  const QByteArray x = cp::toCp1251(a), y = cp::toCp1251(b);
  const int n = static_cast<int>(std::min(x.size(), y.size()));
  const int c = std::memcmp(x.constData(), y.constData(), static_cast<size_t>(n));
  return c != 0 ? c : int(x.size() - y.size());
}
int sign(bool after) { return after ? 1 : -1; }
QString pad(int width, qint64 v) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

}  // namespace

int DocBodyLineOrder(const TNkElem& x, const TNkElem& y) {
  const Globals& g = globals();
  const Prihod_2 &a = x.tl, &b = y.tl;
  if (g.UseSortN) {
    if (a.sn() != b.sn()) return sign(a.sn() > b.sn());
    return sign(compareBytes(a.name(), b.name()) > 0);
  }
  auto key = [&](const TNkElem& e) {
    const Prihod_2& t = e.tl;
    if (g.UseSortReal) return pad(6, t.sn()) + QLatin1Char(' ') + t.name();
    QString k = t.name();
    if (g.UseCode) k = pad(6, static_cast<qint64>(std::trunc(t.nn()))) + QLatin1Char(' ') + k;
    if (g.UseSpecSort) k = e.SpecName5() + k;
    if (g.UseSortGrupDoc) k = pad(3, t.s()) + QLatin1Char(' ') + k;
    if (g.OptDivSC) k += QLatin1Char(' ') + pad(3, t.size_code()) + QLatin1Char(' ');
    return k;
  };
  if (g.UseSortSek && a.sek() != b.sek()) return sign(a.sek() > b.sek());
  return sign(compareBytes(key(x), key(y)) > 0);
}

}  // namespace lmw
