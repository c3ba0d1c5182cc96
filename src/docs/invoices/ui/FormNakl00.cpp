/*
 * Builds the additional form of the sales invoice window on top of the plain one: it hides part of
 * the base header and adds a panel of its own fields, a sum label and a goods list button. The
 * fields hand user input to the TNakl0 core, which accepts or refuses it and holds the values to
 * display in Texts0; ShowHeader copies those back into the widgets. Both ShowHeader and
 * ApplyButtonStatus stop after the base part until Panel7 exists, so the constructor calls them at
 * its end.
 */
#include "docs/invoices/ui/FormNakl00.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "common/ui/fields/DateField.h"
#include "common/ui/grids/StGGrid.h"
#include "shell/WindowRegistry.h"

namespace lmw {

namespace {
// Nakl0() casts the core to TNakl0 without a check, so this factory must return a TNakl0 or a
// class derived from it.
std::unique_ptr<TNakl> make0(const QString& name, TStGCollect* baza, TStGCollect* body) {
  return std::make_unique<TNakl0>(name, baza, body);
}
}  // namespace

TFormNakl0::TFormNakl0(QWidget* parent, const QString& name) : TFormNakl(parent, name, make0) {
  setWindowTitle(QStringLiteral("00 Расходная накладная (дополнительная форма)"));
  // Null pointers are skipped. Label5 and ComBoxProv are hidden here too, and TFormNakl00 shows
  // them again.
  for (QWidget* w : {static_cast<QWidget*>(LabKurs), static_cast<QWidget*>(EditKurs), static_cast<QWidget*>(Label4),
                     static_cast<QWidget*>(EditProc), static_cast<QWidget*>(Label5), static_cast<QWidget*>(ComBoxProv),
                     static_cast<QWidget*>(LabFlag3), static_cast<QWidget*>(LabFlag4), static_cast<QWidget*>(BitBtnRez),
                     static_cast<QWidget*>(BitBtnZak)})
    if (w) w->hide();
  Panel7 = new QWidget(ZagSheet);
  Panel7->setObjectName(QStringLiteral("Panel7"));
  auto* p7 = new QGridLayout(Panel7);
  auto edit = [this](const char* n) { return NamedEdit(Panel7, n); };
  EdDopN1 = edit("EdDopN1");
  EdDopN2 = edit("EdDopN2");
  MEdDataP = edit("MEdDataP");
  MEdDataP->setInputMask(QStringLiteral("99.99.99;_"));
  InstallDateField(MEdDataP, QStringLiteral("Дата оплаты"));
  EdDay = edit("EdDay");
  EdPrim = edit("EdPrim");
  EdPrim->setMaxLength(20);
  CBoxNal = new QCheckBox(QStringLiteral("Наличный расчет"), Panel7);
  CBoxNal->setObjectName(QStringLiteral("CBoxNal"));
  CBoxW = new QCheckBox(QStringLiteral("Учет"), Panel7);
  CBoxW->setObjectName(QStringLiteral("CBoxW"));
  Label6 = new QLabel(QStringLiteral("Доп.ном.1"), Panel7);
  Label7 = new QLabel(QStringLiteral("Доп.ном.2"), Panel7);
  p7->addWidget(Label6, 0, 0);
  p7->addWidget(EdDopN1, 0, 1);
  p7->addWidget(Label7, 0, 2);
  p7->addWidget(EdDopN2, 0, 3);
  p7->addWidget(CBoxNal, 1, 0, 1, 2);
  p7->addWidget(CBoxW, 1, 2, 1, 2);
  p7->addWidget(new QLabel(QStringLiteral("Дата оплаты"), Panel7), 2, 0);
  p7->addWidget(MEdDataP, 2, 1);
  p7->addWidget(new QLabel(QStringLiteral("Отсрочка оплаты(дн.)"), Panel7), 2, 2);
  p7->addWidget(EdDay, 2, 3);
  p7->addWidget(new QLabel(QStringLiteral("Примечание"), Panel7), 3, 0);
  p7->addWidget(EdPrim, 3, 1, 1, 3);
  ZagGrid->addWidget(Panel7, ZagGrid->rowCount(), 0, 1, 4);
  // The whole panel starts disabled. ApplyButtonStatus later switches just the controls in its own
  // list, so a new input field has to be added there as well or it stays disabled.
  for (QWidget* w : Panel7->findChildren<QWidget*>()) w->setEnabled(false);
  LabSum = new QLabel(QStringLiteral("*****"), BazaSheet);
  LabSum->setObjectName(QStringLiteral("LabSum"));
  LabSum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  BazaLayout->addWidget(LabSum);
  CBoxMP->setText(QStringLiteral("Выбор в МП"));
  SButListBz = new QToolButton(PanelDoc);
  SButListBz->setObjectName(QStringLiteral("SButListBz"));
  SButListBz->setText(QStringLiteral("Т"));
  SButListBz->setToolTip(QStringLiteral("Список товаров"));
  PanelDoc->layout()->addWidget(SButListBz);
  StGBaza->SetColWidth(1, 310);
  StGBody->SetColWidth(1, 320);

  // clicked fires on user action and not on setChecked, so filling the boxes in ShowHeader does
  // not call back into the core.
  connect(CBoxNal, &QCheckBox::clicked, this, [this](bool on) { Nakl0().CBoxNalClick(on); });
  connect(CBoxW, &QCheckBox::clicked, this, [this](bool on) { Nakl0().CBoxWClick(on); });
  // When the core refuses the text, the focus returns to the field so that the user can correct
  // it.
  connect(EdDopN1, &QLineEdit::editingFinished, this, [this] {
    if (!Nakl0().EdDopNExit(1, EdDopN1->text())) EdDopN1->setFocus();
  });
  connect(EdDopN2, &QLineEdit::editingFinished, this, [this] {
    if (!Nakl0().EdDopNExit(2, EdDopN2->text())) EdDopN2->setFocus();
  });
  connect(EdPrim, &QLineEdit::editingFinished, this, [this] { Nakl0().EdPrimExit(EdPrim->text()); });
  // The payment date and the deferral days depend on each other: after one is accepted, the core's
  // text for the other is shown. setText does not emit editingFinished, so the two handlers do not
  // trigger each other.
  connect(MEdDataP, &QLineEdit::editingFinished, this, [this] {
    if (!AcceptDateField(MEdDataP)) return;
    if (Nakl0().MEdDataPExit(MEdDataP->text()))
      EdDay->setText(Nakl0().Texts0.EdDay);
    else
      MEdDataP->setFocus();
  });
  connect(EdDay, &QLineEdit::editingFinished, this, [this] {
    if (Nakl0().EdDayExit(EdDay->text()))
      MEdDataP->setText(Nakl0().Texts0.MEdDataP);
    else
      EdDay->setFocus();
  });
  connect(SButListBz, &QToolButton::clicked, this, [this] { SButListBzClick(); });
  // The overrides must be called from here, because virtual calls made inside the base constructor
  // do not reach them.
  ShowHeader();
  ApplyButtonStatus(Nakl0().FEdit ? 1 : 0);
}

// FormLB is a QPointer and becomes null when its window is destroyed, so the next click makes a
// new one. If the registry yields no widget, the click does nothing.
void TFormNakl0::SButListBzClick() {
  if (!FormLB) {
    shell::WindowRequest r;
    r.className = QStringLiteral("TFormListBz02");
    r.subsystem = 12;
    r.caption = QStringLiteral("Список товаров");
    r.owner = this;
    FormLB = qobject_cast<QWidget*>(shell::windowRegistry().create(r));
  }
  if (auto* d = qobject_cast<QDialog*>(FormLB.data())) {
    // The dialog has to outlive exec() to be shown again at the next click. Any other kind of
    // window is shown without blocking.
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->exec();
  } else if (FormLB) {
    FormLB->show();
  }
}

// The base decides first whether the window may close; on a refusal the list stays. It is deleted
// explicitly because a list dialog no longer deletes itself on close.
void TFormNakl0::closeEvent(QCloseEvent* e) {
  TFormNakl::closeEvent(e);
  if (e->isAccepted() && FormLB) delete FormLB.data();
}

void TFormNakl0::ApplyButtonStatus(int status) {
  TFormNakl::ApplyButtonStatus(status);
  if (!Panel7) return;
  EnableHeaderControls(status, {EdDopN1, EdDopN2, CBoxW, CBoxNal, Label6, Label7, EdPrim, MEdDataP, EdDay},
                       Nakl0().Texts0.HeaderEnabled);
}

void TFormNakl0::ShowHeader() {
  TFormNakl::ShowHeader();
  if (!Panel7) return;
  const TNakl0Texts& t = Nakl0().Texts0;
  EdDopN1->setText(t.EdDopN1);
  EdDopN2->setText(t.EdDopN2);
  CBoxNal->setChecked(t.CBoxNal);
  CBoxW->setChecked(t.CBoxW);
  EdPrim->setText(t.EdPrim);
  MEdDataP->setText(t.MEdDataP);
  EdDay->setText(t.EdDay);
  LabSum->setText(t.LabSum);
}

// Relies on the TFormNakl0 constructor having run first: that one hides the controls shown here,
// while the rest of its hidden controls stay hidden.
TFormNakl00::TFormNakl00(QWidget* parent, const QString& name) : TFormNakl0(parent, name) {
  // The document type is chosen on this form's header again.
  Label5->show();
  ComBoxProv->show();
}

}  // namespace lmw
