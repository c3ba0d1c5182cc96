#include "goods/price/PriceBuild.h"
#include "goods/price/PriceRows.h"
#include "goods/GoodsStorageImpl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>

#include <QFile>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <cmath>
#include <mutex>
#include <optional>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Prefetch.h"
#include "base/messages/MessageBox.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "common/AccessChecks.h"
#include "common/GoodsNames.h"
#include "db/dm/Clients.h"
#include "db/dm/Goods.h"
#include "db/dm/Options.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "platform/fs/Fd.h"
#include "platform/fs/IoError.h"
#include "platform/fs/MappedFile.h"
#include "platform/fs/Path.h"
#include "platform/fs/SharedAppend.h"
#include "platform/sys/Clock.h"
#include "platform/sys/HeapPolicy.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsLogs.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw::goods {

namespace {

using RateSlot = RateSlotRecord;

TDateTime nowDT() { return fromQDateTime(sys::clock().now()); }
TDateTime todayDT() { return fromQDate(sys::clock().today()); }

// A card's bytes asked for ahead of its copy.
void askCardBytes(const unsigned char* p) {
  for (int off = 0; off < Baz::kSize; off += 64) prefetchLine(p + off);
  prefetchLine(p + Baz::kSize - 1);
}

// Account sh's record of the card's block at base, taken from the whole
// block: a scan of the cards then reads the stock file onward in large
// windows instead of jumping to each card's record. A block cut short by
// the file's end falls back to the record alone. With the file mapped, the
// record is taken from the mapping.
Kcc readAccount(KccFile& kcc, const fs::MappedFile* map, int sh, int32_t base) {
  const int64_t at = kcc.record(sh, base);  // the checks of ReadKcc
  Kcc k;
  if (map && (at + 1) * Kcc::kSize <= static_cast<int64_t>(map->size())) {
    std::memcpy(k.data(), map->data() + at * Kcc::kSize, Kcc::kSize);
    return k;
  }
  try {
    const unsigned char* p = kcc.file().file().view(base, globals().KSMax + 1);
    std::memcpy(k.data(), p + std::size_t(sh) * Kcc::kSize, Kcc::kSize);
  } catch (const fs::IoError&) {
    k = kcc.ReadKcc(sh, base);
  }
  return k;
}

// The second value of a stock record as the 16-bit field of the card holds
// it: rounded, and clamped instead of wrapped when it does not fit.
int16_t clampH(double v) {
  if (!std::isfinite(v)) return 0;
  const double r = std::round(v);
  if (r > 32767) return 32767;
  if (r < -32768) return -32768;
  return static_cast<int16_t>(r);
}

}  // namespace

namespace {
PriceOnDateComputer& onDateComputer() {
  static PriceOnDateComputer c;
  return c;
}
}  // namespace

void setPriceOnDateComputer(PriceOnDateComputer computer) { onDateComputer() = std::move(computer); }

namespace {

// The print rows' room of the last build that went, kept for the next
// build's: a list of 10,000 goods is 20 MB of rows, and a build made anew
// (an unattended report, a window opened again) took fresh pages for all
// of it, a fault every 4 KB, at every run, the heap's free room lying
// split among the run's other blocks. Let go once no window wants it.
class SparePrintRows {
 public:
  static SparePrintRows& get() {
    static auto* s = new SparePrintRows;  // a build going as the process ends finds it
    static const bool dropsWhenIdle = (sys::AddIdleSpare([] { get().drop(); }), true);
    (void)dropsWhenIdle;
    return *s;
  }
  // rows (cleared) with room for n: the spare's where it holds n and not
  // over twice as many and rows' own is less.
  void takeInto(std::vector<TListPrice>& rows, size_t n) {
    rows.clear();
    if (rows.capacity() >= n) return;
    std::vector<TListPrice> spare;
    {
      const std::lock_guard g(m_);
      const size_t has = rows_.capacity();
      if (has < n || has / 2 > n) return;
      spare.swap(rows_);
    }
    rows.swap(spare);  // the smaller room goes with spare
  }
  void give(std::vector<TListPrice>& rows) {
    std::vector<TListPrice> gone;
    const std::lock_guard g(m_);
    if (rows.capacity() <= rows_.capacity()) return;
    rows.clear();
    rows_.swap(rows);
    gone.swap(rows);  // the smaller one, freed once the lock is given back
  }
  void drop() {
    std::vector<TListPrice> gone;
    const std::lock_guard g(m_);
    gone.swap(rows_);
  }
 private:
  std::mutex m_;
  std::vector<TListPrice> rows_;
};

}  // namespace

TPriceBuild::TPriceBuild() { InitDefaults(); }

TPriceBuild::~TPriceBuild() { SparePrintRows::get().give(printRows_); }

PostProcessWork& TPriceBuild::work() {
  if (!work_) work_ = std::make_unique<PostProcessWork>();
  return *work_;
}

QString TPriceBuild::ListFileName() const {
  // Each window has a work file of its own: the first one keeps the old name.
  const QString file =
      Name == QLatin1String("FormPrice") ? QStringLiteral("plist.tmp") : QStringLiteral("plist-") + Name + ".tmp";
  return fs::joinPath(globals().DirTemp, QStringLiteral("\\") + file);
}

QString TPriceBuild::ReportPath() const { return fs::joinPath(globals().DirTemp, QStringLiteral("\\") + PrintFN()); }

