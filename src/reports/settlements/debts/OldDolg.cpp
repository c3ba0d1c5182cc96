/*
 * Computes what clients owe at the end of each day of one month beyond their credit term, and
 * writes it as a text table. WorkFile builds a table indexed by client code, starts it from the
 * opening balances, then walks the documents and money records, posting through AddSum and AddRD.
 * slot_ maps a code to its entry during the walks and is dropped once SortByName has moved the
 * entries. Print reads the sorted table, so it must run after WorkFile.
 */
#include "reports/settlements/debts/OldDolg.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "clients/InitOst.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepGrid.h"
#include "reports/settlements/ProgressGuard.h"
#include "reports/settlements/SettlementStorage.h"
#include "reports/settlements/debts/ExchangeOrder.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

// An invalid date has an empty month name; the check keeps m[0] from being read then.
QString TOldDolg::MonthText(const QDate& d) {
  QString m = QLocale(QLocale::Russian).standaloneMonthName(d.month(), QLocale::LongFormat);
  if (!m.isEmpty()) m[0] = m[0].toUpper();
  return m + QLatin1Char(' ') + QString::number(d.year()) + QStringLiteral(" года");
}

bool TOldDolg::Work() {
  Dolg.clear();
  return settlementStorage().RunOnStoreFiles([this] {
    WorkFile();
    Print();
  });
}

// Posts an amount to the closing balance of day x and of the days after it. An amount dated the
// 10th enters days 10 to MaxDay, one dated before the month enters all of them. A code outside the
// table is ignored.
void TOldDolg::AddSum(int32_t code, double amount, TDateTime x) {
  if (code < 0 || size_t(code) >= slot_.size()) return;
  TDolgM& e = Dolg[size_t(slot_[size_t(code)])];
  for (int d = 1; d <= MaxDay; ++d)
    if (datb + d - 1 >= x) e.Sum[size_t(d - 1)] = StoreReal48(e.Sum[size_t(d - 1)] + amount);
}

// Posts an invoice to the days on which it is still within the client's term, its own day being
// the first. With DayOnCred 3 an invoice of the 10th counts on days 10, 11 and 12: on the 13th, D
// + 1 - 3 is the 11th, past x. A term of 0 gives an empty range. DayOnCred must be set before the
// call.
void TOldDolg::AddRD(int32_t code, double amount, TDateTime x) {
  if (code < 0 || size_t(code) >= slot_.size()) return;
  TDolgM& e = Dolg[size_t(slot_[size_t(code)])];
  for (int d = 1; d <= MaxDay; ++d) {
    const TDateTime D = datb + d - 1;
    if (D + 1 - e.DayOnCred <= x && x <= D) e.SumRD[size_t(d - 1)] = StoreReal48(e.SumRD[size_t(d - 1)] + amount);
  }
}

void TOldDolg::SortByName(std::vector<TDolgM>& d) {
  // The exchange sort by name: each position against every later one,
  // swapped when the later name is strictly less (on the names' bytes). Its
  // order of equal names comes from the names' ranks, without the exchanges:
  // the table holds every client code.
  const size_t n = d.size();
  std::vector<QByteArray> names(n);
  for (size_t i = 0; i < n; ++i) names[i] = cp::toCp1251(d[i].Name);
  std::vector<uint32_t> byName(n);
  for (size_t i = 0; i < n; ++i) byName[i] = uint32_t(i);
  std::sort(byName.begin(), byName.end(), [&](uint32_t a, uint32_t b) { return names[a] < names[b]; });
  std::vector<uint32_t> rank(n);
  uint32_t r = 0;
  for (size_t k = 0; k < n; ++k) {
    // Equal names share a rank, so it does not matter how std::sort left them. Names B, B, A get
    // ranks 1, 1, 0, and the exchanges give the positions 2, 1, 0: A changes places with the first
    // B, which lands behind the second.
    if (k > 0 && names[byName[k - 1]] < names[byName[k]]) ++r;
    rank[byName[k]] = r;
  }
  std::vector<TDolgM> out;
  out.reserve(n);
  for (const int32_t x : exchangeOrderOf(rank)) out.push_back(std::move(d[size_t(x)]));
  d = std::move(out);
}

