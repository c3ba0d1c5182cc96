/*
 * Builds the buyers' debt report from the store files and writes it as fixed-width text. Work
 * clears the rows and runs WorkFile, then Print. WorkFile turns the shared period and the window's
 * choices into datb, date, SelOrg and SelMCode, which the later steps read, so it must come first.
 * Documents and payments from datb up to but not including date become rows in StGRep; earlier
 * ones are summed by client code into Dolg. Print joins the two, starting each buyer's running
 * debt from its Dolg entry.
 */
#include "reports/settlements/debts/DolgPokup.h"

#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "clients/InitOst.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepGrid.h"
#include "reports/settlements/ProgressGuard.h"
#include "reports/settlements/SettlementStorage.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

QString frame119() { return QLatin1Char('+') + QString(117, QLatin1Char('-')) + QLatin1Char('+'); }
QString pokupF12(double v) { return QString::asprintf("%12.2f", v); }

template <class Head>
bool pokupAccepted(const Head& z) {
  return z.n() > 0 && z.f1() && z.f2();
}

// A line amount of the opening in the view's currency. A document without
// a rate (0) keeps its amount as it stands: dividing would stop the report,
// multiplying would drop the amount.
double inView(double v, double kurs, int view) {
  // Examples at rate 90: in view 0 with UseRub off, 100 becomes 9000; in view 1 with UseRub on,
  // 9000 becomes 100. In the other two cases the amount is already in the view's currency and
  // passes unchanged.
  if (kurs == 0) return v;
  if (view == 0) return globals().UseRub ? v : v * kurs;
  return globals().UseRub ? v / kurs : v;
}

// Price picks what one unit counts for, so the three document walks of the opening share this sum.
// Lines are added in long double and StoreReal48 is applied once, to the total. No lines give 0.
template <class Price>
double linesInView(const std::vector<Prihod_2>& lines, double kurs, int view, Price price) {
  long double v = 0;
  for (const Prihod_2& t : lines) v += inView(price(t) * t.kol(), kurs, view);
  return StoreReal48(double(v));
}

}  // namespace

void SetPeriodEndTomorrow() {
  // The period's end is exclusive in the walks, hence tomorrow and not today. Adding the day to
  // the clock before splitting the date carries month and year ends: 31 December gives day 1,
  // month 1 of the next year.
  const QDate t = sys::clock().now().addSecs(24 * 3600).date();
  TParamRec& p = ParamRec();
  p.de = uint16_t(t.day());
  p.me = uint16_t(t.month());
  p.ge = TwoDigitYear(t.year());
}

bool TDolgPokup::Work() {
  StGRep.clear();
  return settlementStorage().RunOnStoreFiles([this] {
    WorkFile();
    Print();
  });
}

double TDolgPokup::OpeningOf(int32_t kod) const {
  // A code outside the client file, or any code when that file could not be opened, has an opening
  // debt of 0.
  return kod >= 0 && size_t(kod) < Dolg.size() ? Dolg[size_t(kod)] : 0.0;
}

void TDolgPokup::WorkFile() {
  ProgressGuard hide{progress};
  RepCopySwitch copy;
  copy.UseCopy();
  TParamRec& p = ParamRec();
  p.h = -1;
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  // 1000 means all organisations; other choices are offset by 101, so 103 selects organisation 2.
  SelOrg = OrgObj == 1000 ? 1000 : OrgObj - 101;
  SelMCode = MgObj;
  {
    FlatStoreLocker lock(FlatLockRead);
    readPeriod();
    TypedFile<Pk> f(fileTable().klient);
    int64_t n = 0;
    if (f.tryOpen()) {
      n = f.count();
      f.close();
    }
    // One entry per client record, indexed by code. It must be sized before the client condition
    // below is built and the openings are seeded, as both take their range from it.
    Dolg.assign(size_t(std::max<int64_t>(n, 0)), 0.0);
  }
  // Asked once a buyer: the opening's walks ask it of every document and
  // operation.
  const KlCondOnce passes(p.k, p.k_set, Dolg.size());
  {
    const std::vector<TInitOstElem>& list = LoadInitOstList(true, SelOrg);
    struct FreeList {
      ~FreeList() { FreeInitOstList(); }
    } freeList;
    (void)list;
    const bool takeInit = globals().FlagUseVal2 ? RGValRub == 1 : RGValRub == 0;
    // Seeds each debt with the initial balance, or with 0 where the view does not take it or the
    // buyer fails the condition. This has to stay inside the block, before the guard frees the
    // list; readOpening then adds to these values.
    for (size_t i = 0; i < Dolg.size(); ++i)
      Dolg[i] = takeInit && passes(int32_t(i)) ? FindInitOst(int32_t(i)) : 0.0;
  }
  FlatStoreLocker lock(FlatLockRead);
  readOpening(passes);
}

