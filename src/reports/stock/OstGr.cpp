/*
 * Adds up the stock in hand by goods group and gives the result both as a text report and as a
 * grid. Work prepares a row for each named group, then lets either the data folder pass or the
 * database pass feed batches one by one into add, which does all the valuing. Only when the passes
 * are done does Work append the total and sort. Print and InGrid merely read StGRep, so they have
 * to run after that sort, and both show the same rows in the same order.
 */
#include "reports/stock/OstGr.h"

#include <algorithm>
#include <cmath>

#include "reports/stock/StockNowText.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/AccessChecks.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "db/dm/Goods.h"
#include "db/QueryWalk.h"
#include "reports/framework/RepGrid.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

// Group numbers count from 1 while the array counts from 0. A number outside 1 to 200 gives an
// empty name, so its batches still land in a row, only an unnamed one.
QString groupName(int32_t g) {
  return g >= 1 && g <= 200 ? namedLists().GrupNames[size_t(g - 1)].Name() : QString();
}


}  // namespace

// A "greater than" order: 777 marks the total row, which outranks every group, and two total rows
// compare as equal so that the order stays strict. Names are compared as CP1251 bytes, where "ё"
// comes before "а".
bool TRepOstGr::StGRepCompXE(const TRepOstSt& a, const TRepOstSt& b) {
  if (a.Kod == 777 || b.Kod == 777) return a.Kod == 777 && b.Kod != 777;
  const QByteArray na = cp::toCp1251(a.Name), nb = cp::toCp1251(b.Name);
  if (na != nb) return na > nb;
  return a.Kod > b.Kod;
}

// Quantities within 0.001 of zero are dropped, but a negative stock passes and lowers the sums.
// With q = 10 and mip = 4 the units grow by 2.5; a zero mip adds none, which avoids the division
// by zero.
void TRepOstGr::add(int32_t group, double q, double z_c, double p_c, double mip, double mip2) {
  if (std::fabs(q) <= 0.001) return;
  auto it = std::find_if(StGRep.begin(), StGRep.end(), [&](const TRepOstSt& r) { return r.Kod == group; });
  if (it == StGRep.end()) {
    StGRep.push_back(TRepOstSt::CreateNul(group, groupName(group)));
    // The insertion may move the vector's storage, so the iterator has to be taken anew.
    it = StGRep.end() - 1;
  }
  it->ZSum += z_c * q;
  it->USum += p_c * q;
  if (mip != 0) it->SumMip += q / mip;
  it->SumGrav += q * mip2;
}

void TRepOstGr::Work(bool sql) {
  StGRep.clear();
  // Named groups get their row in advance and so appear in the report even with no stock at all.
  for (int g = 1; g <= 200; ++g)
    if (namedLists().GrupNames[size_t(g - 1)].Nom() >= 1) StGRep.push_back(TRepOstSt::CreateNul(g, groupName(g)));
  if (sql)
    WorkSQL();
  else
    WorkFile();
  // The total is summed in a separate variable and appended afterwards, so it never counts itself.
  TRepOstSt total = TRepOstSt::CreateNul(777, QStringLiteral("Итого"));
  total.FItog = true;
  for (const TRepOstSt& r : StGRep) {
    total.ZSum += r.ZSum, total.USum += r.USum;
    total.SumMip += r.SumMip, total.SumGrav += r.SumGrav;
  }
  StGRep.push_back(total);
  // The arguments are swapped to turn the "greater than" order into an ascending one, with the
  // total at the bottom.
  std::stable_sort(StGRep.begin(), StGRep.end(), [](const TRepOstSt& x, const TRepOstSt& y) { return StGRepCompXE(y, x); });
  Print();
  InGrid();
}

