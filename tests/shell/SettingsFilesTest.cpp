#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include "ConfigFixture.h"
#include "base/Globals.h"
#include "common/CodeSets.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "shell/ConfigKeys.h"
#include "shell/start/StartPassword.h"

using namespace lmw;
using cfg::KeyType;
using cfg::KeyUse;

class SettingsFiles : public test::ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    makeStore("PROG/EXE");
  }
  QString global() { return text("PROG/EXE/COMMON/Global.ini"); }
};

// What a new workstation starts with and writes: every key of the three
// files with its default (the program's folder shown as <PROG>, the new hub
// code as <GUID>).
TEST_F(SettingsFiles, NewWorkstationDefaultsMatchTheGoldenDump) {
  ReadConfig();
  const QString hubCode = globals().HubCode;
  EXPECT_EQ(hubCode.size(), 36);
  QStringList dump;
  dump << "== keys in memory after start" << cfg::DumpKeys(cfg::WorkstationKeys()) << cfg::DumpKeys(cfg::GlobalKeys())
       << cfg::DumpKeys(cfg::BonusKeys());
  WriteConfig();
  for (const char* f : {"lmw.cnf", "lmw.ini", "COMMON/Global.ini"}) {
    const QByteArray bytes = test::readFile(prog + "/" + f);
    EXPECT_FALSE(QString::fromLatin1(bytes).contains(QRegularExpression("[^\r]\n"))) << f << ": every line ends CR LF";
    dump << QStringLiteral("== ") + f << cp::fromCp1251(bytes).split("\r\n");
  }
  QString got = dump.join('\n');
  // Beside the golden dump: the three files as Python's reader finds them,
  // each key against the default the settings' tables give it (typed into
  // settings-defaults.tsv by hand), the keys only read against memory.
  const QString memory = prog + "/memory.txt";
  test::writeFile(memory, got.toUtf8());
  QProcess py;
  py.start("/usr/bin/python3", {test::fixturePath("shell/fixtures/inidefaults.py"), prog,
                                test::fixturePath("shell/fixtures/settings-defaults.tsv"), memory});
  ASSERT_TRUE(py.waitForFinished(30000) && py.exitCode() == 0) << py.readAllStandardError().toStdString();
  const QJsonObject checked = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
  EXPECT_EQ(checked["checked"].toInt(), 290);
  EXPECT_EQ(checked["wrong"].toArray(), QJsonArray())
      << QJsonDocument(checked["wrong"].toArray()).toJson().toStdString();
  got.replace(prog, "<PROG>").replace(hubCode, "<GUID>");
  const QString golden = test::fixturePath("shell/fixtures/new-workstation.txt");
  if (qEnvironmentVariableIsSet("LMW_WRITE_GOLDEN")) test::writeFile(golden, got.toUtf8());
  EXPECT_EQ(got.toStdString(), QString::fromUtf8(test::readFile(golden)).toStdString());
}

namespace {

// A value unlike the default for every kind of key.
QString otherValue(const cfg::IniKey& k) {
  switch (k.type) {
    case KeyType::Bool: return cfg::DefaultText(k) == "1" ? "0" : "1";
    case KeyType::Int: return QString::number(cfg::DefaultText(k).toInt() + 7);
    case KeyType::Text: return QStringLiteral("Текст ") + QLatin1String(k.key);
    case KeyType::Float:
    case KeyType::FloatText: return "12.345";
    case KeyType::Milli: return "4353";
    case KeyType::Centi: return "1799";
    case KeyType::Codes:
      return QLatin1String(k.key) == QLatin1String("SetSaleGr")  ? "101;105;"
             : QLatin1String(k.key) == QLatin1String("SetMoney") ? "2;5;"
                                                                 : "0;7;255;";
  }
  return {};
}

}  // namespace