bool TPriceBuild::ReadsSql() { return goodsStorage().readsGoodsFromDatabase(); }

bool FileGoodsStorage::readsGoodsFromDatabase() const { return false; }
bool SqlGoodsStorage::readsGoodsFromDatabase() const { return globals().RepSQLMode; }

void TPriceBuild::InitDefaults() {
  const Globals& g = globals();
  zm = TMask();
  zm.MPt = g.FlagPrintMP ? 1 : 0;
  zm.sh = g.DefShSkl;
  zm.SelDat = zm.SelDatB = todayDT();
}

void TPriceBuild::LoadShNames() { goodsStorage().loadAccountNames(ShName); }

void SqlGoodsStorage::loadAccountNames(std::array<QString, 101>& names) {
  const auto stored = DataModClients().LoadShName(false);
  for (int i = 0; i <= 100; ++i) names[i] = stored[i];
}

void FileGoodsStorage::loadAccountNames(std::array<QString, 101>& names) {
  for (int i = 0; i <= 100; ++i) {
    const QString n = NameKl(i, false).trimmed();
    names[i] = n.isEmpty() ? QString::number(i) : n;
  }
}

void TPriceBuild::ReadRates() {
  double* vk[3] = {&zm.VK1, &zm.VK2, &zm.VK3};
  try {
    double v[3] = {1.0, 1.0, 1.0};
    goodsStorage().readRates(v);
    for (int i = 0; i < 3; ++i) *vk[i] = v[i];
  } catch (...) {
    for (double* v : vk) *v = 1.0;
  }
}

void SqlGoodsStorage::readRates(double (&vk)[3]) {
  for (int i = 0; i < 3; ++i) vk[i] = DataModOptions().SelectVKurs(i + 1);
}

void FileGoodsStorage::readRates(double (&vk)[3]) {
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<RateSlot> f(fileTable().vkurs.path);
  f.open();
  for (int i = 0; i < 3; ++i) vk[i] = f.read(i + 1).value();
  f.close();
}

void TPriceBuild::WriteRates() {
  const double vk[3] = {zm.VK1, zm.VK2, zm.VK3};
  try {
    goodsStorage().writeRates(vk);
  } catch (...) {
  }
}

void SqlGoodsStorage::writeRates(const double (&vk)[3]) {
  for (int i = 0; i < 3; ++i) DataModOptions().InsertVKurs(i + 1, vk[i]);
}

void FileGoodsStorage::writeRates(const double (&vk)[3]) {
  // Also on read-only media (where the write fails and is ignored).
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<RateSlot> f(fileTable().vkurs.path);
  f.file().open(fs::RecordFile::ReadWrite);
  for (int i = 0; i < 3; ++i) {
    RateSlot r;
    r.setValue(vk[i]);
    f.write(i + 1, r);
  }
  f.close();
}

// ---- The build ----

bool TPriceBuild::BuildList() { return buildList(false); }

bool TPriceBuild::buildList(bool forPrint) {
  listInPrintRows_ = false;
  bool proceed = true;
  if (conds.CBoxDat) {
    if (confirmOnDate) {
      proceed = confirmOnDate();
    } else {
      ShowMessage({QStringLiteral("Предупреждение !"),
                   QStringLiteral("Выбран режим \"Пересчитывать остатки на ...\". В этом режиме время формирования "
                                  "отчета может быть очень большим. Если Вам необходимы остатки товаров на текущий "
                                  "момент, необходимо отключить эту опцию."),
                   MsgIcon::Warning});
      proceed = ShowMessage({QStringLiteral("Вопрос"), QStringLiteral("Продолжить ?"), MsgIcon::Question,
                             MsgButtons::YesNo, MsgResult::Yes}) == MsgResult::Yes;
    }
  }
  StartTime = nowDT();
  // The views find an empty list when the build is declined or fails; a
  // build that goes through writes over the last list in place.
  if (!proceed) {
    WriteList({});
    return false;
  }
  try {
    if (buildCompact(forPrint)) return true;
    std::vector<TListPrice> rows;
    {
      std::optional<FlatStoreLocker> lock;
      if (!ReadsSql()) lock.emplace(FlatLockRead);
      SelectTov(rows);
      goodsStorage().loadLastPrhDates(*this, rows);
    }
    // The rows go through the post-processing before they are written: the
    // file ends as writing them and processing the file would leave it. The
    // rows stay where they are; the file takes them in the order found.
    const std::vector<int>& order = workPListOrder(rows);
    writeListInOrder(rows, order, work().headers);
  } catch (...) {
    WriteList({});
    throw;
  }
  return true;
}

void TPriceBuild::SelectTov(std::vector<TListPrice>& out) {
  bool ok = false;
  zm.ProcReal = conds.EdProcReal.trimmed().toDouble(&ok);
  if (!ok) zm.ProcReal = 0;
  if (conds.CBoxDat) {
    SelectTovOnDate(out);
    return;
  }
  PrepareConditions();
  goodsStorage().selectTov(*this, out);
}

void FileGoodsStorage::selectTov(TPriceBuild& b, std::vector<TListPrice>& out) { b.SelectTovFile(out); }

// The report tables may be off: the store's files are read then.
void SqlGoodsStorage::selectTov(TPriceBuild& b, std::vector<TListPrice>& out) {
  if (readsGoodsFromDatabase())
    b.SelectTovSQL(out);
  else
    b.SelectTovFile(out);
}

