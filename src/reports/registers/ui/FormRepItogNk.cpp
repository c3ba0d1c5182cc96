/*
 * Merges the sales invoices typed into EdNom, or one read back from the archive, into a single
 * invoice and prints it. Work and PrintWithQR both start with takeConditions, which fills Nk from
 * the controls, then call Nk.Load; after that one writes text through a print blank and the other
 * builds a report for a preview window. ButSaveClick archives the merged invoice and switches the
 * window to its archive number, so later prints read it from there. The end of the file registers
 * the windows of the register family with the window registry.
 */
#include "reports/registers/ui/FormRepItogNk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "common/office/PrintForms.h"
#include "common/ui/windows/FormFind.h"
#include "model/clients/KlientLookup.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "reports/framework/RepOptions.h"
#include "reports/framework/ui/RepUi.h"
#include "reports/registers/ItogNkPrint.h"
#include "reports/registers/ui/FormListNk.h"
#include "reports/registers/ui/FormListSh.h"
#include "reports/registers/ui/FormExtRep.h"
#include "reports/registers/ui/FormListPr.h"
#include "reports/registers/ui/FormListRp.h"
#include "reports/registers/ui/FormListVd.h"
#include "reports/registers/ui/FormListWork.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

TFormRepItogNk::TFormRepItogNk(QWidget* parent) : TFormRepStB(parent) {
  setObjectName(QStringLiteral("FormRepItogNk"));
  setWindowTitle(QStringLiteral("Объединенная расходная накладная"));
  auto* form = new QFormLayout;
  EdNom = new QLineEdit(SheetOptions);
  EdNom->setObjectName(QStringLiteral("EdNom"));
  form->addRow(QStringLiteral("Номера документов"), EdNom);
  CBoxBlank = new QComboBox(SheetOptions);
  CBoxBlank->setObjectName(QStringLiteral("CBoxBlank"));
  form->addRow(QStringLiteral("Бланк для печати"), CBoxBlank);
  CBoxDopWork = new QComboBox(SheetOptions);
  CBoxDopWork->setObjectName(QStringLiteral("CBoxDopWork"));
  // The position of an item is its meaning: the index goes into Nk.DopWork as it is, is compared
  // with constants such as MergeByRealDate and is saved between sessions. New items belong at the
  // end, and reordering would change what saved settings select.
  CBoxDopWork->addItems({QStringLiteral("(нет)"), QStringLiteral("суммитровать товары с одинаковой ценой продажи"),
                         QStringLiteral("суммировать товары с разными ценами"),
                         QStringLiteral("разделять даты реализации и суммировать товары с разными ценами ")});
  form->addRow(QStringLiteral("Дополнительная обработка"), CBoxDopWork);
  OptionsBox->addLayout(form);
  CBoxDatSale = new QCheckBox(QStringLiteral("Фиксировать дату продажи по строкам"), SheetOptions);
  CBoxDatSale->setObjectName(QStringLiteral("CBoxDatSale"));
  OptionsBox->addWidget(CBoxDatSale);
  auto* kl = new QHBoxLayout;
  ButKl = new QPushButton(QStringLiteral("Покупатель"), SheetOptions);
  ButKl->setObjectName(QStringLiteral("ButKl"));
  LabKl = new QLabel(SheetOptions);
  LabKl->setObjectName(QStringLiteral("LabKl"));
  kl->addWidget(ButKl);
  kl->addWidget(LabKl, 1);
  OptionsBox->addLayout(kl);
  auto* arh = new QHBoxLayout;
  ButSave = new QPushButton(QStringLiteral("Присвоить номер и сохранить"), SheetOptions);
  ButSave->setObjectName(QStringLiteral("ButSave"));
  CBoxArh = new QCheckBox(QStringLiteral("использовать номер из архива"), SheetOptions);
  CBoxArh->setObjectName(QStringLiteral("CBoxArh"));
  EdArhNom = new QLineEdit(SheetOptions);
  EdArhNom->setObjectName(QStringLiteral("EdArhNom"));
  EdArhNom->setEnabled(false);
  arh->addWidget(ButSave);
  arh->addWidget(CBoxArh);
  arh->addWidget(EdArhNom);
  OptionsBox->addLayout(arh);
  auto* qr = new QHBoxLayout;
  ButPrintQR = new QPushButton(QStringLiteral("Печать с QR-кодом"), SheetOptions);
  ButPrintQR->setObjectName(QStringLiteral("ButPrintQR"));
  ButPrintQR2 = new QPushButton(QStringLiteral("Печать с QR-кодом (2)"), SheetOptions);
  ButPrintQR2->setObjectName(QStringLiteral("ButPrintQR2"));
  qr->addWidget(ButPrintQR);
  qr->addWidget(ButPrintQR2);
  qr->addStretch(1);
  OptionsBox->addLayout(qr);
  SButEdit = new QToolButton(this);
  SButEdit->setObjectName(QStringLiteral("SButEdit"));
  SButEdit->setText(QStringLiteral("Редактировать"));
  SButSave = new QToolButton(this);
  SButSave->setObjectName(QStringLiteral("SButSave"));
  SButSave->setText(QStringLiteral("Сохранить"));
  PanelRed->addWidget(SButEdit);
  PanelRed->addWidget(SButSave);

  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButKl, &QPushButton::clicked, this, [this] { ButKlClick(); });
  connect(CBoxDatSale, &QCheckBox::clicked, this, [this] { CBoxDatSaleClick(); });
  // Connected to toggled rather than clicked, because ButSaveClick ticks the box from code and
  // clicked is not emitted for that; the number fields would then keep their old enabled state.
  connect(CBoxArh, &QCheckBox::toggled, this, [this] { CBoxArhClick(); });
  connect(ButPrintQR, &QPushButton::clicked, this, [this] { PrintWithQR(1); });
  connect(ButPrintQR2, &QPushButton::clicked, this, [this] { PrintWithQR(2); });
  connect(SButEdit, &QToolButton::clicked, this, [this] { SButEditClick(); });
  connect(SButSave, &QToolButton::clicked, this, [this] { SButSaveClick(); });

  // Creation.
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
  // A failure to list the blanks is swallowed so that the window still opens. The list may then be
  // empty, with index -1.
  try {
    if (ItogNkBlanks* b = itogNkBlanks()) CBoxBlank->addItems(b->BlankNames());
  } catch (...) {
  }
  if (CBoxBlank->count() > 0) CBoxBlank->setCurrentIndex(0);
  CBoxDatSale->setChecked(false);
  // The default payer stands as the buyer until ButKlClick picks another.
  Nk.SelKl = globals().DefKodPl;
  LabKl->setText(NameKl(Nk.SelKl, false));
  Nk.FlagSortBox = false;
  // Comes after the lists are filled, since a saved index is checked against their counts; it
  // replaces the first blank chosen above.
  LoadItogNkOptions();
}

