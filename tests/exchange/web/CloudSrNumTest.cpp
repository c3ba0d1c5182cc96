// The serial-numbers database: the central workplace's rows that the
// server lacks sent (embedded engine, loopback server), the search reply
// read, and the search list with its file.
#include <gtest/gtest.h>

#include "exchange/web/CloudShots.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "exchange/web/cloud/SrNumBase.h"
#include "exchange/web/cloud/ui/CloudWindows.h"
#include "exchange/web/cloud/ui/FormBDSrNum.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/HttpLoopback.h"
#include "platform/report/Report.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "support/DocSqlFixture.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

namespace lmw::test {
namespace {

// Checks the serial-number exchange from three sides: sending local rows, parsing a search reply,
// and the window that collects the finds. The fixture fills linked tables, where a serial number
// points to an item and the item to its document, so that the sender can compare local IDs with
// the ID lists a loopback server returns. The parser test needs neither database nor server. The
// window test runs one long sequence in which the found rows live both in the table and in the
// current XML file, and later steps depend on what earlier ones left there.
class CloudSrNumSql : public DocSqlFixture {
 protected:
  void SetUp() override {
    DocSqlFixture::SetUp();
    exec("INSERT INTO DOC (ID, DAT, NOM, INFO, PRIM) VALUES (1, '2026-11-02', 15, 'Поставщик 1', 'п1')");
    exec("INSERT INTO DOC (ID, DAT, NOM, INFO, PRIM) VALUES (2, '2026-11-20', 16, 'Поставщик 2', '')");
    exec("INSERT INTO ITEMS (ID, ID_DOC, NAME, GTD, REGION, CODE, ART3) VALUES (10, 1, 'Дрель', '1013', 'Китай', 2001, 1)");
    exec("INSERT INTO ITEMS (ID, ID_DOC, NAME, GTD, REGION, CODE, ART3) VALUES (11, 2, 'Пила', '', 'Россия', 2002, 3)");
    // Serial 100 leads through item 10 to document 1; serials 101 and 102 lead through item 11 to
    // document 2. The expected uploads and search results below follow from these links.
    exec("INSERT INTO SRNUM (ID, ID_SKU, SN) VALUES (100, 10, 'SN-A1')");
    exec("INSERT INTO SRNUM (ID, ID_SKU, SN) VALUES (101, 11, 'SN-B2')");
    exec("INSERT INTO SRNUM (ID, ID_SKU, SN) VALUES (102, 11, 'SN-B3')");
    dm->DisConnectDB();
  }
};

TEST_F(CloudSrNumSql, OnlyTheRowsTheServerLacksAreSent) {
  // The first three replies are the IDs the server already has: document 1, items 10 and 11,
  // serials 100 and 102. That leaves document 2 and serial 101 to send, hence the result 2. The
  // space and the closing ";" in the third list must not upset the comparison.
  LoopbackHttp srv({{200, "1"}, {200, "10;11"}, {200, "100; 102;"}, {200, "ok"}});
  globals().DiscountServer = srv.host();
  globals().UseServerR = false;
  web::ServicePost post;
  QStringList protocol;
  web::TBDSrNum run(post, [&](const QString& s) { protocol << s; });
  EXPECT_EQ(run.SendToServer(), 2);
  const auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].path, "/save-snum.php");
  EXPECT_EQ(seen[0].part("action")->data, "select_doc");
  // Requests 0 to 2 fetch the ID lists, so the inserts start at index 3. The document goes before
  // its serial number, and no item is sent between them because the server knows both. names() is
  // compared as a list, so the order of the fields counts too.
  EXPECT_EQ(seen[3].names(), (QList<QByteArray>{"action", "ID", "dat", "nom", "info", "prim"}));
  EXPECT_EQ(seen[3].part("action")->data, "insert_doc");
  EXPECT_EQ(seen[3].part("ID")->data, "2");
  EXPECT_EQ(seen[3].part("dat")->data, "2026-11-20");
  EXPECT_EQ(seen[3].part("nom")->data, "16");
  EXPECT_EQ(seen[3].part("info")->data, cp::toCp1251(QStringLiteral("Поставщик 2")));
  EXPECT_EQ(seen[4].names(), (QList<QByteArray>{"action", "ID_SKU", "ID", "sn"}));
  EXPECT_EQ(seen[4].part("ID")->data, "101");
  EXPECT_EQ(seen[4].part("sn")->data, "SN-B2");
  // The numbers match the ID counts of the three replies: one, two and two. The closing ";" of the
  // third adds no extra ID.
  EXPECT_EQ(protocol.first(), QStringLiteral("1 / 2 / 2"));
  // The local search: by serial number, or also by name.
  globals().DiscountRoot = true;
  shell::WindowRegistry r;
  web::registerCloudWindows(r);
  QTemporaryDir base;
  globals().DirBase = base.path();
  std::unique_ptr<QObject> o(r.create({QStringLiteral("TFormBDSrNum"), 29, QString(), nullptr, {}}));
  auto* w = qobject_cast<web::TFormBDSrNum*>(o.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Pages->count(), 2);
  EXPECT_EQ(w->StGInfo->rowCount(), 3);
  // Setting the text is enough to filter again. "B" is found inside SN-B2 and SN-B3, so the match
  // is not tied to the start of the number.
  w->EdFind->setText(QStringLiteral("B"));
  EXPECT_EQ(w->StGInfo->rowCount(), 2);
  w->EdFind->setText(QStringLiteral("Дрель"));
  EXPECT_EQ(w->StGInfo->rowCount(), 0);
  // The item name was ignored while the box was off. Ticking it repeats the search with the text
  // already entered, and "Дрель" then finds SN-A1.
  w->CBoxUseName->click();
  ASSERT_EQ(w->StGInfo->rowCount(), 1);
  EXPECT_EQ(w->StGInfo->item(0, 1)->text(), QStringLiteral("SN-A1"));
  EXPECT_EQ(w->StGInfo->item(0, 9)->text(), QStringLiteral("Да"));
  cloudShot(w, "srnum-main");
}

