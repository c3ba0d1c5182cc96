#include "shell/AssortmentCompare.h"

#include <QFile>
#include <algorithm>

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
// line is ever dropped.
void insertSorted(std::vector<TRecTL>& rows, TRecTL r) {
  const QString k = key(r);
  auto at = std::upper_bound(rows.begin(), rows.end(), k, [](const QString& a, const TRecTL& b) { return a < key(b); });
  rows.insert(at, std::move(r));
}

QString padCut(const QString& s, int w) { return s.left(w).leftJustified(w, QLatin1Char(' ')); }

QString assortmentCompareNum(double x) { return FmtKolType(12, 2, QStringLiteral("f"), x); }

QStringList readLines(const QString& path) {
  QStringList lines;
  if (!ReadTextLines(path, lines)) throw fs::IoError(QStringLiteral("Не удалось прочитать файл ") + path, path, 0);
  return lines;
}

}  // namespace

std::vector<TRecTL> CompareAssortment(const QStringList& lines1, const QStringList& lines2, bool onlyDifferent) {
  std::vector<TRecTL> rows;
  for (const QString& l : lines1) insertSorted(rows, TRecTL::Create1(l));
  // Duplicates of the first list merge into the first of them. The merged
  // ones are flagged, not renamed, so a goods line really called "DEL" stays.
  std::vector<bool> merged(rows.size(), false);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (merged[i]) continue;
    for (size_t j = i + 1; j < rows.size(); ++j)
      if (!merged[j] && rows[j].Name1 == rows[i].Name1 && rows[j].Cen1 == rows[i].Cen1) {
        rows[i].Kol1 += rows[j].Kol1;
        merged[j] = true;
      }
  }
  for (size_t i = rows.size(); i-- > 0;)
    if (merged[i]) rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
  for (const QString& l : lines2) {
    TRecTL r = TRecTL::Create2(l);
    auto it =
        std::find_if(rows.begin(), rows.end(), [&](const TRecTL& x) { return x.Name1 == r.Name2 && x.Cen1 == r.Cen2; });
    if (it != rows.end()) {
      it->Name2 = r.Name2;
      it->Cen2 = r.Cen2;
      it->Kol2 += r.Kol2;
    } else {
      insertSorted(rows, std::move(r));
    }
  }
  if (onlyDifferent)
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const TRecTL& x) { return x.Name1 == x.Name2 && x.Cen2 == x.Cen1; }),
               rows.end());
  return rows;
}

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
