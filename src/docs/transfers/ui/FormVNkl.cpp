/*
 * Builds the window for internal transfers and revaluation acts, together with two small dialogs
 * for a section number and for the selection period and account. The document logic sits in the
 * core object vnkl_; the window feeds it field values, check boxes and menu commands, and draws
 * its texts, colours and column states. Where the core needs an answer from the user it calls a
 * function that the constructor has installed, so these are set before the core's FormCreate runs.
 * Check box states reach the core through readChecks, and header texts come back through
 * ShowHeader. The registration function at the end also brings in the two journals.
 */
#include "docs/transfers/ui/FormVNkl.h"

#include <QAction>
#include <QActionGroup>
#include <QRadioButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "base/Globals.h"
#include "clients/KlientLookups.h"
#include "common/StGCollect.h"
#include "common/ui/fields/DateField.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/windows/SmallDialogs.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/DocDialogs.h"
#include "docs/ui/DocDialogsUi.h"
#include "docs/transfers/ui/FormMagReject.h"
#include "docs/transfers/ui/FormMagVnk.h"
#include "goods/RecPos.h"
#include "goods/ui/card/FormNewPosST.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/operators/FormInsp.h"
#include "store/NamedLists.h"

namespace lmw {

// ---- "Ввод номера секции" ----

TFormNewSek::TFormNewSek(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Ввод номера секции"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Новый номер секции"), this));
  EdS = new QLineEdit(QStringLiteral("1"), this);
  EdS->setObjectName(QStringLiteral("EdS"));
  l->addWidget(EdS);
  auto* bar = new QHBoxLayout;
  auto* run = new QPushButton(QStringLiteral("Выполнить"), this);
  auto* cancel = new QPushButton(QStringLiteral("Отменить"), this);
  bar->addWidget(run);
  bar->addWidget(cancel);
  l->addLayout(bar);
  connect(run, &QPushButton::clicked, this, [this] { ButRunClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  FormCreate();
}

void TFormNewSek::ButRunClick() {
  // Result has to be set before accept() ends the modal loop, because InputNewSek reads it as soon
  // as ShowModal returns.
  Result = NewSekValue(EdS->text());
  accept();
}

// Returns the section number, or -1 when the dialog is closed without running it, so callers have
// to test for -1.
int InputNewSek(QWidget* parent) {
  TFormNewSek w(parent);
  // The dialog is a local variable; deletion on close would destroy it a second time and make
  // reading Result invalid.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  return w.ShowModal() == QDialog::Accepted ? w.Result : -1;
}

// ---- "Условия выбора" ----

TFormShDial::TFormShDial(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Условия выбора"));
  auto* l = new QGridLayout(this);
  MEDatB = new QLineEdit(this);
  MEDatE = new QLineEdit(this);
  for (QLineEdit* e : {MEDatB, MEDatE}) {
    e->setInputMask(QStringLiteral("99.99.9999;_"));
    connect(e, &QLineEdit::editingFinished, this, [e] {
      // A date such as 31.02.2020 fits the input mask but is no calendar day, so the text is
      // parsed as well and the focus returns to the field.
      if (!QDate::fromString(e->text(), QStringLiteral("dd.MM.yyyy")).isValid()) e->setFocus();
    });
  }
  LabSh = new QLabel(this);
  ButSh = new QPushButton(QStringLiteral("Учетный счет"), this);
  auto* go = new QPushButton(QStringLiteral("Продолжить"), this);
  l->addWidget(new QLabel(QStringLiteral("Начальная дата"), this), 0, 0);
  l->addWidget(MEDatB, 0, 1);
  l->addWidget(new QLabel(QStringLiteral("Конечная дата"), this), 1, 0);
  l->addWidget(MEDatE, 1, 1);
  l->addWidget(ButSh, 2, 0);
  l->addWidget(LabSh, 2, 1);
  l->addWidget(go, 3, 1);
  connect(ButSh, &QPushButton::clicked, this, [this] {
    // One pick: a closed directory leaves the account as it was.
    const int32_t k = klientPicker() ? klientPicker()(1, -1) : -1;
    // Accepts accounts from 0 to KSMax. Without a picker k is -1, which fails the test just as a
    // number above KSMax does.
    if (k >= 0 && k <= globals().KSMax) {
      // sh_ is a working copy; the shared values receive it in FormClose.
      sh_ = k;
      LabSh->setText(NameKl(k, false));
    }
  });
  connect(go, &QPushButton::clicked, this, [this] { accept(); });
  // The finished signal comes with acceptance and with rejection alike, so FormClose stores the
  // values in both cases. It is emitted before ShowModal returns, and the caller then finds them
  // in shDialValues().
  connect(this, &QDialog::finished, this, [this] { FormClose(); });
  // The fields are filled here, once per dialog object, from the values the previous dialog left
  // behind.
  FormShow();
  FormCreate();
}

void TFormShDial::FormShow() {
  const TShDialValues& v = shDialValues();
  MEDatB->setText(toQDate(v.DatB).toString(QStringLiteral("dd.MM.yyyy")));
  MEDatE->setText(toQDate(v.DatE).toString(QStringLiteral("dd.MM.yyyy")));
  sh_ = v.Sh;
  LabSh->setText(NameKl(sh_, false));
}

// The account is stored first, whatever the dates hold. An invalid start date leaves both stored
// dates as they were; a valid start with an invalid end replaces the start alone.
void TFormShDial::FormClose() {
  TShDialValues& v = shDialValues();
  v.Sh = sh_;
  const QDate b = QDate::fromString(MEDatB->text(), QStringLiteral("dd.MM.yyyy"));
  if (!b.isValid()) return;
  v.DatB = fromQDate(b);
  const QDate e = QDate::fromString(MEDatE->text(), QStringLiteral("dd.MM.yyyy"));
  if (e.isValid()) v.DatE = fromQDate(e);
}

// ---- The window ----

TFormVNkl::TFormVNkl(QWidget* parent, const QString& name, const CoreFactory& makeCore)
    : TFormDocStandart(parent, name) {
  setWindowTitle(QStringLiteral("Внутренние накладные и акты переоценки"));
  // A caller may pass a factory to run the window over a different core. The base constructor has
  // already created the grids handed over here, and buildMenu and bindGrids below need the core to
  // exist.
  vnkl_ = makeCore ? makeCore(objectName(), StGBaza, StGBody) : std::make_unique<TVNkl>(objectName(), StGBaza, StGBody);
  buildHeader();
  buildMenu();
  bindGrids();
  StGBaza->installEventFilter(this);
  // The functions below capture this raw pointer. That holds because the core itself stores them
  // and vnkl_ keeps it alive for as long as the window exists.
  TVNkl* v = vnkl_.get();
  v->onZagRefresh = [this] { ShowHeader(); };
  v->chooseNumber = FindDialog(3);
  v->chooseAccount = []() -> int32_t { return klientPicker() ? klientPicker()(1, -1) : -1; };
  v->saveDialog = SaveDialog();
  v->saleDialog = SaleDialog();
  v->inputNamePattern = [this](QString& pattern) {
    bool ok = false;
    // A cancelled input returns an empty string, so pattern is overwritten even then; the caller
    // has to go by the returned bool.
    pattern = QInputDialog::getText(this, QStringLiteral("Ввод шаблона наименования"),
                                    QStringLiteral("Введите шаблон наименования"), QLineEdit::Normal, QString(), &ok);
    return ok;
  };
  v->inputSection = [this] { return InputNewSek(this); };
  v->showErrors = ErrorsBox();
  v->shDialog = [this] {
    TFormShDial w(this);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    return w.ShowModal() == QDialog::Accepted;
  };
  v->askReason = [v](int action) {
    // The document fields and the sum are read when the reason is asked, so they describe the
    // document open at that moment and not the one present at construction.
    const Vdok_1& z = v->zv;
    return shell::AskReason(3, action, z.n(), z.hi(), z.hp(), v->Summa_czg(), EncodeDateSafe(z.d(), z.m(), z.g()));
  };
  v->editGoodsCard = [](const TBzElem& e, TRecPos& out) {
    // The card travels through the shared goods record: it is loaded from the list element, edited
    // in the dialog and copied to out if the dialog returns 1. With another result out stays
    // unchanged.
    goods::BzElemToNewPos(e);
    if (goods::ShowNewPosST02NoKol() != 1) return false;
    out = goods::RecPos();
    return true;
  };
  Attach(v);
  // The core starts once its callbacks are in place and it is attached to the window. The column
  // titles and the provision list that follow read what it holds after that.
  v->FormCreate();
  applyColumns();
  if (TVNkl::ViewOnly())
    for (QPushButton* b : {BitBtnNew, BitBtnEdit, BitBtnWork}) b->setEnabled(false);
  ComBoxProv->clear();
  for (uint8_t code : v->ProvCodes)
    ComBoxProv->addItem(namedLists().ProvNames[static_cast<size_t>(code - 1)].Name().trimmed());
  buildTransferMenus();
  ShowHeader();
}

TFormVNkl::~TFormVNkl() = default;

// The number kind is narrowed to one byte, so kod has to lie within 0 to 255. The grids are
// refreshed afterwards because the core may now hold another document.
void TFormVNkl::Find(int kod, int num) {
  vnkl_->Find(static_cast<uint8_t>(kod), num);
  RefreshGrids();
}

void TFormVNkl::buildHeader() {
  const Globals& g = globals();
  EdPrim = AddNoteField(5, 41);
  CBoxVSaleKol = new QCheckBox(QStringLiteral("Показывать недельную продажу"), ZagSheet);
  CBoxOstAll = new QCheckBox(QStringLiteral("Остатки по всем уч.счетам"), ZagSheet);
  ZagGrid->addWidget(CBoxVSaleKol, 6, 0, 1, 2);
  ZagGrid->addWidget(CBoxOstAll, 6, 2, 1, 2);
  CBoxOst1 = new QCheckBox(QStringLiteral("показывать остаток на уч.счете"), ZagSheet);
  CBoxOst2 = new QCheckBox(QStringLiteral("показывать остаток на уч.счете"), ZagSheet);
  ComBoxOst1 = new QComboBox(ZagSheet);
  ComBoxOst2 = new QComboBox(ZagSheet);
  SBColor1 = new QPushButton(QStringLiteral("Ц"), ZagSheet);
  SBColor2 = new QPushButton(QStringLiteral("Ц"), ZagSheet);
  for (QComboBox* c : {ComBoxOst1, ComBoxOst2}) {
    for (int a = 0; a <= g.KSMax; ++a) {
      const QString n = NameKl(a, false);
      // Accounts without a name are skipped, so the position in the list can differ from the
      // account number. The number is therefore kept as item data: if account 1 has no name,
      // account 2 sits at position 1 but still carries 2.
      if (!n.trimmed().isEmpty()) c->addItem(QString::number(a) + QLatin1Char(' ') + n, a);
    }
    if (c->count() > 0) c->setCurrentIndex(0);
  }
  ZagGrid->addWidget(CBoxOst1, 7, 0);
  ZagGrid->addWidget(ComBoxOst1, 7, 1, 1, 2);
  ZagGrid->addWidget(SBColor1, 7, 3);
  ZagGrid->addWidget(CBoxOst2, 8, 0);
  ZagGrid->addWidget(ComBoxOst2, 8, 1, 1, 2);
  ZagGrid->addWidget(SBColor2, 8, 3);
  LabSum5 = new QLabel(Info);
  LabSum6 = new QLabel(Info);
  Info->layout()->addWidget(LabSum5);
  Info->layout()->addWidget(LabSum6);
  const bool brosk = g.ConfigCode == QStringLiteral("Brosk");
  CBoxOstAll->setVisible(brosk);
  CBoxVSaleKol->setVisible(g.VideoKolShP);
  auto* bar = new QHBoxLayout;
  CBoxSNac = new QCheckBox(QStringLiteral("Стандартная наценка"), BazaSheet);
  CBoxMP = new QCheckBox(QStringLiteral("Выбор кол-ва в МП"), BazaSheet);
  CBoxMP->setObjectName(QStringLiteral("CBoxMP"));
  CBoxSaveSale = new QCheckBox(QStringLiteral("Сохранять скидку"), BazaSheet);
  CBoxSaveSale->setVisible(brosk);
  bar->addWidget(CBoxSNac);
  bar->addWidget(CBoxMP);
  bar->addWidget(CBoxSaveSale);
  bar->addStretch(1);
  BazaLayout->insertLayout(0, bar);
  // The third state is offered only when both settings are on; readChecks turns it into MP = 2.
  CBoxMP->setTristate(g.UseMip2 && g.Mip2);
  // Set before the stateChanged handler is connected below. That handler calls readChecks, which
  // uses menu actions that buildMenu has yet to create.
  CBoxMP->setChecked(g.UseDefMP);
  CBoxSNac->setEnabled(g.VideoSN);
  EditProc->hide();
  Label4->hide();
  // Reserves and orders belong to the sales invoice.
  BitBtnRez->hide();
  BitBtnZak->hide();
  ButProc->hide();
  CBoxRC->setChecked(true);

  // Fetches the core at the time of the call. The handlers below copy this small function, since
  // they outlive buildHeader.
  auto core = [this] { return vnkl_.get(); };
  connect(EditNum, &QLineEdit::editingFinished, this, [this, core] {
    // When the core refuses the number, the focus goes back to the field so that the user can
    // correct it. The rate field works the same way.
    if (!core()->EditNumExit(EditNum->text())) EditNum->setFocus();
  });
  connect(MaskEditData, &QLineEdit::editingFinished, this, [this, core] {
    // The core is told of the date only after the field has accepted it.
    if (AcceptDateField(MaskEditData)) core()->MaskEditDataExit(MaskEditData->text());
  });
  connect(EditKurs, &QLineEdit::editingFinished, this, [this, core] {
    if (!core()->EditKursExit(EditKurs->text())) EditKurs->setFocus();
  });
  connect(EdPrim, &QLineEdit::editingFinished, this, [this, core] { core()->EdPrimExit(EdPrim->text()); });
  connect(ComBoxProv, &QComboBox::activated, this, [core](int i) { core()->ComBoxProvChange(i); });
  connect(CBoxVSaleKol, &QCheckBox::clicked, this, [this, core](bool on) {
    core()->FVideoSaleKol = on;
    // The change is relative, so switching on and off again restores the width: 160 becomes 200
    // and then 160.
    StGBaza->SetColWidth(2, StGBaza->ColWidth(2) + (on ? 40 : -40));
  });
  // Shows or hides one of the two extra stock columns: 1 stands for column 18 and 2 for column 19.
  // The core receives the account to display, or -1 to switch the column off. An empty account
  // list has no current data, and account 0 is used then.
  const auto ostSwitch = [this, core](int which, QCheckBox* box, QComboBox* combo) {
    const int col = which == 1 ? 18 : 19;
    if (box->isChecked()) {
      StGBaza->setColumnHidden(col, false);
      StGBaza->SetColWidth(col, 50);
      core()->SetOstColumn(which, combo->currentData().isValid() ? combo->currentData().toInt() : 0);
    } else {
      StGBaza->setColumnHidden(col, true);
      core()->SetOstColumn(which, -1);
    }
  };
  connect(CBoxOst1, &QCheckBox::clicked, this, [=, this] { ostSwitch(1, CBoxOst1, ComBoxOst1); });
  connect(CBoxOst2, &QCheckBox::clicked, this, [=, this] { ostSwitch(2, CBoxOst2, ComBoxOst2); });
  connect(ComBoxOst1, &QComboBox::activated, this, [=, this] {
    // Choosing an account while its box is off changes no column; the choice is picked up when the
    // box is switched on. FlagEditOstH is set either way.
    if (CBoxOst1->isChecked()) ostSwitch(1, CBoxOst1, ComBoxOst1);
    core()->FlagEditOstH = true;
  });
  connect(ComBoxOst2, &QComboBox::activated, this, [=, this] {
    if (CBoxOst2->isChecked()) ostSwitch(2, CBoxOst2, ComBoxOst2);
    core()->FlagEditOstH = true;
  });
  const auto accountClick = [this, core](bool receiving) {
    if (receiving)
      core()->PlClick(false);
    else
      core()->SdClick();
    if (globals().ConfigCode == QStringLiteral("Brosk")) core()->ControlOrg();
    // Changing an account can change the core's history flag, so column 17 is set from that flag
    // again. ShowHeader then brings the header texts up to date.
    StGBaza->setColumnHidden(17, !core()->MenuInfoHistory);
    StatusPanel0->setText(core()->StatusPanel0);
    ShowHeader();
  };
  connect(BitBtnPl, &QPushButton::clicked, this, [=, this] { accountClick(true); });
  connect(BitBtnSd, &QPushButton::clicked, this, [=, this] { accountClick(false); });
  connect(CBoxOstAll, &QCheckBox::clicked, this, [core](bool on) { core()->FlagOstAll = on; });
  const auto color = [this, core](int which) {
    const QColor c = QColorDialog::getColor(which == 1 ? core()->ColorOst1 : core()->ColorOst2, this);
    // A cancelled colour dialog returns an invalid colour, and the stored one is kept.
    if (c.isValid()) core()->StoreColor(which, c);
  };
  connect(SBColor1, &QPushButton::clicked, this, [=, this] { color(1); });
  connect(SBColor2, &QPushButton::clicked, this, [=, this] { color(2); });
  for (QCheckBox* c : {CBoxSNac, CBoxSaveSale})
    connect(c, &QCheckBox::clicked, this, [this] {
      readChecks();
      StGBaza->SelRefresh();
    });
  connect(CBoxMP, &QCheckBox::stateChanged, this, [this] {
    readChecks();
    // With UseMPDiv, column 2 is 60 wide when the box is off and 70 in both other states.
    if (globals().UseMPDiv) StGBaza->SetColWidth(2, CBoxMP->checkState() == Qt::Unchecked ? 60 : 70);
    StGBaza->SelRefresh();
  });
}

void TFormVNkl::buildMenu() {
  PMSale = new QMenu(this);
  MenuFilter = PMSale->addAction(QStringLiteral("Фильтр списка"));
  MenuFilter->setCheckable(true);
  connect(MenuFilter, &QAction::triggered, this, [this] {
    // The core decides whether the filter dialog is needed and calls it through this function. On
    // success the heading of the name column is written anew, since BazaNameTitle can differ
    // afterwards. The check mark that the click toggled is corrected from FRec.FUse when the menu
    // next opens.
    const bool ok = vnkl_->MenuFilterClick([this] {
      TFormParamF w(this);
      w.setAttribute(Qt::WA_DeleteOnClose, false);
      return w.ShowModal() == QDialog::Accepted;
    });
    if (ok) {
      StGBaza->SetCells(1, 0, vnkl_->BazaNameTitle());
      StGBaza->GridRefresh();
    }
  });
  QAction* sortOrder = PMSale->addAction(QStringLiteral("Смена порядка сортировки"));
  connect(sortOrder, &QAction::triggered, this, [this] { vnkl_->MenuBazaCNClick(); });
  BindGridKey(StGBaza, sortOrder, QKeySequence(Qt::CTRL | Qt::Key_S), PMSale);
  QAction* sb00 = PMSale->addSeparator();
  // "Цена по умолчанию": three sub-menus of radio items.
  const auto priceMenu = [this](const QString& title, const std::vector<std::pair<QString, int>>& items,
                                bool variant) {
    QMenu* m = PMSale->addMenu(title);
    auto* group = new QActionGroup(m);
    for (const auto& [caption, code] : items) {
      QAction* a = m->addAction(caption);
      a->setCheckable(true);
      a->setActionGroup(group);
      if (a == m->actions().first()) a->setChecked(true);
      connect(a, &QAction::triggered, this, [this, code, variant] {
        if (variant && code >= 1 && code <= 3)
          vnkl_->MenuDopCenVar(code);
        else
          vnkl_->SetCodeCen(code);
        StatusPanel0->setText(vnkl_->StatusPanel0);
      });
    }
    return m;
  };
  std::vector<std::pair<QString, int>> dop = {{QStringLiteral("Учетная цена"), 0}};
  for (int i = 1; i <= 7; ++i) dop.push_back({QStringLiteral("Дополнительная цена %1").arg(i), i});
  // The second half of the additional prices has its own code range: price 8 gets code 101 and
  // price 14 gets 107, whereas prices 1 to 7 use their own number.
  for (int i = 8; i <= 14; ++i) dop.push_back({QStringLiteral("Дополнительная цена %1").arg(i), 93 + i});
  QMenu* menuCen = priceMenu(QStringLiteral("Цена по умолчанию"), dop, false);
  QMenu* menuDopCen = priceMenu(QStringLiteral("Цена по умолчанию"),
                                {{QStringLiteral("Учетная цена"), 0},
                                 {QStringLiteral("Учетная цена 1"), 11},
                                 {QStringLiteral("Учетная цена 2"), 12},
                                 {QStringLiteral("Учетная цена 3"), 13},
                                 {QStringLiteral("Учетная цена 4"), 14}},
                                false);
  QMenu* menuDopCenVar = priceMenu(QStringLiteral("Цена по умолчанию"),
                                   {{QStringLiteral("Учетная цена"), 0},
                                    {QStringLiteral("Дополнительная цена 1"), 1},
                                    {QStringLiteral("Дополнительная цена 2"), 2},
                                    {QStringLiteral("Дополнительная цена 3"), 3}},
                                   true);
  PMSale->addSeparator();
  QAction* selSt = PMSale->addAction(QStringLiteral("Выбрать все в текущей строке"));
  connect(selSt, &QAction::triggered, this, [this] { vnkl_->MenuSelectStClick(StGBaza->SelInd()); });
  BindGridKey(StGBaza, selSt, QKeySequence(Qt::CTRL | Qt::Key_A), PMSale);
  QAction* setSek = PMSale->addAction(QStringLiteral("Перевод в секцию номер 1"));
  connect(setSek, &QAction::triggered, this, [this] { vnkl_->MenuSetSekClick(); });
  QAction* chSek = PMSale->addAction(QStringLiteral("Сменить секцию выбранных товаров"));
  connect(chSek, &QAction::triggered, this, [this] { vnkl_->MenuChSekClick(); });
  QAction* selAll = PMSale->addAction(QStringLiteral("Выбрать все товары"));
  connect(selAll, &QAction::triggered, this, [this] { vnkl_->MenuSelectAllClick(); });
  QAction* sel18 = PMSale->addAction(QStringLiteral("Выбрать все товары с НДС 18%"));
  connect(sel18, &QAction::triggered, this, [this] { vnkl_->MenuSelect18Click(); });
  QAction* selName = PMSale->addAction(QStringLiteral("Выбрать по наименованию"));
  connect(selName, &QAction::triggered, this, [this] { vnkl_->MenuSelectNameClick(); });
  PMSale->addSeparator();
  // Adds a discount command. The flag all chooses between the selected goods and the current row,
  // and opt2 marks the commands named after the discounted price. The row is looked up at the
  // click, not when the menu is built.
  const auto sale = [this](const QString& caption, bool all, bool opt2) {
    QAction* a = PMSale->addAction(caption);
    connect(a, &QAction::triggered, this, [this, all, opt2] { vnkl_->MenuSale(all, opt2, StGBaza->SelInd()); });
    return a;
  };
  BindGridKey(StGBaza, sale(QStringLiteral("Скидка/наценка выбранных товаров"), true, false),
              QKeySequence(Qt::CTRL | Qt::Key_N), PMSale);
  sale(QStringLiteral("Скидка/наценка в текущей строке"), false, false);
  sale(QStringLiteral("Скидка/наценка выбранных товаров (цена со скидкой)"), true, true);
  sale(QStringLiteral("Скидка/наценка в текущей строке (цена со скидкой)"), false, true);
  PMSale->addSeparator();
  MenuInfoDatFix = PMSale->addAction(QStringLiteral("Даты реализации (фикс.)"));
  MenuInfoDatFix->setCheckable(true);
  MenuInfoDat = PMSale->addAction(QStringLiteral("Даты реализации"));
  MenuInfoDat->setCheckable(true);
  // The marks start from the core's Checks, because readChecks later writes them back; starting
  // unchecked would overwrite the core's values with false.
  MenuInfoDatFix->setChecked(vnkl_->Checks.InfoDatFix);
  MenuInfoDat->setChecked(vnkl_->Checks.InfoDat);
  for (QAction* a : {MenuInfoDatFix, MenuInfoDat})
    connect(a, &QAction::triggered, this, [this] {
      readChecks();
      StGBaza->GridRefresh();
    });
  MenuInfoHistory = PMSale->addAction(QStringLiteral("Информация о предыдущих продажах"));
  MenuInfoHistory->setCheckable(true);
  MenuInfoHistory->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
  connect(MenuInfoHistory, &QAction::triggered, this, [this] {
    // The core switches the history, and the column follows its flag rather than the check mark of
    // the action, so the two cannot drift apart if the core keeps its old state.
    vnkl_->ChHistory();
    StGBaza->setColumnHidden(17, !vnkl_->MenuInfoHistory);
    if (vnkl_->MenuInfoHistory) StGBaza->SetColWidth(17, 50);
    StGBaza->GridRefresh();
  });
  QAction* mp = PMSale->addAction(QStringLiteral("Выбор в штуках или МП"));
  mp->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
  connect(mp, &QAction::triggered, this, [this] {
    if (CBoxMP->isTristate()) {
      const Qt::CheckState s = CBoxMP->checkState();
      // Cycles off, partial, full and off again, which readChecks reports as MP 0, 2, 1, 0.
      // Setting the state triggers the stateChanged handler, so nothing has to be refreshed here.
      CBoxMP->setCheckState(s == Qt::Unchecked ? Qt::PartiallyChecked
                                               : s == Qt::PartiallyChecked ? Qt::Checked : Qt::Unchecked);
    } else {
      CBoxMP->setChecked(!CBoxMP->isChecked());
    }
  });
  for (QAction* a : {MenuInfoHistory, mp}) {
    a->setShortcutContext(Qt::WindowShortcut);
    // Added to the window itself so that the keys work while the menu is closed.
    addAction(a);
  }
  StGBaza->setContextMenuPolicy(Qt::CustomContextMenu);
  AddBaseGoodsItems(PMSale);
  // Prepared as it opens, and so before a key of its own.
  connect(PMSale, &QMenu::aboutToShow, this, [=, this] {
            const Globals& g = globals();
            MenuFilter->setChecked(vnkl_->FRec.FUse);
            MenuInfoHistory->setChecked(vnkl_->MenuInfoHistory);
            // The three price menus share one caption, and the settings decide which appear. A
            // sub-menu is shown or hidden through its menuAction, which is its entry in the parent
            // menu.
            menuCen->menuAction()->setVisible(g.VideoAddCen);
            menuDopCen->menuAction()->setVisible(g.UseOptCen);
            menuDopCenVar->menuAction()->setVisible(g.FlagUseVarCen || g.FlagUseUkrPr);
            sb00->setVisible(g.VideoAddCen || g.UseOptCen);
            setSek->setVisible(g.UseSek);
            chSek->setVisible(g.UseSek);
            selName->setVisible(g.ConfigCode == QStringLiteral("Brosk"));
          });
  connect(StGBaza, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMSale->popup(StGBaza->viewport()->mapToGlobal(p)); });
}

