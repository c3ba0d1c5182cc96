/*
 * Puts the wholesale window together on top of the common invoice window: it hides controls it
 * does not use, adds its own header rows, a total under the goods list and extra menu items. What
 * the operator enters goes from a control to a handler of the TNaklOpt core, and ShowHeader brings
 * the core's TextsOpt back into the controls. ApplyButtonStatus, ShowHeader and PageEntered run
 * the common version and then add the wholesale part. The flag OnZagPage in the core tells whether
 * the header page is open.
 */
#include "docs/invoices/ui/FormNaklOpt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "common/ui/fields/DateField.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/ui/ExportBuhItems.h"

namespace lmw {

namespace {
// The base constructor gets this factory, so the core behind Nakl() is a TNaklOpt. The static_cast
// in NaklOpt() depends on that.
std::unique_ptr<TNakl> makeOpt(const QString& name, TStGCollect* baza, TStGCollect* body) {
  return std::make_unique<TNaklOpt>(name, baza, body);
}
}  // namespace

TFormNaklOpt::TFormNaklOpt(QWidget* parent, const QString& name) : TFormNakl(parent, name, makeOpt) {
  setWindowTitle(QStringLiteral("Расходная накладная"));
  TNaklOpt& nk = NaklOpt();
  // The casts give the braced list one element type, which a range-for over such a list requires.
  for (QWidget* w : {static_cast<QWidget*>(LabKurs), static_cast<QWidget*>(EditKurs), static_cast<QWidget*>(BitBtnRez),
                     static_cast<QWidget*>(BitBtnZak)})
    w->hide();
  CBoxOrg->show();
  // New rows go below those the grid already has. With a rowCount of 6 the organisation takes row
  // 6, and the row++ on its last cell puts the payment date in row 7.
  int row = ZagGrid->rowCount();
  ComBoxOrg = new QComboBox(ZagSheet);
  ComBoxOrg->setObjectName(QStringLiteral("ComBoxOrg"));
  // The position in OrgNames is what links the box to the core: it goes out through
  // ComBoxOrgChange and comes back as OrgIndex.
  ComBoxOrg->addItems(nk.OrgNames);
  ComBoxOrg->setCurrentIndex(0);
  CBoxW = new QCheckBox(QStringLiteral("Счет-фактура"), ZagSheet);
  CBoxW->setObjectName(QStringLiteral("CBoxW"));
  EdDopN1 = NamedEdit(ZagSheet, "EdDopN1");
  MEdDataP = NamedEdit(ZagSheet, "MEdDataP");
  MEdDataP->setInputMask(QStringLiteral("99.99.99;_"));
  InstallDateField(MEdDataP, QStringLiteral("Дата оплаты"));
  EdPrim = NamedEdit(ZagSheet, "EdPrim");
  EdPrim->setMaxLength(20);
  ZagGrid->addWidget(new QLabel(QStringLiteral("Организация"), ZagSheet), row, 0);
  ZagGrid->addWidget(ComBoxOrg, row, 1);
  ZagGrid->addWidget(CBoxW, row, 2);
  ZagGrid->addWidget(EdDopN1, row++, 3);
  ZagGrid->addWidget(new QLabel(QStringLiteral("Дата оплаты"), ZagSheet), row, 0);
  ZagGrid->addWidget(MEdDataP, row, 1);
  ZagGrid->addWidget(new QLabel(QStringLiteral("Примечание"), ZagSheet), row, 2);
  ZagGrid->addWidget(EdPrim, row, 3);
  LabSum = new QLabel(QStringLiteral("*****"), BazaSheet);
  LabSum->setObjectName(QStringLiteral("LabSum"));
  LabSum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  BazaLayout->addWidget(LabSum);
  CBoxMP->setText(QStringLiteral("Выбор в МП"));
  CBoxBox->setText(QStringLiteral("ПТ"));
  CBoxBox->setChecked(false);
  CBoxBox->hide();

  // The activated and clicked signals come only from the operator, not from setCurrentIndex or
  // setChecked, so ShowHeader can fill these controls without calling the core's handlers again.
  connect(ComBoxOrg, &QComboBox::activated, this, [this](int i) { NaklOpt().ComBoxOrgChange(i); });
  connect(CBoxW, &QCheckBox::clicked, this, [this](bool on) { NaklOpt().CBoxWClick(on); });
  connect(EdDopN1, &QLineEdit::editingFinished, this, [this] {
    if (!NaklOpt().EdDopN1Exit(EdDopN1->text())) EdDopN1->setFocus();
  });
  connect(EdPrim, &QLineEdit::editingFinished, this, [this] { NaklOpt().EdPrimExit(EdPrim->text()); });
  // The core sees the date only after AcceptDateField has passed it. When the core then refuses
  // it, the focus returns to the field.
  connect(MEdDataP, &QLineEdit::editingFinished, this, [this] {
    if (AcceptDateField(MEdDataP) && !NaklOpt().MEdDataPExit(MEdDataP->text())) MEdDataP->setFocus();
  });

  // The line menu: no price-tag or section items; the universal codes with
  // the wholesale prices.
  QAction* Menu003 = PMCen->addSeparator();
  MenuUseLBS = PMCen->addAction(QStringLiteral("Использовать универсальные коды"));
  MenuUseLBS->setObjectName(QStringLiteral("MenuUseLBS"));
  MenuUseLBS->setCheckable(true);
  connect(MenuUseLBS, &QAction::toggled, this, [this](bool on) { NaklOpt().FUseLBS = on; });
  // The check runs at each opening over the actions the menu holds by then, so items added after
  // this constructor are covered too. Three of them are recognised by their caption, which must
  // match the menu's text exactly.
  connect(PMCen, &QMenu::aboutToShow, this, [this, Menu003] {
    for (QAction* a : PMCen->actions()) {
      const QString n = a->objectName(), t = a->text();
      if (n == QLatin1String("MenuInsCenAll") || n == QLatin1String("MenuInsCen") ||
          t == QStringLiteral("Очистить список для печати ценников") ||
          t == QStringLiteral("Сортировка по секциям") || t == QStringLiteral("Сортировка по алфавиту"))
        a->setVisible(false);
    }
    // Read at each opening, so a changed setting shows the next time the menu is opened.
    const bool on = globals().UseOptCen;
    Menu003->setVisible(on);
    MenuUseLBS->setVisible(on);
  });
  // Without a PMExport menu the item is not made and MenuInsDocBuhUC stays null.
  if (auto* PMExport = findChild<QMenu*>(QStringLiteral("PMExport"))) {
    PMExport->addSeparator()->setObjectName(QStringLiteral("N1"));
    MenuInsDocBuhUC = PMExport->addAction(QStringLiteral("Экспорт документа по уч.ценам в 1С"));
    MenuInsDocBuhUC->setObjectName(QStringLiteral("MenuInsDocBuhUC"));
    connect(MenuInsDocBuhUC, &QAction::triggered, this, [this] { MenuInsDocBuhUCClick(); });
  }
  // Virtual calls made inside the base constructor do not reach this class, so the wholesale
  // header and button state are set here, once the controls exist.
  ShowHeader();
  ApplyButtonStatus(nk.FEdit ? 1 : 0);
}

void TFormNaklOpt::MenuInsDocBuhUCClick() { DocExportBuh(this, "MoveNklTemp", {int(NaklOpt().zn.n()), 1}); }

void TFormNaklOpt::ApplyButtonStatus(int status) {
  TFormNakl::ApplyButtonStatus(status);
  // Until ComBoxOrg has been made there are no wholesale controls to switch, and the common part
  // is enough.
  if (!ComBoxOrg) return;
  EnableHeaderControls(status, {MEdDataP, EdPrim, CBoxW, EdDopN1, ComBoxOrg}, NaklOpt().TextsOpt.HeaderEnabled);
}

void TFormNaklOpt::ShowHeader() {
  TFormNakl::ShowHeader();
  if (!ComBoxOrg) return;
  const TNaklOptTexts& t = NaklOpt().TextsOpt;
  MEdDataP->setText(t.MEdDataP);
  EdPrim->setText(t.EdPrim);
  EdDopN1->setText(t.EdDopN1);
  CBoxW->setChecked(t.CBoxW);
  ComBoxOrg->setCurrentIndex(t.OrgIndex);
  LabSum->setText(t.LabSum);
  // The panel is written only while the header page is open, so the organisation text does not
  // replace what another page shows there.
  if (NaklOpt().OnZagPage) StatusPanel1->setText(t.OrgPanel);
}

void TFormNaklOpt::PageEntered(int page) {
  // Set before the common handler, so a ShowHeader run from there already sees the new page.
  // ZagRefresh follows last, and only for the header page.
  NaklOpt().OnZagPage = PCDoc->widget(page) == ZagSheet;
  TFormNakl::PageEntered(page);
  if (NaklOpt().OnZagPage) NaklOpt().ZagRefresh();
}

}  // namespace lmw
