/*
 * Builds the settlement card of a client, a group or a marked set, and prints it as a card or as
 * one of three reconciliation acts. Work resets the run in begin, has the storage fill SumB and
 * StGRep through WorkFile or WorkSQL, then prints and fills the grid. Printing must follow the
 * read, since it works out SumE, Sum01 and Sum02 from the rows; the report page at the end shows
 * those fields and needs a finished Work. A positive balance is owed to the client: income raises
 * it, expense lowers it.
 */
#include "reports/settlements/cards/MoveKl.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <unordered_map>

#include "base/Dates.h"
#include "base/Rounding.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "base/money/MoneyWords.h"
#include "clients/InitOst.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/report/Report.h"
#include "platform/report/Template.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/settlements/cards/CardPrint.h"
#include "reports/settlements/SettlementStorage.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsMoney.h"
#include "store/lock/FlatStoreLock.h"

// Q_INIT_RESOURCE must not be used inside a namespace, so this function stands before lmw::reports
// opens. It registers resources that a static library would otherwise leave unregistered.
static void initSettlementTemplates() { Q_INIT_RESOURCE(settlements_templates); }

namespace lmw::reports {

namespace {

// A label column of 55, two party columns of 29 and four bars: 55 + 29 + 29 + 4 = 117. A change to
// one of these widths has to change this too.
constexpr int kActWidth = 117;

QString cardBlanks(int n) { return QString(n, QLatin1Char(' ')); }
// Amounts of the card and the acts: grouped, 2 decimals only with a fraction.
QString num12(double v) { return CardNum12(v); }
QString box4(int32_t v) { return QString::number(v).rightJustified(4); }
QString cardFrame(int w) { return CardFrame(w); }
// Gives exactly w characters, cutting a longer text, so that a long name cannot shift the columns.
QString cardPadCut(const QString& s, int w) { return s.leftJustified(w, QLatin1Char(' '), true); }

template <class Head>
bool cardAccepted(const Head& z) {
  return z.n() >= 1 && z.f1() && z.f2();
}

// Sales and money to the client go to the firm's debit; receipts,
// revaluation acts and money from the client to its credit.
bool isDebit(const TMovA& r) { return r.KDoc == TMovA::KSale || (r.KDoc == TMovA::KMoney && r.KodPI == 2); }
// A row that is neither debit nor credit shows no amount and leaves the balance as it was.
bool isCredit(const TMovA& r) {
  return r.KDoc == TMovA::KReceipt || r.KDoc == TMovA::KRevaluation || (r.KDoc == TMovA::KMoney && r.KodPI == 1);
}

// The client test of a run (TestKlCondSel of the chosen code, the group flag
// and the selection flag): a group is asked once a client, whose documents
// and operations come many times.
class ClientPasses {
 public:
  // byGroup_ is declared before group_ and so is ready when group_ is built from it. Outside group
  // mode group_ gets -1 and is not consulted.
  explicit ClientPasses(const TMoveKl& r)
      : r_(r), byGroup_(r.FlagGrup && !r.FlagSet), group_(KlCondOnce::group(byGroup_ ? r.Kl : -1)) {}
  bool operator()(int32_t kod) const {
    return byGroup_ ? group_(kod) : TestKlCondSel(kod, r_.Kl, r_.FlagGrup, r_.FlagSet);
  }

