#pragma once
// The HTML page a print form writes, read back for showing.
#include <QByteArray>
#include <QString>

namespace lmw {

// The forms write Windows-1251 like every other print file; a page that
// declares UTF-8 in its head (or starts with the UTF-8 mark) is read as such.
QString BlankHtmlText(const QByteArray& page);

}  // namespace lmw
