#include "kkm/ui/KkmUi.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace lmw::kkm {

QLineEdit* AddPayField(QGridLayout* g, int row, const QString& caption, const char* name, const char* buttonName,
                       QToolButton** button) {
  auto* ed = new QLineEdit;
  ed->setObjectName(QLatin1String(name));
  g->addWidget(new QLabel(caption), row, 0);
  g->addWidget(ed, row, 1);
  auto* b = new QToolButton;
  b->setObjectName(QLatin1String(buttonName));
  b->setText(QStringLiteral("="));
  b->setToolTip(QStringLiteral("Сумма документа"));
  g->addWidget(b, row, 2);
  if (button) *button = b;
  return ed;
}

void SetEnabledAll(const QList<QWidget*>& ws, bool on) {
  for (QWidget* w : ws)
    if (w) w->setEnabled(on);
}

}  // namespace lmw::kkm