 private:
  // Refers to the run instead of copying it, so the run must outlive this object. byGroup_ is
  // fixed at construction, which is why begin has to set the flags before one is made.
  const TMoveKl& r_;
  bool byGroup_;
  KlCondOnce group_;
};

}  // namespace

// Line rows of one document tie on date, number and kind; the stable sort then keeps them in the
// order they were read, also when the rows are sorted a second time.
bool TMoveKl::StGRepCompXE(const TMovA& a, const TMovA& b) {
  if (a.dt != b.dt) return a.dt < b.dt;
  if (a.NDoc != b.NDoc) return a.NDoc < b.NDoc;
  return a.KDoc < b.KDoc;
}

// Gives 0 for a row that is no expense, so a caller that wants an empty cell rather than a zero
// asks isDebit first.
double TMoveKl::Expense(const TMovA& r) {
  if (r.KDoc == TMovA::KSale) return r.Sum3;
  if (r.KDoc == TMovA::KMoney && r.KodPI == 2) return r.Sum1;
  return 0;
}

// A revaluation that lowers prices is a negative income: 90 less 100 gives -10.
double TMoveKl::Income(const TMovA& r) {
  if (r.KDoc == TMovA::KReceipt) return r.Sum2;
  if (r.KDoc == TMovA::KRevaluation) return StoreReal48(r.Sum3 - r.Sum2);
  if (r.KDoc == TMovA::KMoney && r.KodPI == 1) return r.Sum1;
  return 0;
}

// Turns a grid cell of the form number/kind back into a journal kind and a number: "125/2" gives
// {3, 125}. Without a slash, or with a part that is not a number, the answer is {0, 0}.
std::pair<int, int> TMoveKl::DocOfCell(const QString& text) {
  const int slash = text.indexOf(QLatin1Char('/'));
  if (slash < 0) return {0, 0};
  bool ok1 = false, ok2 = false;
  const int nom = text.left(slash).trimmed().toInt(&ok1);
  int kind = text.mid(slash + 1, 10).trimmed().toInt(&ok2);
  if (!ok1 || !ok2) return {0, 0};
  // The row kinds of sales invoices and transfers are the other way round
  // among the journals.
  if (kind == 2)
    kind = 3;
  else if (kind == 3)
    kind = 2;
  return {kind, nom};
}

// UseRub tells that the stored amounts are in roubles, RGValRub which money the card shows (0
// roubles, 1 currency). When they agree the amount stays; otherwise, at a rate of 90, a currency
// 100 becomes 9000 roubles and 9000 roubles become a currency 100.
double TMoveKl::conv(double v, double kurs) const {
  const bool rub = globals().UseRub;
  if (RGValRub == 0) return rub ? v : v * kurs;
  // A document without a rate keeps its amount rather than an endless one.
  return rub ? (kurs != 0 ? v / kurs : v) : v;
}

// Clears what an earlier run left on the same object. It must come before the read, because the
// passes add to the balances, append to the rows and test clients by the flags set here.
void TMoveKl::begin() {
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  Kl = p.k;
  StGRep.clear();
  // WorkFile assigns SumB only under some currency settings; under the others it counts up from
  // this zero.
  SumB = SumE = Sum01 = Sum02 = 0;
  Box1B = Box2B = Box3B = Box1E = Box2E = Box3E = 0;
  // A marked list wins over the single code: while anything is marked, the code is not treated as
  // a group.
  FlagSet = !MarkedKlList().empty();
  FlagGrup = !FlagSet && IsGrupKl(Kl);
}

void TMoveKl::Work() {
  Start = fromQDateTime(sys::clock().now());
  begin();
  // The destructor sends the closing progress call on any way out, also when the read throws. On
  // the normal way the explicit call after ReadCard has already sent it before printing starts.
  struct Hide {
    TMoveKl* s;
    ~Hide() {
      if (s->progress) s->progress(-1, 0);
    }
  } hide{this};
  settlementReportStorage().ReadCard(*this);
  if (progress) progress(-1, 0);
  // A ComBoxVP other than 1 and 2 gives the first act layout. The grid is filled after any of the
  // four prints.
  if (CBoxA) {
    if (ComBoxVP == 1)
      PrintA1();
    else if (ComBoxVP == 2)
      PrintA2();
    else
      PrintA0();
  } else {
    Print();
  }
  VideoGrid();
}

template <>
void SettlementStorageSide<StoreSide::File>::ReadCard(TMoveKl& r) {
  r.WorkFile();
}
template <>
void SettlementStorageSide<StoreSide::Sql>::ReadCard(TMoveKl& r) {
  r.WorkSQL();
}

void TMoveKl::sortRows() { std::stable_sort(StGRep.begin(), StGRep.end(), StGRepCompXE); }

namespace {

// The sorted rows' first sale row of each client and invoice number: a
// payment naming the invoice goes there. The money walk looks up every
// operation of the file, so a walk over the rows for each would grow with
// both.
class SaleRows {
 public:
  // Keeps row positions, so the rows must already be sorted and must not be reordered until the
  // payments are posted. emplace does not overwrite: when an invoice is split into line rows, its
  // first row keeps the entry and receives the payments.
  explicit SaleRows(std::vector<TMovA>& rows) : rows_(rows) {
    first_.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].KDoc == TMovA::KSale) first_.emplace(key(rows[i].CodeKl, rows[i].NDoc), i);
  }
  // A payment that matches no sale row is ignored. Several payments on one invoice add up: 300 and
  // then 200 raise Plata by 500.
  void pay(int32_t kod, int32_t dnom, double sum) {
    const auto it = first_.find(key(kod, dnom));
    if (it == first_.end()) return;
    TMovA& m = rows_[it->second];
    m.Plata = StoreReal48(m.Plata + sum);
  }

 private:
  // The client fills the high 32 bits and the number the low ones: client 2 with number 5 gives 2
  // * 4294967296 + 5 = 8589934597. Going through uint32_t keeps the sign bits of a negative number
  // out of the client's half.
  static uint64_t key(int32_t kod, int32_t n) { return uint64_t(uint32_t(kod)) << 32 | uint32_t(n); }
  std::vector<TMovA>& rows_;
  std::unordered_map<uint64_t, size_t> first_;
};

}  // namespace

