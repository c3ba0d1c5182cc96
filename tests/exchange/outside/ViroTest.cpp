// The firm's side of the exchange with the outside warehouse MORVA on the
// embedded engine: invoices on three accounts loaded by the report
// fixture's own loader (isql-fb); the three outgoing files parsed by Python
// and checked by xmllint against schemas written here; the hand-over marks;
// a second run without "полная выгрузка"; the account-name replacement;
// the profiles in "viro.ini"; the window from its menu row, and message 300
// in file mode.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cmath>
#include <bit>
#include <map>
#include <set>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QBrush>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <optional>

#include "base/text/CodePage.h"
#include "platform/sys/KeptThreads.h"
#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "OutsideRows.h"
#include "exchange/outside/ExpXML.h"
#include "exchange/outside/OutsideStorage.h"
#include "exchange/outside/Viro.h"
#include "exchange/outside/ViroAnswers.h"
#include "platform/fb/Query.h"
#include "exchange/outside/ViroCompare.h"
#include "exchange/outside/ui/FormExpXML.h"
#include "exchange/outside/ui/FormViro.h"
#include "platform/ini/IniFile.h"
#include "platform/office/Handover.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "support/SqlFixture.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"
#include "support/SharedState.h"
#include "support/ScopedKlientDir.h"

namespace lmw {
namespace {

using namespace outside;

// Accounts 1..3, two client groups and their clients, goods of two groups
// (a code of 1000 or less is never handed over), invoices of 10.03.2024 on
// the three accounts, one of the next day and one of goods group 2 only.
const char* const kViroData = R"({
  "ks": 5,
  "client_cards": [
    {"kod": 101, "name": "Опт"}, {"kod": 102, "name": "Розница"},
    {"kod": 1001, "name": "ИВАНОВ__", "gr": 101, "adress": "ул. Ленина, 1  ", "inn": "7701"},
    {"kod": 1002, "name": "ПЕТРОВ", "gr": 102},
    {"kod": 1003, "name": "СИДОРОВ", "gr": 101}
  ],
  "stock_sql": true,
  "stock": [
    {"model": 2001, "name": "Чай черный___", "s": 1, "z_c": 5, "p_c": 10, "kol": {"1": 10}},
    {"model": 2001, "name": "Чай старый", "s": 1, "z_c": 4, "p_c": 9, "kol": {"1": 1}},
    {"model": 2002, "name": "Кофе", "s": 2, "z_c": 15, "p_c": 20, "kol": {"1": 5}},
    {"model": 900, "name": "Тара", "s": 1, "z_c": 1, "p_c": 1, "kol": {"1": 5}}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 10, "m": 3, "g": 24, "k_p": 1002,
     "lines": [{"nn": 2001, "name": "Чай черный", "s": 1, "kol": 5, "cz": 100, "czg": 120}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 11, "m": 3, "g": 24, "k_p": 1002,
     "lines": [{"nn": 2001, "name": "Чай черный", "s": 1, "kol": 5, "cz": 100, "czg": 120}]}
  ],
  "invoices": [
    {"n": 1, "h": 1, "d": 10, "m": 3, "g": 24, "kod": 1001, "org_code": 12, "prov": 2, "car_code": 3, "dop_sf_n": 77,
     "lines": [{"nn": 2001, "name": "Чай черный__", "s": 1, "kol": 2.5, "czg": 10},
               {"nn": 2002, "name": "Кофе", "s": 2, "kol": 1, "czg": 20.5}]},
    {"n": 2, "h": 1, "d": 10, "m": 3, "g": 24, "kod": 1002, "org_code": 0, "prov": 250,
     "lines": [{"nn": 2001, "name": "Чай черный", "s": 1, "kol": 12, "czg": 1234.5}]},
    {"n": 3, "h": 2, "d": 10, "m": 3, "g": 24, "kod": 1003,
     "lines": [{"nn": 2001, "name": "Чай черный", "s": 1, "kol": 2.6, "czg": 5}]},
    {"n": 4, "h": 3, "d": 10, "m": 3, "g": 24, "kod": 1003,
     "lines": [{"nn": 2001, "name": "Чай черный", "s": 1, "kol": 1, "czg": 10}]},
    {"n": 5, "h": 1, "d": 11, "m": 3, "g": 24, "kod": 1003,
     "lines": [{"nn": 2001, "name": "Чай черный", "s": 1, "kol": 1, "czg": 10}]},
    {"n": 6, "h": 1, "d": 10, "m": 3, "g": 24, "kod": 1003,
     "lines": [{"nn": 2002, "name": "Кофе", "s": 2, "kol": 4, "czg": 20}]},
    {"n": 7, "h": 1, "d": 5, "m": 3, "g": 24, "kod": 1001, "datr": 45361,
     "lines": [{"nn": 2001, "name": "Чай черный", "s": 1, "kol": 1, "czg": 10}]},
    {"n": 10, "h": 1, "d": 1, "m": 3, "g": 24, "kod": 1001,
     "lines": [{"nn": 2001, "name": "Чай черный___", "s": 1, "kol": 5, "cz": 5, "cen": 10, "czg": 10},
               {"nn": 2002, "name": "Кофе", "s": 2, "kol": 1, "cz": 15, "cen": 20, "czg": 20},
               {"nn": 2001, "name": "Чай черный___", "s": 1, "kol": 3, "cz": 5, "cen": 10, "czg": 10},
               {"nn": 2002, "name": "Кофе", "s": 2, "kol": 4, "cz": 15, "cen": 20, "czg": 20}]},
    {"n": 11, "h": 1, "d": 1, "m": 3, "g": 24, "kod": 1001,
     "lines": [{"nn": 2001, "name": "Чай черный___", "s": 1, "kol": 1, "cz": 5, "cen": 10, "czg": 10}]},
    {"n": 12, "h": 1, "d": 1, "m": 3, "g": 24, "kod": 1001,
     "lines": [{"nn": 2001, "name": "Чай черный___", "s": 1, "kol": 2, "cz": 5, "cen": 10, "czg": 10}]},
    {"n": 13, "h": 1, "d": 1, "m": 3, "g": 24, "kod": 1001, "f1": false,
     "lines": [{"nn": 2001, "name": "Чай черный___", "s": 1, "kol": 2, "cz": 5, "cen": 10, "czg": 10}]}
  ]
})";

// The schemas of the three files, as the exchange describes them.
const char* const kDocXsd = R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:simpleType name="n3"><xs:restriction base="xs:string"><xs:pattern value="-?[0-9]+\.[0-9]{3}"/></xs:restriction></xs:simpleType>
  <xs:element name="DataSet"><xs:complexType><xs:sequence>
    <xs:element name="Docum" maxOccurs="unbounded"><xs:complexType><xs:sequence>
      <xs:element name="DocNom" type="xs:integer"/>
      <xs:element name="DocDat"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[0-9]{2}\.[0-9]{2}\.[0-9]{4}"/></xs:restriction></xs:simpleType></xs:element>
      <xs:element name="CodeKl" type="xs:integer"/>
      <xs:element name="NameKl" type="xs:string"/>
      <xs:element name="CodeSh" type="xs:integer"/>
      <xs:element name="NameSh" type="xs:string"/>
      <xs:element name="DocOrgCode" type="xs:integer"/>
      <xs:element name="DocOrgName" type="xs:string"/>
      <xs:element name="DocTypeCode" type="xs:integer"/>
      <xs:element name="DocTypeName" type="xs:string"/>
      <xs:element name="RouteCode" type="xs:integer"/>
      <xs:element name="RouteName" type="xs:string"/>
      <xs:element name="SFNom" type="xs:integer"/>
      <xs:element name="Items"><xs:complexType><xs:sequence>
        <xs:element name="Row" maxOccurs="unbounded"><xs:complexType><xs:sequence>
          <xs:element name="Code" type="xs:integer"/>
          <xs:element name="Name" type="xs:string"/>
          <xs:element name="Count" type="n3"/>
          <xs:element name="Cen" type="n3"/>
        </xs:sequence></xs:complexType></xs:element>
      </xs:sequence></xs:complexType></xs:element>
    </xs:sequence></xs:complexType></xs:element>
  </xs:sequence></xs:complexType></xs:element>
</xs:schema>
)";
const char* const kSkuXsd = R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="DataSet"><xs:complexType><xs:sequence>
    <xs:element name="Element" minOccurs="0" maxOccurs="unbounded"><xs:complexType><xs:sequence>
      <xs:element name="Code" type="xs:integer"/>
      <xs:element name="Name" type="xs:string"/>
    </xs:sequence></xs:complexType></xs:element>
  </xs:sequence></xs:complexType></xs:element>
</xs:schema>
)";
const char* const kKlientXsd = R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="DataSet"><xs:complexType><xs:sequence>
    <xs:element name="Element" minOccurs="0" maxOccurs="unbounded"><xs:complexType><xs:sequence>
      <xs:element name="Code" type="xs:integer"/>
      <xs:element name="Name" type="xs:string"/>
      <xs:element name="INN" type="xs:string"/>
      <xs:element name="Adres" type="xs:string"/>
      <xs:element name="DefOrgCode" type="xs:integer"/>
      <xs:element name="DefOrgName" type="xs:string"/>
      <xs:element name="DefTypeCode" type="xs:integer"/>
      <xs:element name="DefTypeName" type="xs:string"/>
      <xs:element name="DefRouteCode" type="xs:integer"/>
      <xs:element name="DefRouteName" type="xs:string"/>
    </xs:sequence></xs:complexType></xs:element>
  </xs:sequence></xs:complexType></xs:element>
</xs:schema>
)";

QByteArray run(const QString& program, const QStringList& args, int* rc = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  p.waitForFinished(60000);
  if (rc) *rc = p.exitCode();
  return p.readAll();
}

class ViroSql : public test::SqlFixture {
 protected:
  std::unique_ptr<test::StoreFolder> folder;
  std::unique_ptr<TKlientDir> dir;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 9), QTime(12, 0))};
  QTemporaryDir work;

  void SetUp() override {
    folder = std::make_unique<test::StoreFolder>(5);
    SqlFixture::SetUp();
    globals().CurOperCode = 3;
    const QString desc = work.filePath(QStringLiteral("viro.json"));
    test::writeFile(desc, QByteArray(kViroData));
    int rc = 0;
    const QByteArray out = run(QStringLiteral("/usr/bin/python3"),
                               {test::fixturePath(QStringLiteral("reports/fixture/loadsql.py")), db.params.path,
                                db.params.user, db.params.password, desc},
                               &rc);
    ASSERT_EQ(rc, 0) << out.toStdString();
    for (int sh = 1; sh <= 3; ++sh)
      exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_HH, KLIENT_NAME) "
                          "VALUES (%1, 1, %2, %2, 'Склад %2')")
               .arg(900 + sh)
               .arg(sh));
    auto& l = namedLists();
    l.ProvNames[1].setKod(2), l.ProvNames[1].setNom(1), l.ProvNames[1].setName(QStringLiteral("Опт"));
    l.CarNames[2].setKod(3), l.CarNames[2].setNom(1), l.CarNames[2].setName(QStringLiteral("Маршрут 3"));
    l.GrupNames[0].setKod(1), l.GrupNames[0].setNom(1), l.GrupNames[0].setName(QStringLiteral("Чай"));
    l.GrupNames[1].setKod(2), l.GrupNames[1].setNom(1), l.GrupNames[1].setName(QStringLiteral("Кофе"));
    dir = std::make_unique<TKlientDir>();
    dir->Init();
    SetKlientDir(dir.get());
  }
  void TearDown() override {
    test::uninstallKlientDir();
    dir.reset();
    DataMod().DisConnectDB();
    namedLists() = NamedLists{};
    folder.reset();
  }
  TViroConditions day10() {
    TViroConditions c;
    c.Sh = 1;
    c.UseDD = false;
    c.datb = EncodeDateSafe(10, 3, 24);
    c.date = EncodeDateSafe(11, 3, 24);
    c.Replace = {{QStringLiteral("склад 1"), QStringLiteral("MORVA: Склад")}};
    return c;
  }
  QJsonArray read(const QString& path) {
    // A reader apart from the program.
    int rc = 0;
    const QByteArray out = run(QStringLiteral("/usr/bin/python3"),
                               {test::fixturePath(QStringLiteral("exchange/outside/read_viro_xml.py")), path}, &rc);
    EXPECT_EQ(rc, 0) << out.toStdString();
    return QJsonDocument::fromJson(out).array();
  }
  void schema(const QString& path, const char* xsd) {
    const QString x = work.filePath(QStringLiteral("s.xsd"));
    test::writeFile(x, QByteArray(xsd));
    int rc = 0;
    const QByteArray out = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), x, path}, &rc);
    EXPECT_EQ(rc, 0) << path.toStdString() << ": " << out.toStdString();
  }
  QStringList marks() {
    QStringList out;
    fb::Connection c;
    c.open(db.params);
    fb::Transaction t(c, fb::TransOptions::read());
    fb::Query q(c, &t);
    q.setSql(QStringLiteral("SELECT DOCNOM, OPER FROM BLOCK_DOC ORDER BY DOCNOM"));
    for (q.open(); !q.eof(); q.next()) out << QStringLiteral("%1/%2").arg(q.asInt("DOCNOM")).arg(q.asInt("OPER"));
    q.close();
    return out;
  }
};

