#include "exchange/makers/csv/VeldenSet.h"

#include "exchange/makers/familyb/SixFileSet.h"
#include "model/ShortText.h"
#include "store/NamedLists.h"

namespace lmw::maker {

QString TTNameTrim(int code) { return ListEntryName(namedLists().TTNames, code).trimmed(); }

// The family's six-file set with Velden's code, names and list: rows from
// the database only (file mode writes the headers and the warehouse row).
void WriteVeldenSet(MakerRun& run) {
  WriteSixFileSet(run, *FindSixFileVariant(QStringLiteral("TFormRepSaleVelden")));
}

}  // namespace lmw::maker
