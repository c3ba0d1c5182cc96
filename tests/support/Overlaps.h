#pragma once
// Layout checks of the window tests: widgets drawn over each other.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace lmw::test {

// The pairs of shown widgets of a page whose frames overlap, each as
// "name/class × name/class".
inline QStringList overlapsOn(QWidget* page) {
  std::vector<QWidget*> ws;
  for (QWidget* c : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (c->isVisibleTo(page) && !c->isWindow()) ws.push_back(c);
  QStringList out;
  for (size_t i = 0; i < ws.size(); ++i)
    for (size_t j = i + 1; j < ws.size(); ++j)
      if (ws[i]->geometry().intersects(ws[j]->geometry()))
        out << ws[i]->objectName() + QLatin1Char('/') + QString::fromLatin1(ws[i]->metaObject()->className()) +
                   QStringLiteral(" × ") + ws[j]->objectName() + QLatin1Char('/') +
                   QString::fromLatin1(ws[j]->metaObject()->className());
  return out;
}

}  // namespace lmw::test
