// The published stock on a temporary data folder: the web shop's list
// through a test template to a loopback FTP server, its command-line job,
// and the two stock files byte for byte against a loopback server.
#include <gtest/gtest.h>

#include "exchange/web/CloudShots.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "exchange/web/cloud/CloudStorage.h"
#include "exchange/web/cloud/PricePublish.h"
#include "exchange/web/cloud/ui/CloudWindows.h"
#include "exchange/web/cloud/ui/FormPricePublish.h"
#include "print/ui/EditForm.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/HttpLoopback.h"
#include "platform/fb/Query.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"
#include "support/FtpServer.h"
#include "support/SharedState.h"
#include "support/StoreFixture.h"
#include "support/DocSqlFixture.h"
#include "support/TestUtil.h"
#include "model/ModelTestUtil.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lmw::test {
namespace {

// Fills small sets of goods and compares what the publishing code sends with text written out by
// hand. CloudPrice works on the data folder: one list goes through a template to an FTP server,
// two others are posted to loopback web servers. CloudPriceSql and CloudPriceZzSql produce the
// information server's file from a database instead, where a line has eight fields in place of
// six. The runs take servers, default accounts and folders from the globals, so a test sets those
// before it starts a run. PriceCard describes one card: its stock is keyed by account, and
// accounts left out have none.
struct PriceCard {
  double code;
  QString name;
  double price;
  std::map<int, double> stock;
  int size = 0;
  double mip = 0;
};

// Writes one goods record per card and, for each, a block of stock records, one per account from 0
// to KSMax. With KSMax at 3 the blocks would begin at records 0, 4 and 8.
void writePriceCards(const std::vector<PriceCard>& cards) {
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.rewrite();
  kcc.rewrite();
  // An empty card takes record 0, so the given cards begin at record 1.
  std::vector<PriceCard> all{{0, QString(), 0, {}}};
  all.insert(all.end(), cards.begin(), cards.end());
  for (const PriceCard& c : all) {
    Baz b;
    b.setModel(c.code);
    b.setName(c.name);
    b.setP_c(c.price);
    b.setMip(c.mip);
    b.setSize_code(c.size);
    // Taken before the block is appended, when the number of stock records equals the index of the
    // block's first one.
    b.setUk(int32_t(kcc.count()));
    baza.append(b);
    // Accounts without stock get a record as well. Leaving them out would shorten the block, and
    // the reader would take the next card's stock for this one's.
    for (int a = 0; a <= globals().KSMax; ++a) {
      Kcc k;
      if (auto it = c.stock.find(a); it != c.stock.end()) k.setKol(it->second);
      kcc.append(k);
    }
  }
  baza.close();
  kcc.close();
}

// One line per item: code, name and stock.
const char* const kPriceTemplate =
    "{ i = 0; ПОВТОРЯТЬ }\r\n#КОД_Т(i):5 #НАИМЕН(i) #КОЛ(i):4:0\r\n{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\r\nНАЧАЛО КОНЕЦ";

class CloudPrice : public ::testing::Test {
 protected:
  ScopedSharedIni keepIni;  // cleared in SetUp, put back as it was at the end
  StoreFolder folder{10};
  ScopedRecordingPresenter boxes;
  sys::ScopedManualTime time{QDateTime(QDate(2026, 12, 10), QTime(12, 0))};
  QStringList protocol;
  void SetUp() override {
    freshSharedState();
    Globals& g = globals();
    g.DefShSkl = 0;
    g.DefShSkl2 = 1;
    g.FlagSQL = false;
    // The cards cover the filters: a code under 1000, a code entered twice, stocks near zero and a
    // negative one. Sizes 150 and 300 test how stock is filed by size.
    writePriceCards({{999, QStringLiteral("Мелочь"), 1, {{0, 9}}},
                {1001, QStringLiteral("Чай \"Высший\" & сорт, 1; ___ "), 100, {{0, 2.5}, {1, 5}}, 0, 0.25},
                {1001, QStringLiteral("Чай второй записи"), 90, {{0, 7}}},
                {10000, QStringLiteral("Кофе"), 250.5, {{1, 3}}, 150},
                {1002, QStringLiteral("Сахар"), 40, {{0, 0.5}, {2, 0.0005}, {3, 0.002}}, 300},
                {1003, QStringLiteral("Соль"), 10, {{0, -2}}}});
    writeFile(fs::resolveNoCase(fs::joinPath(g.DirCommon, QStringLiteral("\\model.txt"))),
              cp::toCp1251(QString::fromUtf8(kPriceTemplate)));
  }
  // Points the FTP settings at the given server. The folder is left empty, so files land in the
  // server's root, where the tests look for them.
  void ftp(FtpServer& s) {
    Globals& g = globals();
    g.FTPServer = QStringLiteral("127.0.0.1:%1").arg(s.port());
    g.FTPUser = s.user();
    g.FTPPas = s.password();
    g.FTPDir.clear();
    g.FTPPassive = true;
  }
  // The callback holds the fixture, so it must not be kept beyond the test.
  std::function<void(const QString&)> into() {
    return [this](const QString& l) { protocol << l; };
  }
};

TEST_F(CloudPrice, TheWebShopListGoesThroughTheTemplateAfterADelete) {
  FtpServer srv;
  ftp(srv);
  writeFile(srv.path(QStringLiteral("price.txt")), "old");
  web::TPriceToInternet run(into());
  // Empty names choose price.txt and the usual template. Then come the minimum stock of 1, the
  // account choice, where 2 is the sum of all, and UTF-8 switched off. Sugar has 0.5 + 0.0005 +
  // 0.002 = 0.5025 in all and so falls short of the minimum.
  const web::PriceRunResult r = run.RunWork(QString(), QString(), 1, 2, false);
  EXPECT_TRUE(r.prepared);
  EXPECT_TRUE(r.uploaded) << protocol.join('\n').toStdString();
  // Keys sort as text; the first card of a code is kept; "все" sums the
  // accounts; below the minimum and codes under 1000 stay out.
  ASSERT_EQ(run.Items.size(), 2u);
  // As text "10000" comes before "1001", because the fourth characters are 0 and 1; as numbers the
  // order would be the reverse.
  EXPECT_EQ(run.Items[0].model(), 10000);
  EXPECT_EQ(run.Items[1].model(), 1001);
  EXPECT_DOUBLE_EQ(run.Items[1].kol(), 7.5);
  // K gives the stock of one size. Coffee has size 150, so K(150) is 3 and K(1) is 0, while a card
  // without a size is filed under 1.
  EXPECT_DOUBLE_EQ(run.Items[0].K(150), 3);
  EXPECT_DOUBLE_EQ(run.Items[0].K(1), 0);
  EXPECT_DOUBLE_EQ(run.Items[1].K(1), 7.5);
  const QByteArray sent = readFile(srv.path(QStringLiteral("price.txt")));
  // The upload is the temporary file as it was written, with no conversion on the way.
  EXPECT_EQ(sent, readFile(fs::resolveNoCase(run.TempFile)));
  EXPECT_TRUE(cp::fromCp1251(sent).contains(QStringLiteral("Кофе"))) << sent.toStdString();
  const QStringList cmds = srv.commands();
  const int del = int(cmds.indexOf(QStringLiteral("DELE price.txt")));
  const int stor = int(cmds.indexOf(QStringLiteral("STOR price.txt")));
  EXPECT_GE(del, 0) << cmds.join('|').toStdString();
  EXPECT_GT(stor, del);
  EXPECT_TRUE(cmds.contains(QStringLiteral("PASS ***")));
  EXPECT_TRUE(protocol.contains(QStringLiteral("Прайс-лист отправлен на сервер (1).")));
  EXPECT_TRUE(std::any_of(protocol.begin(), protocol.end(), [](const QString& s) { return s.startsWith("--> "); }));
  for (const QString& l : protocol) EXPECT_FALSE(l.contains(srv.password())) << l.toStdString();
  // The minimum of 0 lists a zero stock, never a negative one; the default
  // account; UTF-8 when chosen.
  web::TPriceToInternet run0(into());
  // With account choice 0 just account 0 counts. Coffee has its stock on account 1, so it is
  // listed here with zero, while salt with -2 stays out.
  run0.RunWork(QStringLiteral("p.txt"), QString(), 0, 0, true);
  QStringList codes;
  for (const TListPrice& p : run0.Items) codes << QString::number(p.model());
  EXPECT_EQ(codes, (QStringList{"10000", "1001", "1002"}));
  EXPECT_DOUBLE_EQ(run0.Items[2].K(1), 0.5);  // size 300 counts as 1
  const QByteArray utf = readFile(srv.path(QStringLiteral("p.txt")));
  EXPECT_TRUE(QString::fromUtf8(utf).contains(QStringLiteral("Чай \"Высший\""))) << utf.toStdString();
}

TEST_F(CloudPrice, TheJobUploadsAndFailsLoudlyWithoutTheServer) {

  // The windows go into the shared registry because RunStartJob is not handed one.
  web::registerCloudWindows(shell::windowRegistry());
  {
    // The block ends the server's life but leaves its port in the globals, so the second run meets
    // a closed port.
    FtpServer srv;
    ftp(srv);
    const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("SENDPRICE")}), nullptr);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(srv.path(QStringLiteral("price.txt"))));
  }
  // The server is gone.
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("SENDPRICE")}), nullptr);
  ASSERT_TRUE(out.has_value());
  EXPECT_NE(out->exitCode, 0);
  // A job run has no window to report in, so its failure must be found in this log, and the FTP
  // password must not.
  const QString log = cp::fromCp1251(readFile(fs::resolveNoCase(fs::joinPath(globals().DirCommon, "\\infolog.txt"))));
  EXPECT_TRUE(log.contains(QStringLiteral("SENDPRICE: "))) << log.toStdString();
  EXPECT_FALSE(log.contains(globals().FTPPas)) << log.toStdString();
  // In SQL mode the data folder is not current: message 300 and a failure.
  globals().FlagSQL = true;
  // Emptied so that the count below is exact: one box for each of the two keys.
  boxes.rec.clear();
  for (const char* key : {"SENDPRICE", "SENDMINI"}) {
    // A port with no listener, so a job that went on in spite of the mode would not reach a server
    // either.
    GlobalIni().writeString(QStringLiteral("LMMini"), QStringLiteral("Server"), QStringLiteral("127.0.0.1:1"));
    const auto sql = shell::RunStartJob(shell::ParseStartKeys({QString::fromLatin1(key)}), nullptr);
    ASSERT_TRUE(sql.has_value());
    EXPECT_NE(sql->exitCode, 0) << key;
  }
  ASSERT_EQ(boxes.rec.journal.size(), 2);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("В данной версии программы операция не поддерживается !"));
  // The mode is shared by the whole process, so it is put back.
  globals().FlagSQL = false;
}

