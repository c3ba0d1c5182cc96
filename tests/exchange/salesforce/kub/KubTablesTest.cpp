// The tables of a КУБ package in file mode over the report fixture: the
// whole writer sequence against the independent reference (documents
// compared with their rows sorted), every row hash recomputed by Python,
// the cases the tables turn on, the package number, the month-start rests
// over written snapshot pairs, the outside order numbers.
#include <gtest/gtest.h>

#include <QFile>

#include "KubEnv.h"
#include "base/text/CodePage.h"
#include "model/ShortText.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using namespace sfa;

const QStringList kDocTables = {"CustomerShopsGoodsOrdersHeads",   "CustomerShopsGoodsOrdersRows",
                                "CustomerShopsGoodsSellingsHeads", "CustomerShopsGoodsSellingsRows",
                                "CustomerShopsGoodsReturnsHeads",  "CustomerShopsGoodsReturnsRows"};

class KubTablesTest : public ::testing::Test {
 protected:
  test::KubEnv env;
  KubState s;
  void SetUp() override { env.start(s, env.profile()); }
  void writeAll() {
    FlatStoreLocker lock(FlatLockWrite);
    KubTables(s).WriteAll();
  }
};

TEST_F(KubTablesTest, WholePackageEqualsTheReference) {
  writeAll();
  const auto want = env.expected(s, "file");
  ASSERT_EQ(want.size(), 23u);
  for (const QString& name : KubTables::TableNames()) {
    ASSERT_TRUE(want.count(name)) << name.toStdString();
    if (kDocTables.contains(name))
      EXPECT_EQ(test::diff(env.sortedTable(name), test::sortedRows(want.at(name))), "") << name.toStdString();
    else
      EXPECT_EQ(test::diff(env.table(name), want.at(name)), "") << name.toStdString();
  }
  // Every hash recomputed apart: the row alone, or the document's rows
  // then its head.
  const QByteArray bad =
      test::runFixture({test::reportFixture(QStringLiteral("kub.py")), QStringLiteral("check"), env.out});
  EXPECT_TRUE(bad.isEmpty()) << bad.toStdString();
}

// A client is left out of the documents where ";" + its code + ";" stands
// in the list, whatever stands beside it; one writer over lists changed
// between its runs.
TEST_F(KubTablesTest, AClientIsLeftOutWhereItsCodeStandsBetweenSemicolons) {
  const QString lists[] = {";1001;",  ";;",         ";1002;1001;", ";1001",      "1001;",
                           ";01001;", "; 1001;",    ";1001;;1002;", ";-1001;1002;", ";10011001;"};
  FlatStoreLocker lock(FlatLockWrite);
  KubTables t(s);
  t.LoadGoodsLists();
  for (const QString& list : lists) {
    s.StNotKl = list;
    t.WriteOrderHead(QString());
    t.WriteOrders();
    const QString heads = env.table(QStringLiteral("CustomerShopsGoodsOrdersHeads")).join(QLatin1Char('\n'));
    for (const char* kod : {"1001", "1002"}) {
      const QString code = QString::fromLatin1(kod);
      EXPECT_EQ(heads.contains(QStringLiteral("Контрагенты:") + code + QLatin1Char('^')),
                !list.contains(QLatin1Char(';') + code + QLatin1Char(';')))
          << list.toStdString() << " " << kod;
    }
  }
}

