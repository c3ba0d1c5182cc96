#include "reports/turnover/RepTDis.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/text/AppendUnits.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "clients/KlientLookups.h"
#include "common/GoodsNames.h"
#include "common/office/ReportFrame.h"
#include "common/Signals.h"
#include "common/Utilities.h"
#include "common/text/TextKeyMap.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Journals.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "reports/framework/AmountTexts.h"
#include "reports/turnover/TurnoverStorage.h"
#include "store/DocumentWalk.h"
#include "store/records/RecordSpan.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

// A zero quantity leaves the sum as it is: most accounts hold none.
void repTDisAdd(double& f, long double v) {
  if (v != 0) f = R48(f + v);
}

// Stock figures repeat a great deal: each text is made once per run.
class KolTexts {
 public:
  explicit KolTexts(int w) : w_(w) {}
  const QString& operator()(double x) {
    return memo_.of(x, [this](double v) { return FmtKolZero(w_, 3, QStringLiteral("- "), v); });
  }

 private:
  int w_;
  AmountTexts<QString> memo_;
};

fb::Query* opened(fb::Query* q) {
  try {
    if (q && !q->isOpen()) q->open();
  } catch (...) {
    return nullptr;
  }
  return q;
}

}  // namespace

QByteArray TRepTDisRun::Key(const TRepDistrib& r) const {
  QByteArray k;
  if (CBoxSek) k += QByteArray::number(r.Sek).rightJustified(3, '0');
  if (CBoxGrup) k += QByteArray::number(r.Gr).rightJustified(3, '0');
  return k + cp::toCp1251(r.Name);
}

double TRepTDisRun::SumSelSh(const TRepDistrib& r) const {
  long double s = 0;
  for (const auto& [a, text] : ArrayIN)
    if (a >= 0 && a <= 101) s += r.K[size_t(a)];
  return double(s);
}

bool TRepTDisRun::passes(const Baz& b) const {
  if (!GrSet.empty() && !GrSet.count(b.s())) return false;
  if (selSek_ != -1 && b.sek() != selSek_) return false;
  if (!name_.isEmpty() && !b.name().toUpper().contains(name_)) return false;
  return true;
}

namespace {

// The code map's key of a goods code; a code outside the 32-bit range (or
// no number) shares one slot, where the full key tells the rows apart.
int32_t codeSlot(double nn) {
  const double t = std::trunc(nn);
  return t >= double(std::numeric_limits<int32_t>::min()) && t <= double(std::numeric_limits<int32_t>::max())
             ? int32_t(t)
             : std::numeric_limits<int32_t>::min();
}

}  // namespace

TRepDistrib* TRepTDisRun::findRow(const RowKey& k) const {
  const auto* rows = byCode_.find(codeSlot(k.nn));
  if (!rows) return nullptr;
  for (const auto& [key, r] : *rows)
    if (key == k) return r;
  return nullptr;
}

void TRepTDisRun::indexRow(const RowKey& k, TRepDistrib* r) {
  byCode_.at(codeSlot(k.nn)).emplace_back(k, r);
}

TRepDistrib& TRepTDisRun::row(const Baz& b, int32_t size, bool sizeName) {
  // Rows are indexed by their key: a batch finds the first row made for it.
  const RowKey k = key(b.model(), b.sek(), size);
  if (TRepDistrib* found = findRow(k)) return *found;
  const QString name = (sizeName ? TovNameOfBaz(b) : b.name()).left(80);
  auto r = std::make_unique<TRepDistrib>(TRepDistrib::Create(b.model(), b.mip(), name, b.s(), size, b.sek()));
  TRepDistrib* p = r.get();
  indexRow(k, p);
  // Appended with its order key; sortRows puts the rows in order once the
  // stock is read (inserting each in place would move the rows each time).
  keys_.push_back(Key(*r));
  StGRep.push_back(std::move(r));
  return *p;
}

