#include "reports/sales/statistics/RepMTP.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <unordered_map>


#include "base/text/ShortCopy.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Prefetch.h"
#include "clients/KlientDir.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "platform/sys/KeptThreads.h"
#include "model/RowHelpers.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/FixedText.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/WriteBeside.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordDates.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"
#include "platform/sys/Cores.h"

namespace lmw::reports {

using namespace salestext;

namespace {

uint64_t numberAndClient(int32_t nom, int32_t kod) { return (uint64_t(uint32_t(nom)) << 32) | uint32_t(kod); }

constexpr uint32_t kNone = UINT32_MAX;

// A date as an unsigned number of the same order: the sign bit flipped over
// a positive one, every bit over a negative one; nought of either sign the
// same. (A date is never NaN: the days of the record's fields.)
uint64_t dateOrder(TDateTime d) {
  const uint64_t b = std::bit_cast<uint64_t>(d == 0 ? 0.0 : d);
  return b >> 63 ? ~b : b | (uint64_t(1) << 63);
}

// Both cache lines a row may lie across (80 bytes on 64-byte lines).
void prefetchRow(const TRepMTP& r) {
  prefetchLine(&r);
  prefetchLine(reinterpret_cast<const char*>(&r) + sizeof r - 1);
}

// Whether row later, made after row earlier of the same invoice and buyer,
// comes before it in row order: the earlier invoice date, then the earlier
// payment; of equal ones the row made later (the collection puts a tie
// before).
bool comesBefore(const TRepMTP& later, const TRepMTP& earlier) {
  if (later.DocDat != earlier.DocDat) return later.DocDat < earlier.DocDat;
  return later.MDat != earlier.MDat ? later.MDat < earlier.MDat : true;
}


}  // namespace

long double GetLineMTP(double q, double b, double p) {
  if (b == 0) return 0;
  long double rate;
  if (p >= b) {
    rate = 0.4L * ((long double)(p - b) * 100 / b) + 3;
  } else {
    const long double r = (long double)(b - p) * 100 / b;
    rate = r < 3 ? 3 - r : 0.3L;
  }
  return (long double)q * p * rate / 100;
}

int TRepMTPRun::ReadPartsFor(qint64 lines, int cores) {
  if (lines < kReadPartsFromLines) return 1;
  return std::clamp(cores, 1, kReadParts);
}

int TRepMTPRun::PrintPartsFor(size_t rows, int cores) {
  if (rows < kPrintPartsFromRows) return 1;
  return std::clamp(cores, 1, kPrintParts);
}

void TRepMTPRun::link(uint32_t at) {
  next_.push_back(kNone);
  ends_.push_back({at, at});
  const TRepMTP& r = StGRep[at];
  auto [head, fresh] = index_.emplace(numberAndClient(r.DocNom, r.CodeKl), at);
  if (!fresh) append(*head, at);
}

// A row made last joins the end of its chain; it is the chain's first row
// if it comes before the first one, the first coming before all the others.
void TRepMTPRun::append(uint32_t head, uint32_t at) {
  Ends& e = ends_[head];
  next_[e.tail] = at;
  e.tail = at;
  if (comesBefore(StGRep[at], StGRep[e.first])) e.first = at;
}

void TRepMTPRun::indexInvoiceRows() {
  const size_t n = StGRep.size();
  ends_.reserve(n);
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) index_.prefetch(numberAndClient(StGRep[i + kAhead].DocNom, StGRep[i + kAhead].CodeKl));
    link(uint32_t(i));
  }
}

// Rows of one invoice and buyer in row order: the earlier invoice date,
// then the earlier payment; of equal ones the row made later comes first.
TRepMTP* TRepMTPRun::Find(int32_t DocNom, int32_t CodeKl) {
  const uint32_t* head = index_.find(numberAndClient(DocNom, CodeKl));
  return head ? &StGRep[ends_[*head].first] : nullptr;
}

uint32_t TRepMTPRun::firstOf(uint32_t head) {
  uint32_t best = head;
  for (uint32_t i = next_[best]; i != kNone; i = next_[i]) {
    ++ChainSteps;
    if (comesBefore(StGRep[i], StGRep[best])) best = i;
  }
  return best;
}