TEST(CloudSrNumReply, OnePassOfEntitiesAndTheFields) {
  const TDateTime now = fromQDate(QDate(2026, 12, 10));
  // The current time is passed in as the fallback for a date that cannot be read. Entity names
  // work in either case here: "&LT;1&gt;" gives "<1>", and the second ";" after it is the one that
  // ends the field.
  const auto r = web::ParseSNInfo(
      QStringLiteral("sn=SN-1;name=Чай &amp;amp; кофе &LT;1&gt;;nom=12;dat=2026-12-01;info=Пост=1;prim=;gtd=10130010;"
                     "region=Китай;art3=3"),
      now);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->SN, QStringLiteral("SN-1"));
  // One level of the server's double escape is left; a ";" of an entity
  // does not end the name.
  EXPECT_EQ(r->SKUName, QStringLiteral("Чай &amp; кофе <1>"));
  EXPECT_EQ(r->DocN, 12);
  EXPECT_EQ(r->DocDat, fromQDate(QDate(2026, 12, 1)));
  // A field is split at its first "="; later ones belong to the value.
  EXPECT_EQ(r->Info, QStringLiteral("Пост=1"));
  EXPECT_EQ(r->Region, QStringLiteral("Китай"));
  EXPECT_TRUE(r->FlagDK);
  EXPECT_TRUE(r->FlagDM);
  // Unreadable fields do not reject the record: the number becomes 0, the date becomes now, and
  // the flags stay off. With art3=3 above, both flags are set.
  const auto bad = web::ParseSNInfo(QStringLiteral("sn=X;nom=x;dat=вчера;art3=z"), now);
  ASSERT_TRUE(bad.has_value());
  EXPECT_EQ(bad->DocN, 0);
  EXPECT_EQ(bad->DocDat, now);
  EXPECT_FALSE(bad->FlagDK);
  EXPECT_FALSE(web::ParseSNInfo(QStringLiteral("-"), now).has_value());
  EXPECT_FALSE(web::ParseSNInfo(QStringLiteral(""), now).has_value());
  TRecSNInfo x;
  const std::pair<std::pair<bool, bool>, const char*> infos[] = {
      {{false, false}, ""}, {{true, false}, "ДК"}, {{false, true}, "ДМ"}, {{true, true}, "ДК+ДМ"}};
  for (const auto& [flags, want] : infos) {
    x.FlagDK = flags.first;
    x.FlagDM = flags.second;
    EXPECT_EQ(web::SNFindSetValue(x, QStringLiteral("InfoD")), QString::fromUtf8(want));
  }
}