void FileGoodsStorage::selectTovPPC(TPriceBuild& b, int32_t sh, const GroupSet& groups, std::vector<TListPrice>& out) {
  b.SelectTovPPCFile(sh, groups, out);
}

void SqlGoodsStorage::selectTovPPC(TPriceBuild& b, int32_t sh, const GroupSet& groups, std::vector<TListPrice>& out) {
  if (readsGoodsFromDatabase())
    b.SelectTovPPCSQL(sh, groups, out);
  else
    b.SelectTovPPCFile(sh, groups, out);
}

void FileGoodsStorage::loadLastPrhDates(TPriceBuild& b, std::vector<TListPrice>& rows) { b.LoadLastPrhDates(rows); }
void SqlGoodsStorage::loadLastPrhDates(TPriceBuild& b, std::vector<TListPrice>& rows) { b.LoadLastPrhDatesSQL(rows); }
void FileGoodsStorage::loadOrgPrh(TPriceBuild&, const std::vector<TListPrice>&) {}
void SqlGoodsStorage::loadOrgPrh(TPriceBuild& b, const std::vector<TListPrice>& rows) { b.LoadOrgPrh(rows); }

void FileGoodsStorage::appendReportLog(const TLogRep& r) {
  fs::appendShared(fileTable().flogrep.path, QByteArray(reinterpret_cast<const char*>(r.data()), TLogRep::kSize),
                   TLogRep::kSize);
}
void SqlGoodsStorage::appendReportLog(const TLogRep& r) { DataModOptions().InsertFLogRep(r); }

bool TPriceBuild::TestNameMask(const TMask& m, const QString& name) {
  if (m.NameT.isEmpty()) return true;
  const QString mask = m.NameT.toUpper();
  const QString n = name.toUpper();
  if (n.contains(mask)) return true;
  const int star = mask.indexOf(QLatin1Char('*'));
  if (star < 0) return false;
  const QString before = mask.left(star), after = mask.mid(star + 1);
  return (before.isEmpty() || n.contains(before)) && (after.isEmpty() || n.contains(after));
}

// Conditions 2 to 10 (and the right of condition 1); condition 1's code
// threshold when codeTest.
bool TPriceBuild::passesCommon(Baz& b, bool codeTest, bool sqlMode) {
  if (codeTest && b.model() < 1000) return false;
  if (!IsGrupRight(b.s())) return false;
  if (conds.CheckBoxMD && b.tvUID() > 0) b.setModel(b.tvUID());
  const int s = b.s();
  if (!groupSetEmpty(zm.SklSet) && !groupSetHas(zm.SklSet, s)) return false;
  if (groupSetHas(zm.NotSklSet, s)) return false;
  if (!zm.NameT.isEmpty() && !TestNameMask(zm, b.name())) return false;  // no name decoded for no mask
  if (zm.pst != -1) {
    if (zm.FlagSet) {
      if (!selKl_.contains(b.ps())) return false;
    } else if (b.ps() != zm.pst) {
      return false;
    }
  }
  if (zm.Org != -1 && b.org_code() != zm.Org) return false;
  if (zm.SelSek != -1 && b.sek() != zm.SelSek) return false;
  if (zm.FSelDat && !(LSelDatB <= b.dat_real() && b.dat_real() < LSelDat)) return false;
  if (zm.FProcReal && !IsSrokShareLow(b, zm.ProcReal)) return false;
  if (sqlMode && !StSelModel.isEmpty() && !chosen_.has(static_cast<int64_t>(std::trunc(b.model())))) return false;
  return true;
}

void TPriceBuild::convertCurrency(Baz& b) const {
  const Globals& g = globals();
  if (!g.FlagUseVal) return;
  const double D = g.CurKurs, E = g.CurKursE;
  const int n = g.UseRub ? 2 : 3;
  auto r = [n](double x) { return RoundDig(n, x); };
  if (g.UseRub) {
    switch (conds.RGVal) {
      case 0:
        b.setSnac(1, r(b.snac(1) * D));
        b.setSnac(2, r(b.snac(2) * E));
        break;
      case 1:
        b.setP_c(r(b.p_c() / D));
        b.setZ_c(r(b.z_c() / D));
        b.setSnac(2, r(b.snac(2) * E / D));
        break;
      case 2:
        b.setP_c(r(b.p_c() / E));
        b.setZ_c(r(b.z_c() / E));
        b.setSnac(1, r(b.snac(1) * D / E));
        break;
      default:
        break;
    }
  } else {
    switch (conds.RGVal) {
      case 0:
        b.setP_c(r(b.p_c() * D));
        b.setZ_c(r(b.z_c() * D));
        break;
      case 2:
        b.setP_c(r(b.p_c() * D / E));
        b.setZ_c(r(b.z_c() * D / E));
        break;
      default:
        break;
    }
  }
}

void TPriceBuild::PrepareConditions() {
  zm.NotSklSet = GroupSet{};
  if (conds.CheckBoxNotSelGT)
    for (int g : conds.CLBoxNotGr) groupSetAdd(zm.NotSklSet, g);
  zm.SklSet = GroupSet{};
  if (conds.CheckBoxSelGT)
    for (int g : conds.CLBoxGr) groupSetAdd(zm.SklSet, g);
  zm.CodeDopCen = -1;
  if (conds.CBoxDopCen) {
    bool ok = false;
    zm.CodeDopCen = conds.ComBoxDC.trimmed().toInt(&ok);
    if (!ok) zm.CodeDopCen = -1;
  }
  LSelDat = zm.SelDat;
  LSelDatB = zm.SelDatB;
  zm.FlagSet = !globals().ListSelKl.isEmpty();
  selKl_.clear();
  for (const QString& c : globals().ListSelKl) selKl_.insert(c.trimmed().toInt());
}

