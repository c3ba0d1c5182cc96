#pragma once
// Integer settings of a goods window per operator: the options table in SQL
// mode outside cloud mode, "options.ini" of COMMON otherwise. Errors give
// the default or are dropped; nothing is written in read-only mode.
#include <QString>

namespace lmw::goods {

// The section of a window: its component name, "_" and the operator code.
QString OptSection(const QString& componentName);
int ReadOptInt(const QString& section, const QString& key, int def);
void WriteOptInt(const QString& section, const QString& key, int value);

}  // namespace lmw::goods
