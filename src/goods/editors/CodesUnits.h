#pragma once
// The manufacturers' codes (or shelf life) and the units of measure of the
// catalogue: their fields, the code file and the writers of the pass that
// copies them into every stored document line.
#include <QString>

#include "goods/editors/AttrEdit.h"

namespace lmw::goods {

// Columns 2..4: name5 (30), name51 (20), name_fs (100).
QString ArtText(const Baz& b, int col);
// Sets the column's text cut to its width; false when the text was equal.
bool SetArtText(Baz& b, int col, const QString& text);
// "code;code 1;code 2;" lines: a non-blank code 1 or 2 into every row of the
// code (onlyEmpty: only where the row's text is blank). Throws AttrFileError.
void ArtLoadFile(TStGCollect& g, const QString& path, bool onlyEmpty);
void CopyArtToCard(const TBzElem& row, Baz& rec);
void SaveArtSql(const TBzElem& row);
// Codes 1 and 2 of the first row of a code into the records: code 1 trimmed
// where it is not blank, code 2 where it is not empty.
DocAttrWriter ArtWriter(const TStGCollect& g);

// The unit cut to its 10 characters; false when equal.
bool SetMeraText(Baz& b, const QString& text);
void CopyMeraToCard(const TBzElem& row, Baz& rec);
void SaveMeraSql(const TBzElem& row);
// The unit of the first row of a code, trimmed, where it is not blank.
DocAttrWriter MeraWriter(const TStGCollect& g);

}  // namespace lmw::goods
