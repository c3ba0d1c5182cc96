/*
 * Builds the common window of a document editor and ties it to a document core that holds the
 * data. The constructor only makes widgets and connections; Attach then sets the core's callbacks
 * and loads settings, and must run before the document buttons are used. Clicks and keys go to the
 * core, and RefreshGrids and ShowHeader bring its state back to the screen. A change of tab runs
 * PageLeaving for the old page and PageEntered for the new one, which builds print views. The last
 * part makes dialogs and bindings for the editor windows.
 */
#include "docs/ui/FormDocStandart.h"

#include <algorithm>
#include <cmath>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QFile>
#include <QFileInfo>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/text/StrUtils.h"
#include "base/NumberText.h"
#include "base/messages/MessageCatalog.h"
#include "common/Utilities.h"
#include "common/ui/fields/DateField.h"
#include "common/ui/grids/StGGrid.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/windows/SmallDialogs.h"
#include "docs/ui/DocDialogsUi.h"
#include "model/goods/BzElem.h"
#include "common/StGCollect.h"
#include "common/ui/TextViewFont.h"
#include "docs/DocStandart.h"
#include "docs/invoices/NaklPrintViews.h"
#include "goods/info/InfoTStore.h"
#include "goods/ui/card/FormFoto.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "model/journals/OperList.h"
#include "platform/printer/PageSet.h"
#include "platform/printer/Printer.h"
#include "platform/printer/TextDocumentPages.h"
#include "platform/printer/ui/QtPrinters.h"
#include "print/forms/BlankHtml.h"
#include "print/text/TextPrint.h"
#include "shell/WindowRegistry.h"
#include "store/ui/FormInf.h"

namespace lmw {

namespace {
QPushButton* formDocStandartButton(QWidget* parent, const QString& caption, const QString& hint, const char* name) {
  auto* b = new QPushButton(caption, parent);
  b->setToolTip(hint);
  b->setObjectName(QLatin1String(name));
  b->setFocusPolicy(Qt::StrongFocus);
  return b;
}
QLabel* formDocStandartLabel(QWidget* parent, const QString& text, const char* name) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}
// Without FlagVideoS every right counts as granted; with it the operator's list decides.
bool dopRight(int r) { return !globals().FlagVideoS || operList().IsDopRight(r, false); }

// The keys bound to a grid's popup commands. They are caught before the
// grid's own handling (a table view takes Ctrl+A and Ctrl+C for itself) and
// before the window's keys, and run only what the menu offers just then.
class GridMenuKeys final : public QObject {
 public:
  // Finds the grid's existing key filter or makes one, so all keys of a grid sit in one list and
  // the order of binding decides between equal keys. The class has no Q_OBJECT, so dynamic_cast is
  // what recognises it among the children.
  static GridMenuKeys* of(QWidget* grid) {
    for (QObject* c : grid->children())
      if (auto* k = dynamic_cast<GridMenuKeys*>(c)) return k;
    return new GridMenuKeys(grid);
  }
  void add(QAction* a, QMenu* m) { bound_.push_back({a, m}); }

 protected:
  // Qt sends ShortcutOverride before it looks for a shortcut. Accepting it makes the key arrive as
  // an ordinary KeyPress, and only that second event triggers the action, so one press does not
  // run it twice. A key with no action on offer returns false and goes on to the grid.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != grid_ || (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)) return false;
    QAction* a = offered(static_cast<QKeyEvent*>(e)->keyCombination());
    if (!a) return false;
    e->accept();
    if (e->type() == QEvent::KeyPress) a->trigger();
    return true;
  }

 private:
  explicit GridMenuKeys(QWidget* grid) : QObject(grid), grid_(grid) { grid->installEventFilter(this); }
  // Returns the first bound action with this key that is visible and enabled, or null. aboutToShow
  // is emitted first so that the menu's own handlers set visibility for the present state, as they
  // would for a right click; prepared keeps that to once per menu in one lookup. Two actions may
  // share a key if their menu offers only one of them at a time.
  QAction* offered(QKeyCombination key) {
    std::vector<QMenu*> prepared;
    for (auto& [a, m] : bound_) {
      // A deleted action has turned its QPointer null and is passed over. Only the first chord of
      // a shortcut is compared, so bind single chords here.
      if (!a || a->shortcut().isEmpty() || a->shortcut()[0] != key) continue;
      if (m && std::find(prepared.begin(), prepared.end(), m.data()) == prepared.end()) {
        prepared.push_back(m.data());
        emit m->aboutToShow();
      }
      if (a->isVisible() && a->isEnabled()) return a;
    }
    return nullptr;
  }
  QWidget* grid_;
  std::vector<std::pair<QPointer<QAction>, QPointer<QMenu>>> bound_;
};
}  // namespace

