// The windows of the handheld packages opened offscreen from their menu
// rows through the window registry, and their main paths.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>

#include "common/Utilities.h"
#include "docs/MenuOpen.h"
#include "shell/ParamRec.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "exchange/handhelds/packages/ui/FormLoadOfTime.h"
#include "exchange/handhelds/packages/ui/FormMagTA.h"
#include "exchange/handhelds/packages/ui/FormProfTP.h"
#include "exchange/handhelds/packages/ui/FormRepHistoryPPC.h"
#include "exchange/handhelds/packages/ui/FormSendMesTP.h"
#include "exchange/handhelds/packages/ui/RepsWindows.h"
#include "shell/Scheduler.h"
#include "platform/ini/IniFile.h"
#include "base/messages/MessageBox.h"

namespace lmw::test {

using namespace lmw::reps;

namespace {

// Does nothing unless LMW_WALK_SHOTS names a folder, so an ordinary run writes no pictures. With
// it set, pending events are handled first so that the grab shows the window's current state. The
// result of save is not looked at: a picture that can't be written fails no test.
void shots(QWidget* w, const QString& name) {
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  QCoreApplication::processEvents();
  w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// gtest builds a new fixture for each test. The store in e is declared first, so it is ready
// before the registry and the main window and is destroyed after them.
class RepsWindows : public ::testing::Test {
 protected:
  RepsEnv e;
  shell::WindowRegistry reg;
  QWidget mainWin;
  // QPointer turns null when its object is destroyed, so a test may delete a window itself without
  // leaving a dangling entry here.
  std::vector<QPointer<QObject>> shown;
  void SetUp() override { registerRepsWindows(reg); }
  void TearDown() override {
    // Deleting null is harmless. This runs before the members are destroyed, so the windows go
    // while the store, the registry and mainWin still exist.
    for (auto& w : shown) delete w.data();
  }
  template <class W>
  W* open(const char* item, const char* caption) {
    // The item is a plain ASCII name, but the caption holds Cyrillic in UTF-8 and would be garbled
    // by fromLatin1.
    return OpenFromMenu<W>(reg, mainWin, shown, QString::fromLatin1(item), QString::fromUtf8(caption));
  }
};

}  // namespace

TEST_F(RepsWindows, TheBatchWindowLoadsAndSavesTheSelectedProfile) {
  auto* w = open<TFormProfTP>("MenuProfTP", "Пакетная загрузка КПК");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Пакетная загрузка КПК")));
  EXPECT_EQ(w->PageControl1->count(), 4);  // no promotion page without Varnet or Kamvel
  ASSERT_EQ(w->ComBoxM->count(), 2);
  EXPECT_EQ(w->ComBoxM->itemText(0), QStringLiteral("Петров [north]"));
  // SelectTP takes a representative's code, not a row of the box: the box has two rows, yet 7 is
  // accepted below, while 0 and 9 belong to nobody.
  EXPECT_FALSE(w->SelectTP(0));
  EXPECT_FALSE(w->SelectTP(9));
  ASSERT_TRUE(w->SelectTP(7));
  EXPECT_EQ(w->IndM, 7);
  // A new representative: group 101 chosen, extra groups "(нет) ".
  EXPECT_EQ(w->control<QComboBox>("ComBoxKl")->currentData().toInt(), 101);
  EXPECT_EQ(w->control<QComboBox>("ComBoxDopKl3")->currentText(), QStringLiteral("(нет) "));
  EXPECT_EQ(w->control<QComboBox>("ComBoxMg")->currentText(), QStringLiteral("(все)"));
  EXPECT_EQ(w->control<QComboBox>("ComBoxDL")->currentText(), QStringLiteral("(нет)"));
  EXPECT_EQ(w->control<QLineEdit>("EdMaxSaleProc")->text(), QStringLiteral("100"));
  EXPECT_TRUE(w->control<QCheckBox>("CBoxDolg")->isChecked());
  // The two 2s are unrelated: this one is the chosen row, while GrupDopKl[2] below is the place of
  // the third extra group, counted from zero.
  w->control<QComboBox>("ComBoxDopKl3")->setCurrentIndex(2);
  w->control<QLineEdit>("EdFTP")->setText(QStringLiteral("south"));
  // Not a number on purpose: after saving and loading again the box reads "0".
  w->control<QLineEdit>("EdProc17")->setText(QStringLiteral("x"));
  w->CLBoxGr->item(1)->setCheckState(Qt::Checked);
  w->ButSave->click();
  EXPECT_EQ(w->LabServer->text(), QStringLiteral("Папка на сервере south"));
  const HandheldProfile p = LoadHandheldProfile(7);
  EXPECT_EQ(p.GrupDopKl[2], w->control<QComboBox>("ComBoxDopKl3")->itemData(2).toInt());
  EXPECT_EQ(p.FTP, QStringLiteral("south"));
  EXPECT_EQ(Set200ToStr(p.SetGr), QStringLiteral("2;"));
  // Going to 5 and back makes the window refill its controls, so the checks on 7 see what was
  // stored and not what was left on screen. The empty folder of 5 shows that "south" did not carry
  // over.
  ASSERT_TRUE(w->SelectTP(5));
  EXPECT_EQ(w->control<QLineEdit>("EdFTP")->text(), QString());
  ASSERT_TRUE(w->SelectTP(7));
  EXPECT_EQ(w->control<QLineEdit>("EdProc17")->text(), QStringLiteral("0"));
  EXPECT_EQ(w->CLBoxGr->item(1)->checkState(), Qt::Checked);
  for (int i = 0; i < w->PageControl1->count(); ++i) {
    w->PageControl1->setCurrentIndex(i);
    shots(w, QStringLiteral("proftp-%1").arg(i));
  }
}

TEST_F(RepsWindows, TheHistoryMessageJournalAndScheduleOpenFromTheirRows) {
  auto* h = open<TFormRepHistoryPPC>("MenuHistoryPPC", "4.7 История продаж для КПК");
  ASSERT_NE(h, nullptr);
  shots(h, "historyppc");
  // The run: group 101's history into this workplace's handheld folder.
  CurParamRec().k = 101;
  h->ButtonWork->click();
  EXPECT_TRUE(QFile::exists(GetPPCWorkDir() + "/FDAT/history1.zz"));
  EXPECT_TRUE(h->MemoPrint->toPlainText().contains(QStringLiteral(" История продаж для КПК Север/101/")))
      << h->MemoPrint->toPlainText().toStdString();
  auto* m = open<TFormSendMesTP>("MenuSendMesTP", "Отправка сообщений на КПК");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->windowTitle(), QStringLiteral("Отправка сообщения торговому приедставителю"));
  shots(m, "sendmes");
  {
    // Message boxes are recorded instead of shown until this block ends. With no folder given, the
    // first click must give exactly one.
    ScopedRecordingPresenter boxes;
    m->ButSendClick();
    ASSERT_EQ(boxes.rec.journal.size(), 1);
    EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Не указан получатель сообщения."));
    EXPECT_EQ(boxes.rec.journal[0].caption, QStringLiteral("Ошибка."));
    // A folder given: the blank boxes get their texts and stay filled.
    ini::IniFile(globals().DirCommon + "/Global.ini").writeString("System", "ServerMes", "http://127.0.0.1:1/monitor.php");
    m->setDir(QStringLiteral("  North "));
    m->ButSendClick();
    EXPECT_EQ(m->title(), QStringLiteral("Лисмар"));
    EXPECT_EQ(m->mes(), QStringLiteral("Сообщение"));
    // Only the attempt is checked, not delivery: the address set above is on the loopback, so
    // nothing leaves this machine.
    EXPECT_TRUE(m->MemoInfo->toPlainText().contains(QStringLiteral("Отправка сообщения")));
  }
  auto* j = open<TFormMagTA>("MenuMagTA", "Журнал торгового представителя");
  ASSERT_NE(j, nullptr);
  EXPECT_GT(j->StGMag->rowCount(), 0);
  shots(j, "magta");
  auto* s = open<TFormLoadOfTime>("MenuLoadOfTime", "Загрузка КПК по расписанию");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->PControl->count(), 7);
  EXPECT_EQ(s->LabInfo->text(), QStringLiteral("Таймер не запущен"));
  shots(s, "loadoftime");
}

}  // namespace lmw::test

