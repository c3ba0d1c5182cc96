#include "shell/ui/DialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace lmw::shell {

QPushButton* LayOutSaveButtons(QDialog* w, QLayout* body, const QString& closeText, const std::function<void()>& save,
                               const std::function<void()>& close) {
  auto* bSave = new QPushButton(QStringLiteral("Сохранить"), w);
  auto* bClose = new QPushButton(closeText, w);
  for (auto* b : {bSave, bClose}) b->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bSave);
  buttons->addWidget(bClose);
  auto* lay = new QVBoxLayout(w);
  lay->addLayout(body, 1);
  lay->addLayout(buttons);
  QObject::connect(bSave, &QPushButton::clicked, w, save);
  QObject::connect(bClose, &QPushButton::clicked, w, close);
  return bSave;
}

}  // namespace lmw::shell