// Reads receipts, sales and revaluation acts, then the money. What is dated before datb goes into
// the opening balance, what is dated from datb up to but not including date becomes rows, and
// later documents are skipped.
void TMoveKl::WorkFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  const Globals& g = globals();
  // Only two settings load the initial debt: a rouble card without FlagUseVal2 and a currency card
  // with it. It is negated because a positive SumB is owed to the client.
  if (!g.FlagUseVal2 && RGValRub == 0)
    SumB = -(MarkedKlList().empty() ? GetInitDolgKS(Kl, SelOrg, true) : GetInitDolgSel(SelOrg));
  else if (g.FlagUseVal2 && RGValRub == 1)
    SumB = -GetInitDolgKS(Kl, SelOrg, true);
  // A refusal returns before any document is read, so the card comes out without rows.
  if (!operList().IsAccessKl(Kl, true)) return;
  FlatStoreLocker lock(FlatLockRead);
  const FileTable& ft = fileTable();
  // 1000 stands for any organisation.
  auto orgOk = [this](int32_t org) { return SelOrg == 1000 || org == SelOrg; };
  const ClientPasses clientPasses(*this);
  struct Sums {
    double kol = 0, cen = 0, cz = 0, czg = 0, sum = 0;
    int32_t b1 = 0, b2 = 0, b3 = 0;
  };
  // A line's amounts are converted before they are added, and a total is rounded once after the
  // last line. Quantities and boxes take no rate.
  auto total = [this](const std::vector<Prihod_2>& lines, double kurs) {
    Sums s;
    long double kol = 0, cen = 0, cz = 0, czg = 0, sum = 0;
    for (const Prihod_2& t : lines) {
      kol += t.kol();
      cen += conv(t.kol() * t.cen(), kurs);
      cz += conv(t.kol() * t.cz(), kurs);
      czg += conv(t.kol() * t.czg(), kurs);
      sum += conv(t.kol() * t.sum(), kurs);
      s.b1 += t.box1(), s.b2 += t.box2(), s.b3 += t.box3();
    }
    s.kol = StoreReal48(double(kol)), s.cen = StoreReal48(double(cen)), s.cz = StoreReal48(double(cz));
    s.czg = StoreReal48(double(czg)), s.sum = StoreReal48(double(sum));
    return s;
  };
  auto dateOf = [](const auto& z) { return EncodeDateSafe(z.d(), z.m(), z.g()); };
  if (progress) progress(1, 0);
  forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
    if (!cardAccepted(z) || !orgOk(z.org_code()) || !clientPasses(z.k_p())) return;
    datt = dateOf(z);
    if (datt >= date) return;
    const Sums s = total(lines(), z.kurs());
    if (datt < datb) {
      // A receipt raises both the debt to the client and the box counts; the sales pass below
      // lowers both.
      SumB = StoreReal48(SumB + s.cz);
      Box1B += s.b1, Box2B += s.b2, Box3B += s.b3;
    } else if (CBoxTov) {
      // A line row carries the line's own converted price; the document's totals serve the other
      // two branches.
      for (const Prihod_2& t : lines()) StGRep.push_back(TMovA::Create01Str(t, z, conv(t.cz(), z.kurs())));
    } else {
      StGRep.push_back(TMovA::Create01k(z, s.cen, s.cz, s.czg, 0, s.kol, s.b1, s.b2, s.b3));
    }
  });
  if (progress) progress(2, 25);
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    if (!cardAccepted(z) || !orgOk(z.org_code()) || !clientPasses(z.kod())) return;
    datt = dateOf(z);
    if (datt >= date) return;
    const Sums s = total(lines(), z.kurs());
    if (datt < datb) {
      SumB = StoreReal48(SumB - s.czg);
      Box1B -= s.b1, Box2B -= s.b2, Box3B -= s.b3;
    } else if (CBoxTov) {
      for (const Prihod_2& t : lines())
        StGRep.push_back(TMovA::Create03Str(t, z, conv(t.czg(), z.kurs()), CBoxSF));
    } else {
      StGRep.push_back(TMovA::Create03k(z, s.cen, s.cz, s.czg, 0, s.kol, s.b1, s.b2, s.b3, CBoxSF));
    }
  });
  if (progress) progress(3, 50);
  // Revaluation acts of every organisation: the files keep them apart from
  // the organisation filter.
  forEachDocument<Prihod_1>(ft.az_a.path, ft.at_a.path, [&](const Prihod_1& z, auto lines) {
    if (!cardAccepted(z) || !clientPasses(z.k_p())) return;
    datt = dateOf(z);
    if (datt >= date) return;
    const Sums s = total(lines(), z.kurs());
    if (datt < datb) {
      // Only the price difference moves the balance here; a revaluation leaves the box counts
      // alone.
      SumB = StoreReal48(SumB + s.czg - s.cz);
    } else if (CBoxTov) {
      for (const Prihod_2& t : lines())
        StGRep.push_back(TMovA::Create04Str(t, z, conv(t.cz(), z.kurs()), conv(t.czg(), z.kurs())));
    } else {
      StGRep.push_back(TMovA::Create04k(z, s.cen, s.cz, s.czg, s.sum, s.kol, s.b1, s.b2, s.b3));
    }
  });
  // SaleRows needs this order: it picks the first sale row it meets and remembers its position.
  // The second sort, at the end, puts the money rows in their places.
  sortRows();
  if (progress) progress(4, 75);
  // The operations where they lie: the walk reads a few fields of each.
  RecordSpan<TAccountRec> money(ft.balans);
  const qint64 n = money.count();
  std::vector<TMovA> moneyRows;
  SaleRows sales(StGRep);
  for (qint64 i = 0; i < n; i += kWalkChunk) {
    // The last block holds only the records left, and the span over it must have just that length.
    const qint64 cnt = std::min<qint64>(kWalkChunk, n - i);
    const auto* chunk = reinterpret_cast<const TAccountRec*>(money.view(i, cnt));
    for (const TAccountRec& b : std::span(chunk, size_t(cnt))) {
      if (!orgOk(b.org_code()) || b.n() < 0) continue;
      double rate = 0, other = 0;
      // The rate is worked out from the two amounts and kept to two decimals: SumB 1000 and Sum 30
      // give 33.33. If either amount is 0, the rate and the other amount stay 0 and nothing is
      // divided.
      if (g.FlagUseVal2 && b.Sum() != 0 && b.SumB() != 0) {
        rate = std::nearbyint(b.SumB() / b.Sum() * 100) / 100;
        other = RGValRub == 1 ? b.SumB() : b.Sum();
      }
      // A currency card under FlagUseVal and a rouble card under FlagUseVal2 count SumB; the
      // remaining settings count Sum.
      const double amount =
          ((g.FlagUseVal && RGValRub == 1) || (g.FlagUseVal2 && RGValRub == 0)) ? b.SumB() : b.Sum();
      // Both hold when two clients of the same group or set pay each other. The opening balance
      // then goes up and down by the same amount, and within the period the operation gives a row
      // for each direction.
      const bool from = clientPasses(b.KodI()), to = clientPasses(b.KodP());
      datt = dateOf(b);
      if (datt < datb) {
        if (from) SumB = StoreReal48(SumB + amount);
        if (to) SumB = StoreReal48(SumB - amount);
      } else if (datt < date) {
        for (uint8_t dir : {uint8_t(1), uint8_t(2)}) {
          if (!(dir == 1 ? from : to)) continue;
          TMovA row = TMovA::Create05(b, dir, rate, other);
          // The four sums are set to the chosen amount, whatever Create05 took from the record.
          row.Sum1 = row.Sum2 = row.Sum3 = row.Sum4 = amount;
          moneyRows.push_back(std::move(row));
        }
      }
      // Stands outside the date tests, so a payment made before or after the period still counts
      // towards an invoice shown in it.
      sales.pay(b.KodI(), b.DNom(), amount);
    }
  }
  // Kept apart until now because SaleRows holds positions in StGRep, and the sort below moves the
  // rows.
  for (TMovA& m : moneyRows) StGRep.push_back(std::move(m));
  sortRows();
}

