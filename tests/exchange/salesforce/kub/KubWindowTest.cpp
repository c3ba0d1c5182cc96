// The КУБ window offscreen from its menu row through the window registry:
// its lists and edits, the profile saved and read again, the package from
// its button (the archive's tables those of the reference, unzip -l, only
// the marker left), the refusal while a package waits, the unattended run
// of "TESSOR" beside a waiting package, a failing archiver keeping the
// tables; and the handhelds' archives turned into packages.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>

#include "KubEnv.h"
#include "exchange/files/MenuRowWindow.h"
#include "exchange/handhelds/files/UnZipArcUnpack.h"
#include "exchange/salesforce/kub/KubIncoming.h"
#include "exchange/salesforce/kub/KubSend.h"
#include "exchange/salesforce/kub/ui/FormKUB.h"
#include "platform/ini/IniFile.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using namespace sfa;

// Constructing one puts the package windows into the process-wide window registry, where the
// lookup by menu row finds them. KubWindowEnv holds it as a member, so a test gets the
// registration before it opens a window.
struct KubRegistered {
  KubRegistered() { registerSfaWindows(shell::windowRegistry()); }
};

// Finds a row by the code kept in its user data, so the tests do not depend on row order or
// captions. It returns nullptr for a code that is not listed, and the callers use the result at
// once: the fixture must hold each code they ask for.
QListWidgetItem* kubItem(QListWidget* l, int code) {
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->data(Qt::UserRole).toInt() == code) return l->item(i);
  return nullptr;
}