TEST_F(CloudPrice, TheMiniEditionsFileByteForByte) {
  // Names with the separator and one that begins with a quote.
  writePriceCards({{1001, QStringLiteral("Чай \"Высший\" & сорт, 1; ___ "), 100, {{0, 2.5}, {1, 5}}, 0, 0.25},
                   {1001, QStringLiteral("Чай второй записи"), 90, {{0, 7}}},
                   {1004, QStringLiteral("\"Ромашка\" сбор;\r\n25 пак."), 50, {{0, 3}}}});
  LoopbackHttp mini({{200, "saved 3"}});
  web::ServicePost post;
  // The blanks around the server are cut: the request arrives at /m/save-ost.php.
  ASSERT_TRUE(web::RunPriceToMini(post, QStringLiteral(" ") + mini.host() + QStringLiteral("/m "), into()));
  // Both cards with code 1001 are listed here, unlike in the web shop's list. The stock is that of
  // account 0 alone, 2.500 and not 7.500. A ";" or a line-break character inside a name becomes a
  // blank, so ";\r\n" turns into three. A name that begins with a quote is wrapped in quotes with
  // its own quotes doubled.
  const QByteArray want = cp::toCp1251(QStringLiteral(
      "1001;Чай \"Высший\" & сорт, 1;2.500;100.00;0.250;\r\n"
      "1001;Чай второй записи;7.000;90.00;0.000;\r\n"
      "1004;\"\"\"Ромашка\"\" сбор   25 пак.\";3.000;50.00;0.000;\r\n"));
  const QString path = fs::resolveNoCase(fs::joinPath(globals().DirTemp, "\\ost-vk.zz"));
  const QByteArray file = readFile(path);
  EXPECT_EQ(file, want) << cp::fromCp1251(file).toStdString();
  // Python's csv reader finds five fields and the empty one after the last ";".
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"),
           {QStringLiteral("-c"), QStringLiteral("import csv, json, sys\n"
                                                 "print(json.dumps(list(csv.reader(open(sys.argv[1], encoding='cp1251', "
                                                 "newline=''), delimiter=';'))))"),
            path});
  ASSERT_TRUE(py.waitForFinished(30000) && py.exitCode() == 0) << py.readAllStandardError().toStdString();
  const QVariantList rows = QJsonDocument::fromJson(py.readAllStandardOutput()).toVariant().toList();
  ASSERT_EQ(rows.size(), 3);
  // A quote in the middle of a field that does not begin with one is plain text to the csv reader,
  // which is why this name needs no wrapping.
  EXPECT_EQ(rows[0].toStringList(), (QStringList{"1001", "Чай \"Высший\" & сорт, 1", "2.500", "100.00", "0.250", ""}));
  // The doubled quotes come back as single ones, so the reader sees the name as it was entered,
  // apart from the blanks.
  EXPECT_EQ(rows[2].toStringList(), (QStringList{"1004", "\"Ромашка\" сбор   25 пак.", "3.000", "50.00", "0.000", ""}));
  ASSERT_EQ(mini.seen().size(), 1u);
  const HttpSeen s = mini.seen()[0];
  EXPECT_EQ(s.path, "/m/save-ost.php");
  EXPECT_EQ(s.names(), (QList<QByteArray>{"file", "action", "userfile"}));
  EXPECT_EQ(s.part("file")->data, "ost-vk.zz");
  EXPECT_EQ(s.part("action")->data, "save-ost");
  // The posted part is the file's exact bytes, still in windows-1251.
  EXPECT_EQ(s.part("userfile")->data, want);
  EXPECT_EQ(s.part("userfile")->contentType, "application/octet-stream");
  EXPECT_TRUE(protocol.contains(QStringLiteral("saved 3")));
  EXPECT_EQ(protocol.last(), QStringLiteral("Прайс-лист отправлен на сервер."));
  protocol.clear();
  // A server of blanks counts as none: the run returns false and the message is the sole line of
  // the protocol.
  EXPECT_FALSE(web::RunPriceToMini(post, QStringLiteral("  "), into()));
  EXPECT_EQ(protocol, QStringList{QStringLiteral("Необходимо задать сервер.")});
}

