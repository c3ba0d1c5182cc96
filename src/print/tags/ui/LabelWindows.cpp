/*
 * Runs four dialogs around price tags: three print a tag list as labels or notes, and the fourth
 * edits the user's tag layouts. The barcode window gets its list from the caller before it is
 * shown, while the A4 and the report windows load theirs into a grid at the first show and take
 * the items from that grid when printing. The A4 window draws cells on the shared current printer,
 * and the report window builds a report and opens a preview. The layout editor works through the
 * layout file: the widgets are saved to it, and the picture is drawn by reading it back.
 */
#include "print/tags/ui/LabelWindows.h"

#include <QCheckBox>
#include <QFile>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/ui/grids/StGGrid.h"
#include "platform/printer/Canvas.h"
#include "platform/printer/Printer.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "print/graphic/MyPrinter.h"
#include "print/tags/Labels.h"
#include "print/tags/TagList.h"
#include "print/tags/UserTags.h"
#include "print/tags/ui/FormPrintCen.h"
#include "print/text/TextPrint.h"

namespace lmw::print {

// ---- the tag grid of the label windows ----

void SetupTagGrid(TStGGrid* g, int nameWidth, int priceWidth, int priceChars, bool withSale,
                  const std::function<double(const TListCenElem&)>& price) {
  g->SetColCount(3);
  g->SetColWidth(0, 50);
  g->SetColWidth(1, nameWidth);
  g->SetColWidth(2, priceWidth);
  // The grid calls this later, whenever it needs a cell's text, so the sale flag, the price
  // function and the character count are captured by value. A reference to the caller's price
  // argument would dangle once this function returns.
  g->BindTexts<TListCenElem>([withSale, price, priceChars](const TListCenElem& e, int col, int row) -> QString {
    switch (col) {
      // Rows come in counted from 0, so the first tag is numbered 1; the mark is part of the same
      // text.
      case 0: return TagRowNumber(row + 1, e.FSel);
      case 1: return withSale ? e.GetNameAndSale() : e.RecL.Name();
      case 2: return FormatFixed(priceChars, 2, price(e), DefaultFormatSettings());
    }
    return {};
  });
  // Flips the mark on the grid's own element, so whatever reads the items back later sees it. With
  // no element selected nothing happens.
  g->OnDblClick = [g] {
    if (TListCenElem* e = g->SelAs<TListCenElem>()) {
      e->FSel = !e->FSel;
      g->SelRefresh();
    }
  };
}

// Replaces the whole content: the old rows are freed first, then each item is moved into its own
// heap object that is handed over to the grid. Inserting at 0, 1, 2 and so on keeps the order of
// the list.
void FillTagGrid(TStGGrid* g, std::vector<TListCenElem> items) {
  g->FreeAll();
  int i = 0;
  for (TListCenElem& e : items) g->AtInsert(i++, std::make_unique<TListCenElem>(std::move(e)));
  g->GridRefresh();
}

// Returns copies, marks included, so the result stays valid when the grid is refilled or
// destroyed.
std::vector<TListCenElem> TagGridItems(TStGGrid* g) {
  std::vector<TListCenElem> out;
  for (int i = 0; i < g->Count(); ++i) out.push_back(*g->As<TListCenElem>(i));
  return out;
}

namespace {
// Gives the keyboard and the context menu the same toggle as a double click by calling OnDblClick
// itself. SetupTagGrid must therefore have run on this grid before the action can be used.
void addMarkAction(QWidget* w, TStGGrid* g) {
  auto* a = new QAction(QStringLiteral("Установить/снять отметку"), w);
  a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  QObject::connect(a, &QAction::triggered, w, [g] { g->OnDblClick(); });
  // The action is added twice on purpose: on the window so that the shortcut works while another
  // of its fields has the focus, and on the grid because ActionsContextMenu builds the menu from
  // the grid's own actions.
  w->addAction(a);
  g->addAction(a);
  g->setContextMenuPolicy(Qt::ActionsContextMenu);
}
QPushButton* button(QWidget* w, QBoxLayout* l, const QString& text, const QString& hint = {}) {
  auto* b = new QPushButton(text, w);
  // In a dialog, Enter pressed in a line edit would otherwise click an auto-default button, which
  // here could start a print run.
  b->setAutoDefault(false);
  b->setToolTip(hint);
  l->addWidget(b);
  return b;
}
}  // namespace

// ---- TFormPrintBarCode ----

TFormPrintBarCode::TFormPrintBarCode(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormPrintBarCode"));
  setWindowTitle(QStringLiteral("Печать этикеток"));
  // Room for a usual list without reallocation; it is not a limit.
  ListCen.reserve(128);
  auto* f = new QFormLayout(this);
  ComBoxSize = new QComboBox(this);
  // The captions are added in the order of LabelSizeAt, because PrintLabels passes the bare combo
  // index on as the number of the size.
  for (int i = 0; i < kLabelSizes; ++i) ComBoxSize->addItem(QString::fromUtf16(LabelSizeAt(i).caption));
  ComBoxType = new QComboBox(this);
  ComBoxType->addItems(LabelTemplateNames());
  EdCount = new QLineEdit(QStringLiteral("0"), this);
  f->addRow(QStringLiteral("Размер этикетки"), ComBoxSize);
  f->addRow(QStringLiteral("Шаблон"), ComBoxType);
  f->addRow(QStringLiteral("Количество"), EdCount);
  LabInfo1 = new QLabel(QStringLiteral("***"), this);
  LabInfo2 = new QLabel(QStringLiteral("***"), this);
  QFont bold = LabInfo1->font();
  bold.setBold(true);
  LabInfo1->setFont(bold);
  LabInfo2->setFont(bold);
  f->addRow(LabInfo1);
  f->addRow(LabInfo2);
  auto* bl = new QHBoxLayout;
  ButPrintAll = button(this, bl, QStringLiteral("Печать всех"), QStringLiteral("Печать всех ценников из списка"));
  ButExit = button(this, bl, QStringLiteral("Закрыть"));
  f->addRow(bl);
  // Recounts while the operator types, but only when ReadWholeNumber takes the text. During a
  // half-typed or wrong entry the info lines keep their last values.
  connect(EdCount, &QLineEdit::textChanged, this, [this](const QString& t) {
    int32_t n = 0;
    if (ReadWholeNumber(t.trimmed(), n)) CountLabels();
  });
  connect(ButPrintAll, &QPushButton::clicked, this, [this] { PrintLabels(); });
  connect(ButExit, &QPushButton::clicked, this, [this] { reject(); });
  FormCreate();
}

// ListCen is filled between construction and showing, so the first count can only be made here,
// not in the constructor.
void TFormPrintBarCode::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  CountLabels();
}

