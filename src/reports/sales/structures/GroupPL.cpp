/*
 * Turns a month's sales, typed figures and defects into numbers in val_ and their texts in Cells,
 * grid column c always standing for val_[c - 1]. SetLines fixes the columns and empties both;
 * BuildReport then fills the numbers in order of dependence and has writeColumn turn them into
 * text. SetTyped stores one edited figure under the key BuildReport reads it back by, so Year,
 * Month and Branch of the last build must stay as they were. Figures that depend on an edited one
 * are worked out again at the next build.
 */
#include "reports/sales/structures/GroupPL.h"

#include <QDate>
#include <cmath>

#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "db/dm/Clients.h"
#include "db/dm/Reports.h"
#include "platform/fb/Query.h"
#include "reports/sales/SalesRepStorage.h"

namespace lmw::reports {

namespace {

// A row's position in the table is its grid row, so the order here is the layout. From code 6 on,
// writeColumn puts the percentage into the row right after the code's own, so the pairs must stay
// adjacent.
struct PlRowDef {
  int code;
  const char16_t* caption;
};

// Each sum indicator with its percentage row below it from code 6 on.
const PlRowDef kPlRowDefs[TRepGroupPL::kRows] = {
    {0, u""},
    {1, u" (1) Доля, %"},
    {2, u" (2)   Продажи (закуп.)"},
    {3, u" (3)   Продажи"},
    {4, u" (4)   Наценка"},
    {5, u" (5)   % наценки"},
    {6, u" (6)   Пр.доходы: акции"},
    {106, u" (6а)  Пр.доходы: акции, %"},
    {7, u" (7)   Пр.доходы: ретро"},
    {107, u" (7а)  Пр.доходы: ретро, %"},
    {8, u" (8)   Налоги"},
    {108, u" (8а)  Налоги, %"},
    {9, u" (9)   Аренда"},
    {109, u" (9а)  Аренда, %"},
    {10, u" (10)  Логистика внешняя"},
    {110, u" (10а) Логистика внешняя, %"},
    {11, u" (11)  Логистика внутренняя"},
    {111, u" (11а) Логистика внутренняя, %"},
    {12, u" (12)  З/п бухгалтерия"},
    {112, u" (12а) З/п бухгалтерия, %"},
    {13, u" (13)  З/п офис"},
    {113, u" (13а) З/п офис, %"},
    {14, u" (14)  З/п склад"},
    {114, u" (14а) З/п склад, %"},
    {15, u" (15)  З/п торговых представителей"},
    {115, u" (15а) З/п торговых представителей, %"},
    {16, u" (16)  Пр.расходы: ретро"},
    {116, u" (16а) Пр.расходы: ретро, %"},
    {17, u" (17)  Пр.расходы: % кредит"},
    {117, u" (17а) Пр.расходы: % кредит, %"},
    {18, u" (18)  Пр.расходы: хозрасходы"},
    {118, u" (18а) Пр.расходы: хозрасходы, %"},
    {19, u" (19)  Пр.расходы: связь"},
    {119, u" (19а) Пр.расходы: связь, %"},
    {20, u" (20)  Пр.расходы: брак"},
    {120, u" (20а) Пр.расходы: брак, %"},
    {21, u" (21)  Чистая прибыль"},
    {121, u" (21а) Чистая прибыль, %"},
};

bool plPerColumn(int code) { return code == 6 || code == 7 || code == 10 || code == 15 || code == 16; }
bool plInTotal(int code) { return (code >= 8 && code <= 19) && !plPerColumn(code); }
// Guards the divisions by purchase sums, where a sum of doubles may miss zero by a rounding
// remainder.
bool plZero(double x) { return std::fabs(x) < 1e-12; }

QString plSumText(double x) { return FmtKolZero(1, 0, QStringLiteral("0"), x); }
QString plPctText(double x) { return FmtKolZero(1, 1, QStringLiteral("0"), x); }

// The rows of a query of group sums into per-line columns (1..n).
template <class Add>
void plEachGroupSum(fb::Query* q, Add add) {
  // A null query adds nothing, so the sums stay at the zeros clearGrid gave them. A database error
  // stops the reading here as well, and rows added before it stay counted.
  if (!q) return;
  try {
    if (!q->isOpen()) q->open();
    while (!q->eof()) {
      add(q->asInt(QStringLiteral("GR")), q->asDouble(QStringLiteral("ZS")), q->asDouble(QStringLiteral("RS")));
      q->next();
    }
    q->close();
  } catch (const std::exception&) {
  }
}

}  // namespace

TRepGroupPL::TRepGroupPL() { clearGrid(); }

// Dropping HasRun makes SetTyped refuse edits until a build fills the new columns.
void TRepGroupPL::SetLines(const TSettingLines& lines) {
  Lines = lines;
  HasRun = false;
  clearGrid();
}

int TRepGroupPL::RowCode(int row) { return row >= 0 && row < kRows ? kPlRowDefs[row].code : 0; }
QString TRepGroupPL::RowCaption(int row) {
  return row >= 0 && row < kRows ? QString::fromUtf16(kPlRowDefs[row].caption) : QString();
}
// Starts at 1 because row 0 carries code 0, which is no indicator. RowOfCode(7) gives 8, since row
// 7 holds code 106. writeColumn indexes with the result unchecked, so codes 2..21 must all be in
// the table.
int TRepGroupPL::RowOfCode(int code) {
  for (int r = 1; r < kRows; ++r)
    if (kPlRowDefs[r].code == code) return r;
  return -1;
}

// The same text must come out when a figure is stored and when it is read, so a change of format
// loses touch with figures already kept. March 2024, code 6 gives "#branch#2024#3#6#heading#": the
// year is padded to four digits, the month is not.
QString TRepGroupPL::InfoKey(const QString& branch, int year, int month, int code, const QString& heading) {
  return (QStringLiteral("#%1#%2#%3#%4#%5#")
              .arg(branch)
              .arg(year, 4, 10, QLatin1Char('0'))
              .arg(month)
              .arg(code)
              .arg(heading.trimmed()))
      .left(255);
}

// Column 0 holds the captions and takes nothing. There is no upper bound on the column here;
// SetTyped checks it.
bool TRepGroupPL::Editable(int row, int col) {
  const int code = RowCode(row);
  if (col == 1) return plInTotal(code);
  return col >= 2 && plPerColumn(code);
}

// The first action adds no branches, so the list is kAll alone unless the second one runs and
// finds tags.
QStringList TRepGroupPL::BranchItems() {
  QStringList out{kAll};
  // The branches are the tags of the database's client groups, read at once
  // rather than two statements a code.
  salesRepStorage().RunTwin([] {}, [&] {
    for (const QString& tag : DataModClients().SelectGroupTagsOf(1, 101, 450))
      if (!tag.isEmpty() && !out.contains(tag)) out << tag;
  });
  return out;
}

// The heading is part of the storage key, so figures typed under a line's old key are not found
// once that key is changed.
QString TRepGroupPL::headingOf(int col) const {
  return col == 1 ? kTotal : col >= 2 && col - 2 < int(Lines.size()) ? Lines[size_t(col - 2)].key : QString();
}

// With three lines there are 5 grid columns and 4 slots in val_, slot 0 being the total. The zeros
// matter, as BuildReport adds to them with +=.
void TRepGroupPL::clearGrid() {
  Cells.assign(kRows, QStringList());
  for (int r = 0; r < kRows; ++r) {
    Cells[size_t(r)] = QStringList();
    for (int c = 0; c < Cols(); ++c) Cells[size_t(r)] << QString();
    Cells[size_t(r)][0] = RowCaption(r);
  }
  val_.assign(size_t(Cols() - 1), {});
  share_.assign(size_t(Cols() - 1), 0);
}

void TRepGroupPL::BuildReport(TDateTime month, const QString& branch) {
  const QDate m = toQDate(month);
  const QDate first(m.year(), m.month(), 1);
  const TDateTime DatB = fromQDate(first), DatE = fromQDate(first.addMonths(1));
  Year = first.year();
  Month = first.month();
  Branch = branch;
  // Hides the progress on every way out, an exception included.
  struct Hide {
    TRepGroupPL* s;
    ~Hide() {
      if (s->progress) s->progress(-1, 0);
    }
  } hide{this};
  if (progress) progress(1, 0);
  clearGrid();
  const int n = int(Lines.size());
  Cells[0][1] = kTotal;
  Cells[1][1] = QStringLiteral("100");
  if (progress) progress(1, 10);
  TDmReports& dm = DataModReports();
  // (2) and (3): sales at cost and at price, a group counting in every line
  // that lists it.
  plEachGroupSum(dm.SelectRepNklGrSum(DatB, DatE, Branch), [&](int gr, double zs, double rs) {
    for (int i = 0; i < n; ++i)
      if (CodeInList(Lines[size_t(i)].codes, gr)) {
        val_[size_t(i + 1)][2] += zs;
        val_[size_t(i + 1)][3] += rs;
      }
  });
  // The total adds up the columns, not the firm: a group listed in two lines counts twice, one
  // listed in none is left out.
  auto& tot = val_[0];
  for (int i = 1; i <= n; ++i) {
    if (progress) progress(1, (i + 10) % 100);
    auto& v = val_[size_t(i)];
    v[4] = v[3] - v[2];
    // Markup on cost: bought for 200 and sold for 250 gives 50 * 100 / 200 = 25.
    v[5] = plZero(v[2]) ? 0 : v[4] * 100 / v[2];
    Cells[0][i + 1] = Lines[size_t(i - 1)].key;
    tot[2] += v[2];
    tot[3] += v[3];
    tot[4] += v[4];
  }
  tot[5] = plZero(tot[2]) ? 0 : tot[4] * 100 / tot[2];
  // Costs of 300 and 100 give shares 0.75 and 0.25. With no purchases all shares are 0, and the
  // firm's costs then show in the total only.
  for (int i = 1; i <= n; ++i) share_[size_t(i)] = plZero(tot[2]) ? 0 : val_[size_t(i)][2] / tot[2];
  SalesRepStorage& st = salesRepStorage();
  for (int code = 6; code <= 19; ++code) {
    if (plPerColumn(code)) {
      tot[size_t(code)] = 0;
      for (int i = 1; i <= n; ++i) {
        const double x = st.TypedFigure(kInfoKind, InfoKey(Branch, Year, Month, code, headingOf(i + 1)));
        val_[size_t(i)][size_t(code)] = x;
        tot[size_t(code)] += x;
      }
    } else {
      tot[size_t(code)] = st.TypedFigure(kInfoKind, InfoKey(Branch, Year, Month, code, kTotal));
      // A firm cost of 1000 puts 750 into a column whose share is 0.75.
      for (int i = 1; i <= n; ++i) val_[size_t(i)][size_t(code)] = share_[size_t(i)] * tot[size_t(code)];
    }
  }
  // (20) defects: what went to the defects client, whatever the branch.
  plEachGroupSum(dm.SelectRepNklGrSumSelKl(DatB, DatE, kDefectsClient), [&](int gr, double zs, double) {
    if (zs <= 0) return;
    for (int i = 0; i < n; ++i)
      if (CodeInList(Lines[size_t(i)].codes, gr)) val_[size_t(i + 1)][20] += zs;
  });
  tot[20] = 0;
  for (int i = 1; i <= n; ++i) tot[20] += val_[size_t(i)][20];
  // (21) net profit.
  for (auto& v : val_) {
    // Slot 0 goes through the same sum, so every total, defects included, must be ready by now.
    // Markup 100, incomes 10 and 5 and costs of 60 leave 55.
    v[21] = v[4] + v[6] + v[7];
    for (int code = 8; code <= 20; ++code) v[21] -= v[size_t(code)];
  }
  for (int c = 1; c < Cols(); ++c) writeColumn(c);
  HasRun = true;
}

void TRepGroupPL::writeColumn(int col) {
  const auto& v = val_[size_t(col - 1)];
  const double purchase = v[2];
  // The total column keeps the "100" BuildReport wrote, because share_[0] is 0.
  if (col >= 2) Cells[1][col] = plPctText(share_[size_t(col - 1)] * 100);
  for (int code = 2; code <= 4; ++code) Cells[size_t(RowOfCode(code))][col] = plSumText(v[size_t(code)]);
  Cells[size_t(RowOfCode(5))][col] = plPctText(v[5]);
  for (int code = 6; code <= kIndicators; ++code) {
    const int r = RowOfCode(code);
    Cells[size_t(r)][col] = plSumText(v[size_t(code)]);
    Cells[size_t(r + 1)][col] = plZero(purchase) ? QStringLiteral("0") : plPctText(v[size_t(code)] * 100 / purchase);
  }
}

// The store comes first and memory changes only after it succeeds, so val_ never holds a figure
// that was not kept. A refused cell returns false with an empty error.
bool TRepGroupPL::SetTyped(int row, int col, const QString& text, QString& error) {
  error.clear();
  if (!HasRun || !Editable(row, col) || col >= Cols() || col >= Cells[size_t(row)].size()) return false;
  const int code = RowCode(row);
  bool ok = false;
  double x = TypedNumber(text, ok);
  if (!ok) x = 0;
  const QString key = InfoKey(Branch, Year, Month, code, headingOf(col));
  if (!salesRepStorage().StoreTypedFigure(kInfoKind, key, x, error)) {
    Cells[size_t(row)][col] = plSumText(val_[size_t(col - 1)][size_t(code)]);
    return false;
  }
  val_[size_t(col - 1)][size_t(code)] = x;
  Cells[size_t(row)][col] = text;
  return true;
}

// The thousand separator goes before the decimal one is replaced: where they are "." and ",",
// "1.234,5" becomes "1234,5" and then 1234.5. In the other order the new point would be dropped
// too.
double TypedNumber(const QString& text, bool& ok) {
  QString t = text.trimmed();
  const TFormatSettings f = DefaultFormatSettings();
  t.remove(f.ThousandSeparator).remove(QLatin1Char(' ')).remove(QChar(0x00A0));
  if (f.DecimalSeparator != QLatin1Char('.')) t.replace(f.DecimalSeparator, QLatin1Char('.'));
  return t.toDouble(&ok);
}

}  // namespace lmw::reports