// The card's stock on the chosen accounts into kl (and h); false when the
// zero-row rule drops the card.
bool TPriceBuild::takeStock(KccFile& kcc, const fs::MappedFile* kccMap, Baz& b, bool useSet,
                            StockOfCard& st) const {
  double kol = b.kl();
  if (useSet || zm.sh == -1) {
    const KccSums s = useSet ? kcc.SumKccAllSet(zm.h_set, b.uk()) : kcc.SumKccAll(b.uk());
    kol = s.kol;
    st.rKol = s.r_kol;
    st.box1 = storedBoxCount(s.box1);
    st.box2 = storedBoxCount(s.box2);
    st.box3 = storedBoxCount(s.box3);
    b.setH(0);
    b.setKl(kol);
  } else if (zm.sh >= 0 && zm.sh <= globals().KSMax) {
    const Kcc k = readAccount(kcc, kccMap, zm.sh, b.uk());
    kol = k.kol();
    st.rKol = k.r_kol();
    st.box1 = k.box1();
    st.box2 = k.box2();
    st.box3 = k.box3();
    b.setH(clampH(k.cen()));
    std::memcpy(b.data() + 20, k.data(), 6);  // kl := the stock record's quantity, as stored
  }
  const bool zero = std::fabs(kol) <= 0.000001;
  const bool empty = zero && st.box1 == 0 && st.box2 == 0 && st.box3 == 0;
  if (zm.NulKol == 0 && empty) return false;
  if (zm.NulKol == 2 && !zero) return false;
  return true;
}

void TPriceBuild::SelectTovFile(std::vector<TListPrice>& out) {
  std::shared_ptr<const fs::MappedFile> bazaMap;
  scanGoodsFile(
      bazaMap,
      [&](qint64 n) { out.reserve(out.size() + static_cast<size_t>(std::max<qint64>(n - 1, 0))); },  // no regrowth copies
      [&](Baz& b, qint64, const StockOfCard& st) {
        convertCurrency(b);
        FillListPrice(b, st.box1, st.box2, st.box3, st.rKol, out.emplace_back());
      });
}

bool TPriceBuild::scanGoodsFile(std::shared_ptr<const fs::MappedFile>& bazaMap, const std::function<void(qint64 n)>& sized,
                                const std::function<void(Baz& b, qint64 at, const StockOfCard& st)>& keep) {
  const Globals& g = globals();
  // A zero rate would give infinite prices: the build stops before it starts.
  if (g.FlagUseVal) {
    const bool needD = g.UseRub ? conds.RGVal == 1 : false;
    const bool needE = conds.RGVal == 2;
    if (needD && g.CurKurs == 0)
      throw PriceBuildError(QStringLiteral("Курс доллара равен нулю: пересчет цен невозможен. Задайте курс доллара."));
    if (needE && g.CurKursE == 0)
      throw PriceBuildError(QStringLiteral("Курс евро равен нулю: пересчет цен невозможен. Задайте курс евро."));
  }
  TypedFile<Baz> baza(fileTable().baza);
  KccFile kcc = KccFile::live();
  baza.open();
  kcc.open();
  const qint64 n = baza.count();
  if (sized) sized(n);
  const bool useSet = !kccSetEmpty(zm.h_set);
  // Both files are read under the store's read lock: mapped, the cards are
  // taken from the page cache without a copy into a window, and one
  // account's stock touches one record of each card's block instead of
  // reading the whole block.
  // The mappings are those kept for the files (fs::mapKept), made once.
  bazaMap = fs::mapKept(baza.path(), size_t(std::max<qint64>(n, 0)) * Baz::kSize);
  const bool mapped = bazaMap != nullptr;
  const bool oneAccount = !useSet && zm.sh != -1;
  const std::shared_ptr<const fs::MappedFile> kccMap =
      mapped && oneAccount ? fs::mapKept(kcc.file().path()) : nullptr;
  const fs::MappedFile* stock = kccMap.get();
  auto take = [&](Baz& b, qint64 at) {
    if (!passesCommon(b, true, false)) return;
    StockOfCard st;
    if (!takeStock(kcc, stock, b, useSet, st)) return;
    keep(b, at, st);
  };
  constexpr qint64 kChunk = 2048;
  if (mapped) {
    // Each card spans pages the processor does not fetch ahead across, and
    // its stock record lies a block of accounts past the last card's: both
    // are asked for a few cards on, the card first, its record once the
    // card's block number is there.
    constexpr qint64 kAhead = 8;
    const bool askStock = stock && zm.sh >= 0 && zm.sh <= globals().KSMax;
    const auto askCard = [&](qint64 i) {
      if (i < n) askCardBytes(bazaMap->data() + i * Baz::kSize);
    };
    const auto askStockOf = [&](qint64 i) {
      if (!askStock || i >= n) return;
      int32_t uk;
      std::memcpy(&uk, bazaMap->data() + i * Baz::kSize + 10, 4);
      const int64_t at = (int64_t(uk) + zm.sh) * Kcc::kSize;
      if (uk < 0 || at + Kcc::kSize > int64_t(stock->size())) return;
      prefetchLine(stock->data() + at);
      prefetchLine(stock->data() + at + Kcc::kSize - 1);
    };
    for (qint64 i = 1; i < 1 + 2 * kAhead; ++i) askCard(i);
    for (qint64 i = 1; i < 1 + kAhead; ++i) askStockOf(i);
    Baz b;
    for (qint64 i = 1; i < n; ++i) {
      if (progress && i % kChunk == 1) progress(static_cast<int>(i * 100 / n));
      askCard(i + 2 * kAhead);
      askStockOf(i + kAhead);
      std::memcpy(b.data(), bazaMap->data() + i * Baz::kSize, Baz::kSize);
      take(b, i);
    }
  } else {
    for (qint64 from = 1; from < n; from += kChunk) {
      std::vector<Baz> chunk = baza.readMany(from, std::min(kChunk, n - from));
      if (progress) progress(static_cast<int>(from * 100 / n));
      for (size_t k = 0; k < chunk.size(); ++k) take(chunk[k], from + static_cast<qint64>(k));
    }
  }
  kcc.close();
  baza.close();
  return mapped;
}

