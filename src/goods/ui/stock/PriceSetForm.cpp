/*
 * Keeps named price lists on three pages: the names, a grid that edits one list's rows beside the
 * goods, and a print view. The names are in StGList, the rows in StGPrice and the goods in
 * StGBaza. ShowPage drives the rest: leaving the grid page writes the rows to the list's file and
 * then gives up the window lock; entering it takes the lock where one is used, sets the edit mode
 * and loads the rows. Row edits stay in the grid until that save. Print view, report and table
 * exports work from the grid's rows.
 */
#include "goods/ui/stock/PriceSetForm.h"
#include "goods/GoodsStorage.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "common/FileCopy.h"
#include "common/office/PrintForms.h"
#include "common/Utilities.h"
#include "common/WindowLock.h"
#include "exchange/handhelds/files/MobFileName.h"
#include "goods/price/PriceSetExport.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "goods/price/PriceSetFiles.h"
#include "goods/price/PriceSetReport.h"
#include "common/office/OpenOfficeCalc.h"
#include "common/ui/windows/FormExcel2021.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "platform/fs/IoError.h"
#include "shell/menu/MainMenu.h"
#include "shell/operators/OperRights.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"

namespace lmw::goods {

namespace {

constexpr int kNetMarkCode = 1005;
const QColor kRed(0xFF, 0x00, 0x00);

// The window lock of one price list: the lock layer takes plain names only,
// so the list's name is reduced to a digest every workstation derives alike.
QString listLockName(const QString& name) {
  // The SHA-1 of the UTF-8 name is written in hex and cut to 24 digits, so a lock name is always
  // 30 plain characters with the prefix. The same list name gives the same lock everywhere, and a
  // name differing only in letter case gives another.
  return QStringLiteral("price_") +
         QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(24));
}

QString price10(double x) { return FormatFixed(10, 2, x, DefaultFormatSettings(), true); }

// Options are kept per operator: operator 7 has the section FormPriceSet_7 for this window.
QString optionSection(const QObject* w) {
  return w->objectName() + QLatin1Char('_') + QString::number(globals().CurOperCode);
}

}  // namespace

// Answers a reference to the one static function, so assigning to it replaces the question for the
// whole program. The default gives the folder of the chosen file, or an empty string when no file
// was chosen, and the menu command then sends nothing.
std::function<QString(QWidget*)>& TFormPriceSet::AskHandheldDir() {
  // The handheld file dialog; the send needs its folder.
  static std::function<QString(QWidget*)> f = [](QWidget*) {
    const QString file = handheld::GetMobFileName(QStringLiteral("price2.zz"),
                                                  QStringLiteral("Передача прайс-листа и товарных остатков на КПК"), false);
    return file.isEmpty() ? QString() : QFileInfo(file).path();
  };
  return f;
}

std::function<bool(QWidget*, double&, int&, int&)>& TFormPriceSet::AskSalePrc() {
  static std::function<bool(QWidget*, double&, int&, int&)> f = AskSalePrcDialog;
  return f;
}

TFormSalePrc::TFormSalePrc(QWidget* parent) : TFormFundament(parent) {
  // AskSalePrcDialog makes this dialog on the stack and reads its fields after it closes, so it
  // must not delete itself.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(QStringLiteral("Скидка / наценка"));
  EdProc = new QLineEdit(QStringLiteral("0"), this);
  CBoxBCen = new QComboBox(this);
  CBoxBCen->addItem(QStringLiteral("основная цена"));
  for (int i = 1; i <= 7; ++i) CBoxBCen->addItem(QStringLiteral("%1-я дополнительная цена").arg(i));
  CBoxR = new QComboBox(this);
  // The positions here and in the price box above are passed on as plain numbers: 0 is the main
  // price and 1 to 7 the additional ones, and PriceSetRoundDigits receives the rounding position.
  // Inserting an entry in the middle would change what the later ones mean.
  CBoxR->addItems({QStringLiteral("до 1-й копейки"), QStringLiteral("до 10-и копеек"), QStringLiteral("до 1-го рубля"),
                   QStringLiteral("до 10-и рублей")});
  BSave = new QPushButton(QStringLiteral("Выполнить"), this);
  BExit = new QPushButton(QStringLiteral("Отменить"), this);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(new QLabel(QStringLiteral("Процент скидки(-) / наценки(+)"), this));
  lay->addWidget(EdProc);
  lay->addWidget(new QLabel(QStringLiteral("Базовая цена"), this));
  lay->addWidget(CBoxBCen);
  lay->addWidget(new QLabel(QStringLiteral("Округление"), this));
  lay->addWidget(CBoxR);
  auto* bar = new QHBoxLayout;
  bar->addWidget(BSave);
  bar->addWidget(BExit);
  lay->addLayout(bar);
  connect(BSave, &QPushButton::clicked, this, [this] {
    BSaveClick();
    accept();
  });
  connect(BExit, &QPushButton::clicked, this, &QDialog::reject);
  // textEdited comes only from typing, not from setText, so correcting the separator here does not
  // call the handler again.
  connect(EdProc, &QLineEdit::textEdited, this, [this](const QString& t) {
    const QString n = NormDecimalSep(t);
    if (n != t) EdProc->setText(n);
  });
  connect(EdProc, &QLineEdit::editingFinished, this, [this] {
    double v = 0;
    if (!TryStrToFloat(EdProc->text(), DefaultFormatSettings(), v)) {
      EdProc->setText(QStringLiteral("0"));
      EdProc->setFocus();
    }
  });
  FormCreate();
}

void TFormSalePrc::BSaveClick() {
  double v = 0;
  Proc = TryStrToFloat(NormDecimalSep(EdProc->text()), DefaultFormatSettings(), v) ? v : 0;
  BaseIndex = CBoxBCen->currentIndex();
  RoundIndex = CBoxR->currentIndex();
}

// The three results are written only after acceptance; on cancel the caller's values stay as they
// were.
bool AskSalePrcDialog(QWidget* owner, double& percent, int& base, int& round) {
  TFormSalePrc d(owner);
  if (d.ShowModal() != QDialog::Accepted) return false;
  percent = d.Proc;
  base = d.BaseIndex;
  round = d.RoundIndex;
  return true;
}

