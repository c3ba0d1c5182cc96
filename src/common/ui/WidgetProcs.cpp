/*
 * Works on a window's widgets: a recursive uncheck, a key filter for decimal fields and a
 * scrolling wrapper.
 */
#include "common/ui/WidgetProcs.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>

#include "base/Globals.h"

namespace lmw {

void UncheckAllBoxes(QObject* component) {
  if (!component) return;
  if (auto* box = qobject_cast<QCheckBox*>(component)) box->setCheckState(Qt::Unchecked);
  for (QObject* child : component->children()) UncheckAllBoxes(child);
}

namespace {
class DecimalKey : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const QString t = static_cast<QKeyEvent*>(e)->text();
    // Compares the typed text, not the key code, so the numeric pad's point counts too. Other keys
    // reach the edit unchanged.
    if (t != QStringLiteral(",") && t != QStringLiteral(".")) return false;
    static_cast<QLineEdit*>(o)->insert(QString(globals().DecimalSeparator));
    return true;
  }
};
}  // namespace

void UseDecimalKey(QLineEdit* edit) {
  // The edit is the filter's parent, so the filter is freed with it.
  if (edit) edit->installEventFilter(new DecimalKey(edit));
}

QWidget* Scrolled(QWidget* content) {
  auto* area = new QScrollArea(content->parentWidget());
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setWidget(content);
  return area;
}

}  // namespace lmw
