/*
 * Builds the windows of the goods structure reports for sales, purchases and transfers, and
 * registers these and many other sales windows by name. TFormHitSale owns a report object, Rep,
 * which the two derived forms replace with their own kind. Its constructor creates the controls,
 * lets FormCreate set the form up and then fills the lists and applies the settings of the
 * installation. On a run, Work calls take to copy the controls into the condition Rep->C, starts
 * the report and shows its text, grid and chart. The supplier and the excluded clients are kept in
 * Rep itself, so take does not copy them.
 */
#include "reports/sales/hits/ui/FormHitSale.h"
// ---- The stock and sales structures ----
#include "reports/sales/structures/ui/FormRepSt.h"
// ---- The portraits ----
#include "reports/sales/selections/ui/FormRepPortret.h"
// ---- The alarms ----
#include "reports/sales/selections/ui/FormRepAlarm.h"
// ---- The sales and markup report ----
#include "reports/sales/selections/ui/FormRepSaleNac.h"
// ---- The seller bonuses ----
#include "reports/sales/statistics/ui/FormStatBonus.h"
#include "reports/sales/movements/ui/FormRepTT.h"
#include "reports/sales/movements/ui/FormRepMoveT.h"
#include "reports/sales/statistics/ui/FormRepMTP.h"
#include "reports/sales/movements/ui/FormRepTT2005.h"
#include "reports/sales/structures/ui/FormHitSaleOst.h"
#include "reports/sales/selections/ui/FormRepSaleUn.h"
#include "reports/sales/structures/ui/FormRepSORT.h"
#include "reports/sales/hits/ui/FormRepHitCen.h"
#include "reports/sales/selections/ui/FormRepControlCen.h"
#include "reports/sales/movements/ui/FormRepMoveTP.h"
#include "reports/sales/selections/ui/FormRepSale001.h"
#include "reports/sales/movements/ui/FormRepMoveT1.h"
#include "reports/sales/movements/ui/FormRepSale01.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "common/ui/WidgetProcs.h"
#include "model/clients/KlientLookup.h"
#include "base/messages/MessageCatalog.h"
#include "platform/chart/ui/ChartWidget.h"
#include "reports/sales/hits/Rating.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/dynamics/ui/FormDinamSale.h"
#include "reports/sales/cubes/ui/FormRepCubeSh.h"
#include "reports/sales/cubes/ui/FormRepGridTP.h"
#include "reports/sales/structures/ui/FormRepSaleA.h"
#include "reports/sales/selections/ui/FormRepSelectSale.h"
#include "reports/sales/statistics/ui/FormRepStatSale.h"
#include "reports/sales/dynamics/ui/FormDinamSaleDopA.h"
#include "reports/sales/structures/ui/FormRepGroupPL.h"
#include "reports/sales/structures/ui/FormRepGrupSale.h"
#include "reports/sales/statistics/ui/FormRepSalePerf.h"
#include "reports/sales/dynamics/ui/FormTempSaleKl.h"
#include "reports/sales/hits/ui/FormHitSaleGr.h"
#include "reports/sales/hits/ui/FormHitSaleKl.h"
#include "reports/sales/hits/ui/FormHitSalePst.h"
#include "reports/sales/dynamics/ui/FormRepProfTv.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

// The name serves as the object name of the check box and as its key in boxes_. The calls of box()
// and take() spell the same names out as strings, so a renamed entry has to be changed there as
// well.
struct BoxDef {
  const char* name;
  const char* text;
};

// The order decides the place on the page: the first ten entries fill one column and the next ten
// a second.
const BoxDef kMain[] = {
    {"CBoxDopKol", "Количество в МП"},
    {"CBoxMip2", "Вес"},
    {"CBoxNotSum", "Не показывать суммы"},
    {"CBoxNotSumZ", "Не показывать закуп.суммы"},
    {"CBoxUseMD", "Использовать универсальные коды"},
    {"CBoxCen", "Средние цены"},
    {"CBoxProc", "Процент от общего объема"},
    {"CBoxLastPr", "Дата последнего прихода"},
    {"CBoxLastMove", "Дата последнего перемещения"},
    {"CBoxUCen", "Учетные цены и суммы"},
    {"CBoxSortName", "Сортировка по наименованиям"},
    {"CBoxSpecSort", "Специальная сортировка"},
    {"CBoxReturn", "Только возвраты"},
    {"CBoxNotReturn", "Только продажи"},
    {"CBoxCode", "Показывать коды товаров"},
    {"CBoxCodePr", "Показывать коды товаров у производителя"},
    {"CBoxName", "Использовать наименования вместо кодов"},
    {"CBoxNormCen", "Расчет скидки от поставщика"},
    {"CBoxDKDM", "ДК/ДМ"},
    {"CBoxOnlyDKDM", "Только ДК/ДМ"},
};

