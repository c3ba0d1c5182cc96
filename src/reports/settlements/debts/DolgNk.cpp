#include "reports/settlements/debts/DolgNk.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>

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
#include "reports/framework/FlatIndex.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepGrid.h"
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

// A row of the print written straight into its characters: one string per
// row, grown only where a field is wider than the row's room.
class RowText {
 public:
  explicit RowText(qsizetype room) : s_(room, Qt::Uninitialized) {}
  void ch(char c) { *grow(1) = QLatin1Char(c); }
  void pad(qsizetype n) {
    if (n > 0) std::fill_n(grow(n), n, QLatin1Char(' '));
  }
  void latin1(const char* p, qsizetype n) {
    QChar* d = grow(n);
    for (qsizetype i = 0; i < n; ++i) d[i] = QLatin1Char(p[i]);
  }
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
  void fixed2(double v, qsizetype width) {
    char buf[400];
    const int n = fixed2Chars(buf, v);
    pad(width - n);
    latin1(buf, n);
  }
  QString take() {
    s_.truncate(n_);
    n_ = 0;
    return std::move(s_);
  }

 private:
  QChar* grow(qsizetype k) {
    if (n_ + k > s_.size()) s_.resize(std::max(n_ + k, 2 * s_.size()));
    QChar* d = s_.data() + n_;
    n_ += k;
    return d;
  }
  QString s_;
  qsizetype n_ = 0;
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
// formatted anew reads the time zone.
struct DateTexts {
  std::unordered_map<int64_t, QString> known;
  const QString& text(TDateTime d) {
    const int64_t key = int64_t(std::floor(d));
    auto it = known.find(key);
    if (it == known.end()) it = known.emplace(key, DateToShortStr(d)).first;
    return it->second;
  }
};

}  // namespace

bool TDolgNk::StGRepCompXE(const TRepDolgNk& a, const TRepDolgNk& b) {
  if (a.CodeMg != b.CodeMg) return a.CodeMg < b.CodeMg;
  if (a.NameKl != b.NameKl) return cp::toCp1251(a.NameKl) < cp::toCp1251(b.NameKl);
  if (a.DocDat != b.DocDat) return a.DocDat < b.DocDat;
  return a.DocNom < b.DocNom;
}

// The collection's insert puts an item after the equal ones: a stable sort.
// The names are compared by their bytes once per distinct name (a buyer's
// invoices share it), and the rows by that name's rank.
void TDolgNk::resort() {
  QHash<QString, uint32_t> nameAt;
  std::vector<QByteArray> names;
  struct Key {
    int32_t mg;
    uint32_t name;
    TDateTime dat;
    int32_t nom;
    uint32_t row;
  };
  std::vector<Key> keys(StGRep.size());
  for (uint32_t i = 0; i < StGRep.size(); ++i) {
    const TRepDolgNk& r = StGRep[i];
    auto it = nameAt.constFind(r.NameKl);
    if (it == nameAt.constEnd()) {
      it = nameAt.insert(r.NameKl, uint32_t(names.size()));
      names.push_back(cp::toCp1251(r.NameKl));
    }
    keys[i] = {r.CodeMg, *it, r.DocDat, r.DocNom, i};
  }
  std::vector<uint32_t> order(names.size()), rank(names.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return names[a] < names[b]; });
  // Two names may have the same bytes (a character Windows-1251 lacks): one rank.
  for (uint32_t i = 0, r = 0; i < order.size(); ++i) {
    if (i > 0 && names[order[i - 1]] != names[order[i]]) ++r;
    rank[order[i]] = r;
  }
  for (Key& k : keys) k.name = rank[k.name];
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.mg != b.mg) return a.mg < b.mg;
    if (a.name != b.name) return a.name < b.name;
    if (a.dat != b.dat) return a.dat < b.dat;
    return a.nom < b.nom;
  });
  std::vector<TRepDolgNk> sorted;
  sorted.reserve(StGRep.size());
  for (const Key& k : keys) sorted.push_back(std::move(StGRep[k.row]));
  StGRep = std::move(sorted);
}