// The cases the tables turn on, each a line (or a part of one) of a table.
TEST_F(KubTablesTest, TheCasesOfTheTables) {
  writeAll();
  struct Case {
    const char* table;
    const char* text;
    bool present;
  };
  const Case cases[] = {
      // NAME of 25 characters against FULLNAME, the address cleaned.
      {"Contractors",
       "RU00601^Контрагенты:1001^Индивидуальный предприним^Индивидуальный предприниматель Иванов И.И^1^ул. Ленина, 1^",
       true},
      {"CustomersShops", "^ПЕТРОВ   и сын^ПЕТРОВ   и сын^0^0^0^пр. Мира  дом 5^", true},
      // The manufacturer's code before "==", empty for a leading "==", a
      // single "=" kept; ten zeros for goods missing from the lists.
      {"ObjectsReferencesAndRepresentations",
       "Номенклатура:2001^0000000123^2001^^Номенклатура^2001^Номенклатура^Номенклатура:2001 Чай черный^", true},
      {"ObjectsReferencesAndRepresentations", "Номенклатура:2002^0000000000^2002^", true},
      {"ObjectsReferencesAndRepresentations", "Номенклатура:2003^0000000A=B^2003^", true},
      {"ObjectsReferencesAndRepresentations",
       "Номенклатура:2005^0000000000^2005^^Номенклатура^2005^Номенклатура^Номенклатура:2005 Неизвестный товар^", true},
      {"ObjectsReferencesAndRepresentations", "ТипыЦен:1^^1^^ТипыЦен^1^ТипыЦен^ТипыЦен:1^", true},
      // The document code, the price cap, the packing group, the VAT.
      {"CustomerShopsGoodsOrdersHeads", "^ЗаказНоменклатурыТорговойТочки:57-030224^", true},
      {"CustomerShopsGoodsOrdersHeads", "^RU-00012^1^0^0^57-030224^20240203^20240203^0^^^^^", true},
      {"CustomerShopsGoodsOrdersRows", "ЗаказНоменклатурыТорговойТочки:57-030224^Номенклатура:2001^2.000^200.00^33.33^",
       true},
      {"CustomerShopsGoodsOrdersRows", "ЗаказНоменклатурыТорговойТочки:57-030224^Номенклатура:2001^1.000^120.00^20.00^",
       true},
      {"CustomerShopsGoodsSellingsRows",
       "РеализацияНоменклатурыВТорговуюТочку:57-030224^Номенклатура:2002^5.000^500.00^0.00^400.00^0.00^", true},
      {"CustomerShopsGoodsOrdersRows", "ЗаказНоменклатурыТорговойТочки:57-030224^Номенклатура:2003^1.000^118.00^18.00^",
       true},
      // 5 and -2: an order and a selling; -5 and 2: a return, unposted.
      {"CustomerShopsGoodsOrdersRows", "ЗаказНоменклатурыТорговойТочки:58-050224^Номенклатура:2001^-2.000^-20.00^",
       true},
      {"CustomerShopsGoodsReturnsRows", "ВозвратНоменклатурыИзТорговойТочки:59-060224^Номенклатура:2003^5.000^35.00^",
       true},
      {"CustomerShopsGoodsReturnsHeads", "^ВозвратНоменклатурыИзТорговойТочки:59-060224^Контрагенты:1003^", true},
      {"CustomerShopsGoodsReturnsHeads", "^0^0^0^59-060224^20240206^", true},
      // OUTSYSTEMNUM empty for "EQ15" and "ru15"; the territory of group 101.
      {"CustomerShopsGoodsOrdersHeads", "RU00601^ЗаказНоменклатурыТорговойТочки:58-050224^", true},
      {"CustomerShopsGoodsOrdersHeads", "^ДоговорыКонтрагентов:1002^^1^0^0^58-050224^", true},
      {"CustomerShopsGoodsOrdersHeads", "RU00777^ЗаказНоменклатурыТорговойТочки:57-030224^", true},
      // Left out: the branch's client, the excluded client, the end date,
      // an incomplete invoice, a total of 0.
      {"CustomerShopsGoodsOrdersHeads", ":64-100224^", false},
      {"CustomerShopsGoodsReturnsHeads", ":62-080224^", false},
      {"CustomerShopsGoodsOrdersHeads", ":65-150324^", false},
      {"CustomerShopsGoodsOrdersHeads", ":67-120224^", false},
      {"CustomerShopsGoodsOrdersHeads", ":68-110224^", false},
      {"CustomerShopsGoodsReturnsHeads", ":68-110224^", false},
      {"CustomerShopsGoodsOrdersHeads", ":66-010224^", true},
      // Two sales of 3 on one day: one row; -4 to an excluded client; a
      // receipt from the branch's client.
      {"DistributorGoodsMotion", "RU00601^RU00601^ПродажиНоменклатурыДистрибьютором^20240207^Номенклатура:2001^6.000",
       true},
      {"DistributorGoodsMotion", "RU00601^RU00601^СписанияНоменклатурыДистрибьютором^20240208^Номенклатура:2003^-4.000",
       true},
      {"DistributorGoodsMotion",
       "RU00601^RU00601^ВозвратыНоменклатурыДистрибьюторуИзТорговыхТочек^20240209^Номенклатура:2003^4.000", true},
      {"DistributorGoodsMotion", "RU00601^RU00602^СписанияНоменклатурыДистрибьютором^20240210^Номенклатура:2003^4.000",
       true},
      {"DistributorGoodsMotion",
       "RU00602^RU00601^ПрочиеПоступленияНоменклатурыДистрибьютору^20240212^Номенклатура:2001^10.000", true},
      {"DistributorGoodsMotion",
       "RU00601^RU00601^ВозвратыНоменклатурыДистрибьюторомПоставщику^20240214^Номенклатура:2003^3.000", true},
      {"DistributorGoodsMotion", "^20240206^", false},
      // Debts: 0.50 no row, 2 of 1000 (another payer's payment not
      // counted), the blank-named debtor exported, six months back.
      {"CustomerShopsDocumentDebetRows", "Расходная накладная номер 70^", false},
      {"CustomerShopsDocumentDebetRows",
       "ДебиторскаяЗадолженность:RU00601^ТорговыеТочкиДистрибьюторов:1002^РеализацияНоменклатурыВТорговуюТочку:71-"
       "021023^Расходная накладная номер 71^71-021023^20231002^20231002^1000.00^2.00^",
       true},
      {"CustomerShopsDocumentDebetRows", "ДебиторскаяЗадолженность:RU00777^ТорговыеТочкиДистрибьюторов:1004^", true},
      {"CustomerShopsDocumentDebetRows", "Расходная накладная номер 73^", false},
      {"CustomerShopsDocumentDebetRows", "Расходная накладная номер 74^", false},
      {"CustomerShopsDocumentDebetRows", "Расходная накладная номер 75^", false},
      {"CustomerShopsDocumentDebetRows", "Расходная накладная номер 76^", true},
      {"TerritoryCustomersShops", "ТорговыеТочкиДистрибьюторов:1004^RU00777^", true},
      {"TerritoryCustomersShops", "ТорговыеТочкиДистрибьюторов:1005^", false},
      {"TerritoryCustomersShops", "ТорговыеТочкиДистрибьюторов:1006^RU00777^", true},
      // Rests: the branch has heads but no operative rows in file mode.
      {"DistributorGoodsRestsHeads",
       "RU00602^ОстаткиНоменклатурыДистрибьютора:RU00602_ОстаткиОперативные^20240315^ОстаткиОперативные^", true},
      {"DistributorGoodsRestsRows", "ОстаткиНоменклатурыДистрибьютора:RU00602_ОстаткиОперативные^", false},
      {"DistributorGoodsRestsRows", "RU00601_ОстаткиОперативные^Номенклатура:2001^2.500^", true},
      {"DistributorGoodsRestsRows", "Номенклатура:2002^", false},
      // The month-start rests of the snapshots the run built: the branch's
      // account set aside.
      {"DistributorGoodsRestsRows", "RU00601_20240201^Номенклатура:2001^", true},
      {"DistributorGoodsRestsRows", "RU00602_20240201^Номенклатура:2001^2.000^", true},
      {"DistributorGoodsRestsRows", "RU00601_20240301^Номенклатура:2003^", true},
      {"SystemInfo", "LM-Varnet-TESTBASE^2024 R3^1^RU00601^2407537230^", true},
      {"ConfirmationInfo", "RU00601^LM-Varnet-TESTBASE^?^", true},
  };
  for (const Case& c : cases) {
    const QStringList l = env.table(QString::fromUtf8(c.table));
    const QString text = QString::fromUtf8(c.text);
    const bool found = std::any_of(l.begin() + 1, l.end(), [&](const QString& x) { return x.contains(text); });
    EXPECT_EQ(found, c.present) << c.table << ": " << c.text;
  }
  // One registry row per object however many tables name it.
  const QStringList refs = env.table(QStringLiteral("ObjectsReferencesAndRepresentations"));
  EXPECT_EQ(refs.filter(QStringLiteral("ТипыЦен:1^")).size(), 1);
}

