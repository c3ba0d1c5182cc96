// Sales control panel (3) and the price-change recommendations over
// tests/reports/fixture/panels.json against the fixture's own reading: the
// grid and every page byte for byte, the pages read back by xmllint, the
// rows kept and coloured, the edges of the periods, the quarter and the
// stock; the windows from their menu rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "common/ui/windows/FormSendMail.h"
#include "reports/dashboards/DashBoard3.h"
#include "reports/dashboards/PanelsFixture.h"
#include "reports/dashboards/ui/DashboardWindows.h"
#include "reports/dashboards/ui/FormDashBoard3.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace panels_test {

using namespace reports;

void expectPages(const TDashPanel& p, const QJsonObject& want) {
  test::expectRows(test::gridRows(p.Grid), test::gridRows(want["grid"].toArray()));
  QStringList files;
  for (const auto& n : want["clusters"].toArray()) files << TDashPanel::PagePath(n.toString().toInt());
  EXPECT_EQ(p.ListFiles, files);
  for (const QString& f : files) {
    const QString n = TDashPanel::PageCluster(f);
    EXPECT_EQ(test::readFile(f).toStdString(), want["pages"].toObject()[n].toString().toLatin1().toStdString())
        << "page " << n.toStdString();
  }
}

// The cells of a page's table in order, as xmllint's HTML parser reads them.
QStringList cellsOf(const QString& path, const QString& xpath) {
  const QByteArray out = test::runTool(QStringLiteral("/usr/bin/xmllint"),
                                       {QStringLiteral("--html"), QStringLiteral("--xpath"), xpath, path});
  QStringList l;
  for (const QString& s : QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) l << s;
  return l;
}

TEST(Panel3, GridAndPagesAgreeWithTheFixture) {
  test::PanelsEnv e;
  TDashBoard3 p;
  p.D = QDate(2024, 5, 15);
  p.CalcPanel();
  EXPECT_EQ(flatStoreLockDepth(), 0);
  expectPages(p, test::panelsOracle("dash3", test::panelDay(15, 5, 2024)));
  // Each page's sections looked at their cluster's rows only: a list's rows
  // once a section that shows it (goods twice, buyers, purchases), however
  // many clusters there are.
  ASSERT_GE(p.Clusters.size(), 4u);
  EXPECT_EQ(p.RowsLookedAt(), int64_t(2 * p.ListRepT.size() + p.ListRepKl.size() + p.ListRepPrh.size()));
  ASSERT_GE(p.ListFiles.size(), 3);
  EXPECT_TRUE(p.ListFiles[1].endsWith(QStringLiteral("info.10.html")));
  EXPECT_TRUE(p.ListFiles[2].endsWith(QStringLiteral("info.2.html")));
}

// 7, 15 and 25 goods of a cluster: 7 green and no red, 10 and 5, the ten
// first and the ten last; a buyer of three clusters on three pages.
TEST(Panel3, RowsKeptAndColouredOnThePages) {
  test::PanelsEnv e;
  TDashBoard3 p;
  p.D = QDate(2024, 5, 15);
  p.CalcPanel();
  struct Case {
    int cluster, green, red;
  } cases[] = {{2, 7, 0}, {10, 10, 5}, {0, 10, 10}};
  for (const Case& c : cases) {
    const QString page = TDashPanel::PagePath(c.cluster);
    // The goods sales section: the rows between the first and the second heading.
    const QString text = cp::fromCp1251(test::readFile(page));
    const QString first = text.section(QStringLiteral("Продажи (клиенты)"), 0, 0);
    EXPECT_EQ(first.count(QStringLiteral("<td align=\"left\" bgcolor=\"SpringGreen\">")), c.green) << c.cluster;
    EXPECT_EQ(first.count(QStringLiteral("<td align=\"left\" bgcolor=\"OrangeRed\">")), c.red) << c.cluster;
    // xmllint reads the first row's five cells in order.
    const QStringList cells = cellsOf(page, QStringLiteral("//table/tr[2]/td//text()"));
    ASSERT_EQ(cells.size(), 5) << cells.join('|').toStdString();
    EXPECT_TRUE(cells[0].startsWith(QStringLiteral("Продажи (товары) "))) << cells[0].toStdString();
  }
  // The cluster name with "&" and "<" stays one cell.
  EXPECT_EQ(cellsOf(TDashPanel::PagePath(10), QStringLiteral("string(//p/b)")),
            QStringList{QStringLiteral("Дата 15.05.24  Кластер 10 Сладкое & <прочее>")});
  for (int cl : {0, 2, 10}) {
    const QString text = cp::fromCp1251(test::readFile(TDashPanel::PagePath(cl)));
    EXPECT_TRUE(text.contains(QStringLiteral(">Покупатель Один<"))) << cl;
  }
  // A line of group 250 counts in cluster 0; the card's trailing blanks go.
  ASSERT_TRUE(p.ListRepT.value(QStringLiteral("499")));
  EXPECT_EQ(p.ListRepT.value(QStringLiteral("499"))->Kod, 0);
  EXPECT_EQ(p.ListRepKl.value(QStringLiteral("1002=2"))->Name, QStringLiteral("Покупатель Два"));
  // A cluster met through receipts only: its sales sections hold their titles.
  const QString only = cp::fromCp1251(test::readFile(TDashPanel::PagePath(20)));
  EXPECT_EQ(only.count(QStringLiteral("bgcolor=\"SpringGreen\">Только закупка")), 1);
  EXPECT_EQ(only.count(QStringLiteral("<td align=\"center\"><b>")), 4);
}

