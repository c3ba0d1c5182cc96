/*
 * Builds the shared controls of a report's conditions page, reads some of them back, and starts
 * the run when the user clicks away from that page. Edits and combo boxes become rows of one form
 * layout per window, which is found again by its object name. Combo boxes and the document-type
 * list carry codes as item data, so callers work with codes and not with row numbers or captions.
 */
#include "reports/settlements/ui/BuyerUi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "clients/KlientDir.h"
#include "common/ui/fields/NamedListFill.h"
#include "reports/framework/ui/FormRepStandart.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

// Created at first use and found by name afterwards, so RepViews needs no pointer to it.
// ShowCondition searches for the same name, so the two strings have to stay equal.
QFormLayout* formOf(RepViews& w) {
  auto* form = w.SheetOptions->findChild<QFormLayout*>(QStringLiteral("BuyerConditions"));
  if (!form) {
    form = new QFormLayout;
    form->setObjectName(QStringLiteral("BuyerConditions"));
    w.OptionsBox->addLayout(form);
  }
  return form;
}

}  // namespace

QLineEdit* ConditionEdit(RepViews& w, const char* name, const QString& caption, const QString& text) {
  auto* e = new QLineEdit(text, w.SheetOptions);
  e->setObjectName(QLatin1String(name));
  formOf(w)->addRow(caption, e);
  return e;
}

QComboBox* ConditionCombo(RepViews& w, const char* name, const QString& caption) {
  auto* c = new QComboBox(w.SheetOptions);
  c->setObjectName(QLatin1String(name));
  formOf(w)->addRow(caption, c);
  return c;
}

void FillManagerCombo(QComboBox* c) {
  // Clearing first lets a window call this again without doubling the items; the earlier choice is
  // lost and row 0 is chosen again.
  c->clear();
  c->addItem(QStringLiteral("(все)"), 1000);
  c->addItem(QStringLiteral("(нет)"), 0);
  FillComboGrup(c, namedLists().ManagerNames, QString());
  c->setCurrentIndex(0);
}

void FillOrganisations(QComboBox* c) {
  c->clear();
  c->addItem(QStringLiteral("(все)"), 1000);
  for (const auto& [name, code] : KlientDir().LoadOrgStrings()) c->addItem(name, code);
  c->setCurrentIndex(0);
}

QListWidget* DocTypeList(RepViews& w) {
  auto* box = new QGroupBox(QStringLiteral("Только выбранные типы документов"), w.SheetOptions);
  auto* lay = new QVBoxLayout(box);
  auto* list = new QListWidget(box);
  list->setObjectName(QStringLiteral("CLBoxTD"));
  const TGrupNameList& types = namedLists().ProvNames;
  // Slot t is read at index t - 1, so slot 5 is types[4]. Slots with a code of 0 or less give no
  // item, so a list row does not tell the slot and the code has to travel with the item.
  for (int32_t t = 1; t <= 200; ++t)
    if (types[size_t(t - 1)].Kod() > 0) {
      auto* it = new QListWidgetItem(types[size_t(t - 1)].Name(), list);
      it->setData(Qt::UserRole, int(types[size_t(t - 1)].Kod()));
      it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
      it->setCheckState(Qt::Unchecked);
    }
  lay->addWidget(list);
  w.OptionsBox->addWidget(box);
  return list;
}

std::set<int32_t> CheckedDocTypes(const QListWidget* list) {
  std::set<int32_t> out;
  for (int i = 0; i < list->count(); ++i) {
    const QListWidgetItem* it = list->item(i);
    const int code = it->data(Qt::UserRole).toInt();
    // A checked code of 207 is taken, one of 208 is dropped. With nothing checked the set is
    // empty.
    if (it->checkState() == Qt::Checked && code <= 207) out.insert(code);
  }
  return out;
}

void RunOnLeavingConditions(TFormRepStandart& w) {
  RunOnLeavingConditions(&w, w, [&w] { w.ButtonWorkClick(); });
}

void RunOnLeavingConditions(QObject* owner, RepViews& v, const std::function<void()>& run) {
  // The handler keeps the address of v, so v has to live as long as the connection, which ends
  // when owner is destroyed.
  RepViews* views = &v;
  QObject::connect(v.PCReport->tabBar(), &QTabBar::tabBarClicked, owner, [views, run](int to) {
    // The tab bar reports the click before it changes the page, so the current widget is still the
    // page being left. A click beside the tabs gives -1, and a click on the conditions tab itself
    // runs nothing.
    if (views->PCReport->currentWidget() == views->SheetOptions && to >= 0 &&
        views->PCReport->widget(to) != views->SheetOptions)
      run();
  });
}

void ShowCondition(QWidget* edit, bool on) {
  edit->setVisible(on);
  // The caption is a separate label owned by the form row; if it were not hidden too, it would
  // stay on the page without its edit. The edit must already have a parent widget.
  if (auto* form = edit->parentWidget()->findChild<QFormLayout*>(QStringLiteral("BuyerConditions")))
    if (QWidget* label = form->labelForField(edit)) label->setVisible(on);
}

}  // namespace lmw::reports
