#include "docs/retail/ui/ListBz02.h"

#include "base/messages/MessageCatalog.h"

#include <algorithm>

namespace lmw {

TFormListBz02::TFormListBz02(QWidget* parent) : goods::TFormListBz(parent) {
  setObjectName(QStringLiteral("FormListBz02"));
  setWindowTitle(QStringLiteral("Список товаров"));
  StGColBaza->SetColWidth(0, 397);
  // A list to pick from: a screenful of rows under the tabs.
  resize(420, std::max(height(), 420));
  FHide = true;
}

int ShowListBz02(QWidget* owner) {
  auto* w = owner ? owner->findChild<QDialog*>(QStringLiteral("FormListBz02"), Qt::FindDirectChildrenOnly) : nullptr;
  auto* lb = dynamic_cast<TFormListBz02*>(w);
  if (!lb) {
    try {
      lb = new TFormListBz02(owner);
    } catch (const std::exception& e) {
      // The goods file could not be read: nothing is chosen, the caller goes on.
      MesError(QString::fromUtf8(e.what()));
      return QDialog::Rejected;
    }
  }
  return lb->exec();
}

}  // namespace lmw