bool TRepTDisRun::movesBetweenPlaces(int32_t hi, int32_t hp) const {
  if (hi < 0 || hi > 100 || hp < 0 || hp > 100) return false;
  return ShName[size_t(hi)] != ShName[size_t(hp)];
}

void TRepTDisRun::transferLine(const Vdok_1& h, const Prihod_2& t, TDateTime d) {
  TRepDistrib* r = findRow(key(t.nn(), t.sek_n(), 0));
  if (!r) return;
  double& e = r->D[size_t(h.hp())];
  if (e == 0 || e > d) e = d;
}

void TRepTDisRun::readTransfers(const QString& z, const QString& t, bool mapped) {
  // Of each line only its code and section are looked at: the lines are
  // seen where they lie, not copied out first.
  forEachDocumentView<Vdok_1>(z, t, [&](const Vdok_1& h, auto lines) {
    if (h.n() < 1 || !h.f1() || !h.f2() || !movesBetweenPlaces(h.hi(), h.hp())) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    for (const Prihod_2& l : lines()) transferLine(h, l, d);
  }, mapped ? SpanMode::Mapped : SpanMode::Read);
}

void TRepTDisRun::Work() {
  bool ok = false;
  const int s = EdSelSek.trimmed().toInt(&ok);
  selSek_ = ok ? s : -1;
  name_ = EdName.trimmed().toUpper();
  StGRep.clear();
  clearIndex();
  keys_.clear();
  turnoverStorage().Run(*this);
  Prune();
  if (CBoxName) JoinByName();
  LoadRatings();
  Print();
  VideoGrid();
  StGRep.clear();
  clearIndex();
}