// Makes the five pages, the button panel and the status bar without calling the core, which is not
// known yet. Pages are created without a parent and belong to PCDoc once added, so Qt deletes them
// with the window.
TFormDocStandart::TFormDocStandart(QWidget* parent, const QString& name) : TFormFundament(parent) {
  setObjectName(name);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(2, 2, 2, 2);
  PCDoc = new QTabWidget(this);
  PCDoc->setObjectName(QStringLiteral("PCDoc"));
  root->addWidget(PCDoc, 1);

  // Details.
  ZagSheet = new QWidget;
  ZagSheet->setObjectName(QStringLiteral("ZagSheet"));
  ZagGrid = new QGridLayout(ZagSheet);
  EditNum = new QLineEdit(ZagSheet);
  EditNum->setObjectName(QStringLiteral("EditNum"));
  MaskEditData = new QLineEdit(ZagSheet);
  MaskEditData->setObjectName(QStringLiteral("MaskEditData"));
  // Each 9 demands a digit and the underscore marks an empty place, so the field holds a two-digit
  // day, month and year.
  MaskEditData->setInputMask(QStringLiteral("99.99.99;_"));
  InstallDateField(MaskEditData, QStringLiteral("Дата"));
  BitBtnPl = formDocStandartButton(ZagSheet, QStringLiteral("Получил "), QStringLiteral("Показать список для выбора"), "BitBtnPl");
  BitBtnSd = formDocStandartButton(ZagSheet, QStringLiteral("Сдал"), QStringLiteral("Показать список для выбора"), "BitBtnSd");
  LabPl = formDocStandartLabel(ZagSheet, QString(), "LabPl");
  LabSd = formDocStandartLabel(ZagSheet, QString(), "LabSd");
  EditKurs = new QLineEdit(ZagSheet);
  EditKurs->setObjectName(QStringLiteral("EditKurs"));
  LabKurs = formDocStandartLabel(ZagSheet, QStringLiteral("Курс руб./$"), "LabKurs");
  ButProc = formDocStandartButton(ZagSheet, QStringLiteral("%"), QString(), "ButProc");
  EditProc = new QComboBox(ZagSheet);
  EditProc->setObjectName(QStringLiteral("EditProc"));
  EditProc->setEditable(true);
  // Offers 0 to 12 as ready choices; the box is editable, so other values can be typed.
  for (int i = 0; i <= 12; ++i) EditProc->addItem(QString::number(i));
  Label4 = formDocStandartLabel(ZagSheet, QStringLiteral("Скидка %"), "Label4");
  ComBoxProv = new QComboBox(ZagSheet);
  ComBoxProv->setObjectName(QStringLiteral("ComBoxProv"));
  Label5 = formDocStandartLabel(ZagSheet, QStringLiteral("Тип документа"), "Label5");
  Info = new QWidget(ZagSheet);
  Info->setObjectName(QStringLiteral("Info"));
  auto* infoL = new QVBoxLayout(Info);
  LabFlag1 = formDocStandartLabel(Info, QString(), "LabFlag1");
  LabFlag2 = formDocStandartLabel(Info, QString(), "LabFlag2");
  LabSum1 = formDocStandartLabel(Info, QString(), "LabSum1");
  LabSum2 = formDocStandartLabel(Info, QString(), "LabSum2");
  LabSum3 = formDocStandartLabel(Info, QString(), "LabSum3");
  for (QLabel* l : {LabFlag1, LabFlag2, LabSum1, LabSum2, LabSum3}) infoL->addWidget(l);
  BitBtnSelect = formDocStandartButton(ZagSheet, QStringLiteral("Перейти к выбору товаров"), QString(), "BitBtnSelect");
  ZagGrid->addWidget(new QLabel(QStringLiteral("Номер"), ZagSheet), 0, 0);
  ZagGrid->addWidget(EditNum, 0, 1);
  ZagGrid->addWidget(new QLabel(QStringLiteral("Дата"), ZagSheet), 0, 2);
  ZagGrid->addWidget(MaskEditData, 0, 3);
  ZagGrid->addWidget(BitBtnPl, 1, 0);
  ZagGrid->addWidget(LabPl, 1, 1, 1, 3);
  ZagGrid->addWidget(BitBtnSd, 2, 0);
  ZagGrid->addWidget(LabSd, 2, 1, 1, 3);
  ZagGrid->addWidget(LabKurs, 3, 0);
  ZagGrid->addWidget(EditKurs, 3, 1);
  ZagGrid->addWidget(Label4, 3, 2);
  auto* procBox = new QHBoxLayout;
  procBox->addWidget(ButProc);
  procBox->addWidget(EditProc);
  ZagGrid->addLayout(procBox, 3, 3);
  ZagGrid->addWidget(Label5, 4, 0);
  ZagGrid->addWidget(ComBoxProv, 4, 1, 1, 3);
  ZagGrid->addWidget(Info, 0, 4, 6, 1);
  ZagGrid->addWidget(BitBtnSelect, 10, 0, 1, 2);
  // Rows 5 to 8 stay free under the document type for fields added later, such as the one
  // AddNoteField makes. Row 9 takes the spare height and so pushes the button of row 10 to the
  // bottom.
  ZagGrid->setRowStretch(9, 1);
  PCDoc->addTab(ZagSheet, QStringLiteral("Реквизиты док-та"));

  // Goods list to fill.
  BazaSheet = new QWidget;
  BazaSheet->setObjectName(QStringLiteral("BazaSheet"));
  BazaLayout = new QVBoxLayout(BazaSheet);
  StGBaza = new TStGGrid(BazaSheet);
  StGBaza->setObjectName(QStringLiteral("StGBaza"));
  // A child of the grid and in no layout, so its position is in grid coordinates and it can lie
  // over the cells.
  ComBoxFind = new QComboBox(StGBaza);
  ComBoxFind->setObjectName(QStringLiteral("ComBoxFind"));
  ComBoxFind->setEditable(true);
  ComBoxFind->hide();
  BitBtn1 = formDocStandartButton(BazaSheet, QStringLiteral("Перейти к содержанию документа"), QString(), "BitBtn1");
  BazaLayout->addWidget(StGBaza, 1);
  BazaLayout->addWidget(BitBtn1);
  PCDoc->addTab(BazaSheet, QStringLiteral("Список для заполнения"));

  // Lines.
  BodySheet = new QWidget;
  BodySheet->setObjectName(QStringLiteral("BodySheet"));
  auto* bodyL = new QVBoxLayout(BodySheet);
  StGBody = new TStGGrid(BodySheet);
  StGBody->setObjectName(QStringLiteral("StGBody"));
  BitBtnEnd = formDocStandartButton(BodySheet, QStringLiteral("Перейти к реквизитам документа"), QString(), "BitBtnEnd");
  bodyL->addWidget(StGBody, 1);
  bodyL->addWidget(BitBtnEnd);
  PCDoc->addTab(BodySheet, QStringLiteral("Содержание док-та"));

  // Standard print view.
  PrintSheet = new QWidget;
  PrintSheet->setObjectName(QStringLiteral("PrintSheet"));
  auto* printL = new QVBoxLayout(PrintSheet);
  MemoDoc = new QPlainTextEdit(PrintSheet);
  MemoDoc->setObjectName(QStringLiteral("MemoDoc"));
  MemoDoc->setReadOnly(true);
  auto* printBar = new QHBoxLayout;
  BitBtnPrinter = formDocStandartButton(PrintSheet, QStringLiteral("Начать печать документа"), QString(), "BitBtnPrinter");
  CBoxZC = new QCheckBox(QStringLiteral("Зак.цены"), PrintSheet);
  CBoxRC = new QCheckBox(QStringLiteral("Розн.цены"), PrintSheet);
  CBoxUC = new QCheckBox(QStringLiteral("Учетн.цены"), PrintSheet);
  CBoxSize = new QCheckBox(QStringLiteral("Размеры"), PrintSheet);
  CBoxNDS = new QCheckBox(QStringLiteral("НДС"), PrintSheet);
  printBar->addWidget(BitBtnPrinter);
  for (QCheckBox* c : {CBoxZC, CBoxRC, CBoxUC, CBoxSize, CBoxNDS}) printBar->addWidget(c);
  printBar->addStretch(1);
  printL->addWidget(MemoDoc, 1);
  printL->addLayout(printBar);
  PCDoc->addTab(PrintSheet, QStringLiteral("Печатный вид (станд.)"));

  // Print form view.
  PrintBlankSheet = new QWidget;
  PrintBlankSheet->setObjectName(QStringLiteral("PrintBlankSheet"));
  auto* blankL = new QVBoxLayout(PrintBlankSheet);
  auto* blankBar = new QHBoxLayout;
  ButPrintBlank = formDocStandartButton(PrintBlankSheet, QStringLiteral("Печать"), QString(), "ButPrintBlank");
  CBoxBlank = new QComboBox(PrintBlankSheet);
  CBoxBlank->setObjectName(QStringLiteral("CBoxBlank"));
  blankBar->addWidget(ButPrintBlank);
  blankBar->addWidget(CBoxBlank, 1);
  PCBlank = new QTabWidget(PrintBlankSheet);
  SheetT = new QWidget;
  auto* tL = new QVBoxLayout(SheetT);
  MemoBlank = new QPlainTextEdit(SheetT);
  MemoBlank->setObjectName(QStringLiteral("MemoBlank"));
  MemoBlank->setReadOnly(true);
  tL->addWidget(MemoBlank);
  SheetH = new QWidget;
  auto* hL = new QVBoxLayout(SheetH);
  WebBlank = new QTextBrowser(SheetH);
  hL->addWidget(WebBlank);
  SheetFR = new QWidget;
  PCBlank->addTab(SheetT, QStringLiteral("Текст"));
  PCBlank->addTab(SheetH, QStringLiteral("Графика (H)"));
  PCBlank->addTab(SheetFR, QStringLiteral("Графика (R)"));
  blankL->addLayout(blankBar);
  blankL->addWidget(PCBlank, 1);
  PCDoc->addTab(PrintBlankSheet, QStringLiteral("Печатный вид (бланк)"));

  // Button panel.
  PanelDoc = new QWidget(this);
  PanelDoc->setObjectName(QStringLiteral("PanelDoc"));
  PanelDoc->setFixedHeight(70);
  auto* panelL = new QHBoxLayout(PanelDoc);
  SButEdit = formDocStandartButton(PanelDoc, QStringLiteral("..."), QStringLiteral("Редактирование печатного вида"), "SButEdit");
  BitBtnNew = formDocStandartButton(PanelDoc, QStringLiteral("Нов. док."), QStringLiteral("F1 - начать заполнение нового документа"),
                     "BitBtnNew");
  BitBtnFind = formDocStandartButton(PanelDoc, QStringLiteral("Поиск"), QStringLiteral("F2 - найти документ"), "BitBtnFind");
  BitBtnSave =
      formDocStandartButton(PanelDoc, QStringLiteral("Запись"), QStringLiteral("F3 - записать документ на диск"), "BitBtnSave");
  BitBtnEdit =
      formDocStandartButton(PanelDoc, QStringLiteral("Редакт."), QStringLiteral("F4 - начать изменение документа"), "BitBtnEdit");
  BitBtnHelp = formDocStandartButton(PanelDoc, QStringLiteral("Помощь"), QStringLiteral("Вызов системы помощи"), "BitBtnHelp");
  BitBtnWork = formDocStandartButton(PanelDoc, QStringLiteral("Сделать/Отменить"),
                      QStringLiteral("F10 - сделать или отменить операцию прихода/расхода по документу"), "BitBtnWork");
  BitBtnExit =
      formDocStandartButton(PanelDoc, QStringLiteral("Выход"), QStringLiteral("ESC - закончить работу с документами"), "BitBtnExit");
  BitBtnNext = formDocStandartButton(PanelDoc, QStringLiteral("След. документ"),
                      QStringLiteral("PageUp - перейти к документу со следующим номером"), "BitBtnNext");
  BitBtnPrev = formDocStandartButton(PanelDoc, QStringLiteral(" Пред. документ"),
                      QStringLiteral("PageDown - перейти к документу с предыдущим номером"), "BitBtnPrev");
  BitBtnRez = formDocStandartButton(PanelDoc, QStringLiteral("Резерв"), QStringLiteral("Сделать или отменить резервирование товаров"),
                     "BitBtnRez");
  BitBtnZak = formDocStandartButton(PanelDoc, QStringLiteral("Заказ"), QStringLiteral("Принять / отменить заказ"), "BitBtnZak");
  // The order of this list is the order on the panel from left to right, whatever the order of
  // creation above.
  for (QPushButton* b : {SButEdit, BitBtnNew, BitBtnFind, BitBtnSave, BitBtnEdit, BitBtnWork, BitBtnRez, BitBtnZak,
                         BitBtnPrev, BitBtnNext, BitBtnHelp, BitBtnExit})
    panelL->addWidget(b);
  root->addWidget(PanelDoc);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusPanel0 = new QLabel(StatusBar);
  StatusPanel1 = new QLabel(StatusBar);
  StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
  StatusBar->addWidget(StatusPanel0);
  StatusBar->addWidget(StatusPanel1, 1);
  root->addWidget(StatusBar);
  resize(800, 560);

  connect(BitBtnNew, &QPushButton::clicked, this, [this] { BitBtnNewClick(); });
  connect(BitBtnEdit, &QPushButton::clicked, this, [this] { BitBtnEditClick(); });
  connect(BitBtnFind, &QPushButton::clicked, this, [this] { BitBtnFindClick(); });
  connect(BitBtnNext, &QPushButton::clicked, this, [this] { BitBtnNextClick(); });
  connect(BitBtnPrev, &QPushButton::clicked, this, [this] { BitBtnPrevClick(); });
  connect(BitBtnSave, &QPushButton::clicked, this, [this] { BitBtnSaveClick(); });
  connect(BitBtnWork, &QPushButton::clicked, this, [this] { BitBtnWorkClick(); });
  connect(BitBtnExit, &QPushButton::clicked, this, [this] { close(); });
  connect(BitBtnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
  connect(BitBtnPrinter, &QPushButton::clicked, this, [this] { BitBtnPrinterClick(); });
  connect(ButPrintBlank, &QPushButton::clicked, this, [this] { ButPrintBlankClick(); });
  connect(SButEdit, &QPushButton::clicked, this, [this] { SButEditClick(); });
  connect(BitBtnSelect, &QPushButton::clicked, this, [this] {
    PCDoc->setCurrentWidget(BazaSheet);
    if (StGBaza->isEnabled()) StGBaza->setFocus();
  });
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    PCDoc->setCurrentWidget(BodySheet);
    if (StGBody->isEnabled()) StGBody->setFocus();
  });
  connect(BitBtnEnd, &QPushButton::clicked, this, [this] { PCDoc->setCurrentWidget(ZagSheet); });
  // Connected after the pages are added: the first addTab already emits currentChanged, which
  // would run the page handlers with no core attached.
  connect(PCDoc, &QTabWidget::currentChanged, this, [this](int i) { PCDocChange(i); });
  connect(&TimerAS, &QTimer::timeout, this, [this] {
    if (core_) core_->TimerASTimer();
  });
}

