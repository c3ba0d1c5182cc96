#pragma once
// The rules of the smaller goods attribute editors: VAT rates, names, notes
// and certificate dates, weights, sequence numbers, volumes and additional
// codes; their text files and the volume pass into the stored documents.
#include <QString>
#include <functional>

#include "goods/editors/AttrEdit.h"

namespace lmw::goods {

// ---- VAT rates ----

// Every row's incoming rate takes its rate; every row marked.
void NdsSetIncoming(TStGCollect& g);
// 18 becomes 20, in the rate and the incoming rate each; rows changed marked.
void NdsSwitch18To20(TStGCollect& g);
// The six rates of a row into a stored card.
void CopyNdsToCard(const TBzElem& row, Baz& rec);
void SaveNdsSql(const TBzElem& row);
// " КП - " supplier " ДП - " receipt date after the padded code.
QString NdsStatus(const Baz& b);

// ---- names ----

// A new name as the names editor keeps it: padded with 120 underscores, cut
// to 250.
QString PaddedName(const QString& text);
// "code;name;" lines: every row of the code with a non-blank name gets it and
// is marked. Throws AttrFileError.
void NameLoadFile(TStGCollect& g, const QString& path);

// ---- notes and certificate dates ----

// The certificate date typed as "dd.mm.yy" (or with a four-digit year);
// false for a text that is no calendar day.
bool ReadCertDate(const QString& text, TDateTime& out);
// The row's text for sorting, searching and column 1: with the manufacturer's
// code in front when `byMaker`; the order leaves out the blank after it.
QString PrimSortKey(const TBzElem& e, bool byMaker, bool forOrder);
// "code;note;" for every row in grid order, the note trimmed.
void PrimExportFile(const TStGCollect& g, const QString& path);
// "key;note" lines: every row whose trimmed name51 equals a key (any letter
// case) gets its note (cut to 156) and is marked; a blank note or a repeated
// key is ignored. Throws AttrFileError.
void PrimImportFile(TStGCollect& g, const QString& path);

// ---- sequence numbers ----

// The new number `text` for row `ind`: when it is no whole number nothing
// changes; when it differs from the stored one and is above 0, every other
// row numbered as high or higher moves up by one.
void SnTake(TStGCollect& g, int ind, const QString& text);

// ---- additional codes ----

// "code;text;" for every row whose trimmed field is not blank.
void SaveAttrCodeFile(const TStGCollect& g, const QString& path, const std::function<QString(const Baz&)>& field);
// Every row whose trimmed field is blank gets its code in digits; the count.
int SetCodesOnEmpty(TStGCollect& g, const std::function<QString(const Baz&)>& field,
                    const std::function<void(Baz&, const QString&)>& set);
// "code;text;" lines into name8 of every row of the code. Throws AttrFileError.
void Name8LoadFile(TStGCollect& g, const QString& path);

// ---- volumes ----

// The walk's value of a code: the first row with that exact code, its new
// volume when marked, else its loaded one; written only above 0.
DocAttrWriter VolWriter(const AttrCodeIndex& index);

}  // namespace lmw::goods
