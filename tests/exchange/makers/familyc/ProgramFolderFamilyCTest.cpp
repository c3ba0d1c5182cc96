// The family C sets on a data folder the program made itself (goods from
// 1001, the first card in stock, documents of yesterday and today, a second
// account): the Marvik files and the universal, Tessor, Filvan and Norvel
// sales texts, each against its reference over the folder read back by
// folder.py, and the first card's figures worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include "K2SalesEnv.h"
#include "base/text/CodePage.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/familyc/FamilyCSets.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/familyc/FamilyCWindows.h"
#include "exchange/makers/familyc/principals/TalverExchange.h"
#include "platform/proc/Launcher.h"
#include "shell/ParamRec.h"

namespace lmw::test {
namespace {

class ProgramFolderFamilyC : public ProgramFolderExchange {
 protected:
  QString exp;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    maker::InstallFamilyCSets();
    exp = globals().DirBase + QStringLiteral("/export");
    globals().BaseName = QStringLiteral("Б1");
    globals().ShortDateFormat = QStringLiteral("dd.MM.yy");
    globals().ConfigCode.clear();
    marchToToday();
  }
  maker::MakerRun run(const char* cls) const {
    maker::MakerRun r;
    r.row = maker::FindMakerWindowC(QString::fromLatin1(cls));
    r.component = QString::fromLatin1(cls).mid(1);
    r.settings.values[QStringLiteral("Dir")] = exp;
    r.settings.groups = {{group, true}};
    return r;
  }
  QString afterStamp(const maker::MakerRun& r) const {
    return k2AfterStamp(cp::fromCp1251(readFile(r.PrintPath())));
  }
};

// The five Marvik files over the 14 days before the end: the tea's sales to
// the buyer and its day stock among them.
TEST_F(ProgramFolderFamilyC, TheMarvikFilesEqualTheReference) {
  const QString desc = description();
  maker::MakerRun r = run("TFormRepSaleMarvik");
  r.settings.values[QStringLiteral("SekretSh")] = QString();
  r.settings.values[QStringLiteral("OptGrup")] = QString();
  RunMakerReport(r);
  ASSERT_EQ(r.written.size(), 5);
  const QJsonObject a{{"date", QJsonArray{16, 3, 2024}}, {"groups", QJsonArray{group}}, {"suffix", "Б1"},
                      {"mode", "file"}, {"special", ""}, {"opt", ""}, {"notf", false}};
  const QMap<QString, QByteArray> ref =
      files(runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("marvik"), desc,
                        QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))}));
  ASSERT_EQ(ref.size(), 5);
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    k2SameLines(cp::fromCp1251(readFile(exp + QLatin1Char('/') + it.key())), cp::fromCp1251(it.value()));
  }
  // By hand: both cards in the catalogue; the tea's three sales (5, 3 and
  // 1) and its receipt of 20 (kind 2), at 40 bought and 100 sold.
  const QString cat = cp::fromCp1251(readFile(exp + QStringLiteral("/rcatalog.txt")));
  EXPECT_TRUE(cat.contains(QStringLiteral("\r\n1001-Б1\t"))) << cat.toStdString();
  EXPECT_TRUE(cat.contains(QStringLiteral("\r\n1002-Б1\t"))) << cat.toStdString();
  const QString sales = cp::fromCp1251(readFile(exp + QStringLiteral("/rsales.txt")));
  for (const char* line : {"1001-Б1\t20240314\t\t\t1-Б1\t0\t\t\t\t\t1002-Б1\t\t0-Б1\t1\t5\t200.00\t500.00\t",
                           "1001-Б1\t20240314\t\t\t1-Б1\t2\t\t\t\t\t1001-Б1\t\t0-Б1\t1\t20\t800.00\t0.00\t",
                           "1001-Б1\t20240315\t\t\t2-Б1\t0\t\t\t\t\t1002-Б1\t\t0-Б1\t1\t3\t120.00\t300.00\t",
                           "1001-Б1\t20240315\t\t\t3-Б1\t0\t\t\t\t\t1001-Б1\t\t0-Б1\t1\t1\t40.00\t100.00\t"})
    EXPECT_TRUE(sales.contains(QString::fromUtf8(line))) << line << "\n" << sales.toStdString();
  EXPECT_EQ(sales.count(QStringLiteral("\r\n1001-Б1\t2024031")), 4) << sales.toStdString();
}

