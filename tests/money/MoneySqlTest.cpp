#include <gtest/gtest.h>

#include <QFile>

#include "MoneyFixture.h"
#include "db/DataMod.h"
#include "docs/money/MoneyViews.h"
#include "docs/ui/money/MoneyWindows.h"

#include <QTableView>
#include <QTableWidget>
#include <QWidget>
#include "platform/fb/Query.h"
#include "support/FbTempDb.h"
#include "support/SchemaTemplate.h"

using namespace lmw;
using namespace lmw::money;

namespace {

// The same data folder with a database beside it; the program's data module
// works on the database while FlagSQL is on.
class MoneySql : public test::MoneyFile {
 protected:
  test::FbTempDb db{false};
  void SetUp() override {
    test::MoneyFile::SetUp();
    const QString from = test::schemaTemplate(db.params);
    ASSERT_FALSE(from.isEmpty());
    ASSERT_TRUE(QFile::copy(from, db.params.path));
    globals().SQLServerName.clear();
    globals().SQLDBName = db.params.path;
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    globals().FlagSQL = false;
    test::MoneyFile::TearDown();
  }
  QStringList rows(const char* table) {
    fb::Connection c;
    c.open(db.params);
    fb::Transaction t(c, fb::TransOptions::read());
    fb::Query q(c, &t);
    const QString p = QLatin1String(table);
    q.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY %1_ID").arg(p));
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
      out << QStringLiteral("%1|%2|%3|%4|%5")
                 .arg(q.asInt(p + "_ID"))
                 .arg(q.asInt(p + "_KODI"))
                 .arg(q.asInt(p + "_KODP"))
                 .arg(q.asDouble(p + "_SUM"), 0, 'f', 2)
                 .arg(q.asText(p + "_COMENT"));
    q.close();
    return out;
  }
  // The script both modes run: two additions, a change, a deletion and its
  // restoration, a deletion that stays.
  void script(TMoneyJournal& j) {
    j.SetDefaultPeriod(0);
    j.StGListSetData();
    TTopRec& t = moneyState().TopSelRec;
    t.setCodeSdal(1), t.setKodKlSdal(1001), t.setCodePol(0), t.setKodShPol(0);
    auto ed = [](double s, const QString& c) {
      return [=](EditorKind) {
        moneyState().AccEditRec.setSum(s);
        moneyState().AccEditRec.setComent(c);
        return true;
      };
    };
    ASSERT_GE(j.Insert(ed(100, "первая")), 0);
    ASSERT_GE(j.Insert(ed(40, "вторая")), 0);
    t.setCodeSdal(0), t.setKodShSdal(0), t.setCodePol(1), t.setKodKlPol(1002);
    ASSERT_GE(j.Insert(ed(15, "выдача")), 0);
    ASSERT_EQ(j.StGList.size(), 3u);
    ASSERT_GE(j.Change(1, ed(45, "вторая*")), 0);
    boxes.rec.queueAnswer(MsgResult::Yes);
    ASSERT_EQ(j.DeleteOrRestore(0), 0);
    ASSERT_EQ(j.DeleteOrRestore(0), 0);  // restored
    boxes.rec.queueAnswer(MsgResult::Yes);
    ASSERT_EQ(j.DeleteOrRestore(2), 2);
  }
};

TEST_F(MoneySql, TheSameActionsGiveTheSameRowsAndTheSameBalanceLine) {
  TMoneyJournal file;
  script(file);
  file.StGListSetData();
  const QString fileLine = Video100(file).caption;

  globals().FlagSQL = true;
  TMoneyJournal sql;
  script(sql);
  EXPECT_EQ(rows("BALANS"), (QStringList{"1|1001|0|100.00|первая", "2|1001|0|45.00|вторая*"}));
  EXPECT_EQ(sql.StGList[0].bl.n(), 1);  // the restored row kept its number
  EXPECT_EQ(sql.StGList[2].bl.n(), -3);
  sql.StGListSetData();
  EXPECT_EQ(sql.StGList.size(), 2u);
  EXPECT_EQ(sql.StGList[0].bl.DNomAr(0), -1);  // no split in SQL mode
  EXPECT_EQ(Video100(sql).caption, fileLine);
  EXPECT_EQ(fileLine, "Остаток денег :    145.00");

  // The sheet reads the rows; SQL mode applies the list's visibility too.
  const auto ved = WorkVed(sql, sql.VedDatB, sql.VedDatE, QString());
  EXPECT_EQ(ved.back().SumP, 145);
}

TEST_F(MoneySql, TheViewsApplyTheListsVisibilityToStoredRows) {
  globals().FlagSQL = true;
  TMoneyJournal k;
  for (TAccountRec r : {op(10, 3, 1001, 0, 100), op(15, 3, 1001, 0, 7)}) k.Accept(r, -1);
  globals().FlagVideoS = true;
  setOperator(test::dopRights({6, 59}));  // no full visibility
  k.SetDefaultPeriod(0);
  const auto ved = WorkVed(k, fromQDate(QDate(2025, 3, 1)), fromQDate(QDate(2025, 4, 1)), QString());
  EXPECT_EQ(ved.back().SumP, 7);  // only today's operation
  PrnParams p;
  p.datB = fromQDate(QDate(2025, 3, 1)), p.datE = fromQDate(QDate(2025, 4, 1));
  EXPECT_EQ(WorkPrn(k, p).table.size(), 2u);
  setOperator(test::dopRights({6, 59, 76}));
  EXPECT_EQ(WorkPrn(k, p).table.size(), 3u);
}

TEST_F(MoneySql, TheSplitEditorIsNotOfferedInSqlMode) {
  globals().UseDivA = true;
  EXPECT_EQ(ChooseEditor(), EditorKind::Split);
  globals().FlagSQL = true;
  EXPECT_EQ(ChooseEditor(), EditorKind::Plain);
}

TEST_F(MoneySql, PlannedJournalDeletesAfterTheQuestion) {
  globals().FlagSQL = true;
  TMoneyJournal f(true);
  TAccountRec r = op(3, 3, 50, 1001, 10);
  ASSERT_GT(f.Accept(r, -1), 0);
  f.StGListSetData();
  ASSERT_EQ(f.StGList.size(), 1u);
  boxes.rec.queueAnswer(MsgResult::No);
  EXPECT_EQ(f.DeleteOrRestore(0), -1);
  EXPECT_EQ(boxes.rec.journal.last().text, "Удалить плановую операцию с деньгами ?");
  boxes.rec.queueAnswer(MsgResult::Yes);
  f.DeleteOrRestore(0);
  EXPECT_TRUE(f.StGList.empty());
  EXPECT_TRUE(rows("BALANS_FT").isEmpty());
}

TEST_F(MoneySql, AJournalOpenedOnAnOperationShowsItsDayAndFindsIt) {
  globals().FlagSQL = true;
  TMoneyJournal k;
  TAccountRec a = op(3, 3, 1001, 0, 10), b = op(4, 3, 1002, 0, 20);
  k.Accept(a, -1);
  k.Accept(b, -1);
  TFormAccount w(nullptr, b.n());
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(toQDate(w.j.VedDatB), QDate(2025, 3, 4));
  EXPECT_EQ(toQDate(w.j.VedDatE), QDate(2025, 3, 5));
  ASSERT_EQ(w.j.StGList.size(), 1u);  // the panel's period: that day
  w.Find(b.n());
  EXPECT_EQ(w.Current(), 0);
  w.show();
  EXPECT_TRUE(w.PanelDat->isVisible());
  w.close();
}

TEST_F(MoneySql, TheProposedIncomeIsRefusedInSqlMode) {
  globals().FlagSQL = true;
  TFormAccountFut w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.RunRep();
  w.StGRep->setCurrentCell(0, 2);
  bool edited = false;
  w.runEditor = [&](EditorKind) { return edited = true; };
  w.MenuAddPlusClick();
  EXPECT_FALSE(edited);
  EXPECT_EQ(boxes.rec.journal.last().text, "В данной версии программы операция не поддерживается !");
  EXPECT_TRUE(rows("BALANS_FT").isEmpty());
}

}  // namespace
