/*
 * Works out what each client owes on the report date and puts the result into a text report and a
 * grid. Work makes one TDolg per client code, seeds it with opening balances, and lets the store
 * in use add documents and money through WorkFile or WorkSQL. Positive sums are the client's debt,
 * negative ones an advance. While records are read, an entry's index in Dolg is its client code;
 * sorting ends that, so whatever looks entries up by code has to run before it. The rows to show
 * are then picked once, as pointers into Dolg, and shared by the printing and grid methods, so
 * Dolg must not be reordered or resized afterwards.
 */
#include "reports/settlements/debts/DolgKl.h"

#include <QDate>
#include <QSaveFile>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>
#include <stdexcept>
#include <utility>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Rounding.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "clients/ClientStorage.h"
#include "clients/InitOst.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "db/QueryWalk.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientCard.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/fs/MappedFile.h"
#include "platform/sys/Clock.h"
#include "print/graphic/GrafPrint.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/settlements/debts/ExchangeOrder.h"
#include "reports/settlements/SettlementStorage.h"
#include "service/InitBaz.h"
#include "store/DocumentWalk.h"
#include "store/LinesAhead.h"
#include "store/FileTable.h"
#include "store/records/RecordsMoney.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"
#include "store/records/RecordDates.h"
#include "store/records/RecordSpan.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

QString n12(double v) { return QString::asprintf("%12.2f", v); }
// The dash keeps the full cell width, so the columns after it stay aligned: dash(12) is ten
// spaces, the dash and one space.
QString dash(int w) { return QStringLiteral("- ").rightJustified(w); }
// The empty last purchase.
TDateTime noPurchase() { return EncodeDateSafe(1, 1, 100); }

// The date test is strict: a document dated on the report date itself is left out, so the balance
// is the one at the start of that day. The number must be positive and both f1 and f2 set. The
// caller's RecordDates is passed in so that it is shared by all headers of a walk.
template <class Head>
bool debtsAccepted(const Head& z, TDateTime before, RecordDates& days) {
  return z.n() > 0 && z.f1() && z.f2() && days.of(z.d(), z.m(), z.g()) < before;
}

}  // namespace

double TDolgKl::conv(double v, double kurs) const { return conv(globals().UseRub, v, kurs); }

// RGValRub 0 asks for roubles, any other value for currency, and rub tells which of the two the
// stored price is in. With kurs 90, a currency price of 100 becomes 9000 in a rouble report, and a
// rouble price of 9000 becomes 100 in a currency report. A zero kurs would divide by zero, so the
// price then passes unchanged.
double TDolgKl::conv(bool rub, double v, double kurs) const {
  if (RGValRub == 0) return rub ? v : v * kurs;
  return rub ? (kurs != 0 ? v / kurs : v) : v;
}

// The first day whose shipments still fall within the client's credit term, lengthened by DayInt
// days. Dolg is indexed by code here, so this is valid only before the entries are sorted, and Kod
// must already be known to lie in the table.
TDateTime TDolgKl::DatR(int32_t Kod, int32_t DayInt) const {
  return date - (Dolg[size_t(Kod)].DayOnCred + DayInt);
}

namespace {

// Puts at place i the entry that stood at at[i]; {2, 0, 1} brings the third entry to the front.
// The entries are moved out rather than copied, so each old index has to occur exactly once: a
// repeated one would pick up an entry already emptied.
void takeOrder(std::vector<TDolg>& d, const std::vector<int32_t>& at) {
  std::vector<TDolg> out;
  out.reserve(at.size());
  for (int32_t x : at) out.push_back(std::move(d[size_t(x)]));
  d = std::move(out);
}

// The literal exchange, for keys that do not order strictly (NaN).
template <class Key, class After>
void exchangeSortLiteral(std::vector<TDolg>& d, std::vector<Key> keys, After after) {
  const size_t n = keys.size();
  std::vector<int32_t> at(n);
  for (size_t i = 0; i < n; ++i) at[i] = int32_t(i);
  // The order of equal keys comes from the swaps themselves and is not stable: 1, 1, 2 sorted
  // downwards swaps the first and last, so the two equal entries change places. A NaN compares
  // false both ways and so keeps its position while the others are ordered around it: 1, NaN, 3
  // becomes 3, NaN, 1.
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (after(keys[j], keys[i])) std::swap(keys[i], keys[j]), std::swap(at[i], at[j]);
  takeOrder(d, at);
}

}  // namespace

// Largest sum first, by whichever member the caller names: Work passes Sum, and later GrSum for
// the grouped report. Both branches sort indices and then move the entries once, since a TDolg
// carries texts and is dearer to swap than a key.
void TDolgKl::SortBySum(std::vector<TDolg>& d, double TDolg::*key) {
  // One NaN is enough to leave the fast way: as a bit pattern it would get a definite place among
  // the numbers, whereas in the exchange it compares false with everything.
  if (std::any_of(d.begin(), d.end(), [&](const TDolg& e) { return std::isnan(e.*key); })) {
    std::vector<double> keys;
    keys.reserve(d.size());
    for (const TDolg& e : d) keys.push_back(e.*key);
    exchangeSortLiteral(d, std::move(keys), [](double a, double b) { return a > b; });
    return;
  }
  // The sums as unsigned numbers in the exchange's order, the largest sum
  // the smallest number (-0.0 and 0.0 are one sum, as the exchange compares
  // them).
  std::vector<uint64_t> keys;
  keys.reserve(d.size());
  for (const TDolg& e : d) {
    const double v = e.*key;
    const uint64_t bits = std::bit_cast<uint64_t>(v == 0 ? 0.0 : v);
    // Raw double bits do not order as unsigned numbers: negatives have the top bit set and grow
    // with magnitude. Inverting negatives and setting the top bit of the rest makes the number
    // rise with the sum; the final inversion turns that round. So 1.0 ends as 0x400F… and -1.0 as
    // 0xBFF0…, and 1.0 comes first.
    const uint64_t up = bits >> 63 ? ~bits : bits | (uint64_t(1) << 63);
    keys.push_back(~up);
  }
  takeOrder(d, exchangeOrderOf(keys));
}