// Every written key comes back as written; what the files held besides the
// program's keys (comments, other sections, other keys) stays byte for byte.
TEST_F(SettingsFiles, WrittenKeysComeBackAndForeignLinesStay) {
  put("PROG/EXE/lmw.ini", "; рабочее место\r\n[Чужой]\r\nКлюч=Значение\r\n\r\n[Fonts]\r\nMyFont=Arial\r\n");
  put("PROG/EXE/COMMON/Global.ini", "[Other]\r\nX=1\r\n");
  ReadConfig();
  struct File {
    ini::IniFile& (*ini)();
    std::span<const cfg::IniKey> keys;
  };
  std::vector<std::pair<const cfg::IniKey*, QString>> expected;
  for (const File& f : {File{WorkstationIni, cfg::WorkstationKeys()}, File{GlobalIni, cfg::GlobalKeys()}}) {
    for (const cfg::IniKey& k : f.keys) {
      if (k.use != KeyUse::ReadWrite) continue;
      const QString v = otherValue(k);
      f.ini().writeString(k.section, k.key, v);
      expected.emplace_back(&k, v);
    }
  }
  ReadConfig();
  for (auto& [k, v] : expected) {
    if (QLatin1String(k->key) == QLatin1String("Name")) continue;
    EXPECT_EQ(cfg::ValueText(*k), v) << k->section << " " << k->key;
  }
  // The in-memory values written and read once more give the same files.
  WriteConfig();
  const QByteArray ws = test::readFile(prog + "/lmw.ini"), gl = test::readFile(prog + "/COMMON/Global.ini");
  ReadConfig();
  WriteConfig();
  EXPECT_EQ(test::readFile(prog + "/lmw.ini"), ws);
  EXPECT_EQ(test::readFile(prog + "/COMMON/Global.ini"), gl);
  EXPECT_TRUE(text("PROG/EXE/lmw.ini").startsWith(QStringLiteral("; рабочее место\r\n[Чужой]\r\nКлюч=Значение\r\n")));
  EXPECT_TRUE(text("PROG/EXE/lmw.ini").contains("MyFont=Arial\r\n"));
  EXPECT_TRUE(global().startsWith("[Other]\r\nX=1\r\n"));
  EXPECT_TRUE(ws.contains(cp::toCp1251(QStringLiteral("Текст DefName3"))));  // Windows-1251 on disk
}

