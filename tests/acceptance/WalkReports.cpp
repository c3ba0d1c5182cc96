/*
 * Runs reports through their windows and hands back what they show or write as strings. Reports
 * printed for one account share the long RunReport, which opens the window, settles the period and
 * account, runs it, takes the printed text and lets a callback look at further pages. Reports that
 * export files share RunMakerWindow, which types labelled fields, and the files are then read from
 * the export folder. The remaining functions drive their windows themselves. Printed texts and
 * grids are collected while the window is still open, and a window that does not open leaves the
 * result empty.
 */
#include "acceptance/WalkReports.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "acceptance/Walk.h"
#include "platform/chart/ui/ChartWidget.h"
#include "base/text/CodePage.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

namespace {

// The visibility test keeps a hidden directory window from being taken for the one just opened.
bool walkReportsIsDirectory(QWidget* w) { return w->objectName() == QLatin1String("FormKlient") && w->isVisible(); }

// Goes row by row and gives the first row with a cell equal to the text. Cells are trimmed but the
// searched text is not, so it must come without outer spaces. The result is -1 when nothing
// matches, which callers check before using it as a row.
int WalkReportsRowOf(QTableWidget* grid, const QString& text) {
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->columnCount(); ++c)
      if (grid->item(r, c) && grid->item(r, c)->text().trimmed() == text) return r;
  return -1;
}

// The date the period field shows (two-digit years are this century's).
QDate FieldDate(QWidget* w, const char* name) {
  // A missing field gives an empty date, which Qt orders before every valid one.
  auto* e = Child<QLineEdit>(w, QString::fromLatin1(name));
  if (!e) return {};
  // Qt reads a two-digit year as 19yy, hence the hundred years added below: "05.03.24" is parsed
  // as 1924 and becomes 2024. Text with a four-digit year does not fit this pattern and falls
  // through to the second one, where nothing is added.
  const QDate d = QDate::fromString(e->text().trimmed(), QStringLiteral("dd.MM.yy"));
  return d.isValid() ? d.addYears(100) : QDate::fromString(e->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
}

// Opens the report window from the menu item, puts today into its period
// when the window's own dates leave it out, chooses the account, ticks the
// switches, runs the report and gives its printed text; inspect, when
// given, looks at the window before it is closed.
QString RunReport(Walk& walk, shell::TMainF& m, const char* item, const QString& cls, const QString& account,
                  std::initializer_list<const char*> boxes, const QString& shot,
                  const std::function<void(QWidget*)>& inspect = {}) {
  // The waiting condition also stores the window in w, so w itself tells afterwards whether the
  // wait succeeded. The failure recorded below does not end the test; the caller goes on with an
  // empty text.
  Trigger(m, item);
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(cls)) != nullptr; }, 500);
  if (!w) {
    ADD_FAILURE() << "the report window " << cls.toStdString() << " did not open";
    return {};
  }
  // Only the conditions page shows: no other page lies over its fields.
  if (auto* tabs = Child<QTabWidget>(w, QStringLiteral("PCReport"))) {
    QStringList loose;
    // A QTabWidget's own direct children are its tab bar and the stack that holds the pages. Any
    // other visible direct child is therefore a widget outside the stack, and its name is
    // collected for the message.
    for (QWidget* c : tabs->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (c->isVisible() && c != tabs->tabBar() && !qobject_cast<QStackedWidget*>(c)) loose << c->objectName();
    EXPECT_TRUE(loose.isEmpty()) << "over the conditions: " << loose.join(' ').toStdString();
  }
  // The period runs from the first date to the day before the last.
  const QDate today = QDate::currentDate();
  // The last date is exclusive, so it must lie after today. On 10.05 a period of 01.05 to 11.05 is
  // kept, while 01.05 to 10.05 is replaced. An unreadable last date compares as earlier than today
  // and also leads to typing.
  if (!(FieldDate(w, "MEDataB") <= today && today < FieldDate(w, "MEDataE"))) {
    TypeTodaysPeriod(w);
  }
  // Registered before BSh is clicked, since that click brings up the list. The handler refers to
  // this function's arguments, so it has to run before the function returns. A failed ASSERT_GE
  // leaves only the handler, not RunReport.
  walk.onModal({QStringLiteral("the accounts list"), walkReportsIsDirectory, [&](QWidget* dir) {
                  auto* list = Child<QTableWidget>(dir, QStringLiteral("StGVideo"));
                  const int row = list ? WalkReportsRowOf(list, account) : -1;
                  ASSERT_GE(row, 0) << "no account " << account.toStdString();
                  list->setCurrentCell(row, 1);
                  Click(dir, QStringLiteral("ButtonSelect"));
                }});
  Click(w, QStringLiteral("BSh"));
  // Shows that the choice made in the list came back to the report window, so the text below
  // belongs to the wanted account.
  EXPECT_EQ(Child<QLabel>(w, QStringLiteral("LabSh"))->text(), account);
  for (const char* box : boxes) {
    auto* c = Child<QCheckBox>(w, QString::fromLatin1(box));
    EXPECT_NE(c, nullptr) << "no switch " << box;
    // A click toggles, so a switch that is already on must be left alone. click() also emits
    // clicked(), which setChecked() would not, so handlers tied to a user's click run too.
    if (c && !c->isChecked()) c->click();
  }
  Shot(w, shot + QStringLiteral("-conditions"));
  // This is the two-argument overload that runs an open window, not a recursion.
  RunReport(walk, w);
  Shot(w, shot);
  auto* memo = Child<QPlainTextEdit>(w, QStringLiteral("MemoPrint"));
  EXPECT_TRUE(memo && memo->isVisible()) << "the printed view is not shown";
  // Taken before inspect runs, because inspect may switch pages and work on the window's controls.
  const QString text = memo ? memo->toPlainText() : QString();
  if (inspect) inspect(w);
  Click(w, QStringLiteral("Выход"));
  return text;
}

}  // namespace