TFormDocStandart::~TFormDocStandart() = default;

// Ties the window to its core. The core's callbacks capture this window, so they must not be
// called after it is gone, and the core has to live as long as the window can call it. The
// callbacks are set before CreateCore, and what is read from the core comes after it.
void TFormDocStandart::Attach(TDocStandart* core) {
  core_ = core;
  // Whether the goods names show their organisations, as this workstation
  // last chose.
  globals().OptVideoInfoOrg = WorkstationIni().readBool(QStringLiteral("Video"), QStringLiteral("VideoInfoOrg"),
                                                               globals().OptUseInfoOrg);
  const Globals& g = globals();
  // A screen 1080 high gets font 9 and rows of 17; one of exactly 768 keeps the grid's defaults.
  if (QScreen* s = QGuiApplication::primaryScreen(); s && s->geometry().height() > 768) {
    StGBaza->SetFontSize(9);
    StGBody->SetFontSize(9);
    StGBaza->SetDefaultRowHeight(17);
    StGBody->SetDefaultRowHeight(17);
  }
  // A value typed into the goods list ends a failed search: its red mark
  // and its message are taken off the row the value went to.
  if (auto typed = StGBaza->InGrid)
    StGBaza->InGrid = [this, typed](QObject* ed, int c, int r, const QString& st) {
      // typed is a copy of the handler found at this moment, called once the search marks are
      // cleared. A handler put into InGrid after Attach would replace this wrapper and the
      // clearing with it, so set the grid's handler first.
      core_->FlagFindError = false;
      core_->FindMiss.clear();
      typed(ed, c, r, st);
    };
  core->onButtonStatus = [this](int s) { ApplyButtonStatus(s); };
  // Follows the core's timer settings. An interval of 0 stops the timer, because a QTimer at 0
  // would fire on every pass of the event loop.
  core->onTimerChanged = [this] {
    TimerAS.setInterval(core_->TimerIntervalMs());
    if (core_->TimerEnabled() && core_->TimerIntervalMs() > 0)
      TimerAS.start();
    else
      TimerAS.stop();
  };
  // An open cell editor hands its value over before the copy is written.
  core->onBeforeAutoSave = [this] {
    // The focused widget is remembered so that onAfterAutoSave can return the operator to it.
    autoSaveFocus_ = focusWidget();
    if (StGBaza->Editor()) StGBaza->EndEdit();
    // Taking the focus away makes a line edit being typed in finish its editing, so its exit
    // handler runs before the save.
    PanelDoc->setFocus();
  };
  core->onAfterAutoSave = [this] {
    // A widget disabled or hidden during the save does not get the focus back; it then stays on
    // the panel.
    if (autoSaveFocus_ && autoSaveFocus_->isEnabled() && autoSaveFocus_->isVisible()) autoSaveFocus_->setFocus();
  };
  core->CreateCore();
  // The information choice of the status line.
  PMenuInfo = new QMenu(this);
  // Matched by position with InfoItemNames, so both lists must change together. Reordering one
  // alone would put a caption on another item's switch, and a name beyond the fourteenth would get
  // an empty caption.
  const QStringList captions = {
      QStringLiteral("Секция"),          QStringLiteral("Наименование"),      QStringLiteral("МП"),
      QStringLiteral("Кол-во в МП"),     QStringLiteral("Даты поступления"),  QStringLiteral("Дата реализации"),
      QStringLiteral("Код поставщика"),  QStringLiteral("Код производителя"), QStringLiteral("Учетные цены"),
      QStringLiteral("Количество"),      QStringLiteral("Политика цен"),      QStringLiteral("Максимальная скидка"),
      QStringLiteral("Процент наценки"), QStringLiteral("Закупочная цена")};
  for (int i = 0; i < TDocStandart::InfoItemNames().size(); ++i) {
    const QString name = TDocStandart::InfoItemNames()[i];
    QAction* a = PMenuInfo->addAction(captions.value(i));
    a->setObjectName(name);
    a->setCheckable(true);
    a->setChecked(core->InfoChecked(name));
    // triggered reports the operator's choice only; a setChecked from code does not save the
    // parameters.
    connect(a, &QAction::triggered, this, [this, name](bool on) {
      core_->InfoChecks[name] = on;
      core_->SaveInfoParam();
    });
  }
  StatusBar->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StatusBar, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    const Globals& gl = globals();
    const bool r32 = !gl.FlagVideoS || operList().IsDopRight(32, false);
    // Worked out at each right click, so a changed setting or right shows at once. Items missing
    // from this map, such as the name, stay visible. A hidden item keeps its check state.
    const std::map<QString, bool> visible = {{QStringLiteral("MInfoSek"), gl.UseSek},
                                             {QStringLiteral("MInfoDatPr"), gl.DivDate},
                                             {QStringLiteral("MInfoKodPst"), gl.DivPost},
                                             {QStringLiteral("MInfoOptCen"), gl.UseOptCen},
                                             {QStringLiteral("MInfoKol"), gl.FlagUseFastOpt},
                                             {QStringLiteral("MInfoPolit"), gl.FlagUseFastOpt},
                                             {QStringLiteral("MInfoMaxSale"), gl.FlagUseFastOpt || gl.FlagUseMaxSale},
                                             {QStringLiteral("MInfoProc"), r32},
                                             {QStringLiteral("MInfoZCen"), r32}};
    for (QAction* a : PMenuInfo->actions()) {
      auto it = visible.find(a->objectName());
      a->setVisible(it == visible.end() || it->second);
    }
    PMenuInfo->popup(StatusBar->mapToGlobal(p));
  });
  // With FlagCD the window is for viewing. ApplyButtonStatus leaves New and Edit alone under the
  // same flag, otherwise its first call below would enable them again.
  if (g.FlagCD)
    for (QPushButton* b : {BitBtnNew, BitBtnEdit, BitBtnWork, BitBtnZak, BitBtnRez}) b->setEnabled(false);
  EditKurs->setVisible(g.FlagUseVal);
  LabKurs->setVisible(g.FlagUseVal);
  ButProc->setVisible(g.FlagUseVal);
  // The print forms of the document kind; an empty choice without the register.
  CBoxBlank->clear();
  if (const auto& forms = docsHooks().printForms) CBoxBlank->addItems(forms(core->GetDCode()));
  if (CBoxBlank->count() > 0) CBoxBlank->setCurrentIndex(0);
  // A configured size below 6, including 0, is raised to 6. The fixed pitch keeps the columns of
  // the text print views aligned.
  const QFont f = FixedPitchFont(g.VideoFontName, std::max(6, g.VideoFontSize));
  MemoDoc->setFont(f);
  MemoBlank->setFont(f);
  TimerAS.setInterval(core->TimerIntervalMs());
  PCDoc->setCurrentWidget(ZagSheet);
  StGBaza->SetCells(1, 0, core->BazaNameTitle());
  CBoxSize->setVisible(g.OptDivSC);
  // Only the text view is offered at first; ShowBlankView switches between text and HTML later,
  // and the third tab stays hidden.
  PCBlank->setTabVisible(1, false);
  PCBlank->setTabVisible(2, false);
  PCBlank->setCurrentWidget(SheetT);
  if (g.FlagVideoS) SButEdit->setVisible(dopRight(82));
  // Starts in the viewing state: editing controls off, search and paging on.
  ApplyButtonStatus(0);
  const auto l = core->LoadWinParam(isMaximized() ? TWinState::Maximized : TWinState::Normal, currentLayout());
  // A layout without a size keeps the 800 by 560 of the constructor. Widths go to columns by
  // index, in the order in which currentLayout collects them.
  if (l.W > 0 && l.H > 0) resize(l.W, l.H);
  for (size_t i = 0; i < l.BazaCols.size(); ++i) StGBaza->SetColWidth(static_cast<int>(i), l.BazaCols[i]);
  for (size_t i = 0; i < l.BodyCols.size(); ++i) StGBody->SetColWidth(static_cast<int>(i), l.BodyCols[i]);
  // Called last, so it finds the core created, the grids set up and the layout applied.
  FormCreate();
}