TFormPriceSet::TFormPriceSet(QWidget* parent, int account) : TFormFundament(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("FormPriceSet"));
  setWindowTitle(QStringLiteral("Прайс-листы"));
  resize(1000, 600);
  // An account of 0 or more wins, then the one kept in the menu state, and the global default is
  // used when that is negative as well. LoadGoods reads the goods of this account.
  Account = account >= 0 ? account : shell::menuState().PriceSetAccount;
  if (Account < 0) Account = globals().DefShSkl;

  PCPrice = new QTabWidget(this);
  SheetList = new QWidget;
  SheetGrid = new QWidget;
  SheetPrint = new QWidget;
  PCPrice->addTab(SheetList, QStringLiteral("Список"));
  PCPrice->addTab(SheetGrid, QStringLiteral("Табличный вид"));
  PCPrice->addTab(SheetPrint, QStringLiteral("Печатный вид"));
  ButExit = new QPushButton(QStringLiteral("Выход"), this);
  connect(ButExit, &QPushButton::clicked, this, &QWidget::close);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(PCPrice, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(ButExit);
  lay->addLayout(bottom);

  // The list page.
  StGList = new TStGGrid(SheetList);
  StGList->SetColCount(Varnet() ? 3 : 2);
  StGList->SetColWidth(1, 400);
  StGList->SetCells(1, 0, QStringLiteral("Наименование"));
  StGList->AsStringXE = [this](TStGCollect* g, int col, int row) -> QString {
    const TNameRec* n = g->As<TNameRec>(row);
    if (col == 1) return n->Name;
    if (col == 2 && Varnet() && goodsStorage().keepsNetMarks() && goodsStorage().infoInt(kNetMarkCode, n->Name) == 1)
      return QStringLiteral("Сетевой");
    return {};
  };
  ButNew = new QPushButton(QStringLiteral("Новый"));
  ButDel = new QPushButton(QStringLiteral("Удалить"));
  ButCopy = new QPushButton(QStringLiteral("Копировать"));
  ButEdit = new QPushButton(QStringLiteral("Изменить"));
  auto* listBar = new QHBoxLayout;
  for (QPushButton* b : {ButNew, ButDel, ButCopy, ButEdit}) listBar->addWidget(b);
  listBar->addStretch();
  auto* listLay = new QVBoxLayout(SheetList);
  listLay->addWidget(StGList, 1);
  listLay->addLayout(listBar);
  GEdit = new QLineEdit(StGList->viewport());
  GEdit->hide();
  connect(GEdit, &QLineEdit::editingFinished, this, [this] {
    // Enter and the later loss of focus can both send editingFinished. The first hides the editor,
    // so the second stops here and does not rename again.
    if (!GEdit->isVisible()) return;
    GEdit->hide();
    RenameTo(GEdit->text());
    StGList->setFocus();
  });
  PMList = new QMenu(this);
  // WidgetShortcut ties the keys to the list grid itself. Delete is also used for rows on the grid
  // page, so a grid must answer only while it has the focus.
  auto listItem = [this](const QString& t, const QKeySequence& k, auto fn) {
    QAction* a = PMList->addAction(t);
    a->setShortcut(k);
    a->setShortcutContext(Qt::WidgetShortcut);
    StGList->addAction(a);
    connect(a, &QAction::triggered, this, fn);
    return a;
  };
  listItem(QStringLiteral("Новый"), QKeySequence(Qt::Key_Insert), [this] { ButNewClick(); });
  listItem(QStringLiteral("Удалить"), QKeySequence(Qt::Key_Delete), [this] { ButDelClick(); });
  listItem(QStringLiteral("Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { ButCopyClick(); });
  listItem(QStringLiteral("Изменить"), QKeySequence(Qt::Key_F2), [this] { ButEditClick(); });
  MenuNet = listItem(QStringLiteral("Сетевой прайс-лист"), {}, [this] { MenuNetClick(); });
  MenuNet->setVisible(Varnet());
  StGList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGList, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMList->exec(StGList->viewport()->mapToGlobal(p)); });
  connect(ButNew, &QPushButton::clicked, this, [this] { ButNewClick(); });
  connect(ButDel, &QPushButton::clicked, this, [this] { ButDelClick(); });
  connect(ButCopy, &QPushButton::clicked, this, [this] { ButCopyClick(); });
  connect(ButEdit, &QPushButton::clicked, this, [this] { ButEditClick(); });

  // The grid page.
  StGBaza = new TStGGrid(SheetGrid);
  StGBaza->SetColCount(4);
  StGBaza->SetColWidth(1, 250);
  const char16_t* bazaHead[] = {u"Код", u"Наименование", u"Кол-во", u"Цена"};
  for (int c = 0; c < 4; ++c) StGBaza->SetCells(c, 0, QString::fromUtf16(bazaHead[c]));
  StGBaza->SetRowSelect(true);
  StGBaza->AsStringXE = [](TStGCollect* g, int col, int row) -> QString {
    const TBzElem* e = g->As<TBzElem>(row);
    switch (col) {
      case 0: return QString::number(static_cast<qint64>(std::trunc(e->b.model())));
      case 1: return e->b.name();
      case 2: return FmtKolNZero(10, 2, QStringLiteral("- "), true, e->b.kl());
      case 3: return price10(e->CenSel);
      default: return {};
    }
  };
  StGBaza->AsColorXE = [](TStGCollect* g, int, int row) -> TColor {
    return g->As<TBzElem>(row)->b.kl() > 0 ? QColor() : kRed;
  };
  StGBaza->OnDblClick = [this] { SBInsClick(); };
  StGBaza->OnKeyPress = [this](QChar ch) {
    // The typed text grows by a listed character, loses one on Backspace and is dropped on another
    // key. A text that no goods starts with is not kept: the previous search and the cursor stay.
    const bool set = ch == QLatin1Char(' ') || QStringLiteral("(),-./\"").contains(ch) || ch.isDigit() ||
                     (ch.unicode() < 128 && ch.isLetter()) || (ch.unicode() >= 0x0410 && ch.unicode() <= 0x044F);
    QString t = set ? StFind + ch : (ch == QChar(8) ? StFind.left(std::max<qsizetype>(0, StFind.size() - 1)) : QString());
    if (t.isEmpty()) {
      StFind.clear();
      StGBaza->SetCells(1, 0, QStringLiteral("Наименование"));
      return true;
    }
    const QString up = t.toUpper();
    for (int i = 0; i < StGBaza->Count(); ++i) {
      const TBzElem* e = Goods(i);
      const QString key = globals().UseCode ? QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(e->b.model())), 5,
                                                                          10, QLatin1Char('0')) + e->b.name()
                                            : e->b.name();
      if (key.left(up.size()).toUpper() == up) {
        StGBaza->GoToInd(i);
        StFind = t;
        StGBaza->SetCells(1, 0, StFind);
        return true;
      }
    }
    return true;
  };
  StGPrice = new TStGGrid(SheetGrid);
  StGPrice->SetColCount(11);
  StGPrice->SetColWidth(1, 250);
  const char16_t* priceHead[] = {u"Код", u"Наименование", u"Кол-во", u"Цена"};
  for (int c = 0; c < 4; ++c) StGPrice->SetCells(c, 0, QString::fromUtf16(priceHead[c]));
  for (int i = 1; i <= 7; ++i) StGPrice->SetCells(i + 3, 0, QString::number(i) + QStringLiteral("-я доп.цена"));
  StGPrice->AsStringXE = [](TStGCollect* g, int col, int row) -> QString {
    const TPrice& p = g->As<TPriceRec>(row)->Rec;
    switch (col) {
      case 0: return QString::number(static_cast<qint64>(std::trunc(p.NN())));
      case 1: return p.Name();
      case 2: return FmtKolNZero(10, 2, QStringLiteral("- "), true, p.Kol());
      case 3: return price10(p.Cen1());
      // Columns 4 to 10 hold additional prices 1 to 7, so column 6 shows DopCen(3). TypePrice uses
      // the same shift when it stores a value.
      default: return col <= 10 ? price10(p.DopCen(col - 3)) : QString();
    }
  };
  StGPrice->AsColorXE = [](TStGCollect* g, int, int row) -> TColor {
    return g->As<TPriceRec>(row)->Rec.Kol() > 0 ? QColor() : kRed;
  };
  // Ctrl+drag of a goods row drops it into the rows at the row under the mouse.
  StGPrice->setAcceptDrops(true);
  // The mouse and drag events of an item view go to its viewport, not to the view, so the drop
  // permission and the event filters are set there.
  StGPrice->viewport()->setAcceptDrops(true);
  StGBaza->viewport()->installEventFilter(this);
  StGPrice->viewport()->installEventFilter(this);
  // Answering false leaves the key to the grid. A digit, point or comma in a price column opens
  // the editor with that character already in it, so typing starts a new price at once.
  StGPrice->OnKeyPress = [this](QChar ch) {
    if (FlagOnlyVideo || StGPrice->Col() < 3 || StGPrice->Count() == 0) return false;
    if (!(ch.isDigit() || ch == QLatin1Char('.') || ch == QLatin1Char(','))) return false;
    StGPrice->OpenEditor(QString(ch), true);
    return true;
  };
  StGPrice->InGrid = [this](QObject*, int, int, const QString& st) { TypePrice(st); };
  StGPrice->TestEdit = [this](TStGCollect*, int acol, int) { return !FlagOnlyVideo && acol >= 3; };
  SBIns = new QPushButton(QStringLiteral("+"));
  SBDel = new QPushButton(QStringLiteral("-"));
  SBUp = new QPushButton(QStringLiteral("↑"));
  SBDown = new QPushButton(QStringLiteral("↓"));
  ButRefKol = new QPushButton(QStringLiteral("Обновить количество"));
  CBoxAutoRefKol = new QCheckBox(QStringLiteral("Авто."));
  auto* gridBar = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{SBIns, SBDel, SBUp, SBDown, ButRefKol, CBoxAutoRefKol})
    gridBar->addWidget(w);
  gridBar->addStretch();
  auto* split = new QSplitter(SheetGrid);
  split->addWidget(StGBaza);
  split->addWidget(StGPrice);
  auto* gridLay = new QVBoxLayout(SheetGrid);
  gridLay->addWidget(split, 1);
  gridLay->addLayout(gridBar);
  connect(SBIns, &QPushButton::clicked, this, [this] { SBInsClick(); });
  connect(SBDel, &QPushButton::clicked, this, [this] { SBDelClick(); });
  connect(SBUp, &QPushButton::clicked, this, [this] { SBUpClick(); });
  connect(SBDown, &QPushButton::clicked, this, [this] { SBDownClick(); });
  connect(ButRefKol, &QPushButton::clicked, this, [this] {
    if (MesQuestion(QStringLiteral("Обновить количество в прайс-листе ?"))) RefreshKol();
  });
  PMBaza = new QMenu(this);
  PMPrice = new QMenu(this);
  auto priceItem = [this](const QString& t, const QKeySequence& k, auto fn) {
    QAction* a = PMPrice->addAction(t);
    if (!k.isEmpty()) {
      a->setShortcut(k);
      a->setShortcutContext(Qt::WidgetShortcut);
      StGPrice->addAction(a);
    }
    connect(a, &QAction::triggered, this, fn);
    return a;
  };
  MenuInsSt = PMBaza->addAction(QStringLiteral("Добавить строку в прайс-лист"), this, [this] { SBInsClick(); });
  MenuDelSt = priceItem(QStringLiteral("Удалить строку"), QKeySequence(Qt::Key_Delete), [this] { SBDelClick(); });
  MenuSale = priceItem(QStringLiteral("Скидка/наценка в текущей колонке"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
    double p = 0;
    int base = 0, round = 0;
    if (AskSalePrc() && AskSalePrc()(this, p, base, round)) ApplySale(p, base, round);
  });
  MenuRefKol = priceItem(QStringLiteral("Обновить количество"), QKeySequence(Qt::CTRL | Qt::Key_K), [this] { RefreshKol(); });
  MenuRefCen = priceItem(QStringLiteral("Обновить цены и количество"), QKeySequence(Qt::CTRL | Qt::Key_R), [this] {
    if (MesQuestionWarn(QStringLiteral("Обновить цены и количество в прайс-листе ?"))) RefreshCen();
  });
  MenuSortName = priceItem(QStringLiteral("Сортировка по наименованию"), {}, [this] { SortRows(1); });
  MenuSortGrup = priceItem(QStringLiteral("Сортировка по группе и наименованию"), {}, [this] { SortRows(2); });
  PMPrice->addSeparator();
  CBoxNulPos = new QCheckBox(QStringLiteral("Нулевые позиции"));
  CBoxGr = new QCheckBox(QStringLiteral("Названия товарных групп"));
  CBoxKol = new QCheckBox(QStringLiteral("Кол-во"));
  ButPrintFR = new QPushButton(QStringLiteral("Печать прайс-листа (FR)"));
  // The last item of the bar is the stretch. Inserting at count minus one puts the controls before
  // it and keeps their order: with seven items the first goes to 6, and the next, with eight, to
  // 7.
  for (QWidget* w : std::initializer_list<QWidget*>{CBoxNulPos, CBoxGr, CBoxKol, ButPrintFR}) gridBar->insertWidget(gridBar->count() - 1, w);
  connect(ButPrintFR, &QPushButton::clicked, this, [this] { PrintPriceFR(); });
  priceItem(QStringLiteral("Печать прайс-листа (FR)"), {}, [this] { PrintPriceFR(); });
  priceItem(QStringLiteral("Экспорт в Excel"), {}, [this] { MenuExcelClick(); });
  priceItem(QStringLiteral("Экспорт в OpenOffice.org Calc"), {}, [this] { MenuCalcClick(); });
  // "Цена по умолчанию": additional prices 1..3 where the variant prices are
  // in use, 1..7 where the workstation shows seven, wholesale prices with
  // UseOptCen, the purchase price with right 31.
  QMenu* kindMenu = PMBaza->addMenu(QStringLiteral("Цена по умолчанию"));
  // The lambda reads kindGroup_ when it is called, so the group has to exist before the first
  // kindItem call below. The group makes the items exclusive, and item 0 starts ticked to match
  // CodeCen, which creation sets to 0.
  auto kindItem = [this, kindMenu](int code, const QString& text) {
    QAction* a = kindMenu->addAction(text, this, [this, code] { SetPriceKind(code); });
    a->setCheckable(true);
    a->setChecked(code == 0);
    a->setActionGroup(kindGroup_);
  };
  kindGroup_ = new QActionGroup(this);
  const Globals& gk = globals();
  kindItem(0, QStringLiteral("Учетная цена"));
  const int extra = gk.VideoAddCen ? 7 : (gk.FlagUseVarCen || gk.FlagUseUkrPr ? 3 : 0);
  for (int i = 1; i <= extra; ++i) kindItem(i, QStringLiteral("Дополнительная цена %1").arg(i));
  if (gk.UseOptCen) {
    kindItem(11, QStringLiteral("Оптовая цена 1"));
    kindItem(12, QStringLiteral("Оптовая цена 2"));
  }
  if (shell::CurrentOperDopRight(31)) kindItem(20, QStringLiteral("Закупочная цена"));
  QAction* sortGoods = PMBaza->addAction(QStringLiteral("Смена порядка сортировки"), this, [this] {
    globals().UseCode = !globals().UseCode;
    SortGoods();
  });
  sortGoods->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  sortGoods->setShortcutContext(Qt::WidgetShortcut);
  StGBaza->addAction(sortGoods);
  for (TStGGrid* g : {StGBaza, StGPrice}) g->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGBaza, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMBaza->exec(StGBaza->viewport()->mapToGlobal(p)); });
  connect(StGPrice, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMPrice->exec(StGPrice->viewport()->mapToGlobal(p)); });

  // The print page.
  CBoxBlank = new QComboBox(SheetPrint);
  MemoBlank = new QPlainTextEdit(SheetPrint);
  MemoBlank->setReadOnly(true);
  MemoBlank->setLineWrapMode(QPlainTextEdit::NoWrap);
  ButPrint = new QPushButton(QStringLiteral("Начать печать документа >>"), SheetPrint);
  auto* printLay = new QVBoxLayout(SheetPrint);
  printLay->addWidget(CBoxBlank);
  printLay->addWidget(MemoBlank, 1);
  printLay->addWidget(ButPrint);
  connect(ButPrint, &QPushButton::clicked, this, [this] {
    try {
      TFormPrint::PrintFile(PrintViewFile(), 0);
    } catch (const std::exception& e) {
      MesError(QString::fromStdString(e.what()));
    }
  });
  PMenuPrint = new QMenu(this);
  // The text editor opens the view file (created empty when missing); the
  // view keeps its lines until it is built again.
  PMenuPrint->addAction(QStringLiteral("Редактировать печатный вид"), this, [this] {
    const QString file = PrintViewFile();
    if (!QFile::exists(file)) {
      QFile f(file);
      if (!f.open(QIODevice::WriteOnly)) return;
    }
    QObject* w = shell::windowRegistry().create({QStringLiteral("TEditForm"), 15, QStringLiteral("Редактор текстов"), this, {}});
    shell::SetWindowProperty(w, "FileName", file);
    shell::InvokeWindow(w, "LoadFile");
    shell::ShowWindowModal(w);
  });
  PMenuPrint->addAction(QStringLiteral("Редактирование бланка"), this, [this] { MenuEditBlankClick(); });
  PMenuPrint->addAction(QStringLiteral("Сохранить в файле"), this, [this] {
    const QString p = AskSaveFileName(this, QString(), QStringLiteral("ПрайсЛист.txt"), QStringLiteral("*.*"));
    if (!p.isEmpty()) MenuSaveTo(p);
  });
  PMenuPrint->addAction(QStringLiteral("Отправить на КПК"), this, [this] {
    const QString d = AskHandheldDir() ? AskHandheldDir()(this) : QString();
    if (!d.isEmpty()) SendToHandheld(d);
  });
  MemoBlank->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(MemoBlank, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuPrint->exec(MemoBlank->mapToGlobal(p)); });
  connect(CBoxBlank, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
    if (PCPrice->currentIndex() == 2) MakePrintView();
  });

  // Creation.
  PDir = PriceSetDir();
  ArhDir = PriceSetArhDir();
  EnsurePriceSetDirs();
  RefreshList();
  CodeCen = 0;
  LoadGoods();
  StFind.clear();
  PrintFN = QStringLiteral("priceset-") + objectName() + QStringLiteral(".txt");
  FillBlankSelector();
  // A stored option that cannot be read leaves the box unticked. The saving handler is connected
  // only afterwards, so loading the value does not write it back.
  try {
    CBoxAutoRefKol->setChecked(goodsStorage().readOptBool(optionSection(this), QStringLiteral("CBoxAutoRefKol"), false));
  } catch (...) {
  }
  connect(CBoxAutoRefKol, &QCheckBox::toggled, this, [this](bool on) {
    try {
      goodsStorage().writeOptBool(optionSection(this), QStringLiteral("CBoxAutoRefKol"), on);
    } catch (...) {
    }
  });
  PCPrice->setCurrentIndex(0);
  // Connected last, so that the calls above do not reach ShowPage. While changing_ is set, the tab
  // change came from ShowPage itself and is ignored.
  connect(PCPrice, &QTabWidget::currentChanged, this, [this](int i) {
    if (!changing_) ShowPage(i);
  });
  setWindowTitle(ModeCaption(windowTitle()));
}