TEST_F(ViroSql, HandsOverTheDaysInvoicesOfTheAccountWithGoodsAndClients) {
  ScopedRecordingPresenter boxes;
  TViroExport e;
  e.C = day10();
  const QString out = work.filePath(QStringLiteral("out"));
  e.ExportToFolder(out + QStringLiteral("  "));
  EXPECT_EQ(e.DocCount, 3);
  // The file is named by a new identifier in upper-case hexadecimal digits.
  const QStringList docs = QDir(out + QStringLiteral("/Doc")).entryList(QDir::Files);
  ASSERT_EQ(docs.size(), 1);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.xml$"))
                  .match(docs[0])
                  .hasMatch())
      << docs[0].toStdString();
  const QString docFile = out + QStringLiteral("/Doc/") + docs[0];
  schema(docFile, kDocXsd);
  schema(out + QStringLiteral("/Catalog/sku.xml"), kSkuXsd);
  schema(out + QStringLiteral("/Catalog/klient.xml"), kKlientXsd);
  const QJsonArray d = read(docFile);
  ASSERT_EQ(d.size(), 3);
  const QJsonObject first = d[0].toObject();
  EXPECT_EQ(first["DocNom"].toString(), QStringLiteral("1"));
  EXPECT_EQ(first["DocDat"].toString(), QStringLiteral("10.03.2024"));
  EXPECT_EQ(first["NameKl"].toString(), QStringLiteral("ИВАНОВ"));
  EXPECT_EQ(first["CodeSh"].toString(), QStringLiteral("1"));
  // Organisation number 12 + 1 is the replacing organisation 13.
  EXPECT_EQ(first["NameSh"].toString(), QStringLiteral("MORVA: Склад"));
  EXPECT_EQ(first["DocOrgCode"].toString(), QStringLiteral("13"));
  EXPECT_EQ(first["DocTypeName"].toString(), QStringLiteral("Опт"));
  EXPECT_EQ(first["RouteName"].toString(), QStringLiteral("Маршрут 3"));
  EXPECT_EQ(first["SFNom"].toString(), QStringLiteral("77"));
  const QJsonArray rows = first["Items"].toArray();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].toObject()["Name"].toString(), QStringLiteral("Чай черный"));
  EXPECT_EQ(rows[0].toObject()["Count"].toString(), QStringLiteral("2.500"));
  EXPECT_EQ(rows[1].toObject()["Cen"].toString(), QStringLiteral("20.500"));
  const QJsonObject second = d[1].toObject();
  EXPECT_EQ(second["NameSh"].toString(), QStringLiteral("Склад 1"));
  EXPECT_EQ(second["DocTypeName"].toString(), QString());  // type 250
  EXPECT_EQ(second["Items"].toArray()[0].toObject()["Cen"].toString(), QStringLiteral("1234.500"));
  EXPECT_EQ(d[2].toObject()["DocNom"].toString(), QStringLiteral("6"));
  // Only the invoices written are marked: not those of accounts 2 and 3.
  EXPECT_EQ(marks(), (QStringList{"1/3", "2/3", "6/3"}));
  // Goods above 1000, the first batch of a code; clients of the invoices.
  const QJsonArray sku = read(out + QStringLiteral("/Catalog/sku.xml"));
  ASSERT_EQ(sku.size(), 2);
  EXPECT_EQ(sku[0].toObject()["Code"].toString(), QStringLiteral("2001"));
  EXPECT_EQ(sku[0].toObject()["Name"].toString(), QStringLiteral("Чай черный"));
  const QJsonArray kl = read(out + QStringLiteral("/Catalog/klient.xml"));
  QStringList codes;
  for (const QJsonValue& v : kl) codes << v.toObject()["Code"].toString();
  EXPECT_EQ(codes, (QStringList{"1001", "1002", "1003"}));
  EXPECT_EQ(kl[0].toObject()["Adres"].toString(), QStringLiteral("ул. Ленина, 1"));
  EXPECT_EQ(kl[0].toObject()["INN"].toString(), QStringLiteral("7701"));

  // Again without "полная выгрузка": nothing handed over twice, no file.
  TViroExport again;
  again.C = day10();
  again.ExportToFolder(out);
  EXPECT_EQ(again.DocCount, 0);
  EXPECT_EQ(QDir(out + QStringLiteral("/Doc")).entryList(QDir::Files).size(), 1);
  EXPECT_EQ(TViroExport::DoneText(again.DocCount), QStringLiteral("Экспорт успешно завершен. Количество документов - 0."));
  // With it, the same three again.
  TViroExport full;
  full.C = day10();
  full.C.Full = true;
  full.ExportToFolder(out);
  EXPECT_EQ(full.DocCount, 3);
}

TEST_F(ViroSql, GoodsGroupsClientGroupsAndABlankReplacement) {
  TViroExport e;
  e.C = day10();
  e.C.SetGr = {1};
  e.C.SetGrK = QStringLiteral("101;");
  e.C.Replace = {{QStringLiteral("Склад 1"), QStringLiteral("   ")}};
  const QString out = work.filePath(QStringLiteral("out"));
  e.ExportToFolder(out);
  // Invoice 6 has no line of group 1: neither written nor marked; invoice 1
  // carries only its tea.
  EXPECT_EQ(e.DocCount, 2);
  EXPECT_EQ(marks(), (QStringList{"1/3", "2/3"}));
  const QJsonArray d = read(e.DocFile);
  ASSERT_EQ(d.size(), 2);
  EXPECT_EQ(d[0].toObject()["Items"].toArray().size(), 1);
  EXPECT_EQ(d[0].toObject()["NameSh"].toString(), QStringLiteral("Склад 1"));  // a blank replacement keeps the name
  const QJsonArray sku = read(out + QStringLiteral("/Catalog/sku.xml"));
  EXPECT_EQ(sku.size(), 1);
  // The clients of group 101 and those of the invoices written.
  QStringList codes;
  for (const QJsonValue& v : read(out + QStringLiteral("/Catalog/klient.xml"))) codes << v.toObject()["Code"].toString();
  EXPECT_EQ(codes, (QStringList{"1001", "1002", "1003"}));
}

TEST_F(ViroSql, ByDeliveryDateTheInvoiceKeepsItsOwnDate) {
  TViroExport e;
  e.C = day10();
  e.C.UseDD = true;
  e.ExportToFolder(work.filePath(QStringLiteral("dd")));
  ASSERT_EQ(e.DocCount, 1);
  const QJsonArray d = read(e.DocFile);
  ASSERT_EQ(d.size(), 1);
  EXPECT_EQ(d[0].toObject()["DocNom"].toString(), QStringLiteral("7"));
  EXPECT_EQ(d[0].toObject()["DocDat"].toString(), QStringLiteral("05.03.2024"));
  // A period of no days selects nothing.
  TViroExport none;
  none.C = day10();
  none.C.date = none.C.datb;
  none.ExportToFolder(work.filePath(QStringLiteral("none")));
  EXPECT_EQ(none.DocCount, 0);
}

// The marks are read once a run, not once a line: a run over the ten days
// runs no more statements than one over a day, with "полная выгрузка" or
// without, and hands over only what has no mark.
TEST_F(ViroSql, TheMarksAreReadOnceARunWhateverItsLines) {
  exec(QStringLiteral("INSERT INTO BLOCK_DOC (DOCNOM, OPER) VALUES (2, 7)"));
  exec(QStringLiteral("INSERT INTO BLOCK_DOC (DOCNOM, OPER) VALUES (11, 7)"));
  TViroConditions days = day10();
  days.datb = EncodeDateSafe(1, 3, 24);
  const QString out = work.filePath(QStringLiteral("out"));
  const auto run = [&](const TViroConditions& c, bool full, int docs) {
    TViroExport e;
    e.C = c;
    e.C.Full = full;
    const long long before = fb::Query::statementsRun();
    e.ExportToFolder(out);
    EXPECT_EQ(e.DocCount, docs);
    return fb::Query::statementsRun() - before;
  };
  // Account 1 from the 1st to the 10th: invoices 1, 2, 6, 7, 10, 11 and 12
  // (11 lines); 2 and 11 were handed over before.
  run(days, false, 5);
  EXPECT_EQ(marks(), (QStringList{"1/3", "2/7", "6/3", "7/3", "10/3", "11/7", "12/3"}));
  const long long tenDays = run(days, false, 0), oneDay = run(day10(), false, 0);
  EXPECT_EQ(tenDays, oneDay) << "11 lines ran " << tenDays << " statements, 4 lines " << oneDay;
  const long long tenDaysFull = run(days, true, 7), oneDayFull = run(day10(), true, 3);
  EXPECT_EQ(tenDaysFull, oneDayFull) << "7 invoices ran " << tenDaysFull << " statements, 3 invoices " << oneDayFull;
  EXPECT_EQ(marks().size(), 7);
}

TEST_F(ViroSql, AFolderThatCannotBeMadeMarksNothing) {
  const QString blocker = work.filePath(QStringLiteral("file"));
  test::writeFile(blocker, QByteArray("x"));
  TViroExport e;
  e.C = day10();
  EXPECT_THROW(e.ExportToFolder(blocker), std::exception);
  EXPECT_TRUE(marks().isEmpty());
  // A document folder where no file can be made (a folder of the kernel's,
  // closed even to root): the set is not in place, so no invoice is marked.
  const QString out = work.filePath(QStringLiteral("ro"));
  QDir().mkpath(out);
  ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/fdinfo"), out + QStringLiteral("/Doc")));
  TViroExport e2;
  e2.C = day10();
  EXPECT_THROW(e2.ExportToFolder(out), std::exception);
  EXPECT_TRUE(marks().isEmpty());
}

TEST(ViroProfile, TwoProfilesASharedReplacementAndItsDelimitedText) {
  test::StoreFolder folder(5);
  ini::IniFile ini(fileTable().iniViro.path);
  TViroProfile a = TViroProfile::Load(ini, 0);
  EXPECT_EQ(a.DefNabCode, 200);
  EXPECT_EQ(a.StListSh, QStringLiteral(";0;10;21;"));
  EXPECT_EQ(a.Accounts(), (std::vector<int>{0, 10, 21}));
  EXPECT_EQ(a.OrgCode, QStringLiteral("13"));
  a.MobDir = QStringLiteral("/srv/out");
  a.SetGr = {4, 1, 17};
  a.SetGrK = QStringLiteral("101;");
  a.Replace = {{QStringLiteral("Склад, главный"), QStringLiteral("Главный")}, {QStringLiteral("Склад2"), QStringLiteral("Б")}};
  ASSERT_TRUE(a.Save(ini, 0));
  TViroProfile b;
  b.MobDir = QStringLiteral("/srv/two");
  b.Replace = a.Replace;
  b.OrgCode = QStringLiteral(" 7 ");
  ASSERT_TRUE(b.Save(ini, 1));
  const ini::IniFile back(fileTable().iniViro.path);
  EXPECT_EQ(back.readString(QStringLiteral("Config"), QStringLiteral("SetGr"), QString()), QStringLiteral("1;4;17;"));
  EXPECT_EQ(back.readString(QStringLiteral("Replace"), QStringLiteral("ShName"), QString()),
            QStringLiteral("\"Склад, главный=Главный\",Склад2=Б"));
  EXPECT_FALSE(back.valueExists(QStringLiteral("Config"), QStringLiteral("DefNabCode")));
  const TViroProfile a2 = TViroProfile::Load(back, 0), b2 = TViroProfile::Load(back, 1);
  EXPECT_EQ(a2.MobDir, QStringLiteral("/srv/out"));
  EXPECT_EQ(a2.SetGr, (std::set<int>{1, 4, 17}));
  EXPECT_EQ(b2.MobDir, QStringLiteral("/srv/two"));
  EXPECT_EQ(a2.Replace, a.Replace);
  EXPECT_EQ(a2.OrgCode, QStringLiteral("7"));  // shared by both profiles
  EXPECT_EQ(TViroProfile::ParseGroups(QStringLiteral("3,x 250;5")), (std::set<int>{3, 5}));
  ini::IniFile edit(fileTable().iniViro.path);
  edit.writeString(QStringLiteral("Config1"), QStringLiteral("StListSh"), QStringLiteral("2;2;105"));
  EXPECT_EQ(TViroProfile::Load(edit, 1).Accounts(), (std::vector<int>{2}));
  edit.writeString(QStringLiteral("Config1"), QStringLiteral("StListSh"), QStringLiteral("abc"));
  EXPECT_EQ(TViroProfile::Load(edit, 1).Accounts(), (std::vector<int>{0}));
}

TEST_F(ViroSql, TheWindowFromItsMenuRowHandsOverAndKeepsItsProfile) {
  ScopedRecordingPresenter boxes;
  ini::IniFile ini(fileTable().iniViro.path);
  ini.writeString(QStringLiteral("Config"), QStringLiteral("StListSh"), QStringLiteral("1;3"));
  shell::WindowRegistry reg;
  registerOutsideWindows(reg);
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuViro"));
  ASSERT_NE(row, nullptr);
  std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormViro*>(o.get());
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->ComBoxSh->count(), 2);
  EXPECT_EQ(w->ComBoxSh->itemText(1), QStringLiteral("Склад 3"));
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 3, 10));
  EXPECT_EQ(w->CLBoxGr->count(), 2);
  EXPECT_EQ(w->CLBoxKl->count(), 2);
  const QString out = work.filePath(QStringLiteral("win"));
  w->EdMobDir->setText(out);
  w->CBoxDat->setChecked(false);
  w->CLBoxGr->item(0)->setCheckState(Qt::Checked);
  w->ButSave->click();
  w->BLoadInPPC->click();
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Экспорт успешно завершен. Количество документов - 2."));
  EXPECT_EQ(marks(), (QStringList{"1/3", "2/3"}));
  // The second profile is empty; the first comes back with its folder.
  w->ComBoxProf->setCurrentIndex(1);
  EXPECT_EQ(w->EdMobDir->text(), QString());
  w->ComBoxProf->setCurrentIndex(0);
  EXPECT_EQ(w->EdMobDir->text(), out);
  EXPECT_EQ(w->CLBoxGr->item(0)->checkState(), Qt::Checked);
  const QString shots = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (!shots.isEmpty()) {
    w->show();
    QCoreApplication::processEvents();
    w->grab().save(shots + QStringLiteral("/viro.png"));
  }
  // In file mode the exchange says it works with the database only.
  globals().FlagSQL = false;
  boxes.rec.clear();
  w->BLoadInPPC->click();
  ASSERT_EQ(boxes.rec.journal.size(), 1u);
  EXPECT_EQ(boxes.rec.journal[0].text.isEmpty(), false);
  globals().FlagSQL = true;
}



// ---- The journal and the stock comparison ----

const char* const kRest = R"(<?xml version="1.0" encoding="UTF-8"?>
<Stock DateExchange="09.03.2024"><Head/><Items>
  <Row><Code>2001,2002</Code><Name>Чай и кофе</Name><Rest>1&#160;0,5</Rest></Row>
  <Group><Row><Code>2001,2002</Code><Name>Чай и кофе (2)</Name><Rest>2</Rest></Row></Group>
  <Row><Code>3000</Code><Name>Нет у нас</Name><Rest> </Rest><Info>A,B</Info></Row>
  <Row><Code>9000</Code><Name>Тара MORVA</Name><Rest>5</Rest></Row>
</Items></Stock>
)";