void TRepTDisRun::WorkFile() {
  FlatStoreLocker lock(FlatLockRead);
  struct Hide {
    const std::function<void(int, int)>& f;
    ~Hide() {
      if (f) f(-1, 0);
    }
  } hide{progress};
  const int ks = globals().KSMax;
  TypedFile<Baz> baza(fileTable().baza.path);
  baza.open();
  // The stock blocks looked at where they lie: a scan of the mapping reads
  // each byte once, where a copy out of the file first would write and read
  // them again. Not mapped (a network share), they are read a few cards'
  // blocks at a time, which then stay in the core's own cache for the scan.
  RecordSpan<Kcc> kccMap(fileTable().b_kcc, SpanMode::Mapped);
  const bool mapped = kccMap.mapped() != nullptr;
  TypedFile<Kcc> kcc(fileTable().b_kcc.path);
  if (!mapped) kcc.open();
  const qint64 n = baza.count(), kccCount = mapped ? kccMap.count() : kcc.count();
  std::vector<Baz> cards;
  std::vector<Kcc> span;  // reused: a fresh block per chunk would cost its pages each time
  constexpr qint64 kCardsAtOnce = 128;
  static_assert(kWalkChunk % kCardsAtOnce == 0);
  for (qint64 from = 1; from < n; from += kCardsAtOnce) {
    if (progress && (from - 1) % kWalkChunk == 0) progress(1, int(from * 100 / n));
    cards.resize(size_t(std::min<qint64>(kCardsAtOnce, n - from)));
    // Straight into the kept buffers: through the read-ahead window each byte
    // would be copied twice.
    baza.file().readDirect(from, qint64(cards.size()), cards.data());
    // The stock blocks of a chunk of cards mostly lie one after another:
    // read them at once when they do.
    qint64 lo = std::numeric_limits<qint64>::max(), hi = 0;
    for (const Baz& b : cards) lo = std::min<qint64>(lo, b.uk()), hi = std::max<qint64>(hi, qint64(b.uk()) + ks + 1);
    const bool together =
        !mapped && !cards.empty() && lo >= 0 && hi - lo <= qint64(cards.size()) * (ks + 1) * 2 && hi <= kccCount;
    if (together) {
      if (span.size() < size_t(hi - lo)) span.resize(size_t(hi - lo));
      kcc.file().readDirect(lo, hi - lo, span.data());
    }
    for (const Baz& b : cards) {
      if (!passes(b)) continue;
      std::vector<Kcc> own;
      const Kcc* block = nullptr;
      if (together) {
        block = span.data() + (b.uk() - lo);
      } else if (mapped) {
        // A block past the file's end is read, and raises, as unmapped.
        block = reinterpret_cast<const Kcc*>(kccMap.view(b.uk(), ks + 1));
      } else {
        own = kcc.readMany(b.uk(), ks + 1);
        block = own.data();
      }
      // The goods row, and the size row of a batch with a size (a batch
      // without one is counted in the goods row only; a size row of code 0
      // would be the goods row itself and count it twice), made first so
      // that each account's figure goes straight into them.
      TRepDistrib& r = row(b, 0, false);
      TRepDistrib* const z = CBoxSize && b.size_code() != 0 ? &row(b, b.size_code(), true) : nullptr;
      // Most cards have no stock (nor a reserve) on most accounts, and a
      // 6-byte real is zero exactly when its exponent byte is: those are
      // skipped unread. A row's sums never hold -0, so a zero added changes
      // nothing. The batches' quantities are 6-byte reals: their sums stay
      // exact in a double.
      const int last = std::min(ks, 101);
      for (int a = 0; a <= last; ++a) {
        const unsigned char* k = block[a].data();
        if (k[0] == 0 && (!CBoxRez || k[24] == 0)) continue;
        long double v = block[a].kol();
        if (CBoxRez) v -= block[a].r_kol();
        const double q = double(v);
        r.K[size_t(a)] += q;
        if (z) z->K[size_t(a)] += q;
      }
      if (b.mip() != 0) r.Mip = b.mip();
      r.Gr = b.s();
      if (z) {
        if (b.mip() != 0) z->Mip = b.mip();
        z->Gr = b.s();
      }
    }
  }
  baza.close();
  if (!mapped) kcc.close();
  sortRows();
  if (!CBoxDat) return;
  if (progress) progress(2, 0);
  readTransfers(fileTable().vz_a.path, fileTable().vt_a.path, true);
  const QDir arh(globals().DirBase + QStringLiteral("/vd_arhiv"));
  for (const QString& sub : arh.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString z = arh.filePath(sub + QStringLiteral("/vz_a.dat")), t = arh.filePath(sub + QStringLiteral("/vt_a.dat"));
    // Through the read window: a mapping of each archive would push the
    // stock file's out of the few kept.
    if (QFile::exists(z) && QFile::exists(t)) readTransfers(z, t, false);
  }
}