#include "docs/receipts/ui/FormPrh.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {

TEST(RepsMessageWindow, TheReceiptsButtonFillsAndShowsTheOneMessageWindow) {
  RepsEnv e;
  globals().ConfigCode = QStringLiteral("Varnet");
  reps::registerRepsWindows(shell::windowRegistry());
  QWidget mainWin;
  {
    TFormPrh w(&mainWin);
    // The receipt window is never shown, so isVisible would be false for the button in any case;
    // isHidden tells whether it was hidden explicitly.
    ASSERT_FALSE(w.SButMes->isHidden());
    w.SButMes->click();
    auto* m = dynamic_cast<reps::TFormSendMesTP*>(shell::windowRegistry().current(QStringLiteral("TFormSendMesTP")));
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->EdTitleBox->text(), QStringLiteral("Новый приход товаров"));
    // Closing only hides it: the same window comes back.
    m->close();
    EXPECT_EQ(shell::windowRegistry().current(QStringLiteral("TFormSendMesTP")), m);
    // The closed window is still alive, so the test deletes it itself, while the receipt window
    // and mainWin still exist.
    delete m;
  }
  // The globals outlive this test, and others count on an empty code, such as the one expecting
  // four pages in the batch window.
  globals().ConfigCode.clear();
}

}  // namespace lmw::test