void TFormPrintBarCode::CountLabels() {
  LabInfo1->setText(LabelItemsInfo(ListCen));
  LabInfo2->setText(LabelCountInfo(ListCen, EdCount->text()));
}

// Prints first and then tells which tags have no barcode. That message does not change the result,
// which is the one of the print run alone.
bool TFormPrintBarCode::PrintLabels() {
  const bool ok = PrintBarcodeLabels(ListCen, ComBoxSize->currentIndex(), ComBoxType->currentIndex(), EdCount->text(),
                                     printer::currentPrinter());
  if (const QString none = LabelsWithoutBarcodeText(ListCen); !none.isEmpty()) MesInfo(none);
  return ok;
}

// Blocks until the window is closed. The list has to be complete before exec, since the show event
// counts the labels from it.
void OpenPrintBarCode(QWidget* owner, const std::vector<TListCen>& tags) {
  TFormPrintBarCode w(owner);
  w.setAttribute(Qt::WA_DeleteOnClose, false);  // it lives on this stack frame
  for (const TListCen& t : tags) w.ListCen.push_back(TListCenElem::CreateNew(t));
  w.exec();
}

// ---- TFormPrintPrim ----

namespace {
// Serves both as the window's object name and as the group under which its options are read and
// written; changing it would lose touch with the values saved so far.
const QString kPrim = QStringLiteral("FormPrintPrim");
}

