/*
 * Writes the records of one sale so that an interrupted write can be completed later. Commit saves
 * the collected records to a journal, applies them to their store files and removes the journal.
 * finishShopJournal reads a journal left behind and sends it through the same applyRecords.
 * installShopJournalRecovery registers the pending test and the finishing call with the store
 * lock's recovery. Both paths rely on fixed record positions, so the write lock must be held
 * throughout.
 */
#include "docs/retail/ShopJournal.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <mutex>

#include "platform/fs/IoError.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/lock/FlatStoreRecovery.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"

namespace lmw {

namespace {

std::function<void(int)> g_stepHook;
constexpr quint32 kMagic = 0x4C4D5348;  // "LMSH"
constexpr quint32 kEndMark = 0x454E4421;

void step(int s) {
  if (g_stepHook) g_stepHook(s);
}

const StoreFile& storeFileOf(ShopJournal::File f) {
  const FileTable& t = fileTable();
  switch (f) {
    case ShopJournal::Lines: return t.nt_a;
    case ShopJournal::Headers: return t.nz_a;
    case ShopJournal::Stock: return t.b_kcc;
    case ShopJournal::Money: return t.balans;
  }
  return t.nz_a;
}

int recordSizeOf(ShopJournal::File f) {
  switch (f) {
    case ShopJournal::Lines: return Prihod_2::kSize;
    case ShopJournal::Headers: return Naklad_1::kSize;
    case ShopJournal::Stock: return Kcc::kSize;
    case ShopJournal::Money: return TAccountRec::kSize;
  }
  return 0;
}

// Writes the records file by file, each file opened once; the step hook
// runs after every record.
template <class Recs>
void applyRecords(const Recs& recs) {
  // Indexed by ShopJournal::File, so its values must stay within 0 to 3; a fifth file needs a
  // larger array and a wider test in readJournal.
  std::array<fs::RecordFile, 4> files;
  int n = 0;
  for (const auto& r : recs) {
    fs::RecordFile& f = files[r.file];
    if (!f.isOpen()) {
      const StoreFile& sf = storeFileOf(r.file);
      f.bind(sf.path, recordSizeOf(r.file));
      if (!f.tryOpen(fs::RecordFile::ReadWrite)) f.rewrite();
    }
    // The write below passes only a pointer, so the length has to be checked here. The exception
    // leaves before the journal is removed.
    if (r.bytes.size() != f.recordSize())
      throw fs::IoError(QStringLiteral("запись журнала продажи не того размера"), shopJournalPath(), 0);
    f.write(r.pos, r.bytes.constData());
    // Numbers run across all files in the order the records were added: the third record reports 2
    // + 2 = 4.
    step(ShopJournal::FirstRecord + n++);
  }
  for (fs::RecordFile& f : files)
    if (f.isOpen()) {
      // Both callers delete the journal after this returns, so the records must have been flushed
      // by then.
      f.sync();
      f.close();
    }
}

struct ReadRec {
  ShopJournal::File file;
  qint64 pos;
  QByteArray bytes;
};

// Reads the fields in the order and widths Commit writes them; a change to one side needs the same
// change in the other. On false, out may already hold some records and must not be applied.
bool readJournal(const QString& path, std::vector<ReadRec>& out) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QDataStream in(&f);
  quint32 magic = 0, count = 0;
  in >> magic >> count;
  if (magic != kMagic) return false;
  for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
    quint8 file = 0;
    qint64 pos = 0;
    QByteArray bytes;
    in >> file >> pos >> bytes;
    if (file > ShopJournal::Money || pos < 0) return false;
    out.push_back({static_cast<ShopJournal::File>(file), pos, bytes});
  }
  quint32 end = 0;
  in >> end;
  // A read past the end yields zeroed fields and sets the stream status, so a cut journal is
  // recognised here at the latest.
  return in.status() == QDataStream::Ok && end == kEndMark && out.size() == count;
}

}  // namespace

void ShopJournal::add(File file, qint64 pos, const QByteArray& bytes) { recs_.push_back({file, pos, bytes}); }

void ShopJournal::setStepHook(std::function<void(int)> hook) { g_stepHook = std::move(hook); }

QString shopJournalPath() {
  const QString& nz = fileTable().nz_a.path;
  if (nz.isEmpty()) return {};
  return QFileInfo(nz).absoluteDir().filePath(QStringLiteral("shopsale.jrn"));
}

bool shopJournalPending() {
  const QString p = shopJournalPath();
  return !p.isEmpty() && QFileInfo::exists(p);
}

void ShopJournal::Commit() {
  if (recs_.empty()) return;
  const QString path = shopJournalPath();
  {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
      throw fs::IoError(QStringLiteral("не создан журнал продажи"), path, 0);
    QDataStream out(&f);
    out << kMagic << static_cast<quint32>(recs_.size());
    for (const Rec& r : recs_) out << static_cast<quint8>(r.file) << r.pos << r.bytes;
    out << kEndMark;
    // The journal appears under its own name only at commit; a failure up to here leaves the store
    // files untouched.
    if (out.status() != QDataStream::Ok || !f.commit())
      throw fs::IoError(QStringLiteral("не записан журнал продажи"), path, 0);
  }
  step(Journalled);
  applyRecords(recs_);
  QFile::remove(path);
  // Reached only when every record was written; after an exception the records stay in the object.
  recs_.clear();
}

void finishShopJournal() {
  const QString path = shopJournalPath();
  std::vector<ReadRec> recs;
  // If applying throws, the removal below is not reached and the journal remains for another
  // attempt.
  if (readJournal(path, recs)) applyRecords(recs);
  // A journal that stays would be finished again at every lock, for ever.
  if (!QFile::remove(path) && QFileInfo::exists(path))
    throw fs::IoError(QStringLiteral("не удален журнал продажи"), path, 0);
}

void installShopJournalRecovery() {
  static std::once_flag once;
  // Repeated calls register the recovery once, so a journal is not handled twice per bracket.
  std::call_once(once, [] { addFlatStoreRecovery({&shopJournalPending, &finishShopJournal}); });
}

}  // namespace lmw
