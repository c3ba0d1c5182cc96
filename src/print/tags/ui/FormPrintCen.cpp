/*
 * Shows the list of price tags in a grid and draws them into the preview or on the printer. The
 * list, the printer's metrics and the visible options are set up at the first show, so a caller
 * picks the layout before it with SetType or SetTypeName. A run turns a set of grid items into a
 * list of row numbers, copies the option fields into Drawer and lets RunTagCells spread the tags
 * over pages. FPrintProgres blocks closing while a run is under way. The copies dialog and the
 * registration of the tag windows are here too.
 */
#include "print/tags/ui/FormPrintCen.h"
#include "print/PrintStorage.h"

#include <QFile>

#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "common/ui/grids/StGGrid.h"
#include "platform/printer/Canvas.h"
#include "platform/printer/Printer.h"
#include "print/graphic/MyPrinter.h"
#include "print/tags/TagList.h"
#include "print/tags/UserTags.h"
#include "print/tags/ui/LabelWindows.h"
#include "print/text/TextPrint.h"
#include "print/ui/MyPrev.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"

namespace lmw::print {

// ---- TFormGetCount ----

TFormGetCount::TFormGetCount(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Ввод количества"));
  auto* l = new QHBoxLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Кол-во копий"), this));
  ComBoxCount = new QComboBox(this);
  // Entry i holds the number i, so index 1 below preselects one copy.
  for (int i = 0; i <= 20; ++i) ComBoxCount->addItem(QString::number(i));
  ComBoxCount->setMaxVisibleItems(21);
  ComBoxCount->setCurrentIndex(1);
  l->addWidget(ComBoxCount);
  ButClose = new QPushButton(QStringLiteral("OK"), this);
  ButClose->setDefault(true);
  l->addWidget(ButClose);
  // The number itself becomes the dialog's result, which exec hands to AskCopies; text that is no
  // number counts as 1.
  connect(ButClose, &QPushButton::clicked, this, [this] {
    bool ok = false;
    int n = ComBoxCount->currentText().toInt(&ok);
    done(ok ? n : 1);
  });
}

// Qt's reject also ends in done with 0, so Escape leaves the dialog open as well.
void TFormGetCount::done(int r) {
  // A result of 0 does not end the dialog: a number of 1 to 20 is asked for.
  if (r == 0) return;
  QDialog::done(r);
}

// ---- TFormPrintCen ----

namespace {
const QString kWindow = QStringLiteral("FormPrintCen");
}

TFormPrintCen::TFormPrintCen(QWidget* parent) : TFormFundament(parent) {
  setObjectName(kWindow);
  setWindowTitle(QStringLiteral("Печать ценников (бумага A4)"));
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  top->addLayout(left, 1);

  StGListCen = new TStGGrid(this);
  // Column 3, the item's DopCen, is bound below but has no place in the grid until ShowTypeOptions
  // raises the count to 4.
  StGListCen->SetColCount(3);
  StGListCen->SetColWidth(0, 50);
  StGListCen->SetColWidth(1, 250);
  StGListCen->SetColWidth(2, 50);
  // The texts are fetched from the items on demand, so a change of Drawer.CodeCen needs no more
  // than a refresh. The price column uses the rate "1", not the one typed in EdVal.
  StGListCen->BindTexts<TListCenElem>([this](const TListCenElem& e, int col, int row) -> QString {
    switch (col) {
      case 0: return TagRowNumber(row + 1, e.FSel);
      case 1: return e.GetNameAndSale();
      case 2: return FormatFixed(8, 2, e.GetCen(Drawer.CodeCen, QStringLiteral("1")), DefaultFormatSettings());
      case 3: return FormatFixed(8, 2, e.DopCen, DefaultFormatSettings());
    }
    return {};
  });
  StGListCen->TestEdit = [this](TStGCollect*, int col, int) { return (col == 1 && globals().RedName) || col == 3; };
  StGListCen->InGrid = [this](QObject*, int col, int, const QString& st) {
    TListCenElem* e = StGListCen->SelAs<TListCenElem>();
    if (!e) return;
    if (col == 1) e->RecL.setName(st.left(120));
    else if (col == 3) {
      double v = 0;
      // Text that is no number leaves the old value; the refresh then shows it again.
      if (TryStrToFloat(st, DefaultFormatSettings(), v)) e->DopCen = v;
    }
    StGListCen->SelRefresh();
  };
  StGListCen->OnDblClick = [this] { ToggleMark(); };
  left->addWidget(StGListCen, 1);

  auto* buttons = new QHBoxLayout;
  ButPrint = new QPushButton(QStringLiteral("Печать 1-го"), this);
  ButPrint->setToolTip(QStringLiteral("Печать одного ценника из списка"));
  ButPrintAll = new QPushButton(QStringLiteral("Печать всех"), this);
  ButPrintAll->setToolTip(QStringLiteral("Печать всех ценников из списка"));
  ButPrintSel = new QPushButton(QStringLiteral("Печать выбр."), this);
  ButPrintSel->setToolTip(QStringLiteral("Печать выбранных ценников из списка"));
  ButExit = new QPushButton(QStringLiteral("Закрыть"), this);
  // In a Qt dialog an auto-default button answers the Enter key, so without this Enter in an
  // option field could start a print.
  for (QPushButton* b : {ButPrint, ButPrintAll, ButPrintSel, ButExit}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  left->addLayout(buttons);

  auto* opts = new QGridLayout;
  int row = 0;
  CBoxPrev = new QCheckBox(QStringLiteral("только просмотр"), this);
  CBoxRePr = new QCheckBox(QStringLiteral("переоценка"), this);
  opts->addWidget(CBoxPrev, row, 0);
  opts->addWidget(CBoxRePr, row++, 1);
  opts->addWidget(new QLabel(QStringLiteral("Организация"), this), row, 0);
  ComBoxFirma = new QComboBox(this);
  ComBoxFirma->setEditable(true);
  opts->addWidget(ComBoxFirma, row++, 1);
  LabSlovo = new QLabel(QStringLiteral("Слова сверху"), this);
  ComBoxSlovo = new QComboBox(this);
  ComBoxSlovo->setEditable(true);
  ComBoxSlovo->addItems({QStringLiteral("Новинка"), QStringLiteral("Хит продаж"), QStringLiteral("Акция"), QStringLiteral("Снижение цены")});
  opts->addWidget(LabSlovo, row, 0);
  opts->addWidget(ComBoxSlovo, row++, 1);
  LabMat = new QLabel(QStringLiteral("Материал"), this);
  ComBoxMat = new QComboBox(this);
  ComBoxMat->setEditable(true);
  ComBoxMat->addItems({QStringLiteral("Керамика"), QStringLiteral("Титан")});
  opts->addWidget(LabMat, row, 0);
  opts->addWidget(ComBoxMat, row++, 1);
  LabVal = new QLabel(QStringLiteral("Валютный курс"), this);
  EdVal = new QLineEdit(QStringLiteral("1"), this);
  opts->addWidget(LabVal, row, 0);
  opts->addWidget(EdVal, row++, 1);
  LabTM = new QLabel(QStringLiteral("Торговая марка"), this);
  EdTM = new QLineEdit(this);
  opts->addWidget(LabTM, row, 0);
  opts->addWidget(EdTM, row++, 1);
  LabDX = new QLabel(QStringLiteral("ГС"), this);
  EdDeltaX = new QLineEdit(this);
  LabDY = new QLabel(QStringLiteral("ВС"), this);
  EdDeltaY = new QLineEdit(this);
  SButInfo = new QToolButton(this);
  SButInfo->setText(QStringLiteral("?"));
  auto* shift = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{LabDX, EdDeltaX, LabDY, EdDeltaY, SButInfo}) shift->addWidget(w);
  opts->addLayout(shift, row++, 0, 1, 2);
  LabInfo = new QLabel(QStringLiteral("Учетные цены"), this);
  opts->addWidget(LabInfo, row++, 0, 1, 2);
  opts->addWidget(new QLabel(QStringLiteral("Вид ценника"), this), row, 0);
  ComBoxType = new QComboBox(this);
  // The index in this box is the layout number less one; layoutChosen counts on it.
  for (int n = 1; n <= kTagLayouts; ++n) ComBoxType->addItem(TagLayoutCaption(n));
  ComBoxType->setMaxVisibleItems(32);
  opts->addWidget(ComBoxType, row++, 1);
  left->addLayout(opts);

  auto* right = new QVBoxLayout;
  auto* nav = new QHBoxLayout;
  Prev = new TMyPrev(this);
  const std::pair<const char*, std::function<void()>> navs[] = {
      {"|<", [this] { Prev->FirstPage(); }}, {"<", [this] { Prev->PrevPage(); }}, {">", [this] { Prev->NextPage(); }},
      {">|", [this] { Prev->LastPage(); }}, {"+", [this] { Prev->ZoomIn(); }},   {"-", [this] { Prev->ZoomOut(); }}};
  for (const auto& [text, fn] : navs) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setAutoDefault(false);
    // connect keeps its own copy of the function, so the local table may end with the constructor.
    connect(b, &QPushButton::clicked, this, fn);
    nav->addWidget(b);
  }
  right->addLayout(nav);
  right->addWidget(Prev, 1);
  top->addLayout(right, 1);