// Covers a window destroyed without a close event. After closeEvent there is nothing left to
// release, because ReleaseLock clears the name.
TFormPriceSet::~TFormPriceSet() { ReleaseLock(); }

bool TFormPriceSet::Varnet() const { return globals().ConfigCode == QLatin1String("Varnet"); }

void TFormPriceSet::RefreshList() {
  StGList->FreeAll();
  for (const QString& n : ListPriceSetNames()) StGList->Insert(std::make_unique<TNameRec>(TNameRec{n}));
  StGList->GridRefresh();
}

void TFormPriceSet::LoadGoods() {
  StGBaza->FreeAll();
  std::vector<TBzElem> goods;
  try {
    LoadPriceSetGoods(Account, CodeCen, goods);
  } catch (const fs::IoError& e) {
    MesError(e.text());
  }
  StGBaza->SetCapacity(static_cast<int>(goods.size()));
  // Appended in the order read, since SortGoods sorts them in one pass afterwards. After a read
  // error, whatever had been put into the vector is still shown.
  for (TBzElem& e : goods) StGBaza->AtInsert(StGBaza->Count(), std::make_unique<TBzElem>(std::move(e)));
  SortGoods();
}

void TFormPriceSet::SortGoods() {
  // By the name key ("%6.6d " of the code first with UseCode), equal keys
  // in the order they came.
  std::vector<TStGItem> items = StGBaza->DeleteAll();
  std::vector<std::pair<QByteArray, size_t>> keys;
  keys.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const Baz& b = items[i].as<TBzElem>()->b;
    const QString k = globals().UseCode
                          ? QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(b.model())), 6, 10, QLatin1Char('0')) + b.name()
                          : b.name();
    keys.emplace_back(cp::toCp1251(k), i);
  }
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& k : keys) StGBaza->AtInsert(StGBaza->Count(), std::move(items[k.second]));
  StGBaza->GridRefresh();
}

