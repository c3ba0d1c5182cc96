/*
 * Works out the bonuses an invoice earns and records or deletes them in the database. RunBonus
 * takes BonusBase, scales it by BonusFactor and stores the product, while RunBonusSQL gathers the
 * settings, the client's group and the sums and leaves the arithmetic to LoyaltyBonus. In both,
 * FlagPlus true writes the record and false deletes it, found by the invoice's number and date.
 * The seller bonus stands apart: SummaBonusSel adds up what the hooks return for the selected
 * goods.
 */
#include "docs/cash/Bonus.h"

#include <QDate>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "clients/KlientDebt.h"
#include "common/StGCollect.h"
#include "common/text/TextKeyMap.h"
#include "db/dm/Journals.h"
#include "db/dm/Options.h"
#include "db/dm/Trade.h"
#include "db/showcase/DataModVitr.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/InvoiceStorage.h"
#include "docs/invoices/InvoiceStorageParts.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsClient.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {
TDateTime bonusDocDate(const TNakl& nk) { return EncodeDateSafe(nk.zn.d(), nk.zn.m(), nk.zn.g()); }
}  // namespace

double BonusBase(const TNakl& nk, const std::function<double(int)>& percentOfGroup) {
  // Keyed by the percent's text as the sorted list keeps them.
  TextKeyMap<double> acc;
  for (int i = 0; i < nk.StGBody().Count(); ++i) {
    const Prihod_2& t = nk.BodyItem(i)->tl;
    const double p = percentOfGroup(t.s());
    // Amounts are gathered per percent, not per group, and percents equal to two decimals share
    // one sum. Groups with a percent of zero or less earn nothing.
    if (p > 0) acc[QString::asprintf("%4.2f", p)] += t.kol() * t.czg();
  }
  double b = 0;
  for (const auto& [key, sum] : acc) {
    bool ok = false;
    const double p = key.trimmed().toDouble(&ok);
    // The integer division drops the part below a thousand, and only after summing: lines of 700
    // and 800 at 2 percent make 1500, one whole thousand, and add 2. Cut line by line they would
    // add 0.
    b += (ok ? p : 0) * static_cast<double>(static_cast<int64_t>(std::trunc(sum)) / 1000);
  }
  return b;
}

double BonusFactor(double oldDolg, double T) {
  if (oldDolg >= 1) return 0;
  double f = 0.25;
  // Each later test overrides the one before, so the limits must stay in rising order. They are
  // exclusive: 300000 gives 0.5, 350000 gives 1.0.
  if (T > 200000) f = 0.5;
  if (T > 300000) f = 1.0;
  if (T > 400000) f = 1.25;
  if (T > 500000) f = 1.5;
  if (T > 1000000) f = 2.0;
  return f;
}

double GetOborot(const TNakl& nk) {
  const QDate d = toQDate(bonusDocDate(nk));
  const QDate from(d.year(), d.month(), 1);
  // The end is the first day of the next month and is not included; addMonths carries December
  // over into the next year.
  return invoiceStorage().SumKlPeriod(nk.zn.kod(), fromQDate(from), fromQDate(from.addMonths(1)));
}

double SelectNklSumKlPeriodFile(int32_t kod, TDateTime b, TDateTime e) {
  // Other workstations post meanwhile: the files are read under the read lock.
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  TypedFile<Prihod_2> tl(fileTable().nt_a);
  if (!hz.tryOpen()) return 0;
  double sum = 0;
  // The headers are read in one go and their file closed before the lines are looked at.
  const std::vector<Naklad_1> heads = hz.readMany(0, hz.count());
  hz.close();
  bool linesOpen = false;
  for (const Naklad_1& z : heads) {
    if (z.n() <= 0 || !z.f2() || !z.f1() || z.kod() != kod) continue;
    const TDateTime zd = EncodeDateSafe(z.d(), z.m(), z.g());
    if (zd < b || zd >= e) continue;
    // The lines file is opened at the first matching invoice, so a client without any costs no
    // second file.
    if (!linesOpen) {
      tl.open();
      linesOpen = true;
    }
    // An invoice's lines follow bp and run through ep: bp 4 and ep 6 mean records 5 and 6. The
    // test against count() keeps a range reaching past the end of the file from being read.
    for (int32_t p = z.bp() + 1; p <= z.ep() && p < tl.count(); ++p) {
      const Prihod_2 t = tl.read(p);
      sum += t.kol() * t.czg();
    }
  }
  if (linesOpen) tl.close();
  return sum;
}

