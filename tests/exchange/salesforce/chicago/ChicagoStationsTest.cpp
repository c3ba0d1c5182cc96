// Two workstations take two of the peer's files at once: the other
// workstation (this program again, run with a disabled case) processes its
// file in full while this one is in the middle of its own, after both had
// read the duplicate registry; the registry keeps both inner codes and the
// file log both marks.
#include <gtest/gtest.h>

#include <QDir>

#include "ChicagoEnv.h"
#include "store/lock/FlatLockBackend.h"
#include "support/OtherStation.h"

namespace lmw {
namespace {

using namespace test;
using salesforce::ChicagoExchange;

void peerFiles(const QString& dest) {
  QDir().mkpath(dest + QStringLiteral("/vururar"));
  for (const char* code : {"P-1", "Q-1"}) {
    const QString name = QStringLiteral("doc") + QString::fromLatin1(code);
    writeFile(dest + QStringLiteral("/vururar/") + name + QStringLiteral(".xml"),
              QStringLiteral("<preorders>\r\n<preorder>\r\n<innercode>%1</innercode>\r\n<body>\r\n<item>\r\n"
                             "<SKUcode>17</SKUcode>\r\n</item>\r\n</body>\r\n</preorder>\r\n</preorders>\r\n")
                  .arg(QString::fromLatin1(code))
                  .toUtf8());
  }
  writeFile(dest + QStringLiteral("/confirmationslog.xml"), "<log>\r\n<confirmations />\r\n</log>\r\n");
  writeFile(dest + QStringLiteral("/filelog.xml"),
            "<fileslog>\r\n<vururar>\r\n<chicago>\r\n<docp-1 status=\"false\" />\r\n<docq-1 status=\"false\" />\r\n"
            "</chicago>\r\n</vururar>\r\n<client />\r\n</fileslog>\r\n");
}

TEST(ChicagoStations, TwoWorkstationsTakeTwoFilesAtOnce) {
  ChicagoEnv e;
  peerFiles(e.dest);
  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  struct Reset {
    ~Reset() { setFlatStoreLockBackend(nullptr); }
  } reset;
  OtherStation other("LMW_CHICAGO_FOLDER", globals().DirBase);
  ChicagoExchange x = e.exchange();
  bool started = false;
  // Once this pass has read the registry and its first document's code, the
  // other workstation takes its own file whole.
  x.onMemo = [&](const QString& line) {
    if (started || !line.contains(QStringLiteral("P-1"))) return;
    started = true;
    EXPECT_FALSE(flatStoreLockHeld());
    other.start("DISABLED_ChicagoOtherPass");
    EXPECT_TRUE(other.waitFor("taken")) << other.output();
    EXPECT_TRUE(other.process().waitForFinished(30000));
    EXPECT_EQ(other.process().exitCode(), 0) << other.output();
  };
  x.LoadPreorders(QStringLiteral("docp-1"));
  ASSERT_TRUE(started);
  EXPECT_EQ(QString::fromLatin1(readFile(globals().DirCommon + QStringLiteral("/FDblCh.dat"))),
            QStringLiteral("P-1\r\nQ-1\r\n"));
  const QString log = QString::fromUtf8(readFile(e.at(QStringLiteral("filelog.xml"))));
  EXPECT_TRUE(log.contains(QStringLiteral("<docp-1 status=\"true\" />"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("<docq-1 status=\"true\" />"))) << log.toStdString();
  EXPECT_EQ(QDir(e.at(QStringLiteral("confirmation"))).entryList(QDir::Files).size(), 2);
}

TEST(DISABLED_ChicagoOtherPass, TakesItsFile) {
  OtherStationSide side("LMW_CHICAGO_FOLDER", 5);
  ASSERT_TRUE(side.ok());
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 25, 0))};
  ChicagoExchange x;
  x.DestDir = QDir::cleanPath(globals().DirBase + QStringLiteral("/../exchange"));
  x.LoadPreorders(QStringLiteral("docq-1"));
  side.done("taken");
}

}  // namespace
}  // namespace lmw
