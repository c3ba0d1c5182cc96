/*
 * Lets the operator edit, add, delete and run regular report definitions, and runs a whole kind
 * unattended. ComBoxRep holds the definition names; choosing one fills the edits through
 * LoadReportSettings, and onScreen reads them back for saving or for a single run. Runs go to
 * RunRegRep or RunRegRepsOfKind, while buildStock and buildMovement do the work of two report
 * kinds and must be registered before such a run. With FlagAutoRep set, the first showing of the
 * window starts the run, keeps its result in exitCode_ and closes the window.
 */
#include "exchange/orders/ui/FormRegularRep.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/logs/MenuLog.h"
#include "common/ui/grids/GridExport.h"
#include "exchange/orders/regular/RegularReports.h"
#include "goods/price/PriceBuild.h"
#include "goods/price/PriceJob.h"
#include "reports/framework/RepGrid.h"
#include "reports/turnover/ObVedomDop.h"
#include "shell/WindowRegistry.h"

namespace lmw::orders {

namespace {

const QString kMsg = QStringLiteral("Сообщение");

void info(const QString& text) { ShowMessage({kMsg, text, MsgIcon::Information}); }

// Registered under 1, the index of "остатки" in ComBoxCodeRep. The period is left unnamed because
// a stock build takes none.
void buildStock(const RegRepDef& d, const RegRepPeriod&, const RegRepFiles& f) {
  // The stock list's build alone, under a list name of its own: its window
  // would only carry the settings, which are read here as it reads them.
  const goods::PriceListNumber number;
  goods::TPriceBuild b;
  b.Name = number.name();
  goods::StockReportAsk ask;
  ask.account = AccountOf(d.ShSet);
  // Walking the numbers upwards makes ask.groups ascending and free of duplicates, whatever the
  // order in d.Group: with groups 12 and 5 chosen it becomes 5, 12.
  for (int g = 1; g <= 200; ++g)
    if (GroupChosen(d.Group, g)) ask.groups.push_back(g);
  goods::SetUpStockReport(b, ask);
  // A failed build fails the run: no files of an empty list go out.
  b.PrintPrice(true);
  const double widths = GridWidthFactor(nullptr);
  // Both savers hold b by reference, so they are valid only until this function returns.
  SaveRegRepFiles(
      f, [&b](const QString& file) { b.ExpAndSaveCSVStGrid(file); },
      [&b, widths](const QString& file) { b.ExpAndSaveExcelStGrid(file, widths); }, QStringLiteral("Finish Ost"));
}

// Registered under 2, the index of "движение" in ComBoxCodeRep. Unlike the stock build it uses the
// period, through SetRegRepConditions.
void buildMovement(const RegRepDef& d, const RegRepPeriod& p, const RegRepFiles& f) {
  // The statement's build alone: its window would only carry the settings,
  // which are set up here as a new one has them.
  reports::TObVedomDop v;
  reports::SetUpMovementReport(v, [&d](int g) { return GroupChosen(d.Group, g); });
  // The conditions are not handed to v directly, so this call has to stand before Work, which
  // builds the statement.
  SetRegRepConditions(d, p);
  v.Work();  // a failed build fails the run: no files of it go out
  const double widths = GridWidthFactor(nullptr);
  SaveRegRepFiles(
      f, [&v](const QString& file) { reports::ExpAndSaveCSVStGrid(v.StGrid, file); },
      [&v, widths](const QString& file) { reports::ExpAndSaveExcelStGrid(v.StGrid, widths, file); },
      QStringLiteral("Finish Move"));
}

// The order of the items matters: LoadReportSettings and onScreen exchange bare indexes with
// RegRepDef, so a new item belongs at the end. One put in the middle would change the meaning of
// definitions already saved.
QComboBox* combo(QWidget* parent, const char* name, std::initializer_list<const char16_t*> items) {
  auto* b = new QComboBox(parent);
  b->setObjectName(QString::fromLatin1(name));
  for (const char16_t* i : items) b->addItem(QString::fromUtf16(i));
  return b;
}

QLineEdit* edit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

}  // namespace

TFormRegularRep::TFormRegularRep(QWidget* parent, bool FlagAuto, int NewIndRep)
    : TFormFundament(parent), FlagAutoRep(FlagAuto), IndRep(NewIndRep) {
  setObjectName(QStringLiteral("FormRegularRep"));
  setWindowTitle(QStringLiteral("Регулярные отчеты"));
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  ComBoxRep = new QComboBox(this);
  ComBoxRep->setObjectName(QStringLiteral("ComBoxRep"));
  f->addRow(QStringLiteral("Отчет"), ComBoxRep);
  EdName = edit(this, "EdName");
  f->addRow(QStringLiteral("Наименование отчета"), EdName);
  ComBoxCodeRep = combo(this, "ComBoxCodeRep", {u"продажи", u"остатки", u"движение"});
  f->addRow(QStringLiteral("Вид отчета"), ComBoxCodeRep);
  ComBoxIntRep = combo(this, "ComBoxIntRep",
                       {u"текущая неделя", u"прошлая неделя", u"текущий месяц", u"прошлый месяц", u"текущая декада",
                        u"прошлая декада"});
  f->addRow(QStringLiteral("Период отчета"), ComBoxIntRep);
  // How often the definition runs unattended.
  ComBoxTypeRep = combo(this, "ComBoxTypeRep", {u"каждую неделю", u"каждый месяц", u"каждую декаду"});
  f->addRow(QStringLiteral("Формировать"), ComBoxTypeRep);
  EdMail = edit(this, "EdMail");
  f->addRow(QStringLiteral("EMail"), EdMail);
  auto* gr = new QHBoxLayout;
  EdGroup = edit(this, "EdGroup");
  ButSelGroup = button(this, "ButSelGroup", QStringLiteral("Выбрать"));
  gr->addWidget(EdGroup, 1);
  gr->addWidget(ButSelGroup);
  f->addRow(QStringLiteral("Товарные группы"), gr);
  EdShSet = edit(this, "EdShSet");
  f->addRow(QStringLiteral("Учетный счет"), EdShSet);
  l->addLayout(f);
  auto* g = new QGridLayout;
  ButSave = button(this, "ButSave", QStringLiteral("Сохранить настройки отчета"));
  ButAdd = button(this, "ButAdd", QStringLiteral("Добавить как новый отчет"));
  ButDel = button(this, "ButDel", QStringLiteral("Удалить отчет"));
  ButRunRep = button(this, "ButRunRep", QStringLiteral("Сформировать и отправить отчет"));
  // The captions as the operators know them.
  ButRepW = button(this, "ButRepW", QStringLiteral("Сформировать и отправить отччеты за неделю"));
  ButRepM = button(this, "ButRepM", QStringLiteral("Сформировать и отправить отччеты за месяц"));
  ButRepDec = button(this, "ButRepDec", QStringLiteral("Сформировать и отправить отччеты за декаду"));
  g->addWidget(ButSave, 0, 0);
  g->addWidget(ButAdd, 0, 1);
  g->addWidget(ButDel, 0, 2);
  g->addWidget(ButRunRep, 1, 0, 1, 3);
  g->addWidget(ButRepW, 2, 0);
  g->addWidget(ButRepM, 2, 1);
  g->addWidget(ButRepDec, 2, 2);
  l->addLayout(g);
  // The activated signal comes from the operator's choice and not from setCurrentIndex. Code that
  // moves the selection itself, as fillNames and RunReportsOfKind do, therefore calls
  // LoadReportSettings explicitly.
  connect(ComBoxRep, &QComboBox::activated, this, [this] { LoadReportSettings(); });
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButAdd, &QPushButton::clicked, this, [this] { AddReport(); });
  connect(ButDel, &QPushButton::clicked, this, [this] { DeleteReport(); });
  connect(ButSelGroup, &QPushButton::clicked, this, [this] { SelectGroups(); });
  // RunReport lets its errors through. They are shown here, so that a failed report still reaches
  // the line that enables the run buttons again.
  connect(ButRunRep, &QPushButton::clicked, this, [this] {
    enableRuns(false);
    try {
      RunReport();
    } catch (const std::exception& e) {
      ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
    }
    enableRuns(true);
  });
  // The kinds follow the item order of ComBoxTypeRep: 0 for the week, 1 for the month, 2 for the
  // ten-day period.
  connect(ButRepW, &QPushButton::clicked, this, [this] { RunReportsOfKind(0); });
  connect(ButRepM, &QPushButton::clicked, this, [this] { RunReportsOfKind(1); });
  connect(ButRepDec, &QPushButton::clicked, this, [this] { RunReportsOfKind(2); });
  // Stands after the creation of the edits and boxes, since it loads the first definition into
  // them.
  fillNames(QString());
  resize(620, 360);
  FormCreate();
}

