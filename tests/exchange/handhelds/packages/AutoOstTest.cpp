// The handhelds' stock update over the shared report fixture in both
// storage modes: the data sets read back by Python's XML parser and
// compared with the independent oracle autoost.py, the archives made by the
// real 7za and listed by unzip, and the window from its menu row.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <QPushButton>

#include "app/Program.h"
#include "base/text/CodePage.h"
#include "base/messages/MessageBox.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "docs/MenuOpen.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "exchange/handhelds/channels/AutoOst.h"
#include "exchange/handhelds/channels/PriceServer.h"
#include "platform/net/HttpClient.h"
#include "exchange/handhelds/channels/ui/FormAutoOst.h"
#include "exchange/handhelds/packages/ui/RepsWindows.h"
#include "platform/fs/MappedFile.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/Clock.h"
#include "shell/Config.h"
#include "shell/Scheduler.h"
#include "shell/ui/main/MainF.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsGoods.h"
#include "support/SqlFixture.h"
#include "support/TestUtil.h"
#include "support/SharedState.h"

namespace lmw::test {

using namespace lmw::reps;

namespace autoost_test {

QString autoostJson() { return fixturePath(QStringLiteral("exchange/handhelds/packages/autoost.json")); }

QStringList zipList(const QString& zip) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
  p.waitForFinished(30000);
  QStringList l = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  l.sort();
  return l;
}

QJsonObject oracle(int profile) {
  const QByteArray out =
      runFixture({reportFixture(QStringLiteral("autoost.py")), autoostJson(), QString::number(profile)});
  return QJsonDocument::fromJson(out).object();
}

// The rows as the handheld sees them, limited to the fields the oracle
// names (the constant ones are checked apart).
QJsonArray readRows(const QString& file) {
  QJsonArray out;
  for (const QJsonValue& v : dataSetRows(file, QStringLiteral("Baza"))) {
    QJsonObject o = v.toObject(), r;
    for (const char* k : {"Name", "OstKol", "Cen", "Code", "Mip", "Grup", "LongName", "ProcNDS", "Gravity", "Country",
                          "Decl"})
      r.insert(QLatin1String(k), o.value(QLatin1String(k)));
    out.append(r);
  }
  return out;
}

// The profiles and the substitutes of the fixture, written where the
// program reads them; each profile's exchange folder made (7's too).
void writeSettings(const QString& root) {
  QJsonObject d = QJsonDocument::fromJson(readFile(autoostJson())).object();
  QString mob;
  const QJsonObject profiles = d.value("profiles").toObject();
  for (auto it = profiles.begin(); it != profiles.end(); ++it) {
    const QString dir = root + QStringLiteral("/tp") + it.key();
    QDir().mkpath(dir);
    mob += QLatin1Char('[') + it.key() + QStringLiteral("]\r\nFTPDir= ") + dir + QStringLiteral(" \r\n");
    const QJsonObject p = it.value().toObject();
    for (auto k = p.begin(); k != p.end(); ++k)
      mob += k.key() + QLatin1Char('=') + k.value().toVariant().toString() + QStringLiteral("\r\n");
  }
  writeFile(globals().DirCommon + QStringLiteral("/mob.ini"), cp::toCp1251(mob));
  QString viro = QStringLiteral("[Viro]\r\n");
  const QJsonObject v = d.value("viro").toObject();
  for (auto it = v.begin(); it != v.end(); ++it) viro += it.key() + QLatin1Char('=') + it.value().toString() + "\r\n";
  writeFile(globals().DirCommon + QStringLiteral("/replace_viro.ini"), cp::toCp1251(viro));
}

// One run and what it left, checked the same in both modes.
void checkRun(const QString& root) {
  writeSettings(root);
  // A package still waiting for the transport in profile 6.
  writeFile(root + "/tp6/paket.zip", "waiting");
  TAutoOst core;
  QStringList log;
  core.Log = [&](const QString& s) { log << s; };
  ASSERT_TRUE(core.RunAll()) << log.join('\n').toStdString();
  EXPECT_TRUE(log.first().startsWith(QStringLiteral("Процесс запушен ")));
  EXPECT_TRUE(log.last().startsWith(QStringLiteral("Процесс завершен "))) << log.last().toStdString();
  EXPECT_TRUE(log.join('\n').contains(root + QStringLiteral("/tp5 учетный счет 1")));

  const QJsonObject want5 = oracle(5);
  const QJsonArray rows5 = readRows(root + "/tp5/NewOst1/price.zz");
  EXPECT_EQ(rows5, want5.value("price").toArray()) << QJsonDocument(rows5).toJson().toStdString();
  // The named cases, apart from the oracle: code 10000 before 9000, one
  // code at one price merged and at two prices two rows, the markup on the
  // price under the old key, only groups 3 and 7.
  ASSERT_EQ(rows5.size(), 4);
  EXPECT_EQ(rows5[0].toObject().value("Code").toString(), QStringLiteral("10000"));
  EXPECT_EQ(rows5[1].toObject().value("OstKol").toString(), QStringLiteral("5.000"));
  EXPECT_EQ(rows5[1].toObject().value("Cen").toString(), QStringLiteral("13.570"));
  EXPECT_EQ(rows5[2].toObject().value("Cen").toString(), QStringLiteral("16.500"));
  EXPECT_EQ(rows5[3].toObject().value("Code").toString(), QStringLiteral("9000"));
  EXPECT_EQ(rows5[0].toObject().value("Country").toString(), QStringLiteral("Пиво {3}"));
  EXPECT_EQ(rows5[0].toObject().value("Decl").toString(), QStringLiteral("9000"));
  EXPECT_EQ(rows5[3].toObject().value("Country").toString(), QString());  // its substitute is out of stock
  EXPECT_EQ(readFile(root + "/tp5/NewOst1/price.zz"), readFile(root + "/tp5/NewOst2/prc.zz"));
  EXPECT_EQ(xmllintOk(root + "/tp5/NewOst1/price.zz"), 0);
  const QJsonArray all = dataSetRows(root + "/tp5/NewOst1/price.zz", QStringLiteral("Baza"));
  EXPECT_EQ(all[0].toObject().value("OnSetCountt").toString(), QStringLiteral("0"));
  EXPECT_EQ(all[0].toObject().value("OnSet").toString(), QStringLiteral("_"));
  const QJsonArray info = dataSetRows(root + "/tp5/NewOst1/price.zz", QStringLiteral("Info"));
  ASSERT_EQ(info.size(), 1);
  EXPECT_EQ(info[0].toObject().value("DopInfo10").toString(), QStringLiteral("1"));
  EXPECT_TRUE(readFile(root + "/tp5/NewOst1/price.zz").contains("<ZCen></ZCen>"));

  // The price list: every record a row, the stock of its code summed over
  // both prices, no slot 5 ("(нет)") nor 6 (no file).
  const QJsonArray opt = readRows(root + "/tp5/NewOst2/OptPrice.zz");
  EXPECT_EQ(opt, want5.value("OptPrice").toArray()) << QJsonDocument(opt).toJson().toStdString();
  ASSERT_EQ(opt.size(), 3);
  EXPECT_EQ(opt[1].toObject().value("OstKol").toString(), QStringLiteral("6.000"));
  EXPECT_EQ(opt[2].toObject().value("OstKol").toString(), QStringLiteral("0.000"));
  EXPECT_EQ(opt[2].toObject().value("Decl").toString(), QStringLiteral("9000"));
  QStringList dop = QDir(root + "/tp5/NewOst2").entryList(QDir::Files);
  dop.sort();
  EXPECT_EQ(dop, QStringList({"OptPrice.zz", "prc.zz"}));

  // The archives, awaited: 7za's zip as unzip lists it.
  EXPECT_EQ(zipList(root + "/tp5/paket.zip"), QStringList{"price.zz"});
  EXPECT_EQ(zipList(root + "/tp5/doppaket.zip"), QStringList({"OptPrice.zz", "prc.zz"}));

  // Profile 6: every group, the waiting package left alone, its data set
  // refreshed and its price archive made.
  const QJsonArray rows6 = readRows(root + "/tp6/NewOst1/price.zz");
  EXPECT_EQ(rows6, oracle(6).value("price").toArray()) << QJsonDocument(rows6).toJson().toStdString();
  EXPECT_EQ(rows6.size(), 5);
  EXPECT_EQ(readFile(root + "/tp6/paket.zip"), QByteArray("waiting"));
  EXPECT_EQ(zipList(root + "/tp6/doppaket.zip"), QStringList{"prc.zz"});

  // Switched off (7) and not a representative in use (9): untouched.
  EXPECT_FALSE(QFileInfo::exists(root + "/tp7/NewOst1"));
  EXPECT_FALSE(QFileInfo::exists(root + "/tp9/NewOst1"));

  // A second run empties the folders first and keeps both archives.
  writeFile(root + "/tp5/NewOst2/old.zz", "old");
  const QByteArray paket = readFile(root + "/tp5/paket.zip");
  ASSERT_TRUE(core.RunAll());
  EXPECT_FALSE(QFileInfo::exists(root + "/tp5/NewOst2/old.zz"));
  EXPECT_EQ(readFile(root + "/tp5/paket.zip"), paket);
}

}  // namespace autoost_test

