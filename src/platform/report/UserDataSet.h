#pragma once
// A data set the window answers: a name the template's expressions use, a
// record count, and the value of a field for a record. A name the window
// does not know leaves the value as it was (empty).
#include <QString>
#include <QVariant>
#include <functional>

namespace lmw::report {

struct UserDataSet {
  QString name;
  int recordCount = 0;
  std::function<void(int record, const QString& var, QVariant& value)> getValue;
};

}  // namespace lmw::report
