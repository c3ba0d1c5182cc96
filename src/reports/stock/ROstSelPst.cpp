#include "reports/stock/ROstSelPst.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/text/CodePage.h"
#include "base/ByteOrder.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Identity.h"
#include "base/KeyBits.h"
#include "base/Prefetch.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "clients/KlCondOnce.h"
#include "common/Utilities.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/KeptThreads.h"
#include "reports/framework/FixedText.h"
#include "reports/framework/FlatIndex.h"
#include "reports/stock/StockNowText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"
#include "store/records/RecordSpan.h"

namespace lmw::reports {

namespace {

// Where a receipt line keeps its code and quantity (242 .. 256).
constexpr int kLineFiguresAt = 242, kLineFiguresLast = 256;

// Where a card keeps its name (a short string of 120).
constexpr int kNameOffset = 612, kNameLen = 120;

// The name's bytes as the card stores them (valid while the card lives).
std::string_view storedName(const Baz& b) {
  const auto* p = reinterpret_cast<const char*>(b.data()) + kNameOffset;
  return {p + 1, std::min<size_t>(static_cast<unsigned char>(*p), kNameLen)};
}

QString kolText(int w, double x) { return FormatFixed(w, KolDigits2(x), x, FmtSetPoint()); }
QString rOstSelPstNum(int w, int d, double x) { return FormatFixed(w, d, x, FmtSetPoint()); }

// printf's "%w.df" without its format parsing (a grid cell per field of
// every row).
QString cFixed(int w, int d, double x) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, d);
  if (r.ec != std::errc()) return QString::asprintf("%*.*f", w, d, x);
  const int len = int(r.ptr - buf);
  QString out(std::max(w, len), QLatin1Char(' '));
  QChar* q = out.data() + (out.size() - len);
  for (int i = 0; i < len; ++i) q[i] = QLatin1Char(buf[i]);
  return out;
}

// The texts of a report's numbers, each distinct one written once: the
// quantities, pack sizes and prices of a supplier's goods repeat.
class NumTexts {
 public:
  using Fmt = QString (*)(int, int, double);
  explicit NumTexts(Fmt f) : f_(f) {}
  const QString& operator()(int w, int d, double x) {
    Key k{w * 64 + d, x + 0.0};
    // The figures a row met last are in a small table of direct places
    // before the map: a row's seven figures are a probe each then.
    const size_t h = Hash()(k);
    Recent& r = recent_[h & (kRecent - 1)];
    if (r.text && r.key == k) return *r.text;
    auto it = texts_.find(k);
    if (it == texts_.end()) it = texts_.emplace(k, f_(w, d, x)).first;
    r = {k, &it->second};
    return it->second;
  }

 private:
  struct Key {
    int wd;
    double x;
    bool operator==(const Key& o) const { return wd == o.wd && x == o.x; }
  };
  // The figure's bits spread by one product: the library's hash of a double
  // runs a byte-wise hash over its eight bytes, a call per figure of a row.
  struct Hash {
    size_t operator()(const Key& k) const {
      uint64_t bits;
      std::memcpy(&bits, &k.x, sizeof bits);
      return size_t(spreadBits(bits ^ uint64_t(k.wd)));
    }
  };
  struct Recent {
    Key key;
    const QString* text = nullptr;  // the map's, whose nodes stay where they are
  };
  static constexpr size_t kRecent = 256;
  Fmt f_;
  std::unordered_map<Key, QString, Hash> texts_;
  std::array<Recent, kRecent> recent_{};
};

QString kolTextWD(int w, int, double x) { return kolText(w, x); }

// The few receipt dates of a report, each written once.
class DateTexts {
 public:
  const QString& operator()(int32_t key) {
    // A row's three dates are mostly among the last few met: a small table
    // of direct places before the map.
    Recent& r = recent_[size_t(spreadBits(uint32_t(key))) & (kRecent - 1)];
    if (r.text && r.key == key) return *r.text;
    auto it = texts_.find(key);
    if (it == texts_.end()) it = texts_.emplace(key, PackDateToStr(key, false)).first;
    r = {key, &it->second};
    return it->second;
  }