  MenuCen = new QMenu(this);
  QAction* mark = MenuCen->addAction(QStringLiteral("Установить/снять отметку"), this, [this] { ToggleMark(); });
  mark->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  QAction* rename = MenuCen->addAction(QStringLiteral("Изменить наименование"), this, [this] {
    if (globals().RedName && StGListCen->Col() == 1) StGListCen->OpenEditor(StGListCen->Cells(1, StGListCen->Row()), true);
  });
  rename->setShortcut(QKeySequence(Qt::Key_F2));
  QMenu* kinds = MenuCen->addMenu(QStringLiteral("Цена по умолчанию"));
  auto* group = new QActionGroup(this);
  auto addKind = [&](const QString& text, int tag) {
    QAction* a = kinds->addAction(text, this, [this, tag] { SetPriceKind(tag); });
    a->setCheckable(true);
    a->setChecked(tag == 0);
    group->addAction(a);
  };
  addKind(QStringLiteral("Учетная цена"), 0);
  // Tags run 1 to 7 and then 101 to 107: price 8 gets 93 + 8 = 101. SetPriceKind takes the 93 off
  // again for its label.
  for (int i = 1; i <= 14; ++i) addKind(QStringLiteral("Дополнительная цена ") + QString::number(i), i <= 7 ? i : 93 + i);
  kinds->menuAction()->setVisible(globals().VideoAddCen);
  // Added to the window as well, so that the shortcuts work while the menu is closed.
  addActions(MenuCen->actions());
  StGListCen->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGListCen, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { MenuCen->exec(StGListCen->mapToGlobal(p)); });

  connect(ButPrint, &QPushButton::clicked, this, [this] { DrawItToPrint(); });
  connect(ButPrintAll, &QPushButton::clicked, this, [this] { DrawItAllToPrint(); });
  connect(ButPrintSel, &QPushButton::clicked, this, [this] { DrawItSelToPrint(); });
  connect(ButExit, &QPushButton::clicked, this, [this] { close(); });
  connect(SButInfo, &QToolButton::clicked, this, [this] { ShowPrinterInfo(); });
  // activated fires for the operator's choice and not when code changes the index; it also fires
  // when the same entry is picked again, which redraws the preview.
  connect(ComBoxType, qOverload<int>(&QComboBox::activated), this, [this](int i) { layoutChosen(i); });
  connect(ComBoxFirma->lineEdit(), &QLineEdit::editingFinished, this, [this] { WorkstationIni().writeString(QStringLiteral("Reports"), QStringLiteral("StFirma"), ComBoxFirma->currentText()); });

  // Per-operator values; errors leave the defaults.
  const QString sec = OperatorSection(kWindow);
  EdTM->setText(ReadTagOption(sec, QStringLiteral("EdTM"), EdTM->text()));
  EdDeltaX->setText(ReadTagOption(sec, QStringLiteral("EdDeltaX"), printStorage().defaultTagDeltaX()));
  EdDeltaY->setText(ReadTagOption(sec, QStringLiteral("EdDeltaY"), QStringLiteral("21")));
  EndTagOptionReads();
  resize(1000, 700);
  FormCreate();
}

