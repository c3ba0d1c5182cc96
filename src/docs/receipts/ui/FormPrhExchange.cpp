/*
 * Adds the data exchange and printing commands to a receipt window, together with the dialogs they
 * use for serial numbers, e-document previews and the Excel column choice. InstallPrhExchange
 * gives the core the callbacks it uses to ask for a file or show a preview, then creates the menu
 * actions on the two grids. Most commands pick a file or a line, hand it to the core (TPrh) and
 * refresh a grid afterwards. PrhCenPopup looks the actions up by object name and sets what is
 * visible and enabled; it runs at installation and again before a context menu opens, so names
 * must match in both places.
 */
#include "docs/receipts/ui/FormPrhExchange.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "docs/ui/ExportBuhItems.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/text/StrUtils.h"
#include "common/office/OpenOfficeCalc.h"
#include "common/StGCollect.h"
#include "common/ui/windows/FormExcel2021.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/receipts/PrhSheets.h"
#include "docs/receipts/ui/FormPrh.h"
#include "exchange/handhelds/files/MobFileName.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/office/Sheet.h"
#include "platform/office/WorkbookReader.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "print/tags/ui/FormPrintCen.h"
#include "print/tags/ui/LabelWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/main/MainMenuBar.h"

namespace lmw {

// ---- TFormSnEdit ----

TFormSnEdit::TFormSnEdit(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormSnEdit"));
  setWindowTitle(QStringLiteral("Серийные номера"));
  auto* top = new QWidget(this);
  top->setFixedHeight(120);
  auto* tl = new QVBoxLayout(top);
  LabInfo = new QLabel(top);
  LabPrim = new QLabel(top);
  LabName = new QLabel(top);
  LabRegionGTD = new QLabel(top);
  for (QLabel* l : {LabInfo, LabPrim, LabName, LabRegionGTD}) tl->addWidget(l);
  // Column 0 is a narrow cell without text that cannot be edited, and column 1 holds the serial
  // number. The handlers below test for column 1, so moving the number means changing them too.
  StGNum = new QTableWidget(0, 2, this);
  StGNum->setObjectName(QStringLiteral("StGNum"));
  StGNum->setColumnWidth(0, 45);
  StGNum->setColumnWidth(1, 240);
  StGNum->setHorizontalHeaderLabels({QString(), QString()});
  StGNum->verticalHeader()->hide();
  ButAddNum = new QPushButton(QStringLiteral("Добавить"), this);
  ButEdit = new QPushButton(QStringLiteral("Изменить"), this);
  ButDelNum = new QPushButton(QStringLiteral("Удалить"), this);
  ButAddNum->setObjectName(QStringLiteral("ButAddNum"));
  ButEdit->setObjectName(QStringLiteral("ButEdit"));
  ButDelNum->setObjectName(QStringLiteral("ButDelNum"));
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {ButAddNum, ButEdit, ButDelNum}) buttons->addWidget(b);
  buttons->addStretch();
  auto* body = new QHBoxLayout;
  body->addWidget(StGNum, 1);
  body->addLayout(buttons);
  auto* all = new QVBoxLayout(this);
  all->addWidget(top);
  all->addLayout(body, 1);
  connect(ButAddNum, &QPushButton::clicked, this, [this] { ButAddNumClick(); });
  connect(ButEdit, &QPushButton::clicked, this, [this] { ButEditClick(); });
  connect(ButDelNum, &QPushButton::clicked, this, [this] { ButDelNumClick(); });
  // itemChanged also fires when code puts an item into the table, so filling_ keeps fill() from
  // writing the list back into the core. Past that guard, an edited number goes to the core under
  // its row index.
  connect(StGNum, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (filling_ || it->column() != 1) return;
    Core.SetSN(it->row(), it->text());
  });
  resize(420, 420);
  FormCreate();
}

// Must be called before the window is shown, because FormShow() takes the label texts from the
// values stored here. FlagEdit switches the three buttons, while the cells follow Core.FEdit when
// fill() builds them.
void TFormSnEdit::SetParam(int32_t NewDocNom, TDateTime NewDocDat, int32_t NewSKUCode, const QString& NewDocInfo,
                           const QString& NewDocPrim, const QString& NewSKUName, const QString& NewGTD,
                           const QString& NewRegion, int32_t NewArt3, bool FlagEdit) {
  Core.SetParam(NewDocNom, NewDocDat, NewSKUCode, NewDocInfo, NewDocPrim, NewSKUName, NewGTD, NewRegion, NewArt3,
                FlagEdit);
  for (QPushButton* b : {ButAddNum, ButEdit, ButDelNum}) b->setEnabled(FlagEdit);
}