// Every row of a goods query as a card with its stock in kl (h 0), then the
// query closed; a query that could not be opened gives nothing.
void TPriceBuild::forEachSqlCard(fb::Query* q, const std::function<void(Baz&)>& take) {
  if (!q) return;
  if (progress) progress(10);
  while (!q->eof()) {
    Baz b = TDmGoods::FieldsToBaz(*q);
    b.setKl(TDmGoods::FieldsToBazaKol(*q));
    b.setH(0);
    q->next();
    take(b);
  }
  q->close();
}

void TPriceBuild::SelectTovSQL(std::vector<TListPrice>& out) {
  chosen_ = ChosenCodes(StSelModel);  // once, not a search of the text a card
  forEachSqlCard(DataModGoods().SelectBazaFromRepWithCount(zm.sh, zm.h_set, zm.NulKol == 0), [&](Baz& b) {
    if (!passesCommon(b, true, true)) return;
    const bool zero = std::fabs(b.kl()) <= 0.000001;
    if (zm.NulKol == 0 && zero) return;
    if (zm.NulKol == 2 && !zero) return;
    out.push_back(BazToListPrice(b, 0, 0, 0, 0));
  });
}

void TPriceBuild::SelectTovOnDate(std::vector<TListPrice>& out) {
  if (computeOnDate) {
    computeOnDate(conds.MEDat);
  } else {
    const PriceOnDateComputer& compute = onDateComputer();
    if (!compute) throw PriceBuildError(QStringLiteral("Пересчет остатков на дату недоступен."));
    compute(conds.MEDat, onDateKept_);
  }
  PrepareConditions();
  TypedFile<Baz> baza(fileTable().tempbaza);
  KccFile kcc = KccFile::temporary();
  baza.open();
  kcc.open();
  const qint64 n = baza.count();
  const bool useSet = !kccSetEmpty(zm.h_set);
  for (qint64 i = 0; i < n; ++i) {
    if (progress) progress(static_cast<int>(std::lround(i * 100.0 / (n + 1))));
    Baz b = baza.read(i);
    if (!passesCommon(b, false, false)) continue;
    StockOfCard st;
    if (!takeStock(kcc, nullptr, b, useSet, st)) continue;
    FillListPrice(b, st.box1, st.box2, st.box3, st.rKol, out.emplace_back());
  }
  kcc.close();
  baza.close();
}

// The conditions of the handheld lists: an account and groups, nothing else.
void TPriceBuild::preparePPC(int32_t sh, const GroupSet& groups) {
  zm.ProcReal = 0;
  zm.NotSklSet = GroupSet{};
  zm.SklSet = groups;
  zm.CodeDopCen = -1;
  zm.sh = sh;
}

void TPriceBuild::SelectTovPPCFile(int32_t sh, const GroupSet& groups, std::vector<TListPrice>& out) {
  preparePPC(sh, groups);
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<Baz> baza(fileTable().baza);
  KccFile kcc = KccFile::live();
  baza.open();
  kcc.open();
  const qint64 n = baza.count();
  for (qint64 i = 1; i < n; ++i) {
    Baz b = baza.read(i);
    if (b.model() < 1000) continue;
    if (!groupSetEmpty(groups) && !groupSetHas(groups, b.s())) continue;
    if (sh >= 0 && sh <= globals().KSMax) b.setKl(kcc.ReadKccKol(sh, b.uk()));
    if (b.kl() == 0) continue;
    out.push_back(BazToListPrice(b, 0, 0, 0, 0));
  }
  kcc.close();
  baza.close();
}

void TPriceBuild::SelectTovPPCSQL(int32_t sh, const GroupSet& groups, std::vector<TListPrice>& out) {
  preparePPC(sh, groups);
  forEachSqlCard(DataModGoods().SelectBazaFromRepWithCount(sh, KccSet{}, true), [&](Baz& b) {
    if (b.model() < 1000) return;
    if (!groupSetEmpty(groups) && !groupSetHas(groups, b.s())) return;
    out.push_back(BazToListPrice(b, 0, 0, 0, 0));
  });
}

