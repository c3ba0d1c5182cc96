// The handheld packages on the database: the fixture's store moved into the
// embedded engine by the program's own transfer, the package's data sets
// read back from there, the message log and the plan of the database mode.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/messages/MessageBox.h"
#include "base/text/DataSetXml.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "exchange/handhelds/files/UnZipArcUnpack.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "exchange/handhelds/packages/HistoryPPC.h"
#include "exchange/handhelds/packages/PackageRun.h"
#include "exchange/handhelds/packages/PackageWriter.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "exchange/handhelds/packages/SendMes.h"
#include "exchange/handhelds/packages/RepsSqlFixture.h"
#include "platform/fb/Query.h"

namespace lmw::test {

using namespace lmw::reps;

namespace {

QString day(TDateTime d) { return toQDate(d).toString(QStringLiteral("dd.MM.yy")); }

}  // namespace

// The sales walks read the lines of all their invoices in one statement,
// not one per invoice: the same lines in the same order (each invoice's in
// the order they are stored, a return line and a line of nothing left out),
// and two statements however many invoices there are.
TEST_F(RepsSql, TheSalesWalksReadAllTheirInvoicesLinesInOneStatement) {
  // One more invoice, its lines stored out of the goods' order, and one not
  // complete whose line no walk may give.
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_KOD, NZ_H, NZ_DAT, NZ_F1, NZ_F2) VALUES (900001, 40, 1002, 1, '2024-02-20', 1, 1)");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_KOD, NZ_H, NZ_DAT, NZ_F1, NZ_F2) VALUES (900002, 41, 1002, 1, '2024-02-21', 1, 0)");
  exec("INSERT INTO NT (ID, NN, S, KOL, CZG) VALUES (900001, 9001, 1, 1, 3)");
  exec("INSERT INTO NT (ID, NN, S, KOL, CZG) VALUES (900001, 7000, 1, 2, 4)");
  exec("INSERT INTO NT (ID, NN, S, KOL, CZG) VALUES (900001, 10010, 2, -1, 300)");
  exec("INSERT INTO NT (ID, NN, S, KOL, CZG) VALUES (900002, 7000, 1, 5, 5)");
  HandheldStorage& st = handheldStorage();
  struct Case {
    const char* walk;
    std::function<QStringList()> run;
    QStringList expected;  // worked by hand from reps.json and the rows above
  };
  const std::vector<Case> cases = {
      {"sales lines, buyers but 1003",
       [&] {
         QStringList out;
         st.ForEachSaleLine([](int32_t kod) { return kod != 1003; }, [&](const SaleLine& l) {
           out << QStringLiteral("%1 %2 %3 %4 %5").arg(l.kod).arg(day(l.date)).arg(l.nn).arg(l.kol).arg(l.czg);
         });
         return out;
       },
       {"1001 10.02.24 7000 2 10", "1001 12.02.24 7000 3 12.5", "1001 12.02.24 9001 2.5 2.5", "1001 05.02.24 7000 1 9",
        "1002 01.03.24 7000 4 11", "1001 01.08.23 7000 1 1", "1001 15.05.24 9001 2.5 2.5", "1002 20.02.24 9001 1 3",
        "1002 20.02.24 7000 2 4"}},
      {"sku rows from 01.02.24",
       [&] {
         QStringList out;
         for (const SkuRow& r : st.SkuRows(fromQDate(QDate(2024, 2, 1))))
           out << QStringLiteral("%1 %2 %3 %4 %5").arg(r.kod).arg(r.nn).arg(r.s).arg(day(r.date)).arg(r.kol);
         return out;
       },
       {"1001 7000 1 10.02.24 2", "1001 7000 1 12.02.24 3", "1001 9001 1 12.02.24 2.5", "1001 7000 1 05.02.24 1",
        "1003 10010 2 01.03.24 1", "1002 7000 1 01.03.24 4", "1003 10010 2 01.03.24 2", "1003 10010 2 01.03.24 1",
        "1001 9001 1 15.05.24 2.5", "1002 9001 1 20.02.24 1", "1002 7000 1 20.02.24 2"}},
  };
  for (const Case& c : cases) {
    const long long before = fb::Query::statementsRun();
    const QStringList lines = c.run();
    EXPECT_EQ(fb::Query::statementsRun() - before, 2) << c.walk << ": the headers and their lines";
    EXPECT_EQ(lines, c.expected) << c.walk << ":\n" << lines.join('\n').toStdString();
  }
}

