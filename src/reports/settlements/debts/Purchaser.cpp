/*
 * Builds the report of settlements with buyers: the period's sales documents with the returns and
 * payments booked against them, and earlier documents paid in the period. SetNk must run first, as
 * it fills the two lists, StGRep for the period and ListOldDoc for what came before, that SetRet
 * and SetBalans search through FindDoc. A payment, or a negative return, without a match becomes a
 * row of its own. Print sorts StGRep, which drops its index, so the booking has to be over by
 * then.
 */
#include "reports/settlements/debts/Purchaser.h"

#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepGrid.h"
#include "reports/settlements/ProgressGuard.h"
#include "reports/settlements/SettlementStorage.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

QString purFrame(int n) { return QLatin1Char('+') + QString(n - 2, QLatin1Char('-')) + QLatin1Char('+'); }
QString purF12(double v) { return QString::asprintf("%12.2f", v); }
uint64_t purKey(int32_t nom, int32_t kod) { return (uint64_t(uint32_t(nom)) << 32) | uint32_t(kod); }

struct LineSums {
  double sum = 0, sumZ = 0, sumNac = 0;
};

// The sums run in long double and are rounded once at the end, so rounding does not pile up line
// by line. Without right 31 sumZ stays 0, and NacProc then yields 0.
LineSums lineSums(const std::vector<Prihod_2>& lines, bool r31) {
  long double s = 0, z = 0, nac = 0;
  for (const Prihod_2& t : lines) {
    const long double k = t.kol();
    s += k * t.czg();
    z += k * t.cz();
    nac += k * (t.czg() - GrupCoefFromName(t.s()) * t.cen());
  }
  return {StoreReal48(double(s)), r31 ? StoreReal48(double(z)) : 0.0, StoreReal48(double(nac))};
}

}  // namespace

// SumRet is held as a positive amount, so returns and payments add up: 30 returned and 70 paid
// settle a document of 100.
bool TPurchaser::Settled(const TPurchRep& r) { return std::fabs(r.SumA + r.SumRet - r.Sum) <= 0.01; }
double TPurchaser::DocDebt(const TPurchRep& r) { return StoreReal48(r.Sum - r.SumRet - r.SumA); }
// The markup counts as paid in proportion to the payment's share of the sum left after returns:
// Sum 120, SumZ 100, SumRet 20 and SumA 50 give 20 * 50 / 100 = 10. The equality test keeps the
// divisor from being 0.
double TPurchaser::PaidNac(const TPurchRep& r) {
  return r.Sum == r.SumRet ? 0.0 : StoreReal48((r.Sum - r.SumZ) * r.SumA / (r.Sum - r.SumRet));
}
double TPurchaser::Nac(const TPurchRep& r) { return r.Sum == r.SumRet ? 0.0 : StoreReal48(r.Sum - r.SumZ); }
double TPurchaser::NacProc(const TPurchRep& r) { return r.SumZ == 0 ? 0.0 : Nac(r) * 100 / r.SumZ; }
double TPurchaser::PaidNacSale(const TPurchRep& r) {
  return r.Sum == r.SumRet ? 0.0 : StoreReal48(r.SumNac * r.SumA / (r.Sum - r.SumRet));
}

bool TPurchaser::Work() {
  StGRep.clear();
  ListOldDoc.clear();
  oldIndex_.reset();
  return settlementStorage().RunOnStoreFiles([this] {
    WorkFile();
    Print();
  });
}

// A document of the period wins over an earlier one with the same number and client. The pointer
// is for immediate use: a later add to the list may move its rows.
TPurchRep* TPurchaser::FindDoc(int32_t nom, int32_t kod) {
  if (TPurchRep* r = StGRep.find(nom, kod)) return r;
  const uint32_t* i = oldIndex_.find(purKey(nom, kod));
  return i ? &ListOldDoc[*i] : nullptr;
}

void TPurchaser::WorkFile() {
  ProgressGuard hide{progress};
  RepCopySwitch copy;
  copy.UseCopy();
  TParamRec& p = ParamRec();
  p.h = -1;
  FlatStoreLocker lock(FlatLockRead);
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  // 1000 turns the org_code test off; other values are shifted to the documents' codes, 103
  // becoming 2.
  SelOrg = OrgObj == 1000 ? 1000 : OrgObj - 101;
  groupPasses_ = KlCondOnce::group(p.k);
  if (progress) progress(1, 0);
  SetNk();
  // Returns go before payments, so that a payment can also find a row that SetRet added.
  if (globals().UseNal) SetRet();
  if (progress) progress(2, 50);
  SetBalans();
}