void TRepTDisRun::WorkSQL() {
  TDmGoods& dm = DataModGoods();
  if (progress) progress(0, 10);
  const int ks = std::min<int>(globals().KSMax, 100);
  try {
    if (fb::Query* q = opened(dm.SelectBazaFromRep())) {
      while (!q->eof()) {
        const Baz b = TDmGoods::FieldsToBaz(*q);
        const int32_t id = TDmGoods::FieldsToBazaID(*q);
        q->next();
        if (!passes(b)) continue;
        std::vector<double> kol(101, 0.0);  // accounts 0..100
        dm.GetBazaKol(id, kol);
        auto fill = [&](TRepDistrib& r) {
          for (int a = 0; a <= ks && a < int(kol.size()); ++a) repTDisAdd(r.K[size_t(a)], kol[size_t(a)]);
          if (b.mip() != 0) r.Mip = b.mip();
          r.Gr = b.s();
        };
        fill(row(b, 0, false));
        if (CBoxSize && b.size_code() != 0) fill(row(b, b.size_code(), true));
      }
      q->close();
    }
  } catch (const std::exception&) {
  }
  sortRows();
  // The first row in order of each code among the goods rows.
  std::unordered_map<int64_t, TRepDistrib*> firstOf;
  for (auto& r : StGRep)
    if (r->SizeCode == 0) firstOf.emplace(int64_t(std::trunc(r->NN)), r.get());
  auto earliest = [&](int64_t nn, int32_t hp, TDateTime d) {
    auto it = firstOf.find(nn);
    if (it == firstOf.end() || hp < 0 || hp > 101) return;
    double& e = it->second->D[size_t(hp)];
    if (e == 0 || e > d) e = d;
  };
  if (CBoxDat) {
    if (progress) progress(0, 40);
    try {
      if (fb::Query* z = opened(DataModReports().SelectRepVnkAllNoBuf())) {
        while (!z->eof()) {
          const Vdok_1 h = TDmDocs::FieldsToZagVnk(*z);
          if (h.n() >= 1 && h.f1() && h.f2() && movesBetweenPlaces(h.hi(), h.hp()) && z->transaction()) {
            const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
            if (fb::Query* t = opened(DataModReports().SelectRepVnkTlTrans(z->asInt("VZ_ID"), *z->transaction()))) {
              while (!t->eof()) {
                const Prihod_2 l = TDmDocs::FieldsToRecTl(*t);
                // The section plays no part in SQL mode.
                if (l.nn() == std::trunc(l.nn())) earliest(int64_t(l.nn()), h.hp(), d);
                t->next();
              }
              t->close(false);
            }
          }
          z->next();
        }
        z->close();
      }
    } catch (const std::exception&) {
    }
    if (progress) progress(0, 50);
    try {
      if (fb::Query* a = opened(DataModJournals().SelectRepArhVnk(false))) {
        while (!a->eof()) {
          const int32_t hi = a->asInt("VZ_HI"), hp = a->asInt("VZ_HP");
          if (movesBetweenPlaces(hi, hp)) {
            const TDateTime d = a->asDateTime("VZ_DAT");
            earliest(a->asInt("NN"), hp, d);
          }
          a->next();
        }
        a->close();
      }
    } catch (const std::exception&) {
    }
  }
  if (progress) progress(-1, 0);
}

void TRepTDisRun::sortRows() {
  // A stable sort of the rows in the order they were made: as inserting
  // each after the rows of an equal key.
  std::vector<size_t> order(StGRep.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return keys_[a] < keys_[b]; });
  std::vector<std::unique_ptr<TRepDistrib>> rows;
  rows.reserve(order.size());
  for (size_t i : order) rows.push_back(std::move(StGRep[i]));
  StGRep = std::move(rows);
  keys_.clear();
}

void TRepTDisRun::Prune() {
  std::vector<std::unique_ptr<TRepDistrib>> kept;
  kept.reserve(StGRep.size());
  for (auto& r : StGRep)
    if (std::fabs(SumSelSh(*r)) > 1e-12) kept.push_back(std::move(r));
  StGRep = std::move(kept);
  keys_.clear();
  clearIndex();  // rows are gone: no later step looks a row up
}

void TRepTDisRun::JoinByName() {
  for (auto& r : StGRep) r->Name = TrimStrMode(r->Name, 5).left(80);
  // The first row of each name takes the stock of the later ones.
  QHash<QString, TRepDistrib*> first;
  for (auto& r : StGRep) {
    auto it = first.find(r->Name);
    if (it == first.end()) {
      first.insert(r->Name, r.get());
      continue;
    }
    for (size_t a = 0; a < r->K.size(); ++a) {
      repTDisAdd((*it)->K[a], r->K[a]);
      r->K[a] = 0;
    }
  }
  Prune();
}

