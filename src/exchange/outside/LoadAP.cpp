/*
 * Turns the first sheet of a workbook into a table of text and books money operations from it. The
 * loaders find their columns by header, parse the cells back into numbers and dates, build a
 * record and hand it to the journal. Dates and numbers thus pass through text, and the formats
 * written by the reader must stay among those the parsers accept. Cash operations are accepted one
 * by one, so an exception in a later row leaves the earlier ones in the journal.
 */
#include "exchange/outside/LoadAP.h"

#include <QDateTime>
#include <QFile>
#include <cmath>

#include "base/Globals.h"
#include "docs/money/MoneyImport.h"
#include "docs/money/MoneyJournal.h"
#include "platform/fs/IoError.h"
#include "platform/ini/IniFile.h"
#include "platform/office/WorkbookReader.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsMoney.h"

namespace lmw::outside {

namespace {

const QString kAPSection = QStringLiteral("AP");
// Codes for the two sides of an operation: kCashSide is set against the counterparty of a cash
// row, kGoodsFrom and kGoodsTo are the pair of the goods report, and kNoCode replaces a number
// that cannot be read.
constexpr int32_t kCashSide = 81960, kNoCode = 81920, kGoodsFrom = 81985, kGoodsTo = 81983;

ini::IniFile apIni() { return ini::IniFile(globals().DirCommon + QStringLiteral("/AP.ini")); }

// Fifteen digits hide binary rounding, so 0.1 + 0.2 comes out as "0.3". The date format is the
// first one APDate tries, so a date cell keeps its time to the second. Other kinds of cell give an
// empty text, which holds their place in the row.
QString cellText(const office::ReadCell& c) {
  switch (c.kind) {
    case office::ReadCell::Number: return QString::number(c.number, 'g', 15);
    case office::ReadCell::Bool: return c.number != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case office::ReadCell::Date: return toQDateTime(c.number).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case office::ReadCell::Text:
    case office::ReadCell::Error: return c.text;
    default: return {};
  }
}

// The counterparty after the first "#", 81920 when it is not a number.
int32_t codeAfterHash(const QString& s) {
  // "Касса #1024" gives 1024, but "#12 опт" gives 81920 because the whole rest must be a number.
  // Without a "#" the entire text would be parsed, so the callers test for one first.
  bool ok = false;
  const int32_t k = s.mid(s.indexOf(QLatin1Char('#')) + 1).trimmed().toInt(&ok);
  return ok ? k : kNoCode;
}

// Both limits are allowed: 31.12.1999 throws, 01.01.2000 passes.
void checkYear(TDateTime d) {
  const int y = toQDate(d).year();
  if (y < 2000 || y > 2255) throw FileIoError(("Неверная дата документа: " + toQDate(d).toString("dd.MM.yyyy")).toStdString());
}

}  // namespace

// Blanks are trimmed from the sheet's header but not from the argument. Of equal headers the
// leftmost wins.
int TAPTable::Column(const QString& header) const {
  for (int i = 0; i < headers.size(); ++i)
    if (headers[i].trimmed().compare(header, Qt::CaseInsensitive) == 0) return i;
  return 0;
}

QString TAPTable::Cell(const QStringList& row, int col) const {
  if (col >= row.size()) throw FileIoError("В строке отчета нет нужной колонки.");
  return row[col];
}

TAPSettings LoadAPSettings() {
  const ini::IniFile ini = apIni();
  TAPSettings s;
  const QString exportDir =
      globals().DirExport.isEmpty() ? globals().DirBase + QStringLiteral("/EXPORT") : globals().DirExport;
  s.FileName = ini.readString(kAPSection, QStringLiteral("FileName"), exportDir);
  s.OrgCode = ini.readInteger(kAPSection, QStringLiteral("OrgCode"), 0);
  s.TypeCode = ini.readInteger(kAPSection, QStringLiteral("TypeCode"), 0);
  return s;
}

bool SaveAPSettings(const TAPSettings& s) {
  ini::IniFile ini = apIni();
  return ini.writeString(kAPSection, QStringLiteral("FileName"), s.FileName.trimmed()) &&
         ini.writeInteger(kAPSection, QStringLiteral("OrgCode"), s.OrgCode) &&
         ini.writeInteger(kAPSection, QStringLiteral("TypeCode"), s.TypeCode);
}

// A missing file gives an empty table, not an exception, and the loaders then book nothing. Each
// row is filled to the sheet's full width, so a column found in the headers exists in every row.
TAPTable ReadAPTable(const QString& path) {
  TAPTable t;
  if (!QFile::exists(path)) return t;
  const office::SheetData sh = office::readWorkbookSheet(path, 0);
  for (int r = 0; r < sh.rows; ++r) {
    QStringList row;
    for (int c = 0; c < sh.cols; ++c) row << cellText(sh.at(r, c));
    if (r == 0)
      t.headers = row;
    else
      t.rows.push_back(row);
  }
  return t;
}

// "1 234,50" gives 1234.5. Since a comma becomes a point, "1,234.50" has two points and fails, as
// does an empty text.
double APNumber(const QString& text, bool& ok) {
  QString t = text;
  t.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).replace(QLatin1Char(','), QLatin1Char('.'));
  return t.toDouble(&ok);
}

