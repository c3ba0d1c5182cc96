/*
 * Builds the controls that the books' conditions pages are made of and reads their state back. A
 * builder names its control, adds it to the given layout and returns it for the window to keep. On
 * a run the window collects the checked codes with BookChecked and starts the calculation through
 * RunBook.
 */
#include "reports/settlements/books/ui/BookUi.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "clients/KlientDir.h"
#include "common/ui/NamedListFill.h"
#include "reports/settlements/books/BookPages.h"

namespace lmw::reports {

QLineEdit* BookNumberEdit(QWidget* parent, QVBoxLayout* lay, const char* name, const QString& label,
                          const QString& text, const QString& reset) {
  auto* row = new QHBoxLayout;
  auto* l = new QLabel(label, parent);
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(QLatin1String(name));
  row->addWidget(l);
  row->addWidget(e);
  row->addStretch();
  lay->addLayout(row);
  // Enter or loss of focus brings this check. toInt fails on empty text, letters and numbers
  // outside int: with reset "1" an emptied edit shows 1 again, while "1.5" without a reset stays
  // as typed and the edit takes the focus back.
  QObject::connect(e, &QLineEdit::editingFinished, e, [e, reset] {
    bool ok = false;
    e->text().trimmed().toInt(&ok);
    if (ok) return;
    if (reset.isEmpty())
      e->setFocus();
    else
      e->setText(reset);
  });
  return e;
}

QListWidget* BookTypeList(QWidget* parent, QVBoxLayout* lay, const char* name, const QString& caption,
                          const TGrupNameList& list) {
  auto* g = new QGroupBox(caption, parent);
  auto* l = new QVBoxLayout(g);
  auto* box = new QListWidget(g);
  box->setObjectName(QLatin1String(name));
  FillCheckListGrup(box, list);
  l->addWidget(box);
  lay->addWidget(g);
  return box;
}

// The set holds the entries' codes, not their row positions; with nothing checked it is empty.
std::set<int> BookChecked(const QListWidget* box) {
  std::set<int> out;
  for (int i = 0; i < box->count(); ++i)
    if (box->item(i)->checkState() == Qt::Checked) out.insert(CheckListKod(box, i));
  return out;
}

QComboBox* BookOrgCombo(QWidget* parent, QVBoxLayout* lay) {
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Организация"), parent);
  label->setObjectName(QStringLiteral("Label8"));
  auto* c = new QComboBox(parent);
  c->setObjectName(QStringLiteral("ComBoxOrg"));
  c->addItem(QStringLiteral("(все)"), 1000);
  for (const auto& [text, code] : KlientDir().LoadOrgStrings())
    if (!text.trimmed().isEmpty()) c->addItem(text, code);
  c->setCurrentIndex(0);
  row->addWidget(label);
  row->addWidget(c, 1);
  lay->addLayout(row);
  return c;
}

// Other exceptions pass without touching the focus. As the refusal is raised on, whatever the
// caller has after RunBook is skipped.
void RunBook(QLineEdit* count, const std::function<void()>& run) {
  try {
    run();
  } catch (const BookInputError&) {
    if (count) count->setFocus();
    throw;
  }
}

}  // namespace lmw::reports