// Connects both grids to the core: the grids ask it for texts, colours and permission to edit, and
// pass typed values back. The functions hold the bare core pointer, so they are valid while vnkl_
// lives.
void TFormVNkl::bindGrids() {
  TVNkl* n = vnkl_.get();
  StGBaza->AsStringXE = [n](TStGCollect*, int c, int r) { return n->StGBazaAsString(c, r); };
  StGBaza->AsColorBkXE = [n](TStGCollect*, int c, int r) { return n->StGBazaAsColorBkXE(c, r); };
  StGBaza->AsColorSelXE = [n](TStGCollect*, int, int) { return n->StGBazaAsColorSel(); };
  StGBaza->TestEdit = [n](TStGCollect*, int c, int r) {
    // A cell can be edited when the document is in edit mode, its column is listed in SetEdit, the
    // row exists and the item's model() is above 200. The range test comes before BazaItem(r),
    // which would otherwise be asked for a row that is not there.
    if (!n->FEdit || std::find(n->SetEdit.begin(), n->SetEdit.end(), c) == n->SetEdit.end()) return false;
    return r >= 0 && r < n->StGBaza().Count() && n->BazaItem(r)->b.model() > 200;
  };
  StGBaza->InGrid = [this, n](QObject*, int c, int r, const QString& st) {
    n->InBzGrid(c, r, st);
    // The status line is rebuilt after the core has taken the value, so it reflects the new entry.
    StatusPanel1->setText(n->StatusBarText());
  };
  StGBaza->OnKeyPress = [this](QChar ch) { return BazaSearchKey(ch); };
  BindBazaLanding([n](int from, int c) { return n->StGBazaSelectCell(from, c); },
                  [n](int ind) { return n->BazaInfoLine(ind); });
  StGBody->AsStringXE = [n](TStGCollect*, int c, int r) { return n->StGBodyAsString(c, r); };
  StGBody->OnSelectCell = [this, n](int c, int) {
    // The cursor is sent to column 4 once the current selection event is over, since moving it
    // from inside the handler would start another selection within this one. Passing this as
    // context drops the call if the window is destroyed first.
    if (!n->StGBodySelectCell(c)) QTimer::singleShot(0, this, [this] { StGBody->SetCol(4); });
  };
  StGBody->OnDblClick = [this, n] {
    if (globals().ConfigCode != QStringLiteral("Varnet") || n->StGBody().Count() == 0) return;
    const int row = StGBody->SelInd();
    // In edit mode a double click edits the line through EditRecTl, otherwise through EditRecBz.
    // Other configurations and an empty list were turned away above.
    if (n->FEdit)
      n->EditRecTl(row);
    else
      n->EditRecBz(row);
    StGBody->GridRefresh();
  };
}

