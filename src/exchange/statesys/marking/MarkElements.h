#pragma once
// The marking elements under a line's ДопСведТов that the tobacco and the
// milk and water transfer documents share.
#include <QString>
#include <functional>
#include <vector>

#include "store/RecordsDocs.h"

namespace pugi {
class xml_node;
}
namespace lmw {
class TNkElem;
}

namespace lmw::edoc {

// The code rows of the marking list that belong to the line, in list order.
std::vector<const TNkElem*> CodesOfLine(const std::vector<TNkElem>& codes, const Prihod_2& line);
// Transport packages (type 3) as ИдентТрансУпак with the whole code, then
// one element of the group packages (type 2) as НомУпак, then one of the
// units (type 1) as КИЗ, each cut; the last two even when empty.
void WriteMixedCodes(pugi::xml_node dop, const std::vector<const TNkElem*>& codes,
                     const std::function<QString(const QString&)>& cut);

}  // namespace lmw::edoc