// Rereads the names and selects the given one. An empty or unknown name falls back to the first:
// findText gives -1, which becomes 0. With no definitions left it returns early and the edits keep
// their texts.
void TFormRegularRep::fillNames(const QString& select) {
  ComBoxRep->clear();
  ComBoxRep->addItems(RegRepNames());
  if (ComBoxRep->count() == 0) return;
  const int at = select.isEmpty() ? 0 : ComBoxRep->findText(select);
  ComBoxRep->setCurrentIndex(at < 0 ? 0 : at);
  LoadReportSettings();
}

// Covers the four run buttons, so a second run cannot be started by a click while one is going on;
// saving and deleting stay enabled.
void TFormRegularRep::enableRuns(bool on) {
  for (QPushButton* b : {ButRunRep, ButRepW, ButRepM, ButRepDec}) b->setEnabled(on);
}

// Overwrites the edits with the stored definition, so changes on screen that were not saved are
// lost.
void TFormRegularRep::LoadReportSettings() {
  const RegRepDef d = LoadRegRep(ComBoxRep->currentText());
  EdName->setText(d.Name);
  ComBoxTypeRep->setCurrentIndex(d.TypeRep);
  ComBoxIntRep->setCurrentIndex(d.IntRep);
  ComBoxCodeRep->setCurrentIndex(d.CodeRep);
  EdMail->setText(d.EMail);
  EdGroup->setText(d.Group);
  EdShSet->setText(d.ShSet);
}

