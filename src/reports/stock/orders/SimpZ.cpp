/*
 * Proposes a supplier order from current stock and the sales of a period, lets it be corrected by
 * hand, and writes it as text. Work gathers stock cards first and sale lines second into one row
 * per whole goods code, then scales the sales to the order period. Cell and InGrid show and change
 * those rows, SortRows orders them, and Print and Print2 write whatever they hold at that moment,
 * corrections included. The MP flag changes only how quantities are shown and typed; the rows keep
 * them in units.
 */
#include "reports/stock/orders/SimpZ.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/SmallProcs.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "reports/stock/ROstSelPst.h"
#include "reports/stock/StockNowText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

QString simpZFix(int w, int d, double x) { return FormatFixed(w, d, x, FmtSetPoint()); }
QString simpZKol(int w, double x) { return FormatFixed(w, KolDigits2(x), x, FmtSetPoint()); }

}  // namespace

// An index outside 0..3 counts as one day.
int32_t TRepSimpZ::PeriodDays(int timeIndex) {
  static const int32_t days[] = {1, 7, 10, 30};
  return timeIndex >= 0 && timeIndex < 4 ? days[timeIndex] : 1;
}

double TRepSimpZ::OrderKol(double saleKol, int32_t days, int32_t period, int32_t mip) {
  if (mip == 0) mip = 1;
  if (days <= 0) return 0;
  // The fraction is dropped before rounding to packs. 45 sold in 30 days give 10.5 for 7 days, so
  // q is 10, and packs of 4 make it 12; an expected 8.9 becomes 8 and stays at two packs. Division
  // truncates toward zero, so -10 gives -8.
  const int64_t q = int64_t(std::trunc(double(period) / double(days) * saleKol));
  return double((q / mip) * mip + (q % mip > 0 ? mip : 0));
}

QString TRepSimpZ::klText() const { return NameSlashCode(Kl); }

// Filters left at their defaults let everything through: Kl of -1, no group bit set, an empty
// SelName. Once a group is chosen, numbers above 207 are refused before the bitset is asked, as
// test() throws beyond its size.
bool TRepSimpZ::passes(int32_t pst, int s, const QString& name) const {
  if (Kl != -1 && pst != Kl) return false;
  if (SetSelGr.any() && (s > 207 || !SetSelGr.test(size_t(s)))) return false;
  return SelName.isEmpty() || name.contains(SelName, Qt::CaseSensitive);
}