// The place in this list is the row on the page. The constructor puts the matching controls on
// rows 0 to 6 by number, so an entry inserted or moved among the first seven would part the boxes
// from their controls.
const BoxDef kExtra[] = {
    {"CBoxGr", "Только выбр. группы товаров"},
    {"CBoxNotGr", "Кроме выбр. групп товаров"},
    {"CBoxTOnly", "Только выбранный тип документов"},
    {"CBoxName1", "Только выбранное наименование товара"},
    {"CBoxNameNot", "Кроме выбранного наименования товара"},
    {"CBoxPst", "Только товары выбранного поставщика"},
    {"CBoxDelKl", "Кроме выбранного клиента"},
    {"CBoxDivGr", "Разделение по товарным группам"},
    {"CBoxDivPst", "Разделение товаров по поставщикам"},
};

// A list with nothing selected gives 0, which differs from the 1000 stored with the entry for all.
int comboCode(const QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); }

}  // namespace

// Without a report object the form makes a plain THitSale. Rep has to exist before the body runs,
// because the chart page and the excluded clients are bound to it there.
TFormHitSale::TFormHitSale(QWidget* parent, std::unique_ptr<THitSale> rep)
    : TFormRepStandart(parent), Rep(rep ? std::move(rep) : std::make_unique<THitSale>()) {
  setObjectName(QStringLiteral("FormHitSale"));
  setWindowTitle(QStringLiteral("Структура продаж по товарам"));
  BKl->setText(QStringLiteral("Покупатель"));
  auto* main = new QGroupBox(SheetOptions);
  auto* ml = new QGridLayout(main);
  auto* rg = new QGroupBox(QStringLiteral("Показывать на графике"), main);
  auto* rl = new QVBoxLayout(rg);
  const char* items[] = {"Валовую выручку", "Наценку", "Количество", "Количество МП", "Вес"};
  // The index of a button is the very value that take stores in RGCode, so the captions must keep
  // this order.
  for (int i = 0; i < 5; ++i) {
    RGCode[i] = new QRadioButton(QString::fromUtf8(items[i]), rg);
    RGCode[i]->setObjectName(QStringLiteral("RGCode%1").arg(i));
    rl->addWidget(RGCode[i]);
  }
  // One button is checked from the start, so that take finds a choice.
  RGCode[0]->setChecked(true);
  ml->addWidget(rg, 0, 0, 6, 1);
  ml->addWidget(new QLabel(QStringLiteral("Кол-во строк на графике"), main), 6, 0);
  EdKolPos = new QLineEdit(QStringLiteral("20"), main);
  EdKolPos->setObjectName(QStringLiteral("EdKolPos"));
  ml->addWidget(EdKolPos, 7, 0);
  int row = 0;
  for (const BoxDef& d : kMain) {
    auto* c = new QCheckBox(QString::fromUtf8(d.text), main);
    c->setObjectName(QString::fromLatin1(d.name));
    boxes_.insert(c->objectName(), c);
    // Ten boxes go to a column, to the right of the chart settings in column 0: box 13 lands in
    // row 3 of column 2.
    ml->addWidget(c, row % 10, 1 + row / 10);
    ++row;
  }
  OptionsBox->addWidget(Scrolled(main));
  // The restrictions have a page of their own.
  auto* extra = new QWidget(PCReport);
  extra->setObjectName(QStringLiteral("SheetDop"));
  auto* el = new QGridLayout(extra);
  // After the loop row stands at 9, the first free line below the boxes, and the fields added
  // further down go on from there.
  row = 0;
  for (const BoxDef& d : kExtra) {
    auto* c = new QCheckBox(QString::fromUtf8(d.text), extra);
    c->setObjectName(QString::fromLatin1(d.name));
    boxes_.insert(c->objectName(), c);
    el->addWidget(c, row++, 0);
  }
  CLBoxGr = new QListWidget(extra);
  CLBoxGr->setObjectName(QStringLiteral("CLBoxGr"));
  CLBoxNotGr = new QListWidget(extra);
  CLBoxNotGr->setObjectName(QStringLiteral("CLBoxNotGr"));
  ComBoxTOnly = new QComboBox(extra);
  ComBoxTOnly->setObjectName(QStringLiteral("ComBoxTOnly"));
  EdName = new QLineEdit(extra);
  EdName->setObjectName(QStringLiteral("EdName"));
  EdNameNot = new QLineEdit(extra);
  EdNameNot->setObjectName(QStringLiteral("EdNameNot"));
  ButSelKl = new QPushButton(QStringLiteral("Поставщик"), extra);
  ButSelKl->setObjectName(QStringLiteral("ButSelKl"));
  LabSelKl = new QLabel(QStringLiteral("*****"), extra);
  LabSelKl->setObjectName(QStringLiteral("LabSelKl"));
  ButSelKl2 = new QPushButton(QStringLiteral("Клиенты"), extra);
  ButSelKl2->setObjectName(QStringLiteral("ButSelKl2"));
  LabSelKl2 = new QLabel(QStringLiteral("*****"), extra);
  LabSelKl2->setObjectName(QStringLiteral("LabSelKl2"));
  // Each condition's controls on the row of its check box.
  el->addWidget(CLBoxGr, 0, 1, 1, 2);
  el->addWidget(CLBoxNotGr, 1, 1, 1, 2);
  el->addWidget(ComBoxTOnly, 2, 1, 1, 2);
  el->addWidget(EdName, 3, 1, 1, 2);
  el->addWidget(EdNameNot, 4, 1, 1, 2);
  el->addWidget(ButSelKl, 5, 1);
  el->addWidget(LabSelKl, 5, 2);
  el->addWidget(ButSelKl2, 6, 1);
  el->addWidget(LabSelKl2, 6, 2);
  connect(ButSelKl, &QPushButton::clicked, this, [this] { ButSelKlClick(); });
  connect(ButSelKl2, &QPushButton::clicked, this, [this] { ButSelKl2Click(); });
  // The choice of a supplier can be used only while its check box is on; the other conditions
  // below are tied to their boxes in the same way.
  EnableWhileChecked(box("CBoxPst"), {ButSelKl, LabSelKl});
  EnableWhileChecked(box("CBoxDelKl"), {ButSelKl2, LabSelKl2});
  // A second reaction to the same box: besides enabling the controls, a change refreshes the label
  // or drops the chosen clients.
  connect(box("CBoxDelKl"), &QCheckBox::toggled, this, [this] { CBoxSelKl2Click(); });
  EnableWhileChecked(box("CBoxGr"), {CLBoxGr});
  EnableWhileChecked(box("CBoxNotGr"), {CLBoxNotGr});
  EnableWhileChecked(box("CBoxTOnly"), {ComBoxTOnly});
  // Switching the condition on selects the first document type, if there is one, so that it does
  // not start without a type.
  connect(box("CBoxTOnly"), &QCheckBox::toggled, this, [this](bool on) {
    if (on && ComBoxTOnly->count() > 0) ComBoxTOnly->setCurrentIndex(0);
  });
  EnableWhileChecked(box("CBoxName1"), {EdName});
  EnableWhileChecked(box("CBoxNameNot"), {EdNameNot});
  el->addWidget(new QLabel(QStringLiteral("Только секция"), extra), row, 0);
  EdSek = new QLineEdit(extra);
  EdSek->setObjectName(QStringLiteral("EdSek"));
  el->addWidget(EdSek, row++, 1, 1, 2);
  // Adds a labelled list on the next free row and moves row on. The label is named "Lab" plus the
  // name of the list, and the purchases form finds "LabComBoxNab" that way in order to hide it.
  auto combo = [&](const char* name, const char* label) {
    auto* lab = new QLabel(QString::fromUtf8(label), extra);
    lab->setObjectName(QStringLiteral("Lab") + QString::fromLatin1(name));
    el->addWidget(lab, row, 0);
    auto* c = new QComboBox(extra);
    c->setObjectName(QString::fromLatin1(name));
    el->addWidget(c, row++, 1, 1, 2);
    return c;
  };
  ComBoxNab = combo("ComBoxNab", "Кладовщик");
  ComBoxMg = combo("ComBoxMg", "Менеджер");
  ComBoxOrg = combo("ComBoxOrg", "Организация");
  auto* show = new QPushButton(QStringLiteral("Показать печатный вид >>"), extra);
  show->setObjectName(QStringLiteral("ButShow"));
  el->addWidget(show, row++, 1, 1, 2);
  connect(show, &QPushButton::clicked, this, [this] { ButtonWorkClick(); });
  PCReport->insertTab(1, extra, QStringLiteral("Дополнительные условия"));
  AttachClusterMenu(CLBoxGr);
  // The page is tied to the chart inside Rep, the one the report fills.
  ChartHit = AddChartPage(PCReport, Rep->Chart);
  ChartHit->setPagingButtonsVisible(true);
  ChartHit->setPieBarSwitch(THitSale::kPie, THitSale::kBars);
  // Both rating commands are kept in members, because the purchases form has to take them away
  // again.
  PMenuStG->addSeparator();
  MenuSaveRating = PMenuStG->addAction(QStringLiteral("Сохранить рейтинг"), this, [this] { MenuSaveRatingClick(); });
  MenuDelRating = PMenuStG->addAction(QStringLiteral("Удалить все рейтинги"), this, [this] { MenuDelRatingClick(); });

  // The special sorting brings the sorting by name with it. The link works one way: taking the
  // name sorting off leaves the special one on.
  connect(box("CBoxSpecSort"), &QCheckBox::toggled, this, [this](bool on) {
    if (on) box("CBoxSortName")->setChecked(true);
  });
  // This handler and the next keep one rule: the "only" box is never on while the plain one is
  // off. Checking "only" checks the plain box, and clearing the plain box clears "only". They
  // cannot call each other endlessly, since toggled is sent only when a state really changes.
  connect(box("CBoxOnlyDKDM"), &QCheckBox::toggled, this, [this](bool on) {
    if (on) box("CBoxDKDM")->setChecked(true);
  });
  connect(box("CBoxDKDM"), &QCheckBox::toggled, this, [this](bool on) {
    if (!on) box("CBoxOnlyDKDM")->setChecked(false);
  });

  // Set while the object name is still that of the base form. A derived form changes its object
  // name later and therefore sets PrintFN again.
  PrintFN = QStringLiteral("hit-") + objectName() + QStringLiteral(".txt");
  // Called once the controls of this class exist, as it restores their saved options. The settings
  // below come after it so that they override what was restored.
  FormCreate();
  const Globals& g = globals();
  box("CBoxDelKl")->setChecked(false);
  // Called directly as well, because clearing a box that is already clear sends no signal and the
  // label would not be refreshed.
  DropExcludedClients(Rep->KodDelKl, LabSelKl2);
  box("CBoxTOnly")->setChecked(false);
  // The types are filled in after the condition was switched off, so every window opens without
  // this restriction.
  FillDocTypes(ComBoxTOnly);
  FillGroupList(CLBoxNotGr);
  FillGroupList(CLBoxGr);
  if (g.UsePV) box("CBoxMip2")->setText(QStringLiteral("% выхода ГП"));
  ComBoxNab->addItem(QStringLiteral("(все)"), 1000);
  // Codes run from 1 to 200 while the array starts at 0, so code 1 is element 0. Unused places are
  // skipped, which is why the code is stored with the entry and not taken from its position.
  for (int i = 1; i <= 200; ++i)
    if (namedLists().NabNames[size_t(i - 1)].inUse()) ComBoxNab->addItem(namedLists().NabNames[size_t(i - 1)].Name(), i);
  FillManagers(ComBoxMg);
  ComBoxOrg->addItem(QStringLiteral("(все)"), 1000);
  // If the organisations cannot be loaded the window still opens, and the list keeps its entry for
  // all.
  try {
    for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
  } catch (const std::exception&) {
  }
  // Each list starts at its first entry, whatever was selected while it was being filled.
  for (QComboBox* c : {ComBoxNab, ComBoxMg, ComBoxOrg}) c->setCurrentIndex(0);
  QCheckBox* norm = box("CBoxNormCen");
  // First the installation's setting decides about the supplier discount. The storage test that
  // follows can only take the box away, never bring it back.
  norm->setVisible(g.VideoAddCen);
  norm->setEnabled(g.VideoAddCen);
  if (!salesRepStorage().OffersCodesAndSupplierDiscount()) {
    // Cleared as well as disabled: take reads the state of a box without asking whether it is
    // enabled, so a restored tick would still reach the report.
    box("CBoxUseMD")->setChecked(false);
    box("CBoxUseMD")->setEnabled(false);
    norm->setChecked(false);
    norm->setVisible(false);
    norm->setEnabled(false);
  }
  // The two boxes are shown in one configuration only. They are cleared in every configuration, so
  // a hidden box cannot carry a tick into the run.
  const bool brosk = g.ConfigCode == QStringLiteral("Brosk");
  for (const char* n : {"CBoxDKDM", "CBoxOnlyDKDM"}) {
    box(n)->setChecked(false);
    box(n)->setVisible(brosk);
  }
  setWindowTitle(ModeCaption(windowTitle()));
}

