#pragma once
// The goods-group and facet editor's rules: the new group and facet kept
// beside the current ones, the range that is saved, the extra group names of
// the Varnet database, and the passes that carry the catalogue's groups into
// the stored documents.
#include <QString>

#include "goods/editors/AttrEdit.h"

namespace lmw::goods {

// Keeps the first record of every goods code (the smallest Nom) and drops the
// other rows of the code: these editors show one row per code.
void KeepFirstRowPerCode(TStGCollect& g);

// Columns 2..8: current group, new group, current facet, new facet, the
// three extra group names.
QString GrupCellText(const TBzElem& e, int col);
// Takes an edited text. New group (3) and facet (5): a whole number, else the
// value stays; the row is marked when it differs from the current value and
// never unmarked. Extra names (6..8): trimmed, cut to 50, marked on change.
void TakeGrupText(TBzElem& e, int col, const QString& text);
// A new group or facet is stored only in 1..199.
bool GrupSavable(double v);
void CopyGrupToCard(const TBzElem& row, Baz& rec);
// After a save the row's current group and facet are the values stored.
void GrupSaved(TBzElem& row);
// SQL: the catalogue, the opening balances and the receipt, revaluation,
// transfer and invoice lines of the code, group then facet; the extra names
// when `dopGr`.
void SaveGrupSql(const TBzElem& row, bool dopGr);
// The file walk: a record takes the first row of its code's current group
// and facet when both lie in 1..200.
DocAttrWriter GrupWriter(const AttrCodeIndex& index);
// SQL: five passes over the rows (receipt, revaluation, transfer, invoice
// lines, opening balances), each group and facet in 1..199.
void GrupSqlPasses(const TStGCollect& g, const StageProgress& progress = {});

}  // namespace lmw::goods