TFormPrintCen::~TFormPrintCen() = default;

int TFormPrintCen::itemCount() const { return StGListCen->Count(); }
TListCenElem* TFormPrintCen::item(int i) const { return StGListCen->As<TListCenElem>(i); }

// CodePT and FCenName change together: a numbered layout drops the name, and a name selects
// kUserTagLayout.
void TFormPrintCen::SetType(int code) {
  Drawer.CodePT = code;
  Drawer.FCenName.clear();
}
void TFormPrintCen::SetTypeName(const QString& name) {
  Drawer.CodePT = kUserTagLayout;
  Drawer.FCenName = name;
}

void TFormPrintCen::ShowTypeOptions() {
  const int c = Drawer.CodePT;
  CBoxRePr->setVisible(c == 10);
  const bool slovo = c == 51 || c == 72 || c == 73;
  ComBoxSlovo->setVisible(slovo);
  LabSlovo->setVisible(slovo);
  ComBoxMat->setVisible(c == 61);
  LabMat->setVisible(c == 61);
  // The column is added once and then stays, even if another layout is chosen later; the flag
  // prevents repeated work.
  if ((c == 55 || c == 59) && !fourthColumn_) {
    fourthColumn_ = true;
    StGListCen->SetColCount(4);
    StGListCen->SetColWidth(3, 50);
    StGListCen->GridRefresh();
  }
  const bool shift = c == 64 || c == 65;
  for (QWidget* w : std::initializer_list<QWidget*>{EdTM, EdDeltaX, EdDeltaY, LabTM, LabDX, LabDY, SButInfo}) w->setVisible(shift);
  setWindowTitle(QStringLiteral("Печать ценников N ") + QString::number(c));
}