TEST(KubPakNum, YearDayAndSecondOfTheDay) {
  EXPECT_EQ(MakePakNum(QDateTime(QDate(2024, 1, 15), QTime(1, 0, 0))), QStringLiteral("2401503600"));
  EXPECT_EQ(MakePakNum(QDateTime(QDate(2025, 1, 1), QTime(0, 0, 5))), QStringLiteral("2500100005"));
  EXPECT_EQ(MakePakNum(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))), QStringLiteral("2436686399"));
}

TEST(KubHash, AsciiOfTheTextWithQuestionMarks) {
  // Cyrillic letters of equal count hash alike; "?" stands for each.
  EXPECT_EQ(HashMD5(QStringLiteral("1^Чай^")), HashMD5(QStringLiteral("1^Кофе").left(5) + QStringLiteral("^")));
  EXPECT_EQ(HashMD5(QStringLiteral("Ж")), HashMD5(QStringLiteral("?")));
  EXPECT_EQ(HashMD5(QString()), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
}

TEST(KubTable, ValuesCleanedAndWrittenIn1251) {
  EXPECT_EQ(TblRow({QStringLiteral("a^b"), QStringLiteral("c\r\nd"), QString()}), QStringLiteral("a b^c  d^^"));
  QTemporaryDir d;
  const QString p = d.path() + QStringLiteral("/t.tbl");
  {
    TblWriter w(p);
    w.line(QStringLiteral("Чай€✓^"));
    w.close();
  }
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // A character the code page lacks becomes "?", never nothing.
  EXPECT_EQ(f.readAll(), QByteArray("\xD7\xE0\xE9\x88?^\r\n"));
  EXPECT_THROW(TblWriter(d.path() + QStringLiteral("/none.tbl"), true), std::exception);
}

// The month-start rests over the snapshot pairs of two months: the
// branches' stock set aside, nothing of 0.001 or less, and no rows of the
// end date's month when today is its first day.
TEST(KubMonthRests, FromTheSnapshotPairs) {
  test::KubEnv env(test::fixturePath(QStringLiteral("exchange/salesforce/kub/kubfast.json")));
  KubState s;
  env.start(s, env.profile());
  KubProfile p = env.profile();
  p.Sh2 = 3;
  p.CodeR2 = QStringLiteral("RU00603");
  s.Apply(p);
  s.OstDatB = fromQDate(QDate(2024, 2, 1));
  s.OstDatE = fromQDate(QDate(2024, 3, 1));
  {
    FlatStoreLocker lock(FlatLockWrite);
    KubTables(s).WriteRestsRows();
  }
  const QStringList rows = env.table(QStringLiteral("DistributorGoodsRestsRows"));
  const QString k = QStringLiteral("ОстаткиНоменклатурыДистрибьютора:");
  EXPECT_TRUE(rows.contains(k + QStringLiteral("RU00601_20240201^Номенклатура:2001^7.000^")));
  EXPECT_TRUE(rows.contains(k + QStringLiteral("RU00602_20240201^Номенклатура:2001^2.000^")));
  EXPECT_TRUE(rows.contains(k + QStringLiteral("RU00603_20240201^Номенклатура:2001^1.500^")));
  EXPECT_TRUE(rows.contains(k + QStringLiteral("RU00601_20240301^Номенклатура:2003^4.000^")));
  EXPECT_EQ(rows.filter(QStringLiteral("Номенклатура:2002^")).size(), 0) << rows.join('\n').toStdString();
  EXPECT_EQ(rows.filter(QStringLiteral("Номенклатура:900^")).size(), 0);
  EXPECT_EQ(rows, env.expected(s, "file", test::fixturePath(QStringLiteral("exchange/salesforce/kub/kubfast.json")))
                      .at(QStringLiteral("DistributorGoodsRestsRows")));
  // Today the first of the end date's month: its heads stay, its rows go.
  sys::ScopedManualTime first{QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0))};
  {
    FlatStoreLocker lock(FlatLockWrite);
    KubTables(s).WriteRestsHeads();
    KubTables(s).WriteRestsRows();
  }
  EXPECT_EQ(env.table(QStringLiteral("DistributorGoodsRestsRows")).filter(QStringLiteral("_20240301^")).size(), 0);
  EXPECT_EQ(env.table(QStringLiteral("DistributorGoodsRestsHeads")).filter(QStringLiteral("_20240301^")).size(), 3);
}