// Gives an action a key that works in one grid. The shortcut text shows in the menu, but the key
// filter of the grid is what runs the action, and only while the menu would offer it.
void TFormDocStandart::BindGridKey(TStGGrid* grid, QAction* a, const QKeySequence& key, QMenu* menu) {
  a->setShortcut(key);
  // The key is the grid's alone: no other widget of the window runs it.
  a->setShortcutContext(Qt::WidgetShortcut);
  // An action of a popup belongs to that popup. One without a popup must be among the grid's own
  // actions, and may already have been put there by formDocStandartItem, hence the test.
  if (!menu && !grid->actions().contains(a)) grid->addAction(a);
  GridMenuKeys::of(grid)->add(a, menu);
}

namespace {
// An item of a popup, or of the grid's own actions where it has no popup.
QAction* formDocStandartItem(QWidget* owner, QMenu* m, QWidget* grid, const QString& caption, const char* name) {
  // The menu owns an action it creates itself; otherwise the owner passed in does.
  auto* a = m ? m->addAction(caption) : new QAction(caption, owner);
  a->setObjectName(QLatin1String(name));
  if (!m) grid->addAction(a);
  return a;
}
}  // namespace

// Adds the items common to the goods lists of the editors. baza may be null, in which case the
// items become actions of the grid itself.
void TFormDocStandart::AddBaseGoodsItems(QMenu* baza) {
  MenuSetPriceList =
      formDocStandartItem(this, baza, StGBaza, QStringLiteral("Добавить/удалить товар в прайс-лист"), "MenuSetPriceList");
  MenuInfoOrg = formDocStandartItem(this, baza, StGBaza, QStringLiteral("Показывать организации"), "MenuInfoOrg");
  MenuInfoOrg->setCheckable(true);
  MenuFoto1 = formDocStandartItem(this, baza, StGBaza, QStringLiteral("Фотография товара"), "MenuFoto1");
  connect(MenuSetPriceList, &QAction::triggered, this, [this] { MenuSetPriceListClick(); });
  connect(MenuInfoOrg, &QAction::triggered, this, [this] { MenuInfoOrgClick(); });
  connect(MenuFoto1, &QAction::triggered, this, [this] { MenuFoto1Click(); });
  BindGridKey(StGBaza, MenuSetPriceList, QKeySequence(Qt::CTRL | Qt::Key_P), baza);
  // With accounting prices F12 stays the information box of the window.
  if (!globals().UseOptCen) BindGridKey(StGBaza, MenuFoto1, QKeySequence(Qt::Key_F12), baza);
  // Sets what the present options allow. The key filter emits aboutToShow before it runs an
  // action, so Ctrl+P does nothing while OptUsePLC is off, although the key stays bound.
  auto prepare = [this] {
    const Globals& g = globals();
    MenuSetPriceList->setVisible(g.OptUsePLC);
    MenuInfoOrg->setVisible(g.OptUseInfoOrg);
    MenuInfoOrg->setChecked(g.OptUseInfoOrg && g.OptVideoInfoOrg);
  };
  // Run once at once, because without a popup no aboutToShow comes to do it.
  prepare();
  if (baza) connect(baza, &QMenu::aboutToShow, this, prepare);
}

