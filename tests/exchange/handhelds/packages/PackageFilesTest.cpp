// The package's own data files on the data folder: the last prices (byte
// for byte and against the reference), the handheld settings, the blocked
// groups, and the profile kept in mob.ini.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "clients/MagGrupDolg.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/HistoryPPC.h"
#include "exchange/handhelds/packages/PackageRun.h"
#include "exchange/handhelds/packages/PackageWriter.h"
#include "platform/ini/IniFile.h"

namespace lmw::test {

using namespace lmw::reps;

namespace {

// The text as the package writes it: UTF-8, with CR and LF after each line, the last one too. A
// missing end of the last line would therefore fail a byte comparison.
QByteArray crlf(const QStringList& lines) {
  QByteArray b;
  for (const QString& l : lines) b += l.toUtf8() + "\r\n";
  return b;
}

// The given codes come first and the rest of the 25 places stay 0. An empty list gives only zeros,
// which no client passes. The list may hold at most 25 codes, as the copy does not check the
// length.
std::array<int32_t, 25> groups(std::initializer_list<int32_t> g) {
  std::array<int32_t, 25> a{};
  size_t i = 0;
  for (int32_t c : g) a[i++] = c;
  return a;
}

}  // namespace

TEST(PackageFiles, LastPricesAreWrittenLineByLineAndAgreeWithTheReference) {
  RepsEnv e;
  const QString dir = globals().DirTemp + QStringLiteral("/pkg");
  ExportLastCenInPPC(groups({101}), dir);
  const QString file = dir + QStringLiteral("/FDAT/lastcen.zz");
  // The file is read whole, so the later checks see the order of the rows, the spaces and the line
  // ends, which a comparison of parsed rows would miss.
  const QByteArray got = readFile(file);
  // Client 1001: tea's later invoice wins over both others (12.50, 3), sugar
  // 2.50; client 1003: coffee of the same date, the line met later (290, 1);
  // the line of quantity 0, the unposted invoice and group 102 add nothing.
  const QByteArray want = crlf({
      "<?xml version=\"1.0\" standalone=\"yes\"?>",
      "<tabLastCen xmlns=\"http://tempuri.org/XMLSchema.xsd\">",
      "    <rowLastCen>", "        <Code>7000</Code>", "        <CodeKl>1001</CodeKl>", "        <Cen>12.50</Cen>",
      "        <Kol>3</Kol>", "    </rowLastCen>",
      "    <rowLastCen>", "        <Code>9001</Code>", "        <CodeKl>1001</CodeKl>", "        <Cen>2.50</Cen>",
      "        <Kol>2.50</Kol>", "    </rowLastCen>",
      "    <rowLastCen>", "        <Code>10010</Code>", "        <CodeKl>1003</CodeKl>", "        <Cen>290.00</Cen>",
      "        <Kol>1</Kol>", "    </rowLastCen>",
      "</tabLastCen>"});
  // In the expected text a price always has two decimals, while a quantity has them only when it
  // is not whole: 3 stays "3" and two and a half becomes "2.50".
  EXPECT_EQ(got.toStdString(), want.toStdString());
  // The same walked in parts beside each other: a buyer's lines, whose
  // order picks the price, all in one part.
  for (const int parts : {1, 2, 3}) EXPECT_EQ(LastCenBytes(groups({101}), parts), want) << parts << " parts";
  EXPECT_EQ(xmllintOk(file), 0);
  // The reference works out the same group's rows on its own, so a mistake made both in the export
  // and in the text above would still show here.
  const QJsonObject ref = RepsEnv::reference(QJsonObject{{"groups", QJsonArray{101}}});
  EXPECT_EQ(dataSetRows(file, QStringLiteral("rowLastCen")), ref.value("lastcen").toArray());

  // Every client passes group -1; none passes without groups.
  ExportLastCenInPPC(groups({-1}), dir);
  EXPECT_EQ(dataSetRows(file, QStringLiteral("rowLastCen")),
            RepsEnv::reference(QJsonObject{{"groups", QJsonArray{-1}}}).value("lastcen").toArray());
  // The export goes to the same file as the two before it, so a count of 0 also shows that no row
  // of the longer package was left behind.
  ExportLastCenInPPC(groups({}), dir);
  EXPECT_EQ(dataSetRows(file, QStringLiteral("rowLastCen")).size(), 0);
}

// Text that is no whole number falls back to a default of its own field: "abc" gives 100 for the
// greatest share, while "" and "12.5" give 0 for the least sum. Spaces around a number do no harm,
// so " 7 " is 7.
TEST(PackageFiles, TheSettingsFileTakesWholeNumbersOnly) {
  struct Case {
    const char* max;
    bool box;
    const char* min;
    int wantMax, wantBox, wantMin;
  } cases[] = {{"15", false, "500", 15, 0, 500}, {"abc", true, "", 100, 1, 0}, {" 7 ", false, "12.5", 7, 0, 0}};
  for (const Case& c : cases) {
    const QStringList l = OptionsLines(QString::fromUtf8(c.max), c.box, QString::fromUtf8(c.min));
    const QStringList want = {"<?xml version=\"1.0\" standalone=\"yes\"?>",
                              "<datOptions xmlns=\"http://tempuri.org/XMLSchema.xsd\">",
                              "    <OptionsTab>", "        <PName>MaxSaleProc</PName>",
                              QStringLiteral("        <PVal>%1</PVal>").arg(c.wantMax), "    </OptionsTab>",
                              "    <OptionsTab>", "        <PName>NotControlBox</PName>",
                              QStringLiteral("        <PVal>%1</PVal>").arg(c.wantBox), "    </OptionsTab>",
                              "    <OptionsTab>", "        <PName>MinSum</PName>",
                              QStringLiteral("        <PVal>%1</PVal>").arg(c.wantMin), "    </OptionsTab>",
                              "</datOptions>"};
    EXPECT_EQ(l, want) << c.max;
  }
  RepsEnv e;
  HandheldProfile p = HandheldProfile::Defaults(5);
  const QString dir = globals().DirTemp + QStringLiteral("/pkg");
  PackageWriter w(p, dir);
  w.ExportOptions();
  // The writer takes the three values from the profile, and those of a new profile are 100, off
  // and 0. The lines themselves were checked above, so here only the way from the profile to the
  // file is left.
  EXPECT_EQ(readFile(dir + "/FDAT/s-config.zz"), crlf(OptionsLines("100", false, "0")));
}

TEST(PackageFiles, BlockedGroupsAreNamedOnlyWhenOneIsBlocked) {
  RepsEnv e;
  const QString dir = globals().DirTemp + QStringLiteral("/pkg");
  QDir().mkpath(dir);
  writeFile(dir + "/info.txt", "old");
  HandheldProfile p = HandheldProfile::Defaults(5);
  p.GrupKl = 101;
  // The blocked group is one of the extra groups and not the main one, so the export has to look
  // through both.
  p.GrupDopKl[0] = 103;
  PackageWriter w(p, dir);
  w.ExportBlockedGroups();
  EXPECT_FALSE(QFile::exists(dir + "/info.txt"));  // the old one removed, nothing blocked
  WriteGrLimit(103, [](TGrLimitRec& r) { r.setFlagB(true); });
  // Group 110 gets a limit record without the flag, and the profile does not name it; it must not
  // turn up in the message.
  WriteGrLimit(110, [](TGrLimitRec&) {});
  // The same writer is asked again: the limits are read at each call, so a group blocked after the
  // first one is found.
  w.ExportBlockedGroups();
  // A title, one line for each blocked group with its name, and an empty line at the end.
  EXPECT_EQ(QString::fromUtf8(readFile(dir + "/info.txt")),
            QStringLiteral("Блокированны группы клиентов\r\nСтоп-группа\r\n\r\n"));
}

TEST(Profile, ANewRepresentativeLoadsTheDefaultsAndASavedOneComesBackWhole) {
  RepsEnv e;
  // The defaults of the store and money accounts come from these globals, so they are set before
  // the profile is loaded.
  globals().DefShSkl = 3;
  globals().DefShMoney = 100;
  HandheldProfile p = LoadHandheldProfile(5);
  EXPECT_TRUE(p.DolgKl && p.Hist && p.DolgKlDop && p.HistDop && p.AutoOst);
  EXPECT_FALSE(p.InitDolg || p.NotControlBox || p.UseSaleGr);
  EXPECT_EQ(p.GrupKl, 101);
  // An extra group that is not chosen is -1. The last place is looked at, so the filling has to
  // reach the end of the array.
  EXPECT_EQ(p.GrupDopKl[23], -1);
  EXPECT_EQ(p.SelMg, -1);
  EXPECT_EQ(p.CodeDL, 0);
  EXPECT_EQ(p.Sh, 3);
  EXPECT_EQ(p.DopSh[2], 3);
  EXPECT_EQ(p.ShMoney, 100);
  EXPECT_EQ(p.MaxSaleProc, "100");
  EXPECT_EQ(p.MinSum, "0");
  EXPECT_EQ(p.DopPrice[14], "(нет)");
  EXPECT_EQ(Set200ToStr(p.SetGr), "");

  p.DolgKl = false;
  p.InitDolg = true;
  p.GrupDopKl[7] = 102;
  p.Price = QStringLiteral("Прайс опт");
  p.PriceDC = QStringLiteral("Прайс розн");
  // All fifteen extra price lists get a different sheet and name, so a value saved under a
  // neighbour's key would come back in the wrong place.
  for (int i = 0; i < 15; ++i) {
    p.DopPrice[size_t(i)] = QStringLiteral("лист%1").arg(i + 1);
    p.NameDopPrice[size_t(i)] = QStringLiteral("Имя %1").arg(i + 1);
  }
  p.DP = {-2, 5, -1};
  // A whole number, a word and a negative number: the second comes back as 0 and the third keeps
  // its sign.
  p.Proc = {QStringLiteral("7"), QStringLiteral("x1"), QStringLiteral("-3")};
  p.MobDir = QStringLiteral("/mnt/ppc");
  p.FTP = QStringLiteral("north");
  includeInSet(p.SetGr, 4);
  // The last number the set can hold, next to a small one, so a set cut short on its way through
  // the ini file would lose it.
  includeInSet(p.SetGr, 200);
  p.MaxSaleProc = QStringLiteral(" 15 ");
  ASSERT_TRUE(SaveHandheldProfile(p));
  // Loaded into another object, so what is compared comes from mob.ini and not from the profile
  // still in memory.
  const HandheldProfile q = LoadHandheldProfile(5);
  EXPECT_FALSE(q.DolgKl);
  EXPECT_TRUE(q.InitDolg);
  EXPECT_EQ(q.GrupDopKl[7], 102);
  EXPECT_EQ(q.Price, p.Price);
  EXPECT_EQ(q.PriceDC, p.PriceDC);
  EXPECT_EQ(q.DopPrice, p.DopPrice);
  EXPECT_EQ(q.NameDopPrice, p.NameDopPrice);
  EXPECT_EQ(q.DP, p.DP);
  EXPECT_EQ(q.Proc[0], "7");
  EXPECT_EQ(q.Proc[1], "0");  // no whole number: 0
  EXPECT_EQ(q.Proc[2], "-3");
  EXPECT_EQ(q.MobDir, p.MobDir);
  EXPECT_EQ(Set200ToStr(q.SetGr), "4;200;");
  // The text was saved as " 15 " and comes back without its spaces.
  EXPECT_EQ(q.MaxSaleProc, "15");
  // "LastTime" is never written by a save.
  EXPECT_FALSE(ini::IniFile(MobIniPath()).valueExists("5", "LastTime"));
}

TEST(Profile, ReturnedFilesAreArchivedUnderTheShortNameOrTheNumber) {
  ScopedGlobals g;
  globals().DirBase = QStringLiteral("/d");
  // The short name in brackets gives a folder of its own, with a folder for the day inside it: 5
  // March 2024 is 05_03_24.
  EXPECT_TRUE(ReturnArchiveFolder(5, QStringLiteral("Петров [north]"), QDate(2024, 3, 5)).endsWith("/PPCArh/north/05_03_24"));
  // Without a short name the number and the day make a single folder, and the date has no
  // underscores: 7_050324.
  EXPECT_TRUE(ReturnArchiveFolder(7, QStringLiteral("Сидоров"), QDate(2024, 3, 5)).endsWith("/PPCArh/7_050324"));
  EXPECT_TRUE(ReturnArchiveFolder(7, QStringLiteral("Сидоров [ ]"), QDate(2024, 3, 5)).endsWith("/PPCArh/7_050324"));
  // Two dots or a slash in the brackets would lead to another folder than the archive's, so such a
  // name is passed over and the number is used, as for a blank one.
  EXPECT_TRUE(ReturnArchiveFolder(7, QStringLiteral("Злой [..]"), QDate(2024, 3, 5)).endsWith("/PPCArh/7_050324"));
  EXPECT_TRUE(ReturnArchiveFolder(7, QStringLiteral("Злой [a/b]"), QDate(2024, 3, 5)).endsWith("/PPCArh/7_050324"));
}

}  // namespace lmw::test