// The content is reloaded at every show event, not just the first one, so a window that is hidden
// and shown again reads the core anew.
void TFormSnEdit::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  FormShow();
}

void TFormSnEdit::FormShow() {
  LabInfo->setText(Core.LabInfo());
  LabPrim->setText(Core.DocPrim);
  LabName->setText(Core.LabName());
  LabRegionGTD->setText(Core.LabRegionGTD());
  // fill() has to follow this call, so that the table shows Core.List as the call leaves it.
  Core.FormShow();
  fill();
}

// Rebuilds the whole table so that row i stands for Core.List[i]. SetSN and DelNum are given plain
// row numbers, so any change in the length or order of the list needs another fill() before the
// user can act on a row.
void TFormSnEdit::fill() {
  filling_ = true;
  StGNum->setRowCount(static_cast<int>(Core.List.size()));
  for (int i = 0; i < static_cast<int>(Core.List.size()); ++i) {
    auto* key = new QTableWidgetItem;
    key->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    StGNum->setItem(i, 0, key);
    auto* sn = new QTableWidgetItem(Core.List[static_cast<size_t>(i)].SN);
    // A new table item is editable by default, so the flags are set explicitly. Without Core.FEdit
    // the number can still be selected but not changed.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Core.FEdit) f |= Qt::ItemIsEditable;
    sn->setFlags(f);
    StGNum->setItem(i, 1, sn);
  }
  filling_ = false;
}

void TFormSnEdit::ButAddNumClick() {
  if (!Core.FEdit) return;
  Core.AddNum();
  fill();
}

void TFormSnEdit::ButEditClick() {
  // Only opens the cell editor, and only when the current cell is in the number column. The new
  // text reaches the core later, through the itemChanged handler.
  if (!Core.FEdit || StGNum->currentColumn() != 1 || !StGNum->currentItem()) return;
  StGNum->editItem(StGNum->currentItem());
}

void TFormSnEdit::ButDelNumClick() {
  const int row = StGNum->currentRow();
  // currentRow() is -1 when no cell is current. The check against the list size keeps DelNum
  // within the list, and the question is asked only once there is a row to delete.
  if (!Core.FEdit || row < 0 || row >= static_cast<int>(Core.List.size())) return;
  if (!MesQuestionWarn(QStringLiteral("Продолжить удаление ?"))) return;
  Core.DelNum(row);
  fill();
}

// ---- The e-document previews ----

TFormInfoDoc::TFormInfoDoc(QWidget* parent, TEdiKind kind) : TFormFundament(parent), Kind(kind) {
  setObjectName(kind == TEdiKind::XML ? QStringLiteral("FormInfoXML") : QStringLiteral("FormInfoEDI"));
  setWindowTitle(QStringLiteral("Информация о документе"));
  auto* top = new QHBoxLayout;
  ButNextStep = new QPushButton(QStringLiteral("Продолжить загрузку"), this);
  ButNextStep->setObjectName(QStringLiteral("ButNextStep"));
  top->addWidget(ButNextStep);
  top->addStretch();
  const QStringList titles = InfoEdiTitles(kind);
  StGInfo = new QTableWidget(0, static_cast<int>(titles.size()), this);
  StGInfo->setObjectName(QStringLiteral("StGInfo"));
  StGInfo->setHorizontalHeaderLabels(titles);
  StGInfo->verticalHeader()->hide();
  StGInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const std::vector<int> w = InfoEdiWidths(kind);
  for (int c = 0; c < static_cast<int>(w.size()); ++c) StGInfo->setColumnWidth(c, w[static_cast<size_t>(c)]);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(StGInfo, 1);
  // Accepted is what tells a modal caller that loading should go on; closing the window in another
  // way gives Rejected.
  connect(ButNextStep, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  resize(1000, 500);
  FormCreate();
}

// Shows the lines ordered by nn() without changing the caller's vector: only pointers are sorted.
// The stable sort keeps lines with equal numbers in their incoming order, so 2, 1, 2 becomes 1,
// first 2, second 2. The pointers are used only during this call and the cells keep their own
// text, so the vector need not outlive the window.
void TFormInfoDoc::SetLines(const std::vector<TNkElem>& lines) {
  std::vector<const TNkElem*> rows;
  for (const TNkElem& e : lines) rows.push_back(&e);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TNkElem* a, const TNkElem* b) { return a->tl.nn() < b->tl.nn(); });
  StGInfo->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < StGInfo->columnCount(); ++c) {
      auto* it = new QTableWidgetItem(InfoEdiCell(Kind, *rows[static_cast<size_t>(r)], c));
      // The fifth column gets a cyan background when the line's c1 is zero, so these lines stand
      // out in the preview.
      if (c == 4 && rows[static_cast<size_t>(r)]->c1 == 0) it->setBackground(QColor(0, 255, 255));
      StGInfo->setItem(r, c, it);
    }
}

