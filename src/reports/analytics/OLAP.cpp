#include "reports/analytics/OLAP.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/records/Real48.h"
#include "base/records/Real48Word.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/Prefetch.h"
#include "base/NumberText.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "platform/chart/ChartModel.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/IoError.h"
#include "platform/sys/Clock.h"
#include "platform/sys/HeapPolicy.h"
#include "platform/sys/LargeBlocks.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "reports/analytics/DocWalk.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/WriteBeside.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

uint64_t olapKey(double nn) {
  uint64_t k = 0;
  std::memcpy(&k, &nn, sizeof k);
  return k;
}

template <class Head>
bool olapCounted(const Head& z) {
  return z.n() > 0 && z.f1() && z.f2();
}

template <class Head>
TDateTime olapDateOf(const Head& z) {
  return EncodeDateSafe(z.d(), z.m(), z.g());
}

QString olapDate(TDateTime t) {
  return FormatDateTimeSettings(globals().ShortDateFormat, t, DefaultFormatSettings());
}

QString olapFixed2(int w, double v) { return QString::asprintf("%*.2f", w, v); }

}  // namespace

QString OlapMonthName(int month) {
  static const char* const names[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                      "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

QString OlapFolder() { return globals().DirBase + QStringLiteral("/OLAP"); }

QString OlapStem(int month, int year) { return OlapMonthName(month) + QLatin1Char('_') + QString::number(year); }

// ---- the calculation ----

namespace {

sys::SpareBlock& spareRowRoom() {
  static auto* s = new sys::SpareBlock();
  return *s;
}

// The rooms in use, by address (a window and an unattended run may each
// hold one).
struct RoomsInUse {
  std::mutex m;
  std::vector<sys::LargeBlock> blocks;
};
RoomsInUse& roomsInUse() {
  static auto* r = new RoomsInUse();
  return *r;
}

}  // namespace

void* TakeOlapRowRoom(size_t bytes) {
  static const bool dropsWhenIdle = (sys::AddIdleSpare([] { spareRowRoom().drop(); }), true);
  (void)dropsWhenIdle;
  sys::LargeBlock b = spareRowRoom().take(bytes);
  void* p = b.data();
  RoomsInUse& r = roomsInUse();
  const std::lock_guard g(r.m);
  r.blocks.push_back(std::move(b));
  return p;
}

void GiveOlapRowRoom(void* p, size_t) noexcept {
  sys::LargeBlock b;
  {
    RoomsInUse& r = roomsInUse();
    const std::lock_guard g(r.m);
    for (size_t i = 0; i < r.blocks.size(); ++i)
      if (r.blocks[i].data() == p) {
        b.swap(r.blocks[i]);
        r.blocks.erase(r.blocks.begin() + std::ptrdiff_t(i));
        break;
      }
  }
  spareRowRoom().give(std::move(b));
}

long long OlapRowRoomsMade() { return spareRowRoom().made(); }

std::function<void(int)>& TRepOLAPRun::writeHook() {
  static std::function<void(int)> hook;
  return hook;
}

template <class Rec>
TRecOLAP& TRepOLAPRun::Find(const Rec& rec, double code) {
  // Rows are found through an index by code, kept in the order the codes
  // are first met: a scan of the list per line would be slow over
  // thousands of goods.
  // Whole codes from 0 below kDirect (most of them: goods are numbered
  // from 1001) find theirs in a table indexed by the code; others, and -0,
  // through the index by the code's bits.
  size_t at = RepList.size();
  bool fresh;
  if (code >= 0 && code < double(kDirect) && !std::signbit(code) && code == std::trunc(code)) {
    const size_t c = size_t(code);
    if (c >= direct_.size()) direct_.resize(std::min<size_t>(kDirect, c * 2 + 1024), 0);
    uint32_t& slot = direct_[c];
    fresh = slot == 0;
    if (fresh)
      slot = uint32_t(at + 1);
    else
      at = slot - 1;
  } else {
    auto [it, isNew] = index_.try_emplace(olapKey(code), at);
    fresh = isNew;
    at = it->second;
  }
  // The new row is made in its place in the list (the conversion's result
  // is the list's element itself): made aside and moved, each of the
  // thousands of rows was written twice.
  struct NulRow {
    double code;
    operator TRecOLAP() const { return TRecOLAP::CreateNul(code); }  // NOLINT: converts in place
  };
  if (fresh) {
    RepList.emplace_back(NulRow{code});
    everyDay_.push_back(1);
  }
  TRecOLAP& r = RepList[at];
  // The last card or line met names the row. Both records keep the same
  // code page, so the name's first 80 bytes are its first 80 letters: they
  // are copied in, no cheaper to compare first.
  r.Rec.setNameView(rec.nameView());
  r.Rec.setGr(uint8_t(rec.s()));
  return r;
}

int TRepOLAPRun::firstDayFrom(TDateTime t) const {
  const int d = int(std::floor(t - BeginDate)) + 1;
  return d < 1 ? 1 : d;
}

// The day loops run over the arrays' days 1..DayCount (at most 31) through
// plain pointers: an index checked at every day kept them from running
// several days an instruction. Each day gets the same operation as before.
namespace {

double* days(NumArray<double, 1, 31>& a) { return &a[1]; }
constexpr qint64 kRowsAhead = 6;
const double* days(const NumArray<double, 1, 31>& a) { return &a[1]; }

// The days of a row in stock and its five sums over them, in day order;
// stock 0 takes the stock arrays' day 1 for every day (a row whose days are
// all in day 1), 1 each day's own. Made apart from the caller's loop, the
// five long doubles stay in the registers: inlined, they were stored and
// loaded back at every day.
[[gnu::noinline]] int daysInStock(const TRecOLAP& r, int dayCount, int stock, long double& so, long double& ko,
                                  long double& sp, long double& kp, long double& sn) {
  const double *aso = days(r.SumOst), *ako = days(r.KolOst), *asp = days(r.SumProd), *akp = days(r.KolProd),
               *asn = days(r.SumNac);
  int c = 0;
  long double s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  for (int d = 0, k = 0; d < dayCount; ++d, k += stock) {
    if (!(ako[k] > 0)) continue;
    ++c;
    s0 += aso[k];
    s1 += ako[k];
    s2 += asp[d];
    s3 += akp[d];
    s4 += asn[d];
  }
  so = s0, ko = s1, sp = s2, kp = s3, sn = s4;
  return c;
}

}  // namespace

bool TRepOLAPRun::inDayOne(TRecOLAP& r, int from) {
  uint8_t& one = everyDay_[size_t(&r - RepList.data())];
  if (!one) return false;
  if (from <= 1) return true;
  spread(r);
  one = 0;
  return false;
}

void TRepOLAPRun::spread(TRecOLAP& r) const {
  for (auto* a : {&r.SumOst, &r.KolOst}) {
    double* v = days(*a);
    std::fill(v + 1, v + DayCount, v[0]);
  }
}

void TRepOLAPRun::askRow(const Prihod_2& ahead, int day) const {
  const double code = ahead.nn();
  if (!(code >= 0 && code < double(direct_.size())) || code != std::trunc(code)) return;
  const uint32_t slot = direct_[size_t(code)];
  if (slot == 0) return;
  const TRecOLAP& r = RepList[slot - 1];
  prefetchLine(r.Rec.data());
  const int from = std::clamp(day, 1, DayCount);
  if (everyDay_[slot - 1] && from == 1) {
    prefetchLine(&r.SumOst[1]);
    prefetchLine(&r.KolOst[1]);
    return;
  }
  for (const auto* a : {&r.SumOst, &r.KolOst}) {
    for (int d = from; d <= DayCount; d += 8) prefetchLine(&(*a)[d]);
    prefetchLine(&(*a)[DayCount]);
  }
  for (const auto* a : {&r.SumProd, &r.SumNac, &r.KolProd}) prefetchLine(&(*a)[from]);
}

void TRepOLAPRun::stockIn(TRecOLAP& r, TDateTime t, double kol, double p) {
  const int from = firstDayFrom(t);
  double* so = days(r.SumOst) - 1;
  double* ko = days(r.KolOst) - 1;
  if (inDayOne(r, from)) {
    so[1] += kol * p;
    ko[1] += kol;
    return;
  }
  for (int d = from; d <= DayCount; ++d) {
    so[d] += kol * p;
    ko[d] += kol;
  }
}

void TRepOLAPRun::sale(TRecOLAP& r, TDateTime t, double kol, double cz, double czg) {
  const int day = int(std::floor(t - BeginDate)) + 1;
  if (day >= 1 && day <= DayCount) {
    r.SumProd[day] += kol * cz;
    r.SumNac[day] += kol * (czg - cz);
    r.KolProd[day] += kol;
  }
  const int from = std::max(day + 1, 1);
  double* so = days(r.SumOst) - 1;
  double* ko = days(r.KolOst) - 1;
  if (inDayOne(r, from)) {
    so[1] -= kol * cz;
    ko[1] -= kol;
    return;
  }
  for (int d = from; d <= DayCount; ++d) {
    so[d] -= kol * cz;
    ko[d] -= kol;
  }
}

void TRepOLAPRun::SetOst() {
  const FileTable& ft = fileTable();
  const int ks = globals().KSMax;
  double q = 0;
  qint64 card = 0;
  const int cards = int(QFileInfo(ft.initbaza.path).size() / Baz::kSize);
  // A row a card at most, before the lines add theirs: growing the list
  // moved every row made so far.
  // The flags first: taken after the rows, they took a piece of the room
  // the rows had left, and the next run's rows moved onto fresh pages.
  everyDay_.reserve(std::max(RepList.capacity(), size_t(cards)));
  if (size_t(cards) > RepList.capacity()) RepList.reserve(size_t(cards));
  // The card's quantity over the selected accounts, then its row.
  forEachStock(ft.initbaza.path, ft.initb_kc.path, [&](const Baz& b, int j, const Kcc& k) {
    if (j == 0) q = 0;
    if (selected(j)) q += k.kol();
    if (j == ks) {
      if (progress && card % 256 == 0) progress(int(card), cards, 1, 10);
      ++card;
      if (q != 0) {
        TRecOLAP& r = Find(b, b.model());
        const double sum = q * b.z_c();
        double* so = days(r.SumOst) - 1;
        double* ko = days(r.KolOst) - 1;
        if (inDayOne(r, 1)) {
          so[1] += sum;
          ko[1] += q;
        } else {
          for (int d = 1; d <= DayCount; ++d) {
            so[d] += sum;
            ko[d] += q;
          }
        }
      }
    }
    return true;
  });
}

void TRepOLAPRun::SetPr() {
  const FileTable& ft = fileTable();
  walkDocViews<Prihod_1>(ft.pz_a, ft.pt_a, progress, 2, 10, [&](const Prihod_1& z, auto lines) {
    if (!olapCounted(z) || !selected(z.h())) return;
    const TDateTime t = olapDateOf(z);
    if (t >= EndDate) return;
    const auto all = lines();
    const int day = firstDayFrom(t);
    for (size_t j = 0; j < all.size(); ++j) {
      if (j + kRowsAhead < all.size()) askRow(all[j + kRowsAhead], day);
      const Prihod_2& l = all[j];
      stockIn(Find(l, l.nn()), t, l.kol(), l.cz());
    }
  });
}

void TRepOLAPRun::SetDk() {
  const FileTable& ft = fileTable();
  walkDocViews<Vdok_1>(ft.vz_a, ft.vt_a, progress, 3, 10, [&](const Vdok_1& z, auto lines) {
    if (!olapCounted(z) || selected(z.hi()) == selected(z.hp())) return;
    const TDateTime t = olapDateOf(z);
    if (t >= EndDate) return;
    const bool out = selected(z.hi());
    for (const Prihod_2& l : lines()) {
      TRecOLAP& r = Find(l, l.nn());
      if (out)
        sale(r, t, l.kol(), l.cz(), l.czg());
      else
        stockIn(r, t, l.kol(), l.cz());
    }
  });
}

void TRepOLAPRun::SetNk() {
  const FileTable& ft = fileTable();
  walkDocViews<Naklad_1>(ft.nz_a, ft.nt_a, progress, 4, 10, [&](const Naklad_1& z, auto lines) {
    if (!olapCounted(z) || !selected(z.h())) return;
    const TDateTime t = olapDateOf(z);
    if (t >= EndDate) return;
    const auto all = lines();
    const int day = int(std::floor(t - BeginDate)) + 1;
    for (size_t j = 0; j < all.size(); ++j) {
      if (j + kRowsAhead < all.size()) askRow(all[j + kRowsAhead], day);
      const Prihod_2& l = all[j];
      sale(Find(l, l.nn()), t, l.kol(), l.cz(), l.czg());
    }
  });
}

void TRepOLAPRun::SetWork() {
  const FileTable& ft = fileTable();
  walkDocViews<Work_1>(ft.wz_a, ft.wt_a, progress, 5, 10, [&](const Work_1& z, auto lines) {
    if (!olapCounted(z) || !(selected(z.hi()) || selected(z.hp()))) return;
    const TDateTime t = olapDateOf(z);
    if (t >= EndDate) return;
    if (selected(z.hp())) {
      const Prihod_2 p = z.tl();
      stockIn(Find(p, p.nn()), t, p.kol(), p.cz());
    }
    if (selected(z.hi()))
      for (const Prihod_2& l : lines()) sale(Find(l, l.nn()), t, l.kol(), l.cz(), l.czg());
  });
}

void TRepOLAPRun::SetRePr() {
  const FileTable& ft = fileTable();
  walkDocViews<Prihod_1>(ft.az_a, ft.at_a, progress, 6, 10, [&](const Prihod_1& z, auto lines) {
    if (!olapCounted(z) || !selected(z.h())) return;
    const TDateTime t = olapDateOf(z);
    if (t >= EndDate) return;
    for (const Prihod_2& l : lines()) {
      TRecOLAP& r = Find(l, l.nn());
      const double change = l.kol() * (l.czg() - l.cz());
      const int from = firstDayFrom(t);
      double* so = days(r.SumOst) - 1;
      if (inDayOne(r, from))
        so[1] += change;
      else
        for (int d = from; d <= DayCount; ++d) so[d] += change;
    }
  });
}

void TRepOLAPRun::SortAndSave() {
  const QString folder = OlapFolder();
  fs::makePath(folder);
  const QString stem = folder + QLatin1Char('/') + OlapStem(Month, SelYear);
  // Both files are written aside and put in place together at the end: a
  // failure on the way leaves the previous month files as they were.
  QSaveFile ol1(stem + QStringLiteral(".ol1")), it(stem + QStringLiteral(".it"));
  if (!ol1.open(QIODevice::WriteOnly)) throw fs::IoError(ol1.errorString(), ol1.fileName(), 0);
  if (!it.open(QIODevice::WriteOnly)) throw fs::IoError(it.errorString(), it.fileName(), 0);
  int count = 0;
  // The records are gathered and handed over a megabyte or so at a time: a
  // write of each 186-byte record went through the file's buffer one by one.
  QByteArray ol1Bytes, itBytes;
  constexpr qsizetype kChunk = qsizetype(1) << 20;
  ol1Bytes.reserve(kChunk / 4);
  itBytes.reserve(kChunk + 5 * TArray31::kSize);
  // A chunk made is written on a kept thread while the next one is made
  // here: the two files are touched by one thread at a time, the writer's
  // failure raised here at the next chunk or the end.
  BlocksBeside writing([&](size_t i, const QByteArray& b) {
    QSaveFile& f = i == 0 ? ol1 : it;
    if (f.write(b) != b.size()) throw fs::IoError(f.errorString(), f.fileName(), 0);
  });
  auto handOver = [&] { writing.hand({&ol1Bytes, &itBytes}); };
  for (size_t i = 0; i < RepList.size(); ++i) {
    TRecOLAP& r = RepList[i];
    // The rows are read once, in their order, and are not in the cache by
    // now (the passes read far more of the files since): a row's lines are
    // asked for a few rows ahead.
    if (i + kRowsAhead < RepList.size()) {
      const char* ahead = reinterpret_cast<const char*>(&RepList[i + kRowsAhead]);
      for (size_t b = 0; b < sizeof(TRecOLAP); b += 64) prefetchLine(ahead + b);
    }
    // A row whose stock is the same every day is read from its day 1, its
    // other days never filled in.
    const bool oneDay = everyDay_[i] != 0;
    long double so = 0, ko = 0, sp = 0, kp = 0, sn = 0;
    const int c = daysInStock(r, DayCount, oneDay ? 0 : 1, so, ko, sp, kp, sn);
    if (c == 0 || !(so > 0)) continue;
    if (writeHook()) writeHook()(count);
    r.Rec.setSumOst(double(so / c));
    r.Rec.setKolOst(double(ko / c));
    r.Rec.setSumProd(double(sp));
    r.Rec.setKolProd(double(kp));
    r.Rec.setSumNac(double(sn));
    r.Rec.setKOb(r.Rec.SumProd() / r.Rec.SumOst());
    r.Rec.setProcTrust(c * 100.0 / DayCount);
    r.Rec.setInd(count++);
    ol1Bytes.append(reinterpret_cast<const char*>(r.Rec.data()), TResultOLAP::kSize);
    // The five day records, day d at 6 × (d − 1), the days past the month
    // 0. Each day's 6 bytes go out as a word of 8 whose top 2 the next day
    // overwrites: the record is made here, 2 bytes to spare past its end,
    // and appended whole.
    unsigned char made[5 * TArray31::kSize + 2];
    unsigned char* out = made;
    for (const auto* a : {&r.SumOst, &r.SumProd, &r.SumNac, &r.KolOst, &r.KolProd}) {
      const double* v = days(*a);
      // Most days repeat the day before (a goods item moves on a few days
      // of the month): a repeated value takes the word made for it.
      uint64_t last = std::bit_cast<uint64_t>(v[0]), word = real48Word(v[0]);
      if (oneDay && (a == &r.SumOst || a == &r.KolOst)) {
        for (int d = 0; d < DayCount; ++d, out += 6) std::memcpy(out, &word, 8);
      } else {
        for (int d = 0; d < DayCount; ++d, out += 6) {
          const uint64_t bits = std::bit_cast<uint64_t>(v[d]);
          if (bits != last) {
            word = real48Word(v[d]);
            last = bits;
          }
          std::memcpy(out, &word, 8);
        }
      }
      const size_t past = size_t(31 - DayCount) * 6;
      std::memset(out, 0, past);
      out += past;
    }
    const qsizetype at = itBytes.size();
    itBytes.resize(at + 5 * TArray31::kSize);
    std::memcpy(itBytes.data() + at, made, 5 * TArray31::kSize);
    if (itBytes.size() >= kChunk) handOver();
  }
  handOver();
  writing.finish();
  if (!it.commit()) throw fs::IoError(it.errorString(), it.fileName(), 0);
  if (!ol1.commit()) throw fs::IoError(ol1.errorString(), ol1.fileName(), 0);
}

void TRepOLAPRun::Print() {
  PrintFN = QStringLiteral("RepOLAP-") + ComponentName + QStringLiteral(".txt");
  QStringList out{LogStampOperator(0), QString()};
  out << QStringLiteral(" Расчет показателей за ") + OlapMonthName(Month) + QLatin1Char(' ') + QString::number(SelYear) +
             QStringLiteral(" года") + QStringLiteral(" успешно завершен.");
  out << QString();
  out << QStringLiteral(" Начальная дата  ") + olapDate(BeginDate);
  out << QStringLiteral(" Конечная дата   ") + olapDate(EndDate);
  out << QStringLiteral(" Количество дней ") + QString::number(DayCount);
  out << QStringLiteral(" Учетные счета ");
  for (int h = 0; h <= 100; ++h)
    if (selected(h)) out << QStringLiteral("   ") + NameKl(h, false);
  out << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  MemoPrint = out;
}

bool TRepOLAPRun::Work() {
  Start = fromQDateTime(sys::clock().now());
  bool ok = false;
  const int y = EdYear.trimmed().toInt(&ok);
  SelYear = ok && y >= 0 && y <= 65535 ? y : sys::clock().now().date().year();
  const QDate b(SelYear, Month, 1);
  if (!b.isValid() || SelYear < 1 || SelYear > 9999)
    throw std::runtime_error(QStringLiteral("Неверная дата: год %1.").arg(SelYear).toStdString());
  BeginDate = fromQDate(b);
  EndDate = fromQDate(b.addMonths(1));
  DayCount = b.daysInMonth();
  SetSh.reset();
  for (int h : Accounts)
    if (h >= 0 && h <= 103) SetSh.set(size_t(h));
  RepList.clear();
  index_.clear();
  direct_.clear();
  everyDay_.clear();
  struct Free {
    TRepOLAPRun& r;
    ~Free() {
      r.RepList.clear();
      r.index_.clear();
      r.direct_.clear();
      r.everyDay_.clear();
    }
  } free{*this};
  if (!analyticsStorage().Profitability(*this)) return false;
  Print();
  return true;
}

template <>
bool AnalyticsStorageSide<StoreSide::File>::Profitability(TRepOLAPRun& r) {
  // The guard gives the lock back also when a pass or a write fails.
  FlatStoreLocker lock(FlatLockRead);
  r.SetOst();
  r.SetPr();
  r.SetDk();
  r.SetNk();
  r.SetWork();
  r.SetRePr();
  r.SortAndSave();
  return true;
}

// ---- the analysis ----

TRepOLAPA::TRepOLAPA() = default;

const QStringList& TRepOLAPA::Headings() {
  static const QStringList h{QStringLiteral(" N"),
                             QStringLiteral("Тов.группа"),
                             QStringLiteral("Код товара"),
                             QStringLiteral("Наименование товара"),
                             QStringLiteral("Средний остаток"),
                             QStringLiteral("Сумма продаж"),
                             QStringLiteral("Валовая прибыль"),
                             QStringLiteral("% наценки"),
                             QStringLiteral("% прибыли"),
                             QStringLiteral("Коэф.оборачиваемости"),
                             QStringLiteral("% достоверности")};
  return h;
}

void TRepOLAPA::FillMonthList() {
  LBoxRes.clear();
  const QStringList files = QDir(OlapFolder()).entryList({QStringLiteral("*.ol1")}, QDir::Files, QDir::Name);
  for (const QString& f : files) LBoxRes << f.left(f.size() - 4);
  Selected = LBoxRes.isEmpty() ? -1 : 0;
}

void TRepOLAPA::LoadMonthFile() {
  StGRep.clear();
  Video.clear();
  if (Selected < 0 || Selected >= LBoxRes.size()) throw std::runtime_error("Нет рассчитанных месяцев.");
  const QString path = OlapFolder() + QLatin1Char('/') + LBoxRes[Selected] + QStringLiteral(".ol1");
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw fs::IoError(f.errorString(), path, 0);
  const QByteArray all = f.readAll();
  for (qsizetype off = 0; off + TResultOLAP::kSize <= all.size(); off += TResultOLAP::kSize) {
    TResultOLAP rec;
    std::memcpy(rec.data(), all.constData() + off, TResultOLAP::kSize);
    StGRep.push_back(TRecResultOLAP::CreateNew(rec));
  }
  std::stable_sort(StGRep.begin(), StGRep.end(), [](const TRecResultOLAP& a, const TRecResultOLAP& b) {
    return cp::toCp1251(a.Rec.Name()) < cp::toCp1251(b.Rec.Name());
  });
}

bool TRepOLAPA::IsVideo(const TRecResultOLAP& r) const {
  const TFilter& f = FRec;
  if (!f.FUse) return true;
  if (f.SetGr.any() && !(r.Rec.Gr() < 208 && f.SetGr.test(r.Rec.Gr()))) return false;
  if (!f.Name.isEmpty() && !r.Rec.Name().contains(f.Name, Qt::CaseSensitive)) return false;
  return f.Ost.holds(r.Rec.SumOst()) && f.Prod.holds(r.Rec.SumProd()) && f.Nac.holds(r.Rec.SumNac()) &&
         f.ProcNac.holds(r.ProcNac()) && f.ProcProfit.holds(r.ProcProfit()) && f.KOb.holds(r.Rec.KOb());
}

double TRepOLAPA::value(const TRecResultOLAP& r, int col) const {
  switch (col) {
    case 1: return r.Rec.Gr();
    case 2: return r.Rec.NN();
    case 4: return r.Rec.SumOst();
    case 5: return r.Rec.SumProd();
    case 6: return r.Rec.SumNac();
    case 7: return r.ProcNac();
    case 8: return r.ProcProfit();
    case 9: return r.Rec.KOb();
    case 10: return r.Rec.ProcTrust();
    default: return 0;
  }
}

void TRepOLAPA::InVideo() {
  Video.clear();
  for (const TRecResultOLAP& r : StGRep)
    if (IsVideo(r)) Video.push_back(r);
  SortBy(SortCode, SortFlag);
}

void TRepOLAPA::SortBy(int column, int direction) {
  SortCode = column;
  SortFlag = direction >= 0 ? 1 : -1;
  if (SortCode < 1 || SortCode > 10) return;  // no order by content
  auto before = [this](const TRecResultOLAP& a, const TRecResultOLAP& b) {
    if (SortCode == 3) {
      const QByteArray x = cp::toCp1251(a.Rec.Name()), y = cp::toCp1251(b.Rec.Name());
      return SortFlag > 0 ? x < y : y < x;
    }
    return SortFlag > 0 ? value(a, SortCode) < value(b, SortCode) : value(b, SortCode) < value(a, SortCode);
  };
  std::stable_sort(Video.begin(), Video.end(), before);
}

QString TRepOLAPA::Cell(int col, int row) const {
  const TRecResultOLAP& r = Video[size_t(row)];
  switch (col) {
    case 0: return QString::number(row);
    case 1: return r.Rec.Gr() >= 1 && r.Rec.Gr() <= 200 ? GrupNameStr(r.Rec.Gr()) : QString();
    case 2: return QString::number(int64_t(r.Rec.NN())).rightJustified(6, QLatin1Char('0'));
    case 3: return r.Rec.Name();
    case 7: return r.Rec.SumProd() == 0 ? QStringLiteral("- ") : FmtNumN(10, 2, r.ProcNac());
    case 8: return r.Rec.SumOst() == 0 ? QStringLiteral("- ") : FmtNumN(10, 2, r.ProcProfit());
    default: return FmtNumN(10, 2, value(r, col));
  }
}

double TRepOLAPA::TotalSumOst() const {
  double s = 0;
  for (const auto& r : Video) s += r.Rec.SumOst();
  return s == 0 ? -1 : s;
}
double TRepOLAPA::TotalSumProd() const {
  double s = 0;
  for (const auto& r : Video) s += r.Rec.SumProd();
  return s == 0 ? -1 : s;
}
double TRepOLAPA::TotalSumNac() const {
  double s = 0;
  for (const auto& r : Video) s += r.Rec.SumNac();
  return s == 0 ? -1 : s;
}

QString TRepOLAPA::SumHint(int col, int row) const {
  if (row < 0 || row >= int(Video.size()) || col < 4 || col > 6) return QString();
  const double total = col == 4 ? TotalSumOst() : col == 5 ? TotalSumProd() : TotalSumNac();
  const double v = value(Video[size_t(row)], col);
  return QStringLiteral("Сумма  ") + FmtNumN(4, 2, total) + QStringLiteral(" (") + FmtNumN(4, 2, v * 100 / total) +
         QStringLiteral("%)");
}

void TRepOLAPA::Print() {
  PrintFN = QStringLiteral("RepOLAPA-") + ComponentName + QStringLiteral(".txt");
  QStringList out{LogStampOperator(0), QString(), QStringLiteral(" Показатели рентабельности ") + monthName(),
                  QString()};
  QString head = QStringLiteral("Наименование товара   ").rightJustified(45);
  for (const char* h : {"Сред.ост.", "Сумма прод.", "Вал.приб."}) head += QString::fromUtf8(h).rightJustified(12);
  for (const char* h : {"% нац.", "% приб.", "Коэф.об", "% дост."}) head += QString::fromUtf8(h).rightJustified(8);
  out << head << QString();
  for (const TRecResultOLAP& r : Video) {
    QString l = r.Rec.Name().leftJustified(45, QLatin1Char(' '), true);
    l += olapFixed2(12, r.Rec.SumOst()) + olapFixed2(12, r.Rec.SumProd()) + olapFixed2(12, r.Rec.SumNac());
    l += r.Rec.SumProd() == 0 ? QStringLiteral("- ").rightJustified(8) : olapFixed2(8, r.ProcNac());
    l += r.Rec.SumOst() == 0 ? QStringLiteral("- ").rightJustified(8) : olapFixed2(8, r.ProcProfit());
    l += olapFixed2(8, r.Rec.KOb()) + olapFixed2(8, r.Rec.ProcTrust());
    out << l;
  }
  out << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  MemoPrint = out;
}

bool TRepOLAPA::Work() {
  Start = fromQDateTime(sys::clock().now());
  StGRep.clear();
  Video.clear();
  if (!analyticsStorage().LoadMonth(*this)) return false;
  InVideo();
  Print();
  return true;
}

template <>
bool AnalyticsStorageSide<StoreSide::File>::LoadMonth(TRepOLAPA& r) {
  r.LoadMonthFile();
  return true;
}

std::pair<double, double> TRepOLAPA::Moments(const std::array<double, 31>& x) {
  const double n = 31;
  double s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  for (double v : x) {
    s1 += v;
    s2 += v * v;
    s3 += v * v * v;
    s4 += v * v * v * v;
  }
  s1 /= n, s2 /= n, s3 /= n, s4 /= n;
  const double m = s1;
  const double m2 = s2 - m * m;
  const double m3 = s3 - 3 * m * s2 + 2 * m * m * m;
  const double m4 = s4 - 4 * m * s3 + 6 * m * m * s2 - 3 * m * m * m * m;
  // A series without variation has no shape: both stay 0.
  if (m2 == 0) return {0, 0};
  return {m3 / std::pow(m2, 1.5), m4 / (m2 * m2)};
}

TRepOLAPA::Stats TRepOLAPA::InChart(int row, chart::ChartModel& m) const {
  std::array<double, 31> ost{}, prod{};
  Stats st;
  if (row < 0 || row >= int(Video.size())) return st;
  const TRecResultOLAP& r = Video[size_t(row)];
  {
    FlatStoreLocker lock(FlatLockRead);
    const QString path = OlapFolder() + QLatin1Char('/') + monthName() + QStringLiteral(".it");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw fs::IoError(f.errorString(), path, 0);
    const qint64 count = f.size() / TArray31::kSize;
    const qint64 k = r.Rec.Ind();
    auto readRec = [&](qint64 i, std::array<double, 31>& a) {
      TArray31 rec;
      f.seek(i * TArray31::kSize);
      if (f.read(reinterpret_cast<char*>(rec.data()), TArray31::kSize) != TArray31::kSize)
        throw fs::IoError(f.errorString(), path, 0);
      for (int d = 1; d <= 31; ++d) a[size_t(d - 1)] = rec.V(d);
    };
    if (k >= 0 && 5 * k + 4 < count) {
      readRec(5 * k, ost);
      readRec(5 * k + 1, prod);
    }
  }
  m.clear(0);
  m.clear(1);
  for (int d = 1; d <= 31; ++d) {
    m.addPoint(0, prod[size_t(d - 1)], QString::number(d));
    m.addPoint(1, ost[size_t(d - 1)], QString::number(d));
  }
  std::tie(st.skewProd, st.kurtProd) = Moments(prod);
  std::tie(st.skewOst, st.kurtOst) = Moments(ost);
  m.setTitle(r.Rec.Name() + QLatin1Char('\n') +
             QString::asprintf("Коэф.ассиметрии ост.=%3.2f прод.=%3.2f", st.skewOst, st.skewProd) + QLatin1Char('\n') +
             QString::asprintf("        Эксцесс ост.=%3.2f прод.=%3.2f", st.kurtOst, st.kurtProd));
  return st;
}

}  // namespace lmw::reports