namespace {

// The first 10 bytes of a name, big-endian in one number padded with zeros:
// the byte order of the texts (a shorter name before the longer one it
// begins).
unsigned __int128 nameKey(const char* b, qsizetype len) {
  // The zero fill is what puts a shorter name first: "A" gives 0x4100 in the top two bytes and
  // "AB" gives 0x4142. The clamp keeps the copy inside the ten bytes for longer names.
  unsigned char k[10] = {};
  std::memcpy(k, b, size_t(std::clamp<qsizetype>(len, 0, 10)));
  uint64_t low = 0;
  std::memcpy(&low, k + 2, 8);
  // The first two bytes form the high half and the other eight the low half. The byte swap turns
  // the eight bytes, loaded as a little-endian number, so that the earlier character weighs more.
  return (unsigned __int128)(uint64_t(k[0]) << 8 | k[1]) << 64 | __builtin_bswap64(low);
}

// The keys must stand in the same order as the entries, one for each, because the order worked out
// on the keys is applied to the entries by index.
void sortByKeys(std::vector<TDolg>& d, const std::vector<unsigned __int128>& keys) {
  takeOrder(d, exchangeOrderOf(keys));
}

// The keys of the entries' names in the directory, as SortByName takes them
// from the first 10 characters in Windows-1251: encoded into a buffer of the
// run, not kept a text an entry.
std::vector<unsigned __int128> nameKeys(const std::vector<TDolg>& d) {
  std::vector<unsigned __int128> keys;
  keys.reserve(d.size());
  // Windows-1251 takes one byte per character, so ten characters fit exactly. The buffer is not
  // cleared between names: nameKey is given the length and reads no leftovers of the previous one.
  char b[10];
  for (const TDolg& e : d) {
    const QString name = NameKl(e.Kod, false);
    const QStringView first = QStringView(name).left(10);
    cp::toCp1251(first, b);
    keys.push_back(nameKey(b, first.size()));
  }
  return keys;
}

}  // namespace

// Takes the keys from the Name bytes the entries themselves carry. Work does not come through here
// for its own order by name: it asks the directory for the names through nameKeys.
void TDolgKl::SortByName(std::vector<TDolg>& d) {
  std::vector<unsigned __int128> keys;
  keys.reserve(d.size());
  for (const TDolg& e : d) keys.push_back(nameKey(e.Name.constData(), e.Name.size()));
  sortByKeys(d, keys);
}

int64_t TDolgKl::LastSortTests() { return exchangeOrderSteps(); }

// The number of records in the client file serves as the size of the table indexed by code. A file
// that cannot be opened gives 0, and the report then comes out with no rows instead of failing.
template <>
int32_t SettlementStorageSide<StoreSide::File>::DebtTableSize() {
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<Pk> f(fileTable().klient);
  if (!f.tryOpen()) return 0;
  const qint64 n = f.count();
  f.close();
  return int32_t(n);
}
// One more than the highest code, so that this code is itself a valid index: a maximum of 250
// gives 251 entries, 0 to 250.
template <>
int32_t SettlementStorageSide<StoreSide::Sql>::DebtTableSize() {
  return DataModClients().MaxKlientCode(2) + 1;
}
template <>
void SettlementStorageSide<StoreSide::File>::ReadDebts(TDolgKl& r) {
  r.WorkFile();
}
template <>
void SettlementStorageSide<StoreSide::Sql>::ReadDebts(TDolgKl& r) {
  r.WorkSQL();
}
// With no notes kept, Work loads none, the grid has no note column, and SetPayPrim changes just
// the list in memory.
template <>
bool SettlementStorageSide<StoreSide::File>::KeepsPayNotes() const {
  return false;
}
template <>
bool SettlementStorageSide<StoreSide::Sql>::KeepsPayNotes() const {
  return true;
}
template <>
bool SettlementStorageSide<StoreSide::File>::ReadsDocumentLines() const {
  return true;
}
template <>
bool SettlementStorageSide<StoreSide::Sql>::ReadsDocumentLines() const {
  return false;
}

