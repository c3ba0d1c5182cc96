#pragma once
// Small pieces the register windows share: a labelled field with its fill
// button, the switching of a list of controls.
#include <QList>
#include <QString>

class QWidget;
class QLineEdit;
class QToolButton;
class QGridLayout;

namespace lmw::kkm {

// A line of a grid layout: caption, field and the "=" button that fills it.
QLineEdit* AddPayField(QGridLayout* g, int row, const QString& caption, const char* name, const char* buttonName,
                       QToolButton** button);
void SetEnabledAll(const QList<QWidget*>& ws, bool on);

}  // namespace lmw::kkm