QString Turnover(Walk& walk, shell::TMainF& m, const QString& account) {
  return RunReport(walk, m, "MenuRepOborot", QStringLiteral("TFormRepOborot"), account, {"CBoxP", "CBoxR"},
                   QStringLiteral("turnover"));
}

QString TurnoverWithPrices(Walk& walk, shell::TMainF& m, const QString& account) {
  return RunReport(walk, m, "MemuObVedom2", QStringLiteral("TFormRepObVedomDivCen"), account, {"CBoxZC", "CBoxRC"},
                   QStringLiteral("turnover-prices"));
}

// ---- Аналитика › 2.2 Структура продаж ... › по товарам ----

namespace {
// A slice is labelled with the stored name's first characters, its filling
// underscores among them.
QString TrimUnderscores(QString s) {
  while (s.endsWith(QLatin1Char('_'))) s.chop(1);
  // Underscores inside the name stay, only those at the end go: "A_B___" becomes "A_B". A label
  // made of underscores alone becomes empty.
  return s;
}
}  // namespace

SalesStructureSeen SalesStructureByGoods(Walk& walk, shell::TMainF& m, const QString& account) {
  // The callback fills seen.grid and seen.slices while the window is open; seen.text is assigned
  // once RunReport has returned. If the window does not open, all of them stay empty.
  SalesStructureSeen seen;
  seen.text = RunReport(walk, m, "MenuHitSale", QStringLiteral("TFormHitSale"), account, {"CBoxProc"},
                        QStringLiteral("sales-structure"), [&](QWidget* w) {
                          if (auto* grid = Child<QTableWidget>(w, QStringLiteral("StGrid"))) {
                            // The two columns are found by their captions in row 0, so their
                            // positions may change with the report's switches. The value -1 means
                            // not found.
                            int sum = -1, share = -1;
                            for (int c = 0; c < grid->columnCount(); ++c) {
                              const QString h = grid->item(0, c) ? grid->item(0, c)->text() : QString();
                              if (h == QStringLiteral("Розн.сумма")) sum = c;
                              if (h == QStringLiteral("% от полного объема")) share = c;
                            }
                            // Starts below the caption row and does not run at all unless both
                            // columns were found, since the row is built from both. A row reads as
                            // name, sum and share, for example "A|120.00|60".
                            for (int r = 1; r < grid->rowCount() && sum >= 0 && share >= 0; ++r)
                              seen.grid << grid->item(r, 1)->text() + QLatin1Char('|') +
                                               grid->item(r, sum)->text().trimmed() + QLatin1Char('|') +
                                               grid->item(r, share)->text().trimmed();
                          }
                          auto* tabs = Child<QTabWidget>(w, QStringLiteral("PCReport"));
                          auto* chart = Child<chart::ChartWidget>(w, QStringLiteral("ChartHit"));
                          // Leaves only the callback: RunReport still closes the window and
                          // returns the printed text, and the grid rows gathered above are kept.
                          if (!tabs || !chart) return;
                          if (QWidget* dop = Child<QWidget>(w, QStringLiteral("SheetDop"))) {
                            tabs->setCurrentWidget(dop);
                            Shot(w, QStringLiteral("sales-structure-restrictions"));
                          }
                          // setCurrentWidget expects a page of the tab widget, so it is given the
                          // chart's parent and not the chart itself.
                          tabs->setCurrentWidget(chart->parentWidget());
                          Shot(w, QStringLiteral("sales-structure-chart"));
                          // Slices are read from the chart's model and not from the picture, which
                          // lets a test compare them as text. They come from series 0, with the
                          // value to two decimals: a point of 12.5 labelled "A__" starts as
                          // "A|12.50|", followed by its mark text.
                          const chart::ChartModel& model = chart->model();
                          for (int i = 0; i < model.pointCount(0); ++i)
                            seen.slices << TrimUnderscores(model.point(0, i).label) + QLatin1Char('|') +
                                               QString::number(model.point(0, i).y, 'f', 2) + QLatin1Char('|') +
                                               model.markText(0, i);
                        });
  return seen;
}