// Saves a picture of the window only when LMW_WALK_SHOTS names a folder; an ordinary run returns
// early and leaves no file. grab() renders the widget itself, so the window need not be on a
// screen.
void kubShot(QWidget* w, const QString& name) {
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Only plain files count, so a folder whose name ends in .zip is not taken for an archive. A
// missing folder gives an empty list.
QStringList kubZips(const QString& box) {
  return QDir(box).entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
}
// The marker flag.tbl matches this pattern too: after a successful package the list is the marker
// alone, and after a failed archiver it is the tables without it.
QStringList kubTbls(const QString& box) {
  return QDir(box).entryList({QStringLiteral("*.tbl")}, QDir::Files, QDir::Name);
}

// The names unzip lists in an archive.
QStringList kubUnzipNames(const QString& zip) {
  QProcess p;
  // -Z1 makes unzip print bare names, one to a line, with no header or totals to strip.
  p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
  p.waitForFinished(60000);
  QStringList l = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // The archive keeps its own order of entries; sorting lets the callers compare with a sorted
  // list of expected names.
  l.sort();
  return l;
}

// The archives of the handhelds are read by the program's own library, built
// beside the tests.
struct ArcUnpackBeside {
  // The folder is found from the test program's own place, not from the current directory. It is
  // process-wide state, so the destructor clears it again and the setting does not outlast the
  // test that needed it.
  ArcUnpackBeside() {
    handheld::SetArcUnpackFolder(QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../bin"));
  }
  ~ArcUnpackBeside() { handheld::SetArcUnpackFolder(QString()); }
};

// The members are built in the order they stand: the library folder, the fixture, the window
// registration, and then the paths. mob reads globals().DirBase once the fixture exists, and box
// is made from mob, so the order must be kept.
struct KubWindowEnv {
  ArcUnpackBeside library;
  test::KubEnv e;
  KubRegistered reg;
  QString mob = globals().DirBase + QStringLiteral("/kub");
  QString box = mob + QStringLiteral("/Outbox");
  // The fixture's settings saved as the window's profile.
  void saveProfile(const QString& pad = QString()) {
    KubProfile p = e.profile();
    p.MobDir = mob;
    p.PadDir = pad;
    p.Org01 = 101;
    p.Org02 = 102;
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
    // the failure recorded.
    ASSERT_TRUE(p.Save());
  }
};

// One pass through the window's whole life: settings typed and saved, a second window reading them
// back, a package made from it, the archive compared with the reference, and a second package
// refused. Each stage needs the state the previous one left on disk.
TEST(KubWindows, FromTheMenuRowProfileAndPackage) {
  KubWindowEnv k;
  std::unique_ptr<TFormKUB> w(test::windowOfMenuRow<TFormKUB>("MenuKUB"));
  ASSERT_TRUE(w);
  // The unique_ptr owns the window. With delete-on-close left on, a close would free it and the
  // pointer would free it again.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Обмен данными с системой \"КУБ\""));
  EXPECT_EQ(w->Pages->tabText(0), QStringLiteral("Отправка данных в систему \"КУБ\""));
  EXPECT_EQ(w->Pages->tabText(1), QStringLiteral("Получение данных из системы \"КУБ\""));
  EXPECT_EQ(w->EdCodeR->text(), QStringLiteral("RU00601"));  // the default
  // isVisibleTo asks whether the field would show if the window did. Plain isVisible is false for
  // each control of a window that has not been shown, so it would prove nothing here.
  EXPECT_FALSE(w->EdServer->isVisibleTo(w.get()));
  // The fixture's day is 15.03.2024: the period offered runs from the first day of the month
  // before up to today.
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 2, 1));
  EXPECT_EQ(w->DTPEnd->date(), QDate(2024, 3, 15));
  EXPECT_EQ(w->CLBoxTO->count(), w->CLBoxGr->count());
  // The fixture's settings through the controls, saved and read again.
  w->EdMobDir->setText(k.mob);
  w->EdCodeF1->setText(QStringLiteral("1005"));
  w->EdCodeR1->setText(QStringLiteral("RU00602"));
  // The blanks are typed on purpose: the saved value must be "1006" without them. The exclusion
  // list is searched for the code directly between semicolons, and a list such as "; 1001;" leaves
  // nobody out.
  w->EdNotKl->setText(QStringLiteral(" 1006 "));
  // Rows are chosen by their stored value. findData gives -1 for a value that is not there, which
  // would clear the selection and show up in the saved profile below.
  w->ComBoxSh[0]->setCurrentIndex(w->ComBoxSh[0]->findData(1));
  w->ComBoxSh1->setCurrentIndex(w->ComBoxSh1->findData(2));
  w->ComBoxSh2->setCurrentIndex(w->ComBoxSh2->findData(1));
  kubItem(w->CLBoxKl, 101)->setCheckState(Qt::Checked);
  kubItem(w->CLBoxKl, 102)->setCheckState(Qt::Checked);
  kubItem(w->CLBoxFas, 2)->setCheckState(Qt::Checked);
  kubItem(w->CLBoxTO, 3)->setCheckState(Qt::Checked);
  kubShot(w.get(), QStringLiteral("sfa-kub"));
  w->ButSave->click();
  // The first window is destroyed before anything is read, so the values checked next can come
  // only from the saved file.
  w.reset();
  const ini::IniFile ini(ProfilePath(Member::Kub));
  EXPECT_EQ(ini.readString("1", "NotKl", QString()), QStringLiteral("1006"));
  // A marked list is stored as codes each followed by a semicolon, so the single mark on 2 becomes
  // "2;".
  EXPECT_EQ(ini.readString("1", "SetFas", QString()), QStringLiteral("2;"));
  EXPECT_EQ(ini.readString("1", "Sh1", QString()), QStringLiteral("2"));
  // This code was not typed in the test: the default shown in the field is saved with the rest.
  EXPECT_EQ(ini.readString("1", "CodeR", QString()), QStringLiteral("RU00601"));

  std::unique_ptr<TFormKUB> again(test::windowOfMenuRow<TFormKUB>("MenuKUB"));
  again->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(again->EdCodeR1->text(), QStringLiteral("RU00602"));
  EXPECT_EQ(again->ComBoxSh1->currentData().toInt(), 2);
  EXPECT_EQ(kubItem(again->CLBoxFas, 2)->checkState(), Qt::Checked);
  EXPECT_EQ(kubItem(again->CLBoxTO, 3)->checkState(), Qt::Checked);
  EXPECT_EQ(kubItem(again->CLBoxKl, 102)->checkState(), Qt::Checked);
  // The mark served the save-and-read check. The package that follows is compared with a reference
  // computed from the fixture's profile, so it is taken off first.
  kubItem(again->CLBoxTO, 3)->setCheckState(Qt::Unchecked);

  // The package from its button: the archive holds the reference's tables.
  k.e.env.boxes.rec.clear();
  again->BLoadInPPC->click();
  // The journal was emptied before the click, so one entry means that the run showed exactly one
  // message. The check is fatal because the next line reads entry 0.
  ASSERT_EQ(k.e.env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(k.e.env.boxes.rec.journal[0].text, QStringLiteral("Операция успешно завершена."));
  const QStringList made = kubZips(k.box);
  ASSERT_EQ(made.size(), 1);
  // The name joins the distributor's code, the date, the time and the package number. The number
  // is year 24, day 075 (31 + 29 + 15) and second 37230 of the day (10:20:30 is 36000 + 1200 +
  // 30).
  EXPECT_EQ(made[0], QStringLiteral("RU00601_20240315_102030_2407537230.zip"));
  // The packed tables are deleted from the box and the marker is left to say that a package waits
  // there.
  EXPECT_EQ(kubTbls(k.box), QStringList({"flag.tbl"}));
  QStringList want;
  for (const QString& t : KubTables::TableNames()) want << t + QStringLiteral(".tbl");
  want.sort();
  // The marker is not among the names: in an empty box it is made only after the tables have been
  // packed.
  EXPECT_EQ(kubUnzipNames(k.box + QLatin1Char('/') + made[0]), want);
  {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-q"), k.box + QLatin1Char('/') + made[0], QStringLiteral("-d"),
                                      k.e.out + QStringLiteral("/x")});
    // The exit code is not looked at; tables that failed to unpack would fail the comparison
    // below.
    p.waitForFinished(60000);
  }
  KubState s;
  k.e.start(s, k.e.profile());
  // The package number is written into the tables themselves, as in the SystemInfo row, so the
  // reference must be computed with the number the archive carries.
  s.PakNum = QStringLiteral("2407537230");
  const auto ref = k.e.expected(s, "file");
  // From here the fixture reads its tables from the unpacked copy. The Outbox is reached through
  // k.box in the checks that follow.
  k.e.out += QStringLiteral("/x");
  // Rows are compared sorted for every table, so this shows that the content survived packing; the
  // order of rows is not checked here.
  for (const QString& t : KubTables::TableNames())
    EXPECT_EQ(test::diff(k.e.sortedTable(t), test::sortedRows(ref.at(t))), "") << t.toStdString();

  // With the package waiting a run by hand is refused and writes nothing.
  k.e.env.boxes.rec.clear();
  again->BLoadInPPC->click();
  ASSERT_EQ(k.e.env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(k.e.env.boxes.rec.journal[0].text, QString::fromUtf8(kKubRefusal));
  EXPECT_EQ(k.e.env.boxes.rec.journal[0].caption, QStringLiteral("Сообщение !"));
  EXPECT_EQ(kubZips(k.box), made);
  EXPECT_EQ(kubTbls(k.box), QStringList({"flag.tbl"}));
}