void TFormDocStandart::AddBaseLineItems(QMenu* body) {
  MenuFoto2 = formDocStandartItem(this, body, StGBody, QStringLiteral("Фотография товара"), "MenuFoto2");
  connect(MenuFoto2, &QAction::triggered, this, [this] { MenuFoto2Click(); });
  // The same F12 rule as for the goods list: with UseOptCen on, the key is left to InfoBox in
  // handleKey.
  if (!globals().UseOptCen) BindGridKey(StGBody, MenuFoto2, QKeySequence(Qt::Key_F12), body);
}

// Shows the photograph of the selected goods. The selection can be empty or past the end of the
// list, so the index is tested before the core is asked for the item.
void TFormDocStandart::MenuFoto1Click() {
  const int i = StGBaza->SelInd();
  if (i < 0 || i >= StGBaza->Count()) return;
  const Baz& b = core_->BazaItem(i)->b;
  // The fraction of the code is cut off, not rounded: 1234.75 asks for the photograph of 1234.
  goods::ShowFotoTov(static_cast<int32_t>(std::trunc(b.model())), TrimStrMode(b.name(), 5), this);
}

void TFormDocStandart::MenuFoto2Click() {
  const int i = StGBody->SelInd();
  if (i < 0 || i >= StGBody->Count()) return;
  const Prihod_2& t = core_->BodyItem(i)->tl;
  // A document line carries the goods code in nn, which is cut to its whole part in the same way
  // as the code in the goods list.
  goods::ShowFotoTov(static_cast<int32_t>(std::trunc(t.nn())), TrimStrMode(t.name(), 5), this);
}

// Turns the price-list mark of the selected goods over. Storage comes first and the row in memory
// follows only on success, so the grid does not show a mark that was refused. The row is redrawn
// in either case.
void TFormDocStandart::MenuSetPriceListClick() {
  const int i = StGBaza->SelInd();
  if (i < 0 || i >= StGBaza->Count()) return;
  TBzElem* e = core_->BazaItem(i);
  const bool flag = !e->b.flag_price();
  try {
    // In SQL mode nothing is stored (the reason is said), and the row stays.
    if (goods::StorePriceListFlag(e->b, flag)) e->b.setFlag_price(flag);
  } catch (const std::exception& x) {
    MesError(QString::fromUtf8(x.what()));
  }
  StGBaza->SelRowRefresh();
}

// Turns the organisations in goods names on or off for both grids and writes the choice to the
// workstation's settings, from which Attach reads it at the next opening. If nothing was written
// yet, Attach falls back to OptUseInfoOrg.
void TFormDocStandart::MenuInfoOrgClick() {
  Globals& g = globals();
  g.OptVideoInfoOrg = !g.OptVideoInfoOrg;
  MenuInfoOrg->setChecked(g.OptUseInfoOrg && g.OptVideoInfoOrg);
  WorkstationIni().writeBool(QStringLiteral("Video"), QStringLiteral("VideoInfoOrg"), g.OptVideoInfoOrg);
  StGBaza->GridRefresh();
  StGBody->GridRefresh();
}

// Takes the present size and column widths, one entry per column from index 0. Closing saves this
// layout; Attach and resizeEvent pass it to LoadWinParam when they ask for a stored one.
TDocStandart::TLayout TFormDocStandart::currentLayout() const {
  TDocStandart::TLayout l;
  l.W = width();
  l.H = height();
  for (int i = 0; i < StGBaza->ColCount(); ++i) l.BazaCols.push_back(StGBaza->ColWidth(i));
  for (int i = 0; i < StGBody->ColCount(); ++i) l.BodyCols.push_back(StGBody->ColWidth(i));
  return l;
}

// Status 1 means the document is being edited; any other value means viewing. Saving and the
// header fields belong to editing, while new, edit, find and paging belong to viewing, so a
// half-edited document cannot be paged away. BitBtnWork is not touched here.
void TFormDocStandart::ApplyButtonStatus(int status) {
  const bool edit = status == 1;
  BitBtnPl->setEnabled(edit);
  BitBtnSd->setEnabled(edit);
  BitBtnSave->setEnabled(edit);
  if (!globals().FlagCD) {
    BitBtnNew->setEnabled(!edit);
    BitBtnEdit->setEnabled(!edit);
  }
  BitBtnFind->setEnabled(!edit);
  BitBtnNext->setEnabled(!edit);
  BitBtnPrev->setEnabled(!edit);
  EditNum->setEnabled(edit);
  MaskEditData->setEnabled(edit);
  ButProc->setEnabled(edit);
  EditProc->setEnabled(edit);
  StGBaza->setEnabled(edit);
  if (EditKurs->isVisible()) EditKurs->setEnabled(edit);
}

// Copies the core's header texts to the controls; with no core or no labels nothing changes. While
// sumsOnly_ is set just the three sums are written, so that fields the operator is typing in keep
// their text.
void TFormDocStandart::ShowHeader() {
  const TDocHeaderLabels* t = core_ ? core_->HeaderLabels() : nullptr;
  if (!t) return;
  if (sumsOnly_) {
    LabSum1->setText(t->LabSum1);
    LabSum2->setText(t->LabSum2);
    LabSum3->setText(t->LabSum3);
    return;
  }
  ShowHeaderLabels(*t);
  // These two are set here and not in ShowHeaderLabels, so a window that calls that method
  // directly has to fill the discount and the document type itself.
  EditProc->setEditText(t->EditProc);
  ComBoxProv->setCurrentIndex(t->ProvIndex);
}

// Adds a note line to the details page at the given grid row, caption in column 0 and field across
// columns 1 to 3. The caller picks a free row and connects the returned field; the page owns it.
QLineEdit* TFormDocStandart::AddNoteField(int row, int maxLength) {
  auto* e = new QLineEdit(ZagSheet);
  e->setObjectName(QStringLiteral("EdPrim"));
  e->setMaxLength(maxLength);
  ZagGrid->addWidget(new QLabel(QStringLiteral("Примечание"), ZagSheet), row, 0);
  ZagGrid->addWidget(e, row, 1, 1, 3);
  return e;
}

void TFormDocStandart::ShowHeaderLabels(const TDocHeaderLabels& t) {
  EditNum->setText(t.EditNum);
  MaskEditData->setText(t.MaskEditData);
  EditKurs->setText(t.EditKurs);
  LabSd->setText(t.LabSd);
  LabPl->setText(t.LabPl);
  LabFlag1->setText(t.LabFlag1);
  LabFlag2->setText(t.LabFlag2);
  LabSum1->setText(t.LabSum1);
  LabSum2->setText(t.LabSum2);
  LabSum3->setText(t.LabSum3);
  BitBtnWork->setText(t.BitBtnWork);
  // The palette is copied and put back with one colour changed, so the button's other colours stay
  // as they were.
  QPalette p = BitBtnWork->palette();
  p.setColor(QPalette::ButtonText, t.BitBtnWorkColor);
  BitBtnWork->setPalette(p);
}

void TFormDocStandart::EnableHeaderControls(int status, std::initializer_list<QWidget*> controls, bool on) {
  // Only the viewing and editing statuses switch the controls; another status leaves them as they
  // are.
  if (status != 0 && status != 1) return;
  for (QWidget* w : controls) w->setEnabled(on);
}

// Redraws both grids and then the header from the core. The button handlers call it after each
// operation, also when the core refused it, because the core may have changed part of its state.
void TFormDocStandart::RefreshGrids() {
  StGBaza->GridRefresh();
  StGBody->GridRefresh();
  ShowHeader();
}

// Starts a new document, unless one is being edited already. The price code is reset and FRedNew
// raised before RedNew, so the core sees them while it prepares the document.
void TFormDocStandart::BitBtnNewClick() {
  if (globals().FlagCD || core_->FEdit) return;
  core_->CodeCen = 0;
  core_->FRedNew = true;
  core_->RedNew();
  RefreshGrids();
  PCDoc->setCurrentWidget(ZagSheet);
  EditNum->setFocus();
}

