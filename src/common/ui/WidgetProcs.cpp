#include "common/ui/WidgetProcs.h"

#include <QCheckBox>

namespace lmw {

void UncheckAllBoxes(QObject* component) {
  if (!component) return;
  if (auto* box = qobject_cast<QCheckBox*>(component)) box->setCheckState(Qt::Unchecked);
  for (QObject* child : component->children()) UncheckAllBoxes(child);
}

}  // namespace lmw