void TDolgPokup::readPeriod() {
  const TParamRec& p = ParamRec();
  const FileTable& ft = fileTable();
  auto orgOk = [this](int32_t org) { return SelOrg == 1000 || org == SelOrg; };
  auto mgOk = [this](int32_t kod) { return SelMCode == 1000 || TestMCodeKl(kod, SelMCode); };
  // The group alone, asked once a client for the three walks below.
  const KlCondOnce groupPasses = KlCondOnce::group(p.k);
  // The date before the buyer's manager and group: those are looked up in
  // the directory, and most invoices lie outside the period.
  auto counts = [&](const Naklad_1& z, TDateTime& d) {
    if (!pokupAccepted(z) || !orgOk(z.org_code())) return false;
    d = EncodeDateSafe(z.d(), z.m(), z.g());
    // The start is included and the end is not. readOpening takes only dates before datb, so no
    // document falls into both the opening and the period.
    return d >= datb && d < date && mgOk(z.kod()) && groupPasses(z.kod());
  };
  if (progress) progress(1, 0);
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    TDateTime d = 0;
    if (!counts(z, d)) return;
    const double s = LinesCzg(lines());
    if (s >= 0) StGRep.add(TPurchRep::CreateNew(z.kod(), z.n(), d, z.prov(), s, 0, 0));
  });
  // A second walk, because a return can stand in the file before the invoice it names, and that
  // invoice must already be a row. A return of -300 raises the invoice's SumRet by 300; one with
  // no matching row becomes a row of its own with a negative sum. With UseNal off, negative
  // documents give no rows.
  if (globals().UseNal) {
    if (progress) progress(2, 10);
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
      TDateTime d = 0;
      if (!counts(z, d)) return;
      const double s = LinesCzg(lines());
      if (TPurchRep* r = StGRep.find(z.dop_na(), z.kod()))
        r->SumRet = StoreReal48(r->SumRet - s);
      else if (s < 0)
        StGRep.add(TPurchRep::CreateNew(z.kod(), z.n(), d, z.prov(), s, 0, 0));
    });
  }
  if (progress) progress(3, 20);
  TypedFile<TAccountRec> money(ft.balans);
  money.open();
  const qint64 n = money.count();
  for (qint64 i = 0; i < n; i += kWalkChunk)
    for (const TAccountRec& b : money.readMany(i, std::min<qint64>(kWalkChunk, n - i))) {
      if (b.n() < 0 || !(b.Sum() > 0) || !groupPasses(b.KodI()) || !mgOk(b.KodI()) || !orgOk(b.org_code()))
        continue;
      const TDateTime d = EncodeDateSafe(b.d(), b.m(), b.g());
      if (d < datb || d >= date) continue;
      if (TPurchRep* r = StGRep.find(b.DNom(), b.KodI())) {
        r->SumA = StoreReal48(r->SumA + b.Sum());
      } else {
        // A payment that matches no row gets its own with a zero document sum, so it prints as an
        // advance. Without a positive document number it takes -1, which Print shows as " *".
        TPurchRep pay = TPurchRep::CreateNew(b.KodI(), b.DNom() > 0 ? b.DNom() : -1, d, -1, 0, 0, 0);
        pay.SumA = b.Sum();
        StGRep.add(pay);
      }
    }
  money.close();
}

void TDolgPokup::readOpening(const KlCondOnce& passes) {
  const FileTable& ft = fileTable();
  const int view = RGValRub;
  auto add = [&](int32_t kod, double v) {
    // The manager is not tested here: Print asks openings only for buyers that have rows, and
    // readPeriod has already filtered those.
    if (kod < 0 || size_t(kod) >= Dolg.size() || !passes(kod)) return;
    Dolg[size_t(kod)] = StoreReal48(Dolg[size_t(kod)] + v);
  };
  auto before = [&](const auto& z) {
    return pokupAccepted(z) && (SelOrg == 1000 || z.org_code() == SelOrg) && EncodeDateSafe(z.d(), z.m(), z.g()) < datb;
  };
  if (progress) progress(5, 40);
  forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
    if (before(z)) add(z.k_p(), -linesInView(lines(), z.kurs(), view, [](const Prihod_2& t) { return t.cz(); }));
  });
  if (progress) progress(6, 50);
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    if (before(z)) add(z.kod(), linesInView(lines(), z.kurs(), view, [](const Prihod_2& t) { return t.czg(); }));
  });
  if (progress) progress(7, 60);
  forEachDocument<Prihod_1>(ft.az_a.path, ft.at_a.path, [&](const Prihod_1& z, auto lines) {
    if (before(z))
      add(z.k_p(), -linesInView(lines(), z.kurs(), view, [](const Prihod_2& t) { return t.czg() - t.cz(); }));
  });
  if (progress) progress(8, 70);
  const bool second = (globals().FlagUseVal && view == 1) || (globals().FlagUseVal2 && view == 0);
  TypedFile<TAccountRec> money(ft.balans);
  money.open();
  const qint64 n = money.count();
  for (qint64 i = 0; i < n; i += kWalkChunk)
    for (const TAccountRec& b : money.readMany(i, std::min<qint64>(kWalkChunk, n - i))) {
      if (b.n() < 0 || !(SelOrg == 1000 || b.org_code() == SelOrg)) continue;
      if (EncodeDateSafe(b.d(), b.m(), b.g()) >= datb) continue;
      const double v = second ? b.SumB() : b.Sum();
      // Money lowers the debt of the KodI client and raises that of the KodP client, so one
      // operation can change two balances.
      add(b.KodI(), -v);
      add(b.KodP(), v);
    }
  money.close();
}

