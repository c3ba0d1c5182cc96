/*
 * Passes the headers of one kind of document to a callback, from fixed-size record files or from
 * database rows. FindDocs hands the query to the storage in force; the file side picks a file and
 * a decoder for the kind and lets readFile walk it, while the database side runs its own queries
 * and leaves the remaining kinds to the file side. Only the sales query uses nom, datB, datE and
 * kodI; for everything else the callback gets unfiltered headers. Both sides stop once take
 * returns false.
 */
#include "common/DocFind.h"

#include <QFile>
#include <cstring>
#include <stdexcept>

#include "base/Dates.h"
#include "base/Globals.h"
#include "common/CommonStorageImpl.h"
#include "db/SqlServices.h"
#include "platform/fs/Path.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

namespace {

// The kinds of the find window (FindDocKind).
enum : int { kReceipt = 1, kSale = 2, kTransfer = 3, kRevaluation = 4, kProduction = 5, kNorm = 6 };
// Records per read. Reading a whole number of records keeps a record from being split between two
// blocks.
constexpr int kBlock = 200;

// Copies the bytes into a record of its own, since a position inside the read buffer need not be
// aligned for R.
template <class R>
R recordAt(const unsigned char* p) {
  R r;
  std::memcpy(r.data(), p, R::kSize);
  return r;
}

// Transfers and production acts: the giving and the receiving account.
template <class R>
FoundDoc transferDoc(const unsigned char* p) {
  const auto r = recordAt<R>(p);
  FoundDoc d;
  d.n = r.n();
  d.dat = EncodeDateSafe(r.d(), r.m(), r.g());
  d.kodI = r.hi();
  d.kodP = r.hp();
  return d;
}

// The read lock is held for the whole walk, so take runs under it; returning false or throwing
// releases it.
void readFile(const QString& rel, int recSize, const std::function<FoundDoc(const unsigned char*)>& decode,
              const std::function<bool(const FoundDoc&)>& take) {
  FlatStoreLocker lock(FlatLockRead);
  QFile f(fs::joinPath(globals().DirBase, rel));
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error(QStringLiteral("Не удается открыть файл %1").arg(f.fileName()).toStdString());
  for (;;) {
    const QByteArray block = f.read(static_cast<qint64>(recSize) * kBlock);
    if (block.isEmpty()) break;
    const auto* p = reinterpret_cast<const unsigned char*>(block.constData());
    // Decodes whole records only: with 100-byte records, a last block of 250 bytes gives those at
    // 0 and 100, and the 50 bytes left over are skipped.
    for (qsizetype off = 0; off + recSize <= block.size(); off += recSize) {
      const FoundDoc d = decode(p + off);
      if (d.n <= 0) continue;  // an empty slot
      if (!take(d)) return;
    }
    // A short block is the end of the file, which saves one more read.
    if (block.size() < static_cast<qsizetype>(recSize) * kBlock) break;
  }
}

}  // namespace

void FindDocs(const DocFindQuery& q, const std::function<bool(const FoundDoc&)>& take) {
  commonStorage().findDocs(q, take);
}

void FileCommonStorage::findDocs(const DocFindQuery& q, const std::function<bool(const FoundDoc&)>& take) {
  // Serves both receipts and revaluations, whose files share the Prihod_1 layout.
  auto prihod = [](const unsigned char* p) {
    const auto r = recordAt<Prihod_1>(p);
    FoundDoc d;
    d.n = r.n();
    d.dat = EncodeDateSafe(r.d(), r.m(), r.g());
    d.kodI = r.k_p();
    d.kodP = r.h();
    return d;
  };
  switch (q.docType) {
    case kReceipt: readFile(QStringLiteral("\\dat\\pz_a.dat"), Prihod_1::kSize, prihod, take); break;
    case kRevaluation: readFile(QStringLiteral("\\dat\\az_a.dat"), Prihod_1::kSize, prihod, take); break;
    case kSale:
      readFile(
          QStringLiteral("\\dat\\nz_a.dat"), Naklad_1::kSize,
          [](const unsigned char* p) {
            const auto r = recordAt<Naklad_1>(p);
            // Filled by position, so the values must follow the field order of FoundDoc; a field
            // inserted there shifts those after it.
            return FoundDoc{r.n(),
                            EncodeDateSafe(r.d(), r.m(), r.g()),
                            r.h(),
                            r.kod(),
                            {r.dop_day_n(), r.dop_sf_n(), r.dop_na(), r.dop_n()},
                            r.prim(),
                            r.prim2()};
          },
          take);
      break;
    case kTransfer: readFile(QStringLiteral("\\dat\\vz_a.dat"), Vdok_1::kSize, transferDoc<Vdok_1>, take); break;
    case kProduction: readFile(QStringLiteral("\\dat\\wz_a.dat"), Work_1::kSize, transferDoc<Work_1>, take); break;
    case kNorm: readFile(QStringLiteral("\\dat\\wz_norm.dat"), Work_1::kSize, transferDoc<Work_1>, take); break;
    default: break;
  }
}

// The database holds the receipts, sales, transfers and revaluations; the
// production acts are still read from their files.
void SqlCommonStorage::findDocs(const DocFindQuery& q, const std::function<bool(const FoundDoc&)>& take) {
  // Relies on receipts to revaluations being numbered 1 to 4 without a gap. 5 and 6 go on to the
  // files; -1 goes there too, matches no case and finds nothing.
  if (q.docType < kReceipt || q.docType > kRevaluation) {
    FileCommonStorage().findDocs(q, take);
    return;
  }
  SqlServices* s = sqlServices();
  // Without the database services the search ends quietly and take is not called.
  if (!s) return;
  if (q.docType == kSale) {
    for (const FindNklRow& r : s->SelectRepNklForFind(q.nom, q.datB, q.datE, q.kodI)) {
      FoundDoc d{r.N, datePart(r.Dat), r.H, r.Kod, {r.DopDayN, r.DopSfN, r.DopNa, r.DopN}, r.Prim, r.Prim2};
      if (!take(d)) break;
    }
    return;
  }
  // Sales and file kinds have returned by now, so the last branch can only be transfers. The rows
  // are all fetched before take sees the first.
  const std::vector<FindDocRow> rows = q.docType == kReceipt       ? s->SelectRepPrhForFind()
                                       : q.docType == kRevaluation ? s->SelectRepRePrForFind()
                                                                   : s->SelectRepVnkForFind();
  for (const FindDocRow& r : rows) {
    // Receipts give PZ_H (the account) and PZ_K_P (the supplier).
    FoundDoc d;
    d.n = r.N;
    d.dat = datePart(r.Dat);
    // A and B change places by kind so that kodI and kodP mean the same as on the file side, where
    // prihod puts k_p into kodI and h into kodP.
    d.kodI = q.docType == kTransfer ? r.A : r.B;
    d.kodP = q.docType == kTransfer ? r.B : r.A;
    if (!take(d)) break;
  }
}

}  // namespace lmw
