#pragma once
// The report steps of the main road, each done through the report's window.
#include <QString>
#include <QStringList>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// Отчеты › Отчеты по перемещению товаров › Оборотная ведомость: the period
// of today, the account chosen in the accounts list, "Приход товаров" and
// "Расход товаров" ticked, the sheet run; gives its printed text.
QString Turnover(Walk& walk, shell::TMainF& m, const QString& account);
// … › Оборотно-сальдовая ведомость с ценами: the same, with the sums by
// purchase and by retail prices ticked; gives its printed text.
QString TurnoverWithPrices(Walk& walk, shell::TMainF& m, const QString& account);

// Аналитика › 2.2 Структура продаж ... › по товарам: the period of today,
// the account, "Процент от общего объема" ticked; gives the printed text,
// the grid's rows "name|sales sum|share" and the pie's "label|value|mark".
struct SalesStructureSeen {
  QString text;
  QStringList grid, slices;
};
SalesStructureSeen SalesStructureByGoods(Walk& walk, shell::TMainF& m, const QString& account);

// The purchase structure by goods, the sales dynamics and the purchase
// dynamics, each with the period of today and the account; their texts.
QString PurchaseStructureByGoods(Walk& walk, shell::TMainF& m, const QString& account);
QString SalesDynamics(Walk& walk, shell::TMainF& m, const QString& account);
QString PurchaseDynamics(Walk& walk, shell::TMainF& m, const QString& account);
// The sales structures by buyers (markup and invoice count shown) and by
// goods groups, each with the period of today and the account; their texts.
QString SalesStructureByBuyers(Walk& walk, shell::TMainF& m, const QString& account);
QString SalesStructureByGroups(Walk& walk, shell::TMainF& m, const QString& account);

}  // namespace lmw::test

namespace lmw::test {

// Отчет о продажах (Zevidaravuz): the export folder, the distributor ID
// "D1", the end of the period tomorrow, the run; gives the text of the
// exchange document it wrote (empty when none).
QString PersDocument(Walk& walk, shell::TMainF& m, const QString& folder);

// Отчеты › Отчеты о продажах › Отчет о продажах (Ведаморье): the export
// folder typed, the end of the period tomorrow, the run; gives the names of
// the files it wrote into the folder and the text of its sales file.
struct MakerSet {
  QStringList files;
  QString sales;
};
MakerSet VedamorSet(Walk& walk, shell::TMainF& m, const QString& folder);
// Отчеты для производителей › "(Brevik and Tolmar)": the six text files of
// the day into Folder; the sales file's text.
MakerSet QjvSet(Walk& walk, shell::TMainF& m, const QString& folder);
// Отчеты для производителей › "(Ловерья)": the three tab files of the ten
// days up to today into Folder; the movement file's text.
MakerSet NeonSet(Walk& walk, shell::TMainF& m, const QString& folder);
// Отчеты для производителей › "(ЩВК)": the day's CSV and XML of the 45
// days up to today into Folder; the CSV's text, the XML in sales.
MakerSet ScvkSet(Walk& walk, shell::TMainF& m, const QString& folder, QString* xml);
// Отчеты для производителей › "(Марвик)": the five tab files of the 14 days
// before tomorrow into Folder; the sales file's text.
MakerSet MarvikSet(Walk& walk, shell::TMainF& m, const QString& folder);
// Отчеты для производителей › "Отчет о продажах и остатках (Зарнецкий)" over
// the period the conditions hold, no group ticked: its grid's rows as
// "name|sold packages|closing packages", the total row last.
QStringList BreweryStock(Walk& walk, shell::TMainF& m);

// Аналитика › 1.1 Отчеты по оборотам: the period of today, the form that
// comes with the program, the analysis run; gives its printed text.
QString TurnoverAnalysis(Walk& walk, shell::TMainF& m);
// "2.8 Анализ продаж" of today with no level: the total row's cost and
// sale sums ("cost|sale"); empty when the window did not open (file mode
// refuses it with a box, counted in `refusals`).
QString SalesAnalysisTotal(Walk& walk, shell::TMainF& m, int* refusals = nullptr);
// "Выборка продаж" of today: the grid's rows, each its cells joined by "|"
// (the title row left out).
QStringList SalesSelectionRows(Walk& walk, shell::TMainF& m);

}  // namespace lmw::test

namespace lmw::test {

// Аналитика › 2.2 Структура продаж ... › по поставщикам (with the goods
// items); 2.1 Динамика продаж ... › по товарам and 3.1 Динамика покупок ...
// › по товарам from today by weeks: their printed texts.
QString SalesStructureBySuppliers(Walk& walk, shell::TMainF& m, const QString& account);
QString GoodsDynamics(Walk& walk, shell::TMainF& m, const QString& account, bool purchases);

// The stock and sales structure by goods groups from its menu row on the
// account: the grid's rows as "name /group/|sales at purchase|at accounting|markup".
QStringList StockSalesStructureByGroups(Walk& walk, shell::TMainF& m, const QString& account);

}  // namespace lmw::test

// ---- the sales and stock analysis ----
namespace lmw::test {
// "4.3 Анализ продаж и остатков" over the stock account, every goods item,
// with the quantity and accounting-sum columns: the printed text.
QString SalesAndStockAnalysis(Walk& walk, shell::TMainF& m, const QString& account);
}  // namespace lmw::test

namespace lmw::test {

// Аналитика › 2.1 Динамика продаж ... › по покупателям (weeks) and › по
// общей сумме (доп.анализ): their printed texts; the second also gives its
// grid's totals row (cells joined by "|").
QString BuyersDynamics(Walk& walk, shell::TMainF& m, const QString& account);
QString DynamicsWithAmounts(Walk& walk, shell::TMainF& m, const QString& account, QString& totals);

}  // namespace lmw::test

namespace lmw::test {

// Аналитика › 4.8 Анализ продаж и остатков по группам: its printed text.
QString SalesAndStockByGroups(Walk& walk, shell::TMainF& m, const QString& account);

}  // namespace lmw::test

namespace lmw::test {

// Отчеты для производителей › "(Зелмарк-М)": the export folder typed, the
// end of the period tomorrow (its start 30 days back), the run; the names
// of the text files it wrote, the documents file's text in sales.
MakerSet ZqxFiles(Walk& walk, shell::TMainF& m, const QString& folder);
// Отчеты для производителей › "(универсальный)" up to tomorrow: its printed
// text and the cells of its table, rows joined by "\n", cells by "|".
QString UniversalSales(Walk& walk, shell::TMainF& m, QString* grid);

}  // namespace lmw::test
