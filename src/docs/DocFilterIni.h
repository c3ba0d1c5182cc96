#pragma once
// The goods-list filter of a document editor in the data folder's
// "filter.ini", one section per document kind (quantities as thousandths).
#include <QString>

namespace lmw {

struct TFilterRec;

void LoadFilterSection(TFilterRec& f, const QString& section);
void SaveFilterSection(const TFilterRec& f, const QString& section);

}  // namespace lmw
