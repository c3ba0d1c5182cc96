// The travelling reports' windows opened from their menu items through the
// window registry in the mode the menu offers them, the two Фолнари
// settings sections, and their command-line keys.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/familyb/ui/FamilyBWindowsUi.h"
#include "platform/HttpLoopback.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "TravelEnv.h"

namespace lmw::maker {
namespace travel_windows {

// Opens report windows by menu item and by start key and checks what each leaves on screen, in its
// settings and on disk. The window tests walk a table of menu items, set the global mode, click,
// and look the window up in the registry by class name. The job tests first save settings to the
// ini, since an unattended run has nobody to fill in the form, then run a key and look for its
// files. The registry, the mode flags and the period are process-wide, so each test sets up its
// environment and registers the windows before it opens anything through the registry.
struct Item {
  const char* name;
  const char* cls;
  // Goes into globals().FlagSQL before the click. MenuRepNeon is listed with both values, so one
  // item is tried in either mode.
  bool sql;
  const char* caption;
  // The repCode() the window must report. It tells apart two items that open the same class: 1 and
  // 2 for TFormRepSaleNeonFolnari, 0 in the other rows.
  int code;
};
const Item kItems[] = {
    {"MenuRepNeon", "TFormRepSaleNeon", false, "Отчет о продажах (Ловерья)", 0},
    {"MenuRepNeon", "TFormRepSaleNeon", true, "Отчет о продажах (Ловерья)", 0},
    {"MenuRepNeonFolnari", "TFormRepSaleNeonFolnari", true, "(SQL) Отчет о продажах (Фолнари) № 1", 1},
    {"MenuRepNeonFolnari2", "TFormRepSaleNeonFolnari", true, "(SQL) Отчет о продажах (Фолнари) № 2", 2},
    {"MenuRepDadez", "TFormRepSaleDadez", false, "Отчет о продажах (Dadez)", 0},
    {"MenuRepZorvin", "TFormRepSaleZorvin", true, "Отчет о продажах (Зорвин)", 0},
    {"MenuRepOrbinar", "TFormRepSaleOrbinar", true, "(SQL) Отчет о продажах (Орбинар)", 0},
};

// Gives null both when no window of that class is current and when the one found is not a
// TFormMakerReport, so callers assert on the result before using it.
TFormMakerReport* current(const char* cls) {
  return qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QString::fromLatin1(cls)));
}

TEST(TravelWindows, EachMenuItemOpensItsWindow) {
  test::TravelEnv t;
  registerMakerWindowsB(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  for (const Item& it : kItems) {
    SCOPED_TRACE(it.caption);
    globals().FlagSQL = it.sql;
    EXPECT_EQ(shell::windowRegistry().subsystem(QString::fromLatin1(it.cls)), 35);
    menu.Click(QString::fromLatin1(it.name));
    TFormMakerReport* w = current(it.cls);
    ASSERT_NE(w, nullptr);  // the window itself, no placeholder
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(it.caption));
    EXPECT_EQ(w->repCode(), it.code);
    EXPECT_EQ(w->PCReport->currentWidget(), w->SheetOptions);
    test::makerShot(w, QStringLiteral("Travel-") + QString::fromLatin1(it.name));
    // The lookup goes by class alone and neighbouring rows share a class, so the window is removed
    // before the next pass opens its own.
    delete w;
  }
  globals().FlagSQL = false;
}

TEST(TravelWindows, TheTwoFolnariReportsKeepTheirOwnSections) {
  test::TravelEnv t;
  const MakerWindowRow& row = *FindMakerWindowB(QStringLiteral("TFormRepSaleNeonFolnari"));
  {
    // Each window lives in a block of its own: the first has saved and is gone before the second
    // loads, so values can pass between them only through the ini.
    TFormMakerReport one(row, 1);
    one.EdExpDir->setText(QStringLiteral("/first"));
    one.checks.value(QStringLiteral("FlagNotOrg"))->setChecked(true);
    one.ButSave->click();
  }
  {
    TFormMakerReport two(row, 2);
    EXPECT_TRUE(two.EdExpDir->text().isEmpty());  // loaded on creation: its own section
    two.EdExpDir->setText(QStringLiteral("/second"));
    two.ButSave->click();
  }
  const QString ini = cp::fromCp1251(test::readFile(MakerIniPath(row)));
  EXPECT_TRUE(ini.contains(QStringLiteral("[NeonFolnari]")));
  EXPECT_TRUE(ini.contains(QStringLiteral("[NeonFolnari_2]")));
  // Loaded after the second window saved: "/first" here shows that writing section 2 left section
  // 1 as it was.
  TFormMakerReport again(row, 1);
  EXPECT_EQ(again.EdExpDir->text(), QStringLiteral("/first"));
  EXPECT_TRUE(again.checks.value(QStringLiteral("FlagNotOrg"))->isChecked());
}