QString TFormPriceSet::SelectedName() const {
  if (StGList->Count() == 0) return {};
  const int i = StGList->SelInd();
  return i >= 0 && i < StGList->Count() ? StGList->As<TNameRec>(i)->Name : QString();
}

void TFormPriceSet::ButNewClick() {
  if (!MesQuestion(QStringLiteral("Добавить новый прайс-лист ?"))) return;
  QStringList names;
  for (int i = 0; i < StGList->Count(); ++i) names << StGList->As<TNameRec>(i)->Name;
  const QString n = NextNewPriceSetName(names);
  QFile f(PriceSetPath(n));
  if (!f.open(QIODevice::WriteOnly)) {
    MesError(QStringLiteral("Ошибка создания файла ") + f.fileName());
    return;
  }
  // Closed empty: a new list starts as a file without rows. The name enters the grid only after
  // the file exists, so a failure leaves the two in step.
  f.close();
  StGList->Insert(std::make_unique<TNameRec>(TNameRec{n}));
  StGList->GridRefresh();
}

void TFormPriceSet::ButCopyClick() {
  const QString sel = SelectedName();
  if (sel.isEmpty()) return;
  QStringList names;
  for (int i = 0; i < StGList->Count(); ++i) names << StGList->As<TNameRec>(i)->Name;
  const QString n = NextCopyPriceSetName(names, sel);
  if (!CopyFileKeepDate(PriceSetPath(sel), PriceSetPath(n))) {
    MesError(QStringLiteral("Ошибка копирования файла ") + PriceSetPath(sel));
    return;
  }
  StGList->Insert(std::make_unique<TNameRec>(TNameRec{n}));
  StGList->GridRefresh();
}

