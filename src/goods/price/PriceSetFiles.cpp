#include "goods/price/PriceSetFiles.h"
#include "goods/GoodsStorageImpl.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "base/Globals.h"
#include "base/Rounding.h"
#include "db/dm/Goods.h"
#include "platform/fb/Query.h"
#include "platform/fs/FileOps.h"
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

void PriceSetGoodsMerge::add(Baz b, double stock, int recNo) {
  const auto it = index_.constFind(b.model());
  if (it != index_.constEnd()) {
    TBzElem& e = items_[*it];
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
  index_.insert(b.model(), items_.size());
  items_.push_back(std::move(e));
}

std::vector<TBzElem> LoadPriceSetGoods(int sh, int kind) { return goodsStorage().loadPriceSetGoods(sh, kind); }

std::vector<TBzElem> SqlGoodsStorage::loadPriceSetGoods(int sh, int kind) {
  PriceSetGoodsMerge m(kind);
  fb::Query* q = DataModGoods().SelectBazaFromRepWithCount(sh, KccSet{}, false);
  if (!q) return {};
  for (; !q->eof(); q->next()) {
    Baz b = TDmGoods::FieldsToBaz(*q);
    b.setH(0);
    m.add(b, TDmGoods::FieldsToBazaKol(*q), 0);
  }
  q->close();
  return std::move(m.items());
}

std::vector<TBzElem> FileGoodsStorage::loadPriceSetGoods(int sh, int kind) {
  PriceSetGoodsMerge m(kind);
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<Baz> baza(fileTable().baza);
  KccFile kcc = KccFile::live();
  baza.open();
  kcc.open();
  for (qint64 i = baza.count() - 1; i >= 0; --i) {
    const Baz b = baza.read(i);
    m.add(b, kcc.ReadKccKol(sh, b.uk()), static_cast<int>(i));
  }
  return std::move(m.items());
}

}  // namespace lmw::goods