TEST(CloudSrNumWindow, SearchesListTheNewestFirstAndKeepTheFile) {
  StoreFolder folder{10};
  // The clock is fixed because the file name proposed for saving contains the date and time: 12:00
  // on this day gives "2026-12-10_12-00".
  sys::ScopedManualTime time{QDateTime(QDate(2026, 12, 10), QTime(12, 0))};
  ScopedRecordingPresenter boxes;
  globals().DiscountRoot = false;
  globals().UseServerR = false;
  // One reply for each of the four searches, in order. The first name has a bare "&" and "<" to
  // test the escaping in the XML file; the last reply has a name but no serial number.
  LoopbackHttp srv({{200, cp::toCp1251(QStringLiteral("sn=SN-1;name=Дрель & <сверло>;nom=5;dat=2026-11-02;art3=1"))},
                    {200, cp::toCp1251(QStringLiteral("sn=SN-2;name=Пила;nom=6;dat=2026-11-03;art3=2"))},
                    {200, "-"},
                    {200, "name=без номера"}});
  globals().DiscountServer = srv.host();
  shell::WindowRegistry r;
  web::registerCloudWindows(r);
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuBDSrNum"));
  ASSERT_NE(row, nullptr);
  std::unique_ptr<QObject> o(r.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
  auto* w = qobject_cast<web::TFormBDSrNum*>(o.get());
  ASSERT_NE(w, nullptr);
  // Not the central workplace: no local tables, no send button.
  EXPECT_EQ(w->Pages->count(), 1);
  EXPECT_EQ(w->Pages->indexOf(w->TSMain), -1);
  const auto search = [&](const char* text) {
    w->EdFindServer->setText(QString::fromUtf8(text));
    // Setting the text does not start a server search, so the Enter key is signalled by hand.
    emit w->EdFindServer->returnPressed();
  };
  search(" SN-1 ");
  search("SN-2");
  EXPECT_EQ(srv.seen()[0].part("find")->data, "SN-1");
  ASSERT_EQ(w->StGFindSet->rowCount(), 2);
  EXPECT_EQ(w->StGFindSet->item(0, 1)->text(), QStringLiteral("SN-2"));
  EXPECT_EQ(w->StGFindSet->item(1, 1)->text(), QStringLiteral("SN-1"));
  const QString file = web::SNCurrentFile();
  EXPECT_TRUE(file.endsWith(QStringLiteral("/SNFiles/Текущий_поиск.xml"))) << file.toStdString();
  QProcess lint;
  // Needs xmllint on the path. With --noout it prints no document and reports through its exit
  // code whether the XML is well formed.
  lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
  ASSERT_TRUE(lint.waitForFinished(30000));
  EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
  const QString xml = QString::fromUtf8(readFile(file));
  EXPECT_TRUE(xml.contains(QStringLiteral("<SKUName>Дрель &amp; &lt;сверло&gt;</SKUName>"))) << xml.toStdString();
  EXPECT_LT(xml.indexOf(QStringLiteral("<SN>SN-2</SN>")), xml.indexOf(QStringLiteral("<SN>SN-1</SN>")));
  // The newest row stands first but has Ind 2, so Ind is not the position counted from the top.
  EXPECT_TRUE(xml.contains(QStringLiteral("<rec>\n    <Ind>2</Ind>\n    <SN>SN-2</SN>\n    <SKUName>Пила</SKUName>")))
      << xml.toStdString();
  cloudShot(w, "srnum-find");
  // Nothing found, and a row without a number: nothing changes.
  search("zzz");
  EXPECT_EQ(w->LabInfo->text(), QStringLiteral("Совпадений не найдено"));
  search("x");
  EXPECT_EQ(w->StGFindSet->rowCount(), 2);
  // The print has the rows.
  auto rep = w->PrintReport();
  EXPECT_GE(rep->pageCount(), 1);
  // Saved to a file of the user's choice, proposed in the work folder.
  FileDialogRecorder files;
  setFileDialogPresenter(&files);
  const QString saved = QDir(web::SNWorkDir()).filePath(QStringLiteral("мой.xml"));
  // The dialog's answer has to be queued before the call that opens it, and the same goes for the
  // Yes answers to the confirmations below.
  files.queueFile(saved);
  w->ButSaveClick();
  ASSERT_EQ(files.journal.size(), 1);
  EXPECT_EQ(files.journal[0].start,
            QDir(web::SNWorkDir()).filePath(QStringLiteral("Результыты_поиска_2026-12-10_12-00.xml")));
  EXPECT_EQ(readFile(saved), readFile(file));
  // Cleared: the current file keeps the rows; loading the saved file brings them back.
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButClearClick();
  EXPECT_EQ(w->StGFindSet->rowCount(), 0);
  // The copy still equals the current file, so clearing emptied the table alone. Table and file
  // differ from here until the load.
  EXPECT_EQ(readFile(saved), readFile(file));
  boxes.rec.queueAnswer(MsgResult::Yes);
  files.queueFile(saved);
  w->ButLoadClick();
  EXPECT_EQ(files.journal[1].caption, QStringLiteral("Выбор файла результатов поиска"));
  EXPECT_EQ(files.journal[1].start, web::SNWorkDir());
  EXPECT_EQ(w->StGFindSet->rowCount(), 2);
  setFileDialogPresenter(nullptr);
  // A new window reads the list back; deleting both rows leaves an empty root.
  std::unique_ptr<QObject> o2(r.create({QStringLiteral("TFormBDSrNum"), 29, QString(), nullptr, {}}));
  auto* w2 = qobject_cast<web::TFormBDSrNum*>(o2.get());
  ASSERT_EQ(w2->StGFindSet->rowCount(), 2);
  // The order survives the file: SN-2 is still first, and row 1 is SN-1, whose art3=1 set FlagDK.
  EXPECT_EQ(w2->FindSet.rows()[0].SKUName, QStringLiteral("Пила"));
  EXPECT_TRUE(w2->FindSet.rows()[1].FlagDK);
  boxes.rec.queueAnswer(MsgResult::Yes);
  boxes.rec.queueAnswer(MsgResult::Yes);
  // The test selects no row itself. Each call asks once, which uses up one of the two queued
  // answers, and removes one row.
  w2->MenuDelClick();
  w2->MenuDelClick();
  EXPECT_EQ(w2->StGFindSet->rowCount(), 0);
  const QString empty = QString::fromUtf8(readFile(file));
  // An XML writer may put a space before the closing slash or not; both forms mean the same empty
  // root.
  EXPECT_TRUE(empty.contains(QStringLiteral("<list />")) || empty.contains(QStringLiteral("<list/>"))) << empty.toStdString();
}

}  // namespace
}  // namespace lmw::test