// Аналитика › 3.2 Структура покупок ... › по товарам, 2.1 Динамика продаж
// ... › по общей сумме and 3.1 Динамика покупок ... › по общей сумме.
QString PurchaseStructureByGoods(Walk& walk, shell::TMainF& m, const QString& account) {
  // No switches are passed, so the window's own settings decide what is printed.
  return RunReport(walk, m, "MenuHitSalePr", QStringLiteral("TFormHitSalePr"), account, {},
                   QStringLiteral("purchase-structure"));
}

QString SalesDynamics(Walk& walk, shell::TMainF& m, const QString& account) {
  return RunReport(walk, m, "MenuDinamSale", QStringLiteral("TFormDinamSale"), account, {},
                   QStringLiteral("sales-dynamics"), [](QWidget* w) {
                     auto* tabs = Child<QTabWidget>(w, QStringLiteral("PCReport"));
                     auto* chart = Child<chart::ChartWidget>(w, QStringLiteral("ChartDinam"));
                     // The printed text is already taken at this point, so a missing chart costs
                     // only the screenshots.
                     if (!tabs || !chart) return;
                     if (QWidget* dop = Child<QWidget>(w, QStringLiteral("SheetDop"))) {
                       tabs->setCurrentWidget(dop);
                       Shot(w, QStringLiteral("sales-dynamics-restrictions"));
                     }
                     tabs->setCurrentWidget(chart->parentWidget());
                     Shot(w, QStringLiteral("sales-dynamics-chart"));
                   });
}

QString PurchaseDynamics(Walk& walk, shell::TMainF& m, const QString& account) {
  return RunReport(walk, m, "MenuDinamPk", QStringLiteral("TFormDinamPk"), account, {},
                   QStringLiteral("purchase-dynamics"));
}

// Аналитика › 2.2 Структура продаж ... › по покупателям and, under
// "Специальные отчеты (6)", the structure by goods groups.
QString SalesStructureByBuyers(Walk& walk, shell::TMainF& m, const QString& account) {
  // Both switches are turned on before the run. The callback afterwards only takes pictures of the
  // restrictions and chart pages and reads nothing from them.
  return RunReport(walk, m, "MenuHitSaleKlient", QStringLiteral("TFormHitSaleKl"), account, {"CBoxNac", "CBoxStat"},
                   QStringLiteral("buyers-structure"), [](QWidget* w) {
                     auto* tabs = Child<QTabWidget>(w, QStringLiteral("PCReport"));
                     auto* chart = Child<chart::ChartWidget>(w, QStringLiteral("ChartHit"));
                     if (!tabs || !chart) return;
                     if (QWidget* dop = Child<QWidget>(w, QStringLiteral("SheetDop"))) {
                       tabs->setCurrentWidget(dop);
                       Shot(w, QStringLiteral("buyers-structure-restrictions"));
                     }
                     tabs->setCurrentWidget(chart->parentWidget());
                     Shot(w, QStringLiteral("buyers-structure-chart"));
                   });
}

QString SalesStructureByGroups(Walk& walk, shell::TMainF& m, const QString& account) {
  return RunReport(walk, m, "MenuHitSaleGrCopy", QStringLiteral("TFormHitSaleGr"), account, {},
                   QStringLiteral("groups-structure"), [](QWidget* w) {
                     // Only the chart page is pictured here; the printed text remains the
                     // function's result.
                     auto* tabs = Child<QTabWidget>(w, QStringLiteral("PCReport"));
                     auto* chart = Child<chart::ChartWidget>(w, QStringLiteral("ChartHit"));
                     if (!tabs || !chart) return;
                     tabs->setCurrentWidget(chart->parentWidget());
                     Shot(w, QStringLiteral("groups-structure-chart"));
                   });
}

}  // namespace lmw::test

// ---- the manufacturer reports ----

