/*
 * Builds the window for the dynamics of goods movement and the dialog that edits its view filter.
 * The report core in Rep holds the rows, the receipt end date and the filter record; the widgets
 * only show or change that state. Work() runs the core, loads its text and refills the grid, while
 * sorting and filtering change the core's view rows and then redraw through ShowSel(). Leaving the
 * grid page produces a second text from the current view, which the window shows, edits and prints
 * from the file Rep->PrintFN2 in the temporary directory.
 */
#include "reports/turnover/ui/FormRepDMT.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QToolButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/ui/RepUi.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {
QString pointed(QString t) { return t.replace(QLatin1Char(','), QLatin1Char('.')); }
void decimalPoint(QLineEdit* e) {
  // textEdited fires for typing only, not for setText(), so the replacement below does not call
  // this handler again.
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
    if (!t.contains(QLatin1Char(','))) return;
    // setText() moves the cursor to the end, so its place is kept and put back. One character
    // replaces one character, so the old position still fits: "12,5" with the cursor after the
    // comma becomes "12.5" with the cursor after the point.
    const int at = e->cursorPosition();
    e->setText(pointed(t));
    e->setCursorPosition(at);
  });
}
}  // namespace

TFormFilter2::TFormFilter2(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormFilter2"));
  setWindowTitle(QStringLiteral("02 Фильтр выбора "));
  auto* l = new QVBoxLayout(this);
  CBoxUse = new QCheckBox(QStringLiteral("Филтр включен"), this);
  CBoxUse->setObjectName(QStringLiteral("CBoxUse"));
  l->addWidget(CBoxUse);
  connect(CBoxUse, &QCheckBox::clicked, this, [this] { CBoxUseClick(); });
  auto* box = new QGroupBox(QStringLiteral("Интервал"), this);
  auto* bl = new QHBoxLayout(box);
  bl->addWidget(new QLabel(QStringLiteral("Процент продаж"), box));
  Edit11 = new QLineEdit(box);
  Edit11->setObjectName(QStringLiteral("Edit11"));
  Edit12 = new QLineEdit(box);
  Edit12->setObjectName(QStringLiteral("Edit12"));
  decimalPoint(Edit11);
  decimalPoint(Edit12);
  bl->addWidget(Edit11);
  bl->addWidget(Edit12);
  l->addWidget(box);
  auto* gbox = new QGroupBox(QStringLiteral("Только выбранные тов.группы"), this);
  auto* gl = new QVBoxLayout(gbox);
  CLBoxGr = new QListWidget(gbox);
  CLBoxGr->setObjectName(QStringLiteral("CLBoxGr"));
  gl->addWidget(CLBoxGr);
  l->addWidget(gbox);
  auto* nbox = new QGroupBox(QStringLiteral("Только выбранное наименование"), this);
  auto* nl = new QVBoxLayout(nbox);
  EdName = new QLineEdit(nbox);
  EdName->setObjectName(QStringLiteral("EdName"));
  EdName->setMaxLength(255);
  nl->addWidget(EdName);
  l->addWidget(nbox);
  BBRun = new QPushButton(QStringLiteral("Применить"), this);
  BBRun->setObjectName(QStringLiteral("BBRun"));
  l->addWidget(BBRun);
  connect(BBRun, &QPushButton::clicked, this, [this] { BBRunClick(); });
}

// Only the pointer is kept and the dialog writes straight into the caller's record, so the record
// must outlive the dialog.
void TFormFilter2::SetF(TFilter2* f) {
  f_ = f;
  FormShow();
}

void TFormFilter2::FormShow() {
  if (!f_) return;
  // setChecked() does not emit clicked, so filling the window does not write back through
  // CBoxUseClick().
  CBoxUse->setChecked(f_->FUse);
  EdName->setText(f_->Name);
  CLBoxGr->clear();
  // Group slots count from 1 but the array counts from 0. Unused slots are skipped, so a list row
  // number is not a group code; the code travels in the item's UserRole data, where BBRunClick()
  // reads it.
  for (int g = 1; g <= 200; ++g) {
    const TGrupName& e = namedLists().GrupNames[size_t(g - 1)];
    if (!e.inUse()) continue;
    auto* it = new QListWidgetItem(e.Name(), CLBoxGr);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setData(Qt::UserRole, int(e.Kod()));
    it->setCheckState(f_->GrSet.count(e.Kod()) ? Qt::Checked : Qt::Unchecked);
  }
  // Limits at or beyond 1.7e38 in size mean "no limit" and show as an empty field. Other values
  // are padded to ten characters with two decimals, 12.5 giving "     12.50", and so BBRunClick()
  // trims before parsing.
  Edit11->setText(f_->KOb.Min <= -1.7e38 ? QString() : QString::asprintf("%10.2f", f_->KOb.Min));
  Edit12->setText(f_->KOb.Max >= 1.7e38 ? QString() : QString::asprintf("%10.2f", f_->KOb.Max));
}

