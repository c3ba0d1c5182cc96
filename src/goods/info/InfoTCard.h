#pragma once
// The goods information windows' lists and cards: the catalogue (or the
// opening stock) as list items, their order, and the text card of one item
// with its stock by accounting account.
#include <QString>
#include <QStringList>
#include <vector>

#include "model/goods/BzElem.h"

namespace lmw {
class TStGCollect;
}

namespace lmw::goods {

// File mode: one item per card with a code above 1000, KeySel when no stock
// record of its block is used and it is not record 0. SQL mode: every goods
// row, KeySel cleared.
std::vector<TBzElem> LoadInfoTList();
// The opening stock (initbaza.dat / initb_kc.dat, every record; a stock
// record counts as used when its quantity is not exactly 0 or a container
// count at 12, 16, 20 is not 0). SQL mode: the opening rows with their ids.
std::vector<TBzElem> LoadInfoTInitList();

// The list order: 0 for the same goods, else by sequence number (UseSortN)
// or by the name key ("%5.5d " code first with UseCode, "%3.3d " group first
// when sorting by groups); equal keys give -1 so both are kept.
int InfoTCompare(const TBzElem& a, const TBzElem& b, bool sortGrup);
// The text a typed search compares: the name, or the code and the name.
QString InfoTFindKey(const TBzElem& e);
// The order the list shows the items in (stable, so equal keys keep their
// order), as indexes into the items.
std::vector<size_t> InfoTOrder(const std::vector<TBzElem>& items, bool sortGrup);
// The list as the window loads it: that order with the second and later
// items of one goods (equal GoodsIdentityKey) left out, the first kept.
std::vector<size_t> InfoTListOrder(const std::vector<TBzElem>& items, bool sortGrup);
// The window's list loaded: the catalogue (the opening stock with Init) as
// LoadInfoTList gives it, appended to the grid in that list order, each item
// made once where it stays.
void InfoTLoadList(TStGCollect& grid, bool sortGrup, bool init);

struct InfoTCardOptions {
  bool add = false;  // "Расширенная информация": the stock part
  bool zc = true;    // "Закупочные цены"
  bool pst = true;   // "Поставщики"
  bool right31 = false;
};

// The card of the catalogue window, its stock part from the live files or
// from the data module's quantities of row ID.
QStringList InfoTCardLines(TBzElem& e, const InfoTCardOptions& o);
// The card of the opening-stock window.
QStringList InfoTInitCardLines(const TBzElem& e, const InfoTCardOptions& o);
// The distribution card of variant 2: the stock of the item's code by
// account and, inside each, by batch (full: with purchase prices, dates and
// suppliers; FlagInfo set when a positive stock is below the minimal stock).
// File mode only.
QStringList InfoTD02CardLines(TBzElem& e, const InfoTCardOptions& o, bool full);

// The short cards' first lines: the name, the code by "%:8.2f" (with the
// sequence number under UseSortN) and the organisation.
void InfoTShortHead(const Baz& b, QStringList& L);
// The goods group of the 40-character table, under DivGrup.
void InfoTGroupLine(const Baz& b, QStringList& L);

// "%:8.2f" and the like with the workstation's decimal separator.
QString FmtF(int w, int d, double x);

}  // namespace lmw::goods