TEST_F(CloudPrice, TheInformationServersFileFromTheDataFolder) {
  ScopedKlients klients;
  klients.add(0, QStringLiteral("Склад \"Главный\", 1"));
  Pk second = ScopedKlients::card(1, QStringLiteral("Второй"));
  // The additional name replaces the card's own in the file, trimmed and with the ";" turned into
  // a blank.
  second.setDopName(QStringLiteral(" Магазин; у дома "));
  klients.add(second);
  LoopbackHttp srv({{200, "1"}});
  globals().DiscountServer = srv.host();
  globals().UseServerR = false;
  web::ServicePost post;
  ASSERT_TRUE(web::RunPriceToDiscount(post, into())) << protocol.join('\n').toStdString();
  const QByteArray file = readFile(fs::resolveNoCase(fs::joinPath(globals().DirBase, "\\EXPORT\\price.zz")));
  const QString tea = QStringLiteral("Чай  Высший    сорт  1 ");  // the ";" before the blanks cut off
  const QString main = QStringLiteral("Склад  Главный   1"), shop = QStringLiteral("Магазин  у дома");
  // One line per card and account: name, name in capitals, account, its name, stock, price. Stock
  // is rounded to a whole number, so 2.5 gives 3 and 0.5 gives 1. Sugar's 0.002 on account 3 is
  // still listed, as 0, while its 0.0005 on account 2 is not. Account 3 has no card here, so its
  // number stands in for the name. The item with code 999 and the negative stock are left out.
  const QString want = tea + ";" + tea.toUpper() + ";0;" + main + ";3;100.00;\r\n" + tea + ";" + tea.toUpper() +
                       ";1;" + shop + ";5;100.00;\r\n" + "Чай второй записи;ЧАЙ ВТОРОЙ ЗАПИСИ;0;" + main + ";7;90.00;\r\n" +
                       "Кофе;КОФЕ;1;" + shop + ";3;250.50;\r\n" + "Сахар;САХАР;0;" + main + ";1;40.00;\r\n" +
                       "Сахар;САХАР;3;3;0;40.00;\r\n";
  EXPECT_EQ(cp::fromCp1251(file).toStdString(), want.toStdString());
  ASSERT_EQ(srv.seen().size(), 1u);
  EXPECT_EQ(srv.seen()[0].path, "/index.php");
  EXPECT_EQ(srv.seen()[0].part("action")->data, "put");
  EXPECT_EQ(srv.seen()[0].part("file")->data, "price.zz");
  EXPECT_EQ(srv.seen()[0].part("userfile")->data, file);
}

