// The intent log a posting leaves when it is cut short, read back by the
// next workstation to take the store's write lock. The logs here are laid
// out byte by byte as the format says, with their hashes worked out here:
// FNV-1a for version 1, the form every build writes, and zlib's CRC-32 for
// version 2, which is read so that a later build may write it. A whole log
// of either puts the old records back; a torn one, or one whose hash is not
// its version's, is dropped unread.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "IntentLogCopy.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"
#include "base/Fnv1a.h"
#include "base/records/RecordBytes.h"
#include "platform/fs/WriteSteps.h"
#include "platform/sys/KeptThreads.h"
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

// A header's old bytes at its place in the log's file `file`.
struct OldHeader {
  uint8_t file;
  int64_t at;
  QByteArray bytes;
};

// A log of a transfer (kind, number 7): the goods and stock files' lengths
// as they are, the old bytes of the given stock records (and of the
// header, where one is given); hashed by `hash`.
QByteArray layLog(uint32_t version, const std::vector<OldRecord>& records, uint64_t (*hash)(const QByteArray&),
                  qint64 goodsBytes, qint64 stockBytes, const OldHeader* header = nullptr) {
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
  put32(b, uint32_t(records.size() + (header ? 1 : 0)));
  for (const OldRecord& r : records) {
    b.append(char(kStockFile));
    put64(b, uint64_t(r.at));
    put32(b, uint32_t(Kcc::kSize));
    b.append(reinterpret_cast<const char*>(r.bytes.data()), Kcc::kSize);
  }
  if (header) {
    b.append(char(header->file));
    put64(b, uint64_t(header->at));
    put32(b, uint32_t(header->bytes.size()));
    b.append(header->bytes);
  }
  b.append("END!", 4);
  put64(b, hash(b));
  return b;
}

