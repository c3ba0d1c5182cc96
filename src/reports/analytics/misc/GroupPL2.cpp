/*
 * Builds a month's profit table for one branch, with a column for each entry of Entries and a
 * total column. RunReport has the storage fetch the sales and reject sums by group and hands them
 * to Compute, which fills Cells and asks a callback for the typed figures. StoreValue saves a
 * typed figure under the key Compute later reads, so Cells shows it after the next run. The column
 * definitions live in a text file that LoadSettings and SaveSettings read and write.
 */
#include "reports/analytics/misc/GroupPL2.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "db/dm/Clients.h"
#include "db/dm/Options.h"
#include "db/dm/Reports.h"
#include "db/dm/Trade.h"
#include "db/QueryWalk.h"
#include "reports/analytics/AnalyticsStorage.h"

namespace lmw::reports {

namespace {

// A tag is the line's number for its main row and the number plus 100 for the companion row;
// Compute finds rows by tag, so the table's order can change without touching the sums.
struct RowDef {
  const char* label;
  int tag;
};

// Rows 1..41; lines 21 and 22 are typed as percentages, so their
// percentage rows carry the line's own tag.
const RowDef kRows[TRepGroupPL2::RowCount] = {
    {"", 0},
    {" (1)   Доля, %", 1},
    {" (2)   Продажи (закуп.)", 2},
    {" (3)   Продажи", 3},
    {" (4)   Наценка", 4},
    {" (5)   % наценки", 5},
    {" (6)   Пр.доходы: акции", 6},
    {" (6а)  Пр.доходы: акции, %", 106},
    {" (7)   Пр.доходы: ретро", 7},
    {" (7а)  Пр.доходы: ретро, %", 107},
    {" (8)   Налоги", 8},
    {" (8а)  Налоги, %", 108},
    {" (9)   Аренда", 9},
    {" (9а)  Аренда, %", 109},
    {" (10)  Логистика внешняя", 10},
    {" (10а) Логистика внешняя, %", 110},
    {" (11)  Логистика внутренняя", 11},
    {" (11а) Логистика внутренняя, %", 111},
    {" (12)  З/п бухгалтерия", 12},
    {" (12а) З/п бухгалтерия, %", 112},
    {" (13)  З/п офис", 13},
    {" (13а) З/п офис, %", 113},
    {" (14)  З/п склад", 14},
    {" (14а) З/п склад, %", 114},
    {" (15)  З/п торговых представителей", 15},
    {" (15а) З/п торговых представителей, %", 115},
    {" (16)  Пр.расходы: ретро", 16},
    {" (16а) Пр.расходы: ретро, %", 116},
    {" (17)  Пр.расходы: % кредит", 17},
    {" (17а) Пр.расходы: % кредит, %", 117},
    {" (18)  Пр.расходы: хозрасходы", 18},
    {" (18а) Пр.расходы: хозрасходы, %", 118},
    {" (19)  Пр.расходы: связь", 19},
    {" (19а) Пр.расходы: связь, %", 119},
    {" (20)  Пр.расходы: брак", 20},
    {" (20а) Пр.расходы: брак, %", 120},
    {" (21)  ФОТ/9489", 121},
    {" (21а) ФОТ/9489, %", 21},
    {" (22)  ФРП", 122},
    {" (22а) ФРП, %", 22},
    {" (23)  Чистая прибыль", 23},
    {" (23а) Чистая прибыль, %", 123},
};

bool among(int tag, std::initializer_list<int> l) { return std::find(l.begin(), l.end(), tag) != l.end(); }

QString amount(double x) { return FmtKolZero(1, 0, QStringLiteral("0"), x); }
QString percent(double x) { return FmtKolZero(1, 1, QStringLiteral("0"), x); }

}  // namespace

QString TRepGroupPL2::Label(int row) {
  return row >= 0 && row < RowCount ? QString::fromUtf8(kRows[row].label) : QString();
}

int TRepGroupPL2::TagOfRow(int row) { return row >= 0 && row < RowCount ? kRows[row].tag : 0; }

// Tag 106 gives row 7. An unlisted tag comes back unchanged as if it were a row, so Compute's put
// relies on its tags being in kRows.
int TRepGroupPL2::RowOfLine(int tag) {
  for (int r = 0; r < RowCount; ++r)
    if (kRows[r].tag == tag) return r;
  return tag;
}

bool TRepGroupPL2::IsInputCell(int tag, int col) {
  if (col == 1) return among(tag, {8, 9, 11, 12, 13, 14, 17, 18, 19, 21, 22});
  return col >= 2 && among(tag, {6, 7, 10, 15, 16});
}

// Typed values are found again by this exact text, for instance "#B#2024#3#8#Всего#", with the
// month unpadded. A change of format or of a column's name cuts the link to values already stored.
QString TRepGroupPL2::InfoKey(const QString& branch, int year, int month, int line, const QString& column) {
  return QLatin1Char('#') + branch + QLatin1Char('#') + QString::number(year) + QLatin1Char('#') +
         QString::number(month) + QLatin1Char('#') + QString::number(line) + QLatin1Char('#') + column +
         QLatin1Char('#');
}

QString TRepGroupPL2::SettingsPath() { return globals().DirCommon + QStringLiteral("/repGrPL2.txt"); }

std::vector<TGroupPL2Entry> TRepGroupPL2::LoadSettings() {
  std::vector<TGroupPL2Entry> out;
  QFile f(SettingsPath());
  // A file that cannot be opened, such as before the first save, gives no entries and no error.
  if (!f.open(QIODevice::ReadOnly)) return out;
  const QString text = cp::fromCp1251(f.readAll());
  for (QString line : text.split(QLatin1Char('\n'))) {
    line.remove(QLatin1Char('\r'));
    if (line.isEmpty()) continue;
    // The first "=" ends the name and later ones stay in the codes. A line without one becomes a
    // name with no codes, a column that takes in no group.
    const int eq = line.indexOf(QLatin1Char('='));
    out.push_back(eq < 0 ? TGroupPL2Entry{line, QString()} : TGroupPL2Entry{line.left(eq), line.mid(eq + 1)});
  }
  return out;
}

void TRepGroupPL2::SaveSettings(const std::vector<TGroupPL2Entry>& entries) {
  QByteArray bytes;
  for (const TGroupPL2Entry& e : entries) bytes += cp::toCp1251(e.name + QLatin1Char('=') + e.codes) + "\r\n";
  // QSaveFile writes aside and replaces the target on commit, so a failed write throws and leaves
  // the former settings whole.
  QSaveFile f(SettingsPath());
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw std::runtime_error(QStringLiteral("Ошибка записи в файл %1").arg(SettingsPath()).toStdString());
}

void TRepGroupPL2::SortEntries(std::vector<TGroupPL2Entry>& entries) {
  // Orders by the line as it stands in the file, ignoring case; entries equal in that sense keep
  // their order. The order of Entries is also the order of the report's columns.
  std::stable_sort(entries.begin(), entries.end(), [](const TGroupPL2Entry& a, const TGroupPL2Entry& b) {
    return QString::compare(a.name + QLatin1Char('=') + a.codes, b.name + QLatin1Char('=') + b.codes,
                            Qt::CaseInsensitive) < 0;
  });
}

bool TRepGroupPL2::inColumn(int entry, int32_t gr) const {
  // The added semicolons make whole codes match: "1101;205" does not take in group 101. The codes
  // must have no spaces around them, since "101; 205" does not match 205.
  return (QLatin1Char(';') + Entries[size_t(entry)].codes + QLatin1Char(';'))
      .contains(QLatin1Char(';') + QString::number(gr) + QLatin1Char(';'));
}

bool TRepGroupPL2::RunReport() { return analyticsStorage().GroupPL2(*this); }

double TRepGroupPL2::ParseValue(const QString& text) {
  double x = 0;
  // Text that is not a number counts as 0 and is stored as such.
  return TryStrToFloat(text.trimmed(), DefaultFormatSettings(), x) ? x : 0.0;
}

bool TRepGroupPL2::StoreValue(int tag, const QString& column, const QString& text) {
  // The column has to be the name Compute uses in its key: the entry's name trimmed, or "Всего"
  // for the total.
  return analyticsStorage().StoreInfoValue(InfoCode, InfoKey(SelBO, Year, Month, tag, column), ParseValue(text));
}

void TRepGroupPL2::Compute(const std::vector<GroupSum>& sales, const std::vector<GroupSum>& rejects,
                           const std::function<double(const QString&)>& value) {
  // Column 0 holds the labels, 1 the totals, and entry i sits in column i + 2.
  const int n = int(Entries.size()), cols = n + 2;
  Cells.assign(RowCount, QStringList());
  for (int r = 0; r < RowCount; ++r) {
    Cells[size_t(r)].reserve(cols);
    for (int c = 0; c < cols; ++c) Cells[size_t(r)] << QString();
    Cells[size_t(r)][0] = Label(r);
  }
  auto put = [&](int tag, int col, const QString& s) { Cells[size_t(RowOfLine(tag))][col] = s; };
  // line[l][c]: columns 2.. the groups, tot[l] the totals.
  std::vector<std::vector<double>> line(24, std::vector<double>(size_t(cols), 0.0));
  // Indexed by line number directly, hence 24 places for lines up to 23.
  std::vector<double> tot(24, 0.0);
  Cells[0][1] = QStringLiteral("Всего");
  put(1, 1, QStringLiteral("100"));
  if (progress) progress(10);
  for (const GroupSum& g : sales)
    for (int i = 0; i < n; ++i)
      if (inColumn(i, g.gr)) {
        line[2][size_t(i + 2)] += g.zs;
        line[3][size_t(i + 2)] += g.rs;
      }
  for (int i = 0; i < n; ++i) {
    const size_t c = size_t(i + 2);
    if (progress) progress((i + 10) % 100);
    line[4][c] = line[3][c] - line[2][c];
    line[5][c] = line[2][c] != 0 ? line[4][c] * 100 / line[2][c] : 0;
    Cells[0][int(c)] = Entries[size_t(i)].name;
    for (int l = 2; l <= 4; ++l) put(l, int(c), amount(line[size_t(l)][c]));
    put(5, int(c), percent(line[5][c]));
  }
  // Totals are summed from the columns, not from the sales: a group in no column is missing from
  // them, and one named in two columns counts twice.
  for (int l = 2; l <= 4; ++l)
    for (int c = 2; c < cols; ++c) tot[size_t(l)] += line[size_t(l)][size_t(c)];
  // Taken from the totals, not averaged: bases of 100 and 300 with markups of 10 and 90 give 25 %,
  // where the mean of 10 % and 30 % would be 20 %.
  tot[5] = tot[2] != 0 ? tot[4] * 100 / tot[2] : 0;
  for (int l = 2; l <= 4; ++l) put(l, 1, amount(tot[size_t(l)]));
  put(5, 1, percent(tot[5]));
  std::vector<double> share(size_t(cols), 0.0);
  for (int c = 2; c < cols; ++c) {
    share[size_t(c)] = tot[2] != 0 ? line[2][size_t(c)] / tot[2] : 0;
    put(1, c, percent(share[size_t(c)] * 100));
  }
  auto colName = [&](int c) { return c == 1 ? QStringLiteral("Всего") : Entries[size_t(c - 2)].name.trimmed(); };
  auto key = [&](int l, int c) { return InfoKey(SelBO, Year, Month, l, colName(c)); };
  // The amount and percentage rows of a line from its amounts.
  auto writeLine = [&](int l) {
    put(l, 1, amount(tot[size_t(l)]));
    put(100 + l, 1, tot[2] != 0 ? percent(tot[size_t(l)] * 100 / tot[2]) : QStringLiteral("0"));
    for (int c = 2; c < cols; ++c) {
      const double a = line[size_t(l)][size_t(c)], base = line[2][size_t(c)];
      put(l, c, amount(a));
      put(100 + l, c, base != 0 ? percent(a * 100 / base) : QStringLiteral("0"));
    }
  };
  for (int l = 6; l <= 19; ++l) {
    if (among(l, {6, 7, 10, 15, 16})) {  // typed per column; the others as a total spread by share
      for (int c = 2; c < cols; ++c) {
        line[size_t(l)][size_t(c)] = value(key(l, c));
        tot[size_t(l)] += line[size_t(l)][size_t(c)];
      }
    } else {
      tot[size_t(l)] = value(key(l, 1));
      for (int c = 2; c < cols; ++c) line[size_t(l)][size_t(c)] = share[size_t(c)] * tot[size_t(l)];
    }
    writeLine(l);
  }
  for (const GroupSum& g : rejects)
    for (int i = 0; i < n; ++i)
      if (inColumn(i, g.gr)) line[20][size_t(i + 2)] += g.zs;
  for (int c = 2; c < cols; ++c) tot[20] += line[20][size_t(c)];
  writeLine(20);
  double p[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    const int l = 21 + k;
    p[k] = value(key(l, 1));
    put(l, 1, percent(p[k]));
    put(100 + l, 1, percent(p[k] * tot[2] / 100));
    for (int c = 2; c < cols; ++c) {
      put(l, c, percent(p[k]));
      put(100 + l, c, percent(p[k] * line[2][size_t(c)] / 100));
    }
  }
  auto net = [&](const std::vector<double>& v) {
    double x = v[4] + v[6] + v[7];
    for (int l = 8; l <= 20; ++l) x -= v[size_t(l)];
    return x - p[0] * v[2] / 100 - p[1] * v[2] / 100;
  };
  std::vector<double> col(24, 0.0);
  for (int c = 1; c < cols; ++c) {
    // The total column runs through the same formula on tot, so it is computed from total amounts
    // and not added up from the columns' results.
    for (int l = 1; l <= 23; ++l) col[size_t(l)] = c == 1 ? tot[size_t(l)] : line[size_t(l)][size_t(c)];
    const double x = net(col);
    put(23, c, amount(x));
    put(123, c, col[2] != 0 ? percent(x * 100 / col[2]) : QStringLiteral("0"));
  }
}

template <>
bool AnalyticsStorageSide<StoreSide::Sql>::GroupPL2(TRepGroupPL2& r) {
  TDmReports& dm = DataModReports();
  const QDate first(r.Year, r.Month, 1);
  // Runs from the first of the month to the first of the next; addMonths carries December into
  // January of the following year.
  const TDateTime b = fromQDate(first), e = fromQDate(first.addMonths(1));
  auto sums = [](fb::Query* q) {
    std::vector<TRepGroupPL2::GroupSum> out;
    forEachRow(q, nullptr, [&](const fb::Query& row) {
      out.push_back({row.asInt(QStringLiteral("GR")), row.asDouble(QStringLiteral("ZS")), row.asDouble(QStringLiteral("RS"))});
    });
    return out;
  };
  const auto sales = sums(dm.SelectRepNklGrSum(b, e, r.SelBO));
  const auto rejects = sums(DataModTrade().SelectRejectGrSum(b, e, r.SelBO));
  // Each typed figure is looked up on its own: five a column and eleven for the totals, so four
  // columns take 31 lookups.
  r.Compute(sales, rejects, [&](const QString& key) { return DataModOptions().SelectInfoValFloat(TRepGroupPL2::InfoCode, key); });
  return true;
}

template <>
bool AnalyticsStorageSide<StoreSide::Sql>::StoreInfoValue(int code, const QString& key, double value) {
  DataModOptions().UpdateInfoValFloat(code, key, value);
  return true;
}

// Tags keep the order in which they arrive; empty ones are dropped and repeats are matched with
// regard to case.
template <>
bool AnalyticsStorageSide<StoreSide::Sql>::GroupTags(int tagCode, QStringList& tags) {
  // The groups' tags at once, not two statements a code.
  for (const QString& t : DataModClients().SelectGroupTagsOf(tagCode, 101, 450))
    if (!t.isEmpty() && !tags.contains(t)) tags << t;
  return true;
}

}  // namespace lmw::reports