namespace {

// Fields that keep their stored form are copied as bytes: the same 6-byte
// reals and short strings of the same length on both sides.
inline void copyBytes(TListPrice& d, int dOff, const Baz& b, int sOff, int n) {
  std::memcpy(d.data() + dOff, b.data() + sOff, static_cast<size_t>(n));
}
inline void copyStr(TListPrice& d, int dOff, const Baz& b, int sOff, int maxLen) {
  const int len = std::min<int>(b.data()[sOff], maxLen);
  d.data()[dOff] = static_cast<unsigned char>(len);
  std::memcpy(d.data() + dOff + 1, b.data() + sOff + 1, static_cast<size_t>(len));
}

}  // namespace

TListPrice TPriceBuild::BazToListPrice(const Baz& b, int32_t box1, int32_t box2, int32_t box3, double rKol) const {
  TListPrice r;
  FillListPrice(b, box1, box2, box3, rKol, r);
  return r;
}

void TPriceBuild::FillListPrice(const Baz& b, int32_t box1, int32_t box2, int32_t box3, double rKol,
                                TListPrice& r) const {
  copyBytes(r, 0, b, 4, 6);     // model
  copyBytes(r, 6, b, 20, 6);    // kol: the card's kl holds the stock found
  copyBytes(r, 12, b, 32, 6);   // mip
  copyBytes(r, 18, b, 26, 6);   // z_c
  // The record starts zeroed, and a zero 6-byte real is zero bytes.
  if (b.h() != 0) r.setProc(b.h() / 100.0);
  if (rKol != 0) r.setR_kol(rKol);
  r.setPs(b.ps());
  r.setDt_pr(b.dt_pr());
  r.setDt_lp(b.dat_lp());
  copyBytes(r, 54, b, 604, 8);  // dt_r
  copyBytes(r, 62, b, 14, 6);   // p_c
  if (globals().OptUseComplect && conds.CBoxSizeColor)
    r.setName(TovNameOfBaz(b).left(120));
  else
    copyStr(r, 68, b, 612, 120);
  copyStr(r, 189, b, 119, 156);  // name2
  copyStr(r, 346, b, 350, 30);   // name3
  copyStr(r, 377, b, 381, 30);   // name4
  copyStr(r, 408, b, 482, 30);   // name5
  copyStr(r, 439, b, 513, 30);   // name6
  copyStr(r, 470, b, 544, 10);   // name7
  copyStr(r, 481, b, 38, 24);    // name8
  r.setS(b.s());
  r.setBox1(box1);
  r.setBox2(box2);
  r.setBox3(box3);
  copyBytes(r, 519, b, 336, 12);  // pnds, pakc
  copyBytes(r, 531, b, 412, 6);   // pnsp
  r.setSek(b.sek());
  copyBytes(r, 538, b, 290, 42);  // snac
  copyBytes(r, 580, b, 77, 42);   // snac2
  copyBytes(r, 622, b, 436, 12);  // opt, opt2
  copyBytes(r, 634, b, 568, 12);  // opt3, opt4
  r.setSn(b.sn());
  copyBytes(r, 650, b, 418, 6);   // mip2
  copyBytes(r, 656, b, 63, 6);    // vol
  const int sc = b.size_code();
  copyBytes(r, 662 + ((sc >= 1 && sc <= 200 ? sc : 1) - 1) * 6, b, 20, 6);  // K
  r.setFUse(false);
  copyStr(r, 1863, b, 834, 30);   // name61
  copyStr(r, 1894, b, 865, 30);   // name62
  copyBytes(r, 1925, b, 896, 12);  // mip61, mip62
  copyStr(r, 1937, b, 914, 20);   // name51
  r.setSub_gr(b.sub_gr());
  r.setSize_code(b.size_code());
  r.setColor_code(b.color_code());
  r.setDatLastPr(EmptyDate);
  copyStr(r, 1975, b, 733, 100);  // name_fs
  copyBytes(r, 2076, b, 580, 6);  // min_kl
  r.setOrg_code(b.org_code());
  r.setArt3(b.art3());
}

void TPriceBuild::InLogPrice(int32_t action) {
  const Globals& g = globals();
  if (g.FlagCD) return;
  try {
    TLogRep r;
    r.setDT(nowDT());
    r.setOperCode(g.CurOperCode);
    r.setWorkP(g.WorkPlaceNum);
    r.setCode(1);
    r.setPrim(Caption.left(50));
    r.setFWork(action);
    r.setInfo(QString());
    goodsStorage().appendReportLog(r);
  } catch (...) {
  }
}

// ---- The work file ----

std::vector<TListPrice> TPriceBuild::ReadList() const {
  std::vector<TListPrice> rows;
  ReadListInto(rows);
  return rows;
}