// ---- The column dialog ----

TFormEZDialPr::TFormEZDialPr(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormEZDialPr"));
  setWindowTitle(QStringLiteral("Загрузка из Excel"));
  auto* form = new QFormLayout(this);
  ComBoxList = new QComboBox(this);
  ComBoxList->setObjectName(QStringLiteral("ComBoxList"));
  form->addRow(QStringLiteral("Лист"), ComBoxList);
  EdRow = new QSpinBox(this);
  // The upper limit is the number of rows in an xlsx sheet. Rows count from 1, as Excel shows
  // them.
  EdRow->setRange(1, 1048576);
  EdRow->setObjectName(QStringLiteral("EdRow"));
  form->addRow(QStringLiteral("Первая строка"), EdRow);
  // The order of these labels is a contract with Choice(), which matches the boxes to its fields
  // by position. The two empty labels belong to the second and third additional prices, which
  // share the caption above them.
  const QStringList labels{QStringLiteral("Колонка кодов (обязательно)"),
                           QStringLiteral("Колонка наименования (обязательно)"),
                           QStringLiteral("Колонка количества  (обязательно)"),
                           QStringLiteral("Колонка учетной цены"),
                           QStringLiteral("Колонка закупочной цены"),
                           QStringLiteral("Колонки доп. цен 1,2,3"),
                           QString(),
                           QString(),
                           QStringLiteral("Колонка кода поставщика"),
                           QStringLiteral("Колонка код товарной группы"),
                           QStringLiteral("Колонка секции"),
                           QStringLiteral("Колонка примечания (серт.)"),
                           QStringLiteral("Колонка страна(производитель)"),
                           QStringLiteral("Колонка штри-кода"),
                           QStringLiteral("Колонка код у производителя (2)"),
                           QStringLiteral("Колонка дополнительный код"),
                           QStringLiteral("Колонка код у производителя (3)")};
  // The "none" entry takes index 0, so a box's index is also the column number counted from 1: A
  // gives 1, C gives 3 and Z gives 26. Zero therefore means that the column is not used, and
  // columns after Z cannot be chosen.
  QStringList letters{QStringLiteral("нет")};
  for (int c = 0; c < 26; ++c) letters << office::columnName(c);
  for (const QString& l : labels) {
    auto* b = new QComboBox(this);
    b->addItems(letters);
    Columns.push_back(b);
    form->addRow(l, b);
  }
  auto* ok = new QPushButton(QStringLiteral("Продолжить"), this);
  form->addRow(ok);
  connect(ok, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  FormCreate();
}

void TFormEZDialPr::SetSheets(const QStringList& names) {
  ComBoxList->clear();
  // The sheet number, counted from 1, is kept as the item's data, and Choice() reads that instead
  // of the position in the box.
  for (int i = 0; i < names.size(); ++i) ComBoxList->addItem(names[i], i + 1);
  ComBoxList->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

TEZDialChoice TFormEZDialPr::Choice() const {
  TEZDialChoice c;
  // With an empty sheet list there is no current data, and sheet 1 is taken.
  c.Sheet = ComBoxList->currentData().isValid() ? ComBoxList->currentData().toInt() : 1;
  c.FirstRow = EdRow->value();
  // One pointer for each of the 17 column boxes, in the order of the labels in the constructor. A
  // box added there without a pointer here would make the loop below run past the end of the
  // array.
  int* fields[] = {&c.Code, &c.Name, &c.Kol,  &c.Cen,     &c.Cz,      &c.Dop1,   &c.Dop2,  &c.Dop3,  &c.Pst,
                   &c.Gr,   &c.Sek,  &c.Prim, &c.Country, &c.BarCode, &c.Name51, &c.Name8, &c.NameFs};
  for (size_t i = 0; i < Columns.size(); ++i) *fields[i] = Columns[i]->currentIndex();
  return c;
}

// ---- The commands ----

namespace {

bool isVarnet() { return globals().ConfigCode == QStringLiteral("Varnet"); }

int currentLine(TFormPrh* w) {
  const int i = w->StGBody->Row() - w->StGBody->FixedRows();
  return i >= 0 && i < w->Prh().StGBody().Count() ? i : (w->Prh().StGBody().Count() > 0 ? 0 : -1);
}

// The action is a child of the window, which lets findAct() reach it by name and deletes it with
// the window. It appears in no menu until the caller adds it to a widget or submenu. Exceptions
// from the command end here as an error message, because they must not travel through Qt's signal
// delivery.
QAction* formPrhExchangeAct(TFormPrh* w, const char* name, const QString& caption, const std::function<void()>& f) {
  auto* a = new QAction(caption, w);
  a->setObjectName(QString::fromLatin1(name));
  QObject::connect(a, &QAction::triggered, w, [f] {
    try {
      f();
    } catch (const std::exception& e) {
      MesError(QString::fromUtf8(e.what()));
    }
  });
  return a;
}

QMenu* submenu(TFormPrh* w, const char* name, const QString& caption, QWidget* owner) {
  auto* m = new QMenu(caption, w);
  m->setObjectName(QString::fromLatin1(name));
  auto* a = m->menuAction();
  // The menu and its action carry the same name on purpose: PrhCenPopup searches for a QAction to
  // show or hide the entry, and for a QMenu to add items to it.
  a->setObjectName(QString::fromLatin1(name));
  owner->addAction(a);
  return m;
}

void writeSheet(TFormPrh* w, const TPrhSheet& s) {
  auto* x = new TFormExcel2021(w);
  x->OpenNew(0);
  // WidthsInch is indexed from 0, while the sheet's columns are numbered from 1.
  for (size_t c = 0; c < s.WidthsInch.size(); ++c) x->SetWithInch(static_cast<int>(c) + 1, s.WidthsInch[c]);
  for (const TPrhSheetCell& c : s.Cells) x->TypeCell(c.Row, c.Col, c.Text, c.Bold ? 1 : 0);
  x->close();
  delete x;
}

void writeCalc(const TPrhSheet& s) {
  TOpenOfficeCalc calc;
  if (calc.Connect() && calc.CreateDocument()) {
    // Calc measures widths in hundredths of a millimetre, and an inch has 2540 of them, so 1.5
    // inches become 3810. Only widths and texts are written here; the Bold mark of a cell is not
    // used.
    for (size_t c = 0; c < s.WidthsInch.size(); ++c)
      calc.ColumnWidth(static_cast<int>(c) + 1, static_cast<int>(std::lround(s.WidthsInch[c] * 2540)));
    for (const TPrhSheetCell& c : s.Cells) calc.SetCellText(c.Row, c.Col, c.Text);
  }
  calc.Disconnect();
}

void snNum(TFormPrh* w) {
  // Serial numbers are available only in SQL mode. The menu entry is hidden otherwise, and this
  // check gives message 300 if the command is still reached.
  if (!globals().InfoSQLMode) {
    ShowMessCode(300);
    return;
  }
  TPrh& p = w->Prh();
  const int i = currentLine(w);
  if (i < 0) return;
  const Prihod_2& t = p.BodyItem(i)->tl;
  const Prihod_1& z = p.zp;
  TFormSnEdit f(w);
  // The dialog lives on the stack, so Qt must not delete it when it closes. The other stack
  // dialogs below need the same setting.
  f.setAttribute(Qt::WA_DeleteOnClose, false);
  // The goods number is stored as a floating value and is cut to a whole one, so 12.5 would give
  // 12. The last argument, which decides whether the numbers can be edited, comes from the
  // header's f1() and not from the core's FEdit.
  f.SetParam(z.n(), EncodeDateSafe(z.d(), z.m(), z.g()), static_cast<int32_t>(std::trunc(t.nn())),
             NameKl(z.k_p(), false) + QLatin1Char(' ') + QString::number(z.k_p()), z.prim(), TrimStrMode(t.name(), 5),
             t.name4(), t.name3(), t.art3(), z.f1());
  f.exec();
}

void loadExcel(TFormPrh* w) {
  TPrh& p = w->Prh();
  if (!p.FEdit) return;
  // The configured export folder is where the file dialog starts; if none is set, EXPORT under the
  // base folder is used.
  const QString dir = globals().DirExport.isEmpty() ? fs::joinPath(globals().DirBase, QStringLiteral("EXPORT")) : globals().DirExport;
  const QString path =
      shell::AskOpenFile(w, QStringLiteral("Файлы Excel (*.xls*)"), QStringLiteral("Загрузка заказа из Excel"), dir);
  if (path.isEmpty()) return;
  QStringList names;
  // The sheet names are read before the column dialog because it has to offer them. A workbook
  // that cannot be read is reported here and the receipt stays as it was.
  try {
    names = office::workbookSheetNames(path);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    return;
  }
  TEZDialChoice c;
  // When a function is set in prhExcelColumns(), it supplies the choice and the dialog is not
  // created.
  if (prhExcelColumns()) {
    c = prhExcelColumns()(w, names);
  } else {
    TFormEZDialPr d(w);
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    d.SetSheets(names);
    d.exec();  // the choices made when it closes are used
    c = d.Choice();
  }
  p.LoadOfExcel(path, c);
  w->StGBody->GridRefresh();
}

// The start folder comes from MobDirIn in viro.ini, with an empty string when the key is absent.
// Cancelling the file dialog gives an empty path and loads nothing.
void loadViro(TFormPrh* w) {
  const ini::IniFile viro(fs::joinPath(globals().DirCommon, QStringLiteral("viro.ini")));
  const QString path =
      shell::AskOpenFile(w, QStringLiteral("Приходные накладные (*.info_buy);;Все файлы (*)"),
                         QStringLiteral("Загрузка приходной накладной"),
                         viro.readString(QStringLiteral("Config"), QStringLiteral("MobDirIn"), QString()));
  if (path.isEmpty()) return;
  w->Prh().LoadViroXML(path);
}

void loadPPC(TFormPrh* w) {
  const QString path =
      shell::AskOpenFile(w, QStringLiteral("Файлы КПК (*.zz);;Все файлы (*)"), QStringLiteral("Загрузить с КПК"),
                         handheld::ReadMobDir(QStringLiteral("EdMobDirSklad")));
  if (path.isEmpty()) return;
  w->Prh().LoadOfPPC(path);
  // This load refreshes StGBaza, whereas the Excel and e-document loads refresh StGBody.
  w->StGBaza->GridRefresh();
}

// Builds the tags from the receipt's lines and passes them straight to the label window. With all
// set, a receipt without lines still makes the call, with an empty list.
void labels(TFormPrh* w, bool all) {
  TPrh& p = w->Prh();
  std::vector<TListCen> tags;
  if (all) {
    for (int i = 0; i < p.StGBody().Count(); ++i) tags.push_back(PrhTagOfLine(p.BodyItem(i)->tl, true));
  } else {
    // One label needs a current line: without lines nothing opens.
    const int i = currentLine(w);
    if (i < 0) return;
    tags.push_back(PrhTagOfLine(p.BodyItem(i)->tl, true));
  }
  print::OpenPrintBarCode(w, tags);
}

void printCenAll(TFormPrh* w) {
  // The tags are written first because the print window is given none directly, only its type.
  PrhRewriteTags(w->Prh());
  print::TFormPrintCen f(w);
  f.setAttribute(Qt::WA_DeleteOnClose, false);
  f.SetType(1);
  f.exec();
}

// Brings the menu state up to date just before a context menu opens. It returns false so that the
// event goes on to the grid, which still has to show the menu.
class PopupFilter : public QObject {
 public:
  PopupFilter(TFormPrh* w, QObject* parent) : QObject(parent), w_(w) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ContextMenu) PrhCenPopup(w_);
    return false;
  }

 private:
  TFormPrh* w_;
};

// Searches all descendants of the window and returns null when the name is not found, which is why
// the callers test the result.
QAction* findAct(TFormPrh* w, const char* name) { return w->findChild<QAction*>(QString::fromLatin1(name)); }

}  // namespace

