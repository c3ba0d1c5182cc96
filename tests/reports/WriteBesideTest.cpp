// A report's text file written in blocks beside the caller: the blocks reach
// the file in their order, the caller's buffers come back with the room of
// the ones written, a writer's failure reaches the caller, and a file not
// committed leaves the old one.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>
#include <vector>

#include "reports/framework/WriteBeside.h"

using namespace lmw::reports;

namespace {

TEST(WriteBeside, BlocksAreWrittenInTheirOrderAndTheirRoomComesBack) {
  std::vector<std::pair<size_t, QByteArray>> got;  // on the kept thread, read after finish
  // Copies of their own: a block shared with a copy would be detached, not
  // reused, when it comes back.
  auto own = [](const QByteArray& b) { return QByteArray(b.constData(), b.size()); };
  std::vector<const char*> firstAt;  // where each first block was written from
  BlocksBeside w([&](size_t i, const QByteArray& b) {
    got.emplace_back(i, own(b));
    if (i == 0) firstAt.push_back(b.constData());
  });
  QByteArray first, second;
  first.reserve(4096);
  second.reserve(256);
  const char* const firstRoom = first.constData();
  std::vector<std::pair<size_t, QByteArray>> want;
  for (int round = 0; round < 4; ++round) {
    first.append(QByteArray::number(round) + " первый ");
    second.append(QByteArray::number(round) + " второй ");
    want.emplace_back(0, own(first));
    want.emplace_back(1, own(second));
    w.hand({&first, &second});
    EXPECT_TRUE(first.isEmpty()) << round;
    EXPECT_GE(first.capacity(), 4096) << round;
    // The block handed the round before, once written, is the next room.
    if (round == 1) {
      EXPECT_EQ(first.constData(), firstRoom);
    }
  }
  w.finish();
  EXPECT_EQ(got, want);
  // A block is written from where it was made, never copied first.
  ASSERT_EQ(firstAt.size(), 4u);
  EXPECT_EQ(firstAt[0], firstRoom);
  EXPECT_EQ(firstAt[2], firstRoom);
  EXPECT_NE(firstAt[1], firstRoom);
}

TEST(WriteBeside, AWritersFailureReachesTheCaller) {
  // Raised by the next hand-over or by the finish, whichever comes first.
  for (const int failing : {0, 1}) {
    int written = 0;
    BlocksBeside w([&](size_t, const QByteArray&) {
      if (written++ == failing) throw std::runtime_error("disk full");
    });
    QByteArray b("x");
    w.hand({&b});
    if (failing == 0) {
      EXPECT_THROW(w.hand({&b}), std::runtime_error);
    } else {
      w.hand({&b});
      EXPECT_THROW(w.finish(), std::runtime_error);
    }
  }
}

TEST(WriteBeside, AFileIsReplacedOnlyWhenCommitted) {
  QTemporaryDir dir;
  const QString path = dir.filePath("отчет.txt");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  {
    SavedText f(path);
    f.write("new", 3);
  }
  QFile read(path);
  ASSERT_TRUE(read.open(QIODevice::ReadOnly));
  EXPECT_EQ(read.readAll(), QByteArray("old"));
  read.close();
  {
    SavedText f(path);
    f.write("new", 3);
    f.commit();
  }
  ASSERT_TRUE(read.open(QIODevice::ReadOnly));
  EXPECT_EQ(read.readAll(), QByteArray("new"));
  const QString missing = dir.filePath("нет/отчет.txt");
  try {
    SavedText f(missing);
    FAIL() << "opened a file in a folder that is not there";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("Не удалось записать файл ") + missing);
  }
}

}  // namespace
