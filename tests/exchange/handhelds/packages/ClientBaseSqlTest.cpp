// The client base analysis on the embedded engine, opened from its menu
// row: sales by team and by manager against a Python sum over the fixture,
// inactive outlets in orange, notes kept, a new identifier per build.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "base/messages/MessageBox.h"
#include "docs/MenuOpen.h"
#include "exchange/handhelds/packages/FieldShots.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/RepsSqlFixture.h"
#include "exchange/handhelds/packages/ui/FormRepAKB.h"
#include "exchange/handhelds/packages/ui/RepsWindows.h"
#include "platform/PyCheck.h"
#include "platform/ini/IniFile.h"
#include "platform/proc/Launcher.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {

using namespace lmw::reps;

namespace {

// Posted sales of a buyer after the 1st of February up to the 16th of March.
double pythonSales(int kod) {
  // An invoice with no "f1" key counts as posted; only an explicit false drops it. The lower bound
  // is exclusive: a sale dated 1 February is left out, one dated 2 February or 16 March is
  // counted. The sum comes back unrounded, so callers format it without decimals as the grid does.
  return runPythonJson(QStringLiteral(R"(
import json, sys, datetime
d = json.load(open(sys.argv[1], encoding='utf-8'))
lo, hi = datetime.date(2024, 2, 1), datetime.date(2024, 3, 16)
s = 0.0
for inv in d['invoices']:
    day = datetime.date(2000 + inv['g'], inv['m'], inv['d'])
    if inv['kod'] == int(sys.argv[2]) and inv.get('f1') is not False and lo < day <= hi:
        s += sum(l['kol'] * l['czg'] for l in inv['lines'])
print(json.dumps({'sum': s}))
)"),
                       {fixturePath(QStringLiteral("exchange/handhelds/packages/routes.json")), QString::number(kod)})
      .object()["sum"]
      .toDouble();
}

}  // namespace

// Adds two teams, three outlets and a map host to the base fixture's database. The invoices come
// from the same routes.json that pythonSales reads, so both sides sum the same data.
class ClientBaseSql : public RepsSql {
 protected:
  QString fixtureJson() const override { return fixturePath(QStringLiteral("exchange/handhelds/packages/routes.json")); }
  shell::WindowRegistry reg;
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  void SetUp() override {
    // The base goes first: the inserts below need its database.
    RepsSql::SetUp();
    registerRepsWindows(reg);
    // The tag texts become the headings of the team columns, 3 and 4.
    exec("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (101, 2, 'Север')");
    exec("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (102, 2, 'Юг')");
    // Names and identifiers sort alike, so the row numbers used in the test hold under either
    // order.
    const char* outlets[][2] = {{"1", "Альфа"}, {"2", "Бета"}, {"3", "Гамма"}};
    for (const auto& o : outlets)
      exec(QStringLiteral("INSERT INTO TT_LIST (ID, NAME, ADRES, LAT, LON, CODE_TYPE, CODE_DISTRICT, D0, D1, D2, D3, D4, D5, "
                          "D6) VALUES (%1, '%2', 'ул.Мира', 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0)")
               .arg(QLatin1String(o[0]), QString::fromUtf8(o[1])));
    // Ties outlet 1 to buyer 1003 and outlet 2 to buyer 1002. Outlet 3 gets no link, which leaves
    // it without sales. No columns are named, so the values follow the table's own order.
    exec("INSERT INTO TT_LIST_LINK VALUES (1, 1003)");
    exec("INSERT INTO TT_LIST_LINK VALUES (2, 1002)");
    // This host is the one expected in the map links.
    ini::IniFile(MobIniPath()).writeString(QStringLiteral("MapServer"), QStringLiteral("Server"), QStringLiteral("maps.test"));
  }
};