// Follows the course of WorkFile, but a query row already holds a document's sums. There are no
// line rows in this mode, and quantities and boxes are passed on as 0.
void TMoveKl::WorkSQL() {
  SumB = -(MarkedKlList().empty() ? GetInitDolgKS(Kl, SelOrg, true) : GetInitDolgSel(SelOrg));
  if (!operList().IsAccessKl(Kl, true)) return;
  auto& dm = DataModReports();
  // The query takes a single client code. For a group or a marked set it gets -1, and clientPasses
  // does the narrowing row by row.
  const int32_t kl = (FlagGrup || FlagSet) ? -1 : Kl;
  const ClientPasses clientPasses(*this);
  auto dateOf = [](const auto& z) { return EncodeDateSafe(z.d(), z.m(), z.g()); };
  // Each document query: the header, its client, what it adds to the
  // opening balance, and its row.
  auto each = [&](fb::Query* query, auto mapHead, auto clientOf, auto opening, auto make) {
    forEachRow(query, nullptr, [&](const fb::Query& q) {
      const auto z = mapHead(q);
      if (!clientPasses(clientOf(z))) return;
      const double cen = TDmDocs::FieldsToCen(q), cz = TDmDocs::FieldsToCz(q), czg = TDmDocs::FieldsToCzg(q),
                   sum = TDmDocs::FieldsToSum(q);
      datt = dateOf(z);
      // opening returns a signed change: cz for a receipt, minus czg for a sale, czg - cz for a
      // revaluation. With cz 100 and czg 130 a revaluation adds 30.
      if (datt < datb)
        SumB = StoreReal48(SumB + opening(cz, czg));
      else if (datt < date)
        StGRep.push_back(make(z, cen, cz, czg, sum));
    });
  };
  auto prh = [](const fb::Query& q) { return TDmDocs::FieldsToZagPrh(q); };
  auto kp = [](const Prihod_1& z) { return z.k_p(); };
  if (progress) progress(1, 10);
  each(dm.SelectRepPrhSum(0, date, -1, SelOrg, kl, -1), prh, kp, [](double cz, double) { return cz; },
       [](const Prihod_1& z, double cen, double cz, double czg, double sum) {
         return TMovA::Create01k(z, cen, cz, czg, sum, 0, 0, 0, 0);
       });
  if (progress) progress(2, 20);
  each(
      dm.SelectRepNklSumNoBuf(0, date, -1, SelOrg, kl, -1), [](const fb::Query& q) { return TDmDocs::FieldsToZagNkl(q); },
      [](const Naklad_1& z) { return z.kod(); }, [](double, double czg) { return -czg; },
      [this](const Naklad_1& z, double cen, double cz, double czg, double sum) {
        return TMovA::Create03k(z, cen, cz, czg, sum, 0, 0, 0, 0, CBoxSF);
      });
  if (progress) progress(3, 30);
  each(dm.SelectRepRePrSum(0, date, -1, SelOrg, kl, -1), prh, kp, [](double cz, double czg) { return czg - cz; },
       [](const Prihod_1& z, double cen, double cz, double czg, double sum) {
         return TMovA::Create04k(z, cen, cz, czg, sum, 0, 0, 0, 0);
       });
  sortRows();
  if (progress) progress(4, 40);
  std::vector<TMovA> moneyRows;
  // Made after the sort and before the money walk, for it remembers where the sale rows stand.
  SaleRows sales(StGRep);
  forEachRow(dm.SelectRepBalansNoBuf(0, date, SelOrg, kl, -1), nullptr, [&](const fb::Query& q) {
    TAccountRec b;
    TDmMoney::FieldsToBalans(q, b);
    if (b.n() < 0) return;
    const bool from = clientPasses(b.KodI()), to = clientPasses(b.KodP());
    datt = dateOf(b);
    if (datt < datb) {
      if (from) SumB = StoreReal48(SumB + b.Sum());
      if (to) SumB = StoreReal48(SumB - b.Sum());
    } else if (datt < date) {
      if (from) moneyRows.push_back(TMovA::Create05(b, 1, 0, 0));
      if (to) moneyRows.push_back(TMovA::Create05(b, 2, 0, 0));
    }
    // Posted whether the payment falls before the period or in it. Only an operation naming a
    // number of 1 or more is looked up, and none is while CBoxNotLink is set.
    if (!CBoxNotLink && b.DNom() >= 1) sales.pay(b.KodI(), b.DNom(), b.Sum());
  });
  for (TMovA& m : moneyRows) StGRep.push_back(std::move(m));
  sortRows();
}