void PrhCenPopup(TFormPrh* w) {
  const bool sn = globals().InfoSQLMode;
  if (QAction* a = findAct(w, "MenuSnNum")) {
    a->setVisible(sn);
    a->setEnabled(sn);
  }
  if (QAction* a = findAct(w, "MenuSerial")) a->setVisible(isVarnet());
  // The submenu is shown by configuration but enabled only while the receipt is being edited, so
  // it has to be worked out again at each opening.
  if (QAction* a = findAct(w, "MenuLineNum")) {
    a->setVisible(isVarnet());
    a->setEnabled(isVarnet() && w->Prh().FEdit);
  }
  if (QAction* a = findAct(w, "MenuLoadViro")) a->setVisible(isVarnet());
  // The operator's profiles: once per window, while the menus are on.
  QMenu* video = w->findChild<QMenu*>(QStringLiteral("MenuVideoSBIS"));
  QMenu* load = w->findChild<QMenu*>(QStringLiteral("MenuLoadSBIS"));
  if (!video || !load) return;
  const bool on = SbisMenuOn();
  video->menuAction()->setVisible(on);
  load->menuAction()->setVisible(on);
  // InstallPrhExchange puts one standard entry in each submenu, so more than one action means that
  // the profiles are already there: three profiles make four entries. Checking one submenu is
  // enough because both are filled together. If the profile list was empty, the next opening tries
  // again.
  if (!on || video->actions().size() > 1) return;
  for (const TSbisProfile& p : SbisProfiles()) {
    for (QMenu* m : {video, load}) {
      const bool view = m == video;
      auto* a = new QAction(p.Name, m);
      a->setData(p.Code);
      a->setActionGroup(nullptr);
      // The profile's code and name are copied into the handler, since p refers to an element that
      // is gone once the loop ends. The view flag tells showing from loading, so one handler
      // serves both submenus.
      QObject::connect(a, &QAction::triggered, w, [w, view, code = p.Code, name = p.Name] {
        w->Prh().LoadOfSBIS(view, code, name);
        w->StGBody->GridRefresh();
      });
      m->addAction(a);
    }
  }
}

