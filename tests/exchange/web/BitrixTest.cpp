// The CRM exchange on a temporary data folder against a loopback service:
// deal payments and expenses booked once as money operations (read back by
// a Python struct reader), the mapping of payment types and parties, the
// refusal in SQL mode, the deal state posted, and two workstations
// importing the same deals at once.
#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QPointer>
#include <QPushButton>
#include <QFile>
#include <QProcess>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "docs/DocsFixture.h"
#include "docs/cash/NaklNal.h"
#include "docs/cash/ui/CashWindows.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "exchange/web/portal/GetSI.h"
#include "exchange/web/portal/ListsSI.h"
#include "exchange/web/portal/SendSI.h"
#include "shell/menu/MainMenu.h"
#include "exchange/web/portal/Bitrix.h"
#include "exchange/web/portal/ui/PortalWindows.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/HttpLoopback.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"
#include "store/CardFiles.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/TypedFile.h"
#include "store/lock/FlatLockBackend.h"
#include "support/OtherStation.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"
#include "support/ScopedKlientDir.h"

namespace lmw::test {
namespace {

// The live money operations as Python's struct reader sees them.
QStringList moneyByPython() {
  // Reading the file back through a separate struct reader checks the bytes on disk, so a mistake
  // shared by the C++ reader and writer cannot hide itself.
  QProcess p;
  p.start(QStringLiteral("python3"), {fixturePath(QStringLiteral("exchange/web/read_portal.py")),
                                      QStringLiteral("money"), fileTable().balans.path});
  // EXPECT is used because ASSERT macros need a void function and this one returns a list. A
  // missing interpreter or a non-zero exit therefore marks the test failed but still returns
  // whatever output was read.
  EXPECT_TRUE(p.waitForFinished());
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // Dropping empty parts removes the piece after the final newline, so size() of the result counts
  // money records exactly.
  return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
// Joined into one std::string, a mismatch is printed by gtest as a readable line-by-line
// difference.
std::string lines(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

// Counterparties: expense groups 102 and 103 with a client each.
void writeCards() {
  // The client file is first filled with blank records of code -1, slots 0 to 1010, so that the
  // highest code written below, 1007, falls inside the file.
  TypedFile<Pk> kl(fileTable().klient);
  kl.rewrite();
  for (int slot = 0; slot <= 1010; ++slot) {
    Pk p;
    p.setKod(-1);
    kl.append(p);
  }
  kl.close();
  // Code and group go in through both the plain and the int16_t setters, and the two must agree;
  // the codes used here, up to 1007, fit in 16 bits. The groups 102 and 103 are cards themselves
  // with group 0, and a client belongs to one by carrying its code in gr.
  auto card = [](int kod, const char* name, int gr) {
    Pk p;
    p.setKod(kod);
    p.setHh(kod);
    p.set_kod(int16_t(kod));
    p.set_hh(int16_t(kod));
    p.setName(QString::fromUtf8(name));
    p.setGrKod(gr);
    p.set_GrKod(int16_t(gr));
    WriteCard(fileTable().klient, p);
  };
  card(102, "Поставщики", 0);
  card(103, "Расходы", 0);
  card(1005, "ООО Ромашка", 103);
  card(1007, "Аренда Плюс", 102);
  TypedFile<Pk> sh(fileTable().bz_pk);
  sh.rewrite();
  // In this file the slot number is the code. Only slot 100 gets a name, and nothing exists above
  // it, which is why the accounts 105 and 106 of the mapping have no card here and the tests
  // expect the name "Все" for them.
  for (int slot = 0; slot <= 100; ++slot) {
    Pk p;
    p.setKod(slot);
    if (slot == 100) p.setName(QStringLiteral("Касса"));
    sh.append(p);
  }
  sh.close();
}

// Builds one deal as the service sends it. The amounts are "sum|currency", the first payment type
// is padded with spaces on purpose, and the second type is fixed to "Карта", which the mapping
// does not list. By default the second payment has no sum and is not made.
QByteArray dealRow(int id, int dir, const char* sum1, const char* type1, const char* paid1, const char* sum2 = "",
                   const char* paid2 = "0") {
  // The two dates differ so a test can tell which one was taken: with the begin-date flag off,
  // bookings are expected on 10 March, not on 1 March.
  return QStringLiteral("<row><ID>%1</ID><TITLE>Сделка %1</TITLE><CATEGORY_ID>%2</CATEGORY_ID>"
                        "<BEGINDATE>2024-03-01</BEGINDATE><UF_CRM_1501067692>2024-03-10T12:00:00</UF_CRM_1501067692>"
                        "<UF_CRM_1572950206>%3</UF_CRM_1572950206><UF_CRM_1572950571_VALUE> %4 </UF_CRM_1572950571_VALUE>"
                        "<UF_CRM_1572950385>%5</UF_CRM_1572950385><UF_CRM_1572950695>%6</UF_CRM_1572950695>"
                        "<UF_CRM_1501600586_VALUE>Карта</UF_CRM_1501600586_VALUE>"
                        "<UF_CRM_1501227447>%7</UF_CRM_1501227447></row>")
      .arg(id)
      .arg(dir)
      .arg(QString::fromUtf8(sum1), QString::fromUtf8(type1), QString::fromUtf8(paid1), QString::fromUtf8(sum2),
           QString::fromUtf8(paid2))
      .toUtf8();
}

// Deal 77 of direction 3, paid in cash; 78 of direction 2; 79 of
// direction 0 with a decimal comma and its second payment made too.
QByteArray dealsReply() {
  // Of these four deals three payments remain: 78 falls out because direction 2 is not in
  // "0;1;3;5;", and 80 because its sum is 0. Deal 77 gives one payment and 79 gives two, of 200.50
  // and 50.
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><data>" + dealRow(77, 3, "1500|RUB", "Наличные", "1") +
         dealRow(78, 2, "900|RUB", "Наличные", "1") +
         dealRow(79, 0, "200,5|RUB", "Наличные", "1", "50|RUB", "1") + dealRow(80, 3, "0|RUB", "Наличные", "1") +
         "</data>";
}

// The letter case differs from the deals' "Наличные" to show that matching ignores it. A key with
// a direction prefix wins over the plain one: cash in direction 3 goes to 106, cash in direction 0
// to 105.
const QStringList kMapping{QStringLiteral("НАЛИЧНЫЕ=105"), QStringLiteral("3.наличные=106"),
                           QStringLiteral("Касса=100")};

// Gives each test its own folder, a stopped clock, recorded message boxes and the protocol lines
// in a list. The clock matters for the expected values: on 15 March 2024 the default start of the
// period comes out as 5 March, ten days earlier.
class Bitrix : public ::testing::Test {
 protected:
  StoreFolder folder{100};
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  TKlientDir dir;
  QStringList protocol;

  void SetUp() override {
    Globals& g = globals();
    g.FlagSQL = false;
    g.FlagVideoS = false;
    g.CurOperCode = 4;
    // Account 100 is the slot named "Касса" in writeCards, and 1001 reappears as the default
    // client code of the import, so these values must change together with the expectations below.
    g.DefShMoney = 100;
    g.DefKodPl = 1001;
    g.DefOrgCode = 2;
    // The cards must be on disk before dir.Init(), and the directory is installed globally only
    // once it is filled.
    writeCards();
    dir.Init();
    SetKlientDir(&dir);
    // The ini outlives a single test, so the section is erased both here and in TearDown;
    // otherwise a server or client code written by one test would replace the defaults in the
    // next.
    GlobalIni().eraseSection(QStringLiteral("Bitrix"));
    writeFile(web::BitrixMapPath(), cp::toCp1251(kMapping.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  }
  void TearDown() override {
    GlobalIni().eraseSection(QStringLiteral("Bitrix"));
    test::uninstallKlientDir();
  }
  // The ini is written before the object is made because the constructor reads the settings. The
  // two addresses differ in their path, which lets the tests see that deals use Server and
  // expenses use ServerCosts. The logger captures the fixture, so the object must not outlive it.
  std::unique_ptr<web::TBitrix> crm(const LoopbackHttp& http) {
    GlobalIni().writeString(QStringLiteral("Bitrix"), QStringLiteral("Server"), http.host() + QStringLiteral("/BitrixToLM"));
    GlobalIni().writeString(QStringLiteral("Bitrix"), QStringLiteral("ServerCosts"), http.host());
    auto c = std::make_unique<web::TBitrix>([this](const QString& l) { protocol << l; });
    return c;
  }
};

TEST_F(Bitrix, SettingsHaveTheirDefaultsAndTheMappingIsRead) {
  web::TBitrix c(nullptr);
  EXPECT_EQ(c.S.CodeKl, QStringLiteral("1001"));
  EXPECT_EQ(c.S.CodeCosts, 103);
  EXPECT_EQ(c.S.CodePst, 102);
  EXPECT_EQ(c.S.CodeGroup, QStringLiteral("0;1;3;5;"));
  EXPECT_FALSE(c.S.FlagDatBegin);
  EXPECT_TRUE(c.S.Server.endsWith(QStringLiteral("/BitrixToLM")));
  EXPECT_EQ(c.ValEdCode, kMapping);
  EXPECT_EQ(toQDate(c.DTPBegin), QDate(2024, 3, 5));
  // The key without a direction prefix finds the entry "НАЛИЧНЫЕ=105", never the one for direction
  // 3.
  EXPECT_EQ(web::MapValue(c.ValEdCode, QStringLiteral("наличные")), QStringLiteral("105"));
  // The settings and the mapping written back.
  c.S.CodeKl = QStringLiteral(" 1005 ");
  c.ValEdCode << QStringLiteral("Карта=107");
  c.SaveSettings();
  EXPECT_EQ(GlobalIni().readString(QStringLiteral("Bitrix"), QStringLiteral("CodeKl"), {}), QStringLiteral("1005"));
  // The file is compared whole, so the order of the entries, the code page and the line break
  // after the last entry are all part of what is checked.
  EXPECT_EQ(cp::fromCp1251(readFile(web::BitrixMapPath())),
            kMapping.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nКарта=107\r\n"));
}

TEST_F(Bitrix, DealPaymentsAreBookedOnceWithTheirMappedAccounts) {
  // The single reply serves both GetDeals calls of this test, so the second run sees exactly the
  // same deals.
  LoopbackHttp http({{200, dealsReply()}});
  auto c = crm(http);
  ASSERT_TRUE(c->GetDeals());
  const std::vector<HttpSeen> seen = http.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/BitrixToLM/list-deal.php");
  EXPECT_EQ(seen[0].part("start")->data, "2024-03-05");
  EXPECT_EQ(seen[0].part("flag_begin")->data, "0");
  EXPECT_EQ(seen[0].accept, "text/html, */*");
  EXPECT_TRUE(protocol.contains(QStringLiteral("Количество записей 3")));
  EXPECT_TRUE(protocol.contains(QStringLiteral("Количество добавленных записей 3")));
  // Kept in id order as text: 1000077, 1000079, 2000079.
  EXPECT_EQ(lines(moneyByPython()),
            lines(QStringList{QStringLiteral("n=1 d=10 m=3 g=24 KodI=1001 KodP=106 NameP=Все Sum=1500.00 DocKod=255 CodeB=1 "
                                        "DocNom=1000077 Coment=Сделка 77 Coment2="),
                         QStringLiteral("n=2 d=10 m=3 g=24 KodI=1001 KodP=105 NameP=Все Sum=200.50 DocKod=255 CodeB=1 "
                                        "DocNom=1000079 Coment=Сделка 79 Coment2="),
                         QStringLiteral("n=3 d=10 m=3 g=24 KodI=1001 KodP=100 NameP=Касса Sum=50.00 DocKod=255 "
                                        "CodeB=1 DocNom=2000079 Coment=Сделка 79 Coment2=")}));
  {
    TypedFile<TAccountRec> f(fileTable().balans);
    f.open();
    // Record 1 is the one the reader prints as n=1. The operator comes from CurOperCode, and the
    // time stamp is the stopped clock's, not the payment's date.
    const TAccountRec r = f.read(1);
    EXPECT_EQ(r.oper(), 4);
    EXPECT_EQ(r.org_code(), 1);
    EXPECT_EQ(r.DNomAr(0), -1);
    EXPECT_EQ(toQDateTime(r.s_time()), QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
  }
  // A second run appends nothing.
  protocol.clear();
  // The count of records alone would not show that the payments were recognised, so the protocol
  // must also report 0 added.
  ASSERT_TRUE(c->GetDeals());
  EXPECT_TRUE(protocol.contains(QStringLiteral("Количество добавленных записей 0")));
  EXPECT_EQ(moneyByPython().size(), 3);
}

TEST_F(Bitrix, AFailedAnswerImportsNothing) {
  LoopbackHttp http({{500, "x"}});
  auto c = crm(http);
  EXPECT_FALSE(c->GetDeals());
  EXPECT_FALSE(c->GetCosts());
  EXPECT_TRUE(protocol.contains(QStringLiteral("Ошибка при получении данных.")));
  EXPECT_TRUE(protocol.contains(QStringLiteral("Ошибка при получении данных (расходы).")));
  // The money file must not even be created when nothing was received.
  EXPECT_FALSE(QFile::exists(fileTable().balans.path));
}

TEST_F(Bitrix, ExpensesFindTheirPartiesAndAreBookedOnce) {
  // One entry for each outcome: 7 is dated before 2000 and is only reported, 5 and 8 are booked,
  // and 6 names a party with no card. The date of 6 is a spreadsheet day number, 45366, which is
  // 15.03.2024 in the protocol. The numeric client ids in 5 are not the store's codes; the names
  // decide.
  const QByteArray reply = QStringLiteral(
      R"([{"id":7,"docdate":"1999-12-31","id_klient_i":0,"id_klient_p":0,"prim":"старое","sum_m":5,)"
      R"("name_klient_i":"Касса","name_klient_p":"ООО Ромашка"},)"
      R"({"id":5,"docdate":"2024-03-12T08:30:00","id_klient_i":1,"id_klient_p":2,"prim":"аренда","sum_m":3000,)"
      R"("name_klient_i":"Касса","name_klient_p":" ооо ромашка "},)"
      R"({"id":6,"docdate":45366,"id_klient_i":0,"id_klient_p":0,"prim":"без имени","sum_m":10,)"
      R"("name_klient_i":"","name_klient_p":"Кто-то"},)"
      R"({"id":8,"docdate":"2024-03-13","id_klient_i":0,"id_klient_p":0,"prim":"свет","sum_m":12.5,)"
      R"("name_klient_i":"аренда плюс","name_klient_p":"Касса"}])")
                               .toUtf8();
  LoopbackHttp http({{200, reply}});
  auto c = crm(http);
  ASSERT_TRUE(c->GetCosts());
  const HttpSeen s = http.seen().at(0);
  EXPECT_EQ(s.path, "/list-money-json.php");
  EXPECT_EQ(s.part("dat_begin")->data, "2024-03-05");
  EXPECT_EQ(s.part("dat_end")->data, "2025-03-05");
  EXPECT_EQ(s.part("find")->data, "");
  EXPECT_TRUE(protocol.contains(QStringLiteral("6 15.03.2024 // отсутствует код синхронизации")));
  EXPECT_EQ(protocol.filter(QStringLiteral("7 31.12.1999")).size(), 1);
  EXPECT_TRUE(protocol.contains(QStringLiteral("Количество добавленных записей 2")));
  // The receiver found among the expense clients (group 103) in another
  // case; the payer of 8 among the suppliers (102).
  EXPECT_EQ(lines(moneyByPython()),
            lines(QStringList{QStringLiteral("n=1 d=12 m=3 g=24 KodI=100 KodP=1005 NameP=ООО Ромашка Sum=3000.00 DocKod=255 "
                                        "CodeB=1 DocNom=0 Coment=аренда Coment2=5"),
                         QStringLiteral("n=2 d=13 m=3 g=24 KodI=1007 KodP=100 NameP=Касса Sum=12.50 DocKod=255 "
                                        "CodeB=1 DocNom=0 Coment=свет Coment2=8")}));
  protocol.clear();
  ASSERT_TRUE(c->GetCosts());
  EXPECT_TRUE(protocol.contains(QStringLiteral("Количество добавленных записей 0")));
  EXPECT_EQ(moneyByPython().size(), 2);
}

TEST_F(Bitrix, TheSqlModeWritesNothingAndSaysSo) {
  globals().FlagSQL = true;
  web::TBitrix c([this](const QString& l) { protocol << l; });
  TRecDeal d;
  d.ID = 1000001;
  d.Dat = fromQDate(QDate(2024, 3, 1));
  d.Sum = 10;
  EXPECT_EQ(c.DealsToMoney({d}), -1);
  EXPECT_EQ(c.CostsToMoney({TRecCosts{}}), -1);
  EXPECT_EQ(protocol.filter(QStringLiteral("(2)")).size(), 0);
  int told = 0;
  // Boxes are compared with the catalogue's text, so rewording message 300 does not break the
  // test. One box is expected per refused call, hence two.
  for (const MsgRequest& r : boxes.rec.journal) told += r.text == QString::fromUtf16(FindMessage(300)->text);
  EXPECT_EQ(told, 2);
  EXPECT_FALSE(QFile::exists(fileTable().balans.path));
}

TEST_F(Bitrix, TheDealStateIsToldSentOnlyWhenTheServiceTookIt) {
  LoopbackHttp http({{200, "ok"}, {500, "no"}});
  // Registration changes the shared window registry and also sets the invoice's hook, so both are
  // put back below; a hook left behind would be seen by later tests.
  shell::WindowRegistry keep = shell::windowRegistry();
  web::registerPortalWindows(shell::windowRegistry());
  // The address has no extra path here, so the request arrives at "/add-info.php" directly.
  GlobalIni().writeString(QStringLiteral("Bitrix"), QStringLiteral("Server"), http.host());
  // The cash invoice's CRM button.
  ASSERT_TRUE(naklNalHooks().crmDealStatus);
  naklNalHooks().crmDealStatus(4321);
  naklNalHooks().crmDealStatus(4322);
  shell::windowRegistry() = keep;
  naklNalHooks().crmDealStatus = nullptr;
  const std::vector<HttpSeen> seen = http.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, "/add-info.php");
  EXPECT_EQ(seen[0].part("ID")->data, "4321");
  // The first answer, 200, must give the confirmation and the second, 500, the connection message,
  // in the order of the calls.
  ASSERT_EQ(boxes.rec.journal.size(), 2u);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Информация отправлена."));
  EXPECT_EQ(boxes.rec.journal[1].text, web::ConnectionMessage());
}

// The money record keeps the year as one byte above 2000.
TEST_F(Bitrix, ADealOutsideTheRecordsYearsIsSkippedAndSaid) {
  web::TBitrix c([this](const QString& l) { protocol << l; });
  TRecDeal old;
  old.ID = 1000005;
  old.Info = QStringLiteral("Старая");
  old.Dat = fromQDate(QDate(1999, 12, 31));
  old.Sum = 10;
  TRecDeal ok = old;
  ok.ID = 1000006;
  ok.Dat = fromQDate(QDate(2024, 3, 1));
  // The bad deal comes first to show that it is skipped without ending the loop. One byte above
  // 2000 covers 2000 to 2255, so 1999 does not fit, and the result counts only the record
  // appended.
  EXPECT_EQ(c.DealsToMoney({old, ok}), 1);
  EXPECT_TRUE(protocol.contains(QStringLiteral("1000005 // дата вне 2000..2255, запись пропущена")));
  const QStringList money = moneyByPython();
  ASSERT_EQ(money.size(), 1);
  EXPECT_TRUE(money[0].contains(QStringLiteral("DocNom=1000006"))) << money[0].toStdString();
}

// The data folder keeps no portal data: the portal's operations refuse.
TEST_F(Bitrix, ThePortalRefusesWithoutTheDatabase) {
  LoopbackHttp http({{200, "1"}});
  // A working server is configured so that a request sent in spite of the refusal would be seen.
  GlobalIni().writeString(QStringLiteral("SI"), QStringLiteral("Server"), http.host());
  web::TSendSI send(nullptr);
  send.LoadList();
  web::TGetSI get(nullptr);
  EXPECT_FALSE(get.GetNewInv());
  get.RunNewInv();
  web::TListSI groups(1);
  EXPECT_FALSE(groups.InsertRec());
  EXPECT_TRUE(http.seen().empty());
  // Four boxes for four calls: LoadList, GetNewInv, RunNewInv and InsertRec each refuse once.
  ASSERT_EQ(boxes.rec.journal.size(), 4u);
  for (const MsgRequest& r : boxes.rec.journal) EXPECT_EQ(r.text, QString::fromUtf16(FindMessage(300)->text));
}

// The cash invoice's CRM button, at the one customer that has it.
class BitrixButton : public DocsFile {
 protected:
  QWidget mainWin;
  // Guarded pointers, because a window may be destroyed before TearDown; those that remain are
  // deleted there, before the base fixture is taken down.
  std::vector<QPointer<QObject>> shown;
  // Copied when the fixture is constructed, before SetUp registers anything, so TearDown restores
  // the registry as it was.
  shell::WindowRegistry keep = shell::windowRegistry();
  void SetUp() override {
    DocsFile::SetUp();
    globals().UseNal = true;
    registerCashWindows(shell::windowRegistry());
    web::registerPortalWindows(shell::windowRegistry());
  }
  void TearDown() override {
    for (auto& w : shown)
      if (w) delete w.data();
    shell::windowRegistry() = keep;
    naklNalHooks().crmDealStatus = nullptr;
    GlobalIni().eraseSection(QStringLiteral("Bitrix"));
    DocsFile::TearDown();
  }
  // Opens the invoice the way a user does, through the menu action and the registered window, with
  // every right granted. The show hook records the window, which outlives the local menu; null
  // means that nothing was shown or that it was another form.
  TFormNaklNal* invoice() {
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    h.show = [this](QObject* x, bool) {
      shown.push_back(x);
      static_cast<QWidget*>(x)->show();
    };
    shell::TMainMenu menu(&mainWin, shell::windowRegistry(), std::move(h));
    auto* a = new QAction(QStringLiteral("Накладная"), &mainWin);
    a->setObjectName(QStringLiteral("MenuNaklad"));
    menu.Actions()[a->objectName()] = a;
    menu.Click(a->objectName(), a);
    return shown.empty() ? nullptr : dynamic_cast<TFormNaklNal*>(shown.back().data());
  }
};

TEST_F(BitrixButton, TheInvoicesButtonPostsTheDealState) {
  LoopbackHttp http({{200, "ok"}});
  GlobalIni().writeString(QStringLiteral("Bitrix"), QStringLiteral("Server"), http.host());
  TFormNaklNal* w = invoice();
  ASSERT_NE(w, nullptr);
  w->Nal().zn.setDop_na(555);
  // The same open window is clicked under two configuration codes, so the code is checked at the
  // click and not when the form is built.
  globals().ConfigCode = QStringLiteral("Другой");
  w->ButSendBitrix->click();
  EXPECT_TRUE(http.seen().empty());
  globals().ConfigCode = QStringLiteral("Kolvet");
  w->ButSendBitrix->click();
  ASSERT_EQ(http.seen().size(), 1u);
  EXPECT_EQ(http.seen()[0].path, "/add-info.php");
  EXPECT_EQ(http.seen()[0].part("ID")->data, "555");
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Информация отправлена."));
}

// Two workstations import the same deals at once: the other waits for the
// store's lock while this one books, and then finds them booked.
TEST(BitrixStations, TwoWorkstationsBookEachPaymentOnce) {
  StoreFolder folder{100};
  globals().FlagSQL = false;
  globals().FlagNetWork = true;
  // The lock backend is installed as a raw pointer to this local object, so it must be removed
  // before the test returns.
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  OtherStation other("LMW_BITRIX_FOLDER", globals().DirBase);
  {
    FlatStoreLocker held(FlatLockWrite);
    // The other process is started while the write lock is held, so it is certain to arrive
    // second. The helpers report by fatal failures, which would otherwise end only the helper and
    // not this test.
    ASSERT_NO_FATAL_FAILURE(other.startWaiting("DISABLED_BitrixImporter"));
    web::TBitrix c(nullptr);
    const std::vector<TRecDeal> deals =
        web::ParseDeals(QString::fromUtf8(dealsReply()), false, QStringLiteral("0;1;3;5;"), 0);
    EXPECT_EQ(c.DealsToMoney(deals), 3);
    // The word "imported" begins both possible answers of the other station, so either one
    // appearing before the lock is released fails the test.
    ASSERT_NO_FATAL_FAILURE(other.keptWaiting("imported"));
  }
  ASSERT_NO_FATAL_FAILURE(other.finishes("imported 0"));
  setFlatStoreLockBackend(nullptr);
  EXPECT_EQ(moneyByPython().size(), 3);
}

// The second workstation of the test above, importing the same deals; never
// run alone.
TEST(DISABLED_BitrixImporter, BooksTheSameDeals) {
  OtherStationSide side("LMW_BITRIX_FOLDER", 100);
  ASSERT_TRUE(side.ok());
  globals().FlagSQL = false;
  web::TBitrix c(nullptr);
  const int added =
      c.DealsToMoney(web::ParseDeals(QString::fromUtf8(dealsReply()), false, QStringLiteral("0;1;3;5;"), 0));
  // The text is what the first station waits for: "imported 0" means that all three payments were
  // found already booked.
  side.done(added == 0 ? "imported 0" : "imported more");
}

}  // namespace
}  // namespace lmw::test
