/*
 * Provides the windows that export documents to 1C 7.x, and registers these and related windows
 * with the shell. The forms gather conditions and options from their widgets into the core object,
 * which does the export and returns a TBuhInfo that ShowInfo() puts into a box. The ordinary
 * window runs a whole export under a progress window. The window for selected documents instead
 * collects documents one at a time into a temporary batch and later copies that batch to the
 * chosen folder. Options must be read into core before it is called, because the core does not see
 * the widgets; account codes are the exception and go there as soon as they are picked.
 */
#include "exchange/files/ui/InvoiceFilesUi.h"
#include "exchange/files/ui/FormExpBuh7.h"
#include "exchange/files/ui/FormEditName1C.h"
#include "exchange/files/ui/FormRepOne1C.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "clients/KlientView.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/windows/SmallDialogs.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/IoError.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"

namespace lmw::exchange {

namespace {

// The caption is set and the box added to the layout here; the object name is what lets the widget
// be found by name.
QCheckBox* check(QWidget* parent, QLayout* box, const char* name, const QString& caption) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(QString::fromLatin1(name));
  box->addWidget(c);
  return c;
}

// Adds a labelled organisation list to the page. The first entry stands for all organisations and
// carries 1000 as its data, the others carry the client code; orgOf() depends on this.
QComboBox* orgCombo(QWidget* page, QVBoxLayout* box, const char* name) {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Организация"), page));
  auto* c = new QComboBox(page);
  c->setObjectName(QString::fromLatin1(name));
  c->addItem(QStringLiteral("(все)"), 1000);
  for (const auto& [text, code] : KlientDir().LoadOrgStrings()) c->addItem(text, code);
  c->setCurrentIndex(0);
  row->addWidget(c, 1);
  box->addLayout(row);
  return c;
}

// The organisation number documents store: the client code less 101.
int32_t orgOf(const QComboBox* c) {
  // Client code 105 becomes organisation 4. The value for "all" has to pass unchanged, since
  // subtracting would turn 1000 into 899, which no longer means all.
  const int v = c->currentData().toInt();
  return v == 1000 ? 1000 : v - 101;
}

// Returns the button and hands the label back through the reference parameter lab. The label
// starts with the word for "all" and is rewritten by the click handler once an account is picked.
QPushButton* accountButton(QWidget* parent, QFormLayout* f, const char* name, const QString& caption, QLabel*& lab,
                           const char* labName) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  lab = new QLabel(QStringLiteral("Все"), parent);
  lab->setObjectName(QString::fromLatin1(labName));
  f->addRow(b, lab);
  return b;
}

}  // namespace

// ---- the frame ----

TFormExpBuh::TFormExpBuh(QWidget* parent) : TFormIE(parent) {
  setWindowTitle(QStringLiteral("Экспорт документов в 1С"));
  ButInfo = new QPushButton(QStringLiteral("Информация об экспорте"), ShCom);
  ButInfo->setObjectName(QStringLiteral("ButInfo"));
  ComBox->addWidget(ButInfo);
  ComBoxOrgPrh = orgCombo(ShPrh, BoxPrh, "ComBoxOrgPrh");
  ComBoxOrgNkl = orgCombo(ShNkl, BoxNkl, "ComBoxOrgNkl");
  ComBoxOrgAc = orgCombo(ShAc, BoxAc, "ComBoxOrgAc");
  CBoxUC = check(ShNkl, BoxNkl, "CBoxUC", QStringLiteral("Использовать учетные цены"));
  // These controls are inherited but play no part in this export, so they are hidden rather than
  // removed; code in the base class can still refer to them.
  Label2->hide();
  EdWorkP->hide();
  CBoxAutoCalc->hide();
  CBoxAutoCalc->setEnabled(false);
  // The frame hides four tabs and a descendant shows the ones it supports. Tabs are found by page,
  // not by number, so their order may change.
  for (QWidget* p : {ShVnk, ShRePr, ShWork, ShAc}) PCOptions->setTabVisible(PCOptions->indexOf(p), false);
  connect(ButInfo, &QPushButton::clicked, this, [this] { ButInfoClick(); });
}

void TFormExpBuh::ButInfoClick() {
  try {
    ShowInfo(core.Info(EdDir->text(), false));
  } catch (const std::exception& e) {
    ShowExportError(e);
  }
}

