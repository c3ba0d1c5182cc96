// The delivery report and the inflation meter over
// tests/reports/fixture/panels.json against the fixture's own reading
// (panels.py): both document types, the settings of [Delivery], the order
// of the buyers' keys, the exports read back by openpyxl and odfpy; the
// month pairs of the meter; the refusal in SQL storage; both windows from
// their menu rows.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "platform/ini/IniFile.h"
#include "reports/analytics/misc/MeraInflation.h"
#include "reports/analytics/misc/RepDelivery.h"
#include "reports/analytics/ui/AnalyticsWindows.h"
#include "reports/analytics/misc/ui/FormRepDelivery.h"
#include "reports/dashboards/PanelsFixture.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace delivery_test {

using namespace reports;

// The fixture takes its dates in this order: day, month, year.
QJsonArray day(int d, int m, int y) { return QJsonArray{d, m, y}; }

// The order of the members matters: e comes first so that DirCommon is read after the environment
// is set up, and settings is opened on iniPath, which must exist by then. The file itself is
// written only in the constructor body, hence the reload, without which the three values would not
// be seen.
struct DeliveryEnv {
  test::PanelsEnv e;
  QString iniPath = globals().DirCommon + QStringLiteral("/Global.ini");
  ini::IniFile settings{iniPath};
  DeliveryEnv() {
    test::writeFile(iniPath, "[Delivery]\r\nDocTypeB=4\r\nCodeDeliveryKl=1500\r\nCodeDeliveryKl3=1501\r\n");
    settings.reload();
  }
};

// The defaults repeat the values that DeliveryEnv writes to the ini file. Change them together, or
// the report and the fixture will count different documents.
QJsonObject deliveryCond(int prov, QJsonArray b, QJsonArray e, int docb = 4, int kl = 1500, int kl3 = 1501) {
  return QJsonObject{{"b", b}, {"e", e}, {"prov", prov}, {"kl", kl}, {"kl3", kl3}, {"docb", docb}};
}

TEST(Delivery, AgreesWithTheFixture) {
  DeliveryEnv d;
  struct Case {
    int prov;
    QDate b, e;
  } cases[] = {{2, {2024, 5, 16}, {2024, 6, 1}}, {3, {2024, 5, 16}, {2024, 6, 1}}, {2, {2024, 5, 1}, {2024, 6, 2}},
               {2, {2023, 1, 1}, {2023, 2, 1}}};
  for (const Case& c : cases) {
    // The report only points to the settings, so they have to outlive it and be assigned before
    // CalcDelivery.
    TRepDelivery r(c.prov);
    r.Settings = &d.settings;
    r.DatB = c.b, r.DatE = c.e;
    ASSERT_TRUE(r.CalcDelivery());
    EXPECT_EQ(flatStoreLockDepth(), 0);
    const QJsonObject want = test::panelsOracle(
        "delivery", deliveryCond(c.prov, day(c.b.day(), c.b.month(), c.b.year()), day(c.e.day(), c.e.month(), c.e.year())));
    test::expectRows(test::gridRows(r.Grid), test::gridRows(want["grid"].toArray()));
  }
}

TEST(Delivery, TheRowsOfTheEdges) {
  DeliveryEnv d;
  TRepDelivery r(2);
  r.Settings = &d.settings;
  r.DatB = QDate(2024, 5, 16), r.DatE = QDate(2024, 6, 1);
  ASSERT_TRUE(r.CalcDelivery());
  // Starts from row 1 to skip the header, which leaves three buyers and the total.
  const auto rows = test::gridRows(r.Grid, 1);
  ASSERT_EQ(rows.size(), 4u);
  // Thousands are parted by a no-break space, so 1353 reads as 1, this character, 353. The fifth
  // column is the sum of the two before it: 123 + 150 = 273 for buyer 10, 0 + 80 = 80 for 1011 and
  // 60 + 0 = 60 for 9.
  const QString nb(QChar(0xA0));
  // 10 before 9 (the keys compare as text); the bill numbered 0 counts; the
  // invoice of the end day, unnumbered, incomplete or of type 3 do not.
  EXPECT_EQ(rows[0].join('|'), QStringLiteral("Десятый [10]|1") + nb + QStringLiteral("353|123|150|273|883"));
  EXPECT_EQ(rows[1].join('|'), QStringLiteral("Только счета [1011]|0|0|80|80|80"));
  EXPECT_EQ(rows[2].join('|'), QStringLiteral("Девятый [9]|360|60|0|60|210"));
  EXPECT_EQ(rows[3][0], QStringLiteral("Итого:"));
  // Without settings: bills of kind 1 from counterparty -1, none here.
  TRepDelivery none(2);
  ini::IniFile empty{QString()};
  none.Settings = &empty;
  none.DatB = r.DatB, none.DatE = r.DatE;
  ASSERT_TRUE(none.CalcDelivery());
  // The count includes the header: with it and the total, two buyers remain. Buyer 1011, who has
  // only bills, drops out.
  EXPECT_EQ(none.Grid.rows, 4);
  EXPECT_EQ(none.Grid.cell(3, 1), QStringLiteral("0"));
}

