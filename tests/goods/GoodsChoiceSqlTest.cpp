// The goods choice windows in SQL mode on the embedded engine: the goods
// list from the database, the normative prices with their date and
// operator, the buyer types with their outlet-type codes.
#include <gtest/gtest.h>

#include <QTableWidget>
#include <QTreeWidget>

#include "ScopedLists.h"
#include "base/messages/MessageBox.h"
#include "support/SqlFixture.h"
#include "goods/ListBz.h"
#include "goods/ui/lists/FormEditTTorgSQL.h"
#include "goods/ui/lists/FormGoodsNames.h"
#include "goods/ui/lists/FormListBz.h"
#include "goods/ui/lists/FormSelGroup.h"
#include "platform/sys/Clock.h"
#include "support/StoreFixture.h"
#include "support/SharedState.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

// The tests run on the database that SqlFixture provides, and scalar() reads single values back
// from it, so what a window stored is checked in the tables and not through the window itself.
class ChoiceSql : public test::SqlFixture {
 protected:
  // The data module is reached through a shared accessor and is not owned by the fixture, so its
  // connection has to be closed here, or the next test would meet it still open.
  void TearDown() override { DataMod().DisConnectDB(); }
  // The name is filled with underscores up to 120 characters, so "Чай" gets 117 of them. The
  // ASSERT leaves only this helper, not the test that called it, so after a failed insert the test
  // goes on and fails further down.
  void batch(double code, double price, const QString& name) {
    Baz b;
    b.setModel(code);
    b.setP_c(price);
    b.setName(name + QString(120 - name.size(), QLatin1Char('_')));
    ASSERT_GT(DataMod().InsertBaza(b, true), 0);
  }
};

}  // namespace

TEST_F(ChoiceSql, GoodsListHasOneItemPerCode) {
  // Code 2001 has two batches at different prices, so three stored rows must come out as two
  // items.
  batch(2001, 1, "Чай");
  batch(2001, 2, "Чай");
  batch(2002, 3, "Кофе");
  globals().RepSQLMode = true;
  ASSERT_TRUE(ListBzReadsSql());
  ListBzItems items = LoadListBzSql();
  ASSERT_EQ(items.size(), 2u);
  globals().RepSQLMode = false;
}

