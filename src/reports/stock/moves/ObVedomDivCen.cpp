#include "reports/stock/moves/ObVedomDivCen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/Dates.h"
#include "base/KeyBits.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "common/CodeSets.h"
#include "base/Globals.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "platform/sys/KeptThreads.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/FixedText.h"
#include "reports/framework/FlatIndex.h"
#include "reports/stock/moves/ExpenseRule.h"
#include "reports/stock/moves/TextMemo.h"
#include "service/InitBaz.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::reports {

namespace {

struct ObVedomDivCenInitBazCloser {
  ~ObVedomDivCenInitBazCloser() { CloseInitBaz(); }
};

void obVedomDivCenAdd(double& f, long double v) { f = R48(f + v); }

// The same for a total that only ever holds what R48 gave (never -0): a
// zero added leaves it as it is, so the rounding is spared.
void obVedomDivCenTotal(double& t, long double v) {
  if (v != 0) t = R48(t + v);
}

// The line's name as Prihod_2 lays it out; a receipt line names its row
// anew, mostly with the bytes it already holds.
constexpr expense::LineText kLineName{640, 120};

}  // namespace

TObVedomDivCen::TObVedomDivCen() { ComponentName = QStringLiteral("FormRepObVedomDivCen"); }

bool TObVedomDivCen::keyOf(const KeyFlags& f, uint8_t sek, double nn, double zcen, double rcen, RowKeyDC& k) {
  if (std::isnan(nn) || (f.zc && std::isnan(zcen)) || (f.rc && std::isnan(rcen))) return false;
  k.nn = realKeyBits(nn);
  k.sek = f.sek ? sek : 0;
  k.zc = f.zc ? realKeyBits(zcen) : 0;
  k.rc = f.rc ? realKeyBits(rcen) : 0;
  return true;
}

void TObVedomDivCen::syncIndex() {
  const KeyFlags f = keyFlags();
  if (!(f == keyFlags_)) {
    // Keys made under other switches: the rows are indexed again.
    keyFlags_ = f;
    if (byKey_.size() > 0) byKey_.reset();
    indexStale_ = true;
  }
  if (indexStale_) near_.line = nullptr;  // rows found in the index as it was
  freshIndex();
}

int TObVedomDivCen::FindDC(uint8_t sek, double nn, double zcen, double rcen) {
  syncIndex();
  (void)TruncInt32(nn);  // a code outside 32 bits is a range error, as when its row is indexed
  RowKeyDC k;
  if (!keyOf(keyFlags_, sek, nn, zcen, rcen, k)) return -1;
  const int* i = byKey_.find(k);
  return i ? *i : -1;
}

void TObVedomDivCen::freshIndex() {
  if (!indexStale_) return;
  indexStale_ = false;
  if (byKey_.size() > 0) byKey_.reset();
  byCode_.clear();
  byKey_.reserve(StGRep.size());
  for (int i = 0; i < int(StGRep.size()); ++i) indexRow(i);
}

void TObVedomDivCen::indexRow(int i) {
  const TRepObVedDC& r = RowDC(i);
  const int32_t code = TruncInt32(r.nn);
  RowKeyDC k;
  // The first row of a key keeps it, as the lookup in row order finds it.
  if (keyOf(keyFlags_, r.sek, r.nn, r.zcen, r.rcen, k)) byKey_.emplace(k, i);
  if (byCodeKept_) byCode_.at(code).push_back({i, r.sek, r.nn, r.zcen, r.rcen});
}

const std::vector<TObVedomDivCen::KeyDC>* TObVedomDivCen::RowsOfCode(double nn) {
  freshIndex();
  if (!byCodeKept_) {
    byCodeKept_ = true;
    byCode_.clear();
    for (int i = 0; i < int(StGRep.size()); ++i) {
      const TRepObVedDC& r = RowDC(i);
      byCode_.at(TruncInt32(r.nn)).push_back({i, r.sek, r.nn, r.zcen, r.rcen});
    }
  }
  return byCode_.find(TruncInt32(nn));
}