void TRepSimpZ::Work() {
  StGRep.clear();
  SortCode = 0;
  std::unordered_map<int32_t, TRecSimpZ*> byCode;
  auto row = [&](double nn, const QString& name, bool& fresh) -> TRecSimpZ* {
    // Codes are matched by their whole part, so 12 and 12.5 would share a row that keeps the code
    // and name it was made with. The map's pointers survive the growth of StGRep because the rows
    // live on the heap.
    auto [it, made] = byCode.emplace(int32_t(std::trunc(nn)), nullptr);
    fresh = made;
    if (made) {
      StGRep.push_back(std::make_unique<TRecSimpZ>(TRecSimpZ::CreateNul(nn, name, 0)));
      it->second = StGRep.back().get();
    }
    return it->second;
  };
  {
    ScopedVideo shown(video);
    FlatStoreLocker lock(FlatLockRead);
    const FileTable& ft = fileTable();
    // This sum outlives a single call: it restarts at account 0 and is used at account KSMax, so
    // it relies on a card's accounts coming in ascending order. Sh of -1 adds up all of them.
    double k = 0;
    forEachStock(ft.baza.path, ft.b_kcc.path, [&](const Baz& b, int j, const Kcc& c) {
      if (!passes(b.ps(), b.s(), b.name())) return false;
      if (j == 0) k = 0;
      if (Sh == -1 || j == Sh) k += c.kol();
      if (j < globals().KSMax) return true;
      // A card without positive stock makes no row here; its goods can still get one from the
      // sales below.
      if (k > 0) {
        bool fresh = false;
        TRecSimpZ* r = row(b.model(), b.name(), fresh);
        if (fresh) r->ZCen = b.z_c();
        r->OstKol += k;
        r->Mip = int32_t(std::trunc(b.mip()));
        // Several cards can feed one row: their stock adds up, the highest price stays, and the
        // pack size is that of the last card.
        if (b.z_c() > r->ZCen) r->ZCen = b.z_c();
        if (!b.name51().trimmed().isEmpty()) r->Name51 = b.name51();
      }
      return true;
    });
    if (progress) progress(1, 100);
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
      if (h.n() < 1 || !h.f1() || !h.f2()) return;
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      if (d < DatB || d >= DatE) return;
      for (const Prihod_2& l : lines()) {
        if (!passes(l.pst(), l.s(), l.name())) continue;
        bool fresh = false;
        TRecSimpZ* r = row(l.nn(), l.name(), fresh);
        // Pack and price are taken from a sale line only when stock gave no row, which is why the
        // stock has to be read first.
        if (fresh) {
          r->Mip = int32_t(std::trunc(l.kmp()));
          r->ZCen = l.cz();
        }
        r->SaleKol += l.kol();
        r->SaleNac += l.kol() * (l.czg() - l.cz());
        if (!l.name51().trimmed().isEmpty()) r->Name51 = l.name51();
      }
    });
    if (progress) progress(2, 100);
  }
  // DatE is not part of the period, so the plain difference is the number of days: from the 1st to
  // the 8th is 7.
  const int32_t days = int32_t(std::floor(DatE) - std::floor(DatB));
  // A period of no days has no daily sales to scale: nothing is ordered.
  ZeroPeriod = days <= 0;
  for (auto& r : StGRep) {
    // Besides serving OrderKol, this keeps Cell and the prints from dividing by zero when they
    // show packs. The order follows from sales alone; OstKol is shown beside it, not deducted.
    if (r->Mip == 0) r->Mip = 1;
    r->KolZ = OrderKol(r->SaleKol, days, PeriodDays(TimeIndex), r->Mip);
  }
}

// Work does not sort; until this is called the rows stand in the order they were first met. With
// SortCode 1 the largest SaleNac comes first and equal ones go by name; any other code sorts by
// the name's Windows-1251 bytes.
void TRepSimpZ::SortRows() {
  std::stable_sort(StGRep.begin(), StGRep.end(), [this](const auto& x, const auto& y) {
    if (SortCode == 1 && x->SaleNac != y->SaleNac) return x->SaleNac > y->SaleNac;
    return cp::toCp1251(x->Name) < cp::toCp1251(y->Name);
  });
}

QStringList TRepSimpZ::Headers() {
  return {QStringLiteral("Номер"),   QStringLiteral("Наименование"), QStringLiteral("МП"),
          QStringLiteral("Остаток"), QStringLiteral("Продажа"),      QStringLiteral("Заказ"),
          QStringLiteral("Зак.цена"), QStringLiteral("Вал.прибыль")};
}

QString TRepSimpZ::Cell(int acol, int index) const {
  if (index < 0 || index >= int(StGRep.size())) return QString();
  const TRecSimpZ& r = *StGRep[size_t(index)];
  const QString dash = QStringLiteral("- ");
  const double div = MP ? r.Mip : 1;
  switch (acol) {
    case 0: return QString::number(index + 1);
    case 1: return r.Name;
    case 2: return FmtKolZero(5, 0, dash, r.Mip);
    case 3: return FmtKolZero(10, 2, dash, r.OstKol / div);
    case 4: return FmtKolZero(10, 2, dash, r.SaleKol / div);
    case 5: return FmtKolZero(10, 2, dash, r.KolZ / div);
    case 6: return FmtNumDash(10, 2, r.ZCen);
    case 7: return FmtNumDash(10, 2, r.SaleNac);
  }
  return QString();
}

// Takes back what Cell shows, for columns 5 and 6 only. With MP on, a typed 3 for a pack of 12 is
// stored as 36 units. The quantity is not rounded to packs again, and text that is not a number
// leaves the row as it was.
void TRepSimpZ::InGrid(int acol, int index, const QString& st) {
  if (index < 0 || index >= int(StGRep.size())) return;
  double x = 0;
  if (!TryStrToFloat(st.trimmed(), DefaultFormatSettings(), x)) return;
  TRecSimpZ& r = *StGRep[size_t(index)];
  if (acol == 5) r.KolZ = MP ? x * r.Mip : x;
  else if (acol == 6) r.ZCen = x;
}

