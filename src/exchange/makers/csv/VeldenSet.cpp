#include "exchange/makers/csv/VeldenSet.h"

#include "exchange/makers/familyb/SixFileSet.h"

namespace lmw::maker {

// The family's six-file set with Velden's code, names and list: rows from
// the database only (file mode writes the headers and the warehouse row).
void WriteVeldenSet(MakerRun& run) {
  WriteSixFileSet(run, *FindSixFileVariant(QStringLiteral("TFormRepSaleVelden")));
}

}  // namespace lmw::maker
