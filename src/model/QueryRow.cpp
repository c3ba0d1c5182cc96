/*
 * Reads a date column, giving EmptyDate for NULL without calling asDateTime.
 */
#include "model/QueryRow.h"

#include "base/Dates.h"

namespace lmw {

TDateTime QueryRow::dateOrEmpty(const QString& column) const { return isNull(column) ? EmptyDate : asDateTime(column); }

}  // namespace lmw