using namespace autoost_test;

// The cards and their stock looked at in the files' kept mappings, or read
// through the files' windows where a file cannot be mapped: the same run.
TEST(AutoOst, TheStockUpdateOfTheDataFolder) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "read" : "mapped");
    RepsEnv env(autoostJson());
    ASSERT_EQ(handheldStorage().side(), StoreSide::File);
    const test::ScopedRefusedMappings maps(refused);
    checkRun(globals().DirTemp + QStringLiteral("/ex"));
  }
}

class AutoOstSql : public SqlFixture {
 protected:
  std::unique_ptr<RepsEnv> env;
  void SetUp() override {
    env = std::make_unique<RepsEnv>(autoostJson());
    SqlFixture::SetUp();
    QStringList memo;
    TStoreTransfer t(DataMod(), memo);
    t.MoveInitBaza();
    t.MoveBaza();
    ASSERT_FALSE(memo.join('\n').contains(QStringLiteral("Ошибок"))) << memo.join('\n').toStdString();
    ASSERT_EQ(handheldStorage().side(), StoreSide::Sql);
    // The database is what this mode reads: the store's cards go.
    QFile::remove(fileTable().baza.path);
    QFile::remove(fileTable().b_kcc.path);
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    env.reset();
  }
};

TEST_F(AutoOstSql, TheStockUpdateOfTheDatabase) { checkRun(globals().DirTemp + QStringLiteral("/ex")); }