// The sales texts of the universal, Tessor, Filvan and Norvel reports.
TEST_F(ProgramFolderFamilyC, TheSalesTextsEqualTheReference) {
  const QString desc = description();
  for (const auto& [cls, set] : {std::pair{"TFormRepSaleK2", "k2"}, std::pair{"TFormRepSaleTessor", "tessor"},
                                 std::pair{"TFormRepSaleFilvan", "filvan"}, std::pair{"TFormRepNorvel", "norvel"}}) {
    SCOPED_TRACE(set);
    maker::MakerRun r = run(cls);
    maker::RunMakerReport(r);
    QJsonObject a = k2Args(set);
    a["date"] = QJsonArray{16, 3, 2024};
    a["groups"] = QJsonArray{group};
    const QByteArray out = runFixture({reportFixture(QStringLiteral("k2sales.py")), desc,
                                       QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))});
    const QString want =
        cp::fromCp1251(QByteArray::fromBase64(QJsonDocument::fromJson(out).object()["text"].toString().toLatin1()));
    k2SameLines(afterStamp(r), want);
    // The tea is sold in every text: 9 in all, 8 to the buyer.
    EXPECT_TRUE(afterStamp(r).contains(QStringLiteral("Чай"))) << afterStamp(r).toStdString();
  }
}

// The 27 files of the Зорквикс exchange from the store: the goods, the
// stock of each account, the buyers' invoices and their lines, the debts.
TEST_F(ProgramFolderFamilyC, TheZqxFilesEqualTheReference) {
  const QString desc = description();
  globals().FirmAdress = QStringLiteral("г. Тула");
  maker::MakerRun r = run("TFormRepSaleZQX");
  RunMakerReport(r);
  EXPECT_EQ(r.written.size(), 27);
  const QJsonObject a{{"set", "zqx"}, {"mode", "file"}, {"datb", QJsonArray{1, 3, 2024}}, {"date", QJsonArray{16, 3, 2024}},
                      {"groups", QJsonArray{group}}, {"firm_adress", "г. Тула"}};
  const QMap<QString, QByteArray> ref =
      files(runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("principal"), desc,
                        QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))}));
  ASSERT_EQ(ref.size(), 27);
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    k2SameLines(cp::fromCp1251(readFile(exp + QLatin1Char('/') + it.key())), cp::fromCp1251(it.value()));
  }
  // By hand: both goods, the tea first; its stock over both accounts, 11
  // (the reference's stock pass took the first card for the head record);
  // the buyer's invoice of yesterday, 5 teas at 100.
  EXPECT_EQ(cp::fromCp1251(readFile(exp + QStringLiteral("/DMT_Set_StockEx.txt"))).toStdString(),
            "1001|11.000|0|\r\n1002|18.000|0|\r\n");
  const QString items = cp::fromCp1251(readFile(exp + QStringLiteral("/DMT_Set_ItemsEx.txt")));
  EXPECT_TRUE(items.startsWith(QStringLiteral("0|1001|Чай|"))) << items.toStdString();
  EXPECT_TRUE(cp::fromCp1251(readFile(exp + QStringLiteral("/DMT_Set_DocItemEx.txt"))).contains(QStringLiteral("1|1001|5.000|100.00||")));
}

// A file's first differing line, for a readable failure; empty when equal.
std::string firstDiff(const QByteArray& got, const QByteArray& want) {
  if (got == want) return {};
  const QList<QByteArray> a = got.split('\n'), b = want.split('\n');
  qsizetype i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "line " + std::to_string(i + 1) + "\n  written:   " + a.value(i).toStdString() +
         "\n  reference: " + b.value(i).toStdString();
}