// The name comes from the selection and not from EdName, so a name being typed does not affect a
// run. The other values are taken as they stand on screen, saved or not.
RegRepDef TFormRegularRep::onScreen() const {
  RegRepDef d;
  d.Name = ComBoxRep->currentText();
  d.TypeRep = ComBoxTypeRep->currentIndex();
  d.IntRep = ComBoxIntRep->currentIndex();
  d.CodeRep = ComBoxCodeRep->currentIndex();
  d.EMail = EdMail->text().trimmed();
  d.Group = EdGroup->text().trimmed();
  d.ShSet = EdShSet->text().trimmed();
  return d;
}

// Stores the screen's values under the given name, which replaces the selected one. This is how
// AddReport makes a new definition out of the current settings.
void TFormRegularRep::SaveReportSettings(const QString& section) {
  RegRepDef d = onScreen();
  d.Name = section;
  SaveRegRep(d);
}

void TFormRegularRep::AddReport() {
  const QString name = EdName->text().trimmed();
  // findText compares whole names with regard to case, so "Отчет" and "отчет" count as different.
  if (name.isEmpty() || ComBoxRep->findText(name) >= 0) {
    info(QStringLiteral("Имя отчета не может быть пустым и должно отличаться от существующих имен."));
    return;
  }
  SaveReportSettings(name);
  fillNames(name);
}

void TFormRegularRep::ButSaveClick() {
  const QString name = EdName->text().trimmed();
  // Saving never renames: a name differing from the selected one is refused, since storing under
  // it would create a second definition beside the old one.
  if (name.isEmpty() || name != ComBoxRep->currentText()) {
    info(QStringLiteral("Для изменения имени отчета его нужно добавить как новый отчет."));
    return;
  }
  SaveReportSettings(ComBoxRep->currentText());
  info(QStringLiteral("Настройки отчета \"") + name + QStringLiteral("\" сохранены."));
}