// The choice goes straight to the code in Rep and its name to the label; take later copies only
// whether the condition is on.
void TFormHitSale::ButSelKlClick() { ChooseSupplier(Rep->KodPst, LabSelKl); }

void TFormHitSale::ButSelKl2Click() { ChooseExcludedClient(this, Rep->KodDelKl, LabSelKl2); }

void TFormHitSale::CBoxSelKl2Click() {
  // Checking the box shows the clients held in Rep. Clearing it drops them, so switching it off
  // and on again starts with a new choice.
  if (box("CBoxDelKl")->isChecked()) LabSelKl2->setText(ExcludedClientsLabel(Rep->KodDelKl));
  else DropExcludedClients(Rep->KodDelKl, LabSelKl2);
}

void TFormHitSale::MenuSaveRatingClick() {
  try {
    // Merges the ranks that the last printed report left in the operator's temporary file. If that
    // file is missing SaveRating raises, and the user sees the error in place of the closing
    // message.
    SaveRating(RatingTempPath());
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    return;
  }
  ShowMessCode(90);
}

void TFormHitSale::MenuDelRatingClick() {
  // Asked first because the shared ratings of all operators are emptied, not only those of this
  // user.
  if (!MesQuestionWarn(QStringLiteral("Продолжить удаление всех рейтингов ?"))) return;
  try {
    DelRating();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    return;
  }
  ShowMessCode(90);
}

