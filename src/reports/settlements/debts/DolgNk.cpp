#include "reports/settlements/debts/DolgNk.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "base/text/CellTexts.h"
#include "base/text/CodePage.h"
#include "base/text/FixedChars.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "clients/KlientDir.h"
#include "clients/KlCondOnce.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "platform/sys/Cores.h"
#include "platform/sys/HeapPolicy.h"
#include "platform/sys/KeptThreads.h"
#include "reports/framework/AmountTexts.h"
#include "reports/framework/FlatIndex.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/WriteBeside.h"
#include "reports/settlements/ProgressGuard.h"
#include "reports/settlements/SettlementStorage.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordDates.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

QString dnkFrame(int n) { return QLatin1Char('+') + QString(n - 2, QLatin1Char('-')) + QLatin1Char('+'); }
// n blanks appended.
void dnkPad(QString& out, qsizetype n) {
  static constexpr char kSpaces[] = "                                        ";
  for (; n > 0; n -= qsizetype(sizeof kSpaces - 1))
    out.append(QLatin1StringView(kSpaces, std::min<qsizetype>(n, sizeof kSpaces - 1)));
}

}  // namespace

namespace {

// "%.2f" of v into buf (room for 400 characters), its length answered: the
// print formats six amounts for each of many thousand rows, and the C
// library's conversion is several times dearer than the shared fast path.
int fixed2Chars(char* buf, double v) { return int(FixedChars(buf, buf + 400, v, 2).ptr - buf); }

// A row of the print written straight into its characters, in room kept
// for every row of the print, grown only where a field is wider than that.
// The cursor is a pointer into the room, not an index: each field's few
// characters would otherwise pay for the string's checks again.
class RowText {
 public:
  explicit RowText(qsizetype room) : s_(room, Qt::Uninitialized) { restart(); }
  void ch(char c) { *grow(1) = QLatin1Char(c); }
  void pad(qsizetype n) {
    if (n <= 0) return;
    if (n <= kBlanks && end_ - at_ >= kBlanks) {  // one store of blanks where the row has room
      std::memcpy(at_, blanks(), sizeof(QChar) * kBlanks);
      at_ += n;
      return;
    }
    std::fill_n(grow(n), n, QLatin1Char(' '));
  }
  void latin1(const char* p, qsizetype n) {
    QChar* d = grow(n);
    for (qsizetype i = 0; i < n; ++i) d[i] = QLatin1Char(p[i]);
  }
  void text(QStringView t) { std::copy(t.begin(), t.end(), grow(t.size())); }
  // t right-aligned in width (whole when longer), as rightJustified.
  void right(QStringView t, qsizetype width) {
    pad(width - t.size());
    std::copy(t.begin(), t.end(), grow(t.size()));
  }
  void right(int32_t v, qsizetype width) {
    char buf[16];
    const int n = int(std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
    pad(width - n);
    latin1(buf, n);
  }
  // Most amounts of a row are zero (the age buckets but one) or short:
  // their characters are made here, the rest by the general conversion.
  void fixed2(double v, qsizetype width) {
    if (v == 0) {
      static constexpr char kZero[] = "-0.00";
      const int n = std::signbit(v) ? 5 : 4;
      pad(width - n);
      latin1(kZero + 5 - n, n);
      return;
    }
    unsigned long long k;
    if (!FixedStepsOf(v, 2, k) || k > 0xFFFFFFFFull) {
      char buf[400];
      const int n = fixed2Chars(buf, v);
      pad(width - n);
      latin1(buf, n);
      return;
    }
    char t[16];
    char* const e = t + sizeof t;
    char* p = fixedchars::StepsBefore(e, static_cast<unsigned>(k), 2);
    if (std::signbit(v)) *--p = '-';
    pad(width - (e - p));
    latin1(p, e - p);
  }
  // n units (16 at the most) copied in: one fixed copy where the row has
  // the room.
  void units(const QChar* p, qsizetype n) {
    if (end_ - at_ >= 16) {
      std::memcpy(at_, p, 16 * sizeof(QChar));
      at_ += n;
      return;
    }
    std::copy_n(p, n, grow(n));
  }
  // The row written so far as a text of texts' blocks; the next row
  // starts in the same room.
  QString take(CellTexts& texts) {
    const QChar* const from = s_.constData();
    const qsizetype n = at_ - from;
    QString t = texts.made(n, [&](char16_t* d) { std::memcpy(d, from, sizeof(QChar) * size_t(n)); });
    restart();
    return t;
  }

 private:
  QChar* grow(qsizetype k) {
    if (end_ - at_ < k) [[unlikely]]
      widen(k);
    QChar* d = at_;
    at_ += k;
    return d;
  }
  void restart() {
    at_ = s_.data();
    end_ = at_ + s_.size();
  }
  [[gnu::noinline]] void widen(qsizetype k) {
    const qsizetype used = at_ - s_.constData();
    s_.resize(std::max(used + k, 2 * s_.size()));
    at_ = s_.data() + used;
    end_ = s_.data() + s_.size();
  }
  static constexpr qsizetype kBlanks = 16;
  static const QChar* blanks() {
    static const std::array<QChar, kBlanks> b = [] {
      std::array<QChar, kBlanks> a;
      a.fill(QLatin1Char(' '));
      return a;
    }();
    return b.data();
  }
  QString s_;
  QChar* at_ = nullptr;
  QChar* end_ = nullptr;
};

// The amounts of a print's rows, right-aligned in one width: each text made
// once per value and copied after, a print's amounts repeating (most of its
// age buckets are zero) where each conversion cost several times a copy.
class AmountUnits {
 public:
  explicit AmountUnits(int width) : width_(width) {}
  void put(RowText& l, double v) {
    const Text& t = texts_.of(v, [this](double x) { return make(x); });
    if (t.n < 0) return l.fixed2(v, width_);  // longer than a slot holds
    l.units(t.units.data(), t.n);
  }