// Inserts from position 0 and does not clear the grid, so a second call would put the tags in
// twice; showEvent calls it once. Each item moves into an object that the grid then owns.
void TFormPrintCen::loadList() {
  std::vector<TListCenElem> list = LoadTagList();
  int i = 0;
  for (TListCenElem& e : list) StGListCen->AtInsert(i++, std::make_unique<TListCenElem>(std::move(e)));
  StGListCen->GridRefresh();
}

// Runs again after a change of orientation, since the page size and the margins change with it.
void TFormPrintCen::readMetrics() {
  printer::Printer& p = printer::currentPrinter();
  Drawer.PixPerInX = static_cast<int>(std::lround(p.ppiX()));
  Drawer.PixPerInY = static_cast<int>(std::lround(p.ppiY()));
  const QSizeF page = p.pageSize(), paper = p.paperSize(), off = p.offset();
  Drawer.PageResX = page.width();
  Drawer.PageResY = page.height();
  auto mm = [](double px, int ppi) { return static_cast<int>(std::nearbyint(px / ppi * 25.4)); };
  MTop = mm(off.height(), Drawer.PixPerInY);
  MLeft = mm(off.width(), Drawer.PixPerInX);
  // What the printable page and the top offset leave of the paper is the bottom margin. Paper
  // 7016, page 6816 and offset 100 pixels at 600 per inch leave 100 pixels, 4.23 mm, stored as 4.
  MBottom = mm(paper.height() - page.height() - off.height(), Drawer.PixPerInY);
  MRight = mm(paper.width() - page.width() - off.width(), Drawer.PixPerInX);
  Drawer.InitX = Drawer.InitY = 0;
}