// Runs the whole report; false means that one of the two day fields is not a whole number, and the
// operator has been told. The steps depend on their order: opening balances, reading, sorting,
// clearing of trifles, grouping, selection, output.
bool TDolgKl::Work() {
  Start = fromQDateTime(sys::clock().now());
  const TParamRec& p = ParamRec();
  Kl = p.k;
  KlSet = p.k_set;
  date = EncodeDateSafe(p.de, p.me, p.ge);
  Dolg.clear();
  // These rows point into Dolg, which has just been emptied. Dropping the flag as well makes
  // Selected and grRows work their rows out anew, also after a run that stops at the input check.
  shown_.clear();
  grShown_.clear();
  shownValid_ = false;
  // Sends the closing progress signal on every way out, including the early return and an
  // exception from the reading or the writing of files.
  struct Hide {
    TDolgKl* s;
    ~Hide() {
      if (s->progress) s->progress(-1, 0);
    }
  } hide{this};
  RepCopySwitch copy;
  copy.UseCopy();
  // A negative size would turn into a huge number in the size_t conversions below.
  const int32_t size = std::max<int32_t>(settlementStorage().DebtTableSize(), 0);
  bool okDay = false, okInt = false;
  // Both fields are parsed before either is judged, and when both are wrong the message names the
  // first. An empty field is refused too, since toInt reports failure on it.
  DayDef = EdDay.trimmed().toInt(&okDay);
  DefInt = EdDayInt.trimmed().toInt(&okInt);
  if (!okDay || !okInt) {
    copy.UnUseCopy();
    MesError(!okDay ? QStringLiteral("\"Кол-во дней\" должно быть целым числом: ") + EdDay
                    : QStringLiteral("\"Контрольный интервал (дней)\" должен быть целым числом: ") + EdDayInt);
    return false;
  }
  // 1000 stands for all organisations and is kept as it is; other values are shifted to the
  // organisation's code, so 101 gives 0 and 103 gives 2.
  SelOrg = OrgObj == 1000 ? 1000 : OrgObj - 101;
  const Globals& g = globals();
  // Opening balances are counted in one currency only: for the rouble report while FlagUseVal2 is
  // off, for the currency report while it is on. In the other two combinations the sums start from
  // zero.
  const bool takeOpening = (!g.FlagUseVal2 && RGValRub == 0) || (g.FlagUseVal2 && RGValRub == 1);
  {
    LoadInitOstList(true, SelOrg);
    // Frees the opening balances at the end of the block, also when something in the loop throws.
    struct FreeList {
      ~FreeList() { FreeInitOstList(); }
    } freeList;
    TKlientDir& dir = KlientDir();
    // From here until the sorting below, Dolg[code] is the entry of that code; the walks, DatR and
    // passTable_ rest on it. The vector was emptied above, so nothing is carried over from an
    // earlier run.
    Dolg.resize(size_t(size));
    // The condition and the marks as they are now, asked of every code once:
    // the walks then look each code up in a flat table.
    passes_ = KlCondOnce(Kl, KlSet, size_t(size));
    passTable_.assign(size_t(size), 0);
    const TDateTime none = noPurchase();
    for (int32_t i = 0; i < size; ++i) {
      TDolg& e = Dolg[size_t(i)];
      if (CBoxDopInfo) e.DopInfo = dir.DopInfoKS(i).left(100);
      // Either the client's own credit term or the default typed in the form. It has to be set
      // before the records are read, because DatR uses it to decide which shipments are still
      // within the term.
      e.DayOnCred = CBoxIndCred ? dir.DayOnCredKl(i) : DayDef;
      e.Kod = i;
      e.LastDat = none;
      passTable_[size_t(i)] = passes_(i) ? 1 : 0;
      if (takeOpening && passTable_[size_t(i)]) e.Sum = FindInitOst(i);
    }
  }
  if (progress) progress(1, 0);
  settlementReportStorage().ReadDebts(*this);
  copy.UnUseCopy();
  // Notes of the previous run must not survive. The pay dates come with the same call but are not
  // needed here, so they go into a local map that is dropped.
  ListPrimPay.clear();
  if (settlementStorage().KeepsPayNotes()) {
    std::map<int32_t, TRecDatPay> dates;
    clientStorage().loadPayDates(dates, ListPrimPay);
  }
  if (progress) progress(6, 85);
  // Any other sort value leaves the entries in the order of their codes. After either sort an
  // index no longer is a code, so use Kod from here on.
  if (ComBoxSort == 1) SortBySum(Dolg, &TDolg::Sum);
  if (ComBoxSort == 2) sortByKeys(Dolg, nameKeys(Dolg));
  // Differences up to 0.01 count as settled, and codes below 101 carry no debt of their own. This
  // comes before the grouping so that such sums do not reach the group totals. SumTov is left
  // alone, so an entry cleared here can still be listed for its goods.
  for (TDolg& e : Dolg)
    if (std::fabs(e.Sum) <= 0.01 || e.Kod < 101) e.Sum = 0;
  if (CBoxGrup) {
    if (progress) progress(7, 95);
    SetGrupDolg();
    // The group totals exist only now, so the entries are put in order a second time.
    if (ComBoxSort == 1) SortBySum(Dolg, &TDolg::GrSum);
  }
  if (progress) progress(-1, 0);
  // The list and the grid show the same rows: selected once, the rights'
  // cards at hand.
  settlementStorage().WithCardsAtHand([this] {
    shown_ = Selected();
    if (CBoxGrup) grShown_ = grRows();
  });
  // Set only after both lists are filled: with the flag already up, Selected and grRows would have
  // handed back the empty lists instead of computing them.
  shownValid_ = true;
  if (CBoxGrup) {
    PrintGr();
    VideoGridGr();
  } else {
    Print();
    VideoGrid();
    // Balances are saved for the plain list only, after the report and the grid are ready.
    SaveAsInitOst();
  }
  return true;
}