TEST(Inflation, AgreesWithTheFixture) {
  test::PanelsEnv e;
  struct Case {
    QDate b, e;
  } cases[] = {{{2024, 1, 5}, {2024, 2, 20}},   // a month apart
               {{2024, 1, 1}, {2024, 1, 31}},   // the same month: M = 0
               {{2024, 2, 1}, {2024, 1, 1}},    // the end before the begin: M < 0
               {{2024, 1, 1}, {2024, 5, 1}},    // four months
               {{2022, 1, 1}, {2022, 3, 1}}};   // no data
  for (const Case& c : cases) {
    TMeraInflation m;
    m.DTPBegin = c.b, m.DTPEnd = c.e;
    ASSERT_TRUE(m.MeasureInflation());
    EXPECT_EQ(flatStoreLockDepth(), 0);
    // The reference gets the same two dates, and the whole text is compared line by line, so a
    // changed wording or an extra line fails as surely as a wrong figure.
    const QJsonObject want = test::panelsOracle(
        "inflation", QJsonObject{{"b", day(c.b.day(), c.b.month(), c.b.year())}, {"e", day(c.e.day(), c.e.month(), c.e.year())}});
    QStringList lines;
    for (const auto& v : want["lines"].toArray()) lines << v.toString();
    EXPECT_EQ(m.MemoInf, lines) << c.b.toString().toStdString();
  }
}

TEST(Inflation, TheFiltersAndTheMonthlyBlock) {
  test::PanelsEnv e;
  TMeraInflation m;
  m.DTPBegin = QDate(2024, 1, 5), m.DTPEnd = QDate(2024, 2, 20);
  ASSERT_TRUE(m.MeasureInflation());
  // 1.0, 0.4, -0.1 and 0.25: a doubled price is already out of filter 1.0,
  // 0.4 out of 0.3 only.
  EXPECT_EQ(m.MemoInf[2], QStringLiteral("  Средний процент за период 38.75%"));
  // The plain mean above takes all four changes: (1.0 + 0.4 - 0.1 + 0.25) / 4 = 0.3875. The
  // filtered figures are weighted, so they differ from the plain means of what is left, which
  // would be 18.33% for three goods and 7.50% for the two under 0.3.
  EXPECT_EQ(m.MemoInf[4], QStringLiteral("  Средневзвешенный процент за период (фильтр 1.0)17.31%"));
  EXPECT_EQ(m.MemoInf[6], QStringLiteral("  Средневзвешенный процент за период (фильтр 0.3)5.32%"));
  EXPECT_TRUE(m.MemoInf.contains(QStringLiteral("  Количество месяцев 1")));
  EXPECT_TRUE(m.MemoInf.contains(QStringLiteral("  Количество товарных позиций 4")));
  // Both dates now lie in January, so the distance in months is 0 and no figure per month may
  // appear.
  m.DTPEnd = QDate(2024, 1, 31);
  ASSERT_TRUE(m.MeasureInflation());
  EXPECT_FALSE(m.MemoInf.join('\n').contains(QStringLiteral("за месяц")));
  // Percent takes a value already in percent, not a fraction. A small negative that rounds to zero
  // must lose its minus sign.
  EXPECT_EQ(TMeraInflation::Percent(1234.5), QStringLiteral("1 234.50%"));
  EXPECT_EQ(TMeraInflation::Percent(-0.004), QStringLiteral("0.00%"));
}

TEST(DeliveryInflation, RefusedInSqlStorage) {
  test::PanelsEnv e;
  globals().FlagSQL = true;
  TRepDelivery r(2);
  EXPECT_FALSE(r.CalcDelivery());
  TMeraInflation m;
  EXPECT_FALSE(m.MeasureInflation());
  // The flag is reset before the ASSERT, which could leave the test early and keep SQL mode on for
  // later tests. Each refused call shows one message, so two are expected.
  globals().FlagSQL = false;
  ASSERT_EQ(e.env.boxes.rec.journal.size(), 2);
  for (const auto& b : e.env.boxes.rec.journal)
    EXPECT_EQ(b.text, QStringLiteral("В данной версии программы операция не поддерживается !"));
}