 private:
  struct Text {
    std::array<QChar, 16> units;
    int8_t n = -1;
  };
  Text make(double x) const {
    char buf[400];
    const int n = fixed2Chars(buf, x);
    const int lead = std::max(width_ - n, 0);
    Text t;
    if (lead + n > int(t.units.size())) return t;
    std::fill_n(t.units.data(), lead, QLatin1Char(' '));
    for (int i = 0; i < n; ++i) t.units[size_t(lead + i)] = QLatin1Char(buf[i]);
    t.n = int8_t(lead + n);
    return t;
  }
  int width_;
  AmountTexts<Text> texts_;
};

}  // namespace

void AppendFixed2(QString& out, int width, double v) {
  char buf[400];  // the largest double in fixed notation has 309 digits
  const int n = fixed2Chars(buf, v);
  dnkPad(out, width - n);
  out.append(QLatin1StringView(buf, n));
}

namespace {

// Records of one kind in a megabyte, as the record file's scan window reads
// them: blocks of this size follow one another window by window, where
// smaller ones would read each window's tail again.
template <class R>
constexpr qint64 kScanRecords = std::max<qint64>(1, (qint64(1) << 20) / R::kSize);


uint64_t numberAndClient(int32_t nom, int32_t kod) { return (uint64_t(uint32_t(nom)) << 32) | uint32_t(kod); }

// The sales invoices with Σ kol·czg of their lines, fn(header, sum) for the
// headers accepted first by want(header). The files are looked at where
// they lie (the caller holds the store's read lock): of a header only a few
// fields are read, of a line its quantity and price, where a copy of the
// files would move every byte of them.
template <class Want, class Fn>
void forEachInvoiceSum(Want want, Fn fn) {
  const FileTable& ft = fileTable();
  RecordSpan<Naklad_1> z(ft.nz_a.path);
  RecordSpan<Prihod_2> t(ft.nt_a.path);
  const qint64 lineCount = t.count();
  z.forEach([&](const Naklad_1& h, qint64) {
    if (!want(h)) return;
    long double v = 0;
    const qint64 first = qint64(h.bp()) + 1, last = std::min<qint64>(h.ep(), lineCount - 1);
    if (last >= first) {
      const auto* l = reinterpret_cast<const Prihod_2*>(t.view(first, last - first + 1));
      for (qint64 k = 0; k <= last - first; ++k) v += static_cast<long double>(l[k].kol()) * l[k].czg();
    }
    fn(h, StoreReal48(double(v)));
  });
}

// The rows by invoice number and buyer. Of several rows of one pair the one
// an earlier sort by date (stable) puts first is found: the earliest dated,
// of equal dates the first made. Invoice numbers mostly run from 1 with few
// gaps: then a table by number leads to a short list of the rows of that
// number; other numbers go through an open-addressed index.
class RowIndex {
 public:
  explicit RowIndex(std::vector<TRepDolgNk>& rows) : rows_(rows) {
    int64_t most = 0;
    bool dense = true;
    for (const TRepDolgNk& r : rows) {
      dense = dense && r.DocNom >= 0;
      most = std::max<int64_t>(most, r.DocNom);
    }
    dense_ = dense && most <= int64_t(rows.size()) * 4 + 4096;
    if (dense_) {
      head_.assign(size_t(most) + 1, kNone);
      next_.assign(rows.size(), kNone);
      kod_.resize(rows.size());
    } else {
      index_.reserve(rows.size());
    }
    for (uint32_t i = 0; i < rows.size(); ++i) add(i);
  }
  TRepDolgNk* find(int32_t nom, int32_t kod) {
    const uint32_t i = at(nom, kod);
    return i == kNone ? nullptr : &rows_[i];
  }
  // Starts loading the row of a lookup a little ahead: the rows lie all
  // over memory.
  void prefetch(int32_t nom, int32_t kod) {
    const uint32_t i = at(nom, kod);
    if (i != kNone) __builtin_prefetch(&rows_[i], 1);
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  // Whether row i comes before row j in the earlier order (same pair).
  bool before(uint32_t i, uint32_t j) const { return rows_[i].DocDat < rows_[j].DocDat; }
  void add(uint32_t i) {
    const TRepDolgNk& r = rows_[i];
    if (!dense_) {
      auto [v, made] = index_.emplace(numberAndClient(r.DocNom, r.CodeKl), i);
      if (!made && before(i, *v)) *v = i;
      return;
    }
    kod_[i] = r.CodeKl;
    uint32_t* link = &head_[size_t(r.DocNom)];
    for (; *link != kNone; link = &next_[*link])
      if (kod_[*link] == r.CodeKl) {
        if (before(i, *link)) {  // takes the place of the later one
          next_[i] = next_[*link];
          *link = i;
        }
        return;
      }
    *link = i;
  }
  uint32_t at(int32_t nom, int32_t kod) const {
    if (!dense_) {
      const uint32_t* v = index_.find(numberAndClient(nom, kod));
      return v ? *v : kNone;
    }
    if (nom < 0 || size_t(nom) >= head_.size()) return kNone;
    for (uint32_t i = head_[size_t(nom)]; i != kNone; i = next_[i])
      if (kod_[i] == kod) return i;
    return kNone;
  }

  std::vector<TRepDolgNk>& rows_;
  bool dense_ = false;
  std::vector<uint32_t> head_, next_;
  std::vector<int32_t> kod_;
  FlatIndex<uint64_t, uint32_t, SpreadHash> index_;
};

void dnkLater(TDateTime& kept, TDateTime d) {
  if (d > kept) kept = d;
}

QString dnkManagerName(int32_t code, const QString& other) {
  if (code < 1 || code > 200) return other;
  return namedLists().ManagerNames[size_t(code - 1)].Name();
}

// The date texts of a print: many invoices share a day, and each text
// formatted anew reads the time zone. The days met last are found again at
// one slot, without a look into the map: a buyer's rows come by date, two
// days a row.
struct DateTexts {
  std::unordered_map<int64_t, QString> known;
  struct Seen {
    int64_t key = 0;
    const QString* text = nullptr;  // in known, whose nodes stay where they are
  };
  std::array<Seen, 64> seen{};
  const QString& text(TDateTime d) {
    const int64_t key = int64_t(std::floor(d));
    Seen& s = seen[size_t(key) & (seen.size() - 1)];
    if (s.text && s.key == key) return *s.text;
    auto it = known.find(key);
    if (it == known.end()) it = known.emplace(key, DateToShortStr(d)).first;
    s = {key, &it->second};
    return it->second;
  }
};

// The blocks of the prints' lines, kept for the next run: a print of a
// hundred thousand lines took a heap block a line, freed one by one with
// the report, and wrote each run's lines to fresh memory.
CellBlocks& printLineBlocks() {
  static CellBlocks blocks;
  static const bool dropsWhenIdle = (sys::AddIdleSpare([] { printLineBlocks().drop(); }), true);
  (void)dropsWhenIdle;
  return blocks;
}

// A print's lines kept in its list and each encoded into the file's block
// as it is added, while its characters are still in cache: written whole
// first and encoded after, the print's characters were all read back from
// memory. The file replaces the old one at commit, as a print written
// after.
class PrintLines {
 public:
  PrintLines(QStringList& lines, const QString& path) : lines_(lines), saved_(path), block_(kBlock, Qt::Uninitialized) {
    for (const QString& l : lines_) encode(l);
  }
  PrintLines& operator<<(QString l) {
    encode(l);
    lines_ << std::move(l);
    return *this;
  }
  void commit() {
    flush();
    saved_.commit();
  }
  // Lines already in the list whose bytes were encoded elsewhere: written
  // after those added before.
  void adopt(const char* p, qsizetype n) {
    flush();
    if (n > 0) saved_.write(p, n);
  }