// The main window's part: the job's window is its child.
std::optional<shell::JobOutcome> runKey(const char* key, QWidget& owner) {
  return shell::RunStartJob(shell::ParseStartKeys({QString::fromLatin1(key)}), &owner);
}

TEST(TravelJobs, NeonAndDadezRunUnattendedFromTheirKeys) {
  // One canned reply for each of the two requests the test expects; the upload is the second.
  test::LoopbackHttp server({{200, "ok"}, {200, "ok"}});
  test::TravelEnv t;
  globals().RepSQLMode = false;
  registerMakerWindowsB(shell::windowRegistry());
  MakerSettings s;
  s.values[QStringLiteral("Dir")] = t.exp();
  SaveMakerIni(*FindMakerWindowB(QStringLiteral("TFormRepSaleNeon")), s, {1, 2, 3});
  // The same settings object carries on, so Dir still holds and both reports write into one
  // folder; Server and NameTM are added only after the Neon section is saved.
  s.values[QStringLiteral("Server")] = QStringLiteral("http://") + server.host();
  s.values[QStringLiteral("NameTM")] = QStringLiteral("Бодрость");
  SaveMakerIni(*FindMakerWindowB(QStringLiteral("TFormRepSaleDadez")), s, {});
  // Declared after the environment and so destroyed before it, taking the job windows along while
  // the store still stands.
  QWidget owner;
  for (const char* key : {"NEON", "DADEZ7"}) {
    SCOPED_TRACE(key);
    const auto out = runKey(key, owner);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString();
  }
  EXPECT_TRUE(QFileInfo::exists(t.exp() + QStringLiteral("/Товар - движение по складу.csv")));
  EXPECT_TRUE(QFileInfo::exists(t.exp() + QStringLiteral("/rest.csv")));
  // The count is asserted first because the next line indexes the second request.
  ASSERT_EQ(server.seen().size(), 2u);
  EXPECT_EQ(server.seen()[1].path, QByteArray("/sales/day/upload"));
  EXPECT_TRUE(t.maker.env.boxes.rec.journal.isEmpty());
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("Файл продаж отправлен на сервер.")));
}

class TravelSqlJobs : public test::TravelSqlFixture {};

TEST_F(TravelSqlJobs, FolnariTwoZorvinAndOrbinarRunUnattendedFromTheirKeys) {
  sys::ScopedManualTime at(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));  // the default periods reach December
  registerMakerWindowsB(shell::windowRegistry());
  MakerSettings s;
  s.values[QStringLiteral("Dir")] = env->exp + QStringLiteral("/fln2");
  // The last argument picks the section of report 2. Its Dir is a subfolder, so 2.csv found there
  // proves that FLN2 read this section; Dir is set back before the other two saves.
  SaveMakerIni(*FindMakerWindowB(QStringLiteral("TFormRepSaleNeonFolnari")), s, {1, 2, 3}, 2);
  s.values[QStringLiteral("Dir")] = env->exp;
  SaveMakerIni(*FindMakerWindowB(QStringLiteral("TFormRepSaleZorvin")), s, {1, 2, 3});
  SaveMakerIni(*FindMakerWindowB(QStringLiteral("TFormRepSaleOrbinar")), s, {1, 2, 3});
  QWidget owner;
  for (const char* key : {"FLN2", "ZORVIN", "ORBINAR"}) {
    SCOPED_TRACE(key);
    const auto out = runKey(key, owner);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString();
  }
  EXPECT_TRUE(QFileInfo::exists(env->exp + QStringLiteral("/fln2/2.csv")));  // section 2's folder
  EXPECT_TRUE(QFileInfo::exists(env->exp + QStringLiteral("/references.xml")));
  EXPECT_TRUE(QFileInfo::exists(env->exp + QStringLiteral("/report.zip")));
  // Still there after the later ORBINAR job, because the owner is alive; the owner also deletes
  // it, so the test does not.
  auto* w = current("TFormRepSaleZorvin");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
  EXPECT_GT(w->StGridData.rows, 1);  // the sold goods on the grid page
  w->PCReport->setCurrentWidget(w->SheetGrid);
  test::makerShot(w, QStringLiteral("Travel-Zorvin-grid"));
  EXPECT_TRUE(env->env.boxes.rec.journal.isEmpty());
}

}  // namespace travel_windows
}  // namespace lmw::maker
