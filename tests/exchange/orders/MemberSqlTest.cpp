// Ларгон's "Varnet" workbook on the embedded engine: the database's goods
// groups split the order by the sections their names carry.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "OrderTestSupport.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "db/DataMod.h"
#include "exchange/orders/OrderWatchers.h"
#include "exchange/orders/members/MemberWatches.h"
#include "shell/Scheduler.h"
#include "store/NamedLists.h"
#include "support/DocSqlFixture.h"
#include "support/SharedState.h"

namespace lmw::test {

using namespace lmw::orders;

// Runs the Varnet variant of order member 92 against the embedded database. SetUp fills the shared
// goods groups, the goods and the code map, and the test then writes a workbook, runs one cycle
// through ButTestClick and reads the result back from the journal and the invoice lines. Globals,
// shared lists and the scheduler outlive a test, so TearDown resets the scheduler and the
// configuration code.
class MemberSql : public DocSqlFixture {
 protected:
  shell::ManualScheduler sched{time.clock};
  QTemporaryDir common, watched;
  test::ScopedSharedLists keepLists;
  void SetUp() override {
    DocSqlFixture::SetUp();
    Globals& g = globals();
    g.ControlKol = true;
    g.CurOperCode = 3;
    g.DefKodPl = 1001;
    g.ConfigCode = QStringLiteral("Varnet");
    g.DirCommon = common.path();
    g.DirTemp = common.path();
    shell::setScheduler(&sched);
    // The number in braces is the section. It differs from the group's own number, so group 2
    // leads to section 3 and the two cannot be mixed up unnoticed.
    const char* groups[] = {"Квас {1}", "Сыры {3}", "Прочее {7}"};
    for (int i = 0; i < 3; ++i) {
      namedLists().GrupNames[size_t(i)].setNom(i + 1);
      namedLists().GrupNames[size_t(i)].setName(QString::fromUtf8(groups[i]));
    }
    for (int i = 1; i <= 3; ++i) {
      addGoods({10000.0 + i, QStringLiteral("Товар %1").arg(i), 50}, 0, 100);
      // BAZA_S ties a good to the group of that number: 10001 falls in section 1, 10002 in section
      // 3 and 10003 in section 7.
      exec(QStringLiteral("UPDATE BAZA SET BAZA_S = %1 WHERE BAZA_MODEL = %2").arg(i).arg(10000 + i));
    }
    dm->DisConnectDB();
    QFile m(common.path() + QStringLiteral("/LargonCode.txt"));
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.write("B1=10001\r\nB2=10002\r\nB3=10003\r\n");
  }
  void TearDown() override {
    // The scheduler is a member of the fixture, so the shell must drop its pointer before the
    // fixture is destroyed.
    shell::setScheduler(nullptr);
    globals().ConfigCode.clear();
    DocSqlFixture::TearDown();
  }
};

TEST_F(MemberSql, VarnetSectionsComeFromTheDatabasesGroups) {
  // Rows from 11: code B, name C, quantity H, price L.
  python(QStringLiteral("import openpyxl,sys\nwb=openpyxl.Workbook()\nws=wb.active\n"
                        "for r,(c,n) in enumerate([('B3','Прочее'),('B2','Сыр'),('B1','Квас'),('B3','Прочее 2')],11):\n"
                        "  ws.cell(r,2,c); ws.cell(r,3,n); ws.cell(r,8,1); ws.cell(r,12,50)\n"
                        "wb.save(sys.argv[1])\n"),
         {watched.path() + QStringLiteral("/ORD777.xlsx")});
  SaveFolderList(QStringLiteral("92"), {watched.path()});
  auto w = MakeOrderWatch(92, false);
  w->ButTestClick();
  EXPECT_TRUE(w->LastError.isEmpty()) << w->LastError.toStdString();
  // Section 1 (the kvass) first, then section 3 (the cheese); the {7}
  // goods go into no invoice.
  const auto& items = w->Journal.Items;
  // An ASSERT, because both records are indexed below.
  ASSERT_EQ(items.size(), 2u);
  std::vector<int> counts;
  for (const auto& it : items) {
    ASSERT_GT(it.Rec.DocNom(), 0) << it.Rec.Prim().toStdString();
    counts.push_back(int(invoiceLines(it.Rec.DocNom()).size()));
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 1}));
  EXPECT_EQ(invoiceLines(items[0].Rec.DocNom())[0].nn(), 10001);
  EXPECT_EQ(invoiceLines(items[1].Rec.DocNom())[0].nn(), 10002);
}

}  // namespace lmw::test