void TRepTDisRun::LoadRatings() {
  QFile f(globals().DirBase + QStringLiteral("/dat/rating.dat"));
  if (!f.open(QIODevice::ReadOnly)) return;
  TextKeyMap<int> ratings;  // letter case aside; the first line of a name wins
  while (!f.atEnd()) {
    const QString line = cp::fromCp1251(f.readLine().left(255)).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const QStringList parts = line.split(QLatin1Char(';'));
    bool ok = false;
    const int v = parts.value(1).trimmed().toInt(&ok);
    ratings.add(parts.value(0), ok ? v : 0);
  }
  for (auto& r : StGRep)
    if (const int* v = ratings.value(TrimStrMode(r->Name, 5))) r->Rating = *v;
}

void TRepTDisRun::Print() {
  PrintFN = QStringLiteral("td-") + ComponentName + QStringLiteral(".txt");
  const bool mode2 = CBoxMP || CBoxDat;
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Отчет по распределению товаров ") + DateToShortStr(std::floor(fromQDateTime(sys::clock().now())));
  out << QString();
  QString head = QStringLiteral("Секция").rightJustified(6) + QStringLiteral("    Код").rightJustified(7) +
                 QStringLiteral(" Рейтинг").rightJustified(8) + QStringLiteral("Наименование          ").rightJustified(50);
  if (CBoxMP) head += QStringLiteral("Мин.партия").rightJustified(12);
  if (CBoxDat) head += QStringLiteral("Дата перем.").rightJustified(12);
  for (const auto& [a, text] : ArrayIN) {
    head += text.left(11).leftJustified(11).rightJustified(12);
    if (mode2) head += QString(12, QLatin1Char(' '));
  }
  head += QStringLiteral("Всего").rightJustified(12);
  out << head;
  KolTexts k12(12);
  // Each line is built in one text of its whole width; the dates' texts are
  // made once a date, as the quantities' are.
  const QString blank(12, QLatin1Char(' '));
  AmountTexts<QString> dayTexts;
  const qsizetype width = 71 + 12 * (qsizetype(ArrayIN.size()) * (mode2 ? 2 : 1) + 2);
  // The row's cells are added in place: the line has room for its whole
  // width, and a call of QString's own append costs more than the copy.
  auto number = [](char16_t* p, int v, int w) {  // printf's "%<w>d "
    char b[16];
    const int n = int(std::to_chars(b, b + sizeof b, v).ptr - b);
    for (int i = n; i < w; ++i) *p++ = u' ';
    for (int i = 0; i < n; ++i) *p++ = char16_t(b[i]);
    *p++ = u' ';
    return p;
  };
  for (auto& rp : StGRep) {
    TRepDistrib& r = *rp;
    QString l;
    l.reserve(width);
    {
      char16_t head[3 * 16 + 50];
      char16_t* p = number(head, r.Sek, 5);
      p = number(p, TruncInt32(r.NN), 6);
      p = number(p, r.Rating, 7);
      const qsizetype name = std::min<qsizetype>(r.Name.size(), 50);
      std::memcpy(p, r.Name.constData(), size_t(name) * sizeof(char16_t));
      p = std::fill_n(p + name, 50 - name, u' ');
      AppendUnits(l, head, p - head);
    }
    if (CBoxMP) {
      l += FmtKolType(12, 1, QStringLiteral("f"), r.Mip);
      if (r.Mip == 0) r.Mip = 1;
    }
    if (CBoxDat) AppendUnits(l, blank);
    long double total = 0;
    for (const auto& [a, text] : ArrayIN) {
      const double q = r.K[size_t(a)];
      total += q;
      AppendUnits(l, k12(q));
      if (CBoxMP) {
        if (CBoxMPM)
          l += KolToStrBoxSl(q, r.Mip).rightJustified(12);
        else {
          const double v = R48(static_cast<long double>(q) / r.Mip);
          l += QString::asprintf("%12.*f", int(KolDigits2(v)), v);
        }
      } else if (CBoxDat) {
        const double d = r.D[size_t(a)];
        if (d == 0)
          AppendUnits(l, blank);
        else
          AppendUnits(l, dayTexts.of(d, [](double x) { return DateToShortStr(x).rightJustified(12); }));
      }
    }
    if (CBoxFullOst) {
      total = 0;
      for (double v : r.K) total += v;
    }
    AppendUnits(l, k12(R48(total)));
    out << l;
  }
  out << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

void TRepTDisRun::VideoGrid() {
  const int n = int(ArrayIN.size()), m = (CBoxMP || CBoxDat) ? 2 : 1;
  StGrid.clear();
  StGrid.resize(int(StGRep.size()) + 1, n * m + m + 4);
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  const int cols = StGrid.cols;
  StGrid.cell(0, 0) = QStringLiteral("Секция");
  StGrid.cell(1, 0) = QStringLiteral("Код");
  StGrid.cell(2, 0) = QStringLiteral("Рейтинг");
  StGrid.cell(3, 0) = QStringLiteral("Наименование товара");
  for (int c = 0; c < 3; ++c) StGrid.setWidth(c, 50);
  StGrid.setWidth(3, 250);
  if (m == 2) {
    StGrid.cell(4, 0) = CBoxMP ? QStringLiteral("Мин.партия") : QStringLiteral("Дата перем.");
    StGrid.setWidth(4, 70);
  }
  for (int i = 0; i < n; ++i) StGrid.cell(i * m + 3 + m, 0) = ArrayIN[size_t(i)].second;
  StGrid.cell(cols - 1, 0) = QStringLiteral("Всего");
  KolTexts k10(10);
  AmountTexts<QString> dayTexts;  // a date's text shared by its cells
  for (int ri = 0; ri < int(StGRep.size()); ++ri) {
    const TRepDistrib& r = *StGRep[size_t(ri)];
    const int row = ri + 1;
    StGrid.cell(0, row) = QString::number(r.Sek);
    StGrid.cell(1, row) = QString::number(TruncInt32(r.NN));
    StGrid.cell(2, row) = QString::number(r.Rating);
    StGrid.cell(3, row) = r.Name;
    // The lot written in the text may have been set from 0 to 1 there.
    if (m == 2 && CBoxMP) StGrid.cell(4, row) = FmtKolType(12, 1, QStringLiteral("f"), r.Mip);
    long double total = 0;
    for (int i = 0; i < n; ++i) {
      const int a = ArrayIN[size_t(i)].first;
      const double q = r.K[size_t(a)];
      total += q;
      const int c = i * m + 3 + m;
      StGrid.cell(c, row) = k10(q);
      if (CBoxMP)
        StGrid.cell(c + 1, row) = CBoxMPM ? QLatin1Char('\'') + KolToStrBoxSl(q, r.Mip)
                                          : FmtKolZero(12, 2, QStringLiteral("- "), R48(static_cast<long double>(q) / r.Mip));
      else if (CBoxDat)
        StGrid.cell(c + 1, row) =
            r.D[size_t(a)] != 0 ? dayTexts.of(r.D[size_t(a)], [](double x) { return DateToShortStr(x); }) : QString();
    }
    if (CBoxFullOst) {
      total = 0;
      for (double v : r.K) total += v;
    }
    StGrid.cell(cols - 1, row) = k10(R48(total));
  }
}

int TDisSearch::key(const RepGrid& g, QChar c, bool backspace) {
  if (backspace) {
    text.chop(1);
  } else {
    const ushort u = c.unicode();
    const bool cyr = u >= 0x0410 && u <= 0x044F;
    if (c.isDigit() || (u < 128 && c.isLetter()) || cyr || QStringLiteral("\" (),-./").contains(c))
      text += c;
    else
      text.clear();
  }
  const QString want = text.toUpper();
  if (want.isEmpty()) StFind.clear();
  if (!want.isEmpty())
    for (int r = 1; r < g.rows; ++r)
      if (g.cell(0, r).toUpper().startsWith(want)) {
        StFind = text;
        return r;
      }
  SignalFindError();
  return -1;
}

}  // namespace lmw::reports