// The lock is held to the end of the method, because headers, lines and operations are read in
// place from the mapped files and must not change meanwhile.
void TDolgKl::WorkFile() {
  FlatStoreLocker lock(FlatLockRead);
  const Globals& g = globals();
  // Starts each supplier's goods balance from the opening stock; the receipts, invoices and
  // revaluations below then move it. The stock base is closed at the end of this block, before the
  // documents are walked.
  if (CBoxPst) {
    OpenInitBaz(0);
    struct Close {
      ~Close() { CloseInitBaz(); }
    } close;
    TInitBazCollect* baz = CurInitBaz();
    for (TDolg& e : Dolg)
      if (baz && passes(e.Kod)) e.SumTov = baz->SumZ(e.Kod, -1, -1, -1);
  }
  const FileTable& ft = fileTable();
  auto orgOk = [this](int32_t org) { return SelOrg == 1000 || org == SelOrg; };
  // Adds up a document's lines at both prices, cz and czg, converted at the rate of its header.
  // The addition runs in long double and goes through StoreReal48 once per document rather than
  // per line, so rounding does not build up over the lines.
  auto totals = [this, rub = g.UseRub](std::span<const Prihod_2> lines, double kurs, double& cz, double& czg) {
    // A document's lines lie apart by more than a kilobyte, and the walk
    // takes a document here and there: its quantities and prices are asked
    // for all at once, so that their loads wait on memory together.
    for (const Prihod_2& t : lines) prefetchFields(&t, 0, 251, 291);
    long double a = 0, b = 0;
    for (const Prihod_2& t : lines) {
      a += conv(rub, t.kol() * t.cz(), kurs);
      b += conv(rub, t.kol() * t.czg(), kurs);
    }
    cz = StoreReal48(double(a));
    czg = StoreReal48(double(b));
  };
  if (progress) progress(2, 20);
  // The headers' dates come from the few dates met.
  RecordDates heads;
  // The headers and lines are looked at where they lie (mapped under the
  // lock): a walk reads a few fields of each header and the lines of the
  // documents it takes. The line files are mapped (and the mappings kept)
  // first, so that a first run too looks at the lines rather than reading
  // them ahead.
  AheadBuffers kept;
  for (const StoreFile* f : {&ft.pt_a, &ft.nt_a, &ft.at_a}) fs::mapKept(f->path);
  // inTable has to come before passes and before any use of Dolg: a header may hold a code beyond
  // the client table.
  auto taken = [&](const Prihod_1& z) {
    return debtsAccepted(z, date, heads) && orgOk(z.org_code()) && inTable(z.k_p()) && passes(z.k_p());
  };
  // Goods received lower what the supplier owes, or raise what is owed to the supplier. With the
  // goods columns on, the same amount enters the supplier's stock.
  forEachDocumentAhead<Prihod_1>(ft.pz_a.path, ft.pt_a.path, kept, taken, [&](const Prihod_1& z, auto lines) {
    double cz = 0, czg = 0;
    totals(lines, z.kurs(), cz, czg);
    TDolg& e = Dolg[size_t(z.k_p())];
    e.Sum = StoreReal48(e.Sum - cz);
    if (CBoxPst) e.SumTov = StoreReal48(e.SumTov + cz);
  });
  if (progress) progress(3, 40);
  auto buyer = [&](const Naklad_1& z) { return orgOk(z.org_code()) && inTable(z.kod()) && passes(z.kod()); };
  // With the goods columns on, an invoice is taken even if its buyer is not in the report, since
  // its lines may hold goods of suppliers that are. The buyer is tested again inside, after the
  // lines have been charged to their suppliers.
  auto invoice = [&](const Naklad_1& z) { return debtsAccepted(z, date, heads) && (CBoxPst || buyer(z)); };
  forEachDocumentAhead<Naklad_1>(ft.nz_a.path, ft.nt_a.path, kept, invoice, [&](const Naklad_1& z, auto lines) {
    if (CBoxPst)
      for (const Prihod_2& t : lines) {
        const int32_t pst = t.pst();
        if (!inTable(pst) || !passes(pst)) continue;
        TDolg& s = Dolg[size_t(pst)];
        s.SumTov = StoreReal48(s.SumTov - t.kol() * t.cz() * (g.UseRub ? 1 : z.kurs()));
      }
    if (!buyer(z)) return;
    double cz = 0, czg = 0;
    totals(lines, z.kurs(), cz, czg);
    const TDateTime d = heads.of(z.d(), z.m(), z.g());
    TDolg& e = Dolg[size_t(z.kod())];
    e.Sum = StoreReal48(e.Sum + czg);
    // Three windows of recent shipments, later compared with the debt. With 14 days of credit,
    // DefInt 3 and a report on the 30th, they open on the 16th, the 13th and the 19th; an invoice
    // of the 15th therefore enters SumRDPlus alone.
    if (DatR(z.kod(), 0) <= d) e.SumRD = StoreReal48(e.SumRD + czg);
    if (DatR(z.kod(), DefInt) <= d) e.SumRDPlus = StoreReal48(e.SumRDPlus + czg);
    if (DatR(z.kod(), -DefInt) <= d) e.SumRDMinus = StoreReal48(e.SumRDMinus + czg);
    // A maximum is kept, so the result does not depend on the invoices lying in order of date.
    if (d > e.LastDat) e.LastDat = d;
  });
  if (progress) progress(4, 60);
  forEachDocumentAhead<Prihod_1>(ft.az_a.path, ft.at_a.path, kept, taken, [&](const Prihod_1& z, auto lines) {
    double cz = 0, czg = 0;
    totals(lines, z.kurs(), cz, czg);
    TDolg& e = Dolg[size_t(z.k_p())];
    // Only the change of value counts: a line total going from 100 at cz to 80 at czg gives -20,
    // which raises the balance by 20 and lowers the goods by 20.
    const double zv = czg - cz;
    e.Sum = StoreReal48(e.Sum - zv);
    e.SumTov = StoreReal48(e.SumTov + zv);
  });
  if (progress) progress(5, 80);
  RecordSpan<TAccountRec> money(ft.balans);
  // Fixed for the whole walk. With FlagUseVal2 alone on, Sum serves the currency report and SumB
  // the rouble one, the same pairing of currencies as for the opening balances in Work.
  const bool second = (g.FlagUseVal && RGValRub == 1) || (g.FlagUseVal2 && RGValRub == 0);
  // The fields read of an operation further on start loading from memory:
  // an operation is 739 bytes, and the processor's own prefetch does not
  // follow such strides across pages; 32 operations (some 24 KB) ahead is
  // about as far as memory takes to answer. Its day comes from the few
  // dates met.
  RecordDates days;
  const auto* mapped = reinterpret_cast<const TAccountRec*>(money.mapped());
  money.forEach([&](const TAccountRec& b, qint64 i) {
    // Without a mapping there is no address to load ahead from, and the operations are simply read
    // one by one.
    if (mapped) {
      constexpr qint64 kAhead = 32;
      prefetchFields(mapped + i, kAhead, 0, 5);
      prefetchFields(mapped + i, kAhead, 172, 196);
      prefetchFields(mapped + i, kAhead, 719, 739);
    }
    // Unlike documents, operations numbered 0 are counted; only negative numbers are skipped. The
    // date limit is the same strict one.
    if (b.n() < 0 || days.of(b.d(), b.m(), b.g()) >= date || !orgOk(b.org_code())) return;
    const double amount = second ? b.SumB() : b.Sum();
    // The two sides are tested separately, as either may be outside the report. A payment of 500
    // from a client lowers that client's balance by 500, money paid to a client raises it by 500,
    // and an operation between two clients moves both.
    if (inTable(b.KodI()) && passes(b.KodI())) {
      TDolg& e = Dolg[size_t(b.KodI())];
      e.Sum = StoreReal48(e.Sum - amount);
    }
    if (inTable(b.KodP()) && passes(b.KodP())) {
      TDolg& e = Dolg[size_t(b.KodP())];
      e.Sum = StoreReal48(e.Sum + amount);
    }
  });
}

