/*
 * Checks the log record left by a window built on TFormFundament, then some behaviour of the
 * window itself. In file mode the record is appended to flog.dat in the common folder; in SQL mode
 * it goes to the installed SQL services instead. Creating a window and deleting it at once is
 * enough to leave a record, provided the globals say that startup is done and the media is
 * writable.
 */
#include <gtest/gtest.h>

#include "common/QtPrint.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/FakeSqlServices.h"
#include "common/logs/FormLog.h"
#include "common/ui/FormFundament.h"
#include "platform/sys/Clock.h"
#include "support/TestUtil.h"

using namespace lmw;
using lmw::test::FakeSql;

namespace {

class TestForm : public TFormFundament {
 public:
  // The caption is set before FormCreate, so the title is already in place when the base code
  // runs.
  explicit TestForm(const QString& caption) {
    setWindowTitle(caption);
    FormCreate();
  }
};

class FormLogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    globals().DirCommon = tmp.path();
    globals().FlagStartDone = true;
    globals().CurOperCode = 5;
    globals().WorkPlaceNum = 1000;
  }
  QByteArray flog() { return test::readFile(tmp.path() + QStringLiteral("/flog.dat")); }
  ScopedGlobals g;
  sys::ScopedManualTime time{QDateTime(QDate(2026, 12, 15), QTime(10, 5, 33))};
  QTemporaryDir tmp;
};

}  // namespace

TEST_F(FormLogFixture, OpeningRecordBytes) {
  delete new TestForm(QStringLiteral("Склад"));
  const QByteArray b = flog();
  // A record is 71 bytes: 20 of leading fields, one length byte and 50 of text. The length byte
  // holds 50 even for a five-letter caption, whose text fills bytes 21 to 25, with blanks up to
  // byte 70.
  ASSERT_EQ(b.size(), 71);
  TLog r;
  std::memcpy(r.b.data(), b.constData(), 71);
  EXPECT_DOUBLE_EQ(r.DT(), fromQDateTime(time.clock.now()));
  EXPECT_EQ(r.OperCode(), 5);
  EXPECT_EQ(r.WorkP(), 1000);
  EXPECT_EQ(r.Code(), 1);
  EXPECT_EQ(static_cast<unsigned char>(b[20]), 50);
  EXPECT_EQ(b.mid(21, 5), cp::toCp1251(QStringLiteral("Склад")));
  EXPECT_EQ(b.mid(26), QByteArray(45, ' '));

  // A caption of 70 characters is cut to 50. The second record starts at offset 71, so its text is
  // at 71 + 21.
  delete new TestForm(QString(70, QLatin1Char('x')));
  const QByteArray b2 = flog();
  ASSERT_EQ(b2.size(), 142);
  EXPECT_EQ(b2.mid(71 + 21), QByteArray(50, 'x'));
}

TEST_F(FormLogFixture, NothingDuringStartOrFromReadOnlyMedia) {
  globals().FlagStartDone = false;
  delete new TestForm(QStringLiteral("Главное окно"));
  // Startup is marked as done again, so that FlagCD alone must keep the second window out of the
  // log.
  globals().FlagStartDone = true;
  globals().FlagCD = true;
  delete new TestForm(QStringLiteral("Склад"));
  EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("/flog.dat")));
}

TEST_F(FormLogFixture, TornLastRecordIsOverwrittenAndMissingFolderSwallowed) {
  // One whole record plus 30 bytes of a torn one, 101 in total. The new record starts at 71 over
  // the torn part, giving 142 bytes rather than 172.
  test::writeFile(tmp.path() + QStringLiteral("/flog.dat"), QByteArray(71 + 30, 'z'));
  delete new TestForm(QStringLiteral("А"));
  EXPECT_EQ(flog().size(), 142);
  globals().DirCommon = tmp.path() + QStringLiteral("/missing");
  EXPECT_NO_THROW(delete new TestForm(QStringLiteral("Б")));
}

TEST_F(FormLogFixture, SqlModeGoesToTheDataModule) {
  FakeSql sql;
  setSqlServices(&sql);
  globals().FlagSQL = true;
  delete new TestForm(QStringLiteral("Клиенты __ "));
  setSqlServices(nullptr);
  delete new TestForm(QStringLiteral("no data module: nothing, no crash"));
  ASSERT_EQ(sql.flog.size(), 1u);
  EXPECT_EQ(TrimBlanksUnderscores(sql.flog[0].Prim()), QStringLiteral("Клиенты"));
  EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("/flog.dat")));
}

TEST(FormFundament, ClosedWindowFreesItselfAndArrowsMoveBetweenEdits) {
  ScopedGlobals g;
  QPointer<TestForm> f = new TestForm(QStringLiteral("Окно"));
  auto* lay = new QVBoxLayout(f);
  auto* e1 = new QLineEdit(f);
  auto* e2 = new QLineEdit(f);
  lay->addWidget(e1);
  lay->addWidget(e2);
  f->show();
  f->activateWindow();
  e1->setFocus();
  EXPECT_TRUE(f->FormKeyDown(Qt::Key_Down));
  EXPECT_EQ(f->focusWidget(), e2);
  EXPECT_TRUE(f->FormKeyDown(Qt::Key_Up));
  EXPECT_EQ(f->focusWidget(), e1);
  // False means that the key was not used, so Left stays available to the edit field.
  EXPECT_FALSE(f->FormKeyDown(Qt::Key_Left));
  f->close();
  // Closing just posts the deletion. No event loop runs here, so the posted event is delivered by
  // hand before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(f.isNull());
}

TEST(FormFundament, WindowAtTopGoesBelowMainWindow) {
  ScopedGlobals g;
  QWidget mainWin;
  mainWin.resize(800, 120);
  TFormFundament::SetMainWindow(&mainWin);
  auto* top = new TestForm(QStringLiteral("Сверху"));
  // At y = 0 the window would lie under the main window, which is 120 high, so it moves down to
  // 120. The one at 200 is already clear of it and stays.
  top->move(10, 0);
  top->FormResize();
  EXPECT_EQ(top->y(), 120);
  auto* low = new TestForm(QStringLiteral("Ниже"));
  low->move(10, 200);
  low->FormResize();
  EXPECT_EQ(low->y(), 200);
  EXPECT_EQ(TFormFundament::MaxFormHeight(), QGuiApplication::primaryScreen()->geometry().height() - 120 - 25);
  delete top;
  delete low;
  // The main window is registered statically and mainWin is a local, so the registration must be
  // withdrawn before this scope ends.
  TFormFundament::SetMainWindow(nullptr);
}
