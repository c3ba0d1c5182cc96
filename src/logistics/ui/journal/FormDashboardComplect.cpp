/*
 * Runs the picking board: a picker claims invoices, sees them listed for a period, views and
 * prints them, and records the number of boxes. Board does the reading and writing, Rows keeps the
 * last list, and table row i shows Rows[i]. Choosing a row passes its number to ShowDoc, where
 * List produces the text and the two reports for the view tabs. Code that refills Rows must redraw
 * the table too, with its signals blocked, or the redraw could start ShowDoc by itself. The
 * barcode tab works apart from the list, on the document Board holds after a scan.
 */
#include "logistics/ui/journal/FormDashboardComplect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <exception>

#include "base/text/CodePage.h"
#include "base/dates/FormatSettings.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/messages/MessageCatalog.h"
#include "common/PleaseWait.h"
#include "common/office/PrintForms.h"
#include "common/ui/TextViewFont.h"
#include "logistics/LogisticsStorage.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "platform/sys/Clock.h"
#include "print/text/TextPrint.h"

namespace lmw {

namespace {

// Makes an empty read-only table where a click selects the whole row. The number of columns comes
// from widths, so titles must have an entry for each of them, an empty one for the row number.
QTableWidget* grid(QWidget* parent, const std::vector<int>& widths, const QStringList& titles) {
  auto* g = new QTableWidget(0, int(widths.size()), parent);
  g->setHorizontalHeaderLabels(titles);
  g->verticalHeader()->hide();
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (size_t c = 0; c < widths.size(); ++c) g->setColumnWidth(int(c), widths[c]);
  return g;
}

// A time of zero or less counts as not set and gives an empty cell. Otherwise the clock time comes
// before the date, so five past nine starts with "09:05 ".
QString timeText(TDateTime t) {
  return t > 0 ? toQDateTime(t).toString(QStringLiteral("hh:mm ")) + ProgramDateText(t) : QString();
}

// A colour of 0 leaves the default background, so black cannot be asked for. The table owns the
// new items and deletes those they replace.
void setRow(QTableWidget* g, int row, const QStringList& cells, uint32_t rgb) {
  for (int c = 0; c < cells.size(); ++c) {
    auto* it = new QTableWidgetItem(cells[c]);
    if (rgb) it->setBackground(QColor::fromRgb(QRgb(rgb)));
    g->setItem(row, c, it);
  }
}

QDateEdit* dateEdit(QWidget* parent, TDateTime d) {
  auto* e = new QDateEdit(toQDate(d), parent);
  e->setCalendarPopup(true);
  e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  return e;
}

}  // namespace

TFormDashboardComplect::TFormDashboardComplect(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormDashboardComplect"));
  setWindowTitle(QStringLiteral("Управление набором накладных"));
  Board.Load();
  // The client codes are copied once, so this must follow Board.Load; a later change in Board
  // would not reach List.
  List.KlCodeOzon = Board.KlCodeOzon;
  List.KlCodeWB = Board.KlCodeWB;
  List.KlCodeYandex = Board.KlCodeYandex;
  const TDateTime now = fromQDateTime(sys::clock().now());

  auto* vl = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  ComBoxNab = new QComboBox(this);
  ComBoxNab->setObjectName(QStringLiteral("ComBoxNab"));
  // Items go in the order of Board.Pickers, since Picker() uses the combo index as an index into
  // that vector. Sorting or filtering the combo alone would pick the wrong person.
  for (const PickPicker& p : Board.Pickers) ComBoxNab->addItem(p.Name, p.Kod);
  ButGetNewDoc = new QPushButton(QStringLiteral("Получить новый документ"), this);
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  // The list period starts tomorrow and ends the day after: opened on the 10th at 15:00, it shows
  // the 11th and the 12th. The report period further down starts today instead.
  DTPBegin = dateEdit(this, datePart(now + 1));
  DTPEnd = dateEdit(this, datePart(now + 2));
  CBoxDelay = new QCheckBox(QStringLiteral("Задержка показа на 15 минут"), this);
  CBoxDelay->setChecked(true);
  top->addWidget(new QLabel(QStringLiteral("Наборщик"), this));
  top->addWidget(ComBoxNab, 1);
  top->addWidget(ButGetNewDoc);
  top->addWidget(ButRef);
  top->addWidget(DTPBegin);
  top->addWidget(DTPEnd);
  top->addWidget(CBoxDelay);
  vl->addLayout(top);

  auto* body = new QHBoxLayout;
  StGListDoc = grid(this, {40, 80, 80, 150, 80, 64, 64},
                    {QString(), QStringLiteral("N док-та"), QStringLiteral("Дата"), QStringLiteral("Клиент"),
                     QStringLiteral("Коробки"), QStringLiteral("Начало набора"), QStringLiteral("Конец набора")});
  StGListDoc->setObjectName(QStringLiteral("StGListDoc"));
  StGListDoc->setMinimumWidth(480);  // the number, the date and the client at least
  body->addWidget(StGListDoc, 2);

  PControl = new QTabWidget(this);
  auto* sDoc = new QWidget(PControl);
  auto* dl = new QVBoxLayout(sDoc);
  auto* boxRow = new QHBoxLayout;
  EdBoxCount = new QLineEdit(sDoc);
  ButSaveBoxCount = new QPushButton(QStringLiteral("Записать"), sDoc);
  ButSaveOneBox = new QPushButton(QStringLiteral("Записать 1 коробку"), sDoc);
  CBoxSortCode = new QCheckBox(QStringLiteral("Сортировка по кодам и группам"), sDoc);
  CBoxSortCode->setChecked(true);
  ButPrint = new QPushButton(QStringLiteral("Печать документа"), sDoc);
  // A push button emits clicked for the left button only, so the right click has to be caught in
  // eventFilter.
  ButPrint->installEventFilter(this);
  boxRow->addWidget(new QLabel(QStringLiteral("Кол-во коробок"), sDoc));
  boxRow->addWidget(EdBoxCount);
  boxRow->addWidget(ButSaveBoxCount);
  boxRow->addWidget(ButSaveOneBox);
  boxRow->addWidget(CBoxSortCode);
  boxRow->addWidget(ButPrint);
  boxRow->addStretch();
  dl->addLayout(boxRow);
  PControlPrint = new QTabWidget(sDoc);
  REdit = new QTextEdit(PControlPrint);
  REdit->setReadOnly(true);
  REdit->setLineWrapMode(QTextEdit::NoWrap);
  REdit->setFont(VideoFont());
  FRPrevDoc = new report::PreviewWidget(PControlPrint);
  FRPrevDocBarCode = new report::PreviewWidget(PControlPrint);
  PControlPrint->addTab(REdit, QStringLiteral("Стандартный вид"));
  PControlPrint->addTab(FRPrevDoc, QStringLiteral("WB"));
  PControlPrint->addTab(FRPrevDocBarCode, QStringLiteral("Штрих-код"));
  dl->addWidget(PControlPrint, 1);
  PControl->addTab(sDoc, QStringLiteral("Работа с документом"));

  auto* sFind = new QWidget(PControl);
  auto* fl = new QVBoxLayout(sFind);
  EdDocNomBC = new QLineEdit(sFind);
  EdBoxCountBC = new QLineEdit(sFind);
  LabInfoBC = new QLabel(QStringLiteral("***"), sFind);
  ButSaveBoxCountBC = new QPushButton(QStringLiteral("Записать"), sFind);
  fl->addWidget(new QLabel(QStringLiteral("Штрих-код"), sFind));
  fl->addWidget(EdDocNomBC);
  fl->addWidget(new QLabel(QStringLiteral("Кол-во коробок"), sFind));
  fl->addWidget(EdBoxCountBC);
  fl->addWidget(LabInfoBC);
  fl->addWidget(ButSaveBoxCountBC);
  fl->addStretch();
  PControl->addTab(sFind, QStringLiteral("Отметка по штрих-коду"));

  auto* sRep = new QWidget(PControl);
  auto* rl = new QVBoxLayout(sRep);
  auto* repTop = new QHBoxLayout;
  DTPRepBegin = dateEdit(sRep, datePart(now));
  DTPRepEnd = dateEdit(sRep, datePart(now + 1));
  ButRefRep = new QPushButton(QStringLiteral("Обновить"), sRep);
  repTop->addWidget(DTPRepBegin);
  repTop->addWidget(DTPRepEnd);
  repTop->addWidget(ButRefRep);
  repTop->addStretch();
  rl->addLayout(repTop);
  StGRep = grid(sRep, {40, 150, 60, 60, 60, 60, 64, 64},
                {QString(), QStringLiteral("Наборщик"), QStringLiteral("Строки"), QStringLiteral("КТУ"),
                 QStringLiteral("Документы"), QStringLiteral("КТУ"), QStringLiteral("Кол-во"), QStringLiteral("КТУ")});
  rl->addWidget(StGRep, 1);
  PControl->addTab(sRep, QStringLiteral("Отчет"));
  body->addWidget(PControl, 3);
  vl->addLayout(body, 1);

  // Signals are connected after the combo is filled. The first item added to an empty combo
  // becomes current, which would otherwise call RefreshListDoc while the window is still being
  // built.
  connect(ButGetNewDoc, &QPushButton::clicked, this, [this] { GetNewDoc(); });
  connect(ButRef, &QPushButton::clicked, this, [this] { RefreshListDoc(); });
  connect(ComBoxNab, &QComboBox::currentIndexChanged, this, [this] { RefreshListDoc(); });
  // Moving between cells of one row does not rebuild the document. The lower bound matters because
  // the table reports row -1 when it has no current cell.
  connect(StGListDoc, &QTableWidget::currentCellChanged, this, [this](int row, int, int prev, int) {
    if (row != prev && row >= 0 && row < int(Rows.size())) ShowDoc(Rows[size_t(row)].DocNom);
  });
  connect(ButSaveBoxCount, &QPushButton::clicked, this, [this] { SaveBoxCount(); });
  connect(ButSaveOneBox, &QPushButton::clicked, this, [this] { SaveOneBox(); });
  connect(ButPrint, &QPushButton::clicked, this, [this] { ButPrintClick(); });
  connect(EdDocNomBC, &QLineEdit::returnPressed, this, [this] { EdDocNomBCEnter(); });
  connect(EdBoxCountBC, &QLineEdit::returnPressed, this, [this] { SaveBoxCountBC(); });
  connect(ButSaveBoxCountBC, &QPushButton::clicked, this, [this] { SaveBoxCountBC(); });
  connect(ButRefRep, &QPushButton::clicked, this, [this] { RefreshRep(); });
  resize(1280, 700);
  FormCreate();
}

// Defined here, where report::Report is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete the reports.
TFormDashboardComplect::~TFormDashboardComplect() = default;

bool TFormDashboardComplect::eventFilter(QObject* o, QEvent* e) {
  // A right click on the print button sets the printer up.
  if (ButPrint && o == ButPrint && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    TFormSetPrn::ShowModal();
    return true;
  }
  return TFormFundament::eventFilter(o, e);
}

// With no current item the result is a default PickPicker, so callers need no check of their own
// before taking its Kod.
PickPicker TFormDashboardComplect::Picker() const {
  const int i = ComBoxNab->currentIndex();
  if (i < 0 || i >= int(Board.Pickers.size())) return {};
  return Board.Pickers[size_t(i)];
}

// The stage is worked out from the picker's displayed name, not from the code, so a change to the
// combo text also changes what ShowDoc passes to List.
int TFormDashboardComplect::PickerNabNom() const { return TPickBoard::StageOfName(ComBoxNab->currentText()); }

void TFormDashboardComplect::GetNewDoc() {
  {
    // The button and the notice come back on every way out of the claim.
    struct Enable {
      QPushButton* b;
      ~Enable() { b->setEnabled(true); }
    } enable{ButGetNewDoc};
    ButGetNewDoc->setEnabled(false);
    PleaseWait wait;
    Board.GetNewDoc(Picker(), fromQDate(DTPBegin->date()), fromQDate(DTPEnd->date()), CBoxDelay->isChecked());
  }
  // Runs after the block, when the claim's notice is gone and the button works again. If the claim
  // throws, this refresh is skipped.
  RefreshListDoc();
}

int TFormDashboardComplect::selectedRow() const { return StGListDoc->currentRow(); }

// Makes the table match Rows, with row numbers shown from 1. Callers block the table's signals
// first, because a change in the number of rows can move the current cell and so start ShowDoc.
void TFormDashboardComplect::drawList() {
  StGListDoc->setRowCount(int(Rows.size()));
  for (size_t i = 0; i < Rows.size(); ++i) {
    const TRecDocNkl& r = Rows[i];
    setRow(StGListDoc, int(i),
           {QString::number(i + 1), QString::number(r.DocNom), ProgramDateText(r.DocDat),
            r.NameKl, QStringLiteral("  ") + QString::number(r.BoxCount), timeText(r.BeginTime), timeText(r.EndTime)},
           PickRowColor(r));
  }
}

void TFormDashboardComplect::RefreshListDoc() {
  // The blocker lasts to the end of the method, so selecting the first row below does not load its
  // document; ShowDoc is called directly for that.
  QSignalBlocker hold(StGListDoc);
  {
    PleaseWait wait;
    // Rows and the table are emptied before the query, so if ListDoc throws, no rows of the former
    // picker or period remain on screen.
    Rows.clear();
    drawList();
    Rows = Board.ListDoc(Picker().Kod, fromQDate(DTPBegin->date()), fromQDate(DTPEnd->date()));
    drawList();
  }
  if (!Rows.empty()) {
    StGListDoc->setCurrentCell(0, 1);
    ShowDoc(Rows.front().DocNom);
  }
}

void TFormDashboardComplect::ShowDoc(int32_t doc) {
  List.SortByCode = CBoxSortCode->isChecked();
  wb_.reset();
  bc_.reset();
  FRPrevDoc->setReport(nullptr);
  FRPrevDocBarCode->setReport(nullptr);
  QString path;
  try {
    path = List.ShowDoc(doc, PickerNabNom(), Picker().Kod);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    return;
  }
  QFile f(path);
  // The file is in code page 1251 and must be decoded before it is shown. A file that cannot be
  // opened gives an empty view.
  REdit->setPlainText(f.open(QIODevice::ReadOnly) ? cp::fromCp1251(f.readAll()) : QString());
  QString error;
  // Prepare takes no document number: it works on what List holds after ShowDoc above, so it must
  // come second. Both calls share one error text, so at most one message appears. The previews get
  // plain pointers, while wb_ and bc_ keep ownership.
  wb_ = List.Prepare(true, &error);
  bc_ = List.Prepare(false, &error);
  if (!error.isEmpty()) MesError(error);
  FRPrevDoc->setReport(wb_.get());
  FRPrevDocBarCode->setReport(bc_.get());
}

void TFormDashboardComplect::SaveBoxCount() {
  if (Rows.empty()) return;
  // Without a current row the index is -1, which becomes 0, so the count goes to the first
  // invoice.
  const int row = std::max(0, selectedRow());
  TPickBoard::SaveBoxCount(Rows[size_t(row)].DocNom, Picker().Kod, EdBoxCount->text());
  Rows = Board.ListDoc(Picker().Kod, fromQDate(DTPBegin->date()), fromQDate(DTPEnd->date()));
  {
    // The same row is selected again without reloading its document. The list was just read anew
    // and may be shorter: if index 4 was selected and 4 rows come back, no cell is set here.
    QSignalBlocker hold(StGListDoc);
    drawList();
    if (row < int(Rows.size())) StGListDoc->setCurrentCell(row, 1);
  }
  EdBoxCount->clear();
}

void TFormDashboardComplect::SaveOneBox() {
  // The count goes through the input field because SaveBoxCount reads it there, and clears it
  // afterwards.
  EdBoxCount->setText(QStringLiteral("1"));
  SaveBoxCount();
}

void TFormDashboardComplect::EdDocNomBCEnter() {
  QString label = LabInfoBC->text();
  // DecodeScan may write to label even when it returns false, so the text on screen is taken again
  // in that case.
  if (!Board.DecodeScan(EdDocNomBC->text(), label)) label = LabInfoBC->text();
  LabInfoBC->setText(label);
  // A scanned document is known either by a positive number or by a non-empty string, and one of
  // them is enough. With neither, the focus stays on the barcode field.
  if (Board.SelDocNomBC <= 0 && Board.SelDocSt.isEmpty()) return;
  // One box is offered and selected: Enter records 1, while typing 3 replaces it.
  EdBoxCountBC->setText(QStringLiteral("1"));
  EdBoxCountBC->selectAll();
  EdBoxCountBC->setFocus();
}

void TFormDashboardComplect::SaveBoxCountBC() {
  // Read before RecordScan, so the choice below does not depend on what that call leaves in Board.
  // When a document was selected, the fields are cleared and the focus returns to the barcode for
  // the next scan.
  const bool any = Board.SelDocNomBC > 0 || !Board.SelDocSt.isEmpty();
  Board.RecordScan(EdBoxCountBC->text());
  if (!any) return;
  LabInfoBC->clear();
  EdDocNomBC->clear();
  EdBoxCountBC->clear();
  EdDocNomBC->setFocus();
}

void TFormDashboardComplect::RefreshRep() {
  PleaseWait wait;
  // The old report goes first, so a failed query leaves an empty table. No signal of this table is
  // connected, hence no blocker.
  RepRows.clear();
  StGRep->setRowCount(0);
  RepRows = Board.Report(fromQDate(DTPRepBegin->date()), fromQDate(DTPRepEnd->date()));
  StGRep->setRowCount(int(RepRows.size()));
  for (size_t i = 0; i < RepRows.size(); ++i) {
    const TRecNabRep& r = RepRows[i];
    setRow(StGRep, int(i),
           {QString::number(i + 1), r.NabName, QLatin1Char(' ') + QString::number(r.RCount), FmtNumPoint(6, 3, r.KTU_R),
            QLatin1Char(' ') + QString::number(r.DCount), FmtNumPoint(6, 3, r.KTU_D),
            QLatin1Char(' ') + QString::number(static_cast<int64_t>(r.KolCount)), FmtNumPoint(6, 3, r.KTU_K)},
           PickRepColor(r));
  }
}

void TFormDashboardComplect::ButPrintClick() {
  const int page = PControlPrint->currentIndex();
  bool printed = false;
  if (page == 0) {
    try {
      printed = print::TextPrint().PrintFile(globals().DirTemp + QStringLiteral("/nab_doc.txt"), true);
    } catch (const std::exception& e) {
      MesError(QString::fromUtf8(e.what()));
    }
  } else {
    // Tab 1 prints the first report and the remaining tab the second. A report that was not
    // prepared is null and counts as not printed.
    report::Report* r = page == 1 ? wb_.get() : bc_.get();
    printed = r && r->print();
  }
  // Only a successful print is marked; a failure in any branch leaves the row as it was.
  if (!printed || Rows.empty()) return;
  const int row = std::max(0, selectedRow());
  // This is a reference into Rows, so the list must not be read again before the mark is stored.
  // The row and the storage get the same time.
  TRecDocNkl& d = Rows[size_t(row)];
  d.FlagPrint = true;
  d.PrintTime = fromQDateTime(sys::clock().now());
  if (!logisticsStorage().markPrinted(d.DocNom, d.PrintTime))
    MesError(QStringLiteral("Отметка о печати накладной %1 не записана").arg(d.DocNom));
  QSignalBlocker hold(StGListDoc);
  drawList();
  StGListDoc->setCurrentCell(row, 1);
}

}  // namespace lmw
