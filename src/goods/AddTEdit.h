#pragma once
// The goods list editor's rule for an edited batch: which card fields count
// as a change, which the batch takes from the card, and when the edit makes
// a new batch instead (a changed price, date, section, wholesale price, size,
// colour or dimension).
#include "model/goods/BzElem.h"

namespace lmw::goods {

// Purchase and accounting prices closer than this are the same price.
inline constexpr double kAddTPriceTolerance = 0.00005;

// Any field of the change test differs between the card and the batch.
bool AddTCardChanged(const TRecPos& card, const Baz& batch);
// The descriptive fields of the card go into the batch.
void AddTTakeCard(const TRecPos& card, Baz& batch);
// A batch field of the card differs from the batch.
bool AddTBatchChanged(const TRecPos& card, const Baz& batch);

enum class AddTEditOutcome { Nothing, Rewrite, NewBatch };

struct AddTEditResult {
  AddTEditOutcome outcome = AddTEditOutcome::Nothing;
  TBzElem newBatch;  // for NewBatch: the batch to insert and append
};

// Applies an accepted card (name already padded) to the current item: for
// Rewrite the item holds the record to store; for NewBatch the item keeps its
// old record and newBatch carries the new one.
AddTEditResult ApplyAddTEdit(const TRecPos& card, TBzElem& item);

// The name padded on the right with underscores to the field's 120 characters.
QString PadGoodsName(const QString& name);

}  // namespace lmw::goods