// Keeps a single box: the previous one is deleted before the next is made.
void TFormExpBuh::ShowInfo(const TBuhInfo& info) {
  delete infoBox;
  auto* box = new TInfoBox(this);
  box->setObjectName(QStringLiteral("FormInfoBox"));
  box->setWindowTitle(QStringLiteral("Информация"));
  // Closing the box must not delete it, as infoBox still points to it and the next call deletes
  // that object. A closed box stays in memory, hidden, until then or until this window goes.
  box->setAttribute(Qt::WA_DeleteOnClose, false);
  for (const QString& l : info.lines) box->AddLine(l);
  infoBox = box;
  box->show();
}

// ---- the 7.x window ----

TFormExpBuh7::TFormExpBuh7(QWidget* parent) : TFormExpBuh(parent) {
  setWindowTitle(ModeCaption(QStringLiteral("Экспорт документов в 1С ( версия 7.x)")));
  // Brings back three of the four tabs hidden by the frame; ShRePr stays hidden.
  for (QWidget* p : {ShVnk, ShAc, ShWork}) PCOptions->setTabVisible(PCOptions->indexOf(p), true);
  {
    auto* g = new QGroupBox(ShCom);
    g->setObjectName(QStringLiteral("GroupBox5"));
    auto* v = new QVBoxLayout(g);
    CBoxMainN = check(g, v, "CBoxMainN", QStringLiteral("Использовать основные номера"));
    CBoxNomSF = check(g, v, "CBoxNomSF", QStringLiteral("Добавлять номер счет-фактуры"));
    CBoxPrim = check(g, v, "CBoxPrim", QStringLiteral("Добавлять примечания"));
    auto* row = new QHBoxLayout;
    // Built by hand instead of through check(), because the box shares its row with the text field
    // for the suffix.
    CBoxChReturn = new QCheckBox(QStringLiteral("Смена типа документа для возвратных накладных и добавление к номеру "), g);
    CBoxChReturn->setObjectName(QStringLiteral("CBoxChReturn"));
    EdDopSt = new QLineEdit(QStringLiteral("ВН"), g);
    EdDopSt->setObjectName(QStringLiteral("EdDopSt"));
    EdDopSt->setMaximumWidth(60);
    row->addWidget(CBoxChReturn);
    row->addWidget(EdDopSt);
    row->addStretch();
    v->addLayout(row);
    CBoxUniverCode = check(g, v, "CBoxUniverCode", QStringLiteral("Использовать универсальные коды клиентов"));
    CBoxNotNDS = check(g, v, "CBoxNotNDS", QStringLiteral("Экспорт без НДС"));
    CBoxReplaceName = check(g, v, "CBoxReplaceName", QStringLiteral("Заменять наименования товаров"));
    ComBox->addWidget(g);
    ComBox->addStretch();
  }
  {
    auto* g = new QGroupBox(ShPrh);
    g->setObjectName(QStringLiteral("GroupBox2"));
    auto* v = new QVBoxLayout(g);
    CBoxSFPrh = check(g, v, "CBoxSFPrh", QStringLiteral("Только документы со счет-фактурами"));
    CBoxBuhCen = check(g, v, "CBoxBuhCen", QStringLiteral("Использовать бухгалтерские цены вместо закупочных"));
    CBoxUsePrNDS = check(g, v, "CBoxUsePrNDS", QStringLiteral("Использовать НДС прихода"));
    BoxPrh->addWidget(g);
    BoxPrh->addStretch();
  }
  {
    auto* g = new QGroupBox(ShNkl);
    g->setObjectName(QStringLiteral("GroupBox1"));
    auto* v = new QVBoxLayout(g);
    CBoxGrup = check(g, v, "CBoxGrup", QStringLiteral("Использовать код группы клиента"));
    CBoxSFNkl = check(g, v, "CBoxSFNkl", QStringLiteral("Только документы со счет-фактурами"));
    CBoxSort = check(g, v, "CBoxSort", QStringLiteral("Сортировка по порядку номеров"));
    CBoxReturn = check(g, v, "CBoxReturn", QStringLiteral("Выделять возвратные накладные"));
    CBoxUseKSF = check(g, v, "CBoxUseKSF", QStringLiteral("Использовать корректировочные счета-фактуры"));
    CBoxFindSF = check(g, v, "CBoxFindSF", QStringLiteral("Искать номера исходных документов"));
    BoxNkl->addWidget(g);
    BoxNkl->addStretch();
  }
  {
    auto* g = new QGroupBox(ShVnk);
    g->setObjectName(QStringLiteral("GroupBox3"));
    auto* f = new QFormLayout(g);
    ButShI = accountButton(g, f, "ButShI", QStringLiteral("Уч.счет (сдал)"), LabShI, "LabShI");
    ButShP = accountButton(g, f, "ButShP", QStringLiteral("Уч.счет (получил)"), LabShP, "LabShP");
    CBoxOne = new QCheckBox(QStringLiteral("Наценка 1 коп. на закупочную цену"), g);
    CBoxOne->setObjectName(QStringLiteral("CBoxOne"));
    f->addRow(CBoxOne);
    ComBoxPR = new QComboBox(g);
    ComBoxPR->setObjectName(QStringLiteral("ComBoxPR"));
    // The order matters: ReadOptions() stores the position, so 0 means marking as a receipt and 1
    // as an expense.
    ComBoxPR->addItems({QStringLiteral("помечать как приход"), QStringLiteral("помечать как расход")});
    f->addRow(ComBoxPR);
    BoxVnk->addWidget(g);
    BoxVnk->addStretch();
  }
  {
    auto* g = new QGroupBox(ShAc);
    g->setObjectName(QStringLiteral("GroupBox4"));
    auto* f = new QFormLayout(g);
    ButShAc = accountButton(g, f, "ButShAc", QStringLiteral("Уч.счет (б/н)"), LabShAc, "LabShAc");
    ButShAcNal = accountButton(g, f, "ButShAcNal", QStringLiteral("Уч.счет  (нал)"), LabShAcNal, "LabShAcNal");
    auto* v = new QVBoxLayout;
    CBoxBank = check(g, v, "CBoxBank", QStringLiteral("Банковская выписка"));
    CBoxWorkBank = check(g, v, "CBoxWorkBank", QStringLiteral("Переносить операции по банку"));
    CBoxWorkNal = check(g, v, "CBoxWorkNal", QStringLiteral("Переносить операции по кассе"));
    CBoxDopSum = check(g, v, "CBoxDopSum", QStringLiteral("Переносить только дополнительные суммы"));
    CBoxOneDat = check(g, v, "CBoxOneDat", QStringLiteral("Ставить на все документы указанную дату"));
    DTPOne = new QDateEdit(sys::clock().today(), g);
    DTPOne->setObjectName(QStringLiteral("DTPOne"));
    DTPOne->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    v->addWidget(DTPOne);
    f->addRow(v);
    BoxAc->addWidget(g);
    BoxAc->addStretch();
  }
  // In this configuration accounting prices are compulsory. The user cannot clear the box, and
  // ReadOptions() reads it all the same, since disabling a box does not change its checked state.
  if (globals().ConfigCode == QStringLiteral("Varnet")) {
    CBoxBuhCen->setChecked(true);
    CBoxBuhCen->setEnabled(false);
  }
  connect(ButShI, &QPushButton::clicked, this, [this] { ButShIClick(); });
  connect(ButShP, &QPushButton::clicked, this, [this] { ButShPClick(); });
  connect(ButShAc, &QPushButton::clicked, this, [this] { ButShAcClick(); });
  connect(ButShAcNal, &QPushButton::clicked, this, [this] { ButShAcNalClick(); });
  resize(780, 540);
  FormCreate();
}

