#include "goods/price/PriceSetFiles.h"
#include "goods/GoodsStorageImpl.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Globals.h"
#include "base/records/Real48.h"
#include "base/Rounding.h"
#include "db/dm/Goods.h"
#include "platform/fb/Query.h"
#include "platform/fs/FileOps.h"
#include "platform/sys/LargeBlocks.h"
#include "store/lock/FlatStoreLock.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw::goods {

QString PriceSetDir() { return globals().DirBase + QStringLiteral("/PRICE"); }
QString PriceSetArhDir() { return PriceSetDir() + QStringLiteral("/Arhiv"); }

void EnsurePriceSetDirs() {
  QDir().mkpath(PriceSetDir());
  QDir().mkpath(PriceSetArhDir());
}

QString PriceSetPath(const QString& name) { return PriceSetDir() + QLatin1Char('/') + name + QStringLiteral(".prc"); }

QStringList ListPriceSetNames() {
  QStringList out;
  const QFileInfoList files =
      QDir(PriceSetDir()).entryInfoList({QStringLiteral("*.prc")}, QDir::Files | QDir::Hidden | QDir::System,
                                        QDir::Unsorted);
  for (const QFileInfo& f : files) out << f.fileName().chopped(4);
  return out;
}

std::vector<TPriceRec> LoadPriceSetFile(const QString& path) {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TPrice> f(path);
  f.open();
  std::vector<TPriceRec> rows;
  const qint64 n = f.count();
  rows.reserve(static_cast<size_t>(n));
  for (const TPrice& p : f.readMany(0, n)) rows.push_back(TPriceRec::Create01(p));
  return rows;
}

QString PriceSetArchivePath(const QString& name, int operCode, const QDateTime& now) {
  return PriceSetArhDir() + QLatin1Char('/') + name + QStringLiteral(".prc/") +
         now.toString(QStringLiteral("yyyy-MM-dd_HH-mm")) + QLatin1Char('_') + QString::number(operCode) +
         QStringLiteral(".prc");
}

namespace {
void writeRows(const QString& path, const std::vector<TPriceRec>& rows) {
  TypedFile<TPrice> f(path);
  f.rewrite();
  for (const TPriceRec& r : rows) f.append(r.Rec);
}
}  // namespace

void SavePriceSetFile(const QString& name, const std::vector<TPriceRec>& rows, int operCode, const QDateTime& now) {
  {
    FlatStoreLocker lock(FlatLockWrite);
    writeRows(PriceSetPath(name), rows);
  }
  try {
    const QString arh = PriceSetArchivePath(name, operCode, now);
    QDir().mkpath(QFileInfo(arh).absolutePath());
    writeRows(arh, rows);
  } catch (...) {
    // The archive is a convenience: the save itself is done.
  }
}

QString NextNewPriceSetName(const QStringList& names) {
  const QString base = QStringLiteral("Новый прайс-лист");
  if (!names.contains(base)) return base;
  for (int i = 1;; ++i) {
    const QString n = base + QLatin1Char(' ') + QString::number(i);
    if (!names.contains(n)) return n;
  }
}

QString NextCopyPriceSetName(const QStringList& names, const QString& name) {
  const QString base = name + QStringLiteral(" копия ");
  if (!names.contains(base)) return base;
  for (int i = 1;; ++i) {
    const QString n = base + QString::number(i);
    if (!names.contains(n)) return n;
  }
}

bool PriceSetNameAllowed(const QString& name) {
  if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')) ||
      name.contains(QLatin1Char(':')) || name.contains(QStringLiteral("..")))
    return false;
  for (QChar c : name)
    if (c.unicode() < 32 || c.unicode() == 127) return false;
  return true;
}

bool RenamePriceSet(const QString& oldName, const QString& newName) {
  if (!PriceSetNameAllowed(newName)) return false;
  const QString to = PriceSetPath(newName);
  if (QFileInfo::exists(to)) return false;
  return QFile::rename(PriceSetPath(oldName), to);
}