namespace lmw::test {

namespace {

// Typed as the final date, so that a period ending on the day before it still takes in today. The
// month and year roll over: on 31.12.25 this gives "01.01.26".
QString Tomorrow() { return QDate::currentDate().addDays(1).toString(QStringLiteral("dd.MM.yy")); }

// The file in the folder, read as the makers write it (cp1251); empty when missing.
QString ReadCp1251(const QString& folder, const QString& name) {
  // A file that cannot be opened and a file without content both give an empty string, so a caller
  // that needs to tell them apart has to look at the folder listing.
  QFile f(QDir(folder).filePath(name));
  return f.open(QIODevice::ReadOnly) ? cp::fromCp1251(f.readAll()) : QString();
}

// Opens the maker's report window from the menu item (its caption may carry
// the storage mode's mark before the title), types the fields in order,
// shoots the conditions when asked, runs it checking that no error box came
// up, shoots the result, lets read look at the window and closes it. False
// when the window did not open.
bool RunMakerWindow(Walk& walk, shell::TMainF& m, const char* item, const QString& title,
                    std::initializer_list<std::pair<const char*, QString>> fields, const QString& shot,
                    const std::function<void(QWidget*)>& read, const QString& conditionsShot = {}) {
  Trigger(m, item);
  QWidget* w = nullptr;
  Walk::until(
      [&] {
        // Comparing the end of the caption lets a mark stand in front of the title. The loop does
        // not stop at the first hit, so with several matching windows the last one in Qt's list is
        // used.
        for (QWidget* top : QApplication::topLevelWidgets())
          if (top->isVisible() && top->windowTitle().endsWith(title)) w = top;
        return w != nullptr;
      },
      500);
  if (!w) {
    ADD_FAILURE() << "the report window " << title.toStdString() << " did not open";
    return false;
  }
  // The keys are Cyrillic captions in UTF-8 source text, so fromUtf8 is needed here, where the
  // object names elsewhere get by with fromLatin1.
  for (const auto& [field, value] : fields) Type(w, QString::fromUtf8(field), value);
  if (!conditionsShot.isEmpty()) Shot(w, conditionsShot);
  RunReport(walk, w);
  Shot(w, shot);
  // The callback is optional: PersDocument passes an empty one. It runs before the exit click
  // because it may read the window's controls.
  if (read) read(w);
  Click(w, QStringLiteral("Выход"));
  return true;
}

}  // namespace

QString PersDocument(Walk& walk, shell::TMainF& m, const QString& folder) {
  // The result is not checked here: a failure to open is already recorded, and a missing document
  // then shows as an empty string.
  RunMakerWindow(
      walk, m, "MenuRepSalePers", QStringLiteral("Отчет о продажах (Zevidaravuz)"),
      {{"Папка для экспорта", folder}, {"ID дистрибъютора", QStringLiteral("D1")}, {"Конечная дата", Tomorrow()}},
      QStringLiteral("pers"), {});
  // The name is built from the distributor's ID typed above and the current date, so on 10 March
  // 2025 the document is looked for as "D1_20250310.xml". The ID in the fields and the one here
  // must be changed together.
  QFile f(QDir(folder).filePath(QStringLiteral("D1_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                QStringLiteral(".xml")));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

MakerSet VedamorSet(Walk& walk, shell::TMainF& m, const QString& folder) {
  // Filled by the callback through a reference while the window is open, and left empty if the
  // window never opened.
  MakerSet out;
  RunMakerWindow(
      walk, m, "MenuRepSaleVedamor", QStringLiteral("Отчет о продажах (Ведаморье)"),
      {{"Папка для экспорта", folder}, {"Конечная дата", Tomorrow()}}, QStringLiteral("vedamor"),
      [&](QWidget* w) {
        auto* memo = Child<QPlainTextEdit>(w, QStringLiteral("MemoPrint"));
        // Besides being visible, the printed view must carry the message that the reports were
        // written to the folder, and only then are the files listed.
        EXPECT_TRUE(memo && memo->isVisible() &&
                    memo->toPlainText().contains(QStringLiteral("Отчеты записаны в папку ")))
            << "the printed view is not shown";
        out.files = QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
        // The sales file is found by the start of its name, so the rest of the name may vary. With
        // several such files the last by name is kept, as the listing is sorted.
        for (const QString& f : out.files)
          if (f.startsWith(QStringLiteral("sales_"))) out.sales = ReadCp1251(folder, f);
      },
      QStringLiteral("vedamor-conditions"));
  return out;
}

MakerSet QjvSet(Walk& walk, shell::TMainF& m, const QString& folder) {
  MakerSet out;
  RunMakerWindow(walk, m, "MenuRepBrevikTolmar", QStringLiteral("Отчет о продажах (Brevik and Tolmar)"),
                 {{"Папка для экспорта", folder}, {"Конечная дата", Tomorrow()}}, QStringLiteral("qjv"), [&](QWidget*) {
                   // The listing takes in every text file in the folder, including those left by
                   // earlier runs, so a test that compares the names needs a folder of its own.
                   out.files = QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
                   out.sales = ReadCp1251(folder, QStringLiteral("qjvsales.txt"));
                 });
  return out;
}

MakerSet NeonSet(Walk& walk, shell::TMainF& m, const QString& folder) {
  MakerSet out;
  // Only the folder and the number are typed; no date is entered, unlike in the sets that pass
  // Tomorrow().
  RunMakerWindow(walk, m, "MenuRepNeon", QStringLiteral("Отчет о продажах (Ловерья)"),
                 {{"Папка для экспорта", folder}, {"Номер", QStringLiteral("W1")}}, QStringLiteral("neon"),
                 [&](QWidget*) {
                   out.files = QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
                   out.sales = ReadCp1251(folder, QStringLiteral("Товар - движение по складу.csv"));
                 });
  return out;
}

MakerSet ScvkSet(Walk& walk, shell::TMainF& m, const QString& folder, QString* xml) {
  MakerSet out;
  RunMakerWindow(
      walk, m, "MenuRepScvk", QStringLiteral("Отчет о продажах (ЩВК)"), {{"Папка для экспорта", folder}},
      QStringLiteral("scvk"), [&](QWidget*) {
        // Two patterns in one listing, still sorted by name. The names are recorded before
        // reading, so a file that cannot be opened stays in the list but adds no content.
        out.files = QDir(folder).entryList({QStringLiteral("*.csv"), QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        for (const QString& name : out.files) {
          QFile file(QDir(folder).filePath(name));
          if (!file.open(QIODevice::ReadOnly)) continue;
          // The two kinds differ in encoding: the table is decoded as cp1251 and the XML as UTF-8.
          // The XML text is dropped when the caller passed no place for it. A later file of the
          // same kind replaces an earlier one.
          if (name.endsWith(QStringLiteral(".csv")))
            out.sales = cp::fromCp1251(file.readAll());
          else if (xml)
            *xml = QString::fromUtf8(file.readAll());
        }
      });
  return out;
}

MakerSet MarvikSet(Walk& walk, shell::TMainF& m, const QString& folder) {
  MakerSet out;
  RunMakerWindow(walk, m, "MenuRepMarvik", QStringLiteral("Отчет о продажах (Марвик)"),
                 {{"Папка для экспорта", folder}, {"Конечная дата", Tomorrow()}}, QStringLiteral("marvik"),
                 [&](QWidget*) {
                   out.files = QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
                   // The sales text comes from a fixed file name, so it is empty when that file
                   // was not written, even if other text files are listed.
                   out.sales = ReadCp1251(folder, QStringLiteral("rsales.txt"));
                 });
  return out;
}

QStringList BreweryStock(Walk& walk, shell::TMainF& m) {
  QWidget* w = OpenFromMenu(m, "MenuRepViro02", QStringLiteral("TFormRepSaleViro02"), "the brewery's stock statement");
  // An empty list comes back both here and when the grid below has an unexpected shape.
  if (!w) return {};
  RunReport(walk, w);
  Shot(w, QStringLiteral("brewery-stock"));
  QStringList rows;
  // Cells are picked by fixed positions, so the grid must have exactly 13 columns; with any other
  // number no rows are given instead of shifted ones. Row 0 is skipped, and columns 2, 9 and 11
  // are joined.
  if (auto* grid = Child<QTableWidget>(w, QStringLiteral("StGrid")); grid && grid->columnCount() == 13)
    for (int r = 1; r < grid->rowCount(); ++r) {
      auto text = [&](int c) { return grid->item(r, c) ? grid->item(r, c)->text().trimmed() : QString(); };
      rows << text(2) + QLatin1Char('|') + text(9) + QLatin1Char('|') + text(11);
    }
  Click(w, QStringLiteral("Выход"));
  return rows;
}

QString SalesAnalysisTotal(Walk& walk, shell::TMainF& m, int* refusals) {
  // Counted before the menu item is triggered, because a refusal comes up in answer to it.
  const int shown = walk.boxes().shown.size();
  Trigger(m, "MenuRepSaleUniver");
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(QStringLiteral("TFormRepSaleUniver"))) != nullptr; }, 200);
  // Set whether or not the window opened: 3 boxes before and 4 now give 1. A window that stays
  // away is no failure here; the caller gets an empty total and judges by this count.
  if (refusals) *refusals = int(walk.boxes().shown.size()) - shown;
  if (!w) return {};
  TypeTodaysPeriod(w);
  auto* fields = Child<QListWidget>(w, QStringLiteral("CLBoxFields"));
  // The ticks must be set before the run, since the total is read only from a grid of exactly four
  // columns, with the two sums in columns 2 and 3.
  if (fields)
    for (int i : {1, 2}) fields->item(i)->setCheckState(Qt::Checked);  // the cost and sale sums
  RunReport(walk, w);
  Shot(w, QStringLiteral("sales-analysis"));
  auto* grid = Child<QTableWidget>(w, QStringLiteral("StGrid"));
  QString total;
  // The last row counts as the total only when its column 1 says so; otherwise the result stays
  // empty and a plain goods row is not mistaken for it. Sums of 100 and 120 give "100|120".
  if (grid && grid->rowCount() > 1 && grid->columnCount() == 4 && grid->item(grid->rowCount() - 1, 1) &&
      grid->item(grid->rowCount() - 1, 1)->text() == QStringLiteral("Итого"))
    total = grid->item(grid->rowCount() - 1, 2)->text() + QLatin1Char('|') + grid->item(grid->rowCount() - 1, 3)->text();
  Click(w, QStringLiteral("Выход"));
  return total;
}

QStringList SalesSelectionRows(Walk& walk, shell::TMainF& m) {
  QWidget* w = OpenFromMenu(m, "MenuSelectSale", QStringLiteral("TFormRepSelectSale"), "the sales selection");
  if (!w) return {};
  // The period is typed without looking at the window's own dates, unlike in the long RunReport.
  TypeTodaysPeriod(w);
  RunReport(walk, w);
  Shot(w, QStringLiteral("sales-selection"));
  QStringList rows;
  // Row 0 is left out. Missing cells are kept as empty strings, so all rows split into the same
  // number of parts.
  if (auto* grid = Child<QTableWidget>(w, QStringLiteral("StGrid")))
    for (int r = 1; r < grid->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < grid->columnCount(); ++c)
        cells << (grid->item(r, c) ? grid->item(r, c)->text().trimmed() : QString());
      rows << cells.join(QLatin1Char('|'));
    }
  Click(w, QStringLiteral("Выход"));
  return rows;
}

QString TurnoverAnalysis(Walk& walk, shell::TMainF& m) {
  QWidget* w = OpenFromMenu(m, "MenuAnalitOborot", QStringLiteral("TFormAnalitOborot"), "the turnover analysis");
  if (!w) return {};
  TypeTodaysPeriod(w);
  // The form is not chosen here but expected to be preselected. If another one stands there, its
  // name appears in the failure message and the report is still run with it.
  auto* blank = Child<QComboBox>(w, QStringLiteral("CBoxBlank"));
  EXPECT_TRUE(blank && blank->currentText() == QStringLiteral("Обороты по учетным счетам"))
      << (blank ? blank->currentText().toStdString() : "no list of forms");
  Shot(w, QStringLiteral("analob-conditions"));
  RunReport(walk, w);
  Shot(w, QStringLiteral("analob"));
  auto* memo = Child<QPlainTextEdit>(w, QStringLiteral("MemoPrint"));
  EXPECT_TRUE(memo && memo->isVisible()) << "the printed view is not shown";
  const QString text = memo ? memo->toPlainText() : QString();
  Click(w, QStringLiteral("Выход"));
  return text;
}

}  // namespace lmw::test

// ---- the sales structure by suppliers and the goods dynamics ----

namespace lmw::test {

QString SalesStructureBySuppliers(Walk& walk, shell::TMainF& m, const QString& account) {
  return RunReport(walk, m, "MenuHitSalePst", QStringLiteral("TFormHitSalePst"), account, {"CBoxTPosCount"},
                   QStringLiteral("suppliers-structure"), [](QWidget* w) {
                     auto* tabs = Child<QTabWidget>(w, QStringLiteral("PCReport"));
                     auto* chart = Child<chart::ChartWidget>(w, QStringLiteral("ChartHit"));
                     if (!tabs || !chart) return;
                     // The table shows the report's own column widths, not a
                     // fresh grid's 64 pixels each.
                     if (auto* grid = Child<QTableWidget>(w, QStringLiteral("StGrid"))) {
                       // The table's page is brought to the front before the picture and before
                       // the widths are read.
                       tabs->setCurrentWidget(Child<QWidget>(w, QStringLiteral("SheetGrid")));
                       Shot(w, QStringLiteral("suppliers-structure-grid"));
                       std::vector<int> widths;
                       for (int c = 0; c < grid->columnCount(); ++c) widths.push_back(grid->columnWidth(c));
                       EXPECT_GT(grid->columnCount(), 2);
                       // One column of another width is enough: 64, 64 and 120 count 2 against 3
                       // and pass, while three columns of 64 count 3 against 3 and fail.
                       EXPECT_NE(std::count(widths.begin(), widths.end(), 64), std::ptrdiff_t(widths.size()));
                     } else {
                       ADD_FAILURE() << "the structure window has no table";
                     }
                     tabs->setCurrentWidget(chart->parentWidget());
                     Shot(w, QStringLiteral("suppliers-structure-chart"));
                   });
}

QString GoodsDynamics(Walk& walk, shell::TMainF& m, const QString& account, bool purchases) {
  // Sales and purchases share one window class. The flag picks the menu item and the prefix of the
  // screenshot names, so the pictures of the two runs do not overwrite each other.
  const QString shot = purchases ? QStringLiteral("goods-purchases") : QStringLiteral("goods-dynamics");
  return RunReport(walk, m, purchases ? "MenuProfTvP" : "MenuProfTv", QStringLiteral("TFormRepProfTv"), account, {},
                   shot, [shot](QWidget* w) {
                     auto* tabs = Child<QTabWidget>(w, QStringLiteral("PCReport"));
                     auto* chart = Child<chart::ChartWidget>(w, QStringLiteral("ChartInfo"));
                     if (!tabs || !chart) return;
                     // The pages are optional: one that is missing is passed over and the others
                     // are still pictured.
                     if (QWidget* dop = Child<QWidget>(w, QStringLiteral("SheetDop"))) {
                       tabs->setCurrentWidget(dop);
                       Shot(w, shot + QStringLiteral("-restrictions"));
                     }
                     if (QWidget* grid = Child<QWidget>(w, QStringLiteral("SheetGrid"))) {
                       tabs->setCurrentWidget(grid);
                       Shot(w, shot + QStringLiteral("-grid"));
                     }
                     tabs->setCurrentWidget(chart->parentWidget());
                     Shot(w, shot + QStringLiteral("-chart"));
                   });
}

// ---- The stock and sales structure by goods groups ----
QStringList StockSalesStructureByGroups(Walk& walk, shell::TMainF& m, const QString& account) {
  QWidget* w = OpenFromMenu(m, "MenuRepOstStGr", QStringLiteral("TFormRepSt"), "the stock and sales structure");
  if (!w) return {};
  // The same account choice as in the long RunReport, but opened by an action instead of the BSh
  // button. The handler is again registered first and refers to the account argument, so it must
  // run before this function returns.
  walk.onModal({QStringLiteral("the accounts list"), walkReportsIsDirectory, [&](QWidget* dir) {
                  auto* list = Child<QTableWidget>(dir, QStringLiteral("StGVideo"));
                  const int row = list ? WalkReportsRowOf(list, account) : -1;
                  ASSERT_GE(row, 0) << "no account " << account.toStdString();
                  list->setCurrentCell(row, 1);
                  Click(dir, QStringLiteral("ButtonSelect"));
                }});
  // A QAction is not a widget, so it is looked up with findChild and triggered directly instead of
  // being clicked.
  auto* choose = w->findChild<QAction*>(QStringLiteral("ASelectSh"));
  if (choose) choose->trigger();
  // The window shows the chosen account at the end of its caption. This also catches the case
  // where the action was not found and nothing was chosen.
  EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" / ") + account)) << w->windowTitle().toStdString();
  Shot(w, QStringLiteral("stock-sales-structure"));
  QStringList out;
  // Reading starts at row 0, so the top row of the grid is part of the result.
  if (auto* grid = Child<QTableWidget>(w, QStringLiteral("StGRep")))
    for (int r = 0; r < grid->rowCount(); ++r) {
      QStringList cells;
      // Ordinary and no-break spaces are both removed, also inside the text, so grouped figures
      // compare plainly: "1 234,50" becomes "1234,50". The same happens to names in column 1,
      // where "A B" becomes "AB".
      for (int c : {1, 6, 7, 8})
        cells << (grid->item(r, c) ? grid->item(r, c)->text().remove(QLatin1Char(' ')).remove(QChar(0xA0)) : QString());
      out << cells.join(QLatin1Char('|'));
    }
  w->close();
  return out;
}

}  // namespace lmw::test

