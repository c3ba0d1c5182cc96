/*
 * Runs the turnover and stock analyses with a user-chosen blank and shows the resulting text in
 * the print view. Both windows list the entries of a blank register, and the kind of blank comes
 * from the shared value print::CurBlankKind, which other windows can change. So each constructor
 * sets the kind before it creates its register, and each Work calls keepKind before it looks up
 * the chosen entry. The analysis then runs in runWithDuma under a progress window. The turnover
 * window can also open the chosen blank in an editor and repeats the analysis when that closes.
 */
#include "reports/analytics/ui/FormAnalit.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "common/ui/windows/FormDuma.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "print/ui/EditForm.h"
#include "print/ui/FormEditBlank.h"
#include "reports/analytics/ui/HandlerGuard.h"
#include "reports/framework/RepConditions.h"

namespace lmw::reports {

namespace {

// Adds the caption and the list to the layout, and hands the label back through the pointer
// argument because the return value is the list.
QComboBox* addBlankBox(QWidget* parent, QVBoxLayout* box, QLabel** label) {
  *label = new QLabel(QStringLiteral("Вид отчета"), parent);
  (*label)->setObjectName(QStringLiteral("Label3"));
  box->addWidget(*label);
  auto* c = new QComboBox(parent);
  c->setObjectName(QStringLiteral("CBoxBlank"));
  box->addWidget(c);
  return c;
}

// Entries are added in register order without gaps, because chosenEntry uses the list position as
// the register index.
void listEntries(print::TFormEditBlank* reg, QComboBox* box) {
  box->clear();
  for (int i = 0; i < reg->Count(); ++i) box->addItem(reg->Entry(i)->BRec.BName);
  if (box->count() > 0) box->setCurrentIndex(0);
}

// Puts the register's current kind back to the window's when another blank
// window changed it, and with it the print file's name and the entries.
void keepKind(uint8_t kind, const char* prefix, TFormRepStandart* w, print::TFormEditBlank* reg) {
  // With the kind unchanged nothing is reloaded, so the entries the list was filled from stay as
  // they are.
  if (print::CurBlankKind() == kind) return;
  print::CurBlankKind() = kind;
  w->PrintFN = QLatin1String(prefix) + w->objectName() + QStringLiteral(".txt");
  if (reg) reg->ResetData();
}

// The register entry at the list's chosen position; null without one.
const print::TBlankRec* chosenEntry(print::TFormEditBlank* reg, const QComboBox* box) {
  const int i = box->currentIndex();
  return reg && i >= 0 && i < reg->Count() ? reg->Entry(i) : nullptr;
}

// Takes the pointer by reference and clears it, so that keepKind and chosenEntry later find null
// instead of a closed register.
void closeRegister(print::TFormEditBlank*& reg) {
  if (reg) reg->close();
  reg = nullptr;
}

// Runs an analysis with the progress window over its stages, then loads its
// text into the print view.
template <class Core>
void runWithDuma(TFormRepStandart* w, Core& core, const QString& blank) {
  TFormDuma duma(w);
  duma.show();
  // The callback holds a reference to the local progress window, so it must not stay in core after
  // this function.
  core.progress = [&duma](int pos, int max, int stage, int stages) { duma.SetGProcInt(pos, max, stage, stages); };
  // Clears the callback on a normal return and also when Work throws. Being declared after duma,
  // the guard is destroyed first, while the window still exists.
  struct Reset {
    Core& c;
    ~Reset() { c.progress = nullptr; }
  } reset{core};
  core.Work(blank, w->PrintPath());
  duma.hide();
  w->LoadPrintFile();
}

}  // namespace

// ---- turnovers ----

TFormAnalitOborot::TFormAnalitOborot(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormAnalitOborot"));
  setWindowTitle(QStringLiteral("Отчеты по оборотам"));
  // The kind has to be set before the register is created below, since it decides which blanks are
  // listed.
  print::CurBlankKind() = kBlankAnalitOborot;
  PrintFN = QStringLiteral("analob-") + objectName() + QStringLiteral(".txt");
  if (BKl) BKl->setVisible(false);
  if (LabKl) LabKl->setVisible(false);
  CBoxBlank = addBlankBox(SheetOptions, OptionsBox, &Label3);
  Label4 = new QLabel(QStringLiteral("Обороты только по выбранному учетному счету"), SheetOptions);
  Label4->setObjectName(QStringLiteral("Label4"));
  OptionsBox->addWidget(Label4);
  GroupBox1 = new QGroupBox(SheetOptions);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* gl = new QVBoxLayout(GroupBox1);
  Label8 = new QLabel(QStringLiteral("Организация"), GroupBox1);
  ComBoxOrg = new QComboBox(GroupBox1);
  ComBoxOrg->setObjectName(QStringLiteral("ComBoxOrg"));
  gl->addWidget(Label8);
  gl->addWidget(ComBoxOrg);
  OptionsBox->addWidget(GroupBox1);
  FormEditBlankAnOb = new print::TFormEditBlank(this);
  FormEditBlankAnOb->setVisible(false);
  listEntries(FormEditBlankAnOb, CBoxBlank);
  TParamRec& p = ParamRec();
  p.h = -1;
  p.h_set.fill(0);
  // The code 1000 marks all organisations; it is added first, so it is the choice at the start.
  ComBoxOrg->addItem(QStringLiteral("(все)"), 1000);
  for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
  ComBoxOrg->setCurrentIndex(0);
  PMenuEdit = new QMenu(MemoPrint);
  MenuEditBlank = PMenuEdit->addAction(QStringLiteral("Редактирование бланка"));
  MenuEditBlank->setObjectName(QStringLiteral("MenuEditBlank"));
  MemoPrint->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(MemoPrint, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PMenuEdit->exec(MemoPrint->mapToGlobal(at)); });
  connect(MenuEditBlank, &QAction::triggered, this, [this] { RunHandler([this] { MenuEditBlankClick(); }); });
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormAnalitOborot::FormClose() {
  closeRegister(FormEditBlankAnOb);
  TFormRepStandart::FormClose();
}

void TFormAnalitOborot::Work() {
  keepKind(kBlankAnalitOborot, "analob-", this, FormEditBlankAnOb);
  const print::TBlankRec* e = chosenEntry(FormEditBlankAnOb, CBoxBlank);
  const int org = ComBoxOrg->count() > 0 ? ComBoxOrg->currentData().toInt() : 1000;
  // Any code other than 1000 is turned into a number counted from 101, so 101 gives 0 and 103
  // gives 2.
  Core.SelOrg = org == 1000 ? 1000 : org - 101;
  // Without a chosen entry the analysis gets an empty blank name.
  runWithDuma(this, Core, e ? e->BRec.FName : QString());
}

void TFormAnalitOborot::MenuEditBlankClick() {
  // Another blank window may have changed the shared kind since, and the register created below
  // must list turnover blanks.
  print::CurBlankKind() = kBlankAnalitOborot;
  bool common = false;
  QString file;
  {
    // A temporary register supplies the path and the common flag; both are copied out because the
    // entries go away with it at the end of the block.
    print::TFormEditBlank reg(this);
    const int i = CBoxBlank->currentIndex();
    if (i < 0 || i >= reg.Count()) throw std::runtime_error("Нет бланков отчетов по оборотам (вид 21).");
    file = reg.Entry(i)->BRec.FName;
    common = reg.Entry(i)->BRec.FlagCom;
  }
  // A registered blank may have no file yet, so an empty one is created for the editor to load.
  if (!QFile::exists(file)) {
    QFile f(file);
    (void)f.open(QIODevice::WriteOnly);
  }
  Editor = new print::TEditForm(this);
  // Deleting the editor on close is what fires the destroyed signal below, and that signal starts
  // the new analysis.
  Editor->setAttribute(Qt::WA_DeleteOnClose);
  // The editor has a parent, so without this flag it would be drawn inside this window. As show
  // returns at once, application modality is what blocks the other windows meanwhile.
  Editor->setWindowFlag(Qt::Window);
  Editor->setWindowModality(Qt::ApplicationModal);
  Editor->LoadFile(file);
  Editor->setWindowTitle((common ? QStringLiteral("Редактирование общего бланка  ")
                                 : QStringLiteral("Редактирование локального бланка  ")) +
                         print::BlankFileName(file));
  // The analysis runs again with the edited blank once the editor closes.
  connect(Editor, &QObject::destroyed, this, [this] {
    Editor = nullptr;
    ButtonWorkClick();
  });
  Editor->show();
}

// ---- stock ----

TFormAnalitOst::TFormAnalitOst(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormAnalitOst"));
  setWindowTitle(QStringLiteral("Отчеты по остаткам"));
  print::CurBlankKind() = kBlankAnalitOst;
  PrintFN = QStringLiteral("analost-") + objectName() + QStringLiteral(".txt");
  // The stock report hides the opening date, client and account controls; some of them may be
  // null, hence the check.
  for (QWidget* w : std::initializer_list<QWidget*>{MEDataB, SBSelDatBegin, BKl, BSh, LabKl, LabSh})
    if (w) w->setVisible(false);
  // The date caption is found by its text, so a changed wording would leave it visible.
  for (QLabel* l : SheetOptions->findChildren<QLabel*>())
    if (l->text() == QStringLiteral("Начальная дата")) l->setVisible(false);
  CBoxBlank = addBlankBox(SheetOptions, OptionsBox, &Label3);
  FormEditBlankAnOst = new print::TFormEditBlank(this);
  FormEditBlankAnOst->setVisible(false);
  listEntries(FormEditBlankAnOst, CBoxBlank);
  FormCreate();
}

void TFormAnalitOst::FormClose() {
  closeRegister(FormEditBlankAnOst);
  TFormRepStandart::FormClose();
}

void TFormAnalitOst::Work() {
  // Must come before chosenEntry, because it may reload the register's entries.
  keepKind(kBlankAnalitOst, "analost-", this, FormEditBlankAnOst);
  const print::TBlankRec* e = chosenEntry(FormEditBlankAnOst, CBoxBlank);
  runWithDuma(this, Core, e ? e->BRec.FName : QString());
}

}  // namespace lmw::reports