TFormPrintPrim::TFormPrintPrim(QWidget* parent) : TFormFundament(parent) {
  setObjectName(kPrim);
  setWindowTitle(QStringLiteral("Печать примечаний/этикеток (бумага A4)"));
  auto* v = new QVBoxLayout(this);
  StGListCen = new TStGGrid(this);
  SetupTagGrid(StGListCen, 180, 50, 8, false, [](const TListCenElem& e) { return e.RecL.Cen(); });
  addMarkAction(this, StGListCen);
  v->addWidget(StGListCen, 1);
  auto* f = new QFormLayout;
  EdSX = new QLineEdit(this);
  EdSY = new QLineEdit(this);
  ComBoxF = new QComboBox(this);
  ComBoxFCode = new QComboBox(this);
  ComBoxF->addItems(PrimFontSizes());
  ComBoxFCode->addItems(PrimFontSizes());
  ComBoxVid = new QComboBox(this);
  ComBoxVid->addItems({QStringLiteral("примечания"), QStringLiteral("этикетки")});
  f->addRow(QStringLiteral("Размер по горизонтали (мм)"), EdSX);
  f->addRow(QStringLiteral("Размер по вертикали (мм)"), EdSY);
  f->addRow(QStringLiteral("Размер шрифта (текст)"), ComBoxF);
  f->addRow(QStringLiteral("Размер шрифта (код)"), ComBoxFCode);
  f->addRow(QStringLiteral("Вид печати"), ComBoxVid);
  v->addLayout(f);
  auto* bl = new QHBoxLayout;
  ButPrint = button(this, bl, QStringLiteral("Печать 1-го"), QStringLiteral("Печать одного ценника из списка"));
  ButPrintAll = button(this, bl, QStringLiteral("Печать всех"), QStringLiteral("Печать всех ценников из списка"));
  ButPrintSel = button(this, bl, QStringLiteral("Печать выбр."), QStringLiteral("Печать выбранных ценников из списка"));
  ButExit = button(this, bl, QStringLiteral("Закрыть"));
  v->addLayout(bl);
  connect(ButPrint, &QPushButton::clicked, this, [this] { DrawItToPrint(); });
  connect(ButPrintAll, &QPushButton::clicked, this, [this] { DrawItAllToPrint(); });
  connect(ButPrintSel, &QPushButton::clicked, this, [this] { DrawItSelToPrint(); });
  connect(ButExit, &QPushButton::clicked, this, [this] { close(); });
  FormCreate();
}

// A window can get more than one show event, for example when it is hidden and shown again. The
// flag keeps a later one from reloading the list and the options over the marks and values set
// since.
void TFormPrintPrim::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  if (shown_) return;
  shown_ = true;
  // Both orientations are shared by the whole program, not kept per window: TFormPrint::PrintFile
  // also takes its orientation from DefOrient.
  TextPrint().DefOrient = printer::Orientation::Portrait;
  printer::currentPrinter().settings.orientation = printer::Orientation::Portrait;
  FillTagGrid(StGListCen, LoadTagList());
  EdSX->setText(ReadTagOption(kPrim, QStringLiteral("EdSX"), QStringLiteral("40")));
  EdSY->setText(ReadTagOption(kPrim, QStringLiteral("EdSY"), QStringLiteral("50")));
  // Reads a combo index stored as text. A stored "3" gives 3, while text that is not a whole
  // number gives the default instead of the 0 that a failed toInt would return.
  auto index = [](const QString& key, int def) {
    bool ok = false;
    const int v = ReadTagOption(kPrim, key, QString::number(def)).toInt(&ok);
    return ok ? v : def;
  };
  ComBoxF->setCurrentIndex(index(QStringLiteral("ComBoxF"), 2));
  ComBoxFCode->setCurrentIndex(index(QStringLiteral("ComBoxFCode"), 2));
  ComBoxVid->setCurrentIndex(index(QStringLiteral("ComBoxVid"), 0));
  EndTagOptionReads();
  // Put off until the event loop runs again, so that the message box and the close do not happen
  // inside the show event itself. The list is known by then, as it was filled above.
  QTimer::singleShot(0, this, [this] {
    if (StGListCen->Count() == 0) {
      ShowMessage({QStringLiteral("Ошибка !"), QStringLiteral("Список для печати примечаний/этикеток пустой !"), MsgIcon::Error});
      close();
      return;
    }
    StGListCen->setFocus();
    StGListCen->SetCol(1);
    // Rows below FixedRows are headings, so this is the first row that holds a tag.
    StGListCen->SetRow(StGListCen->FixedRows());
  });
}

