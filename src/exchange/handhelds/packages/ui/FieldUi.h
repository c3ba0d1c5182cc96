#pragma once
// Small builders the field force's windows share.
#include <QPushButton>
#include <QString>

namespace lmw::reps {

inline QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

}  // namespace lmw::reps