// ---- the text card ----

void TMoveKl::writeOut(const QStringList& lines) {
  TextReportFile& f = RepTextFile();
  f.assign(globals().DirTemp + QLatin1Char('/') + PrintFN);
  // The file is closed on both ways out, so a failed write does not leave it open. The error goes
  // on to the caller, and MemoPrint then keeps its former text.
  try {
    f.rewrite();
    // The notice goes ahead of the card's lines and is left out of the acts.
    if (!CBoxA && globals().FlagUseFastOpt) WriteNoticePst(0);
    for (const QString& l : lines) f.writeLine(l);
    f.close();
  } catch (...) {
    f.close();
    throw;
  }
  MemoPrint = lines;
}

void TMoveKl::Print() {
  PrintFN = QStringLiteral("karta1-") + ComponentName + QStringLiteral(".txt");
  const TParamRec& p = ParamRec();
  const Globals& g = globals();
  QStringList out;
  out << LogStampOperator(Start) << QString();
  if (FlagSet) {
    out << QStringLiteral(" Карточка расчетов с ");
    for (const QString& code : MarkedKlList())
      out << QStringLiteral("  ") + NameKl(code.toInt(), false) + QStringLiteral(" /") + code + QLatin1Char('/');
  } else {
    out << QStringLiteral(" Карточка расчетов с ") + NameKl(Kl, false) + QStringLiteral(" /") + QString::number(Kl) +
               QLatin1Char('/');
  }
  out << QStringLiteral(" за период с ") + DMYToStr(p.db, p.mb, p.gb) + QStringLiteral(" по  ") +
             DMYToStr(p.de, p.me, p.ge) + QLatin1Char('.');
  out << QStringLiteral(" дней на реализацию ") + QString::number(KlientDir().DayOnCredKl(Kl));
  out << QStringLiteral(" организация ") + OrgText;
  if (g.FlagUseVal) out << (RGValRub == 0 ? QStringLiteral(" суммы в рублях") : QStringLiteral(" суммы в валюте"));
  const QString b12 = cardBlanks(12), sep = QStringLiteral(" | ");
  out << QString();
  const bool boxes = g.VideoBox;
  auto boxCells = [](int32_t a, int32_t b, int32_t c) { return box4(a) + box4(b) + box4(c); };
  // The closing counts start from the opening ones and must be set before the table is printed,
  // because onRow moves them.
  Box1E = Box1B, Box2E = Box2B, Box3E = Box3B;
  CardTable t;
  t.lastHead = QStringLiteral("|    Расход    |    Приход    | Долг клиенту |");
  t.openLabel = QStringLiteral("Долг клиенту на начало периода ");
  t.openRight = false;
  t.closeLabel = QStringLiteral("Обороты за период и долг клиенту на конец периода ");
  t.closeRight = false;
  // The column comes from isDebit and isCredit, the figure from Expense and Income; with neither,
  // both cells stay blank.
  t.cells = [](const TMovA& r) {
    CardCells c;
    if (isDebit(r)) c.out = Expense(r), c.hasOut = true;
    else if (isCredit(r)) c.in = Income(r), c.hasIn = true;
    return c;
  };
  // Carries the box balance forward: with 10 boxes at the start, a receipt of 4 and a sale of 6
  // leave 8. firstCells prints the balance reached so far.
  t.onRow = [this](const TMovA& r) {
    if (r.KDoc == TMovA::KReceipt) Box1E += r.Box1, Box2E += r.Box2, Box3E += r.Box3;
    if (r.KDoc == TMovA::KSale) Box1E -= r.Box1, Box2E -= r.Box2, Box3E -= r.Box3;
  };
  t.firstCells = [&](const TMovA& r) -> QString {
    if (r.KDoc != TMovA::KReceipt && r.KDoc != TMovA::KSale) return b12 + sep + b12 + sep + b12 + sep + b12;
    // Three cells of 12 and two separators of 3 make 42, the width of the two box lines below.
    if (!boxes) return cardBlanks(42);
    if (r.KDoc == TMovA::KReceipt)
      return b12 + sep + boxCells(r.Box1, r.Box2, r.Box3) + sep + boxCells(Box1E, Box2E, Box3E);
    return boxCells(r.Box1, r.Box2, r.Box3) + sep + b12 + sep + boxCells(Box1E, Box2E, Box3E);
  };
  if (boxes) {
    t.openExtra = [&](QStringList& o) {
      o << QLatin1Char('|') + cardBlanks(8) + QLatin1Char('|') + cardBlanks(54) + QStringLiteral("| ") + b12 + sep + b12 +
               sep + boxCells(Box1B, Box2B, Box3B) + sep;
    };
    // Reads the closing counts when the table calls it, not when it is assigned here, so it shows
    // what the rows have left in them.
    t.closeExtra = [&](QStringList& o) {
      o << QStringLiteral("| ") + cardBlanks(61) + sep + b12 + sep + b12 + sep + boxCells(Box1E, Box2E, Box3E) + sep;
    };
  }
  // Sum01 is the income side and Sum02 the expense side, the same split that actRowCells keeps.
  const CardTotals tot = PrintCardTable(out, StGRep, SumB, t);
  SumE = tot.closing, Sum02 = tot.out, Sum01 = tot.in;
  writeOut(out);
}