// Defined here and not in the header, where report::Report is only forward declared: destroying
// the unique_ptr QrReport needs the complete type.
TFormRepItogNk::~TFormRepItogNk() = default;

void TFormRepItogNk::LoadItogNkOptions() {
  if (globals().FlagCD) return;
  const int b = LoadRepInt(objectName(), QStringLiteral("CBoxBlank"), 0);
  // The set of blanks can differ from the one the index was saved with. With 3 blanks a saved 4 is
  // ignored and the first stays chosen, as it does for a saved -1 from an empty list.
  if (b >= 0 && b < CBoxBlank->count()) CBoxBlank->setCurrentIndex(b);
  const int d = LoadRepInt(objectName(), QStringLiteral("CBoxDopWork"), 0);
  if (d >= 0 && d < CBoxDopWork->count()) CBoxDopWork->setCurrentIndex(d);
}

void TFormRepItogNk::SaveItogNkOptions() {
  SaveRepInt(objectName(), QStringLiteral("CBoxBlank"), CBoxBlank->currentIndex());
  SaveRepInt(objectName(), QStringLiteral("CBoxDopWork"), CBoxDopWork->currentIndex());
}

void TFormRepItogNk::FormClose() { SaveItogNkOptions(); }

// A sale date fixed per line excludes the extra processing, so the list is set to its first item,
// "(нет)", and locked. Unticking only unlocks it; the earlier choice does not come back.
void TFormRepItogNk::CBoxDatSaleClick() {
  if (CBoxDatSale->isChecked()) {
    CBoxDopWork->setCurrentIndex(0);
    CBoxDopWork->setEnabled(false);
  } else {
    CBoxDopWork->setEnabled(true);
  }
}