void TFormExpBuh7::ButKlNklClick() {
  // The client goes into the form's own cond and reaches core in prepareRun(), unlike the account
  // codes, which are written to core.opt directly.
  cond.CodeKlNkl = ChooseInDirectory(3);
  // If several clients were marked, the label says that a selection applies instead of naming the
  // one returned.
  LabKlNkl->setText(MarkedKlList().empty() ? NameKl(cond.CodeKlNkl, false) : QStringLiteral("Выборка"));
}

void TFormExpBuh7::ButShIClick() {
  // ReadOptions() does not touch the account codes, so the value set here stays until the next
  // pick.
  core.opt.CodeShI = ChooseInDirectory(1);
  LabShI->setText(NameKl(core.opt.CodeShI, false));
}
void TFormExpBuh7::ButShPClick() {
  core.opt.CodeShP = ChooseInDirectory(1);
  LabShP->setText(NameKl(core.opt.CodeShP, false));
}
void TFormExpBuh7::ButShAcClick() {
  core.opt.CodeShAc = ChooseInDirectory(1);
  LabShAc->setText(NameKl(core.opt.CodeShAc, false));
}
void TFormExpBuh7::ButShAcNalClick() {
  core.opt.CodeShAcNal = ChooseInDirectory(1);
  LabShAcNal->setText(NameKl(core.opt.CodeShAcNal, false));
  // The three texts are written in rising priority: the name of the account, then the word for
  // "all" if the code is -1, then the marked accounts if there are some. The last one that applies
  // is what the user sees, so the order must be kept.
  if (core.opt.CodeShAcNal == -1) LabShAcNal->setText(QStringLiteral("Все"));
  if (!MarkedShText().isEmpty()) LabShAcNal->setText(QStringLiteral("Выборка ") + MarkedShText());
}