int TObVedomDivCen::AddRowDC(std::unique_ptr<TRepObVedDC> row) {
  freshIndex();
  const int i = int(StGRep.size());
  StGRep.push_back(std::move(row));
  indexRow(i);
  return i;
}

int TObVedomDivCen::RowOf(const Prihod_2& zt, double zcen, double rcen, bool withSek, uint8_t sek) {
  const int i = FindDC(sek, zt.nn(), zcen, rcen);
  if (i >= 0) return i;
  return AddRowDC(std::make_unique<TRepObVedDC>(withSek ? TRepObVedDC::Create03(zt, zcen, rcen, sek)
                                                        : TRepObVedDC::Create01(zt, zcen, rcen)));
}

int TObVedomDivCen::FindCard(const Baz& b, double zcen) { return FindDC(b.sek(), b.model(), zcen, b.p_c()); }

std::unique_ptr<TRepObVedDC> TObVedomDivCen::CardRow(const Baz& b) {
  return std::make_unique<TRepObVedDC>(TRepObVedDC::Create02(b));
}

TObVedomDivCen::CardFilter TObVedomDivCen::cardFilter(const Baz& b) {
  // A row of one section takes that section's stock: the code's whole
  // stock on each section's row would count it twice.
  return {CBoxZC && purchase_ ? b.z_c() : -1, CBoxRC ? b.p_c() : -1, -1, GetFlagUseSek() ? b.sek() : -1};
}

void TObVedomDivCen::SetOst() {
  clearIndex();
  OpenInitBaz(OptDate);
  ObVedomDivCenInitBazCloser closer;
  TInitBazCollect& c = *CurInitBaz();
  const TParamRec& p = ParamRec();
  const bool set = HasAccountSet(p);
  const int ks = std::min(globals().KSMax, 103);
  const int32_t pst = openingSupplier();
  const int n = c.Count();
  // Each card makes a row or meets one, and the lines add more: the index
  // is sized once for about twice the cards instead of growing by doubling.
  byKey_.reserve(size_t(n) * 2);
  const KeyFlags flags = keyFlags();
  for (int i = 0; i < n; ++i) {
    if (progress && n > 0 && i % 256 == 0) progress(1, i * 100 / n);
    // The index slot of a card a few on is asked for early: each card's
    // lookup is one wait on memory otherwise.
    if (i + 4 < n) {
      const Baz& a = c.InitBz(i + 4);
      RowKeyDC k;
      if (flags == keyFlags_ && keyOf(flags, a.sek(), a.model(), purchase_ ? a.z_c() : 0, a.p_c(), k))
        byKey_.prefetch(k);
    }
    const Baz& b = c.InitBz(i);
    // Without the purchase-price right every purchase price is 0, as on the
    // document lines, so the cards meet the lines' rows.
    const double zc = purchase_ ? b.z_c() : 0;
    if (FindCard(b, zc) >= 0) continue;
    auto row = CardRow(b);
    row->zcen = zc;
    TRepObVedDC& r = RowDC(AddRowDC(std::move(row)));
    const CardFilter f = cardFilter(b);
    long double k = 0;
    // A marked set is summed account by account, as the sheet without
    // prices does: the single account alone would miss the set's stock.
    if (!set) {
      k = c.ReadKol(pst, p.h, b.model(), f.cenZ, f.cenU, f.dt, f.sek);
    } else {
      for (int h = 0; h <= ks; ++h)
        if (inSet(p.h_set, h)) k += c.ReadKol(pst, h, b.model(), f.cenZ, f.cenU, f.dt, f.sek);
    }
    obVedomDivCenAdd(r.ok, k);
  }
}