void TFormHitSale::SetFlagL3() {
  FlagL3 = true;  // the tree is opened from the include list
  ReportCode = 7;
  // The models chosen earlier are dropped, since take would otherwise pass them on to the next
  // run.
  Models.clear();
}

// Copies the state of the controls into the condition, so that the report itself needs no widgets.
// A new option has to be added here too, or the report never learns of it. Nothing is checked at
// this point: the texts of the fields, such as the number of chart rows, go over as typed.
void TFormHitSale::take() {
  THitSale::Cond& c = Rep->C;
  // With no button checked the former value would stay, because RGCode is written only for a
  // checked one.
  for (int i = 0; i < 5; ++i)
    if (RGCode[i]->isChecked()) c.RGCode = i;
  auto on = [this](const char* n) { return box(n)->isChecked(); };
  c.CBoxDopKol = on("CBoxDopKol");
  c.CBoxMip2 = on("CBoxMip2");
  c.CBoxNotSum = on("CBoxNotSum");
  c.CBoxNotSumZ = on("CBoxNotSumZ");
  c.CBoxUseMD = on("CBoxUseMD");
  c.CBoxCen = on("CBoxCen");
  c.CBoxProc = on("CBoxProc");
  c.CBoxLastPr = on("CBoxLastPr");
  c.CBoxLastMove = on("CBoxLastMove");
  c.CBoxUCen = on("CBoxUCen");
  c.CBoxSortName = on("CBoxSortName");
  c.CBoxSpecSort = on("CBoxSpecSort");
  c.CBoxReturn = on("CBoxReturn");
  c.CBoxNotReturn = on("CBoxNotReturn");
  c.CBoxCode = on("CBoxCode");
  c.CBoxCodePr = on("CBoxCodePr");
  c.CBoxName = on("CBoxName");
  c.CBoxNormCen = on("CBoxNormCen");
  c.CBoxDKDM = on("CBoxDKDM");
  c.CBoxOnlyDKDM = on("CBoxOnlyDKDM");
  c.CBoxDivGr = on("CBoxDivGr");
  c.CBoxDivPst = on("CBoxDivPst");
  c.CBoxGr = on("CBoxGr");
  c.CBoxNotGr = on("CBoxNotGr");
  c.CBoxTOnly = on("CBoxTOnly");
  c.CBoxName1 = on("CBoxName1");
  c.CBoxNameNot = on("CBoxNameNot");
  c.CBoxPst = on("CBoxPst");
  c.CBoxDelKl = on("CBoxDelKl");
  c.UsePV = globals().UsePV;
  // A missing document type is passed as -1 and not as the 0 that comboCode would give.
  c.TOnlyCode = ComBoxTOnly->currentIndex() < 0 ? -1 : ComBoxTOnly->currentData().toInt();
  c.TOnlyName = ComBoxTOnly->currentText();
  c.GrChecked = CheckedGroups(CLBoxGr);
  c.NotGrChecked = CheckedGroups(CLBoxNotGr);
  c.EdName = EdName->text();
  c.EdNameNot = EdNameNot->text();
  c.EdSek = EdSek->text();
  // The code and the shown text of each list are taken together, so that the two always belong to
  // the same entry.
  c.NabCode = comboCode(ComBoxNab);
  c.MgCode = comboCode(ComBoxMg);
  c.OrgObj = comboCode(ComBoxOrg);
  c.NabText = ComBoxNab->currentText();
  c.MgText = ComBoxMg->currentText();
  c.OrgText = ComBoxOrg->currentText();
  c.StSelModel = Models.StSelModel;
  c.ListSelModel = Models.ListSelModel;
  c.EdKolPos = EdKolPos->text();
  // Read at the time of the run, because derived forms set their object name only after the
  // constructor of the base has finished.
  Rep->ComponentName = objectName();
}