// The price server's file in this mode: the database's stock account by
// account (the transfer keeps the two batches of 7000 at 12.34 as one).
TEST_F(AutoOstSql, ThePriceServersFileComesFromTheDatabase) {
  net::HttpClient http;
  TMobilKolvet k(http);
  k.MakePriceFile();
  QStringList rows;
  for (const QJsonValue& v : dataSetRows(k.TempFile, QStringLiteral("Row"))) {
    const QJsonObject o = v.toObject();
    rows << o.value("Code").toString() + "/" + o.value("OstCount").toString() + "/" + o.value("Cen").toString();
  }
  rows.sort();
  EXPECT_EQ(rows, QStringList({"10000/4/50.00", "10002/5/40.00", "7000/1/15.00", "7000/4/12.34", "7000/5/12.34",
                               "8000/10/1.00", "9000/6/60.00"}))
      << rows.join(' ').toStdString();
}

// The names the stock list keeps: the ends trimmed (blanks and control
// characters, then blanks and "_" at the end, once), every mark but ( ) - . /
// blanked, and so are Ё, control characters inside and bytes that are no
// letter; digits, Latin and Cyrillic letters kept.
TEST(AutoOst, TheStockListCleansItsNames) {
  RepsEnv env(autoostJson());
  const struct {
    QString name, want;
  } cases[] = {
      {QStringLiteral("  Вино \"Ёлка\", 0.7л; A&B__ \t"), QStringLiteral("Вино   лка   0.7л  A B")},
      {QStringLiteral("_a\x01" "b(x)/y-z") + QChar(0x98) + QStringLiteral("ё!"), QStringLiteral(" a b(x)/y-z   ")},
      {QStringLiteral(" \t _ "), QString()},
      {QStringLiteral("Сок_ _\t\t_"), QStringLiteral("Сок     ")},
      {QString(120, QLatin1Char('#')), QString(120, QLatin1Char(' '))},
  };
  fs::RecordFile baza(fileTable().baza.path, Baz::kSize), kcc(fileTable().b_kcc.path, Kcc::kSize);
  baza.open(fs::RecordFile::ReadWrite);
  kcc.open(fs::RecordFile::ReadWrite);
  int code = 50000;
  for (const auto& c : cases) {
    Baz b;
    b.setModel(++code);
    b.setP_c(1);
    b.setName(c.name);
    b.setUk(int32_t(kcc.count()));
    baza.append(b.data());
    for (int h = 0; h <= globals().KSMax; ++h) {
      Kcc k;
      k.setKol(h == 1 ? 2 : 0);
      kcc.append(k.data());
    }
  }
  baza.close();
  kcc.close();
  const OstList l = TAutoOst().BuildOstList(1, {});
  code = 50000;
  for (const auto& c : cases) {
    const TBzElem* it = l.find(OstKey(++code, 1));
    ASSERT_NE(it, nullptr) << code;
    EXPECT_EQ(it->b.name(), c.want) << c.name.toStdString();
    EXPECT_EQ(it->b.kl(), 2);
  }
}