// Prints the given grid rows as cells on the current printer; a row number may occur several times
// for copies. The result is true only when the document was opened and also ended well. A refused
// beginDoc gives false without a message, an exception gives false with one.
bool TFormPrintPrim::run(const std::vector<int>& items) {
  printer::Printer& p = printer::currentPrinter();
  PrimGrid g;
  // The cell layout is worked out in whole printer pixels from the resolution and page size of the
  // printer as it is set now, so this comes before the document is opened.
  g.PixPerInX = static_cast<int>(std::lround(p.ppiX()));
  g.PixPerInY = static_cast<int>(std::lround(p.ppiY()));
  g.SetCountXY(EdSX->text(), EdSY->text(), ComBoxF->currentText(), ComBoxFCode->currentText(), p.pageSize().width(),
               p.pageSize().height());
  // While this flag is up, done refuses to close the window, so the grid and widgets used by the
  // drawing callbacks stay alive. It has to be lowered again after success and failure alike, or
  // the window could not be closed any more.
  FPrintProgres = true;
  ButExit->setEnabled(false);
  bool ok = false;
  try {
    p.settings.title = QStringLiteral("Лисмар : печать примечаний/этикеток.");
    if (p.beginDoc()) {
      const bool labels = ComBoxVid->currentIndex() == 1;
      // The canvas is passed as a function, not as a reference, so that it can be asked for afresh
      // after a new page. The second callback draws one cell: i is a grid row, x and y are its
      // place.
      RunTagCells(items, g.CountX, g.CountY, {[&]() -> printer::Canvas& { return p.canvas(); }, [&] { p.newPage(); }},
                  [&](printer::Canvas& c, int i, int x, int y) { PrintPrimCell(c, g, *StGListCen->As<TListCenElem>(i), x, y, labels); });
      ok = p.endDoc();
    }
  } catch (const std::exception& e) {
    // An exception may come in the middle of the document. It is ended before the message box
    // appears, so that the job is not left open while the operator reads.
    if (p.printing()) p.endDoc();
    ShowMessage({QStringLiteral("Ошибка !"), QString::fromStdString(e.what()), MsgIcon::Error});
  }
  FPrintProgres = false;
  ButExit->setEnabled(true);
  return ok;
}

// Prints one tag in the number of copies the operator gives. The empty list is caught before the
// question, so nobody is asked for copies of nothing.
bool TFormPrintPrim::DrawItToPrint() {
  if (StGListCen->Count() == 0) return false;
  CenCount = AskCopies(this, AskCount);
  return run(GridRunItems(StGListCen, 0, CenCount));
}
// The second argument picks the rows: 0 for the single tag with its copies, 1 for the whole list,
// 2 for the chosen ones. The copy count matters to the first kind, so the others pass 0.
bool TFormPrintPrim::DrawItAllToPrint() { return run(GridRunItems(StGListCen, 1, 0)); }
bool TFormPrintPrim::DrawItSelToPrint() { return run(GridRunItems(StGListCen, 2, 0)); }

// Closing, accepting and rejecting a QDialog all end in done, which makes it the one place to
// refuse closing during a print run and to store the options. They are stored on closing, not on
// printing.
void TFormPrintPrim::done(int r) {
  if (FPrintProgres) return;
  WriteTagOption(kPrim, QStringLiteral("EdSX"), EdSX->text());
  WriteTagOption(kPrim, QStringLiteral("EdSY"), EdSY->text());
  WriteTagOption(kPrim, QStringLiteral("ComBoxF"), QString::number(ComBoxF->currentIndex()));
  WriteTagOption(kPrim, QStringLiteral("ComBoxFCode"), QString::number(ComBoxFCode->currentIndex()));
  WriteTagOption(kPrim, QStringLiteral("ComBoxVid"), QString::number(ComBoxVid->currentIndex()));
  TFormFundament::done(r);
}