void TFormPriceSet::ButDelClick() {
  const QString sel = SelectedName();
  if (sel.isEmpty()) return;
  if (!MesQuestion(QStringLiteral("Удалить прайс-лист ?"))) return;
  if (!QFile::remove(PriceSetPath(sel))) {
    MesError(QStringLiteral("Ошибка удаления файла ") + PriceSetPath(sel));
    return;
  }
  // The file goes first; if it cannot be removed, the row stays, so the list keeps matching the
  // folder.
  StGList->AtFree(StGList->SelInd());
  StGList->GridRefresh();
}

// Answers false, changing nothing on screen, when no list is selected, the name is unchanged or
// RenamePriceSet refuses it. The row takes the new name only after the rename succeeded, because
// the file paths are built from the row's name.
bool TFormPriceSet::RenameTo(const QString& name) {
  const QString sel = SelectedName();
  if (sel.isEmpty() || name == sel || !RenamePriceSet(sel, name)) return false;
  StGList->As<TNameRec>(StGList->SelInd())->Name = name;
  StGList->SelRowRefresh();
  return true;
}

void TFormPriceSet::ButEditClick() {
  if (SelectedName().isEmpty() || StGList->Col() != 1) return;
  const QModelIndex at = StGList->model()->index(StGList->SelInd(), 1);
  GEdit->setGeometry(StGList->visualRect(at));
  GEdit->setText(SelectedName());
  GEdit->show();
  GEdit->setFocus();
}

void TFormPriceSet::MenuNetClick() {
  const QString sel = SelectedName();
  GoodsStorage& st = goodsStorage();
  if (sel.isEmpty() || !st.keepsNetMarks()) return;
  const int v = st.infoInt(kNetMarkCode, sel);
  // Swaps the mark: 0 becomes 1 and 1 becomes 0. The grid reads the mark from the store when it
  // draws, so repainting the row is enough.
  st.setInfo(kNetMarkCode, sel, (v + 1) % 2);
  StGList->SelRowRefresh();
}

void TFormPriceSet::LoadPriceList(const QString& path) {
  StGPrice->FreeAll();
  try {
    for (TPriceRec& r : LoadPriceSetFile(path)) StGPrice->AtInsert(StGPrice->Count(), std::make_unique<TPriceRec>(r));
  } catch (const fs::IoError& e) {
    MesError(e.text());
  }
  StGPrice->GridRefresh();
}

std::vector<TPriceRec> TFormPriceSet::Rows() const {
  std::vector<TPriceRec> out;
  for (int i = 0; i < StGPrice->Count(); ++i) out.push_back(*Row(i));
  return out;
}