void TRepOstGr::WorkFile() {
  FlatStoreLocker lock(FlatLockRead);
  ScopedVideo shown(video);
  TypedFile<Baz> baza(fileTable().baza.path);
  KccFile kcc = KccFile::live();
  baza.open();
  kcc.open();
  // An account from 0 to KSMax selects that account alone; anything else, such as the default -1,
  // sums over the accounts.
  const bool one = SelSh >= 0 && SelSh <= globals().KSMax;
  const qint64 n = baza.count();
  // Reading starts at record 1 and goes in blocks: with n = 2500 they are 1 to 1024, 1025 to 2048
  // and 2049 to 2499.
  for (qint64 from = 1; from < n; from += 1024)
    for (const Baz& b : baza.readMany(from, std::min<qint64>(1024, n - from))) {
      // A batch of a group that IsGrupRight refuses is missing from the total as well, not just
      // from its own row.
      if (!IsGrupRight(b.s())) continue;
      const double q = one ? kcc.ReadKccKol(SelSh, b.uk()) : kcc.SumKccKol(b.uk());
      add(b.s(), q, b.z_c(), b.p_c(), b.mip(), b.mip2());
    }
  baza.close();
  kcc.close();
}

void TRepOstGr::WorkSQL() {
  ScopedVideo shown(video);
  forEachRow(DataModGoods().SelectBazaFromRepWithCount(SelSh, KccSet{}, true), nullptr, [&](const fb::Query& q) {
    const Baz b = TDmGoods::FieldsToBaz(q);
    // Cards with a code of 1000 or less do not enter the sums in this mode.
    if (b.model() <= 1000) return;
    add(b.s(), TDmGoods::FieldsToBazaKol(q), b.z_c(), b.p_c(), b.mip(), b.mip2());
  });
}

void TRepOstGr::Print() {
  PrintFN = QStringLiteral("ost_gr-") + ComponentName + QStringLiteral(".txt");
  auto num = [](int w, int d, double x) { return QString::asprintf("%*.*f", w, d, x); };
  QStringList out;
  out << LogStampOperator(0) << QString() << QStringLiteral("Структура остатков по товарным группам.");
  QString ks;
  KSSetToStr(SelSh, Set100{}, ks);
  out << ks << QString();
  out << QStringLiteral("Наименование товарной группы ").rightJustified(40) + QStringLiteral("Зак.сумма").rightJustified(12) +
             QStringLiteral("Учет.сумма").rightJustified(12) + QStringLiteral("Кол-во МП").rightJustified(12) +
             QStringLiteral("Вес").rightJustified(12)
      << QString();
  // Names are padded first and then cut, so short and long ones both take exactly 39 characters
  // and the number columns stay aligned.
  for (const TRepOstSt& r : StGRep)
    out << (r.Name + QString(39, QLatin1Char(' '))).left(39) + num(12, 2, r.ZSum) + num(12, 2, r.USum) +
               num(12, 1, r.SumMip) + num(12, 1, r.SumGrav);
  WriteStockText(PrintFN, out);
  MemoPrint = out;
}

void TRepOstGr::InGrid() {
  StGrid.clear();
  const int n = int(StGRep.size());
  StGrid.resize(n + 1, 6);
  StGrid.fixedCols = 1;
  // After Work there is at least the total row; the check covers filling the grid from an empty
  // StGRep.
  StGrid.fixedRows = n > 0 ? 1 : 0;
  const std::pair<const char*, int> head[] = {{"", 20},          {"Наименование товарной группы", 250}, {"Закупочная сумма", 70},
                                              {"Учетная сумма", 70}, {"Кол-во МП", 70},                   {"Вес", 70}};
  for (int c = 0; c < 6; ++c) {
    StGrid.cell(c, 0) = QString::fromUtf8(head[c].first);
    StGrid.widthsPx.push_back(head[c].second);
  }
  // A zero leaves the cell empty.
  auto cell = [](int w, int d, double x) { return x == 0 ? QString() : FmtNumFZero(w, d, QString(), x); };
  for (int i = 0; i < n; ++i) {
    const TRepOstSt& r = StGRep[size_t(i)];
    StGrid.cell(1, i + 1) = r.Name;
    StGrid.cell(2, i + 1) = cell(4, 2, r.ZSum);
    StGrid.cell(3, i + 1) = cell(4, 2, r.USum);
    StGrid.cell(4, i + 1) = cell(3, 1, r.SumMip);
    StGrid.cell(5, i + 1) = cell(3, 1, r.SumGrav);
  }
}

}  // namespace lmw::reports