// Does the work of WorkFile from queries. The date limit and the organisation go into the queries,
// and document totals arrive with the header, so the rows need just the test of the client code.
// The signs must stay equal to those in WorkFile, or the two stores would give different debts.
void TDolgKl::WorkSQL() {
  auto& dm = DataModReports();
  if (progress) progress(2, 5);
  forEachRow(dm.SelectRepPrhSum(0, date, -1, SelOrg, -1, -1), nullptr, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    if (!inTable(z.k_p()) || !passes(z.k_p())) return;
    TDolg& e = Dolg[size_t(z.k_p())];
    e.Sum = StoreReal48(e.Sum - TDmDocs::FieldsToCz(q));
  });
  if (progress) progress(3, 20);
  forEachRow(dm.SelectRepNklSumNoBuf(0, date, -1, SelOrg, -1, -1), nullptr, [&](const fb::Query& q) {
    const Naklad_1 z = TDmDocs::FieldsToZagNkl(q);
    if (!inTable(z.kod()) || !passes(z.kod())) return;
    const double t = TDmDocs::FieldsToCzg(q);
    const TDateTime d = EncodeDateSafe(z.d(), z.m(), z.g());
    TDolg& e = Dolg[size_t(z.kod())];
    e.Sum = StoreReal48(e.Sum + t);
    // The same three windows as in WorkFile; DatR reads the credit term by code, which holds
    // because the entries are still unsorted.
    if (DatR(z.kod(), 0) <= d) e.SumRD = StoreReal48(e.SumRD + t);
    if (DatR(z.kod(), DefInt) <= d) e.SumRDPlus = StoreReal48(e.SumRDPlus + t);
    if (DatR(z.kod(), -DefInt) <= d) e.SumRDMinus = StoreReal48(e.SumRDMinus + t);
    if (d > e.LastDat) e.LastDat = d;
  });
  if (progress) progress(4, 30);
  forEachRow(dm.SelectRepRePrSum(0, date, -1, SelOrg, -1, -1), nullptr, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    if (!inTable(z.k_p()) || !passes(z.k_p())) return;
    const double zv = TDmDocs::FieldsToCzg(q) - TDmDocs::FieldsToCz(q);
    TDolg& e = Dolg[size_t(z.k_p())];
    e.Sum = StoreReal48(e.Sum - zv);
    e.SumTov = StoreReal48(e.SumTov + zv);
  });
  if (progress) progress(5, 41);
  forEachRow(dm.SelectRepBalansNoBuf(0, date, SelOrg, -1, -1), nullptr, [&](const fb::Query& q) {
    TAccountRec b;
    TDmMoney::FieldsToBalans(q, b);
    if (inTable(b.KodI()) && passes(b.KodI())) {
      TDolg& e = Dolg[size_t(b.KodI())];
      e.Sum = StoreReal48(e.Sum - b.Sum());
    }
    if (inTable(b.KodP()) && passes(b.KodP())) {
      TDolg& e = Dolg[size_t(b.KodP())];
      e.Sum = StoreReal48(e.Sum + b.Sum());
    }
  });
}

// Gives each entry that belongs to the chosen group the sum of the entries under it. The entry
// itself is left out, because grRows adds its own Sum to GrSum later. Every such entry scans the
// whole list, so the cheap test of the amount stands before the membership test.
void TDolgKl::SetGrupDolg() {
  for (TDolg& r : Dolg) {
    if (TestInGrupKl(r.Kod, Kl) != 1) continue;
    long double s = 0;
    for (const TDolg& i : Dolg)
      if (&i != &r && std::fabs(i.Sum) > 0.0001 && TestInGrupBKl(i.Kod, r.Kod)) s += i.Sum;
    r.GrSum = StoreReal48(double(s));
  }
}

// Writes the balances as opening-balance records, in initost.dat for all organisations or, say,
// initost2.dat for organisation 2. Entries cleared to zero in Work fall under the 0.005 limit and
// are not written.
void TDolgKl::SaveAsInitOst() {
  const QString name = SelOrg == 1000 ? QStringLiteral("initost.dat")
                                      : QStringLiteral("initost") + QString::number(SelOrg) + QStringLiteral(".dat");
  QByteArray out;
  for (const TDolg& e : Dolg) {
    if (std::fabs(e.Sum) <= 0.005) continue;
    TInitOst r;
    r.setKod(e.Kod);
    r.setSumOstR(e.Sum);
    r.setSumOstV(0);
    out.append(reinterpret_cast<const char*>(r.data()), TInitOst::kSize);
  }
  // QSaveFile replaces the target only on commit, so a failed write leaves the previous file
  // whole; the failure leaves Work as an exception.
  QSaveFile f(globals().DirTemp + QLatin1Char('/') + name);
  if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
    throw std::runtime_error(("Не записан файл " + f.fileName() + ": " + f.errorString()).toStdString());
}

// The tests of the amounts come first: the operator's access reads the
// client's card.
bool TDolgKl::selected(const TDolg& e) const {
  // An entry with no debt still gets a row if it has a goods balance.
  if (std::fabs(e.Sum) <= 0.005 && std::fabs(e.SumTov) <= 0.005) return false;
  // A debtor is one whose debt exceeds the shipments still within the credit term by more than
  // 0.1: 500 against 499.95 is not enough. A term of 1000 days or more keeps a client off this
  // list whatever the debt.
  if (CBoxDolgOnly && !(e.Sum - e.SumRD > 0.1 && e.DayOnCred < 1000)) return false;
  if (MgObj != 1000 && !TestMCodeKl(e.Kod, MgObj)) return false;
  return operList().IsAccessKl(e.Kod, false);
}

std::vector<const TDolg*> TDolgKl::Selected() const {
  // During output this hands back the rows picked by Work, so the report and the grid agree
  // without asking for the rights again. The pointers are good until Dolg is next changed.
  if (shownValid_) return shown_;
  std::vector<const TDolg*> out;
  for (const TDolg& e : Dolg)
    if (selected(e)) out.push_back(&e);
  return out;
}

QString TDolgKl::rowStart(int32_t kod, int W) const {
  // Comes to W + 10 characters (3 + 6 + 2 + W - 1), the width the headings and totals are padded
  // to; a change here has to be made there too. DolgCount is printed as it stands, so the caller
  // raises it first.
  return QString::number(DolgCount).rightJustified(3) + QString::number(kod).rightJustified(6) + QLatin1Char(' ') +
         QLatin1Char(' ') + nameCell(kod, W - 1);
}

// A positive balance under the debt, any other negated under the advance.
void TDolgKl::debtCells(double v, QString& line, double& debt, double& adv) {
  if (v > 0) {
    line += n12(v) + dash(12);
    debt += v;
  } else {
    line += dash(12) + n12(-v);
    adv += -v;
  }
}

// A width of 0 gives the whole text, for the grid; a positive one cuts or pads to fit a printed
// column. The telephone is added before the cut, so a long name can push it out.
QString TDolgKl::nameCell(int32_t kod, int w) const {
  QString s = NameKl(kod, false);
  if (CBoxTel) s += QStringLiteral(" / ") + KlientDir().TelKS(kod);
  return w > 0 ? s.left(w).leftJustified(w) : s;
}

