#include "store/upgrade/NewStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/MoneyRecords.h"
#include "store/records/RecordFields.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"

namespace lmw {

namespace {

constexpr int kOneTimeGroup = 101;
constexpr int kOneTimeBuyer = 1001;
// A card belongs to the operators' access classes of its bits; the cards a
// new store makes are in the first class, as the directory's new cards are.
constexpr int kFirstAccessClass = 1;

template <class R>
void appendRec(QByteArray& out, const R& r) {
  out.append(reinterpret_cast<const char*>(r.data()), R::kSize);
}

// The account slots of the accounts file: every slot exists and is edited in
// place; a new store names the main warehouse and the cash desk.
QByteArray newAccounts() {
  QByteArray out;
  for (int slot = 0; slot <= 100; ++slot) appendRec(out, NewStoreAccount(slot));
  return out;
}

}  // namespace

Pk NewStoreAccount(int slot) {
  const Globals& g = globals();
  Pk p = Pk::empty();
  p.setKod(slot);
  p.setHh(slot);
  p.setUserR(kFirstAccessClass);
  if (slot == g.DefShSkl) p.setName(QStringLiteral("Основной склад"));
  if (slot == g.DefShMoney) p.setName(QStringLiteral("Касса"));
  return p;
}

Pk OneTimeBuyerGroup() {
  Pk group = Pk::empty();
  group.setKod(kOneTimeGroup);
  group.setHh(kOneTimeGroup);
  group.setName(QStringLiteral("Разные"));
  group.setUserR(kFirstAccessClass);
  return group;
}

Pk OneTimeBuyer() {
  Pk once = Pk::empty();
  once.setKod(kOneTimeBuyer);
  once.setHh(kOneTimeBuyer);
  once.setGrKod(kOneTimeGroup);
  once.setName(QStringLiteral("Разовый клиент"));
  once.setUserR(kFirstAccessClass);
  return once;
}

namespace {

// The counterparty file: slots 0..1000 (accounts' numbers, the group slots
// 101..999, and 1000) come before the counterparties. Code 1001 is the
// one-time buyer of the sales invoices (their default payer, shown as
// "Разовый клиент"): it is made here, in a group of its own, so the first
// client a user makes is never taken for it.
QByteArray newCounterparties() {
  QByteArray out;
  Pk free = Pk::empty();
  free.setHh(-1);
  for (int slot = 0; slot <= 1000; ++slot) appendRec(out, slot == kOneTimeGroup ? OneTimeBuyerGroup() : free);
  appendRec(out, OneTimeBuyer());
  return out;
}

// The goods base's record 0 is no goods card; its stock block (the first
// KSMax + 1 stock records) goes with it.
QByteArray placeholderCard() {
  QByteArray out;
  Baz b;
  b.setUk(0);
  appendRec(out, b);
  return out;
}
QByteArray placeholderStockBlock() {
  QByteArray out;
  const Kcc zero;
  for (int k = 0; k <= globals().KSMax; ++k) appendRec(out, zero);
  return out;
}

// The money journals' position 0 holds no operation.
QByteArray moneyHead() {
  QByteArray out;
  appendRec(out, MoneyHeadRecord());
  return out;
}

QByteArray int32s(std::initializer_list<int32_t> values) {
  QByteArray out;
  for (int32_t v : values) appendRec(out, StoreInt32::of(v));
  return out;
}

bool emptyOrMissing(const QString& path) {
  const QFileInfo fi(path);
  return !fi.exists() || (fi.isFile() && fi.size() == 0);
}

struct NewFile {
  StoreFile FileTable::*file;
  std::function<QByteArray()> bytes;
};

// Files whose readers expect more than an empty file.
const std::vector<NewFile>& headedFiles() {
  static const std::vector<NewFile> files = {
      {&FileTable::bz_pk, newAccounts},
      {&FileTable::klient, newCounterparties},
      {&FileTable::balans, moneyHead},
      {&FileTable::balansft, moneyHead},
      {&FileTable::l_nn, [] { return int32s({kFirstGoodsNumber}); }},
      {&FileTable::lastn, [] { return int32s({1, 1, 1, 1}); }},
      {&FileTable::triger, [] { return int32s({0, 0}); }},
  };
  return files;
}

// The record files that start empty: the documents, the opening debts, the
// logs and the journals of single features whose readers take an empty file
// as an empty list. Files with head records of their own (the named lists,
// rates, containers, client limits, powers of attorney, the workplace
// number) are made with their defaults by their own loaders at the start.
std::vector<const StoreFile FileTable::*> recordFilesOfStore();

}  // namespace

bool DataFolderHoldsNoStore(const QString& dataFolder) {
  if (dataFolder.trimmed().isEmpty()) return false;
  for (const char* sub : {"dat", "COMMON"}) {
    const QString folder = fs::resolveNoCase(fs::joinPath(dataFolder, QString::fromLatin1(sub)));
    const QDir d(folder);
    if (!d.exists()) continue;
    for (const QFileInfo& fi : d.entryInfoList({QStringLiteral("*.dat")}, QDir::Files))
      if (fi.size() > 0) return false;
  }
  return true;
}

void MakeStoreFolders() {
  const Globals& g = globals();
  for (const QString& f : {fs::joinPath(g.DirBase, QStringLiteral("dat")), fs::joinPath(g.DirBase, QStringLiteral("FAST")),
                           g.DirCommon, g.DirTemp, g.DirFdir}) {
    if (f.trimmed().isEmpty()) continue;
    const QString real = fs::resolveNoCase(f);
    if (!QDir(real).exists() && !QDir().mkpath(real)) throw fs::IoError(QStringLiteral("Не удалось создать папку"), f, 0);
  }
}

namespace {

// The goods base and its stock are made as a pair: the placeholder card's
// stock block is the first of the stock file. A pair left empty by an older
// set-up is given its placeholder too: otherwise the first card would be
// written at the record every reader skips.
struct GoodsPair {
  const StoreFile* cards;
  const StoreFile* stock;
};
std::vector<GoodsPair> goodsPairs(const FileTable& t) { return {{&t.baza, &t.b_kcc}, {&t.initbaza, &t.initb_kc}}; }

qint64 sizeOf(const QString& path) { return QFileInfo(path).size(); }

// What a pair holds: nothing, what a new store makes, or a goods base in use.
enum class PairFile { None, New, InUse };
PairFile cardsState(const StoreFile& f) {
  if (emptyOrMissing(f.path)) return PairFile::None;
  return sizeOf(f.path) == Baz::kSize ? PairFile::New : PairFile::InUse;
}
PairFile stockState(const StoreFile& f) {
  if (emptyOrMissing(f.path)) return PairFile::None;
  return sizeOf(f.path) == static_cast<qint64>(globals().KSMax + 1) * Kcc::kSize ? PairFile::New : PairFile::InUse;
}

// Whether anything is to be made: a folder in use has every file, and its
// start then waits for no other workstation's write lock.
bool storeIncomplete(const FileTable& t) {
  for (const GoodsPair& p : goodsPairs(t))
    if (emptyOrMissing(p.cards->path) || emptyOrMissing(p.stock->path)) return true;
  for (const NewFile& n : headedFiles())
    if (!fs::exists((t.*n.file).path)) return true;
  for (const StoreFile FileTable::*m : recordFilesOfStore())
    if (!fs::exists((t.*m).path)) return true;
  return false;
}

void tellPairDamaged(const StoreFile& missing, const StoreFile& kept) {
  ShowMessage({QStringLiteral("Ошибка !"),
               QStringLiteral("База данных повреждена: файла %1 нет (или он пуст), а парный ему файл %2 хранит "
                              "данные.\nНедостающий файл не создан, чтобы не потерять связь товаров с остатками. "
                              "Восстановите папку данных из резервной копии.")
                   .arg(QDir::toNativeSeparators(missing.path), QDir::toNativeSeparators(kept.path)),
               MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
}

// Makes what a pair lacks, the stock file before the cards: a start cut
// between the two leaves the stock block alone, which the next start
// completes. Half a pair whose other file holds more than a new store's is a
// damaged folder: told, and nothing made.
void completePair(const GoodsPair& p, QStringList& made) {
  const PairFile cards = cardsState(*p.cards), stock = stockState(*p.stock);
  if (cards != PairFile::None && stock != PairFile::None) return;
  if (cards == PairFile::InUse) return tellPairDamaged(*p.stock, *p.cards);
  if (stock == PairFile::InUse) return tellPairDamaged(*p.cards, *p.stock);
  // An empty file of an older set-up gives way to the placeholder.
  if (stock == PairFile::None) {
    fs::removeIfExists(p.stock->path);
    if (fs::placeNewFile(p.stock->path, placeholderStockBlock())) made << p.stock->path;
  }
  if (cards == PairFile::None) {
    fs::removeIfExists(p.cards->path);
    if (fs::placeNewFile(p.cards->path, placeholderCard())) made << p.cards->path;
  }
}

}  // namespace

QStringList CompleteStoreFiles() {
  const FileTable& t = fileTable();
  QStringList made;
  if (!storeIncomplete(t)) return made;
  FlatStoreMakingLock lock;
  for (const GoodsPair& p : goodsPairs(t)) completePair(p, made);
  for (const NewFile& n : headedFiles()) {
    const StoreFile& f = t.*n.file;
    if (!fs::exists(f.path) && fs::placeNewFile(f.path, n.bytes())) made << f.path;
  }
  for (const StoreFile FileTable::*m : recordFilesOfStore()) {
    const StoreFile& f = t.*m;
    if (fs::exists(f.path)) continue;
    if (fs::placeNewFile(f.path, QByteArray())) made << f.path;
  }
  return made;
}

namespace {
std::vector<const StoreFile FileTable::*> recordFilesOfStore() {
  using F = FileTable;
  return {&F::nz_a,     &F::nt_a,     &F::pz_a,     &F::pt_a,     &F::pz_arh,   &F::pt_arh,   &F::az_a,
          &F::at_a,     &F::vz_a,     &F::vt_a,     &F::wz_a,     &F::wt_a,     &F::wz_norm,  &F::wt_norm,
          &F::nz_food,  &F::nt_food,  &F::nz_it,    &F::nt_it,    &F::initost,  &F::dissale,  &F::nkl_log,
          &F::mreject,  &F::mzakaz,   &F::mzakaz2,  &F::mavans,   &F::foodlist, &F::zfood,    &F::workta,
          &F::prstep,   &F::pstmail,  &F::planfakt, &F::plfaknac, &F::dcodekl,  &F::dcodenn,  &F::reason,
          &F::fwarn,    &F::flog,     &F::flogrep,  &F::flogunit, &F::fprotdif, &F::fprdifc,  &F::fprdifcp,
          &F::fprdifps, &F::fprotedc, &F::lcen, &F::trigerjrn};
}
}  // namespace

}  // namespace lmw