void TFormFilter2::CBoxUseClick() {
  // Takes effect at once, also when the window is closed by its frame.
  if (f_) f_->FUse = CBoxUse->isChecked();
}

// Copies the name, groups and limits into the record and closes with Accepted, the result that
// makes the caller rebuild its rows. FUse is not copied here because CBoxUseClick() has already
// stored it.
void TFormFilter2::BBRunClick() {
  if (f_) {
    f_->Name = EdName->text().left(255);
    f_->GrSet.clear();
    for (int i = 0; i < CLBoxGr->count(); ++i) {
      const QListWidgetItem* it = CLBoxGr->item(i);
      const int g = it->data(Qt::UserRole).toInt();
      if (it->checkState() == Qt::Checked && g <= 207) f_->GrSet.insert(g);
    }
    // Empty or unreadable text clears the field and yields the "no limit" value, so a bad entry
    // removes that limit instead of blocking the dialog. A pasted "7,5" is read as 7.5.
    auto bound = [](QLineEdit* e, double none) {
      bool ok = false;
      const double v = pointed(e->text().trimmed()).toDouble(&ok);
      if (ok) return v;
      e->clear();
      return none;
    };
    f_->KOb.Min = bound(Edit11, -1.7e38);
    f_->KOb.Max = bound(Edit12, 1.7e38);
  }
  accept();
}

