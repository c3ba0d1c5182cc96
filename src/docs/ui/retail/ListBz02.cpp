/*
 * Runs a narrow variant of the goods list as a modal dialog, reusing the one already under the
 * owner.
 */
#include "docs/ui/retail/ListBz02.h"

namespace lmw {

TFormListBz02::TFormListBz02(QWidget* parent) : goods::TFormListBz(parent) {
  setObjectName(QStringLiteral("FormListBz02"));
  setWindowTitle(QStringLiteral("Список товаров"));
  StGColBaza->SetColWidth(0, 397);
  resize(420, height());
  FHide = true;
}

int ShowListBz02(QWidget* owner) {
  // Finds the dialog by the object name its constructor sets, so both strings must stay equal.
  auto* w = owner ? owner->findChild<QDialog*>(QStringLiteral("FormListBz02"), Qt::FindDirectChildrenOnly) : nullptr;
  auto* lb = dynamic_cast<TFormListBz02*>(w);
  if (!lb) lb = new TFormListBz02(owner);
  return lb->exec();
}

}  // namespace lmw