 private:
  static constexpr qsizetype kBlock = qsizetype(1) << 18;
  void encode(const QString& l) {
    const qsizetype need = l.size() + 2;
    if (used_ + need > block_.size()) {
      flush();
      if (need > block_.size()) block_.resize(need);
    }
    PutTextLine(l, block_.data() + used_);
    used_ += need;
  }
  void flush() {
    if (used_ > 0) saved_.write(block_.constData(), used_);
    used_ = 0;
  }
  QStringList& lines_;
  SavedText saved_;
  QByteArray block_;
  qsizetype used_ = 0;
};

// Lets go of a print's lines, the many that lie in one block in one step.
void letGoLines(QStringList& lines) {
  if (lines.isDetached()) LetGoTexts(lines.data(), size_t(lines.size()));
  lines.clear();
}

}  // namespace

TDolgNk::~TDolgNk() {
  letGoLines(MemoPrint);
  // A buyer's rows follow one another and share its name: one step for
  // each buyer's run, not a locked instruction a row.
  LetGoTextsAt(StGRep.size(), [this](size_t i) -> QString& { return StGRep[i].NameKl; });
}

bool TDolgNk::StGRepCompXE(const TRepDolgNk& a, const TRepDolgNk& b) {
  if (a.CodeMg != b.CodeMg) return a.CodeMg < b.CodeMg;
  if (a.NameKl != b.NameKl) return cp::toCp1251(a.NameKl) < cp::toCp1251(b.NameKl);
  if (a.DocDat != b.DocDat) return a.DocDat < b.DocDat;
  return a.DocNom < b.DocNom;
}

bool TDolgNk::Work() {
  StGRep.clear();
  return settlementStorage().RunOnStoreFiles([this] {
    WorkFile();
    Print();
  });
}

void TDolgNk::WorkFile() {
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  bool ok = false;
  DefDOfK = EdDay.trimmed().toInt(&ok);
  if (!ok) DefDOfK = 0;
  SelMCode = MgObj;
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  ProgressGuard hide{progress};
  TKlientDir& dir = KlientDir();
  const FileTable& ft = fileTable();
  if (progress) progress(1, 0);
  RecordDates days;
  // The client tests and the manager of a buyer, once per buyer: each
  // lookup of the directory checks its file. By code in a table where codes
  // are small, as the store's are.
  struct Buyer {
    bool known = false, passes = false;
    int32_t mg = 0;
  };
  constexpr int32_t kDenseCodes = 1 << 20;
  std::vector<Buyer> byCode;
  std::unordered_map<int32_t, Buyer> others;
  const KlCondOnce klPasses(p.k, p.k_set);
  auto buyer = [&](int32_t kod) -> const Buyer& {
    Buyer* b;
    if (kod >= 0 && kod < kDenseCodes) {
      if (size_t(kod) >= byCode.size()) byCode.resize(std::max<size_t>(size_t(kod) + 1, 2 * byCode.size()));
      b = &byCode[size_t(kod)];
    } else {
      b = &others[kod];
    }
    if (!b->known) {
      b->known = true;
      b->passes = klPasses(kod) && (SelMCode == 1000 || TestMCodeKl(kod, SelMCode));
      b->mg = b->passes ? dir.MCodeKl(kod) : 0;
    }
    return *b;
  };
  // One walk over the invoices: the sales of the period become rows, and
  // the returns naming a sale (from the period's start on) are kept to be
  // taken off once every row is known.
  struct Return {
    int32_t nom, kod;
    double sum;
    TDateTime dat;
  };
  std::vector<Return> returns;
  bool sale = false, back = false;
  // The account filter's answer for the last section met: invoices come in
  // runs of one section, and each asking reads the settings anew.
  int32_t lastKS = INT32_MIN;  // none: sections are 16-bit
  bool lastKSIn = false;
  const auto inKS = [&](int32_t h) {
    if (h != lastKS) lastKS = h, lastKSIn = InSelKS(h);
    return lastKSIn;
  };
  // A row for an invoice at the most: the list never grows by copying its
  // rows again.
  StGRep.reserve(size_t(RecordSpan<Naklad_1>(ft.nz_a.path).count()));
  forEachInvoiceSum(
      [&](const Naklad_1& z) {
        if (z.n() < 1 || !z.f1() || !z.f2()) return false;
        datt = days.of(z.d(), z.m(), z.g());
        if (datt < datb || !inKS(z.h())) return false;
        sale = datt < date && buyer(z.kod()).passes;
        back = z.dop_na() >= 1 && klPasses(z.kod());
        return sale || back;
      },
      [&](const Naklad_1& z, double t) {
        if (sale && t > 0) StGRep.push_back(TRepDolgNk::CreateNul(z.kod(), buyer(z.kod()).mg, z.n(), datt, t));
        if (back && t < 0) returns.push_back({z.dop_na(), z.kod(), t, datt});
      });
  // No sort here: the print sorts the rows it keeps (stably, on keys that
  // include these), and the index finds what a sorted collection would.
  RowIndex rows(StGRep);
  if (progress) progress(2, 33);
  for (const Return& b : returns)
    if (TRepDolgNk* r = rows.find(b.nom, b.kod)) {
      r->RSum = StoreReal48(r->RSum - b.sum);
      dnkLater(r->MDat, b.dat);
    }
  if (progress) progress(3, 66);
  RecordSpan<TAccountRec> money(ft.balans);
  const qint64 n = money.count();
  constexpr qint64 kAhead = 8;
  constexpr qint64 kBlock = kScanRecords<TAccountRec>;
  for (qint64 i = 0; i < n; i += kBlock) {
    const qint64 m = std::min<qint64>(kBlock, n - i);
    const auto* block = reinterpret_cast<const TAccountRec*>(money.view(i, m));
    for (qint64 at = 0; at < m; ++at) {
      // The fields read of an operation further ahead start loading from
      // memory (its date, sum, number, split slots and buyer: a mapped file
      // is not copied into the cache first), and the index slots of one a
      // few ahead: the lookups land all over the index.
      if (at + 2 * kAhead < m) {
        const TAccountRec* ahead = block + at;
        prefetchFields(ahead, 2 * kAhead, 0, 5);
        prefetchFields(ahead, 2 * kAhead, 172, 413);
        prefetchFields(ahead, 2 * kAhead, 731, 735);
      }
      if (at + kAhead < m) {
        const TAccountRec& a = block[at + kAhead];
        if (a.DNom() >= 1) rows.prefetch(a.DNom(), a.KodI());
        if (a.DNomAr(0) >= 1) rows.prefetch(a.DNomAr(0), a.KodI());
      }
      const TAccountRec& b = block[at];
      if (b.n() < 1) continue;
      const TDateTime d = days.of(b.d(), b.m(), b.g());
      auto pay = [&](int32_t nom, double sum) {
        if (TRepDolgNk* r = rows.find(nom, b.KodI())) {
          r->MSum = StoreReal48(r->MSum + sum);
          dnkLater(r->MDat, d);
        }
      };
      if (b.DNom() >= 1) pay(b.DNom(), b.Sum());
      for (uint64_t named = b.usedSplitSlots(); named; named &= named - 1) {
        const int k = std::countr_zero(named);
        pay(b.DNomAr(k), b.SumAr(k));
      }
    }
  }
}

void TDolgNk::writeHead(const QString& title) {
  const TParamRec& p = ParamRec();
  letGoLines(MemoPrint);
  MemoPrint << LogStampOperator(0);
  MemoPrint << title + QStringLiteral(" с ") + BeginDateText(p) + QStringLiteral(" по ") + EndDateText(p) +
                   QLatin1Char('.');
  KSSetToMemo(p.h, p.h_set, MemoPrint);
  KlSelToMemo(p.k, p.k_set, MemoPrint);
  MemoPrint << QStringLiteral(" менеджер ") + MgText << QString();
}

namespace {

// A row's amounts added to its buyer's, its manager's and the grand totals.
// A zero added gives each total back: the totals are StoreReal48's (never
// -0, never NaN), whose rounding keeps a value it made, and most of a row's
// age buckets are zero.
template <int N>
void addToTotals(const double* v, double* buyer, double* manager, double* all) {
  for (int i = 0; i < N; ++i) {
    if (v[i] == 0) continue;
    buyer[i] = StoreReal48(buyer[i] + v[i]);
    manager[i] = StoreReal48(manager[i] + v[i]);
    all[i] = StoreReal48(all[i] + v[i]);
  }
}

// Walks the rows with a buyer subtotal at each change of buyer and a manager
// subtotal at each change of manager, then the last ones and the grand total.
template <int N, class Values, class RowLine, class SubLine>
void walkBuyers(const std::vector<TRepDolgNk>& rows, Values values, RowLine rowLine, SubLine sub,
                const std::function<void()>& frameLine) {
  double buyer[N] = {}, manager[N] = {}, all[N] = {};
  auto reset = [](double* t) { std::fill(t, t + N, 0.0); };
  const TRepDolgNk* prev = nullptr;
  for (const TRepDolgNk& r : rows) {
    if (prev && prev->CodeKl != r.CodeKl) {
      frameLine();
      sub(0, prev->CodeMg, buyer, true);
      frameLine();
      reset(buyer);
      if (prev->CodeMg != r.CodeMg) {
        sub(1, prev->CodeMg, manager, true);
        frameLine();
        reset(manager);
      }
    }
    double v[N];
    values(r, v);
    rowLine(r, v);
    addToTotals<N>(v, buyer, manager, all);
    prev = &r;
  }
  frameLine();
  sub(0, 0, buyer, false);
  frameLine();
  sub(1, prev ? prev->CodeMg : -1, manager, false);
  frameLine();
  sub(2, 0, all, false);
  frameLine();
}

// The buyers of a print, each met once a run (a buyer has many invoices):
// its key text (name and code), credit days and manager, and the key's
// bytes the order compares. The rows are then ordered by their buyer's rank
// and, within one buyer, by date and number: the stable order by manager,
// key bytes, date and number, with the names compared once per buyer and
// no row moved but once.
class PrintBuyers {
 public:
  explicit PrintBuyers(int32_t defDays) : defDays_(defDays) {}