void TPriceBuild::ReadListInto(std::vector<TListPrice>& rows) const {
  static_assert(sizeof(TListPrice) == TListPrice::kSize, "a row is its bytes only");
  const QString path = ListFileName();
  fs::Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) throw fs::IoError(QStringLiteral("Ошибка открытия файла"), path, errno);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) throw fs::IoError(QStringLiteral("Ошибка чтения файла"), path, errno);
  // Read straight into the rows (no window between): a vector that held a
  // longer list keeps its memory, and every row kept is read over.
  rows.resize(static_cast<size_t>(st.st_size / TListPrice::kSize));
  char* to = reinterpret_cast<char*>(rows.data());
  const size_t bytes = rows.size() * TListPrice::kSize;
  size_t got = 0;
  while (got < bytes) {
    const ssize_t r = ::pread(fd.get(), to + got, bytes - got, off_t(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throw fs::IoError(QStringLiteral("Ошибка чтения файла"), path, errno);
    if (r == 0) throw fs::IoError(QStringLiteral("Чтение за концом файла"), path, 0);
    got += size_t(r);
  }
}

void TPriceBuild::ReleaseKept() {
  std::vector<TListPrice>().swap(keptRows_);
  std::vector<TListPrice>().swap(printRows_);
  work_.reset();
  onDateKept_.reset();
}

size_t TPriceBuild::KeptBytes() const {
  return (keptRows_.capacity() + printRows_.capacity()) * sizeof(TListPrice) + (work_ ? work_->bytes() : 0);
}

namespace {

// The work file opened for writing over its last contents in place.
int openListFile(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw fs::IoError(QStringLiteral("Ошибка создания файла"), path, errno);
  return fd;
}

// cnt pieces written at at, a short write going on from the byte it stopped
// at; at moves past them.
void writeAllAt(int fd, iovec* iov, size_t cnt, off_t& at, const QString& path) {
  size_t first = 0;
  while (first < cnt) {
    const ssize_t w = ::pwritev(fd, iov + first, static_cast<int>(cnt - first), at);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) throw fs::IoError(QStringLiteral("Ошибка записи файла"), path, w < 0 ? errno : 0);
    at += w;
    size_t left = static_cast<size_t>(w);
    while (first < cnt && left >= iov[first].iov_len) left -= iov[first++].iov_len;
    if (left > 0) {
      iov[first].iov_base = static_cast<char*>(iov[first].iov_base) + left;
      iov[first].iov_len -= left;
    }
  }
}

void cutListFile(int fd, off_t at, const QString& path) {
  if (::ftruncate(fd, at) != 0) throw fs::IoError(QStringLiteral("Ошибка записи файла"), path, errno);
}

constexpr size_t kWriteBlock = 512;  // rows a call, about 1 MB

// The list's items in order over the work file, a block of rows a call; the
// row of item i is asked for with its place in the list, and stays where it
// lies until the next block is asked for. Each block is written here as
// soon as it is laid out: a block handed to another thread was copied into
// the file half as slowly again (its rows were in this core's cache, not
// that one's), and the hand-overs' wake-ups cost more than making the next
// block while it was written won. A failed write is raised before the next
// block is made, and the file is then not cut to length.
template <class RowOf>
void writeListBlocks(const QString& path, const std::vector<int>& order, const RowOf& rowOf) {
  fs::Fd fd(openListFile(path));
  std::vector<iovec> v(kWriteBlock);
  off_t at = 0;
  for (size_t from = 0; from < order.size(); from += kWriteBlock) {
    const size_t cnt = std::min(kWriteBlock, order.size() - from);
    // Rows that lie one after another go as one piece: the system copies a
    // long piece faster than as many rows.
    size_t pieces = 0;
    for (size_t k = 0; k < cnt; ++k) {
      const TListPrice& r = rowOf(order[from + k], from + k);
      unsigned char* p = const_cast<unsigned char*>(r.data());
      if (pieces > 0 && static_cast<unsigned char*>(v[pieces - 1].iov_base) + v[pieces - 1].iov_len == p) {
        v[pieces - 1].iov_len += TListPrice::kSize;
        continue;
      }
      v[pieces].iov_base = p;
      v[pieces].iov_len = TListPrice::kSize;
      ++pieces;
    }
    writeAllAt(fd.get(), v.data(), pieces, at, path);
  }
  cutListFile(fd.get(), at, path);
}

}  // namespace

// The compact rows keep the card's place and what the collection changed in
// the card (its stock in kl and h; the code that the model switch puts
// there is put there again): every other field of the full row is the card's.
// The store's read lock is held until the file is written, since the rows
// are made from the mapped goods file only then.
bool TPriceBuild::buildCompact(bool forPrint) {
  const Globals& g = globals();
  if (conds.CBoxDat || ReadsSql() || g.FlagUseVal || (g.OptUseComplect && conds.CBoxSizeColor)) return false;
  // The receipt dates and organisations must come from the store's files.
  const bool fileStorage = dynamic_cast<const FileGoodsStorage*>(&goodsStorage()) != nullptr;
  if (!fileStorage && (conds.CBoxLastPr || conds.CBoxTovOrgPrh)) return false;
  FlatStoreLocker lock(FlatLockRead);
  // The compact rows point into the mapped goods file: a file that is not
  // mapped (on a network share) has its rows collected whole instead,
  // before this build would scan it in vain.
  if (!fs::mapKept(fileTable().baza.path)) return false;
  bool ok = false;
  zm.ProcReal = conds.EdProcReal.trimmed().toDouble(&ok);
  if (!ok) zm.ProcReal = 0;
  PrepareConditions();
  std::shared_ptr<const fs::MappedFile> bazaMap;
  std::vector<PriceCard> cards;
  const bool mapped = scanGoodsFile(
      bazaMap, [&](qint64 n) { cards.reserve(static_cast<size_t>(std::max<qint64>(n - 1, 0))); },
      [&](Baz& b, qint64 at, const StockOfCard& st) {
        PriceCard& c = cards.emplace_back();
        c.card = static_cast<int32_t>(at);
        c.box1 = st.box1;
        c.box2 = st.box2;
        c.box3 = st.box3;
        c.rKol = st.rKol;
        c.model = b.model();
        c.kol = b.kl();
        if (st.rKol != 0) {
          unsigned char r[6];
          rec::setReal48(r, 0, st.rKol);
          c.r_kol = rec::getReal48(r, 0);  // as the record keeps it
        }
        std::memcpy(c.kl, b.data() + 20, 6);
        c.h = b.h();
      });
  if (!mapped) return false;
  if (conds.CBoxLastPr) {
    std::vector<double> codes(cards.size());
    std::vector<TDateTime> dates(cards.size(), EmptyDate);
    for (size_t i = 0; i < cards.size(); ++i) codes[i] = cards[i].model;
    lastPrhDatesFile(codes, dates);
    for (size_t i = 0; i < cards.size(); ++i) cards[i].lastPr = dates[i];
  }
  std::vector<TListPrice> full;  // the rows a merge summed into
  CardRows rows(bazaMap->data(), cards, full, this);
  // Working lists of this build's own, given back before the writing, which
  // then takes their memory: the build's other blocks are fresh at every
  // build anyway.
  std::vector<int> order;
  std::vector<TListPrice> headers;
  {
    PostProcessWork w;
    postProcessOrder(*this, rows, w);
    order.swap(w.order);
    headers.swap(w.headers);
  }
  writeCompact(bazaMap->data(), cards, full, order, headers, forPrint ? &printRows_ : nullptr);
  listInPrintRows_ = forPrint;
  return true;
}

