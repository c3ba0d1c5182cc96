#pragma once
// Lays a template out over its data sets into pages (used by Report).
#include <QString>
#include <functional>
#include <vector>

#include "platform/report/PageModel.h"
#include "platform/report/Template.h"
#include "platform/report/UserDataSet.h"

namespace lmw::report {

// Throws TemplateError when the template asks for what is not there (a data
// set nobody gave).
PreparedReport layoutReport(const Template& t, std::vector<UserDataSet>& dataSets,
                            const std::function<void(Object&)>& beforePrint);

// The text of a value as a report shows it: numbers with the program's
// decimal separator, dates in its short form.
QString valueText(const QVariant& v);

}  // namespace lmw::report