// Keeps exactly one of the two number fields open: the document numbers for a new merge, or the
// archive number for a stored one.
void TFormRepItogNk::CBoxArhClick() {
  EdNom->setEnabled(!CBoxArh->isChecked());
  EdArhNom->setEnabled(CBoxArh->isChecked());
}

// The single place where the controls are copied into Nk, so it must run before Nk.Load. The
// buyer's code is not read here, as ButKlClick keeps Nk.SelKl current; only the name is looked up
// again.
void TFormRepItogNk::takeConditions() {
  Nk.ParseDocNumbers(EdNom->text());
  bool ok = false;
  const int a = EdArhNom->text().trimmed().toInt(&ok);
  // Empty text or text that is not a whole number gives 0: "125" gives 125, "12a" gives 0.
  Nk.ArhNom = ok ? a : 0;
  Nk.DopWork = CBoxDopWork->currentIndex();
  Nk.DatSale = CBoxDatSale->isChecked();
  Nk.BuyerName = NameKl(Nk.SelKl, false);
}

// Errors are not caught here, unlike in the button handlers, so a failed load or the
// PrintNotAvailable of PrintByBlank reaches the caller.
void TFormRepItogNk::Work() {
  takeConditions();
  Nk.Load(CBoxArh->isChecked());
  PrintByBlank();
  // Cleared only now, because RunItogBlank still takes the list as an argument.
  Nk.ListNk.clear();
}

// The blank writes its text into the file at PrintPath and the window then loads that file, so
// PrintFN has to be set first. The index passed on is the position in BlankNames, which filled the
// list in the same order.
void TFormRepItogNk::PrintByBlank() {
  PrintFN = QStringLiteral("it_nkl-") + objectName() + QStringLiteral(".txt");
  ItogNkBlanks* b = itogNkBlanks();
  if (!b)
    throw PrintNotAvailable(QStringLiteral("Печать по бланкам недоступна: подсистема печатных форм не установлена."));
  FDocType = b->RunItogBlank(CBoxBlank->currentIndex(), Nk.Zag, Nk.ListNk, Nk.ArhNom, Nk.Lines, PrintPath());
  MemoPrint->clear();
  LoadPrintFile();
}