TEST(KubOrderList, CompleteInvoicesWithAnOutsideNumber) {
  test::KubEnv env;
  KubState s;
  env.start(s, env.profile());
  {
    FlatStoreLocker lock(FlatLockRead);
    KubTables(s).LoadOrderList();
  }
  QStringList got;
  for (const auto& [k, v] : s.ListOrder) got << k;
  EXPECT_EQ(got, QStringList({"EQ15", "RU-00012", "RU-70", "RU-71", "RU-72", "RU-73", "RU-75", "RU-76"}));
}

TEST(KubGoodsLists, NewestBatchGroupsAndEquipment) {
  test::KubEnv env;
  KubState s;
  env.start(s, env.profile());
  KubTables t(s);
  {
    FlatStoreLocker lock(FlatLockRead);
    t.LoadGoodsLists();
  }
  EXPECT_EQ(s.ListB.size(), 4u);  // 2001..2004, not the group card 900
  EXPECT_EQ(t.GetGoodsCodeR(2001), QStringLiteral("123"));
  EXPECT_EQ(t.GetGoodsCodeR(2002), QString());
  EXPECT_EQ(t.GetGoodsCodeR(2003), QStringLiteral("A=B"));
  EXPECT_EQ(t.GetGoodsCodeR(9999), QString());
  EXPECT_EQ(t.GetGoodsWeight(2002), 0.5);
  EXPECT_EQ(t.GetGoodsWeight(2001), 1.0);
  EXPECT_EQ(t.GetGoodsName(2001), QStringLiteral("Чай черный"));
  EXPECT_EQ(t.GetGoodsName(9999), QStringLiteral("Товар с кодом 9999"));
  EXPECT_EQ(t.GetTOName(2004), QStringLiteral("Холодильник"));
  EXPECT_EQ(t.GetTOName(2001), QStringLiteral("ТО с кодом 2001"));
  EXPECT_EQ(t.GetClientCodeF(1001), QStringLiteral("RU00777"));
  EXPECT_EQ(t.GetClientCodeF(1002), QStringLiteral("RU00601"));
  // Goods of the chosen groups only; equipment whatever the groups.
  KubState s2;
  KubProfile p = env.profile();
  p.SetGr = QStringLiteral("3;");
  env.start(s2, p);
  {
    FlatStoreLocker lock(FlatLockRead);
    KubTables(s2).LoadGoodsLists();
  }
  EXPECT_EQ(s2.ListB.size(), 1u);
  EXPECT_TRUE(s2.ListTO.contains(2004));
}

