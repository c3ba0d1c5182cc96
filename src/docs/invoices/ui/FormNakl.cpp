/*
 * Builds the sales invoice window on top of the common document form and wires its controls, menus
 * and grids to a TNakl core that holds the invoice. Edits go into the core's header as a field is
 * left, while check boxes are copied into its Checks by readChecks before the core needs them. The
 * core in turn asks the window for dialogs through callbacks set in the constructor, and
 * ShowHeader brings its texts back to the labels. Leaving a page makes the core carry the data
 * over between the goods list and the invoice lines. Window names are kept in one shared set, so
 * several invoices can be open at once.
 */
#include "docs/invoices/ui/FormNakl.h"
#include "docs/invoices/ui/NaklFillMenus.h"
#include "docs/SaleDF.h"
#include "docs/invoices/ui/FormSaleDF.h"
#include "docs/ui/InfoBoxWarn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <set>

#include <QAction>
#include <QMenu>
#include <QTimer>
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/ui/FormKlient.h"
#include "common/ui/fields/DateField.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/windows/SmallDialogs.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/operators/FormInsp.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/invoices/InvoiceStorage.h"
#include "docs/ui/DocDialogsUi.h"
#include "docs/invoices/ui/NaklPrintUi.h"
#include "goods/SaleGr.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "store/NamedLists.h"
#include "shell/operators/OperRights.h"

namespace lmw {

namespace {
std::set<QString>& openNames() {
  static std::set<QString> names;
  return names;
}
}  // namespace

// Returns the first free name: with FormNakl and FormNakl_2 open it gives FormNakl_1. The name is
// not taken until a constructor enters it in the set.
QString NextNaklWindowName() {
  QString n = QStringLiteral("FormNakl");
  for (int i = 1; openNames().count(n); ++i) n = QStringLiteral("FormNakl_") + QString::number(i);
  return n;
}

// An empty factory makes the main constructor build a plain TNakl.
TFormNakl::TFormNakl(QWidget* parent, const QString& name) : TFormNakl(parent, name, CoreFactory()) {}

TFormNakl::TFormNakl(QWidget* parent, const QString& name, const CoreFactory& makeCore)
    : TFormDocStandart(parent, name.isEmpty() ? NextNaklWindowName() : name) {
  // Entered under the final object name, which the destructor removes again, so the name becomes
  // free when the window closes.
  openNames().insert(objectName());
  setWindowTitle(QStringLiteral("Расходные накладные"));
  // The core is built on the grids the base form has already made, and everything wired below
  // reaches through nakl_, so it has to exist before the handlers.
  nakl_ = makeCore ? makeCore(objectName(), StGBaza, StGBody) : std::make_unique<TNakl>(objectName(), StGBaza, StGBody);
  // Controls of the invoice.
  CBoxReturn = new QCheckBox(QStringLiteral("Режим возврат.наклад."), ZagSheet);
  CBoxReturn->setToolTip(QStringLiteral("Режим возвратной накладной"));
  CBoxOrg = new QCheckBox(QStringLiteral("Выбор товаров по организации"), ZagSheet);
  CBoxZakaz = new QCheckBox(QStringLiteral("Режим заказа"), ZagSheet);
  CBoxSelPrc = new QCheckBox(QStringLiteral("Использовать матрицу"), ZagSheet);
  CBox1001 = new QCheckBox(QStringLiteral("Разовый клиент"), ZagSheet);
  Ed1001 = new QLineEdit(ZagSheet);
  Ed1001->setObjectName(QStringLiteral("Ed1001"));
  Ed1001->setMaxLength(25);
  ZagGrid->addWidget(CBox1001, 5, 0);
  ZagGrid->addWidget(Ed1001, 5, 1, 1, 3);
  ZagGrid->addWidget(CBoxReturn, 6, 0, 1, 2);
  ZagGrid->addWidget(CBoxOrg, 6, 2, 1, 2);
  ZagGrid->addWidget(CBoxZakaz, 7, 0, 1, 2);
  ZagGrid->addWidget(CBoxSelPrc, 7, 2, 1, 2);
  LabFlag3 = new QLabel(Info);
  LabFlag4 = new QLabel(Info);
  LabSum4 = new QLabel(Info);
  LabSum5 = new QLabel(Info);
  for (QLabel* l : {LabFlag3, LabFlag4, LabSum4, LabSum5}) Info->layout()->addWidget(l);
  auto* bazaBar = new QHBoxLayout;
  CBoxMP = new QCheckBox(QStringLiteral("Выбор кол-ва в МП"), BazaSheet);
  CBoxMP->setObjectName(QStringLiteral("CBoxMP"));
  CBoxOst = new QCheckBox(QStringLiteral("Ввод остатков"), BazaSheet);
  CBoxBox = new QCheckBox(QStringLiteral("Продажа тары"), BazaSheet);
  bazaBar->addWidget(CBoxMP);
  bazaBar->addWidget(CBoxOst);
  bazaBar->addWidget(CBoxBox);
  bazaBar->addStretch(1);
  BazaLayout->insertLayout(0, bazaBar);
  const Globals& g = globals();
  // The third state exists only with both UseMip2 and Mip2 on; readChecks passes it to the core as
  // 2.
  CBoxMP->setTristate(g.UseMip2 && g.Mip2);
  // The defaults are set before the handlers below are connected, so filling them in triggers none
  // of those.
  CBoxMP->setChecked(g.UseDefMP);
  CBoxBox->setVisible(g.VideoBox);
  CBoxBox->setChecked(g.VideoBox);
  CBoxZakaz->setVisible(g.UseZakaz);
  LabFlag3->setVisible(g.VideoRez);
  LabFlag4->setVisible(g.UseZakaz);
  BitBtnZak->setEnabled(g.UseZakaz && !g.FlagCD);
  BitBtnRez->setEnabled(g.VideoRez && !g.FlagCD);
  CBoxRC->setChecked(true);

  // Header edits.
  connect(EditNum, &QLineEdit::editingFinished, this, [this] {
    bool ok = false;
    // Text that is not a whole number, an empty field included, leaves the invoice number alone
    // and puts the focus back.
    const int n = EditNum->text().trimmed().toInt(&ok);
    if (ok)
      nakl_->zn.setN(n);
    else
      EditNum->setFocus();  // the number stays as it was
  });
  connect(MaskEditData, &QLineEdit::editingFinished, this, [this] {
    // A refused date returns before the header is touched, so day, month and year change together
    // or not at all.
    if (!AcceptDateField(MaskEditData)) return;
    uint8_t d = 0, m = 0, y = 0;
    StrToDMY(MaskEditData->text(), d, m, y);
    nakl_->zn.setD(d);
    nakl_->zn.setM(m);
    nakl_->zn.setG(y);
    // The core's copy of the text is updated too, because the header is shown from Texts.
    nakl_->Texts.MaskEditData = MaskEditData->text();
  });
  connect(EditKurs, &QLineEdit::editingFinished, this, [this] {
    bool ok = false;
    const double k = EditKurs->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok)
      nakl_->zn.setKurs(k);
    else
      EditKurs->setFocus();  // the rate stays as it was
  });
  connect(ComBoxProv, &QComboBox::activated, this, [this](int i) {
    // The list row is an index into ProvCodes, not the code itself; the combo is filled in the
    // same order at the end of the constructor.
    if (i >= 0 && i < static_cast<int>(nakl_->ProvCodes.size()))
      nakl_->zn.setProv(nakl_->ProvCodes[static_cast<size_t>(i)]);
  });
  connect(CBox1001, &QCheckBox::clicked, this, [this](bool on) {
    // The payer is either picked from the directory or typed as a one-off name, so one of the two
    // controls is enabled while editing and the other is not.
    BitBtnPl->setEnabled(!on && nakl_->FEdit);
    Ed1001->setEnabled(on && nakl_->FEdit);
    if (on) {
      // Code 1001 marks the one-off client; ApplyButtonStatus recognises such an invoice by it.
      // Unticking does not set another code: that comes with the next payer chosen.
      nakl_->zn.setKod(1001);
      LabPl->clear();
    }
  });
  // Cut to the same 25 characters that the field's maximum length allows.
  connect(Ed1001, &QLineEdit::editingFinished, this, [this] { nakl_->zn.setPl(Ed1001->text().left(25)); });
  for (QCheckBox* c : {CBoxReturn, CBoxSelPrc, CBoxOrg, CBoxZakaz})
    connect(c, &QCheckBox::clicked, this, [this] {
      // This group listens to clicked, which setChecked in code does not emit, so only the user's
      // own choice gets here.
      readChecks();
      nakl_->FlagOrg = CBoxOrg->isChecked();
      nakl_->FlagZakaz = CBoxZakaz->isChecked();
      nakl_->h = -1;
    });
  for (QCheckBox* c : {CBoxMP, CBoxOst})
    connect(c, &QCheckBox::stateChanged, this, [this] {
      // Bound to stateChanged and not to clicked, because the menu item for pieces or MP changes
      // the box from code and must have the same effect.
      readChecks();
      // The quantity column is widened from 60 to 70 while the box is ticked or in its third
      // state.
      if (globals().UseMPDiv) StGBaza->SetColWidth(2, CBoxMP->checkState() == Qt::Unchecked ? 60 : 70);
      StGBaza->GridRefresh();
    });