void TDolgKl::Print() {
  PrintFN = QStringLiteral("dolgkl-") + ComponentName + QStringLiteral(".txt");
  const TParamRec& p = ParamRec();
  const Globals& g = globals();
  const int W = CBoxTel ? 46 : 36;
  const QString day = DMYToStr(p.de, p.me, p.ge);
  QStringList out;
  out << LogStampOperator(Start) << QString();
  // Holds the debtors-only remark back so that the currency remark can join it on one line. If no
  // currency remark follows, it is written alone at the end of the heading; otherwise a blank line
  // takes that place.
  QString pending;
  bool open = false;
  if (CBoxPrintDopForm) {
    out << QStringLiteral(" Акт сверки задолжности по торговым точкам между ") + g.FirmName;
    out << QStringLiteral(" и торговым агентом _____________________________________");
    out << QStringLiteral(" на ") + day + QLatin1Char('.');
  } else {
    out << QStringLiteral(" Долги клиентов на ") + day + QLatin1Char('.');
    KlSelToMemo(Kl, KlSet, out);
    out << QStringLiteral(" менеджер ") + MgText;
    if (OrgIndex >= 1) out << QStringLiteral(" организация ") + OrgText;
    if (CBoxDolgOnly) {
      pending = QStringLiteral(" только должники");
      open = true;
    }
    if (g.FlagUseVal) {
      out << pending + (RGValRub == 0 ? QStringLiteral(" суммы в рублях") : QStringLiteral(" суммы в валюте"));
      pending.clear();
      open = false;
    }
  }
  out << (open ? pending : QString());
  QString h1 = QStringLiteral("Наименование клиента       ").rightJustified(W + 10) + QStringLiteral("Сумма").rightJustified(12) +
               QStringLiteral("Сумма").rightJustified(12);
  if (CBoxReal) h1 += QStringLiteral("Сумма").rightJustified(12) + QStringLiteral("Сумма").rightJustified(12);
  if (CBoxIndCred) h1 += QStringLiteral("Кол-во").rightJustified(8);
  if (CBoxPst) h1 += QStringLiteral("Сумма").rightJustified(12).repeated(3);
  QString h2 = QString(W + 10, QLatin1Char(' ')) + QStringLiteral("долга").rightJustified(12) +
               QStringLiteral("аванса").rightJustified(12);
  if (CBoxReal) h2 += QStringLiteral("отгрузки").rightJustified(12) + QStringLiteral("ст.долга").rightJustified(12);
  if (CBoxIndCred) h2 += QStringLiteral("дней").rightJustified(8);
  if (CBoxPst)
    h2 += QStringLiteral("тов.ост.").rightJustified(12) + QStringLiteral("к выплате").rightJustified(12) +
          QStringLiteral("предоплаты").rightJustified(12);
  if (CBoxDat) h2 += QStringLiteral("Дата посл.пок.").rightJustified(15);
  if (CBoxMg) h2 += QStringLiteral("Менеджер").rightJustified(15);
  if (CBoxDopInfo) h2 += QStringLiteral("Доп.информ.").rightJustified(25);
  out << h1 << h2 << QString();
  // rowStart prints this counter, so it starts afresh for each report.
  DolgCount = 0;
  double debt = 0, adv = 0, ship = 0, old = 0, stock = 0, pay = 0, pre = 0;
  for (const TDolg* e : Selected()) {
    ++DolgCount;
    QString l = rowStart(e->Kod, W);
    debtCells(e->Sum, l, debt, adv);
    if (CBoxReal) {
      l += n12(e->SumRD);
      ship += e->SumRD;
      // Old debt is the part not covered by shipments within the credit term. If those shipments
      // exceed the debt there is none, and the client adds nothing to that total.
      if (e->Sum - e->SumRD > 0) {
        l += n12(e->Sum - e->SumRD);
        old += e->Sum - e->SumRD;
      } else {
        l += dash(12);
      }
    }
    if (CBoxIndCred) l += QString::number(e->DayOnCred).rightJustified(8);
    if (CBoxPst) {
      l += n12(e->SumTov);
      stock += e->SumTov;
      // What is owed to the supplier less the goods still in stock. A balance of -1000 with 300 of
      // stock leaves 700 to pay; a balance of -200 with the same stock gives -100, shown as a
      // prepayment of 100.
      const double P = -e->Sum - e->SumTov;
      if (P > 0) {
        l += n12(P) + dash(12);
        pay += P;
      } else {
        l += dash(12) + n12(-P);
        pre += -P;
      }
    }
    if (CBoxDat) {
      // An entry without a purchase still holds the date set in Work as a marker, which would
      // otherwise print as a purchase many centuries ago.
      const double days = std::floor(date - e->LastDat);
      if (e->LastDat != noPurchase() && days >= 1)
        l += toQDate(e->LastDat).toString(QStringLiteral("dd.MM.yy")).rightJustified(9) +
             QString::number(int(days)).rightJustified(5);
      else
        l += dash(15);
    }
    if (CBoxMg) l += QLatin1Char(' ') + MNameKl(e->Kod, QString()).left(14).leftJustified(14);
    if (CBoxDopInfo) l += QLatin1Char(' ') + e->DopInfo.left(24).leftJustified(24);
    out << l;
  }
  out << QString();
  QString t = QStringLiteral(" Итого : ").rightJustified(W + 10) + n12(debt) + n12(adv);
  if (CBoxReal) t += n12(ship) + n12(old);
  if (CBoxIndCred) t += QString(8, QLatin1Char(' '));
  if (CBoxPst) t += n12(stock) + n12(pay) + n12(pre);
  out << t;
  // The net balance lands under the column it belongs to: 12 wide for debt, 24 wide for an
  // advance. Debts of 500 and advances of 800 print 300.00 under the advances.
  out << QString(W + 10, QLatin1Char(' ')) +
             (debt > adv ? n12(debt - adv) : QString::asprintf("%.2f", adv - debt).rightJustified(24));
  if (CBoxPrintDopForm) {
    out << QString() << QString() << QStringLiteral("     ") + g.FirmName + QStringLiteral("            МП");
    out << QString() << QString() << QStringLiteral("     Подпись торгового агента ____________ /________________________/");
  }
  out << QString() << QString();
  WriteTextLines(g.DirTemp + QLatin1Char('/') + PrintFN, out);
  MemoPrint = out;
}