void TFormHitSale::Work() {
  // The controls are copied before the start, so a run works with the choices as they stand at
  // that moment.
  take();
  // Set anew for each run and before Rep->Work(), which reports its progress through it.
  Rep->progress = RunProgress(this);
  Rep->Work();
  ShowRunResults(*this, Rep->PrintFN, Rep->StGrid, ChartHit);
}

// The base constructor has already built and filled everything as a sales window, so the body only
// renames, hides and adds. The caption is built from a fresh text, not from the base's finished
// title, so the addition made by ModeCaption does not appear twice.
TFormHitSalePr::TFormHitSalePr(QWidget* parent) : TFormHitSale(parent, std::make_unique<THitSalePr>()) {
  setObjectName(QStringLiteral("FormHitSalePr"));
  setWindowTitle(ModeCaption(QStringLiteral("Структура покупок по товарам")));
  PrintFN = QStringLiteral("hit_pr-") + objectName() + QStringLiteral(".txt");
  BKl->setText(QStringLiteral("Поставщик"));
  box("CBoxNotReturn")->setText(QStringLiteral("Только покупки"));
  for (const char* n : {"CBoxProc", "CBoxLastPr"}) {
    // Hiding alone would not be enough: a box restored as checked would stay checked out of the
    // user's sight.
    box(n)->setChecked(false);
    box(n)->setVisible(false);
  }
  // The label has no member of its own and is looked up by name. findChild returns null when there
  // is none, hence the test in the loop.
  for (QWidget* w : {static_cast<QWidget*>(ComBoxNab), findChild<QWidget*>(QStringLiteral("LabComBoxNab"))})
    if (w) w->setVisible(false);
  // The box is only disabled and may still show a tick, so take switches the option off in the
  // condition.
  box("CBoxNotSumZ")->setEnabled(false);
  // Added after the base restored the options: its own state comes back here.
  auto* own = new QWidget(SheetOptions);
  auto* ol = new QVBoxLayout(own);
  ol->setContentsMargins(0, 0, 0, 0);
  CBoxNotNDS = new QCheckBox(QStringLiteral("Использовать цены без НДС"), own);
  CBoxNotNDS->setObjectName(QStringLiteral("CBoxNotNDS"));
  ol->addWidget(CBoxNotNDS);
  OptionsBox->addWidget(own);
  LoadOfFile(own);
  // The actions are disabled as well as hidden, so they cannot be triggered by other means either.
  for (QAction* a : {MenuSaveRating, MenuDelRating}) {
    a->setVisible(false);
    a->setEnabled(false);
  }
}

