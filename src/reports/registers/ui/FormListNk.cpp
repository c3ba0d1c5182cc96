/*
 * Window of the outgoing invoice register: it builds the option controls, copies their state into
 * the conditions of Nk, runs Nk and shows the printed text and grid it produces. The constructor
 * makes the controls and fills the lists, and the first show adapts them to the global settings
 * and to the storage in force. Work() then goes from ReadControls() through Nk.Work() to the print
 * file and the grid. Changing the print form only prints again from the last run's data. Most
 * exports copy files that already lie in the export folder, and the others are handed to Nk.
 */
#include "reports/registers/ui/FormListNk.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "common/FileCopy.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/grids/GridExport.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "common/ui/fields/NamedListFill.h"
#include "model/journals/ListElems.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepOptions.h"
#include "reports/framework/ui/RepUi.h"
#include "reports/registers/RegisterStorage.h"
#include "reports/registers/ui/FormRepItogNk.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

// The parent owns the box while the layout only places it, so the two may belong to different
// levels of the window.
QCheckBox* check(QWidget* parent, QLayout* into, const char* name, const QString& caption, bool on = false) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setChecked(on);
  into->addWidget(c);
  return c;
}

QLineEdit* edit(QWidget* parent, const char* name, const QString& text = QString()) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

QComboBox* combo(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

// "(все)" (1000) and "(нет)" (0), then the named list.
void fillChoice(QComboBox* box, const TGrupNameList& list) {
  box->addItem(QStringLiteral("(все)"), 1000);
  box->addItem(QStringLiteral("(нет)"), 0);
  FillComboGrup(box, list, QString());
  box->setCurrentIndex(0);
}

// An empty or never filled combo box has index -1 and yields `none`; callers for which 0 is a real
// choice pass another value, as the operator's list does with -1.
int objectOf(const QComboBox* box, int none = 0) {
  return box->currentIndex() < 0 ? none : box->currentData().toInt();
}

}  // namespace

