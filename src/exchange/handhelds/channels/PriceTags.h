#pragma once
// The shared price tags printed from the picking window: the report of a
// tag kind over the tag list, each tag or one tag several times.
#include <QString>
#include <memory>
#include <vector>

#include "model/goods/BzListRec.h"

namespace lmw::report {
class Report;
}

namespace lmw::reps {

// The template of a tag kind of the list: 0 "большой ценник (1)" FRRep02,
// 1 FRRep04, 2 "маленький ценник (1)" FRRep03, 3 FRRep05; empty for others.
QString TagTemplate(int kind);
// Copies of one tag: the whole number's absolute value, 1 when none.
int TagCopies(const QString& text);
// "Name", "BarCode" (the tag's note: the goods barcode put there by the
// invoice), "Cen"; empty for any other.
QString TagValue(const TListCenElem& tag, const QString& var);
// The prepared report: every tag, or the tag One Count times. Null (Error
// set) when the kind has no template or the report cannot be made.
std::unique_ptr<report::Report> MakeTagReport(const std::vector<TListCenElem>& tags, int kind, int one, int count,
                                              QString* error);

}  // namespace lmw::reps