std::vector<std::pair<const TDolg*, double>> TDolgKl::grRows() const {
  if (shownValid_) return grShown_;
  std::vector<std::pair<const TDolg*, double>> out;
  for (const TDolg& e : Dolg) {
    // A group stays if either its own balance or that of its members matters, even when the two
    // cancel out in the shown sum.
    if (std::fabs(e.GrSum) <= 0.005 && std::fabs(e.Sum) <= 0.005) continue;
    // The same membership test as in SetGrupDolg, so the rows are exactly those for which a group
    // total was worked out, less the ones the operator may not see.
    if (TestInGrupKl(e.Kod, Kl) != 1 || !operList().IsAccessKl(e.Kod, false)) continue;
    out.emplace_back(&e, e.Sum + e.GrSum);
  }
  return out;
}

void TDolgKl::PrintGr() {
  PrintFN = QStringLiteral("dolgkl-") + ComponentName + QStringLiteral(".txt");
  const TParamRec& p = ParamRec();
  const Globals& g = globals();
  const int W = CBoxTel ? 46 : 36;
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << QStringLiteral(" Долги клиентов на ") + DMYToStr(p.de, p.me, p.ge) + QLatin1Char('.');
  KlSelToMemo(Kl, KlSet, out);
  out << QStringLiteral(" только итоги по подгруппам ");
  if (g.FlagUseVal) out << (RGValRub == 0 ? QStringLiteral(" суммы в рублях") : QStringLiteral(" суммы в валюте"));
  out << QString();
  out << QStringLiteral("Наименование клиента       ").rightJustified(W + 10) + QStringLiteral("Сумма").rightJustified(12) +
             QStringLiteral("Сумма").rightJustified(12);
  out << QString(W + 10, QLatin1Char(' ')) + QStringLiteral("долга").rightJustified(12) +
             QStringLiteral("аванса").rightJustified(12);
  out << QString();
  DolgCount = 0;
  double debt = 0, adv = 0;
  // The amount shown is the group's own balance together with its members', and the totals below
  // are built from these printed rows.
  for (const auto& [e, v] : grRows()) {
    ++DolgCount;
    QString l = rowStart(e->Kod, W);
    debtCells(v, l, debt, adv);
    out << l;
  }
  out << QString() << QStringLiteral(" Итого : ").rightJustified(W + 10) + n12(debt) + n12(adv);
  out << QString(W + 10, QLatin1Char(' ')) +
             (debt > adv ? n12(debt - adv) : QString::asprintf("%.2f", adv - debt).rightJustified(24));
  out << QString() << QString() << QString();
  WriteTextLines(g.DirTemp + QLatin1Char('/') + PrintFN, out);
  MemoPrint = out;
}

void TDolgKl::VideoGrid() {
  // The headings are listed in the order in which the row loop fills its cells with c++. A new
  // optional column has to go into the same place in both, under the same condition, or the cells
  // after it shift under wrong headings.
  std::vector<std::pair<QString, int>> cols = {{QStringLiteral("Номер"), 40}, {QStringLiteral("Код"), 40},
                                              {QStringLiteral("Наименование"), 200}, {QStringLiteral("Долг"), 60},
                                              {QStringLiteral("Аванс"), 60}};
  if (CBoxReal) cols.insert(cols.end(), {{QStringLiteral("Отгрузка"), 60}, {QStringLiteral("Старый долг"), 60}});
  if (CBoxIndCred) cols.push_back({QStringLiteral("Кол-во дней"), 60});
  if (CBoxPst)
    cols.insert(cols.end(), {{QStringLiteral("Тов.остаток"), 60}, {QStringLiteral("К выплате"), 60},
                             {QStringLiteral("Предоплата"), 60}});
  if (CBoxDat) cols.push_back({QStringLiteral("Последняя покупка"), 100});
  if (CBoxMg) cols.push_back({QStringLiteral("Менеджер"), 100});
  if (CBoxDopInfo) cols.push_back({QStringLiteral("Дополнительная информация"), 100});
  // Remembers where the notes are; -1 tells that the grid has no such column.
  PrimCol = -1;
  if (settlementStorage().KeepsPayNotes()) {
    PrimCol = int(cols.size());
    cols.push_back({QStringLiteral("Примечание"), 150});
  }
  const std::vector<const TDolg*> rows = Selected();
  StGrid.clear();
  StGrid.resize(int(rows.size()) + 1, int(cols.size()));
  // With no rows the grid consists of the heading alone, which is then not fixed.
  StGrid.fixedRows = rows.empty() ? 0 : 1;
  StGrid.fixedCols = 2;
  for (size_t c = 0; c < cols.size(); ++c) {
    StGrid.cell(int(c), 0) = cols[c].first;
    StGrid.widthsPx.push_back(cols[c].second);
  }
  const QString none = QStringLiteral(" -");
  for (size_t i = 0; i < rows.size(); ++i) {
    const TDolg& e = *rows[i];
    const int r = int(i) + 1;
    int c = 0;
    StGrid.cell(c++, r) = QString::asprintf("%5d", r);
    StGrid.cell(c++, r) = QString::asprintf("%5d", e.Kod);
    StGrid.cell(c++, r) = nameCell(e.Kod, 0);
    StGrid.cell(c++, r) = e.Sum > 0 ? FmtNumDash(12, 2, e.Sum) : none;
    StGrid.cell(c++, r) = e.Sum > 0 ? none : FmtNumDash(12, 2, -e.Sum);
    if (CBoxReal) {
      StGrid.cell(c++, r) = FmtNumDash(12, 2, e.SumRD);
      StGrid.cell(c++, r) = e.Sum - e.SumRD > 0 ? FmtNumDash(12, 2, e.Sum - e.SumRD) : none;
    }
    if (CBoxIndCred) StGrid.cell(c++, r) = FmtNumDash(7, 0, e.DayOnCred);
    if (CBoxPst) {
      const double P = -e.Sum - e.SumTov;
      StGrid.cell(c++, r) = FmtNumDash(12, 2, e.SumTov);
      StGrid.cell(c++, r) = P > 0 ? FmtNumDash(12, 2, P) : none;
      StGrid.cell(c++, r) = P > 0 ? none : FmtNumDash(12, 2, -P);
    }
    if (CBoxDat) {
      const double days = std::floor(date - e.LastDat);
      StGrid.cell(c++, r) = e.LastDat != noPurchase() && days >= 1
                                ? toQDate(e.LastDat).toString(QStringLiteral("dd.MM.yy")) + QStringLiteral(" (") +
                                      QString::number(int(days)) + QLatin1Char(')')
                                : none;
    }
    if (CBoxMg) StGrid.cell(c++, r) = MNameKl(e.Kod, QString());
    if (CBoxDopInfo) StGrid.cell(c++, r) = e.DopInfo;
    if (PrimCol >= 0) StGrid.cell(c++, r) = GetPayPrim(e.Kod);
    if (CBoxReal) {
      // The strongest mark wins: each test overrides the one before.
      const char* mark = nullptr;
      // Each mark compares the debt with a different window: G is debt beyond the term shortened
      // by DefInt, Y beyond the term, R beyond the term lengthened by it. A debt of 100 with
      // SumRDMinus 40, SumRD 70 and SumRDPlus 100 passes the first two tests and ends as Y.
      if (e.Sum - e.SumRDMinus > 0.01) mark = "G";
      if (e.Sum - e.SumRD > 0.01) mark = "Y";
      if (e.Sum - e.SumRDPlus > 0.01) mark = "R";
      // The mark goes into the row number's cell; the code in column 1 must stay a bare number,
      // since CodeOfRow parses it.
      if (mark) StGrid.cell(0, r) = QString::asprintf("%5d [%s] ", r, mark);
    }
  }
}