void TFormRegularRep::DeleteReport() {
  const QString name = ComBoxRep->currentText();
  if (name.isEmpty()) return;
  if (!MesQuestionWarn(QStringLiteral("Удалить отчет \"") + name + QStringLiteral("\" и все его настройки ?"))) return;
  DeleteRegRep(name);
  // The deleted name is gone from the list, so the selection returns to the first definition.
  fillNames(QString());
}

void TFormRegularRep::SelectGroups() {
  try {
    shell::WindowRequest r;
    r.className = QStringLiteral("TFormSelGroup");
    r.subsystem = 8;
    r.owner = this;
    // The picker is created by its class name through the registry, and its options and result
    // pass as properties. This keeps the form free of a dependency on the picker's class.
    QObject* w = shell::windowRegistry().create(r);
    if (!w) return;
    shell::SetWindowProperty(w, "FlagL3", false);
    shell::SetWindowProperty(w, "ReportCode", 2);
    // Closing the picker without acceptance empties the group text, unlike an error, which leaves
    // it.
    if (shell::ShowWindowModal(w) != QDialog::Accepted) {
      EdGroup->clear();
      return;
    }
    const QVariantList groups = w->property("SelGroups").toList();
    QString text;
    // Writes the numbers in ascending order, each followed by a semicolon: a choice of 12 and 5
    // gives "5;12;". An accepted but empty choice gives an empty text.
    for (int g = 1; g <= 200; ++g)
      if (groups.contains(g)) text += QString::number(g) + QLatin1Char(';');
    EdGroup->setText(text);
  } catch (...) {
    // The picker's errors leave the edit as it was.
  }
}

// Runs the definition as it is on screen, without saving it first. A blank selection does nothing;
// errors go to the caller.
void TFormRegularRep::RunReport() {
  if (ComBoxRep->currentText().trimmed().isEmpty()) return;
  RunRegRep(onScreen(), ComBoxRep->currentIndex(), IndRep);
}

void TFormRegularRep::RunReportsOfKind(int kind) {
  enableRuns(false);
  IndRep = kind;
  // The callback gets the position of a definition in the list and brings it on screen, so the
  // window shows which report is being worked on.
  const bool ok = RunRegRepsOfKind(IndRep, [this](int index, const RegRepDef&) {
    ComBoxRep->setCurrentIndex(index);
    LoadReportSettings();
  });
  // The shell reads this through the JobExitCode property: 0 when the whole run succeeded, 1
  // otherwise.
  exitCode_ = ok ? 0 : 1;
  enableRuns(true);
}

void TFormRegularRep::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // Show events come again, for example when a minimised window is restored; the flag keeps the
  // unattended run to the first one.
  if (shown_) return;
  shown_ = true;
  if (!FlagAutoRep) return;
  // The run takes place inside the show event, so exitCode_ is final before the window closes.
  RunReportsOfKind(IndRep);
  // The shell reads the outcome after the run; the main window frees it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  close();
}

void registerRegularReportWindows(shell::WindowRegistry& r) {
  SetRegRepBuilder(1, buildStock);
  SetRegRepBuilder(2, buildMovement);
  // The menu passes (NewIndRep, FlagAuto); the start keys set both as
  // properties before the window is shown.
  r.add(QStringLiteral("TFormRegularRep"), 33, [](QObject* owner, const QVariantList& args) -> QObject* {
    // Arguments left out count as kind 0 and an attended window. If FlagAuto is then set as a
    // property, the window was created with deletion on close, which showEvent switches off before
    // closing.
    const int ind = args.size() > 0 ? args.at(0).toInt() : 0;
    const bool automatic = args.size() > 1 && args.at(1).toBool();
    auto* w = new TFormRegularRep(qobject_cast<QWidget*>(owner), automatic, ind);
    w->setAttribute(Qt::WA_DeleteOnClose, !automatic);
    return w;
  });
}

}  // namespace lmw::orders