void TRepMTPRun::pay(uint32_t head, double sum, TDateTime d) {
  Ends& e = ends_[head];
  TRepMTP& r = StGRep[e.first];
  if (r.MSum == 0) {
    const TDateTime was = r.MDat;
    r.MSum = sum;
    r.MDat = d;
    // A row moved to a later date may give its place to another one: the
    // chain is walked then. An unpaid row is first only before its invoice
    // has a row of its own for a payment, or after a payment of nothing, so
    // such walks are few and short.
    if (d > was) e.first = firstOf(head);
    return;
  }
  // A further payment of the invoice: a row of its own, last of its chain.
  // As CreateDbl makes it, less its work: the invoice's sums are the first
  // row's, rounded when made, and its name still empty (names come with the
  // print).
  TRepMTP more = r;
  more.MSum = R48(sum);
  more.MDat = d;
  StGRep.push_back(std::move(more));
  next_.push_back(kNone);
  append(head, uint32_t(StGRep.size() - 1));
}

void TRepMTPRun::Work() {
  PrintFN = QStringLiteral("repmtp-") + ComponentName + QStringLiteral(".txt");
  StGRep.clear();
  index_.reset();
  next_.clear();
  ends_.clear();
  ChainSteps = 0;
  // The store's files only: refused in SQL mode.
  if (!salesRepStorage().ReadsDataFolder()) return;
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  const int code = CodeCen;
  {
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    ProgressHidden hidden{progress};
    const FileTable& ft = fileTable();
    TKlientDir& dir = KlientDir();
    // The client tests and the manager of a buyer, once per buyer.
    struct Buyer {
      bool passes = false;
      int32_t mg = 0;
    };
    std::unordered_map<int32_t, Buyer> buyers;
    auto buyer = [&](int32_t kod) -> const Buyer& {
      auto it = buyers.find(kod);
      if (it == buyers.end()) {
        Buyer b;
        b.passes = TestKlCondList(kod, p.k, p.k_set) && TestMCodeKl(kod, SelMCode);
        b.mg = b.passes ? dir.MCodeKl(kod) : 0;
        it = buyers.emplace(kod, b).first;
      }
      return it->second;
    };
    // A row per invoice, and one per payment about: room made once.
    const qint64 rows =
        QFileInfo(ft.nz_a.path).size() / Naklad_1::kSize + QFileInfo(ft.balans.path).size() / TAccountRec::kSize;
    StGRep.reserve(size_t(std::min<qint64>(rows, qint64(1) << 22)));
    next_.reserve(StGRep.capacity());
    index_.reserve(StGRep.capacity());
    HeaderGauge g1(progress, ft.nz_a.path, Naklad_1::kSize, 1, 3);
    // The invoices are read in parts at once, each part its own records,
    // the figures then taken in file order as one walk takes them; the
    // buyers' tests and the rows stay here (the directory's caches are one
    // thread's), and so does the paying of the rows (each payment finds the
    // row an earlier one made).
    const qint64 fileLines = QFileInfo(ft.nt_a.path).size() / Prihod_2::kSize;
    const int parts = ReadParts > 0 ? ReadParts : ReadPartsFor(fileLines, sys::usableCores());
    LastReadParts = parts;
    // The posted invoices' headers.
    struct Head {
      qint64 bp;
      int32_t lines, kod, n, h, d, m, g;
    };
    std::vector<std::vector<Head>> posted{size_t(parts)};
    qint64 headers = 0;
    sys::InParts(parts, [&](int k) {
      TypedFile<Naklad_1> z(ft.nz_a.path);
      z.open();
      const qint64 n = z.count(), to = n * (k + 1) / parts;
      if (k == 0) headers = n;
      std::vector<Head>& out = posted[size_t(k)];
      out.reserve(size_t(std::max<qint64>(0, to - n * k / parts)));
      for (qint64 i = n * k / parts; i < to; i += kWalkChunk) {
        const qint64 m = std::min<qint64>(kWalkChunk, to - i);
        const Naklad_1* heads = headsAt(z, i, m);
        for (qint64 at = 0; at < m; ++at) {
          const Naklad_1& h = heads[at];
          if (h.n() < 1 || !h.f1() || !h.f2()) continue;
          out.push_back({h.bp(), h.ep() > h.bp() ? int32_t(h.ep() - h.bp()) : 0, h.kod(), h.n(), int32_t(h.h()),
                         int32_t(h.d()), int32_t(h.m()), int32_t(h.g())});
        }
      }
    }, kReadThreadsFrom);
    for (qint64 i = 0; i < headers; ++i) g1.next();
    RecordDates days;
    struct Taken {
      qint64 bp;
      int32_t lines, kod, mg, n;
      TDateTime day;
    };
    std::vector<Taken> taken;
    std::vector<qint64> linesBefore{0};
    // The shop filter's answer per shop code, kept: an invoice's code is
    // most often one of a few.
    struct Shop {
      int32_t code = INT32_MIN;  // none: the codes are 16-bit
      bool in = false;
    };
    std::array<Shop, 256> shops{};
    const auto inShops = [&shops](int32_t code) {
      Shop& s = shops[size_t(uint32_t(code) & 255)];
      if (s.code != code) s = {code, InSelKS(code)};
      return s.in;
    };
    for (const std::vector<Head>& part : posted)
      for (const Head& h : part) {
        if (!inShops(h.h)) continue;
        const Buyer& by = buyer(h.kod);
        if (!by.passes) continue;
        taken.push_back({h.bp, h.lines, h.kod, by.mg, h.n, days.of(h.d, h.m, h.g)});
        linesBefore.push_back(linesBefore.back() + h.lines);
      }
    posted = {};
    // The lines' figures, every invoice summed alone in its lines' order;
    // the k-th part sums the taken invoices [cut[k], cut[k + 1]) of about
    // as many lines each.
    struct Figures {
      long double sum = 0, mtp = 0;
    };
    std::vector<Figures> figures(taken.size());
    std::vector<size_t> cut(size_t(parts) + 1, taken.size());
    cut[0] = 0;
    for (int k = 1; k < parts; ++k)
      cut[size_t(k)] = size_t(std::lower_bound(linesBefore.begin(), linesBefore.end(), linesBefore.back() * k / parts) -
                              linesBefore.begin());
    RecordSpan<Prihod_2> lineFile(ft.nt_a.path, SpanMode::Mapped);  // a missing line file fails here, as ever
    sys::InParts(parts, [&](int k) {
      const size_t from = cut[size_t(k)], to = std::max(cut[size_t(k)], cut[size_t(k) + 1]);
      if (from >= to) return;
      RecordSpan<Prihod_2> t(ft.nt_a.path, SpanMode::Mapped);
      for (size_t i = from; i < to; ++i) {
        const Taken& x = taken[i];
        if (x.lines == 0) continue;
        const auto* ls = reinterpret_cast<const Prihod_2*>(t.view(x.bp + 1, x.lines));
        long double sum = 0, mtp = 0;
        for (int32_t l = 0; l < x.lines; ++l) {
          const Prihod_2& line = ls[l];
          // The figures of the line 16 on (into the next documents) asked
          // for now: the lines lie 1,218 bytes apart, past what the
          // processor fetches ahead itself.
          prefetchFields(&line, 16, 251, 351);
          sum += (long double)line.kol() * line.czg();
          double b = 0;
          if (code >= 1 && code <= 7) b = line.snac(code);
          else if (code >= 8 && code <= 14) b = line.snac2(code - 7);
          else continue;
          mtp += GetLineMTP(line.kol(), b, line.czg());
        }
        figures[i] = {sum, mtp};
      }
    }, kReadThreadsFrom);
    for (size_t i = 0; i < taken.size(); ++i) {
      const Taken& x = taken[i];
      if (figures[i].sum <= 0) continue;
      StGRep.push_back(TRepMTP::CreateNul(x.kod, x.mg, x.n, x.day, double(figures[i].sum), double(figures[i].mtp)));
    }
    // The invoices' rows indexed once the walk is done, in their order, the
    // slot of a row a few on asked for ahead: one insert after another
    // would wait for memory at every invoice.
    indexInvoiceRows();
    HeaderGauge g3(progress, ft.balans.path, TAccountRec::kSize, 3, 3);
    // A store that never had a money operation has no money file.
    if (QFileInfo::exists(ft.balans.path)) {
      const qint64 n = RecordSpan<TAccountRec>(ft.balans).count();
      // The payments' invoices are looked up in pieces of the file on the
      // parts at once, the index only read meanwhile; a payment of no
      // invoice of the report is dropped there. The rows are paid here as
      // each piece is over, in file order (a payment's invoices in slot
      // order), while the parts look up the pieces after: a payment finds
      // the row an earlier one made.
      struct Payment {
        uint32_t head;  // the invoice's first row
        double sum;
        TDateTime day;
      };
      struct Reading {
        explicit Reading(const StoreFile& f) : money(f) {}
        RecordSpan<TAccountRec> money;
        RecordDates days;
      };
      constexpr qint64 kPieceRecords = 4 * kWalkChunk;
      const int moneyParts = ReadParts > 0 ? parts : ReadPartsFor(n, sys::usableCores());
      const size_t pieces = size_t(std::max<qint64>(1, (n + kPieceRecords - 1) / kPieceRecords));
      std::vector<std::unique_ptr<Reading>> reading(static_cast<size_t>(moneyParts));
      std::vector<std::vector<Payment>> found(pieces);
      sys::InPiecesInOrder(
          moneyParts, pieces,
          [&](int k, size_t piece) {
            std::unique_ptr<Reading>& r = reading[size_t(k)];
            if (!r) r = std::make_unique<Reading>(ft.balans);
            std::vector<Payment>& out = found[piece];
            const qint64 from = qint64(piece) * kPieceRecords, to = std::min(r->money.count(), from + kPieceRecords);
            const auto paying = [&](int32_t nom, int32_t kod, double sum, TDateTime d) {
              if (const uint32_t* head = index_.find(numberAndClient(nom, kod))) out.push_back({*head, sum, d});
            };
            if (from >= to) return;
            out.reserve(size_t(to - from));
            const auto* block = reinterpret_cast<const TAccountRec*>(r->money.view(from, to - from));
            const qint64 m = to - from;
            for (qint64 at = 0; at < m; ++at) {
              // The fields of the payment 16 on and the index slot of the
              // invoice 8 on are asked for now: the records lie 739 bytes
              // apart, and the lookups wait for memory together.
              prefetchFields(&block[at], 16, 0, 8);
              prefetchFields(&block[at], 16, 172, 196);
              prefetchFields(&block[at], 16, 209, 209 + 4 * TAccountRec::kSplitSlots);
              prefetchFields(&block[at], 16, 731, 735);
              if (at + 8 < m) index_.prefetch(numberAndClient(block[at + 8].DNom(), block[at + 8].KodI()));
              const TAccountRec& b = block[at];
              if (b.n() < 1) continue;
              const TDateTime d = r->days.of(b.d(), b.m(), b.g());
              if (b.DNom() >= 1) paying(b.DNom(), b.KodI(), b.Sum(), d);
              for (uint64_t naming = b.usedSplitSlots(); naming != 0; naming &= naming - 1) {
                const int slot = std::countr_zero(naming);
                paying(b.DNomAr(slot), b.KodI(), b.SumAr(slot), d);
              }
            }
          },
          [&](size_t piece) {
            std::vector<Payment>& part = found[piece];
            const size_t m = part.size();
            for (size_t i = 0; i < m; ++i) {
              // The row and chain ends of the payment 8 on asked for now:
              // the invoices' rows are met in no order.
              if (i + 8 < m) prefetchRow(StGRep[part[i + 8].head]), prefetchLine(&ends_[part[i + 8].head]);
              pay(part[i].head, part[i].sum, part[i].day);
            }
            part = {};
            // The gauge moves as the pieces are paid, their records all read.
            const qint64 from = qint64(piece) * kPieceRecords;
            for (qint64 i = from, to = std::min(n, from + kPieceRecords); i < to; ++i) g3.next();
          },
          kReadThreadsFrom);
    }
  }
  Print();
}