// The same folder moved into a database by the program's store transfer:
// Irvel's three files, the principals' XML requests (ЦПХ and Ярвен, the
// tea with a maker's code and an article) and Тальвер's data files.
TEST_F(ProgramFolderFamilyC, TheDatabaseSetsEqualTheReference) {
  // The maker's code, article and barcode of the tea, as its card's
  // editor keeps them.
  {
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    Baz b = baza.read(1);
    ASSERT_EQ(b.model(), 1001);
    b.setName5(QStringLiteral("A-1001"));
    b.setName51(QStringLiteral("P-1001"));
    b.setName6(QStringLiteral("4600000010017"));
    baza.write(1, b);
    baza.close();
  }
  const QString desc = description();
  const QJsonObject numbers = toDatabase();
  ASSERT_EQ(numbers.size(), 3);
  auto reference = [&](const char* kind, const QJsonObject& a) {
    return files(runFixture({reportFixture(QStringLiteral("reference.py")), QString::fromLatin1(kind), desc,
                             QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))}));
  };
  auto expectFiles = [&](const QMap<QString, QByteArray>& ref, const QString& dir) {
    ASSERT_FALSE(ref.isEmpty());
    for (auto it = ref.begin(); it != ref.end(); ++it)
      EXPECT_EQ(firstDiff(readFile(dir + QLatin1Char('/') + it.key()), it.value()), "") << it.key().toStdString();
  };
  {
    SCOPED_TRACE("irvel");
    maker::MakerRun r = run("TFormRepSaleNeonIrvel");
    for (const auto& [k, v] : {std::pair{"INN", "7700"}, std::pair{"Name", "Дистрибьютор"}, std::pair{"Nom", "W7"},
                               std::pair{"Adres", "г. Тула"}, std::pair{"Mail", "d@firm.ru"}, std::pair{"FlagNotOrg", "1"}})
      r.settings.values[QString::fromLatin1(k)] = QString::fromUtf8(v);
    RunMakerReport(r);
    expectFiles(reference("irvel", {{"start", QJsonArray{1, 3, 2024}}, {"date", QJsonArray{16, 3, 2024}},
                                    {"groups", QJsonArray{group}}, {"short", globals().ShortDateFormat},
                                    {"inn", "7700"}, {"name", "Дистрибьютор"}, {"nom", "W7"}, {"adres", "г. Тула"},
                                    {"mail", "d@firm.ru"}, {"notorg", true}, {"mode", "sql"}, {"numbers", numbers}}),
                exp);
  }
  QJsonArray order;
  maker::makerRepStorage().Clients([&](const Pk& k, int) { order.append(int(k.kod())); });
  for (const auto& [cls, set] : {std::pair{"TFormRepSaleQPX", "qpx"}, std::pair{"TFormRepSaleYarven", "yarven"}}) {
    SCOPED_TRACE(set);
    QDir(exp).removeRecursively();
    maker::MakerRun r = run(cls);
    r.settings.values[QStringLiteral("ID")] = QStringLiteral("D7");
    r.settings.values[QStringLiteral("DayCount")] = QStringLiteral("5");
    RunMakerReport(r);
    const QMap<QString, QByteArray> ref =
        reference("principal", {{"set", set}, {"date", QJsonArray{16, 3, 2024}}, {"days", 5},
                                {"groups", QJsonArray{group}}, {"id", "D7"}, {"today", QJsonArray{15, 3, 2024}},
                                {"client_order", order}, {"stock", true}});
    EXPECT_EQ(ref.size(), 8);
    expectFiles(ref, exp);
    // By hand: the tea is the one product (Промвелта by its maker's code,
    // Ярвен by its article); its three sales of yesterday and today.
    const QString s = QString::fromUtf8(readFile(exp + QStringLiteral("/S.xml")));
    EXPECT_EQ(s.count(set[0] == 'q' ? QStringLiteral(">P-1001<") : QStringLiteral(">A-1001<")), 3) << s.toStdString();
  }
  {
    SCOPED_TRACE("talver");
    proc::ScopedJournalLauncher scripts;
    const QString dir = globals().DirBase + QStringLiteral("/talver");
    QDir().mkpath(dir);
    maker::talver::TalverExchange x;
    x.C.MobDir = dir;
    x.Profile.SetGrK = QStringLiteral("101;");
    x.Profile.SetSh = QStringLiteral("0;1;");
    ASSERT_TRUE(x.SendData()) << x.MemoInfo.join('\n').toStdString();
    const QJsonObject a{{"setgrk", "101;"}, {"setsh", "0;1;"}, {"now", QJsonArray{15, 3, 2024, 10, 0, 0}}};
    const QMap<QString, QByteArray> ref = files(runFixture(
        {reportFixture(QStringLiteral("talver.py")), desc, QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))}));
    for (const char* name : {"post_remains.json", "post_prices.json", "post_client.json", "post_debit.json"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(firstDiff(readFile(dir + QLatin1Char('/') + QString::fromLatin1(name)), ref.value(QString::fromLatin1(name))),
                "");
    }
    // By hand: the tea (the one card with a barcode) on both accounts, 7
    // and 4.
    const QString remains = QString::fromUtf8(readFile(dir + QStringLiteral("/post_remains.json")));
    EXPECT_EQ(remains.count(QStringLiteral("\"4600000010017\"")), 2) << remains.toStdString();
  }
}

}  // namespace
}  // namespace lmw::test
