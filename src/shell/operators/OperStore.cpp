#include "shell/operators/OperStore.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include "base/Globals.h"
#include "base/records/RecordBytes.h"
#include "base/text/StrUtils.h"
#include "base/text/TextConv.h"
#include "db/dm/Options.h"
#include "model/journals/OperList.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "shell/operators/UserRightKl.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsOper.h"
#include "store/TypedFile.h"

Q_LOGGING_CATEGORY(lcOper, "lmw.oper")

namespace lmw::shell {

namespace {

constexpr int kNameOff = 2, kPassOff = 23, kShort = 20;

int scrambleSource(int i) { return (7 * i + 3) % 20; }

// The record as the file holds it: the name in 866 and the password's digest.
TProt toDisk(const TOperStored& e) {
  TProt r = e.rec;
  rec::setShortBytes(r.data(), kNameOff, kShort, WinToDos(cp::toCp1251(e.rec.Name())));
  if (e.legacy) r.setPassW(HashMD5Hex(e.rec.PassW(), 20));
  return r;
}

TOperStored fromDisk(const TProt& disk, int32_t count) {
  TOperStored e{disk, false};
  e.rec.setName(cp::fromCp1251(DosToWinStored(rec::getShortBytes(disk.data(), kNameOff, kShort))).left(kShort));
  if (e.rec.Gr() < 0 || e.rec.Gr() >= count) e.rec.setGr(0);
  const QString passW = disk.PassW().left(kShort);
  if (IsPassWDigest(passW)) return e;
  // The older form: the text's bytes shuffled over all 20 places.
  const int len = std::min<int>(disk.data()[kPassOff], kShort);
  const QByteArray stored(reinterpret_cast<const char*>(disk.data() + kPassOff + 1), kShort);
  e.rec.setPassW(cp::fromCp1251(DosToWinStored(UnscramblePassW(stored).left(len))));
  e.legacy = true;
  return e;
}

}  // namespace

TProt OperRecordForTable(const TProt& disk, int32_t count) {
  TOperStored e = fromDisk(disk, count);
  if (e.legacy) e.rec.setPassW(HashMD5Hex(e.rec.PassW(), 20));
  return e.rec;
}

namespace {

class FileOperStorage : public TOperStorage {
 public:
  void Load(std::vector<TOperStored>& out) override {
    const QString path = OperFilePath();
    if (!QFileInfo::exists(path)) {
      FlatStoreLocker lock(FlatLockWrite);
      TypedFile<TProt> f(path);
      f.rewrite();
      f.append(toDisk({FirstOperRecord(InitialAdminPassword()), false}));
      f.file().sync();
      f.close();
    }
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<TProt> f(path);
    f.open();
    const qint64 n = f.count();
    const std::vector<TProt> recs = f.readMany(0, n);
    f.close();
    for (const TProt& r : recs) out.push_back(fromDisk(r, static_cast<int32_t>(n)));
  }

  void Save(const std::vector<TOperStored>& entries, int index) override {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<TProt> f(OperFilePath());
    if (index < 0) {
      // Written over in place and then cut, so the file is never empty.
      if (!f.tryOpen()) f.rewrite();
      for (size_t i = 0; i < entries.size(); ++i) f.write(static_cast<qint64>(i), toDisk(entries[i]));
      f.file().truncate(static_cast<qint64>(entries.size()));
    } else {
      f.open();
      if (index <= f.count()) f.write(index, toDisk(entries[static_cast<size_t>(index)]));
    }
    f.file().sync();
    f.close();
  }

  void Deleted(const std::vector<TOperStored>& entries, int index, int32_t) override { Save(entries, index); }
};

class SqlOperStorage : public TOperStorage {
 public:
  void Load(std::vector<TOperStored>& out) override {
    auto& dm = DataModOptions();
    const int state = dm.OperTabState();
    if (state == 0) {
      // A database made before the table: the first operator, in memory only.
      out.push_back({FirstOperRecord(InitialAdminPassword()), false});
      return;
    }
    if (state < 0) {
      // Never an administrator for a lost connection.
      qCWarning(lcOper) << "operator table not readable:" << dm.lastError();
      return;
    }
    fb::Query* q = dm.SelectOper();
    if (!q) return;
    const size_t first = out.size();
    try {
      q->open();
      for (; !q->eof(); q->next()) {
        TProt r;
        r.setName(q->asText(QStringLiteral("NAME")).left(kShort));
        r.setPassW(q->asText(QStringLiteral("PASSW")).left(kShort));
        r.setUserRight(static_cast<uint32_t>(q->asInt64(QStringLiteral("USERRIGHT")) & 0xFFFFFFFF));
        r.setDopUR(q->asText(QStringLiteral("DOPUR")));
        r.setKod(q->asInt(QStringLiteral("KOD")));
        r.setGr(std::max(0, q->asInt(QStringLiteral("GR"))));
        out.push_back({r, false});
      }
      q->close(true);
    } catch (const std::exception& e) {
      out.resize(first);
      dm.noteError("SetDataSQL", e);
    }
  }

  void Save(const std::vector<TOperStored>& entries, int index) override {
    for (size_t i = 0; i < entries.size(); ++i)
      if (index < 0 || static_cast<int>(i) == index) {
        TProt r = entries[i].rec;
        if (entries[i].legacy) r.setPassW(HashMD5Hex(r.PassW(), 20));
        DataModOptions().UpdateOper(r);
      }
  }

  void Deleted(const std::vector<TOperStored>&, int, int32_t oldKod) override { DataModOptions().DelOper(oldKod); }
};

// The store of the storage mode in force at each call: the list is loaded
// after the configuration has chosen the mode.
class ModeOperStorage : public TOperStorage {
 public:
  void Load(std::vector<TOperStored>& out) override { pick().Load(out); }
  void Save(const std::vector<TOperStored>& entries, int index) override { pick().Save(entries, index); }
  void Deleted(const std::vector<TOperStored>& entries, int index, int32_t oldKod) override {
    pick().Deleted(entries, index, oldKod);
  }

 private:
  TOperStorage& pick() { return globals().FlagSQL ? static_cast<TOperStorage&>(sql_) : file_; }
  FileOperStorage file_;
  SqlOperStorage sql_;
};

}  // namespace

QByteArray UnscramblePassW(const QByteArray& stored20) {
  QByteArray text(kShort, '\0');
  for (int i = 0; i < kShort && i < stored20.size(); ++i) text[scrambleSource(i)] = stored20[i];
  return text;
}

QByteArray ScramblePassW(const QByteArray& text20) {
  QByteArray stored(kShort, '\0');
  const QByteArray t = text20.leftJustified(kShort, '\0', true);
  for (int i = 0; i < kShort; ++i) stored[i] = t[scrambleSource(i)];
  return stored;
}

QString InitialAdminPassword() {
  const QString def = QLatin1String(kBuiltInAdminPassword);
  if (GlobalIni().fileName().isEmpty()) return def;  // no configuration read
  return GlobalIni().readString(QStringLiteral("System"), QStringLiteral("InitPassW"), def);
}

QString OperFilePath() { return fs::joinPath(globals().DirCommon, QStringLiteral("tab.dat")); }

void InstallOperStorage() {
  static ModeOperStorage storage;
  setOperStorage(&storage);
  setUserRightKlLookup(&TabUrHasRow);
}

}  // namespace lmw::shell