// Call it once for a window, after its grids and core exist: a second call would add every entry
// and event filter again. The callbacks hold a plain pointer to the window, which works because
// the window owns the core that keeps them.
void InstallPrhExchange(TFormPrh* w) {
  TPrh& p = w->Prh();
  QWidget* body = w->StGBody;
  QWidget* baza = w->StGBaza;
  // The core passes the title first and AskOpenFile takes the filter first, so the arguments
  // change places here.
  p.askOpenEDI = [w](const QString& title, const QString& filter, const QString& dir) {
    return shell::AskOpenFile(w, filter, title, dir);
  };
  // Returns true only when a modal preview was closed with its continue button, which the core can
  // take as leave to load. A non-modal preview returns false at once, stays open beside the
  // receipt and deletes itself when closed.
  p.showInfoEDI = [w](TEdiKind kind, const std::vector<TNkElem>& lines, bool modal, bool buttonEnabled) {
    TFormInfoDoc* f = kind == TEdiKind::XML ? static_cast<TFormInfoDoc*>(new TFormInfoXML(w)) : new TFormInfoEDI(w);
    f->ButNextStep->setEnabled(buttonEnabled);
    f->SetLines(lines);
    if (!modal) {
      f->setAttribute(Qt::WA_DeleteOnClose, true);
      f->show();
      return false;
    }
    // The modal window must survive exec(), since it is deleted by hand after the result has been
    // read.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    const bool ok = f->exec() == QDialog::Accepted;
    delete f;
    return ok;
  };
  p.showSerialReport = [w](const std::shared_ptr<report::Report>& r) {
    report::showPreviewDialog(w, r.get(), QStringLiteral("Серийные номера"));
  };
  auto refreshBody = [w] { w->StGBody->GridRefresh(); };

  // The lines menu.
  QAction* sn = formPrhExchangeAct(w, "MenuSnNum", QStringLiteral("Серийные номера"), [w] { snNum(w); });
  sn->setShortcut(QKeySequence(Qt::Key_F11));
  // F11 works only while the focus is in the lines grid or one of its child widgets, so the same
  // key stays free elsewhere in the window.
  sn->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  body->addAction(sn);
  QMenu* serial = submenu(w, "MenuSerial", QStringLiteral("Серийные номера"), body);
  serial->addAction(
      formPrhExchangeAct(w, "MenuSetSerial", QStringLiteral("Присвоить серийные номера"), [w] { w->Prh().SetSerial(); }));
  serial->addAction(
      formPrhExchangeAct(w, "MenuPrintSerial", QStringLiteral("Печать серийных номеров"), [w] { w->Prh().PrintSerial(); }));
  QMenu* lineNum = submenu(w, "MenuLineNum", QStringLiteral("Порядковые номера"), body);
  lineNum->addAction(formPrhExchangeAct(w, "MenuSetLineNum", QStringLiteral("Создать отсутствующие порядковые номера"), [w] {
    // Editing is checked again at the moment of the command, because the submenu's enabled state
    // dates from the last call of PrhCenPopup.
    if (w->Prh().FEdit) w->Prh().SetLineNum();
  }));
  lineNum->addAction(formPrhExchangeAct(w, "MenuSetLineNumNew", QStringLiteral("Создать заново все порядковые номера"), [w] {
    if (w->Prh().FEdit) w->Prh().SetLineNumNew();
  }));
  lineNum->addAction(formPrhExchangeAct(w, "MenuSetOneLineNum", QStringLiteral("Создать порядковый номер"), [w] {
    if (w->Prh().FEdit) w->Prh().SetOneLineNum(currentLine(w));
  }));
  body->addAction(formPrhExchangeAct(w, "MenuLoadOfExcel", QStringLiteral("Загрузить из Excel"), [w] { loadExcel(w); }));
  body->addAction(
      formPrhExchangeAct(w, "MenuVideoEDI", QStringLiteral("Показать информацию из EDI"), [w] { w->Prh().LoadOfEDI(true); }));
  // The entry that shows EDI information passes true and works without editing. This one passes
  // false to load, so it requires editing and redraws the lines.
  body->addAction(formPrhExchangeAct(w, "MenuLoadEDI", QStringLiteral("Загрузить из EDI"), [w, refreshBody] {
    if (!w->Prh().FEdit) return;
    w->Prh().LoadOfEDI(false);
    refreshBody();
  }));
  body->addAction(
      formPrhExchangeAct(w, "MenuVideoXML", QStringLiteral("Показать информацию из XML"), [w] { w->Prh().LoadOfXML(true, false); }));
  body->addAction(formPrhExchangeAct(w, "MenuLoadXML", QStringLiteral("Загрузить из XML"), [w, refreshBody] {
    if (!w->Prh().FEdit) return;
    w->Prh().LoadOfXML(false, false);
    refreshBody();
  }));
  // Differs from the ordinary XML load only in the second argument, which asks for the lines
  // without prices.
  body->addAction(formPrhExchangeAct(w, "MenuLoadNotCenXML", QStringLiteral("Загрузить из XML без цен"), [w, refreshBody] {
    if (!w->Prh().FEdit) return;
    w->Prh().LoadOfXML(false, true);
    refreshBody();
  }));
  QMenu* videoSbis = submenu(w, "MenuVideoSBIS", QStringLiteral("Показать информацию из ЭДО"), body);
  // The standard entry has code 0 and is always present. PrhCenPopup relies on it being the only
  // entry until the profiles are added.
  QAction* v0 = formPrhExchangeAct(w, "MenuVideoSBIS0", QStringLiteral("стандартная обработка"),
                    [w] { w->Prh().LoadOfSBIS(true, 0, QStringLiteral("стандартная обработка")); });
  videoSbis->addAction(v0);
  QMenu* loadSbis = submenu(w, "MenuLoadSBIS", QStringLiteral("Загрузить из ЭДО"), body);
  loadSbis->addAction(formPrhExchangeAct(w, "MenuLoadSBIS0", QStringLiteral("стандартная обработка"), [w, refreshBody] {
    w->Prh().LoadOfSBIS(false, 0, QStringLiteral("стандартная обработка"));
    refreshBody();
  }));
  // Both submenus start hidden, and PrhCenPopup shows them when SbisMenuOn() allows it.
  videoSbis->menuAction()->setVisible(false);
  loadSbis->menuAction()->setVisible(false);
  QAction* loadPpc = formPrhExchangeAct(w, "MenuLoadOfPPC", QStringLiteral("Загрузить с КПК"), [w] { loadPPC(w); });
  QAction* expPpc = formPrhExchangeAct(w, "MenuExpPPC", QStringLiteral("Отправить на КПК"), [w] { w->Prh().ExportToPPC(); });
  QAction* expPpc2 = formPrhExchangeAct(w, "MenuExpPPC2", QStringLiteral("Отправить список на КПК"), [w] { w->Prh().ExportToPPC2(); });
  // Both grids share the same action objects, so a change to one of these actions shows in both
  // menus.
  for (QAction* a : {loadPpc, expPpc, expPpc2}) {
    body->addAction(a);
    baza->addAction(a);
  }
  // The batch of the accounting export.
  AddExportBuhItems(body, w, "MovePrhTemp", [w] { return QList<int>{int(w->Prh().zp.n())}; });
  // Sheets, tags and labels.
  body->addAction(formPrhExchangeAct(w, "MenuExpExcel", QStringLiteral("Экспорт в Excel"),
                      [w] { writeSheet(w, PrhInvoiceSheet(w->Prh(), false)); }));
  body->addAction(formPrhExchangeAct(w, "MenuExpExcelBar", QStringLiteral("Экспорт в Excel со штрих-кодами"),
                      [w] { writeSheet(w, PrhInvoiceSheet(w->Prh(), true)); }));
  body->addAction(formPrhExchangeAct(w, "MenuExpCalc", QStringLiteral("Экспорт в OpenOffice.org Calc"),
                      [w] { writeCalc(PrhInvoiceSheet(w->Prh(), false)); }));
  body->addAction(formPrhExchangeAct(w, "MenuExpExcelDop", QStringLiteral("Экспорт приложения в Excel"),
                      [w] { writeSheet(w, PrhAppendixSheet(w->Prh())); }));
  QMenu* cen = submenu(w, "MenuPrintCenGr", QStringLiteral("Печать ценников"), body);
  cen->addAction(formPrhExchangeAct(w, "MenuInsCen", QStringLiteral("Добавить строку в печать ценников"), [w] {
    // With false, only the line of the given index is added, and the count check keeps -1 from
    // being passed. The next command passes true for all lines, where -1 merely fills the place of
    // the index.
    if (w->Prh().StGBody().Count() > 0) PrhAppendTags(w->Prh(), false, currentLine(w));
  }));
  cen->addAction(formPrhExchangeAct(w, "MenuInsCenAll", QStringLiteral("Добавить все строки в печать ценников"),
                     [w] { PrhAppendTags(w->Prh(), true, -1); }));
  cen->addAction(formPrhExchangeAct(w, "MenuPrintCenAll",
                     QStringLiteral("Добавить все строки в печать ценников и открыть окно печати"),
                     [w] { printCenAll(w); }));
  body->addAction(formPrhExchangeAct(w, "MenuPrintBarCode", QStringLiteral("Печать этикеток для строки"), [w] { labels(w, false); }));
  body->addAction(formPrhExchangeAct(w, "MenuPrintAllBarCode", QStringLiteral("Печать всех этикеток"), [w] { labels(w, true); }));
  // The goods list menu.
  QAction* viro = formPrhExchangeAct(w, "MenuLoadViro", QStringLiteral("Загрузить из XML (пиво)"), [w] { loadViro(w); });
  viro->setVisible(isVarnet());
  baza->addAction(viro);
  body->installEventFilter(new PopupFilter(w, w));
  baza->installEventFilter(new PopupFilter(w, w));
  // Sets the first state at once, so that the F11 shortcut is right even before a context menu has
  // been opened.
  PrhCenPopup(w);
}

// The window is shown before NewFromHub fills the receipt, so both grids and the header have to be
// redrawn afterwards. The owner becomes the parent of the returned window and deletes it if it is
// still open by then.
TFormPrh* OpenPrhFromHub(QWidget* owner, int32_t DocN, TDateTime DocDat, const TStGCollect& StGItems) {
  auto* w = new TFormPrh(owner);
  w->show();
  w->Prh().NewFromHub(DocN, DocDat, StGItems);
  w->StGBaza->GridRefresh();
  w->StGBody->GridRefresh();
  w->ShowHeader();
  return w;
}

}  // namespace lmw