double PriceSetKindPrice(const TBzElem& e, int kind) {
  if (kind >= 1 && kind <= 7) return e.DopCen(kind);
  switch (kind) {
    case 11: return e.b.opt();
    case 12: return e.b.opt2();
    case 20: return e.b.z_c();
    default: return e.b.p_c();
  }
}

QString PriceSetKindHeading(int kind) {
  if (kind >= 1 && kind <= 7) return QStringLiteral("Цена ") + QString::number(kind);
  switch (kind) {
    case 11: return QStringLiteral("Учет.цена 1");
    case 12: return QStringLiteral("Учет.цена 2");
    case 20: return QStringLiteral("Зак.цена");
    default: return QStringLiteral("Цена");
  }
}

int PriceSetRoundDigits(int roundIndex) {
  switch (roundIndex) {
    case 0: return 2;
    case 1: return 1;
    case 2: return 0;
    case 3: return -1;
    default: return 2;
  }
}

void PriceSetApplyMarkup(std::vector<TPriceRec>& rows, int col, double percent, int baseIndex, int digits) {
  if (col < 3 || col > 10) return;
  for (TPriceRec& r : rows) {
    const double base = baseIndex == 0 ? r.Rec.Cen1() : (baseIndex >= 1 && baseIndex <= 7 ? r.Rec.DopCen(baseIndex) : 0);
    const double v = RoundCen(digits, base * (percent / 100 + 1));
    if (col == 3)
      r.Rec.setCen1(v);
    else
      r.Rec.setDopCen(col - 3, v);
  }
}

PriceSetGoodsMerge::PriceSetGoodsMerge(int kind, std::vector<TBzElem>& into, size_t batches)
    : kind_(kind), items_(&into) {
  into.clear();
  // Sized once for the most items the batches can make: grown by doubling,
  // the list would be copied and fresh pages taken at every step.
  if (into.capacity() < batches) {
    into.reserve(batches);
    // A window's list of goods on huge pages: a fault every 2 MB, not every 4 KB.
    sys::adviseHugePages(into.data(), into.capacity() * sizeof(TBzElem));
  }
  index_.reserve(static_cast<qsizetype>(batches));
}

void PriceSetGoodsMerge::add(Baz b, double stock, int recNo) {
  const auto it = index_.constFind(b.model());
  if (it != index_.constEnd()) {
    TBzElem& e = (*items_)[*it];
    e.b.setKl(e.b.kl() + stock);
    if (stock > 0) {
      e.b.setP_c(b.p_c());
      e.b.setZ_c(b.z_c());
      e.b.setOpt(b.opt());
      e.b.setOpt2(b.opt2());
      e.CenSel = PriceSetKindPrice(e, kind_);
    }
    return;
  }
  b.setKl(stock);
  TBzElem e = TBzElem::Create05(b, false, recNo);
  e.CenSel = PriceSetKindPrice(e, kind_);
  index_.insert(b.model(), items_->size());
  items_->push_back(std::move(e));
}

std::vector<TBzElem> LoadPriceSetGoods(int sh, int kind) { return goodsStorage().loadPriceSetGoods(sh, kind); }

void LoadPriceSetGoods(int sh, int kind, std::vector<TBzElem>& into) {
  try {
    goodsStorage().loadPriceSetGoods(sh, kind, into);
  } catch (...) {
    into.clear();
    throw;
  }
}

std::vector<TBzElem> GoodsStorage::loadPriceSetGoods(int sh, int kind) {
  std::vector<TBzElem> v;
  loadPriceSetGoods(sh, kind, v);
  return v;
}

