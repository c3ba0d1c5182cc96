/*
 * Edits the goods file and its stock file, or the goods table in SQL mode, one card at a time or
 * by a full rebuild. The free functions hand the work to goodsStorage(), whose file and SQL
 * classes each have their own version here. In file mode a card's uk is the number of its first
 * record in the stock file, so the two files must change together under the write lock.
 * Single-card edits scan for the same goods and write in place, while deletion copies the
 * surviving cards with their stock blocks into new files and swaps them in.
 */
#include "goods/info/InfoTStore.h"
#include "goods/GoodsStorageImpl.h"

#include <cmath>
#include <cstring>

#include "base/Globals.h"
#include "base/Dates.h"
#include "base/Identity.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "db/dm/Goods.h"
#include "platform/fs/FileOps.h"
#include "store/lock/FileMoves.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw::goods {

namespace {

std::function<void(int)> g_moveHook;

GoodsIdentity identityOf(const Baz& b) { return BazIdentity(b); }

QString datPath(const char* name) { return globals().DirBase + QStringLiteral("/dat/") + QLatin1String(name); }
QString tempPath(const char* name) { return globals().DirTemp + QLatin1Char('/') + QLatin1String(name); }

}  // namespace

bool KccUsed(const Kcc& k) {
  // The absolute value makes a negative stock count as used, so -2 keeps a card through a rebuild,
  // while a rounding remainder such as 0.0000005 does not.
  return std::fabs(k.kol()) > 0.000001 || std::fabs(k.r_kol()) > 0.000001 || k.box1() != 0 || k.box2() != 0 ||
         k.box3() != 0 || k.r_box1() != 0 || k.r_box2() != 0 || k.r_box3() != 0;
}

bool SameGoods(const Baz& a, const Baz& b) { return SameBz(identityOf(a), identityOf(b)); }

// Packs the fields one after another without padding, so that two keys can be compared as plain
// bytes. The order and width of the fields are the key's layout: adding or resizing one means
// changing kGoodsIdentityKeySize with it, since the buffer is exactly that long.
void PutGoodsIdentityKey(const Baz& b, char* out) {
  GoodsIdentity g = identityOf(b);
  // In SQL mode this turns EmptyPackDate into 0 first; otherwise one goods with its empty date
  // stored in both ways would give two different keys.
  goodsStorage().normaliseDates(g);
  char* p = out;
  auto put = [&p](const auto& v) {
    std::memcpy(p, &v, sizeof(v));
    p += sizeof(v);
  };
  put(g.nn);
  put(g.pst);
  put(g.cz);
  put(g.cen);
  put(g.dtR);
  put(g.cbut);
  put(g.dtPr);
  put(g.sek);
  put(g.opt);
  put(g.opt2);
  put(g.opt3);
  put(g.opt4);
  put(g.orgCode);
  put(g.sizeCode);
  put(g.colorCode);
  put(g.lx);
  put(g.ly);
  put(g.lz);
  Q_ASSERT(p - out == kGoodsIdentityKeySize);
}

QByteArray GoodsIdentityKey(const Baz& b) {
  QByteArray k(kGoodsIdentityKeySize, Qt::Uninitialized);
  PutGoodsIdentityKey(b, k.data());
  return k;
}

void SetPackMoveHook(std::function<void(int)> hook) { g_moveHook = std::move(hook); }

void AppendGoodsRecord(Baz rec) { goodsStorage().appendGoodsRecord(std::move(rec)); }

void SqlGoodsStorage::appendGoodsRecord(Baz rec) {
  // uk is a place in the stock file, which a database row does not use.
  rec.setUk(0);
  DataModGoods().InsertBaza(rec, true);
}

void FileGoodsStorage::appendGoodsRecord(Baz rec) {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.open();
  kcc.open();
  AppendGoodsCard(baza, kcc, rec);
}

namespace {
// Under the write lock, the first stored card that is the same goods as rec
// (and, when asked, has its uk) is changed in place; false when none is.
bool changeFirstSame(const Baz& rec, bool sameUk, const std::function<void(Baz&)>& change) {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  // Taken once before the scan, as it is the same for every card compared.
  const GoodsIdentity id = identityOf(rec);
  const qint64 n = baza.count();
  for (qint64 i = 0; i < n; ++i) {
    Baz b = baza.read(i);
    if ((!sameUk || b.uk() == rec.uk()) && SameBz(identityOf(b), id)) {
      change(b);
      baza.write(i, b);
      return true;
    }
  }
  return false;
}
}  // namespace

bool RewriteGoodsRecord(const Baz& rec) { return goodsStorage().rewriteGoodsRecord(rec); }

bool SqlGoodsStorage::rewriteGoodsRecord(const Baz& rec) {
  DataModGoods().UpdateBaza(rec);
  return true;
}

bool FileGoodsStorage::rewriteGoodsRecord(const Baz& rec) {
  // The whole card is replaced, but its uk was required to match, so the card keeps its stock
  // block.
  return changeFirstSame(rec, true, [&rec](Baz& b) { b = rec; });
}

