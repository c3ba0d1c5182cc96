/*
 * Builds the windows of the goods disposal reports and registers them with the other turnover
 * windows. One base constructor lays out eight filters, each a three-way mode and, for some, a
 * value beside it; the derived windows differ in core, name and caption. Values chosen by the
 * operator are kept in members, which take() refreshes and copies to the core together with the
 * modes. Work() then runs the core and loads the print file it produced.
 */
#include "reports/turnover/ui/FormRWB.h"

#include "reports/turnover/ui/FormRepDMT.h"
#include "reports/turnover/ui/FormRepOborot.h"
#include "reports/turnover/ui/FormRepSaleVed.h"
#include "reports/turnover/ui/FormRepStatMT.h"
#include "reports/turnover/ui/FormRepTDis.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <QVBoxLayout>

#include "base/SmallProcs.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/fields/NamedListFill.h"
#include "model/clients/KlientLookup.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

// A line edit that reports leaving it.
class ExitEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  // May stay empty; it is tested before each call.
  std::function<void()> onExit;

 protected:
  // Qt's own handling comes first, so the callback sees the edit after it. Pressing Enter does not
  // move the focus and so does not get here, which is one reason why take() calls EdSekExit
  // itself.
  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    if (onExit) onExit();
  }
};

// The position is the meaning: take() passes the combo's index to the core as 0 for ignore, 1 for
// only and 2 for except. In kMark 1 is with the mark and 2 without it. Reordering these texts
// would change the filters.
const char* const kOne[] = {"игнорировать", "только выбранный", "кроме выбранного"};
const char* const kMark[] = {"игнорировать", "только с отметкой", "только без отметки"};
const char* const kOneF[] = {"игнорировать", "только выбраная", "кроме выбранной"};

}  // namespace

TFormRWB01::TFormRWB01(QWidget* parent, std::unique_ptr<TRWB02> core, const QString& name, const QString& caption)
    : TFormRepStandart(parent), Rep(std::move(core)) {
  setObjectName(name);
  setWindowTitle(caption);
  if (BSh) BSh->setText(QStringLiteral("Учет.счет"));
  auto* box = new QGroupBox(SheetOptions);
  box->setObjectName(QStringLiteral("GroupBoxRWB"));
  auto* g = new QGridLayout(box);
  int row = 0;
  // Fills columns 0 and 1 of the current row but does not advance it, so the caller can still put
  // a value control beside the mode. The caller then steps on, either by row++ in its last
  // addWidget or by a separate ++row. The items must hold three texts.
  auto mode = [&](const char* obj, const QString& label, const char* const* items) {
    auto* c = new QComboBox(box);
    c->setObjectName(QString::fromLatin1(obj));
    for (int i = 0; i < 3; ++i) c->addItem(QString::fromUtf8(items[i]));
    c->setCurrentIndex(0);
    g->addWidget(new QLabel(label, box), row, 0);
    g->addWidget(c, row, 1);
    return c;
  };
  ComBoxTypeInd = mode("ComBoxTypeInd", QStringLiteral("Тип документа"), kOne);
  ComBoxType = new QComboBox(box);
  ComBoxType->setObjectName(QStringLiteral("ComBoxType"));
  g->addWidget(ComBoxType, row++, 2);
  ComBoxKlInd = mode("ComBoxKlInd", QStringLiteral("Покупатель"), kOne);
  ++row;
  ComBoxShInd = mode("ComBoxShInd", QStringLiteral("Учетный счет"), kOne);
  ++row;
  ComBoxNalInd = mode("ComBoxNalInd", QStringLiteral("Отметка \"Нал.расчет\""), kMark);
  ++row;
  ComBoxWbInd = mode("ComBoxWbInd", QStringLiteral("Отметка \"Учет\""), kMark);
  ++row;
  ComBoxSekInd = mode("ComBoxSekInd", QStringLiteral("Секция"), kOneF);
  auto* sek = new ExitEdit(box);
  sek->setObjectName(QStringLiteral("EdSek"));
  // The callback captures the window, which owns the edit through the group box.
  sek->onExit = [this] { EdSekExit(); };
  EdSek = sek;
  g->addWidget(new QLabel(QStringLiteral("Номер секции"), box), row, 2);
  g->addWidget(EdSek, row++, 3);
  ComBoxPstInd = mode("ComBoxPstInd", QStringLiteral("Поставщик"), kOne);
  ButPst = new QPushButton(QStringLiteral("Клиент"), box);
  ButPst->setObjectName(QStringLiteral("ButPst"));
  LabPst = new QLabel(QStringLiteral("Все"), box);
  LabPst->setObjectName(QStringLiteral("LabPst"));
  g->addWidget(ButPst, row, 2);
  g->addWidget(LabPst, row++, 3);
  connect(ButPst, &QPushButton::clicked, this, &TFormRWB01::ButPstClick);
  ComBoxGrInd = mode("ComBoxGrInd", QStringLiteral("Товарная группа"), kOneF);
  ComBoxGr = new QComboBox(box);
  ComBoxGr->setObjectName(QStringLiteral("ComBoxGr"));
  g->addWidget(ComBoxGr, row++, 2);
  OptionsBox->addWidget(box);
  FillComboGrup(ComBoxType, namedLists().ProvNames, QString());
  FillComboGrup(ComBoxGr, namedLists().GrupNames, QString());
  // An empty list stays at index -1, which take() checks before asking for a code.
  if (ComBoxType->count() > 0) ComBoxType->setCurrentIndex(0);
  if (ComBoxGr->count() > 0) ComBoxGr->setCurrentIndex(0);
  // Called once all the controls and list rows exist, since it may restore choices into them.
  FormCreate();
  // The base's creation may restore old choices: the run starts unfiltered.
  for (QComboBox* c : {ComBoxTypeInd, ComBoxKlInd, ComBoxShInd, ComBoxNalInd, ComBoxWbInd, ComBoxSekInd,
                       ComBoxPstInd, ComBoxGrInd})
    c->setCurrentIndex(0);
  // The members are reset along with the modes; -1 stands for nothing chosen, the value EdSekExit
  // also stores for a missing section.
  CodeType = 1, Sek = -1, Grup = -1, CodePst = -1;
  LabPst->setText(QStringLiteral("Все"));
  const int grid = PCReport->indexOf(SheetGrid);
  // removeTab only takes the page out of the tab widget and does not delete it, so SheetGrid
  // remains a valid pointer.
  if (grid >= 0) PCReport->removeTab(grid);
  setWindowTitle(ModeCaption(windowTitle()));
}