void TFormHitSalePr::SetFlagL3() {
  FlagL3 = true;
  ReportCode = 11;
  Models.clear();
}

void TFormHitSalePr::take() {
  // The base goes first, since it writes every field of the condition from the controls and would
  // undo the changes below.
  TFormHitSale::take();
  THitSale::Cond& c = Rep->C;
  c.CBoxProc = c.CBoxLastPr = c.CBoxNotSumZ = false;
  // 1000 is the code of the entry for all; the list itself is hidden in this window.
  c.NabCode = 1000;
  // The cast holds because the constructor of this form always gives the base a THitSalePr.
  static_cast<THitSalePr&>(*Rep).CBoxNotNDS = CBoxNotNDS->isChecked();
}

// Like the purchases form, this one starts from a finished sales window. It adds the recipient's
// account options and hides the buyer, the returns and the other choices that take sets to fixed
// values below.
TFormHitMove::TFormHitMove(QWidget* parent) : TFormHitSale(parent, std::make_unique<THitMove>()) {
  setObjectName(QStringLiteral("FormHitMove"));
  setWindowTitle(ModeCaption(QStringLiteral("Структура перемещений по товарам")));
  PrintFN = QStringLiteral("hit-") + objectName() + QStringLiteral(".txt");
  auto* own = new QGroupBox(SheetOptions);
  auto* l = new QVBoxLayout(own);
  CBoxUseShP = new QCheckBox(QStringLiteral("Использовать учетный счет получателя"), own);
  CBoxUseShP->setObjectName(QStringLiteral("CBoxUseShP"));
  l->addWidget(CBoxUseShP);
  auto* lab = new QLabel(QStringLiteral("Только второй учетный счет"), own);
  lab->setObjectName(QStringLiteral("Label9"));
  l->addWidget(lab);
  EdH2 = new QLineEdit(own);
  EdH2->setObjectName(QStringLiteral("EdH2"));
  l->addWidget(EdH2);
  OptionsBox->addWidget(own);
  for (QWidget* w : {static_cast<QWidget*>(BKl), static_cast<QWidget*>(LabKl)})
    if (w) w->setVisible(false);
  // These boxes are only hidden here; take clears them before each run.
  for (const char* n : {"CBoxReturn", "CBoxNotReturn", "CBoxProc"}) box(n)->setVisible(false);
  ButSelKl2->setVisible(false);
  LabSelKl2->setVisible(false);
  for (QComboBox* c : {ComBoxNab, ComBoxMg, ComBoxOrg}) c->setVisible(false);
}

