#pragma once
// What the cloud and publishing windows share: object names the tests find
// the controls by, and the protocol memo every exchange window writes.
#include <QAction>
#include <QPlainTextEdit>
#include <QString>
#include <functional>

namespace lmw::web {

template <class W>
W* named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

inline void addLine(QPlainTextEdit* memo, const QString& line) { memo->appendPlainText(line); }

// A read-only protocol memo.
inline QPlainTextEdit* protocolMemo(QWidget* owner, const char* name) {
  auto* m = named(new QPlainTextEdit(owner), name);
  m->setReadOnly(true);
  return m;
}

// An item of a grid's context menu.
inline QAction* menuItem(QWidget* w, const QString& text, std::function<void()> fn) {
  auto* a = new QAction(text, w);
  QObject::connect(a, &QAction::triggered, w, [fn = std::move(fn)] { fn(); });
  w->addAction(a);
  return a;
}

}  // namespace lmw::web