TEST_F(ClientBaseSql, TeamsManagersNotesAndOneIdentifierPerBuild) {
  // Records what would be launched, so the links can be read back from the journal.
  proc::ScopedJournalLauncher browser;
  auto* w = OpenFromMenu<TFormRepAKB>(reg, mainWin, shown, QStringLiteral("MenuAKB"),
                                      QStringLiteral("2.12 Анализ клиентской базы"));
  ASSERT_NE(w, nullptr);
  // pythonSales has this same interval written into it; if the window's starting dates change,
  // both must.
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 2, 1));
  EXPECT_EQ(w->DTPEnd->date(), QDate(2024, 3, 16));
  w->ButVideoGPS->click();  // nothing built: no map
  EXPECT_TRUE(browser.journal.journal.isEmpty());
  w->ButRef->click();
  // Three fixed columns, then one for each team.
  ASSERT_EQ(w->StGRep1->columnCount(), 5);
  EXPECT_EQ(w->StGRep1->horizontalHeaderItem(3)->text(), QStringLiteral("Север"));
  EXPECT_EQ(w->StGRep1->horizontalHeaderItem(4)->text(), QStringLiteral("Юг"));
  ASSERT_EQ(w->StGRep1->rowCount(), 3);
  EXPECT_EQ(w->StGRep1->item(0, 1)->text(), QStringLiteral("Альфа (1)"));
  EXPECT_EQ(w->StGRep1->item(0, 3)->text(), QString::number(pythonSales(1003), 'f', 0));
  EXPECT_EQ(w->StGRep1->item(1, 4)->text(), QString::number(pythonSales(1002), 'f', 0));
  // No sales under a team gives an empty text, not "0".
  EXPECT_EQ(w->StGRep1->item(1, 3)->text(), QString());
  // Гамма bought nothing: orange name and address.
  EXPECT_EQ(w->StGRep1->item(2, 1)->background().color(), QColor(0xFF, 0x7F, 0x50));
  EXPECT_EQ(w->StGRep1->item(2, 2)->background().color(), QColor(0xFF, 0x7F, 0x50));
  EXPECT_NE(w->StGRep1->item(0, 1)->background().color(), QColor(0xFF, 0x7F, 0x50));
  // A note in an empty team cell is kept and shown again; a cell with sales takes none.
  w->StGRep1->item(2, 3)->setText(QStringLiteral("закрыто на ремонт"));
  // Setting the cell's text is enough to store the note. Its key joins the outlet's identifier and
  // the team's name, here 3 and Север.
  EXPECT_EQ(scalar("SELECT INFO_ST FROM INFO_VAL WHERE INFO_KOD = 710 AND INFO_KEY = '3=Север'"),
            QStringLiteral("закрыто на ремонт"));
  EXPECT_FALSE(w->Core.StoreNote(0, 3, QStringLiteral("x")));
  const QString first = w->Core.TempCode1;
  EXPECT_EQ(first.size(), 36);
  w->ComBoxNullSt->setCurrentIndex(2);  // only the empty ones
  w->ButRef->click();
  EXPECT_NE(w->Core.TempCode1, first);
  // Only Гамма is left, now as row 0; a note does not make its row count as having sales.
  ASSERT_EQ(w->StGRep1->rowCount(), 1);
  EXPECT_EQ(w->StGRep1->item(0, 3)->text(), QStringLiteral("закрыто на ремонт"));
  // The second build leaves the first one's rows in place under their own identifier.
  EXPECT_EQ(scalar("SELECT COUNT(DISTINCT TEMP_CODE) FROM TT_TEMP"), QStringLiteral("2"));
  // The current column picks the team for the link; its name goes in as percent-encoded UTF-8.
  w->StGRep1->setCurrentCell(0, 3);
  w->ButVideoGPS->click();
  ASSERT_EQ(browser.journal.journal.size(), 1);
  EXPECT_EQ(browser.journal.journal[0].path, QStringLiteral("http://maps.test/map-akb-1.html?tempcode=") + w->Core.TempCode1 +
                                                 QStringLiteral("&teamcode=%D0%A1%D0%B5%D0%B2%D0%B5%D1%80"));
  fieldShot(w, "akb-teams");

  // Managers: the main manager named again as an extra one counts twice.
  w->ComBoxNullSt->setCurrentIndex(0);
  // The same buttons now serve the second page, with its own grid and identifier.
  w->Pages->setCurrentIndex(1);
  w->ButRef->click();
  ASSERT_EQ(w->StGRep2->columnCount(), 5);
  EXPECT_EQ(w->StGRep2->horizontalHeaderItem(3)->text(), QStringLiteral("Петров [north]"));
  EXPECT_EQ(w->StGRep2->horizontalHeaderItem(4)->text(), QStringLiteral("Сидоров"));
  // Doubled before rounding: a sum of 10.4 would show as 21, not 20.
  EXPECT_EQ(w->StGRep2->item(0, 3)->text(), QString::number(2 * pythonSales(1003), 'f', 0));
  EXPECT_EQ(w->StGRep2->item(1, 4)->text(), QString::number(pythonSales(1002), 'f', 0));
  EXPECT_EQ(w->StGRep2->item(0, 4)->text(), QString());
  w->ButVideoGPS->click();
  // The managers' link carries no team.
  EXPECT_EQ(browser.journal.journal.back().path, QStringLiteral("http://maps.test/map-akb-2.html?tempcode=") + w->Core.TempCode2);
  fieldShot(w, "akb-managers");
}

}  // namespace lmw::test
