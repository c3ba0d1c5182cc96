#pragma once
// Packages of print forms: a text file naming one blank a line, relative to
// the package's folder. Every listed blank is run into its own output file;
// a log records what ran and then the text of every output.
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/RecStr.h"

namespace lmw {

// The produced files in order, each with the font size and orientation ("P"
// or "L") to print it with; status takes the status of the last run. A
// missing package gives nothing and writes no log.
std::vector<std::pair<QString, TRecPrintParam>> RunBlankPackage(const QString& package, const QString& log,
                                                                int32_t& status);

}  // namespace lmw