TEST_F(ViroSql, TheJournalListsTheHandedOverInvoicesAndTheirAnswers) {
  TViroExport e;
  e.C = day10();
  e.ExportToFolder(work.filePath(QStringLiteral("out")));
  DataMod().UpdateBlockDoc(2);
  const std::vector<TViroJournalRow> rows = RefreshJournal(EncodeDateSafe(10, 3, 24), EncodeDateSafe(11, 3, 24));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(JournalCells(rows[0], 0), (QStringList{"1", "    1", "10.03.24", "ИВАНОВ__", QStringLiteral("45.50").rightJustified(15), ""}));
  EXPECT_EQ(JournalCells(rows[1], 1)[5], QStringLiteral("Да"));
  EXPECT_EQ(rows[2].h.n(), 6);
  EXPECT_TRUE(RefreshJournal(EncodeDateSafe(10, 3, 24), EncodeDateSafe(10, 3, 24)).empty());
}

TEST_F(ViroSql, MorvaStockAgainstTheAccountsOwnGoods) {
  namedLists().GrupNames[0].setName(QStringLiteral("Чай {2}"));  // coffee's group has no mark: left out
  const QString in = work.filePath(QStringLiteral("in"));
  QDir().mkpath(in);
  test::writeFile(in + QStringLiteral("/goods_in_stock.rest"), QByteArray(kRest));
  TViroCompare c;
  c.CompareStock(in + QStringLiteral(" "), 1, false);
  EXPECT_EQ(c.InfoSt, QStringLiteral("09.03.2024"));
  QStringList got;
  for (const TRecTL& r : c.Rows)
    got << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(r.Name1, r.Code1).arg(r.Kol1).arg(r.Name2, r.Code2).arg(r.Kol2);
  // Two rows of one code folded; both batches of 2001 collected; an own
  // code 900 meets no row of 9000; coffee's group is not compared.
  // (by the two names joined: the own "Тара" before MORVA's "Тара MORVA")
  EXPECT_EQ(got, (QStringList{"Нет у нас|3000|0|||0", "||0|Тара|900|5", "Тара MORVA|9000|5|||0",
                              "Чай и кофе|2001,2002|12.5|Чай старый|2001|11"}))
      << got.join('\n').toStdString();
  EXPECT_EQ(TViroCompare::RowShade(c.Rows[3]), TViroCompare::Shade::Differs);
  EXPECT_EQ(TViroCompare::RowShade(c.Rows[1]), TViroCompare::Shade::OneSide);
  EXPECT_EQ(TViroCompare::Cells(c.Rows[3])[6], QStringLiteral("-2").rightJustified(8));
  // The batches one a line in the second table.
  const std::vector<QStringList> split = c.SplitTable();
  ASSERT_EQ(split.size(), 7u);
  EXPECT_EQ(split[1][3], QStringLiteral("Нет у нас"));
  EXPECT_EQ(split[1][7], QString());
  EXPECT_EQ(split[2][7], QStringLiteral("A"));
  EXPECT_EQ(split[3][7], QStringLiteral("B"));
  EXPECT_EQ(split[2][0], QString());
  // The printed text (Windows-1251, CR LF) after its dated first line.
  const QByteArray text = test::readFile(globals().DirTemp + QStringLiteral("/TestTl_2022-FormViro.txt"));
  const QStringList lines = cp::fromCp1251(text).split(QStringLiteral("\r\n"));
  ASSERT_GE(lines.size(), 9);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Сравнение остатков 09.03.2024 ")));
  const QStringList want{
      QString(),
      QStringLiteral("(1С) Наименование").rightJustified(46) + QStringLiteral("  Кол-во   ") +
          QStringLiteral("(на уч.счете) Наименование").rightJustified(46) + QStringLiteral("  Кол-во"),
      QStringLiteral("Нет у нас").leftJustified(45) + QStringLiteral("        0   ") + QString(45, ' ') + QStringLiteral("        0"),
      QString(45, ' ') + QStringLiteral("        0   ") + QStringLiteral("Тара").leftJustified(45) + QStringLiteral("        5"),
      QStringLiteral("Тара MORVA").leftJustified(45) + QStringLiteral("        5   ") + QString(45, ' ') + QStringLiteral("        0"),
      QStringLiteral("Чай и кофе").leftJustified(45) + QStringLiteral("    12.50   ") +
          QStringLiteral("Чай старый").leftJustified(45) + QStringLiteral("       11"),
      QString(),
      QString(46, ' ') + QStringLiteral("      18   ") + QString(46, ' ') + QStringLiteral("      16"),
      QString()};
  EXPECT_EQ(lines.mid(1), want) << lines.join('\n').toStdString();
  EXPECT_TRUE(c.LabInfo1().endsWith(QStringLiteral(" (1С 09.03.2024)"))) << c.LabInfo1().toStdString();
  // Only the differing rows: the row of 0 on both sides goes.
  c.CompareStock(in, 1, true);
  EXPECT_EQ(c.Rows.size(), 3u);
  // No stock file: the own side alone, a row a batch (no row of MORVA's
  // to gather them).
  QFile::remove(in + QStringLiteral("/goods_in_stock.rest"));
  c.CompareStock(in, 1, false);
  ASSERT_EQ(c.Rows.size(), 3u);
  EXPECT_TRUE(c.InfoSt.isEmpty());
  for (const TRecTL& r : c.Rows) EXPECT_EQ(TViroCompare::RowShade(r), TViroCompare::Shade::OneSide);
}

TEST_F(ViroSql, TheJournalAndComparisonPagesOfTheWindow) {
  namedLists().GrupNames[0].setName(QStringLiteral("Чай {2}"));
  const QString in = work.filePath(QStringLiteral("in"));
  QDir().mkpath(in);
  test::writeFile(in + QStringLiteral("/goods_in_stock.rest"), QByteArray(kRest));
  ini::IniFile ini(fileTable().iniViro.path);
  ini.writeString(QStringLiteral("Config"), QStringLiteral("MobDirIn"), in);
  ini.writeString(QStringLiteral("Config"), QStringLiteral("StListSh"), QStringLiteral("1"));
  TFormViro w;
  w.ButRun->click();
  w.ButRun->click();  // twice: the same table, not two copies
  const QAbstractItemModel& grid = *w.StGList->model();
  EXPECT_EQ(grid.rowCount(), 4);
  EXPECT_EQ(w.SGComp->model()->rowCount(), 7);
  EXPECT_EQ(grid.index(3, 3).data().toString(), QStringLiteral("Чай и кофе"));
  EXPECT_EQ(grid.index(3, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(127, 255, 212));
  EXPECT_EQ(grid.index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
  for (int r = 0; r < grid.rowCount(); ++r)
    EXPECT_EQ(grid.index(r, 5).data(Qt::BackgroundRole).isValid(),
              TViroCompare::RowShade(w.Compare.Rows[size_t(r)]) != TViroCompare::Shade::Window)
        << r;
  EXPECT_EQ(grid.headerData(0, Qt::Horizontal).toString(), QStringLiteral("(уч.счет) Наименование товара"));
  // The second table: the headers' line first, then each row's cells.
  EXPECT_EQ(w.SGComp->model()->index(0, 7).data().toString(), QStringLiteral("Партии"));
  for (int c = 0; c < 8; ++c) EXPECT_EQ(grid.index(3, c).data().toString(), w.Compare.Rows.cell(3, c)) << c;
  {
    // The tables hold no cells of their own: each is made from the
    // comparison's rows when the view asks for it (a grid of items made
    // for every row at the run would still show the old texts).
    const TViroRows kept = w.Compare.Rows;
    std::vector<TRecTL> renamed(kept.begin(), kept.end());
    w.Compare.Rows.clear();
    for (TRecTL& r : renamed) {
      r.Name1 += QStringLiteral(" (другое)");
      w.Compare.Rows.push_back(r);
    }
    EXPECT_EQ(grid.index(3, 3).data().toString(), QStringLiteral("Чай и кофе (другое)"));
    w.Compare.Rows = kept;
  }
  EXPECT_TRUE(w.REdit->toPlainText().contains(QStringLiteral("Чай старый")));
  EXPECT_TRUE(w.LabInfo2->text().endsWith(QStringLiteral(" (на учетном счете)")));
  // The grid's export, read by openpyxl.
  {
    office::ScopedJournalLauncher opened;
    w.PMenuStG->actions().at(0)->trigger();
    ASSERT_EQ(opened.journal.opened.size(), 1);
    const QString script = work.filePath(QStringLiteral("xlsx.py"));
    test::writeFile(script, QByteArray("import json, sys, openpyxl\n"
                                       "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                       "print(json.dumps([[c.value for c in r] for r in ws.iter_rows()], ensure_ascii=False))\n"));
    int rc = 0;
    const QByteArray out = run(QStringLiteral("/usr/bin/python3"), {script, opened.journal.opened[0]}, &rc);
    ASSERT_EQ(rc, 0) << out.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(out).array();
    ASSERT_EQ(rows.size(), 5) << out.toStdString();
    EXPECT_EQ(rows[0].toArray()[0].toString(), QStringLiteral("(уч.счет) Наименование товара"));
    EXPECT_EQ(rows[4].toArray()[3].toString(), QStringLiteral("Чай и кофе"));
  }
  w.CBoxE->setChecked(true);
  w.ButRun->click();
  EXPECT_EQ(w.StGList->model()->rowCount(), 3);
  TViroExport e;
  e.C = day10();
  e.ExportToFolder(work.filePath(QStringLiteral("out")));
  w.DTPicDatB->setDate(QDate(2024, 3, 10));
  w.DTPicDatE->setDate(QDate(2024, 3, 11));
  w.ButRef->click();
  EXPECT_EQ(w.StGMag->rowCount(), 3);
  EXPECT_EQ(w.StGMag->item(0, 3)->text(), QStringLiteral("ИВАНОВ__"));
  const QString shots = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (!shots.isEmpty()) {
    w.show();
    w.Pages->setCurrentIndex(3);
    QCoreApplication::processEvents();
    w.grab().save(shots + QStringLiteral("/viro-compare.png"));
    w.CompPages->setCurrentIndex(1);
    QCoreApplication::processEvents();
    w.grab().save(shots + QStringLiteral("/viro-compare-2.png"));
  }
}

// ---- Purchases and sales as XML ----

const char* const kSaleXsd = R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:complexType name="line">
    <xs:attribute name="Date" use="required"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[0-9]{8}"/></xs:restriction></xs:simpleType></xs:attribute>
    <xs:attribute name="Num" type="xs:integer" use="required"/>
    <xs:attribute name="SCode" type="xs:integer" use="required"/>
    <xs:attribute name="SName" type="xs:string" use="required"/>
    <xs:attribute name="SOrgCode" type="xs:integer" use="required"/>
    <xs:attribute name="SOrgName" type="xs:string" use="required"/>
    <xs:attribute name="KlCode" type="xs:integer" use="required"/>
    <xs:attribute name="KlName" type="xs:string" use="required"/>
    <xs:attribute name="OrgCode" type="xs:integer" use="required"/>
    <xs:attribute name="OrgName" type="xs:string" use="required"/>
    <xs:attribute name="SKUCode" type="xs:integer" use="required"/>
    <xs:attribute name="SKUName" type="xs:string" use="required"/>
    <xs:attribute name="SKUCount" type="xs:integer" use="required"/>
    <xs:attribute name="SKUCen" use="required"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="-?[0-9]+\.[0-9]{2}"/></xs:restriction></xs:simpleType></xs:attribute>
    <xs:attribute name="SKUOrgCode" type="xs:integer" use="required"/>
    <xs:attribute name="SKUOrgName" type="xs:string" use="required"/>
  </xs:complexType>
  <xs:element name="DataSet"><xs:complexType><xs:choice minOccurs="0" maxOccurs="unbounded">
    <xs:element name="Sale" type="line"/><xs:element name="Buy" type="line"/>
  </xs:choice></xs:complexType></xs:element>
</xs:schema>
)";

// The elements as Python reads them: tag, then the attributes in file order.
const char* const kAttrReader = R"(
import json, sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == 'DataSet'
print(json.dumps([[e.tag, list(e.attrib.items())] for e in root], ensure_ascii=False))
)";

class ExpXMLSql : public ViroSql {
 protected:
  QJsonArray elements(const QString& path) {
    const QString script = work.filePath(QStringLiteral("attrs.py"));
    test::writeFile(script, QByteArray(kAttrReader));
    int rc = 0;
    const QByteArray out = run(QStringLiteral("/usr/bin/python3"), {script, path}, &rc);
    EXPECT_EQ(rc, 0) << out.toStdString();
    return QJsonDocument::fromJson(out).array();
  }
  static QString at(const QJsonArray& el, int i, const char* name) {
    for (const QJsonValue& kv : el[i].toArray()[1].toArray())
      if (kv.toArray()[0].toString() == QLatin1String(name)) return kv.toArray()[1].toString();
    return QStringLiteral("<none>");
  }
  TExpXMLConditions day10(bool sales) {
    TExpXMLConditions c;
    c.Sales = sales;
    c.datb = EncodeDateSafe(10, 3, 24);
    c.date = EncodeDateSafe(11, 3, 24);
    c.FlagSh = false;
    c.FileName = work.path() + QStringLiteral("  ");
    return c;
  }
};

TEST_F(ExpXMLSql, SalesAndPurchasesOfADayWithTheirAttributes) {
  const QDateTime now(QDate(2024, 3, 12), QTime(14, 22, 5));
  int lines = 0;
  const QString sales = ExportPurchasesSales(day10(true), now, &lines);
  EXPECT_EQ(sales, work.path() + QStringLiteral("/Продажи_с_10_03_2024_по_11_03_2024_12_03_2024_14_22_05.xml"));
  EXPECT_EQ(lines, 6);
  schema(sales, kSaleXsd);
  const QJsonArray s = elements(sales);
  ASSERT_EQ(s.size(), 6);
  // The attributes in their order; the invoice's repeat on each of its lines.
  QStringList names;
  for (const QJsonValue& kv : s[0].toArray()[1].toArray()) names << kv.toArray()[0].toString();
  EXPECT_EQ(names.join(','), QStringLiteral("Date,Num,SCode,SName,SOrgCode,SOrgName,KlCode,KlName,OrgCode,OrgName,"
                                            "SKUCode,SKUName,SKUCount,SKUCen,SKUOrgCode,SKUOrgName"));
  EXPECT_EQ(s[0].toArray()[0].toString(), QStringLiteral("Sale"));
  EXPECT_EQ(at(s, 0, "Date"), QStringLiteral("20240310"));
  EXPECT_EQ(at(s, 0, "Num"), at(s, 1, "Num"));
  EXPECT_EQ(at(s, 0, "SName"), QStringLiteral("Склад 1"));
  EXPECT_EQ(at(s, 0, "SOrgCode"), QStringLiteral("-100"));  // an account without organisation
  EXPECT_EQ(at(s, 0, "SOrgName"), QString());
  EXPECT_EQ(at(s, 0, "OrgCode"), QStringLiteral("13"));
  EXPECT_EQ(at(s, 0, "SKUName"), QStringLiteral("Чай черный"));
  EXPECT_EQ(at(s, 1, "SKUCen"), QStringLiteral("20.50"));
  QStringList counts, cens;
  for (int i = 0; i < s.size(); ++i) counts << at(s, i, "Num") + QLatin1Char(':') + at(s, i, "SKUCount") + QLatin1Char(':') + at(s, i, "SKUCen");
  EXPECT_TRUE(counts.contains(QStringLiteral("3:3:5.00"))) << counts.join(' ').toStdString();  // 2.6 and 5
  // The receipt of the day at its accounting price.
  const QString buys = ExportPurchasesSales(day10(false), now, &lines);
  EXPECT_TRUE(buys.endsWith(QStringLiteral("/Покупки_с_10_03_2024_по_11_03_2024_12_03_2024_14_22_05.xml")));
  schema(buys, kSaleXsd);
  const QJsonArray b = elements(buys);
  ASSERT_EQ(b.size(), 1);
  EXPECT_EQ(b[0].toArray()[0].toString(), QStringLiteral("Buy"));
  EXPECT_EQ(at(b, 0, "KlCode"), QStringLiteral("1002"));
  EXPECT_EQ(at(b, 0, "SKUCen"), QStringLiteral("100.00"));
  EXPECT_EQ(at(b, 0, "SKUCount"), QStringLiteral("5"));
  // A period without lines: the root alone.
  TExpXMLConditions empty = day10(true);
  empty.datb = empty.date;
  const QString none = ExportPurchasesSales(empty, now.addSecs(1), &lines);
  EXPECT_EQ(lines, 0);
  EXPECT_EQ(elements(none).size(), 0);
}

TEST_F(ExpXMLSql, AccountAndTheThreeOrganisationChecks) {
  exec(QStringLiteral("UPDATE KLIENT SET KLIENT_ORGCODE = 113 WHERE (KLIENT_TYPE_ID = 1)AND(KLIENT_KOD = 1)"));
  exec(QStringLiteral("UPDATE NT SET ORG_CODE = 12 WHERE NN = 2002"));
  dir = std::make_unique<TKlientDir>();
  dir->Init();
  SetKlientDir(dir.get());
  const QDateTime now(QDate(2024, 3, 12), QTime(9, 0));
  struct Case {
    const char* what;
    int32_t sh, org;
    bool doc, acc, tov;
    QStringList nums;
  } cases[] = {
      {"account 1", 1, 1000, false, false, false, {"1", "1", "2", "6"}},
      {"the document's organisation", -1, 113, true, false, false, {"1", "1"}},
      {"the account's organisation", -1, 113, false, true, false, {"1", "1", "2", "6"}},
      {"the goods item's organisation", -1, 113, false, false, true, {"1", "6"}},
      {"all organisations pass every check", -1, 1000, true, true, true, {"1", "1", "2", "3", "4", "6"}},
      {"no check: the organisation has no effect", -1, 113, false, false, false, {"1", "1", "2", "3", "4", "6"}},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TExpXMLConditions x = day10(true);
    x.Sh = c.sh;
    x.OrgItem = c.org;
    x.FlagDoc = c.doc, x.FlagSh = c.acc, x.FlagTov = c.tov;
    const QJsonArray s = elements(ExportPurchasesSales(x, now.addSecs(k++)));
    QStringList nums;
    for (int i = 0; i < s.size(); ++i) nums << at(s, i, "Num");
    EXPECT_EQ(nums, c.nums);
    if (c.acc && !s.isEmpty()) {
      EXPECT_EQ(at(s, 0, "SOrgCode"), QStringLiteral("13"));
    }
  }
}

TEST_F(ExpXMLSql, TheWindowFromItsMenuRowKeepsItsSettings) {
  ScopedRecordingPresenter boxes;
  shell::WindowRegistry reg;
  registerOutsideWindows(reg);
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("ExpXML"));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->guard, shell::MenuGuard::SqlOnly);  // file mode: message 300 from the menu
  auto open = [&] {
    return std::unique_ptr<QObject>(reg.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
  };
  std::unique_ptr<QObject> o = open();
  auto* w = qobject_cast<TFormExpXML*>(o.get());
  ASSERT_NE(w, nullptr);
  // The whole previous month by default.
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 2, 1));
  EXPECT_EQ(w->DTPEnd->date(), QDate(2024, 3, 1));
  EXPECT_TRUE(w->CBoxSh->isChecked());
  EXPECT_EQ(w->ComBoxSh->itemText(1), QStringLiteral("1 Склад 1"));
  w->DTPBegin->setDate(QDate(2024, 3, 10));
  w->DTPEnd->setDate(QDate(2024, 3, 11));
  w->ComBoxSh->setCurrentIndex(1);
  w->CBoxSh->setChecked(false);
  w->EdFile->setText(work.path());
  w->ButRunExport->click();
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Экспорт данных завершен."));
  EXPECT_EQ(elements(w->LastFile).size(), 4);
  const QString shots = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (!shots.isEmpty()) {
    w->show();
    QCoreApplication::processEvents();
    w->grab().save(shots + QStringLiteral("/expxml.png"));
  }
  w->close();
  o = open();
  w = qobject_cast<TFormExpXML*>(o.get());
  EXPECT_EQ(w->EdFile->text(), work.path());
  EXPECT_EQ(w->ComBoxSh->currentData().toInt(), 1);
  EXPECT_FALSE(w->CBoxSh->isChecked());
  // A folder that is not there: the error, no closing message.
  boxes.rec.clear();
  w->EdFile->setText(work.filePath(QStringLiteral("missing/deeper")));
  w->ButRunExport->click();
  ASSERT_EQ(boxes.rec.journal.size(), 1u);
  EXPECT_NE(boxes.rec.journal[0].text, QStringLiteral("Экспорт данных завершен."));
}