// ---- TFormPrintStic ----

TFormPrintStic::TFormPrintStic(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormPrintStic"));
  setWindowTitle(QStringLiteral("Печать этикеток со штрих-кодами"));
  auto* v = new QVBoxLayout(this);
  StGListCen = new TStGGrid(this);
  // This list shows the sale together with the name, hence the wider columns, and takes the price
  // through GetCen instead of the plain price of the record.
  SetupTagGrid(StGListCen, 270, 70, 10, true, [](const TListCenElem& e) { return e.GetCen(0, QStringLiteral("1")); });
  v->addWidget(StGListCen, 1);
  auto* f = new QFormLayout;
  ComBoxType = new QComboBox(this);
  ComBoxType->addItems(SticSymbologies());
  ComBoxType->setMaxVisibleItems(16);
  // The combo is not editable, so this selects the entry with exactly this text; were it missing
  // from the list, the first entry would stay selected.
  ComBoxType->setCurrentText(QStringLiteral("CodeEAN128B"));
  ComBoxZoom = new QComboBox(this);
  ComBoxZoom->addItems(SticZooms());
  f->addRow(QStringLiteral("Тип штрих-кода"), ComBoxType);
  f->addRow(QStringLiteral("Масштаб"), ComBoxZoom);
  v->addLayout(f);
  auto* bl = new QHBoxLayout;
  ButPrintAll = button(this, bl, QStringLiteral("Печать"));
  ButExit = button(this, bl, QStringLiteral("Закрыть"));
  v->addLayout(bl);
  connect(ButPrintAll, &QPushButton::clicked, this, [this] { ButPrintAllClick(); });
  connect(ButExit, &QPushButton::clicked, this, [this] { close(); });
  FormCreate();
}

// Defined here because the header only forward-declares report::Report, and unique_ptr needs the
// complete type to delete it.
TFormPrintStic::~TFormPrintStic() = default;

void TFormPrintStic::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  if (shown_) return;
  // Set before loading, so the list is read once per window, whatever further show events follow.
  shown_ = true;
  bool failed = false;
  // A list that cannot be read is shown empty; the shared file stays as it
  // is for the other windows.
  FillTagGrid(StGListCen, LoadTagList(&failed));
  // As in the A4 window, the check waits for the event loop so that the window is not closed from
  // within its own show event.
  QTimer::singleShot(0, this, [this] {
    if (StGListCen->Count() == 0) {
      ShowMessage({QStringLiteral("Ошибка !"), QStringLiteral("Список для печати этикеток пустой !"), MsgIcon::Error});
      close();
    }
  });
}

// Builds a new report from the grid and the two combos at each call, so changed settings take
// effect. The previous report is destroyed by the assignment; pointers to it must not be kept.
bool TFormPrintStic::Prepare() {
  FRRep02 = MakeSticReport(TagGridItems(StGListCen), ComBoxType->currentText(), ComBoxZoom->currentText());
  return FRRep02->prepare();
}

void TFormPrintStic::ButPrintAllClick() {
  // The preview gets a bare pointer. The window goes on owning the report, which is why it is a
  // member and not a local of this method.
  if (Prepare()) report::showPreviewDialog(this, FRRep02.get(), windowTitle());
}

// ---- TFormVDCen ----

namespace {
QComboBox* combo(QWidget* w, const QStringList& items) {
  auto* c = new QComboBox(w);
  c->addItems(items);
  return c;
}
}  // namespace

