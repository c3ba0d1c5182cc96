/*
 * Holds the sales invoice journal in memory: loads its rows, takes edits, marks invoices and gives
 * the grid its texts and colours. SetData clears the rows, has the configured storage call back
 * loadFile or loadSql, and then counts the totals. Each row keeps the stored header in Rec beside
 * the New fields being edited; edits raise FlagEdit and reach the store through SaveData, whereas
 * flag5 marks and invoice-factura numbers are written at once. Row positions change with each
 * reload, so an index is good only until then. Rows stay ordered by date and number, which the day
 * and month steps rely on.
 */
#include "docs/cash/journal/MagNkl.h"
#include "docs/cash/journal/InvoiceJournalStorage.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <span>

#include "base/ByteOrder.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/money/MoneyWords.h"
#include "base/money/Vat.h"
#include "base/NumberText.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "docs/cash/NomSF.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"
#include "store/DocumentWalk.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/index/CodeLists.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/records/RecordSpan.h"

namespace lmw {

namespace {

// The three top bits of flag5 hold the colour chosen in SetColor; the lower bits hold other marks
// and must survive a change of colour.
constexpr uint8_t kColorBits = 0xE0;

// Turns the date into a number that sorts by date: 5 March of year 24 gives 240305.
int32_t packed(const Naklad_1& z) { return z.g() * 10000 + z.m() * 100 + z.d(); }

bool magNklRowBefore(const TZagNkl& a, const TZagNkl& b) {
  const int32_t pa = packed(a.Rec), pb = packed(b.Rec);
  if (pa != pb) return pa < pb;
  return a.Rec.n() < b.Rec.n();
}

TDateTime magNklDocDate(const Naklad_1& z) { return EncodeDateSafe(z.d(), z.m(), 2000 + z.g()); }

// A typed date ("dd/mm/yy", "dd.mm.yyyy" ...); false when it is no date.
bool magNklParseDate(const QString& text, TDateTime& out) {
  // Any run of characters that are not digits separates the parts, so "5/3/24" and "05.03.2024"
  // both give 5 March 2024.
  const QStringList p = text.split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
  if (p.size() != 3) return false;
  bool o1 = false, o2 = false, o3 = false;
  const int d = p[0].toInt(&o1), m = p[1].toInt(&o2);
  int y = p[2].toInt(&o3);
  if (!o1 || !o2 || !o3) return false;
  // Years below 100 are taken as 20xx; QDate then refuses days that do not exist, such as 31
  // February.
  if (y < 100) y += 2000;
  const QDate q(y, m, d);
  if (!q.isValid()) return false;
  out = fromQDate(q);
  return true;
}

QString magNklDateText(TDateTime t) {
  const QDate d = toQDate(t);
  // Zero stands for no date and shows as an empty cell.
  if (t <= 0 || !d.isValid()) return {};
  return DMYToStr(static_cast<uint8_t>(d.day()), static_cast<uint8_t>(d.month()), static_cast<uint8_t>(d.year() % 100));
}

int32_t clientFlags(int32_t kod) {
  Pk card;
  AttrKS(kod, card);
  return card.FlagDoc();
}

// The lines of the invoices, the line file's size taken once: the store's
// read lock keeps it, and asking it per invoice is most of a long load.
class MagNklDocLines {
 public:
  explicit MagNklDocLines(TypedFile<Prihod_2>& f) : f_(f), lines_(fileTable().nt_a), count_(lines_.count()) {}
  // The invoice's lines seen where the file's kept mapping shows them (its
  // read-ahead window where it cannot be mapped), not copied out: the load
  // reads a few fields of each 1218-byte line, and a copy of the line file
  // cost more than the rest of the load. Valid until the next call.
  std::span<const Prihod_2> of(const Naklad_1& z) {
    const int32_t bp = z.bp(), ep = z.ep();
    // bp is the record before the first line, so equal values mean an invoice without lines; bp 10
    // and ep 13 give the three records from 11.
    if (ep <= bp) return {};
    // ep is itself a record index, so it must be below the count; this check keeps the span below
    // inside the file.
    if (bp < 0 || ep >= count_) checkLineBlock(f_, z.n(), bp, ep);  // raises
    const qint64 n = qint64(ep) - bp;
    return {reinterpret_cast<const Prihod_2*>(lines_.view(qint64(bp) + 1, n)), size_t(n)};
  }