void TFormHitMove::SetFlagL3() {
  FlagL3 = true;
  // The code comes from the constant of the report's source, so the goods tree and the report use
  // the same number.
  ReportCode = THitMoveSource::kReportCode;
  Models.clear();
}

void TFormHitMove::take() {
  TFormHitSale::take();
  // Cleared on the form itself and, since the base has already copied them, in the condition again
  // just below.
  for (const char* n : {"CBoxReturn", "CBoxNotReturn", "CBoxProc"}) box(n)->setChecked(false);
  THitSale::Cond& c = Rep->C;
  c.CBoxReturn = c.CBoxNotReturn = c.CBoxProc = false;
  // The base has just copied these four from their boxes, so they have to be reset after its call.
  c.CBoxDelKl = c.CBoxNameNot = c.CBoxLastPr = c.CBoxLastMove = false;
  // The three hidden lists count as set to all, whatever entry they hold.
  c.NabCode = c.MgCode = c.OrgObj = 1000;
  // The two options of this form are not part of the common condition and go straight to the
  // report, which the constructor made as a THitMove.
  auto& m = static_cast<THitMove&>(*Rep);
  m.CBoxUseShP = CBoxUseShP->isChecked();
  m.EdH2 = EdH2->text();
}

// Ties each class name to a function that creates the window, so that a caller can open it by name
// without knowing its type. An owner that is not a widget becomes null in qobject_cast, and the
// window is then created without a parent. The groups of windows further down register themselves
// through functions of their own.
void registerSalesWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormHitSale"), 24,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormHitSale(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormHitSalePr"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormHitSalePr(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormDinamSale"), 24,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormDinamSale(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormDinamPk"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormDinamPk(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormHitSaleKl"), 24,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormHitSaleKl(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormHitSaleGr"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormHitSaleGr(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormHitPrGr"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormHitPrGr(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormHitSalePst"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormHitSalePst(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepProfTv"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepProfTv(qobject_cast<QWidget*>(owner)); });
  // ---- sales and stock analysis ----
  r.add(QStringLiteral("TFormRepSaleA"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepSaleA(qobject_cast<QWidget*>(owner)); });
  // ---- end of sales and stock analysis ----
  // ---- sales and purchase selections ----
  r.add(QStringLiteral("TFormRepSelectSale"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepSelectSale(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepSelectPk"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepSelectPk(qobject_cast<QWidget*>(owner)); });
  // ---- end of sales and purchase selections ----
  // ---- goods-by-buyer chessboard ----
  r.add(QStringLiteral("TFormRepGridTP"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepGridTP(qobject_cast<QWidget*>(owner)); });
  // ---- end of goods-by-buyer chessboard ----
  // ---- sales and purchase statistics ----
  r.add(QStringLiteral("TFormRepStatSale"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepStatSale(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepStatPok"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepStatPok(qobject_cast<QWidget*>(owner)); });
  // ---- end of sales and purchase statistics ----
  r.add(QStringLiteral("TFormTempSaleKl"), 24,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormTempSaleKl(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormDinamSaleDopA"), 24, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormDinamSaleDopA(qobject_cast<QWidget*>(owner));
  });
  // Of the windows registered directly here, this is the one that uses its arguments: the first is
  // passed on as a number, and -1 stands for no argument at all. An argument that cannot be read
  // as a number arrives as 0, not as -1.
  r.add(QStringLiteral("TFormRepSalePerf"), 24, [](QObject* owner, const QVariantList& args) -> QObject* {
    return new TFormRepSalePerf(qobject_cast<QWidget*>(owner), args.isEmpty() ? -1 : args[0].toInt());
  });
  r.add(QStringLiteral("TFormRepGrupSale"), 24, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepGrupSale(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormHitMove"), 19,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormHitMove(qobject_cast<QWidget*>(owner)); });
  // ---- The stock and sales structures ----
  registerStockSalesStructureWindows(r);
  // ---- The portraits ----
  registerPortraitWindows(r);
  // ---- The alarms ----
  registerAlarmWindows(r);
  // ---- The sales and markup report ----
  registerSaleNacWindows(r);
  // ---- The seller bonuses ----
  registerStatBonusWindows(r);
  // ---- The monthly outlet report ----
  registerRepTTWindows(r);
  // ---- Sales and stock by goods party ----
  registerRepMoveTWindows(r);
  // ---- The sales agents' pay ----
  registerRepMTPWindows(r);
  // ---- Profit and loss, sales and stock by goods-group lines ----
  registerGroupLineWindows(r);
  // ---- The outlets report ----
  registerRepTT2005Windows(r);
  // ---- The sales and stock analysis of goods ----
  registerHitSaleOstWindows(r);
  // ---- The universal sales report ----
  registerRepSaleUnWindows(r);
  // ---- The structure by accounts and the structural dynamics ----
  registerSalesCubeWindows(r);
  // ---- The retail sales and stock report ----
  registerRepSORTWindows(r);
  // ---- The sales by price types and the sale price control ----
  registerRepHitCenWindows(r);
  registerRepControlCenWindows(r);
  // ---- The sales by document types ----
  registerRepMoveTPWindows(r);
  // ---- The sales report (1) ----
  registerRepSale001Windows(r);
  // ---- The sales report by goods and prices ----
  registerRepMoveT1Windows(r);
  // ---- Transfers, sales and stock by account ----
  registerRepSale01Windows(r);
}

}  // namespace lmw::reports
