/*
 * Builds one row per goods code, holding seven stock figures and seven sale figures, and prints
 * the same rows twice. WriteDaySheets first makes the rows from the goods cards, then adds opening
 * balances, then document lines. That order matters: balances and lines are matched through find,
 * which skips a code that has no row yet. Slot d - 1 of both arrays stands for the day d days
 * before the report date, in filling and in printing.
 */
#include "exchange/makers/familyb/DaySheets.h"

#include <QDate>
#include <cmath>
#include <optional>

#include "base/dates/DateTime.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "exchange/makers/csv/DelimitedFile.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/StockDays.h"
#include "common/text/TextKeyMap.h"
#include "exchange/makers/familyb/SixFileSet.h"
#include "model/reports/sales/RecUnSale.h"
#include "platform/fs/Path.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

namespace day_sheets {
namespace {

constexpr int kDays = 7;

QString qty(double x) { return FmtKolType(1, 3, QStringLiteral("f"), x); }

void writeSheet(MakerRun& run, const char* name, TDateTime date, const TextKeyMap<TRecYarSale>& rows, bool stock) {
  DelimitedLayout s;
  s.stem = name;
  s.fixedName = true;
  s.trailing = true;  // a TAB after every field, the last one too
  s.header << QStringLiteral("Артикул") << QStringLiteral("Наименование") << QStringLiteral("Штрих-код");
  // Counting down puts the oldest day first: for a report date of 10.05 the columns run from 03.05
  // to 09.05. The value loop below must count the same way, or figures land under the wrong day.
  for (int d = kDays; d >= 1; --d) s.header << toQDate(date - d).toString(QStringLiteral("dd.MM.yyyy"));
  DelimitedFile f(run.ExpDir(), s, QString(), 0, 0);
  run.written << fs::resolveNoCase(f.path());
  for (const auto& [key, r] : rows) {
    QStringList l{TabField(r.Art.trimmed()), TabField(TrimStrMode(r.Name, 5)), TabField(r.BarCode.trimmed())};
    for (int d = kDays; d >= 1; --d) l << qty(stock ? r.OstKol[size_t(d - 1)] : r.SaleKol[size_t(d - 1)]);
    f.row(l);
  }
  f.close();
}

}  // namespace
}  // namespace day_sheets

void WriteDaySheets(MakerRun& run) {
  using namespace day_sheets;
  MakerRepStorage& st = makerRepStorage();
  std::optional<FlatStoreLocker> lock;
  if (st.HoldsReadLock(*run.row)) lock.emplace(1);  // released when the run ends, also by an error
  auto stage = [&](int k) {
    if (run.progress) run.progress(0, 1, k, 10);
  };
  run.DayCount = kDays;
  // The time of day is cut off because the sale test below compares whole days for equality.
  run.date = std::trunc(ConditionsEndDate());
  run.datb = run.date - kDays;
  const TDateTime date = run.date;

  // One row per goods code above 1 of the groups, named after its last card.
  TextKeyMap<TRecYarSale> rows;
  stage(1);
  st.Goods([&](const Baz& b) {
    if (!(b.model() > 1) || !GroupPasses(run.GrSet, b.s())) return;
    const auto code = static_cast<int32_t>(std::trunc(b.model()));
    // A repeated code updates the row made earlier: the name is replaced each time, but a blank
    // article or barcode on a later card leaves the earlier one standing.
    auto [it, made] = rows.add(QString::number(code), TRecYarSale::CreateNew(code, b.name(), b.name5(), b.name6()));
    if (made) return;
    TRecYarSale& r = it->second;
    r.Name = b.name();
    if (!b.name5().trimmed().isEmpty()) r.Art = b.name5();
    if (!b.name6().trimmed().isEmpty()) r.BarCode = b.name6();
  });
  auto find = [&](double nn) -> TRecYarSale* {
    return rows.value(QString::number(static_cast<int64_t>(std::trunc(nn))));
  };
  // The store's own opening balances over every account, then the posted
  // receipts and invoices before the date; day d is date - d.
  stage(7);
  ForEachOpeningBalance(GroupSet{}, -1, [&](const Baz& b, double q, double) {
    if (TRecYarSale* r = find(b.model()))
      for (double& o : r->OstKol) o += q;
  });
  stage(8);
  st.ForEachStockLine(run, [&](TDateTime T, const Prihod_2& t, int sign) {
    TRecYarSale* r = find(t.nn());
    if (!r) return;
    T = std::trunc(T);
    // With a report date of the 10th, an invoice for 5 on the 8th lowers the stock of the 9th and
    // the 8th and adds 5 to the sales of the 8th. A line older than the seven days changes all
    // seven stocks and no sales; one dated the 10th changes nothing.
    for (int d = 1; d <= kDays; ++d) {
      const TDateTime D = date - d;
      if (T <= D) r->OstKol[size_t(d - 1)] += sign * t.kol();
      if (sign < 0 && T == D) r->SaleKol[size_t(d - 1)] += t.kol();
    }
  });
  stage(10);
  writeSheet(run, "Остатки.xls", date, rows, true);
  writeSheet(run, "Продажи.xls", date, rows, false);
}

}  // namespace lmw::maker