 private:
  struct Recent {
    int32_t key = 0;
    const QString* text = nullptr;  // the map's, whose nodes stay where they are
  };
  static constexpr size_t kRecent = 64;
  std::unordered_map<int32_t, QString> texts_;
  std::array<Recent, kRecent> recent_{};
};

}  // namespace

void TLastPrh::Prefetch(double nn) const {
  if (slots_.empty()) return;
  __builtin_prefetch(&slots_[size_t(spreadBits(realKeyBits(nn))) & (slots_.size() - 1)]);
}

size_t TLastPrh::slotOf(uint64_t key) const {
  const size_t mask = slots_.size() - 1;
  size_t i = size_t(spreadBits(key)) & mask;
  while (slots_[i].used && slots_[i].key != key) i = (i + 1) & mask;
  return i;
}

void TLastPrh::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot());
  for (Slot& s : old)
    if (s.used) slots_[slotOf(s.key)] = s;
}

void TLastPrh::Add(double nn, double kol, int32_t date) {
  if ((count_ + 1) * 2 > slots_.size()) grow();
  const uint64_t key = realKeyBits(nn);
  Slot& s = slots_[slotOf(key)];
  if (!s.used) s.used = true, s.key = key, ++count_;
  LastPrhEntry& e = s.e;
  if (e.dat[3] >= date) return;
  e.kol[3] = e.kol[2], e.dat[3] = e.dat[2];
  e.kol[2] = e.kol[1], e.dat[2] = e.dat[1];
  e.kol[1] = kol, e.dat[1] = date;
  for (int i = 1; i <= 2; ++i)
    for (int j = i + 1; j <= 3; ++j)
      if (e.dat[i] < e.dat[j]) std::swap(e.kol[i], e.kol[j]), std::swap(e.dat[i], e.dat[j]);
}

const LastPrhEntry* TLastPrh::Find(double nn) const {
  if (slots_.empty()) return nullptr;
  const Slot& s = slots_[slotOf(realKeyBits(nn))];
  return s.used ? &s.e : nullptr;
}

void TLastPrh::CollectLastPrh(const QString& zPath, const QString& tPath,
                              const std::function<bool(int32_t)>& test) {
  // The lines are looked at where they lie (mapped under the store's lock,
  // else where the read put them): of a 1218-byte line only the code and
  // the quantity count here.
  RecordSpan<Prihod_1> z(zPath);
  RecordSpan<Prihod_2> t(tPath);
  // A chunk's lines are taken first, then added: the code's place in the
  // table is asked for sixteen lines ahead of its adding, across receipts,
  // instead of waited for at each line.
  struct Line {
    double nn, kol;
    int32_t date;
  };
  std::vector<Line> taken;
  const qint64 n = z.count();
  for (qint64 from = 0; from < n; from += kWalkChunk) {
    const qint64 heads = std::min<qint64>(kWalkChunk, n - from);
    const auto* head = reinterpret_cast<const Prihod_1*>(z.view(from, heads));
    taken.clear();
    for (qint64 hi = 0; hi < heads; ++hi) {
      const Prihod_1& h = head[hi];
      if (h.n() < 1 || !h.f1() || !h.f2() || !test(h.k_p()) || h.ep() <= h.bp()) continue;
      const int32_t date = DMYToPackDate(h.d(), h.m(), h.g());
      const qint64 cnt = qint64(h.ep()) - h.bp();
      const auto* lines = reinterpret_cast<const Prihod_2*>(t.view(qint64(h.bp()) + 1, cnt));
      // Of a line of 1218 bytes only the code and the quantity count here,
      // on one or two cache lines: those of the lines a few ahead are asked
      // for while these are read. (An address past the receipt's lines is
      // only a hint, never read.)
      const auto* at = reinterpret_cast<const unsigned char*>(lines);
      for (qint64 k = 0; k < cnt; ++k) {
        const unsigned char* ahead = at + (k + 8) * Prihod_2::kSize;
        prefetchLine(ahead + kLineFiguresAt);
        prefetchLine(ahead + kLineFiguresLast);
        taken.push_back({lines[k].nn(), lines[k].kol(), date});
      }
    }
    constexpr size_t kAhead = 16;
    for (size_t k = 0; k < taken.size(); ++k) {
      if (k + kAhead < taken.size()) Prefetch(taken[k + kAhead].nn);
      Add(taken[k].nn, taken[k].kol, taken[k].date);
    }
  }
}