TEST(KubJobs, TessorPacksBesideAWaitingPackage) {
  KubWindowEnv k;
  k.saveProfile();
  // No package has run yet, so the box is made by hand and an empty marker put into it: the marker
  // alone stands for a waiting package.
  QDir().mkpath(k.box);
  QFile old(k.box + QStringLiteral("/flag.tbl"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.close();
  QWidget owner;
  // The key goes through the same parsing as a start key of the program, and the job runs without
  // the window being opened by the test.
  const auto job = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("TESSOR")}), &owner);
  ASSERT_TRUE(job);
  EXPECT_EQ(job->exitCode, 0);
  const QStringList made = kubZips(k.box);
  ASSERT_EQ(made.size(), 1);
  // The old marker packed with the tables, a new one made.
  EXPECT_TRUE(kubUnzipNames(k.box + QLatin1Char('/') + made[0]).contains(QStringLiteral("flag.tbl")));
  // 23 tables and the old marker make 24 names.
  EXPECT_EQ(kubUnzipNames(k.box + QLatin1Char('/') + made[0]).size(), 24);
  EXPECT_EQ(kubTbls(k.box), QStringList({"flag.tbl"}));
  // No message box may appear in an unattended run, where nobody would be there to close it.
  EXPECT_TRUE(k.e.env.boxes.rec.journal.isEmpty());
}