// ---- the sales and stock analysis ----

namespace lmw::test {

QString SalesAndStockAnalysis(Walk& walk, shell::TMainF& m, const QString& account) {
  // Three switches are turned on for the quantity and sum columns before the run. The callback
  // only pictures the second options page and is content if that page is missing.
  return RunReport(walk, m, "MenuRepSaleA", QStringLiteral("TFormRepSaleA"), account, {"CBoxKol", "CBoxSum", "CBoxNacSum"},
                   QStringLiteral("sales-and-stock"), [](QWidget* w) {
                     if (auto* tabs = Child<QTabWidget>(w, QStringLiteral("PCReport")))
                       if (QWidget* dop = Child<QWidget>(w, QStringLiteral("SheetOptions2"))) {
                         tabs->setCurrentWidget(dop);
                         Shot(w, QStringLiteral("sales-and-stock-restrictions"));
                       }
                   });
}

}  // namespace lmw::test

namespace lmw::test {

QString BuyersDynamics(Walk& walk, shell::TMainF& m, const QString& account) {
  return RunReport(walk, m, "MenuTempDinamKl", QStringLiteral("TFormTempSaleKl"), account, {},
                   QStringLiteral("buyers-dynamics"), [](QWidget* w) {
                     auto* tabs = Child<QTabWidget>(w, QStringLiteral("PCReport"));
                     // Needed only to find the chart's page for the picture; no values are read
                     // from the chart.
                     auto* chart = Child<chart::ChartWidget>(w, QStringLiteral("ChartDinam"));
                     if (!tabs || !chart) return;
                     tabs->setCurrentWidget(chart->parentWidget());
                     Shot(w, QStringLiteral("buyers-dynamics-chart"));
                   });
}

QString DynamicsWithAmounts(Walk& walk, shell::TMainF& m, const QString& account, QString& totals) {
  return RunReport(walk, m, "MenuDinamSaleDop", QStringLiteral("TFormDinamSaleDopA"), account, {},
                   QStringLiteral("dynamics-amounts"), [&totals](QWidget* w) {
                     auto* grid = Child<QTableWidget>(w, QStringLiteral("StGrid"));
                     // Without a table or rows, totals keeps whatever the caller had in it, so it
                     // should be passed in empty.
                     if (!grid || grid->rowCount() < 1) return;
                     QStringList cells;
                     // The last row is taken as the totals by its position alone, without looking
                     // at a caption. The printed text is returned separately as the function's
                     // result.
                     const int last = grid->rowCount() - 1;
                     for (int c = 0; c < grid->columnCount(); ++c)
                       cells << (grid->item(last, c) ? grid->item(last, c)->text().trimmed() : QString());
                     totals = cells.join(QLatin1Char('|'));
                   });
}

}  // namespace lmw::test