// ---- The answers ----

QByteArray saleAnswer(int n, const std::vector<std::pair<int, const char*>>& rows) {
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Answer><Head><Docum><ZakNom> " + QByteArray::number(n) +
                 " </ZakNom></Docum></Head><Items>";
  for (const auto& [code, count] : rows)
    x += "<Group><Row><Code>" + QByteArray::number(code) + "</Code><Count>" + QByteArray(count) + "</Count></Row></Group>";
  return x + "</Items></Answer>\n";
}

class ViroAnswersSql : public ViroSql {
 protected:
  QString in, arh;
  void SetUp() override {
    ViroSql::SetUp();
    in = work.filePath(QStringLiteral("in"));
    arh = work.filePath(QStringLiteral("ArhMORVA"));
    QDir().mkpath(in);
    // The loader numbers its rows itself: the program's new rows come after.
    exec(QStringLiteral("SET GENERATOR NZ_GEN TO 1000"));
    for (int n : {10, 11, 12, 13}) DataMod().InsertBlockDoc(n);
  }
  QStringList column(const QString& sql) { return test::outsideSqlRows(db.params, sql); }
  double stock(int model) {
    return column(QStringLiteral("SELECT CAST(SUM(k.KCC_KOL) AS NUMERIC(15,3)) FROM KCC k JOIN BAZA b ON b.BAZA_ID = k.KCC_ID "
                                 "WHERE b.BAZA_MODEL = %1 AND k.KCC_H = 1").arg(model))
        .value(0)
        .toDouble();
  }
  QStringList lines(int n) {
    return column(QStringLiteral("SELECT t.NN, CAST(t.KOL AS NUMERIC(15,3)) FROM NT t JOIN NZ z ON z.NZ_ID = t.ID "
                                 "WHERE z.NZ_N = %1 ORDER BY t.NN, t.KOL").arg(n));
  }
  TViroAnswers answers() {
    TViroAnswers a;
    a.InDir = in + QStringLiteral(" ");
    a.ArhDir = arh;
    a.DefNabCode = 201;
    return a;
  }
};

TEST_F(ViroAnswersSql, PickedQuantitiesCorrectTheInvoiceLineByLine) {
  const double tea = stock(2001), coffee = stock(2002);
  test::writeFile(in + QStringLiteral("/a.sale"), saleAnswer(10, {{2001, "6"}, {2002, "1,5"}, {2002, "0.5"}}));
  test::writeFile(in + QStringLiteral("/b.sale"), saleAnswer(11, {{2001, "10"}}));
  test::writeFile(in + QStringLiteral("/c.sale"), saleAnswer(99, {{2001, "1"}}));
  test::writeFile(in + QStringLiteral("/d.sale"), saleAnswer(0, {{2001, "1"}}));
  test::writeFile(in + QStringLiteral("/e.sale"), QByteArray("not xml"));
  test::writeFile(in + QStringLiteral("/f.sale"), saleAnswer(13, {{2001, "1"}}));
  TViroAnswers a = answers();
  ASSERT_TRUE(a.ProcessResults());
  // 5 and 3 answered 6: the first line gives 2; 1 and 4 answered 2: 0 and 2.
  EXPECT_EQ(lines(10), (QStringList{"2001 3.000", "2001 3.000", "2002 0.000", "2002 2.000"}));
  EXPECT_EQ(column(QStringLiteral("SELECT DOCNOM, NN, OLD_KOL, NEW_KOL, FILE_NAME, OPER FROM LOG_DOC ORDER BY NN, OLD_KOL")),
            (QStringList{"10 2001 5.000000 3.000000 a.sale 3", "10 2002 1.000000 0.000000 a.sale 3",
                         "10 2002 4.000000 2.000000 a.sale 3"}));
  // The corrected quantities written off: the taken-off goods are back in stock.
  EXPECT_DOUBLE_EQ(stock(2001), tea + 2);
  EXPECT_DOUBLE_EQ(stock(2002), coffee + 3);
  const QString p = a.Protocol.join(QLatin1Char('\n'));
  EXPECT_TRUE(a.Protocol.contains(QStringLiteral("Найдено 6 файлов результатов обработки документов. "))) << p.toStdString();
  EXPECT_TRUE(a.Protocol.contains(QStringLiteral("***** 2001 количество уменьшено на 2 *****"))) << p.toStdString();
  EXPECT_TRUE(a.Protocol.contains(QStringLiteral("***** 2002 количество уменьшено на 3 *****"))) << p.toStdString();
  // More than the invoice: an error line and no change.
  EXPECT_TRUE(a.Protocol.contains(QStringLiteral("***** 2001 количество увеличено на 9 ***** ЭТО ОШИБКА *****")));
  EXPECT_EQ(lines(11), (QStringList{"2001 1.000"}));
  EXPECT_TRUE(a.Protocol.contains(QStringLiteral("***** Документ N 99 не найден. Возможно это ошибка.")));
  EXPECT_TRUE(a.Protocol.contains(QStringLiteral("***** Документ N 13 отменен ранее. Возможно это ошибка.")));
  EXPECT_TRUE(a.Protocol.contains(QStringLiteral("1 из 6 Файл обработан. Номер документа 10")));
  EXPECT_EQ(a.Protocol.last(), QStringLiteral("Обработка завершена."));
  // Stamped and posted again; the mark says answered.
  EXPECT_EQ(column(QStringLiteral("SELECT NZ_N, NZ_F1, NZ_ST_1, EXTRACT(HOUR FROM NZ_TST_1) FROM NZ WHERE NZ_N IN (10, 11) "
                                  "ORDER BY NZ_N")),
            (QStringList{"10 1 201 12", "11 1 201 12"}));
  EXPECT_EQ(column(QStringLiteral("SELECT DOCNOM, COALESCE(FLAG_WORK, 0) FROM BLOCK_DOC WHERE DOCNOM IN (10, 11, 12) ORDER BY DOCNOM")),
            (QStringList{"10 1", "11 1", "12 0"}));
  // Archived under the moment of the manual clock; the unreadable ones stay.
  EXPECT_EQ(QDir(in).entryList(QDir::Files), (QStringList{"d.sale", "e.sale"}));
  // (the manual clock moves on a little at each reading)
  const QStringList archived = QDir(arh + QStringLiteral("/2024-03-09")).entryList(QDir::Files);
  ASSERT_EQ(archived.size(), 4) << archived.join(' ').toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^2024_03_09_12_00_\\d\\d_a\\.sale$")).match(archived[0]).hasMatch())
      << archived[0].toStdString();
  EXPECT_EQ(column(QStringLiteral("SELECT CODE, DOP_CODE, INFO FROM ULOG WHERE INFO = 'Файл перемещен в архив a.sale'")).size(), 1);
}

TEST_F(ViroAnswersSql, AFailedRewriteLeavesTheInvoiceAndTheAnswer) {
  const double tea = stock(2001);
  exec(QStringLiteral("CREATE EXCEPTION NO_LINES 'no lines'"));
  exec(QStringLiteral("CREATE TRIGGER NT_REFUSE FOR NT BEFORE INSERT AS BEGIN EXCEPTION NO_LINES; END"));
  test::writeFile(in + QStringLiteral("/x.sale"), saleAnswer(12, {{2001, "1"}}));
  TViroAnswers a = answers();
  a.ProcessResults();
  EXPECT_EQ(lines(12), (QStringList{"2001 2.000"}));
  EXPECT_EQ(column(QStringLiteral("SELECT NZ_F1, COALESCE(NZ_ST_1, 0) FROM NZ WHERE NZ_N = 12")), (QStringList{"1 0"}));
  EXPECT_DOUBLE_EQ(stock(2001), tea);
  EXPECT_EQ(QDir(in).entryList(QDir::Files), (QStringList{"x.sale"}));
  EXPECT_TRUE(column(QStringLiteral("SELECT * FROM LOG_DOC")).isEmpty());
  EXPECT_EQ(column(QStringLiteral("SELECT COALESCE(FLAG_WORK, 0) FROM BLOCK_DOC WHERE DOCNOM = 12")), (QStringList{"0"}));
  EXPECT_TRUE(a.Protocol.join('\n').contains(QStringLiteral("***** Документ N 12 не записан"))) << a.Protocol.join('\n').toStdString();
}