  bindGrids();
  nakl_->LoadShName();
  nakl_->onZagRefresh = [this] { ShowHeader(); };
  nakl_->chooseKind = [this](TNklKind& k) { return ChooseNklKind(k, this); };
  // The number is taken: the save-mode dialog, rewrite disabled when the
  // stored invoice may not be replaced (the free number preset then).
  nakl_->chooseSaveMode = [this](bool rewriteAllowed) {
    TFormSaveDlg w(this);
    // The dialog lives on the stack, so it must not be deleted on closing; the same line stands
    // before the other local dialogs here.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    if (!rewriteAllowed) {
      // The rewrite choice is switched off and the free number preset, so the dialog cannot open
      // on an answer TNakl::Save would ignore.
      w.RBRewrite->setEnabled(false);
      w.RBFree->setChecked(true);
      w.FormShow();
    }
    // The dialog's result goes straight to TNakl::Save, which tells 1, 21 and 22 apart and writes
    // nothing for the rest.
    return w.ShowModal();
  };
  nakl_->showInfoBox = [this](const QStringList& lines) {
    TInfoBox box(this);
    box.setWindowTitle(QStringLiteral("Ошибки и предупреждения"));
    for (const QString& l : lines) box.AddLine(l);
    box.exec();
  };
  nakl_->showWarnBox = [this](const QStringList& lines) { return ShowWarnings(lines, this); };
  nakl_->askReason = [](int doc, int work, int32_t n, int32_t sd, int32_t pl, double sum, TDateTime date) {
    shell::AskReason(doc, work, n, sd, pl, sum, date);
  };
  // The payer and the account from the counterparty directory.
  auto directory = [this](int view, int32_t group) -> int32_t {
    // A directory closed without a choice gives -1, as the core's callbacks return a plain number
    // and have no other way to say so.
    const std::optional<Pk> r = PickInDirectory(view, group, this);
    return r ? r->kod() : -1;
  };
  // The core passes the group first and the view second, while the directory helper takes them the
  // other way round.
  nakl_->chooseClient = [directory](int32_t group, int view) { return directory(view, group); };
  nakl_->chooseAccount = [directory] { return directory(1, -1); };
  connect(BitBtnPl, &QPushButton::clicked, this, [this] {
    nakl_->PlClick(true);
    if (!nakl_->StatusDolgText.isEmpty()) StatusPanel1->setText(nakl_->StatusDolgText);
  });
  connect(BitBtnSd, &QPushButton::clicked, this, [this] { nakl_->SdClick(); });
  // The header's discount percent: a bad number keeps the focus there.
  connect(EditProc, &QComboBox::editTextChanged, this, [this](const QString& text) {
    // Called at each change of the text. A text comes back only when the discount alters the rate
    // shown, and an empty one leaves the field as it is.
    const QString rate = nakl_->EditProcChangeText(text);
    if (!rate.isEmpty()) EditKurs->setText(rate);
  });
  // The discount on the rate (the percent dialog in place of the currency one).
  connect(ButProc, &QPushButton::clicked, this, [this] {
    // The button does nothing outside editing, so the dialog is not even opened.
    if (!nakl_->FEdit) return;
    TFormSaleVK w(this);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    if (w.ShowModal() != QDialog::Accepted) return;
    nakl_->ButProcClick(saleVKProc());
    ShowHeader();
  });
  connect(EditProc->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (!nakl_->FEdit) return;
    if (!nakl_->EditProcExit(EditProc->currentText())) EditProc->setFocus();
  });
  connect(BitBtnRez, &QPushButton::clicked, this, [this] {
    // The flag is tested again at the click, besides the enabling of the button when the window
    // was built.
    if (globals().FlagCD) return;
    nakl_->RezervClick();
    RefreshGrids();
  });
  connect(BitBtnZak, &QPushButton::clicked, this, [this] {
    if (globals().FlagCD) return;
    nakl_->ZakazClick();
    RefreshGrids();
  });
  nakl_->chooseNumber = [this]() -> int32_t {
    TFormFind w(this);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.SetDocType(2);
    // Returns 0 when the search is cancelled. FindDocNom is read after the dialog has closed with
    // OK.
    return w.ShowModal() == QDialog::Accepted ? FindDocNom : 0;
  };
  // "Постоянная информация о предыдущих покупках", per operator.
  const QString ihcSection = QStringLiteral("Nkl_") + QString::number(g.CurOperCode);
  // The option is kept per operator: code 7 reads section Nkl_7. A failed read must not keep the
  // window from opening.
  try {
    nakl_->Checks.IHC = invoiceStorage().ReadOptionBool(ihcSection, QStringLiteral("IHC"), false);
  } catch (...) {
    nakl_->Checks.IHC = false;  // the item stays unticked
  }
  // The goods list menu.
  PMSale = new QMenu(this);
  MenuFilter = PMSale->addAction(QStringLiteral("Фильтр списка"));
  MenuFilter->setCheckable(true);
  QAction* sortOrder = PMSale->addAction(QStringLiteral("Смена порядка сортировки"));
  BindGridKey(StGBaza, sortOrder, QKeySequence(Qt::CTRL | Qt::Key_S), PMSale);
  MenuInfoHistory = PMSale->addAction(QStringLiteral("Информация о предыдущих покупках"));
  MenuInfoHistory->setCheckable(true);
  MenuIHC = PMSale->addAction(QStringLiteral("Постоянная информация о предыдущих покупках"));
  MenuIHC->setCheckable(true);
  MenuIHC->setChecked(nakl_->Checks.IHC);
  QAction* fMode = PMSale->addAction(QStringLiteral("Поиск только в текущей товарной группе"));
  fMode->setCheckable(true);
  connect(fMode, &QAction::triggered, this, [this](bool on) { nakl_->FindInGroupOnly = on; });
  QAction* sortGrup = PMSale->addAction(QStringLiteral("Сортировка по группам"));
  sortGrup->setCheckable(true);
  // The click only tells the core. The ticks of this item and the next three are set from the
  // global settings each time the menu opens, so they follow the setting and not the click.
  connect(sortGrup, &QAction::triggered, this, [this] { nakl_->MenuSortGrupClick(); });
  QAction* codePr = PMSale->addAction(QStringLiteral("Поиск по коду производителя"));
  codePr->setCheckable(true);
  connect(codePr, &QAction::triggered, this, [this] { nakl_->MenuCodePrClick(); });
  QAction* sCode = PMSale->addAction(QStringLiteral("Поиск по штрих-коду"));
  sCode->setCheckable(true);
  connect(sCode, &QAction::triggered, this, [this] { nakl_->MenuSCodeClick(); });
  QAction* specSort = PMSale->addAction(QStringLiteral("Сортировка по коду производителя"));
  specSort->setCheckable(true);
  connect(specSort, &QAction::triggered, this, [this] { nakl_->MenuSpecSortClick(); });
  QAction* sb00 = PMSale->addSeparator();
  // The price column: the extra prices with "VideoAddCen", the accounting
  // prices with "UseOptCen", the first extra prices with the price variants.
  auto column = [this](QMenu* menu, const QString& caption, int32_t code, bool variant = false) {
    QAction* a = menu->addAction(caption);
    // The code and the variant flag are captured by value, because the handler runs long after
    // this builder has returned.
    connect(a, &QAction::triggered, this, [this, code, variant] {
      if (variant)
        nakl_->MenuDCClick(code);
      else
        nakl_->SetCodeCen(code);
      // The caption of the chosen price is taken from the core after the switch, then the list is
      // redrawn with the new column.
      StatusPanel0->setText(nakl_->CodeCenText);
      StGBaza->GridRefresh();
    });
    return a;
  };
  QMenu* cenMenu = PMSale->addMenu(QStringLiteral("Цена"));
  column(cenMenu, QStringLiteral("Учетная цена"), 0);
  cenMenu->addSeparator();
  // Prices 1 to 7 have the codes 1 to 7, while 8 to 14 go on at 101 to 107, as 93 + 8 = 101.
  for (int i = 1; i <= 14; ++i) column(cenMenu, QStringLiteral("Дополнительная цена %1").arg(i), i <= 7 ? i : 93 + i);
  QMenu* dopCen = PMSale->addMenu(QStringLiteral("Учетные цены"));
  column(dopCen, QStringLiteral("Учетная цена"), 0);
  // The accounting prices 1 to 4 have the codes 11 to 14; 0 is the main accounting price in all
  // three menus.
  for (int i = 1; i <= 4; ++i) column(dopCen, QStringLiteral("Учетная цена %1").arg(i), 10 + i);
  QMenu* dopCenVar = PMSale->addMenu(QStringLiteral("Дополнительные цены"));
  column(dopCenVar, QStringLiteral("Учетная цена"), 0);
  // These carry the same codes 1 to 3 as the first extra prices but go through MenuDCClick instead
  // of SetCodeCen.
  for (int i = 1; i <= 3; ++i) column(dopCenVar, QStringLiteral("Дополнительная цена %1").arg(i), i, true);
  // Visibility is worked out at each opening, so a changed setting shows without reopening the
  // window.
  connect(PMSale, &QMenu::aboutToShow, this, [sb00, cenMenu, dopCen, dopCenVar] {
    const Globals& gl = globals();
    sb00->setVisible(gl.VideoAddCen || gl.UseOptCen);
    cenMenu->menuAction()->setVisible(gl.VideoAddCen);
    dopCen->menuAction()->setVisible(gl.UseOptCen);
    dopCenVar->menuAction()->setVisible(gl.FlagUseVarCen || gl.FlagUseUkrPr);
  });
  QAction* selAll = PMSale->addAction(QStringLiteral("Выбрать все товары"));
  connect(selAll, &QAction::triggered, this, [this] { nakl_->MenuSelectAllClick(); });
  QAction* selRow = PMSale->addAction(QStringLiteral("Выбрать все в текущей строке"));
  // The selected row is asked for inside the handler, at the click, not when the menu is built.
  connect(selRow, &QAction::triggered, this, [this] { nakl_->MenuSelectStClick(nakl_->StGBaza().SelInd()); });
  // The selected goods take the markup dialog's percent, base and rounding.
  QAction* saleAll = PMSale->addAction(QStringLiteral("Скидка/наценка выбранных товаров"));
  connect(saleAll, &QAction::triggered, this, [this] {
    // The right is asked here as well as when the menu opens, since Ctrl+N is bound to the same
    // action.
    if (!shell::AskDeed(shell::Deed::ChangePrice)) return;
    TFormSaleDF w(this);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    if (w.ShowModal() != QDialog::Accepted) {
      nakl_->InfRefresh();
      return;
    }
    nakl_->ApplySaleSelected(saleDFValues());
    StGBaza->GridRefresh();
  });
  QAction* saleOnly = PMSale->addAction(QStringLiteral("Скидка/наценка в текущей строке"));
  connect(saleOnly, &QAction::triggered, this, [this] {
    if (!shell::AskDeed(shell::Deed::ChangePrice)) return;
    TFormSale w(this);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    if (w.ShowModal() != QDialog::Accepted) return;
    // The dialog leaves its answers in a shared place that outlives it; they are read only after
    // OK.
    const TSaleValues& v = saleValues();
    nakl_->MenuSaleOnlyClick(nakl_->StGBaza().SelInd(), v.Proc, v.Base, v.Round);
  });
  // One routine serves both sum items. The flag chooses which method of the core receives the
  // entered total, the one without kopecks or the ordinary one.
  auto sumEntry = [this](bool wholeRoubles) {
    if (!shell::AskDeed(shell::Deed::ChangePrice)) return;
    TFormGetSum w(this);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    if (w.ShowModal() != QDialog::Accepted) return;
    if (wholeRoubles)
      nakl_->MenuSaleSumNotKopClick(totalSumValue());
    else
      nakl_->MenuSaleSumClick(totalSumValue());
  };
  QAction* saleSum = PMSale->addAction(QStringLiteral("Скидка/наценка по общей сумме"));
  connect(saleSum, &QAction::triggered, this, [sumEntry] { sumEntry(false); });
  QAction* saleSumR = PMSale->addAction(QStringLiteral("Скидка/наценка по общей сумме (без копеек)"));
  connect(saleSumR, &QAction::triggered, this, [sumEntry] { sumEntry(true); });
  QAction* lastCen = PMSale->addAction(QStringLiteral("Проставить цены последней покупки"));
  connect(lastCen, &QAction::triggered, this, [this] { nakl_->MenuSetLastCenClick(); });
  // Every item that changes a price goes with the right to change prices.
  connect(PMSale, &QMenu::aboutToShow, this, [saleSum, saleSumR, lastCen] {
    // The other price items get the same test in their own handler below, where further conditions
    // join it.
    for (QAction* a : {saleSum, saleSumR, lastCen}) a->setVisible(shell::MayDo(shell::Deed::ChangePrice));
  });
  QAction* delRez = PMSale->addAction(QStringLiteral("Снятие резерва в текущей строке"));
  connect(delRez, &QAction::triggered, this, [this] { nakl_->MenuDelRezClick(nakl_->StGBaza().SelInd()); });
  // Markups by goods group: the group dialog (goods subsystem) is made once
  // and kept; its level gives each selected item's percent.
  QAction* saleGr = PMSale->addAction(QStringLiteral("Скидка/наценка по товарным группам"));
  connect(saleGr, &QAction::triggered, this, [this] {
    if (!shell::AskDeed(shell::Deed::ChangePrice)) return;
    shell::WindowRegistry& reg = shell::windowRegistry();
    // An existing group dialog is used again; one is created only when the registry has none.
    QObject* o = reg.current(QStringLiteral("TFormSaleGr"));
    if (!o) o = reg.create({QStringLiteral("TFormSaleGr"), 8, QString(), window(), {}});
    auto* d = qobject_cast<QDialog*>(o);
    // The cast gives null both for a missing object and for one that is not a dialog, so this one
    // test covers both.
    if (!d) return;
    // Kept alive after closing, so the next click can find it in the registry.
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    if (d->exec() != QDialog::Accepted) return;
    const goods::MarkupChoices& v = goods::markupChoices();
    // The base price choice is forced into 0 to 2 before the core gets it: 5 would arrive as 2,
    // and -1 as 0.
    nakl_->ApplySaleGroups(std::clamp(v.BaseCen, 0, 2), v.Round);
    StGBaza->GridRefresh();
  });
  QAction* sb05 = PMSale->addSeparator();
  QAction* pakT = PMSale->addAction(QStringLiteral("Собрать тару в текущую строку"));
  connect(pakT, &QAction::triggered, this, [this] {
    nakl_->MenuPakTClick(nakl_->StGBaza().SelInd(), StGBaza->Col());
    StGBaza->GridRefresh();
  });
  QAction* menuMP = PMSale->addAction(QStringLiteral("Выбор в штуках или МП"));
  connect(menuMP, &QAction::triggered, this, [this] {
    // The box state is coded as in readChecks: 1 ticked, 2 partly ticked, 0 empty. NextMPState
    // chooses the step and is told whether the third state exists.
    const int state = CBoxMP->checkState() == Qt::Checked ? 1 : CBoxMP->checkState() == Qt::PartiallyChecked ? 2 : 0;
    const int next = TNakl::NextMPState(state, CBoxMP->isTristate());
    // Setting the state fires the box's stateChanged handler, which brings Checks up to date.
    CBoxMP->setCheckState(next == 1 ? Qt::Checked : next == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    StGBaza->GridRefresh();
  });
  QAction* sb03 = PMSale->addSeparator();
  QAction* cardNew = PMSale->addAction(QStringLiteral("Добавить новый товар"));
  QAction* cardRed = PMSale->addAction(QStringLiteral("Редактировать товар"));
  QAction* cardCop = PMSale->addAction(QStringLiteral("Копировать товар"));
  connect(cardNew, &QAction::triggered, this, [this] {
    nakl_->MenuInsertClick();
    StGBaza->GridRefresh();
  });
  connect(cardRed, &QAction::triggered, this, [this] {
    nakl_->MenuRedClick(nakl_->StGBaza().SelInd());
    StGBaza->GridRefresh();
  });
  connect(cardCop, &QAction::triggered, this, [this] {
    nakl_->MenuCopClick(nakl_->StGBaza().SelInd());
    StGBaza->GridRefresh();
  });
  BindGridKey(StGBaza, selRow, QKeySequence(Qt::CTRL | Qt::Key_A), PMSale);
  BindGridKey(StGBaza, saleAll, QKeySequence(Qt::CTRL | Qt::Key_N), PMSale);
  BindGridKey(StGBaza, cardNew, QKeySequence(Qt::Key_Insert), PMSale);
  BindGridKey(StGBaza, cardRed, QKeySequence(Qt::CTRL | Qt::Key_Insert), PMSale);
  BindGridKey(StGBaza, cardCop, QKeySequence(Qt::CTRL | Qt::Key_C), PMSale);
  // The names with the realisation dates.
  QAction* infoDatFix = PMSale->addAction(QStringLiteral("Даты реализации (фикс.)"));
  QAction* infoDat = PMSale->addAction(QStringLiteral("Даты реализации"));
  for (QAction* a : {infoDatFix, infoDat}) a->setCheckable(true);
  infoDatFix->setChecked(nakl_->InfoDatFix);
  infoDat->setChecked(nakl_->InfoDat);
  connect(infoDatFix, &QAction::triggered, this, [this](bool on) {
    nakl_->InfoDatFix = on;
    StGBaza->GridRefresh();
  });
  connect(infoDat, &QAction::triggered, this, [this](bool on) {
    nakl_->InfoDat = on;
    StGBaza->GridRefresh();
  });
  connect(PMSale, &QMenu::aboutToShow, this,
          [this, saleAll, saleOnly, delRez, saleGr, pakT, sb05, sb03, cardNew, cardRed, cardCop] {
    const Globals& gl = globals();
    // Comes first, so the core answers CardCommandsAllowed below from the boxes as they stand now.
    readChecks();
    saleOnly->setVisible(shell::MayDo(shell::Deed::ChangePrice) && !gl.BlockRC);
    // Each of these takes its visibility from the one set just before, saleOnly, then saleAll,
    // then saleGr, so the order of the three lines matters.
    saleAll->setVisible(saleOnly->isVisible());
    saleGr->setVisible(saleAll->isVisible() && gl.DivGrup);
    delRez->setVisible(gl.VideoRez);
    pakT->setVisible(gl.VideoBox);
    sb05->setVisible(gl.VideoBox);
    const bool cards = nakl_->CardCommandsAllowed();
    for (QAction* a : {sb03, cardNew, cardRed, cardCop}) {
      a->setVisible(cards);
      // Disabled together with being hidden, as Insert, Ctrl+Insert and Ctrl+C are bound to the
      // same three card actions.
      a->setEnabled(cards);
    }
  });
  connect(PMSale, &QMenu::aboutToShow, this, [sortGrup, codePr, sCode, specSort] {
    const Globals& gl = globals();
    // Sorting by groups is offered only when neither fast wholesale nor UseSortN is on.
    sortGrup->setVisible(!gl.FlagUseFastOpt && !gl.UseSortN);
    sortGrup->setChecked(gl.UseSortGrup);
    codePr->setChecked(gl.OptCodePr);
    sCode->setChecked(gl.OptSCode);
    specSort->setChecked(gl.UseSpecSort);
  });
  // The lines menu.
  PMCen = new QMenu(this);
  // The caption is empty until the menu opens, because it depends on the current sorting.
  QAction* sortSek = PMCen->addAction(QString());
  QAction* eraseCen = PMCen->addAction(QStringLiteral("Очистить список для печати ценников"));
  BindGridKey(StGBody, eraseCen, QKeySequence(Qt::ALT | Qt::Key_Backspace), PMCen);
  connect(sortSek, &QAction::triggered, this, [this] { nakl_->MenuSortSekClick(); });
  connect(eraseCen, &QAction::triggered, this, [this] { nakl_->MenuEraseCenClick(); });
  // Lines of a stored receipt or transfer, while editing.
  QAction* loadPrh = PMCen->addAction(QStringLiteral("Загрузить из приходной накладной"));
  QAction* loadVnk = PMCen->addAction(QStringLiteral("Загрузить из внутренней накладной"));
  auto loadOf = [this](bool receipt) {
    // Tested in the handler too, so lines cannot be loaded into an invoice that is not being
    // edited, however the action is reached.
    if (!nakl_->FEdit) return;
    const QString caption = receipt ? QStringLiteral("Ввод номера приходной накладной")
                                    : QStringLiteral("Ввод номера внутренней накладной");
    // The number comes through the replaceable prompt. A cancelled entry arrives as an empty text,
    // and the core decides what to do with it.
    const QString typed = naklInput()(caption, QStringLiteral("Введите номер"));
    if (nakl_->LoadOfDoc(receipt, typed)) RefreshGrids();
  };
  connect(loadPrh, &QAction::triggered, this, [loadOf] { loadOf(true); });
  connect(loadVnk, &QAction::triggered, this, [loadOf] { loadOf(false); });
  connect(PMCen, &QMenu::aboutToShow, this, [this, loadPrh, loadVnk] {
    loadPrh->setEnabled(nakl_->FEdit);
    loadVnk->setEnabled(nakl_->FEdit);
  });
  AddBaseGoodsItems(PMSale);
  AddBaseLineItems(PMCen);
  // The imports and exports of the invoice.
  AddNaklExchangeMenus(*this, PMSale, PMCen);
  StGBody->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menus are prepared as they open, and so before a key of theirs.
  connect(PMCen, &QMenu::aboutToShow, this, [sortSek] {
    const Globals& gl = globals();
    sortSek->setVisible(gl.UseSek);
    // The item names the order a click will switch to: while sorted by sections it offers the
    // alphabet.
    sortSek->setText(gl.UseSortSek ? QStringLiteral("Сортировка по алфавиту")
                                   : QStringLiteral("Сортировка по секциям"));
  });
  connect(StGBody, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMCen->popup(StGBody->viewport()->mapToGlobal(p)); });
  StGBaza->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PMSale, &QMenu::aboutToShow, this, [this] {
    // Both items are checkable and would tick themselves at a click; reading the core here puts
    // the true state back, for instance after a cancelled filter dialog.
    MenuFilter->setChecked(nakl_->FRec.FUse);
    MenuInfoHistory->setChecked(nakl_->MenuInfoHistory);
  });
  connect(StGBaza, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMSale->popup(StGBaza->viewport()->mapToGlobal(p)); });
  connect(MenuFilter, &QAction::triggered, this, [this] { MenuFilterClick(); });
  connect(sortOrder, &QAction::triggered, this, [this] { nakl_->MenuBazaCNClick(); });
  connect(MenuInfoHistory, &QAction::triggered, this, [this] {
    nakl_->ChHistory();
    StGBaza->GridRefresh();
  });
  connect(MenuIHC, &QAction::triggered, this, [this, ihcSection](bool on) {
    // Set in the core before the write, so the choice works in this window even if storing it
    // fails.
    nakl_->Checks.IHC = on;
    try {
      invoiceStorage().WriteOptionBool(ihcSection, QStringLiteral("IHC"), on);
    } catch (...) {
      // the choice holds for this window
    }
  });
  Attach(nakl_.get());
  SetupNaklPrintUi(*this);  // print pages, print button and print menus
  // Column titles.
  const QStringList body = {QString(),
                            QStringLiteral("Наименование"),
                            QStringLiteral("Количество"),
                            QStringLiteral("Цена"),
                            QStringLiteral("Сумма"),
                            QStringLiteral("тЖ20"),
                            QStringLiteral("тП20"),
                            QStringLiteral("тП30"),
                            QStringLiteral("% скидки"),
                            QString(),
                            QString()};
  for (int c = 0; c < body.size(); ++c) StGBody->SetCells(c, 0, body[c]);
  const QStringList baza0 = {QString(),
                             nakl_->BazaNameTitle(),
                             QStringLiteral("Количество"),
                             QStringLiteral("Цена"),
                             QStringLiteral("тЖ20"),
                             QStringLiteral("тП20"),
                             QStringLiteral("тП30"),
                             QStringLiteral("Количество"),
                             QStringLiteral("Цена"),
                             QStringLiteral("тЖ20"),
                             QStringLiteral("тП20."),
                             QStringLiteral("тП30"),
                             QString()};
  const QStringList baza1 = {QString(),
                             QString(),
                             QStringLiteral("остаток"),
                             QStringLiteral("остатка"),
                             QStringLiteral("ост."),
                             QStringLiteral("ост."),
                             QStringLiteral("ост."),
                             QStringLiteral("выбранно"),
                             QString(),
                             QStringLiteral("выб."),
                             QStringLiteral("выб."),
                             QStringLiteral("выб."),
                             QString()};
  // The goods list has two title rows filled from parallel lists, so baza0 and baza1 must keep the
  // same 13 entries.
  for (int c = 0; c < baza0.size(); ++c) {
    StGBaza->SetCells(c, 0, baza0[c]);
    StGBaza->SetCells(c, 1, baza1[c]);
  }
  const int bazaW[] = {45, 220, 60, 55, 27, 25, 25, 55, 50, 25, 25, 25, 200};
  // The counts 13 and 11 in these two loops are the lengths of the width tables; a column added to
  // the titles needs a width and a new count here.
  for (int c = 0; c < 13; ++c) StGBaza->SetColWidth(c, bazaW[c]);
  const int bodyW[] = {40, 220, 62, 55, 56, 39, 38, 31, 47, 77, 76};
  for (int c = 0; c < 11; ++c) StGBody->SetColWidth(c, bodyW[c]);
  // Without VideoBox the container columns are hidden, not removed, so the column numbers used by
  // the callbacks stay valid.
  if (!g.VideoBox) {
    for (int c : {5, 6, 7}) StGBody->setColumnHidden(c, true);
    for (int c : {4, 5, 6, 9, 10, 11}) StGBaza->setColumnHidden(c, true);
  }
  // Columns the configuration adds.
  if (g.ConfigCode == QStringLiteral("Tarin")) {
    // The old column count is the index of the column about to be added: 13 columns are numbered 0
    // to 12, so the new one is 13.
    nakl_->BonusCol = StGBaza->ColCount();
    StGBaza->SetColCount(nakl_->BonusCol + 1);
    StGBaza->SetColWidth(nakl_->BonusCol, 50);
    StGBaza->SetCells(nakl_->BonusCol, 0, QStringLiteral("Бонус"));
  }
  if (g.UseBonus && g.FlagCloud) {
    nakl_->BonusCol = StGBaza->ColCount();
    StGBaza->SetColCount(nakl_->BonusCol + 1);
    StGBaza->SetColWidth(nakl_->BonusCol, 70);
    StGBaza->SetCells(nakl_->BonusCol, 0, QStringLiteral("Цена по"));
    StGBaza->SetCells(nakl_->BonusCol, 1, QStringLiteral("бонусной карте"));
  }
  if (!g.DiscountServer.isEmpty()) {
    // The lines normally use columns 0 to 10; 11 and 12 are added for the serial number and the
    // identifier and are the only ones open for typing.
    StGBody->SetColCount(13);
    StGBody->SetCells(11, 0, QStringLiteral("Серийный номер"));
    StGBody->SetCells(12, 0, QStringLiteral("УИН"));
    StGBody->SetColWidth(11, 120);
    StGBody->SetColWidth(12, 120);
    // Serial numbers and identifiers are typed into their cells while editing.
    StGBody->TestEdit = [n = nakl_.get()](TStGCollect*, int c, int) { return n->FEdit && (c == 11 || c == 12); };
    StGBody->InGrid = [this](QObject*, int c, int r, const QString& st) {
      // Input for a row outside the present lines is dropped before the item is fetched.
      if (r < 0 || r >= StGBody->Count()) return;
      TNkElem* l = StGBody->As<TNkElem>(r);
      if (c == 11) l->SetSN(st);
      if (c == 12) l->SetUIN(st);
    };
  }
  // Without the right to new documents but with the right to view them.
  if (g.FlagVideoS && !operList().IsDopRight(2, false) && operList().IsDopRight(42, false))
    for (QPushButton* b : {BitBtnNew, BitBtnEdit, BitBtnWork}) b->setEnabled(false);
  // Codes count from 1 and the names from 0, so code 1 shows ProvNames[0]. The order of ProvCodes
  // is kept, because the combo's handler turns a row back into a code by it.
  ComBoxProv->clear();
  for (uint8_t code : nakl_->ProvCodes)
    ComBoxProv->addItem(namedLists().ProvNames[static_cast<size_t>(code - 1)].Name().trimmed());
  ShowHeader();
}

