// The intent log a posting leaves when it is cut short, read back by the
// next workstation to take the store's write lock. The logs here are laid
// out byte by byte as the format says, with their hashes worked out here:
// FNV-1a for the logs of earlier builds (version 1), zlib's CRC-32 for
// today's (version 2). A whole log of either puts the old records back; a
// torn one, or one whose hash is not its version's, is dropped unread.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QFileInfo>
#include <cstring>
#include <vector>

#include "IntentLogCopy.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"
#include "base/records/RecordBytes.h"
#include "platform/fs/WriteSteps.h"
#include "store/lock/FlatStoreLock.h"
#include "store/lock/FlatStoreRecovery.h"
#include "store/lock/PostingGuard.h"
#include "store/StockMover.h"
#include "store/StockRecords.h"

using namespace lmw;

namespace {

constexpr uint8_t kGoodsFile = 0, kStockFile = 1;  // the log's names of baza.dat and b_kcc.dat

uint64_t fnv1aOf(const QByteArray& b) {
  uint64_t h = 1469598103934665603ull;
  for (char c : b) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}
uint64_t crc32Of(const QByteArray& b) {
  return crc32(0, reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size()));
}

void put32(QByteArray& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.append(char(v >> (8 * i)));
}
void put64(QByteArray& b, uint64_t v) {
  for (int i = 0; i < 8; ++i) b.append(char(v >> (8 * i)));
}

struct OldRecord {
  int64_t at;  // stock record number
  Kcc bytes;
};

// A log of a transfer (kind, number 7): the goods and stock files' lengths
// as they are, the old bytes of the given stock records; hashed by `hash`.
QByteArray layLog(uint32_t version, const std::vector<OldRecord>& records, uint64_t (*hash)(const QByteArray&),
                  qint64 goodsBytes, qint64 stockBytes) {
  QByteArray b;
  b.append("LWMI", 4);
  put32(b, version);
  put32(b, uint32_t(TrigerTransfer));
  put32(b, 7);
  put32(b, 2);
  b.append(char(kGoodsFile));
  put64(b, uint64_t(goodsBytes));
  b.append(char(kStockFile));
  put64(b, uint64_t(stockBytes));
  put32(b, uint32_t(records.size()));
  for (const OldRecord& r : records) {
    b.append(char(kStockFile));
    put64(b, uint64_t(r.at));
    put32(b, uint32_t(Kcc::kSize));
    b.append(reinterpret_cast<const char*>(r.bytes.data()), Kcc::kSize);
  }
  b.append("END!", 4);
  put64(b, hash(b));
  return b;
}

struct ThreeCards {
  test::StoreFolder folder{10};
  std::vector<int32_t> uk;
  ThreeCards() {
    TypedFile<Baz> baza(fileTable().baza);
    KccFile kcc = KccFile::live();
    baza.rewrite();
    kcc.file().rewrite();
    for (int i = 0; i < 3; ++i) {
      Baz b;
      b.setModel(1001 + i);
      AppendGoodsCard(baza, kcc.file(), b);
      uk.push_back(b.uk());
    }
  }
  // The stock of the cards on account 0.
  std::vector<double> stock() const {
    KccFile kcc = KccFile::live();
    kcc.open();
    std::vector<double> out;
    for (int32_t u : uk) out.push_back(kcc.ReadKcc(0, u).kol());
    return out;
  }
  void post(double kol) {
    StockMover m;
    for (int32_t u : uk) m.stock(0, u).setKol(kol);
    m.commit(TrigerTransfer, 7);
  }
  // The records a posting from `kol` on every card would have logged.
  std::vector<OldRecord> oldRecords(double kol) const {
    KccFile kcc = KccFile::live();
    std::vector<OldRecord> out;
    for (int32_t u : uk) {
      Kcc k;
      k.setKol(kol);
      out.push_back({kcc.record(0, u), k});
    }
    return out;
  }
  static qint64 bytesOf(const QString& path) { return QFileInfo(path).size(); }
  QByteArray log(uint32_t version, double oldKol, uint64_t (*hash)(const QByteArray&)) const {
    return layLog(version, oldRecords(oldKol), hash, bytesOf(fileTable().baza.path), bytesOf(fileTable().b_kcc.path));
  }
};

// The next workstation takes the lock, which finishes a posting cut short.
void nextWorkstation() { FlatStoreLocker lock(FlatLockWrite); }

}  // namespace

TEST(IntentLog, AWholeLogOfEitherFormPutsTheOldRecordsBackAndABrokenOneIsDropped) {
  struct Case {
    const char* what;
    uint32_t version;
    uint64_t (*hash)(const QByteArray&);
    int damage;  // 0 none, 1 its last 5 bytes lost, 2 a byte of an old record changed
    bool putBack;
  };
  const Case cases[] = {
      {"an earlier build's log", 1, fnv1aOf, 0, true},
      {"today's log", 2, crc32Of, 0, true},
      {"an earlier build's log, torn", 1, fnv1aOf, 1, false},
      {"today's log, torn", 2, crc32Of, 1, false},
      {"an earlier build's log, a byte changed", 1, fnv1aOf, 2, false},
      {"today's log, a byte changed", 2, crc32Of, 2, false},
      // The version names the hash: the other one does not pass for it.
      {"version 1 with the CRC", 1, crc32Of, 0, false},
      {"version 2 with FNV-1a", 2, fnv1aOf, 0, false},
      {"an unknown version", 3, crc32Of, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThreeCards s;
    s.post(5);
    ASSERT_EQ(s.stock(), (std::vector<double>{5, 5, 5}));
    // The posting from 2 to 5 was cut after its writes: its log is whole.
    QByteArray log = s.log(c.version, 2, c.hash);
    if (c.damage == 1) log.chop(5);
    if (c.damage == 2) log[60] = char(log[60] ^ 0x40);
    test::writeFile(fileTable().trigerjrn.path, log);
    ASSERT_TRUE(postingLogPending());
    nextWorkstation();
    EXPECT_EQ(QFileInfo(fileTable().trigerjrn.path).size(), 0);
    EXPECT_FALSE(postingLogPending());
    const std::vector<double> want = c.putBack ? std::vector<double>{2, 2, 2} : std::vector<double>{5, 5, 5};
    EXPECT_EQ(s.stock(), want);
  }
}

// A posting writes today's form: version 2, the CRC-32 of all before it.
// The log it left, found whole, undoes it.
TEST(IntentLog, APostingWritesTheCrcFormAndItsLogUndoesIt) {
  ThreeCards s;
  s.post(2);
  test::IntentLogCopy copy;
  fs::setWriteRecorder(&copy);
  s.post(5);
  fs::setWriteRecorder(nullptr);
  ASSERT_EQ(s.stock(), (std::vector<double>{5, 5, 5}));
  // What the posting logged is what a log of its three old records is, laid
  // out here.
  EXPECT_EQ(copy.log.toHex().toStdString(), s.log(2, 2, crc32Of).toHex().toStdString());
  test::writeFile(fileTable().trigerjrn.path, copy.log);
  nextWorkstation();
  EXPECT_EQ(s.stock(), (std::vector<double>{2, 2, 2}));
}