namespace {
int packGoodsFiles(const std::vector<GoodsIdentity>& marks) {
  const FileTable& ft = fileTable();
  // One stock record for each account 0..KSMax, so with KSMax 2 a card owns 3 records in a row.
  const int blk = globals().KSMax + 1;
  const QString bazaNew = datPath("baza.new"), kccNew = datPath("b_kcc.new");
  int dropped = 0;
  {
    TypedFile<Baz> baza(ft.baza), outB(bazaNew);
    TypedFile<Kcc> kcc(ft.b_kcc), outK(kccNew);
    outB.rewrite();
    outK.rewrite();
    baza.open();
    kcc.open();
    const qint64 n = baza.count();
    for (qint64 i = 0; i < n; ++i) {
      Baz b = baza.read(i);
      if (!marks.empty()) {
        const GoodsIdentity id = identityOf(b);
        for (const GoodsIdentity& m : marks)
          if (SameBz(id, m)) {
            // Set in the copy read from the file. A marked card that still has stock, or is record
            // 0, is kept and written with this -1, so a later rebuild drops it once its stock is
            // gone, unless it is record 0.
            b.setH(-1);
            break;
          }
      }
      // Must come before setUk below, because the block is found by the card's old uk.
      std::vector<Kcc> block = kcc.readMany(b.uk(), blk);
      bool stock = false;
      for (const Kcc& k : block)
        if (KccUsed(k)) {
          stock = true;
          break;
        }
      if (!(stock || i == 0 || b.h() >= 0)) {
        ++dropped;
        continue;
      }
      // The count before the block is appended is the number its first record will get. With 3
      // records a block, if cards 0 and 2 survive and card 1 is dropped, their uk become 0 and 3.
      b.setUk(static_cast<int32_t>(outK.count()));
      for (const Kcc& k : block) outK.append(k);
      outB.append(b);
    }
    // Both new files are flushed to disk, and closed at the end of this scope, before any store
    // file is moved away.
    outB.file().sync();
    outK.file().sync();
  }
  const QString bazaOld = tempPath("baza.old"), kccOld = tempPath("b_kcc.old");
  try {
    fs::removeIfExists(bazaOld);
    fs::removeIfExists(kccOld);
  } catch (...) {
  }
  // The old files leave first, which frees their names for the new ones.
  const std::pair<QString, QString> moves[4] = {
      {ft.baza.path, bazaOld}, {ft.b_kcc.path, kccOld}, {bazaNew, ft.baza.path}, {kccNew, ft.b_kcc.path}};
  FileMoves done;
  for (int m = 0; m < 4; ++m) {
    try {
      // Called inside the try, so a throw from the hook takes the same undo path as a failed move.
      if (g_moveHook) g_moveHook(m + 1);
      done.move(moves[m].first, moves[m].second);  // copies across file systems
    } catch (...) {
      // When the undo works, the first error goes on to the caller; when it does not, the error
      // raised instead names the temporary folder, where the old files may still lie.
      if (!done.undo())
        throw fs::IoError(QStringLiteral("Файлы товаров не восстановлены после ошибки; копии в папке"),
                          globals().DirTemp, 0);
      throw;
    }
  }
  AssignFileNames();
  return dropped;
}
}  // namespace

bool StorePriceListFlag(const Baz& goods, bool flag) { return goodsStorage().storePriceListFlag(goods, flag); }

bool SqlGoodsStorage::storePriceListFlag(const Baz&, bool) {
  ShowMessCode(300);
  return false;
}

bool FileGoodsStorage::storePriceListFlag(const Baz& goods, bool flag) {
  changeFirstSame(goods, false, [flag](Baz& b) { b.setFlag_price(flag); });
  return true;
}

// With no marks, the only cards that can go are those whose stored h is already negative.
int PackGoodsFiles() { return packGoodsFiles({}); }

DeleteResult DeleteMarkedGoods(const std::vector<const TBzElem*>& items) {
  DeleteResult r;
  std::vector<const TBzElem*> marked;
  for (const TBzElem* e : items)
    if (e->F) marked.push_back(e);
  r.marked = static_cast<int>(marked.size());
  if (marked.empty()) return r;
  MsgRequest q{QStringLiteral("Вопрос"), QStringLiteral("Продолжить удаление позиций из списка товаров ?"),
               MsgIcon::Question, MsgButtons::YesNo, MsgResult::No};
  if (ShowMessage(q) != MsgResult::Yes) return r;
  goodsStorage().deleteGoods(marked);
  r.done = true;
  ShowMessage({QStringLiteral("Сообщение !"), QStringLiteral("Указанные позиции удалены из списка товаров."),
               MsgIcon::Information, MsgButtons::Ok, MsgResult::Ok});
  return r;
}

void SqlGoodsStorage::deleteGoods(const std::vector<const TBzElem*>& marked) {
  for (const TBzElem* e : marked) {
    try {
      DataModGoods().DeleteBaza(e->ID);
    } catch (...) {
    }
  }
}

// The marks go into the rebuilt file only, so a failed rebuild leaves the
// store's goods file as it was.
void FileGoodsStorage::deleteGoods(const std::vector<const TBzElem*>& marked) {
  std::vector<GoodsIdentity> ids;
  // Cards are matched by identity and not by position, so every stored card of the same goods is
  // marked, unlike changeFirstSame, which stops at the first.
  for (const TBzElem* e : marked) ids.push_back(e->Identity());
  FlatStoreLocker lock(FlatLockWrite);
  packGoodsFiles(ids);
}

void FileGoodsStorage::normaliseDates(GoodsIdentity&) {}

// The empty date is stored either way there.
void SqlGoodsStorage::normaliseDates(GoodsIdentity& g) {
  if (g.dtR == EmptyPackDate) g.dtR = 0;
  if (g.dtPr == EmptyPackDate) g.dtPr = 0;
}

}  // namespace lmw::goods
