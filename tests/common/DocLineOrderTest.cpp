#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/DocLineOrder.h"

using namespace lmw;

namespace {

// The order as the sorting switches define it: each line's key as a text,
// compared by the page's bytes of the two texts.
int keyTextOrder(const TNkElem& x, const TNkElem& y) {
  const Globals& g = globals();
  const auto padded = [](int w, qint64 v) { return QStringLiteral("%1").arg(v, w, 10, QLatin1Char('0')); };
  const auto bytesOrder = [](const QString& a, const QString& b) {
    const QByteArray p = cp::toCp1251(a), q = cp::toCp1251(b);
    const int c = std::memcmp(p.constData(), q.constData(), size_t(std::min(p.size(), q.size())));
    return (c != 0 ? c > 0 : p.size() > q.size()) ? 1 : -1;
  };
  if (g.UseSortN) {
    if (x.tl.sn() != y.tl.sn()) return x.tl.sn() > y.tl.sn() ? 1 : -1;
    return bytesOrder(x.tl.name(), y.tl.name());
  }
  if (g.UseSortSek && x.tl.sek() != y.tl.sek()) return x.tl.sek() > y.tl.sek() ? 1 : -1;
  const auto key = [&](const TNkElem& e) {
    const Prihod_2& t = e.tl;
    if (g.UseSortReal) return padded(6, t.sn()) + QLatin1Char(' ') + t.name();
    QString k = t.name();
    if (g.UseCode) k = padded(6, qint64(std::trunc(t.nn()))) + QLatin1Char(' ') + k;
    if (g.UseSpecSort) k = e.SpecName5() + k;
    if (g.UseSortGrupDoc) k = padded(3, t.s()) + QLatin1Char(' ') + k;
    if (g.OptDivSC) k += QLatin1Char(' ') + padded(3, t.size_code()) + QLatin1Char(' ');
    return k;
  };
  return bytesOrder(key(x), key(y));
}

TNkElem docLine(const char* name, int sn, double nn, int s, int sek, int sizeCode, const char* name5) {
  TNkElem e;
  e.tl.setName(QString::fromUtf8(name));
  e.tl.setSn(sn);
  e.tl.setNn(nn);
  e.tl.setS(uint8_t(s));
  e.tl.setSek(uint8_t(sek));
  e.tl.setSize_code(sizeCode);
  e.tl.setName5(QString::fromUtf8(name5));
  return e;
}

}  // namespace

TEST(DocLineOrder, EverySwitchOrdersLinesByTheirKeysBytes) {
  // Names that differ in a byte above ASCII (Ё, ё and я lie apart from
  // А..я in the page), one a prefix of another, equal ones; figures with a
  // sign, wider than their padding, and at their padding's edge.
  const std::vector<TNkElem> lines = {
      docLine("Чай", 5, 1001, 2, 1, 7, "АРТ-12"),
      docLine("Чай черный", 5, 1001, 2, 1, 7, "АРТ-12"),
      docLine("Ёлка", -3, 999999, 0, 2, -4, "x-Б"),
      docLine("ёж", 1000000, 1000000, 255, 0, 1000, ""),
      docLine("яблоко", 0, -12.7, 9, 1, 999, "-"),
      docLine("Абрикос", 42, 0.4, 10, 1, 0, "Я-я"),
      docLine("abc", 42, 7, 100, 3, 12, "q-1"),
      docLine("abc", 41, 7, 100, 3, 12, "q-2"),
      docLine("", 7, 1e7, 1, 1, 5, ""),
  };
  Globals& g = globals();
  bool* const switches[] = {&g.UseSortN, &g.UseSortReal, &g.UseCode, &g.UseSpecSort,
                            &g.UseSortGrupDoc, &g.OptDivSC, &g.UseSortSek};
  bool saved[std::size(switches)];
  for (size_t k = 0; k < std::size(switches); ++k) saved[k] = *switches[k];
  for (int m = 0; m < 128; ++m) {
    for (size_t k = 0; k < std::size(switches); ++k) *switches[k] = (m >> k) & 1;
    for (size_t i = 0; i < lines.size(); ++i)
      for (size_t j = 0; j < lines.size(); ++j)
        ASSERT_EQ(DocBodyLineOrder(lines[i], lines[j]), keyTextOrder(lines[i], lines[j]))
            << "switches " << m << ", lines " << i << " and " << j;
  }
  for (size_t k = 0; k < std::size(switches); ++k) *switches[k] = saved[k];
}
