#include "exchange/manufacturer_reports/ui/familyb/FamilyBWindowsUi.h"

#include <QVariant>

#include "exchange/manufacturer_reports/familyb/FamilyBWindows.h"
#include "exchange/manufacturer_reports/ui/FormMakerReport.h"
#include "shell/WindowRegistry.h"

namespace lmw::maker {

void registerMakerWindowsB(shell::WindowRegistry& r) {
  for (const MakerWindowRow& row : kMakerWindowsB) {
    const MakerWindowRow* p = &row;
    r.add(QString::fromLatin1(row.className), 35, [p](QObject* owner, const QVariantList& args) -> QObject* {
      return new TFormMakerReport(*p, args.isEmpty() ? 0 : args.front().toInt(), qobject_cast<QWidget*>(owner));
    });
  }
}

}  // namespace lmw::maker
