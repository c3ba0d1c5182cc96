// What the caller lends the library while it extracts: the message pump
// (from which a second extraction may start), the abort key and the ticks
// that tell a busy mark left behind from one still in use.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "arcunpack/Unzip.h"
#include "arcunpack/ZipFixture.h"
#include "support/TestUtil.h"

using namespace arcunpack;
using namespace ziptest;
using lmw::test::readFile;
using lmw::test::writeFile;

namespace {

struct Nested {
  static inline std::string archive, output;
  static inline int64_t header = 0;
  static inline int result = 1;
  static inline bool started = false;
  static inline uint32_t now = 1000;
  static inline uint32_t jumpOnNested = 0;  // added to the ticks when the second extraction starts
  static inline int keyCalls = 0;
  static inline int abortAfter = -1;  // key checks before Esc is "held"
  static inline int pumps = 0;

  // The second extraction starts from the third pump: by then the first
  // one has recorded its pumps.
  static void pump() {
    now += 10;
    if (started || archive.empty() || ++pumps < 3) return;
    started = true;
    now += jumpOnNested;
    result = ExtractEntry(archive, output, header, 27);
  }
  static uint32_t ticks() { return now; }
  static int keyDown(int vk) {
    ++keyCalls;
    return vk == 27 && abortAfter >= 0 && keyCalls > abortAfter;
  }
  static void reset() {
    archive.clear();
    output.clear();
    header = 0;
    result = 1;
    started = false;
    now = 1000;
    jumpOnNested = 0;
    keyCalls = 0;
    abortAfter = -1;
    pumps = 0;
  }
};

class Hooked : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    Nested::reset();
    Hooks h;
    h.pump = Nested::pump;
    h.ticks = Nested::ticks;
    h.keyDown = Nested::keyDown;
    SetHooks(h);
    writeFile(path("big.bin"), sampleText(400000, 11));
    writeFile(path("small.bin"), sampleText(9000, 12));
    const auto e = [](const QString& n, const QString& m, const QString& f) {
      return QJsonObject{{"name", n}, {"method", m}, {"data_file", f}};
    };
    ASSERT_FALSE(writeArchive(path("a.zip"), {e("big.txt", "deflate", path("big.bin")),
                                              e("next.txt", "stored", path("small.bin"))})
                     .isNull());
    ASSERT_FALSE(writeArchive(path("b.zip"), {e("small.txt", "deflate", path("small.bin"))}).isNull());
  }
  void TearDown() override { ResetState(); }
  QString path(const QString& rel) const { return dir.filePath(rel); }
  int64_t firstHeader(const QString& zip) {
    DirectoryCursor c;
    EXPECT_EQ(OpenDirectory(s(zip), c), kOk);
    const int64_t h = c.entry.localHeader;
    CloseDirectory(c);
    return h;
  }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(Hooked, ASecondExtractionFromThePumpIsRefusedWhileTheFirstFinishes) {
  Nested::archive = s(path("b.zip"));
  Nested::output = s(path("second.txt"));
  Nested::header = firstHeader(path("b.zip"));
  EXPECT_EQ(ExtractEntry(s(path("a.zip")), s(path("first.txt")), firstHeader(path("a.zip")), 27), kOk);
  EXPECT_TRUE(Nested::started);
  EXPECT_EQ(Nested::result, kBusy);
  EXPECT_FALSE(QFile::exists(path("second.txt")));
  EXPECT_EQ(readFile(path("first.txt")), readFile(path("big.bin")));
}

TEST_F(Hooked, ABusyMarkOlderThanThirtySecondsIsStaleAndBothExtractionsComeOutWhole) {
  Nested::archive = s(path("b.zip"));
  Nested::output = s(path("second.txt"));
  Nested::header = firstHeader(path("b.zip"));
  Nested::jumpOnNested = 30001;
  EXPECT_EQ(ExtractEntry(s(path("a.zip")), s(path("first.txt")), firstHeader(path("a.zip")), 27), kOk);
  EXPECT_EQ(Nested::result, kOk);
  // Each extraction works on its own buffers: neither output is disturbed.
  EXPECT_EQ(readFile(path("second.txt")), readFile(path("small.bin")));
  EXPECT_EQ(readFile(path("first.txt")), readFile(path("big.bin")));
}

TEST_F(Hooked, TheBusyMarkIsClearedWhenAnExtractionFails) {
  ASSERT_FALSE(writeArchive(path("bad.zip"), {QJsonObject{{"name", "bad.txt"}, {"method", "raw"}, {"method_id", 8},
                                                          {"raw_hex", "0105000000"}, {"data_hex", ""}}})
                   .isNull());
  EXPECT_EQ(ExtractEntry(s(path("bad.zip")), s(path("bad.txt")), firstHeader(path("bad.zip")), 27), kDamaged);
  EXPECT_EQ(ExtractEntry(s(path("a.zip")), s(path("bad.txt")), 0x7FFFFFF, 27), kDamaged);  // no local header there
  // The ticks stand still: only a cleared mark lets the next one run.
  EXPECT_EQ(ExtractEntry(s(path("b.zip")), s(path("ok.txt")), firstHeader(path("b.zip")), 27), kOk);
  EXPECT_EQ(readFile(path("ok.txt")), readFile(path("small.bin")));
}

TEST_F(Hooked, EscHeldDuringAnEntryRemovesItsPartAndStopsTheExtraction) {
  Nested::abortAfter = 3;
  QDir().mkpath(path("out"));
  NoticeLog::log.clear();
  EXPECT_EQ(ExtractMatching(s(path("a.zip")), s(path("out")), "*.*", NoticeLog::record, nullptr), kAborted);
  EXPECT_GT(Nested::keyCalls, 3);
  EXPECT_EQ(QDir(path("out")).entryList(QDir::Files), QStringList());
  ASSERT_FALSE(NoticeLog::log.empty());
  EXPECT_EQ(NoticeLog::log.back().number, kNoticeStopped);
  EXPECT_EQ(NoticeLog::log.back().code, kAborted);
  // Without the key the same archive comes out whole.
  Nested::abortAfter = -1;
  EXPECT_EQ(ExtractMatching(s(path("a.zip")), s(path("out")), "*.*", nullptr, nullptr), 2);
}
