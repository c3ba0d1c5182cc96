#include "common/DocLineOrder.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "base/CodePage.h"
#include "base/Globals.h"

namespace lmw {

namespace {

int sign(bool after) { return after ? 1 : -1; }
QString pad(int width, qint64 v) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

// The keys are compared as the page's bytes of their texts. A record's texts
// are those bytes already (the page gives each byte a character of its own),
// and a padded figure is ASCII, so a key is put together from the bytes with
// no text made between; each thread keeps its two key buffers.
void appendPad(std::string& k, int width, qint64 v) {
  static constexpr qint64 kLimit[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (v >= 0 && width < int(std::size(kLimit)) && v < kLimit[width]) {
    char d[8];
    for (int i = width - 1; i >= 0; --i, v /= 10) d[i] = char('0' + v % 10);
    k.append(d, size_t(width));
    return;
  }
  k += pad(width, v).toStdString();  // a sign or more digits: the text's own layout
}

void appendText(std::string& k, const QString& s) {
  const size_t at = k.size();
  k.resize(at + size_t(s.size()));
  cp::toCp1251(s, k.data() + at);
}

void lineKey(const Globals& g, const TNkElem& e, std::string& k) {
  const Prihod_2& t = e.tl;
  k.clear();
  if (g.UseSortReal) {
    appendPad(k, 6, t.sn());
    k += ' ';
    k += t.nameView();
    return;
  }
  if (g.UseSortGrupDoc) {
    appendPad(k, 3, t.s());
    k += ' ';
  }
  if (g.UseSpecSort) appendText(k, e.SpecName5());
  if (g.UseCode) {
    appendPad(k, 6, static_cast<qint64>(std::trunc(t.nn())));
    k += ' ';
  }
  k += t.nameView();
  if (g.OptDivSC) {
    k += ' ';
    appendPad(k, 3, t.size_code());
    k += ' ';
  }
}

}  // namespace

int DocBodyLineOrder(const TNkElem& x, const TNkElem& y) {
  const Globals& g = globals();
  const Prihod_2 &a = x.tl, &b = y.tl;
  if (g.UseSortN) {
    if (a.sn() != b.sn()) return sign(a.sn() > b.sn());
    return sign(a.nameView().compare(b.nameView()) > 0);
  }
  if (g.UseSortSek && a.sek() != b.sek()) return sign(a.sek() > b.sek());
  thread_local std::string kx, ky;
  lineKey(g, x, kx);
  lineKey(g, y, ky);
  return sign(kx.compare(ky) > 0);
}

}  // namespace lmw