void TFormVNkl::applyColumns() {
  const Globals& g = globals();
  const QStringList body = {QString(),
                            QStringLiteral("Наименование"),
                            QStringLiteral("Количество"),
                            QStringLiteral("Цена"),
                            QStringLiteral("Сумма"),
                            QStringLiteral("тЖ20"),
                            QStringLiteral("тП20"),
                            QStringLiteral("тП30")};
  for (int c = 0; c < body.size(); ++c) StGBody->SetCells(c, 0, body[c]);
  const QStringList b0 = {QString(),
                          vnkl_->BazaNameTitle(),
                          QStringLiteral("Количество"),
                          QStringLiteral("Цена"),
                          QStringLiteral("Сек."),
                          QStringLiteral("тЖ20"),
                          QStringLiteral("тП20"),
                          QStringLiteral("тП30"),
                          QStringLiteral("Количество"),
                          QStringLiteral("Цена"),
                          QStringLiteral("Нов."),
                          QStringLiteral("Нов."),
                          QStringLiteral("Цена"),
                          QStringLiteral("тЖ20"),
                          QStringLiteral("тП20"),
                          QStringLiteral("тП30"),
                          QStringLiteral("Цена"),
                          QStringLiteral("Предыдущая"),
                          QStringLiteral("Остаток"),
                          QStringLiteral("Остаток")};
  // Second heading line, parallel to b0: column 8 reads "Количество" over "выбранно". The loop
  // runs by the size of b0, so a new column needs an entry in both lists and in bazaW.
  const QStringList b1 = {QString(),
                          QString(),
                          QStringLiteral("остаток"),
                          QStringLiteral("остатка"),
                          QString(),
                          QStringLiteral("ост."),
                          QStringLiteral("ост."),
                          QStringLiteral("ост."),
                          QStringLiteral("выбранно"),
                          QString(),
                          QStringLiteral("сек."),
                          QStringLiteral("цена со скидкой"),
                          QStringLiteral("со скидкой"),
                          QStringLiteral("выб."),
                          QStringLiteral("выб."),
                          QStringLiteral("выб."),
                          QStringLiteral("получателя"),
                          QStringLiteral("продажа"),
                          QStringLiteral("  1"),
                          QStringLiteral("  2")};
  for (int c = 0; c < b0.size(); ++c) {
    StGBaza->SetCells(c, 0, b0[c]);
    StGBaza->SetCells(c, 1, b1[c]);
  }
  const int bazaW[] = {45, 220, 80, 80, 34, 30, 30, 30, 80, 80, 34, 110, 80, 30, 30, 30, 80, 50, 50, 50};
  for (int c = 0; c < 20; ++c) StGBaza->SetColWidth(c, bazaW[c]);
  const int bodyW[] = {40, 260, 80, 80, 90, 39, 38, 31};
  for (int c = 0; c < 8; ++c) StGBody->SetColWidth(c, bodyW[c]);
  // The box columns go together: 5 to 7 in both grids, and 13 to 15 for the chosen quantities in
  // the goods list.
  if (!g.VideoBox) {
    for (int c : {5, 6, 7}) StGBody->setColumnHidden(c, true);
    for (int c : {5, 6, 7, 13, 14, 15}) StGBaza->setColumnHidden(c, true);
  }
  if (!g.UseSek)
    for (int c : {4, 10}) StGBaza->setColumnHidden(c, true);
  if (!g.VideoCP) StGBaza->setColumnHidden(16, true);
  // These start hidden. The history command shows 17, and the two stock check boxes show 18 and
  // 19.
  for (int c : {17, 18, 19}) StGBaza->setColumnHidden(c, true);
  // Doubles the width set above, from 80 to 160, so this has to come after the width loop.
  if (g.VideoKolShP) StGBaza->SetColWidth(2, StGBaza->ColWidth(2) * 2);
  if (g.OptNkl) {
    StGBaza->SetColWidth(1, 310);
    StGBody->SetColWidth(1, 320);
  }
}