void TFormPrintCen::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // Later shows keep the list, its marks and the options; the setup below belongs to the first
  // one.
  if (shown_) return;
  shown_ = true;
  TextPrint().DefOrient = printer::Orientation::Portrait;
  // Portrait is set before readMetrics, so that the page size is asked for in that orientation.
  printer::currentPrinter().settings.orientation = printer::Orientation::Portrait;
  loadList();
  readMetrics();
  TMyPrinter& mp = MyPrinter();
  mp.SetPreviewing(true);
  mp.SetOrientation(printer::Orientation::Portrait);
  mp.SetTitle(QStringLiteral("Лисмар /печать ценников/"));
  // The preview printer writes into the page list of the Prev widget; run sets the link again
  // before each preview.
  mp.Pages = &Prev->Pages();
  FPrintProgres = false;
  Drawer.CodeCen = 0;
  LabInfo->setVisible(globals().VideoAddCen);
  const bool val = globals().FlagUseVal || globals().FlagUseVal2;
  EdVal->setVisible(val);
  LabVal->setVisible(val);
  for (int n = 1; n <= 20; ++n) {
    QString name;
    try {
      name = KlientDir().AttrOrg(n).name();
    } catch (...) {
    }
    if (!name.trimmed().isEmpty()) ComBoxFirma->addItem(name);
  }
  // The box is editable, so a saved name shows even if it is not among the firms.
  ComBoxFirma->setCurrentText(WorkstationIni().readString(QStringLiteral("Reports"), QStringLiteral("StFirma"), QString()));
  ShowTypeOptions();
  // Activation: an empty list says so and closes the window.
  QTimer::singleShot(0, this, [this] {
    // Runs from the event loop after the show event has returned, so the message and the close do
    // not interrupt the showing. With this as context the call is dropped if the window is
    // destroyed first.
    if (itemCount() == 0) {
      ShowMessage({QStringLiteral("Ошибка !"), QStringLiteral("Список для печати ценников пустой !"), MsgIcon::Error});
      close();
      return;
    }
    StGListCen->setFocus();
    StGListCen->SetCol(1);
    StGListCen->SetRow(StGListCen->FixedRows());
  });
}

// The drawer does not follow the fields. They are copied at the start of run, so the preview and
// the print of one command both take the current values, the typed numbers still as text.
void TFormPrintCen::syncDrawer() {
  Drawer.Firma = ComBoxFirma->currentText();
  Drawer.Kurs = EdVal->text();
  Drawer.Slovo = ComBoxSlovo->currentText();
  Drawer.Mat = ComBoxMat->currentText();
  Drawer.TM = EdTM->text();
  Drawer.DeltaX = EdDeltaX->text();
  Drawer.DeltaY = EdDeltaY->text();
  Drawer.RePr = CBoxRePr->isChecked();
  Drawer.PrevPpi = screenPpi();
  Drawer.FormCenDir = FormCenDir();
}

