/*
 * Extends the invoice window with payment, organisation, carrier and note fields, extra tool
 * buttons and menu items, all over the core TNaklNal. Handlers pass what the user enters to the
 * core, which accepts or refuses it and keeps the display texts in NalTexts. ShowHeader copies
 * those texts back into the controls, with filling_ set so that the cash box does not report the
 * change as input. ApplyButtonStatus switches the controls between viewing and editing.
 */
#include "docs/cash/ui/FormNaklNal.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/ui/fields/DateField.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/ui/FormFastFind.h"
#include "docs/cash/ui/CashWindows.h"
#include "docs/cash/ui/NalCommandsUi.h"
#include "docs/cash/ui/NalLineToolsUi.h"
#include "docs/retail/ui/ListBz02.h"
#include "docs/ui/ShowErrors.h"
#include "kkm/ui/KkmCallers.h"
#include "model/journals/OperList.h"
#include "shell/WindowRegistry.h"
#include "shell/operators/OperRights.h"

namespace lmw {

namespace {
// The core used by the short constructor; the other constructor accepts a different factory.
std::unique_ptr<TNakl> makeNal(const QString& name, TStGCollect* baza, TStGCollect* body) {
  return std::make_unique<TNaklNal>(name, baza, body);
}
// Replaces the items of a combo and stores each code as item data, so that findData can find it
// later. Clearing also drops the selection, so callers set the index again.
void fillCombo(QComboBox* box, const std::vector<std::pair<int32_t, QString>>& items) {
  box->clear();
  for (const auto& [code, name] : items) box->addItem(name, code);
}
}  // namespace

TFormNaklNal::TFormNaklNal(QWidget* parent, const QString& name) : TFormNaklNal(parent, name, makeNal) {}

TFormNaklNal::TFormNaklNal(QWidget* parent, const QString& name, CoreFactory core)
    : TFormNakl(parent, name, std::move(core)) {
  TNaklNal& nk = Nal();
  const Globals& g = globals();
  auto edit = [this](const char* n) {
    auto* e = new QLineEdit(ZagSheet);
    e->setObjectName(QLatin1String(n));
    return e;
  };
  auto label = [this](const QString& t) { return new QLabel(t, ZagSheet); };
  CBoxNal = new QCheckBox(QStringLiteral("Наличный расчет"), ZagSheet);
  MEdDataP = edit("MEdDataP");
  InstallDateField(MEdDataP, QStringLiteral("Дата оплаты"));
  EdDay = edit("EdDay");
  EdPrim = edit("EdPrim");
  EdPrim->setMaxLength(20);
  EdPrim2 = edit("EdPrim2");
  EdPrim2->setMaxLength(40);
  EdDopN = edit("EdDopN");
  EdNomSF = edit("EdNomSF");
  EdNomSF->setReadOnly(true);
  EdFastFind = edit("EdFastFind");
  ComBoxOrg = new QComboBox(ZagSheet);
  ComBoxCar = new QComboBox(ZagSheet);
  ComBoxNab = new QComboBox(ZagSheet);
  BNewNomSF = new QPushButton(QStringLiteral("..."), ZagSheet);
  ButTT = new QPushButton(QStringLiteral("Торг.точка"), ZagSheet);
  ButCar = new QPushButton(QStringLiteral("Перевозчик"), ZagSheet);
  ButSendBitrix = new QPushButton(QStringLiteral("Битрикс"), ZagSheet);
  LabTT = label(QString());
  LabCar = label(QString());
  LabSum = new QLabel(Info);
  Info->layout()->addWidget(LabSum);
  // The added controls start at grid row 8. The row number is raised with the last control of each
  // line, which puts the cash box in row 8, the payment date in 9 and the Bitrix button in 15.
  int row = 8;
  ZagGrid->addWidget(CBoxNal, row++, 0, 1, 2);
  ZagGrid->addWidget(label(QStringLiteral("Дата оплаты")), row, 0);
  ZagGrid->addWidget(MEdDataP, row, 1);
  ZagGrid->addWidget(label(QStringLiteral("Отсрочка оплаты(дн.)")), row, 2);
  ZagGrid->addWidget(EdDay, row++, 3);
  ZagGrid->addWidget(label(QStringLiteral("Примечание")), row, 0);
  ZagGrid->addWidget(EdPrim, row, 1);
  ZagGrid->addWidget(EdPrim2, row++, 2, 1, 2);
  ZagGrid->addWidget(label(QStringLiteral("Доп.номер")), row, 0);
  ZagGrid->addWidget(EdDopN, row, 1);
  ZagGrid->addWidget(label(QStringLiteral("Номер с/ф")), row, 2);
  auto* sf = new QHBoxLayout;
  sf->addWidget(EdNomSF);
  sf->addWidget(BNewNomSF);
  ZagGrid->addLayout(sf, row++, 3);
  ZagGrid->addWidget(label(QStringLiteral("Организация")), row, 0);
  ZagGrid->addWidget(ComBoxOrg, row, 1);
  ZagGrid->addWidget(label(QStringLiteral("Экспедитор")), row, 2);
  ZagGrid->addWidget(ComBoxCar, row++, 3);
  ZagGrid->addWidget(label(QStringLiteral("Кладовщик")), row, 0);
  ZagGrid->addWidget(ComBoxNab, row, 1);
  ZagGrid->addWidget(label(QStringLiteral("Быстрый поиск")), row, 2);
  ZagGrid->addWidget(EdFastFind, row++, 3);
  ZagGrid->addWidget(ButTT, row, 0);
  ZagGrid->addWidget(LabTT, row, 1);
  ZagGrid->addWidget(ButCar, row, 2);
  ZagGrid->addWidget(LabCar, row++, 3);
  ZagGrid->addWidget(ButSendBitrix, row++, 0);

  // Makes one button on the document panel. Buttons appear in the order of the calls, and the
  // object name is set for each.
  auto tool = [this](const QString& text, const char* n, const QString& hint = QString()) {
    auto* b = new QToolButton(PanelDoc);
    b->setText(text);
    b->setObjectName(QLatin1String(n));
    b->setToolTip(hint);
    PanelDoc->layout()->addWidget(b);
    return b;
  };
  SButListBz = tool(QStringLiteral("Т"), "SButListBz", QStringLiteral("Показать полный список товаров"));
  SButGlassCalc = tool(QStringLiteral("К"), "SButGlassCalc", QStringLiteral("Калькулятор"));
  SButPlata = tool(QStringLiteral("$"), "SButPlata");
  SButDiscount = tool(QStringLiteral("Д"), "SButDiscount");
  SButDiscountSale = tool(QStringLiteral("%"), "SButDiscountSale");
  SButReject = tool(QStringLiteral("Б"), "SButReject");
  SButCheck = tool(QStringLiteral("Чек"), "SButCheck", QStringLiteral("Печать чека"));
  SButMark = tool(QStringLiteral("М"), "SButMark");

  // Creation.
  SButPlata->setEnabled(shell::MayDo(shell::Deed::WriteMoney));
  SButDiscount->setEnabled(nk.CardButtonsEnabled());
  SButDiscountSale->setEnabled(nk.CardButtonsEnabled());
  fillCombo(ComBoxOrg, nk.OrgItems);
  ComBoxOrg->setCurrentIndex(0);
  // FlagUseVal2 shows the rate field in any case, while FlagUseVal only keeps it if the base left
  // it visible. isVisibleTo is needed because the window is not on screen yet, where isVisible
  // would be false.
  const bool kurs = (EditKurs->isVisibleTo(this) && g.FlagUseVal) || g.FlagUseVal2;
  EditKurs->setVisible(kurs);
  LabKurs->setVisible(kurs);
  ButTT->setVisible(g.ConfigCode == QLatin1String("Delgor"));
  LabTT->setVisible(g.ConfigCode == QLatin1String("Delgor"));
  ButCar->setVisible(g.ConfigCode == QLatin1String("Kamvel"));
  LabCar->setVisible(g.ConfigCode == QLatin1String("Kamvel"));
  fillCombo(ComBoxCar, nk.CarItems);
  fillCombo(ComBoxNab, nk.NabItems);

  // The register window of the model, one per program.
  nk.openReceipt = [](const Naklad_1& zn, const TStGCollect& lines, bool automatic) {
    // When no window comes back, or it is not a dialog, the call ends silently.
    if (QObject* w = kkm::LoadInvoiceReceipt(zn, &lines, automatic))
      if (auto* d = qobject_cast<QDialog*>(w)) d->exec();
  };
  // The core calls this when its totals change, and the label takes the text from NalTexts.
  nk.onInfRefresh = [this] { LabSum->setText(Nal().NalTexts.LabSum); };
  // The goods grid: column 12 is the selected sum; "+" jumps between the
  // name and the quantity.
  StGBaza->SetCells(12, 0, QStringLiteral("Сумма"));
  StGBaza->SetCells(12, 1, QString());
  StGBaza->AsStringXE = [&nk](TStGCollect*, int c, int r) { return nk.StGBazaAsStringNal(c, r); };
  // Lets eventFilter see the keys pressed in the goods grid.
  StGBaza->installEventFilter(this);

  // Handlers.
  connect(CBoxNal, &QCheckBox::toggled, this, [this](bool on) {
    // The toggled signal also fires when ShowHeader sets the box. Without this test, merely
    // showing an invoice would run the core's cash switch.
    if (filling_) return;
    Nal().CBoxNalClick(on);
    RefreshGrids();
  });
  connect(EdPrim, &QLineEdit::editingFinished, this, [this] { Nal().EdPrimExit(EdPrim->text()); });
  connect(EdPrim2, &QLineEdit::editingFinished, this, [this] { Nal().EdPrim2Exit(EdPrim2->text()); });
  connect(EdDopN, &QLineEdit::editingFinished, this, [this] {
    // A refused number puts the focus back into the field, so the user has to correct it.
    if (!Nal().EdDopNExit(EdDopN->text())) EdDopN->setFocus();
  });
  connect(MEdDataP, &QLineEdit::editingFinished, this, [this] {
    if (!AcceptDateField(MEdDataP)) return;
    // Payment date and deferral in days depend on each other: when the core accepts one, the other
    // field takes the text it worked out. Setting text from code does not raise editingFinished,
    // so the two handlers cannot trigger each other.
    if (!Nal().MEdDataPExit(MEdDataP->text()))
      MEdDataP->setFocus();
    else
      EdDay->setText(Nal().NalTexts.EdDay);
  });
  connect(EdDay, &QLineEdit::editingFinished, this, [this] {
    if (!Nal().EdDayExit(EdDay->text()))
      EdDay->setFocus();
    else
      MEdDataP->setText(Nal().NalTexts.MEdDataP);
  });
  connect(EdFastFind, &QLineEdit::returnPressed, this, [this] {
    if (Nal().EdFastFindEnter(EdFastFind->text())) CBox1001->setChecked(false);
  });
  // The activated signal comes only from the user's choice, so the index changes made in
  // ShowHeader need no filling_ test here or in the next two combos.
  connect(ComBoxOrg, &QComboBox::activated, this, [this](int i) {
    if (i < 0) return;
    Nal().ComBoxOrgChange(ComBoxOrg->itemData(i).toInt());
    RefreshGrids();
  });
  connect(ComBoxCar, &QComboBox::activated, this, [this](int i) { Nal().ComBoxCarChange(ComBoxCar->itemData(i).toInt()); });
  connect(ComBoxNab, &QComboBox::activated, this, [this](int i) { Nal().ComBoxNabChange(ComBoxNab->itemData(i).toInt()); });
  // The carrier of the invoice from the carriers list (logistics), modal.
  connect(ButCar, &QPushButton::clicked, this, [this] {
    // The pointer turns null if the window is destroyed while it runs modally, which is why it is
    // tested again before its properties are read and before deleteLater.
    QPointer<QObject> w = shell::windowRegistry().create(
        {QStringLiteral("TFormListCar"), 37, QStringLiteral("Список перевозчиков"), this,
         {Nal().zn.CellCode(), Nal().NalTexts.LabCar}});
    if (!w) return;
    if (shell::ShowWindowModal(w) == QDialog::Accepted && w) {
      // The chosen carrier comes back in the window's properties. The code goes into the invoice,
      // while name and number, joined by a space, go into the text that ShowHeader displays.
      Nal().zn.setCellCode(w->property("ResCode").toInt());
      Nal().NalTexts.LabCar = w->property("ResName").toString() + QLatin1Char(' ') + w->property("ResNum").toString();
      LabCar->setText(Nal().NalTexts.LabCar);
    }
    if (w) w->deleteLater();
  });
  connect(BNewNomSF, &QPushButton::clicked, this, [this] { ShowErrorsOf([this] { Nal().BNewNomSFClick(); }); });
  connect(ButSendBitrix, &QPushButton::clicked, this, [this] {
    // Acts only in one configuration, for an invoice with a positive dop_na and with the hook
    // installed; otherwise the click does nothing.
    if (globals().ConfigCode == QLatin1String("Kolvet") && Nal().zn.dop_na() > 0 && naklNalHooks().crmDealStatus)
      naklNalHooks().crmDealStatus(Nal().zn.dop_na());
  });
  connect(SButGlassCalc, &QToolButton::clicked, this, [this] { Nal().SButGlassCalcClick(); });
  connect(SButPlata, &QToolButton::clicked, this, [this] { ShowErrorsOf([this] { Nal().SButPlataClick(); }); });
  connect(SButCheck, &QToolButton::clicked, this, [this] { ShowErrorsOf([this] { Nal().SButCheckClick(); }); });
  connect(SButMark, &QToolButton::clicked, this, [this] { Nal().SButMarkClick(); });
  connect(SButDiscount, &QToolButton::clicked, this, [this] { Nal().SButDiscountClick(); });
  connect(SButDiscountSale, &QToolButton::clicked, this, [this] {
    // The discount applies to the row selected in the goods grid, so the button works only while
    // that sheet is in front.
    if (PCDoc->currentWidget() != BazaSheet) return;
    Nal().SButDiscountSaleClick(StGBaza->SelInd());
    RefreshGrids();
  });
  // Drops the base's print handler before connecting this one, so that a click prints once and
  // through TNaklNal. The order matters: a later disconnect would remove the new handler too.
  disconnect(ButPrintBlank, nullptr, this, nullptr);
  connect(ButPrintBlank, &QPushButton::clicked, this, [this] { ShowErrorsOf([this] { Nal().ButPrintBlankClick(); }); });
  // Nothing is disconnected here, so this handler runs in addition to others on the same button.
  connect(BitBtnPrinter, &QPushButton::clicked, this, [this] {
    if (globals().PrintPlata) ShowErrorsOf([this] { Nal().SetPlata(); });
  });
  // The goods list's and the lines' menus of this window.
  MenuFind = PMSale->addAction(QStringLiteral("Поиск"));
  connect(MenuFind, &QAction::triggered, this, [this] {
    TFormFastFind f(this);
    // The dialog lives on the stack, so Qt must not delete it when it closes.
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.StGBaza = StGBaza;
    f.StGBody = StGBody;
    f.CodeC = Nal().CodeCen;
    f.SelIndex = 1;
    f.FReturn = false;
    f.Sale = 0;
    f.exec();
    // The search works with both grids, so the totals and the grids are brought up to date after
    // it closes.
    Nal().InfRefresh();
    RefreshGrids();
  });
  // The glass calculator and the glass invoice come with the production
  // subsystem; until then their items stay hidden with the setting off.
  MenuCalc = PMSale->addAction(QStringLiteral("Калькулятор для стекла"));
  MenuNaklGlass = PMSale->addAction(QStringLiteral("Накладная для стекла"));
  MenuNaklGlassRO = PMCen->addAction(QStringLiteral("Накладная для стекла"));
  for (QAction* a : {MenuCalc, MenuNaklGlass, MenuNaklGlassRO}) {
    a->setVisible(g.GlassCalc);
    a->setEnabled(g.GlassCalc);
  }
  connect(MenuCalc, &QAction::triggered, this, [this] {
    // The hook may be absent, in which case only the refresh below takes place.
    if (naklNalHooks().glassCalc) naklNalHooks().glassCalc(Nal(), StGBaza->SelInd());
    Nal().InfRefresh();
    RefreshGrids();
  });
  connect(MenuNaklGlass, &QAction::triggered, this, [this] {
    // The goods menu passes true and the lines menu passes false, which is the only difference
    // between the two commands.
    if (naklNalHooks().glassInvoice) naklNalHooks().glassInvoice(Nal(), true);
  });
  connect(MenuNaklGlassRO, &QAction::triggered, this, [this] {
    if (naklNalHooks().glassInvoice) naklNalHooks().glassInvoice(Nal(), false);
  });
  AddNalCommands(*this);  // models, exports, line information, certificates
  SetupNalLineTools(*this);  // quantity change, picking control, defects journal
  // The full goods list: one picker per invoice window, kept between uses.
  connect(SButListBz, &QToolButton::clicked, this, [this] { ShowListBz02(this); });
  // These two overrides are called here because virtual calls from the base constructor do not
  // reach them. They come last, when all the controls exist.
  ShowHeader();
  ApplyButtonStatus(Nal().FEdit ? 1 : 0);
}

// Catches "+" in the goods grid, from the main keys or the keypad alike, by comparing the typed
// text. A column that PlusKeyColumn answers with a negative number leaves the key to the base.
bool TFormNaklNal::eventFilter(QObject* o, QEvent* e) {
  if (o == StGBaza && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == QLatin1String("+")) {
    const int to = TNaklNal::PlusKeyColumn(StGBaza->Col());
    if (to >= 0) {
      StGBaza->SetCol(to);
      return true;
    }
  }
  return TFormNakl::eventFilter(o, e);
}

void TFormNaklNal::showEvent(QShowEvent* e) {
  TFormNakl::showEvent(e);
  if (IndZakaz >= 0) {
    // The index is cleared before RedNew, so a show event arriving during that call does not start
    // a second invoice.
    IndZakaz = -1;  // an order from the journal starts a new invoice once
    Nal().RedNew();
    RefreshGrids();
  }
}

void TFormNaklNal::ApplyButtonStatus(int status) {
  TFormNakl::ApplyButtonStatus(status);
  // Skips the added controls when the call comes before the constructor has made them.
  if (!CBoxNal) return;
  const bool edit = status == 1;
  // The entry fields are enabled in status 1. The new invoice number and the Bitrix button get the
  // opposite flag, so they belong to viewing.
  EnableHeaderControls(status, {MEdDataP, EdDay, EdPrim, EdPrim2, EdDopN, EdFastFind, CBoxNal, ComBoxOrg, ComBoxCar,
                                ComBoxNab, ButTT, ButCar}, edit);
  EnableHeaderControls(status, {BNewNomSF, ButSendBitrix}, !edit);
}

void TFormNaklNal::ShowHeader() {
  TFormNakl::ShowHeader();
  if (!CBoxNal) return;
  const TNaklNalTexts& t = Nal().NalTexts;
  // Set for the whole fill and cleared at the end; an early return in between would leave the cash
  // box deaf to the user.
  filling_ = true;
  MEdDataP->setText(t.MEdDataP);
  EdDay->setText(t.EdDay);
  CBoxNal->setChecked(t.CBoxNal);
  EdPrim->setText(t.EdPrim);
  EdPrim2->setText(t.EdPrim2);
  EdDopN->setText(t.EdDopN);
  // The quick search text belongs to no invoice, so it is emptied each time a header is shown.
  EdFastFind->clear();
  EdNomSF->setText(t.EdNomSF);
  const int org = ComBoxOrg->findData(t.OrgItemCode);
  // An organisation code missing from the list selects the first item.
  ComBoxOrg->setCurrentIndex(org >= 0 ? org : 0);
  // Both lists are filled again from the core before the codes are looked up, so the selection
  // matches their present contents.
  fillCombo(ComBoxCar, Nal().CarItems);
  fillCombo(ComBoxNab, Nal().NabItems);
  // findData gives -1 for an unknown code, and the maximum with 0 turns that into the first item.
  ComBoxCar->setCurrentIndex(std::max(0, ComBoxCar->findData(t.CarCode)));
  ComBoxNab->setCurrentIndex(std::max(0, ComBoxNab->findData(t.NabCode)));
  LabTT->setText(t.LabTT);
  LabCar->setText(t.LabCar);
  LabSum->setText(t.LabSum);
  // An empty panel text leaves the status bar's previous text standing.
  if (!t.OrgPanel.isEmpty() && StatusPanel1) StatusPanel1->setText(t.OrgPanel);
  filling_ = false;
}

}  // namespace lmw