void TPurchaser::SetNk() {
  const bool r31 = shell::CurrentOperDopRight(31);
  const FileTable& ft = fileTable();
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    if (z.n() <= 0 || !z.f2() || !z.f1() || !(SelOrg == 1000 || z.org_code() == SelOrg) || !groupPasses_(z.kod()))
      return;
    const TDateTime d = EncodeDateSafe(z.d(), z.m(), z.g());
    if (d >= date) return;
    const LineSums s = lineSums(lines(), r31);
    if (d >= datb) {
      // A negative document gets no row here; SetRet looks at those that name another document in
      // dop_na.
      if (s.sum >= 0) StGRep.add(TPurchRep::CreateNew(z.kod(), z.n(), d, z.prov(), s.sum, s.sumZ, s.sumNac));
    } else {
      // The position is taken before the push. For a repeated pair the index keeps the first
      // document met, not the earliest by date as PurchRows does.
      oldIndex_.emplace(purKey(z.n(), z.kod()), uint32_t(ListOldDoc.size()));
      ListOldDoc.push_back(TPurchRep::CreateNew(z.kod(), z.n(), d, z.prov(), s.sum, s.sumZ, 0));
    }
  });
}

void TPurchaser::SetRet() {
  const bool r31 = shell::CurrentOperDopRight(31);
  const FileTable& ft = fileTable();
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    if (z.n() <= 0 || !z.f2() || !z.f1() || !(SelOrg == 1000 || z.org_code() == SelOrg) || !groupPasses_(z.kod()))
      return;
    if (z.dop_na() <= 0) return;
    const TDateTime d = EncodeDateSafe(z.d(), z.m(), z.g());
    if (d < datb || d >= date) return;
    const LineSums s = lineSums(lines(), r31);
    if (TPurchRep* r = FindDoc(z.dop_na(), z.kod())) {
      // A return carries negative sums, so subtracting makes SumRet grow while adding makes SumNac
      // shrink: a return of -30 raises SumRet by 30.
      r->SumRet = StoreReal48(r->SumRet - s.sum);
      r->SumRetZ = StoreReal48(r->SumRetZ - s.sumZ);
      r->SumNac = StoreReal48(r->SumNac + s.sumNac);
    } else if (s.sum < 0) {
      // Limited to negative sums, since SetNk has already added the period's documents with a sum
      // of 0 or more.
      StGRep.add(TPurchRep::CreateNew(z.kod(), z.n(), d, z.prov(), s.sum, s.sumZ, s.sumNac));
    }
  });
}

void TPurchaser::SetBalans() {
  TypedFile<TAccountRec> money(fileTable().balans);
  money.open();
  const qint64 n = money.count();
  for (qint64 i = 0; i < n; i += kWalkChunk)
    for (const TAccountRec& b : money.readMany(i, std::min<qint64>(kWalkChunk, n - i))) {
      if (b.n() < 0 || !(b.Sum() > 0) || !groupPasses_(b.KodI()) || !(SelOrg == 1000 || b.org_code() == SelOrg))
        continue;
      const TDateTime d = EncodeDateSafe(b.d(), b.m(), b.g());
      if (d < datb || d >= date) continue;
      if (TPurchRep* r = FindDoc(b.DNom(), b.KodI())) {
        r->SumA = StoreReal48(r->SumA + b.Sum());
      } else {
        // A payment without its document becomes a row with zero sums and number -1. DocDebt is
        // then minus the payment, an advance, and Print shows an asterisk for the number.
        TPurchRep pay = TPurchRep::CreateNew(b.KodI(), -1, d, -1, 0, 0, 0);
        pay.SumA = b.Sum();
        StGRep.add(pay);
      }
    }
  money.close();
}

