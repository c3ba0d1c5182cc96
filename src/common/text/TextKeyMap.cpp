#include "common/text/TextKeyMap.h"

#include <QCollator>
#include <QLocale>
#include <QStringView>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace lmw {

namespace {

// English carries no tailoring of the Unicode order; a Russian collator would
// put Cyrillic before Latin, which the program's lists never did.
QCollator makeCollator(Qt::CaseSensitivity cs) {
  QCollator c(QLocale(QLocale::English, QLocale::UnitedStates));
  c.setCaseSensitivity(cs);
  c.setNumericMode(false);
  c.setIgnorePunctuation(false);
  return c;
}

// A text of a batch and its place in it.
struct KeyView {
  QStringView text;
  size_t at;
};

// The unit at d, -1 past the end (a text before its continuations).
int unitAt(const KeyView& v, qsizetype d) { return d < v.text.size() ? int(v.text[d].unicode()) : -1; }

// Decimal digits and "-" alone. The collation gives each a weight of its
// own, in the order of their codes ("-" before the digits), and puts a text
// before its longer continuations; no such character joins the one before
// it into one collation unit.
bool digitsOrDashes(const QChar* s, qsizetype n) {
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = s[i].unicode();
    if ((c < u'0' || c > u'9') && c != u'-') return false;
  }
  return true;
}

// Sorts views that agree in their first d code units by the units from
// there (equal texts by their places), one unit at a time: keys of a kind
// share a long start, which a comparison of whole texts would read again
// and again. digitsOnly, where given, tells whether every text past the
// start they all share is digits and "-" alone.
void sortByUnitsFrom(KeyView* a, size_t n, qsizetype d, bool* digitsOnly = nullptr) {
  while (n > 1) {
    if (n < 12) {
      for (size_t i = 1; i < n; ++i) {
        const KeyView x = a[i];
        size_t j = i;
        for (; j > 0; --j) {
          const int r = x.text.mid(d).compare(a[j - 1].text.mid(d));
          if (r > 0 || (r == 0 && x.at > a[j - 1].at)) break;
          a[j] = a[j - 1];
        }
        a[j] = x;
      }
      return;
    }
    // The units all of them share from d on (a kind's long common start)
    // are passed in one walk, not a partition a unit.
    {
      const QChar* f = a[0].text.data();
      qsizetype same = a[0].text.size() - d;
      for (size_t k = 1; k < n && same > 0; ++k) {
        const QChar* t = a[k].text.data();
        const qsizetype m = std::min(same, a[k].text.size() - d);
        qsizetype u = 0;
        while (u < m && f[d + u] == t[d + u]) ++u;
        same = u;
      }
      d += std::max<qsizetype>(same, 0);
    }
    if (digitsOnly) {
      bool digits = true;
      for (size_t k = 0; k < n && digits; ++k) digits = digitsOrDashes(a[k].text.data() + d, a[k].text.size() - d);
      *digitsOnly = digits;
      digitsOnly = nullptr;
    }
    // Below, equal to and above the middle one's unit at d.
    const int pivot = unitAt(a[n / 2], d);
    size_t lt = 0, i = 0, gt = n;
    while (i < gt) {
      const int c = unitAt(a[i], d);
      if (c < pivot)
        std::swap(a[lt++], a[i++]);
      else if (c > pivot)
        std::swap(a[i], a[--gt]);
      else
        ++i;
    }
    sortByUnitsFrom(a, lt, d);
    sortByUnitsFrom(a + gt, n - gt, d);
    if (pivot < 0) {  // texts ended together: equal ones
      std::sort(a + lt, a + gt, [](const KeyView& x, const KeyView& y) { return x.at < y.at; });
      return;
    }
    a += lt;
    n = gt - lt;
    ++d;
  }
}

// Where two texts first differ in their code units (the shorter one's
// length when one begins the other), four units at a time: keys of a kind
// share a long start.
qsizetype firstDifference(const QChar* pa, const QChar* pb, qsizetype n) {
  qsizetype i = 0;
  for (; i + 4 <= n; i += 4) {
    uint64_t x, y;
    std::memcpy(&x, pa + i, 8);
    std::memcpy(&y, pb + i, 8);
    if (x != y) {
      if constexpr (std::endian::native == std::endian::little) return i + std::countr_zero(x ^ y) / 16;
      break;
    }
  }
  while (i < n && pa[i] == pb[i]) ++i;
  return i;
}

// The characters the program's keys are made of (printable ASCII and the
// Russian alphabet) by the order of their primary collation weights: each
// of them gives one weight of that level and joins no neighbour of the set
// into one collation unit, so between texts of these characters alone
// whose first differing ones weigh differently, those two decide. Ranks
// are found from the collator itself once: the characters sorted as it
// sorts them, two neighbours of one weight when the character after them
// decides ("xb" after "ya" and "xa" before "yb"). 0: not of the set.
class PrimaryRanks {
 public:
  static constexpr char16_t kEnd = 0x460;
  PrimaryRanks() {
    const QCollator c = makeCollator(Qt::CaseSensitive);
    std::vector<char16_t> set;
    for (char16_t u = 0x20; u < 0x7f; ++u) set.push_back(u);
    for (char16_t u = 0x410; u < 0x450; ++u) set.push_back(u);
    set.push_back(0x401);
    set.push_back(0x451);
    auto text = [](char16_t u) { return QString(QChar(u)); };
    std::stable_sort(set.begin(), set.end(),
                     [&](char16_t x, char16_t y) { return c.compare(text(x), text(y)) < 0; });
    const QString a = QStringLiteral("a"), b = QStringLiteral("b");
    uint16_t r = 1;
    for (size_t i = 0; i < set.size(); ++i) {
      if (i > 0) {
        const QString x = text(set[i - 1]), y = text(set[i]);
        const bool oneWeight = c.compare(x + b, y + a) > 0 && c.compare(x + a, y + b) < 0;
        if (!oneWeight) ++r;
      }
      rank_[set[i]] = r;
    }
  }
  uint16_t operator[](char16_t u) const { return u < kEnd ? rank_[u] : 0; }