// The stock list's items in the text order of their keys (digits before
// "=", so 100 before 10, and 1e12 before 10000), the cards of one key one
// item with the first card's name and the stock summed, the substitutes
// marked only where the substitute is in stock (keys alike in their first
// bytes ordered by the rest); a second list of the same
// run object, after one of another account, is the same. By hand from the
// fixture and the cards below.
TEST(AutoOst, TheStockListMergesEachKeyAndKeepsItsTextOrder) {
  RepsEnv env(autoostJson());
  const struct {
    double code, price, kol;
    QString name;
  } cards[] = {
      {10, 5, 2, QStringLiteral("Первый")},        {100, 5, 7, QStringLiteral("Сто")},
      {10, 5, 0.5, QStringLiteral("Второй")},      {1e12, 1, 1, QStringLiteral("Огромный")},
      {12, -3.5, 1, QStringLiteral("Минус")},      {10, 5, 0.25, QStringLiteral("Третий")},
      {11, 5, 0, QStringLiteral("Без остатка")},   {13, 5, -2, QStringLiteral("В минусе")},
      // Keys alike in their first eight bytes, out of order, one twice.
      {12345678, 2, 1, QStringLiteral("Длинный два")}, {12345678, 1, 3, QStringLiteral("Длинный один")},
      {12345678, 2, 1, QStringLiteral("Длинный три")},
  };
  fs::RecordFile baza(fileTable().baza.path, Baz::kSize), kcc(fileTable().b_kcc.path, Kcc::kSize);
  baza.open(fs::RecordFile::ReadWrite);
  kcc.open(fs::RecordFile::ReadWrite);
  for (const auto& c : cards) {
    Baz b;
    b.setModel(c.code);
    b.setP_c(c.price);
    b.setName(c.name);
    b.setUk(int32_t(kcc.count()));
    baza.append(b.data());
    for (int h = 0; h <= globals().KSMax; ++h) {
      Kcc k;
      k.setKol(h == 1 ? c.kol : 0);
      kcc.append(k.data());
    }
  }
  baza.close();
  kcc.close();
  // Substitutes: in stock; trimmed, the first line of a key; out of stock
  // (11 has none, 10001 none on account 1); no code.
  writeFile(globals().DirCommon + QStringLiteral("/replace_viro.ini"),
            "[Viro]\r\n10000=9000\r\n100= 10 \r\n100=7000\r\n12=11\r\n9000=10001\r\n10=ABC\r\n");
  auto rows = [](const OstList& l) {
    QStringList r;
    for (const TBzElem& e : l)
      r << OstKey(e.b.model(), e.b.p_c()) + "|" + e.b.name() + "|" + QString::number(e.b.kl()) + "|" +
               e.More().DopGr2;
    return r;
  };
  const QStringList want = {
      "1000000000000=1.00|Огромный|1|", "10000=50.00|Пиво светлое|4|9000", "100=5.00|Сто|7|10",
      "10=5.00|Первый|2.75|",           "12345678=1.00|Длинный один|3|",     "12345678=2.00|Длинный два|2|",
      "12=-3.50|Минус|1|",              "7000=12.34|Чай черный|5|",
      "7000=15.00|Чай черный|1|",       "8000=1.00|Спички|10|",              "9000=60.00|Пиво темное|6|",
  };
  TAutoOst core;
  const OstList& l = core.BuildOstList(1, {});
  EXPECT_EQ(rows(l), want) << rows(l).join('\n').toStdString();
  ASSERT_EQ(l.size(), want.size());
  const TBzElem* ten = l.find(QStringLiteral("10=5.00"));
  ASSERT_NE(ten, nullptr);
  EXPECT_EQ(ten->b.name(), QStringLiteral("Первый"));
  EXPECT_EQ(ten->More().DopGr1, QString());
  EXPECT_EQ(l.find(QStringLiteral("10000=50.00"))->More().DopGr1, QStringLiteral("Пиво {3}"));
  EXPECT_EQ(l.find(QStringLiteral("11=5.00")), nullptr);
  EXPECT_EQ(l.find(QStringLiteral("10=5")), nullptr);
  EXPECT_EQ(rows(core.BuildOstList(2, {})), QStringList{"10002=40.00|Пиво чужое|5|"});
  EXPECT_EQ(rows(core.BuildOstList(1, {})), want);
  // A list put together by hand keeps the same order.
  OstList byHand;
  for (const char* k : {"9000=1.00", "10=5.00", "100=5.00", "10=5.00"}) {
    Baz b;
    b.setModel(QString::fromLatin1(k).section('=', 0, 0).toDouble());
    b.setP_c(QString::fromLatin1(k).section('=', 1).toDouble());
    b.setKl(byHand.size() + 1);
    byHand.emplace(QString::fromLatin1(k), TBzElem::Create05(b, false, 0));
  }
  EXPECT_EQ(rows(byHand), QStringList({"100=5.00||3|", "10=5.00||2|", "9000=1.00||1|"}));
  // Keys of any letters stay apart and walk in the text's order, as a
  // sorted map of the texts keeps them (A, then В, П, Я; "?" before all).
  OstList lettered;
  const char* keys[] = {"Пиво=1.00", "Вода=1.00", "Я=2.00", "A=1.00", "?=1.00", "Вода=1.00"};
  for (int i = 0; i < 6; ++i) {
    Baz b;
    b.setKl(i + 1);
    b.setName(QString::fromUtf8(keys[i]));
    lettered.emplace(QString::fromUtf8(keys[i]), TBzElem::Create05(b, false, 0));
  }
  QStringList walked;
  for (const TBzElem& e : lettered) walked << e.b.name();
  EXPECT_EQ(walked, QStringList({"?=1.00", "A=1.00", "Вода=1.00", "Пиво=1.00", "Я=2.00"}));
  ASSERT_NE(lettered.find(QStringLiteral("Вода=1.00")), nullptr);
  EXPECT_EQ(lettered.find(QStringLiteral("Вода=1.00"))->b.kl(), 2);
  EXPECT_EQ(lettered.find(QStringLiteral("Пиво=1.00"))->b.kl(), 1);
  EXPECT_EQ(lettered.find(QStringLiteral("Ж=1.00")), nullptr);
}