// Cards of goods 1001 on, with no stock.
struct ThreeCards {
  test::StoreFolder folder{10};
  std::vector<int32_t> uk;
  explicit ThreeCards(int cards = 3) {
    TypedFile<Baz> baza(fileTable().baza);
    KccFile kcc = KccFile::live();
    baza.rewrite();
    kcc.file().rewrite();
    for (int i = 0; i < cards; ++i) {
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
      {"a log of FNV-1a", 1, fnv1aOf, 0, true},
      {"a log of the CRC", 2, crc32Of, 0, true},
      {"a log of FNV-1a, torn", 1, fnv1aOf, 1, false},
      {"a log of the CRC, torn", 2, crc32Of, 1, false},
      {"a log of FNV-1a, a byte changed", 1, fnv1aOf, 2, false},
      {"a log of the CRC, a byte changed", 2, crc32Of, 2, false},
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

// A posting writes version 1, the FNV-1a of all before it, which a
// workstation on any build reads: one reading only it would drop another
// form as torn, leaving the posting half done. The log it left, found
// whole, undoes it.
TEST(IntentLog, APostingWritesTheFormEveryBuildReadsAndItsLogUndoesIt) {
  ThreeCards s;
  s.post(2);
  test::IntentLogCopy copy;
  fs::setWriteRecorder(&copy);
  s.post(5);
  fs::setWriteRecorder(nullptr);
  ASSERT_EQ(s.stock(), (std::vector<double>{5, 5, 5}));
  // What the posting logged is what a log of its three old records is, laid
  // out here.
  EXPECT_EQ(copy.log.toHex().toStdString(), s.log(1, 2, fnv1aOf).toHex().toStdString());
  test::writeFile(fileTable().trigerjrn.path, copy.log);
  nextWorkstation();
  EXPECT_EQ(s.stock(), (std::vector<double>{2, 2, 2}));
}

// A long posting's log (a kept thread works its hash out meanwhile) is
// written as its body, all but the hash, and then the hash: the body goes
// to the file while the hash is worked out. Nothing it covers is written
// before the log is whole and synced, and the old state it goes back to is
// synced before the first byte of it. Where the processor has the wide
// registers, the hash goes the wide way.
TEST(IntentLog, ALongLogGoesOutBeforeItsHashAndIsWholeBeforeTheFirstRecordItCovers) {
  struct Steps : test::IntentLogCopy {
    std::vector<std::string> steps;  // in order: "write log 0 +n", "sync stock" ...
    static std::string nameOf(const QString& path) {
      if (path == fileTable().trigerjrn.path) return "log";
      if (path == fileTable().b_kcc.path) return "stock";
      if (path == fileTable().baza.path) return "goods";
      return "other";
    }
    void wrote(const QString& path, qint64 offset, const char* bytes, qint64 size) override {
      IntentLogCopy::wrote(path, offset, bytes, size);
      steps.push_back("write " + nameOf(path) + " " + std::to_string(offset) + " +" + std::to_string(size));
    }
    void synced(const QString& path) override { steps.push_back("sync " + nameOf(path)); }
  };
  // 1,500 records of 55 bytes: a log well over the length hashed beside.
  ThreeCards s(1500);
  s.post(2);
  Steps rec;
  const uint64_t wideBefore = Fnv1aWideBytes();
  fs::setWriteRecorder(&rec);
  s.post(5);
  fs::setWriteRecorder(nullptr);
  ASSERT_EQ(s.stock(), std::vector<double>(1500, 5));
  const QByteArray want = s.log(1, 2, fnv1aOf);
  ASSERT_GT(want.size(), 64 * 1024);
  EXPECT_TRUE(rec.log == want) << "the long log is not the one laid out by hand";
  if (Fnv1aWide()) {
    EXPECT_GE(Fnv1aWideBytes() - wideBefore, uint64_t(want.size() - 8 - 63)) << "hashed a byte at a time";
  }
  const std::string body = "write log 0 +" + std::to_string(want.size() - 8);
  const std::string hash = "write log " + std::to_string(want.size() - 8) + " +8";
  const auto at = [&](const std::string& step) {
    return std::find(rec.steps.begin(), rec.steps.end(), step) - rec.steps.begin();
  };
  const auto firstStockWrite = std::find_if(rec.steps.begin(), rec.steps.end(), [](const std::string& x) {
                                 return x.rfind("write stock", 0) == 0;
                               }) - rec.steps.begin();
  const auto n = std::ptrdiff_t(rec.steps.size());
  ASSERT_LT(at(body), n) << "the log's body was not written alone";
  ASSERT_LT(at(hash), n) << "the log's hash was not written after its body";
  EXPECT_LT(at("sync stock"), at(body));
  EXPECT_LT(at(body), at(hash));
  EXPECT_LT(at(hash), at("sync log"));
  EXPECT_LT(at("sync log"), firstStockWrite);
  EXPECT_LT(firstStockWrite, n);
}

// A long posting whose check read its stock records in record order has
// its log laid out as they were read and hashed while the stock moves. Its
// commit takes that log only where it is the one the commit would lay out
// (the same records changed, with the same old bytes): a posting that
// changes a record the check did not read, or leaves one it did as it was,
// or whose check read them out of order, lays out its own. Either way the
// log holds what was changed and undoes it. A check may read its records
// one at a time or all at once (storedStocks), with the same log, and a
// log is hashed the same where no thread can start to hash it beside.
TEST(IntentLog, ALogLaidOutAheadIsTakenOnlyWhereItHoldsWhatTheCommitChanged) {
  struct Case {
    const char* what;
    bool extra;      // a record of account 1 changed besides
    bool skip;       // one checked record left as it was
    bool backwards;  // the check read the records from the last to the first
    bool takenAhead;
    bool atOnce = false;  // the check read them all at once
    bool apart = false;   // the check expected few records: each read apart, not mapped
    bool noThreads = false;  // no thread can start to hash the log beside
  };
  for (const Case c : {Case{"the checked records", false, false, false, true},
                       Case{"one record more", true, false, false, false},
                       Case{"one checked record left as it was", false, true, false, false},
                       Case{"one record other than the checked ones", true, true, false, false},
                       Case{"the records checked out of order", false, false, true, false},
                       Case{"the checked records read at once", false, false, false, true, true},
                       Case{"one record more than those read at once", true, false, false, false, true},
                       Case{"the records read at once out of order", false, false, true, false, true},
                       Case{"the records read apart", false, false, false, true, false, true},
                       Case{"the records read apart at once", false, false, false, true, true, true},
                       Case{"the checked records, no thread to be had", false, false, false, true, false, false, true},
                       Case{"one record more, no thread to be had", true, false, false, false, false, false, true}}) {
    SCOPED_TRACE(c.what);
    ThreeCards s(1500);
    s.post(2);
    // The transfer's header, its old bytes logged last.
    Vdok_1 stored;
    stored.setN(7);
    fs::RecordFile hf(fileTable().vz_a.path, Vdok_1::kSize);
    hf.rewrite();
    hf.write(0, stored.data());
    hf.close();
    std::vector<OldRecord> logged = s.oldRecords(2);
    test::IntentLogCopy copy;
    const uint64_t before = StockMover::logsTakenAhead();
    {
      std::optional<sys::NoThreadsStart> none;
      if (c.noThreads) none.emplace();
      FlatStoreLocker lock(FlatLockWrite);
      CheckedStock seen;
      seen.expectStock(c.apart ? 1 : s.uk.size(), true);
      std::vector<CheckedStock::Place> places;
      for (size_t i = 0; i < s.uk.size(); ++i) places.push_back({0, s.uk[c.backwards ? s.uk.size() - 1 - i : i]});
      if (c.atOnce) {
        std::vector<const Kcc*> read;
        seen.storedStocks(places, read);
        ASSERT_EQ(read.size(), places.size());
        for (const Kcc* k : read) ASSERT_EQ(k->kol(), 2);
      } else {
        for (const CheckedStock::Place& at : places) seen.stock(at.account, at.uk);
      }
      fs::setWriteRecorder(&copy);
      StockMover m(&seen);
      m.logAhead(TrigerTransfer, 7, Vdok_1::kSize);
      for (size_t i = 0; i < s.uk.size(); ++i)
        if (!(c.skip && i == 10)) m.stock(0, s.uk[i]).setKol(5);
      if (c.extra) m.stock(1, s.uk[0]).setKol(9);
      Vdok_1 posted = stored;
      posted.setF1(true);
      m.commit(TrigerTransfer, 7, fileTable().vz_a, 0, posted);
      fs::setWriteRecorder(nullptr);
    }
    EXPECT_EQ(StockMover::logsTakenAhead() - before, c.takenAhead ? 1u : 0u);
    if (c.extra) {
      logged.push_back({KccFile::live().record(1, s.uk[0]), Kcc()});
      std::sort(logged.begin(), logged.end(), [](const OldRecord& a, const OldRecord& b) { return a.at < b.at; });
    }
    if (c.skip) {
      const int64_t left = KccFile::live().record(0, s.uk[10]);
      logged.erase(std::find_if(logged.begin(), logged.end(), [&](const OldRecord& r) { return r.at == left; }));
    }
    const OldHeader header{5, 0, QByteArray(reinterpret_cast<const char*>(stored.data()), Vdok_1::kSize)};
    const QByteArray want = layLog(1, logged, fnv1aOf, ThreeCards::bytesOf(fileTable().baza.path),
                                   ThreeCards::bytesOf(fileTable().b_kcc.path), &header);
    ASSERT_GT(want.size(), 64 * 1024);
    EXPECT_TRUE(copy.log == want) << "the log is not the one laid out by hand";
    // The log undoes the posting: the stock as it was before it.
    test::writeFile(fileTable().trigerjrn.path, copy.log);
    nextWorkstation();
    EXPECT_EQ(s.stock(), std::vector<double>(1500, 2));
  }
}