void TMoveKl::VideoGrid() {
  StGrid.clear();
  StGrid.resize(int(StGRep.size()) + 1, 7);
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  StGrid.fixedCols = 2;
  const char* heads[] = {"Дата", "Номер", "Операция", "Расход", "Приход", "Долг клиенту", ""};
  const int widths[] = {70, 70, 300, 70, 70, 70, 30};
  for (int c = 0; c < 7; ++c) {
    StGrid.cell(c, 0) = QString::fromUtf8(heads[c]);
    StGrid.widthsPx.push_back(widths[c]);
  }
  // The running debt is counted anew in a local, so the SumE left by the printing stays untouched.
  // From 500, a sale of 200 shows 300 and a receipt of 50 after it shows 350.
  double bal = SumB;
  CardDateText dateText;
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const TMovA& r = StGRep[i];
    const int row = int(i) + 1;
    const bool debit = isDebit(r), credit = isCredit(r);
    StGrid.cell(0, row) = dateText(r.d, r.m, r.g);
    StGrid.cell(1, row) = CardDocCell(r.NDoc, r.KDoc);
    StGrid.cell(2, row) = CardInfoCell(r);
    if (debit) {
      StGrid.cell(3, row) = FmtNumDash(10, 2, Expense(r));
      bal = StoreReal48(bal - Expense(r));
    }
    if (credit) {
      StGrid.cell(4, row) = FmtNumDash(10, 2, Income(r));
      bal = StoreReal48(bal + Income(r));
    }
    StGrid.cell(5, row) = FmtNumDash(10, 2, bal);
    StGrid.cell(6, row) = r.TestPlata() ? QString() : QStringLiteral(" *");
  }
}

// ---- the acts ----

QString TMoveKl::actOrgName() const {
  // A typed name wins, even over the chosen organisation. Otherwise 1000 gives the firm's own
  // name, and another code is looked up one higher: 0 asks NameOrg for 1.
  if (!EdOrg.trimmed().isEmpty()) return EdOrg;
  if (SelOrg == 1000) return globals().FirmName;
  return NameOrg(SelOrg + 1);
}

QString TMoveKl::actKlName() const {
  if (!EdKl.trimmed().isEmpty()) return EdKl;
  // For a marked set the act names only the first code of the list; if that text is not a number,
  // Kl stands in.
  if (FlagSet && !MarkedKlList().empty()) {
    bool ok = false;
    const int32_t code = MarkedKlList().begin()->toInt(&ok);
    return KlientDir().NameKS(ok ? code : Kl);
  }
  return NameKl(Kl, false);
}

// A balance in the firm's debit or credit cell, the client's two cells blank.
void TMoveKl::actCells(double balance, QString& out) const {
  // A balance above zero goes to credit; zero or below goes to debit with its sign turned, so -250
  // prints as 250.
  const QString b12 = cardBlanks(12);
  if (balance > 0)
    out += b12 + QStringLiteral(" | ") + num12(balance);
  else
    out += num12(-balance) + QStringLiteral(" | ") + b12;
  out += QStringLiteral(" | ") + b12 + QStringLiteral(" | ") + b12;
}

// Also moves SumE and the two turnovers, so it must be called exactly once for a row, after
// actTable has reset them.
void TMoveKl::actRowCells(const TMovA& r, QString& out) {
  const QString b12 = cardBlanks(12);
  const bool debit = isDebit(r), credit = isCredit(r);
  if (debit) {
    SumE = StoreReal48(SumE - Expense(r));
    Sum02 = StoreReal48(Sum02 + Expense(r));
    out += num12(Expense(r)) + QStringLiteral(" | ") + b12;
  } else if (credit) {
    SumE = StoreReal48(SumE + Income(r));
    Sum01 = StoreReal48(Sum01 + Income(r));
    out += b12 + QStringLiteral(" | ") + num12(Income(r));
  } else {
    out += b12 + QStringLiteral(" | ") + b12;
  }
  out += QStringLiteral(" | ") + b12 + QStringLiteral(" | ") + b12;
}

// The debit column comes first, so the expense total Sum02 is printed ahead of the income total
// Sum01.
void TMoveKl::actTurnover(QString& out) const {
  // The client's two cells stay blank, as on every other row of the table.
  out += num12(Sum02) + QStringLiteral(" | ") + num12(Sum01) + QStringLiteral(" | ") + cardBlanks(12) +
         QStringLiteral(" | ") + cardBlanks(12);
}


namespace {
const QString kDebCred = QStringLiteral("|    Дебет     |    Кредит    |    Дебет     |    Кредит    |");
// The padding and the cut together give exactly 15 characters, for an empty name too, which keeps
// the signature line's slashes in place.
QString sign15(const QString& s) { return (s + QString(40, QLatin1Char(' '))).left(15); }
QString endDateText() {
  const TParamRec& p = ParamRec();
  return DMYToStr(p.de, p.me, p.ge);
}
QString beginDateText() {
  const TParamRec& p = ParamRec();
  return DMYToStr(p.db, p.mb, p.gb);
}
}  // namespace