TFormRepDMT::TFormRepDMT(QWidget* parent) : TFormRepStandart(parent), Rep(std::make_unique<TRepDMTRun>()) {
  setObjectName(QStringLiteral("FormRepDMT"));
  setWindowTitle(QStringLiteral("Динамика движения товаров"));
  // The client choice and the RGValRub widget are hidden, not deleted, so the base class can still
  // reach them.
  for (QWidget* w : {static_cast<QWidget*>(BKl), static_cast<QWidget*>(LabKl), static_cast<QWidget*>(RGValRub)})
    if (w) w->setVisible(false);
  auto* box = new QGroupBox(SheetOptions);
  auto* l = new QVBoxLayout(box);
  l->addWidget(new QLabel(QStringLiteral("Конечная дата прихода"), box));
  auto* ed = new RepDateEdit(box);
  ed->setObjectName(QStringLiteral("MEDataEPr"));
  ed->setToolTip(QStringLiteral("Конечная дата для составления отчета"));
  ed->onExit = [this] { MEDataEPrExit(); };
  MEDataEPr = ed;
  l->addWidget(MEDataEPr);
  OptionsBox->addWidget(box);
  // The file name is built from objectName(), so the name has to be set before this point.
  PrintFN = QStringLiteral("rep_dmt-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  // The inherited grid page gives way to this window's own sortable one. Page numbers shift after
  // the removal, which is why later code looks pages up with indexOf().
  const int grid = PCReport->indexOf(SheetGrid);
  if (grid >= 0) PCReport->removeTab(grid);
  SheetSel = new QWidget(PCReport);
  auto* sl = new QVBoxLayout(SheetSel);
  StGSelRep = new QTableWidget(SheetSel);
  StGSelRep->setObjectName(QStringLiteral("StGSelRep"));
  StGSelRep->setContextMenuPolicy(Qt::CustomContextMenu);
  sl->addWidget(StGSelRep);
  PCReport->addTab(SheetSel, QStringLiteral("Табличный вид"));
  SheetPrint2 = new QWidget(PCReport);
  auto* pl = new QVBoxLayout(SheetPrint2);
  MemoPrint2 = new QPlainTextEdit(SheetPrint2);
  MemoPrint2->setObjectName(QStringLiteral("MemoPrint2"));
  MemoPrint2->setReadOnly(true);
  MemoPrint2->setLineWrapMode(QPlainTextEdit::NoWrap);
  pl->addWidget(MemoPrint2);
  BitBtn1 = new QPushButton(QStringLiteral("Начать печать документа"), SheetPrint2);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  pl->addWidget(BitBtn1);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  // The inherited click connection must go first; otherwise one click would run the base handler
  // as well as the one below.
  disconnect(SButEdit, &QToolButton::clicked, this, nullptr);
  connect(SButEdit, &QToolButton::clicked, this, [this] { SButEditClick(); });
  PCReport->addTab(SheetPrint2, QStringLiteral("Печатный вид(2)"));
  PMenuSort = new QMenu(this);
  MenuSort01 = PMenuSort->addAction(QStringLiteral("Сотировка по возрастанию"), this, [this] { MenuSort01Click(); });
  MenuSort02 = PMenuSort->addAction(QStringLiteral("Сортировка по убыванию"), this, [this] { MenuSort02Click(); });
  PMenuSort->addSeparator();
  MenuFilter = PMenuSort->addAction(QStringLiteral("Фильтр просмотра"), this, [this] { MenuFilterClick(); });
  MenuFilter->setCheckable(true);
  connect(PMenuSort, &QMenu::aboutToShow, this, [this] { PMenuSortPopup(); });
  connect(StGSelRep, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PMenuSort->popup(StGSelRep->viewport()->mapToGlobal(at)); });
  // tabBarClicked arrives before the tab bar switches, so PCReportChanging() can still read the
  // page being left from currentIndex().
  connect(PCReport->tabBar(), &QTabBar::tabBarClicked, this, [this](int to) { PCReportChanging(to); });
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepDMT::showEvent(QShowEvent* e) {
  TFormRepStandart::showEvent(e);
  // The receipt end date starts as the end of the report period, set in the field and in the core
  // together, so a run works even if the field is never touched.
  MEDataEPr->setText(EndDateText(ParamRec()));
  const TParamRec& p = ParamRec();
  Rep->date_pr = EncodeDateSafe(p.de, p.me, p.ge);
}

void TFormRepDMT::MEDataEPrExit() {
  // An unreadable date returns the focus to the field and leaves the core's previous date in
  // force. The year is passed on as two digits, 2024 becoming 24.
  const auto d = ReadRepDate(MEDataEPr->text());
  if (!d) {
    MEDataEPr->setFocus();
    return;
  }
  Rep->date_pr = EncodeDateSafe(d->day(), d->month(), d->year() % 100);
}

void TFormRepDMT::PCReportChanging(int to) {
  const int sel = PCReport->indexOf(SheetSel), options = PCReport->indexOf(SheetOptions);
  const int from = PCReport->currentIndex();
  // The text is remade only when leaving the grid page, so it follows the sorting and filter in
  // effect at that moment.
  if (from == sel && to != sel) {
    Rep->PrintSel();
    QFile f(globals().DirTemp + QLatin1Char('/') + Rep->PrintFN2);
    // Clearing first means that a file that cannot be opened leaves an empty page, not the text of
    // an earlier view.
    MemoPrint2->clear();
    if (f.open(QIODevice::ReadOnly)) MemoPrint2->setPlainText(cp::fromCp1251(f.readAll()));
  }
  Q_UNUSED(options);
}

void TFormRepDMT::Work() {
  // A run can start while the cursor is still in the date field, so a date just typed is taken
  // over here first.
  if (MEDataEPr->hasFocus()) MEDataEPrExit();
  Rep->ComponentName = objectName();
  Rep->Work();
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
  ShowSel();
}

void TFormRepDMT::ShowSel() {
  const int groups = Rep->SlotCount();
  // Read before clear(), which drops the current cell.
  const int col = StGSelRep->currentColumn();
  StGSelRep->clear();
  // Two leading columns, then six for each slot: three slots make 20 columns. The header loop
  // below must add the same six titles per slot.
  StGSelRep->setColumnCount(2 + 6 * groups);
  StGSelRep->setRowCount(int(Rep->StGSelRep.size()));
  QStringList head = {QString(), QString()};
  for (int s = 0; s < groups; ++s)
    for (const char* c : {"Остаток", "Приход", "Продажа", "% продаж", "Кол-во ПП", "Дата ПП"}) head << QString::fromUtf8(c);
  StGSelRep->setHorizontalHeaderLabels(head);
  StGSelRep->setColumnWidth(0, 30);
  StGSelRep->setColumnWidth(1, 200);
  for (int c = 2; c < StGSelRep->columnCount(); ++c) StGSelRep->setColumnWidth(c, 50);
  for (int r = 0; r < StGSelRep->rowCount(); ++r)
    for (int c = 0; c < StGSelRep->columnCount(); ++c)
      StGSelRep->setItem(r, c, new QTableWidgetItem(Rep->CellText(c, r)));
  // The sort column stays chosen for the next command.
  if (col >= 0 && col < StGSelRep->columnCount() && StGSelRep->rowCount() > 0) StGSelRep->setCurrentCell(0, col);
}

void TFormRepDMT::sort(int direction) {
  // With no current cell the column is -1, and the sort falls back to column 0.
  Rep->SortSel(std::max(0, StGSelRep->currentColumn()), direction);
  ShowSel();
}

// A click on a checkable action flips its mark by itself, so the mark is set from the record again
// before the menu opens.
void TFormRepDMT::PMenuSortPopup() { MenuFilter->setChecked(Rep->FRec.FUse); }

void TFormRepDMT::MenuFilterClick() {
  TFormFilter2 f(this);
  // The dialog edits the core's own filter record, and the view rows are rebuilt only when it is
  // accepted.
  f.SetF(&Rep->FRec);
  const int result = execFilter ? execFilter(f) : f.exec();
  if (result == QDialog::Accepted) {
    Rep->VideoSel();
    ShowSel();
  }
}

void TFormRepDMT::SButEditClick() {
  if (PCReport->currentWidget() != SheetPrint2) {
    TFormRepStandart::SButEditClick();
    return;
  }
  EditTextFile(this, globals().DirTemp + QLatin1Char('/') + Rep->PrintFN2);
}

void TFormRepDMT::BitBtn1Click() { PrintTextFile(globals().DirTemp + QLatin1Char('/') + Rep->PrintFN2); }

}  // namespace lmw::reports
