#pragma once
// The Vodalis set: seven semicolon files (catalogue, outlets, agents,
// shipments, daily stock, receipts, cancellations), the distributor ID
// first and a ";" after every field, from the database.
#include <QList>
#include <QPair>
#include <QString>

namespace lmw::maker {

struct MakerRun;

// The run is refused in file mode before this.
void WriteVodalisSet(MakerRun& run);

// The agent replacements of the settings' "Replace": a list's comma text of
// "code=replacement" items (an item with a blank, comma or quote in double
// quotes, quotes doubled).
QList<QPair<QString, QString>> ParseCommaPairs(const QString& text);
QString CommaPairsText(const QList<QPair<QString, QString>>& pairs);

// A text of the set: ";" would end the field, TAB, CR and LF shift or split
// it; each becomes a blank.
QString SemicolonField(const QString& s);

}  // namespace lmw::maker
