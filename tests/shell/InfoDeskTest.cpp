/*
 * Tests the notice board at three levels: the plain text and age rules, the record file with two
 * processes writing to it, and the window that shows and adds notices. The window tests build a
 * Board first, for its store folder, a clock that stands still and an empty operator list. They
 * then put notices in with AddInfoDesk or the Add button and check the window or the file.
 */
#include "shell/InfoDesk.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include "base/Globals.h"
#include "model/journals/OperList.h"
#include "platform/fs/RecordFile.h"
#include "shell/ShellFixture.h"
#include "shell/ui/main/FormInfoDesk.h"

using namespace lmw;
using namespace lmw::shell;

namespace {
TDateTime now() { return fromQDateTime(sys::clock().now()); }

void addOperator(int code, uint32_t rights) {
  TProt p;
  p.setKod(code);
  p.setName("Оператор " + QString::number(code));
  p.setUserRight(rights);
  operList().Add(TOperElem::CreateNew(p));
}

// The operator list is global, so it is emptied on both sides and no operator leaks into or out of
// a test.
struct Board {
  test::StoreFolder folder;
  test::ShellTime time;
  ScopedRecordingPresenter boxes;
  Board() { operList().Clear(); }
  ~Board() { operList().Clear(); }
};
}  // namespace

TEST(InfoDesk, NoticeTextJoinsLinesEachWithABlankAndIsCutTo255) {
  // The last line gets its blank too. The 300 letters below become 301 with the blank before the
  // cut.
  EXPECT_EQ(InfoDeskText({"Первая", "вторая", "третья"}), "Первая вторая третья ");
  EXPECT_EQ(InfoDeskText({}), "");
  EXPECT_EQ(InfoDeskText({QString(300, 'x')}).size(), 255);
}

TEST(InfoDesk, AgeRules) {
  const TDateTime t = 46000.5;
  // Fresh means strictly under 6 days, while closing at start begins at exactly 8.
  EXPECT_TRUE(InfoDeskIsFresh(t - 5.99, t));
  EXPECT_FALSE(InfoDeskIsFresh(t - 6.0, t));
  EXPECT_FALSE(InfoDeskClosesAtStart(t - 7.99, t));
  EXPECT_TRUE(InfoDeskClosesAtStart(t - 8.0, t));
  EXPECT_TRUE(InfoDeskClosesAtStart(0, t));  // no notice at all
}

TEST(InfoDesk, TwoProcessesAddingAtOnceLeaveWholeRecords) {
  test::StoreFolder folder;
  const QString path = InfoDeskPath();
  constexpr int kEach = 150;
  pid_t kids[2];
  for (int k = 0; k < 2; ++k) {
    kids[k] = ::fork();
    if (kids[k] == 0) {
      for (int i = 0; i < kEach; ++i) AddInfoDesk(path, QString("p%1-%2").arg(k).arg(i), 46000 + i);
      ::_exit(0);
    }
  }
  for (pid_t p : kids) {
    int st = 0;
    ::waitpid(p, &st, 0);
    EXPECT_EQ(WEXITSTATUS(st), 0);
  }
  const auto all = LoadInfoDesk(path);
  // 2 * 150 = 300 records; as many distinct texts below mean that no record overwrote another.
  ASSERT_EQ(all.size(), size_t(2 * kEach));
  QSet<QString> texts;
  for (const TInfoDeskRec& r : all) {
    EXPECT_TRUE(r.Mes().startsWith('p'));
    texts.insert(r.Mes());
  }
  EXPECT_EQ(texts.size(), 2 * kEach);
}

TEST(InfoDesk, BoardShowsNewestFirstWithFreshHeadersRed) {
  Board b;
  // Exactly 6 days is no longer fresh, so this header is green and the 5-day one red.
  AddInfoDesk(InfoDeskPath(), "старое", now() - 6);
  AddInfoDesk(InfoDeskPath(), "новое", now() - 5);
  TFormInfoDesk w;
  const QString html = w.REdit->toHtml();
  const QString text = w.REdit->toPlainText();
  EXPECT_LT(text.indexOf("Объявление 2 от"), text.indexOf("Объявление 1 от"));
  EXPECT_LT(text.indexOf("новое"), text.indexOf("старое"));
  EXPECT_TRUE(text.contains("***"));
  EXPECT_NEAR(w.LastDat, now() - 5, 1e-6);
  // The newest header is red, the other green.
  const qsizetype red = html.indexOf("#ff0000"), green = html.indexOf("#008000");
  // indexOf gives -1 for a missing colour, which would let the order check below pass wrongly.
  ASSERT_GE(red, 0);
  ASSERT_GE(green, 0);
  EXPECT_LT(red, green);
}

TEST(InfoDesk, OnlyAnAdministratorAddsAndANoticeIsStoredAsTyped) {
  Board b;
  globals().FlagVideoS = true;
  addOperator(1, 0);
  addOperator(2, 0x20000);
  globals().CurOperCode = 1;
  {
    TFormInfoDesk w;
    EXPECT_FALSE(w.ButAdd->isEnabled());
    EXPECT_FALSE(w.MemoNew->isEnabled());
  }
  globals().CurOperCode = 2;
  TFormInfoDesk w;
  ASSERT_TRUE(w.ButAdd->isEnabled());
  w.MemoNew->setPlainText("Инвентаризация\nв пятницу\nс 9:00");
  // The click asks at once, so the answer has to be queued first. After No the typed text stays,
  // and the second click stores it.
  b.boxes.rec.queueAnswer(MsgResult::No);
  w.ButAdd->click();
  EXPECT_TRUE(LoadInfoDesk(InfoDeskPath()).empty());
  b.boxes.rec.queueAnswer(MsgResult::Yes);
  w.ButAdd->click();
  const auto all = LoadInfoDesk(InfoDeskPath());
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].Mes(), "Инвентаризация в пятницу с 9:00 ");
  EXPECT_TRUE(all[0].Mes2().isEmpty());
  EXPECT_DOUBLE_EQ(all[0].Dat(), now());
  EXPECT_TRUE(w.MemoNew->toPlainText().isEmpty());
  EXPECT_TRUE(w.REdit->toPlainText().contains("Инвентаризация"));
}

TEST(InfoDesk, OpenedAtStartTheBoardStaysOnlyForANoticeOfTheLastWeek) {
  struct Case {
    double age;  // days; negative: no notice
    bool stays;
  } cases[] = {{7.5, true}, {8.0, false}, {-1, false}};
  for (const Case& c : cases) {
    Board b;
    if (c.age >= 0) AddInfoDesk(InfoDeskPath(), "x", now() - c.age);
    auto* w = new TFormInfoDesk;
    // Turns null if the window deletes itself on closing, so both a hidden and a deleted window
    // count as closed, and the delete below is harmless.
    QPointer<TFormInfoDesk> alive(w);
    w->FlagAuto = true;
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(!alive.isNull() && alive->isVisible(), c.stays) << c.age;
    delete alive.data();
  }
}