TEST_F(CloudPrice, TheWindowsOpenFromTheirMenuRows) {
  shell::WindowRegistry r;
  web::registerCloudWindows(r);
  const auto open = [&](const char* item) {
    const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(item));
    EXPECT_NE(row, nullptr) << item;
    return std::unique_ptr<QObject>(r.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
  };
  // Written before the window is created, because its boxes are filled from the ini at that time.
  GlobalIni().writeString(QStringLiteral("FTP"), QStringLiteral("PriceToFTP2"), QStringLiteral("second.txt"));
  GlobalIni().writeString(QStringLiteral("FTP"), QStringLiteral("MinCount"), QStringLiteral("3"));
  {
    auto o = open("MenuPriceInternet");
    auto* w = qobject_cast<web::TFormPriceToInternet*>(o.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->EdFileName->text(), QStringLiteral("price.txt"));
    EXPECT_EQ(w->EdFileName2->text(), QStringLiteral("second.txt"));
    EXPECT_EQ(w->EdCount->text(), QStringLiteral("3"));
    cloudShot(w, "price-internet");
    // Opens the editor on the second list's template, and the file must exist by then.
    w->ButModel2->click();
    ASSERT_NE(w->Editor.data(), nullptr);
    EXPECT_TRUE(w->Editor->windowTitle().startsWith(QStringLiteral("Редактирование шаблона экспорта ")));
    EXPECT_TRUE(QFile::exists(web::TFormPriceToInternet::ModelFile(2)));
    w->Editor->close();
    w->EdCount->setText(QStringLiteral("x"));
    w->ComBoxSh->setCurrentIndex(2);
    // Closing the window saves its settings. The count "x" is not a number and is stored as 1; the
    // chosen account index is stored as 2.
    w->close();
  }
  EXPECT_EQ(GlobalIni().readString("FTP", "MinCount", ""), QStringLiteral("1"));
  EXPECT_EQ(GlobalIni().readString("FTP", "ShInd", ""), QStringLiteral("2"));
  {
    auto o = open("MenuPriceLMMini");
    auto* w = qobject_cast<web::TFormPriceToMini*>(o.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Прайс-лист \"Лисмар-Мини\""));
    cloudShot(w, "price-mini");
  }
  {
    auto o = open("MenuPriceToDiscount");
    auto* w = qobject_cast<web::TFormPriceToDiscount*>(o.get());
    ASSERT_NE(w, nullptr);
    // Cleared after the window was opened, so the message must come from a check made at the
    // click.
    globals().DiscountServer.clear();
    w->ButRun->click();
    EXPECT_EQ(w->MemoInfo->toPlainText(), QStringLiteral("Необходимо задать сервер."));
    cloudShot(w, "price-discount");
  }
}

}  // namespace
}  // namespace lmw::test

