#include "store/upgrade/ReFormat.h"

#include <QFile>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "store/lock/FileMoves.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/StoreServices.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

struct Pair {
  StoreFile baza, kcc;
  const char* oldBaza;  // names in the temporary folder
  const char* oldKcc;
};

QString newName(const QString& path) {
  QString p = path;
  const int dot = static_cast<int>(p.lastIndexOf(QLatin1Char('.')));
  return (dot > p.lastIndexOf(QLatin1Char('/')) ? p.left(dot) : p) + QStringLiteral(".new");
}

bool hasStock(const Kcc& k) {
  return k.kol() != 0 || k.r_kol() != 0 || k.box1() || k.box2() || k.box3() || k.r_box1() || k.r_box2() || k.r_box3();
}

// Builds <name>.new of both files of a pair in the new format.
void rebuild(const Pair& p, int from, int to, StoreProgressScope& progress, int stage) {
  TypedFile<Baz> baza(p.baza), nb(newName(p.baza.path));
  TypedFile<Kcc> kcc(p.kcc), nk(newName(p.kcc.path));
  nb.rewrite();
  nk.rewrite();
  baza.open();
  kcc.open();
  const qint64 n = baza.count();
  const int keep = std::min(from, to) + 1;
  const std::vector<Kcc> zero(static_cast<size_t>(to + 1 - keep));
  for (qint64 i = 0; i < n; ++i) {
    Baz card = baza.read(i);
    progress.step(static_cast<int>(i + 1), static_cast<int>(n), 2, stage);
    const qint64 oldBase = card.uk(), newBase = nk.count();
    card.setUk(static_cast<int32_t>(newBase));
    nb.append(card);
    const std::vector<Kcc> block = kcc.readMany(oldBase, keep);  // past the end: raises
    nk.file().writeMany(newBase, keep, block.data());
    if (!zero.empty()) nk.file().writeMany(newBase + keep, static_cast<qint64>(zero.size()), zero.data());
  }
  nb.file().sync();
  nk.file().sync();
}

// The moves of a change are undone together, so that dat\ never holds a
// goods file of one format and a stock file of another.
void putInPlace(const Pair& p, FileMoves& moves) {
  const QString oldB = fs::joinPath(globals().DirTemp, QString::fromLatin1(p.oldBaza));
  const QString oldK = fs::joinPath(globals().DirTemp, QString::fromLatin1(p.oldKcc));
  fs::removeIfExists(oldB);
  fs::removeIfExists(oldK);
  moves.move(p.baza.path, oldB);
  moves.move(p.kcc.path, oldK);
  moves.move(newName(p.baza.path), p.baza.path);
  moves.move(newName(p.kcc.path), p.kcc.path);
}

void writeFormat(int ks) {
  const QString path = fileTable().bform.path;
  const QString tmp = path + QStringLiteral(".tmp");
  {
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(QByteArray::number(ks) + "\r\n") < 0 ||
        !f.flush())
      throw fs::IoError(QStringLiteral("Ошибка записи файла"), path, 0);
  }
  fs::moveFile(tmp, path);
}

std::vector<Pair> pairs() {
  const FileTable& t = fileTable();
  return {{t.baza, t.b_kcc, "\\baza.old", "\\b_kcc.old"}, {t.initbaza, t.initb_kc, "\\initbaza.old", "\\initb_kc.old"}};
}

}  // namespace

QList<int> accountsAboveTenInUse() {
  QList<int> used;
  const int ks = globals().KSMax;
  if (ks <= 10) return used;
  std::vector<bool> seen(static_cast<size_t>(ks + 1));
  for (const Pair& p : pairs()) {
    TypedFile<Baz> baza(p.baza);
    TypedFile<Kcc> kcc(p.kcc);
    if (!baza.tryOpen() || !kcc.tryOpen()) continue;
    const qint64 n = baza.count(), stock = kcc.count();
    for (qint64 i = 0; i < n; ++i) {
      const qint64 base = baza.read(i).uk();
      if (base < 0 || base + ks >= stock) continue;
      const std::vector<Kcc> block = kcc.readMany(base + 11, ks - 10);
      for (int k = 0; k < static_cast<int>(block.size()); ++k)
        if (hasStock(block[k])) seen[k + 11] = true;
    }
  }
  for (int k = 11; k <= ks; ++k)
    if (seen[k]) used << k;
  return used;
}

void ReFormatBaza() {
  if (ShowMessage({QStringLiteral("Вопрос"), QStringLiteral("Начать процесс смены формата базы данных ?"),
                   MsgIcon::Question, MsgButtons::YesNo, MsgResult::No}) != MsgResult::Yes)
    return;
  const int from = globals().KSMax;
  const int to = from == 100 ? 10 : 100;
  {
    FlatStoreLocker lock(FlatLockWrite);
    if (to == 10) {
      // The accounts above 10 have no place in the new format.
      const QList<int> used = accountsAboveTenInUse();
      if (!used.isEmpty()) {
        QStringList names;
        for (int k : used) names << QString::number(k);
        const MsgResult r = ShowMessage(
            {QStringLiteral("Вопрос"),
             QStringLiteral("На счетах %1 есть остатки товаров. В формате базы на 10 счетов этих счетов нет, "
                            "и остатки на них будут потеряны. Продолжить смену формата ?")
                 .arg(names.join(QStringLiteral(", "))),
             MsgIcon::Warning, MsgButtons::YesNo, MsgResult::No});
        if (r != MsgResult::Yes) return;
      }
    }
    StoreProgressScope progress;
    const std::vector<Pair> ps = pairs();
    for (size_t i = 0; i < ps.size(); ++i) rebuild(ps[i], from, to, progress, static_cast<int>(i + 1));
    FileMoves moves(FileMoves::Together);
    try {
      for (const Pair& p : ps) putInPlace(p, moves);
      moves.syncFolders();
      writeFormat(to);
    } catch (...) {
      moves.undo();
      throw;
    }
    globals().KSMax = to;
  }
  ShowMessage({QStringLiteral("Сообщение !"), QStringLiteral("Процесс смены формата базы данных завершен !"),
               MsgIcon::Information, MsgButtons::Ok, MsgResult::Ok});
}

}  // namespace lmw