TFormNakl::~TFormNakl() { openNames().erase(objectName()); }

QLineEdit* TFormNakl::NamedEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  return e;
}

// Returns a reference to the stored function, so the prompt can be replaced for the whole program.
// The default is Qt's text dialog, which gives an empty text when cancelled.
std::function<QString(const QString&, const QString&)>& naklInput() {
  static std::function<QString(const QString&, const QString&)> f = [](const QString& caption, const QString& prompt) {
    return QInputDialog::getText(nullptr, caption, prompt);
  };
  return f;
}

void TFormNakl::FindName() {
  // While the flag is up, editTextChanged ignores the changes made here; otherwise clearing the
  // box would start a search.
  fillingFind_ = true;
  ComBoxFind->clear();
  ComBoxFind->setEditText(QString());
  fillingFind_ = false;
  // The box is laid over the title of the current column, column 1 at the least, and is made no
  // narrower than 200 pixels.
  const QRect r = StGBaza->visualRect(StGBaza->Model()->index(0, std::max(1, StGBaza->Col())));
  ComBoxFind->setGeometry(r.left(), 0, std::max(r.width(), 200), ComBoxFind->sizeHint().height());
  ComBoxFind->show();
  ComBoxFind->setFocus();
}

// A caller may pass its own question instead of the filter dialog. The name title is renewed only
// after the core reports success, as it can depend on the filter.
bool TFormNakl::MenuFilterClick(std::function<bool()> dialog) {
  if (!dialog)
    dialog = [this] {
      TFormParamF w(this);
      w.setAttribute(Qt::WA_DeleteOnClose, false);
      return w.ShowModal() == QDialog::Accepted;
    };
  const bool ok = nakl_->MenuFilterClick(dialog);
  if (ok) {
    StGBaza->SetCells(1, 0, nakl_->BazaNameTitle());
    StGBaza->GridRefresh();
  }
  return ok;
}