// The goods file replaced by these cards, oldest first.
struct KubCard {
  double code;
  int group;
  const char* name;
  const char* codeR;
};
void kubWriteCards(const std::vector<KubCard>& cards) {
  fs::RecordFile f(fileTable().baza.path, Baz::kSize);
  f.rewrite();
  for (size_t i = 0; i < cards.size(); ++i) {
    Baz b;
    b.setModel(cards[i].code);
    b.setS(uint8_t(cards[i].group));
    b.setName(QString::fromUtf8(cards[i].name));
    b.setName8(QString::fromUtf8(cards[i].codeR));
    f.writeMany(qint64(i), 1, &b);
  }
}
// Each card of a list in the list's order: its code and name.
QStringList kubWalk(const KubGoodsList& list) {
  QStringList out;
  for (const Baz& card : list) out << QString::number(TruncCode(card.model())) + QLatin1Char(' ') + card.name();
  return out;
}

// The lists walk in their codes' text order ("10000" before "1001", "10010"
// before "1002", a code before the longer ones it begins); each code keeps its newest card that
// passes the list's groups (an older batch where the newest is of another
// group); a second load over the same lists keeps the cards they hold and
// adds the new codes in their places.
TEST(KubGoodsLists, TextOrderNewestCardAndASecondLoad) {
  test::KubEnv env;
  KubState s;
  KubProfile p = env.profile();
  p.SetGr = QStringLiteral("1;4;");
  p.SetTO = QStringLiteral("4;9;");
  env.start(s, p);
  kubWriteCards({{10010, 1, "Десять", "77"},
                 {1002, 1, "Старый 1002", "12==3"},
                 {2000, 4, "ТО 2000", ""},
                 {1002, 9, "Новый 1002", "99"},
                 {100, 1, "Группа", ""},
                 {1001, 1, "Старый 1001", ""},
                 {2000000, 1, "Дальний", "5"},
                 {10000, 4, "Оба", ""},
                 {1001.7, 1, "Новый 1001", ""},
                 {1000, 1, "Тысяча", ""},
                 {1048576, 1, "На краю", "8==9"},
                 {2147483647, 9, "Последний", ""}});
  {
    FlatStoreLocker lock(FlatLockRead);
    KubTables t(s);
    t.LoadGoodsLists();
    EXPECT_EQ(kubWalk(s.ListB), QStringList({"10000 Оба", "1001 Новый 1001", "10010 Десять", "1002 Старый 1002",
                                             "1048576 На краю", "2000 ТО 2000", "2000000 Дальний"}));
    EXPECT_EQ(kubWalk(s.ListTO),
              QStringList({"10000 Оба", "1002 Новый 1002", "2000 ТО 2000", "2147483647 Последний"}));
    EXPECT_EQ(t.GetGoodsName(1002), QStringLiteral("Старый 1002"));
    EXPECT_EQ(t.GetGoodsCodeR(1002), QStringLiteral("12"));
    EXPECT_EQ(t.GetTOName(1002), QStringLiteral("Новый 1002"));
    EXPECT_EQ(t.GetGoodsName(2000000), QStringLiteral("Дальний"));
    EXPECT_EQ(t.GetGoodsCodeR(2000000), QStringLiteral("5"));
    EXPECT_EQ(t.GetGoodsCodeR(1048576), QStringLiteral("8"));
    EXPECT_EQ(t.GetTOName(2147483647), QStringLiteral("Последний"));
    EXPECT_EQ(t.GetTOName(2000000), QStringLiteral("ТО с кодом 2000000"));
    for (const int32_t code : {100, 1000, 200, 20000, 100100, -1002})
      EXPECT_EQ(t.GetGoodsName(code), QStringLiteral("Товар с кодом ") + QString::number(code)) << code;
  }
  kubWriteCards({{1001, 1, "Третий 1001", ""}, {3000, 1, "Новый код", ""}, {1003, 4, "Ещё", ""}});
  {
    FlatStoreLocker lock(FlatLockRead);
    KubTables t(s);
    t.LoadGoodsLists();
    EXPECT_EQ(kubWalk(s.ListB),
              QStringList({"10000 Оба", "1001 Новый 1001", "10010 Десять", "1002 Старый 1002", "1003 Ещё",
                           "1048576 На краю", "2000 ТО 2000", "2000000 Дальний", "3000 Новый код"}));
    EXPECT_EQ(kubWalk(s.ListTO),
              QStringList({"10000 Оба", "1002 Новый 1002", "1003 Ещё", "2000 ТО 2000", "2147483647 Последний"}));
    EXPECT_EQ(t.GetGoodsName(3000), QStringLiteral("Новый код"));
  }
}