TEST(KubJobs, AFailingArchiverKeepsTheTablesAndExitsNonZero) {
  KubWindowEnv k;
  k.saveProfile();
  // A folder where the archive would go: the archiver cannot write it.
  QDir().mkpath(k.box + QStringLiteral("/RU00601_20240315_102030_2407537230.zip/x"));
  QWidget owner;
  const auto job = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("TESSOR")}), &owner);
  ASSERT_TRUE(job);
  EXPECT_NE(job->exitCode, 0);
  // All 23 tables stay in the box, since no archive holds them, and no marker announces a package
  // that was not made.
  EXPECT_EQ(kubTbls(k.box).size(), 23);
  EXPECT_FALSE(kubTbls(k.box).contains(QStringLiteral("flag.tbl")));
  // The log is kept in code page 1251 and is converted before the search. The failure is entered
  // under the name of the start key.
  const QString log = cp::fromCp1251(test::readFile(globals().DirCommon + QStringLiteral("/infolog.txt")));
  EXPECT_TRUE(log.contains(QStringLiteral("TESSOR: "))) << log.toStdString();
}

// A table that cannot be written ends the package: the error reaches the
// caller, the store lock is given back, no archive and no marker are made.
TEST(KubSend, AFailingTableEndsThePackageAndGivesTheLockBack) {
  test::KubEnv e;
  KubState s;
  e.start(s, e.profile());
  QDir().mkpath(e.out + QStringLiteral("/CustomerShopsGoodsOrdersRows.tbl"));  // a folder in its place
  EXPECT_THROW(SendPackage(s), std::exception);
  // The table fails in the middle of the package, while the store is locked. Depth 0 shows that
  // the lock was released as the exception passed through; a lock left held would keep other
  // stations waiting.
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_TRUE(kubZips(e.out).isEmpty());
  EXPECT_FALSE(KubPackageWaiting(e.out));
}

// ---- The handhelds' archives ----

// An archive of the given tables (name -> UTF-8 text), made by Python.
void kubMakeArchive(const QString& zip, const std::map<QString, QString>& files) {
  // ZipFile creates the archive but not the folders above it.
  QDir().mkpath(QFileInfo(zip).absolutePath());
  QString script = QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n");
  QStringList args = {QStringLiteral("-c"), QString(), zip};
  int i = 0;
  for (const auto& [name, text] : files) {
    // Names and texts travel as arguments, not inside the script, so line breaks and quotes in a
    // table need no escaping. Under -c, argv[0] is "-c" and argv[1] the archive: the first table
    // takes arguments 2 and 3, the second 4 and 5.
    script += QStringLiteral("z.writestr(sys.argv[%1], sys.argv[%2].encode('utf-8'))\n").arg(2 + 2 * i).arg(3 + 2 * i);
    args << name << text;
    ++i;
  }
  script += QStringLiteral("z.close()\n");
  // The script is complete only after the loop, so its place in the list, held by an empty string,
  // is filled now.
  args[1] = script;
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), args);
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// Each order tries one case: h1 is ordinary, h2 repeats a number the store already has, h3 has an
// unknown client and no delivery date, h4 has a client whose code is not a number and only unknown
// goods, h5 has "../x" for a number. Only h1 and h3 become order files. The two prepayments differ
// in letter case and must both be taken.
const std::map<QString, QString> kKubArchive = {
    {"TableObjectsReferences.csv",
     "OBJECT_NAMEDATA_CUB;OBJECT_CODE_TESSOR;OBJECT_CODE_US\n"
     "Контрагенты;K77;1001\nТорговыеТочкиДистрибьюторов;TT5;1002\nНоменклатура;123;2001\n"
     "Контрагенты;K88;не число\n"},
    {"SpAnnotation.csv", "ID;ANNOTATION\n7;Позвонить & заехать\n;пусто\n"},
    {"HeadOrder.csv",
     "_ID;OUTSYSTEMNUM;CUSTUMER_ID;CREATEDATE;DATEDELIVERY;TYPEACCOUNT_ID;ANNOTATION_ID;ORGANISATIONFILIAL_ID\n"
     "h1;RU-501;K77;01.03.2024;20.03.2024;2;7;\n"
     "h2;RU-00012;K77;01.03.2024;2024-03-21;1;;\n"
     "h3;RU-503;K99;01.03.2024;;x;;RU00603\n"
     "h4;RU-504;K88;01.03.2024;21.03.2024;1;;\n"
     "h5;../x;K77;01.03.2024;21.03.2024;1;;\n"},
    {"RowsOrder.csv",
     "HEADORDER_ID;GOODS_ID;QUANTITYBASEUNIT;PRICEBASEUNIT\n"
     "h1;0000000123;2;10.5\nh1;123;1;9\nh1;0000000999;4;1\n"
     "h2;0000000123;1;1\nh3;0000000123;3;7\nh4;0000000999;1;1\nh5;0000000123;1;1\n"},
    {"HeadUniversal.csv",
     "_ID;OUTSYSTEMNUM;SHOP_ID;CREATEDATE;TYPEOFDOCUMENT;ANNOTATION_ID\n"
     "u1;ORDER-7788;TT5;05.03.2024;EquipmentOrder;7\n"
     "u2;PAY-1;TT5;05.03.2024;prepayment;\n"
     "u3;PAY-2;TT0;05.03.2024;PREPAYMENT;\n"},
    {"RowsUniversal.csv",
     "HEADUNIVERSAL_ID;ID_1;COUNT_1\n"
     "u1;77;2\nu1;55;1\nu2;12345-1;150.50\nu3;678;20\n"},
};