// Turns the text into Sek: "12" gives 12, while "12a" or an empty edit gives -1 and leaves the
// edit blank.
void TFormRWB01::EdSekExit() {
  bool ok = false;
  const int v = EdSek->text().trimmed().toInt(&ok);
  if (ok) {
    Sek = v;
  } else {
    Sek = -1;
    EdSek->clear();
  }
}

void TFormRWB01::ButPstClick() {
  // Without a directory the click changes nothing, and the earlier supplier and its label stay.
  if (TFindCounterparties* dir = FindCounterparties()) {
    CodePst = dir->ChooseCode(3);
    // The label follows the code just stored and goes blank when no client source is available to
    // name it.
    LabPst->setText(klientSource() ? klientSource()->NameKS(CodePst) : QString());
  }
}

void TFormRWB01::take() {
  TRWB02& r = *Rep;
  r.FlagType = ComBoxTypeInd->currentIndex();
  r.FlagKl = ComBoxKlInd->currentIndex();
  r.FlagSh = ComBoxShInd->currentIndex();
  r.FlagNal = ComBoxNalInd->currentIndex();
  r.FlagWb = ComBoxWbInd->currentIndex();
  r.FlagSek = ComBoxSekInd->currentIndex();
  r.FlagPst = ComBoxPstInd->currentIndex();
  r.FlagGr = ComBoxGrInd->currentIndex();
  // An empty list has nothing chosen: the numbers keep their defaults.
  if (ComBoxType->currentIndex() >= 0) CodeType = GetComboKod(ComBoxType);
  // Like the document type, the group is read from the list on each run, whatever its mode; the
  // mode decides separately whether it counts.
  if (ComBoxGr->currentIndex() >= 0) Grup = GetComboKod(ComBoxGr);
  // Reads the edit again, so a number set by code, or typed without leaving the field, still
  // reaches this run.
  EdSekExit();
  r.CodeType = CodeType;
  r.Grup = Grup;
  r.Sek = Sek;
  r.CodePst = CodePst;
  // Replaces the core's own name with that of the window.
  r.ComponentName = objectName();
}

void TFormRWB01::Work() {
  take();
  Rep->Work();
  // Copied between the run and LoadPrintFile, which takes no argument and so depends on the
  // window's own members being up to date.
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
}

TFormRWB02::TFormRWB02(QWidget* parent)
    : TFormRWB01(parent, std::make_unique<TRWB02>(), QStringLiteral("FormRWB02"),
                 QStringLiteral("Ведомость выбытия товаров с налогами")) {}

// The core travels up as a pointer to TRWB02, so TRWB03 has to stay derived from it; the same
// holds for the two windows below.
TFormRWB03::TFormRWB03(QWidget* parent)
    : TFormRWB02(parent, std::make_unique<TRWB03>(), QStringLiteral("FormRWB03"),
                 QStringLiteral("Ведомость выбытия по количеству")) {}

TFormRWB04::TFormRWB04(QWidget* parent)
    : TFormRWB02(parent, std::make_unique<TRWB04>(), QStringLiteral("FormRWB04"),
                 QStringLiteral("Отчет по выбытию товаров N 4")) {}

TFormRWB05::TFormRWB05(QWidget* parent)
    : TFormRWB02(parent, std::make_unique<TRWB05>(), QStringLiteral("FormRWB05"),
                 QStringLiteral("Отчет по выбытию товаров N 5")) {}

// Uses the same kind of factory as registerTurnoverWindows, which calls this at its end, so one
// call there registers both groups.
void registerDisposalWindows(shell::WindowRegistry& r) {
  auto add = [&](const char* cls, auto make) {
    r.add(QString::fromLatin1(cls), 19,
          [make](QObject* owner, const QVariantList&) -> QObject* { return make(qobject_cast<QWidget*>(owner)); });
  };
  // As there, each name must match the class its factory creates.
  add("TFormRWB02", [](QWidget* p) { return new TFormRWB02(p); });
  add("TFormRWB03", [](QWidget* p) { return new TFormRWB03(p); });
  add("TFormRWB04", [](QWidget* p) { return new TFormRWB04(p); });
  add("TFormRWB05", [](QWidget* p) { return new TFormRWB05(p); });
  add("TFormRepSaleVed", [](QWidget* p) { return new TFormRepSaleVed(p); });
  add("TFormRepOborot", [](QWidget* p) { return new TFormRepOborot(p); });
  add("TFormRepTovOb", [](QWidget* p) { return new TFormRepTovOb(p); });
  add("TFormRepStatMT", [](QWidget* p) { return new TFormRepStatMT(p); });
  add("TFormRepDMT", [](QWidget* p) { return new TFormRepDMT(p); });
  add("TFormRepTDis", [](QWidget* p) { return new TFormRepTDis(p); });
}

}  // namespace lmw::reports