// The manufacturer's code: the card's field up to its first "==", all of
// it without one.
TEST(KubGoodsLists, TheManufacturersCodeEndsAtTheFirstDoubleEquals) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"Ж1==2==3", "Ж1"}, {"==5", ""}, {"5=", "5="},   {"А=Б=", "А=Б="}, {"x===", "x"},
      {"", ""},           {"=", "="},  {"ёЁ==", "ёЁ"}, {"123456789012345678901234", "123456789012345678901234"}};
  test::KubEnv env;
  KubState s;
  env.start(s, env.profile());
  std::vector<KubCard> cards;
  for (size_t i = 0; i < cases.size(); ++i) cards.push_back({double(3001 + i), 1, "Товар", cases[i].first});
  kubWriteCards(cards);
  FlatStoreLocker lock(FlatLockRead);
  KubTables t(s);
  t.LoadGoodsLists();
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(t.GetGoodsCodeR(int32_t(3001 + i)), QString::fromUtf8(cases[i].second)) << cases[i].first;
}

// The goods reference rows as the table holds them, over names and
// manufacturer's codes that hold what the fields cut, clean or trim: each
// row is the reference record's line of the card's texts in the file's
// bytes, and a few are written out by hand.
TEST(KubGoodsLists, TheGoodsReferenceRowsAreTheRecordsLinesInTheFilesBytes) {
  const QString long120 = QString(119, QChar(0x0416)) + QLatin1Char('x');
  const QByteArray odd = QByteArray("\x98\xff\x81") + "a";  // bytes 1251 maps to rare characters
  struct Card {
    int32_t code;
    QString name;
    QByteArray codeR;
  };
  const std::vector<Card> cards = {
      {3001, QStringLiteral("Чай ^ с\rлимоном\n"), "12^3==4"},
      {3002, QStringLiteral("Кофе __ _  \t"), ""},
      {3003, long120, "123456789012345678901234"},
      {3004, cp::fromCp1251(odd), QByteArray(24, '^')},
      {3005, QStringLiteral("  "), "1\r2\n3"},
      {3006, QStringLiteral("_А_"), "ЖЖ==Ж"},
      {3007, QString(), "12345678901"},
      {2147483647, QStringLiteral("Последний"), "123456789"},
  };
  test::KubEnv env;
  KubState s;
  env.start(s, env.profile());
  {
    fs::RecordFile f(fileTable().baza.path, Baz::kSize);
    f.rewrite();
    for (size_t i = 0; i < cards.size(); ++i) {
      Baz b;
      b.setModel(cards[i].code);
      b.setS(1);
      b.setName(cards[i].name);
      b.setName8View(std::string_view(cards[i].codeR.constData(), size_t(cards[i].codeR.size())));
      f.writeMany(qint64(i), 1, &b);
    }
  }
  {
    FlatStoreLocker lock(FlatLockRead);
    KubTables t(s);
    t.LoadGoodsLists();
    t.WriteObjectsReferences();
  }
  QFile f(s.OutBox + QStringLiteral("/ObjectsReferencesAndRepresentations.tbl"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QList<QByteArray> got = f.readAll().split('\n');
  ASSERT_GE(got.size(), 2);
  got.removeFirst();  // the header
  got.removeLast();   // after the last line's end
  std::map<QString, QByteArray> want;  // in the codes' text order
  for (const Card& c : cards) {
    const QByteArray n8 = c.codeR.left(24);
    const qsizetype at = n8.indexOf("==");
    const TRecKUB r = TRecKUB::CreateNewPlus(QString::number(c.code), QStringLiteral("Номенклатура"),
                                             cp::fromCp1251(at < 0 ? n8 : n8.left(at)), c.name.left(120));
    want[QString::number(c.code)] = cp::toCp1251(r.GetString()) + "\r";
  }
  std::vector<QByteArray> wantRows;
  for (const auto& [code, row] : want) wantRows.push_back(row);
  EXPECT_EQ(std::vector<QByteArray>(got.begin(), got.end()), wantRows);
  // By hand: blanks for "^", CR and LF; the name's blanks, underscores and
  // controls off its end; the manufacturer's code up to "==", padded to
  // ten, cut to twenty.
  const QByteArray goods = cp::toCp1251(QStringLiteral("Номенклатура"));
  ASSERT_EQ(got.size(), 8);
  EXPECT_EQ(got[0], goods + ":2147483647^0123456789^2147483647^^" + goods + "^2147483647^" + goods + "^" + goods +
                        ":2147483647 " + cp::toCp1251(QStringLiteral("Последний")) + "^\r");
  EXPECT_EQ(got[1], goods + ":3001^00000012 3^3001^^" + goods + "^3001^" + goods + "^" + goods + ":3001 " +
                        cp::toCp1251(QStringLiteral("Чай   с лимоном")) + "^\r");
  EXPECT_EQ(got[2], goods + ":3002^0000000000^3002^^" + goods + "^3002^" + goods + "^" + goods + ":3002 " +
                        cp::toCp1251(QStringLiteral("Кофе")) + "^\r");
  EXPECT_TRUE(got[3].contains("^12345678901234567890^3003^")) << got[3].toStdString();
  // The key, the manufacturer's code, the digits twice, the kind twice, the
  // representation, eight "^" and the CR.
  EXPECT_EQ(got[3].size(), 17 + 20 + 4 + 4 + 12 + 12 + (17 + 1 + 120) + 8 + 1);
  EXPECT_TRUE(got[4].startsWith(goods + ":3004^                    ^3004^")) << got[4].toStdString();
  EXPECT_TRUE(got[4].endsWith(":3004 " + odd + "^\r")) << got[4].toStdString();
  EXPECT_TRUE(got[5].startsWith(goods + ":3005^000001 2 3^")) << got[5].toStdString();
  EXPECT_TRUE(got[5].endsWith(":3005 ^\r")) << got[5].toStdString();
  EXPECT_TRUE(got[6].endsWith(":3006 _" + cp::toCp1251(QStringLiteral("А")) + "^\r")) << got[6].toStdString();
  EXPECT_TRUE(got[7].startsWith(goods + ":3007^12345678901^3007^")) << got[7].toStdString();
}

// The rows file of the orders, written by the tables' pipe, on a device
// that takes no bytes: the table raises from its writer.
TEST(KubTableFiles, ATableThatCannotBeWrittenRaisesFromItsWriter) {
  // The full disk is the system's /dev/full, which every Linux has.
  ASSERT_TRUE(QFile::exists(QStringLiteral("/dev/full")));
  test::KubEnv env;
  KubState s;
  env.start(s, env.profile());
  FlatStoreLocker lock(FlatLockWrite);
  KubTables t(s);
  t.LoadGoodsLists();
  t.WriteOrderHead(QString());
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), env.out + QStringLiteral("/CustomerShopsGoodsOrdersRows.tbl")));
  EXPECT_THROW(t.WriteOrders(), std::exception);
  // The motion likewise.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), env.out + QStringLiteral("/DistributorGoodsMotion.tbl")));
  EXPECT_THROW(t.WriteGoodsMotion(), std::exception);
}

