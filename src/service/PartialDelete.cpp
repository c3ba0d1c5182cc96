/*
 * Cuts the store off at a date by building all replacement files aside and then letting them take
 * effect together. Work02 checks the limit, optionally recomputes the opening stock into new
 * files, and passes the shared FileSetSwap to the active storage's PartialDelete. The file side
 * adds the debts and the thinned document files to that set before committing it; the SQL side
 * changes the database first. The protocol is written last.
 */
#include "service/PartialDelete.h"

#include <QFile>
#include <QTextStream>
#include <stdexcept>
#include <type_traits>

#include "base/Dates.h"
#include "base/Globals.h"
#include "common/Utilities.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreSurgery.h"
#include "model/reports/stock/RecTest.h"
#include "platform/fs/IoError.h"
#include "service/DocLines.h"
#include "service/PositionsWriter.h"
#include "service/ServiceStorageSides.h"
#include "service/StoreDelete.h"
#include "store/FileTable.h"
#include "store/lock/FileSetSwap.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// An opening-stock card: the batch from the position, one unit per pack.
Baz openingCard(const TRecTest& r) {
  Baz b = BatchCard(r);
  // BatchCard has already set the full name; this overwrites it with at most 120 characters.
  b.setName(r.name.left(120));
  b.setMip(1);
  b.setVol(1);
  return b;
}

// Runs for each further position of a batch that already has a card: the last position's s stands,
// while the other fields stay as the first position set them.
void openingUpdate(Baz& b, const TRecTest& r, const TRecTest&) { b.setS(r.s); }

QString tempPath(const QString& name) { return globals().DirTemp + QLatin1Char('/') + name; }

// The limit is exclusive: with 1 March, a document of 28 February goes and one of 1 March stays. A
// number below 1 drops the header whatever its date.
template <class Head>
bool keptHead(const Head& h, TDateTime limit) {
  if (h.n() < 1) return false;
  if (EncodeDateSafe(h.d(), h.m(), h.g()) >= limit) return true;
  // A sales invoice marked to stay outlives the limit.
  if constexpr (std::is_same_v<Head, Naklad_1>) return h.f3();
  return false;
}

// One document kind rewritten with header 0 and the headers that stay, each
// with all its lines.
template <class Head>
void keepDocs(FileSetSwap& set, const StoreFile& zf, const StoreFile& tf, TDateTime limit) {
  TypedFile<Head> z(zf);
  TypedFile<Prihod_2> t(tf);
  // Leaving before set.add keeps the existing pair out of the swap, so it stays untouched.
  if (!z.tryOpen() || !t.tryOpen()) return;
  TypedFile<Head> nz(set.add(zf.path));
  TypedFile<Prihod_2> nt(set.add(tf.path));
  nz.rewrite();
  nt.rewrite();
  const qint64 lines = t.count();
  for (qint64 q = 0; q < z.count(); ++q) {
    Head h = z.read(q);
    if (q != 0 && !keptHead(h, limit)) continue;
    // Lines are carried over only through their header, so those of a skipped header vanish with
    // it.
    MoveDocLines(h, t, lines, nt);
    nz.append(h);
  }
  nz.close();
  nt.close();
}

}  // namespace

QString TSelDelDocCore::Work02() {
  // An unreadable limit would delete up to a date nobody chose.
  if (EndDat <= 0 || EndDat == EmptyDate) throw std::invalid_argument("Неверная дата удаления документов");
  const FileTable& ft = fileTable();
  const QString protocol = tempPath(QStringLiteral("SelDelD-") + Component + QStringLiteral(".txt"));
  QStringList lines{LogStampOperator(0), QString(), QStringLiteral(" Протокол частичного удаления документов"), QString()};
  FileSetSwap set;
  QString bSide, kSide;
  if (Restore) {
    BeginDate = 0;
    EndDate = EndDat;
    FSetRez = false;
    // Clears the collected positions when this block ends, also on an exception, and so before the
    // storage step starts.
    struct Reset {
      TSelDelDocCore& r;
      ~Reset() { r.reset(); }
    } resetAtEnd{*this};
    CollectForFast();
    bSide = set.add(ft.initbaza.path, tempPath(QStringLiteral("initbaza.old")));
    kSide = set.add(ft.initb_kc.path, tempPath(QStringLiteral("initb_kc.old")));
    TypedFile<Baz> b(bSide);
    TypedFile<Kcc> k(kSide);
    b.rewrite();
    k.rewrite();
    WritePositions(*this, ordered(), b, k, CardFields{openingCard, openingUpdate});
    // Both files must be closed before the storage step, which reads or commits them.
    b.close();
    k.close();
  }
  serviceStorage().PartialDelete(*this, set, bSide, kSide);
  lines << QStringLiteral(" Удалены документы до ") + toQDate(EndDat).toString(QStringLiteral("dd.MM.yy")) << QString() << QString();
  QFile f(protocol);
  // The deletion already stands here, so a failure to write the protocol raises without undoing
  // it.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw fs::IoError(QStringLiteral("Ошибка записи файла"), protocol, 0);
  QTextStream out(&f);
  out << lines.join(QLatin1Char('\n')) << '\n';
  return protocol;
}

void FileServiceStorage::PartialDelete(TSelDelDocCore& c, FileSetSwap& set, const QString&, const QString&) {
  if (c.Del) {
    const FileTable& ft = fileTable();
    OpeningDebts debts;
    debts.load();
    TDelBDCore::RecalcInitOstDoc(debts, c.EndDat);
    debts.save(set);
    if (globals().UseOptCen) ArchiveReceipts(set, c.EndDat);
    keepDocs<Prihod_1>(set, ft.pz_a, ft.pt_a, c.EndDat);
    keepDocs<Naklad_1>(set, ft.nz_a, ft.nt_a, c.EndDat);
    keepDocs<Vdok_1>(set, ft.vz_a, ft.vt_a, c.EndDat);
    keepDocs<Prihod_1>(set, ft.az_a, ft.at_a, c.EndDat);
    keepDocs<Work_1>(set, ft.wz_a, ft.wt_a, c.EndDat);
  }
  // Outside the condition, so a run with Del off still puts the recomputed opening stock in place.
  set.commit();
}

// The database's opening stock from the new files and the documents before
// the limit (every one: the database keeps no invoice marked to stay) go
// in one transaction; the files follow once it stands.
void SqlServiceStorage::PartialDelete(TSelDelDocCore& c, FileSetSwap& set, const QString& initBaza,
                                      const QString& initKcc) {
  QString error;
  // A limit of 0 is passed when Del is off. On failure the throw skips the commit, leaving the
  // files unswapped.
  if (!dbsurgery::ReplaceOpeningAndDropDocs(DataMod(), initBaza, initKcc, c.Del ? c.EndDat : 0, error))
    throw std::runtime_error(
        (QStringLiteral("Частичное удаление документов не выполнено, база данных не изменена: ") + error).toStdString());
  set.commit();
}

}  // namespace lmw