TFormVDCen::TFormVDCen(QWidget* parent) : TFormFundament(parent), Dir(FormCenDir()) {
  setObjectName(QStringLiteral("FormVDCen"));
  setWindowTitle(QStringLiteral("Настройка ценников"));
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  ComBoxName = new QComboBox(this);
  ComBoxName->setEditable(true);
  EdCenSizeX = new QLineEdit(this);
  EdCenSizeY = new QLineEdit(this);
  top->addWidget(new QLabel(QStringLiteral("Наименование ценника"), this));
  top->addWidget(ComBoxName, 1);
  top->addWidget(new QLabel(QStringLiteral("Размер по горизонтали (мм)"), this));
  top->addWidget(EdCenSizeX);
  top->addWidget(new QLabel(QStringLiteral("Размер по вертикали (мм)"), this));
  top->addWidget(EdCenSizeY);
  ButSave = button(this, top, QStringLiteral("Сохранить"));
  ButLoad = button(this, top, QStringLiteral("Загрузить"));
  v->addLayout(top);
  auto* body = new QHBoxLayout;
  auto* f = new QFormLayout;
  ComBoxElem = new QComboBox(this);
  // Elements are numbered from 1 and combo entries from 0, so entry 0 is element 1. The load and
  // save methods rely on this when they pass OldIndex + 1.
  for (int s = 1; s <= 10; ++s) ComBoxElem->addItem(UserTagElemName(s), s);
  CBoxVideo = new QCheckBox(QStringLiteral("Отображать поле на ценнике"), this);
  EdSizeX = new QLineEdit(this);
  EdSizeY = new QLineEdit(this);
  EdLeft = new QLineEdit(this);
  EdTop = new QLineEdit(this);
  QStringList sizes;
  for (int i = 7; i <= 25; ++i) sizes << QString::number(i);
  ComBoxSizeF = combo(this, sizes);
  // The list offers 7 to 25 points, but being editable it also takes any other size typed in.
  ComBoxSizeF->setEditable(true);
  ComBoxSizeF->setCurrentText(QStringLiteral("9"));
  ComBoxStyleF = combo(this, {QStringLiteral("простой"), QStringLiteral("жирный"), QStringLiteral("курсив")});
  ComBoxAlignF = combo(this, {QStringLiteral("левое"), QStringLiteral("по центру"), QStringLiteral("правое")});
  ComBoxWrapF = combo(this, {QStringLiteral("нет"), QStringLiteral("да")});
  ButColor = new QPushButton(QStringLiteral("..."), this);
  ButColor->setAutoDefault(false);
  f->addRow(QStringLiteral("Наименование поля"), ComBoxElem);
  f->addRow(CBoxVideo);
  f->addRow(QStringLiteral("Размер по горизонтали (мм)"), EdSizeX);
  f->addRow(QStringLiteral("Размер по вертикали (мм)"), EdSizeY);
  f->addRow(QStringLiteral("Левая сторона (мм)"), EdLeft);
  f->addRow(QStringLiteral("Верхняя сторона(мм)"), EdTop);
  f->addRow(QStringLiteral("Размер шрифта"), ComBoxSizeF);
  f->addRow(QStringLiteral("Вид шрифта"), ComBoxStyleF);
  f->addRow(QStringLiteral("Выравнивание"), ComBoxAlignF);
  f->addRow(QStringLiteral("Перенос по словам"), ComBoxWrapF);
  f->addRow(QStringLiteral("Цвет шрифта"), ButColor);
  body->addLayout(f);
  Image = new QLabel(this);
  Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image->setContentsMargins(10, 10, 0, 0);
  body->addWidget(Image, 1);
  v->addLayout(body, 1);

  // The picture is drawn from the file, so it is renewed only after a successful save; after a
  // refused one the last good picture stays.
  auto saveAndShow = [this] {
    if (SaveInFile()) VideoPrev();
  };
  connect(ButSave, &QPushButton::clicked, this, saveAndShow);
  connect(ButLoad, &QPushButton::clicked, this, [this] {
    LoadOfFile();
    VideoPrev();
  });
  // The activated signal comes from the operator's choice only, not from setCurrentIndex in the
  // code. The order matters: the fields still hold the old element's values, so they are saved
  // under the old OldIndex before it moves on and the new element is loaded.
  connect(ComBoxElem, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    if (i == OldIndex) return;
    SaveInFile();
    OldIndex = i;
    LoadOfFile();
  });
  // editingFinished comes on Enter or when the field loses the focus, so half-typed numbers are
  // not saved.
  for (QLineEdit* e : {EdSizeX, EdSizeY, EdLeft, EdTop, EdCenSizeX, EdCenSizeY})
    connect(e, &QLineEdit::editingFinished, this, saveAndShow);
  for (QComboBox* c : {ComBoxStyleF, ComBoxAlignF, ComBoxWrapF})
    connect(c, qOverload<int>(&QComboBox::activated), this, saveAndShow);
  connect(ComBoxSizeF, &QComboBox::currentTextChanged, this, [this] {
    if (isVisible()) SaveInFile();
  });
  connect(ButColor, &QPushButton::clicked, this, [this, saveAndShow] {
    const QColor c = QColorDialog::getColor(QColor(ColorF & 0xff, (ColorF >> 8) & 0xff, (ColorF >> 16) & 0xff), this);
    // A cancelled colour dialog returns an invalid colour; the old one is then kept and nothing is
    // written.
    if (!c.isValid()) return;
    // Red sits in the lowest byte and blue in the third. Red 255, green 128, blue 0 gives 128 *
    // 256 + 255 = 33023, and the shifts in the getColor call above take it apart the same way.
    ColorF = c.blue() * 65536 + c.green() * 256 + c.red();
    saveAndShow();
  });
  OldIndex = 0;
  ComBoxElem->setCurrentIndex(0);
  // LoadList goes first. The name is still empty here and stays so, hence TestFile inside
  // LoadOfFile opens the editor on its default layout name.
  LoadList();
  LoadOfFile();
  FormCreate();
}