// Hundreds of cards, their keys of several lengths alike in their first
// bytes and each met several times, out of order: the list walks them in
// the keys' byte order, each key's item the first card of it read, its
// stock the sum of its cards' (an ordered map of the texts is the oracle).
TEST(AutoOst, AStockListOfManyCardsWalksInKeyOrderFirstCardFirst) {
  RepsEnv env(autoostJson());
  fs::RecordFile baza(fileTable().baza.path, Baz::kSize), kcc(fileTable().b_kcc.path, Kcc::kSize);
  baza.open(fs::RecordFile::ReadWrite);
  kcc.open(fs::RecordFile::ReadWrite);
  struct Want {
    QString name;
    double kol = 0;
  };
  std::map<std::string, Want> want;
  const double bases[] = {7, 700, 70000};
  for (int i = 0; i < 300; ++i) {
    const double code = bases[i % 3] + (i * 37) % 50, price = 1 + i % 2, kol = 1 + i % 5;
    Baz b;
    b.setModel(code);
    b.setP_c(price);
    b.setName(QStringLiteral("Карта %1").arg(i));
    b.setUk(int32_t(kcc.count()));
    baza.append(b.data());
    for (int h = 0; h <= globals().KSMax; ++h) {
      Kcc k;
      k.setKol(h == 1 ? kol : 0);
      kcc.append(k.data());
    }
    Want& w = want[OstKey(code, price).toStdString()];
    if (w.name.isEmpty()) w.name = b.name();
    w.kol += kol;
  }
  baza.close();
  kcc.close();
  QStringList expected, got;
  for (const auto& [key, w] : want) expected << QString::fromStdString(key) + "|" + w.name + "|" + QString::number(w.kol);
  TAutoOst core;
  for (const TBzElem& e : core.BuildOstList(1, {}))
    if (e.b.name().startsWith(QStringLiteral("Карта ")))
      got << OstKey(e.b.model(), e.b.p_c()) + "|" + e.b.name() + "|" + QString::number(e.b.kl());
  EXPECT_EQ(got, expected);
  EXPECT_GT(expected.size(), 100);
}

