#include "common/DocLineOrder.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "base/text/CodePage.h"
#include "base/Globals.h"

namespace lmw {

namespace {

int sign(bool after) { return after ? 1 : -1; }

// A line's sort key as its Windows-1251 bytes, built in the caller's room:
// a sort compares keys many times per line, and the record's texts are
// already those bytes (the page maps each byte to its own character, so
// decoding and encoding them again gave back the same bytes).
class LineKey {
 public:
  void digits(int width, qint64 v) {
    if (v < 0) {  // Qt's zero padding puts the sign first
      const QByteArray t = cp::toCp1251(QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')));
      bytes(t.constData(), t.size());
      return;
    }
    char d[24];
    const int len = int(std::to_chars(d, d + sizeof d, v).ptr - d);
    for (int i = len; i < width; ++i) put('0');
    bytes(d, len);
  }
  void put(char c) {
    if (n_ < kRoom) buf_[n_++] = c;
  }
  void bytes(const char* p, qsizetype len) {
    const qsizetype k = std::min<qsizetype>(len, kRoom - n_);
    std::memcpy(buf_ + n_, p, size_t(k));
    n_ += int(k);
  }
  void text(std::string_view v) { bytes(v.data(), qsizetype(v.size())); }
  std::string_view view() const { return {buf_, size_t(n_)}; }

 private:
  // The widest key: three numbers, the article and the 120-byte name.
  static constexpr int kRoom = 320;
  char buf_[kRoom];
  int n_ = 0;
};

int compareViews(std::string_view x, std::string_view y) {
  const size_t n = std::min(x.size(), y.size());
  const int c = n ? std::memcmp(x.data(), y.data(), n) : 0;
  return c != 0 ? c : int(qsizetype(x.size()) - qsizetype(y.size()));
}

void buildKey(const Globals& g, const TNkElem& e, LineKey& k) {
  const Prihod_2& t = e.tl;
  if (g.UseSortReal) {
    k.digits(6, t.sn());
    k.put(' ');
    k.text(t.nameView());
    return;
  }
  if (g.UseSortGrupDoc) {
    k.digits(3, t.s());
    k.put(' ');
  }
  if (g.UseSpecSort) {
    const QByteArray name5 = cp::toCp1251(e.SpecName5());
    k.bytes(name5.constData(), name5.size());
  }
  if (g.UseCode) {
    k.digits(6, static_cast<qint64>(std::trunc(t.nn())));
    k.put(' ');
  }
  k.text(t.nameView());
  if (g.OptDivSC) {
    k.put(' ');
    k.digits(3, t.size_code());
    k.put(' ');
  }
}

}  // namespace

int DocBodyLineOrder(const TNkElem& x, const TNkElem& y) {
  const Globals& g = globals();
  const Prihod_2 &a = x.tl, &b = y.tl;
  if (g.UseSortN) {
    if (a.sn() != b.sn()) return sign(a.sn() > b.sn());
    return sign(compareViews(a.nameView(), b.nameView()) > 0);
  }
  if (g.UseSortSek && a.sek() != b.sek()) return sign(a.sek() > b.sek());
  LineKey kx, ky;
  buildKey(g, x, kx);
  buildKey(g, y, ky);
  return sign(compareViews(kx.view(), ky.view()) > 0);
}

}  // namespace lmw