void SqlGoodsStorage::loadPriceSetGoods(int sh, int kind, std::vector<TBzElem>& into) {
  PriceSetGoodsMerge m(kind, into, 0);
  fb::Query* q = DataModGoods().SelectBazaFromRepWithCount(sh, KccSet{}, false);
  if (!q) return;
  for (; !q->eof(); q->next()) {
    Baz b = TDmGoods::FieldsToBaz(*q);
    b.setH(0);
    m.add(b, TDmGoods::FieldsToBazaKol(*q), 0);
  }
  q->close();
}

namespace {

// The stock of one account (-1: all of them) of the cards met from the last
// down. Their blocks lie in the stock file in the cards' order, so the walk
// reads the file backwards: a window ending at the record asked for holds the
// next cards' too, where the file's own window, which runs ahead, holds none
// of them and is read again for every card.
class StockFromTheEnd {
 public:
  StockFromTheEnd(KccFile& kcc, int sh) : kcc_(kcc), sh_(sh), count_(kcc.file().count()), slots_(globals().KSMax + 1) {}

  double kol(int32_t uk) {
    // The same checks of the account and the block as a single read.
    const qint64 lo = kcc_.record(sh_ == -1 ? 0 : sh_, uk);
    const qint64 n = sh_ == -1 ? slots_ : 1;
    // Past the end: the single read raises its own error.
    if (lo + n > count_) return kcc_.ReadKccKol(sh_, uk);
    if (lo < first_ || lo + n > first_ + have_) load(lo, n);
    const unsigned char* p = buf_.data() + (lo - first_) * Kcc::kSize;
    if (sh_ != -1) {
      Kcc k;
      std::memcpy(k.data(), p, Kcc::kSize);
      return k.kol();
    }
    // As the sum of a block adds them: in record order.
    double kol = 0;
    for (qint64 k = 0; k < n; ++k) kol += real48ToDouble(p + k * Kcc::kSize);
    return kol;
  }

 private:
  static constexpr qint64 kWindow = (1024 * 1024) / Kcc::kSize;
  static constexpr qint64 kJump = (16 * 1024) / Kcc::kSize;

  void load(qint64 lo, qint64 n) {
    const qint64 end = lo + n;
    qint64 from, take;
    if (have_ == 0 || (end <= first_ && end + kWindow >= first_)) {
      // The first read, or one just below the window: a window ending here.
      from = std::max<qint64>(0, end - std::max(kWindow, n));
      take = end - from;
    } else {
      // A jump (cards out of their blocks' order): a short read from here.
      from = lo;
      take = std::min(count_ - lo, std::max(n, kJump));
    }
    buf_.resize(static_cast<size_t>(take * Kcc::kSize));
    kcc_.file().file().readDirect(from, take, buf_.data());
    first_ = from;
    have_ = take;
  }

  KccFile& kcc_;
  const int sh_;
  const qint64 count_;
  const qint64 slots_;
  std::vector<unsigned char> buf_;
  qint64 first_ = 0, have_ = 0;
};

}  // namespace

void FileGoodsStorage::loadPriceSetGoods(int sh, int kind, std::vector<TBzElem>& into) {
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<Baz> baza(fileTable().baza);
  KccFile kcc = KccFile::live();
  baza.open();
  kcc.open();
  const qint64 count = baza.count();
  PriceSetGoodsMerge m(kind, into, static_cast<size_t>(count));
  StockFromTheEnd stock(kcc, sh);
  // From the last card down to record 1, a block of cards read at a time:
  // record 0 is the goods base's head record, no goods card.
  constexpr qint64 kBlock = 2048;
  Baz b;
  for (qint64 end = count; end > 1;) {
    const qint64 first = std::max<qint64>(1, end - kBlock), n = end - first;
    const unsigned char* block = baza.file().view(first, n);
    for (qint64 k = n - 1; k >= 0; --k) {
      std::memcpy(b.data(), block + k * Baz::kSize, Baz::kSize);
      m.add(b, stock.kol(b.uk()), static_cast<int>(first + k));
    }
    end = first;
  }
}

}  // namespace lmw::goods
