#pragma once
// What the cloud and publishing windows share: object names the tests find
// the controls by, and the protocol memo every exchange window writes.
#include <QPlainTextEdit>
#include <QString>

namespace lmw::web {

template <class W>
W* named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

inline void addLine(QPlainTextEdit* memo, const QString& line) { memo->appendPlainText(line); }

}  // namespace lmw::web