bool TFormPrintCen::run(const std::vector<int>& items, bool preview) {
  syncDrawer();
  Drawer.FlagPrev = preview;
  // SetTagGrid comes after the settings and FlagPrev, and before CountX and CountY are read; an
  // error here strikes before a document is begun.
  Drawer.SetTagGrid();
  auto draw = [this](printer::Canvas& c, int i, int x, int y) { Drawer.DrawTag(c, *item(i), x, y); };
  if (preview) {
    TMyPrinter& mp = MyPrinter();
    mp.SetPreviewing(true);
    mp.Pages = &Prev->Pages();
    mp.BeginDoc();
    RunTagCells(items, Drawer.CountX, Drawer.CountY, {[&]() -> printer::Canvas& { return mp.Canvas(); }, [&] { mp.NewPage(); }}, draw);
    mp.EndDoc();
    Prev->SetPageNumber(1);
    Prev->update();
    return true;
  }
  printer::Printer& p = printer::currentPrinter();
  p.settings.title = QStringLiteral("Лисмар : печать ценников.");
  if (!p.beginDoc()) return false;
  try {
    TagRunTarget target{[&]() -> printer::Canvas& { return p.canvas(); }, [&] { p.newPage(); }};
    // The fixed layouts draw a tag from the item and the drawer's settings
    // alone, so their pages may be drawn at once; a user layout reads its
    // file for each tag.
    if (Drawer.CodePT != kUserTagLayout)
      target.pages = [&](int pages, const std::function<void(printer::Canvas&, int)>& drawPage) { p.drawLastPages(pages, drawPage); };
    RunTagCells(items, Drawer.CountX, Drawer.CountY, target, draw);
  } catch (...) {
    // The document is closed before the error travels on, so that the printer is not left with one
    // open.
    p.endDoc();
    throw;
  }
  return p.endDoc();
}

// Previews first, then prints unless CBoxPrev is checked. An error that strikes both runs is
// swallowed in the preview and reported from the printer run; with the box checked there is no
// printer run and the result stays true.
bool TFormPrintCen::runBoth(const std::vector<int>& items) {
  FPrintProgres = true;
  ButExit->setEnabled(false);
  bool ok = true;
  try {
    try {
      run(items, true);
    } catch (...) {
      // the preview's errors do not stop the printing
    }
    if (!CBoxPrev->isChecked()) ok = run(items, false);
  } catch (const TagLayoutError& e) {
    ShowMessage({QStringLiteral("Ошибка !"), e.text, MsgIcon::Error});
    ok = false;
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка !"), QString::fromStdString(e.what()), MsgIcon::Error});
    ok = false;
  }
  FPrintProgres = false;
  ButExit->setEnabled(true);
  return ok;
}

// Kind 0 repeats the current row: with row 2 selected, 3 copies give {2, 2, 2}. SelInd is clamped
// into the list so that the run gets a valid row. Kinds 1 and 2 keep the list's order and ignore
// copies; with nothing marked, kind 2 gives an empty set.
std::vector<int> GridRunItems(TStGGrid* g, int kind, int copies) {
  std::vector<int> out;
  const int n = g->Count();
  if (n == 0) return out;
  if (kind == 0) return std::vector<int>(static_cast<size_t>(copies), std::clamp(g->SelInd(), 0, n - 1));
  for (int i = 0; i < n; ++i)
    if (kind == 1 || g->As<TListCenElem>(i)->FSel) out.push_back(i);
  return out;
}

int AskCopies(QWidget* owner, const std::function<int()>& preset) {
  if (preset) return std::clamp(preset(), 1, 20);
  TFormGetCount d(owner);
  return std::clamp(d.exec(), 1, 20);
}

bool TFormPrintCen::DrawItToPrint() {
  // Tested before the dialog, so an empty list raises no question about copies.
  if (itemCount() == 0) return false;
  CenCount = AskCopies(this, AskCount);
  return runBoth(GridRunItems(StGListCen, 0, CenCount));
}
bool TFormPrintCen::DrawItAllToPrint() { return runBoth(GridRunItems(StGListCen, 1, 0)); }
bool TFormPrintCen::DrawItSelToPrint() { return runBoth(GridRunItems(StGListCen, 2, 0)); }

// Three places keep an orientation: text printing, the current printer and the preview printer.
// They are changed together and the metrics are read last, or preview and paper could differ.
void TFormPrintCen::setOrientation(bool landscape) {
  const printer::Orientation o = landscape ? printer::Orientation::Landscape : printer::Orientation::Portrait;
  TextPrint().DefOrient = o;
  printer::currentPrinter().settings.orientation = o;
  MyPrinter().SetOrientation(o);
  readMetrics();
}