// Copies the check boxes and menu marks into the core's Checks. It may run only after buildMenu,
// because it reads two of the menu actions.
void TFormVNkl::readChecks() {
  TVNklChecks& c = vnkl_->Checks;
  c.SNac = CBoxSNac->isChecked();
  c.SaveSale = CBoxSaveSale->isChecked();
  // Full check gives 1, partial gives 2 and off gives 0, so the numbers do not follow the order in
  // which the states cycle.
  c.MP = CBoxMP->checkState() == Qt::Checked ? 1 : CBoxMP->checkState() == Qt::PartiallyChecked ? 2 : 0;
  c.InfoDatFix = MenuInfoDatFix->isChecked();
  c.InfoDat = MenuInfoDat->isChecked();
}

void TFormVNkl::ApplyButtonStatus(int status) {
  TFormDocStandart::ApplyButtonStatus(status);
  const bool edit = status == 1;
  ComBoxProv->setEnabled(edit);
  EdPrim->setEnabled(edit);
  // Repeated after each status change, since the base method may have enabled these buttons again;
  // the same step in the constructor covers the time before the first change.
  if (TVNkl::ViewOnly())
    for (QPushButton* b : {BitBtnNew, BitBtnEdit, BitBtnWork}) b->setEnabled(false);
}

void TFormVNkl::ShowHeader() {
  // The base part goes first, and the fields that this window adds are then filled from the core's
  // texts.
  TFormDocStandart::ShowHeader();
  const TVNklHeaderTexts& t = vnkl_->Texts;
  EdPrim->setText(t.EdPrim);
  LabSum5->setText(t.LabSum5);
  LabSum6->setText(t.LabSum6);
  StatusPanel0->setText(vnkl_->StatusPanel0);
}