void RunBonus(TNakl& nk, bool FlagPlus) {
  TDataModVitr& v = DataModVitr();
  const TDateTime dd = bonusDocDate(nk);
  if (!FlagPlus) {
    v.DeleteBonusInfo(nk.zn.n(), dd);
    return;
  }
  const double B = BonusBase(nk, [&v](int group) { return v.SelectInfoValFloat(group, QStringLiteral("Bonus")); });
  if (B <= 0) return;
  const TDateTime now = fromQDateTime(sys::clock().now());
  // The debt is asked for with tomorrow's midnight as the date, counted from the clock and not
  // from the invoice.
  const double D = OldDolgKl(nk.zn.kod(), std::trunc(now) + 1);
  double F = 0;
  // BonusFactor gives 0 from a debt of 1 on, so the turnover is only queried below that. The month
  // before the invoice's own month counts. With a debt the record is still written, with a bonus
  // of 0 and the debt in it.
  if (D < 1) {
    const QDate d = toQDate(dd);
    const QDate prev = QDate(d.year(), d.month(), 1).addMonths(-1);
    F = BonusFactor(D, v.SelectBonusOborot(nk.zn.kod(), fromQDate(prev)));
  }
  v.UpdateBonusInfo(nk.zn.n(), nk.zn.kod(), dd, false, F * B, GetOborot(nk), D);
}

double GetSumForBonus(const TNakl& nk) {
  const QStringList models = DataModJournals().SelectBonusBox();
  double s = 0;
  for (int i = 0; i < nk.StGBody().Count(); ++i) {
    const Prihod_2& t = nk.BodyItem(i)->tl;
    // The list holds model codes as text, so nn is cut to a whole number and compared as text.
    if (models.contains(QString::number(static_cast<qint64>(std::trunc(t.nn()))))) s += t.czg() * t.kol();
  }
  return s;
}

void RunBonusSQL(TNakl& nk, bool FlagPlus) {
  Pk card;
  AttrKS(nk.zn.kod(), card);
  // A client whose card has no barcode takes no part in this scheme, whichever way FlagPlus
  // points.
  if (card.barcode().trimmed().isEmpty()) return;
  TDmTrade& dm = DataModTrade();
  const TDateTime dd = bonusDocDate(nk);
  if (!FlagPlus) {
    dm.DeleteBonusInfo(nk.zn.n(), dd);
    return;
  }
  const double P = DataModOptions().SelectInfoValFloat(2023, QStringLiteral("ProcBonus"));
  const int32_t G = DataModOptions().SelectInfoValInt(2023, QStringLiteral("Code"));
  const int32_t group = GrupOfKl(nk.zn.kod());
  const bool designer = P > 0 && G == group;
  // The designer test is the one LoyaltyBonus makes. In that branch the bonus goods do not count,
  // so their query is skipped and 0 passed.
  const double bonus = LoyaltyBonus(P, G, group, nk.Summa_czg(), designer ? 0 : GetSumForBonus(nk), globals().BonusIn);
  dm.UpdateBonusInfo(nk.zn.n(), nk.zn.kod(), dd, false, bonus, 0, 0);
}

double LoyaltyBonus(double P, int32_t G, int32_t clientGroup, double total, double bonusGoods, double bonusIn) {
  // 5 percent of 1250 is 62.5 and gives 62. In the other branch, bonus goods of 399 at 10 points
  // give 3 x 10 = 30.
  if (P > 0 && G == clientGroup) return std::nearbyint(P * total / 100);  // halves to even
  return std::trunc(bonusGoods / 100) * bonusIn;
}

SellerBonusHooks& sellerBonusHooks() {
  static SellerBonusHooks h;
  return h;
}

double SummaBonusSel(const TNakl& nk, double& DostBonus) {
  double s = 0;
  // Set to zero first, so the caller's old value never adds in; without a delivery hook it stays
  // 0.
  DostBonus = 0;
  const SellerBonusHooks& h = sellerBonusHooks();
  for (int i = 0; i < nk.StGBaza().Count(); ++i) {
    const TBzElem* e = nk.BazaItem(i);
    if (!e || !e->KeySel) continue;
    const int oper = globals().CurOperCode;
    if (h.sale) s += h.sale(e->b.s(), oper, e->CenSel, e->b.p_c(), e->b.z_c(), e->KolSel);
    if (h.delivery) DostBonus += h.delivery(e->b.s(), oper, e->CenSel, e->b.p_c(), e->b.z_c(), e->KolSel);
  }
  return s;
}

}  // namespace lmw