// Creates a window by the class name in its menu row. EXPECT is used with an explicit null return
// because ASSERT works only in functions that return void; callers check the pointer themselves.
QObject* fromMenu(shell::WindowRegistry& reg, const char* item) {
  const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(item));
  EXPECT_TRUE(row) << item;
  if (!row) return nullptr;
  shell::WindowRequest req;
  req.className = QString::fromLatin1(row->cls);
  // The row's creation argument, as the menu gives it.
  const QString preset = QString::fromLatin1(row->preset);
  // The number follows the first equals sign, so a preset of the form "arg:...=3" passes 3. Rows
  // with another kind of preset create their window with no arguments.
  if (preset.startsWith(QStringLiteral("arg:"))) req.args << preset.section('=', 1).toInt();
  return reg.create(req);
}

TEST(DeliveryInflation, TheWindowsFromTheirMenuRowsAndTheExports) {
  DeliveryEnv d;
  shell::WindowRegistry reg;
  registerAnalyticsWindows(reg);
  for (const char* item : {"MenuRepDelivery2", "MenuRepDelivery3"}) {
    auto* w = qobject_cast<TFormRepDelivery*>(fromMenu(reg, item));
    ASSERT_TRUE(w) << item;
    w->Rep.Settings = &d.settings;
    // Index 15 is the last character of the item name, the digit 2 or 3, and the window must have
    // received the same number through its creation argument.
    EXPECT_EQ(w->Rep.LocalCodeProv, item[15] == '2' ? 2 : 3);
    // The end date is the first day of the next month because the end day itself is not counted,
    // so these two dates cover the whole of March.
    EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 3, 1));  // the month of the manual clock
    EXPECT_EQ(w->DTPEnd->date(), QDate(2024, 4, 1));
    w->DTPBegin->setDate(QDate(2024, 5, 16));
    w->DTPEnd->setDate(QDate(2024, 6, 1));
    w->ButRef->click();
    // The grid counts its header as a row, while the table keeps it outside rowCount.
    EXPECT_EQ(w->SGRep->rowCount(), w->Rep.Grid.rows - 1);
    EXPECT_EQ(w->SGRep->item(w->SGRep->rowCount() - 1, 0)->text(), QStringLiteral("Итого:"));
    if (item[15] == '2') {
      w->MenuExpotExcelClick();
      // openpyxl counts cells from 1, so cell(2, 2) is the sales figure of the first buyer.
      // Printing it with repr tells a number from text: a string would come out in quotes, and the
      // grouped form of the grid would not match 1353.
      const QByteArray xl = test::runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws.cell(1, 2).value); print(repr(ws.cell(2, 2).value)); print(ws.cell(2, 1).value)
)"), w->LastExport});
      EXPECT_EQ(QString::fromUtf8(xl).split('\n').mid(0, 3),
                (QStringList{QStringLiteral("Продажи, руб."), QStringLiteral("1353"), QStringLiteral("Десятый [10]")}));
      w->MenuExpotCalcClick();
      // Here rows and cells count from 0. The value type is printed before the value, so a figure
      // stored as text would give "string:" instead of "float:1353". Text cells carry no value
      // attribute and fall back to their content.
      const QByteArray ods = test::runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys
from odf.opendocument import load
from odf.table import TableRow, TableCell
from odf import teletype
doc = load(sys.argv[1])
rows = doc.spreadsheet.getElementsByType(TableRow)
def cell(r, c):
    x = rows[r].getElementsByType(TableCell)[c]
    return (x.getAttribute("valuetype") or "string") + ":" + (x.getAttribute("value") or teletype.extractText(x))
print(cell(0, 4)); print(cell(1, 1)); print(cell(1, 0))
)"), w->LastExport});
      EXPECT_EQ(QString::fromUtf8(ods).split('\n').mid(0, 3),
                (QStringList{QStringLiteral("string:Итого доп.прибыль, руб."), QStringLiteral("float:1353"),
                             QStringLiteral("string:Десятый [10]")}));
    }
    w->close();
  }
  auto* m = qobject_cast<TFormMeraInflation*>(fromMenu(reg, "MenuMeraInflation"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->DTPBegin->date(), QDate(2024, 2, 1));
  EXPECT_EQ(m->DTPEnd->date(), QDate(2024, 3, 1));
  // These dates span the same two months as 5 January to 20 February in the meter's own test, and
  // the same four goods are expected.
  m->DTPBegin->setDate(QDate(2024, 1, 1));
  m->DTPEnd->setDate(QDate(2024, 2, 1));
  m->BRefFakt->click();
  EXPECT_TRUE(m->MemoInf->toPlainText().startsWith(QStringLiteral("Измерение началось.")));
  EXPECT_TRUE(m->MemoInf->toPlainText().contains(QStringLiteral("  Количество товарных позиций 4")));
  EXPECT_TRUE(m->MemoInf->isReadOnly());
  m->close();
}

}  // namespace delivery_test
}  // namespace lmw