bool TDolgNk::Work() {
  StGRep.clear();
  names_.clear();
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
  // lookup of the directory checks its file.
  struct Buyer {
    bool passes = false;
    int32_t mg = 0;
  };
  std::unordered_map<int32_t, Buyer> buyers;
  const KlCondOnce klPasses(p.k, p.k_set);
  auto buyer = [&](int32_t kod) -> const Buyer& {
    auto it = buyers.find(kod);
    if (it == buyers.end()) {
      Buyer b;
      b.passes = klPasses(kod) && (SelMCode == 1000 || TestMCodeKl(kod, SelMCode));
      b.mg = b.passes ? dir.MCodeKl(kod) : 0;
      it = buyers.emplace(kod, b).first;
    }
    return it->second;
  };
  forEachInvoiceSum(
      [&](const Naklad_1& z) {
        if (z.n() < 1 || !z.f1() || !z.f2()) return false;
        datt = days.of(z.d(), z.m(), z.g());
        return datt >= datb && datt < date && InSelKS(z.h()) && buyer(z.kod()).passes;
      },
      [&](const Naklad_1& z, double t) {
        if (t > 0) StGRep.push_back(TRepDolgNk::CreateNul(z.kod(), buyer(z.kod()).mg, z.n(), datt, t));
      });
  // No sort here: the print sorts the rows it keeps (stably, on keys that
  // include these), and the index finds what a sorted collection would.
  RowIndex rows(StGRep);
  if (progress) progress(2, 33);
  forEachInvoiceSum(
      [&](const Naklad_1& z) {
        if (z.n() < 1 || !z.f1() || !z.f2() || z.dop_na() < 1) return false;
        datt = days.of(z.d(), z.m(), z.g());
        return datt >= datb && InSelKS(z.h()) && klPasses(z.kod());
      },
      [&](const Naklad_1& z, double t) {
        if (t >= 0) return;
        if (TRepDolgNk* r = rows.find(z.dop_na(), z.kod())) {
          r->RSum = StoreReal48(r->RSum - t);
          dnkLater(r->MDat, datt);
        }
      });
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
      for (int k = 0; k < TAccountRec::kSplitSlots; ++k)
        if (b.DNomAr(k) >= 1) pay(b.DNomAr(k), b.SumAr(k));
    }
  }
}

void TDolgNk::nameRow(TRepDolgNk& r) {
  // One buyer has many invoices: its card is read once a run.
  auto it = names_.find(r.CodeKl);
  if (it == names_.end()) {
    int32_t days = DefDOfK;
    const QString name = KlientDir().NameAndKredKS(r.CodeKl, days);
    it = names_
             .emplace(r.CodeKl, std::make_pair((name.leftJustified(35, QLatin1Char(' '), true) + QLatin1Char('*') +
                                                QString::number(r.CodeKl))
                                                   .leftJustified(40, QLatin1Char(' '), true),
                                               days))
             .first;
  }
  r.NameKl = it->second.first;
  r.DOfKr = it->second.second;
}

void TDolgNk::writeHead(const QString& title) {
  const TParamRec& p = ParamRec();
  MemoPrint.clear();
  MemoPrint << LogStampOperator(0);
  MemoPrint << title + QStringLiteral(" с ") + BeginDateText(p) + QStringLiteral(" по ") + EndDateText(p) +
                   QLatin1Char('.');
  KSSetToMemo(p.h, p.h_set, MemoPrint);
  KlSelToMemo(p.k, p.k_set, MemoPrint);
  MemoPrint << QStringLiteral(" менеджер ") + MgText << QString();
}

namespace {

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
    for (int i = 0; i < N; ++i) {
      buyer[i] = StoreReal48(buyer[i] + v[i]);
      manager[i] = StoreReal48(manager[i] + v[i]);
      all[i] = StoreReal48(all[i] + v[i]);
    }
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

}  // namespace