TEST_F(ViroAnswersSql, TheWindowProcessesTheIncomingFolder) {
  ScopedRecordingPresenter boxes;
  ini::IniFile ini(fileTable().iniViro.path);
  ini.writeString(QStringLiteral("Config"), QStringLiteral("MobDirIn"), in);
  ini.writeInteger(QStringLiteral("Config"), QStringLiteral("DefNabCode"), 7);
  globals().ArhMorvaDir = arh;
  test::writeFile(in + QStringLiteral("/a.sale"), saleAnswer(11, {{2001, "1"}}));
  TFormViro w;
  w.CBoxLogAll->setChecked(true);
  w.ButLoad->click();
  const QString memo = w.MemoInf->toPlainText();
  EXPECT_TRUE(memo.contains(QStringLiteral("2001 количество не изменилось "))) << memo.toStdString();
  EXPECT_TRUE(memo.endsWith(QStringLiteral("Обработка завершена."))) << memo.toStdString();
  EXPECT_EQ(column(QStringLiteral("SELECT NZ_ST_1, NZ_F1 FROM NZ WHERE NZ_N = 11")), (QStringList{"7 1"}));
  EXPECT_TRUE(QDir(in).entryList(QDir::Files).isEmpty());
}

TEST_F(ViroAnswersSql, BoxCountsReceiptNamesAndAPickerCodeOutOfRange) {
  test::writeFile(in + QStringLiteral("/a.order"), saleAnswer(10, {{2001, "2.5"}, {2002, "1"}}));
  test::writeFile(in + QStringLiteral("/b.order"), saleAnswer(11, {{2001, "0.5"}}));
  test::writeFile(in + QStringLiteral("/r.buy"),
                  QByteArray("<?xml version=\"1.0\"?><D><X><Docum><DocNom> 12/3 </DocNom><DocDat>10.03.2024 10:00</DocDat>"
                             "</Docum></X></D>"));
  test::writeFile(in + QStringLiteral("/s.buy"), QByteArray("<?xml version=\"1.0\"?><D></D>"));
  TViroAnswers bad = answers();
  bad.DefNabCode = 300;
  ScopedRecordingPresenter boxes;
  EXPECT_FALSE(bad.ProcessResults());
  EXPECT_EQ(boxes.rec.journal.size(), 1u);
  EXPECT_EQ(QDir(in).entryList(QDir::Files).size(), 4);
  TViroAnswers a = answers();
  ASSERT_TRUE(a.ProcessResults());
  // 3.5 boxes go to the even 4; 0.5 to 0.
  EXPECT_EQ(column(QStringLiteral("SELECT NZ_N, NZ_BOX_COUNT FROM NZ WHERE NZ_N IN (10, 11) ORDER BY NZ_N")),
            (QStringList{"10 4", "11 0"}));
  EXPECT_EQ(QDir(in).entryList(QDir::Files), (QStringList{"12_3_10_03_2024_10_00_r.buy.info_buy", "s.buy"}));
  EXPECT_TRUE(a.Protocol.contains(QStringLiteral("1 из 2 Файл обработан. 12_3_10_03_2024_10_00")));
  EXPECT_EQ(TViroAnswers::ProtocolFileName(QDate(2024, 3, 9)), QStringLiteral("Протокол_получения_данных_2024-03-09"));
}


// A comparison's read of a stock file of these bytes.
void loadStock(TViroCompare& c, const QByteArray& bytes) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("goods_in_stock.rest"));
  test::writeFile(file, bytes);
  c.LoadOutsideStock(file);
}

// A stock file of rows of these names, coded 1, 2, … in turn, each of a
// rest of 1, the rows after the items' tag and each one followed by sep.
QByteArray stockOfNames(const std::vector<QByteArray>& names, const QByteArray& sep) {
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Stock><Items>" + sep;
  for (size_t i = 0; i < names.size(); ++i)
    x += "<Row><Code>" + QByteArray::number(int(i) + 1) + "</Code><Name>" + names[i] + "</Name><Rest>1</Rest></Row>" + sep;
  return x + "</Items></Stock>";
}

// An own batch of group 1 of this code, name and quantity.
TOwnBatch ownBatch(double code, const QString& name, double kol) {
  TOwnBatch o;
  o.b.setModel(code);
  o.b.setS(1);
  o.b.setName(name);
  o.kol = kol;
  return o;
}

// Own batches of group 1 under these codes, each of the name and quantity.
std::vector<TOwnBatch> ownBatches(std::initializer_list<double> codes, const QString& name, double kol) {
  std::vector<TOwnBatch> own;
  for (const double code : codes) own.push_back(ownBatch(code, name, kol));
  return own;
}

// Rests and quantity cells as the general number reading and writing give
// them: plain numbers, blanks, commas, signs and fractions alike.
TEST(ViroCompareNumbers, RestsAndCellsReadAndWrittenAsTheGeneralRule) {
  const QStringList rests{"12", "-3", "007", "12.5", "-0.25", "0", "-0", "1e3", "+4", "5.", ".5", " 7 ",
                          "1,25", "1 000", "abc", "", "-", "123456789012345678901234567890",
                          "999999999999999", "-123456789012345", "9007199254740993", "0000000000000001",
                          "12345678", "99999999", "123456789", "1/", "9:", "40\xc2\xa0"};
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Stock><Items>";
  for (int i = 0; i < rests.size(); ++i)
    x += "<Row><Code>" + QByteArray::number(i + 1) + "</Code><Name>N" + QByteArray::number(i) + "</Name><Rest>" +
         rests[i].toUtf8() + "</Rest></Row>";
  x += "</Items></Stock>";
  TViroCompare c;
  loadStock(c, x);
  ASSERT_EQ(c.Rows.size(), size_t(rests.size()));
  for (const TRecTL& r : c.Rows) {
    QString rest = rests[r.Code1.toInt() - 1];
    rest.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
    const double want = rest.toDouble();
    EXPECT_EQ(r.Kol1, want) << rest.toStdString();
    EXPECT_EQ(std::signbit(r.Kol1), std::signbit(want)) << rest.toStdString();
  }
  for (double k : {0.0, -0.0, 3.0, -7.0, 2.5, 3.5, -2.5, 0.4, 12345678.0, 1e15, -1e15, 1e20}) {
    TRecTL r;
    r.Kol1 = k;
    EXPECT_EQ(TViroCompare::Cells(r)[5], QString::number(k, 'f', 0).rightJustified(8)) << k;
  }
}

// Own codes meet MORVA's only as written: "0007", "-0" or "X5" meet no own
// batch, a text code still folds, and a code listed by two rows goes to the
// first of them in grid order.
TEST(ViroCompareNumbers, CodesMeetOnlyAsWrittenAndTheFirstRowInGridOrderWins) {
  const test::ScopedSharedLists lists;
  namedLists().GrupNames[0].setNom(1);
  namedLists().GrupNames[0].setName(QStringLiteral("Товары {2}"));
  const std::vector<std::pair<const char*, const char*>> rows{
      {"Б", "7"},  {"А", "0007"}, {"В", "-0"}, {"Г", "X5"},     {"Д", "X5"},
      {"Ж", "13"}, {"Е", "12, 13"}, {"З", "-4"}, {"И", "0"}, {"К", "-4"}};
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Stock><Items>";
  for (size_t i = 0; i < rows.size(); ++i)
    x += QByteArray("<Row><Code>") + rows[i].second + "</Code><Name>" + rows[i].first + "</Name><Rest>" +
         QByteArray::number(int(i) + 1) + "</Rest></Row>";
  x += "</Items></Stock>";
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("goods_in_stock.rest"));
  test::writeFile(file, x);
  const std::vector<TOwnBatch> own = ownBatches({7.0, 0.0, 13.0, 12.0, -4.0, 5.0, 13.0}, QStringLiteral("свой"), 10);
  TViroCompare c;
  c.LoadOutsideStock(file);
  c.Fold();
  c.AddOwnBatches(own);
  QStringList got;
  for (const TRecTL& r : c.Rows) got << QStringLiteral("%1|%2|%3|%4|%5").arg(r.Name1, r.Code1).arg(r.Kol1).arg(r.Code2).arg(r.Kol2);
  // (the own row's "свой" sorts after the capitals in Windows-1251)
  EXPECT_EQ(got, (QStringList{"А|0007|2||0", "Б|7|1|7|10", "В|-0|3||0", "Г|X5|9||0", "Е|12, 13|7|13,12|30",
                              "Ж|13|6||0", "З|-4|18|-4|10", "И|0|9|0|10", "||0|5|10"}))
      << got.join('\n').toStdString();
  // The second table: a line a row, the headers first.
  const TSplitTable split = c.SplitTable();
  ASSERT_EQ(split.size(), c.Rows.size() + 1);
  EXPECT_EQ(split[0][1], QStringLiteral("Код"));
  for (size_t i = 0; i < c.Rows.size(); ++i)
    for (int col = 0; col < 8; ++col) EXPECT_EQ(split[i + 1].value(col), TViroCompare::Cells(c.Rows[i])[col]) << i;
  EXPECT_EQ(split[1].value(8), QString());
  // Batches added once more meet the rows as they are now, the first
  // batches' names and codes kept beside the new ones'.
  c.AddOwnBatches(ownBatches({7.0, 12.0, 8.0, 13.0}, QStringLiteral("второй"), 1));
  got.clear();
  for (const TRecTL& r : c.Rows)
    got << QStringLiteral("%1|%2|%3|%4|%5").arg(r.Name1, r.Code1, r.Name2, r.Code2).arg(r.Kol2);
  EXPECT_EQ(got, (QStringList{"А|0007|||0", "Б|7|второй|7|11", "В|-0|||0", "Г|X5|||0", "Е|12, 13|второй|13,12|32",
                              "Ж|13|||0", "З|-4|свой|-4|10", "И|0|свой|0|10", "||второй|8|1", "||свой|5|10"}))
      << got.join('\n').toStdString();
}

// Own batches meet the rows that list their codes wherever the codes lie:
// close together with a list reaching past them, about zero, at the ends of
// the whole numbers and far apart, codes of more than eight characters
// alone and in lists; a code beside the rows' own meets none.
// Alike whether the rows were folded first or not.
TEST(ViroCompareNumbers, BatchesMeetTheirCodesWhereverTheCodesLie) {
  const test::ScopedSharedLists lists;
  namedLists().GrupNames[0].setNom(1);
  namedLists().GrupNames[0].setName(QStringLiteral("Товары {2}"));
  const struct {
    const char* what;
    std::vector<const char*> codes;  // of the rows А, Б, В… in turn
    std::initializer_list<double> batches;
    QStringList want;  // name|own code of each row in grid order (the own ones last, as they came)
  } cases[] = {
      {"close, a list past them", {"10", "11", "12, 99"}, {99, 9, 13, 10}, {"А|10", "Б|", "В|99", "|9", "|13"}},
      {"about zero", {"-3", "0", "2"}, {-3, -4, 3, 0, 1}, {"А|-3", "Б|0", "В|", "|-4", "|3", "|1"}},
      {"the ends of the whole numbers",
       {"-9223372036854775808", "9223372036854775807", "5"},
       {-9223372036854775808.0, 5, 6},
       {"А|-9223372036854775808", "Б|", "В|5", "|6"}},
      {"far apart", {"1", "1000000000", "7, 1000000001"}, {1000000001, 500, 1, 1000000000},
       {"А|1", "Б|1000000000", "В|1000000001", "|500"}},
      {"eight digits and the characters beside the digits",
       {"12345678", "1234567:", "/2345678", "99999999", "01", "7"},
       {12345678, 2345678, 12345680, 99999999, 1, 7, 1234567},
       {"А|12345678", "Б|", "В|", "Г|99999999", "Д|", "Е|7", "|2345678", "|12345680", "|1", "|1234567"}},
      {"codes longer than eight and lists of them",
       {"-123456789", "98765432101", "12345678,9", "1234567,12345678901", "-1234567,8", "9,-12345678"},
       {-123456789, 98765432101, 12345678, 9, 1234567, 12345678901, -1234567, 8, -12345678, 5},
       {"А|-123456789", "Б|98765432101", "В|12345678,9", "Г|1234567,12345678901", "Д|-1234567,8", "Е|-12345678",
        "|5"}},
  };
  const QStringList names{"А", "Б", "В", "Г", "Д", "Е"};
  for (const auto& c : cases) {
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Stock><Items>";
    for (size_t i = 0; i < c.codes.size(); ++i)
      x += QByteArray("<Row><Code>") + c.codes[i] + "</Code><Name>" + names[qsizetype(i)].toUtf8() +
           "</Name><Rest>1</Rest></Row>";
    x += "</Items></Stock>";
    for (const bool fold : {true, false}) {
      TViroCompare v;
      loadStock(v, x);
      if (fold) v.Fold();
      v.AddOwnBatches(ownBatches(c.batches, QStringLiteral("свой"), 1));
      QStringList got;
      for (const TRecTL& r : v.Rows) got << r.Name1 + QLatin1Char('|') + r.Code2;
      EXPECT_EQ(got, c.want) << c.what << (fold ? " folded" : "") << '\n' << got.join('\n').toStdString();
    }
  }
}

// Rows added after the fold (a row put in, a second file read) meet their
// own batches as the rows the fold saw do: the batches are met by every row
// there is when they come, not by the rows there were at the fold.
TEST(ViroCompareNumbers, RowsAddedAfterTheFoldMeetTheirBatches) {
  const test::ScopedSharedLists lists;
  namedLists().GrupNames[0].setNom(1);
  namedLists().GrupNames[0].setName(QStringLiteral("Товары {2}"));
  const QByteArray first = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Stock><Items>"
                           "<Row><Code>7</Code><Name>Б</Name><Rest>1</Rest></Row>"
                           "<Row><Code>8, 9</Code><Name>В</Name><Rest>2</Rest></Row></Items></Stock>";
  const QByteArray second = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Stock><Items>"
                            "<Row><Code>99</Code><Name>А</Name><Rest>3</Rest></Row></Items></Stock>";
  const std::vector<std::pair<const char*, std::function<void(TViroCompare&)>>> adds{
      {"a row put in",
       [](TViroCompare& c) {
         TRecTL r;
         r.Name1 = QStringLiteral("А");
         r.Code1 = QStringLiteral("99");
         r.Kol1 = 3;
         c.Rows.push_back(r);
       }},
      {"a second file read", [&second](TViroCompare& c) { loadStock(c, second); }},
  };
  for (const auto& [what, add] : adds) {
    TViroCompare c;
    loadStock(c, first);
    c.Fold();
    add(c);
    c.AddOwnBatches(ownBatches({99.0, 9.0, 7.0}, QStringLiteral("свой"), 10));
    QStringList got;
    for (const TRecTL& r : c.Rows) got << QStringLiteral("%1|%2|%3|%4").arg(r.Name1, r.Code1, r.Code2).arg(r.Kol2);
    QStringList want{"Б|7|7|10", "В|8, 9|9|10", "А|99|99|10"};
    if (std::string_view(what) == "a second file read") want.move(2, 0);  // read rows go into grid order
    EXPECT_EQ(got, want) << what << '\n' << got.join('\n').toStdString();
  }
}