void TDolgKl::VideoGridGr() {
  const auto rows = grRows();
  StGrid.clear();
  StGrid.resize(int(rows.size()) + 1, 5);
  StGrid.fixedRows = rows.empty() ? 0 : 1;
  StGrid.fixedCols = 2;
  const char* heads[] = {"Номер", "Код", "Наименование", "Долг", "Аванс"};
  const int widths[] = {40, 40, 200, 60, 60};
  for (int c = 0; c < 5; ++c) {
    StGrid.cell(c, 0) = QString::fromUtf8(heads[c]);
    StGrid.widthsPx.push_back(widths[c]);
  }
  // The grouped grid has no note column, so an index left from an earlier plain run is cleared.
  PrimCol = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& [e, v] = rows[i];
    const int r = int(i) + 1;
    StGrid.cell(0, r) = QString::asprintf("%5d", r);
    StGrid.cell(1, r) = QString::asprintf("%5d", e->Kod);
    StGrid.cell(2, r) = nameCell(e->Kod, 0);
    StGrid.cell(3, r) = v > 0 ? FmtNumDash(12, 2, v) : QStringLiteral(" -");
    StGrid.cell(4, r) = v > 0 ? QStringLiteral(" -") : FmtNumDash(12, 2, -v);
  }
}

int32_t TDolgKl::CodeOfRow(int row) const {
  // Row 0 is the heading. Rows outside the grid, a grid not yet filled and text that is not a
  // number all give -1.
  if (row < 1 || row >= StGrid.rows || StGrid.cols < 2) return -1;
  bool ok = false;
  const int32_t k = StGrid.cell(1, row).trimmed().toInt(&ok);
  return ok ? k : -1;
}

QString TDolgKl::GetPayPrim(int32_t kod) const {
  // Looks up with find, as operator[] would add an empty note for each client merely shown.
  auto it = ListPrimPay.find(kod);
  return it == ListPrimPay.end() ? QString() : it->second.PrimPay;
}

// The list in memory is changed first, cut to 100 characters as in the store. False means that the
// store refused the note, with the reason in error if the caller gave a place for it; the list
// keeps the new text all the same.
bool TDolgKl::SetPayPrim(int32_t kod, const QString& text, QString* error) {
  ListPrimPay[kod] = TRecPrimPay::Create01(text.left(100));
  if (!settlementStorage().KeepsPayNotes()) return true;
  const QString err = clientStorage().savePayNote(kod, text.left(100));
  if (err.isEmpty()) return true;
  if (error) *error = err;
  return false;
}

bool TDolgKl::PrintAkt(const QString& client, const QString& debt, const QString& advance) const {
  const TParamRec& p = ParamRec();
  const QString org = NameOrg(1);
  print::TGrafPrint g;
  // Nothing has been drawn at this point, so a refused start needs no EndPrint.
  if (!g.BeginPrint()) return false;
  g.OnBold();
  g.PrintText(80, 40, QStringLiteral("Акт сверки"), 16);
  g.PrintText(40, 47, QStringLiteral("взаимных расчетов по состоянию на ") + DMYToStr(p.de, p.me, p.ge), 16);
  g.PrintText(40, 54, QStringLiteral("между ") + client + QStringLiteral(" и ") + org, 16);
  g.NewGrid(20, 80);
  g.GridAddX(80);
  g.GridAddX(80);
  g.GridAddY(15);
  g.PrintGrid();
  g.PrintTextGrid(0, 0, QStringLiteral("Сальдо по учетным данным ") + client, 12, 4);
  g.PrintTextGrid(1, 0, QStringLiteral("Сальдо по учетным данным ") + org, 12, 4);
  // The second grid starts where the first ends, 80 + 15 = 95, and its four columns of 40 span the
  // two of 80 above, so each party's heading covers its own debit and credit. Changing one size
  // means changing the others.
  g.NewGrid(20, 95);
  for (int i = 0; i < 4; ++i) g.GridAddX(40);
  g.GridAddY(10);
  g.GridAddY(12);
  g.PrintGrid();
  const QString heads[4] = {QStringLiteral("Дебетовое"), QStringLiteral("Кредитовое"), QStringLiteral("Дебетовое"),
                            QStringLiteral("Кредитовое")};
  for (int i = 0; i < 4; ++i) g.PrintTextGrid(i, 0, heads[i], 10, 1);
  // The two halves mirror each other: the client's debt is a credit in the client's own books and
  // a debit in the organisation's, and an advance the reverse.
  const QString cells[4] = {advance, debt, debt, advance};
  for (int i = 0; i < 4; ++i) g.PrintTextGrid(i, 1, cells[i], 12, 1);
  g.DelGrid();
  g.PrintText(20, 150, client, 12);
  g.PrintText(20, 165, QStringLiteral("Директор"), 10);
  g.PrintText(20, 180, QStringLiteral("Главный бухгалтер"), 10);
  g.PrintText(120, 150, org, 12);
  g.PrintText(120, 165, QStringLiteral("Директор"), 10);
  g.PrintText(120, 180, QStringLiteral("Главный бухгалтер"), 10);
  g.EndPrint();
  return true;
}

}  // namespace lmw::reports