QString TMoveKl::closingDate() const {
  if (StGRep.empty()) return endDateText();
  const TMovA& last = StGRep.back();
  return toQDate(EncodeDateSafe(last.d, last.m, last.g) + 1).toString(QStringLiteral("dd.MM.yy"));
}

// Besides the table lines it leaves SumE, Sum01 and Sum02 worked out. What depends on them, such
// as the closing line here and the debt statement in actTail2, has to come after the loop.
void TMoveKl::actTable(QStringList& out, const QString& head, const QString& openLabel, const QString& closeLabel,
                       bool numbered) {
  out << head + kDebCred << cardFrame(kActWidth);
  // A numbered line ("| 1 " and 52 characters) or a plain one (55).
  auto line = [numbered](int n, const QString& label) {
    // Both forms are equally wide: 4 characters and 52, or 1 and 55, make 56, so the amounts stand
    // under the same headings. This holds for one-digit numbers.
    return numbered ? QStringLiteral("| ") + QString::number(n) + QLatin1Char(' ') + cardPadCut(label, 52) + QStringLiteral("| ")
                    : QLatin1Char('|') + cardPadCut(label, 55) + QStringLiteral("| ");
  };
  QString l = line(1, openLabel);
  actCells(SumB, l);
  out << l + QStringLiteral(" |") << cardFrame(kActWidth);
  // Each view walks the rows from the opening balance anew.
  SumE = SumB;
  Sum01 = Sum02 = 0;
  for (const TMovA& r : StGRep) {
    QString row = QLatin1Char('|') + DMYToStr(r.d, r.m, r.g) + QLatin1Char('|') + r.GetComment(CBoxSF) + QStringLiteral("| ");
    actRowCells(r, row);
    // The numbered layout drops the row's text but still needs the call above, since that is what
    // adds up the turnovers and the closing balance.
    if (!numbered) out << row + QStringLiteral(" |");
  }
  if (!numbered) out << cardFrame(kActWidth);
  QString t = line(2, QStringLiteral("Обороты за период "));
  actTurnover(t);
  out << t + QStringLiteral(" |") << cardFrame(kActWidth);
  QString c = line(3, QStringLiteral("Сальдо на ") + closeLabel);
  actCells(SumE, c);
  out << c + QStringLiteral(" |") << cardFrame(kActWidth);
}

void TMoveKl::PrintA0() {
  PrintFN = QStringLiteral("asv-") + ComponentName + QStringLiteral(".txt");
  const QString org = actOrgName(), kl = actKlName();
  QStringList out;
  out << QStringLiteral("    Акт сверки взаиморасчетов ") + kl << QStringLiteral("    и ") + org;
  out << QStringLiteral("    за период с ") + beginDateText() + QStringLiteral(" по ") + endDateText() + QLatin1Char('.');
  out << QString() << cardFrame(kActWidth);
  out << QLatin1Char('|') + cardBlanks(55) + QLatin1Char('|') + cardPadCut(org, 29) + QLatin1Char('|') + cardPadCut(kl, 29) +
             QLatin1Char('|');
  // This layout dates its closing balance by closingDate; layouts 2 and 3 use the end of the
  // period.
  actTable(out, QStringLiteral("|  Дата  |                 Операция                     "),
           QStringLiteral("Сальдо на начало периода "), closingDate(), false);
  out << QString() << QString();
  out << cardBlanks(5) + cardPadCut(org, 40) + cardBlanks(17) + cardPadCut(kl, 40) << QString() << QString();
  out << QStringLiteral("     Директор _________________ / ") + sign15(EdDirector) +
             QStringLiteral(" /          Директор _________________ / ____________ /");
  out << QString() << QString();
  out << QStringLiteral("     Главный бухгалтер ________ / ") + sign15(EdGlavBuh) +
             QStringLiteral(" /          Главный бухгалтер ________ / ____________ /");
  out << QString() << QString();
  writeOut(out);
}

namespace {
// The heading of layouts 2 and 3 up to the table's column heading.
void actHead2(QStringList& out, const QString& org, const QString& kl, const QString& dog) {
  out << QStringLiteral("    Акт сверки взаимных расчетов по состоянию на ") + endDateText();
  out << QStringLiteral("    между ") + org << QStringLiteral("    и ") + kl << QStringLiteral("    по договору ") + dog;
  out << QString() << QStringLiteral("    Мы, нижеподписавшиеся ") + org << QStringLiteral("    и ") + kl << QString();
  out << cardFrame(kActWidth);
  out << QLatin1Char('|') + cardBlanks(55) + QStringLiteral("|          По данным          |          По данным          |");
  out << QLatin1Char('|') + cardBlanks(55) + QLatin1Char('|') + cardPadCut(org, 29) + QLatin1Char('|') + cardPadCut(kl, 29) +
             QLatin1Char('|');
}
// The sign of the balance picks the creditor: below zero the debt is in the firm's favour, above
// zero in the client's, and the words are made from the absolute value. With thresholds on, a
// balance that is not 0 but lies within 0.001 of it gets no statement.
void actTail2(QStringList& out, const QString& org, const QString& kl, const QString& glavBuh, double sumE, bool thresholds) {
  out << QString() << QStringLiteral("  По данным ") + cardPadCut(org, 40);
  const QString on = QStringLiteral("  на ") + endDateText();
  if (sumE == 0) {
    out << on + QStringLiteral(" задолженность отсутствует.");
  } else if (thresholds ? sumE < -0.001 : sumE < 0) {
    out << on + QStringLiteral(" задолженность составляет ") + SumToWords(std::fabs(sumE));
    out << QStringLiteral("  в пользу ") + org;
  } else if (thresholds ? sumE > 0.001 : sumE > 0) {
    out << on + QStringLiteral(" задолженность составляет ") + SumToWords(std::fabs(sumE));
    out << QStringLiteral("  в пользу ") + kl;
  }
  out << QString() << QString();
  out << QStringLiteral("  От ") + cardPadCut(org, 40) + QStringLiteral("               От ") + cardPadCut(kl, 40);
  out << QString() << QString();
  out << QStringLiteral("  _________________________ / ") + sign15(glavBuh) +
             QStringLiteral(" /          __________________________ / ____________ /");
  out << QString() << QString();
}
}  // namespace