// A comparison of thousands of rows gives each its texts (MORVA's codes,
// names and notes, the own codes and names) as written. (The heap they take
// is ViroRowsHeap's.)
TEST(ViroCompareNumbers, TheRowsOfThousandsReadAsWritten) {
  const test::ScopedSharedLists lists;
  namedLists().GrupNames[0].setNom(1);
  namedLists().GrupNames[0].setName(QStringLiteral("Товары {2}"));
  constexpr int kRows = 2000;
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Stock><Items>";
  std::vector<TOwnBatch> own;
  for (int i = 0; i < kRows; ++i) {
    x += "<Row><Code>" + QByteArray::number(5000 + i) + "</Code><Name>Товар " + QByteArray::number(i) +
         "</Name><Rest>1</Rest><Info>П1</Info></Row>";
    TOwnBatch o;
    o.b.setModel(5000 + 2 * i);  // every other code meets a row
    o.b.setS(1);
    o.b.setName(QStringLiteral("свой %1").arg(i));
    o.kol = 2;
    own.push_back(o);
  }
  x += "</Items></Stock>";
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("goods_in_stock.rest"));
  test::writeFile(file, x);
  TViroCompare c;
  c.LoadOutsideStock(file);
  c.Fold();
  c.AddOwnBatches(own);
  ASSERT_EQ(c.Rows.size(), size_t(kRows + kRows / 2));
  size_t texts = 0;
  for (const TRecTL& r : c.Rows)
    for (const QString* t : {&r.Code1, &r.Name1, &r.Info, &r.Code2, &r.Name2}) texts += t->isEmpty() ? 0 : 1;
  EXPECT_EQ(texts, size_t(3 * kRows + 2 * kRows));
  const auto met = std::find_if(c.Rows.begin(), c.Rows.end(), [](const TRecTL& r) { return r.Code1 == "5002"; });
  ASSERT_NE(met, c.Rows.end());
  EXPECT_EQ(met->Name1, QStringLiteral("Товар 2"));
  EXPECT_EQ(met->Info, QStringLiteral("П1"));
  EXPECT_EQ(met->Code2, QStringLiteral("5002"));
  EXPECT_EQ(met->Name2, QStringLiteral("свой 1"));
}

// MORVA's names, codes and notes read as their UTF-8 trimmed, whatever they
// hold (blanks of other kinds at the ends, characters the page lacks, broken
// bytes), and the rows put in grid order by the Windows-1251 bytes of their
// names, rows of an equal name in the order they came (also after rows
// already there); rows found at any depth below "Items", a row inside another
// after it.
TEST(ViroCompareNumbers, NamesReadTrimmedAndOrderedByTheirWindows1251Bytes) {
  const std::vector<QByteArray> names{
      "Чай",        "Чай\xc2\xa0",      "\xc2\x85Кофе",     "Кофе ",          "Ч\xff",       "Чай\xd0",
      "\xf0\x9f\x98\x80 Тест", "Цена €",  "Кофе\xe2\x80\xa8", "\xce\xb1-альфа", "Чай",        "",
      "Ч",          " \t",              "Чайник",           "чай",            "Яя",          "Аб\xc0\x80"};
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Stock><Items>";
  for (size_t i = 0; i < names.size(); ++i) {
    const QByteArray row = "<Row><Code> " + QByteArray::number(int(i) + 1) + " </Code><Name>" + names[i] +
                           "</Name><Rest>1</Rest><Info> П" + QByteArray::number(int(i)) + ",x </Info></Row>";
    if (i == 4) x += "<Group>" + row + "</Group>";
    else if (i == 9) x += row.left(row.size() - 6) + "<Row><Code>99</Code><Name>Вложен</Name><Rest>2</Rest></Row></Row>";
    else x += row;
  }
  x += "</Items></Stock>";
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("goods_in_stock.rest"));
  test::writeFile(file, x);
  // The same rows once more into rows already there: each after its twin.
  for (const bool twice : {false, true}) {
    TViroCompare c;
    c.LoadOutsideStock(file);
    if (twice) c.LoadOutsideStock(file);
    struct Want {
      QString name, code, info;
      QByteArray key;
    };
    std::vector<Want> want;
    for (int round = 0; round < (twice ? 2 : 1); ++round)
      for (size_t i = 0; i < names.size(); ++i) {
        const QString name = QString::fromUtf8(names[i]).trimmed();
        want.push_back({name, QString::number(int(i) + 1), QStringLiteral("П%1,x").arg(i), cp::toCp1251(name)});
        if (i == 9) want.push_back({QStringLiteral("Вложен"), QStringLiteral("99"), QString(), cp::toCp1251(QStringLiteral("Вложен"))});
      }
    std::stable_sort(want.begin(), want.end(), [](const Want& a, const Want& b) { return a.key < b.key; });
    ASSERT_EQ(c.Rows.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(c.Rows[i].Name1, want[i].name) << i;
      EXPECT_EQ(c.Rows[i].Code1, want[i].code) << i;
      EXPECT_EQ(c.Rows[i].Info, want[i].info) << i;
    }
    if (twice) continue;
    // Own batches no row lists go in as each would be inserted into the
    // grid: after every row of a key not above its own, in the order they
    // came; a name that begins another comes before it.
    std::optional<test::ScopedSharedLists> lists(std::in_place);
    namedLists().GrupNames[0].setNom(1);
    namedLists().GrupNames[0].setName(QStringLiteral("Товары {2}"));
    std::vector<TOwnBatch> own;
    std::vector<std::pair<QByteArray, QString>> grid;  // key, name (Name1 or Name2)
    for (const Want& w : want) grid.emplace_back(w.key, w.name);
    const QStringList ownNames{"Чай", "Ча", "Чайник", "", "Чай", "Яяя", "Кофе", "Ц", "чай"};
    for (int i = 0; i < ownNames.size(); ++i) {
      TOwnBatch o;
      o.b.setModel(5000 + i);
      o.b.setS(1);
      o.b.setName(ownNames[i]);
      o.kol = 1;
      own.push_back(o);
      const QByteArray key = cp::toCp1251(ownNames[i]);
      auto at = grid.begin();
      while (at != grid.end() && !(key < at->first)) ++at;
      grid.insert(at, {key, QStringLiteral("свой ") + ownNames[i]});
    }
    c.AddOwnBatches(own);
    // The same in one go, where the batches are ordered beside the file's
    // reading.
    TViroCompare once;
    once.CompareFile(file, own);
    lists.reset();
    for (const TViroCompare* v : {&c, &once}) {
      ASSERT_EQ(v->Rows.size(), grid.size());
      for (size_t i = 0; i < grid.size(); ++i) {
        const TRecTL& r = v->Rows[i];
        EXPECT_EQ(r.Name1.isEmpty() && !r.Code2.isEmpty() ? QStringLiteral("свой ") + r.Name2 : r.Name1, grid[i].second)
            << i << (v == &once ? " in one go" : "");
      }
    }
  }
}

// Rows in the order of their names' Windows-1251 bytes whatever the names
// hold: ASCII and Russian letters alone (capitals and small ones, names that
// begin others, equal and empty ones), and among them an Ё and an ё, blanks
// at a name's ends, signs the page holds elsewhere (№, «»), each of which
// orders otherwise by its UTF-8.
TEST(ViroCompareNumbers, RowsOrderByTheirNamesPageBytesWhateverTheNamesHold) {
  const struct {
    const char* what;
    QStringList names;
  } cases[] = {
      {"letters and digits",
       {"Чай", "Ча", "Чайник", "чай", "Яблоко", "яблоко", "Abc", "abc", "Я", "а", "п", "р", "я", "Пр", "ПР", "1", "Z",
        "z", "Чай", "", "Ab1", "Ab"}},
      {"an ё", {"ёж", "а", "я", "Ж"}},
      {"an Ё and an ё", {"ёж", "а", "я", "Ёлка", "Е", "Ж"}},
      {"blanks at the ends", {"я ", "а", " б", "б"}},
      {"a blank at the end of a twin", {"аб ", "аб", "Zz\t", "Zz", "в\v", "в"}},
      {"signs", {"№1", "а", "«б»", "Z"}},
      // Characters the page has not are all one key byte: such names keep
      // their file order among themselves.
      {"characters the page has not", {"a☺", "a?", "a☹", "a", "a€"}},
      // Names ending in Р and х, whose last bytes (A0, 85) are those of
      // no-break spaces and next lines in Latin-1.
      {"names ending in Р and х", {"САХАР", "Орех", "САХА", "Оре", "ОрехР"}},
      // Where an ё lies in a long name: in the second half of what is
      // looked at in one go, at the end of a name of 30 or of 32 bytes,
      // across the 32nd byte.
      {"an ё past the 16th byte", {"абвгдежзё", "абвгдежзе", "абвгдежзж", "абвгдежз"}},
      {"an ё ending 30 bytes", {"абвгдежзийклмнё", "абвгдежзийклмне", "абвгдежзийклмнж"}},
      {"an ё ending 32 bytes", {"абвгдежзийклмноё", "абвгдежзийклмное", "абвгдежзийклмноп"}},
      {"an ё across the 32nd byte", {"абвгдежзийклмноZё", "абвгдежзийклмноZе", "абвгдежзийклмноZж"}},
      {"an Ё ending 32 bytes", {"абвгдежзийклмноЁ", "абвгдежзийклмноЂ", "абвгдежзийклмноЕ"}},
      // A name's start taken from the name before it where their bytes
      // begin alike: cut inside a letter, past sixteen bytes, where one is
      // the other's start, or its twin.
      {"names alike up to inside a letter", {"Товар Жук", "Товар Зук", "Товар Жуки", "Товар Ж", "Товар З", "Тп"}},
      {"names alike past 16 bytes",
       {"Товар длинное 2", "Товар длинное 1", "Товар длинное", "Товар длинное 10", "Товар длинноеZ", "Товар длинн"}},
      {"a name the start of others, and twins", {"аб в", "аб", "аб", "аб вг", "абв", "аб в"}},
  };
  // Among many names, odd ones only here and there: an ё and characters
  // the page has not (one key byte, so their file order kept).
  QStringList many;
  for (int i = 0; i < 600; ++i) many << QStringLiteral("Товар %1").arg((i * 7919) % 600);
  many[1] = QStringLiteral("Тёвар 5");
  many[3] = QStringLiteral("a☺");
  many[5] = QStringLiteral("a?");
  many[7] = QStringLiteral("a☹");
  many[599] = QStringLiteral("Товар 5");
  std::vector<std::pair<const char*, QStringList>> all;
  for (const auto& c : cases) all.emplace_back(c.what, c.names);
  all.emplace_back("odd names here and there among many", many);
  // Rows without their batches and rows of the usual shape, with them; read
  // alone and after the rows of another file (which go first among equal
  // keys).
  const QStringList before{"Ж", "а", "яя"};
  for (const auto& [what, names] : all)
    for (const bool notes : {false, true})
      for (const bool after : {false, true}) {
        const auto file = [notes](const QStringList& of, int code) {
          QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Stock><Items>";
          for (qsizetype i = 0; i < of.size(); ++i)
            x += "<Row><Code>" + QByteArray::number(code + i) + "</Code><Name>" + of[i].toUtf8() +
                 "</Name><Rest>1</Rest>" + (notes ? "<Info>П1</Info>" : "") + "</Row>";
          return x + "</Items></Stock>";
        };
        TViroCompare v;
        QStringList every = names;
        if (after) {
          loadStock(v, file(before, 1));
          every = before + names;
        }
        loadStock(v, file(names, after ? int(before.size()) + 1 : 1));
        std::vector<qsizetype> want(size_t(every.size()));
        for (size_t i = 0; i < want.size(); ++i) want[i] = qsizetype(i);
        std::stable_sort(want.begin(), want.end(), [&](qsizetype a, qsizetype b) {
          return cp::toCp1251(every[a].trimmed()) < cp::toCp1251(every[b].trimmed());
        });
        QStringList wantRows, got;
        for (const qsizetype i : want) wantRows << QString::number(i + 1) + QLatin1Char('|') + every[i].trimmed();
        for (const TRecTL& r : v.Rows) got << r.Code1 + QLatin1Char('|') + r.Name1;
        EXPECT_EQ(got, wantRows) << what << (notes ? " with batches" : "") << (after ? " after other rows" : "") << '\n'
                                 << got.join('\n').toStdString();
      }
}

// Rows made in the order of their names' bytes take the start a name
// shares with the one before it from that one's units: of 600 names
// "Товар …" each after the first takes "Товар " at least.
TEST(ViroCompareNumbers, NamesTakeTheStartTheyShareFromTheNameBefore) {
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Stock><Items>";
  QStringList want;
  for (int i = 0; i < 600; ++i) {
    const int n = (i * 7919) % 600;
    x += "<Row><Code>" + QByteArray::number(i) + "</Code><Name>Товар " + QByteArray::number(n) +
         "</Name><Rest>1</Rest><Info>П1</Info></Row>";
    want << QStringLiteral("Товар %1").arg(n);
  }
  x += "</Items></Stock>";
  std::sort(want.begin(), want.end(), [](const QString& a, const QString& b) { return cp::toCp1251(a) < cp::toCp1251(b); });
  const long long copied = TViroCompare::NameUnitsCopied();
  TViroCompare v;
  loadStock(v, x);
  QStringList got;
  for (const TRecTL& r : v.Rows) got << r.Name1;
  EXPECT_EQ(got, want);
  EXPECT_GE(TViroCompare::NameUnitsCopied() - copied, 6 * 599);
}