// The data set's texts as the XML library wrote them: the card's name
// trimmed at its end (control characters and blanks, then blanks and "_"),
// markup and control characters escaped, a zero ending the text, every
// letter in UTF-8; the group's name the same on each of its rows.
TEST(AutoOst, ThePriceFileWritesNamesAndGroupsAsTheirText) {
  RepsEnv env(autoostJson());
  namedLists().GrupNames[6].setName(QStringLiteral("Соки & <воды>__"));
  const QString dir = globals().DirTemp + QStringLiteral("/names");
  QDir().mkpath(dir);
  const struct {
    QString name;
    QByteArray want;
  } cases[] = {
      {QStringLiteral("Вино & <Ёлка> 0.7л__ \t"), QStringLiteral("Вино &amp; &lt;Ёлка&gt; 0.7л").toUtf8()},
      {QStringLiteral("a\x01" "b\tc") + QChar(0x2116) + QStringLiteral("ё_ _"), "a&#01;b\tc" + QStringLiteral("№ё").toUtf8()},
      {QStringLiteral("x") + QChar(0) + QStringLiteral("y"), "x"},
      {QStringLiteral("__"), ""},
  };
  OstList l;
  int code = 70000;
  for (const auto& c : cases) {
    Baz b;
    b.setModel(++code);
    b.setS(7);
    b.setName(c.name);
    l.emplace(OstKey(code, 0), TBzElem::Create05(b, false, 0));
  }
  TAutoOst().RunPrice(dir, dir, l, 1);
  const QByteArray text = readFile(dir + QStringLiteral("/price.zz"));
  const QByteArray group = "<Grup>" + QStringLiteral("Соки &amp; &lt;воды&gt;").toUtf8() + "</Grup>";
  qsizetype at = 0;
  for (const auto& c : cases) {
    const qsizetype row = text.indexOf("<Baza>", at);
    ASSERT_GE(row, 0) << c.name.toStdString();
    at = text.indexOf("</Baza>", row);
    const QByteArray r = text.mid(row, at - row);
    EXPECT_TRUE(r.contains("<Name>" + c.want + "</Name>")) << r.toStdString();
    EXPECT_TRUE(r.contains("<LongName>" + c.want + "</LongName>")) << r.toStdString();
    EXPECT_TRUE(r.contains(group)) << r.toStdString();
  }
}

TEST(AutoOst, AProfileWithoutAFolderOrAStockIsSkippedOrEmpty) {
  RepsEnv env(autoostJson());
  const QString root = globals().DirTemp + QStringLiteral("/ex");
  QDir().mkpath(root + "/tp5");
  // 5: a folder named but missing; 6: no stock on account 3; 7: no folder.
  writeFile(globals().DirCommon + "/mob.ini",
            cp::toCp1251(QStringLiteral("[5]\r\nFTPDir=%1/none\r\n[6]\r\nFTPDir=%1/tp5\r\nSh=3\r\n[7]\r\nSh=1\r\n").arg(root)));
  TAutoOst core;
  ASSERT_TRUE(core.RunAll());
  EXPECT_FALSE(QFileInfo::exists(root + "/none"));
  EXPECT_EQ(dataSetRows(root + "/tp5/NewOst1/price.zz", QStringLiteral("Baza")).size(), 0);
  EXPECT_EQ(dataSetRows(root + "/tp5/NewOst1/price.zz", QStringLiteral("Info")).size(), 1);
  EXPECT_EQ(zipList(root + "/tp5/paket.zip"), QStringList{"price.zz"});
}