// The target is the name selected in the list. In view mode nothing is written, and where Varnet()
// holds the user is asked first; a refusal leaves the file as it was, and the edits are then lost
// with the next load.
void TFormPriceSet::SavePriceList(const QString& path) {
  Q_UNUSED(path);
  if (FlagOnlyVideo) return;
  const QString name = SelectedName();
  if (name.isEmpty()) return;
  if (Varnet() && !MesQuestion(QStringLiteral("Сохранить изменения в прайс-листе ?"))) return;
  try {
    SavePriceSetFile(name, Rows(), globals().CurOperCode);
  } catch (const fs::IoError& e) {
    MesError(e.text());
    return;
  }
  if (Varnet()) MesInfo(QStringLiteral("Прайс-лист успешно сохранен."));
}

// Greys out the editing controls. SBInsClick, DropAt and TypePrice test FlagOnlyVideo as well,
// because double click, drop and typing reach them without those controls.
void TFormPriceSet::SetEditMode(bool editable) {
  FlagOnlyVideo = !editable;
  for (QPushButton* b : {SBIns, SBDel, SBUp, SBDown}) b->setEnabled(editable);
  for (QAction* a : {MenuInsSt, MenuRefCen, MenuRefKol, MenuSale, MenuSortName, MenuSortGrup, MenuDelSt})
    a->setEnabled(editable);
}

void TFormPriceSet::ReleaseLock() {
  // HBlock is negative when the lock was refused, and then there is nothing to give back. The name
  // kept in NameBlock is used, not the current selection, so the lock released is the one taken.
  // Clearing it makes a second call do nothing.
  if (!NameBlock.isEmpty() && HBlock >= 0) UnBlockWindow(listLockName(NameBlock), HBlock);
  NameBlock.clear();
  HBlock = 0;
}

void TFormPriceSet::LeaveGrid() {
  // lastPage_ still names the page being left, so this must run before ShowPage changes it.
  if (lastPage_ == 1) SavePriceList(PriceSetPath(SelectedName()));
}

// After a click the tab widget has already switched when this runs, so lastPage_ and not the
// current tab tells where the user came from. changing_ keeps setCurrentIndex from starting a
// second ShowPage through currentChanged. Asking for the page already shown does nothing, so the
// rows are not loaded again over unsaved edits.
void TFormPriceSet::ShowPage(int index) {
  // With no list selected only the list page can be shown.
  if (index != 0 && SelectedName().isEmpty()) {
    changing_ = true;
    PCPrice->setCurrentIndex(0);
    changing_ = false;
    lastPage_ = 0;
    return;
  }
  if (lastPage_ == index) return;
  // Saved first: the lock is released further down, so the file is written while it is still held.
  LeaveGrid();
  changing_ = true;
  PCPrice->setCurrentIndex(index);
  changing_ = false;
  lastPage_ = index;
  if (index == 1) {
    // Where Varnet() holds, editing needs right 112 and the lock on this list. Without the right
    // no lock is tried, and when the lock is refused the list opens for viewing only. Elsewhere
    // the list is editable and no lock is taken.
    if (Varnet()) {
      if (shell::CurrentOperDopRight(112)) {
        NameBlock = SelectedName();
        HBlock = BlockWindow(listLockName(NameBlock));
        SetEditMode(HBlock >= 0);
      } else {
        SetEditMode(false);
      }
    } else {
      SetEditMode(true);
    }
    // Loaded after the lock is settled, so an editor who got it starts from rows that another lock
    // holder can no longer be changing.
    LoadPriceList(PriceSetPath(SelectedName()));
    if (CBoxAutoRefKol->isChecked()) RefreshKol();
  } else {
    ReleaseLock();
    if (index == 2) MakePrintView();
  }
}

bool TFormPriceSet::eventFilter(QObject* o, QEvent* e) {
  static const QString kMime = QStringLiteral("application/x-lmw-pricegoods");
  if (!StGBaza || !StGPrice) return TFormFundament::eventFilter(o, e);
  if (o == StGBaza->viewport() && e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() == Qt::LeftButton && (m->modifiers() & Qt::ControlModifier) && StGBaza->Count() > 0) {
      // The format marks the drag as coming from the goods grid; DropAt takes the goods from the
      // current selection, not from the number carried in the data. The exec call returns only
      // after the drop or a cancel.
      auto* drag = new QDrag(StGBaza);
      auto* data = new QMimeData;
      data->setData(kMime, QByteArray::number(StGBaza->SelInd()));
      drag->setMimeData(data);
      drag->exec(Qt::CopyAction);
      return true;
    }
  }
  if (o == StGPrice->viewport() && (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove)) {
    // Drag-enter and drag-move events derive from QDropEvent, so one cast serves both.
    auto* d = static_cast<QDropEvent*>(e);
    if (d->mimeData()->hasFormat(kMime)) {
      d->acceptProposedAction();
      return true;
    }
  }
  if (o == StGPrice->viewport() && e->type() == QEvent::Drop) {
    auto* d = static_cast<QDropEvent*>(e);
    if (!d->mimeData()->hasFormat(kMime)) return false;
    const QModelIndex at = StGPrice->indexAt(d->position().toPoint());
    DropAt(at.isValid() ? at.row() : -1);
    d->acceptProposedAction();
    return true;
  }
  return TFormFundament::eventFilter(o, e);
}

// Saves before the lock is released. Setting lastPage_ to 0 keeps a later close or page change
// from saving the same rows again, and the window closes whatever the user answered about saving.
void TFormPriceSet::closeEvent(QCloseEvent* e) {
  LeaveGrid();
  lastPage_ = 0;
  ReleaseLock();
  TFormFundament::closeEvent(e);
}

// Recomputes CenSel of the loaded goods without reading them again. Rows already in the price list
// keep their prices; the new kind counts for goods inserted later and for RefreshCen, which copies
// CenSel.
void TFormPriceSet::SetPriceKind(int kind) {
  CodeCen = kind;
  for (int i = 0; i < StGBaza->Count(); ++i) Goods(i)->CenSel = PriceSetKindPrice(*Goods(i), kind);
  StGBaza->SetCells(3, 0, PriceSetKindHeading(kind));
  StGBaza->GridRefresh();
}

void TFormPriceSet::SBInsClick() {
  if (FlagOnlyVideo || StGBaza->Count() == 0) return;
  const TBzElem* g = Goods(StGBaza->SelInd());
  auto r = std::make_unique<TPriceRec>(TPriceRec::Create02(g->b, g->CenSel));
  r->Rec.setName(g->b.name().left(80));
  // The new row takes the selected row's place and pushes that one down: with the cursor on item 1
  // of three, the new row becomes item 1 and the old one item 2. An empty list starts at 0.
  const int at = StGPrice->Count() == 0 ? 0 : StGPrice->SelInd();
  StGPrice->AtInsert(std::clamp(at, 0, StGPrice->Count()), std::move(r));
  StGPrice->GridRefresh();
}