namespace lmw::test {

namespace {

// The fields the reference gives, of each row of a data set.
QJsonArray only(const QJsonArray& rows, const QStringList& fields) {
  // Keeps the order of the rows and drops the other fields, so that two whole arrays can be
  // compared: a row in another place still counts as a difference.
  QJsonArray out;
  for (const QJsonValue& v : rows) {
    QJsonObject o;
    for (const QString& f : fields) o[f] = v.toObject().value(f);
    out.append(o);
  }
  return out;
}

}  // namespace

TEST(History, FiveLatestInvoicesAndTheLatestOnesGoodsAgreeWithTheReference) {
  RepsEnv e;
  const QString dir = globals().DirTemp + QStringLiteral("/pkg");
  for (bool delgor : {false, true}) {
    // Both settings of the program are run against the reference, which is told the same choice.
    // The last one stays set for the placeholder history below.
    globals().ConfigCode = delgor ? QStringLiteral("Delgor") : QString();
    reps::TRepHistoryPPC h;
    std::array<int32_t, 25> g{};
    g[0] = 101;
    h.ExportInPPC(g, dir);
    const QString h1 = dir + "/FDAT/history1.zz", h2 = dir + "/FDAT/history2.zz";
    EXPECT_EQ(xmllintOk(h1), 0);
    EXPECT_EQ(xmllintOk(h2), 0);
    // The reference gets the period as plain dates, seven months from the middle of September to
    // the middle of April. An invoice of August falls before it and one of April may still fall
    // inside.
    const QJsonObject ref = RepsEnv::reference(QJsonObject{{"groups", QJsonArray{101}},
                                                           {"start", QJsonArray{2023, 9, 15}},
                                                           {"end", QJsonArray{2024, 4, 15}},
                                                           {"delgor", delgor}})
                                .value("history")
                                .toObject();
    const QJsonArray dolg = dataSetRows(h1, "Dolg");
    // 1001: the one dated two months ahead counts on the data folder, the
    // one of August is out; 1003: five of seven.
    EXPECT_EQ(dolg.size(), 9);
    // The export writes more fields than the reference knows, so its rows are first cut to the
    // five that both have.
    EXPECT_EQ(only(dolg, {"CodeKl", "DocDate", "DocNom", "DocSum", "NameKl"}), ref.value("dolg").toArray()) << delgor;
    const QJsonArray baza = dataSetRows(h2, "Baza");
    EXPECT_EQ(only(baza, {"OstKol", "Cen", "Code", "Sale", "Mip", "Grup", "ZCen", "NewCen"}),
              only(ref.value("baza").toArray(), {"OstKol", "Cen", "Code", "Sale", "Mip", "Grup", "ZCen", "NewCen"}))
        << delgor;
    EXPECT_EQ(dataSetRows(h2, "Info").size(), 1);
    ASSERT_FALSE(baza.isEmpty());
    // The comparison above covers eight fields; the count makes sure that the others are written
    // too.
    EXPECT_EQ(baza[0].toObject().size(), 19);
  }
  // No groups: the placeholder history, both files in FDAT all the same.
  QDir(dir).removeRecursively();
  // The folder was removed first, so both files found below were made by this call, their folders
  // included.
  reps::TRepHistoryPPC h;
  h.ExportInPPC(dir);
  const QJsonArray d = dataSetRows(dir + "/FDAT/history1.zz", "Dolg");
  ASSERT_EQ(d.size(), 1);
  EXPECT_EQ(d[0].toObject().value("CodeKl").toString(), "1001");
  // The placeholder has a single invoice and a good named "-", so a handheld without any history
  // still gets two files with rows in them.
  EXPECT_EQ(d[0].toObject().value("DocDate").toString(), "15.03.24");
  EXPECT_EQ(dataSetRows(dir + "/FDAT/history2.zz", "Baza")[0].toObject().value("Name").toString(), "-");
}

}  // namespace lmw::test