// Opens the shown document for editing. The core may decline, which shows in FEdit afterwards; the
// window moves to the lines only when editing has really begun.
void TFormDocStandart::BitBtnEditClick() {
  if (globals().FlagCD || core_->FEdit) return;
  core_->FRedNew = false;
  core_->Red();
  RefreshGrids();
  if (core_->FEdit) {
    PCDoc->setCurrentWidget(BodySheet);
    if (StGBody->isEnabled()) StGBody->setFocus();
  }
}

void TFormDocStandart::BitBtnFindClick() {
  if (core_->FEdit) return;
  // With FlagVideoS set, looking up and paging through documents both depend on extra right 109.
  if (globals().FlagVideoS && !operList().IsDopRight(109, true)) return;
  // The first argument of Find picks the search: 0 here, 1 for the next document, 2 for the
  // previous one, and 3 in the receipt window's opening by number.
  core_->Find(0, -1);
  RefreshGrids();
}

void TFormDocStandart::BitBtnNextClick() {
  if (core_->FEdit || globals().NotPage) return;
  if (globals().FlagVideoS && !operList().IsDopRight(109, true)) return;
  core_->Find(1, -1);
  RefreshGrids();
  // The tab has not changed, so no page signal comes. Entering the current page again rebuilds an
  // open print view for the document just found.
  PageEntered(PCDoc->currentIndex());
}

void TFormDocStandart::BitBtnPrevClick() {
  if (core_->FEdit || globals().NotPage) return;
  if (globals().FlagVideoS && !operList().IsDopRight(109, true)) return;
  core_->Find(2, -1);
  RefreshGrids();
  PageEntered(PCDoc->currentIndex());
}

// Does not touch lastPage_, so a later change of tab calls PageLeaving for the fill page again.
// The handler therefore has to bear being run twice for one visit.
void TFormDocStandart::TakeFillPage() {
  // Lines typed on the fill page reach the document only when the page is
  // left: saving or posting from it takes them first, as a page change would.
  if (core_->FEdit && PCDoc->currentWidget() == BazaSheet) PageLeaving(PCDoc->currentIndex());
}

void TFormDocStandart::BitBtnSaveClick() {
  if (globals().FlagCD) return;
  TakeFillPage();
  try {
    core_->SaveClick();
  } catch (const EAbstractError&) {
    ShowMessCode(300);  // saving comes with the posting of the document kind
  }
  RefreshGrids();
}

// Does or undoes the posting through the core. The order matters as in BitBtnSaveClick: the fill
// page is taken first, so freshly typed quantities are part of what is posted.
void TFormDocStandart::BitBtnWorkClick() {
  if (globals().FlagCD) return;
  TakeFillPage();
  try {
    core_->WorkClick();
  } catch (const EAbstractError&) {
    ShowMessCode(300);
  }
  RefreshGrids();
}

void TFormDocStandart::BitBtnPrintClick() {
  try {
    if (globals().OptDivSC)
      core_->PrintS();
    else
      core_->Print();
  } catch (const EAbstractError&) {
    // Text of an earlier document must not stay in the view when this kind has no printing.
    MemoDoc->clear();
  }
  PCDoc->setCurrentWidget(PrintSheet);
}

// Tells whether printing is allowed and says why not. StopPrint asks for ProvDocOn and StopPrint2
// for SaveDocOn; with both switches on, both must hold, and with both off printing is always
// allowed.
bool TFormDocStandart::PrintPermitted() {
  const Globals& g = globals();
  if ((g.StopPrint && !core_->ProvDocOn()) || (g.StopPrint2 && !core_->SaveDocOn())) {
    ShowMessCode(234);
    return false;
  }
  return true;
}

// Names the file of the filled form after the core's print file: nakl.txt gives nakl.bln in the
// temporary directory, and a.b.txt gives a.b.bln, as only the last extension is dropped. Without a
// print file the result is empty.
QString TFormDocStandart::BlankOutFile() const {
  if (core_->PrintFN.isEmpty()) return {};
  return globals().DirTemp + QStringLiteral("/") + QFileInfo(core_->PrintFN).completeBaseName() +
         QStringLiteral(".bln");
}

// Shows a filled form as text or, for kind 1, as HTML. The text comes in as lines, but the HTML is
// read from the file of BlankOutFile, so that file must be written before this call.
void TFormDocStandart::ShowBlankView(int kind, const QStringList& text) {
  const bool html = kind == 1;
  PCBlank->setTabVisible(0, !html);
  PCBlank->setTabVisible(1, html);
  if (html) {
    // The page is Windows-1251 unless it says otherwise.
    QFile f(BlankOutFile());
    // A file that cannot be opened gives an empty page, so the form of an earlier document does
    // not stay on view.
    WebBlank->setHtml(f.open(QIODevice::ReadOnly) ? BlankHtmlText(f.readAll()) : QString());
    PCBlank->setCurrentWidget(SheetH);
  } else {
    // The HTML view is emptied when text is shown, so it does not keep an older form.
    WebBlank->clear();
    MemoBlank->setPlainText(text.join(QLatin1Char('\n')));
    PCBlank->setCurrentWidget(SheetT);
  }
}