// Here an empty list, a drop outside the rows or an index past the end leads to appending;
// otherwise the goods lands before row r, where the insert button would use the selected row.
void TFormPriceSet::DropAt(int r) {
  if (FlagOnlyVideo || StGBaza->Count() == 0) return;
  const TBzElem* g = Goods(StGBaza->SelInd());
  auto row = std::make_unique<TPriceRec>(TPriceRec::Create02(g->b, g->CenSel));
  row->Rec.setName(g->b.name().left(80));
  const int at = (StGPrice->Count() == 0 || r < 0 || r >= StGPrice->Count()) ? StGPrice->Count() : r;
  StGPrice->AtInsert(at, std::move(row));
  StGPrice->GridRefresh();
}

void TFormPriceSet::SBDelClick() {
  if (FlagOnlyVideo || StGPrice->Count() == 0) return;
  StGPrice->AtFree(StGPrice->SelInd());
  StGPrice->GridRefresh();
}

void TFormPriceSet::SBUpClick() {
  const int i = StGPrice->SelInd();
  if (FlagOnlyVideo || i <= 0 || i >= StGPrice->Count()) return;
  StGPrice->Exchange(i, i - 1);
  // The cursor follows the moved row, so repeated clicks keep carrying the same one up.
  StGPrice->SetRow(StGPrice->Row() - 1);
  StGPrice->GridRefresh();
}

void TFormPriceSet::SBDownClick() {
  const int i = StGPrice->SelInd();
  if (FlagOnlyVideo || i < 0 || i + 1 >= StGPrice->Count()) return;
  StGPrice->Exchange(i, i + 1);
  StGPrice->SetRow(StGPrice->Row() + 1);
  StGPrice->GridRefresh();
}

// Stores a typed price in the current row. Column 3 is the main price, and columns 4 to 10 are
// additional prices 1 to 7, so column 5 goes to DopCen 2. The decimal separator is normalised
// first; a text that is not a number answers false and leaves the old price.
bool TFormPriceSet::TypePrice(const QString& text) {
  const int i = StGPrice->SelInd(), col = StGPrice->Col();
  if (FlagOnlyVideo || i < 0 || i >= StGPrice->Count() || col < 3 || col > 10) return false;
  double v = 0;
  if (!TryStrToFloat(NormDecimalSep(text), DefaultFormatSettings(), v)) return false;
  if (col == 3)
    Row(i)->Rec.setCen1(v);
  else
    Row(i)->Rec.setDopCen(col - 3, v);
  StGPrice->SelRowRefresh();
  return true;
}

// Works on copies and writes them back by position, which relies on PriceSetApplyMarkup keeping
// the number and order of the rows. The column under the cursor is passed as the one to change.
void TFormPriceSet::ApplySale(double percent, int baseIndex, int roundIndex) {
  std::vector<TPriceRec> rows = Rows();
  PriceSetApplyMarkup(rows, StGPrice->Col(), percent, baseIndex, PriceSetRoundDigits(roundIndex));
  for (size_t i = 0; i < rows.size(); ++i) *Row(static_cast<int>(i)) = rows[i];
  StGPrice->GridRefresh();
}

// Quantities come from the goods already loaded in StGBaza, not from the store, so they are as
// fresh as the last LoadGoods. The write-back goes by position, as in ApplySale.
void TFormPriceSet::RefreshKol() {
  std::vector<TPriceRec> rows = Rows();
  std::vector<TBzElem> goods;
  for (int i = 0; i < StGBaza->Count(); ++i) goods.push_back(*Goods(i));
  PriceSetRefreshKol(rows, goods);
  for (size_t i = 0; i < rows.size(); ++i) *Row(static_cast<int>(i)) = rows[i];
  StGPrice->GridRefresh();
}

void TFormPriceSet::RefreshCen() {
  const Globals& g = globals();
  // Indexes the goods by code so that a row finds its goods without a scan; if a code occurs
  // twice, the later goods replaces the earlier.
  QHash<double, const TBzElem*> byCode;
  for (int i = 0; i < StGBaza->Count(); ++i) byCode.insert(Goods(i)->b.model(), Goods(i));
  for (int i = 0; i < StGPrice->Count(); ++i) {
    TPrice& p = Row(i)->Rec;
    const TBzElem* e = byCode.value(p.NN(), nullptr);
    // A row whose goods is not in the loaded list keeps its old prices and quantity.
    if (!e) continue;
    p.setKol(e->b.kl());
    p.setCen1(e->CenSel);
    if (g.VideoAddCen)
      for (int k = 1; k <= 7; ++k) p.setDopCen(k, e->b.snac(k));
    // Runs after the loop for seven prices, so with both settings on, prices 1 to 3 come from
    // DopCen and 4 to 7 keep the snac values.
    if (g.FlagUseVarCen || g.FlagUseUkrPr)
      for (int k = 1; k <= 3; ++k) p.setDopCen(k, e->DopCen(k));
    p.setGr(e->b.s());
    p.setMip(e->b.mip());
    p.setName(e->b.name().left(80));
  }
  StGPrice->GridRefresh();
}

void TFormPriceSet::SortRows(int codeSort) {
  CodeSort = codeSort;
  std::vector<TStGItem> items = StGPrice->DeleteAll();
  // Sorts by name, or for codeSort 2 by group number first and by name within a group. Names
  // compare as Windows-1251 bytes, and the stable sort leaves equal rows in their former order. So
  // "Б" of group 2 comes after "Я" of group 1 with codeSort 2, but before it with 1.
  std::stable_sort(items.begin(), items.end(), [codeSort](const TStGItem& a, const TStGItem& b) {
    const TPrice& x = a.as<TPriceRec>()->Rec;
    const TPrice& y = b.as<TPriceRec>()->Rec;
    if (codeSort == 2 && x.Gr() != y.Gr()) return x.Gr() < y.Gr();
    return cp::toCp1251(x.Name()) < cp::toCp1251(y.Name());
  });
  for (TStGItem& it : items) StGPrice->AtInsert(StGPrice->Count(), std::move(it));
  CodeSort = 0;
  StGPrice->GridRefresh();
}