int TRepROstSelPst::Compare2(const TOstKlElem& a, const TOstKlElem& b) {
  if (a.b.model() == b.b.model() && a.b.z_c() == b.b.z_c() && a.b.opt2() == b.b.opt2()) return 0;
  return cp::toCp1251(a.b.name()) > cp::toCp1251(b.b.name()) ? 1 : -1;
}

QString NameSlashCode(int32_t code) {
  const KlientSource* ks = klientSource();
  return (ks ? ks->NameKS(code) : QString()) + QLatin1Char('/') + QString::number(code) + QLatin1Char('/');
}

QString TRepROstSelPst::klText() const { return NameSlashCode(Kl); }

void TRepROstSelPst::CollectRows() {
  const FileTable& ft = fileTable();
  const KlCondOnce passes = KlCondOnce::group(Kl);  // a supplier's receipts come many times
  auto test = [&passes](int32_t k_p) { return passes(k_p); };
  // The archive is absent in a data folder that was never archived.
  if (QFile::exists(ft.pz_arh.path) && QFile::exists(ft.pt_arh.path))
    hist_.CollectLastPrh(ft.pz_arh.path, ft.pt_arh.path, test);
  if (progress) progress(1, 100);
  hist_.CollectLastPrh(ft.pz_a.path, ft.pt_a.path, test);
  if (progress) progress(2, 100);
  // Only the cards of received codes are copied out, and of their stock
  // only the record of the account.
  std::vector<std::unique_ptr<TOstKlElem>> rows;
  RecordSpan<Baz> baza(ft.baza.path);
  RecordSpan<Kcc> kcc(ft.b_kcc.path);
  // An account beyond the store's slots has no stock (its record would be
  // the next card's).
  const bool onAccount = Sh >= 0 && Sh <= globals().KSMax;
  const qint64 n = baza.count();
  for (qint64 from = 0; from < n; from += kWalkChunk) {
    const size_t first = rows.size();
    const qint64 cnt = std::min<qint64>(kWalkChunk, n - from);
    const auto* cards = reinterpret_cast<const Baz*>(baza.view(from, cnt));
    for (qint64 i = 0; i < cnt; ++i) hist_.Prefetch(cards[i].model());
    for (qint64 i = 0; i < cnt; ++i) {
      const LastPrhEntry* e = hist_.Find(cards[i].model());
      if (!e) continue;
      // CreateNew's fields, the card written once: not a blank card first
      // and the card over it.
      rows.push_back(std::unique_ptr<TOstKlElem>(new TOstKlElem{cards[i], 0, false, e->kol, e->dat}));
    }
    for (size_t k = first; k < rows.size(); ++k) {
      Baz& b = rows[k]->b;
      b.setKl(onAccount ? kcc.at(qint64(b.uk()) + Sh).kol() : 0);
    }
  }
  if (progress) progress(3, 100);
  SortAndMerge(rows);
}

