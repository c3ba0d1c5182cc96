#include "reports/stock/orders/ZakMin.h"

#include <QDate>
#include <QByteArray>
#include <algorithm>
#include <utility>

#include "base/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/GoodsNames.h"
#include "common/Utilities.h"
#include "db/dm/Goods.h"
#include "db/QueryWalk.h"
#include "platform/sys/Clock.h"
#include "reports/stock/StockNowText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"

namespace lmw::reports {

bool TRepMinKl::InSetSh(int j) const {
  const bool any = std::any_of(SetSh.begin(), SetSh.end(), [](uint8_t b) { return b != 0; });
  return !any || (j >= 0 && j <= 103 && (SetSh[size_t(j / 8)] >> (j % 8)) & 1);
}

TRecMin* TRepMinKl::row(double nn, int32_t size, const QString& name, double minOst) {
  TRecMin*& at = rowOf_[{nn, size}];
  if (at) return at;
  StGRep.push_back(std::make_unique<TRecMin>(TRecMin::Create(name, nn, size)));
  StGRep.back()->MinOst = minOst;
  return at = StGRep.back().get();
}

void TRepMinKl::add(const Baz& b, double q, bool takeMin) {
  if (SetSelGr.any() && (b.s() > 207 || !SetSelGr.test(size_t(b.s())))) return;
  TRecMin* t = row(b.model(), 0, b.name(), b.min_kl());
  t->Ost += q;
  if (takeMin) t->MinOst = b.min_kl();
  // A card without a size has only its total row; counting it again as a
  // size row would double its stock.
  if (Size && b.size_code() != 0) {
    TRecMin* s = row(b.model(), b.size_code(), TovNameOfBaz(b), b.min_kl());
    s->Ost += q;
    if (takeMin) s->MinOst = b.min_kl();
  }
}

void TRepMinKl::RunWorkFile() {
  FlatStoreLocker lock(FlatLockRead);
  const FileTable& ft = fileTable();
  const int top = globals().KSMax;
  bool first = true;
  double q = 0;
  forEachStock(ft.baza.path, ft.b_kcc.path, [&](const Baz& b, int j, const Kcc& k) {
    if (first) {  // the first record of the goods file is not a goods card
      if (j == top) first = false;
      return j < top;
    }
    if (j == 0) q = 0;
    if (InSetSh(j)) q += k.kol();
    if (j == top) add(b, q);
    return true;
  });
}

void TRepMinKl::RunWorkSQL() {
  if (progress) progress(10);
  // The database keeps no stock rows for accounts a batch never held, so
  // the rows of the goods and their minimums come from the whole stock
  // first, as the data folder lists every card; the chosen accounts then
  // add their stock only (a card missing there would otherwise not be the
  // last one read).
  forEachRow(DataModGoods().SelectBazaFromRepWithCount(-1, KccSet{}, false), nullptr,
             [&](const fb::Query& q) { add(TDmGoods::FieldsToBaz(q), 0); });
  forEachRow(DataModGoods().SelectBazaFromRepWithCount(-1, SetSh, false), nullptr,
             [&](const fb::Query& q) { add(TDmGoods::FieldsToBaz(q), TDmGoods::FieldsToBazaKol(q), false); });
}

void TRepMinKl::Work(bool sql) {
  StGRep.clear();
  rowOf_.clear();
  {
    ScopedVideo shown(video);
    if (sql) RunWorkSQL();
    else RunWorkFile();
  }
  StGRep.erase(std::remove_if(StGRep.begin(), StGRep.end(),
                              [](const auto& r) { return !(r->MinOst > 0 && r->MinOst - r->Ost > 0); }),
               StGRep.end());
  rowOf_.clear();
  // Each name's Windows-1251 bytes made once, the rows ordered by them.
  std::vector<std::pair<QByteArray, std::unique_ptr<TRecMin>>> keyed;
  keyed.reserve(StGRep.size());
  for (auto& r : StGRep) keyed.emplace_back(cp::toCp1251(r->Name), std::move(r));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (size_t i = 0; i < keyed.size(); ++i) StGRep[i] = std::move(keyed[i].second);
  VideoGrid();
  Print();
}

void TRepMinKl::VideoGrid() {
  StGrid.clear();
  StGrid.resize(int(StGRep.size()) + 1, 4);
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  StGrid.widthsPx = {250, 64, 64, 64};
  StGrid.cell(0, 0) = QStringLiteral("   Наименование");
  StGrid.cell(1, 0) = QStringLiteral("Остаток");
  StGrid.cell(2, 0) = QStringLiteral("Мин.ост.");
  StGrid.cell(3, 0) = QStringLiteral("Разница");
  const int d = globals().DigitsKol;
  const QString dash = QStringLiteral("- ");
  int r = 0;
  for (const auto& p : StGRep) {
    ++r;
    StGrid.cell(0, r) = p->Name;
    StGrid.cell(1, r) = FmtKolZero(10, d, dash, p->Ost);
    StGrid.cell(2, r) = FmtKolZero(10, d, dash, p->MinOst);
    StGrid.cell(3, r) = FmtKolZero(10, d, dash, p->MinOst - p->Ost);
  }
}

void TRepMinKl::Print() {
  PrintFN = QStringLiteral("zminkl-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(StartTime) << QString()
      << QStringLiteral(" Заказ по минимальному остатку ") + DateToShortStr(fromQDate(sys::clock().today()));
  if (SetSelGr.any()) {
    out << QStringLiteral(" только товары из групп");
    for (int i = 1; i <= 200; ++i)
      if (SetSelGr.test(size_t(i)) && namedLists().GrupNames[size_t(i - 1)].Nom() > 0)
        out << QStringLiteral("  ") + namedLists().GrupNames[size_t(i - 1)].Name() + QStringLiteral(" /") +
                   QString::number(i) + QLatin1Char('/');
  }
  out << QString()
      << QStringLiteral("Наименование          ").rightJustified(50) + QStringLiteral("Остаток").rightJustified(12) +
             QStringLiteral("Мин.ост.").rightJustified(12) + QStringLiteral("Разница").rightJustified(12);
  const int d = globals().DigitsKol;
  const QString dash = QStringLiteral("- ");
  for (const auto& p : StGRep)
    out << p->Name.leftJustified(50, QLatin1Char(' '), true) + FmtKolZero(12, d, dash, p->Ost) +
               FmtKolZero(12, d, dash, p->MinOst) + FmtKolZero(12, d, dash, p->MinOst - p->Ost);
  out << QString() << QString();
  WriteStockText(PrintFN, out);
  MemoPrint = out;
}

}  // namespace lmw::reports
