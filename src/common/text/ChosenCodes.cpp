#include "common/text/ChosenCodes.h"

#include <QList>
#include <QStringView>

namespace lmw {

ChosenCodes::ChosenCodes(const QString& text) {
  // Only the parts with a ';' on both sides are codes; a part is the code
  // whose number is written exactly so ("07" or "+7" is no code 7).
  const QList<QStringView> parts = QStringView(text).split(u';');
  for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
    bool ok = false;
    const qlonglong code = parts[i].toLongLong(&ok);
    if (ok && QString::number(code) == parts[i]) codes_.insert(int64_t(code));
  }
}

}  // namespace lmw