void TFormVNkl::PageLeaving(int page) {
  // The check boxes are read before the page handlers run, so the core works with their current
  // state when it leaves the page.
  readChecks();
  TVNkl* v = vnkl_.get();
  LeaveDocPage(
      page, [v](const QString& t) { v->MaskEditDataExit(t); }, [v] { v->ZagSheetExit(); }, [v] { v->BazaSheetExit(); },
      [v] { v->BodySheetExit(); });
}

void TFormVNkl::keyPressEvent(QKeyEvent* e) { TFormDocStandart::keyPressEvent(e); }

// Shows the information line of the current goods row while the goods list has the focus and
// clears it when the focus leaves. The event is then passed to the base class, so the grid still
// receives it unless the base filter stops it.
bool TFormVNkl::eventFilter(QObject* watched, QEvent* e) {
  if (watched == StGBaza && e->type() == QEvent::FocusIn)
    StatusPanel1->setText(vnkl_->BazaInfoLine(StGBaza->SelInd()));
  else if (watched == StGBaza && e->type() == QEvent::FocusOut)
    StatusPanel1->clear();
  return TFormDocStandart::eventFilter(watched, e);
}

void registerTransferWindows(shell::WindowRegistry& r) {
  // The wholesale form of the program opens its own variant from the same item.
  r.add(QStringLiteral("TFormVNkl"), 14, [](QObject* owner, const QVariantList&) -> QObject* {
    QWidget* w = qobject_cast<QWidget*>(owner);
    // The setting is read when the window opens, not at registration, so a later change of
    // FlagUseFastOpt still takes effect. The entry below opens the variant whatever the setting
    // is.
    return globals().FlagUseFastOpt ? NewFormVNkl07(w) : new TFormVNkl(w);
  });
  r.add(QStringLiteral("TFormVNkl07"), 14,
        [](QObject* owner, const QVariantList&) -> QObject* { return NewFormVNkl07(qobject_cast<QWidget*>(owner)); });
  // The journals of transfers and of defects come with the transfer window.
  registerTransferJournalWindows(r);
  registerRejectWindows(r);
}

}  // namespace lmw
