#include "common/text/TextKeyMap.h"

#include <QCollator>
#include <QLocale>
#include <QStringView>
#include <algorithm>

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

}  // namespace

std::vector<size_t> KeyTextOrderOf(const QStringList& texts, KeyCase cs) {
  std::vector<size_t> order(size_t(texts.size()));
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Keys of one kind (a common start, then digits) stand in the same order
  // by their character codes as by the collation: that order is tried
  // first and checked pair by pair, one collation of each pair of
  // neighbours; equal neighbours must keep their given order.
  // The texts' code units as views beside their places: the sort reads no
  // list entry, and equal texts keep their given order.
  std::vector<std::pair<QStringView, size_t>> views;
  views.reserve(order.size());
  for (size_t i = 0; i < order.size(); ++i) views.emplace_back(QStringView(texts[qsizetype(i)]), i);
  std::sort(views.begin(), views.end(), [](const auto& a, const auto& b) {
    const int r = a.first.compare(b.first);
    return r != 0 ? r < 0 : a.second < b.second;
  });
  for (size_t i = 0; i < order.size(); ++i) order[i] = views[i].second;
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

namespace {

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

// Two texts that agree up to a point and go on in digits and "-" alone
// (a kind's common start, then a number: "Номенклатура:1024", "…:12-010124")
// differ first, for the collation, where their code units do: the order of
// those code units, without the collator; -2 for other texts.
int sameStartThenDigits(const QString& a, const QString& b) {
  const QChar* pa = a.constData();
  const QChar* pb = b.constData();
  const qsizetype n = std::min(a.size(), b.size());
  qsizetype i = 0;
  while (i < n && pa[i] == pb[i]) ++i;
  if (!digitsOrDashes(pa + i, a.size() - i) || !digitsOrDashes(pb + i, b.size() - i)) return -2;
  if (i < n) return pa[i].unicode() < pb[i].unicode() ? -1 : 1;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

int CompareKeyText(const QString& a, const QString& b, KeyCase cs) {
  if (const int r = sameStartThenDigits(a, b); r != -2) return r;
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