// Copies the boxes as they are now into the core, which works from Checks and does not see the
// widgets. Any route into the core that depends on a box has to call this first.
void TFormNakl::readChecks() {
  TNaklChecks& c = nakl_->Checks;
  c.Return = CBoxReturn->isChecked();
  c.Org = CBoxOrg->isChecked();
  c.Zakaz = CBoxZakaz->isChecked();
  c.SelPrc = CBoxSelPrc->isChecked();
  c.One1001 = CBox1001->isChecked();
  c.Ost = CBoxOst->isChecked();
  c.Box = CBoxBox->isChecked();
  c.MP = CBoxMP->checkState() == Qt::Checked ? 1 : CBoxMP->checkState() == Qt::PartiallyChecked ? 2 : 0;
}

void TFormNakl::bindGrids() {
  // The grid callbacks hold this bare pointer, so the core must stay in place for as long as the
  // grids can call them.
  TNakl* n = nakl_.get();
  StGBaza->AsStringXE = [n](TStGCollect*, int c, int r) { return n->StGBazaAsString(c, r); };
  StGBaza->AsColorXE = [n](TStGCollect* g, int, int r) { return n->NaklBazaAsColor(*g->As<TBzElem>(r)); };
  StGBaza->AsColorBkXE = [n](TStGCollect* g, int c, int r) { return n->NaklBazaAsColorBk(*g->As<TBzElem>(r), c); };
  StGBaza->AsColorSelXE = [n](TStGCollect*, int, int) { return n->StGBazaAsColorSel(); };
  StGBaza->TestEdit = [n](TStGCollect*, int c, int) {
    // A cell opens for typing only while the invoice is edited and its column is listed in
    // SetEdit.
    return n->FEdit && std::find(n->SetEdit.begin(), n->SetEdit.end(), c) != n->SetEdit.end();
  };
  StGBaza->InGrid = [this, n](QObject*, int c, int r, const QString& st) {
    // The value has to be in the goods item before BazaSheetExit makes the lines from the list,
    // and the status bar comes last because it shows the resulting sum.
    n->InBzGrid(c, r, st);
    // The lines are made from the list at once (leaving the page makes them
    // the same way again), so the document's sum reads right as it changes.
    n->BazaSheetExit();
    StatusBarRefresh();
    // The selection moves on as the workstation setting says.
    QTimer::singleShot(0, this, [this] {
      switch (globals().IndShift) {
        // 1 moves right, 2 left, 3 down and 4 up; any other value stays put. The moves stop at the
        // last cell and at the fixed ones: with two fixed rows, 4 takes row 3 to 2 and leaves row
        // 2 where it is.
        case 1:
          if (StGBaza->Col() < StGBaza->ColCount() - 1) StGBaza->SetCol(StGBaza->Col() + 1);
          break;
        case 2:
          if (StGBaza->Col() > StGBaza->FixedCols()) StGBaza->SetCol(StGBaza->Col() - 1);
          break;
        case 3:
          if (StGBaza->Row() < StGBaza->RowCount() - 1) StGBaza->SetRow(StGBaza->Row() + 1);
          break;
        case 4:
          if (StGBaza->Row() > StGBaza->FixedRows()) StGBaza->SetRow(StGBaza->Row() - 1);
          break;
        default: break;
      }
    });
  };
  StGBaza->OnKeyPress = [this](QChar ch) { return BazaSearchKey(ch, [this] { FindName(); }); };
  connect(ComBoxFind, &QComboBox::editTextChanged, this, [this, n](const QString& text) {
    // A current index means that the text comes from a chosen entry and not from typing, and the
    // flag marks the changes this handler makes itself; neither may start a search.
    if (ComBoxFind->currentIndex() >= 0 || fillingFind_) return;
    const std::vector<int> found = n->NameSearch(text);
    // When nothing matches, the entries found before stay in the list.
    if (found.empty()) return;
    fillingFind_ = true;
    ComBoxFind->clear();
    // The position in the goods list is stored with the entry, because the list of matches has its
    // own numbering.
    for (int i : found) ComBoxFind->addItem(n->BazaItem(i)->b.name(), i);
    // Adding to an empty combo selects its first entry and overwrites the typed text, so the
    // selection is taken off and the text put back.
    ComBoxFind->setCurrentIndex(-1);
    ComBoxFind->setEditText(text);
    ComBoxFind->setMaxVisibleItems(std::min<int>(static_cast<int>(found.size()), 10));
    fillingFind_ = false;
    ComBoxFind->showPopup();
  });
  connect(ComBoxFind, &QComboBox::activated, this, [this](int i) {
    // The first match, row 0 here, may be item 57 of the goods list; the stored position is what
    // GoToInd needs.
    const int item = ComBoxFind->itemData(i).toInt();
    ComBoxFind->hide();
    StGBaza->GoToInd(item);
    StGBaza->setFocus();
  });
  StGBaza->OnSelectCell = [this, n](int c, int row) {
    // Leaving or entering the name column clears the search text.
    if ((c == 1) != (StGBaza->Col() == 1)) {
      n->StFind.clear();
      StGBaza->SetCells(1, 1, QString());
    }
    // The title rows are taken off to get the item: with two of them, row 5 is item 3. A title row
    // gives a negative index and is skipped.
    const int ind = row - StGBaza->FixedRows();
    if (ind >= 0 && ind < StGBaza->Count()) {
      const TBzElem* e = n->BazaItem(ind);
      // Worked on as a copy, so putting 1 in place of a zero mip affects the status text and not
      // the goods item.
      Baz b = e->b;
      if (b.mip() == 0) b.setMip(1);
      StatusPanel1->setText(n->StInfo(b, n->DopInfo(*e)));
    }
  };
  StGBody->AsStringXE = [n](TStGCollect*, int c, int r) { return n->StGBodyAsString(c, r); };
  StGBody->AsColorXE = [n](TStGCollect* g, int, int r) { return n->StGBodyAsColor(*g->As<TNkElem>(r)); };
}

