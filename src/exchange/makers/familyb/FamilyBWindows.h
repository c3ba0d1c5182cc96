#pragma once
// The family B manufacturer report windows as rows of the manufacturer
// reports' window table: the six-file sets (Denvar, QJV, Norvel, Kvarnel,
// Halbrin 2015), Devidudi's day sheets and the Vodalis set. The one window
// class of the table builds each of them.
#include <QString>
#include <vector>

#include "exchange/makers/engine/MakerWindows.h"

namespace lmw::maker {

extern const std::vector<MakerWindowRow> kMakerWindowsB;
// The row of a class name, or null.
const MakerWindowRow* FindMakerWindowB(const QString& className);

}  // namespace lmw::maker
