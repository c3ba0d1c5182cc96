#pragma once
// The Зорвин exchange from the database: "references.xml" (firms, buyers,
// buy points, store, employees, goods groups, goods with units and prices),
// a documents file per run in "client" announced in "filelog.xml", and
// "registers.xml" (stock by goods, debts), all through the sales-force
// exchanges' line writer; and the grid of what was sold.
#include <QString>
#include <utility>

namespace lmw::maker {

struct MakerRun;

// The distribution channel and buy point type codes of a buyer type's
// stored text "channel-type": "2" and "9" without a "-".
std::pair<QString, QString> ZorvinTypeCodes(const QString& stored);

void WriteZorvinSet(MakerRun& run);

}  // namespace lmw::maker