  // Fills r's credit days from its buyer's card; answers the buyer's slot.
  // The key text goes to the rows kept once they are ordered (ordered()).
  uint32_t name(TRepDolgNk& r) {
    const uint32_t slot = slotOf(r.CodeMg, r.CodeKl);
    if (slot == buyers_.size()) {
      int32_t days = defDays_;
      const QString name = KlientDir().NameAndKredKS(r.CodeKl, days);
      Buyer b{keyOf(name, r.CodeKl), {}, days, r.CodeMg};
      cp::toCp1251(QStringView(b.key), reinterpret_cast<char*>(b.bytes.data()));
      buyers_.push_back(std::move(b));
    }
    r.DOfKr = buyers_[slot].days;
    return slot;
  }

  size_t count() const { return buyers_.size(); }

  // The rows kept (indices into all, each with its buyer's slot), moved out
  // of all in the report's order; order, when asked, gets the position in
  // rows of each one in that order.
  std::vector<TRepDolgNk> ordered(std::vector<TRepDolgNk>& all, const std::vector<uint32_t>& rows,
                                  const std::vector<uint32_t>& buyerOf,
                                  std::vector<uint32_t>* order = nullptr) const {
    // Compared by manager and the key's first sixteen bytes as numbers
    // (most pairs differ there), the whole bytes only where those agree.
    struct ByKey {
      int32_t mg;
      uint32_t slot;
      uint64_t head[2];
    };
    std::vector<ByKey> bySlot(buyers_.size());
    std::vector<uint32_t> rank(buyers_.size());
    for (uint32_t i = 0; i < bySlot.size(); ++i) {
      const unsigned char* h = buyers_[i].bytes.data();
      uint64_t hi = 0, lo = 0;
      for (int k = 0; k < 8; ++k) hi = hi << 8 | h[k], lo = lo << 8 | h[k + 8];
      bySlot[i] = {buyers_[i].mg, i, {hi, lo}};
    }
    auto less = [&](const ByKey& x, const ByKey& y) {
      if (x.mg != y.mg) return x.mg < y.mg;
      if (x.head[0] != y.head[0]) return x.head[0] < y.head[0];
      if (x.head[1] != y.head[1]) return x.head[1] < y.head[1];
      return std::memcmp(buyers_[x.slot].bytes.data(), buyers_[y.slot].bytes.data(), kKey) < 0;
    };
    std::sort(bySlot.begin(), bySlot.end(), less);
    // Two buyers of one manager may have the same bytes (a character
    // Windows-1251 lacks): one rank, their rows merged by date and number.
    uint32_t ranks = 0;
    for (uint32_t i = 0; i < bySlot.size(); ++i) {
      if (i > 0 && less(bySlot[i - 1], bySlot[i])) ++ranks;
      rank[bySlot[i].slot] = ranks;
    }
    if (!bySlot.empty()) ++ranks;
    std::vector<uint32_t> start(size_t(ranks) + 1, 0);
    for (uint32_t s : buyerOf) ++start[rank[s] + 1];
    for (uint32_t r = 0; r < ranks; ++r) start[r + 1] += start[r];
    struct Key {
      TDateTime dat;
      int32_t nom;
      uint32_t at;  // in rows
    };
    std::vector<Key> keys(rows.size());
    {
      std::vector<uint32_t> next(start.begin(), start.end() - 1);
      for (size_t k = 0; k < rows.size(); ++k) {
        const TRepDolgNk& r = all[rows[k]];
        keys[next[rank[buyerOf[k]]]++] = {r.DocDat, r.DocNom, uint32_t(k)};
      }
    }
    auto before = [](const Key& a, const Key& b) { return a.dat != b.dat ? a.dat < b.dat : a.nom < b.nom; };
    for (uint32_t r = 0; r < ranks; ++r) {
      Key* const first = keys.data() + start[r];
      Key* const last = keys.data() + start[r + 1];
      if (last - first > 32) {
        std::stable_sort(first, last, before);
        continue;
      }
      for (Key* i = first + 1; i < last; ++i) {  // a buyer's few rows: in place, stable
        const Key k = *i;
        Key* j = i;
        for (; j > first && before(k, j[-1]); --j) *j = j[-1];
        *j = k;
      }
    }
    std::vector<TRepDolgNk> out;
    out.reserve(keys.size());
    if (order) order->resize(keys.size());
    // Each row kept gets its buyer's key text, the text's count stepped
    // once a buyer for all its rows, not with a locked instruction a row.
    std::vector<uint32_t> uses(buyers_.size(), 0);
    for (uint32_t s : buyerOf) ++uses[s];
    for (size_t s = 0; s < buyers_.size(); ++s)
      if (QTypedArrayData<char16_t>* d = buyers_[s].key.data_ptr().d; d && uses[s] > 0 && uses[s] < INT_MAX / 2)
        d->ref_.fetchAndAddRelaxed(int(uses[s]));
      else
        uses[s] = 0;  // copied plainly
    for (size_t i = 0; i < keys.size(); ++i) {
      if (i + 8 < keys.size()) __builtin_prefetch(&all[rows[keys[i + 8].at]]);  // the rows lie all over the list
      out.push_back(std::move(all[rows[keys[i].at]]));
      const uint32_t s = buyerOf[keys[i].at];
      // Moved in, not assigned from a copy: a conditional of this text and
      // the const key would be a const text, copied with a locked step up
      // and let go with a locked step down, a row each.
      if (uses[s]) {
        const QString::DataPointer& p = buyers_[s].key.data_ptr();
        out.back().NameKl = QString(QString::DataPointer(p.d, p.ptr, p.size));
      } else {
        out.back().NameKl = buyers_[s].key;
      }
      if (order) (*order)[i] = keys[i].at;
    }
    return out;
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr int32_t kDenseCodes = 1 << 20;
  static constexpr qsizetype kKey = 40;  // units of a key text
  struct Buyer {
    QString key;
    std::array<unsigned char, kKey> bytes;  // the key in Windows-1251, which the order compares
    int32_t days, mg;
  };
  // The name in its first 35 units (blanks after a shorter one), '*' and the
  // code, cut or filled with blanks to 40 units: made in place, where
  // justified and joined texts took a heap block each step.
  static QString keyOf(const QString& name, int32_t kod) {
    QString key(kKey, QLatin1Char(' '));
    QChar* d = key.data();
    const qsizetype n = std::min<qsizetype>(name.size(), 35);
    std::copy_n(name.constData(), n, d);
    d[35] = QLatin1Char('*');
    char digits[16];
    const int k = int(std::to_chars(digits, digits + sizeof digits, kod).ptr - digits);
    for (int i = 0; i < k && 36 + i < kKey; ++i) d[36 + i] = QLatin1Char(digits[i]);
    return key;
  }
  // The slot of a buyer with its manager, buyers_.size() for a new one: by
  // the buyer's code in a table where codes are small (a buyer has one
  // manager), else, or for a second manager, by both in the index.
  uint32_t slotOf(int32_t mg, int32_t kod) {
    const uint32_t fresh = uint32_t(buyers_.size());
    if (kod >= 0 && kod < kDenseCodes) {
      if (size_t(kod) >= byCode_.size()) byCode_.resize(std::max<size_t>(size_t(kod) + 1, 2 * byCode_.size()), kNone);
      uint32_t& at = byCode_[size_t(kod)];
      if (at == kNone) return at = fresh;
      if (buyers_[at].mg == mg) return at;
    }
    return *index_.emplace(numberAndClient(mg, kod), fresh).first;
  }
  int32_t defDays_;
  std::vector<Buyer> buyers_;
  std::vector<uint32_t> byCode_;
  FlatIndex<uint64_t, uint32_t, SpreadHash> index_;  // the others' slots by manager and buyer
};

}  // namespace

void TDolgNk::Print() {
  PrintFN = QStringLiteral("repdnk-") + ComponentName + QStringLiteral(".txt");
  // The rows kept, with their buyers (the collection frees the others).
  PrintBuyers buyers(DefDOfK);
  std::vector<uint32_t> kept, buyerOf;
  kept.reserve(StGRep.size());
  buyerOf.reserve(StGRep.size());
  // One day for the whole print: the clock read once, not twice a row.
  const TDateTime today = TRepDolgNk::Today();
  // The debt and its four age buckets of each row kept, as the overdue test
  // found them: the print takes them from here, not from a second ageing.
  using Ages = std::array<double, 5>;
  std::vector<Ages> ages;
  ages.reserve(StGRep.size());
  {
    // The buyers' cards under one read lock, not one lock per card, from
    // the card file opened once.
    FlatStoreLocker lock(FlatLockRead);
    KlientCardsKept cards;
    for (uint32_t i = 0; i < StGRep.size(); ++i) {
      TRepDolgNk& r = StGRep[i];
      const uint32_t slot = buyers.name(r);
      double test = 0;
      Ages a;
      r.Ageing(today, test, a[1], a[2], a[3], a[4]);
      if (std::fabs(test) >= 0.01) {
        a[0] = test;  // a kept row's test is its whole debt
        kept.push_back(i), buyerOf.push_back(slot), ages.push_back(a);
      }
    }
  }
  std::vector<uint32_t> order;
  StGRep = buyers.ordered(StGRep, kept, buyerOf, &order);
  {
    std::vector<Ages> inOrder(order.size());
    for (size_t j = 0; j < order.size(); ++j) inOrder[j] = ages[order[j]];
    ages = std::move(inOrder);
  }
  writeHead(QStringLiteral(" Просроченные долги покупателей "));
  constexpr int w = 135;
  constexpr int N = 6;
  const size_t rowCount = StGRep.size();
  // A row's amounts: its payments, its debt and its four age buckets.
  auto values = [&](size_t i, double* v) {
    v[0] = StGRep[i].MSum;
    std::copy(ages[i].begin(), ages[i].end(), v + 1);
  };
  auto managerLabel = [](int32_t mg, bool inLoop) {
    return QStringLiteral("     Итого по менеджеру ") + dnkManagerName(mg, inLoop ? QStringLiteral("*") : QString());
  };
  // The totals first, in the rows' order (each is rounded at every step, so
  // its order is the lines'): a buyer's at each change of buyer, a
  // manager's at each change of manager, then the last ones and the grand
  // total. The lines are then made in pieces at once.
  struct Break {
    size_t at;  // before this row
    double buyer[N], manager[N];
    bool manager2;  // the manager changes too
    QString label;  // of the manager's line
  };
  std::vector<Break> breaks;
  breaks.reserve(buyers.count());
  double endBuyer[N] = {}, endManager[N] = {}, all[N] = {};
  for (size_t i = 0; i < rowCount; ++i) {
    const TRepDolgNk& r = StGRep[i];
    if (i > 0 && StGRep[i - 1].CodeKl != r.CodeKl) {
      Break& b = breaks.emplace_back();
      b.at = i;
      std::copy(endBuyer, endBuyer + N, b.buyer);
      std::fill(endBuyer, endBuyer + N, 0.0);
      b.manager2 = StGRep[i - 1].CodeMg != r.CodeMg;
      if (b.manager2) {
        std::copy(endManager, endManager + N, b.manager);
        std::fill(endManager, endManager + N, 0.0);
        b.label = managerLabel(StGRep[i - 1].CodeMg, true);
      }
    }
    double v[N];
    values(i, v);
    addToTotals<N>(v, endBuyer, endManager, all);
  }
  const QString endLabel = managerLabel(rowCount ? StGRep.back().CodeMg : -1, false);
  // The pieces begin at a change of buyer, a few thousand rows apart; a
  // piece's lines are its rows', those of the changes within it, and the
  // last piece's end.
  const size_t pieceRows = std::max<size_t>(PieceRows, 1);
  std::vector<size_t> from{0}, firstBreak{0}, firstLine{0};
  for (size_t k = 0; k < breaks.size(); ++k)
    if (breaks[k].at - from.back() >= pieceRows) from.push_back(breaks[k].at), firstBreak.push_back(k);
  const size_t pieces = from.size();
  from.push_back(rowCount);
  firstBreak.push_back(breaks.size());
  for (size_t p = 0; p < pieces; ++p) {
    size_t lines = from[p + 1] - from[p];
    for (size_t k = firstBreak[p]; k < firstBreak[p + 1]; ++k) lines += breaks[k].manager2 ? 5 : 3;
    if (p + 1 == pieces) lines += 7;
    firstLine.push_back(firstLine.back() + lines);
  }
  PrintLines out(MemoPrint, globals().DirTemp + QLatin1Char('/') + PrintFN);
  out << dnkFrame(w);
  out << QLatin1Char('|') + QStringLiteral("Покупатель   ").rightJustified(36) +
             QStringLiteral("|Отсрочка|Дата отгр.|Дата опл. |Сумма опл.|Долг всего|Долг (7+) |Долг (14+)|Долг (21+)|Долг "
                            "(28+)|");
  out << dnkFrame(w);
  const qsizetype base = MemoPrint.size();
  MemoPrint.reserve(base + qsizetype(firstLine.back()) + 2);
  MemoPrint.resize(base + qsizetype(firstLine.back()));
  QString* const firstSlot = MemoPrint.data() + base;
  // What a part keeps from one piece to its next: its texts' block, its
  // row's room, the texts of the amounts and days it met.
  struct Maker {
    CellTexts texts{&printLineBlocks()};
    RowText b{48}, l{w};
    AmountUnits amounts{10};
    DateTexts dates;
    QString frame = dnkFrame(w);  // a part's own: its copies count on no other part's text
    QString buyerName, buyerText;
    int32_t buyerDays = 0;
  };
  // A piece's lines encoded as they are made, written here in order.
  struct Bytes {
    QByteArray b;
    qsizetype used = 0;
    void add(const QString& l) {
      const qsizetype need = l.size() + 2;
      if (used + need > b.size()) b.resize(std::max(used + need, 2 * b.size()));
      PutTextLine(l, b.data() + used);
      used += need;
    }
  };
  // Three parts at the most: the lines are written here as their pieces
  // end, and more makers would only wait for the writes.
  const int parts = sys::partsWithin(qint64(pieces), std::min(3, sys::usableCores()));
  // The parts' rooms and the pieces' bytes taken here, from the heap this
  // thread frees them to and takes them from again next run: taken on the
  // parts' threads, they went back to the system from there and each run
  // touched fresh pages.
  std::vector<std::unique_ptr<Maker>> makers(static_cast<size_t>(parts));
  for (std::unique_ptr<Maker>& m : makers) m = std::make_unique<Maker>();
  std::vector<Bytes> bytes(pieces);
  for (size_t p = 0; p < pieces; ++p) bytes[p].b.resize(qsizetype(firstLine[p + 1] - firstLine[p]) * (w + 2));
  const QString buyerLabel = QStringLiteral("     Итого по покупателю "), allLabel = QStringLiteral("     Итого ");
  sys::InPiecesInOrder(
      parts, pieces,
      [&](int part, size_t p) {
        Maker& m = *makers[size_t(part)];
        Bytes& o = bytes[p];
        QString* line = firstSlot + firstLine[p];
        auto put = [&](QString t) {
          o.add(t);
          *line++ = std::move(t);
        };
        RowText& l = m.l;
        auto sub = [&](const QString& label, const double* t) {
          l.ch('|');
          l.right(label, 67);
          for (int i = 0; i < N; ++i) {
            l.ch('|');
            l.fixed2(t[i], 10);
          }
          put(l.take(m.texts));
        };
        size_t k = firstBreak[p];
        for (size_t i = from[p]; i < from[p + 1]; ++i) {
          if (k < breaks.size() && breaks[k].at == i) {
            const Break& c = breaks[k++];
            put(m.frame);
            sub(buyerLabel, c.buyer);
            put(m.frame);
            if (c.manager2) {
              sub(c.label, c.manager);
              put(m.frame);
            }
          }
          // A row's text up to its dates is its buyer's, whose rows follow
          // one another: made once a buyer, copied after.
          const TRepDolgNk& r = StGRep[i];
          if (m.buyerText.isNull() || r.DOfKr != m.buyerDays || r.NameKl.constData() != m.buyerName.constData() ||
              r.NameKl.size() != m.buyerName.size()) {
            m.b.ch('|');
            m.b.right(QStringView(r.NameKl).left(35), 36);
            m.b.ch('|');
            m.b.right(r.DOfKr, 8);
            m.b.ch('|');
            m.buyerText = m.b.take(m.texts);
            m.buyerName = r.NameKl;  // held: its characters cannot be another name's while the text is kept
            m.buyerDays = r.DOfKr;
          }
          double v[N];
          values(i, v);
          l.text(m.buyerText);
          l.right(m.dates.text(r.DocDat), 10);
          l.ch('|');
          l.right(m.dates.text(r.DocDat + r.DOfKr), 10);
          for (int j = 0; j < N; ++j) {
            l.ch('|');
            m.amounts.put(l, v[j]);
          }
          put(l.take(m.texts));
        }
        if (p + 1 == pieces) {
          put(m.frame);
          sub(buyerLabel, endBuyer);
          put(m.frame);
          sub(endLabel, endManager);
          put(m.frame);
          sub(allLabel, all);
          put(m.frame);
        }
      },
      [&](size_t p) {
        out.adopt(bytes[p].b.constData(), bytes[p].used);
        bytes[p] = {};
      });
  makers.clear();  // the parts' names and frames let go here, not on their threads
  out << QString() << QString();
  out.commit();
}

void TDolgNk2::Print() {
  PrintFN = QStringLiteral("repdnk2-") + ComponentName + QStringLiteral(".txt");
  PrintBuyers buyers(DefDOfK);
  std::vector<uint32_t> kept, buyerOf;
  kept.reserve(StGRep.size());
  buyerOf.reserve(StGRep.size());
  {
    FlatStoreLocker lock(FlatLockRead);
    KlientCardsKept cards;
    for (uint32_t i = 0; i < StGRep.size(); ++i)
      if (std::fabs(StGRep[i].DolgSum()) >= 0.01) {
        kept.push_back(i);
        buyerOf.push_back(buyers.name(StGRep[i]));
      }
  }
  StGRep = buyers.ordered(StGRep, kept, buyerOf);
  writeHead(QStringLiteral(" Долги покупателей по накладным "));
  DateTexts dates;
  PrintLines out(MemoPrint, globals().DirTemp + QLatin1Char('/') + PrintFN);
  constexpr int w = 74;
  AmountUnits amounts(11);
  CellTexts texts(&printLineBlocks());
  RowText l(w);
  out << dnkFrame(w);
  out << QLatin1Char('|') + QStringLiteral("Покупатель   ").rightJustified(36) +
             QStringLiteral("| Дата отгр.|Сумма отгр.|      Долг |");
  out << dnkFrame(w);
  walkBuyers<2>(
      StGRep,
      [](const TRepDolgNk& r, double* v) {
        v[0] = r.DocSum;
        v[1] = r.DolgSum();
      },
      [&](const TRepDolgNk& r, const double*) {
        l.ch('|');
        l.right(QStringView(r.NameKl).left(35), 36);
        l.ch('|');
        l.right(dates.text(r.DocDat), 11);
        l.ch('|');
        amounts.put(l, r.DocSum);
        l.ch('|');
        amounts.put(l, r.DolgSum());
        out << l.take(texts);
      },
      [&](int kind, int32_t mg, const double* t, bool inLoop) {
        QString label = kind == 0   ? QStringLiteral("     Итого по покупателю ")
                        : kind == 1 ? QStringLiteral(" Итого по менеджеру ") +
                                          dnkManagerName(mg, inLoop ? QStringLiteral("*") : QString())
                                    : QStringLiteral("     Итого ");
        l.ch('|');
        l.right(label, 48);
        l.ch('|');
        l.fixed2(t[0], 11);
        l.ch('|');
        l.fixed2(t[1], 11);
        out << l.take(texts);
      },
      [&, frame = dnkFrame(w)] { out << frame; });
  out << QString() << QString();
  out.commit();
}

}  // namespace lmw::reports
