#include "shell/ui/FormPending.h"

#include <QLabel>
#include <QVBoxLayout>

namespace lmw::shell {

TFormPending::TFormPending(const WindowRequest& r, QWidget* parent) : TFormFundament(parent) {
  className = r.className;
  subsystem = r.subsystem;
  args = r.args;
  setObjectName(r.className);
  setWindowTitle(r.caption.isEmpty() ? r.className : r.caption);
  LabInfo = new QLabel(Text(), this);
  LabInfo->setWordWrap(true);
  auto* l = new QVBoxLayout(this);
  l->addWidget(LabInfo);
  resize(420, 160);
  FormCreate();
}

QString TFormPending::Text() const {
  return QStringLiteral("Окно %1 (подсистема %2) ещё не реализовано в этой версии программы.")
      .arg(className)
      .arg(subsystem);
}

}  // namespace lmw::shell
