#pragma once
// What the list editors of the discount rules and client lists do with
// their rows apart from the window: the cell texts, the row orders, the
// numbers typed into cells, new rows and the scale by sum in either store.
#include <QString>
#include <vector>

#include "model/journals/ListElems.h"

namespace lmw {

// Column 0: "Удал." for a row marked for deletion, else its number from 1.
QString SaleMarkText(bool del, int ind);
// A number typed into a cell, read with the program's decimal separator;
// false (nothing read) for a text that is no number.
bool ReadSaleNumber(const QString& text, double& v);
// Typed "," and "." as the program's decimal separator.
QString SaleDecimalText(const QString& text);

// The orders of the rows. None reports two rows equal: a row placed among
// equal keys goes before them, so every row stays. Have is the row in the
// list, add the one being placed.
int CompSysSaleRows(const TSysSaleElem& have, const TSysSaleElem& add);          // by Sum
int CompSysSaleBankRows(const TSysSaleBankElem& have, const TSysSaleBankElem& add);  // by Sum
int CompSaleNames(const TSaleElem& have, const TSaleElem& add);  // Name, byte-wise Windows-1251
int CompTovSaleRows(const TTovSaleElem& have, const TTovSaleElem& add);  // NN, then Sum

// New rows: the threshold one above the last row's (0 for an empty list),
// every percent 0.
TSysSale NewSysSaleRow(const TSysSale* last);
TSysSaleBank NewSysSaleBankRow(const TSysSaleBank* last);
// A client chosen in the directory: its code and the first 40 characters of
// its name, value 0.
TSale NewSaleRow(int32_t code, const QString& name);
// A goods item chosen in the picker: its code and the first 40 characters
// of its name, threshold and percent 0.
TTovSale NewTovSaleRow(double model, const QString& name);

// "  Товар" of the goods discounts: the whole code by "%5d", a blank, the name.
QString TovSaleGoodsText(const TTovSale& r);

// The scale by sum as the editor keeps it: SYS_SALE in DOCSUM order when
// SysSaleInSql(), else "\dat\fsyssale.dat" in file order. The caller holds
// the store lock for the file.
std::vector<TSysSale> LoadSysSaleRows();
// Replaces the scale whole; raises when it was not stored (the database
// keeps its old scale then).
void SaveSysSaleRows(const std::vector<TSysSale>& rows);

// "Сохранить" of the general discount dialog: the typed text ("," and "."
// as decimal separator) rounded to 2 decimals becomes the general discount
// and is stored, only when it is a number other than the value in force.
// True when it was stored.
bool SetSaleFromText(const QString& text);
// The dialog's text of the general discount ("%4.2f").
QString SetSaleText();

}  // namespace lmw