TEST(AutoOst, TheWindowOpensFromItsMenuRowAndRuns) {
  RepsEnv env(autoostJson());
  const QString root = globals().DirTemp + QStringLiteral("/ex");
  writeSettings(root);
  shell::WindowRegistry reg;
  registerRepsWindows(reg);
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  auto* w = OpenFromMenu<TFormAutoOst>(reg, mainWin, shown, QStringLiteral("MenuAutoOst"),
                                      QStringLiteral("Обновление и загрузка остатков"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Обновление остатков для КПК"));
  EXPECT_FALSE(w->isModal());
  w->ButRun->click();
  EXPECT_EQ(w->property("JobExitCode").toInt(), 0);
  EXPECT_TRUE(w->MInfo->toPlainText().contains(QStringLiteral("Процесс завершен")));
  EXPECT_TRUE(QFileInfo::exists(root + "/tp5/paket.zip"));
  if (const QString shots = qEnvironmentVariable("LMW_WALK_SHOTS"); !shots.isEmpty()) {
    QDir().mkpath(shots);
    QCoreApplication::processEvents();
    w->grab().save(shots + QStringLiteral("/autoost.png"));
  }
  for (auto& s : shown) delete s.data();
}

// The whole program started with "FASTOST" on a data folder it makes
// itself, offscreen, in a second process (this program again, a disabled
// case): representative 1 of the new folder gets its package, and the
// program ends by itself with 0.
TEST(AutoOst, TheUnattendedRunFromAFreshStartEndsByItself) {
  QTemporaryDir tmp;
  const QString data = tmp.filePath("data"), prog = tmp.filePath("prog"), tp = tmp.filePath("tp1");
  QDir().mkpath(data + "/COMMON");
  QDir().mkpath(prog + "/TMP");
  QDir().mkpath(tp);
  writeFile(prog + "/lmw.cnf", cp::toCp1251(QStringLiteral("RDIR=%1#\r\nTDIR=%2/TMP#\r\nFDIR=%1/BLANK#\r\n").arg(data, prog)));
  writeFile(data + "/COMMON/mob.ini", cp::toCp1251(QStringLiteral("[1]\r\nFTPDir=%1\r\n").arg(tp)));
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LMW_AUTOOST_PROG"), prog);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QCoreApplication::applicationFilePath(),
          {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=DISABLED_AutoOstJob.*")});
  ASSERT_TRUE(p.waitForFinished(180000));
  const QByteArray out = p.readAll();
  EXPECT_TRUE(out.contains("rc=0\n")) << out.toStdString();
  EXPECT_EQ(dataSetRows(tp + "/NewOst1/price.zz", QStringLiteral("Info")).size(), 1) << out.toStdString();
  EXPECT_EQ(zipList(tp + "/paket.zip"), QStringList{"price.zz"});
}

namespace autoost_test {
// The program's boxes answered as a user answers the new folder's question.
class YesToTheNewFolder : public MessagePresenter {
 public:
  MsgResult present(const MsgRequest& r) override {
    if (r.text.contains(QStringLiteral("Создать в ней новую базу данных"))) return MsgResult::Yes;
    return r.defaultButton;
  }
};
}  // namespace autoost_test

// The whole program started with the job's keys by the test above; never
// run alone.
TEST(DISABLED_AutoOstJob, Runs) {
  YesToTheNewFolder boxes;
  setMessagePresenter(&boxes);
  SetProgramLocation(qEnvironmentVariable("LMW_AUTOOST_PROG"), QStringLiteral("lmw"));
  app::InstallProgram();
  // The program's own timers (the splash's three seconds first) on a clock
  // that starts now and moves as they fall due: the job waits for no timer.
  sys::ManualClock clock(QDateTime::currentDateTime());
  sys::setClock(&clock);
  shell::ManualScheduler sched(clock);
  shell::setScheduler(&sched);
  const int rc = app::RunLmw({QStringLiteral("FASTOST")}, [&](shell::TMainF* m) {
    if (!m) return 1;
    m->show();
    QDeadlineTimer limit(120000);
    while (m->isVisible() && !limit.hasExpired()) {
      sched.runUntil([&] { return !m->isVisible(); });
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return m->isVisible() ? 9 : m->exitCode();
  });
  shell::setScheduler(nullptr);
  sys::setClock(nullptr);
  std::printf("rc=%d\n", rc);
  std::fflush(stdout);
  setMessagePresenter(nullptr);
}

}  // namespace lmw::test