void TRepROstSelPst::SortAndMerge(std::vector<std::unique_ptr<TOstKlElem>>& rows) {
  // Ascending names, equal names in reading order; a batch equal to one
  // already taken is left out.
  // The names' stored bytes are the keys: they compare as the text's
  // Windows-1251 bytes do, without decoding a name per comparison.
  // Counted out by the bytes (base/ByteOrder.h), equal names in their
  // order: no comparison of names spread over the heap.
  const std::vector<uint32_t> order =
      OrderByBytes(rows.size(), [&rows](size_t i) { return storedName(rows[i]->b); });
  StGRep.clear();
  StGRep.reserve(rows.size());
  std::vector<std::string_view> taken;  // the names of StGRep's rows
  taken.reserve(rows.size());
  for (const uint32_t at : order) {
    std::unique_ptr<TOstKlElem>& r = rows[at];
    const std::string_view name = storedName(r->b);
    bool same = false;
    // The rows of the same name are the last ones taken.
    for (size_t t = StGRep.size(); t-- > 0 && taken[t] == name;)
      if (SameBz(BazIdentity(StGRep[t]->b), BazIdentity(r->b))) {
        same = true;
        break;
      }
    if (same) continue;
    StGRep.push_back(std::move(r));
    taken.push_back(name);
  }
  // One line per code and prices: the first keeps the sum of the stocks.
  // The firsts are found in the reports' open index: a row costs a probe,
  // not a node of the heap.
  struct Key {
    double m = 0, z = 0, o = 0;
    bool operator==(const Key& k) const { return m == k.m && z == k.z && o == k.o; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return size_t(spreadBits(realKeyBits(k.m) ^ spreadBits(realKeyBits(k.z) ^ spreadBits(realKeyBits(k.o)))));
    }
  };
  FlatIndex<Key, uint32_t, KeyHash> firsts(StGRep.size());
  std::vector<std::unique_ptr<TOstKlElem>> merged;
  merged.reserve(StGRep.size());
  for (auto& r : StGRep) {
    const auto [at, fresh] = firsts.emplace(Key{r->b.model() + 0.0, r->b.z_c() + 0.0, r->b.opt2() + 0.0},
                                            uint32_t(merged.size()));
    if (fresh) {
      merged.push_back(std::move(r));
    } else {
      Baz& first = merged[*at]->b;
      first.setKl(first.kl() + r->b.kl());
    }
  }
  StGRep = std::move(merged);
}

void TRepROstSelPst::Work() {
  StGRep.clear();
  hist_ = TLastPrh();
  {
    ScopedVideo shown(video);
    FlatStoreLocker lock(FlatLockRead);
    CollectRows();
  }
  hist_ = TLastPrh();
  // The text and the grid are made at once, the text beside: each reads
  // the rows alone, and only the text asks the clients' directory.
  {
    sys::Beside text([this] { Print(); }, 0);
    VideoGrid();
    text.join();
  }
  StGRep.clear();
}