void TRepMTPRun::Print() {
  // Names once per buyer; the buyers ranked by their names' bytes (equal
  // names one rank), so that the sort compares numbers only.
  struct Named {
    QString text;
    QByteArray bytes;
    uint32_t rank = 0;
    uint32_t rows = 0;  // of the period
    // The printed column: blanks, then the name's first 35 bytes.
    std::array<char, 36> field{};
  };
  std::vector<Named> named;
  FlatIndex<uint64_t, uint32_t, SpreadHash> slotOf(1024);
  // The printed order: the name, the invoice's date and number, the
  // payment's date; of equal ones the row made later first. Each key is
  // three words compared as unsigned numbers in that order; the buyer's
  // rank joins the first once the names are ranked.
  struct Key {
    uint64_t rankDate, dateNom, mDat;
    uint32_t row, slot;  // a later row is a later made one
  };
  // The payments of the period only, keyed as the rows are met: one pass
  // over them.
  std::vector<Key> keys;
  keys.reserve(StGRep.size());
  for (uint32_t i = 0; i < StGRep.size(); ++i) {
    const TRepMTP& r = StGRep[i];
    if (r.MSum < 0.01 || r.MDat < datb || r.MDat >= date) continue;
    const int32_t kod = r.CodeKl;
    const auto [slot, fresh] = slotOf.emplace(uint64_t(uint32_t(kod)), uint32_t(named.size()));
    if (fresh) {
      const QString n = (NameKl(kod, false).leftJustified(35, QLatin1Char(' '), true) + QLatin1Char('*') +
                         QString::number(kod).leftJustified(40))
                            .left(40);
      Named& nm = named.emplace_back(Named{n, cp::toCp1251(n), 0, 0, {}});
      const qsizetype nameLen = std::min<qsizetype>(nm.bytes.size(), 35);
      std::fill_n(nm.field.begin(), 36 - nameLen, ' ');
      std::copy_n(nm.bytes.constData(), nameLen, nm.field.end() - nameLen);
    }
    ++named[*slot].rows;
    const uint64_t docDat = dateOrder(r.DocDat);
    keys.push_back({docDat >> 32, (docDat << 32) | (uint32_t(r.DocNom) ^ 0x80000000u), dateOrder(r.MDat), i, *slot});
  }
  {
    std::vector<uint32_t> byName(named.size());
    std::iota(byName.begin(), byName.end(), 0u);
    std::sort(byName.begin(), byName.end(), [&](uint32_t a, uint32_t b) { return named[a].bytes < named[b].bytes; });
    uint32_t rank = 0;
    for (size_t i = 0; i < byName.size(); ++i) {
      if (i > 0 && named[byName[i]].bytes != named[byName[i - 1]].bytes) ++rank;
      named[byName[i]].rank = rank;
    }
  }
  // Dealt out by the buyer's rank first, then each buyer's rows sorted
  // alone: a few dozen rows a sort, where one sort of them all compared
  // every row some eighteen times.
  std::vector<uint32_t> from(named.size() + 1, 0);
  for (const Named& nm : named) from[size_t(nm.rank) + 1] += nm.rows;
  for (size_t i = 1; i < from.size(); ++i) from[i] += from[i - 1];
  std::vector<Key> dealt(keys.size());
  {
    std::vector<uint32_t> put(from.begin(), from.end() - 1);
    for (const Key& k : keys) {
      const uint32_t rank = named[k.slot].rank;
      Key& to = dealt[put[rank]++];
      to = k;
      to.rankDate |= uint64_t(rank) << 32;
    }
  }
  keys = {};
  const auto before = [](const Key& a, const Key& b) {
    if (a.rankDate != b.rankDate) return a.rankDate < b.rankDate;
    if (a.dateNom != b.dateNom) return a.dateNom < b.dateNom;
    if (a.mDat != b.mDat) return a.mDat < b.mDat;
    return a.row > b.row;
  };
  for (size_t r = 0; r + 1 < from.size(); ++r)
    std::sort(dealt.begin() + from[r], dealt.begin() + from[r + 1], before);
  // The rows moved into their order, and later their lines made, in parts
  // at once where they are many: each row's place and text depend on it
  // alone (the totals are added afterwards, in the rows' order).
  const size_t total = dealt.size();
  const int parts =
      PrintParts > 0 ? std::min(PrintParts, kPrintParts) : PrintPartsFor(total, sys::usableCores());
  LastPrintParts = parts;
  const auto rowsOf = [&](int k, size_t first, size_t end) {
    return std::pair(first + (end - first) * size_t(k) / size_t(parts),
                     first + (end - first) * size_t(k + 1) / size_t(parts));
  };
  std::vector<TRepMTP> rows(total);
  sys::InParts(parts, [&](int k) {
    const auto [lo, hi] = rowsOf(k, 0, total);
    // The row 16 on asked for, both its lines, while this one moves: the
    // order jumps about the whole list.
    for (size_t i = lo; i < hi; ++i) {
      if (i + 16 < hi) prefetchRow(StGRep[dealt[i + 16].row]);
      rows[i] = std::move(StGRep[dealt[i].row]);
      rows[i].NameKl = named[dealt[i].slot].text;
    }
  }, kReadThreadsFrom);
  StGRep = std::move(rows);
  index_.reset();
  next_.clear();
  ends_.clear();

  const TParamRec& p = ParamRec();
  QStringList out;
  out << LogStampOperator(0);
  out << QStringLiteral(" Расчет зарплаты торговых представителей ") + QStringLiteral(" с ") +
             DMYToStr(p.db, p.mb, p.gb) + QStringLiteral(" по ") + DMYToStr(p.de, p.me, p.ge) + QLatin1Char('.');
  KSSetToMemo(p.h, p.h_set, out);
  KlSelToMemo(p.k, p.k_set, out);
  out << QStringLiteral(" менеджер ") + MgName;
  out << QStringLiteral(" базовая цена ") + QString::number(CodeCen);
  out << QString();
  const QString frame(104, QLatin1Char('-'));
  out << frame;
  out << QLatin1Char('|') + right(36, QStringLiteral("Покупатель   ")) + QStringLiteral("|Номер док.") +
             QStringLiteral("|Сумма док.") + QStringLiteral("|Дата отгр.") + QStringLiteral("|Дата опл. ") +
             QStringLiteral("|Сумма опл.") + QStringLiteral("|Зарплата  ") + QLatin1Char('|');
  out << frame;
  // What a part keeps from block to block: the date texts it made.
  struct Dates {
    std::unordered_map<int64_t, QByteArray> texts;
    // The days met lately, in front of the hash (its texts stay where they are).
    struct Slot {
      int64_t key = 0;
      const QByteArray* text = nullptr;
    };
    std::vector<Slot> recent = std::vector<Slot>(1024);
    const QByteArray& of(TDateTime d) {
      const int64_t key = int64_t(std::floor(d));
      Slot& slot = recent[size_t(uint64_t(key) & 1023)];
      if (slot.text && slot.key == key) return *slot.text;
      auto it = texts.find(key);
      if (it == texts.end()) it = texts.emplace(key, cp::toCp1251(right(10, DateToShortStr(d)))).first;
      slot = {key, &it->second};
      return it->second;
    }
  };
  std::vector<Dates> dates(static_cast<size_t>(parts));
  std::vector<int64_t> formatted(static_cast<size_t>(parts), 0);
  // The file's bytes made a block a part at a time, each row written in
  // place in them (the names' bytes are the buyers' own, the figures
  // ASCII); a round's blocks are written here once made, in order, into a
  // file put in place of the old one whole at the end (handed to a kept
  // thread to write while the next round is made, they were written no
  // sooner), and each keeps its room for the next round.
  SavedText saved(globals().DirTemp + QLatin1Char('/') + PrintFN);
  // A row is 106 bytes: a block of a part's rows some 430 KB.
  constexpr size_t kBlockRows = 4096;
  std::array<QByteArray, kPrintParts> blocks;
  auto handOver = [&] {
    for (QByteArray& b : blocks) {
      if (!b.isEmpty()) saved.write(b.constData(), b.size());
      b.resize(0);
    }
  };
  AppendTextLines(out, blocks[0]);
  // Each row written straight at the end of its block's bytes, with room
  // for the frame's width and three figures of printf's longest; the bytes
  // past `used` are room, cut off after the last row.
  constexpr qsizetype kRowRoom = 2048;
  auto put = [](char* p, const QByteArray& s) {
    CopyShortBytes(p, s.constData(), size_t(s.size()));
    return p + s.size();
  };
  auto putInt = [](char* p, long long v, int width) {
    char t[24];
    const int n = int(std::to_chars(t, t + sizeof t, v).ptr - t);
    if (n < width) p = std::fill_n(p, width - n, ' ');
    return std::copy_n(t, n, p);
  };
  // The figure written where its column's blanks end: most are short, so
  // blanks go in as one block (the row's room holds it) and the digits as
  // a few word copies.
  auto putFixed = [](char* p, double v, int width, int decimals, int64_t& count) {
    ++count;
    char t[400];
    const auto r = fixedChars(t, t + sizeof t, v, decimals);
    if (r.ec != std::errc()) {
      const QByteArray x = QString::asprintf("%*.*f", width, decimals, v).toLatin1();
      return std::copy_n(x.constData(), x.size(), p);
    }
    const int n = int(r.ptr - t);
    if (n < width) {
      if (width - n <= 16)
        std::memcpy(p, "                ", 16);
      else
        std::memset(p, ' ', size_t(width - n));
      p += width - n;
    }
    CopyShortBytes(p, t, size_t(n));
    return p + n;
  };
  // The sums of a column's figures repeat (an invoice's sum on each of its
  // payments, the usual payments): a figure's field kept by its value's
  // bits, direct-mapped, copied as two words where met again. A field's
  // text is its value's alone, so each thread keeps its own.
  struct FigureSlot {
    uint64_t bits = 0;
    uint32_t len = 0;  // 0: empty
    char text[20];
  };
  // Kept for the next run (64 KB): made afresh between the run's large
  // blocks, it left the next run's print a megabyte of fresh pages.
  static thread_local std::vector<FigureSlot> figures;
  figures.assign(2048, FigureSlot{});
  auto putSum = [&putFixed](char* p, double v, int64_t& count) {
    if (figures.empty()) figures.assign(2048, FigureSlot{});
    const auto bits = std::bit_cast<uint64_t>(v);
    FigureSlot& s = figures[size_t((bits * 0x9E3779B97F4A7C15ull) >> 53)];
    if (s.len != 0 && s.bits == bits) {
      std::memcpy(p, s.text, sizeof s.text);
      return p + s.len;
    }
    char* const e = putFixed(p, v, 10, 2, count);
    if (const size_t n = size_t(e - p); n <= sizeof s.text) {
      s.bits = bits, s.len = uint32_t(n);
      std::memcpy(s.text, p, n);
    }
    return e;
  };
  // Each row's payment and share, for the totals in the rows' order.
  struct Paid {
    double sum, share;
  };
  std::vector<Paid> paidOf(total);
  // Rows [from, to) at the end of the block.
  const auto makeRows = [&](size_t from, size_t to, QByteArray& file, Dates& days, int64_t& formattedHere) {
    int64_t count = 0;  // kept here: the parts' counts lie side by side
    constexpr qsizetype kBlockRoom = qsizetype(kBlockRows) * 106 + 4096 + kRowRoom;
    if (file.capacity() < kBlockRoom) file.reserve(kBlockRoom);
    qsizetype used = file.size();
    for (size_t k = from; k < to; ++k) {
      const Named& nm = named[dealt[k].slot];
      const TRepMTP& r = StGRep[k];
      const double share = r.MTPSumAsM();
      paidOf[k] = {r.MSum, share};
      // The room reserved first, grown only past it (a figure of hundreds
      // of digits).
      if (file.size() - used < kRowRoom)
        file.resize(std::max({file.capacity(), file.size() * 2, used + kRowRoom}));
      char* p = file.data() + used;
      *p++ = '|';
      std::memcpy(p, nm.field.data(), nm.field.size());
      p += nm.field.size();
      *p++ = '|';
      p = putInt(p, r.DocNom, 10);
      *p++ = '|';
      p = putSum(p, r.DocSum, count);
      *p++ = '|';
      p = put(p, days.of(r.DocDat));
      *p++ = '|';
      p = put(p, days.of(r.MDat));
      *p++ = '|';
      p = putSum(p, r.MSum, count);
      *p++ = '|';
      p = putSum(p, share, count);
      *p++ = '|';
      *p++ = '\r';
      *p++ = '\n';
      used = p - file.constData();
    }
    file.resize(used);
    formattedHere += count;
  };
  const size_t roundRows = kBlockRows * size_t(parts);
  // A round of blocks, one a part, then handed over together in order.
  for (size_t first = 0; first < total; first += roundRows) {
    const size_t end = std::min(total, first + roundRows);
    sys::InParts(parts, [&](int k) {
      const auto [lo, hi] = rowsOf(k, first, end);
      makeRows(lo, hi, blocks[size_t(k)], dates[size_t(k)], formatted[size_t(k)]);
    }, kReadThreadsFrom);
    if (end < total) handOver();
  }
  FiguresFormatted = std::accumulate(formatted.begin(), formatted.end(), int64_t(0));
  long double paid = 0, earned = 0;
  for (const Paid& x : paidOf) {
    paid += x.sum;
    earned += x.share;
  }
  QByteArray& file = blocks[size_t(parts) - 1];
  QStringList tail;
  tail << frame;
  tail << QLatin1Char('|') + right(80, QStringLiteral("     Итого ")) + QLatin1Char('|') + num(10, 2, paid) +
              QLatin1Char('|') + num(10, 2, earned) + QLatin1Char('|');
  tail << frame << QString() << QString();
  AppendTextLines(tail, file);
  handOver();
  saved.commit();
}

}  // namespace lmw::reports