// Trims the name just as TestFile does, so both mean the same file. It checks nothing itself; the
// name has to pass TestFile first.
QString TFormVDCen::FileName() const { return FormCenFile(Dir, ComBoxName->currentText().trimmed()); }

// Clearing and refilling an editable combo changes its text, so the typed name is kept aside and
// put back, even if it is not in the list.
void TFormVDCen::LoadList() {
  const QString cur = ComBoxName->currentText();
  ComBoxName->clear();
  ComBoxName->addItems(ListUserLayouts(Dir));
  ComBoxName->setCurrentText(cur);
}

// Gate before the layout file is loaded or saved: an empty name becomes the default one, an unfit
// name is refused with a message, and EnsureUserLayout has to succeed for the file.
bool TFormVDCen::TestFile() {
  if (ComBoxName->currentText().trimmed().isEmpty()) ComBoxName->setCurrentText(QStringLiteral("Новый ценник"));
  const QString name = ComBoxName->currentText().trimmed();
  if (!IsPlainLayoutName(name)) {
    ShowMessage({QStringLiteral("Ошибка !"), QStringLiteral("Недопустимое наименование ценника: ") + name, MsgIcon::Error});
    return false;
  }
  // Asked before EnsureUserLayout, because afterwards a new layout could not be told from an old
  // one. Only a new one makes the list of names worth rereading.
  const bool existed = QFile::exists(FormCenFile(Dir, name));
  if (!EnsureUserLayout(Dir, name)) return false;
  if (!existed) LoadList();
  return true;
}

// Fills the widgets with the overall tag size and the one element OldIndex points to. If the name
// is refused, they keep what they show.
void TFormVDCen::LoadOfFile() {
  if (!TestFile()) return;
  UserTagForm f;
  LoadUserTagForm(FileName(), OldIndex + 1, f);
  EdCenSizeX->setText(f.CenSizeX);
  EdCenSizeY->setText(f.CenSizeY);
  CBoxVideo->setChecked(f.Video);
  EdSizeX->setText(f.SizeX);
  EdSizeY->setText(f.SizeY);
  EdLeft->setText(f.Left);
  EdTop->setText(f.Top);
  ComBoxSizeF->setCurrentText(f.SizeF);
  // The file may hold an index the combo does not have; a style of 7 becomes 2 and -1 becomes 0,
  // so an entry is always selected.
  ComBoxStyleF->setCurrentIndex(std::clamp(f.StyleF, 0, 2));
  ComBoxAlignF->setCurrentIndex(std::clamp(f.AlignF, 0, 2));
  ComBoxWrapF->setCurrentIndex(std::clamp(f.WrapF, 0, 1));
  // No widget holds the colour, so this member carries it between loading, the colour dialog and
  // saving.
  ColorF = f.ColorF;
}