namespace lmw::test {
namespace {

class CloudPriceSql : public DocSqlFixture {};

// Same publishing call as for the data folder, now fed by the database. The lines gain two fields
// at the end, the first of them 80.00 for the card given a second price. Accounts have no names
// here, so their numbers appear twice.
TEST_F(CloudPriceSql, TheInformationServersFileFromTheDatabaseHasEightFields) {
  // The comma, the blank and the opening quote become three blanks. The underscores at the end are
  // cut, and the closing quote leaves one blank behind.
  addGoods({1001, QStringLiteral("Чай, \"зеленый\"__"), 100, 80}, 0, 2.5);
  addGoods({1002, QStringLiteral("Сахар"), 40}, 3, 0.002);
  // Too small to be listed at all, whereas the 0.002 above gives a line with stock 0.
  addGoods({1003, QStringLiteral("Соль"), 10}, 2, 0.0005);
  addGoods({999, QStringLiteral("Мелочь"), 1}, 1, 4);  // no code filter in the database
  // Closes the fixture's connection, so the publishing run opens its own.
  dm->DisConnectDB();
  LoopbackHttp srv({{200, "1"}});
  globals().DiscountServer = srv.host();
  globals().UseServerR = false;
  QTemporaryDir base;
  // A new empty folder, so the run has to create EXPORT in it.
  globals().DirBase = base.path();
  web::ServicePost post;
  QStringList protocol;
  ASSERT_TRUE(web::RunPriceToDiscount(post, [&](const QString& s) { protocol << s; })) << protocol.join('\n').toStdString();
  const QByteArray file = readFile(base.filePath(QStringLiteral("EXPORT/price.zz")));
  EXPECT_EQ(cp::fromCp1251(file).toStdString(),
            QStringLiteral("Чай   зеленый ;ЧАЙ   ЗЕЛЕНЫЙ ;0;0;3;100.00;80.00;0.00;\r\n"
                           "Сахар;САХАР;3;3;0;40.00;0.00;0.00;\r\n"
                           "Мелочь;МЕЛОЧЬ;1;1;4;1.00;0.00;0.00;\r\n")
                .toStdString());
  ASSERT_EQ(srv.seen().size(), 1u);
  EXPECT_EQ(srv.seen()[0].part("userfile")->data, file);
}

// The stock file's lines from the database, batch by batch, with its
// statements counted: one reading of the batches and one of their stock,
// however many batches there are.
class CloudPriceZzSql : public DocSqlFixture {
 protected:
  QTemporaryDir dir;
  web::AccountNames101 names;
  void SetUp() override {
    DocSqlFixture::SetUp();
    // Accounts 0 to 5 are in use; the rows below go past this limit on purpose.
    globals().KSMax = 5;
    // Accounts beyond the limit are named too, so when one is left out of the file the cause is
    // the limit and not a missing name.
    for (size_t i = 0; i < names.size(); ++i) names[i] = QStringLiteral("Склад %1").arg(i);
  }
  // Adds a stock row to the batch with this code, looking its id up in BAZA; an unknown code
  // inserts nothing. The quantity is passed as text and goes into the statement as written, so
  // 0.0005 is not altered by number formatting.
  void stockRow(int code, int account, const char* kol) {
    exec(QStringLiteral("INSERT INTO KCC (KCC_ID, KCC_H, KCC_KOL, KCC_R_KOL) SELECT BAZA_ID, %1, %2, 0 FROM BAZA "
                        "WHERE BAZA_MODEL = %3")
             .arg(account)
             .arg(QLatin1String(kol))
             .arg(code));
  }
  // The file and the statements its writing ran, from a fresh connection.
  std::pair<QString, long long> write(bool* ok = nullptr) {
    DataMod().DisConnectDB();
    const QString path = dir.filePath(QStringLiteral("price.zz"));
    // A file left by an earlier call would hide a run that wrote none.
    QFile::remove(path);
    // The counter runs on through the whole process, so the difference of two readings is the cost
    // of this one call. It is read after the disconnect, which therefore does not count.
    const long long before = fb::Query::statementsRun();
    const bool done = web::cloudStorage().WritePriceZz(path, names);
    const long long ran = fb::Query::statementsRun() - before;
    if (ok) *ok = done;
    // The marker keeps a file that was not written apart from one that is empty.
    return {QFile::exists(path) ? cp::fromCp1251(readFile(path)) : QStringLiteral("<none>"), ran};
  }
};

TEST_F(CloudPriceZzSql, EachBatchGetsItsOwnAccountsAndTheStatementsDoNotGrowWithTheBatches) {
  addGoods({1001, QStringLiteral("Чай"), 100, 80}, 0, 2.5);
  addGoods({1002, QStringLiteral("Сахар"), 40}, 0, 0);  // only the empty row every batch gets
  addGoods({1003, QStringLiteral("Соль"), 10}, 0, 6);
  addGoods({1004, QStringLiteral("Перец"), 10}, 0, 0);
  dm->DisConnectDB();
  stockRow(1001, 1, "5");
  stockRow(1002, 2, "7");
  // Leaves this batch with no stock row whatsoever, not even an empty one. It must drop out
  // without shifting its neighbours' stock.
  exec(QStringLiteral("DELETE FROM KCC WHERE KCC_ID IN (SELECT BAZA_ID FROM BAZA WHERE BAZA_MODEL = 1003)"));
  stockRow(1004, 3, "0.0005");  // below what is shown
  stockRow(1004, 4, "-2");
  stockRow(1004, 5, "12");
  stockRow(1004, 6, "9");  // beyond the last account in use
  const auto [small, smallRan] = write();
  // Four lines remain. Pepper keeps just account 5 with 12: 0.0005 is too small, -2 is negative
  // and account 6 lies beyond KSMax.
  const QString want = QStringLiteral(
      "Чай;ЧАЙ;0;Склад 0;3;100.00;80.00;0.00;\r\n"
      "Чай;ЧАЙ;1;Склад 1;5;100.00;80.00;0.00;\r\n"
      "Сахар;САХАР;2;Склад 2;7;40.00;0.00;0.00;\r\n"
      "Перец;ПЕРЕЦ;5;Склад 5;12;10.00;0.00;0.00;\r\n");
  EXPECT_EQ(small.toStdString(), want.toStdString());

  // The first four batches stay in the database, so the larger file begins with the same lines.
  QString more = want;
  for (int i = 0; i < 26; ++i) {
    addGoods({double(2000 + i), QStringLiteral("Товар %1").arg(2000 + i), 1}, 0, 0);
    // The accounts go round from 1 to 5 and the stock is the index plus one: for i = 7 it is item
    // 2007 on account 3 with 8. A stock joined to the wrong batch would thus show up at once.
    more += QStringLiteral("Товар %1;ТОВАР %1;%2;Склад %2;%3;1.00;0.00;0.00;\r\n").arg(2000 + i).arg(1 + i % 5).arg(i + 1);
  }
  dm->DisConnectDB();
  // The pointer is valid during the call, because the temporary byte array lives to the end of the
  // statement.
  for (int i = 0; i < 26; ++i) stockRow(2000 + i, 1 + i % 5, QByteArray::number(i + 1).constData());
  const auto [large, largeRan] = write();
  EXPECT_EQ(large.toStdString(), more.toStdString());
  // With 4 batches and with 30 the number must be equal; one query per batch would add 26.
  EXPECT_EQ(largeRan, smallRan) << "4 batches ran " << smallRan << " statements, 30 ran " << largeRan;
}

// Account 6 in the test above is passed over quietly, but account 101 makes the whole writing
// fail, and no partial file is left behind.
TEST_F(CloudPriceZzSql, AStockRowBeyondTheAccountsWritesNoFile) {
  addGoods({1001, QStringLiteral("Чай"), 100}, 0, 2);
  dm->DisConnectDB();
  stockRow(1001, 101, "1");
  // Starts as true, so the false expected below can come only from the call.
  bool ok = true;
  EXPECT_EQ(write(&ok).first, QStringLiteral("<none>"));
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace lmw::test
