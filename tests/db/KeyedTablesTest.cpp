// Client-group tags, key-value data, plans, the order fulfilment protocol,
// debt summaries, statistics and representatives' pay.
#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

#include "support/SqlFixture.h"
#include "platform/fb/Query.h"
#include "base/Dates.h"
#include "db/TableRecords.h"
#include "model/RecStr.h"
#include "platform/sys/Clock.h"

using namespace lmw;

namespace {

class KeyedTables : public test::SqlFixture {
 protected:
  void group(int kod, const char* name) {
    exec(QString("INSERT INTO KLIENT (KLIENT_KOD, KLIENT_TYPE_ID, KLIENT_NAME) VALUES (%1, 3, '%2')").arg(kod).arg(name));
  }
};

TEST_F(KeyedTables, GroupTagsMakeAThreeLevelTreeSharingNodes) {
  group(11, "Опт Север");
  group(12, "Опт Юг");
  group(13, "Без тегов");
  for (int g : {11, 12}) {
    dm->UpdateKlTag(1, g, "Опт");
    dm->UpdateKlTag(2, g, "Регионы");
  }
  dm->UpdateKlTag(2, 12, "Регионы");  // an upsert: still one row
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KLIENT_TAG"), "4");
  std::map<QString, TRecTreeKl> tree;
  dm->SelectKlTagList(tree);
  ASSERT_EQ(tree.size(), 3u + 2u + 2u);
  EXPECT_EQ(tree["11"].ParentID, "=1=Опт=2=Регионы");
  EXPECT_EQ(tree["12"].ParentID, "=1=Опт=2=Регионы");
  EXPECT_EQ(tree["12"].Level, 3);
  EXPECT_EQ(tree["=1=Опт=2=Регионы"].Name, "Регионы");
  EXPECT_EQ(tree["=1=Опт=2=Регионы"].ParentID, "=1=Опт");
  EXPECT_EQ(tree["=1=Опт"].Level, 1);
  EXPECT_EQ(tree["=1=Опт"].KlCode, -1);
  EXPECT_EQ(tree["13"].ParentID, "=1==2=");
  EXPECT_TRUE(tree.count("=1="));

  std::map<QString, TRecTag> tags;
  dm->SelectKlTags(tags);
  EXPECT_EQ(tags.size(), 4u);
  EXPECT_EQ(tags["2#12"].Name, "Регионы");

  exec("INSERT INTO KLIENT (KLIENT_KOD, KLIENT_TYPE_ID, KLIENT_GRKOD, KLIENT_NAME) VALUES (2001, 2, 11, 'ООО Ромашка')");
  EXPECT_EQ(dm->SelectGrKlTag(1, 2001), "Опт");
  EXPECT_EQ(dm->SelectGrKlTag(3, 2001), "");
  exec("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (5, 5001, '" + QString(250, 'a') + "')");
  EXPECT_EQ(dm->SelectKlTag(5001, 5).size(), 250);

  globals().FlagSQL = false;  // file mode: nothing is touched
  tree.clear();
  dm->SelectKlTagList(tree);
  EXPECT_TRUE(tree.empty());
  EXPECT_EQ(dm->SelectKlTag(1, 11), "");
}

TEST_F(KeyedTables, TagsOfOneKindAtOnceAsEachAlone) {
  dm->UpdateKlTag(1, 11, "Опт");
  dm->UpdateKlTag(2, 11, "Регионы");
  dm->UpdateKlTag(1, 12, "Сеть");
  dm->UpdateKlTag(1, 2001, "Клиент");  // any code's tag, not only a group's
  exec("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (13, 1, NULL)");
  exec("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (5, 1, '" + QString(250, 'a') + "')");
  const std::map<int32_t, QString> one = dm->SelectKlTagsOf(1);
  EXPECT_EQ(one, (std::map<int32_t, QString>{
                     {5, QString(250, 'a')}, {11, "Опт"}, {12, "Сеть"}, {13, ""}, {2001, "Клиент"}}));
  for (const auto& [code, tag] : one) EXPECT_EQ(dm->SelectKlTag(1, code), tag) << code;
  EXPECT_EQ(dm->SelectKlTagsOf(2), (std::map<int32_t, QString>{{11, "Регионы"}}));
  EXPECT_TRUE(dm->SelectKlTagsOf(3).empty());
  globals().FlagSQL = false;  // file mode: nothing is touched
  EXPECT_TRUE(dm->SelectKlTagsOf(1).empty());
}

TEST_F(KeyedTables, KeyValueRowHoldsTheLastTypedValueOnly) {
  const TDateTime day = fromQDate(QDate(2024, 3, 5));
  dm->UpdateInfoVal(2, "SelShSet", QStringLiteral("1;2;5;"));
  EXPECT_EQ(dm->SelectInfoValString(2, "SelShSet"), "1;2;5;");
  dm->UpdateInfoVal(2, "SelShSet", int32_t(7));
  EXPECT_EQ(dm->SelectInfoValString(2, "SelShSet"), "");
  EXPECT_EQ(dm->SelectInfoValInt(2, "SelShSet"), 7);
  dm->UpdateInfoValFloat(2023, "ProcSale", 2.5);
  EXPECT_DOUBLE_EQ(dm->SelectInfoValFloat(2023, "ProcSale"), 2.5);
  EXPECT_EQ(dm->SelectInfoValInt(2023, "ProcSale"), 0);
  EXPECT_EQ(dm->SelectInfoValDT(2023, "ProcSale"), 0);
  dm->UpdateInfoValDT(2020, "BlockDat", day);
  EXPECT_DOUBLE_EQ(dm->SelectInfoValDT(2020, "BlockDat"), day);
  EXPECT_DOUBLE_EQ(dm->SelectInfoValFloat(2020, "BlockDat"), 0);
  EXPECT_EQ(dm->SelectInfoValDT(2020, "Other"), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INFO_VAL"), "3");
}

// Rows of a kind "<i>/20240310" with the value "id-<i>", i in [from, to),
// written in one transaction of a connection of its own.
void keepRows(const fb::ConnectParams& p, int kind, int from, int to) {
  fb::Connection c;
  c.open(p);
  fb::Transaction t(c, fb::TransOptions::write());
  fb::Query q(c, &t);
  q.setSql(QStringLiteral("INSERT INTO INFO_VAL (INFO_KOD, INFO_KEY, INFO_ST) VALUES (%1, :K, :V)").arg(kind));
  for (int i = from; i < to; ++i) {
    q.setText("K", QStringLiteral("%1/20240310").arg(i));
    q.setText("V", QStringLiteral("id-%1").arg(i));
    q.execute();
  }
  t.commit();
}

// The rows the engine has read for the module's attachment so far.
int64_t rowsReadBy(fb::Connection& c) {
  fb::Transaction t(c, fb::TransOptions::read());
  fb::Query q(c, &t);
  q.setSql(QStringLiteral("SELECT r.MON$RECORD_IDX_READS + r.MON$RECORD_SEQ_READS FROM MON$ATTACHMENTS a "
                          "JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = a.MON$STAT_ID "
                          "WHERE a.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
  q.open();
  const int64_t n = q.eof() ? -1 : q.asInt64At(0);
  q.close();
  return n;
}

// The kept values of many keys read together give what each key's own read
// gives: kept ones, a blank one, missing ones, keys of another kind apart,
// a key kept twice (a database from before its unique key) its first row,
// a key asked twice told once. A run that names most of a kind reads it
// whole in two statements however many keys; one that names a few keys of
// a large kind reads them by their index entries, the rows the engine
// reads staying near the keys asked rather than the kind's.
TEST_F(KeyedTables, KeptValuesReadTogetherAsEachAlone) {
  struct Case {
    const char* name;
    int kept;      // rows of the kind
    int asked;     // keys asked, every third one missing
    int statements;
  };
  const Case cases[] = {
      {"most of a kind", 300, 300, 2},
      {"a few of a large kind", 6000, 45, 1 + 2},  // the count, then 45 keys 32 a statement
  };
  exec("DROP INDEX UNQ_INFO_VAL");
  int kind = 7300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++kind;
    keepRows(db.params, kind, 0, c.kept);
    keepRows(db.params, kind + 100, 0, c.kept);  // another kind, the same keys
    exec(QStringLiteral("UPDATE INFO_VAL SET INFO_ST = '   ' WHERE INFO_KOD = %1 AND INFO_KEY = '6/20240310'").arg(kind));
    exec(QStringLiteral("INSERT INTO INFO_VAL (INFO_KOD, INFO_KEY, INFO_ST) VALUES (%1, '9/20240310', 'later')").arg(kind));
    QStringList keys;
    for (int i = 0; i < c.asked; ++i)
      keys << (i % 3 == 2 ? QStringLiteral("%1/19990101").arg(i) : QStringLiteral("%1/20240310").arg(i));
    keys << keys[3];
    TDmOptions& opts = *dm;
    QMap<QString, QString> want;
    for (const QString& key : keys) {
      const QString one = opts.SelectInfoValString(kind, key);
      if (!one.isEmpty()) want.insert(key, one);
    }
    ASSERT_EQ(want.value("9/20240310"), "id-9");
    QMap<QString, QString> got;
    int told = 0;
    const int64_t rowsBefore = rowsReadBy(dm->DataBase);
    const long long before = fb::Query::statementsRun();
    const int statements = opts.SelectInfoValStrings(kind, keys, [&](const QString& key, const QString& value) {
      ++told;
      got.insert(key, value);
    });
    EXPECT_EQ(fb::Query::statementsRun() - before, c.statements);
    const int64_t rows = rowsReadBy(dm->DataBase) - rowsBefore;
    EXPECT_EQ(statements, c.statements);
    EXPECT_EQ(told, got.size());
    EXPECT_EQ(got.size(), c.asked - c.asked / 3);
    EXPECT_EQ(got, want);
    EXPECT_EQ(got.value("6/20240310"), "   ");
    // The whole kind when it is named by most of it; else a few rows a key.
    if (c.kept > 10 * c.asked) {
      EXPECT_LT(rows, 10 * c.asked) << rows << " rows read for " << c.asked << " keys of " << c.kept;
    } else {
      EXPECT_GE(rows, c.kept);
    }
  }
  EXPECT_EQ(dm->SelectInfoValStrings(kind, {}, [](const QString&, const QString&) { ADD_FAILURE(); }), 0);
}

TEST_F(KeyedTables, PlansAreReplacedByKeyAndCopiedIntoAnotherMonth) {
  dm->InsertPlanFakt({"#2024#03#Север", 100}, 1001);
  dm->InsertPlanFakt({"#2024#03#Север", 150}, 1001);
  dm->InsertPlanFakt({"#2024#03#Север", 70}, 2001);
  EXPECT_DOUBLE_EQ(dm->SelectPlanFakt("#2024#03#Север", 1001).PlanSum, 150);
  EXPECT_EQ(dm->SelectPlanFakt("#2024#03#Север", 1999).StCode, "");
  const auto codes = [&](fb::Query* q) {
    QStringList out;
    q->open();
    for (; !q->eof(); q->next()) out << q->asText("CODE");
    q->close(true);
    return out.join(',');
  };
  EXPECT_EQ(codes(dm->SelectPlanFakt1000("#2024#03#Север")), "1001");
  EXPECT_EQ(codes(dm->SelectPlanFakt2000("#2024#03#Север")), "2001");
  dm->InsertPlanFakt({"#2024#04#Север", 5}, 1001);
  dm->CopyPlanFakt("#2024#03#Север", "#2024#03#", "#2024#04#");
  // the target's own row stays; the others are copied
  EXPECT_DOUBLE_EQ(dm->SelectPlanFakt("#2024#04#Север", 1001).PlanSum, 5);
  EXPECT_DOUBLE_EQ(dm->SelectPlanFakt("#2024#04#Север", 2001).PlanSum, 70);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PLFAK"), "4");
  dm->DeletePlanFakt1000("#2024#04#Север", 2001);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PLFAK"), "3");
}

TEST_F(KeyedTables, ShortfallsReadWithTheGoodsCurrentPricesOverAHalfOpenPeriod) {
  exec("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL, BAZA_Z_C, BAZA_P_C, BAZA_S) VALUES (1, 50, 8, 12, 4)");
  exec("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL, BAZA_Z_C, BAZA_P_C, BAZA_S) VALUES (2, 50, 9, 11, 6)");
  const TDateTime d5 = fromQDate(QDate(2024, 3, 5)), d6 = fromQDate(QDate(2024, 3, 6));
  TProtDifCenPlus2 r;
  r.D = d5;
  r.NN = 50;
  r.Gr = 1;
  r.Name = "Чай";
  r.Kol = 2;
  dm->InsertProtDif(r);  // prices 0: the goods' highest batch prices are shown
  r.NN = 60;
  r.ZCen = 3;
  dm->InsertProtDif(r);  // no batch: prices stay
  r.NN = 0;
  dm->InsertProtDif(r);
  r.D = d6;
  dm->InsertProtDif(r);  // at the end of the period: left out
  fb::Query* q = dm->SelectProtDifGr(d5, d6);
  ASSERT_NE(q, nullptr);
  q->open();
  std::map<int, TProtDifCenPlus2> rows;
  for (; !q->eof(); q->next()) {
    const TProtDifCenPlus2 x = TDataMod::FieldsToProtDif(*q);
    rows[x.NN] = x;
  }
  q->close(true);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_DOUBLE_EQ(rows[50].ZCen, 9);
  EXPECT_DOUBLE_EQ(rows[50].RCen, 12);
  EXPECT_EQ(rows[50].Gr, 6);
  EXPECT_DOUBLE_EQ(rows[60].ZCen, 3);
  EXPECT_DOUBLE_EQ(rows[60].RCen, 0);
  EXPECT_EQ(rows[60].Gr, 0);
  q = dm->SelectProtDifSum(d5, d6 + 1);
  q->open();
  QStringList sums;
  for (; !q->eof(); q->next()) sums << q->asText("NN") + "=" + q->asText("KOL");
  q->close(true);
  sums.sort();
  EXPECT_EQ(sums.join(','), "50=2.000000,60=2.000000");
  EXPECT_EQ(scalar("SELECT MIN(ID) || '-' || MAX(ID) FROM PROTDIF"), "1-4");
}

TEST_F(KeyedTables, DebtSummaryIsReplacedWholeOrNotAtAll) {
  TDolgInfo a;
  a.Kod = 2001;
  a.Sum = 100;
  a.SumRD = 130;  // more not yet due than owed: nothing overdue
  a.LastDat = fromQDate(QDate(2024, 3, 1));
  a.LastDatMoney = fromQDate(QDate(2024, 2, 20));
  a.DayOnCred = 14;
  TDolgInfo b = a;
  b.Kod = 2002;
  b.SumRD = 40;
  ASSERT_TRUE(dm->ReplaceDolgKl({a, b}));
  TDolgInfo r = dm->SelectDolgKl(2001);
  EXPECT_DOUBLE_EQ(r.Sum, 100);
  EXPECT_DOUBLE_EQ(r.SumRD, 0);
  EXPECT_EQ(r.DayOnCred, 14);
  EXPECT_DOUBLE_EQ(r.LastDat, fromQDate(QDate(2024, 3, 1)));
  EXPECT_DOUBLE_EQ(dm->SelectDolgKl(2002).SumRD, 60);
  r = dm->SelectDolgKl(9999);
  EXPECT_EQ(r.Kod, 9999);
  EXPECT_EQ(r.Sum, 0);
  EXPECT_DOUBLE_EQ(r.LastDat, EmptyDate);
  EXPECT_DOUBLE_EQ(r.LastDatMoney, EmptyDate);

  // A save that fails on the way keeps the summary that was there.
  TDolgInfo bad = a;
  bad.Kod = 2003;
  bad.Sum = 1e15;  // beyond DECIMAL(18,6)
  EXPECT_FALSE(dm->ReplaceDolgKl({a, bad}));
  EXPECT_EQ(scalar("SELECT LIST(KOD) FROM DOLGKL"), "2001,2002");

  const TDateTime d1 = fromQDate(QDate(2024, 3, 1)), d2 = fromQDate(QDate(2024, 4, 1));
  ASSERT_TRUE(dm->ReplaceDolgKlDat({a, b}, d1));
  ASSERT_TRUE(dm->ReplaceDolgKlDat({a}, d2));
  ASSERT_TRUE(dm->ReplaceDolgKlDat({b}, d1));  // the date saved again: its rows replaced
  fb::Query* q = dm->SelectDolgKlDat(d1);
  ASSERT_NE(q, nullptr);
  ASSERT_TRUE(q->isOpen());
  QStringList kods;
  for (; !q->eof(); q->next()) kods << q->asText("KOD");
  q->close(true);
  EXPECT_EQ(kods, QStringList{"2002"});
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM DOLGKLDAT"), "2");

  // The one-by-one form of the window: delete committed, inserts in the
  // caller's transaction.
  dm->DelDolgKl();
  dm->TransWM.start();
  dm->InsertDolgKl(b);
  dm->TransWM.commit();
  EXPECT_EQ(scalar("SELECT LIST(KOD) FROM DOLGKL"), "2002");
}

TEST_F(KeyedTables, StatisticsCountReportCodesOfRealOperatorsAndPayIsKeptPerMonth) {
  sys::ScopedManualTime t;
  globals().CurOperCode = 0;
  dm->SetStat(5, 0);  // no real operator: counted only in the test view
  globals().CurOperCode = 3;
  dm->SetStat(1, 2);  // the goods picker: never counted
  dm->SetStat(5, 0);
  dm->SetStat(5, 1);
  dm->SetStat(5, 1);
  dm->SetStat(9, 0);  // not asked for
  std::map<QString, TStatRec> l{{"5", TStatRec::CreateNew()}, {"1", TStatRec::CreateNew()}};
  dm->SelectStat(l, false);
  EXPECT_EQ(l["5"].Count1, 1);
  EXPECT_EQ(l["5"].Count2, 2);
  EXPECT_EQ(l["1"].Count1 + l["1"].Count2, 0);
  dm->SelectStat(l, true);
  EXPECT_EQ(l["5"].Count1, 2);

  const TDateTime mar = fromQDate(QDate(2024, 3, 1));
  dm->UpdateZPTorg(7, 1500, mar);
  dm->UpdateZPTorg(7, 1750.5, mar);
  EXPECT_DOUBLE_EQ(dm->SelectZPTorg(7, mar), 1750.5);
  EXPECT_EQ(dm->SelectZPTorg(7, fromQDate(QDate(2024, 4, 1))), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ZPTORG"), "1");
}

}  // namespace