void TFormRepItogNk::ButSaveClick() {
  try {
    Nk.ParseDocNumbers(EdNom->text());
    // Emptied before saving, so that a failed save does not leave an older number looking like the
    // new one.
    EdArhNom->clear();
    const int n = Nk.SaveToArchive();
    EdArhNom->setText(QString::number(n));
    ShowMessCode(90);
    // Ticking the box fires CBoxArhClick, which locks the document numbers and opens the archive
    // number. The next print therefore loads the invoice just saved.
    CBoxArh->setChecked(true);
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
}

void TFormRepItogNk::ButKlClick() {
  TFindCounterparties* dir = FindCounterparties();
  if (!dir) return;
  const int32_t grup = klientSource() ? klientSource()->GrupKl(Nk.SelKl) : -1;
  // The group of the current buyer picks the directory page: group 100 or below gives 3, a higher
  // one gives 2. With no client source the group is -1, so 3 is used.
  const int32_t code = dir->ChooseCode(grup <= 100 ? 3 : 2);
  // Codes up to 1000 are not taken as buyers, and the previous buyer then stays. 1000 is refused
  // and 1001 accepted.
  if (code > 1000) {
    Nk.SelKl = code;
    LabKl->setText(NameKl(code, false));
  }
}

void TFormRepItogNk::SButEditClick() {
  if (PCReport->currentWidget() != SheetPrint) return;
  // Editing works on the file on disk, whereas SButSaveClick saves the lines held in the print
  // view.
  EditTextFile(this, PrintPath());
}

void TFormRepItogNk::SButSaveClick() {
  if (PCReport->currentWidget() != SheetPrint) return;
  try {
    SaveLinesAs(this, PrintViewLines(MemoPrint), QStringLiteral("Наклад.txt"));
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
}

// Errors from loading, building or showing end in a message box here. v picks the report layout; 2
// also sorts by box for a new merge and adds an export after printing.
void TFormRepItogNk::PrintWithQR(int v) {
  try {
    takeConditions();
    // Unlike the print it was modelled on, the archive is read with the
    // archive box ticked, as the text print does.
    if (!CBoxArh->isChecked()) {
      CBoxDopWork->setCurrentIndex(MergeByRealDate);
      // Set by hand as well as in the list, because takeConditions has already copied the old
      // index. The list keeps the new choice, so closing the window saves it.
      Nk.DopWork = MergeByRealDate;
      Nk.FlagSortBox = v == 2;
    }
    // The result tells whether delivered invoices are among those loaded. It leads to a notice at
    // most; the print goes on.
    const bool delivered = Nk.Load(CBoxArh->isChecked());
    if (delivered && globals().ConfigCode == QLatin1String("Varnet"))
      ShowMessage({QStringLiteral("Сообщение"), QStringLiteral("В списке присутствуют накладные уже доставленные покупателям !"),
                   MsgIcon::Information});
    QrReport = BuildItogNkReport(Nk, v);
    // The report is built from Nk, so the list may be cleared only after that.
    Nk.ListNk.clear();
    if (!QrReport) return;
    // Qt::Window makes this a separate window although it has a parent; it deletes itself on
    // closing and goes with the parent otherwise.
    auto* w = new QWidget(this, Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setObjectName(QStringLiteral("FRPreviewItogNk"));
    w->setWindowTitle(windowTitle());
    auto* l = new QVBoxLayout(w);
    auto* prev = new report::PreviewWidget(w);
    prev->setObjectName(QStringLiteral("FRPrev"));
    prev->setReport(QrReport.get());
    l->addWidget(prev);
    auto* print = new QPushButton(QStringLiteral("Печать"), w);
    print->setObjectName(QStringLiteral("ButFastRepManagePrintFR"));
    l->addWidget(print);
    report::Report* rep = QrReport.get();
    // With w as the context object the connection ends when the preview is destroyed. The export
    // follows only a print that returned true, and only for layout 2.
    connect(print, &QPushButton::clicked, w, [prev, rep, v] {
      if (prev->print(true) && v == 2) ExportItogNkAfterPrint(*rep);
    });
    // QPointer turns null by itself once the closed preview is deleted.
    QrPreview = w;
    w->resize(900, 700);
    w->show();
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
}

// Ties class names to factories, so a window can be opened by name without its type being known to
// the caller. The names must match the requested className exactly. An owner that is not a widget
// casts to null, and the window is then created without a parent.
void registerReportWindows(shell::WindowRegistry& r) {
  // The sales invoice register; its menu items set the mode properties.
  r.add(QStringLiteral("TFormListNk"), 18,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormListNk(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormListSh"), 18,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormListSh(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormListNkSpec9"), 18, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormListNkSpec9(qobject_cast<QWidget*>(owner));
  });
  // The receipt register; its three menu items set the mode properties.
  r.add(QStringLiteral("TFormListPr"), 18,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormListPr(qobject_cast<QWidget*>(owner)); });
  // The menu item is shown only while the storage folder exists.
  r.add(QStringLiteral("TFormExtRep"), 18,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormExtRep(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormListVd"), 18,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormListVd(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormListVd1"), 19, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormListVd1(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormListRp"), 18,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormListRp(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormListWork"), 18, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormListWork(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepItogNk"), 18, [](QObject* owner, const QVariantList& args) -> QObject* {
    auto* w = new TFormRepItogNk(qobject_cast<QWidget*>(owner));
    // Only the first argument is used, as the text of the document numbers; without arguments the
    // field stays empty.
    if (!args.isEmpty()) w->EdNom->setText(args.first().toString());
    return w;
  });
}

}  // namespace lmw::reports