void TMoveKl::PrintA1() { printAct2(false); }
void TMoveKl::PrintA2() { printAct2(true); }

// Layouts 2 and 3: layout 3 has no row lines, its three table lines are
// numbered, and its debt statement keeps a tolerance of 0.001.
void TMoveKl::printAct2(bool numbered) {
  PrintFN = QStringLiteral("asv-") + ComponentName + QStringLiteral(".txt");
  const QString org = actOrgName(), kl = actKlName();
  QStringList out;
  actHead2(out, org, kl, EdDog);
  actTable(out,
           numbered ? QStringLiteral("|  N п/п |   Наименование операции, документы           ")
                    : QStringLiteral("|  Дата  |   Наименование операции, документы           "),
           QStringLiteral("Сальдо на ") + beginDateText(), endDateText(), numbered);
  // SumE has its closing value only once actTable has walked the rows, so the tail cannot be made
  // earlier.
  actTail2(out, org, kl, EdGlavBuh, SumE, numbered);
  writeOut(out);
}

// ---- the report-generator page ----

QVariant TMoveKl::FRDataSetGetValue(int rec, const QString& name) const {
  // A row outside the list gives an empty string, while an unknown field name gives an invalid
  // QVariant.
  if (rec < 0 || rec >= int(StGRep.size())) return QString();
  const TMovA& r = StGRep[size_t(rec)];
  auto fmt = [](double v) { return FmtNumNZero(3, 2, QString(), v); };
  if (name == QLatin1String("Date")) return DMYToStr(r.d, r.m, r.g);
  if (name == QLatin1String("Info")) return CardInfoCell(r);
  if (name == QLatin1String("Sum1")) return fmt(r.GetSum1());
  if (name == QLatin1String("Sum2")) return fmt(r.GetSum2());
  if (name == QLatin1String("Sum3")) return fmt(r.SumEnd);
  if (name == QLatin1String("Sum4")) return 0;
  return QVariant();
}

// The closing balance and the turnovers come from the printing methods, not from the read, so they
// hold good only after a full Work.
QVariant TMoveKl::FRDataSetZagGetValue(const QString& name) const {
  const TParamRec& p = ParamRec();
  auto fmt = [](double v) { return FmtNumNZero(3, 2, QString(), v); };
  if (name == QLatin1String("ZagInfo")) return LogStampOperator(0);
  if (name == QLatin1String("ZagKlName")) return NameKl(Kl, false);
  if (name == QLatin1String("ZagKlCode")) return Kl;
  if (name == QLatin1String("ZagDatBegin")) return DMYToStr(p.db, p.mb, p.gb);
  if (name == QLatin1String("ZagDatEnd")) return DMYToStr(p.de, p.me, p.ge);
  if (name == QLatin1String("ZagSumBegin")) return fmt(SumB);
  if (name == QLatin1String("ZagSumEnd")) return fmt(SumE);
  // The numbering crosses here: ZagSumOb1 is the expense total from Sum02 and ZagSumOb2 the income
  // total from Sum01.
  if (name == QLatin1String("ZagSumOb1")) return fmt(Sum02);
  if (name == QLatin1String("ZagSumOb2")) return fmt(Sum01);
  return QVariant();
}

// Returns a prepared report owned by the caller, or null when the template does not load or
// prepare() fails. The reason is then stored in error, if a pointer was given.
std::unique_ptr<report::Report> PrepareFRMoveKl(const TMoveKl& card, QString* error) {
  // The template is read from a compiled-in resource path, so the resources have to be registered
  // before load.
  initSettlementTemplates();
  auto r = std::make_unique<report::Report>();
  try {
    r->load(QStringLiteral(":/reports/settlements/templates/FRMoveKl.lrx"));
  } catch (const report::TemplateError& e) {
    if (error) *error = e.text();
    return nullptr;
  }
  // The data sets keep this bare pointer, so the card must stay alive and in place as long as the
  // report may ask for values. The row count is taken once, below, so the rows should not change
  // after that.
  const TMoveKl* c = &card;
  r->addDataSet({QStringLiteral("FRDataSet"), int(card.StGRep.size()),
                 [c](int rec, const QString& f, QVariant& v) { v = c->FRDataSetGetValue(rec, f); }});
  // The heading set has a single record, so its reader ignores the record number.
  r->addDataSet({QStringLiteral("FRDataSetZag"), 1,
                 [c](int, const QString& f, QVariant& v) { v = c->FRDataSetZagGetValue(f); }});
  if (!r->prepare()) {
    if (error) *error = r->lastError();
    return nullptr;
  }
  return r;
}

}  // namespace lmw::reports