void TDolgPokup::Print() {
  PrintFN = QStringLiteral("rep_pur-") + ComponentName + QStringLiteral(".txt");
  // Sorting brings a buyer's rows together, which the heading test in the loop relies on: a
  // heading is printed whenever the code changes, and the running debt restarts there from the
  // opening.
  StGRep.sortByName();
  QStringList& out = MemoPrint;
  out.clear();
  BuyersTitle(QStringLiteral(" Долги покупателей "), out);
  out << QStringLiteral(" менеджер ") + MgText;
  TypeSetToMemo(SetTD, out);
  out << frame119();
  out << QStringLiteral("Покупатель/документ                     ").rightJustified(40) +
             QStringLiteral("Дата").rightJustified(8) + QStringLiteral("Пр.дней").rightJustified(10) +
             QStringLiteral("Сум.док-та").rightJustified(12) + QStringLiteral("Сум.оплаты").rightJustified(12) +
             QStringLiteral("Сум.возврат").rightJustified(12) + QStringLiteral("Долг/аванс").rightJustified(12) +
             QStringLiteral("Итого долг").rightJustified(12);
  double tSum = 0, tA = 0, tRet = 0;
  int32_t prev = -1;
  bool any = false;
  int32_t days = 0;
  double b = 0;
  TKlientDir& dir = KlientDir();
  for (const TPurchRep& r : StGRep.rows) {
    if (!SetTD.empty() && !SetTD.count(r.DT)) continue;
    // Rows settled to within 0.01 are dropped, and like the other skipped rows they enter neither
    // the running debt nor the totals. A buyer whose rows are all skipped gets no heading, even
    // with an opening debt.
    if (std::fabs(r.Sum - (r.SumA + r.SumRet)) <= 0.01) continue;
    if (r.CodeKl < 1001) continue;
    if (!any || r.CodeKl != prev) {
      out << frame119();
      days = dir.DayOnCredKl(r.CodeKl);
      b = OpeningOf(r.CodeKl);
      out << (NameKl(r.CodeKl, false) + QStringLiteral(" (") + QString::number(r.CodeKl) + QLatin1Char(')'))
                     .leftJustified(40, QLatin1Char(' '), true) +
                 QStringLiteral("реал.").rightJustified(8) + QString::asprintf("%3d", days) + QStringLiteral(" дней") +
                 QString(50, QLatin1Char(' ')) + pokupF12(b);
      prev = r.CodeKl;
      any = true;
    }
    const QString text = r.DNom > 0 ? QStringLiteral("расх.накладная N ") + QString::number(r.DNom) : QStringLiteral(" *");
    // With a sum of 1000, returns of 200 and payments of 300, the row leaves 500 open, and a
    // running debt of 1500 becomes 2000. A negative result is an advance.
    const double open = StoreReal48(r.Sum - r.SumRet - r.SumA);
    b = StoreReal48(b + open);
    const TDateTime due = r.Dat + days;
    // An invoice of 1 March with a 14-day term is due on 15 March; with the period ending on 20
    // March it shows 5. Rows with a zero sum, such as unmatched payments, stay blank.
    const QString late = due < date && r.Sum != 0 ? QString::number(int64_t(std::floor(date - due))).rightJustified(8)
                                                  : QString(8, QLatin1Char(' '));
    out << text.leftJustified(40, QLatin1Char(' '), true) + DateToShortStr(r.Dat) + QStringLiteral(" *") + late +
               pokupF12(r.Sum) + pokupF12(r.SumA) + pokupF12(r.SumRet) + pokupF12(open) + pokupF12(b);
    tSum = StoreReal48(tSum + r.Sum);
    tA = StoreReal48(tA + r.SumA);
    tRet = StoreReal48(tRet + r.SumRet);
  }
  out << frame119();
  // The 40 and 18 characters match the text, date, mark and days columns of a row, keeping the
  // sums aligned. The last figure covers the printed rows only, without opening debts.
  out << QStringLiteral("Итого по всем документам ").rightJustified(40) + QString(18, QLatin1Char(' ')) + pokupF12(tSum) +
             pokupF12(tA) + pokupF12(tRet) + pokupF12(StoreReal48(tSum - tA - tRet));
  out << frame119() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