void TObVedomDivCen::aheadLine(const Prihod_2& zt, int8_t DocKod, bool row, int* at) {
  // The keys SetData will look up for the line: its first row's and, for
  // a line that moves stock between two rows, the other's.
  const double cz = purchase_ ? zt.cz() : 0, cen = zt.cen();
  RowKeyDC k[2];
  bool has[2] = {keyOf(keyFlags_, zt.sek(), zt.nn(), cz, cen, k[0]), false};
  bool second = false;
  double zc2 = cz, uc2 = 0;
  uint8_t sek2 = zt.sek();
  switch (DocKod) {
    case ObLineMove:
      uc2 = zt.czg(), sek2 = zt.sek_n();
      second = !(uc2 == cen && sek2 == zt.sek());
      break;
    case ObLineSale:
      uc2 = zt.czg();
      second = uc2 != cen;
      break;
    case ObLineReval:
      zc2 = purchase_ ? zt.czg() : 0, uc2 = zt.sum();
      second = true;
      break;
    default: break;
  }
  if (second) has[1] = keyOf(keyFlags_, sek2, zt.nn(), zc2, uc2, k[1]);
  for (int j = 0; j < 2; ++j) {
    if (!has[j]) continue;
    if (!row) {
      byKey_.prefetch(k[j]);
      continue;
    }
    const int* i = byKey_.find(k[j]);
    if (!i || *i < 0 || size_t(*i) >= StGRep.size()) continue;
    if (at) at[j] = *i;
    const TRepObVed* r = StGRep[size_t(*i)].get();
    prefetchLine(&r->pk);
    prefetchLine(&r->dk);
  }
}

void TObVedomDivCen::SetData(const Prihod_2& zt, int8_t OperKod, int8_t DocKod) {
  // While a reader walks a document, the line after next has its index
  // slot and the next line its row asked for, so that their loads overlap
  // the work on this one. The rows found for this line while it was the
  // next one are taken as they are: a found row stays the first of its
  // key, since the line between only adds rows. A key not found then is
  // looked up again (the line before may have made its row).
  syncIndex();
  int hint[2] = {-1, -1};
  if (near_.line == &zt && near_.lineNo == lineNo_ && near_.kod == DocKod && rowsByKey_)
    hint[0] = near_.at[0], hint[1] = near_.at[1];
  near_.line = nullptr;
  int nextAt[2] = {-1, -1};
  if (ahead_[1]) aheadLine(*ahead_[1], DocKod, false, nullptr);
  if (ahead_[0]) aheadLine(*ahead_[0], DocKod, true, nextAt);
  auto rowOf = [&](int h, double zcen, double rcen, bool withSek, uint8_t sek) {
    return h >= 0 && size_t(h) < StGRep.size() ? h : RowOf(zt, zcen, rcen, withSek, sek);
  };
  const double cz = purchase_ ? zt.cz() : 0, cen = zt.cen();
  const uint8_t sek = zt.sek();
  int i1 = -1, i2 = -1;
  switch (DocKod) {
    case ObLineRecv: i1 = i2 = rowOf(hint[0], cz, cen, false, sek); break;
    case ObLineMove: {
      const double czg = zt.czg();
      const uint8_t sekN = zt.sek_n();
      i1 = rowOf(hint[0], cz, cen, true, sek);
      i2 = czg == cen && sekN == sek ? i1 : rowOf(hint[1], cz, czg, true, sekN);
      break;
    }
    case ObLineSale: {
      const double czg = zt.czg();
      i1 = rowOf(hint[0], cz, cen, false, sek);
      i2 = czg == cen ? i1 : rowOf(hint[1], cz, czg, false, sek);
      break;
    }
    case ObLineReval:
      i1 = rowOf(hint[0], cz, cen, false, sek);
      i2 = rowOf(hint[1], purchase_ ? zt.czg() : 0, zt.sum(), false, sek);
      break;
    default: return;
  }
  TRepObVedDC& a = RowDC(i1);
  TRepObVedDC& b = RowDC(i2);
  const long double kol = zt.kol();
  auto units = [&](TRepObVedDC& r) {
    if (zt.kmp() > 0) r.mip = zt.kmp();
  };
  switch (OperKod) {
    case ObRecv:
      obVedomDivCenAdd(b.pk, kol);
      expense::takeText(b.name, zt, kLineName, 120);
      break;
    case ObRecvBefore:
      obVedomDivCenAdd(b.ok, kol);
      expense::takeText(b.name, zt, kLineName, 120);
      break;
    case ObExp:
      if (i1 == i2) {
        obVedomDivCenAdd(a.rk, kol);
        units(a);
      } else {
        obVedomDivCenAdd(a.dk, -kol);
        obVedomDivCenAdd(b.dk, kol);
        obVedomDivCenAdd(b.rk, kol);
        units(a);
        units(b);
      }
      break;
    case ObExpBefore:
      obVedomDivCenAdd(a.ok, -kol);
      units(a);
      break;
    case ObReval:
      obVedomDivCenAdd(a.dk, -kol);
      obVedomDivCenAdd(b.dk, kol);
      break;
    case ObRevalBefore:
      obVedomDivCenAdd(a.ok, -kol);
      obVedomDivCenAdd(b.ok, kol);
      break;
    case ObReserved:
      if (kol > 0)
        obVedomDivCenAdd(b.r_kol, kol);
      else
        obVedomDivCenAdd(b.rr_kol, -kol);
      break;
    case ObReservedBefore: obVedomDivCenAdd(b.ro_kol, kol); break;
    default: break;
  }
  // Kept only once this line is done: a line left half done leaves none.
  if (ahead_[0]) near_ = {ahead_[0], DocKod, {nextAt[0], nextAt[1]}, lineNo_ + 1};
}