int64_t TOldDolg::LastSortTests() { return exchangeOrderSteps(); }

void TOldDolg::WorkFile() {
  ProgressGuard hide{progress};
  const FileTable& ft = fileTable();
  int64_t size = 0;
  {
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<Pk> f(ft.klient);
    if (f.tryOpen()) {
      size = f.count();
      f.close();
    }
  }
  DefCred = DefCredAdd = 0;
  bool ok = false;
  const int32_t day = EdDay.trimmed().toInt(&ok);
  // The addition is read only when the base term parses: a non-number in EdDay leaves both at 0.
  if (ok) {
    DefCred = day;
    const int32_t add = EdDayAdd.trimmed().toInt(&ok);
    if (ok) DefCredAdd = add;
  }
  const QDate first(DTPic.year(), DTPic.month(), 1);
  datb = fromQDate(first);
  date = fromQDate(first.addMonths(1));
  MaxDay = first.daysInMonth();
  const TParamRec& p = ParamRec();
  TKlientDir& dir = KlientDir();
  Dolg.assign(size_t(std::max<int64_t>(size, 0)), TDolgM{});
  // Asked once a client: the walks ask it of every document and operation.
  const KlCondOnce passes(p.k, p.k_set, Dolg.size());
  {
    LoadInitOstList(true, 1000);
    // Frees the list at the end of the block, also when an exception leaves it.
    struct FreeList {
      ~FreeList() { FreeInitOstList(); }
    } freeList;
    for (size_t i = 0; i < Dolg.size(); ++i) {
      TDolgM& e = Dolg[i];
      const int32_t code = int32_t(i);
      e.Name = NameKl(code, false).left(10);
      const int32_t own = dir.DayOnCredKl(code);
      // The client's own term replaces the default, and the addition applies to both: with DefCred
      // 14 and DefCredAdd 2, an own term of 30 gives 32 and none gives 16.
      e.DayOnCred = (own != 0 ? own : DefCred) + DefCredAdd;
      e.Kod = code;
      const double open = passes(code) ? FindInitOst(code) : 0.0;
      e.Sum.fill(open);
    }
  }
  slot_.resize(Dolg.size());
  for (size_t i = 0; i < Dolg.size(); ++i) slot_[i] = int32_t(i);
  {
    FlatStoreLocker lock(FlatLockRead);
    if (progress) progress(1, 0);
    auto sums = [](const std::vector<Prihod_2>& lines, double& cz, double& czg) {
      long double a = 0, b = 0;
      for (const Prihod_2& t : lines) {
        a += static_cast<long double>(t.kol()) * t.cz();
        b += static_cast<long double>(t.kol()) * t.czg();
      }
      cz = StoreReal48(double(a));
      czg = StoreReal48(double(b));
    };
    // Documents of earlier months pass too, since they are part of the balance on day 1.
    auto counts = [&](const auto& z, int32_t code, TDateTime& x) {
      if (z.n() < 1 || !z.f1() || !z.f2()) return false;
      x = EncodeDateSafe(z.d(), z.m(), z.g());
      return x < date && passes(code);
    };
    forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
      TDateTime x = 0;
      double cz = 0, czg = 0;
      if (!counts(z, z.k_p(), x)) return;
      sums(lines(), cz, czg);
      AddSum(z.k_p(), -cz, x);
    });
    if (progress) progress(2, 25);
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
      TDateTime x = 0;
      double cz = 0, czg = 0;
      if (!counts(z, z.kod(), x)) return;
      sums(lines(), cz, czg);
      AddSum(z.kod(), czg, x);
      // The same amount goes to both sums, so Overdue cancels it within the term: 100 on the 10th
      // with 3 days adds 0 up to the 12th and 100 from the 13th.
      AddRD(z.kod(), czg, x);
    });
    if (progress) progress(3, 50);
    forEachDocument<Prihod_1>(ft.az_a.path, ft.at_a.path, [&](const Prihod_1& z, auto lines) {
      TDateTime x = 0;
      double cz = 0, czg = 0;
      if (!counts(z, z.k_p(), x)) return;
      sums(lines(), cz, czg);
      AddSum(z.k_p(), -StoreReal48(czg - cz), x);
    });
    if (progress) progress(4, 75);
    TypedFile<TAccountRec> money(ft.balans);
    money.open();
    const qint64 n = money.count();
    for (qint64 i = 0; i < n; i += kWalkChunk)
      for (const TAccountRec& b : money.readMany(i, std::min<qint64>(kWalkChunk, n - i))) {
        if (b.n() < 0) continue;
        const TDateTime x = EncodeDateSafe(b.d(), b.m(), b.g());
        if (x >= date) continue;
        // One record can touch two clients: it lowers the balance of KodI and raises that of KodP.
        if (passes(b.KodI())) AddSum(b.KodI(), -b.Sum(), x);
        if (passes(b.KodP())) AddSum(b.KodP(), b.Sum(), x);
      }
    money.close();
  }
  SortByName(Dolg);
  // The entries no longer stand at their codes, so the map is emptied; AddSum and AddRD then
  // ignore any code.
  slot_.clear();
  for (TDolgM& e : Dolg) {
    long double s = 0;
    for (int d = 0; d < MaxDay; ++d) s += e.Sum[size_t(d)];
    // SumIt decides whether Print shows the client. It adds up the balances before the credit
    // deduction, so a client whose debt is wholly within the term can still be printed, with
    // zeros.
    e.SumIt = StoreReal48(double(s));
    if (std::fabs(e.SumIt) <= 0.01 || e.Kod < 101) e.SumIt = 0;
  }
}