TEST_F(ChoiceSql, NormativePricesCarryTheDateAndOperator) {
  test::StoreFolder folder;
  globals().SQLDBName = db.params.path;
  globals().FlagSQL = true;
  ScopedRecordingPresenter rec;
  // The time is set by hand so that the stored dates can be compared exactly.
  sys::ScopedManualTime time{QDateTime(QDate(2026, 3, 5), QTime(9, 30, 0))};
  globals().CurOperCode = 7;
  batch(2001, 10, "Чай");
  batch(2002, 20, "Кофе");
  batch(2003, 30, "Сок");
  DataMod().UpdateNormalCen(2003, 33);
  // The clock moves on a day after 2003 got its price of 33. A row written by the window then
  // carries the 6th, and a row it left alone would still carry the 5th.
  time.clock.set(QDateTime(QDate(2026, 3, 6), QTime(11, 0, 0)));
  {
    TFormEditNormCen w;
    // The window is a local object, so Qt must not delete it when it closes.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    ASSERT_EQ(w.StGEdit->Count(), 3);
    // Gives the item's index, or -1 when the code is not listed. Cells() counts the heading as row
    // 0, hence the + 1 in its calls; Item() and the model's index() take the result as it is.
    auto row = [&](double code) {
      for (int i = 0; i < w.StGEdit->Count(); ++i)
        if (w.Item(i)->b.model() == code) return i;
      return -1;
    };
    EXPECT_EQ(w.StGEdit->Cells(3, row(2003) + 1).trimmed(), "33");
    EXPECT_FALSE(w.StGEdit->Cells(2, row(2003) + 1).isEmpty());
    EXPECT_TRUE(w.StGEdit->Cells(2, row(2001) + 1).isEmpty());
    EXPECT_EQ(w.StGEdit->Cells(3, row(2001) + 1).trimmed(), "0");
    // Types a price as a user would. The step through column 1 makes the move to column 4 a real
    // change of the current cell even if it was there already. OpenEditor puts the text in and
    // EndEdit takes it over into the item. The ASSERT leaves only the lambda.
    auto type = [&](double code, const QString& t) {
      w.StGEdit->setCurrentIndex(w.StGEdit->model()->index(row(code), 1));
      w.StGEdit->setCurrentIndex(w.StGEdit->model()->index(row(code), 4));
      ASSERT_TRUE(w.FEdit);
      w.StGEdit->OpenEditor(t, true);
      w.StGEdit->EndEdit();
    };
    // The comma is read as the decimal sign, so CenSel becomes 12.5.
    type(2001, "12,5");
    type(2003, "нет");  // no number: the current price again, with a new date
    EXPECT_EQ(w.Item(row(2001))->CenSel, 12.5);
    EXPECT_EQ(w.Item(row(2003))->CenSel, 33);
    ASSERT_TRUE(w.BSaveClick());
  }
  EXPECT_EQ(scalar("SELECT CEN FROM NORMAL_CEN WHERE CODE_TOV = 2001").toDouble(), 12.5);
  EXPECT_EQ(scalar("SELECT OPER_CODE FROM NORMAL_CEN WHERE CODE_TOV = 2001"), "7");
  // Packs the date into one number to compare it in a single query: 2026 * 10000 + 3 * 100 + 6
  // gives 20260306. The goods code is appended at the end.
  const char* day = "SELECT EXTRACT(YEAR FROM LAST_DAT) * 10000 + EXTRACT(MONTH FROM LAST_DAT) * 100 + "
                    "EXTRACT(DAY FROM LAST_DAT) FROM NORMAL_CEN WHERE CODE_TOV = ";
  EXPECT_EQ(scalar(QString::fromLatin1(day) + "2001"), "20260306");
  EXPECT_EQ(scalar(QString::fromLatin1(day) + "2003"), "20260306");  // rewritten with the new date
  EXPECT_EQ(scalar("SELECT CEN_CODE FROM NORMAL_CEN WHERE CODE_TOV = 2003"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NORMAL_CEN WHERE CODE_TOV = 2002"), "0");  // never edited, never written
}

TEST_F(ChoiceSql, BuyerTypesKeepTheirOutletCodes) {
  test::StoreFolder folder;
  globals().SQLDBName = db.params.path;
  globals().FlagSQL = true;
  test::ScopedLists lists;
  makeListRows(10);
  lists.restart();
  ScopedRecordingPresenter rec;
  // The value is stored with spaces around it and must show as "B2". The key is the table row plus
  // one: key "2" is row 1, and the "A1" typed into row 0 is read back under "1".
  DataMod().UpdateInfoVal(510, QStringLiteral("2"), QStringLiteral("  B2 "));
  {
    TFormEditTTorgSQL w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_EQ(w.StGEdit->rowCount(), 200);
    EXPECT_EQ(w.StGEdit->item(1, 2)->text(), "B2");
    w.StGEdit->item(0, 2)->setText(QStringLiteral("A1"));
    // An emptied cell must replace the stored "B2" with an empty value, not leave it as it was.
    w.StGEdit->item(1, 2)->setText(QString());
    // The name is 45 letters long, five more than the 40 that come back after saving.
    w.StGEdit->item(2, 1)->setText(QString(45, QChar(0x0416)));
    w.StGEdit->setCurrentCell(2, 3);
    w.ChAkt();
    EXPECT_TRUE(w.FlagEdit);
    w.BSaveClick();
  }
  EXPECT_EQ(DataMod().SelectInfoValString(510, QStringLiteral("1")), "A1");
  EXPECT_EQ(DataMod().SelectInfoValString(510, QStringLiteral("2")), "");
  // Starting the lists again makes the check below look at what was saved, not at what the window
  // left in memory.
  lists.restart();
  EXPECT_EQ(namedLists().TTNames[2].Name(), QString(40, QChar(0x0416)));
}

namespace {

// Groups 1 and 2 in cluster 1, in use.
struct SqlGroups {
  // Members are built before the constructor body runs and destroyed after the destructor body, so
  // this guard is in place before the shared lists are changed below. It has to stay a member and
  // not become a local of the constructor.
  test::ScopedSharedLists keep{true};
  SqlGroups() {
    NamedLists& l = namedLists();
    for (int g = 1; g <= 2; ++g) {
      // Group g lies in slot g - 1, and ClusterOfGrup uses the same index, so group 2 and its
      // cluster are both in slot 1.
      l.GrupNames[static_cast<size_t>(g - 1)].setKod(static_cast<uint8_t>(g));
      l.GrupNames[static_cast<size_t>(g - 1)].setNom(g);
      l.GrupNames[static_cast<size_t>(g - 1)].setName(g == 1 ? QStringLiteral("Чай") : QStringLiteral("Кофе"));
      l.ClusterOfGrup[static_cast<size_t>(g - 1)] = 1;
    }
    l.ClusterNames[0].setKod(1);
    l.ClusterNames[0].setNom(1);
    l.ClusterNames[0].setName(QStringLiteral("Напитки"));
  }
};

}  // namespace

TEST_F(ChoiceSql, GroupTreeShowsTheDatabaseGoodsAndCountsItsUse) {
  SqlGroups groups;
  globals().CurOperCode = 4;
  Baz low;
  low.setModel(1);  // a goods code equal to a group number
  low.setS(1);
  low.setName(QStringLiteral("Чай пробный"));
  ASSERT_GT(DataMod().InsertBaza(low, true), 0);
  Baz more = low;
  more.setModel(30001);
  more.setName(QStringLiteral("Чай крупный"));
  ASSERT_GT(DataMod().InsertBaza(more, true), 0);
  Baz other;
  other.setModel(30000);
  other.setS(2);
  other.setName(QStringLiteral("Кофе молотый"));
  ASSERT_GT(DataMod().InsertBaza(other, true), 0);
  TFormSelGroup w;
  // Both properties are given before show(), after which the list is checked. The 5 comes back as
  // CODE in the STAT rows.
  w.setProperty("FlagL3", true);
  w.setProperty("ReportCode", 5);
  w.show();
  ASSERT_EQ(w.L.size(), 3u);
  // The node is looked up by kind as well as number, since number 1 is here both a group and a
  // goods code.
  QTreeWidgetItem* goods = w.Node(GroupNodeKind::Goods, 1);
  ASSERT_TRUE(goods);
  EXPECT_EQ(goods->text(0), "Чай пробный");
  goods->setCheckState(0, Qt::Checked);
  w.ButSelClick();
  // Checking one goods item records its group, 1, and its own code in the text "1;", so the choice
  // stays narrower than the whole group.
  EXPECT_EQ(selGroupChoice().groups, (std::set<int>{1}));
  EXPECT_EQ(selGroupChoice().models, "1;");
  w.hide();
  // Whole groups: information 0.
  w.setProperty("FlagL3", true);
  w.setProperty("ReportCode", 5);
  w.show();
  w.Node(GroupNodeKind::Group, 2)->setCheckState(0, Qt::Checked);
  w.ButSelClick();
  // The two choices leave one row each: the single goods item with CODEINFO 1 and the whole group
  // with CODEINFO 0.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM STAT WHERE CODE = 5 AND CODEINFO = 1 AND OPERCODE = 4"), "1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM STAT WHERE CODE = 5 AND CODEINFO = 0"), "1");
  // Both uses counted so far have CODE 5, and they appear in row 4. One of the two is 50%, with a
  // count of 1 on either side of it, while row 1 has no uses and shows 0%.
  TFormStatInfo stat;
  EXPECT_EQ(stat.StGridStat->item(4, 0)->text(), "4. динамика продаж по клиентам");
  EXPECT_EQ(stat.StGridStat->item(4, 1)->text(), " 1");
  EXPECT_EQ(stat.StGridStat->item(4, 2)->text(), "  50%");
  EXPECT_EQ(stat.StGridStat->item(4, 3)->text(), " 1");
  EXPECT_EQ(stat.StGridStat->item(1, 2)->text(), "   0%");
}

TEST_F(ChoiceSql, GoodsChoiceWritesItsUseStatistic) {
  globals().CurOperCode = 4;
  globals().RepSQLMode = true;
  batch(2001, 1, "Чай");
  {
    TFormListBz w;
    w.FHide = true;
    // The grid is filled by the constructor already; the window is never shown here.
    ASSERT_EQ(w.StGColBaza->Count(), 1);
    w.ButSelClick();
  }
  globals().RepSQLMode = false;
  // The choice lies in the shared goodsChoice(), so it can be read after the window is gone.
  EXPECT_EQ(goodsChoice().ChosenCode, 2001);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM STAT WHERE CODE = 1 AND CODEINFO = 0"), "1");
}

TEST_F(ChoiceSql, CompletionTakesTheOpeningStockOfTheDatabase) {
  test::StoreFolder folder;
  globals().SQLDBName = db.params.path;
  globals().FlagSQL = true;
  globals().RepSQLMode = true;
  ScopedRecordingPresenter rec;
  batch(2001, 1, "Чай");
  // Code 2002 exists only in the opening stock, so it is absent from the first fill and brings the
  // count from 1 to 2 on completion.
  Baz init;
  init.setModel(2002);
  init.setName(QStringLiteral("Кофе"));
  ASSERT_GT(DataMod().InsertInitBaza(init, true), 0);
  {
    TFormListBz w;
    w.FHide = true;
    ASSERT_EQ(w.StGColBaza->Count(), 1);
    w.LoadFull();  // no document files in the folder: SQL mode does not read them
    EXPECT_TRUE(w.FFull);
    // The journal must stay empty: with files as the source, the same lack of document files ends
    // the completion with an error message.
    EXPECT_TRUE(rec.rec.journal.isEmpty());
    EXPECT_EQ(w.StGColBaza->Count(), 2);
  }
  globals().RepSQLMode = false;
}