TEST_F(SettingsFiles, ScaledPercentsComeBackAsTheSameInteger) {
  ReadConfig();
  const cfg::IniKey* milli = nullptr;
  const cfg::IniKey* centi = nullptr;
  for (const cfg::IniKey& k : cfg::GlobalKeys())
    if (QLatin1String(k.key) == QLatin1String("WarnProc")) milli = &k;
  for (const cfg::IniKey& k : cfg::WorkstationKeys())
    if (QLatin1String(k.key) == QLatin1String("DefNDS")) centi = &k;
  ASSERT_TRUE(milli && centi);
  int wrong = 0;
  for (int n = -2000; n <= 200000; ++n) {
    globals().WarnProc = n / 1000.0;
    globals().DefNDS = n / 100.0;
    if (cfg::ValueText(*milli) != QString::number(n) || cfg::ValueText(*centi) != QString::number(n)) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
  globals().WarnProc = 7.2999999;  // a value not from the file keeps only its integer part
  EXPECT_EQ(cfg::ValueText(*milli), "7299");
  globals().DefNDS = 17.999999;
  EXPECT_EQ(cfg::ValueText(*centi), "1799");
}

TEST_F(SettingsFiles, SharedFileRules) {
  put("PROG/EXE/COMMON/Global.ini",
      "[Service]\r\nWarnProc=12500\r\nSetSaleGr=101;105;300;\r\n"
      "[Fee]\r\nProcFee=2,5\r\n"
      "[Modific]\r\nConfigCode=Kolovet\r\nUseZakaz=0\r\n"
      "[System]\r\nVideo23k=1\r\nDadezRep=1\r\n"
      "[Discount]\r\nDiscountServer=ds.example\r\nShopCode=17\r\n"
      "[Hub]\r\nHubCode=   \r\n");
  ReadConfig();
  const Globals& g = globals();
  EXPECT_DOUBLE_EQ(g.WarnProc, 12.5);
  EXPECT_DOUBLE_EQ(g.ProcFee, 2.5);
  EXPECT_EQ(g.ConfigCode, "Kolvet");
  EXPECT_TRUE(g.UseZakaz);    // the discount server asks for orders
  EXPECT_EQ(g.DigitsKol, 3);  // from Video23k
  EXPECT_EQ(g.DigCen, 2);     // Video23 absent
  EXPECT_FALSE(g.DadezRep);   // never read
  EXPECT_TRUE(inSet(g.SetSaleGr, 101) && inSet(g.SetSaleGr, 105));
  EXPECT_EQ(SetSaleGrToStr(), "101;105;");
  const QString hub = g.HubCode;
  EXPECT_TRUE(
      QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$").match(hub).hasMatch());
  EXPECT_TRUE(global().contains("HubCode=" + hub + "\r\n"));  // written at once
  ReadConfig();
  EXPECT_EQ(globals().HubCode, hub);  // and the same at the next start
  WriteGlobalIni();
  EXPECT_TRUE(global().contains("WarnProc=12500\r\n"));
  EXPECT_TRUE(global().contains("ConfigCode=Kolvet\r\n"));
  EXPECT_TRUE(global().contains("DadezRep=0\r\n"));
  EXPECT_TRUE(global().contains("ProcFee=2.5\r\n"));
  EXPECT_TRUE(global().contains("SetSaleGr=101;105;\r\n"));
}

TEST_F(SettingsFiles, RootDatabaseAndBadFeeKeepTheirDefaults) {
  put("PROG/EXE/COMMON/Global.ini",
      "[Fee]\r\nProcFee=x\r\n[Discount]\r\nDiscountServer=ds\r\nShopCode=1\r\nRoot=1\r\n[System]\r\nVideo23=1\r\n");
  ReadConfig();
  EXPECT_DOUBLE_EQ(globals().ProcFee, 1.9);
  EXPECT_FALSE(globals().UseZakaz);
  EXPECT_EQ(globals().DigCen, 3);
  EXPECT_EQ(globals().DigitsKol, 2);
}

TEST_F(SettingsFiles, ReadGlobalIniPicksUpWhatOthersSaved) {
  ReadConfig();
  ini::IniFile other(prog + "/COMMON/Global.ini");  // another workstation
  other.writeInteger("Service", "MaxDolg", 5000);
  EXPECT_EQ(globals().MaxDolg, 0);
  ReadGlobalIni();
  EXPECT_EQ(globals().MaxDolg, 5000);
}

TEST_F(SettingsFiles, WorkstationFileRules) {
  put("PROG/EXE/lmw.ini",
      "[Video]\r\nUseColorTime=1\r\nVideoBox=1\r\nVideoDate=0\r\n[Def]\r\nDefNDS=2000\r\n"
      "[Service]\r\nBlockOldDate=1\r\n[KKM]\r\nHostFR=  10.0.0.5  \r\n"
      "[Modific]\r\nDirExtRep=/mine\r\n");
  put("PROG/EXE/COMMON/Global.ini", "[System]\r\nDirExtRep=/shared\r\n");
  ReadConfig();
  const Globals& g = globals();
  EXPECT_TRUE(g.UseColorTimeEnd);
  EXPECT_TRUE(g.BlockOldDateM);
  EXPECT_FALSE(g.VideoBox);
  EXPECT_DOUBLE_EQ(g.DefNDS, 20);
  EXPECT_EQ(g.HostFR, "10.0.0.5");
  EXPECT_EQ(g.DirExtRep, "/mine");
  // At start the shared file is read first: DivDateReal does not follow VideoDate
  // then, but does when the dialog reads the shared file again.
  EXPECT_FALSE(g.DivDateReal);
  globals().VideoDate = true;
  ReadGlobalIni();
  EXPECT_TRUE(globals().DivDateReal);
  WriteWorkstationIni();
  EXPECT_TRUE(text("PROG/EXE/lmw.ini").contains("DefNDS=2000\r\n"));
}

TEST_F(SettingsFiles, LegacyStartPasswordStillLetsInAndIsStoredAsDigestAtTheNextSave) {
  put("PROG/EXE/COMMON/Global.ini", "[System]\r\nName=пароль1\r\n");
  ReadConfig();
  EXPECT_TRUE(StartPasswordMatches(globals().SysName, QStringLiteral("пароль1")));
  EXPECT_FALSE(StartPasswordMatches(globals().SysName, QStringLiteral("пароль2")));
  WriteConfig();
  EXPECT_FALSE(global().contains(QStringLiteral("пароль1")));
  ReadConfig();
  EXPECT_TRUE(IsStartPasswordDigest(globals().SysName));
  EXPECT_TRUE(StartPasswordMatches(globals().SysName, QStringLiteral("пароль1")));
  EXPECT_FALSE(StartPasswordMatches(globals().SysName, QStringLiteral("пароль")));
  const QString once = globals().SysName;
  WriteConfig();  // a digest is kept as it is
  ReadConfig();
  EXPECT_EQ(globals().SysName, once);
}

TEST(StartPassword, DigestsAreSaltedAndDamagedOnesLetNobodyIn) {
  const QString a = StartPasswordDigest("1234"), b = StartPasswordDigest("1234");
  EXPECT_NE(a, b);
  EXPECT_TRUE(StartPasswordMatches(a, "1234"));
  EXPECT_TRUE(StartPasswordMatches(b, "1234"));
  EXPECT_FALSE(StartPasswordMatches(a, ""));
  // The clear text is not kept: a word that no run of hex digits can spell
  // (a digest of "1234" may hold those four digits by chance).
  EXPECT_TRUE(IsStartPasswordDigest(a));
  EXPECT_FALSE(StartPasswordDigest("zebra").contains("zebra"));
  QString damaged = a;
  damaged.chop(2);
  EXPECT_FALSE(StartPasswordMatches(damaged, "1234"));
  EXPECT_FALSE(StartPasswordMatches("$pbkdf2-sha256$x$00$00", "1234"));
  EXPECT_TRUE(StartPasswordMatches("", ""));  // no password kept: the empty text
}