TEST(Panel3, EdgesOfThePeriodsAndTheQuarter) {
  test::PanelsEnv e;
  TDashBoard3 p;
  p.D = QDate(2024, 5, 15);
  p.CalcPanel();
  auto goods = [&](int code) { return *p.ListRepT.value(QString::number(code)); };
  // 201: 10.04 and B count in period 1, 10.05 and D in period 2.
  EXPECT_DOUBLE_EQ(goods(201).SumSale1, (10 + 4) * 100.0);
  EXPECT_DOUBLE_EQ(goods(201).SumSale2, (10 + 6) * 100.0);
  // 202: the current invoice before Q, the unnumbered and the unposted are out.
  EXPECT_DOUBLE_EQ(goods(202).SumSale1, 17 * 101.0);
  // 203: the archive's invoice of A is out, the one before Q in.
  EXPECT_DOUBLE_EQ(goods(203).SumSale1, 11 * 102.0 + 9 * 100.0);
  // 204: the archive's invoice after Q is out.
  EXPECT_DOUBLE_EQ(goods(204).SumSale1, 18 * 103.0);
  // Purchases: the receipt of B gives 201 its last price, not period 2.
  const TRecDashB& r201 = *p.ListRepPrh.value(QStringLiteral("201"));
  EXPECT_DOUBLE_EQ(r201.KolPrh, 10);
  EXPECT_DOUBLE_EQ(r201.LastCen, 55);
  EXPECT_DOUBLE_EQ(p.ListRepPrh.value(QStringLiteral("202"))->LastCen, 40);   // 01.03, no quarter test
  EXPECT_DOUBLE_EQ(p.ListRepPrh.value(QStringLiteral("204"))->LastCen, 61);   // the first of the day
  EXPECT_DOUBLE_EQ(p.ListRepPrh.value(QStringLiteral("205"))->LastCen, 0);    // quantity 0 gives none
  EXPECT_DOUBLE_EQ(p.ListRepPrh.value(QStringLiteral("301"))->LastCen, 90);   // from the archive
  EXPECT_EQ(p.ListRepPrh.value(QStringLiteral("302")), nullptr);             // archive after Q
  // 205 has no last price: out of the purchases section.
  EXPECT_FALSE(cp::fromCp1251(test::readFile(TDashPanel::PagePath(2)))
                   .section(QStringLiteral("Закупка (товары)"), 1)
                   .contains(QStringLiteral("Товар 205")));
}

// No counted document: no page, an empty list, the headings and one row;
// a second run for that day drops the pages of the first from the list.
TEST(Panel3, NoDocumentNoPage) {
  test::PanelsEnv e;
  TDashBoard3 p;
  p.D = QDate(2024, 5, 15);
  p.CalcPanel();
  ASSERT_FALSE(p.ListFiles.isEmpty());
  p.D = QDate(2023, 1, 15);
  p.CalcPanel();
  EXPECT_TRUE(p.ListFiles.isEmpty());
  EXPECT_EQ(p.Grid.rows, 2);
  EXPECT_EQ(p.Grid.cell(1, 0), QStringLiteral("21.11.22 - 18.12.22"));
  // The pages of the earlier run stay in the folder.
  EXPECT_TRUE(QFileInfo::exists(TDashPanel::PagePath(2)));
}