// Copies the widgets into core.opt in one go. Hidden tabs are read as well, so their boxes still
// count. A new option needs its widget in the constructor and a line here, otherwise the core
// keeps the old value.
void TFormExpBuh7::ReadOptions() {
  TBuhOptions& o = core.opt;
  o.MainN = CBoxMainN->isChecked();
  o.NomSF = CBoxNomSF->isChecked();
  o.Prim = CBoxPrim->isChecked();
  o.ChReturn = CBoxChReturn->isChecked();
  o.DopSt = EdDopSt->text();
  o.UniverCode = CBoxUniverCode->isChecked();
  o.NotNDS = CBoxNotNDS->isChecked();
  o.ReplaceName = CBoxReplaceName->isChecked();
  o.SFPrh = CBoxSFPrh->isChecked();
  o.BuhCen = CBoxBuhCen->isChecked();
  o.UsePrNDS = CBoxUsePrNDS->isChecked();
  o.Grup = CBoxGrup->isChecked();
  o.SFNkl = CBoxSFNkl->isChecked();
  o.Sort = CBoxSort->isChecked();
  o.Return = CBoxReturn->isChecked();
  o.UseKSF = CBoxUseKSF->isChecked();
  o.FindSF = CBoxFindSF->isChecked();
  o.UC = CBoxUC->isChecked();
  o.One = CBoxOne->isChecked();
  o.PR = ComBoxPR->currentIndex();
  o.Bank = CBoxBank->isChecked();
  o.WorkBank = CBoxWorkBank->isChecked();
  o.WorkNal = CBoxWorkNal->isChecked();
  o.DopSum = CBoxDopSum->isChecked();
  o.OneDat = CBoxOneDat->isChecked();
  // The date is copied whether or not CBoxOneDat is ticked; o.OneDat tells if it applies.
  o.DTPOne = fromQDate(DTPOne->date());
  o.SelOrgPrh = orgOf(ComBoxOrgPrh);
  o.SelOrgNkl = orgOf(ComBoxOrgNkl);
  o.SelOrgAc = orgOf(ComBoxOrgAc);
}

// A refused condition stops the run before options or conditions in core are changed. ReadCond()
// has to come first also because cond is copied to core afterwards.
bool TFormExpBuh7::prepareRun() {
  if (!ReadCond()) return false;
  ReadOptions();
  core.cond = cond;
  return true;
}

void TFormExpBuh7::reportError(const std::exception& e) { ShowExportError(e); }

// Shows an exception as an error message. For a file error the path is put in quotation marks
// inside the text, so /data/EXPORT appears as "/data/EXPORT" and its limits are plain even with
// spaces in it.
void ShowExportError(const std::exception& e) {
  QString text = QString::fromStdString(e.what());
  if (const auto* io = dynamic_cast<const fs::IoError*>(&e)) {
    text = io->text();
    // An empty path must be skipped: replacing an empty string matches at every position and would
    // scatter quotation marks through the text.
    if (!io->path().isEmpty()) text.replace(io->path(), QLatin1Char('"') + io->path() + QLatin1Char('"'));
  }
  ShowMessage({QStringLiteral("Ошибка !"), text, MsgIcon::Error});
}

void TFormExpBuh7::Work() {
  if (!prepareRun()) return;
  // A local object that the two callbacks capture by reference, so they must not outlive this
  // method.
  TFormDuma duma(this);
  core.progress = [&duma](qint64 pos, qint64 max, int stages, int stage) {
    // The window appears with the first progress report, so a run that reports nothing never shows
    // it.
    if (!duma.isVisible()) duma.show();
    // The maximum is kept at 1 or more, so an empty stage does not give a range of zero. Mind the
    // order: the callback receives stages before stage, while SetGProcInt() is given stage first.
    duma.SetGProcInt(int(pos), int(qMax<qint64>(1, max)), stage, stages);
  };
  core.progressDone = [&duma] { duma.hide(); };
  try {
    ShowInfo(core.Work());
  } catch (const std::exception& e) {
    reportError(e);
  }
  // core lives on after this call while duma does not. Both callbacks are cleared here, after the
  // catch, so that a failed export also drops its references to the progress window.
  core.progress = nullptr;
  core.progressDone = nullptr;
}

