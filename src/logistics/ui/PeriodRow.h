#pragma once
// The period row of the logistics windows: "Даты с" and "по" with their
// calendar date fields.
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

namespace lmw {

inline QHBoxLayout* periodRow(QWidget* owner, QDateEdit*& begin, QDateEdit*& end) {
  auto* row = new QHBoxLayout;
  begin = new QDateEdit(owner);
  end = new QDateEdit(owner);
  for (QDateEdit* d : {begin, end}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  }
  row->addWidget(new QLabel(QStringLiteral("Даты с"), owner));
  row->addWidget(begin);
  row->addWidget(new QLabel(QStringLiteral("по"), owner));
  row->addWidget(end);
  return row;
}

}  // namespace lmw