TEST(Panel4, GridAndPagesAgreeWithTheFixture) {
  test::PanelsEnv e;
  TDashBoard4 p;
  p.D = QDate(2024, 5, 15);
  p.CalcRecommendations();
  EXPECT_EQ(flatStoreLockDepth(), 0);
  expectPages(p, test::panelsOracle("dash4", test::panelDay(15, 5, 2024)));
  ASSERT_GE(p.Clusters.size(), 3u);
  EXPECT_EQ(p.RowsLookedAt(), int64_t(p.ListRepT.size()));  // each row once, not once a cluster
}

TEST(Panel4, TheSelectionAndItsFigures) {
  test::PanelsEnv e;
  TDashBoard4 p;
  p.D = QDate(2024, 5, 15);
  p.CalcRecommendations();
  QStringList names;
  std::map<QString, QStringList> rows;
  for (int r = 1; r < p.Grid.rows; ++r) {
    QStringList l;
    for (int c = 0; c < 11; ++c) l << p.Grid.cell(c, r);
    rows[l[0]] = l;
  }
  for (const TRecScript* r : p.Selection(30)) names << r->Name;
  // Falling change: 19.9, 10 (three of them), -10; 5, 20, 1000 exactly, stock 1
  // and no first-period sale are left out.
  EXPECT_EQ(names, (QStringList{QStringLiteral("Почти 20"), QStringLiteral("Рост 10"), QStringLiteral("Две карточки"),
                                QStringLiteral("Две карточки 2"), QStringLiteral("До квартала"),
                                QStringLiteral("Спад 10")}));
  const QString nb = QString(QChar(0xA0));
  EXPECT_EQ(rows[QStringLiteral("Рост 10")],
            (QStringList{QStringLiteral("Рост 10"), QStringLiteral("1") + nb + QStringLiteral("000"),
                         QStringLiteral("1") + nb + QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("10.0"),
                         QStringLiteral("20"), QStringLiteral("50.00"), QStringLiteral("50.00"), QStringLiteral("50.00"),
                         QStringLiteral("50.00"), QStringLiteral("51.0")}));
  EXPECT_EQ(rows[QStringLiteral("Спад 10")][4], QStringLiteral("-10.0"));
  EXPECT_EQ(rows[QStringLiteral("Спад 10")][10], QStringLiteral("49.0"));
  // Two cards of one code with stock 3 and 0: 3 and the price of the one with stock.
  for (const char16_t* n : {u"Две карточки", u"Две карточки 2"}) {
    EXPECT_EQ(rows[QString::fromUtf16(n)][5], QStringLiteral("3"));
    EXPECT_EQ(rows[QString::fromUtf16(n)][6], QStringLiteral("200.00"));
  }
  // 19.9 %: 10 to 12, stock price 10.
  EXPECT_EQ(rows[QStringLiteral("Почти 20")][4], QStringLiteral("19.9"));
  EXPECT_EQ(rows[QStringLiteral("Почти 20")][7], QStringLiteral("10.00"));
  EXPECT_EQ(rows[QStringLiteral("Почти 20")][8], QStringLiteral("12.00"));
  // The archive's invoice after the quarter's start does not count for 601.
  EXPECT_DOUBLE_EQ(p.ListRepT.value(QStringLiteral("601"))->Kol1, 1000);
  // The page of the cluster whose rows all fail holds the title row only.
  EXPECT_EQ(cp::fromCp1251(test::readFile(TDashPanel::PagePath(2))).count(QStringLiteral("\r\n<tr>\r\n")), 1);
}

TEST(Panel3, TheWindowsFromTheirMenuRows) {
  test::PanelsEnv e;
  registerDashboardWindows(shell::windowRegistry());
  for (const char* name : {"MenuDashBoard3", "MenuDashBoard4"}) {
    const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(name));
    ASSERT_TRUE(row);
    QWidget owner;
    QObject* o = shell::windowRegistry().create({QString::fromLatin1(row->cls), row->subsystem, QString(), &owner,
                                                 {false}});
    auto* w = qobject_cast<TFormDashPanel*>(o);
    ASSERT_TRUE(w) << name;
    w->DTPSel->setDate(QDate(2024, 5, 15));
    w->ButRef->click();
    EXPECT_EQ(w->SGRep->rowCount(), w->Rep.Grid.rows);
    EXPECT_GT(w->SGRep->rowCount(), 10);
    EXPECT_EQ(w->SGRep->item(1, 0)->text(), w->Rep.Grid.cell(0, 1));
    EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
    w->close();
  }
}

}  // namespace panels_test
}  // namespace lmw