void TObVedomDivCen::Clear() {
  auto small = [](double v) { return std::fabs(v) <= 0.0001; };
  std::vector<std::unique_ptr<TRepObVed>> kept;
  kept.reserve(StGRep.size());
  for (auto& r : StGRep) {
    const auto& d = static_cast<const TRepObVedDC&>(*r);
    if (!(small(d.pk) && small(d.rk) && small(d.ok) && small(d.dk))) kept.push_back(std::move(r));
  }
  if (progress) progress(7, 100);
  sortRows(kept);
  StGRep = std::move(kept);
  reindex();
}

QStringList TObVedomDivCen::TitleDC() const {
  const TParamRec& p = ParamRec();
  const KlientSource* ks = klientSource();
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << QStringLiteral(" Оборотно-сальдовая ведомость ") + QStringLiteral(" по учетному счету ") +
             (ks ? ks->NameKS(p.h) : QString()) + QLatin1Char('/') + QString::number(p.h) + QLatin1Char('/');
  out << QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
             DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  if (FSelPst)
    out << QStringLiteral(" только товары поставщика ") + (ks ? ks->NameKS(p.k) : QString()) + QStringLiteral(" /") +
               QString::number(p.k) + QStringLiteral("/.");
  return out;
}

void TObVedomDivCen::Print() {
  PrintFN = QStringLiteral("obved02-") + ComponentName + QStringLiteral(".txt");
  QStringList out = TitleDC();
  PrintBesideGridDC(out, DCView{}, DCView{});
  freeRows();
  clearIndex();
}

void TObVedomDivCen::PrintBesideGridDC(QStringList& out, const DCView& text, const DCView& grid) {
  RepGrid g;
  {
    sys::Beside beside = sys::Beside::orHere([&] { GridDC(g, grid); });
    AppendBodyDC(out, text);
    writeAndLoad(out);
    beside.join();
  }
  StGrid = std::move(g);
}

void TObVedomDivCen::prefetchRows(int i) const {
  // The rows lie in the heap in the order they were made, the walks go in
  // name order: the row a few steps on and the name of a nearer one are
  // asked for early, so that their loads overlap the work on this one. A
  // row spans nine cache lines; the walks read its figures at the front and
  // its prices at the back.
  const int n = int(StGRep.size());
  if (i + 10 < n && StGRep[size_t(i + 10)]) {
    const auto* r = static_cast<const TRepObVedDC*>(StGRep[size_t(i + 10)].get());
    prefetchLine(&r->nn);
    prefetchLine(&r->dk);
    prefetchLine(&r->zcen);
  }
  if (i + 5 < n && StGRep[size_t(i + 5)]) prefetchLine(StGRep[size_t(i + 5)]->name.constData());
}

void TObVedomDivCen::freeRows() {
  // Freeing a row reads each of its texts and the heap's marks beside it.
  const int n = int(StGRep.size());
  for (int i = 0; i < n; ++i) {
    if (i + 10 < n && StGRep[size_t(i + 10)]) {
      const TRepObVed* r = StGRep[size_t(i + 10)].get();
      prefetchLine(r);
      prefetchLine(&r->name5);
      prefetchLine(&r->name8);
      prefetchLine(&r->DopGr1);
      prefetchLine(&r->DopGr3);
    }
    if (i + 5 < n && StGRep[size_t(i + 5)]) prefetchLine(StGRep[size_t(i + 5)]->name.constData());
    StGRep[size_t(i)].reset();
  }
  StGRep.clear();
}