TEST_F(RepsSql, TheLastPricesHistoryAndReturnBaseComeFromTheDatabase) {
  const QString dir = globals().DirTemp + "/pkg";
  std::array<int32_t, 25> g{};
  g[0] = 101;
  ExportLastCenInPPC(g, dir);
  const QJsonObject ref = RepsEnv::reference(QJsonObject{{"groups", QJsonArray{101}},
                                                         {"start", QJsonArray{2023, 9, 15}},
                                                         {"end", QJsonArray{2024, 4, 15}},
                                                         {"sql", true}});
  EXPECT_EQ(dataSetRows(dir + "/FDAT/lastcen.zz", "rowLastCen"), ref.value("lastcen").toArray());

  TRepHistoryPPC h;
  h.ExportInPPC(g, dir);
  // The invoice dated two months ahead is not in the database's period.
  const QJsonArray dolg = dataSetRows(dir + "/FDAT/history1.zz", "Dolg");
  EXPECT_EQ(dolg.size(), ref.value("history").toObject().value("dolg").toArray().size());
  EXPECT_EQ(dolg.size(), 8);

  globals().ConfigCode = QStringLiteral("Varnet");
  HandheldProfile p = HandheldProfile::Defaults(5);
  p.Sh = 1;
  PackageWriter w(p, dir);
  w.ExportReturnBase();
  w.ExportDocStatus();
  w.ExportControlBox();
  w.ExportActTov();
  w.ExportABC();
  w.ExportSKUInfo();
  const QString voz = dir + "/Прайс_листы/vozvrat.zz";
  EXPECT_EQ(xmllintOk(voz), 0);
  QJsonArray rows;
  for (const QJsonValue& v : dataSetRows(voz, "Baza"))
    rows.append(QJsonObject{{"Code", v.toObject().value("Code")},
                            {"OstKol", v.toObject().value("OstKol")},
                            {"Cen", v.toObject().value("Cen")}});
  // Code 10010 before 9001: the codes' texts in order.
  EXPECT_EQ(rows, ref.value("vozvrat").toArray()) << QJsonDocument(rows).toJson().toStdString();
  // Tea: 2 + 3 at the lower price 8; "OnSetCountt" kept; empty elements
  // open and close.
  const QByteArray bytes = readFile(voz);
  EXPECT_TRUE(bytes.contains("<OnSetCountt>0</OnSetCountt>"));
  EXPECT_TRUE(bytes.contains("<Factory></Factory>"));
  EXPECT_TRUE(bytes.contains("<Name>Чай черный</Name>"));
  EXPECT_EQ(dataSetRows(voz, "Info")[0].toObject().value("DopInfo10").toString(), "1");
  for (const char* f : {"doc_stat.zz", "control_box.zz", "act_tov.zz", "abc.zz", "sku_info.zz"})
    EXPECT_EQ(xmllintOk(dir + "/FDAT/" + f), 0) << f;
  // Sales lines from the first of February: sugar 2.5 taken whole.
  const QJsonArray sku = dataSetRows(dir + "/FDAT/sku_info.zz", "Rec");
  (void)sku;
  const QByteArray skuBytes = readFile(dir + "/FDAT/sku_info.zz");
  EXPECT_TRUE(skuBytes.contains("kol=\"2.000\"")) << skuBytes.toStdString();
  EXPECT_TRUE(skuBytes.contains("gname=\"Бакалея\"")) << skuBytes.toStdString();
}

TEST_F(RepsSql, AMessageIsLoggedAndAReturnedPlanIsArchivedUnimported) {
  TSendMesTP m;
  m.SaveAndSendMes(QStringLiteral("North"), QStringLiteral("T"), QStringLiteral("M"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOG_MES_TP WHERE DIR_NAME = 'north' AND MES_TITLE = 'T'"), "1");

  handheld::SetArcUnpackFolder(QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../bin"));
  const QString in = globals().DirTemp + "/in";
  QDir().mkpath(in);
  writeFile(in + "/plan.zz", "<NewDataSet/>");
  TProfTP t;
  HandheldProfile p = HandheldProfile::Defaults(7);
  p.Input = in;
  t.SelectProfile(p, QStringLiteral("Сидоров"));
  ScopedRecordingPresenter boxes;
  EXPECT_TRUE(t.InputOfPPC());
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Информация с КПК получена."));
  EXPECT_TRUE(QFile::exists(globals().DirBase + "/PPCArh/7_150324/plan.zz"));
  handheld::SetArcUnpackFolder({});
}

TEST_F(RepsSql, AVarnetPackageRunCallsTheDatabaseTwinsLogsAndLinksTheFolder) {
  globals().ConfigCode = QStringLiteral("Varnet");
  const QString local = globals().DirTemp + "/ftp/North";
  QDir().mkpath(local);
  TProfTP t;
  t.FlagAuto = true;
  HandheldProfile p = HandheldProfile::Defaults(5);
  p.FTPDir = local;
  p.Sh = 1;
  t.SelectProfile(p, QStringLiteral("Петров [north]"));
  ASSERT_TRUE(t.LoadInFTP()) << t.MemoInfo.join('\n').toStdString();
  for (const char* f : {"klient.zz", "dolg.zz", "history1.zz", "trlist.zz", "abc.zz", "sku_info.zz", "act_tov.zz",
                        "control_box.zz", "doc_stat.zz", "s-config.zz"})
    EXPECT_TRUE(QFile::exists(local + "/FDAT/" + f)) << f;
  EXPECT_TRUE(QFile::exists(local + "/Прайс_листы/vozvrat.zz"));
  EXPECT_TRUE(QFile::exists(local + "/paket.zip"));
  // The usage log's three rows, and the folder's client group.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ULOG WHERE CODE = 1 AND DOP_CODE = 5"), "3");
  EXPECT_EQ(scalar("SELECT LIST(DOP_INFO, '|') FROM ULOG WHERE CODE = 1 AND DOP_CODE = 5 AND DOP_INFO STARTING WITH 'Начало'"),
            "Начало загрузки");
  EXPECT_EQ(scalar("SELECT CODE_GR FROM DIR_TP WHERE DIR_NAME = 'north'"), "101");
  globals().ConfigCode.clear();
}

}  // namespace lmw::test