// The first archive carries the code maps, orders, equipment and prepayments; the second repeats
// only the last two kinds without the maps. Together they show that codes are resolved from the
// archive at hand and that results of one handheld do not overwrite each other.
TEST(KubIncomingTest, ArchivesOfTwoHandheldsIntoPackages) {
  KubWindowEnv k;
  const QString pad = globals().DirBase + QStringLiteral("/pads");
  k.saveProfile(pad);
  kubMakeArchive(pad + QStringLiteral("/agent7/Inbox/a1.zip"), kKubArchive);
  const std::map<QString, QString> second = {{"HeadUniversal.csv", kKubArchive.at("HeadUniversal.csv")},
                                             {"RowsUniversal.csv", kKubArchive.at("RowsUniversal.csv")}};
  kubMakeArchive(pad + QStringLiteral("/agent7/Inbox/a2.zip"), second);
  QDir().mkpath(pad + QStringLiteral("/agent8"));  // no Inbox
  std::unique_ptr<TFormKUB> w(test::windowOfMenuRow<TFormKUB>("MenuKUB"));
  ASSERT_TRUE(w);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  kubItem(w->CLBoxTO, 4)->setCheckState(Qt::Checked);
  w->ComBoxSh1->setCurrentIndex(w->ComBoxSh1->findData(2));
  // Emptied so that h1's blank branch code equals it and takes the account chosen for that branch,
  // 2. The branch of h3, RU00603, does not match and gets account 1. The import acts on this
  // although Save is not clicked.
  w->EdCodeR1->clear();
  w->Pages->setCurrentIndex(1);
  kubShot(w.get(), QStringLiteral("sfa-kub-import"));
  w->ButLoad->click();
  const QString memo = w->MemoInf->toPlainText();
  // The folders are taken in name order. Nothing stands between agent8's line and the closing one,
  // because a handheld without an Inbox is passed over quietly.
  EXPECT_TRUE(memo.startsWith(QStringLiteral("Обработка запущена.\n*** Папка - ") + pad + QStringLiteral("/agent7")))
      << memo.toStdString();
  EXPECT_TRUE(memo.contains(QStringLiteral("*** Папка - ") + pad + QStringLiteral("/agent8\nОбработка завершена.")));
  EXPECT_TRUE(memo.contains(QStringLiteral("K77=1001")));
  EXPECT_TRUE(memo.contains(QStringLiteral("  *   товар с кодом Тессор 123 не найден")));  // unpadded: not found
  EXPECT_TRUE(memo.contains(QStringLiteral("  *   товар с кодом Тессор 0000000999 не найден")));
  // RU-00012 is the outside number of an invoice already in the fixture's store, so h2 is reported
  // and gives no file.
  EXPECT_TRUE(memo.contains(QStringLiteral("  *   Дубликат RU-00012")));
  EXPECT_TRUE(memo.contains(QStringLiteral("  *   торговое оборудование с кодом Тессор 55 не найдено")));
  EXPECT_TRUE(memo.contains(QStringLiteral("PAY-1/u2 оплата")));

  // Each handheld has its own folder, and a file's name is the client's code and the order's
  // number: K77 maps to 1001, so h1 becomes 1001_RU-501.zz.
  const QString orders = k.mob + QStringLiteral("/kub_tessor/agent7/");
  EXPECT_EQ(QDir(orders).entryList(QDir::Files, QDir::Name),
            // The second archive carries no code maps: its outlet is the default client.
            QStringList({"1001_EQ7788.zz", "1001_RU-501.zz", "1001_RU-503.zz", "1002_EQ7788.zz"}))
      << memo.toStdString();
  const QString p1 = QString::fromUtf8(test::readFile(orders + QStringLiteral("1001_RU-501.zz")));
  EXPECT_TRUE(p1.contains(QStringLiteral("<Name>Чай черный</Name>")));
  EXPECT_TRUE(p1.contains(QStringLiteral("<Cen>10.5</Cen>")));
  EXPECT_TRUE(p1.contains(QStringLiteral("<Kol>2</Kol>")));
  EXPECT_TRUE(
      p1.contains(QStringLiteral("<DateD>") + ProgDate(fromQDate(QDate(2024, 3, 20))) + QStringLiteral("</DateD>")));
  // The order's annotation number 7 is looked up in the annotation table, and its "&" must be
  // written as an entity for the file to stay readable XML.
  EXPECT_TRUE(p1.contains(QStringLiteral("<Prim>Позвонить &amp; заехать</Prim>")));
  EXPECT_TRUE(p1.contains(QStringLiteral("<DopInfo04>2</DopInfo04>")));  // second form: organisation 102
  EXPECT_TRUE(p1.contains(QStringLiteral("<DopInfo06>2</DopInfo06>")));
  EXPECT_TRUE(p1.contains(QStringLiteral("<DopInfo08>RU-501</DopInfo08>")));
  // An empty branch code against an empty first branch code: account 2.
  EXPECT_TRUE(p1.contains(QStringLiteral("<DopInfo10>2</DopInfo10>")));
  // Of h1's three rows only the padded 0000000123 is found, so one goods element is written.
  EXPECT_EQ(p1.count(QStringLiteral("<Baza>")), 1);
  // xmllint returns 0 only for well-formed text. A tool that cannot be started gives a negative
  // result, so its absence fails the check as well.
  EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), orders + "1001_RU-501.zz"}), 0);
  // An unknown client: the default; an unreadable date: tomorrow; no number
  // for the kind of sale: the first form; another branch: account 1.
  const QString p3 = QString::fromUtf8(test::readFile(orders + QStringLiteral("1001_RU-503.zz")));
  EXPECT_TRUE(p3.contains(QStringLiteral("<DopInfo02>1001</DopInfo02>")));
  EXPECT_TRUE(
      p3.contains(QStringLiteral("<DateD>") + ProgDate(fromQDate(QDate(2024, 3, 16))) + QStringLiteral("</DateD>")));
  EXPECT_TRUE(p3.contains(QStringLiteral("<DopInfo06>1</DopInfo06>")));
  EXPECT_TRUE(p3.contains(QStringLiteral("<DopInfo04>1</DopInfo04>")));
  EXPECT_TRUE(p3.contains(QStringLiteral("<DopInfo10>1</DopInfo10>")));
  // The equipment order: "EQ" and the number from its seventh character.
  const QString eq = QString::fromUtf8(test::readFile(orders + QStringLiteral("1002_EQ7788.zz")));
  EXPECT_TRUE(eq.contains(QStringLiteral("<Name>Холодильник</Name>")));
  EXPECT_TRUE(eq.contains(QStringLiteral("<Cen>0</Cen>")));
  EXPECT_TRUE(
      eq.contains(QStringLiteral("<DateD>") + ProgDate(fromQDate(QDate(2024, 3, 5))) + QStringLiteral("</DateD>")));
  EXPECT_TRUE(eq.contains(QStringLiteral("<DopInfo08>EQ7788</DopInfo08>")));
  // Two archives of one handheld keep both prepayment sets.
  const QString money = k.mob + QStringLiteral("/kub_money/");
  // The archive's own name, a1 or a2, is part of the file name; with the handheld's name alone the
  // second set would replace the first.
  EXPECT_EQ(QDir(money).entryList(QDir::Files, QDir::Name),
            QStringList({"agent7_a1_rh_dolg.zz", "agent7_a2_rh_dolg.zz"}));
  const QString m1 = QString::fromUtf8(test::readFile(money + QStringLiteral("agent7_a1_rh_dolg.zz")));
  EXPECT_EQ(m1.count(QStringLiteral("<Dolg>")), 2);
  // The document number ends at the hyphen: 12345-1 is written as 12345.
  EXPECT_TRUE(m1.contains(QStringLiteral("<DocNom>12345</DocNom>")));
  EXPECT_TRUE(m1.contains(QStringLiteral("<MoneySum>150.50</MoneySum>")));
  EXPECT_TRUE(m1.contains(QStringLiteral("<CodeKl>1002</CodeKl>")));
  EXPECT_TRUE(m1.contains(QStringLiteral("<CodeKl>1001</CodeKl>")));  // an unknown outlet: the default
  // The payment is dated with the day of processing, 15.03.2024, and not with the 05.03.2024 the
  // archive gives.
  EXPECT_TRUE(m1.contains(QStringLiteral("<DocDate>") + ProgDate(fromQDate(QDate(2024, 3, 15))) +
                          QStringLiteral("</DocDate>")));
  EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), money + "agent7_a1_rh_dolg.zz"}),
            0);
  // The archives and their unpacked tables are gone.
  EXPECT_TRUE(QDir(pad + QStringLiteral("/agent7/Inbox")).entryList({"*.zip"}, QDir::Files).isEmpty());
  // The Temp folder may be gone or may remain empty; either passes.
  EXPECT_FALSE(QDir(pad + QStringLiteral("/agent7/Inbox/Temp")).exists() &&
               !QDir(pad + QStringLiteral("/agent7/Inbox/Temp")).isEmpty());
}