namespace lmw::test {

QString SalesAndStockByGroups(Walk& walk, shell::TMainF& m, const QString& account) {
  // Needs neither switches nor a callback, so the printed text is all that is gathered.
  return RunReport(walk, m, "MenuRepGrupSale", QStringLiteral("TFormRepGrupSale"), account, {},
                   QStringLiteral("groups-sales-stock"));
}

}  // namespace lmw::test

namespace lmw::test {

MakerSet ZqxFiles(Walk& walk, shell::TMainF& m, const QString& folder) {
  MakerSet out;
  RunMakerWindow(
      walk, m, "MenuRepZQX", QStringLiteral("Отчет о продажах (Зелмарк-М)"),
      {{"Папка для экспорта", folder}, {"Конечная дата", Tomorrow()}}, QStringLiteral("zqx"),
      [&](QWidget*) {
        out.files = QDir(folder).entryList({QStringLiteral("DMT_*.txt")}, QDir::Files, QDir::Name);
        // The documents come first and their lines follow directly, with nothing put between the
        // two texts. If one file is missing, the other still comes through alone.
        out.sales = ReadCp1251(folder, QStringLiteral("DMT_Set_DocumentEx.txt")) +
                    ReadCp1251(folder, QStringLiteral("DMT_Set_DocItemEx.txt"));
      },
      QStringLiteral("zqx-conditions"));
  return out;
}

QString UniversalSales(Walk& walk, shell::TMainF& m, QString* grid) {
  // Stays empty if the window does not open or has no printed view.
  QString text;
  RunMakerWindow(walk, m, "MenuRepKvirt2", QStringLiteral("Отчет о продажах (универсальный)"),
                 {{"Конечная дата", Tomorrow()}}, QStringLiteral("universal-sales"), [&](QWidget* w) {
                   auto* memo = Child<QPlainTextEdit>(w, QStringLiteral("MemoPrint"));
                   text = memo ? memo->toPlainText() : QString();
                   // The table is copied only when the caller asked for it and the window has one;
                   // otherwise the caller's string is left as it was. Row 0 is included and cells
                   // are not trimmed, so two rows of two cells read "a|b", a line break, then
                   // "c|d".
                   if (auto* t = Child<QTableWidget>(w, QStringLiteral("StGrid")); t && grid) {
                     QStringList rows;
                     for (int r = 0; r < t->rowCount(); ++r) {
                       QStringList cells;
                       for (int c = 0; c < t->columnCount(); ++c)
                         cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
                       rows << cells.join('|');
                     }
                     *grid = rows.join('\n');
                   }
                 });
  return text;
}

}  // namespace lmw::test