void TObVedomDivCen::AppendBodyDC(QStringList& out, const DCView& v) {
  out << QString() << QString();
  auto r10 = [](const QString& s) { return s.rightJustified(10); };
  auto r11 = [](const QString& s) { return s.rightJustified(11); };
  const QString b11(11, QLatin1Char(' '));
  QString lead1, lead2;
  if (v.sek) lead1 += QStringLiteral("Сек."), lead2 += QString(4, QLatin1Char(' '));
  if (v.code) lead1 += QStringLiteral("Код ").rightJustified(7), lead2 += QString(7, QLatin1Char(' '));
  QString h1 = lead1 + QStringLiteral("Наименование      ").rightJustified(v.nameWidth);
  QString h2 = lead2 + QString(v.nameWidth, QLatin1Char(' '));
  if (CBoxZC) h1 += b11, h2 += r11(QStringLiteral("зак.цена"));
  if (CBoxRC) h1 += b11, h2 += r11(QStringLiteral("розн.цена"));
  const char* caps[] = {"Нач.ост.", "Приход", "Расход", "Переоценка", "Кон.ост."};
  for (int g = 0; g < 5; ++g) {
    if (g == 3 && !v.reval) continue;
    const QString c = QString::fromUtf8(caps[g]);
    h1 += r10(c);
    h2 += r10(QStringLiteral("кол-во"));
    if (CBoxDopKol) h1 += r10(c), h2 += r10(QStringLiteral("кол-во МП"));
    if (CBoxZC) h1 += r11(c), h2 += r11(QStringLiteral("зак.сумма"));
    if (CBoxRC) h1 += r11(c), h2 += r11(QStringLiteral("розн.сумма"));
  }
  out << h1 << h2;
  for (int i = 0; i < v.headerGap; ++i) out << QString();
  // Totals per group, kept as 6-byte reals: quantity, purchase value,
  // accounting value.
  double tq[5] = {}, tz[5] = {}, tu[5] = {};
  const long double vk = v.vk;
  // A rate of 1 divides nothing (x / 1 is x exactly): the division, dear on
  // long doubles, is spared for the sheet in the home currency.
  const bool unitRate = vk == 1;
  auto perRate = [unitRate, vk](long double x) { return unitRate ? x : x / vk; };
  const int n = int(StGRep.size());
  // The width of a row, so that each row takes its memory once and no more.
  const int groupWidth = 10 + (CBoxDopKol ? 10 : 0) + (CBoxZC ? 11 : 0) + (CBoxRC ? 11 : 0);
  const int rowWidth = (v.sek ? 4 : 0) + (v.code ? 7 : 0) + v.nameWidth + (CBoxZC ? 11 : 0) + (CBoxRC ? 11 : 0) +
                       (v.reval ? 5 : 4) * groupWidth;
  // The lines of the rows from..to: each line stands for its row alone, so
  // the two halves of the rows are written at once, the later half on a
  // kept thread, each with its own texts and buffer.
  auto rowLines = [&, perRate](int from, int to, QStringList& into, bool report) {
    TextMemo qtys, values;
    auto qty = [&](double x) -> const QString& {
      return qtys.get(x, [](double y) {
        QString t;
        appendFixed(t, y, 10, int(KolDigits2(y)));
        return t;
      });
    };
    auto value = [&](double x) -> const QString& {
      return values.get(x, [](double y) {
        QString t;
        appendFixed(t, y, 11, 2);
        return t;
      });
    };
    // Rows of one item lie together: they share the name cell of the row before.
    QString prevName, prevCell;
    bool first = true;
    // A row is put together in one kept buffer and made a text once: the
    // cells' texts are copied in place, without a call per cell.
    std::vector<char16_t> line(size_t(rowWidth) + 64);
    qsizetype len = 0;
    auto room = [&](qsizetype more) {
      if (size_t(len + more) > line.size()) line.resize(size_t(len + more) * 2);
    };
    auto put = [&](const QString& t) {
      const qsizetype l = t.size();
      room(l);
      std::memcpy(line.data() + len, t.utf16(), size_t(l) * sizeof(char16_t));
      len += l;
    };
    // QString::number(v).rightJustified(w) + " ".
    auto putNumber = [&](qint64 x, int w) {
      char d[24];
      const int l = int(std::to_chars(d, d + sizeof d, x).ptr - d);
      room(std::max(l, w) + 1);
      for (int k = l; k < w; ++k) line[size_t(len++)] = u' ';
      for (int k = 0; k < l; ++k) line[size_t(len++)] = char16_t(d[k]);
      line[size_t(len++)] = u' ';
    };
    into.reserve(into.size() + (to - from));
    for (int i = from; i < to; ++i) {
      prefetchRows(i);
      const auto& r = static_cast<const TRepObVedDC&>(*StGRep[size_t(i)]);
      if (v.shown && !v.shown(r)) continue;
      if (report && progress && i % 256 == 0) progress(8, i * 100 / n);
      len = 0;
      if (v.sek) putNumber(r.sek, 3);
      if (v.code) putNumber(TruncInt32(r.nn), 6);
      if (first || r.name != prevName) prevCell = NameCell(r.name, v.nameWidth), prevName = r.name;
      first = false;
      put(prevCell);
      if (CBoxZC) put(value(double(perRate(r.zcen))));
      if (CBoxRC) put(value(double(perRate(r.rcen))));
      const double q[5] = {r.ok, r.pk, r.rk, r.dk, Closing(r)};
      for (int g = 0; g < 5; ++g) {
        if (g == 3 && !v.reval) continue;
        put(qty(q[g]));
        if (CBoxDopKol) put(qty(q[g] / (r.mip != 0 ? r.mip : 1)));
        if (CBoxZC) put(value(double(perRate(r.zcen * q[g]))));
        if (CBoxRC) put(value(double(perRate(r.rcen * q[g]))));
      }
      into << QString(reinterpret_cast<const QChar*>(line.data()), len);
    }
  };
  const int half = n / 2;
  QStringList later;
  {
    sys::Beside beside = sys::Beside::orHere([&] { rowLines(half, n, later, false); });
    out.reserve(out.size() + n + 8);
    rowLines(0, half, out, true);
    // The totals in the rows' order, each sum rounded as it grows; the
    // later half's progress told from here.
    for (int i = 0; i < n; ++i) {
      if (i + 10 < n) {
        const auto* a = static_cast<const TRepObVedDC*>(StGRep[size_t(i + 10)].get());
        prefetchLine(&a->dk);
        prefetchLine(&a->zcen);
      }
      const auto& r = static_cast<const TRepObVedDC&>(*StGRep[size_t(i)]);
      if (v.shown && !v.shown(r)) continue;
      if (i >= half && progress && i % 256 == 0) progress(8, i * 100 / n);
      const double q[4] = {r.ok, r.pk, r.rk, r.dk};
      for (int g = 0; g < 4; ++g) {
        obVedomDivCenTotal(tq[g], q[g]);
        obVedomDivCenTotal(tz[g], perRate(static_cast<long double>(r.zcen) * q[g]));
        obVedomDivCenTotal(tu[g], perRate(static_cast<long double>(r.rcen) * q[g]));
      }
    }
    beside.join();
  }
  out << later;
  auto closing = [](const double* t) { return R48(static_cast<long double>(t[0]) + t[1] - t[2] + t[3]); };
  tq[4] = closing(tq), tz[4] = closing(tz), tu[4] = closing(tu);
  out << QString();
  QString tot = QString(lead2.size() + v.nameWidth, QLatin1Char(' '));
  if (CBoxZC) tot += b11;
  if (CBoxRC) tot += b11;
  for (int g = 0; g < 5; ++g) {
    if (g == 3 && !v.reval) continue;
    tot += Q(tq[g]);
    if (CBoxDopKol) tot += QString(10, QLatin1Char(' '));
    if (CBoxZC) tot += S(tz[g]);
    if (CBoxRC) tot += S(tu[g]);
  }
  out << tot << QString() << QString();
}