// A file of thousands of rows is made in pieces, on kept threads too: the
// rows come out in grid order with their texts as written whichever piece
// holds an odd row (a name that does not order by its own bytes, which
// makes them all again by their keys, blanks at a name's ends, broken
// bytes, a name longer than 65,535 bytes, an empty or missing note), read
// by the scan or by the parser (a comment).
TEST(ViroCompareNumbers, ThousandsOfRowsMadeInPiecesReadAsOneRowAtATime) {
  constexpr int kRows = 3 * 2048 + 301;
  const QByteArray longName = QByteArray("Ж").repeated(40000);
  const struct {
    const char* what;
    int at;  // the odd row (-1: none)
    QByteArray name;
    bool comment;
  } cases[] = {
      {"plain rows", -1, "", false},
      {"plain rows, read by the parser", -1, "", true},
      {"an Ё in the first piece", 5, "Ёлка", false},
      {"an Ё in the third piece", 2 * 2048 + 7, "Ёлка", false},
      {"an Ё in the last row", kRows - 1, "Ёлка 1", true},
      {"blanks at the ends", 3000, "  Товар 1 ", false},
      {"broken bytes", 4100, "Ч\xd0\xe0", false},
      {"a name of 80,000 bytes", 2047, longName, false},
      {"a name of 80,000 bytes, read by the parser", 6000, longName, true},
  };
  for (const auto& c : cases) {
    std::vector<QByteArray> names, infos;
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Stock><Items>\n";
    if (c.comment) x += "<!-- остатки -->\n";
    for (int i = 0; i < kRows; ++i) {
      QByteArray name = i == c.at ? c.name : "Товар " + QByteArray::number((i * 7919) % kRows);
      const QByteArray info = i % 7 == 0 ? QByteArray() : "П" + QByteArray::number(i % 3) + ",Q";
      x += "<Row><Code>" + QByteArray::number(1000 + i) + "</Code><Name>" + name + "</Name><Rest>" +
           QByteArray::number(i % 50) + "</Rest>" + (i % 11 == 0 ? QByteArray() : "<Info>" + info + "</Info>") +
           "</Row>\n";
      names.push_back(name);
      infos.push_back(i % 11 == 0 ? QByteArray() : info);
    }
    x += "</Items></Stock>\n";
    std::vector<int> want(static_cast<size_t>(kRows));
    for (int i = 0; i < kRows; ++i) want[size_t(i)] = i;
    const auto text = [](const QByteArray& b) { return QString::fromUtf8(b).trimmed(); };
    std::stable_sort(want.begin(), want.end(), [&](int a, int b) {
      return cp::toCp1251(text(names[size_t(a)])) < cp::toCp1251(text(names[size_t(b)]));
    });
    QStringList wantRows;
    for (const int i : want)
      wantRows << QString::number(1000 + i) + '|' + text(names[size_t(i)]) + '|' + QString::number(i % 50) + '|' +
                      text(infos[size_t(i)]);
    // Once with the kept thread taking the pieces it is handed, once as it comes.
    for (const bool theirs : {true, false}) {
      const long long beside = TViroCompare::RowsMadeBeside();
      TViroCompare v;
      if (theirs) {
        const sys::PartsKeepToTheirThreads onTheirThreads;
        loadStock(v, x);
      } else {
        loadStock(v, x);
      }
      QStringList got;
      for (const TRecTL& r : v.Rows)
        got << r.Code1 + '|' + r.Name1 + '|' + QString::number(r.Kol1) + '|' + r.Info;
      ASSERT_EQ(got.size(), wantRows.size()) << c.what;
      for (qsizetype k = 0; k < got.size(); ++k) {
        ASSERT_EQ(got[k].toStdString(), wantRows[k].toStdString()) << c.what << ", row " << k;
      }
      // Where every name orders by its bytes, the kept threads have made
      // rows, two of them beside the caller, each beginning with a piece.
      const bool pieced = c.at < 0 || c.name == longName || c.name.startsWith(' ');
      if (theirs && pieced) {
        EXPECT_GT(TViroCompare::RowsMadeBeside(), beside) << c.what;
        EXPECT_EQ(TViroCompare::PartsLastRowsWereMadeOn(), 3) << c.what;
      }
    }
  }
}

// Names of bytes that are no UTF-8 order by the keys of what they read as,
// where all the others would order by their own bytes: a letter's lead
// followed by another lead, by a byte of no letter's, or by nothing.
TEST(ViroCompareNumbers, NamesOfBrokenBytesAmongPlainOnesOrderByTheirKeys) {
  for (const QByteArray& odd : {QByteArray("Ч\xd0\xe0"), QByteArray("Ч\xd1\xd0\x90"), QByteArray("Ч\xd0\x2f"),
                                QByteArray("Чай\xd1")}) {
    const std::vector<QByteArray> names{"Чай", "Ча", odd, "Чайник", "Я", "ЧАЙ"};
    TViroCompare v;
    loadStock(v, stockOfNames(names, ""));
    std::vector<size_t> want(names.size());
    for (size_t i = 0; i < want.size(); ++i) want[i] = i;
    std::stable_sort(want.begin(), want.end(), [&](size_t a, size_t b) {
      return cp::toCp1251(QString::fromUtf8(names[a]).trimmed()) < cp::toCp1251(QString::fromUtf8(names[b]).trimmed());
    });
    QStringList got, wantRows;
    for (const size_t i : want) wantRows << QString::number(i + 1);
    for (const TRecTL& r : v.Rows) got << r.Code1;
    EXPECT_EQ(got, wantRows) << odd.toHex().toStdString();
  }
}

// Own batches of long names go among rows of long names by the page's bytes
// of both, wherever the names first differ: in the first eight characters
// or past them, past the sixteenth, at a letter, a digit, a sign or a
// character the page holds elsewhere (Ё, ё, №) or not at all (é), and where
// one name begins the other.
TEST(ViroCompareNumbers, OwnBatchesGoAmongLongNamesByTheirPageBytes) {
  const QStringList fileNames{
      "Молоко 3,2% пастер.", "Молоко 3,2% ультра",  "Молоко 3,2%",         "Молоко 3,2% пастер",
      "Молоко Ёлка длинное", "Молоко ёлка длинное", "Молоко №5 длинное",   "Молоко é длинное",
      "МОЛОКО 3,2% ультра",  "Milk 3.2% pasteur",   "Milk 3.2% pasteurized", "Молоко 3,2% пастер.Z",
      "Молоко 3,2% пастер.я", "Молоко 3,2% пастер.ё", "Молокозавод номер 1", "Молоко 3,2% пастер.",
      "Ая молоко длинное",   "Ma Milk 3.2% long",   "Az молоко длинное"};
  const QStringList ownNames{"Молоко 3,2% пастер.",  "Молоко 3,2% пастер.Ж", "Молоко 3,2% пастеp.", "Молоко 3,2% уль",
                             "Молоко ё",             "Молоко №",             "Milk 3.2% pasteur",  "Milk 3.2% pasteurizeD",
                             "Молокозавод номер 2",  "Молоко 3,2% ультра и ещё", "МОЛОКО",       "Молоко 3,2% пастер.ё",
                             // the first difference one way, the next the other (also
                             // within the byte's bits)
                             "Бб молоко длинное",    "Mb Milk 3.2% long",    "Ma Milk 3.2% lonf",
                             "aa молоко длинное"};
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Stock><Items>";
  for (qsizetype i = 0; i < fileNames.size(); ++i)
    x += "<Row><Code>" + QByteArray::number(i + 1) + "</Code><Name>" + fileNames[i].toUtf8() +
         "</Name><Rest>1</Rest><Info>П1</Info></Row>";
  x += "</Items></Stock>";
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("goods_in_stock.rest"));
  test::writeFile(file, x);
  // The grid as each row and then each batch would be inserted: after every
  // row of a key not above its own, in the order they came.
  std::vector<std::pair<QByteArray, QString>> grid;
  const auto insert = [&grid](const QString& name, const QString& shown) {
    const QByteArray key = cp::toCp1251(name);
    auto at = grid.begin();
    while (at != grid.end() && !(key < at->first)) ++at;
    grid.insert(at, {key, shown});
  };
  for (const QString& n : fileNames) insert(n, n);
  const test::ScopedSharedLists lists;
  namedLists().GrupNames[0].setNom(1);
  namedLists().GrupNames[0].setName(QStringLiteral("Товары {2}"));
  std::vector<TOwnBatch> own;
  for (qsizetype i = 0; i < ownNames.size(); ++i) {
    own.push_back(ownBatch(double(5000 + i), ownNames[i], 1));
    insert(ownNames[i], QStringLiteral("свой ") + ownNames[i]);
  }
  TViroCompare steps, once;
  steps.LoadOutsideStock(file);
  steps.Fold();
  steps.AddOwnBatches(own);
  once.CompareFile(file, own);
  for (const TViroCompare* v : {&steps, &once}) {
    QStringList got, want;
    for (const TRecTL& r : v->Rows) got << (r.Name1.isEmpty() ? QStringLiteral("свой ") + r.Name2 : r.Name1);
    for (const auto& g : grid) want << g.second;
    EXPECT_EQ(got, want) << (v == &once ? "in one go\n" : "in steps\n") << got.join('\n').toStdString();
  }
}

// Which rows are read: rows at any depth below the items, in document order
// (a row inside a row after it, a row in a group, the items' own name never),
// each with the first of its code, name, rest and batches, whatever comes
// between; elements whose names only begin alike are no rows; the first row
// without its code, name or rest ends the reading, rows inside it too.
TEST(ViroCompareNumbers, RowsAreReadInDocumentOrderUpToTheFirstIncompleteOne) {
  const QByteArray x =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Stock><Row><Code>1</Code><Name>Вне</Name><Rest>1</Rest></Row>"
      "<Items><!-- a note --><Rows><Code>2</Code><Name>Не ряд</Name><Rest>1</Rest></Rows>"
      "<Row><Info>И1</Info><Name>Альфа</Name><Code>3</Code><Name>Второе имя</Name><Rest>4</Rest><Code>9</Code>"
      "<Row><Code>4</Code><Name>Бета</Name><Rest>5</Rest></Row></Row>"
      "<Group><Sub><Row><Code>5</Code><Name>Гамма</Name><Rest>6</Rest><Info>И2</Info><Info>И3</Info></Row></Sub>"
      "<row><Code>6</Code><Name>Строчная</Name><Rest>1</Rest></row></Group>"
      "<Row><Code>7</Code><Name>Дельта</Name><Rest>7</Rest></Row>"
      "<Row><Code>8</Code><Rest>8</Rest><Row><Code>10</Code><Name>Внутри</Name><Rest>1</Rest></Row></Row>"
      "<Row><Code>11</Code><Name>После</Name><Rest>9</Rest></Row></Items></Stock>";
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("goods_in_stock.rest"));
  test::writeFile(file, x);
  TViroCompare c;
  c.LoadOutsideStock(file);
  QStringList got;
  for (const TRecTL& r : c.Rows) got << r.Code1 + QLatin1Char('|') + r.Name1 + QLatin1Char('|') + QString::number(r.Kol1) + QLatin1Char('|') + r.Info;
  // In grid order: by the names' Windows-1251 bytes.
  EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(),
            QStringLiteral("3|Альфа|4|И1\n4|Бета|5|\n5|Гамма|6|И2\n7|Дельта|7|").toStdString());
}

