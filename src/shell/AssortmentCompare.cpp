#include "shell/AssortmentCompare.h"

#include <QFile>
#include <QHashFunctions>
#include <algorithm>
#include <deque>
#include <functional>
#include <unordered_map>
#include <utility>

#include "base/text/CodePage.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "base/text/TextLines.h"

namespace lmw::shell {

namespace {

QString key(const TRecTL& r) { return r.Name1 + r.Name2; }

// The grid's sorted insert: a row equal to others goes after them, so no
// line is ever dropped. The grid is of rows kept apart (they do not move).
void insertSorted(std::vector<TRecTL*>& rows, TRecTL* r) {
  const QString k = key(*r);
  auto at = std::upper_bound(rows.begin(), rows.end(), k, [](const QString& a, const TRecTL* b) { return a < key(*b); });
  rows.insert(at, r);
}

// A first list's name and price.
struct NamePrice {
  QString name;
  double cen;
  bool operator==(const NamePrice& o) const { return name == o.name && cen == o.cen; }
};
struct NamePriceHash {
  size_t operator()(const NamePrice& k) const noexcept { return qHash(k.name) ^ (std::hash<double>()(k.cen) * 31); }
};

long long g_rowsLookedAt = 0;

QString padCut(const QString& s, int w) { return s.left(w).leftJustified(w, QLatin1Char(' ')); }

QString assortmentCompareNum(double x) { return FmtKolType(12, 2, QStringLiteral("f"), x); }

QStringList readLines(const QString& path) {
  QStringList lines;
  if (!ReadTextLines(path, lines)) throw fs::IoError(QStringLiteral("Не удалось прочитать файл ") + path, path, 0);
  return lines;
}

}  // namespace

std::vector<TRecTL> CompareAssortment(const QStringList& lines1, const QStringList& lines2, bool onlyDifferent) {
  // The rows stay where they are made; the grid is their order.
  std::deque<TRecTL> made;
  std::vector<TRecTL*> rows;
  // The first list in the grid's order: sorted by key once, equal keys in
  // the file's order, as one insert after another puts them.
  {
    std::vector<std::pair<QString, TRecTL*>> keyed;
    keyed.reserve(size_t(lines1.size()));
    for (const QString& l : lines1) {
      made.push_back(TRecTL::Create1(l));
      keyed.emplace_back(key(made.back()), &made.back());
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    rows.reserve(keyed.size());
    for (auto& [k, r] : keyed) rows.push_back(r);
  }
  // Duplicates of the first list merge into the first of them, in the grid's
  // order. The merged ones are flagged, not renamed, so a goods line really
  // called "DEL" stays. A price that equals none (NaN) merges with nothing.
  std::unordered_map<NamePrice, TRecTL*, NamePriceHash> first;
  first.reserve(rows.size());
  size_t kept = 0;
  for (TRecTL* r : rows) {
    if (r->Cen1 == r->Cen1) {
      const auto [at, fresh] = first.try_emplace(NamePrice{r->Name1, r->Cen1}, r);
      if (!fresh) {
        at->second->Kol1 += r->Kol1;
        continue;
      }
    }
    rows[kept++] = r;
  }
  rows.resize(kept);
  for (const QString& l : lines2) {
    made.push_back(TRecTL::Create2(l));
    TRecTL& r = made.back();
    // A second list's line pairs with the first list's row of its name and
    // price (each one row's after the merge). A row of the second list alone
    // is no pair: its empty first name and price 0 took a line of empty name
    // and price 0, which wrote over that row's own name and price.
    TRecTL* pair = nullptr;
    if (r.Cen2 == r.Cen2) {
      const auto f = first.find(NamePrice{r.Name2, r.Cen2});
      if (f != first.end()) {
        ++g_rowsLookedAt;
        pair = f->second;
      }
    }
    if (pair) {
      pair->Name2 = r.Name2;
      pair->Cen2 = r.Cen2;
      pair->Kol2 += r.Kol2;
      made.pop_back();
    } else {
      insertSorted(rows, &r);
    }
  }
  std::vector<TRecTL> out;
  out.reserve(rows.size());
  for (TRecTL* r : rows)
    if (!onlyDifferent || !(r->Name1 == r->Name2 && r->Cen2 == r->Cen1)) out.push_back(std::move(*r));
  return out;
}

long long AssortmentRowsLookedAt() { return g_rowsLookedAt; }

QString AssortmentReport(const std::vector<TRecTL>& rows, double& total1, double& total2) {
  const QString crlf = QStringLiteral("\r\n");
  QString out = QStringLiteral("Сравнение ассортимента ") + NowToStr() + crlf + crlf;
  total1 = total2 = 0;
  for (const TRecTL& r : rows) {
    out += padCut(r.Name1, 50) + QLatin1Char(' ') + assortmentCompareNum(r.Cen1) + assortmentCompareNum(r.Kol1) + QStringLiteral("   ") +
           padCut(r.Name2, 50) + QLatin1Char(' ') + assortmentCompareNum(r.Cen2) + assortmentCompareNum(r.Kol2) + crlf;
    total1 += r.Kol1 * r.Cen1;
    total2 += r.Kol2 * r.Cen2;
  }
  const QString blanks(63, QLatin1Char(' '));
  const TFormatSettings fs = DefaultFormatSettings();
  out += crlf + blanks + FormatFixed(12, 2, total1, fs) + QStringLiteral("   ") + blanks +
         FormatFixed(12, 2, total2, fs) + crlf;
  return out;
}

QString AssortmentReportFile(const QString& componentName) {
  return fs::joinPath(globals().DirTemp, QStringLiteral("\\TestTl-") + componentName + QStringLiteral(".txt"));
}

AssortmentResult RunAssortmentCompare(const QString& file1, const QString& file2, bool onlyDifferent,
                                      const QString& componentName) {
  AssortmentResult res;
  if (QFile::exists(file1) && QFile::exists(file2))
    res.rows = CompareAssortment(readLines(file1), readLines(file2), onlyDifferent);
  res.report = AssortmentReport(res.rows, res.total1, res.total2);
  const QString path = AssortmentReportFile(componentName);
  QFile f(path);
  const QByteArray bytes = cp::toCp1251(res.report);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path, path, 0);
  return res;
}

}  // namespace lmw::shell