// Prints the standard view from the core's file in the temporary directory. Nothing is printed if
// the core named no file or the file is absent; an exception ends in a message.
void TFormDocStandart::BitBtnPrinterClick() {
  if (!PrintPermitted()) return;
  try {
    // The print is the view as the boxes of the page ask for it now.
    PageEntered(PCDoc->indexOf(PrintSheet));
    if (core_->PrintFN.isEmpty()) return;
    const QString file = globals().DirTemp + QStringLiteral("/") + core_->PrintFN;
    if (!QFileInfo::exists(file)) return;
    // The job name is kept in the settings of the shared current printer, so it is set before each
    // print.
    printer::currentPrinter().settings.documentName = PrintJobName();
    print::TextPrint().PrintFile(file, true);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

// Prints the form as it was last built for the page; unlike BitBtnPrinterClick it does not build
// the view again. Kind 1 is laid out page by page from the browser's document, the other kinds are
// sent as files.
void TFormDocStandart::ButPrintBlankClick() {
  if (!PrintPermitted()) return;
  try {
    const int kind = BlankViewKind();
    printer::currentPrinter().settings.documentName = PrintJobName();
    if (kind == 1) {
      // The page as the browser shows it, on sheets of the current printer.
      printer::TextDocumentPages pages(*WebBlank->document());
      // An empty document returns before the dialog opens, and a cancelled dialog ends without
      // printing.
      if (pages.pageCount() == 0 || !printer::showPrintDialog(this, pages.pageCount())) return;
      printer::Printer& p = printer::currentPrinter();
      p.settings.title = PrintJobName();
      printer::printPages(pages, p);
      return;
    }
    // Without a form there is no view to print.
    if (kind != 4 && MemoBlank->toPlainText().isEmpty()) return;
    for (const QString& f : PrintBlankFiles(kind, BlankViewFiles(), BlankOutFile()))
      if (QFileInfo::exists(f)) print::TextPrint().PrintFile(f, true);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

// Gives a typed character to the core's search when the current column is one of SetFind. False
// means the column is not searchable and the caller may use the key otherwise; true means it was
// consumed, even if nothing was found.
bool TFormDocStandart::BazaSearchKey(QChar ch, const std::function<void()>& nameSearch) {
  TDocStandart* n = core_;
  if (std::find(n->SetFind.begin(), n->SetFind.end(), StGBaza->Col()) == n->SetFind.end()) return false;
  const TDocStandart::SearchResult r = n->SearchKey(ch);
  if (r == TDocStandart::SearchResult::OpenNameSearch && nameSearch) nameSearch();
  StGBaza->SelRefresh();
  // Written after the selection is redrawn, because the selection handler of BindBazaLanding puts
  // its text into the same panel.
  if (r == TDocStandart::SearchResult::NotFound) StatusPanel1->setText(n->FindMissText());
  return true;
}

void TFormDocStandart::StatusBarRefresh() {
  StatusPanel1->setText(DocSumText());
  // The side sums ("Сумма по учет.цен." ...) follow the lines as the
  // status bar's sum does: the header's texts are worked out again, and of
  // the base's controls only the sums are shown anew.
  if (!core_) return;
  // Makes ShowHeader stop after the sums for the length of ZagRefresh, so a number or date being
  // typed is not overwritten by the stored one.
  sumsOnly_ = true;
  core_->ZagRefresh();
  sumsOnly_ = false;
}

QString TFormDocStandart::DocSumText() const { return core_->StatusBarText(); }

void TFormDocStandart::InfoBox() {
  // The page is told to the core before the lines are asked for, since they may depend on it.
  core_->OnBazaPage = PCDoc->currentWidget() == BazaSheet;
  TFormInf w(this);
  w.setWindowTitle(QStringLiteral("Информация"));
  w.MemoInf->setPlainText(core_->InfoBoxLines().join(QLatin1Char('\n')));
  w.exec();
}

// Switches between the normal window and one that fills the screen without the button panel.
// WinStat is 0 for normal; the old size and place are kept in the core for the way back. A
// maximised window is left alone.
void TFormDocStandart::SwitchWinStat() {
  if (isMaximized()) return;
  TDocStandart& c = *core_;
  if (c.WinStat == 0) {
    PanelDoc->setFixedHeight(0);
    c.OldHeight = height();
    c.OldWidth = width();
    c.OldTop = y();
    c.OldLeft = x();
    const QRect s = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
    // The bottom 25 pixels stay uncovered: a screen 768 high gives a window area of 743.
    setGeometry(0, 0, s.width(), s.height() - 25);
    c.WinStat = 1;
  } else {
    PanelDoc->setFixedHeight(70);
    setGeometry(c.OldLeft, c.OldTop, c.OldWidth, c.OldHeight);
    c.WinStat = 0;
  }
}

// Opens the file behind the visible print page in the text editor: the core's print file for the
// standard view, the .bln file for the form. On other pages, or before anything was printed, it
// does nothing.
void TFormDocStandart::SButEditClick() {
  if (!core_ || core_->PrintFN.isEmpty()) return;
  if (PCDoc->currentWidget() == PrintSheet)
    shell::EditTextFileModal(this, globals().DirTemp + QStringLiteral("/") + core_->PrintFN);
  else if (PCDoc->currentWidget() == PrintBlankSheet)
    shell::EditTextFileModal(this, BlankOutFile());
}

// The signal carries only the new index, so the page being left is remembered in lastPage_.
// Leaving comes first, so values typed on the old page are taken before the new page is drawn.
void TFormDocStandart::PCDocChange(int index) {
  PageLeaving(lastPage_);
  lastPage_ = index;
  PageEntered(index);
}

// Brings a page up to date. It is also called without a change of tab, after paging or finding and
// before printing, so it must not rely on the page being the current one. An index outside the
// tabs matches no page and only disables SButEdit.
void TFormDocStandart::PageEntered(int index) {
  QWidget* w = PCDoc->widget(index);
  try {
    if (w == PrintSheet) {
      if (globals().OptDivSC)
        core_->PrintS();
      else
        core_->Print();
    } else if (w == PrintBlankSheet) {
      core_->PrintBlank();
    }
  } catch (const EAbstractError&) {
    // the print views come with the printing of the document kind
  }
  if (w == BodySheet) {
    StGBody->GridRefresh();
    StatusBarRefresh();
  } else if (w == BazaSheet) {
    StGBaza->SelRefresh();
  }
  // Only the two print pages have a file that can be edited.
  SButEdit->setEnabled(w == PrintSheet || w == PrintBlankSheet);
}

// Runs the window's keys. True ends the handling; false lets keyPressEvent offer the key to
// FormKeyDown and the base class as well, even where something was done here, as with PageUp.
bool TFormDocStandart::handleKey(QKeyEvent* e) {
  const int k = e->key();
  const bool alt = e->modifiers() & Qt::AltModifier;
  auto pressIfActive = [](QPushButton* b, const std::function<void()>& f) {
    if (b->isVisible() && b->isEnabled()) {
      // The focus moves to the button as a mouse click would move it, so a line edit being typed
      // in finishes and hands over its value before the save or posting starts.
      b->setFocus();
      f();
    }
  };
  switch (k) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_PageUp: BitBtnNextClick(); return false;
    case Qt::Key_PageDown: BitBtnPrevClick(); return false;
    case Qt::Key_F1: BitBtnNewClick(); return false;
    case Qt::Key_F2: BitBtnFindClick(); return true;
    case Qt::Key_F3: pressIfActive(BitBtnSave, [this] { BitBtnSaveClick(); }); return true;
    case Qt::Key_F4: pressIfActive(BitBtnEdit, [this] { BitBtnEditClick(); }); return true;
    case Qt::Key_F10: pressIfActive(BitBtnWork, [this] { BitBtnWorkClick(); }); return true;
    case Qt::Key_F11:
      if (alt) SwitchWinStat();
      return false;
    case Qt::Key_F12:
      if (globals().UseOptCen) InfoBox();
      // The key ends here even with no box to show. In that setting the photograph items may hold
      // F12, and the grid's key filter catches it earlier.
      return true;
    default: return false;
  }
}

void TFormDocStandart::keyPressEvent(QKeyEvent* e) {
  if (handleKey(e)) return;
  if (FormKeyDown(e->key())) return;
  TFormFundament::keyPressEvent(e);
}

void TFormDocStandart::resizeEvent(QResizeEvent* e) {
  TFormFundament::resizeEvent(e);
  // A maximised window takes the layout kept for that state.
  if (core_ && isMaximized()) {
    const auto l = core_->LoadWinParam(TWinState::Maximized, currentLayout());
    for (size_t i = 0; i < l.BazaCols.size(); ++i) StGBaza->SetColWidth(static_cast<int>(i), l.BazaCols[i]);
    for (size_t i = 0; i < l.BodyCols.size(); ++i) StGBody->SetColWidth(static_cast<int>(i), l.BodyCols[i]);
  }
  if (StGBaza) StGBaza->SelRefresh();
}

void TFormDocStandart::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  if (!shown_) {
    // Set before TestAutoSave, so a further show event during that call does not start it a second
    // time. A window hidden and shown again does not look for the copy either.
    shown_ = true;
    if (globals().AutoSave && core_) {
      core_->TestAutoSave();
      RefreshGrids();
    }
  }
}

void TFormDocStandart::closeEvent(QCloseEvent* e) {
  // Unsaved editing asks first, with No as the default answer; refusing leaves the lock, the copy
  // and the timer untouched. Clean-up starts only after this point.
  if (core_ && core_->FEdit) {
    const MsgResult r = ShowMessage({QStringLiteral("Вопрос"), QStringLiteral("Выйти без сохранения документа ?"),
                                     MsgIcon::Question, MsgButtons::YesNo, MsgResult::No});
    if (r != MsgResult::Yes) {
      e->ignore();
      return;
    }
  }
  if (core_) {
    // The document edited is free to the other workstations once its
    // editor is closed, whether or not the window object lives on.
    core_->DropEditLock();
    try {
      core_->DelTempFile();
    } catch (const std::exception&) {
      // the copy is emptied at the next start
    }
    const TWinState st = isMaximized()   ? TWinState::Maximized
                         : isMinimized() ? TWinState::Minimized
                                         : TWinState::Normal;
    core_->SaveWinParam(st, currentLayout());
  }
  // Stops the ticks, so a window object that lives on after closing does not go on calling the
  // core's autosave.
  TimerAS.stop();
  TFormFundament::closeEvent(e);
}

// ---- What the editor windows hand their cores alike ----

std::function<int32_t()> TFormDocStandart::FindDialog(int docType) {
  return [this, docType]() -> int32_t {
    TFormFind w(this);
    // The dialog is a local variable. With WA_DeleteOnClose set, Qt would delete it on closing as
    // well, and it would be destroyed twice. The other dialogs below clear the attribute for the
    // same reason.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.SetDocType(docType);
    // The dialog leaves the number in FindDocNom; 0 tells the core that the search was cancelled.
    return w.ShowModal() == QDialog::Accepted ? FindDocNom : 0;
  };
}

std::function<int(bool)> TFormDocStandart::SaveDialog() {
  return [this](bool rewrite) {
    TFormSaveDlg w(this);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // When rewriting is not possible its button is disabled and the free number is chosen in its
    // place. FormShow is called after that, so it works with the changed choice.
    if (!rewrite) {
      w.RBRewrite->setEnabled(false);
      w.RBFree->setChecked(true);
      w.FormShow();
    }
    return w.ShowModal();
  };
}

std::function<bool()> TFormDocStandart::SaleDialog() {
  return [this] {
    TFormSale w(this);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    return w.ShowModal() == QDialog::Accepted;
  };
}

std::function<void(const QStringList&)> TFormDocStandart::ErrorsBox() {
  // Shows the lines in one modal box. An empty list would still open an empty box, so the caller
  // tests for that.
  return [this](const QStringList& lines) {
    TInfoBox w(this);
    for (const QString& l : lines) w.AddLine(l);
    w.exec();
  };
}

// Replaces the forms listed by Attach. The signal is connected after the list is filled, so
// filling does not build a view. Call it once per window: each further call adds a connection and
// one choice would build the view several times.
void TFormDocStandart::FillBlankChoice(const QStringList& names) {
  CBoxBlank->clear();
  CBoxBlank->addItems(names);
  if (CBoxBlank->count() > 0) CBoxBlank->setCurrentIndex(0);
  connect(CBoxBlank, &QComboBox::currentIndexChanged, this, [this](int) {
    // On another page the choice needs no work, because entering the form page builds the view.
    if (PCDoc->currentWidget() == PrintBlankSheet) PageEntered(PCDoc->currentIndex());
  });
}

// Runs exit when the field is finished by Enter or by losing the focus. If exit returns false the
// focus goes back to the field, so a rejected value has to be corrected first.
void TFormDocStandart::ConnectFieldExit(QLineEdit* field, std::function<bool(const QString&)> exit) {
  connect(field, &QLineEdit::editingFinished, this, [field, exit] {
    if (!exit(field->text())) field->setFocus();
  });
}

void TFormDocStandart::ConnectDateExit(std::function<void(const QString&)> exit) {
  connect(MaskEditData, &QLineEdit::editingFinished, this, [this, exit] {
    // A date the field does not accept never reaches exit, so the document keeps its earlier date.
    if (AcceptDateField(MaskEditData)) exit(MaskEditData->text());
  });
}

void TFormDocStandart::BindBazaLanding(std::function<int(int from, int want)> landing,
                                       std::function<QString(int item)> info) {
  // Asks landing where a move in the goods grid should end. A result equal to the wanted column
  // lets it stand, another column redirects it, and a negative one returns to the column before.
  // From 2 to 3, landing 5 moves on to 5, and -1 goes back to 2.
  StGBaza->OnSelectCell = [this, landing, info](int c, int row) {
    const int from = bazaFrom_;
    const int land = landing(from, c);
    bazaFrom_ = c;
    if (land != c) {
      const int target = land < 0 ? from : land;
      // Put off until the grid has finished the present selection, as moving the column inside its
      // own handler would nest one change in another.
      QTimer::singleShot(0, this, [this, target] { StGBaza->SetCol(target); });
    }
    // Grid rows count the header rows, list items do not: with one fixed row, row 1 is item 0 and
    // row 0 shows nothing.
    const int ind = row - StGBaza->FixedRows();
    if (ind >= 0 && ind < StGBaza->Count()) StatusPanel1->setText(info(ind));
  };
}

void TFormDocStandart::FindShown(int kod, int num) {
  // The search code is narrowed to one byte, so kod must lie in 0 to 255.
  core_->Find(static_cast<uint8_t>(kod), num);
  ShowFound();
}

// RefreshGrids covers the header, goods and lines; only the print pages hold text built from the
// document and need entering again.
void TFormDocStandart::ShowFound() {
  RefreshGrids();
  // An open print page shows the document found.
  QWidget* page = PCDoc->currentWidget();
  if (page == PrintSheet || page == PrintBlankSheet) PageEntered(PCDoc->currentIndex());
}

// Fills the view of the page given by index and leaves the other alone. For an HTML form the lines
// are ignored, as ShowBlankView reads the file.
void TFormDocStandart::ShowPrintViews(int page, const QStringList& lines, int blankKind, const QStringList& blank) {
  if (PCDoc->widget(page) == PrintSheet) MemoDoc->setPlainText(lines.join(QLatin1Char('\n')));
  if (PCDoc->widget(page) == PrintBlankSheet) ShowBlankView(blankKind, blank);
}

// Hands the values of the page being left to the handler that belongs to it, then redraws the grid
// that depends on them. The date is passed on only if accepted, while zag runs in either case. The
// print pages have nothing to hand over.
void TFormDocStandart::LeaveDocPage(int page, const std::function<void(const QString&)>& date,
                                    const std::function<void()>& zag, const std::function<void()>& baza,
                                    const std::function<void()>& body) {
  QWidget* w = PCDoc->widget(page);
  if (w == ZagSheet) {
    if (AcceptDateField(MaskEditData)) date(MaskEditData->text());
    zag();
    StGBaza->GridRefresh();
  } else if (w == BazaSheet) {
    // An open cell editor is closed first, otherwise the quantity in it would be missing from what
    // baza takes over.
    if (StGBaza->Editor()) StGBaza->EndEdit();
    baza();
    StGBody->GridRefresh();
  } else if (w == BodySheet) {
    body();
    StGBaza->GridRefresh();
  }
}

QAction* TFormDocStandart::AddFilterAction(QMenu* menu) {
  QAction* filter = menu->addAction(QStringLiteral("Фильтр списка"));
  connect(filter, &QAction::triggered, this, [this] {
    // The dialog is passed as a function, so the core decides whether and when to open it. The
    // list is redrawn only if the core reports success.
    const bool ok = core_->MenuFilterClick([this] {
      TFormParamF w(this);
      w.setAttribute(Qt::WA_DeleteOnClose, false);
      return w.ShowModal() == QDialog::Accepted;
    });
    if (ok) StGBaza->GridRefresh();
  });
  return filter;
}

void TFormDocStandart::BindBazaTestEdit() {
  // Allows a goods cell to be edited only while the document is edited, in a column of SetEdit,
  // and on a row whose code is above 200; a row with code 200 is refused. Here r is used directly
  // as an item index, without the header rows being taken off.
  StGBaza->TestEdit = [this](TStGCollect*, int c, int r) {
    const TDocStandart* n = core_;
    if (!n->FEdit || std::find(n->SetEdit.begin(), n->SetEdit.end(), c) == n->SetEdit.end()) return false;
    return r >= 0 && r < n->StGBaza().Count() && n->BazaItem(r)->b.model() > 200;
  };
}

// Only disables, never enables. ApplyButtonStatus sets New and Edit again with each status unless
// FlagCD is on, so this has to be called after it.
void TFormDocStandart::DisableForViewOnly(bool viewOnly) {
  if (viewOnly)
    for (QPushButton* b : {BitBtnNew, BitBtnEdit, BitBtnWork}) b->setEnabled(false);
}

}  // namespace lmw