 private:
  TypedFile<Prihod_2>& f_;
  RecordSpan<Prihod_2> lines_;
  qint64 count_;
};

// Empties the journal's rows unless the load finished: a failed load shows
// no half-built list.
struct MagNklRowsGuard {
  std::vector<TZagNkl>& rows;
  bool done = false;
  ~MagNklRowsGuard() {
    if (!done) rows.clear();
  }
};

bool accessAccount(int32_t h) {
  // With UserRep off each account is open; otherwise the user's right to the account decides
  // whether its invoices are listed.
  return !globals().UserRep || operList().IsAccessR(KlientDir().RightKl(h), h, false);
}

}  // namespace

// During the first nine days the previous month is shown too: 5 March gives 1 February up to 1
// April, 10 March gives 1 March up to 1 April.
void TMagNkl::SetDefaultRange(TDateTime today) {
  const QDate d = toQDate(today);
  const QDate first(d.year(), d.month(), 1);
  datb = fromQDate(d.day() < 10 ? first.addMonths(-1) : first);
  date = fromQDate(first.addMonths(1));
}

void TMagNkl::insertSorted(TZagNkl z) {
  // Two header records of one number are one invoice: the first stays.
  for (const TZagNkl& r : Rows)
    if (r.Rec.n() == z.Rec.n()) return;
  // The row goes straight to its place by date and number, so Rows is in order after each
  // insertion and needs no sort at the end.
  Rows.insert(std::upper_bound(Rows.begin(), Rows.end(), z, magNklRowBefore), std::move(z));
}

// The totals are taken from the finished rows, so they must come after the load.
void TMagNkl::SetData() {
  Rows.clear();
  invoiceJournalStorage().Load(*this);
  totals();
}

// Loads from the record files in three passes: filter the headers and sum their lines, build the
// rows in date order, then add up the payments. A missing header or line file leaves the list
// empty.
void TMagNkl::loadFile() {
  const Globals& g = globals();
  const TDateTime b = std::trunc(datb), e = std::trunc(date);
  // Without right 31 the cost sums stay zero, and the markup column is then blank.
  const bool right31 = operList().IsDopRight(31, false);
  // The files are looked at where the store's kept mappings show them,
  // under the store's lock (see MagPrh); where one cannot be mapped it is
  // read through its read window.
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Prihod_2> tl(fileTable().nt_a);
  {
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    // Opening here only tests that the file can be had; the headers are read through the span made
    // below.
    if (!hz.tryOpen()) return;
    hz.close();
  }
  if (!tl.tryOpen()) return;
  RecordSpan<Naklad_1> hz(fileTable().nz_a);
  const qint64 headCount = hz.count();
  std::vector<TZagNkl>& rows = Rows;
  rows.clear();
  MagNklRowsGuard guard{rows};
  MagNklDocLines lineWindow(tl);
  numbers_.clear();
  // Names and attribute bits asked once per code.
  std::map<int32_t, std::pair<QString, int32_t>> clients;
  std::map<int32_t, QString> accounts;
  // Gives a reference into the map, which later insertions do not move; Taken keeps its address
  // until the rows are built.
  const auto client = [&](int32_t kod) -> const std::pair<QString, int32_t>& {
    auto it = clients.find(kod);
    if (it == clients.end()) it = clients.emplace(kod, std::make_pair(NameKl(kod, false), clientFlags(kod))).first;
    return it->second;
  };
  const auto account = [&](int32_t h) -> const QString& {
    auto it = accounts.find(h);
    if (it == accounts.end()) it = accounts.emplace(h, NameKl(h, false)).first;
    return it->second;
  };
  // What a row is made of, gathered first and put in order by its key, so
  // that each row is made once in its place: the rows are large, and moving
  // them into order afterwards cost a tenth of the load.
  struct Taken {
    // Points into the file's mapping or into copies, so both must outlive the loop that builds the
    // rows.
    const Naklad_1* z;
    const std::pair<QString, int32_t>* kl;
    double sum, sumZ;
    int32_t pos;
    bool m1, m2, m3;
  };
  std::vector<Taken> taken;
  taken.reserve(static_cast<size_t>(headCount));
  std::vector<std::pair<int64_t, size_t>> order;  // date, then number; the row's index in taken
  order.reserve(static_cast<size_t>(headCount));
  // The headers taken, where the file is read rather than mapped: its read
  // window holds a chunk at a time.
  std::vector<Naklad_1> copies;
  // The full reserve is needed for more than speed: Taken holds addresses inside copies, and a
  // reallocation would leave them dangling.
  if (!hz.mapped()) copies.reserve(static_cast<size_t>(headCount));
  const KlCondOnce klPasses(SelKl, SelList);
  const Naklad_1* heads = nullptr;
  for (qint64 i = 0; i < headCount; ++i) {
    // The view is renewed at each chunk's first header and indexed by the remainder within the
    // chunk.
    if (i % kWalkChunk == 0)
      heads = reinterpret_cast<const Naklad_1*>(hz.view(i, std::min(kWalkChunk, headCount - i)));
    const Naklad_1& z = heads[i % kWalkChunk];
    // Numbers of zero or below are skipped; SaveRows negates the number of a deleted invoice.
    if (z.n() <= 0 || !accessAccount(z.h())) continue;
    if (!klPasses(z.kod())) continue;
    const TDateTime d = magNklDocDate(z);
    if (d < b || !(d < e)) continue;
    // 1000 stands for all organisations, and -1 below for all accounts and all types.
    if (SelOrg != 1000 && SelOrg != z.org_code()) continue;
    if (SelSh != -1 && SelSh != z.h()) continue;
    if (SelType != -1 && SelType != z.prov()) continue;
    // Asked after the filters, so a header they refuse does not use up its number. A later header
    // with the same number is dropped before its lines are summed.
    if (!numbers_.take(z.n())) continue;
    double sum = 0, sumZ = 0;
    bool m1 = false, m2 = false, m3 = false;
    const std::span<const Prihod_2> run = lineWindow.of(z);
    for (size_t k = 0; k < run.size(); ++k) {
      // The quantity, the prices and the marking kind of the line some way
      // on, which the next invoice's lines reach too.
      prefetchFields(&run[k], LinesInPlace::kAhead, 251, 291);
      prefetchFields(&run[k], LinesInPlace::kAhead, 493, 494);
      const Prihod_2& t = run[k];
      // Without UseRub each line is multiplied by the invoice's rate; the cost sum below is not.
      sum += g.UseRub ? t.kol() * t.czg() : t.kol() * t.czg() * z.kurs();
      if (right31) sumZ += t.kol() * t.cz();
      m1 = m1 || t.art3() == 1;
      m2 = m2 || t.art3() == 2;
      m3 = m3 || t.art3() == 3;
    }
    const auto& kl = client(z.kod());
    const bool edi2 = (kl.second & 0x100) != 0;
    // Clients with the 0x100 bit stay in the list even when none of the invoice's lines is marked.
    if (g.UseMark && OnlyMark && !m1 && !m2 && !m3 && !edi2) continue;
    const Naklad_1* at = &z;
    // Without a mapping the next view may overwrite this header, so a copy is kept and pointed to
    // instead.
    if (!hz.mapped()) at = &copies.emplace_back(z);
    // The date fills the upper 32 bits and the number the lower: date 240305 with number 17 gives
    // 240305 * 2^32 + 17. The order is thus the one magNklRowBefore gives.
    order.emplace_back(int64_t(packed(z)) * (int64_t(1) << 32) + uint32_t(z.n()), taken.size());
    taken.push_back({at, &kl, sum, sumZ, static_cast<int32_t>(i), m1, m2, m3});
  }
  tl.close();
  // Counted out by the bits the keys differ in (a day's few bits and the
  // numbers'): a comparison sort of a long journal's keys was a tenth of
  // its load. The keys are unique, so the order is the one a sort gives.
  SortByKeyBits(order, [](const std::pair<int64_t, size_t>& o) { return uint64_t(o.first); });
  rows.reserve(taken.size());
  for (size_t j = 0; j < order.size(); ++j) {
    // The rows go in date order, the headers lie in the file's: each is
    // asked for some way ahead.
    if (j + 16 < order.size()) __builtin_prefetch(&taken[order[j + 16].second]);
    if (j + 8 < order.size()) prefetchFields(taken[order[j + 8].second].z, 0, 0, Naklad_1::kSize);
    const Taken& t = taken[order[j].second];
    const Naklad_1& z = *t.z;
    // Code 1001 shows the buyer's name written in the invoice itself, not the one found by the
    // code.
    rows.push_back(TZagNkl::CreateNew(z, t.pos, t.sum, t.sumZ, z.kod() == 1001 ? z.pl() : t.kl->first,
                                      account(z.h()), 0, t.m1, t.m2, t.m3, false, (t.kl->second & 0x100) != 0));
  }

  // Payments: one pass over the money operations, matched through a map.
  bool money = false;
  {
    TypedFile<TAccountRec> f(fileTable().balans);
    // With no rows or no operations file the payment pass is left out.
    money = !rows.empty() && f.tryOpen();
  }
  if (money) {
    const bool kolvet = g.ConfigCode == QStringLiteral("Kolvet");
    // The rows by the key a payment names them by (the additional number,
    // or the number and client), in one flat table rather than a tree.
    const auto nomKey = [](int32_t n, int32_t kod) { return int64_t(n) * (int64_t(1) << 32) + uint32_t(kod); };
    // A row's number is its own: where the numbers lie close, as a store
    // gives them, the rows by number in a list as long as their span, which
    // the processor's cache holds where a hash table of a long journal's
    // keys missed it at each payment.
    int64_t low = 0, high = -1;
    if (!kolvet) {
      low = high = rows.front().Rec.n();
      for (const TZagNkl& r : rows) {
        low = std::min<int64_t>(low, r.Rec.n());
        high = std::max<int64_t>(high, r.Rec.n());
      }
    }
    // The direct table is used only while the span of numbers is moderate: for 1000 rows it must
    // be below 69536. Wider spans go to the keyed lists, so one stray number cannot make the table
    // huge.
    const bool byNumber = !kolvet && high - low < 4 * int64_t(rows.size()) + 65536;
    std::vector<TZagNkl*> numbered;
    CodeLists<TZagNkl*> byKey;
    if (byNumber) {
      numbered.assign(size_t(high - low + 1), nullptr);
      for (TZagNkl& r : rows) numbered[size_t(r.Rec.n() - low)] = &r;
    } else {
      byKey.reserve(rows.size());
      for (TZagNkl& r : rows) {
        if (kolvet) {
          // Rows without an additional number get no key and so collect no payments.
          if (r.Rec.dop_na() > 0) byKey.add(r.Rec.dop_na(), &r);
        } else {
          byKey.add(nomKey(r.Rec.n(), r.Rec.kod()), &r);
        }
      }
    }
    // A few fields of each 739-byte operation are read, looked at in place.
    RecordSpan<TAccountRec> ops(fileTable().balans);
    const qint64 total = ops.count();
    constexpr qint64 kChunk = 8192;
    constexpr qint64 kAhead = 16;
    for (qint64 at = 0; at < total; at += kChunk) {
      const qint64 n = std::min(kChunk, total - at);
      const auto* chunk = reinterpret_cast<const TAccountRec*>(ops.view(at, n));
      for (qint64 k = 0; k < n; ++k) {
        prefetchFields(chunk + k, kAhead, 172, 200);
        prefetchFields(chunk + k, kAhead, 731, 735);
        const TAccountRec& a = chunk[k];
        if (a.n() <= 0) continue;
        if (byNumber) {
          const int64_t at = int64_t(a.DNom()) - low;
          // A payment may name any number, so it is held to the table's range before it becomes an
          // index.
          if (at < 0 || at > high - low) continue;
          // The table is indexed by number alone, so the client must be compared here; the keyed
          // lists have it in the key.
          if (TZagNkl* r = numbered[size_t(at)]; r && r->Rec.kod() == static_cast<int32_t>(a.KodI())) r->MSum += a.Sum();
          continue;
        }
        // For Kolvet the last six digits of the document number are the key: 3000123 looks for
        // 123. Every row with that additional number receives the whole payment.
        const int64_t key = kolvet ? int64_t(a.DocNom() % 1000000) : nomKey(a.DNom(), static_cast<int32_t>(a.KodI()));
        for (TZagNkl* r : byKey.of(key)) r->MSum += a.Sum();
      }
    }
  }
  // Set last, so an exception anywhere above leaves the rows cleared by the guard.
  guard.done = true;
}

// The query applies the period and organisation; account rights, client, account and type are
// filtered here. Rows get position 0, since there is no file record to point at.
void TMagNkl::loadSql() {
  const Globals& g = globals();
  TDmJournals& dm = DataModJournals();
  const bool right31 = operList().IsDopRight(31, false);
  const TDateTime b = std::trunc(datb), e = std::trunc(date);
  fb::Query* q = g.UseMark ? dm.SelectRepNklSumForMagWithMark(b, e, SelOrg) : dm.SelectRepNklSumForMag(b, e, SelOrg);
  const KlCondOnce klPasses(SelKl, SelList);
  forEachRow(q, nullptr, [&](fb::Query& r) {
    const Naklad_1 z = TDmDocs::FieldsToZagNkl(r);
    if (!accessAccount(z.h()) || !klPasses(z.kod())) return;
    if (SelSh != -1 && SelSh != z.h()) return;
    if (SelType != -1 && SelType != z.prov()) return;
    const QString mark = g.UseMark ? r.asText(QStringLiteral("MARK")) : QString();
    // MARK is searched for digits, so "13" sets both the first and the third kind.
    const bool m1 = mark.contains(QLatin1Char('1')), m2 = mark.contains(QLatin1Char('2')),
               m3 = mark.contains(QLatin1Char('3'));
    const int32_t flags = clientFlags(z.kod());
    const bool edi2 = (flags & 0x100) != 0;
    if (g.UseMark && OnlyMark && !m1 && !m2 && !m3 && !edi2) return;
    const QString pl = z.kod() == 1001 ? z.pl() : NameKl(z.kod(), false);
    insertSorted(TZagNkl::CreateNew(z, 0, TDmDocs::FieldsToCzg(r), right31 ? TDmDocs::FieldsToCz(r) : 0, pl,
                                    NameKl(z.h(), false), 0, m1, m2, m3, (flags & 0x80) != 0, edi2));
  });
  // The paid sums as in file mode, so that "Сумма долга" shows what is owed:
  // those of every row's number read at once, not a statement a row.
  if (g.ConfigCode == QStringLiteral("Kolvet") || Rows.empty()) return;
  // Rows are ordered by date, so the lowest and highest numbers must be searched for. The range
  // read may cover numbers outside the journal, which the lookup by number and client leaves
  // aside.
  const auto [lo, hi] = std::minmax_element(Rows.begin(), Rows.end(),
                                            [](const TZagNkl& a, const TZagNkl& b) { return a.Rec.n() < b.Rec.n(); });
  const auto paid = DataModReports().SelectBalansPSumNklRange(lo->Rec.n(), hi->Rec.n());
  for (TZagNkl& r : Rows) {
    const auto it = paid.find({r.Rec.n(), r.Rec.kod()});
    r.MSum = it == paid.end() ? 0.0 : it->second;
  }
}

// Only the Delgor configuration gets a summary line, and only rows with f1 set count in it.
void TMagNkl::totals() {
  ItSum = ItSumZ = 0;
  Info.clear();
  if (globals().ConfigCode != QStringLiteral("Delgor")) return;
  for (const TZagNkl& r : Rows)
    if (r.Rec.f1()) {
      ItSum += r.Sum;
      ItSumZ += r.SumZ;
    }
  // Markup is taken on cost: sales of 120 at a cost of 100 give 20 %. A zero cost gives 0, which
  // is shown as a dash.
  const double nac = ItSumZ == 0 ? 0 : (ItSum - ItSumZ) * 100 / ItSumZ;
  const auto fmt = [](double v, int dec) {
    if (v == 0) return QStringLiteral("- ");
    // Whole values are written without decimals.
    return FormatFixed(1, v == std::trunc(v) ? 0 : dec, v, DefaultFormatSettings(), true).trimmed();
  };
  Info = QStringLiteral("Итого : ") + fmt(ItSum, 2) + QStringLiteral(" (нац. ") + fmt(nac, 1) + QStringLiteral("%)");
}

void TMagNkl::SaveData() { invoiceJournalStorage().SaveRows(*this); }

void TMagNkl::Refresh() {
  // Held across both steps so that other holders of the lock cannot change the files between the
  // save and the reload.
  FlatStoreLocker lock(FlatLockWrite);
  SaveData();
  SetData();
}

// Deletions count too, since MenuDel raises FlagEdit along with FlagDel.
bool TMagNkl::IsEdit() const {
  return std::any_of(Rows.begin(), Rows.end(), [](const TZagNkl& r) { return r.FlagEdit; });
}

// Takes typed text into the New fields only; Rec keeps the stored values to compare with. Typing
// the old value back does not lower FlagEdit.
void TMagNkl::InGrid(int col, size_t row, const QString& text) {
  if (row >= Rows.size()) return;
  TZagNkl& r = Rows[row];
  const Naklad_1& z = r.Rec;
  bool ok = false;
  // A typed date that does not parse keeps the old one.
  const auto takeDate = [&](TDateTime& field, TDateTime stored) {
    TDateTime d = 0;
    if (!magNklParseDate(text, d)) return;
    field = d;
    // The stored value may carry a time of day, so only its day is compared with the typed date.
    if (d != std::trunc(stored)) r.FlagEdit = true;
  };
  switch (col) {
    case 7: {
      const int v = text.trimmed().toInt(&ok);
      // The type is kept in one byte; a value outside 0 to 255 is refused rather than cut.
      if (!ok || v < 0 || v > 255) return;
      r.NewProv = static_cast<uint8_t>(v);
      if (r.NewProv != z.prov()) r.FlagEdit = true;
      break;
    }
    case 9:
      r.NewPrim = text;
      if (r.NewPrim != z.prim()) r.FlagEdit = true;
      break;
    case 10: takeDate(r.NewPTime, z.ptime()); break;
    case 11: {
      // Empty text is no number and leaves the old value, so emptying the cell goes through
      // ClearCell.
      const int v = text.trimmed().toInt(&ok);
      if (!ok) return;
      r.NewNSF = v;
      if (v != z.dop_sf_n()) r.FlagEdit = true;
      break;
    }
    case 12: takeDate(r.NewDSF, z.sf_time()); break;
    case 13:
      r.NewPrim2 = text;
      if (r.NewPrim2 != z.prim2()) r.FlagEdit = true;
      break;
    case 15: takeDate(r.NewDatR, z.DatR()); break;
    default: break;
  }
}

// Invoices with f1 or f3 set cannot be deleted; the file storage checks the same two flags again
// when it saves.
bool TMagNkl::CanDel(size_t row) const {
  return row < Rows.size() && !Rows[row].Rec.f1() && !Rows[row].Rec.f3();
}

void TMagNkl::MenuDel(size_t row) {
  if (!CanDel(row)) return;
  // A second call takes the deletion back but leaves FlagEdit up, so the row is then saved as an
  // ordinary edit.
  Rows[row].FlagDel = !Rows[row].FlagDel;
  Rows[row].FlagEdit = true;
}

void TMagNkl::MenuReSet(size_t row) {
  if (row >= Rows.size()) return;
  TZagNkl& r = Rows[row];
  r.FlagEdit = false;
  r.NewPTime = r.Rec.ptime();
  r.NewProv = r.Rec.prov();
  r.NewPrim = r.Rec.prim();
  r.NewPrim2 = r.Rec.prim2();
  r.NewDatR = r.Rec.DatR();
}

// Zero means no number or no date. Only the two invoice-factura columns can be emptied this way.
void TMagNkl::ClearCell(int col, size_t row) {
  if (row >= Rows.size()) return;
  TZagNkl& r = Rows[row];
  if (col == 11) {
    r.NewNSF = 0;
    if (r.Rec.dop_sf_n() != 0) r.FlagEdit = true;
  } else if (col == 12) {
    r.NewDSF = 0;
    if (r.Rec.sf_time() != 0) r.FlagEdit = true;
  }
}

// Writes flag5 at once and leaves FlagEdit alone, so a coloured or ticked row does not count as
// edited.
void TMagNkl::StoreFlag5(size_t row) {
  if (row >= Rows.size()) return;
  invoiceJournalStorage().StoreFlag5(Rows[row].Rec);
}

void TMagNkl::SetColor(size_t row, int color) {
  if (row >= Rows.size()) return;
  Naklad_1& z = Rows[row].Rec;
  static const uint8_t bits[] = {0x00, 0x80, 0x40, 0x20};
  if (color < 0 || color > 3) return;
  // Only the colour bits are replaced: flag5 0x4A with colour 1 becomes 0x8A. Colour 0 clears
  // them.
  z.setFlag5(static_cast<uint8_t>((z.flag5() & ~kColorBits) | bits[color]));
  StoreFlag5(row);
}

void TMagNkl::ToggleMark(size_t row) {
  if (row >= Rows.size()) return;
  Naklad_1& z = Rows[row].Rec;
  // Flips the bit that MarkText shows as a leading "+".
  z.setFlag5(static_cast<uint8_t>(z.flag5() ^ 0x08));
  StoreFlag5(row);
}

void TMagNkl::AssignNSF(size_t row) {
  if (row >= Rows.size()) return;
  invoiceJournalStorage().AssignNSF(Rows[row]);
}

// Changes the stored lines only; the row keeps its loaded sum until the next SetData.
bool TMagNkl::Invert(size_t row) {
  if (row >= Rows.size()) return false;
  const Naklad_1& rec = Rows[row].Rec;
  if (rec.f1() || rec.f3()) return false;
  return invoiceJournalStorage().Invert(rec);
}

namespace {
// The value by which begin, prev and next tell one block of neighbouring rows from another.
int magNklKeyOf(const TZagNkl& r, bool month) { return month ? r.Rec.m() : r.Rec.d(); }
}  // namespace

size_t TMagNkl::begin(size_t cur, bool month) const {
  if (cur >= Rows.size()) return cur;
  const int v = magNklKeyOf(Rows[cur], month);
  // Walks back to the row after the nearest different one. With days 3, 3, 4, 4, 4 and the cursor
  // on row 3 the answer is row 2.
  for (size_t i = cur; i-- > 0;)
    if (magNklKeyOf(Rows[i], month) != v) return i + 1;
  return 0;
}

size_t TMagNkl::prev(size_t cur, bool month) const {
  if (cur >= Rows.size()) return cur;
  const size_t b = begin(cur, month);
  // The row before this block's start lies in the previous block, whose own start is the answer.
  // In the first block the cursor stays put.
  return b == 0 ? cur : begin(b - 1, month);
}

size_t TMagNkl::next(size_t cur, bool month) const {
  if (cur >= Rows.size()) return cur;
  const int v = magNklKeyOf(Rows[cur], month);
  for (size_t i = cur + 1; i < Rows.size(); ++i)
    if (magNklKeyOf(Rows[i], month) != v) return i;
  // No later block: the cursor stays where it is.
  return cur;
}

int TMagNkl::Find(size_t cur, int col, const QString& text, bool down, bool matchCase) const {
  // A column outside this set gives -1 at once, the same answer as text that is not found.
  static const std::set<int> searched = {1, 2, 3, 4, 5, 7, 9, 10, 13, 15, 16};
  if (!searched.count(col)) return -1;
  return FindBy(cur, [&](size_t i) { return CellText(col, i); }, text, down, matchCase);
}

// Starts beside the current row, which is itself not tested, so repeating the call from the row
// found moves on. The search stops at the list's end and does not wrap round.
int TMagNkl::FindBy(size_t cur, const std::function<QString(size_t)>& cell, const QString& text, bool down,
                    bool matchCase) const {
  if (Rows.empty()) return -1;
  const QString t = matchCase ? text : text.toUpper();
  const auto hit = [&](size_t i) {
    const QString c = cell(i);
    return (matchCase ? c : c.toUpper()).contains(t);
  };
  if (down) {
    for (size_t i = cur + 1; i < Rows.size(); ++i)
      if (hit(i)) return static_cast<int>(i);
  } else {
    // cur may lie past the end; min brings it to the row count, and the search then starts from
    // the last row.
    for (size_t i = std::min(cur, Rows.size()); i-- > 0;)
      if (hit(i)) return static_cast<int>(i);
  }
  return -1;
}

// The suffix goes last and is what gets cut: an 18-character note keeps only two characters of it.
QString TMagNkl::PrimWithSuffix(const QString& prim, const QString& suffix) { return (prim + suffix).left(20); }

// On 5 March this gives " П 05.03", and "(БП)" follows when only the mark is wanted.
QString TMagNkl::PkoSuffix(TDateTime today, bool markOnly) {
  return QStringLiteral(" П ") + toQDate(today).toString(QStringLiteral("dd.MM")) +
         (markOnly ? QStringLiteral("(БП)") : QString());
}

QString TMagNkl::SfSuffix(TDateTime today) {
  return QStringLiteral(" С ") + toQDate(today).toString(QStringLiteral("dd.MM"));
}

namespace {

// Sums without VAT of the lines at exactly 10, 18 and 20 %.
void vatSums(const std::vector<Prihod_2>& lines, double& s10, double& s18, double& s20) {
  for (const Prihod_2& t : lines) {
    const double sum = t.kol() * t.czg();
    // Rates are compared exactly; lines at any other rate enter none of the three sums.
    if (t.pnds() == 10) s10 += SumWithoutNDS(false, sum, 10);
    if (t.pnds() == 18) s18 += SumWithoutNDS(false, sum, 18);
    if (t.pnds() == 20) s20 += SumWithoutNDS(false, sum, 20);
  }
}

}  // namespace

void TMagNkl::MarkPKO(size_t row, bool withNds, bool markOnly, double& s10, double& s18, double& s20) {
  // Cleared before the row is checked, so the caller gets zeros for a bad index or when VAT was
  // not asked for.
  s10 = s18 = s20 = 0;
  if (row >= Rows.size()) return;
  TZagNkl& r = Rows[row];
  const QString suffix = PkoSuffix(fromQDateTime(sys::clock().now()), markOnly);
  // An order printed again finds the bit set, so the note does not collect a second suffix.
  const bool mark = (r.Rec.flag5() & 0x02) == 0;
  std::vector<Prihod_2> lines;
  invoiceJournalStorage().MarkPKO(r.Rec, mark, suffix, withNds ? &lines : nullptr);
  if (withNds) vatSums(lines, s10, s18, s20);
  if (mark) {
    // The store is already written; the row is brought level with it here without a reload.
    r.Rec.setFlag5(static_cast<uint8_t>(r.Rec.flag5() | 0x02));
    r.Rec.setPrim(PrimWithSuffix(r.Rec.prim(), suffix));
    // NewPrim needs the suffix too: a later SaveRows writes NewPrim and would otherwise wipe the
    // suffix from the stored note.
    r.NewPrim = (r.NewPrim + suffix).left(255);
  }
}

bool TMagNkl::MarkSF(size_t row) {
  if (row >= Rows.size()) return false;
  TZagNkl& r = Rows[row];
  const QString suffix = SfSuffix(fromQDateTime(sys::clock().now()));
  // On false the row stays untouched, so its note and colour keep matching the store.
  if (!invoiceJournalStorage().MarkSF(r.Rec, suffix)) return false;
  r.Rec.setFlag5(static_cast<uint8_t>(r.Rec.flag5() | 0x04));
  r.Rec.setPrim(PrimWithSuffix(r.Rec.prim(), suffix));
  r.NewPrim = (r.NewPrim + suffix).left(255);
  return true;
}

namespace {

QString magNklMoney(double v) { return FormatFixed(4, 2, v, DefaultFormatSettings(), true).trimmed(); }

// Text shared by the receipt and the registration slip, which differ in the second line. The rate
// lines rebuild gross and VAT from the net sums of MarkPKO: 200 net at 10 % prints 220 with VAT
// 20. The total comes from the row, not from those sums.
QStringList pkoCommon(const TZagNkl& r, const QString& second, double s10, double s18, double s20, TDateTime today) {
  const Naklad_1& z = r.Rec;
  // Code 1001 takes the payer's name from the invoice, and that line is cut to 36 characters.
  const QString from = z.kod() == 1001 ? (QStringLiteral("Принято от ") + z.pl()).left(36)
                                       : QStringLiteral("Принято от ") + NameKl(z.kod(), false);
  return {DocOrgName(z.org_code()),
          second,
          QStringLiteral("от ") + DateToWords(today),
          from,
          QStringLiteral("Основание  оплата за товар"),
          QStringLiteral("Сумма ") + magNklMoney(r.Sum),
          SumToWords(r.Sum),
          QStringLiteral("в том числе "),
          QStringLiteral("по ставке 10%  ") + magNklMoney(s10 * 1.1) + QStringLiteral("  НДС  ") + magNklMoney(s10 * 0.1),
          QStringLiteral("по ставке 18%  ") + magNklMoney(s18 * 1.18) + QStringLiteral("  НДС  ") + magNklMoney(s18 * 0.18),
          QStringLiteral("по ставке 20%  ") + magNklMoney(s20 * 1.2) + QStringLiteral("  НДС  ") + magNklMoney(s20 * 0.2),
          DateToWords(today)};
}

}  // namespace

QStringList TMagNkl::PkoReceiptLines(size_t row, double s10, double s18, double s20, TDateTime today) const {
  if (row >= Rows.size()) return {};
  const TZagNkl& r = Rows[row];
  QStringList l = pkoCommon(
      r, QStringLiteral("квитанция к приходному кассовому ордеру N ") + QString::number(r.Rec.dop_n()), s10, s18, s20,
      today);
  const Pk org = DocOrgCard(r.Rec.org_code());
  // The accountant's line is cut to 131 characters before the slash is added, so the closing slash
  // still fits within 132.
  l << QStringLiteral("         М.П.(штампа)")
    << ((QStringLiteral("Главный бухгалтер ___________ /") + org.okkod01()).left(131) + QStringLiteral("/")).left(132)
    << QStringLiteral("Кассир ______________________ /____________ /");
  return l;
}

QStringList TMagNkl::PkoRegistrationLines(size_t row, double s10, double s18, double s20, TDateTime today) const {
  if (row >= Rows.size()) return {};
  const TZagNkl& r = Rows[row];
  return pkoCommon(r, QStringLiteral("ДЛЯ РЕГИСТРАЦИИ N ") + QString::number(r.Rec.dop_n()), s10, s18, s20, today);
}

QString TMagNkl::MarkText(const TZagNkl& r) {
  QString s;
  // A later kind replaces an earlier one, so an invoice with both milk and water shows only water.
  if (r.FlagM1) s = QStringLiteral("табак ");
  if (r.FlagM2) s = QStringLiteral("молоко ");
  if (r.FlagM3) s = QStringLiteral("вода ");
  if (r.Rec.flag5() & 0x08) s = QStringLiteral("+ ") + s;
  return s;
}

// Must agree with Headers and with the cases of CellText; the marking column is last so that the
// others keep their numbers.
int TMagNkl::ColCount() const { return globals().UseMark ? 19 : 18; }

QStringList TMagNkl::Headers() const {
  QStringList h = {QString(),
                   QStringLiteral("Номер"),
                   QStringLiteral("Дата"),
                   QStringLiteral("    Покупатель"),
                   QStringLiteral("  Учетный счет"),
                   QStringLiteral("  Сумма"),
                   QStringLiteral("  % наценки"),
                   QStringLiteral("Тип"),
                   QStringLiteral("Статус"),
                   QStringLiteral("    Примечание(1)"),
                   QStringLiteral("Дата оплаты"),
                   QStringLiteral("Номер счет-фактуры"),
                   QStringLiteral("Дата счет-фактуры"),
                   QStringLiteral("    Примечание(2)"),
                   QStringLiteral("Печать"),
                   QStringLiteral("Дата доставки"),
                   QStringLiteral("Доп.номер"),
                   QStringLiteral("Сумма долга")};
  if (globals().UseMark) h << QStringLiteral("Маркировка");
  return h;
}

// Editable columns show the New fields, so unsaved edits are visible at once; the others show the
// loaded header and sums.
QString TMagNkl::CellText(int col, size_t row) const {
  if (row >= Rows.size()) return {};
  const TZagNkl& r = Rows[row];
  const Naklad_1& z = r.Rec;
  switch (col) {
    case 0: return r.FlagEdit ? QStringLiteral(" > ") : QStringLiteral("   ");
    case 1: return QString::number(z.n()).rightJustified(5);
    case 2: return DMYToStr(z.d(), z.m(), z.g());
    case 3: return r.StPl;
    case 4: return r.StSd;
    case 5: return FormatFixed(15, 2, r.Sum, DefaultFormatSettings(), true);
    case 6: {
      // Without a cost there is no markup to show, and the division is avoided.
      if (r.SumZ == 0) return {};
      const double v = (r.Sum - r.SumZ) * 100 / r.SumZ;
      // Rounding comes first to decide on the decimal: 20.04 rounds to 20.0 and shows none, 20.06
      // shows 20.1.
      const double rounded = std::round(v * 10) / 10;
      return FormatFixed(10, rounded == std::trunc(rounded) ? 0 : 1, v, DefaultFormatSettings());
    }
    case 7: return QString::number(r.NewProv).rightJustified(5);
    case 8: {
      QString s(6, QLatin1Char(' '));
      // The last flag set wins, so f4 hides f3 and f1. Each text is six characters wide, as the
      // blank one is.
      if (z.f1()) s = QStringLiteral("Расход");
      if (z.f3()) s = QStringLiteral("Резерв");
      if (z.f4()) s = QStringLiteral("Заказ ");
      return s;
    }
    case 9: return r.NewPrim;
    case 10: return magNklDateText(r.NewPTime);
    case 11: return r.NewNSF >= 1 ? QString::number(r.NewNSF) : QString();
    case 12: return r.NewDSF > 0 ? magNklDateText(r.NewDSF) : QString();
    case 13: return r.NewPrim2;
    case 14: return z.fprint() ? QStringLiteral(" Да") : QString();
    case 15: return magNklDateText(r.NewDatR);
    case 16: return z.dop_na() >= 1 ? QString::number(z.dop_na()) : QString();
    case 17: {
      const double debt = r.Sum - r.MSum;
      // Differences up to 0.01 count as paid, which hides rounding remains; an overpaid invoice is
      // blank too.
      return debt > 0.01 ? FormatFixed(12, 2, debt, DefaultFormatSettings()) : QString();
    }
    case 18: return globals().UseMark ? MarkText(r) : QString();
    default: return {};
  }
}

QColor TMagNkl::TextColor(int col, size_t row) const {
  // An invalid colour leaves the choice to the caller. The first three columns get none here;
  // number and date show their colour through BackColor.
  if (row >= Rows.size() || col <= 2) return {};
  const TZagNkl& r = Rows[row];
  const uint8_t f = r.Rec.flag5();
  QColor c;
  if (ShowProblem && (f & 0x01)) c = QColor(0x00, 0x00, 0xFF);
  // Both order and invoice-factura marks together have a colour of their own, so this test
  // precedes the single ones.
  if ((f & 0x06) == 0x06)
    c = QColor(0xBF, 0x80, 0xBF);
  else if (f & 0x04)
    c = QColor(0xFF, 0x00, 0xFF);
  else if (f & 0x02)
    c = QColor(0x80, 0x00, 0x80);
  // Pending changes override the marks' colours, and deletion comes before edit because MenuDel
  // raises both flags.
  if (r.FlagDel)
    c = QColor(0xFF, 0x00, 0x00);
  else if (r.FlagEdit)
    c = QColor(0x00, 0x80, 0x00);
  return c;
}

QColor TMagNkl::BackColor(int col, size_t row) const {
  if (row >= Rows.size()) return {};
  const TZagNkl& r = Rows[row];
  const uint8_t f = r.Rec.flag5();
  if (col == 1 || col == 2) {
    // SetColor sets at most one of these bits; if a header carries several, green comes before
    // yellow and yellow before red.
    if (f & 0x20) return QColor(0x00, 0xFF, 0x00);
    if (f & 0x40) return QColor(0xFF, 0xFF, 0x00);
    if (f & 0x80) return QColor(0xFF, 0x00, 0x00);
  }
  if (col == 18 && globals().UseMark && (r.FlagM1 || r.FlagM2 || r.FlagM3)) return QColor(0xB0, 0xE0, 0xE6);
  return {};
}

}  // namespace lmw
