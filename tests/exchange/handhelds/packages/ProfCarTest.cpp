// The forwarder's handheld: the car's profile in mob.ini, two loadings on
// one day into one dated folder with the clients' archive made by the real
// 7za, a failed archive reported instead of the success, and the answer
// taken into money operations and the dispatch journal's stand-in.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>

#include "base/text/CodePage.h"
#include "base/messages/MessageBox.h"
#include "docs/MenuOpen.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "exchange/handhelds/channels/ProfCar.h"
#include "exchange/handhelds/channels/ui/FormProfCar.h"
#include "exchange/handhelds/packages/ui/RepsWindows.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"
#include "support/TestUtil.h"

namespace lmw::test {

using namespace lmw::reps;

TEST(ProfCar, TheForwardersHandheldIsLoadedAndItsAnswerTaken) {
  RepsEnv env;
  RecordingPresenter boxes;
  setMessagePresenter(&boxes);
  sys::ManualClock clock(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
  sys::setClock(&clock);
  TGrupName& car = namedLists().CarNames[2];
  car.setNom(3);
  car.setName(QStringLiteral("ГАЗель 123"));
  TGrupName& other = namedLists().CarNames[3];
  other.setNom(4);
  other.setName(QStringLiteral("Каблук"));
  const QString root = globals().DirTemp + "/car";
  QDir().mkpath(root + "/mob");
  QDir().mkpath(root + "/in");
  writeFile(globals().DirCommon + "/mob.ini",
            cp::toCp1251(QStringLiteral("[Car3]\r\nMobDir=%1/mob\r\nInput=%1/in\r\nShMoney=100\r\n").arg(root)));
  forwarderDispatch().Calls.clear();

  shell::WindowRegistry reg;
  registerRepsWindows(reg);
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  auto* w = OpenFromMenu<TFormProfCar>(reg, mainWin, shown, QStringLiteral("MenuProfCar"),
                                       QStringLiteral("Пакетная загрузка КПК экспедитора"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Пакетная загрузка КПК экспедитора")));
  ASSERT_EQ(w->ComBoxM->count(), 2);
  EXPECT_EQ(w->EdMobDir->text(), root + "/mob");
  // Another car: its own (empty) profile; back: the saved one.
  w->ComBoxM->setCurrentIndex(1);
  EXPECT_EQ(w->EdMobDir->text(), QString());
  EXPECT_EQ(w->EdInput->text(), QString());
  w->ComBoxM->setCurrentIndex(0);
  EXPECT_EQ(w->EdInput->text(), root + "/in");

  w->CBoxDatDir->setChecked(true);
  w->BLoadInPPC->click();
  w->BLoadInPPC->click();
  EXPECT_EQ(QDir(root + "/mob").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"2024-03-15"});
  const QString day = root + "/mob/2024-03-15";
  EXPECT_TRUE(QFileInfo::exists(day + "/listKl.zz"));
  EXPECT_TRUE(QFileInfo::exists(day + "/list.zz"));
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), day + "/listKl.zip"});
  unzip.waitForFinished(30000);
  EXPECT_EQ(unzip.readAllStandardOutput().trimmed(), QByteArray("listKl.zz"));
  ASSERT_EQ(boxes.journal.size(), 2);
  EXPECT_EQ(boxes.journal[1].text, QStringLiteral("Информация отправлена на КПК."));
  EXPECT_EQ(w->Core.DestDir, day);
  EXPECT_EQ(w->Core.IndCar, 3);

  // No archive (a folder stands in its place): no success message.
  clock.set(QDateTime(QDate(2024, 3, 16), QTime(9, 0)));
  QDir().mkpath(root + "/mob/2024-03-16/listKl.zip");
  boxes.clear();
  w->BLoadInPPC->click();
  ASSERT_EQ(boxes.journal.size(), 1);
  EXPECT_NE(boxes.journal[0].text, QStringLiteral("Информация отправлена на КПК."));

  // The answer: the money import and the dispatch journal, then message 93.
  // The handheld hands back its payments list.
  ASSERT_TRUE(QFile::copy(day + "/listCh.zz", root + "/in/listCh.zz"));
  boxes.clear();
  w->BInput->click();
  for (const auto& b : boxes.journal) EXPECT_EQ(b.text, QStringLiteral("Информация с КПК получена."));
  EXPECT_EQ(forwarderDispatch().Calls, QStringList({"LoadMag", "AutoInsertPPC " + root + "/in"}));
  ASSERT_EQ(boxes.journal.size(), 1);
  EXPECT_EQ(boxes.journal[0].text, QStringLiteral("Информация с КПК получена."));
  // A missing folder: nothing, no message.
  boxes.clear();
  w->EdInput->setText(root + "/none");
  w->BInput->click();
  EXPECT_TRUE(boxes.journal.isEmpty());
  // The profile saved under the write lock, read back.
  w->ButSave->click();
  EXPECT_EQ(LoadCarProfile(3).Input, root + "/none");
  if (const QString shots = qEnvironmentVariable("LMW_WALK_SHOTS"); !shots.isEmpty())
    w->grab().save(shots + QStringLiteral("/profcar.png"));
  for (auto& s : shown) delete s.data();
  sys::setClock(nullptr);
  setMessagePresenter(nullptr);
}

}  // namespace lmw::test