// ---- the selected documents ----

TFormExpBuhSel7::TFormExpBuhSel7(QWidget* parent) : TFormExpBuh7(parent) {
  setWindowTitle(ModeCaption(QStringLiteral("Экспорт выбранных документов в 1С (версия 7.x)")));
  // Together with closeEvent() this keeps the object, and with it core, alive when the user closes
  // the window, so documents can still be added.
  setAttribute(Qt::WA_DeleteOnClose, false);
  for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label4, MEDataB, MEDataE, ButSave, ButLoad}) w->hide();
  // The document tabs are pointless here, since the documents are picked one by one elsewhere.
  // Their boxes still exist and ReadOptions() still reads them.
  for (QWidget* p : {ShPrh, ShNkl, ShVnk, ShAc, ShWork}) PCOptions->setTabVisible(PCOptions->indexOf(p), false);
  // Without a configured export folder the EXPORT folder under the base directory is offered: a
  // base of /data gives /data/EXPORT.
  EdDir->setText(globals().DirExport.isEmpty() ? globals().DirBase + QStringLiteral("/EXPORT") : globals().DirExport);
}

// Ignoring the event stops Qt from closing the window; hiding it instead lets it be shown again
// with the same state.
void TFormExpBuhSel7::closeEvent(QCloseEvent* e) {
  e->ignore();
  hide();
}

// Replaces the base run. There are no conditions to check, so ReadCond() is left out and just the
// target folder is passed on; the documents were already chosen when they were added. No progress
// callbacks are set.
void TFormExpBuhSel7::Work() {
  ReadOptions();
  cond.Dir = EdDir->text();
  core.cond.Dir = cond.Dir;
  try {
    ShowInfo(core.CopyBatch());
  } catch (const std::exception& e) {
    reportError(e);
  }
}

void TFormExpBuhSel7::InitExportTemp() {
  // The confirmation is shown after the call has returned, so a failure gives an error message and
  // no confirmation.
  try {
    core.InitExportTemp();
    ShowMessCode(216);
  } catch (const std::exception& e) {
    reportError(e);
  }
}

namespace {
// Shared course for adding one document of whatever kind: read the options, run the move, report
// the outcome. There are three outcomes: added, nothing to export (move returned false, and the
// warning names the number n), or an exception shown as an error.
void addOne(TFormExpBuhSel7& w, int n, const std::function<bool()>& move) {
  // Options are read anew for each document, so a box changed between two additions affects the
  // later one and not the earlier.
  w.ReadOptions();
  try {
    if (move())
      ShowMessCode(215);
    else
      ShowMessage({QStringLiteral("Сообщение !"),
                   QStringLiteral("Документ № %1 не записан: экспортировать нечего.").arg(n), MsgIcon::Warning});
  } catch (const std::exception& e) {
    ShowExportError(e);
  }
}
}  // namespace

void TFormExpBuhSel7::MoveNklTemp(int n, int CodeCen) {
  // Capturing by reference is fine because addOne() calls the function before it returns and does
  // not keep it.
  addOne(*this, n, [&] { return core.MoveNklTemp(n, CodeCen); });
}
void TFormExpBuhSel7::MovePrhTemp(int n) {
  addOne(*this, n, [&] { return core.MovePrhTemp(n); });
}
void TFormExpBuhSel7::MoveVnkTemp(int n) {
  addOne(*this, n, [&] { return core.MoveVnkTemp(n); });
}

// Ties window names to factories, so the shell can open these windows by name without knowing
// their classes. The owner becomes the parent if it is a widget; for any other object the cast
// gives null and the window is created without a parent.
void registerExchangeFilesWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormExpBuh7"), 27,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormExpBuh7(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormExpBuhSel7"), 27, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormExpBuhSel7(qobject_cast<QWidget*>(owner));
  });
  // This name and the next one open the same class; the first constructor argument, 1 or 2, tells
  // the variants apart.
  r.add(QStringLiteral("TFormRepOne1C"), 27,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepOne1C(1, qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepOne1Cv2"), 27,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepOne1C(2, qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormEditName1C"), 27, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormEditName1C(qobject_cast<QWidget*>(owner));
  });
  // Installed along with the windows, so a program that skips this registration also goes without
  // the invoice file operations it sets up.
  InstallInvoiceFileOps();
}

}  // namespace lmw::exchange