namespace lmw {
namespace panels_test {

// A line file cut short: the window says so, the lock and the progress
// window are given back; the unattended run logs it and fails.
TEST(Panel3, AStoreErrorGivesTheLockBackAndIsShown) {
  test::PanelsEnv e;
  QFile lines(fileTable().nt_a.path);
  ASSERT_TRUE(lines.resize(5000));
  for (auto make : {+[] { return static_cast<TFormDashPanel*>(new TFormDashBoard3(nullptr, false)); },
                    +[] { return static_cast<TFormDashPanel*>(new TFormDashBoard4(nullptr, false)); }}) {
    std::unique_ptr<TFormDashPanel> w(make());
    w->DTPSel->setDate(QDate(2024, 5, 15));
    e.env.boxes.rec.clear();
    w->ButRef->click();
    EXPECT_EQ(flatStoreLockDepth(), 0);
    ASSERT_EQ(e.env.boxes.rec.journal.size(), 1);
    EXPECT_TRUE(e.env.boxes.rec.journal[0].text.startsWith(QStringLiteral("Панель не построена: ")))
        << e.env.boxes.rec.journal[0].text.toStdString();
    for (QWidget* t : QApplication::topLevelWidgets())
      EXPECT_FALSE(t->isVisible() && t->inherits("lmw::TFormDuma")) << "the progress window stays";
  }
}

// The grid's exports as a spreadsheet program reads them: the Calc sheet
// keeps the heading's blanks and takes "1 400" as a number.
TEST(Panel3, TheExportsReadBack) {
  test::PanelsEnv e;
  TFormDashBoard3 w(nullptr, false);
  w.DTPSel->setDate(QDate(2024, 5, 15));
  w.ButRef->click();
  w.MenuExpotCalcClick();
  const QByteArray ods = test::runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys
from odf.opendocument import load
from odf.table import TableRow, TableCell
from odf import teletype
rows = load(sys.argv[1]).spreadsheet.getElementsByType(TableRow)
def cell(r, c):
    x = rows[r].getElementsByType(TableCell)[c]
    return (x.getAttribute("valuetype") or "string") + ":" + (x.getAttribute("value") or teletype.extractText(x))
print(cell(0, 1)); print(cell(1, 0)); print(cell(1, 1))
)"), w.LastExport});
  EXPECT_EQ(QString::fromUtf8(ods).split('\n').mid(0, 3),
            (QStringList{QStringLiteral("string:21.03.24 - 17.04.24"), QStringLiteral("string:Продажи (товары) (нет)"),
                         QStringLiteral("float:") + QString::number(DelSpacesStr(w.Rep.Grid.cell(1, 1)).toInt())}));
  w.MenuExpotExcelClick();
  const QByteArray xl = test::runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws.cell(1, 4).value); print(ws.cell(2, 1).value)
)"), w.LastExport});
  EXPECT_EQ(QString::fromUtf8(xl).split('\n').mid(0, 2),
            (QStringList{QStringLiteral("Изменение руб."), QStringLiteral("Продажи (товары) (нет)")}));
}

}  // namespace panels_test
}  // namespace lmw

namespace lmw {
namespace panels_test {

// The send button hands the mail window the last calculation's pages, the
// caption and the recipients without their blanks.
TEST(Panel4, TheSendButtonHandsThePagesToTheMailWindow) {
  test::PanelsEnv e;
  TFormDashBoard4 w(nullptr, false);
  w.DTPSel->setDate(QDate(2024, 5, 15));
  w.ButRef->click();
  w.EdMail->setText(QStringLiteral(" prices@firm.ru "));
  QStringList files;
  QString address;
  QTimer::singleShot(0, [&] {
    if (auto* m = qobject_cast<TFormSendMail*>(QApplication::activeModalWidget())) {
      files = m->ListFiles;
      address = m->EdMail->text();
      m->reject();
    }
  });
  w.SButSend->click();
  EXPECT_EQ(files, w.Rep.ListFiles);
  EXPECT_EQ(files.size(), 5);  // receipts give panel (4) no cluster
  EXPECT_EQ(address, QStringLiteral("prices@firm.ru"));
}

}  // namespace panels_test
}  // namespace lmw