void TOldDolg::Print() {
  PrintFN = QStringLiteral("OldDolg-") + ComponentName + QStringLiteral(".txt");
  const TParamRec& p = ParamRec();
  QStringList& out = MemoPrint;
  out.clear();
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Просроченная задолжность клиентов за ") + MonthText(DTPic);
  KlSelToMemo(p.k, p.k_set, out);
  out << QString();
  QString head = QStringLiteral(" NN") + QStringLiteral("   Код") + QLatin1Char(' ') +
                 QStringLiteral("Наименование клиента       ").rightJustified(40) + QStringLiteral("Кред.").rightJustified(5);
  for (int d = 1; d <= MaxDay; ++d) head += QString::number(d).rightJustified(10);
  out << head << QString();
  std::array<double, 31> day{};
  int nom = 0;
  for (const TDolgM& e : Dolg) {
    if (!(std::fabs(e.SumIt) > 0.005 && e.SumIt > 0)) continue;
    // The columns before the days take 3 + 6 + 2 + 39 + 5 = 55 characters, the width given to the
    // total labels below.
    QString l = QString::asprintf("%3d%6d", ++nom, e.Kod) + QStringLiteral("  ") +
                NameKl(e.Kod, false).left(39).leftJustified(39) + QString::asprintf("%5d", e.DayOnCred);
    for (int d = 1; d <= MaxDay; ++d) {
      const double v = Overdue(e, d);
      l += QString::asprintf("%10.2f", v);
      day[size_t(d - 1)] = StoreReal48(day[size_t(d - 1)] + v);
    }
    out << l;
  }
  out << QString();
  QString perDay = QStringLiteral(" Итого за день : ").rightJustified(55), running = QStringLiteral(" Итого : ").rightJustified(55);
  double acc = 0;
  for (int d = 1; d <= MaxDay; ++d) {
    perDay += QString::asprintf("%10.2f", day[size_t(d - 1)]);
    acc = StoreReal48(acc + day[size_t(d - 1)]);
    running += QString::asprintf("%10.1f", acc);
  }
  out << perDay << running << QString() << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
