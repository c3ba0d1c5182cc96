#pragma once
// The family C manufacturer report windows as rows of the manufacturer
// reports' window table; the one window class of the table builds each.
#include <QString>
#include <vector>

#include "exchange/makers/engine/MakerWindows.h"

namespace lmw::maker {

extern const std::vector<MakerWindowRow> kMakerWindowsC;
// The row of a class name, or null.
const MakerWindowRow* FindMakerWindowC(const QString& className);

}  // namespace lmw::maker