TEST(KubProfileTest, DefaultsAndRoundTrip) {
  test::KubEnv env;
  globals().DefShSkl = 4;
  KubProfile d = KubProfile::Load();
  EXPECT_EQ(d.CodeR, QStringLiteral("RU00601"));
  EXPECT_EQ(d.Sh, 4);
  EXPECT_EQ(d.Sh2, 4);
  KubProfile p = env.profile();
  p.MobDir = QStringLiteral("Обмен/КУБ");  // a folder text, stored as typed
  p.CodeF2 = QStringLiteral("abc");
  ASSERT_TRUE(p.Save());
  const KubProfile r = KubProfile::Load();
  EXPECT_EQ(r.MobDir, p.MobDir);
  EXPECT_EQ(r.SetFas, QStringLiteral("2;"));
  EXPECT_EQ(r.Sh1, 2);
  KubState s;
  s.Apply(r);
  EXPECT_EQ(s.CodeF1, 1005);
  EXPECT_EQ(s.CodeF2, -1);
  EXPECT_EQ(s.StNotKl, QStringLiteral(";1006;"));
  EXPECT_EQ(s.CodeF, QStringLiteral("RU00601"));
  s.Apply(KubProfile{});
  EXPECT_EQ(s.StNotKl, QStringLiteral(";;"));
}

}  // namespace
}  // namespace lmw