 private:
  std::array<uint16_t, kEnd> rank_{};
};

const PrimaryRanks& primaryRanks() {
  static const PrimaryRanks r;
  return r;
}

// The order of two texts that first differ at i, when their primary
// weights tell it: every character up to the one after i (where there is
// one) of the set above, the two at i weighing differently or one text
// ending there. 0 when the collator must decide.
int primaryOrder(const QString& a, const QString& b, qsizetype i) {
  const PrimaryRanks& rank = primaryRanks();
  const QChar* pa = a.constData();
  const QChar* pb = b.constData();
  for (qsizetype k = 0; k < i; ++k)
    if (!rank[pa[k].unicode()]) return 0;
  for (const QString* t : {&a, &b})
    for (qsizetype k = i; k < std::min(t->size(), i + 2); ++k)
      if (!rank[t->at(k).unicode()]) return 0;
  // A text that the other one continues stands first.
  if (i == a.size() || i == b.size()) return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
  const uint16_t x = rank[pa[i].unicode()], y = rank[pb[i].unicode()];
  return x == y ? 0 : (x < y ? -1 : 1);
}

}  // namespace

std::vector<size_t> KeyTextOrderOf(const QStringList& texts, KeyCase cs) {
  std::vector<size_t> order(size_t(texts.size()));
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Keys of one kind (a common start, then digits) stand in the same order
  // by their character codes as by the collation: that order is tried
  // first and checked pair by pair, one collation of each pair of
  // neighbours; equal neighbours must keep their given order. Where every
  // key is the common start and then digits and "-", the comparison of any
  // two is that order itself, and the check is skipped.
  bool digitsOnly = false;
  std::vector<KeyView> views;
  views.reserve(order.size());
  for (size_t i = 0; i < order.size(); ++i) views.push_back({QStringView(texts[qsizetype(i)]), i});
  sortByUnitsFrom(views.data(), views.size(), 0, &digitsOnly);
  for (size_t i = 0; i < order.size(); ++i) order[i] = views[i].at;
  if (digitsOnly) return order;
  bool holds = true;
  for (size_t i = 1; i < order.size() && holds; ++i) {
    const int r = CompareKeyText(texts[qsizetype(order[i - 1])], texts[qsizetype(order[i])], cs);
    holds = r < 0 || (r == 0 && order[i - 1] < order[i]);
  }
  if (holds) return order;
  thread_local const QCollator insensitive = makeCollator(Qt::CaseInsensitive);
  thread_local const QCollator sensitive = makeCollator(Qt::CaseSensitive);
  const QCollator& c = cs == KeyCase::Insensitive ? insensitive : sensitive;
  std::vector<QCollatorSortKey> keys;
  keys.reserve(size_t(texts.size()));
  for (const QString& t : texts) keys.push_back(c.sortKey(t));
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int r = keys[a].compare(keys[b]);
    if (r != 0 || cs == KeyCase::Insensitive) return r < 0;
    return texts[qsizetype(a)].compare(texts[qsizetype(b)]) < 0;
  });
  return order;
}

int CompareKeyText(const QString& a, const QString& b, KeyCase cs) {
  const qsizetype n = std::min(a.size(), b.size());
  const qsizetype i = firstDifference(a.constData(), b.constData(), n);
  if (i == a.size() && i == b.size()) return 0;  // the same text
  // Two texts that agree up to a point and go on in digits and "-" alone
  // (a kind's common start, then a number: "Номенклатура:1024",
  // "…:12-010124") differ first, for the collation, where their code units
  // do.
  if (digitsOrDashes(a.constData() + i, a.size() - i) && digitsOrDashes(b.constData() + i, b.size() - i)) {
    if (i < n) return a[i].unicode() < b[i].unicode() ? -1 : 1;
    return a.size() < b.size() ? -1 : 1;
  }
  if (const int r = primaryOrder(a, b, i)) return r;
  // A collator is not to be shared between threads.
  thread_local const QCollator insensitive = makeCollator(Qt::CaseInsensitive);
  thread_local const QCollator sensitive = makeCollator(Qt::CaseSensitive);
  if (cs == KeyCase::Insensitive) return insensitive.compare(a, b);
  // The collation overlooks a few characters (controls among them): a
  // list that minds letter case keeps texts that differ at all apart.
  const int r = sensitive.compare(a, b);
  return r != 0 ? r : a.compare(b);
}

DuplicateKeyError::DuplicateKeyError(const QString& k)
    : std::runtime_error(QStringLiteral("Список не допускает повторяющихся ключей: %1").arg(k).toStdString()), key(k) {}

}  // namespace lmw