// Each text of a row is the first text (or CDATA) among its element's
// children, whatever comes before or after it, with references resolved and
// blanks of every kind trimmed off its ends; no file, an empty one or one
// without items gives no row.
TEST(ViroCompareNumbers, EachTextIsTheFirstTextOfItsElementTrimmed) {
  struct Case {
    const char* children;  // of the row
    const char* code;
    const char* name;
    double rest;
    const char* info;
  };
  const std::vector<Case> cases{
      {"<Code><!-- c -->1</Code><Name>Альфа<b>x</b>Бета</Name><Rest><![CDATA[4]]></Rest><Info>И&amp;1</Info>", "1",
       "Альфа", 4, "И&1"},
      {"<Code>2</Code><Name><![CDATA[ Гамма ]]>хвост</Name><Rest>5</Rest>", "2", "Гамма", 5, ""},
      {"<Code>3</Code><Name><i/>Дельта</Name><Rest>1</Rest>", "3", "Дельта", 1, ""},
      {"<Code>4</Code><Name>\x0b\xd0\x95\x0c</Name><Rest>1</Rest>", "4", "Е", 1, ""},
      {"<Code>5</Code><Name>Ж\r</Name><Rest>1</Rest>", "5", "Ж", 1, ""},
      {"<Code>6</Code><Name>З\xc2\x85</Name><Rest>1</Rest>", "6", "З", 1, ""},
      {"<Code>7</Code><Name>\xe2\x80\x83И\xe2\x80\x83</Name><Rest>1</Rest>", "7", "И", 1, ""},
      {"<Code>8</Code><Name>a b</Name><Rest>1</Rest>", "8", "a b", 1, ""},
      {"<Code>9</Code><Name>К&#x20;</Name><Rest>1</Rest>", "9", "К", 1, ""},
      {"<Code>10</Code><Name>Л<!-- c --></Name><Rest>1</Rest><Info/>", "10", "Л", 1, ""},
      {"<Code>11</Code><Name>М</Name><Rest>2</Rest><Info>П1<x/>П2</Info>", "11", "М", 2, "П1"},
      {"<Code>12</Code><Name>Ё №5</Name><Rest>3</Rest><Info>\xc2\xa0П1,П2\t</Info>", "12", "Ё №5", 3, "П1,П2"},
  };
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Stock DateExchange=\"09.03.2024\"><Items>\n";
  for (const Case& k : cases) x += QByteArray("<Row>") + k.children + "</Row>\n";
  x += "</Items></Stock>";
  TViroCompare c;
  loadStock(c, x);
  EXPECT_EQ(c.InfoSt, QStringLiteral("09.03.2024"));
  ASSERT_EQ(c.Rows.size(), cases.size());
  for (const Case& k : cases) {
    const auto r = std::find_if(c.Rows.begin(), c.Rows.end(), [&](const TRecTL& t) { return t.Code1 == QLatin1String(k.code); });
    ASSERT_NE(r, c.Rows.end()) << k.code;
    EXPECT_EQ(r->Name1, QString::fromUtf8(k.name)) << k.code;
    EXPECT_EQ(r->Kol1, k.rest) << k.code;
    EXPECT_EQ(r->Info, QString::fromUtf8(k.info)) << k.code;
  }
  for (const QByteArray& other : {QByteArray(), QByteArray("<?xml version=\"1.0\"?><Stock DateExchange=\"d\"/>"),
                                  QByteArray("<Stock><Items>\n</Items></Stock>")}) {
    TViroCompare e;
    loadStock(e, other);
    EXPECT_TRUE(e.Rows.empty()) << other.toStdString();
    EXPECT_EQ(e.InfoSt, other.contains("DateExchange") ? QStringLiteral("d") : QString()) << other.toStdString();
  }
  const QTemporaryDir empty;
  TViroCompare none;
  none.LoadOutsideStock(empty.filePath(QStringLiteral("goods_in_stock.rest")));
  EXPECT_TRUE(none.Rows.empty());

  // Long names, about the length a text is decoded at once and past it:
  // each read as its UTF-8 trimmed, and ordered by their Windows-1251
  // bytes where they differ only at their ends.
  const QByteArray ya = QByteArray("\xd0\xaf").repeated(128);  // "Я" x 128: 256 bytes
  const std::vector<QByteArray> longNames{ya,
                                          ya + "\xd0\xb1",  // 258 bytes, "б" last
                                          ya + "\xd0\xb0",  // "а" last: before the one above
                                          ya.left(254) + "a",
                                          QByteArray(300, 'z'),
                                          QByteArray(299, 'y') + ' ',
                                          ya + "\xe2\x82\xac",  // "€", three bytes
                                          "\xd0\xaf" + QByteArray(255, 'x') + "\xc2\xa0"};
  TViroCompare l;
  loadStock(l, stockOfNames(longNames, "\n"));
  ASSERT_EQ(l.Rows.size(), longNames.size());
  std::vector<std::pair<QByteArray, QString>> want;  // key, code
  for (size_t i = 0; i < longNames.size(); ++i) {
    const QString name = QString::fromUtf8(longNames[i]).trimmed();
    const auto r = std::find_if(l.Rows.begin(), l.Rows.end(),
                                [&](const TRecTL& t) { return t.Code1 == QString::number(int(i) + 1); });
    ASSERT_NE(r, l.Rows.end()) << i;
    EXPECT_EQ(r->Name1, name) << i;
    want.emplace_back(cp::toCp1251(name), QString::number(int(i) + 1));
  }
  std::stable_sort(want.begin(), want.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(l.Rows[i].Code1, want[i].second) << i;
}

// Codes and notes of every shape a text may have (plain, blanks of each
// kind at an end, broken and overlong bytes, three-byte characters,
// characters the Windows-1251 page lacks, long digit runs): each reads as
// its UTF-8 trimmed, rows fold exactly where those texts are equal, and the
// second table's batches are the trimmed note's pieces between commas.
TEST(ViroCompareNumbers, OddTextsReadFoldAndSplitAsTheirTrimmedUtf8) {
  const std::vector<QByteArray> texts{"12",
                                      " 12",
                                      "012",
                                      "A1",
                                      "A1\xc2\xa0",
                                      "\xc2\x85" "A1",
                                      "A\xff",
                                      "A\xfe",
                                      "\xd0\x91\xd0",
                                      "\x80\xd0\x91",
                                      "\xc0\x80",
                                      "\xe2\x82\xac" "5",
                                      "\xd0\x81\xd1\x91",
                                      "\xce\xb1",
                                      "\xce\xb1\x0b",
                                      "100000000000000000",
                                      "1234567890123456789",
                                      "9999999999999999999",
                                      "1234567890123456",
                                      "12345678901234567",
                                      "A\x01",
                                      "12\x0b",
                                      "-7",
                                      "П1, П2",
                                      "\tП1,П2 ",
                                      ",\xff,"};
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Stock><Items>\n";
  for (size_t i = 0; i < texts.size(); ++i)
    x += "<Row><Code>" + texts[i] + "</Code><Name>" + texts[i] + "</Name><Rest>" + QByteArray::number(1 << i) +
         "</Rest><Info>" + texts[i] + "</Info></Row>\n";
  x += "</Items></Stock>";
  TViroCompare c;
  loadStock(c, x);
  ASSERT_EQ(c.Rows.size(), texts.size());
  // Each row found by its rest (a bit of its own).
  for (const TRecTL& r : c.Rows) {
    const size_t i = size_t(std::countr_zero(unsigned(r.Kol1)));
    ASSERT_LT(i, texts.size());
    const QString want = QString::fromUtf8(texts[i]).trimmed();
    EXPECT_EQ(r.Code1, want) << i;
    EXPECT_EQ(r.Name1, want) << i;
    EXPECT_EQ(r.Info, want) << i;
  }
  // The second table: the note's pieces under its row wherever it holds a comma.
  const std::vector<QStringList> split = c.SplitTable();
  QStringList got, wantLines;
  for (size_t i = 1; i < split.size(); ++i) got << split[i][4] + QLatin1Char('|') + split[i][7];
  for (const TRecTL& r : c.Rows) {
    if (!r.Info.contains(QLatin1Char(','))) {
      wantLines << r.Code1 + QLatin1Char('|') + r.Info;
      continue;
    }
    wantLines << r.Code1 + QLatin1Char('|');
    for (const QString& piece : r.Info.split(QLatin1Char(','))) wantLines << QLatin1Char('|') + piece;
  }
  EXPECT_EQ(got, wantLines) << got.join('\n').toStdString();
  // Folded: one row a code text, its rests those of every row of that text.
  std::map<QString, double> rests;
  for (size_t i = 0; i < texts.size(); ++i) rests[QString::fromUtf8(texts[i]).trimmed()] += double(1 << i);
  c.Fold();
  ASSERT_EQ(c.Rows.size(), rests.size());
  for (const TRecTL& r : c.Rows) EXPECT_EQ(r.Kol1, rests[r.Code1]) << r.Code1.toStdString();
  // Own batches meet the rows their codes list, written as whole numbers.
  {
    const test::ScopedSharedLists restore;
    namedLists().GrupNames[0].setNom(1);
    namedLists().GrupNames[0].setName(QStringLiteral("Товары {2}"));
    c.AddOwnBatches(ownBatches({12.0, -7.0, 100000000000000000.0, 5.0}, QStringLiteral("свой"), 1));
  }
  std::map<QString, QString> met;  // Code1 → Code2 of the rows that met a batch
  for (const TRecTL& r : c.Rows)
    if (!r.Name1.isEmpty() && !r.Code2.isEmpty()) met[r.Code1] = r.Code2;
  EXPECT_EQ(met, (std::map<QString, QString>{{"12", "12"}, {"-7", "-7"}, {"100000000000000000", "100000000000000000"}}));
  EXPECT_EQ(c.Rows.size(), rests.size() + 1);  // code 5 on the own side only
}

// An own batch's code as the grid shows it, the whole number as written,
// each number of digits and its ends among them, also where the batch meets
// no row and where it meets one; the name and the note beside it kept.
TEST(ViroCompareNumbers, OwnCodesWrittenAsWholeNumbers) {
  const test::ScopedSharedLists restore;
  namedLists().GrupNames[0].setNom(1);
  namedLists().GrupNames[0].setName(QStringLiteral("Товары {2}"));
  const std::vector<double> codes{0,        1,        9,        10,        99,        100,      909,
                                  1000,     9999,     10000,    10001,     99999,     100000,   123456,
                                  999999,   1000000,  7654321,  9999999,   10000000,  10000001, 12345678,
                                  90000009, 99999999, 100000000, 123456789, 2147483648.0, -1, -10000000};
  std::vector<TOwnBatch> own;
  for (size_t i = 0; i < codes.size(); ++i) own.push_back(ownBatch(codes[i], QStringLiteral("свой %1").arg(i), 1));
  TViroCompare c;
  TRecTL met;
  met.Name1 = QStringLiteral("А");
  met.Code1 = QStringLiteral("12345678");
  met.Kol1 = 1;
  c.Rows.push_back(met);
  c.AddOwnBatches(own);
  std::map<QString, QString> got;  // Code2 → Name2
  for (const TRecTL& r : c.Rows) got[r.Code2] = r.Name2;
  std::map<QString, QString> want;
  for (size_t i = 0; i < codes.size(); ++i)
    want[QString::number(qint64(codes[i]))] = QStringLiteral("свой %1").arg(i);
  EXPECT_EQ(got, want);
  EXPECT_EQ(c.Rows.size(), codes.size());  // 12345678 met its row
}

// An own batch's name as the grid shows it: controls and blanks off its end,
// then blanks and underscores, its beginning kept; batches of no quantity or
// of a group not compared left out.
TEST(ViroCompareNumbers, OwnNamesLoseTheirTrailingBlanksAndUnderscores) {
  // The groups put back however the test ends: later tests read them.
  const test::ScopedSharedLists restore;
  namedLists().GrupNames[0].setNom(1);
  namedLists().GrupNames[0].setName(QStringLiteral("Товары {2}"));
  namedLists().GrupNames[1].setNom(2);
  namedLists().GrupNames[1].setName(QStringLiteral("Прочее"));
  struct Case {
    QString name, want;
    int group = 1;
    double kol = 1;
  };
  const std::vector<Case> cases{
      {QStringLiteral("Чай  "), QStringLiteral("Чай")},
      {QStringLiteral("Чай__"), QStringLiteral("Чай")},
      {QStringLiteral("Чай _\t"), QStringLiteral("Чай")},
      {QStringLiteral("Чай\t_"), QStringLiteral("Чай\t")},
      {QStringLiteral("  Ёлка №2"), QStringLiteral("  Ёлка №2")},
      {QStringLiteral("_ _"), QString()},
      {QStringLiteral("Кофе"), QStringLiteral("Кофе")},
      {QStringLiteral("Другой"), QString(), 2},
      {QStringLiteral("Пусто"), QString(), 1, 0},
  };
  std::vector<TOwnBatch> own;
  for (size_t i = 0; i < cases.size(); ++i) {
    TOwnBatch o;
    o.b.setModel(double(100 + i));
    o.b.setS(cases[i].group);
    o.b.setName(cases[i].name);
    o.kol = cases[i].kol;
    own.push_back(o);
  }
  TViroCompare c;
  c.AddOwnBatches(own);
  ASSERT_EQ(c.Rows.size(), cases.size() - 2);
  for (size_t i = 0; i + 2 < cases.size(); ++i) {
    const auto r = std::find_if(c.Rows.begin(), c.Rows.end(),
                                [&](const TRecTL& t) { return t.Code2 == QString::number(100 + i); });
    ASSERT_NE(r, c.Rows.end()) << i;
    EXPECT_EQ(r->Name2, cases[i].want) << i;
    EXPECT_TRUE(r->Name1.isEmpty()) << i;
  }
}

// Own names of every character the page holds, in runs long and short at
// every place of a name, shown as they were given.
TEST(ViroCompareNumbers, OwnNamesOfEveryCharacterReadAsGiven) {
  const test::ScopedSharedLists restore;
  namedLists().GrupNames[0].setNom(1);
  namedLists().GrupNames[0].setName(QStringLiteral("Товары {2}"));
  // The page's characters past the blank, but for the underscore and the
  // no-break space (trimmed off a name's end) and the byte it leaves unused.
  QString page;
  for (unsigned b = 0x21; b < 0x100; ++b)
    if (b != '_' && b != 0x98 && b != 0xA0) page += QChar(cp::kCp1251ToUnicode[b]);
  std::vector<QString> names;
  for (qsizetype from = 0; from < page.size(); from += 3)
    for (const qsizetype len : {1, 7, 8, 9, 16, 17, 30}) names.push_back(page.mid(from, len));
  // Cyrillic runs among ASCII at each offset, and the page's other letters among them.
  for (int at = 0; at < 9; ++at) {
    names.push_back(QString(at, QLatin1Char('x')) + QStringLiteral("Чай Ёлка №2 ђЉ"));
    names.push_back(QString(at, QLatin1Char('7')) + QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя"));
  }
  std::vector<TOwnBatch> own;
  for (size_t i = 0; i < names.size(); ++i) own.push_back(ownBatch(double(100 + i), names[i], 1));
  TViroCompare c;
  c.AddOwnBatches(own);
  ASSERT_EQ(c.Rows.size(), names.size());
  for (const TRecTL& r : c.Rows) {
    const size_t i = size_t(r.Code2.toInt() - 100);
    ASSERT_LT(i, names.size()) << r.Code2.toStdString();
    EXPECT_EQ(r.Name2, names[i]) << i;
  }
}

// The second table: a row whose batches are listed with commas is followed
// by a line a batch (empty ones too, at either end), its own batches cell
// left empty; a row of one batch or none is one line.
TEST(ViroCompareNumbers, TheSecondTableHasALineForEachBatchEmptyOnesToo) {
  TViroCompare c;
  for (const QString& info : {QStringLiteral(",П1,,П2,"), QStringLiteral("Партия"), QString(), QStringLiteral("a,b")}) {
    TRecTL r;
    r.Name1 = QStringLiteral("Товар");
    r.Code1 = QStringLiteral("1");
    r.Info = info;
    c.Rows.push_back(r);
  }
  const std::vector<QStringList> split = c.SplitTable();
  QStringList got;
  for (size_t i = 1; i < split.size(); ++i) got << split[i][3] + QLatin1Char('|') + split[i][7];
  EXPECT_EQ(got, (QStringList{"Товар|", "|", "|П1", "|", "|П2", "|", "Товар|Партия", "Товар|", "Товар|", "|a", "|b"}))
      << got.join('\n').toStdString();
  // Notes of every length up to past eight, commas first, last and side by
  // side, each where more of the rows' texts follow it and where few do.
  const QStringList notes{"",         ",",        ",,",       "a",         "a,",          ",a",
                          "a,b",      "П1,П2",    "1234567,", ",1234567",  "12345678",    "1234567,8",
                          "1,2,3,4,", ",,,,,,,,", ",,,,,,,,,", "123456789,1", "П1,П2,П3,П4,П5"};
  TViroCompare many;
  QStringList want;
  for (const bool back : {false, true})
    for (qsizetype k = 0; k < notes.size(); ++k) {
      const QString& note = notes[back ? notes.size() - 1 - k : k];
      TRecTL r;
      r.Name1 = QStringLiteral("Т%1").arg(k);
      r.Code1 = QStringLiteral("1");
      r.Info = note;
      many.Rows.push_back(r);
      if (!note.contains(QLatin1Char(','))) {
        want << r.Name1 + QLatin1Char('|') + note;
        continue;
      }
      want << r.Name1 + QLatin1Char('|');
      for (const QString& part : note.split(QLatin1Char(','))) want << QLatin1Char('|') + part;
    }
  const std::vector<QStringList> lines = many.SplitTable();
  QStringList gotMany;
  for (size_t i = 1; i < lines.size(); ++i) gotMany << lines[i][3] + QLatin1Char('|') + lines[i][7];
  EXPECT_EQ(gotMany, want) << gotMany.join('\n').toStdString();
}

}  // namespace
}  // namespace lmw