void TObVedomDivCen::VideoGrid() { GridDC(DCView{}); }

void TObVedomDivCen::GridDC(RepGrid& g, const DCView& v) const {
  g.clear();
  const int n = int(StGRep.size());
  const int groups = v.reval ? 5 : 4;
  g.resize(n + 2, 5 + groups * 3);
  g.fixedCols = v.gridFixedCols;
  g.fixedRows = n > 0 ? 2 : 0;
  const char* top[] = {"Сек.", "Код", "Наименование", "Зак.цена", "Учет.цена"};
  const int widths[] = {20, 40, 170, 70, 70};
  for (int c = 0; c < 5; ++c) {
    g.cell(c, 0) = QString::fromUtf8(top[c]);
    g.widthsPx.push_back(widths[c]);
  }
  const char* names[] = {"Нач.ост.", "Приход", "Расход", "Переоценка", "Кон.ост."};
  const char* sub[] = {"кол-во", "зак.сумма", "учет.сумма"};
  std::vector<int> shownGroups;
  for (int g = 0; g < 5; ++g)
    if (g != 3 || v.reval) shownGroups.push_back(g);
  for (int k = 0; k < int(shownGroups.size()); ++k)
    for (int j = 0; j < 3; ++j) {
      g.cell(5 + k * 3 + j, 0) = QString::fromUtf8(names[shownGroups[size_t(k)]]);
      g.cell(5 + k * 3 + j, 1) = QString::fromUtf8(sub[j]);
      g.widthsPx.push_back(70);
    }
  TextMemo q10, qDk, sums, prices;
  auto q = [&](double x, int w) -> const QString& {
    return (w == 10 ? q10 : qDk).get(x, [w](double y) { return FmtKolZero(w, KolDigits2(y), QStringLiteral("- "), y); });
  };
  auto s = [&](double x) -> const QString& {
    return sums.get(x, [](double y) { return FmtKolZero(11, 2, QStringLiteral("- "), y); });
  };
  auto price = [&](double x) -> const QString& { return prices.get(x, [](double y) { return fixedText(y, 10, 2, ' '); }); };
  QString sekText[256];
  QString prevCode, prevName, prevTrim;
  double prevNn = 0;
  int row = 2;
  // The cells row by row, through one pointer: the list is detached once,
  // not at every cell.
  QString* cell = g.texts.data() + 2 * g.cols;
  // A cell takes a shared text by a copy and a swap, both inline: the
  // assignment is a library call for each of a million cells.
  auto set = [](QString& c, const QString& t) { c = QString(t); };
  for (int i = 0; i < n; ++i) {
    prefetchRows(i);
    const auto& r = static_cast<const TRepObVedDC&>(*StGRep[size_t(i)]);
    if (v.shown && !v.shown(r)) continue;
    QString& sek = sekText[r.sek];
    if (sek.isNull()) sek = intText(int(r.sek), 2, ' ');
    set(cell[0], sek);
    // Rows of one item lie together: they take the texts of the row before.
    if (row == 2 || r.nn != prevNn) prevCode = intText(TruncInt32(r.nn), 5, ' '), prevNn = r.nn;
    if (row == 2 || r.name != prevName) prevTrim = TrimStrMode(r.name, 5), prevName = r.name;
    set(cell[1], prevCode);
    set(cell[2], prevTrim);
    set(cell[3], price(r.zcen));
    set(cell[4], price(r.rcen));
    const double qs[5] = {r.ok, r.pk, r.rk, r.dk, Closing(r)};
    for (int k = 0; k < int(shownGroups.size()); ++k) {
      const int g = shownGroups[size_t(k)];
      set(cell[5 + k * 3], q(qs[g], g == 3 ? v.gridDkWidth : 10));
      set(cell[6 + k * 3], s(r.zcen * qs[g]));
      set(cell[7 + k * 3], s(r.rcen * qs[g]));
    }
    ++row;
    cell += g.cols;
  }
}

}  // namespace lmw::reports