void TPurchaser::Print() {
  PrintFN = QStringLiteral("rep_pur-") + ComponentName + QStringLiteral(".txt");
  // section starts a client at a change of code, so these rows must be sorted first. ListOldDoc
  // stays in the order of the walk.
  StGRep.sortByName();
  QStringList& out = MemoPrint;
  out.clear();
  BuyersTitle(QStringLiteral(" Отчет по расчетам с покупателями "), out);
  TypeSetToMemo(SetTD, out);
  // An optional column adds 12 characters, the markup 17 with its percent: CBoxZSum and CBoxNacAll
  // give 95 + 12 + 17 = 124. A new column needs its place here, in the headings, in section and in
  // totalLine, in the same order.
  const int w = 95 + 12 * (int(CBoxZSum) + int(CBoxNac) + int(CBoxDolg) + int(CBoxDolgIt) + int(CBoxNacSale)) +
                17 * int(CBoxNacAll);
  out << purFrame(w);
  QString head = QStringLiteral("Оплата предыдущих документов            ").rightJustified(40) +
                 QStringLiteral("Дата").rightJustified(8) + QStringLiteral("Номер").rightJustified(10) +
                 QStringLiteral("Сум.док-та").rightJustified(12) + QStringLiteral("Сум.оплаты").rightJustified(12) +
                 QStringLiteral("Сум.возврат").rightJustified(12);
  if (CBoxZSum) head += QStringLiteral("Зак.сумма").rightJustified(12);
  if (CBoxNac) head += QStringLiteral("Оплач.нац.").rightJustified(12);
  if (CBoxNacAll) head += QStringLiteral("Наценка").rightJustified(17);
  if (CBoxDolg) head += QStringLiteral("Долг/аванс").rightJustified(12);
  if (CBoxDolgIt) head += QStringLiteral("Итог долга").rightJustified(12);
  if (CBoxNacSale) head += QStringLiteral("Оплач.нац.").rightJustified(12);
  out << head << purFrame(w);

  struct Totals {
    double sum = 0, a = 0, ret = 0, z = 0, paidNac = 0, nac = 0, nacSale = 0;
    void add(const TPurchRep& r) {
      sum += r.Sum, a += r.SumA, ret += r.SumRet, z += r.SumZ;
      paidNac += PaidNac(r), nac += Nac(r), nacSale += PaidNacSale(r);
    }
    void plus(const Totals& t) {
      sum += t.sum, a += t.a, ret += t.ret, z += t.z, paidNac += t.paidNac, nac += t.nac, nacSale += t.nacSale;
    }
  };
  auto printed = [&](const TPurchRep& r) {
    if (!SetTD.empty() && !SetTD.count(r.DT)) return false;
    return !(CBoxProblem && Settled(r));
  };
  auto section = [&](const std::vector<TPurchRep>& rows, bool current, Totals& t) {
    int32_t prev = 0;
    bool any = false;
    double d = 0;
    for (const TPurchRep& r : rows) {
      // SumA comes from payments of the period alone, so an earlier document that got none is left
      // out.
      if (!current && r.SumA == 0) continue;
      if (!printed(r)) continue;
      QString l;
      if (!any || r.CodeKl != prev) {
        l = NameKl(r.CodeKl, false).leftJustified(40, QLatin1Char(' '), true);
        d = DocDebt(r);
        prev = r.CodeKl;
        any = true;
      } else {
        l = QString(40, QLatin1Char(' '));
        // The running debt restarts with the client: rows of 100 and -30 print 100, then 70. Rows
        // that printed rejects enter neither it nor the totals.
        d = StoreReal48(d + DocDebt(r));
      }
      l += DateToShortStr(r.Dat) + (Settled(r) ? QStringLiteral("  ") : QStringLiteral(" *"));
      l += current && r.DNom <= 0 ? QStringLiteral("* ").rightJustified(8) : QString::number(r.DNom).rightJustified(8);
      l += purF12(r.Sum) + purF12(r.SumA) + purF12(r.SumRet);
      if (CBoxZSum) l += purF12(r.SumZ);
      if (CBoxNac) l += purF12(PaidNac(r));
      if (CBoxNacAll) l += purF12(Nac(r)) + QString::asprintf("%5.1f", NacProc(r));
      if (CBoxDolg) l += purF12(DocDebt(r));
      if (CBoxDolgIt) l += purF12(d);
      if (CBoxNacSale) l += purF12(PaidNacSale(r));
      out << l;
      t.add(r);
    }
  };
  Totals old, cur;
  section(ListOldDoc, false, old);
  out << purFrame(w) << QStringLiteral("Текущие документы ") << purFrame(w);
  section(StGRep.rows, true, cur);
  out << purFrame(w);
  Totals all = old;
  all.plus(cur);
  auto totalLine = [&](const QString& label, const Totals& t) {
    QString l = label.rightJustified(40) + QString(18, QLatin1Char(' ')) + purF12(t.sum) + purF12(t.a) + purF12(t.ret);
    if (CBoxZSum) l += purF12(t.z);
    if (CBoxNac) l += purF12(t.paidNac);
    // The percent is taken from the totals, not averaged over the rows: 30 on 200 is 15.0.
    if (CBoxNacAll) l += purF12(t.nac) + QString::asprintf("%5.1f", DivSafe(t.nac, t.z) * 100);
    if (CBoxDolg) l += purF12(t.sum - t.a - t.ret);
    if (CBoxDolgIt) l += QString(12, QLatin1Char(' '));
    if (CBoxNacSale) l += purF12(t.nacSale);
    out << l;
  };
  totalLine(QStringLiteral("Итого по предыдущим документам "), old);
  totalLine(QStringLiteral("Итого по текущим документам "), cur);
  totalLine(QStringLiteral("Итого по всем документам "), all);
  out << purFrame(w) << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
