#pragma once
// Marketplace orders (Ozon and Wildberries) into sales invoices: the
// marketplaces' export files loaded into the order list of the database,
// their articles translated into our goods through the article map
// "ozon-art.txt" of the shared folder, and each new shipment made one
// saved and posted cash-mode invoice for the marketplace's buyer.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "model/docs/NkElem.h"
#include "model/exchange/RecWorker.h"

namespace lmw::orders {

// One firm's goods item of an article: its code and how many of our units
// one marketplace unit holds (1 when missing, unreadable or zero).
struct ArticleEntry {
  int32_t code = 0;
  double factor = 1;
};
// "1045/6+2210": 6 of 1045 and 1 of 2210.
std::vector<ArticleEntry> ParseGoodsList(const QString& value);

// The map in file order: article, goods list.
using ArticleMap = std::vector<std::pair<QString, QString>>;
QString ArticleMapPath();
ArticleMap LoadArticleMap();  // a missing file is an empty map
void SaveArticleMap(const ArticleMap& map);
QString ArticleValue(const ArticleMap& map, const QString& article);  // trimmed, empty when none
// Sorted by the whole line, letter case aside, written and read back.
ArticleMap SortArticleMap(const ArticleMap& map);

// [Ozon] of the shared settings.
struct MarketSettings {
  int ShCode = 0, DocType = 1, OrgCode = 101, KlCode = 0, KlCodeWB = 0;
  QString DatWB = QStringLiteral("Дата создания"), NumWB = QStringLiteral("Номер задания"),
          NameWB = QStringLiteral("Название товара"), ArtWB = QStringLiteral("Артикул поставщика"),
          KolWB = QStringLiteral("Количество"), DatSum = QStringLiteral("Стоимость"), SticWB = QStringLiteral("Стикер");
};
MarketSettings ReadMarketSettings();
void WriteMarketSettings(const MarketSettings& s);

// A line of an export split at ";" outside double quotes (a quoted field
// may hold ";", blanks and commas; "" inside quotes is one quote).
QStringList SplitMarketLine(const QString& line);
// A number with a point or a comma, blanks ignored; 0 when unreadable.
double MarketNumber(const QString& text);

// The loads; each line is stored as it is read, so an error stops the load
// with the lines before it kept. Throw std::runtime_error with the message.
void LoadOzonFile(const QString& path);
void LoadWbFile(const QString& path);
void LoadWbStickers(const QString& path);

// The invoice lines of one order line: an entry a line, the quantity times
// the factor, the line's total kept.
std::vector<TNkElem> InvoiceLinesOf(const TRecOzon& r, const QString& mapValue);

// Makes one saved and posted invoice of the lines for the buyer; its number,
// 0 when nothing was saved.
using MarketInvoiceMaker = std::function<int32_t(std::vector<TNkElem>& lines, int32_t buyer)>;
int32_t MakeMarketplaceInvoice(std::vector<TNkElem>& lines, int32_t buyer, const MarketSettings& s);

// Every new line of the list (in list order) and its shipment; the lines are
// stored with their outcome. -1 when another workstation is processing.
int ProcessNewOrders(std::vector<TRecOzon>& list, const ArticleMap& map, const MarketSettings& s,
                     const MarketInvoiceMaker& make = {});

// The list of [from, to) by day, the largest ID first.
std::vector<TRecOzon> LoadOrderList(const QDate& from, const QDate& to);
// "Не обрабатывать": 0 and -1 swap; a line with an invoice stays.
void ToggleSkip(TRecOzon& r);

}  // namespace lmw::orders