void TDolgNk::Print() {
  PrintFN = QStringLiteral("repdnk-") + ComponentName + QStringLiteral(".txt");
  // The rows kept, in their order (the collection frees the others).
  std::vector<TRepDolgNk> kept;
  kept.reserve(StGRep.size());
  // One day for the whole print: the clock read once, not twice a row.
  const TDateTime today = TRepDolgNk::Today();
  {
    // The buyers' cards under one read lock, not one lock per card, from
    // the card file opened once.
    FlatStoreLocker lock(FlatLockRead);
    KlientCardFilesKept cards;
    for (TRepDolgNk& r : StGRep) {
      nameRow(r);
      double test = 0, d7 = 0, d14 = 0, d21 = 0, d28 = 0;
      r.Ageing(today, test, d7, d14, d21, d28);
      if (std::fabs(test) >= 0.01) kept.push_back(std::move(r));
    }
  }
  StGRep = std::move(kept);
  resort();
  writeHead(QStringLiteral(" Просроченные долги покупателей "));
  DateTexts dates;
  QStringList& out = MemoPrint;
  constexpr int w = 135;
  out << dnkFrame(w);
  out << QLatin1Char('|') + QStringLiteral("Покупатель   ").rightJustified(36) +
             QStringLiteral("|Отсрочка|Дата отгр.|Дата опл. |Сумма опл.|Долг всего|Долг (7+) |Долг (14+)|Долг (21+)|Долг "
                            "(28+)|");
  out << dnkFrame(w);
  walkBuyers<6>(
      StGRep,
      [today](const TRepDolgNk& r, double* v) {
        double test = 0;
        v[0] = r.MSum;
        v[1] = r.DolgSum();
        r.Ageing(today, test, v[2], v[3], v[4], v[5]);
      },
      [&](const TRepDolgNk& r, const double* v) {
        RowText l(w);
        l.ch('|');
        l.right(QStringView(r.NameKl).left(35), 36);
        l.ch('|');
        l.right(r.DOfKr, 8);
        l.ch('|');
        l.right(dates.text(r.DocDat), 10);
        l.ch('|');
        l.right(dates.text(r.DocDat + r.DOfKr), 10);
        for (int i = 0; i < 6; ++i) {
          l.ch('|');
          l.fixed2(v[i], 10);
        }
        out << l.take();
      },
      [&](int kind, int32_t mg, const double* t, bool inLoop) {
        QString label = kind == 0   ? QStringLiteral("     Итого по покупателю ")
                        : kind == 1 ? QStringLiteral("     Итого по менеджеру ") +
                                          dnkManagerName(mg, inLoop ? QStringLiteral("*") : QString())
                                    : QStringLiteral("     Итого ");
        RowText l(w);
        l.ch('|');
        l.right(label, 67);
        for (int i = 0; i < 6; ++i) {
          l.ch('|');
          l.fixed2(t[i], 10);
        }
        out << l.take();
      },
      [&, frame = dnkFrame(w)] { out << frame; });
  out << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

void TDolgNk2::Print() {
  PrintFN = QStringLiteral("repdnk2-") + ComponentName + QStringLiteral(".txt");
  std::vector<TRepDolgNk> kept;
  kept.reserve(StGRep.size());
  {
    FlatStoreLocker lock(FlatLockRead);
    KlientCardFilesKept cards;
    for (TRepDolgNk& r : StGRep)
      if (std::fabs(r.DolgSum()) >= 0.01) {
        nameRow(r);
        kept.push_back(std::move(r));
      }
  }
  StGRep = std::move(kept);
  resort();
  writeHead(QStringLiteral(" Долги покупателей по накладным "));
  DateTexts dates;
  QStringList& out = MemoPrint;
  constexpr int w = 74;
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
        RowText l(w);
        l.ch('|');
        l.right(QStringView(r.NameKl).left(35), 36);
        l.ch('|');
        l.right(dates.text(r.DocDat), 11);
        l.ch('|');
        l.fixed2(r.DocSum, 11);
        l.ch('|');
        l.fixed2(r.DolgSum(), 11);
        out << l.take();
      },
      [&](int kind, int32_t mg, const double* t, bool inLoop) {
        QString label = kind == 0   ? QStringLiteral("     Итого по покупателю ")
                        : kind == 1 ? QStringLiteral(" Итого по менеджеру ") +
                                          dnkManagerName(mg, inLoop ? QStringLiteral("*") : QString())
                                    : QStringLiteral("     Итого ");
        RowText l(w);
        l.ch('|');
        l.right(label, 48);
        l.ch('|');
        l.fixed2(t[0], 11);
        l.ch('|');
        l.fixed2(t[1], 11);
        out << l.take();
      },
      [&, frame = dnkFrame(w)] { out << frame; });
  out << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