bool TFormVDCen::SaveInFile() {
  if (!TestFile()) return false;
  UserTagForm f;
  f.CenSizeX = EdCenSizeX->text();
  f.CenSizeY = EdCenSizeY->text();
  f.Video = CBoxVideo->isChecked();
  f.SizeX = EdSizeX->text();
  f.SizeY = EdSizeY->text();
  f.Left = EdLeft->text();
  f.Top = EdTop->text();
  f.SizeF = ComBoxSizeF->currentText();
  f.StyleF = ComBoxStyleF->currentIndex();
  f.AlignF = ComBoxAlignF->currentIndex();
  f.WrapF = ComBoxWrapF->currentIndex();
  f.ColorF = ColorF;
  // The element is taken from OldIndex, not from the combo: when the operator switches elements,
  // the combo already shows the new one while the fields still belong to the old. An empty text
  // means success.
  const QString err = SaveUserTagForm(FileName(), OldIndex + 1, f);
  if (!err.isEmpty()) {
    ShowMessage({QStringLiteral("Ошибка !"), err, MsgIcon::Error});
    return false;
  }
  return true;
}

// Draws the layout at screen size from the saved file, not from the widgets, so the picture shows
// what has really been stored.
void TFormVDCen::VideoPrev() {
  UserTagForm g;
  LoadUserTagForm(FileName(), 1, g);
  // Pixels per millimetre. At 96 ppi this is about 3.78, so a tag 40 mm wide becomes 151 pixels
  // after truncation.
  const double k = screenPpi() / 25.4;
  const int w = static_cast<int>(std::trunc(g.CenSizeX.toInt() * k)), h = static_cast<int>(std::trunc(g.CenSizeY.toInt() * k));
  // Text that is not a whole number converts to 0. An empty pixmap cannot be painted on, so the
  // earlier picture is left in place.
  if (w <= 0 || h <= 0) return;
  QPixmap pm(w, h);
  pm.fill(palette().color(QPalette::Window));
  QPainter p(&pm);
  printer::PainterCanvas c(p, screenPpi(), screenPpi());
  for (int s = 1; s <= 10; ++s) {
    UserTagForm e;
    LoadUserTagForm(FileName(), s, e);
    if (!e.Video) continue;
    const QRect bx(static_cast<int>(std::trunc(e.Left.toInt() * k)), static_cast<int>(std::trunc(e.Top.toInt() * k)),
                   static_cast<int>(std::trunc(e.SizeX.toInt() * k)), static_cast<int>(std::trunc(e.SizeY.toInt() * k)));
    printer::Font f;
    f.name = globals().PrintFontNameVar;
    f.size = e.SizeF.toInt();
    f.bold = e.StyleF == 1;
    f.italic = e.StyleF == 2;
    // Swaps the stored byte order, red lowest, for the font's order with red highest: 33023, which
    // is 0x0080FF, becomes 0xFF8000. Green stays where it is.
    f.color = static_cast<uint32_t>(((e.ColorF & 0xff) << 16) | (e.ColorF & 0xff00) | ((e.ColorF >> 16) & 0xff));
    // Set again for each element, because the text of the one before was drawn through the same
    // painter.
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(bx);
    // A size that does not convert gives 0; the dotted box is then still drawn, only without its
    // sample text.
    if (f.size > 0) {
      c.setFont(f);
      // Alignment and wrapping share one number: centred (1) with wrapping on (1) gives 1 + 16 =
      // 17.
      c.drawText(QRectF(bx), UserTagElemSample(s), e.AlignF + 16 * e.WrapF);
    }
  }
  // The painter must let go of the pixmap before the label takes it over.
  p.end();
  Image->setPixmap(pm);
}

}  // namespace lmw::print
