#include "shell/ui/start/FormPending.h"

#include <QLabel>
#include <QVBoxLayout>

namespace lmw::shell {

TFormPending::TFormPending(const WindowRequest& r, QWidget* parent) : TFormFundament(parent) {
  className = r.className;
  subsystem = r.subsystem;
  args = r.args;
  setObjectName(r.className);
  caption_ = r.caption;
  setWindowTitle(r.caption.isEmpty() ? QStringLiteral("Окно не построено") : r.caption);
  LabInfo = new QLabel(Text(), this);
  LabInfo->setWordWrap(true);
  auto* l = new QVBoxLayout(this);
  l->addWidget(LabInfo);
  resize(420, 160);
  FormCreate();
}

// The user knows the window by its caption; class names and subsystems mean
// nothing to them (the class stays the object's name for the programmer).
QString TFormPending::Text() const {
  if (caption_.isEmpty()) return QStringLiteral("Это окно ещё не построено в этой версии программы.");
  return QStringLiteral("Окно «%1» ещё не построено в этой версии программы.").arg(caption_);
}

}  // namespace lmw::shell