void TPriceBuild::fillCard(const unsigned char* card, const PriceCard& c, TListPrice& r) const {
  Baz b;
  std::memcpy(b.data(), card, Baz::kSize);
  if (conds.CheckBoxMD && b.tvUID() > 0) b.setModel(b.tvUID());
  std::memcpy(b.data() + 20, c.kl, 6);
  b.setH(c.h);
  FillListPrice(b, c.box1, c.box2, c.box3, c.rKol, r);
}

TListPrice& CardRow::full() {
  if (c_.full < 0) {
    build_->fillCard(b_, c_, full_.emplace_back());
    full_.back().setDatLastPr(c_.lastPr);
    c_.full = static_cast<int32_t>(full_.size() - 1);
  }
  return full_[static_cast<size_t>(c_.full)];
}

// Each full row is made in one reused block of rows and the block handed
// to the system whole; or, for a print, at the end of out, the list as the
// file holds it, so that the print's views take the rows from there instead
// of reading the file back. The rows are asked for in the list's order, and
// each row of out is made once, in room taken at once: out is not first
// filled with 20 MB of empty rows that are then written over.
void TPriceBuild::writeCompact(const unsigned char* goods, const std::vector<PriceCard>& cards,
                               const std::vector<TListPrice>& full, const std::vector<int>& order,
                               const std::vector<TListPrice>& headers, std::vector<TListPrice>* out) const {
  std::vector<TListPrice> block;
  if (out) {
    SparePrintRows::get().takeInto(*out, order.size());
    out->reserve(order.size());
  } else {
    block.resize(kWriteBlock);  // each block is written before the next is made
  }
  // The list's order is the names', not the file's: each card is asked for
  // ahead, since waiting on a card a row is most of the build otherwise.
  constexpr size_t kAhead = 8;
  const auto askAhead = [&](size_t at) {
    if (at >= order.size() || order[at] < 0) return;
    const PriceCard& c = cards[static_cast<size_t>(order[at])];
    if (c.full < 0) askCardBytes(goods + static_cast<size_t>(c.card) * Baz::kSize);
  };
  for (size_t k = 0; k < kAhead; ++k) askAhead(k);
  writeListBlocks(ListFileName(), order, [&](int i, size_t at) -> const TListPrice& {
    askAhead(at + kAhead);
    // Every row is put in the block (or out), so that the block goes to the
    // system as one piece.
    if (i < 0) {
      const TListPrice& h = headers[static_cast<size_t>(-i - 1)];
      return out ? out->emplace_back(h) : (block[at % kWriteBlock] = h);
    }
    const PriceCard& c = cards[static_cast<size_t>(i)];
    TListPrice* r = nullptr;
    if (c.full >= 0) {
      const TListPrice& f = full[static_cast<size_t>(c.full)];
      r = out ? &out->emplace_back(f) : &(block[at % kWriteBlock] = f);
    } else {
      if (out) {
        r = &out->emplace_back();  // made empty
      } else {
        r = &block[at % kWriteBlock];
        std::memset(r->data(), 0, TListPrice::kSize);
      }
      fillCard(goods + static_cast<size_t>(c.card) * Baz::kSize, c, *r);
      r->setDatLastPr(c.lastPr);
    }
    r->setFUse(c.fuse);
    return *r;
  });
}

// Written over the file in place and then cut to length: a rebuild reuses
// the pages of the last list instead of freeing them and taking new ones.
// Each call hands the system a block of rows where they lie, with no copy
// into a buffer of ours.
void TPriceBuild::writeListInOrder(const std::vector<TListPrice>& rows, const std::vector<int>& order,
                                   const std::vector<TListPrice>& headers) const {
  writeListBlocks(ListFileName(), order, [&](int i, size_t) -> const TListPrice& {
    return i < 0 ? headers[static_cast<size_t>(-i - 1)] : rows[static_cast<size_t>(i)];
  });
}

void TPriceBuild::WriteList(const std::vector<TListPrice>& rows) const {
  TypedFile<TListPrice> f(ListFileName());
  f.rewrite();
  if (!rows.empty()) f.file().writeMany(0, static_cast<qint64>(rows.size()), rows.data());
  f.close();
}

}  // namespace lmw::goods