void TRepROstSelPst::Print() {
  PrintFN = QStringLiteral("ost3-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(0) << QString() << QStringLiteral(" Отчет по остаткам товаров поставщика ") + klText();
  const KlientSource* ks = klientSource();
  out << QStringLiteral(" на учетном счете ") + (ks ? ks->NameKS(Sh) : QString()) + QLatin1Char('/') +
             QString::number(Sh) + QLatin1Char('/') + QStringLiteral(" на ") + DateToShortStr(DatToday);
  out << QString()
      << QStringLiteral("               Наименование              Ост.кол.   МП") +
             QStringLiteral("  Зак.цен  Учт2цен Кол.прих.  Дт.прих. Кол.прих.  Дт.прих. Кол.прих.  Дт.прих.")
      << QString();
  int i = 0;
  DateTexts dates;
  NumTexts nums(rOstSelPstNum), kols(kolTextWD);
  const QString none = QStringLiteral("- ").rightJustified(10) + QStringLiteral("- ").rightJustified(10);
  out.reserve(out.size() + qsizetype(StGRep.size()) + 2);
  // Each line is made in one text of its length: its pieces (most of them
  // the shared texts of repeated figures) are gathered first, then copied in.
  std::array<const QString*, 10> pieces;
  for (const auto& rp : StGRep) {
    const TOstKlElem& r = *rp;
    char number[16];
    const qsizetype numberLen = std::to_chars(number, number + sizeof number, ++i).ptr - number;
    // The heading's columns stand over a name of 35.
    const std::string_view name = storedName(r.b).substr(0, 35);
    size_t n = 0;
    pieces[n++] = &kols(10, 0, r.b.kl());
    pieces[n++] = &nums(5, 0, r.b.mip());
    pieces[n++] = &nums(9, 2, r.b.z_c());
    pieces[n++] = &nums(9, 2, r.b.opt2());
    qsizetype len = std::max<qsizetype>(numberLen, 3) + 1 + 35, dateBlanks[4] = {};
    for (int k = 1; k <= 3; ++k) {
      if (r.kol[k] == 0) {
        pieces[n++] = &none;
        continue;
      }
      pieces[n++] = &kols(10, 0, r.kol[k]);
      pieces[n++] = &dates(r.dat[k]);
      dateBlanks[k] = std::max<qsizetype>(0, 10 - pieces[n - 1]->size());
      len += dateBlanks[k];
    }
    for (size_t j = 0; j < n; ++j) len += pieces[j]->size();
    QString l(len, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(l.data());
    for (qsizetype j = numberLen; j < 3; ++j) *d++ = u' ';
    for (qsizetype j = 0; j < numberLen; ++j) *d++ = char16_t(number[j]);
    *d++ = u'.';
    cp::fromCp1251Into(d, name.data(), qsizetype(name.size()));
    d += name.size();
    for (size_t j = name.size(); j < 35; ++j) *d++ = u' ';
    const auto put = [&d](const QString* s) {
      std::memcpy(d, s->utf16(), size_t(s->size()) * sizeof(char16_t));
      d += s->size();
    };
    size_t j = 0;
    for (; j < 4; ++j) put(pieces[j]);
    for (int k = 1; k <= 3; ++k) {
      put(pieces[j++]);
      if (r.kol[k] == 0) continue;
      for (qsizetype b = 0; b < dateBlanks[k]; ++b) *d++ = u' ';
      put(pieces[j++]);
    }
    out << l;
  }
  out << QString() << QString();
  WriteStockText(PrintFN, out);
  MemoPrint = out;
}

void TRepROstSelPst::VideoGrid() {
  StGrid.clear();
  StGrid.resize(int(StGRep.size()) + 1, 13);
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  StGrid.fixedCols = 2;
  StGrid.widthsPx = {40, 200, 60, 60, 40, 60, 60, 60, 60, 60, 60, 60, 60};
  const char* const heads[] = {"Номер",        "Наименование", "Заказ",        "Остаток",    "МП",
                               "Зак.цена",     "Учет2.цена",   "Кол-во прих.", "Дата прих.", "Кол-во прих.",
                               "Дата прих.",   "Кол-во прих.", "Дата прих."};
  for (int c = 0; c < 13; ++c) StGrid.cell(c, 0) = QString::fromUtf8(heads[c]);
  int row = 0;
  DateTexts dates;
  NumTexts fixed(cFixed);
  const QString none = QStringLiteral("- ");
  for (const auto& rp : StGRep) {
    const TOstKlElem& r = *rp;
    ++row;
    StGrid.cell(0, row) = reports::intText(row, 5);
    StGrid.cell(1, row) = r.b.name();
    StGrid.cell(3, row) = fixed(10, 0, r.b.kl());
    StGrid.cell(4, row) = fixed(10, 0, r.b.mip());
    StGrid.cell(5, row) = fixed(10, 2, r.b.z_c());
    StGrid.cell(6, row) = fixed(10, 2, r.b.opt2());
    for (int k = 1; k <= 3; ++k) {
      const bool no = r.kol[k] == 0;
      StGrid.cell(5 + 2 * k, row) = no ? none : fixed(10, 0, r.kol[k]);
      StGrid.cell(6 + 2 * k, row) = no ? none : dates(r.dat[k]);
    }
  }
}

void TRepROstSelPst::Print3(const RepGrid& g) {
  PrintFN2 = QStringLiteral("ost3t.txt");
  QStringList out;
  out << LogStampOperator(0) << QString() << QStringLiteral(" Заказ поставщику ") + klText()
      << QStringLiteral(" Дата ") + DateToShortStr(DatToday) << QString()
      << QStringLiteral("Наименование        ").rightJustified(39) + QStringLiteral("Кол-во").rightJustified(12) +
             QStringLiteral("МП").rightJustified(12) + QStringLiteral("Зак.цена").rightJustified(12) +
             QStringLiteral("Сумма").rightJustified(12)
      << QString();
  double total = 0;
  int n = 0;
  for (int row = 1; row < g.rows; ++row) {
    const QString zak = g.cell(2, row);
    if (zak.isEmpty()) continue;
    double q = 0, p = 0;
    if (!TryStrToFloat(zak.trimmed(), FmtSetPoint(), q) || !TryStrToFloat(g.cell(5, row).trimmed(), FmtSetPoint(), p))
      q = p = 0;
    total += q * p;
    out << QString::number(++n).rightJustified(3) + QLatin1Char('.') + g.cell(1, row).left(35).leftJustified(35) +
               zak.rightJustified(12) + g.cell(4, row).rightJustified(12) + g.cell(5, row).rightJustified(12) +
               rOstSelPstNum(12, 2, q * p);
  }
  out << QString() << QStringLiteral(" Итого : ").rightJustified(75) + rOstSelPstNum(12, 2, total) << QString();
  WriteStockText(PrintFN2, out);
  MemoPrint3 = out;
}

}  // namespace lmw::reports

namespace lmw::reports {

void TRepROstSelPstSet::Work() {
  StGRep.clear();
  {
    ScopedVideo shown(video);
    FlatStoreLocker lock(FlatLockRead);
    const FileTable& ft = fileTable();
    std::unordered_set<double> codes;
    auto collect = [&](const QString& z, const QString& t) {
      forEachDocument<Prihod_1>(z, t, [&](const Prihod_1& h, auto lines) {
        if (h.n() < 1 || !h.f1() || !h.f2() || h.k_p() != Kl) return;
        for (const Prihod_2& l : lines()) codes.insert(l.nn() + 0.0);
      });
    };
    if (QFile::exists(ft.pz_arh.path) && QFile::exists(ft.pt_arh.path)) collect(ft.pz_arh.path, ft.pt_arh.path);
    if (progress) progress(1, 100);
    collect(ft.pz_a.path, ft.pt_a.path);
    if (progress) progress(2, 100);
    std::vector<std::unique_ptr<TOstKlElem>> rows;
    double sum = 0;
    forEachStock(ft.baza.path, ft.b_kcc.path, [&](const Baz& b, int j, const Kcc& k) {
      if (!codes.count(b.model() + 0.0)) return false;
      if (j == 0) sum = 0;
      if (InShSet(j)) sum += k.kol();
      if (j == globals().KSMax) {
        auto r = std::make_unique<TOstKlElem>(TOstKlElem::CreateNew(b));
        r->b.setKl(sum);
        rows.push_back(std::move(r));
      }
      return true;
    });
    if (progress) progress(3, 100);
    SortAndMerge(rows);
  }
  Print();
  VideoGrid();
}

QStringList TRepROstSelPstSet::accountLines() const {
  const KlientSource* ks = klientSource();
  QStringList out;
  out << QStringLiteral(" на учетных счетах ");
  for (int j = 0; j <= globals().KSMax; ++j)
    if (InShSet(j))
      out << QStringLiteral("  ") + (ks ? ks->NameKS(j) : QString()) + QLatin1Char('/') + QString::number(j) +
                 QLatin1Char('/');
  out << QStringLiteral(" на ") + DateToShortStr(DatToday) << QString();
  return out;
}

void TRepROstSelPstSet::Print() {
  PrintFN = QStringLiteral("ost4-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(0) << QString() << QStringLiteral(" Отчет по остаткам товаров поставщика ") + klText();
  out << accountLines();
  QString head = QStringLiteral("               Наименование              Ост.кол.   МП");
  if (ZC) head += QStringLiteral("  Зак.цен Зак.сумма");
  if (Opt2) head += QStringLiteral("  Учт2цен Учт2сумма");
  out << head << QString();
  double sz = 0, so = 0;
  int i = 0;
  for (const auto& rp : StGRep) {
    const Baz& b = rp->b;
    if (b.kl() == 0) continue;
    QString l = QString::number(++i).rightJustified(3) + QLatin1Char('.') + b.name().left(35).leftJustified(35) + kolText(10, b.kl()) +
                rOstSelPstNum(5, 0, b.mip());
    if (ZC) l += rOstSelPstNum(9, 2, b.z_c()) + rOstSelPstNum(10, 2, b.kl() * b.z_c());
    if (Opt2) l += rOstSelPstNum(9, 2, b.opt2()) + rOstSelPstNum(10, 2, b.kl() * b.opt2());
    sz += b.kl() * b.z_c();
    so += b.kl() * b.opt2();
    out << l;
  }
  QString tot = QStringLiteral("Итого : ").rightJustified(54);
  if (ZC) tot += rOstSelPstNum(19, 2, sz);
  if (Opt2) tot += rOstSelPstNum(19, 2, so);
  out << QString() << tot << QString();
  WriteStockText(PrintFN, out);
  MemoPrint = out;
}

void TRepROstSelPstSet::VideoGrid() {
  StGrid.clear();
  StGrid.resize(int(StGRep.size()) + 1, 6);
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  StGrid.fixedCols = 2;
  StGrid.widthsPx = {40, 200, 60, 40, 60, 60};
  const char* const heads[] = {"Номер", "Наименование", "Остаток", "МП", "Зак.цена", "Учет2.цена"};
  for (int c = 0; c < 6; ++c) StGrid.cell(c, 0) = QString::fromUtf8(heads[c]);
  int row = 0;
  for (const auto& rp : StGRep) {
    const Baz& b = rp->b;
    ++row;
    StGrid.cell(0, row) = QString::asprintf("%5d", row);
    StGrid.cell(1, row) = b.name();
    StGrid.cell(2, row) = QString::asprintf("%10.0f", b.kl());
    StGrid.cell(3, row) = QString::asprintf("%10.0f", b.mip());
    StGrid.cell(4, row) = QString::asprintf("%10.2f", b.z_c());
    StGrid.cell(5, row) = QString::asprintf("%10.2f", b.opt2());
  }
}

void TRepROstSelPstSet::Print2(const RepGrid& g, const std::vector<bool>& marked) {
  PrintFN2 = QStringLiteral("ost4t.txt");
  QStringList out;
  out << LogStampOperator(0) << QString() << QStringLiteral(" Отчет по остаткам товаров поставщика ") + klText();
  out << accountLines();
  QString head = QStringLiteral("               Наименование              Ост.кол.        МП");
  if (ZC) head += QStringLiteral("  Зак.цен Зак.сумма");
  if (Opt2) head += QStringLiteral("  Учт2цен Учт2сумма");
  out << head << QString();
  double sz = 0, so = 0;
  int n = 0;
  for (int row = 1; row < g.rows; ++row) {
    if (size_t(row) >= marked.size() || !marked[size_t(row)]) continue;
    double k = 0, z = 0, o = 0;
    const TFormatSettings& fs = FmtSetPoint();
    if (!TryStrToFloat(g.cell(2, row).trimmed(), fs, k) || !TryStrToFloat(g.cell(4, row).trimmed(), fs, z) ||
        !TryStrToFloat(g.cell(5, row).trimmed(), fs, o))
      k = z = o = 0;
    QString l = QString::number(++n).rightJustified(3) + QLatin1Char('.') + g.cell(1, row).left(35).leftJustified(35) + g.cell(2, row) +
                g.cell(3, row);
    if (ZC) l += rOstSelPstNum(9, 2, z) + rOstSelPstNum(10, 2, k * z);
    if (Opt2) l += rOstSelPstNum(9, 2, o) + rOstSelPstNum(10, 2, k * o);
    sz += k * z;
    so += k * o;
    out << l;
  }
  QString tot = QStringLiteral("Итого : ").rightJustified(59);
  if (ZC) tot += rOstSelPstNum(19, 2, sz);
  if (Opt2) tot += rOstSelPstNum(19, 2, so);
  out << QString() << tot << QString();
  WriteStockText(PrintFN2, out);
  MemoPrint2 = out;
}

}  // namespace lmw::reports