TDateTime APDate(const QString& text, TDateTime fallback) {
  const QString t = text.trimmed();
  // A pattern must match the whole text, so a date without a time fails the first two and is taken
  // by the third as midnight.
  for (const char* f : {"dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy hh:mm", "dd.MM.yyyy"}) {
    const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
    if (d.isValid()) return fromQDateTime(d);
  }
  return fallback;
}

int LoadCashReport(money::TMoneyJournal& j, const TAPTable& t, int32_t orgCode) {
  const int cI = t.Column(QStringLiteral("№ кассы Расход")), cP = t.Column(QStringLiteral("№ Кассы Приход")),
            cType = t.Column(QStringLiteral("Тип документа")), cName = t.Column(QStringLiteral("Наименование")),
            cDat = t.Column(QStringLiteral("Фактическая дата документа")), cSum = t.Column(QStringLiteral("Сумма"));
  int count = 0;
  for (const QStringList& row : t.rows) {
    // All six cells are read before the row is judged, so a row too short ends the load even if
    // its type would be skipped.
    TRecAP a = TRecAP::Create01();
    a.NameI = t.Cell(row, cI);
    a.NameP = t.Cell(row, cP);
    a.NameType = t.Cell(row, cType);
    a.Prim = t.Cell(row, cName);
    // An unreadable date becomes the present moment, and an unreadable sum becomes 0; the row is
    // still booked.
    a.Dat = APDate(t.Cell(row, cDat), fromQDateTime(sys::clock().now()));
    bool ok = false;
    a.Sum = APNumber(t.Cell(row, cSum), ok);
    if (!ok) a.Sum = 0;
    int32_t kodI = 0, kodP = 0;
    // The type must match exactly, letter case included. An income takes its counterparty from the
    // desk name: "Касса #81" gives kodI 81 and kodP 81960. An expense takes it from the
    // description, with the sides swapped: "Аренда #12" gives kodI 81960 and kodP 12.
    if (a.NameType == QStringLiteral("Поступление") && a.NameP.contains(QLatin1Char('#'))) {
      kodI = codeAfterHash(a.NameP);
      kodP = kCashSide;
    } else if (a.NameType == QStringLiteral("Расход") && a.Prim.contains(QLatin1Char('#'))) {
      kodI = kCashSide;
      kodP = codeAfterHash(a.Prim);
    } else {
      // Skipped before the year check, so a bad date in a row of another kind does not stop the
      // load.
      continue;
    }
    checkYear(a.Dat);
    TAccountRec r = money::ImportRecord(a.Dat, kodI, kodP, a.Sum, 0, orgCode - 101, a.Prim);
    j.Accept(r, -1);
    ++count;
  }
  return count;
}

double LoadGoodsReport(money::TMoneyJournal& j, const TAPTable& t, TDateTime day, int32_t orgCode) {
  const int cZ = t.Column(QStringLiteral("Цена закупки")), cR = t.Column(QStringLiteral("Цена продажи")),
            cK = t.Column(QStringLiteral("Кол - во проданных ед."));
  double zSum = 0, rSum = 0;
  for (const QStringList& row : t.rows) {
    bool okZ = false, okR = false, okK = false;
    const double z = APNumber(t.Cell(row, cZ), okZ), r = APNumber(t.Cell(row, cR), okR),
                 k = APNumber(t.Cell(row, cK), okK);
    // A row lacking any of the three numbers adds to neither total. Two units bought at 100 and
    // sold at 150 add 200 to zSum and 300 to rSum.
    if (!okZ || !okR || !okK) continue;
    zSum += k * z;
    rSum += k * r;
  }
  // The sums are floating point, so zero is tested with a tolerance. rSum serves this test alone:
  // goods with no purchase price but with sales are still booked, with a sum of 0. The year is
  // checked afterwards, so an empty report never fails on its day.
  if (std::fabs(zSum) < 1e-12 && std::fabs(rSum) < 1e-12) return 0;
  checkYear(day);
  TAccountRec r = money::ImportRecord(std::trunc(day), kGoodsFrom, kGoodsTo, zSum, 0, orgCode - 101,
                                      QStringLiteral("Закупочная сумма из отчета по товарам"));
  j.Accept(r, -1);
  return zSum;
}

}  // namespace lmw::outside
