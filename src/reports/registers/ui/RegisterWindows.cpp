/*
 * Holds the small pieces that several register windows plug into their constructors and click
 * handlers. They work on widgets handed in by the caller; what must outlive a call sits in shared
 * pointers captured by the callbacks or in a flag the window owns.
 */
#include "reports/registers/ui/RegisterWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QTableWidget>
#include <memory>

#include "clients/KlientDir.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/fields/NamedListFill.h"
#include "reports/framework/ui/FormRepStandart.h"
#include "store/NamedLists.h"

namespace lmw::reports {

// currentChanged reports only the new page, so the previous index is kept in a shared int. With
// the conditions on page 0, going 0 to 2 runs the register, while 2 to 1 or 2 to 0 does not.
void RunOnLeavingConditions(TFormRepStandart* w) {
  auto last = std::make_shared<int>(w->PCReport->currentIndex());
  QObject::connect(w->PCReport, &QTabWidget::currentChanged, w, [w, last](int now) {
    const int before = *last;
    *last = now;
    // The remembered index is already updated, so a page switch made during the run is not taken
    // for leaving the conditions again.
    if (w->PCReport->widget(before) == w->SheetOptions && w->PCReport->widget(now) != w->SheetOptions)
      w->ButtonWorkClick();
  });
}

bool CurrentDocNumber(const QTableWidget* grid, int& n) {
  const int row = grid->currentRow();
  if (row < 0 || !grid->item(row, 0)) return false;
  bool ok = false;
  // n is overwritten even on failure, with 0, so use it only after true.
  n = grid->item(row, 0)->text().trimmed().toInt(&ok);
  return ok;
}

std::function<void(int, int)> ProgressOf(QWidget* parent) {
  // Copies of the callback share this pointer and so one window, created on the first report and
  // again after each hiding.
  auto duma = std::make_shared<TFormDuma*>(nullptr);
  return [parent, duma](int stage, int percent) {
    if (percent < 0) {
      if (*duma) {
        (*duma)->hide();
        (*duma)->deleteLater();
        *duma = nullptr;
      }
      return;
    }
    if (!*duma) {
      *duma = new TFormDuma(parent);
      (*duma)->show();
    }
    // Stages from 1 up are passed on with the percent; for 0 or less the percent goes alone.
    if (stage >= 1)
      (*duma)->SetGProcInt(percent, 100, stage, 2);
    else
      (*duma)->SetGProc(percent);
  };
}

void AddSumsChoice(QGroupBox* box, QRadioButton*& rub, QRadioButton*& val) {
  // A widget can have only one layout, so an existing one is reused.
  auto* l = box->layout() ? box->layout() : new QVBoxLayout(box);
  rub = new QRadioButton(QStringLiteral("суммы в рублях"), box);
  val = new QRadioButton(QStringLiteral("суммы в валюте"), box);
  rub->setObjectName(QStringLiteral("RBRub"));
  val->setObjectName(QStringLiteral("RBVal"));
  rub->setChecked(true);
  l->addWidget(rub);
  l->addWidget(val);
}

QAction* AddShowDocumentAction(QTableWidget* grid, QWidget* owner) {
  auto* a = new QAction(QStringLiteral("Показать документ"), owner);
  a->setObjectName(QStringLiteral("MenuVideo"));
  a->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
  // This policy makes the grid's popup menu out of its own actions.
  grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  grid->addAction(a);
  return a;
}

QCheckBox* AddCheck(QWidget* parent, QLayout* into, const char* name, const QString& caption, bool on) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setChecked(on);
  into->addWidget(c);
  return c;
}

void DocTypesOnlyClick(QCheckBox* box, QComboBox* list, bool& filled) {
  list->setEnabled(box->isChecked());
  // Filled once per window, so unticking and ticking again keeps the user's pick.
  if (box->isChecked() && !filled) {
    filled = true;
    FillComboGrup(list, namedLists().ProvNames, QString());
    list->setCurrentIndex(0);
  }
}

void OrgsOnlyClick(QCheckBox* box, QComboBox* list, bool& filled) {
  list->setEnabled(box->isChecked());
  if (box->isChecked() && !filled) {
    filled = true;
    // The code travels as item data, to be read with currentData.
    for (const auto& [name, code] : KlientDir().LoadOrgStrings()) list->addItem(name, int(code));
    list->setCurrentIndex(0);
  }
}

}  // namespace lmw::reports