void TFormPrintCen::layoutChosen(int index) {
  SetType(index + 1);
  ShowTypeOptions();
  setOrientation(TagLayoutLandscape(Drawer.CodePT));
  // Choosing a layout turns the view-only box on, so the print buttons just show a preview until
  // the operator clears it.
  CBoxPrev->setChecked(true);
  FPrintProgres = true;
  ButExit->setEnabled(false);
  try {
    // Previews the whole list; an error leaves the choice made and is not reported.
    run(GridRunItems(StGListCen, 1, 0), true);
  } catch (...) {
  }
  FPrintProgres = false;
  ButExit->setEnabled(true);
}

void TFormPrintCen::SetPriceKind(int tag) {
  Drawer.CodeCen = tag;
  if (tag == 0) LabInfo->setText(QStringLiteral("Учетные цены"));
  else if (tag >= 1 && tag <= 7) LabInfo->setText(QStringLiteral("Доп.цены ") + QString::number(tag));
  else if (tag >= 101 && tag <= 107) LabInfo->setText(QStringLiteral("Доп.цены ") + QString::number(tag - 93));
  else {
    // An unknown tag falls back to the base price, so this method leaves CodeCen at 0, 1 to 7 or
    // 101 to 107.
    Drawer.CodeCen = 0;
    LabInfo->setText(QStringLiteral("Учетные цены"));
  }
  StGListCen->GridRefresh();
}

void TFormPrintCen::ToggleMark() {
  if (TListCenElem* e = StGListCen->SelAs<TListCenElem>()) {
    e->FSel = !e->FSel;
    StGListCen->SelRefresh();
  }
}

void TFormPrintCen::ShowPrinterInfo() {
  auto line = [](const char16_t* t, int v) { return QString::fromUtf16(t) + QString::number(v) + QStringLiteral(" мм\n"); };
  ShowMessage({QStringLiteral("Информация о принтере."),
               line(u"Верхнее поле - ", MTop) + line(u"Левое поле - ", MLeft) + line(u"Нижнее поле - ", MBottom) +
                   line(u"Правое поле - ", MRight),
               MsgIcon::Information});
}

void TFormPrintCen::closeEvent(QCloseEvent* e) {
  // Closing is refused during a run, since run still uses the items and the preview of this
  // window.
  if (FPrintProgres) {
    e->ignore();
    return;
  }
  TFormFundament::closeEvent(e);
}

// Both this and closeEvent test the flag, because a dialog can be ended through either.
void TFormPrintCen::done(int r) {
  // No closing during a run.
  if (FPrintProgres) return;
  const QString sec = OperatorSection(kWindow);
  WriteTagOption(sec, QStringLiteral("EdTM"), EdTM->text());
  WriteTagOption(sec, QStringLiteral("EdDeltaX"), EdDeltaX->text());
  WriteTagOption(sec, QStringLiteral("EdDeltaY"), EdDeltaY->text());
  TFormFundament::done(r);
}

QObject* OpenPrintCenUser(const QString& name, QObject* owner) {
  auto* w = new TFormPrintCen(qobject_cast<QWidget*>(owner));
  // The name must be in place before show, because showEvent sets the options and the title from
  // CodePT.
  w->SetTypeName(name);
  w->show();
  return w;
}

void registerTagWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormPrintPrim"), 16, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormPrintPrim(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormPrintStic"), 16, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormPrintStic(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormVDCen"), 16, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormVDCen(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormPrintCen"), 16, [](QObject* owner, const QVariantList& args) -> QObject* {
    // The window is returned without being shown, which leaves the caller time to set a layout. A
    // first argument that is not a string is ignored.
    auto* w = new TFormPrintCen(qobject_cast<QWidget*>(owner));
    // A user layout is opened by its name.
    if (!args.isEmpty() && args.front().typeId() == QMetaType::QString) w->SetTypeName(args.front().toString());
    return w;
  });
}

}  // namespace lmw::print