// An archive the archiver cannot unpack stays for the next run; a window
// without a handheld folder refuses to process (it would read the start
// folder's subfolders).
TEST(KubIncomingTest, ABrokenArchiveIsKeptAndNoHandheldFolderIsRefused) {
  KubWindowEnv k;
  const QString pad = globals().DirBase + QStringLiteral("/pads");
  k.saveProfile(pad);
  QDir().mkpath(pad + QStringLiteral("/agent7/Inbox"));
  QFile bad(pad + QStringLiteral("/agent7/Inbox/broken.zip"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // Plain text under a .zip name: the archive is found in the Inbox but cannot be read as one.
  bad.write("not a zip archive");
  bad.close();
  std::unique_ptr<TFormKUB> w(test::windowOfMenuRow<TFormKUB>("MenuKUB"));
  ASSERT_TRUE(w);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->ButLoad->click();
  EXPECT_TRUE(QFile::exists(bad.fileName()));
  EXPECT_TRUE(w->MemoInf->toPlainText().contains(QStringLiteral("broken.zip")))
      << w->MemoInf->toPlainText().toStdString();
  // Nothing is written from an archive that could not be read.
  EXPECT_TRUE(QDir(k.mob + QStringLiteral("/kub_money")).entryList(QDir::Files).isEmpty());
  ASSERT_FALSE(k.e.env.boxes.rec.journal.isEmpty());
  EXPECT_EQ(k.e.env.boxes.rec.journal.last().text,
            QStringLiteral("Архив «%1» распакован не полностью — архив не удалось прочитать. Архив оставлен.")
                .arg(bad.fileName()));
  // Emptied again so that the one box counted below belongs to the second click.
  k.e.env.boxes.rec.clear();
  w->EdPadDir->clear();
  w->ButLoad->click();
  ASSERT_EQ(k.e.env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(k.e.env.boxes.rec.journal[0].text, QStringLiteral("Не указана папка КПК."));
}

// The fixture is built for its clock: a date that cannot be read becomes tomorrow, 16.03.2024. A
// time after the date is dropped, a two-digit year 24 means 2024, and 31.02.2024 counts as
// unreadable instead of rolling over into March.
TEST(KubIncomingTest, ReceivedDates) {
  test::KubEnv e;
  EXPECT_EQ(toQDate(KubReceivedDate(QStringLiteral("05.03.2024"))), QDate(2024, 3, 5));
  EXPECT_EQ(toQDate(KubReceivedDate(QStringLiteral("2024-03-05 10:00:00"))), QDate(2024, 3, 5));
  EXPECT_EQ(toQDate(KubReceivedDate(QStringLiteral("5.3.24"))), QDate(2024, 3, 5));
  EXPECT_EQ(toQDate(KubReceivedDate(QStringLiteral("31.02.2024"))), QDate(2024, 3, 16));
  EXPECT_EQ(toQDate(KubReceivedDate(QString())), QDate(2024, 3, 16));
}

}  // namespace
}  // namespace lmw
