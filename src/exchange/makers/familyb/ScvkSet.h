#pragma once
// The ЩВК report: "lm_00_<today>.csv" (a line per sales-invoice line, 14
// ";"-split fields) and "<today>.xml", the SALESTOCK document of attribute
// rows (the distributor, agents, outlets, the sales lines and five days of
// stock). The document's entries come from the database only: in file mode
// it holds its head and empty sections.
#include <QString>

namespace lmw::maker {

struct MakerRun;

// A CSV value: a ";", CR or LF would break the line into other fields.
QString ScvkField(const QString& s);
void WriteScvkSet(MakerRun& run);

}  // namespace lmw::maker
