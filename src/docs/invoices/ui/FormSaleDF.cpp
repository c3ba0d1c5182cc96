/*
 * Two dialogs that collect discount parameters into values shared with the rest of the program.
 * TFormSaleDF starts from defaults, lays the operator's remembered groups and controls over them,
 * and copies the controls into saleDFValues() only when the operator confirms. Closing it either
 * way stores the groups and the controls for the next opening. TFormSaleVK takes a single percent
 * into saleVKProc() and stays open until the text is a number.
 */
#include "docs/invoices/ui/FormSaleDF.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "common/ui/fields/NamedListFill.h"
#include "common/ui/WidgetProcs.h"
#include "docs/SaleDF.h"
#include "store/NamedLists.h"

namespace lmw {

TFormSaleDF::TFormSaleDF(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Наценка / скидка"));
  auto* l = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  ComBoxProc = new QComboBox(this);
  ComBoxProc->setObjectName(QStringLiteral("ComBoxProc"));
  ComBoxProc->setEditable(true);
  ComBoxProc->setInsertPolicy(QComboBox::NoInsert);
  // The items 0 to 10 stand at the index equal to their value. The box is editable, so other
  // amounts can be typed, and NoInsert keeps them out of the list.
  for (int i = 0; i <= 10; ++i) ComBoxProc->addItem(QString::number(i));
  ComBoxProc->setCurrentIndex(0);
  UseDecimalKey(ComBoxProc->lineEdit());
  LabProc = new QLabel(QStringLiteral("Процент наценки"), this);
  form->addRow(LabProc, ComBoxProc);
  CBoxFixSum = new QCheckBox(QStringLiteral("Фиксированная сумма наценки"), this);
  CBoxFixSum->setObjectName(QStringLiteral("CBoxFixSum"));
  form->addRow(CBoxFixSum);
  ComBoxCen = new QComboBox(this);
  ComBoxCen->setObjectName(QStringLiteral("ComBoxCen"));
  // The index is stored as Base without translation: 0 purchase, 1 accounting, 2 retail price.
  // Changing the order changes what remembered indexes mean.
  ComBoxCen->addItems({QStringLiteral("закупочная"), QStringLiteral("учетная"), QStringLiteral("розничная")});
  form->addRow(QStringLiteral("Базовая цена"), ComBoxCen);
  ComBoxR = new QComboBox(this);
  ComBoxR->setObjectName(QStringLiteral("ComBoxR"));
  // Here too the index itself is the value, kept in Round: 0 rounds to 100 roubles, 4 to 1 kopeck.
  ComBoxR->addItems({QStringLiteral("до 100 рублей"), QStringLiteral("до 10 рублей"), QStringLiteral("до 1 рубля"),
                     QStringLiteral("до 10 копеек"), QStringLiteral("до 1 копейки")});
  form->addRow(QStringLiteral("Округление"), ComBoxR);
  CBoxSmartSale = new QCheckBox(QStringLiteral("\"экономная\" скидка"), this);
  CBoxSmartSale->setObjectName(QStringLiteral("CBoxSmartSale"));
  form->addRow(CBoxSmartSale);
  EdSelSek = new QLineEdit(this);
  EdSelSekNot = new QLineEdit(this);
  EdSelSek->setObjectName(QStringLiteral("EdSelSek"));
  EdSelSekNot->setObjectName(QStringLiteral("EdSelSekNot"));
  form->addRow(QStringLiteral("Только секция"), EdSelSek);
  form->addRow(QStringLiteral("Кроме секции"), EdSelSekNot);
  l->addLayout(form);
  auto* grBox = new QGroupBox(QStringLiteral("Фильтр по товарным группам"), this);
  auto* grL = new QVBoxLayout(grBox);
  CLBoxGr = new QListWidget(grBox);
  FillCheckListGrup(CLBoxGr, namedLists().GrupNames);
  // After sorting, a row number says nothing about the group, so the code of a row is always taken
  // through CheckListKod.
  CLBoxGr->sortItems();
  grL->addWidget(CLBoxGr);
  l->addWidget(grBox, 1);
  auto* bar = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("Выполнить"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
  bar->addWidget(ok);
  bar->addWidget(cancel);
  l->addLayout(bar);

  // Each opening starts from the defaults; only the economical choice is
  // kept from the last time, and the fixed sum is always off.
  const bool smart = saleDFValues().Smart;
  saleDFValues() = TNakl::TSaleDFValues();
  saleDFValues().Smart = smart;
  // Defaults are the accounting price and rounding to 1 kopeck. They are set before LoadControls,
  // so remembered values can replace them.
  ComBoxCen->setCurrentIndex(1);
  ComBoxR->setCurrentIndex(4);
  CBoxSmartSale->setChecked(smart);
  // The operator's last groups, then the other controls; the fixed sum
  // starts unchecked every time.
  saleDFValues().Groups = LoadSaleDFGroups();
  for (int i = 0; i < CLBoxGr->count(); ++i)
    if (saleDFValues().Groups.count(CheckListKod(CLBoxGr, i))) CLBoxGr->item(i)->setCheckState(Qt::Checked);
  LoadControls();
  // Has to follow LoadControls, because CBoxFixSum is among the remembered controls and could come
  // back checked. At this point LabProc still has its percent caption, which fits the unchecked
  // state.
  CBoxFixSum->setChecked(false);
  connect(CBoxFixSum, &QCheckBox::toggled, this, [this](bool on) {
    LabProc->setText(on ? QStringLiteral("Сумма наценки") : QStringLiteral("Процент наценки"));
  });
  // An amount that is no number keeps the focus.
  connect(ComBoxProc->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    QString t = ComBoxProc->currentText().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    t.toDouble(&ok);
    if (!ok) ComBoxProc->setFocus();
  });
  // A section that is no integer is not kept.
  for (QLineEdit* e : {EdSelSek, EdSelSekNot})
    connect(e, &QLineEdit::editingFinished, this, [e] {
      // A negative result means the text gave no section. Blank text is left alone, since it
      // simply sets no section filter.
      if (SaleDFSection(e->text()) < 0 && !e->text().trimmed().isEmpty()) e->clear();
    });
  connect(ok, &QPushButton::clicked, this, [this] { ButOkClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

// Copies every control into the shared parameters and closes with OK. The groups must be gathered
// before accept(), because accept() leads to done(), which stores saleDFValues().Groups.
void TFormSaleDF::ButOkClick() {
  TNakl::TSaleDFValues& v = saleDFValues();
  v.Proc = SaleDFAmount(ComBoxProc->currentText());
  // currentIndex() is -1 when nothing is chosen; max turns that into the first item.
  v.Base = std::max(0, ComBoxCen->currentIndex());
  v.Round = std::max(0, ComBoxR->currentIndex());
  v.Fixed = CBoxFixSum->isChecked();
  v.Smart = CBoxSmartSale->isChecked();
  v.SekOnly = SaleDFSection(EdSelSek->text());
  v.SekNot = SaleDFSection(EdSelSekNot->text());
  v.Groups.clear();
  for (int i = 0; i < CLBoxGr->count(); ++i) {
    const int32_t code = CheckListKod(CLBoxGr, i);
    // Only codes from 0 to 207 enter the set; a checked row with code 208 is left out.
    if (CLBoxGr->item(i)->checkState() == Qt::Checked && code >= 0 && code <= 207) v.Groups.insert(code);
  }
  accept();
}

// Describes the remembered controls as records of name, kind and value; with the accounting price
// chosen, ComBoxCen gives kind Index and index 1. The object name is the key, so renaming a
// control cuts it off from its stored value. ComBoxProc is kept as an index too, so a typed amount
// that is not in the list is not remembered.
std::vector<TSaleDFControl> TFormSaleDF::controls() const {
  std::vector<TSaleDFControl> v;
  auto add = [&v](const QWidget* w, TSaleDFControl::Kind kind) -> TSaleDFControl& {
    v.push_back({w->objectName(), kind, 0, false, QString()});
    return v.back();
  };
  // The reference from add() is used at once, before the next push_back can move the vector's
  // elements.
  for (const QComboBox* c : {ComBoxProc, ComBoxCen, ComBoxR}) add(c, TSaleDFControl::Index).index = c->currentIndex();
  for (const QCheckBox* c : {CBoxFixSum, CBoxSmartSale}) add(c, TSaleDFControl::State).state = c->isChecked();
  for (const QLineEdit* c : {EdSelSek, EdSelSekNot}) add(c, TSaleDFControl::Text).text = c->text();
  return v;
}

void TFormSaleDF::SaveControls() const { SaveSaleDFControls(controls()); }

void TFormSaleDF::LoadControls() {
  // The list starts from the present controls, so the names and kinds are in place when
  // LoadSaleDFControls gets it.
  std::vector<TSaleDFControl> v = controls();
  LoadSaleDFControls(v);
  for (const TSaleDFControl& x : v) {
    // A record is applied only when a widget of that name and type exists and the kind agrees;
    // otherwise it is skipped.
    if (auto* c = findChild<QComboBox*>(x.name); c && x.kind == TSaleDFControl::Index) {
      // An index the list does not hold leaves the box as it is.
      if (x.index >= 0 && x.index < c->count()) c->setCurrentIndex(x.index);
    } else if (auto* b = findChild<QCheckBox*>(x.name); b && x.kind == TSaleDFControl::State) {
      b->setChecked(x.state);
    } else if (auto* e = findChild<QLineEdit*>(x.name); e && x.kind == TSaleDFControl::Text) {
      e->setText(x.text);
    }
  }
}

// Both accept() and reject() pass through here. After a cancel the groups written are those in the
// shared parameters, not the boxes ticked since, while the other controls are stored as they stand
// on screen.
void TFormSaleDF::done(int r) {
  SaveSaleDFGroups(saleDFValues().Groups);
  SaveControls();
  TFormFundament::done(r);
}

TFormSaleVK::TFormSaleVK(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Скидка на курс"));
  auto* l = new QFormLayout(this);
  EdVKProc = new QLineEdit(QStringLiteral("0"), this);
  l->addRow(QStringLiteral("Процент скидки"), EdVKProc);
  auto* bar = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("Выполнить"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Отменить"), this);
  bar->addWidget(ok);
  bar->addWidget(cancel);
  l->addRow(bar);
  // The dialog closes only when ButOkClick has taken the percent.
  connect(ok, &QPushButton::clicked, this, [this] {
    if (ButOkClick()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(192, 103);
  FormCreate();
}

// Reads the percent with either separator, so "7,5" gives 7.5, and puts it into saleVKProc(). The
// result tells the caller whether the dialog may close.
bool TFormSaleVK::ButOkClick() {
  QString t = EdVKProc->text().trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double p = t.toDouble(&ok);
  if (!ok) {
    // No number: the percent is 0, shown so, and the dialog stays open.
    saleVKProc() = 0;
    EdVKProc->setText(QStringLiteral("0"));
    EdVKProc->setFocus();
    return false;
  }
  saleVKProc() = p;
  return true;
}

}  // namespace lmw