void TFormPriceSet::FillBlankSelector() {
  const QSignalBlocker block(CBoxBlank);
  CBoxBlank->clear();
  try {
    for (const print::TBlankRec& e : print::LoadBlankEntries(kBlankPriceSet))
      CBoxBlank->addItem(e.BRec.BName, QVariant::fromValue(QStringList{e.BRec.FName, e.BRec.FlagCom ? "1" : "0"}));
  } catch (const std::exception& e) {
    MesError(QString::fromStdString(e.what()));
  }
  // Without a registered blank the view lists the rows as the handheld reads them.
  if (CBoxBlank->count() == 0) CBoxBlank->addItem(QStringLiteral("Прайс-лист"), QVariant::fromValue(QStringList{}));
  CBoxBlank->setCurrentIndex(0);
}

QString TFormPriceSet::CurrentBlankFile() const {
  const QStringList d = CBoxBlank->currentData().toStringList();
  return d.isEmpty() ? QString() : d.first();
}

void TFormPriceSet::MenuEditBlankClick() {
  const QStringList d = CBoxBlank->currentData().toStringList();
  if (d.isEmpty()) return;
  const QString file = d.first();
  if (!QFile::exists(file)) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return;
  }
  const QString caption = (d.value(1) == QLatin1String("1") ? QStringLiteral("Редактирование общего бланка  ")
                                                           : QStringLiteral("Редактирование локального бланка  ")) +
                          file;
  QObject* w = shell::windowRegistry().create({QStringLiteral("TEditForm"), 15, caption, this, {}});
  shell::SetWindowProperty(w, "FileName", file);
  shell::InvokeWindow(w, "LoadFile");
  shell::ShowWindowModal(w);
  MakePrintView();
}

// Gives priceset-FormPriceSet.bln in the temporary folder. MakePrintView passes this path when it
// builds the view, and the print button and the text editor use the same one.
QString TFormPriceSet::PrintViewFile() const {
  return globals().DirTemp + QLatin1Char('/') + QString(PrintFN).replace(QStringLiteral(".txt"), QStringLiteral(".bln"));
}

void TFormPriceSet::MakePrintView() {
  MemoBlank->clear();
  try {
    MemoBlank->setPlainText(PriceSetMakeView(CurrentBlankFile(), Rows(), PrintViewFile()).join('\n'));
  } catch (const std::exception& e) {
    MesError(QString::fromStdString(e.what()));
  }
}

bool TFormPriceSet::MenuSaveTo(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    MesError(QStringLiteral("Ошибка создания файла ") + path);
    return false;
  }
  const QStringList lines = MemoBlank->toPlainText().split(QLatin1Char('\n'));
  QByteArray out;
  // Saves the lines as shown, in Windows-1251 and each ended by CR LF, the last one too, so two
  // lines give two line ends. The result is false if fewer bytes were taken than given.
  for (const QString& l : lines) out += cp::toCp1251(l) + "\r\n";
  return f.write(out) == out.size();
}

// Sends the lines now in the print view, not the grid rows, so the view has to be built before.
// The files are made in a work folder, the temporary one with UseOnOff, and only price2.zz is
// moved on to the handheld folder. An exception on the way is shown and answers false.
bool TFormPriceSet::SendToHandheld(const QString& destDir) {
  const QString work = globals().UseOnOff ? globals().DirTemp : GetPPCWorkDir();
  try {
    QDir().mkpath(work);
    PriceSetWriteHandheld(MemoBlank->toPlainText().split(QLatin1Char('\n')), Account, work + QStringLiteral("/price2.t"),
                          work + QStringLiteral("/price2_a.t"), work + QStringLiteral("/price2.zz"), true);
    return MoveFileKeepDate(work + QStringLiteral("/price2.zz"), destDir + QStringLiteral("/price2.zz"));
  } catch (const std::exception& e) {
    MesError(QString::fromStdString(e.what()));
    return false;
  }
}

}  // namespace lmw::goods

namespace lmw::goods {

void TFormPriceSet::PrintPriceFR() {
  std::unique_ptr<report::Report> r = MakePriceSetReport(Rows(), CBoxNulPos->isChecked(), CBoxGr->isChecked(), CBoxKol->isChecked());
  if (!r->prepare()) {
    MesError(r->lastError());
    return;
  }
  // The preview gets a raw pointer while r keeps the ownership, so the report is freed only after
  // this call returns.
  report::showPreviewDialog(this, r.get(), QStringLiteral("Прайс-лист"));
}

std::vector<std::vector<QString>> TFormPriceSet::GridTexts() const {
  std::vector<std::vector<QString>> out;
  // One pass more than there are rows, as grid row 0 holds the headings: three price rows give
  // four lines.
  for (int row = 0; row < StGPrice->Count() + 1; ++row) {
    std::vector<QString> line;
    for (int c = 0; c < StGPrice->ColCount(); ++c) line.push_back(StGPrice->Cells(c, row));
    out.push_back(std::move(line));
  }
  return out;
}

void TFormPriceSet::MenuExcelClick() {
  const auto texts = GridTexts();
  VariantTable t;
  for (const auto& line : texts) {
    std::vector<QVariant> row;
    for (const QString& c : line) row.push_back(c);
    t.push_back(std::move(row));
  }
  // Pixels divided by dots per inch give inches: 250 pixels at 96 dpi are about 2.6. The lower
  // limit of 1 keeps the divisor from being zero.
  const double factor = std::max(1.0, logicalDpiX() * 1.0);
  TFormExcel2021 x(this);
  x.FormCreate();
  x.OpenNew();
  for (int c = 0; c < StGPrice->ColCount(); ++c) x.SetWithInch(c + 1, StGPrice->ColWidth(c) / factor);
  x.InsertArray(t, 0);
  x.FormClose();
}

void TFormPriceSet::MenuCalcClick() {
  const auto texts = GridTexts();
  const double factor = std::max(1.0, logicalDpiX() * 1.0);
  TOpenOfficeCalc calc;
  if (!calc.Connect()) return;
  if (!calc.CreateDocument()) return;
  // The width is given in hundredths of a millimetre, 2540 to the inch: 250 pixels at 96 dpi give
  // 6614 after the fraction is cut.
  for (int c = 0; c < StGPrice->ColCount(); ++c)
    calc.ColumnWidth(c + 1, static_cast<int32_t>(StGPrice->ColWidth(c) / factor * 2540));
  // Rows and columns are passed counting from 1, so the headings land in row 1 and the first price
  // row in row 2. Trimming drops the blanks around the number texts.
  for (size_t r = 0; r < texts.size(); ++r)
    for (size_t c = 0; c < texts[r].size(); ++c)
      calc.SetCellText(static_cast<int32_t>(r + 1), static_cast<int32_t>(c + 1), texts[r][c].trimmed());
  calc.Disconnect();
}

}  // namespace lmw::goods