void TFormNakl::ApplyButtonStatus(int status) {
  // The common form sets its own controls first, and the invoice's rules are then laid over them:
  // for client 1001 the payer button stays off even while editing.
  TFormDocStandart::ApplyButtonStatus(status);
  const bool edit = status == 1;
  const bool one = nakl_->zn.kod() == 1001;
  ComBoxProv->setEnabled(edit);
  CBox1001->setEnabled(edit);
  Ed1001->setEnabled(edit && one);
  BitBtnPl->setEnabled(edit && !one);
  // setChecked emits no clicked signal, so the tick follows the header without the handler writing
  // the code back.
  CBox1001->setChecked(one);
}

void TFormNakl::ShowHeader() {
  // The common part of the header is shown first; the rest is copied from texts the core has
  // already prepared, with nothing worked out here.
  TFormDocStandart::ShowHeader();
  const TNaklHeaderTexts& t = nakl_->Texts;
  Ed1001->setText(t.Ed1001);
  CBox1001->setChecked(t.CBox1001);
  LabFlag3->setText(t.LabFlag3);
  LabFlag4->setText(t.LabFlag4);
  LabSum4->setText(t.LabSum4);
  LabSum5->setText(t.LabSum5);
}

void TFormNakl::PageLeaving(int page) {
  // Done before any page is handed to the core, since its exit steps may depend on the boxes.
  readChecks();
  // The page is recognised by its widget, so the order of the tabs can change without touching
  // this code.
  QWidget* w = PCDoc->widget(page);
  if (w == ZagSheet) {
    AcceptDateField(MaskEditData);  // a refused date gives way to the document's
    nakl_->Texts.MaskEditData = MaskEditData->text();
    nakl_->ZagSheetExit();
    StGBaza->GridRefresh();
  } else if (w == BazaSheet) {
    // An open cell editor is closed first, so the value being typed reaches the goods item before
    // the lines are made from the list.
    if (StGBaza->Editor()) StGBaza->EndEdit();
    nakl_->BazaSheetExit();
    StGBody->GridRefresh();
  } else if (w == BodySheet) {
    // The opposite direction: the lines are handed back, and the goods list is redrawn to show the
    // quantities changed there.
    nakl_->BodySheetExit();
    StGBaza->GridRefresh();
  }
}

void TFormNakl::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F9) {
    // F9 presses the reserve button itself and so keeps to the button's state and handler. The key
    // is used up even when the button is hidden or disabled.
    if (BitBtnRez->isVisible() && BitBtnRez->isEnabled()) BitBtnRez->click();
    return;
  }
  TFormDocStandart::keyPressEvent(e);
}

}  // namespace lmw