#include "exchange/handhelds/packages/ProfTPInfo.h"
#include "platform/lite/Lite.h"

namespace lmw::test {

TEST(PackageFiles, ThePriceNetComesFromTheLocalFileOnlyWithExtraPrices) {
  RepsEnv e;
  const QString dir = globals().DirTemp + QStringLiteral("/pkg");
  {
    // The block closes the database before the writer comes to read the same file.
    lite::Db d;
    d.open(globals().DirCommon + "/DopInfKl.db");
    lite::Table::query(d, "CREATE TABLE tab_price_net (code_kl INTEGER, code_tov INTEGER)");
    lite::Table::query(d, "INSERT INTO tab_price_net VALUES (1001, 7000), (1003, 10010)");
  }
  reps::PackageWriter w(reps::HandheldProfile::Defaults(5), dir);
  w.ExportPriceNet();
  EXPECT_FALSE(QFile::exists(dir + "/FDAT/p_net.zz"));  // "VideoAddCen" off
  // The flag is looked at when the export is called, not when the writer is made: the same writer
  // that wrote nothing before now makes the file.
  globals().VideoAddCen = true;
  w.ExportPriceNet();
  ASSERT_EQ(xmllintOk(dir + "/FDAT/p_net.zz"), 0);
  // The rows come in the order they were put in, and the codes are compared as text, since the
  // data set's values are read from XML.
  EXPECT_EQ(dataSetRows(dir + "/FDAT/p_net.zz", "PRec"),
            QJsonArray({QJsonObject{{"CodeKl", "1001"}, {"CodeTov", "7000"}},
                        QJsonObject{{"CodeKl", "1003"}, {"CodeTov", "10010"}}}));
}

TEST(PackageFiles, TheInformationMessageGoesAsOneLineIntoAnExistingFolder) {
  RepsEnv e;
  const QString dir = globals().DirTemp + QStringLiteral("/info");
  EXPECT_FALSE(reps::SendInfoMessage({"A", "B"}, dir));  // no such folder: kept only
  // The message was kept although it could not be sent; its lines are joined by a line feed,
  // without one at the end.
  EXPECT_EQ(reps::ReadInfoMessage(), QStringLiteral("A\nB"));
  QDir().mkpath(dir);
  // The spaces around the folder are trimmed before it is looked for and before it is remembered,
  // as the last check shows.
  EXPECT_TRUE(reps::SendInfoMessage({"A", "Б"}, " " + dir + " "));
  // Every line of the message gets a break after it, the last one too, and the whole stands in one
  // paragraph: A and Б give "A<br>Б<br>". The file is UTF-8 and ends with CR and LF.
  EXPECT_EQ(readFile(dir + "/info.txt"), QStringLiteral("<p>A<br>Б<br></p>\r\n").toUtf8());
  EXPECT_EQ(reps::ReadInfoDir(), dir);
}

}  // namespace lmw::test