// Builds all controls before the lists are filled and the remembered choices applied. What depends
// on FVideoDolg, FSaleOnly and FUseDateP is left to ListNkShow(), so these can still be set
// between construction and the first show.
TFormListNk::TFormListNk(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormListNk"));
  setWindowTitle(QStringLiteral("Список расходных накладных"));
  QWidget* p = SheetOptions;
  auto* row = new QHBoxLayout;
  auto* sums = new QGroupBox(QStringLiteral("Показывать суммы"), p);
  auto* sl = new QVBoxLayout(sums);
  CBoxZC = check(sums, sl, "CBoxZC", QStringLiteral("закупочных цен"), true);
  CBoxUC = check(sums, sl, "CBoxUC", QStringLiteral("учетных цен"), true);
  CBoxRC = check(sums, sl, "CBoxRC", QStringLiteral("розничных цен"), true);
  CBoxBC = check(sums, sl, "CBoxBC", QStringLiteral("бух. цен"));
  CBoxNac = check(sums, sl, "CBoxNac", QStringLiteral("наценки"));
  auto* np = new QHBoxLayout;
  CBoxNacProc = check(sums, np, "CBoxNacProc", QStringLiteral("% от наценки"));
  EdProc = edit(sums, "EdProc", QStringLiteral("100"));
  // The percentage can be edited only while CBoxNacProc is on; see CBoxNacProcClick().
  EdProc->setEnabled(false);
  np->addWidget(EdProc);
  sl->addLayout(np);
  CBoxRNDS = check(sums, sl, "CBoxRNDS", QStringLiteral("НДС продажи"));
  CBoxZNDS = check(sums, sl, "CBoxZNDS", QStringLiteral("НДС покупки"));
  CBoxDopNacProc = check(sums, sl, "CBoxDopNacProc", QStringLiteral("% доп.наценки"));
  CBoxDopNac = check(sums, sl, "CBoxDopNac", QStringLiteral("доп.наценки"));
  row->addWidget(sums);

  auto* dop = new QGroupBox(QStringLiteral("Доп.параметры"), p);
  auto* dl = new QVBoxLayout(dop);
  auto* ln = new QFormLayout;
  EdLName = edit(dop, "EdLName");
  ln->addRow(QStringLiteral("Наимен. покупателя(знак)"), EdLName);
  dl->addLayout(ln);
  CBoxSortKl = check(dop, dl, "CBoxSortKl", QStringLiteral("Сортировка по клиентам"));
  CBoxVideoPrim = check(dop, dl, "CBoxVideoPrim", QStringLiteral("Показывать примечания"));
  CBoxType = check(dop, dl, "CBoxType", QStringLiteral("Показывать тип док-та"));
  CBoxTimePPC = check(dop, dl, "CBoxTimePPC", QStringLiteral("Время записи документа на КПК"));
  CBoxDCount = check(dop, dl, "CBoxDCount", QStringLiteral("Кол-во доверенностей"));
  CBoxNomSF = check(dop, dl, "CBoxNomSF", QStringLiteral("Номера счет-фактур"));
  CBoxCell = check(dop, dl, "CBoxCell", QStringLiteral("Разбивка по сотам(районам)"));
  CBoxDogN = check(dop, dl, "CBoxDogN", QStringLiteral("Доп.информация о покупателе"));
  CBoxINN = check(dop, dl, "CBoxINN", QStringLiteral("ИНН покупателя"));
  CBoxGrav = check(dop, dl, "CBoxGrav", QStringLiteral("Общий вес"));
  CBoxAdres = check(dop, dl, "CBoxAdres", QStringLiteral("Адрес покупателя"));
  CBoxEvent = check(dop, dl, "CBoxEvent", QStringLiteral("Информация о бонусах"));
  row->addWidget(dop);

  auto* kind = new QGroupBox(QStringLiteral("Вид отчета"), p);
  auto* kl = new QVBoxLayout(kind);
  CBoxReturn = check(kind, kl, "CBoxReturn", QStringLiteral("Только возвраты "));
  CBoxNotF1 = check(kind, kl, "CBoxNotF1", QStringLiteral("Непроведенные накладные"));
  CBoxSF = check(kind, kl, "CBoxSF", QStringLiteral("Только с номером с/ф"));
  CBoxNotPrint = check(kind, kl, "CBoxNotPrint", QStringLiteral("Только документы без печати"));
  CBoxMark = check(kind, kl, "CBoxMark", QStringLiteral("Только документы с маркировкой"));
  auto* plain = new QWidget(kind);
  auto* pl = new QVBoxLayout(plain);
  CBoxTK = check(plain, pl, "CBoxTK", QStringLiteral("Тара по количеству"));
  CBoxTR = check(plain, pl, "CBoxTR", QStringLiteral("Учитывать трансп.расходы"));
  CBoxUseBuh = check(plain, pl, "CBoxUseBuh", QStringLiteral("Бух.цены вместо закупочных"));
  kl->addWidget(plain);
  row->addWidget(kind);
  OptionsBox->addLayout(row);
  // The sums radio group of the base.
  if (RGValRub) {
    // A widget takes only one layout, so one already set by the base is reused and a new one is
    // made only if there is none.
    auto* rl = RGValRub->layout() ? RGValRub->layout() : new QVBoxLayout(RGValRub);
    RBRub = new QRadioButton(QStringLiteral("суммы в рублях"), RGValRub);
    RBVal = new QRadioButton(QStringLiteral("суммы в валюте"), RGValRub);
    RBRub->setObjectName(QStringLiteral("RBRub"));
    RBVal->setObjectName(QStringLiteral("RBVal"));
    RBRub->setChecked(true);
    rl->addWidget(RBRub);
    rl->addWidget(RBVal);
  }

  // "Дополнительные условия".
  SheetDop = new QWidget(PCReport);
  SheetDop->setObjectName(QStringLiteral("SheetDop"));
  auto* dv = new QVBoxLayout(SheetDop);
  auto* lim = new QGroupBox(QStringLiteral("Ограничения"), SheetDop);
  auto* g = new QGridLayout(lim);
  // The next free grid row. Each pair of controls uses r for its first column and r++ for its
  // second, so the order of these blocks is the order on the screen.
  int r = 0;
  CBoxTypeOnly = new QCheckBox(QStringLiteral("Только выбранный тип документов"), lim);
  CBoxTypeOnly->setObjectName(QStringLiteral("CBoxTypeOnly"));
  ComBoxTOnly = combo(lim, "ComBoxTOnly");
  ComBoxTOnly->setEnabled(false);
  g->addWidget(CBoxTypeOnly, r, 0);
  g->addWidget(ComBoxTOnly, r++, 1);
  CBoxOrgOnly = new QCheckBox(QStringLiteral("Только выбранная организация"), lim);
  CBoxOrgOnly->setObjectName(QStringLiteral("CBoxOrgOnly"));
  ComBoxOrgOnly = combo(lim, "ComBoxOrgOnly");
  ComBoxOrgOnly->setEnabled(false);
  g->addWidget(CBoxOrgOnly, r, 0);
  g->addWidget(ComBoxOrgOnly, r++, 1);
  // Puts a caption and a control on the next row. The label is returned for those rows that
  // ListNkShow() hides as a whole, caption included.
  auto labeled = [&](const QString& caption, QWidget* w) {
    auto* l = new QLabel(caption, lim);
    g->addWidget(l, r, 0);
    g->addWidget(w, r++, 1);
    return l;
  };
  EdPrim = edit(lim, "EdPrim");
  labeled(QStringLiteral("Только с выбранным примечанием"), EdPrim);
  EdSek = edit(lim, "EdSek");
  LabSek = labeled(QStringLiteral("Только секция номер"), EdSek);
  EdMinProc = edit(lim, "EdMinProc", QStringLiteral("-100"));
  LabMinProc = labeled(QStringLiteral("% скидки от"), EdMinProc);
  EdMaxProc = edit(lim, "EdMaxProc", QStringLiteral("100"));
  LabMaxProc = labeled(QStringLiteral("до"), EdMaxProc);
  ComBoxMg = combo(lim, "ComBoxMg");
  labeled(QStringLiteral("Менеджер"), ComBoxMg);
  ComBoxCar = combo(lim, "ComBoxCar");
  labeled(QStringLiteral("Экспедитор"), ComBoxCar);
  ComBoxCell = combo(lim, "ComBoxCell");
  labeled(QStringLiteral("Сота (район)"), ComBoxCell);
  EdCell = edit(lim, "EdCell");
  labeled(QStringLiteral("Только сота (2)"), EdCell);
  EdCarNom = edit(lim, "EdCarNom");
  labeled(QStringLiteral("Только номер"), EdCarNom);
  ComBoxOper = combo(lim, "ComBoxOper");
  labeled(QStringLiteral("Оператор"), ComBoxOper);
  auto* flags = new QVBoxLayout;
  CBoxTCh = check(lim, flags, "CBoxTCh", QStringLiteral("Только с выд. чеками"));
  // Hidden until ListNkShow() decides by DopPrintForm.
  CBoxTCh->setVisible(false);
  CBoxPath = check(lim, flags, "CBoxPath", QStringLiteral("Маршрутный лист"));
  auto* dd = new QHBoxLayout;
  DTPic = new QDateEdit(lim);
  DTPic->setObjectName(QStringLiteral("DTPic"));
  DTPic->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  dd->addWidget(DTPic);
  CBoxDD = check(lim, dd, "CBoxDD", QStringLiteral("Использовать ДД"));
  flags->addLayout(dd);
  CBoxSortCell = check(lim, flags, "CBoxSortCell", QStringLiteral("Сортировка по сотам(2)"));
  auto* sp = new QHBoxLayout;
  CBoxSavePath = check(lim, sp, "CBoxSavePath", QStringLiteral("Сохранить маршрут"));
  ComBoxPathSh = combo(lim, "ComBoxPathSh");
  sp->addWidget(ComBoxPathSh);
  flags->addLayout(sp);
  // The flags span both columns of the grid.
  g->addLayout(flags, r++, 0, 1, 2);
  dv->addWidget(lim);
  auto* grBox = new QGroupBox(QStringLiteral("Только выбранные тов.группы"), SheetDop);
  auto* gl = new QVBoxLayout(grBox);
  CLBoxGr = new QListWidget(grBox);
  CLBoxGr->setObjectName(QStringLiteral("CLBoxGr"));
  gl->addWidget(CLBoxGr);
  AttachClusterMenu(CLBoxGr);
  dv->addWidget(grBox, 1);
  ButtonWork2 = new QPushButton(QStringLiteral("Показать печатный вид >>"), SheetDop);
  ButtonWork2->setObjectName(QStringLiteral("ButtonWork2"));
  dv->addWidget(ButtonWork2);
  PCReport->insertTab(1, SheetDop, QStringLiteral("Дополнительные условия"));

  // The print forms, above the printed view.
  ComBoxPrint = combo(SheetPrint, "ComBoxPrint");
  // The position in this list is the form's code: it goes to Nk.C.ComBoxPrint and is saved between
  // sessions where the storage remembers it. A form put in the middle would shift the meaning of
  // saved values; the indexes run from 0 to 10, and the clamp below must follow any change in
  // their number.
  ComBoxPrint->addItems({QStringLiteral("стандартный"), QStringLiteral("маршрутный лист"),
                         QStringLiteral("реестр для сбора денег"), QStringLiteral("маршрутный лист (2)"),
                         QStringLiteral("маршрутный лист (3)"), QStringLiteral("раскладка по сотам"),
                         QStringLiteral("маршрутный лист (4)"), QStringLiteral("маршрутный лист (5)"),
                         QStringLiteral("маршрутный лист (6)"), QStringLiteral("маршрутный лист (7)"),
                         QStringLiteral("маршрутный лист (2.2)")});
  ComBoxPrint->setCurrentIndex(0);
  if (auto* pv = qobject_cast<QVBoxLayout*>(SheetPrint->layout())) {
    auto* pr = new QHBoxLayout;
    pr->addWidget(new QLabel(QStringLiteral("Вид бланка"), SheetPrint));
    pr->addWidget(ComBoxPrint, 1);
    pv->insertLayout(0, pr);
  }
  MenuDopInfo = new QAction(QStringLiteral("Редактирование дополнительного текста"), this);
  MenuDopInfo->setObjectName(QStringLiteral("MenuDopInfo"));
  MemoPrint->setContextMenuPolicy(Qt::ActionsContextMenu);
  MemoPrint->addAction(MenuDopInfo);
  MenuVideo = new QAction(QStringLiteral("Показать документ"), this);
  MenuVideo->setObjectName(QStringLiteral("MenuVideo"));
  MenuVideo->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
  N4 = new QAction(QStringLiteral("Сформировать накладную"), this);
  N4->setObjectName(QStringLiteral("N4"));
  auto act = [this](const char* name, const QString& text) {
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  MenuTxt = act("MenuTxt", QStringLiteral("Экспорт в текстовый файл"));
  MenuExportCSV2 = act("MenuExportCSV2", QStringLiteral("Экспорт в файл с разделителями (Фильван)"));
  MenuPPC = act("MenuPPC", QStringLiteral("Отправить на КПК (список долгов)"));
  MenuPathPPC = act("MenuPathPPC", QStringLiteral("Отправить на КПК (маршрутный лист)"));
  SButExport = act("SButExport", QStringLiteral("Экспорт"));
  auto sep = [this] {
    auto* a = new QAction(this);
    a->setSeparator(true);
    return a;
  };
  // With this policy the grid's own actions form its context menu, in the order they are added.
  StGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  StGrid->addActions({MenuVideo, sep(), MenuTxt, MenuExportCSV2, sep(), MenuPPC, MenuPathPPC, sep(), N4});
  // Added to the window and not to the grid, so it does not appear in the grid's menu.
  addAction(SButExport);
  connect(MenuTxt, &QAction::triggered, this, [this] { MenuTxtClick(); });
  connect(MenuExportCSV2, &QAction::triggered, this, [this] { MenuExportCSV2Click(); });
  connect(MenuPPC, &QAction::triggered, this, [this] { MenuPPCClick(); });
  connect(MenuPathPPC, &QAction::triggered, this, [this] { MenuPathPPCClick(); });
  connect(SButExport, &QAction::triggered, this, [this] { SButExportClick(); });
  MemoPrint->addAction(N4);

  // clicked is sent for the user's clicks, not for setChecked(). Code that sets these boxes must
  // therefore also do what the handler would have done, as PresetRoute() does with the two combo
  // boxes.
  connect(CBoxTypeOnly, &QCheckBox::clicked, this, [this] { CBoxTypeOnlyClick(); });
  connect(CBoxOrgOnly, &QCheckBox::clicked, this, [this] { CBoxOrgOnlyClick(); });
  for (QCheckBox* c : {CBoxNacProc, CBoxDopNacProc, CBoxDopNac})
    connect(c, &QCheckBox::clicked, this, [this] { CBoxNacProcClick(); });
  connect(EdProc, &QLineEdit::editingFinished, this, [this] { EdProcExit(); });
  connect(CBoxCell, &QCheckBox::clicked, this, [this] { CBoxCellClick(); });
  connect(CBoxSortKl, &QCheckBox::clicked, this, [this] { CBoxSortKlClick(); });
  connect(ButtonWork2, &QPushButton::clicked, this, [this] { ButtonWork2Click(); });
  // activated is sent only when the user picks an item, so restoring the remembered index below
  // does not start a print.
  connect(ComBoxPrint, &QComboBox::activated, this, [this] { ComBoxPrintChange(); });
  connect(MenuDopInfo, &QAction::triggered, this, [this] { MenuDopInfoClick(); });
  connect(MenuVideo, &QAction::triggered, this, [this] { MenuVideoClick(); });
  connect(StGrid, &QTableWidget::cellDoubleClicked, this, [this] { MenuVideoClick(); });
  connect(N4, &QAction::triggered, this, [this] { N4Click(); });

  // Lists and remembered choices.
  const NamedLists& nl = namedLists();
  fillChoice(ComBoxMg, nl.ManagerNames);
  fillChoice(ComBoxCar, nl.CarNames);
  fillChoice(ComBoxCell, nl.CellNames);
  ComBoxPathSh->addItem(QStringLiteral("(нет)"), -1);
  // In this configuration the list offers the parties whose names contain "(Э)" in either case of
  // the letter. The code k is both shown after the name and kept as the item's data, which is what
  // the route export receives.
  if (globals().ConfigCode == QLatin1String("Varnet"))
    for (int k = 0; k <= globals().KSMax; ++k) {
      const QString name = KlientDir().NameKS(k).trimmed();
      if (name.toUpper().contains(QStringLiteral("(Э)"))) ComBoxPathSh->addItem(name + QLatin1Char(' ') + QString::number(k), k);
    }
  // The bracket of "(нет)" sorts ahead of letters and digits, which brings that entry to the top
  // of such names before index 0 is chosen.
  ComBoxPathSh->model()->sort(0);
  ComBoxPathSh->setCurrentIndex(0);
  // Starts at 1, so entry 0 of the operators is not offered; entries with a negative code or a
  // blank name are skipped too.
  for (int i = 1; i < operList().Count(); ++i) {
    const TProt o = operList().Items(i).Oper;
    if (o.Kod() < 0 || o.Name().trimmed().isEmpty()) continue;
    ComBoxOper->addItem(o.Name().trimmed(), int(o.Kod()));
  }
  ComBoxOper->addItem(QStringLiteral("(все)"), -1);
  // "(все)" is added last and relies on this sort to come before names that begin with a letter.
  // Its data is -1, the same value ReadControls() passes when nothing is chosen.
  ComBoxOper->model()->sort(0);
  ComBoxOper->setCurrentIndex(0);
  CBoxDogN->setChecked(false);
  CBoxINN->setChecked(false);
  CBoxEvent->setVisible(globals().ConfigCode == QLatin1String("Varnet"));
  // For this class the name is report2-FormListNk.txt. Each run or reprint replaces it with the
  // name Nk gives.
  PrintFN = QStringLiteral("report2-") + objectName() + QStringLiteral(".txt");
  // The route code is read from the combo box when Nk makes the call, not now, so a later choice
  // by the user counts.
  Nk.ExportInPathPPCAuto = [this] { Nk.RunExportInPathPPCAuto(ComBoxPathSh->currentData().toInt()); };
  FormCreate();
  const RegisterStorage& st = registerStorage();
  // The saved index is forced into 0..10: a stored 15 becomes 10 and a stored -3 becomes 0.
  // FormClose() writes the value under the same key name.
  if (st.remembersPrintLayout())
    ComBoxPrint->setCurrentIndex(std::clamp(LoadRepInt(objectName(), QStringLiteral("ComBoxPrint"), 0), 0, 10));
  // Hiding alone would not be enough: ReadControls() takes the checked state of this box whether
  // it is visible or not.
  if (!st.selectsMarkedInvoices()) {
    CBoxMark->setChecked(false);
    CBoxMark->setVisible(false);
  }
}

void TFormListNk::showEvent(QShowEvent* e) {
  // Spontaneous events come from the window system, for example when a minimized window is
  // restored. The flag keeps later shows by the program from resetting the user's choices, since
  // ListNkShow() sets the date and refills the groups.
  if (!e->spontaneous() && !shown_) {
    shown_ = true;
    ListNkShow();
  }
  TFormRepStandart::showEvent(e);
}

void TFormListNk::ListNkShow() {
  const Globals& g = globals();
  // The parameters are prepared before the caption and controls are settled for this run.
  ListNkStartClient(ParamRec());
  QString caption = windowTitle();
  // The debt caption wins if both flags are set; the note about the payment date is added to
  // whichever caption was chosen.
  if (FVideoDolg)
    caption = QStringLiteral("Список расходных накладных с долгами");
  else if (FSaleOnly)
    caption = QStringLiteral("Список расходных накладных со скидкими/наценками");
  if (FUseDateP) caption += QStringLiteral(" (по дате оплаты)");
  setWindowTitle(ModeCaption(caption));
  const bool lineOptions = registerStorage().offersLineOptions();
  // isHidden() speaks of the box itself and not of the tab it lies on, so a box hidden on purpose
  // earlier stays hidden even if the settings would allow it.
  CBoxTK->setVisible(g.VideoBox && !CBoxTK->isHidden() && lineOptions);
  if (RGValRub) RGValRub->setVisible(g.FlagUseVal);
  CBoxBC->setVisible((g.UseOptCen || g.FlagUseMaxSale) && !CBoxBC->isHidden());
  // Must follow the line for CBoxBC, whose hidden state was settled just above and is asked again
  // here.
  CBoxTR->setVisible(g.UseOptCen && !CBoxBC->isHidden() && lineOptions);
  CBoxUseBuh->setVisible(g.FlagUseMaxSale && lineOptions);
  const bool normal = !FVideoDolg && !FSaleOnly;
  // The section is offered only in the plain register. ReadControls() passes an empty section
  // while the edit is hidden, so a number left in it has no effect.
  LabSek->setVisible(normal);
  EdSek->setVisible(normal);
  for (QWidget* w : {LabMinProc, LabMaxProc, static_cast<QWidget*>(EdMinProc), static_cast<QWidget*>(EdMaxProc)})
    w->setVisible(g.SaleVK);
  CBoxTCh->setVisible(g.DopPrintForm);
  MenuPPC->setVisible(g.WorkPPC);
  // Matches the text "100" the constructor puts into EdProc; from here on the value changes only
  // through EdProcExit() on this form.
  Nk.C.ProcOfNac = 100;
  // Tomorrow by the program's clock: on 31 December at 15:00 the date becomes 1 January.
  DTPic->setDate(sys::clock().now().addSecs(24 * 3600).date());
  CLBoxGr->clear();
  FillCheckListGrup(CLBoxGr, namedLists().GrupNames);
  CLBoxGr->sortItems();
  // Where the debt list is made from totals, neither goods groups nor VAT by line can be applied.
  // The VAT boxes are cleared as well as disabled, because ReadControls() would still pass on a
  // tick in a disabled box.
  if (FVideoDolg && !registerStorage().debtListByLines()) {
    CLBoxGr->setEnabled(false);
    for (QCheckBox* c : {CBoxRNDS, CBoxZNDS}) {
      c->setChecked(false);
      c->setEnabled(false);
    }
  }
}

void TFormListNk::FormClose() {
  // Saves the print form only for the storage that also restores it in the constructor.
  if (registerStorage().remembersPrintLayout()) SaveRepInt(objectName(), QStringLiteral("ComBoxPrint"), ComBoxPrint->currentIndex());
  TFormRepStandart::FormClose();
}

void TFormListNk::CBoxTypeOnlyClick() {
  ComBoxTOnly->setEnabled(CBoxTypeOnly->isChecked());
  // The list is filled at the first tick and then kept, so unticking and ticking again preserves
  // the chosen type. Until then the combo box is empty and ReadControls() gives -1 as the code.
  if (CBoxTypeOnly->isChecked() && !typesFilled_) {
    typesFilled_ = true;
    FillComboGrup(ComBoxTOnly, namedLists().ProvNames, QString());
    ComBoxTOnly->setCurrentIndex(0);
  }
}

void TFormListNk::CBoxOrgOnlyClick() {
  ComBoxOrgOnly->setEnabled(CBoxOrgOnly->isChecked());
  // Filled once, on first need, as with the document types; the organization's code becomes the
  // item's data.
  if (CBoxOrgOnly->isChecked() && !orgsFilled_) {
    orgsFilled_ = true;
    for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrgOnly->addItem(name, int(code));
    ComBoxOrgOnly->setCurrentIndex(0);
  }
}

// Also runs for CBoxDopNacProc and CBoxDopNac, but only CBoxNacProc decides whether the percentage
// is open.
void TFormListNk::CBoxNacProcClick() { EdProc->setEnabled(CBoxNacProc->isChecked()); }

void TFormListNk::EdProcExit() {
  QString t = EdProc->text().trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  // Unreadable text leaves the last good percentage in force and brings the user back to the
  // field.
  if (ok)
    Nk.C.ProcOfNac = v;
  else
    EdProc->setFocus();
}

// Together with CBoxSortKlClick() this keeps one rule: splitting by cells requires sorting by
// clients. Ticking the split turns the sorting on, and removing the sorting turns the split off.
// setChecked() sends no clicked signal, so the two handlers do not call each other.
void TFormListNk::CBoxCellClick() {
  if (CBoxCell->isChecked()) CBoxSortKl->setChecked(true);
}

void TFormListNk::CBoxSortKlClick() {
  if (!CBoxSortKl->isChecked()) CBoxCell->setChecked(false);
}

// Copies the whole state of the form into Nk.C, so that the run works on conditions and not on
// widgets. ProcOfNac is left out because EdProcExit() stores it, and FlagRGT is left out too, so a
// value set by a derived form survives each run.
void TFormListNk::ReadControls() {
  TListNkCond& c = Nk.C;
  c.FVideoDolg = FVideoDolg;
  c.FUseDateP = FUseDateP;
  c.FSaleOnly = FSaleOnly;
  c.CBoxTypeOnly = CBoxTypeOnly->isChecked();
  // -1 marks a list that is still empty or has no choice; an item's code is passed even if the box
  // beside it is off, so the flag above has to be read with it.
  c.TypeOnlyCode = ComBoxTOnly->currentIndex() < 0 ? -1 : ComBoxTOnly->currentData().toInt();
  c.CBoxOrgOnly = CBoxOrgOnly->isChecked();
  c.OrgOnlyObject = ComBoxOrgOnly->currentIndex() < 0 ? -1 : ComBoxOrgOnly->currentData().toInt();
  c.OrgOnlyText = ComBoxOrgOnly->currentText();
  c.EdSek = EdSek->isHidden() ? QString() : EdSek->text();
  c.EdMinProc = EdMinProc->text();
  c.EdMaxProc = EdMaxProc->text();
  c.EdCell = EdCell->text();
  c.EdCarNom = EdCarNom->text();
  c.EdPrim = EdPrim->text();
  c.EdLName = EdLName->text();
  // These three give 1000 for "(все)", 0 for "(нет)" or for no choice, and otherwise the code from
  // the named list.
  c.MgObject = objectOf(ComBoxMg);
  c.CarObject = objectOf(ComBoxCar);
  c.CellObject = objectOf(ComBoxCell);
  c.MgText = ComBoxMg->currentText();
  c.CarText = ComBoxCar->currentText();
  c.CellText = ComBoxCell->currentText();
  c.OperCode = objectOf(ComBoxOper, -1);
  // Cleared first, or the groups of the previous run would pile up with the new ones.
  c.GrChecked.clear();
  for (int i = 0; i < CLBoxGr->count(); ++i)
    if (CLBoxGr->item(i)->checkState() == Qt::Checked) c.GrChecked.push_back(CLBoxGr->item(i)->data(Qt::UserRole).toInt());
  // Pairs each condition with its box. A new check box reaches the run only once it is listed here
  // or copied separately, as CBoxTypeOnly and CBoxOrgOnly are above.
  const std::pair<bool*, QCheckBox*> flags[] = {
      {&c.CBoxVideoPrim, CBoxVideoPrim}, {&c.CBoxDD, CBoxDD},         {&c.CBoxNotF1, CBoxNotF1},
      {&c.CBoxTCh, CBoxTCh},             {&c.CBoxPath, CBoxPath},     {&c.CBoxSF, CBoxSF},
      {&c.CBoxNotPrint, CBoxNotPrint},   {&c.CBoxReturn, CBoxReturn}, {&c.CBoxMark, CBoxMark},
      {&c.CBoxUseBuh, CBoxUseBuh},       {&c.CBoxTR, CBoxTR},         {&c.CBoxTK, CBoxTK},
      {&c.CBoxZNDS, CBoxZNDS},           {&c.CBoxRNDS, CBoxRNDS},     {&c.CBoxGrav, CBoxGrav},
      {&c.CBoxEvent, CBoxEvent},         {&c.CBoxDogN, CBoxDogN},     {&c.CBoxINN, CBoxINN},
      {&c.CBoxDCount, CBoxDCount},       {&c.CBoxSortCell, CBoxSortCell}, {&c.CBoxSortKl, CBoxSortKl},
      {&c.CBoxCell, CBoxCell},           {&c.CBoxSavePath, CBoxSavePath}, {&c.CBoxZC, CBoxZC},
      {&c.CBoxUC, CBoxUC},               {&c.CBoxRC, CBoxRC},         {&c.CBoxBC, CBoxBC},
      {&c.CBoxNac, CBoxNac},             {&c.CBoxNacProc, CBoxNacProc}, {&c.CBoxDopNac, CBoxDopNac},
      {&c.CBoxDopNacProc, CBoxDopNacProc}, {&c.CBoxType, CBoxType}, {&c.CBoxTimePPC, CBoxTimePPC},
      {&c.CBoxNomSF, CBoxNomSF},         {&c.CBoxAdres, CBoxAdres}};
  for (auto [field, box] : flags) *field = box->isChecked();
  // 1 means currency and 0 means roubles; -1 stands for neither button being present or checked.
  c.RGValRub = RBVal && RBVal->isChecked() ? 1 : (RBRub && RBRub->isChecked() ? 0 : -1);
  c.ComBoxPrint = ComBoxPrint->currentIndex();
  c.DTPic = DTPic->date();
  c.ListSelModel = Models.ListSelModel;
  c.StSelModel = Models.StSelModel;
}

// The order matters: conditions are read before the run, and the results are taken only after it.
// PrintFN is set before LoadPrintFile(), and StGridData before ShowStGrid(), since both calls work
// without arguments on what the form holds.
void TFormListNk::Work() {
  MenuPPC->setVisible(globals().WorkPPC);
  ReadControls();
  Nk.ComponentName = objectName();
  Nk.StartTime = StartTime;
  Nk.Work();
  // The run corrects the edits it could not read.
  EdCell->setText(Nk.C.EdCell);
  EdMinProc->setText(Nk.C.EdMinProc);
  EdMaxProc->setText(Nk.C.EdMaxProc);
  PrintFN = Nk.PrintFN;
  LoadPrintFile();
  StGridData = Nk.StGrid;
  ShowStGrid();
  PCReport->setCurrentWidget(SheetPrint);
}

void TFormListNk::ButtonWork2Click() {
  // Taking the focus makes an edit still being typed in finish first, so EdProcExit() stores a new
  // percentage before the run reads it.
  ButtonWork2->setFocus();
  runReport([this] { Work(); }, [this](int f) { InLog(f); });
}

// Prints the rows of the last run in another form without reading the documents again. Only the
// form's index is refreshed here; other controls changed since then wait for the next Work().
void TFormListNk::ComBoxPrintChange() {
  Nk.C.ComBoxPrint = ComBoxPrint->currentIndex();
  Nk.Print();
  PrintFN = Nk.PrintFN;
  LoadPrintFile();
}

void TFormListNk::MenuDopInfoClick() {
  EditTextFile(this, globals().DirCommon + QStringLiteral("/ml_add.txt"));
  // Prints the current form again once the editing call returns, using the same path as a change
  // of form.
  ComBoxPrintChange();
}

void TFormListNk::MenuVideoClick() {
  const int row = StGrid->currentRow();
  // currentRow() is -1 when nothing is selected, and a cell that was never filled has no item.
  if (row < 0 || !StGrid->item(row, 0)) return;
  bool ok = false;
  // The first column holds the invoice number, with blanks around it allowed: " 125 " opens
  // invoice 125.
  const int n = StGrid->item(row, 0)->text().trimmed().toInt(&ok);
  if (!ok) return;  // a row without a number opens nothing
  VideoDoc(2, n);
}

void TFormListNk::N4Click() {
  // The window lives on the stack, which works because ShowModal() holds this method until it is
  // closed.
  TFormRepItogNk w(this);
  w.EdNom->setText(Nk.SelNomStr);
  w.ShowModal();
}

void TFormListNk::MenuSelPatClick(int pattern) {
  // Pattern 3 looks for "{3}" in the group's text. The braces keep 1 from matching "{12}". Groups
  // are only ticked, never unticked, so several patterns add up.
  const QString mark = QStringLiteral("{%1}").arg(pattern);
  for (int i = 0; i < CLBoxGr->count(); ++i)
    if (CLBoxGr->item(i)->text().contains(mark)) CLBoxGr->item(i)->setCheckState(Qt::Checked);
}

// Prepares the form for a car's route list from code: the period and account go into the shared
// parameters, the options into the controls. It starts no run itself.
void TFormListNk::PresetRoute(const QDate& begin, const QDate& end, int32_t account, int32_t carCode, bool byCell) {
  TParamRec& p = ParamRec();
  p.db = uint16_t(begin.day()), p.mb = uint16_t(begin.month()), p.gb = TwoDigitYear(begin.year());
  p.de = uint16_t(end.day()), p.me = uint16_t(end.month()), p.ge = TwoDigitYear(end.year());
  p.k = -1;
  SetRepAccount(p, account, {});
  for (QCheckBox* off : {CBoxTypeOnly, CBoxOrgOnly, CBoxTCh}) off->setChecked(false);
  // The boxes were cleared by code, which sends no clicked signal, so their combo boxes have to be
  // disabled by hand.
  ComBoxTOnly->setEnabled(false);
  ComBoxOrgOnly->setEnabled(false);
  CBoxPath->setChecked(true);
  CBoxDD->setChecked(true);
  CBoxSortCell->setChecked(byCell);
  EdCell->clear();
  const int i = ComBoxCar->findData(carCode);
  // A car missing from the list leaves the earlier choice as it is.
  if (i >= 0) ComBoxCar->setCurrentIndex(i);
}

void TFormListNk::MenuPPCClick() { Nk.SendDebtsToPPC(); }

void TFormListNk::MenuPathPPCClick() { Nk.SendRouteToPPC(); }

void TFormListNk::MenuTxtClick() {
  const QString path = AskSaveFile(this, QStringLiteral("Список ТТН.txt"));
  // Nothing is built here: the file already in the export folder is copied to the chosen place. An
  // empty path means no file was chosen.
  if (!path.isEmpty()) CopyFileKeepDate(ListNkExportDir() + QStringLiteral("/exp3_nk.txt"), path);
}

void TFormListNk::SButExportClick() {
  // Exports only from the printed view or the grid; on the option tabs the action does nothing.
  if (PCReport->currentWidget() != SheetPrint && PCReport->currentWidget() != SheetGrid) return;
  const QString path = AskSaveFile(this, QStringLiteral("Экспорт") + BeginDateText(ParamRec()) + QStringLiteral(".txt"));
  if (!path.isEmpty()) CopyFileKeepDate(ListNkExportDir() + QStringLiteral("/exp_nk.txt"), path);
}

void TFormListNk::MenuExportCSV2Click() {
  const QString path = AskSaveFile(this, Nk.BarFileName());
  if (path.isEmpty()) return;
  // The waiting window is shown only after a file has been chosen, and being local it goes away on
  // return, also if the writing throws.
  TFormDuma duma(this);
  duma.show();
  Nk.WriteBarFile(path);
}

// The base constructor has already run in full under its own object name; this one then renames
// the window, locks the print form and sets FlagRGT for its runs.
TFormListNkSpec9::TFormListNkSpec9(QWidget* parent) : TFormListNk(parent) {
  setObjectName(QStringLiteral("FormListNkSpec9"));
  setWindowTitle(QStringLiteral("Список расходных накладных (9)"));
  ComBoxPrint->setEnabled(false);
  Nk.C.FlagRGT = true;
}

void TFormListNkSpec9::VideoDoc(int DocType, int DocNom) {
  // Only documents of type 2, the type MenuVideoClick() passes, are opened; other types are
  // silently ignored.
  if (DocType == 2) TFormListNk::VideoDoc(DocType, DocNom);
}

}  // namespace lmw::reports