void TRepSimpZ::Print() {
  PrintFN = QStringLiteral("zak17-") + ComponentName + QStringLiteral(".txt");
  // Without a client source the account's name is left blank and its number still printed.
  const KlientSource* ks = klientSource();
  QStringList out;
  out << LogStampOperator(0) << QString() << QStringLiteral(" Заказ для поставщика ") + klText()
      << QStringLiteral(" остатки на учетном счете ") + (ks ? ks->NameKS(Sh) : QString()) + QLatin1Char('/') +
             QString::number(Sh) + QLatin1Char('/') + QStringLiteral(" на ") + DateToShortStr(DatToday)
      << QString();
  QString head = QStringLiteral("                   Наименование                       МП");
  const QStringList h5 = MP ? QStringList{QStringLiteral("Остаток МП"), QStringLiteral("Продажа МП"), QStringLiteral("Заказ МП")}
                            : QStringList{QStringLiteral("Остаток"), QStringLiteral("Продажа"), QStringLiteral("Заказ")};
  for (const QString& t : h5) head += t.rightJustified(12);
  head += QStringLiteral("Зак.цена").rightJustified(12) + QStringLiteral("Вал.прибыль").rightJustified(12);
  out << head << QString();
  int i = 0;
  for (const auto& rp : StGRep) {
    const TRecSimpZ& r = *rp;
    const double div = MP ? r.Mip : 1;
    out << QString::number(++i).rightJustified(3) + QLatin1Char('.') + QString::number(r.NN).rightJustified(6) +
               QLatin1Char(' ') + r.Name.left(35).leftJustified(35) + QString::number(r.Mip).rightJustified(10) +
               simpZKol(12, r.OstKol / div) + simpZKol(12, r.SaleKol / div) + simpZKol(12, r.KolZ / div) + simpZFix(12, 2, r.ZCen) +
               simpZFix(12, 2, r.SaleNac);
  }
  out << QString() << QString();
  WriteStockText(PrintFN, out);
  MemoPrint = out;
}

void TRepSimpZ::Print2() {
  PrintFN2 = QStringLiteral("zak17dop.txt");
  QStringList out;
  out << LogStampOperator(0) << QString() << QStringLiteral(" Заказ для поставщика ") + klText() << QString();
  QString head = QStringLiteral("                   Наименование                       МП") +
                 QStringLiteral("Заказ").rightJustified(12) + QStringLiteral("Заказ МП").rightJustified(12);
  if (Cen) head += QStringLiteral("Зак.цена").rightJustified(12) + QStringLiteral("Сумма").rightJustified(12);
  out << head << QString();
  double total = 0;
  int i = 0;
  for (const auto& rp : StGRep) {
    const TRecSimpZ& r = *rp;
    // Only goods with something to order are listed, so the numbering here differs from Print's,
    // which lists every row.
    if (r.KolZ <= 0) continue;
    QString l = QString::number(++i).rightJustified(3) + QLatin1Char('.') + QString::number(r.NN).rightJustified(6) +
                QLatin1Char(' ') + r.Name.left(35).leftJustified(35) + QString::number(r.Mip).rightJustified(10) + simpZKol(12, r.KolZ) +
                KolToStrBoxEx(r.KolZ, r.Mip).rightJustified(12);
    if (Cen) l += simpZFix(12, 2, r.ZCen) + simpZFix(12, 2, r.KolZ * r.ZCen);
    total += r.KolZ * r.ZCen;
    out << l;
  }
  out << QString();
  // The label fills the 80 characters up to the pack quantity and the 12 of the price, which puts
  // the total under the sums.
  if (Cen) out << QStringLiteral("Итого : ").rightJustified(92) + simpZFix(12, 2, total);
  out << QStringLiteral(" ");
  WriteStockText(PrintFN2, out);
  MemoPrint2 = out;
}

}  // namespace lmw::reports
