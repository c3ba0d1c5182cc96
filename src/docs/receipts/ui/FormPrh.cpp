/*
 * Builds the receipt window on top of the standard document form and ties its controls to a TPrh
 * core, which holds the document and does the work. Edits in the header, the goods list and the
 * lines go to the core through setters and grid callbacks, and the core answers through callbacks
 * such as onZagRefresh and onBlank, or asks the user through its choose hooks. The constructor
 * does nearly all the wiring and its order matters: the core needs the base form's grids, and the
 * first header refresh needs every control in place. Leaving a page hands its values to the core
 * and redraws the grid that depends on them. Prints, payments, history and loading from files
 * start from here and use the same core.
 */
#include "docs/receipts/ui/FormPrh.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <set>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/ui/FormKlient.h"
#include "clients/ui/KlientCombos.h"
#include "common/ui/fields/DateField.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/windows/SmallDialogs.h"
#include "common/ui/grids/StGGrid.h"
#include "common/ui/WidgetProcs.h"
#include "docs/DocDialogs.h"
#include "docs/ui/DocDialogsUi.h"
#include "docs/receipts/ui/FormHystoryPrh.h"
#include "docs/receipts/ui/FormPrhExchange.h"
#include "docs/FastFind.h"
#include "docs/ui/FormFastFind.h"
#include "goods/RecPos.h"
#include "goods/ui/card/FormNewPosST.h"
#include "docs/money/MoneyJournal.h"
#include "docs/money/MoneySettle.h"
#include "docs/money/ui/MoneyWindows.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "print/text/TextPrint.h"
#include "print/forms/BlankHtml.h"
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include "base/messages/MessageCatalog.h"
#include "platform/printer/Printer.h"
#include "platform/printer/TextDocumentPages.h"
#include "platform/printer/ui/QtPrinters.h"
#include <QTextBrowser>
#include <QUrl>
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include <QAction>
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/operators/FormInsp.h"
#include "shell/ui/main/MainMenuBar.h"
#include "base/messages/MessageBox.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"

namespace lmw {

namespace {
// Object names of the receipt windows now alive, shared by the whole program. The constructor adds
// a name and the destructor takes it out. Being a function-local static, the set is created on
// first use and so does not depend on the start-up order of other globals.
std::set<QString>& formPrhOpenNames() {
  static std::set<QString> names;
  return names;
}

// Accepts a comma or a point as the decimal sign, so "12,5" and "12.5" both give 12.5. Only the
// outer spaces are trimmed: "1 200" leaves ok false, as does an empty field, and the result must
// then not be used.
double formPrhReadNumber(const QLineEdit* e, bool& ok) {
  QString t = e->text().trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  return t.toDouble(&ok);
}
}  // namespace

// Tries FormPrh, then FormPrh_1, FormPrh_2 and so on until a name is not in the set. With FormPrh
// and FormPrh_1 open it gives FormPrh_2; once FormPrh is closed, the plain name is given out
// again. The name is not reserved here: that happens when the window's constructor inserts it.
QString NextPrhWindowName() {
  QString n = QStringLiteral("FormPrh");
  for (int i = 1; formPrhOpenNames().count(n); ++i) n = QStringLiteral("FormPrh_") + QString::number(i);
  return n;
}

// An empty name asks for the next free one, and an empty makeCore gives a plain TPrh; a caller's
// maker can supply another core over the same two grids. The base form is built first, because its
// pages, grids and buttons are used from here on.
TFormPrh::TFormPrh(QWidget* parent, const QString& name, const CoreMaker& makeCore)
    : TFormDocStandart(parent, name.isEmpty() ? NextPrhWindowName() : name) {
  // The name is read back from the object, as the destructor does, so the entry added here is the
  // very one removed there.
  formPrhOpenNames().insert(objectName());
  setWindowTitle(QStringLiteral("Приходные накладные"));
  // The core is given the grids that the base form has just made, and everything below reaches the
  // document through prh_. No step that uses prh_ may be moved above this line.
  prh_ = makeCore ? makeCore(objectName(), StGBaza, StGBody) : std::make_unique<TPrh>(objectName(), StGBaza, StGBody);
  const Globals& g = globals();
  PCDoc->setTabText(PCDoc->indexOf(ZagSheet), QStringLiteral("Реквизиты док-та"));
  PCDoc->setTabText(PCDoc->indexOf(BazaSheet), QStringLiteral("Список для заполнения"));
  PCDoc->setTabText(PCDoc->indexOf(BodySheet), QStringLiteral("Содержание док-та"));
  // Header controls of a receipt.
  auto label = [this](const QString& t) { return new QLabel(t, ZagSheet); };
  auto edit = [this](const char* name, int len) {
    auto* e = new QLineEdit(ZagSheet);
    e->setObjectName(QString::fromLatin1(name));
    if (len > 0) e->setMaxLength(len);
    return e;
  };
  ComBoxOrg = new QComboBox(ZagSheet);
  ComBoxOrg->setObjectName(QStringLiteral("ComBoxOrg"));
  LoadOrgComboSort(ComBoxOrg);
  // An empty list of organisations still gets one entry. Its data, 101, is what ShowHeader looks
  // for when org_code() is 0, since it searches for org_code() + 101.
  if (ComBoxOrg->count() == 0) ComBoxOrg->addItem(QStringLiteral("*"), 101);
  EditKursE = edit("EditKursE", 12);
  LabKursE = label(QStringLiteral("руб./евро"));
  EdProcTR = edit("EdProcTR", 8);
  LabTR = label(QStringLiteral("Проц. ТР"));
  // The limit of 46 characters is repeated where the text is stored in the document; change both
  // together.
  EdPrim = edit("EdPrim", 46);
  CBoxReal = new QCheckBox(QStringLiteral("Получено на реализацию"), ZagSheet);
  CBoxReturn = new QCheckBox(QStringLiteral("Режим возврат.наклад."), ZagSheet);
  CBoxDivDat = new QCheckBox(QStringLiteral("Не разделять приход по датам"), ZagSheet);
  EdProcN = edit("EdProcN", 8);
  EdProcN->setText(QStringLiteral("0"));
  CBoxRInd = new QComboBox(ZagSheet);
  CBoxRInd->setObjectName(QStringLiteral("CBoxRInd"));
  CBoxRInd->addItems({QStringLiteral("до 100 рублей"), QStringLiteral("до 10 рублей"), QStringLiteral("до 1 рубля"),
                      QStringLiteral("до 10 копеек"), QStringLiteral("до 1 копейки")});
  // The goods card's current rounding of computed prices.
  prh_->RoundDigits = std::clamp(goods::CardRecalc().RInd, -2, 2);
  // The list runs from coarse to fine while RoundDigits runs from -2 to 2, hence the shift by 2:
  // -2 selects "до 100 рублей" (item 0), 0 selects "до 1 рубля" (item 2) and 2 selects "до 1
  // копейки" (item 4). The clamp above keeps the index inside the five items.
  CBoxRInd->setCurrentIndex(prh_->RoundDigits + 2);
  ZagGrid->addWidget(label(QStringLiteral("Организация")), 5, 0);
  ZagGrid->addWidget(ComBoxOrg, 5, 1, 1, 3);
  ZagGrid->addWidget(LabKursE, 6, 0);
  ZagGrid->addWidget(EditKursE, 6, 1);
  ZagGrid->addWidget(LabTR, 6, 2);
  ZagGrid->addWidget(EdProcTR, 6, 3);
  ZagGrid->addWidget(label(QStringLiteral("Примечание")), 7, 0);
  ZagGrid->addWidget(EdPrim, 7, 1, 1, 3);
  ZagGrid->addWidget(CBoxReal, 8, 0, 1, 2);
  ZagGrid->addWidget(CBoxReturn, 8, 2, 1, 2);
  ZagGrid->addWidget(label(QStringLiteral("Наценка (%)")), 9, 0);
  ZagGrid->addWidget(EdProcN, 9, 1);
  ZagGrid->addWidget(CBoxRInd, 9, 2, 1, 2);
  ZagGrid->addWidget(CBoxDivDat, 10, 0, 1, 2);
  MEdDataP = edit("MEdDataP", 10);
  EdSfNom = edit("EdSfNom", 10);
  EdSfDat = edit("EdSfDat", 10);
  ZagGrid->addWidget(label(QStringLiteral("Дата оплаты")), 11, 0);
  ZagGrid->addWidget(MEdDataP, 11, 1);
  ZagGrid->addWidget(label(QStringLiteral("Номер и дата с/ф поставщика")), 12, 0);
  ZagGrid->addWidget(EdSfNom, 12, 1);
  ZagGrid->addWidget(EdSfDat, 12, 2);
  // The receipt's rows run past the base form's free rows: the goods button
  // goes below them and the stretch with it, so no two widgets share a cell.
  ZagGrid->removeWidget(BitBtnSelect);
  ZagGrid->setRowStretch(9, 0);
  ZagGrid->setRowStretch(13, 1);
  ZagGrid->addWidget(BitBtnSelect, 14, 0, 1, 2);
  CBoxReal->setVisible(g.UseOptCen);
  EdProcTR->setVisible(g.UseOptCen);
  LabTR->setVisible(g.UseOptCen);
  EditKursE->setVisible(g.FlagUseVal);
  LabKursE->setVisible(g.FlagUseVal);
  EditKurs->setVisible(g.FlagUseVal || g.FlagUseVal2);
  LabKurs->setVisible(g.FlagUseVal || g.FlagUseVal2);
  LabSumTab = new QLabel(BodySheet);
  LabSumTab->setObjectName(QStringLiteral("LabSumTab"));
  if (auto* bl = qobject_cast<QVBoxLayout*>(BodySheet->layout())) bl->addWidget(LabSumTab);
  // "МП": pieces, packs, second packs (grey) when those are in use.
  CBoxMP = new QCheckBox(QStringLiteral("МП"), BazaSheet);
  CBoxMP->setObjectName(QStringLiteral("CBoxMP"));
  CBoxMP->setTristate(g.UseMip2 && g.Mip2);
  auto* bazaBar = new QHBoxLayout;
  bazaBar->addWidget(CBoxMP);
  ButNewPos = new QPushButton(QStringLiteral("Новый товар"), BazaSheet);
  ButEditPos = new QPushButton(QStringLiteral("Изменить товар"), BazaSheet);
  ButCopyPos = new QPushButton(QStringLiteral("Копировать товар"), BazaSheet);
  ButNewPos->setObjectName(QStringLiteral("ButNewPos"));
  ButEditPos->setObjectName(QStringLiteral("ButEditPos"));
  ButCopyPos->setObjectName(QStringLiteral("ButCopyPos"));
  // The card buttons start disabled and are handed to EnableHeaderControls in ApplyButtonStatus,
  // which ties them to the editing state.
  for (QPushButton* b : {ButNewPos, ButEditPos, ButCopyPos}) {
    b->setEnabled(false);
    bazaBar->addWidget(b);
  }
  bazaBar->addStretch(1);
  BazaLayout->insertLayout(0, bazaBar);
  connect(CBoxMP, &QCheckBox::stateChanged, this, [this] {
    // Ticked gives 1, half-ticked gives 2 and empty gives 0. The half-ticked state can be reached
    // by the user only when the box was made tristate above. The list takes its texts from the
    // core, so it is redrawn after the change.
    prh_->MP = CBoxMP->checkState() == Qt::Checked ? 1 : CBoxMP->checkState() == Qt::PartiallyChecked ? 2 : 0;
    StGBaza->GridRefresh();
  });

  // Header edits.
  connect(EditNum, &QLineEdit::editingFinished, this, [this] {
    // Only a whole number above zero reaches the document. An empty field, "0", "-5" or "12a"
    // leaves the stored number alone and keeps the cursor in the field.
    bool ok = false;
    const int n = EditNum->text().trimmed().toInt(&ok);
    if (ok && n > 0)
      prh_->zp.setN(n);
    else
      EditNum->setFocus();  // the number stays as it was
  });
  connect(MaskEditData, &QLineEdit::editingFinished, this, [this] {
    if (AcceptDateField(MaskEditData)) prh_->SetDocDate(MaskEditData->text());
  });
  // A text that is not a number sends the focus back; the value stays.
  auto rateField = [this](QLineEdit* e, bool (TPrh::*set)(const QString&)) {
    // The setter comes in as a member pointer, so one handler serves several fields. It is called
    // through prh_.get() because unique_ptr has no ->* operator of its own.
    connect(e, &QLineEdit::editingFinished, this, [this, e, set] {
      if (!(prh_.get()->*set)(e->text())) e->setFocus();
    });
  };
  // Either decimal key types the program's separator.
  for (QLineEdit* e : {EditKurs, EditKursE, EdProcTR, EdProcN}) UseDecimalKey(e);
  rateField(EditKurs, &TPrh::SetKurs);
  rateField(EditKursE, &TPrh::SetKursE);
  rateField(EdProcTR, &TPrh::SetPrTrans);
  connect(EdProcN, &QLineEdit::editingFinished, this, [this] { prh_->SetDefNac(EdProcN->text()); });
  // This runs on each change of the text, typed or chosen, so half-typed values pass through it.
  // Text that is not a number is skipped and the last readable rate stays; "2,5" is stored as 2.5.
  connect(EditProc, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    bool ok = false;
    const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    if (ok) prh_->zp.setPr_nsp(v);
  });
  connect(EdPrim, &QLineEdit::editingFinished, this, [this] { prh_->zp.setPrim(EdPrim->text().left(46)); });
  connect(CBoxReal, &QCheckBox::clicked, this, [this](bool on) { prh_->zp.setFr(on); });
  // A date or number that cannot be read sends the focus back.
  auto headerField = [this](QLineEdit* e, bool (TPrh::*set)(const QString&)) {
    connect(e, &QLineEdit::editingFinished, this, [this, e, set] {
      // FEdit is tested first: leaving a field of a document that is only being viewed neither
      // calls the setter nor holds the cursor.
      if (prh_->FEdit && !(prh_.get()->*set)(e->text())) e->setFocus();
    });
  };
  // A date that does not exist is told and gives way to the one shown.
  auto dateField = [this](QLineEdit* e, const QString& name, bool (TPrh::*set)(const QString&)) {
    InstallDateField(e, name);
    connect(e, &QLineEdit::editingFinished, this, [this, e, set] {
      // The three tests run from left to right and stop at the first failure. A viewed document is
      // not touched, a refused date does not reach the setter, and only a date that the setter
      // itself turns down brings the focus back.
      if (prh_->FEdit && AcceptDateField(e) && !(prh_.get()->*set)(e->text())) e->setFocus();
    });
  };
  dateField(MEdDataP, QStringLiteral("Дата оплаты"), &TPrh::SetPayDate);
  headerField(EdSfNom, &TPrh::SetSfNom);
  dateField(EdSfDat, QStringLiteral("Дата с/ф поставщика"), &TPrh::SetSfDate);
  connect(CBoxDivDat, &QCheckBox::clicked, this, [this](bool on) { prh_->DivDat = on; });
  connect(CBoxRInd, &QComboBox::activated, this, [this](int i) { prh_->SetRoundIndex(i); });
  connect(ComBoxProv, &QComboBox::activated, this, [this](int i) {
    // The list's position is the position in ProvCodes, because the items are filled from that
    // vector in its own order further down. Sorting or filtering the list would break this link.
    // The bounds test covers an index of -1 as well.
    if (i >= 0 && i < static_cast<int>(prh_->ProvCodes.size()))
      prh_->zp.setProv(prh_->ProvCodes[static_cast<size_t>(i)]);
  });
  connect(ComBoxOrg, &QComboBox::activated, this, [this](int i) { prh_->SetOrg(ComBoxOrg->itemData(i).toInt()); });
  connect(CBoxReturn, &QCheckBox::clicked, this, [this](bool on) {
    prh_->ReturnMode = on;
    prh_->h = -1;
  });
  connect(BitBtnPl, &QPushButton::clicked, this, [this] { PlClick(); });
  connect(BitBtnSd, &QPushButton::clicked, this, [this] { SdClick(); });

  // The grids get their callbacks before anything below asks them to redraw.
  bindGrids();
  // ShowHeader writes to LabSumTab, LabSum and the other header controls, so the core must not
  // refresh the header before all of them exist. The constructor therefore asks for its own
  // refresh as the very last step.
  prh_->onZagRefresh = [this] { ShowHeader(); };
  prh_->chooseKind = [this](TNklKind& k) { return ChooseNklKind(k, this); };
  prh_->chooseNumber = [this]() -> int32_t {
    TFormFind w(this);
    // The dialog lives on the stack. With delete-on-close left on, Qt would delete an object that
    // the scope destroys as well. The other stack dialogs in this window switch the attribute off
    // for the same reason.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.SetDocType(1);
    // 0 means that no number was chosen; FindDocNom is read only after the dialog was accepted.
    return w.ShowModal() == QDialog::Accepted ? FindDocNom : 0;
  };
  prh_->chooseSave = [this](bool rewriteAllowed) {
    TFormSaveDlg w(this);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.RBRewrite->setEnabled(rewriteAllowed);
    // When rewriting is not allowed, the choice is also moved to the other button, so the dialog
    // cannot be accepted with the disabled one still selected.
    if (!rewriteAllowed) w.RBFree->setChecked(true);
    const int r = w.ShowModal();
    // Only 1, 21 and 22 are passed on to the core. Any other result becomes 2, including the 0
    // that a dialog closed without a choice returns.
    return r == 1 || r == 21 || r == 22 ? r : 2;
  };
  prh_->showInfoBox = [this](const QStringList& lines) {
    TInfoBox box(this);
    box.setWindowTitle(QStringLiteral("Ошибки и предупреждения"));
    for (const QString& l : lines) box.AddLine(l);
    box.exec();
  };
  prh_->onPrinted = [this] { LoadViewText(MemoDoc, prh_->PrintText); };
  for (QCheckBox* c : {CBoxZC, CBoxUC, CBoxNDS, CBoxSize})
    connect(c, &QCheckBox::clicked, this, [this] {
      // All four boxes are read again whichever was clicked, so the core's flags agree with the
      // screen before the text is made anew. OptDivSC decides which of the two prints is run.
      prh_->PrintZC = CBoxZC->isChecked();
      prh_->PrintUC = CBoxUC->isChecked();
      prh_->PrintNDS = CBoxNDS->isChecked();
      prh_->PrintSize = CBoxSize->isChecked();
      if (globals().OptDivSC)
        prh_->PrintS();
      else
        prh_->Print();
    });
  // The goods list menu: purchase history and the history column.
  auto* history = new QAction(QStringLiteral("История покупок"), this);
  history->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
  // The shortcut works only while the goods list, or a child of it such as its cell editor, has
  // the focus. The action must therefore be added to StGBaza and not just to the window.
  history->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  MenuInfoHistory = new QAction(QStringLiteral("Информация о предыдущих покупках"), this);
  MenuInfoHistory->setCheckable(true);
  MenuInfoHistory->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
  MenuInfoHistory->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  StGBaza->setContextMenuPolicy(Qt::ActionsContextMenu);
  StGBaza->addAction(history);
  StGBaza->addAction(MenuInfoHistory);
  connect(history, &QAction::triggered, this, [this] { ShowHistory(); });
  // Goods positions on the goods card: the menu, the buttons, a double click.
  auto* cardNew = new QAction(QStringLiteral("Добавить новый товар"), this);
  auto* cardRed = new QAction(QStringLiteral("Редактировать товар"), this);
  auto* cardCop = new QAction(QStringLiteral("Копировать товар"), this);
  auto* selReturn = new QAction(QStringLiteral("Выбрать все в текущей строке для возврата"), this);
  cardNew->setObjectName(QStringLiteral("MenuInsert"));
  cardRed->setObjectName(QStringLiteral("MenuRed"));
  cardCop->setObjectName(QStringLiteral("MenuCop"));
  selReturn->setObjectName(QStringLiteral("MenuSelectStReturn"));
  for (QAction* a : {cardNew, cardRed, cardCop, selReturn}) StGBaza->addAction(a);
  BindGridKey(StGBaza, cardNew, QKeySequence(Qt::Key_Insert));
  BindGridKey(StGBaza, cardRed, QKeySequence(Qt::CTRL | Qt::Key_Insert));
  BindGridKey(StGBaza, cardCop, QKeySequence(Qt::CTRL | Qt::Key_C));
  // A card made or changed changes the lines: the sums follow at once, as
  // they do for a quantity typed into the list.
  auto cardDone = [this] {
    // BazaSheetExit turns the chosen goods into document lines, so it must run before
    // StatusBarRefresh; otherwise the bar would show the sum of the old lines. The focus goes back
    // to the list at the end, as a button may have taken it.
    StGBaza->GridRefresh();
    LabSum->setText(prh_->Texts.LabSum);
    prh_->BazaSheetExit();
    StatusBarRefresh();
    StGBaza->setFocus();
  };
  // Shared path of the row operations: nothing happens unless the document is being edited, the
  // operation gets the selected row's index, and the refresh follows whatever the user did on the
  // card, since the operation returns nothing.
  auto card = [this, cardDone](void (TPrh::*op)(int)) {
    if (!prh_->FEdit) return;
    StGBaza->setFocus();
    (prh_.get()->*op)(StGBaza->SelInd());
    cardDone();
  };
  // Kept apart from the helper above because a new position needs no selected row: MenuInsertClick
  // takes no index.
  auto cardInsert = [this, cardDone] {
    if (!prh_->FEdit) return;
    StGBaza->setFocus();
    prh_->MenuInsertClick();
    cardDone();
  };
  connect(cardNew, &QAction::triggered, this, cardInsert);
  connect(ButNewPos, &QPushButton::clicked, this, cardInsert);
  connect(cardRed, &QAction::triggered, this, [card] { card(&TPrh::MenuRedClick); });
  connect(ButEditPos, &QPushButton::clicked, this, [card] { card(&TPrh::MenuRedClick); });
  connect(cardCop, &QAction::triggered, this, [card] { card(&TPrh::MenuCopClick); });
  connect(ButCopyPos, &QPushButton::clicked, this, [card] { card(&TPrh::MenuCopClick); });
  connect(selReturn, &QAction::triggered, this, [card] { card(&TPrh::MenuSelectStReturnClick); });
  StGBaza->OnDblClick = [card] { card(&TPrh::MenuRedClick); };
  // "Поиск": the quick search goes to the goods found.
  auto* find = new QAction(QStringLiteral("Поиск"), this);
  find->setObjectName(QStringLiteral("MenuFind"));
  StGBaza->addAction(find);
  connect(find, &QAction::triggered, this, [this] { MenuFindClick(); });
  connect(MenuInfoHistory, &QAction::triggered, this, [this] {
    prh_->ChHistory();
    // The tick is set from the core's FHistory and not left to the action's own toggling, so the
    // menu shows the state the core really reached. setChecked does not raise triggered, so this
    // handler does not call itself.
    MenuInfoHistory->setChecked(prh_->FHistory);
    if (prh_->FHistory) {
      // Column 21 has empty titles until now; it gets its width and its two title rows only when
      // the history is on.
      StGBaza->SetColWidth(21, 150);
      StGBaza->SetCells(21, 0, QStringLiteral("Предыдущая"));
      StGBaza->SetCells(21, 1, QStringLiteral("покупка"));
    }
    StGBaza->GridRefresh();
  });
  // The lines menu: lines from text files.
  StGBody->setContextMenuPolicy(Qt::ActionsContextMenu);
  // One row for each way of loading lines: the action's object name, its caption and the core's
  // method. A new loader with the same signature needs only another row in the table below.
  struct Loader {
    const char* name;
    QString caption;
    void (TPrh::*load)(const QString&);
  };
  const Loader loaders[] = {
      {"MenuLoadFromFile", QStringLiteral("Загрузить из файла"), &TPrh::LoadFromF},
      {"MenuLoadOfFileOnName6", QStringLiteral("Загрузить по штрих-кодам из файла "), &TPrh::LoadFromFileOnName6},
      {"MenuLoadOfFileOnName51", QStringLiteral("Загрузить по кодам производителя (2) из файла"),
       &TPrh::LoadFromFileOnName51},
  };
  for (const Loader& l : loaders) {
    auto* a = new QAction(l.caption, this);
    a->setObjectName(QString::fromLatin1(l.name));
    StGBody->addAction(a);
    // The member pointer is copied into the lambda. The table is local to the constructor and l
    // refers into it, so capturing l itself would leave a dangling reference by the time the menu
    // is used.
    connect(a, &QAction::triggered, this, [this, load = l.load] { LoadLines(load); });
  }
  auto* buhSale = MenuBuhSale = new QAction(QStringLiteral("Изменение зак.цен для бухгалтерии"), this);
  // Hidden at first; ApplyButtonStatus shows it while a document is being edited and UseOptCen is
  // on.
  buhSale->setVisible(false);
  buhSale->setObjectName(QStringLiteral("MenuBuhSale"));
  StGBody->addAction(buhSale);
  connect(buhSale, &QAction::triggered, this, [this] {
    TFormSale w(this);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // VideoBuhSale is called before the dialog is shown, and the percentage is taken from the
    // shared saleValues() only after OK. Cancel leaves the lines as they are.
    w.VideoBuhSale();
    if (w.ShowModal() != QDialog::Accepted) return;
    prh_->MenuBuhSale(saleValues().Proc);
    StGBody->GridRefresh();
  });
  AddBaseGoodsItems(nullptr);
  AddBaseLineItems(nullptr);
  LabSum = new QLabel(BazaSheet);
  LabSum->setObjectName(QStringLiteral("LabSum"));
  BazaLayout->addWidget(LabSum);
  prh_->askReason = [this](int work) {
    const Prihod_1& z = prh_->zp;
    return shell::AskReason(1, work, z.n(), z.k_p(), z.h(), prh_->Summa_cz(), EncodeDateSafe(z.d(), z.m(), z.g()));
  };
  prh_->payDialog = [this](TPrhPayRequest& q) { return PayDialog(q); };
  prh_->editPlan = [this](TAccountRec& r) {
    // The record travels to the dialog and back through the shared AccEditRec, so it is put there
    // before the window is built and copied back only after OK. On cancel the caller's record is
    // not changed.
    money::moneyState().AccEditRec = r;
    money::TFormNewPosAc w(this, QStringLiteral("Плановая операция с деньгами"));
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    if (w.exec() != QDialog::Accepted) return false;
    r = money::moneyState().AccEditRec;
    return true;
  };
  // "$" pays the posted receipt, "П" plans its payment.
  SButPlata = new QPushButton(QStringLiteral("$"), PanelDoc);
  SButPlata->setObjectName(QStringLiteral("SButPlata"));
  SButPlan = new QPushButton(QStringLiteral("П"), PanelDoc);
  SButPlan->setObjectName(QStringLiteral("SButPlan"));
  if (PanelDoc->layout())
    for (QPushButton* b : {SButPlata, SButPlan}) PanelDoc->layout()->addWidget(b);
  connect(SButPlata, &QPushButton::clicked, this, [this] { prh_->PlataPrh(); });
  // The message to the sales representatives (the Varnet configuration).
  SButMes = new QPushButton(QStringLiteral("Сообщ."), PanelDoc);
  SButMes->setObjectName(QStringLiteral("SButMes"));
  SButMes->setToolTip(QStringLiteral("Сообщение торговым представителям"));
  if (PanelDoc->layout()) PanelDoc->layout()->addWidget(SButMes);
  SButMes->setVisible(g.ConfigCode == QStringLiteral("Varnet"));
  connect(SButMes, &QPushButton::clicked, this, [this] { SButMesClick(); });
  // The receipt's own printer button: the three-column print or the print
  // file, with its refusal of unposted receipts.
  disconnect(BitBtnPrinter, &QPushButton::clicked, this, nullptr);
  // Where the print goes to a file (no printer), it is proposed under the receipt's number.
  auto nameNextPrint = [this] {
    printer::currentPrinter().settings.documentName =
        QStringLiteral("Приходная накладная N ") + QString::number(prh_->zp.n());
  };
  // The base form's own connection to this button was dropped just above, so a click prints once,
  // through the receipt's path. The document name is set first because the print that follows may
  // use it.
  connect(BitBtnPrinter, &QPushButton::clicked, this, [this, nameNextPrint] {
    nameNextPrint();
    prh_->BitBtnPrinterClick();
  });
  connect(SButPlan, &QPushButton::clicked, this, [this] { prh_->PlanPlataPrh(); });
  Attach(prh_.get());
  // The print forms of receipts, from their register.
  CBoxBlank->clear();
  CBoxBlank->addItems(TPrh::BlankNames());
  if (CBoxBlank->count() > 0) CBoxBlank->setCurrentIndex(0);
  // Connected only after the list has been filled and its first item selected, so that filling it
  // does not run this handler. Later choices are stored at once, but the form is made only if its
  // page is on the screen.
  connect(CBoxBlank, &QComboBox::currentIndexChanged, this, [this](int i) {
    prh_->BlankIndex = i;
    if (PCDoc->currentWidget() == PrintBlankSheet) prh_->PrintBlank();
  });
  prh_->onBlank = [this] { ShowBlank(); };
  connect(PCDoc, &QTabWidget::currentChanged, this, [this] {
    QWidget* w = PCDoc->currentWidget();
    // Tells the core which print is in front: 1 for the text page, 2 for the form page, 0 for the
    // other pages.
    prh_->PrintPage = w == PrintSheet ? 1 : w == PrintBlankSheet ? 2 : 0;
  });
  disconnect(ButPrintBlank, &QPushButton::clicked, this, nullptr);
  connect(ButPrintBlank, &QPushButton::clicked, this, [this, nameNextPrint] {
    // Permission is asked before the kind of form is looked at, so a refusal holds for all three
    // ways of printing below.
    if (!prh_->PrintAllowed()) return;
    nameNextPrint();
    if (prh_->FDocType == 1) {
      // The page as the browser shows it, on sheets; errors of the printer
      // are not reported here.
      printer::TextDocumentPages pages(*WebBlank->document());
      // An empty page returns before the print dialog is opened, as the test on the left ends the
      // condition. A cancelled dialog returns here too.
      if (pages.pageCount() == 0 || !prhPrintDialog()(this, pages.pageCount())) return;
      printer::Printer& p = printer::currentPrinter();
      p.settings.title = QStringLiteral("Приходная накладная");
      printer::printPages(pages, p);
    } else if (prh_->FDocType == 3) {
      // Without a prepared report there is nothing to print, and the click does nothing.
      if (prh_->BlankReport) report::printReport(*prh_->BlankReport, true, this);
    } else if (prh_->FDocType != 1 && !prh_->FSourceBlank.isEmpty()) {
      // Text forms are printed from the output file. A failure is caught here and shown as a
      // message, because an exception must not leave a slot and pass through Qt's event loop.
      try {
        print::TextPrint().PrintFile(prh_->BlankOutPath(), true);
      } catch (const std::exception& e) {
        ShowMessage({QStringLiteral("Ошибка !"), QString::fromUtf8(e.what()), MsgIcon::Error});
      }
    }
  });
  // Column titles.
  const QStringList body = {QString(),
                            QStringLiteral("Наименование"),
                            QStringLiteral("Количество"),
                            QStringLiteral("Учетн.цена"),
                            QStringLiteral("Зак.цена"),
                            QStringLiteral("тЖ20"),
                            QStringLiteral("тП20"),
                            QStringLiteral("тП30"),
                            QStringLiteral("Цен.бут."),
                            QStringLiteral("% наценки"),
                            QStringLiteral("Кол-во МП"),
                            QStringLiteral("Порядковый номер")};
  // The number of titles and the number of columns may differ, so the loop stops at the smaller.
  // The column numbers used for widths and hiding below are positions in this list: 11 is
  // "Порядковый номер", for example.
  for (int c = 0; c < std::min<int>(body.size(), StGBody->ColCount()); ++c) StGBody->SetCells(c, 0, body[c]);
  const QStringList baza0 = {QString(),
                             prh_->BazaNameTitle(),
                             QStringLiteral("Количество"),
                             QStringLiteral("тЖ20"),
                             QStringLiteral("тП20"),
                             QStringLiteral("тП30"),
                             QStringLiteral("Количество"),
                             QStringLiteral("Закупочная"),
                             QStringLiteral("Учетная"),
                             QStringLiteral("тЖ20"),
                             QStringLiteral("тП20"),
                             QStringLiteral("тП30"),
                             QStringLiteral("Дата"),
                             QStringLiteral("Цена"),
                             QStringLiteral("% наценки"),
                             QStringLiteral("НДС"),
                             QStringLiteral("Закупочная"),
                             QStringLiteral("Бух."),
                             QStringLiteral("Бух."),
                             QStringLiteral("Нормативная"),
                             QStringLiteral("Дата"),
                             QString()};
  const QStringList baza1 = {QString(),
                             QString(),
                             QStringLiteral("остаток"),
                             QStringLiteral("ост."),
                             QStringLiteral("ост."),
                             QStringLiteral("ост."),
                             QStringLiteral("выбранно"),
                             QStringLiteral("цена"),
                             QStringLiteral("цена"),
                             QStringLiteral("выб."),
                             QStringLiteral("выб."),
                             QStringLiteral("выб."),
                             QStringLiteral("реализ."),
                             QStringLiteral("бут."),
                             QString(),
                             QString(),
                             QStringLiteral("сумма"),
                             QStringLiteral("цена"),
                             QStringLiteral("сумма"),
                             QStringLiteral("цена"),
                             QStringLiteral("норм.цены"),
                             QString()};
  // Each column has two title rows, so column 7 reads "Закупочная" over "цена". The loop is
  // bounded by the first list only, which means both lists must keep the same length, now 22
  // entries for columns 0 to 21.
  for (int c = 0; c < std::min<int>(baza0.size(), StGBaza->ColCount()); ++c) {
    StGBaza->SetCells(c, 0, baza0[c]);
    StGBaza->SetCells(c, 1, baza1[c]);
  }
  const int nameW = g.OptNkl ? 310 : 220;
  StGBaza->SetColWidth(1, nameW);
  StGBody->SetColWidth(1, g.OptNkl ? 320 : 220);
  if (StGBody->ColCount() > 11) StGBody->SetColWidth(11, 100);
  // Columns the settings hide.
  if (!g.VideoBox) {
    // These are the columns titled тЖ20, тП20 and тП30: one set among the lines, two in the goods
    // list, for the remainder and for the chosen quantity. A column inserted into the titles above
    // shifts these numbers.
    for (int c : {5, 6, 7}) StGBody->setColumnHidden(c, true);
    for (int c : {3, 4, 5, 9, 10, 11}) StGBaza->setColumnHidden(c, true);
  }
  if (!g.VideoDate) StGBaza->setColumnHidden(12, true);
  if (!g.VideoBut) {
    StGBaza->setColumnHidden(13, true);
    StGBody->setColumnHidden(8, true);
  }
  // Columns 14 and 15, "% наценки" and "НДС", stay visible if either of the two settings is on.
  if (!g.AddCol && !g.FlagUseUkrPr)
    for (int c : {14, 15}) StGBaza->setColumnHidden(c, true);
  // Columns 17 to 20, the two "Бух." ones and the normative price with its date, are shown in this
  // configuration only.
  if (g.ConfigCode != QStringLiteral("Varnet"))
    for (int c = 17; c <= 20; ++c) StGBaza->setColumnHidden(c, true);
  // Without full access but with the right to view receipts.
  if (g.FlagVideoS && !operList().IsDopRight(1, false) && operList().IsDopRight(41, false))
    for (QPushButton* b : {BitBtnNew, BitBtnEdit, BitBtnWork}) b->setEnabled(false);
  ComBoxProv->clear();
  // Codes count from 1 and the names from 0, so code 1 takes ProvNames[0]; a code of 0 would index
  // far outside the list. One item is added for each code, in order, because the selection handler
  // turns the position back into a code.
  for (uint8_t code : prh_->ProvCodes)
    ComBoxProv->addItem(namedLists().ProvNames[static_cast<size_t>(code - 1)].Name().trimmed());
  // setChecked does not raise clicked, so the reprint handler tied to this box does not run here.
  CBoxZC->setChecked(true);
  // The exchanges, sheets, tags, labels and serial numbers of the lines.
  InstallPrhExchange(this);
  // The first filling of the header comes last, when all the controls that ShowHeader writes to
  // have been made.
  prh_->ZagRefresh();
}

// Gives the window's name back, so that the next receipt window can take it.
TFormPrh::~TFormPrh() { formPrhOpenNames().erase(objectName()); }

// Fills the request and returns true if the user confirms. A real payment goes to the installed
// hook if there is one; a planned payment, or any payment without a hook, uses the small dialog
// built below. When false is returned, q has not been changed, so the caller can drop it. The
// small dialog sets only the sum, the date and the note; the account, the bank code and SumB
// change only through the hook.
bool TFormPrh::PayDialog(TPrhPayRequest& q) {
  // The payment dialog of the money operations where it is installed.
  if (const auto& hook = money::payDialogHook(); hook && !q.plan) {
    money::PayDialog p;
    p.docSum = q.S;
    p.paid = q.P;
    p.invoice = false;
    p.codeB = q.codeB;
    // The hook's dialog works with a moment in time and the request with a date, so the day goes
    // in as its first moment, and the time of day is dropped on the way back.
    p.date = fromQDateTime(q.date.startOfDay());
    p.account = q.account;
    if (!hook(p)) return false;
    q.Sum = p.sum;
    q.SumB = p.sumB;
    q.date = toQDateTime(p.date).date();
    q.account = p.account;
    q.codeB = static_cast<uint8_t>(p.codeB);
    q.note = p.note;
    return true;
  }
  QDialog d(this);
  d.setWindowTitle(q.plan ? QStringLiteral("Планирование оплаты") : QStringLiteral("Подтверждение оплаты"));
  auto* form = new QFormLayout(&d);
  auto* total = new QLabel(FmtNumN(12, 2, q.S).trimmed(), &d);
  auto* paid = new QLabel(FmtNumN(12, 2, q.P).trimmed(), &d);
  // Proposes what is still to be paid: with a total of 1500 and 500 paid, the field starts at
  // 1000. Ordinary and non-breaking spaces are removed because formPrhReadNumber trims only the
  // ends and would refuse a number with a space inside.
  auto* sum = new QLineEdit(FmtNumN(12, 2, q.S - q.P).trimmed().remove(QChar(0xA0)).remove(QLatin1Char(' ')), &d);
  sum->setObjectName(QStringLiteral("EdSum"));
  auto* date = new QDateEdit(q.date, &d);
  date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  auto* note = new QLineEdit(&d);
  note->setMaxLength(70);
  form->addRow(QStringLiteral("Сумма накладной"), total);
  form->addRow(QStringLiteral("Оплачено"), paid);
  form->addRow(QStringLiteral("Сумма"), sum);
  form->addRow(QStringLiteral("Дата"), date);
  form->addRow(QStringLiteral("Примечание"), note);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  if (d.exec() != QDialog::Accepted) return false;
  bool ok = false;
  const double v = formPrhReadNumber(sum, ok);
  // A sum that is not a number ends like Cancel: the function returns before the first assignment
  // to q.
  if (!ok) return false;
  q.Sum = v;
  q.date = date->date();
  q.note = note->text();
  return true;
}

// The search window works directly on this window's two grids, so they are handed over, with the
// price code and the mode, before it is shown. kFastFindGoTo makes it go to the goods found; the
// selection is redrawn after it closes.
void TFormPrh::MenuFindClick() {
  TFormFastFind w(this);
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.StGBaza = StGBaza;
  w.StGBody = StGBody;
  w.CodeC = prh_->CodeCen;
  w.SelIndex = kFastFindGoTo;
  w.FReturn = false;
  w.Sale = 0;
  w.ShowModal();
  StGBaza->SelRefresh();
}

// Opens the message window through the registry by class name and fills its fields by their names,
// so this code needs no knowledge of the window's type. If the registry can give no window,
// nothing happens.
void TFormPrh::SButMesClick() {
  shell::WindowRequest req;
  req.className = QStringLiteral("TFormSendMesTP");
  req.subsystem = 31;
  req.caption = QStringLiteral("Отправка сообщения торговому приедставителю");
  // A window already open is used again, and its title and text are then replaced by those of this
  // receipt.
  QObject* w = shell::windowRegistry().current(req.className);
  if (!w) w = shell::windowRegistry().create(req);
  if (!w) return;
  shell::SetWindowProperty(w, "EdTitle", QStringLiteral("Новый приход товаров"));
  shell::SetWindowProperty(w, "EdMes", prh_->MesTPText());
  if (auto* win = qobject_cast<QWidget*>(w)) win->show();
}

// Puts the lines into the box as one text and tells whether it did. The box is cleared first, so
// after a refusal it is empty and does not show an older document.
bool LoadViewText(QPlainTextEdit* memo, const QStringList& lines) {
  // Far beyond any document; a text box this full stops answering.
  constexpr qsizetype kMaxViewChars = 16 * 1024 * 1024;
  memo->clear();
  qsizetype size = 0;
  // Counts one extra character per line for the line break. "ab", "c" and an empty line give 3 + 2
  // + 1 = 6, one more than the joined text, which has no break after its last line. Counting first
  // avoids building a huge string just to refuse it.
  for (const QString& l : lines) size += l.size() + 1;
  if (size > kMaxViewChars) {
    ShowMessCode(236);
    return false;
  }
  memo->setPlainText(lines.join(QLatin1Char('\n')));
  return true;
}

// Returns a reference to the function that asks for the print settings, so a caller can put
// another one in its place for all receipt windows. The default one installs the system's printers
// before it shows the dialog, and false from it stops the print.
std::function<bool(QWidget*, int)>& prhPrintDialog() {
  static std::function<bool(QWidget*, int)> f = [](QWidget* parent, int pages) {
    printer::installSystemPrinters();
    return printer::showPrintDialog(parent, pages);
  };
  return f;
}

// Shows the form the core has just made on the sheet for its kind: type 1 on the HTML sheet, type
// 3 in the report preview, any other type as plain text. The tabs of the other two sheets are
// hidden.
void TFormPrh::ShowBlank() {
  MemoBlank->clear();
  const int kind = prh_->FDocType == 1 ? 1 : prh_->FDocType == 3 ? 3 : 0;
  QWidget* page = kind == 1 ? SheetH : kind == 3 ? SheetFR : SheetT;
  for (QWidget* w : {SheetT, SheetH, SheetFR}) PCBlank->setTabVisible(PCBlank->indexOf(w), w == page);
  PCBlank->setCurrentWidget(page);
  if (kind == 1) {
    // Read here rather than by the browser, which would take the page's
    // Windows-1251 text for UTF-8; pictures beside it are still found.
    QFile f(prh_->BlankOutPath());
    if (f.open(QIODevice::ReadOnly)) {
      // The closing slash marks the path as a folder. Without it a relative picture name would be
      // resolved beside the folder: "logo.png" for a form in /out/forms would be looked for in
      // /out.
      WebBlank->document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(f.fileName()).absolutePath() + QLatin1Char('/')));
      WebBlank->setHtml(BlankHtmlText(f.readAll()));
    }
  } else if (kind == 3) {
    // The preview is made when the first report form is shown and kept for later ones.
    if (!BlankPreview) {
      BlankPreview = new report::PreviewWidget(SheetFR);
      auto* l = SheetFR->layout() ? SheetFR->layout() : new QVBoxLayout(SheetFR);
      l->addWidget(BlankPreview);
    }
    // A template that could not be prepared leaves the preview as it was.
    if (prh_->BlankReport) {
      // The preview is given a bare pointer, so the window keeps its own share of the report. The
      // core may then replace its BlankReport without destroying the one on the screen.
      shownReport_ = prh_->BlankReport;
      BlankPreview->setReport(shownReport_.get());
    }
  } else {
    LoadViewText(MemoBlank, prh_->BlankText);
  }
}

void TFormPrh::ShowHistory() {
  const int i = StGBaza->SelInd();
  // Covers an empty list as well as no selection; past this point the row's element can be read.
  if (i < 0 || i >= StGBaza->Count()) return;
  const TBzElem* e = StGBaza->As<TBzElem>(i);
  TFormHystoryPrh w(this);
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.setWindowTitle(ModeCaption(QStringLiteral("История покупок ") + TrimStrMode(e->b.name(), 5)));
  w.Work(e->b.model());
  w.ShowModal();
}

// Replaces the document's lines with those read from a chosen file; load says how the file is
// understood. It works only while the document is being edited.
void TFormPrh::LoadLines(void (TPrh::*load)(const QString&)) {
  if (!prh_->FEdit) return;
  const QString path = shell::AskOpenFile(this, QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
  if (path.isEmpty()) return;
  // The old lines are dropped only after a file has been chosen, so cancelling the file dialog
  // loses nothing. From here on they are gone even if the loading fails.
  prh_->StGBody().FreeAll();
  try {
    (prh_.get()->*load)(path.left(255));
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка !"), QString::fromStdString(e.what()), MsgIcon::Error});
  }
  // Runs after a failure too: the old lines are already removed, and the grid and the sums must
  // show what the document now holds.
  StGBody->GridRefresh();
  prh_->ZagRefresh();
}

void TFormPrh::PlClick() {
  const std::optional<Pk> sel = PickInDirectory(1, -1);
  if (sel) prh_->SetAccount(sel->kod());
}

void TFormPrh::SdClick() {
  const std::optional<Pk> sel = PickInDirectory(2, GrupOfKl(prh_->zp.k_p()));
  // Leaving the directory without a choice changes nothing. Otherwise the code, the organisation
  // and the document type of the chosen entry go to the core in one call.
  if (!sel) return;
  prh_->SetSupplier(sel->kod(), sel->OrgCode(), sel->DocType());
  if (prh_->FHistory) prh_->ChHistory();
  StGBody->GridRefresh();
}

// The grids ask the core for each cell's text and colour as they draw, so a changed document needs
// only a GridRefresh. The callbacks hold a bare pointer to the core: prh_ must not be replaced
// after this call and must live as long as the grids can draw.
void TFormPrh::bindGrids() {
  TPrh* n = prh_.get();
  StGBaza->AsStringXE = [n](TStGCollect*, int c, int r) { return n->StGBazaAsString(c, r); };
  StGBaza->AsColorBkXE = [n](TStGCollect* g, int, int r) { return n->PrhBazaAsColorBk(*g->As<TBzElem>(r)); };
  StGBaza->AsColorXE = [n](TStGCollect* g, int, int r) { return n->StGBazaAsColor(*g->As<TBzElem>(r)); };
  StGBaza->AsColorSelXE = [n](TStGCollect*, int, int) { return n->StGBazaAsColorSel(); };
  StGBaza->TestEdit = [n](TStGCollect* g, int c, int r) {
    // The range is tested before the element is read, since r may lie outside the list. Group
    // headings cannot be edited, and for goods only the columns listed in SetEdit can. Here r
    // counts elements, not grid rows with the titles.
    if (!n->FEdit || r < 0 || r >= g->Count() || IsGroupRow(g->As<TBzElem>(r)->b.model())) return false;
    return std::find(n->SetEdit.begin(), n->SetEdit.end(), c) != n->SetEdit.end();
  };
  StGBaza->InGrid = [this, n](QObject*, int c, int r, const QString& st) {
    n->InBzGrid(c, r, st);
    StGBaza->GridRefresh();
    LabSum->setText(n->Texts.LabSum);
    // The lines are made from the list at once (leaving the page makes them
    // the same way again), so the document's sum reads right as it changes.
    n->BazaSheetExit();
    StatusBarRefresh();
  };
  StGBaza->OnKeyPress = [this](QChar ch) { return BazaSearchKey(ch); };
  // The cursor keeps out of the columns the settings hide; the goods
  // information of the row goes to the status bar.
  StGBaza->OnSelectCell = [this, n](int c, int row) {
    const int from = StGBaza->Col();
    // The core answers with the column where the cursor may stand: c itself, another column, or a
    // negative number for none. Going from column 2 to a hidden column 3, an answer of 6 moves the
    // cursor to 6 and an answer of -1 returns it to 2.
    const int land = n->StGBazaSelectCell(from, c);
    if (land != c) {
      const int target = land < 0 ? from : land;
      // The move waits until the event loop runs again, because changing the column inside the
      // selection handler would start a second selection before the first is finished.
      QTimer::singleShot(0, this, [this, target] { StGBaza->SetCol(target); });
    }
    // This callback gets the grid's row, with the title rows counted. With two title rows, grid
    // row 5 is element 3, and a title row gives a negative index, which is skipped.
    const int ind = row - StGBaza->FixedRows();
    if (ind >= 0 && ind < StGBaza->Count()) StatusPanel1->setText(n->BazaInfoLine(ind));
  };
  StGBody->OnSelectCell = [this, n](int c, int) {
    const int from = StGBody->Col();
    const int land = n->StGBodySelectCell(from, c);
    if (land != c) {
      const int target = land < 0 ? from : land;
      QTimer::singleShot(0, this, [this, target] { StGBody->SetCol(target); });
    }
  };
  StGBody->AsStringXE = [n](TStGCollect*, int c, int r) { return n->StGBodyAsString(c, r); };
  StGBody->OnDblClick = [this, n] {
    n->StGBodyDblClick(StGBody->SelInd());
    StGBody->GridRefresh();
  };
  n->showCard = [](const TBzElem& item, TRecPos& card) {
    // The element goes to the goods card through the card's shared record. Only a result of 1
    // means the card was accepted; the edited record is then copied out, otherwise card is left as
    // it was.
    goods::BzElemToNewPos(item);
    if (goods::ShowNewPosST02NoKol() != 1) return false;
    card = goods::RecPos();
    return true;
  };
}

// The base form sets the common controls first, then the receipt's own are added. Status 1 is
// editing; statuses other than 0 and 1 go no further than EnableHeaderControls.
void TFormPrh::ApplyButtonStatus(int status) {
  TFormDocStandart::ApplyButtonStatus(status);
  const bool edit = status == 1;
  EnableHeaderControls(status, {ComBoxProv, ComBoxOrg, ButNewPos, ButEditPos, ButCopyPos, EdPrim, CBoxReal, MEdDataP,
                                EdSfNom, EdSfDat},
                       edit);
  if (status != 0 && status != 1) return;
  if (EditKursE->isVisible()) EditKursE->setEnabled(edit);
  if (EdProcTR->isVisible()) EdProcTR->setEnabled(edit);
  // The box takes the core's value when editing begins, as ShowHeader does not set it.
  if (edit) CBoxDivDat->setChecked(prh_->DivDat);
  if (MenuBuhSale) MenuBuhSale->setVisible(edit && globals().UseOptCen);
}

// Copies the texts prepared by the core into the controls. The receipt's own fields listen to
// editingFinished, clicked and activated, which Qt raises for the user's actions only, so filling
// them here does not write the values back into the document.
void TFormPrh::ShowHeader() {
  TFormDocStandart::ShowHeader();
  const TPrhHeaderTexts& t = prh_->Texts;
  EditKursE->setText(t.EditKursE);
  EdProcTR->setText(t.EdProcTR);
  EdPrim->setText(t.EdPrim);
  CBoxReal->setChecked(t.CBoxReal);
  MEdDataP->setText(t.MEdDataP);
  EdSfNom->setText(t.EdSfNom);
  EdSfDat->setText(t.EdSfDat);
  LabSumTab->setText(t.LabSumTab);
  LabSum->setText(t.LabSum);
  // The list's items carry the organisation's code plus 101, so code 0 is found under 101 and code
  // 2 under 103. A code that is not in the list shows the first item and leaves the document's own
  // code alone.
  const int org = ComBoxOrg->findData(prh_->zp.org_code() + 101);
  ComBoxOrg->setCurrentIndex(org >= 0 ? org : 0);
}

QString TFormPrh::DocSumText() const {
  return QStringLiteral(" Сумма накладной ") + FmtNumN(4, 2, prh_->Summa_cz()).trimmed();
}

// Passes on what was entered on the page being left, so that the next page starts from it: the
// header affects the goods list, the list makes the lines, and changes in the lines return to the
// list. Other pages need nothing.
void TFormPrh::PageLeaving(int page) {
  QWidget* w = PCDoc->widget(page);
  if (w == ZagSheet) {
    AcceptDateField(MaskEditData);  // a refused date gives way to the document's
    // The date is put into Texts before ZagSheetExit, so the core works with the one now in the
    // field.
    prh_->Texts.MaskEditData = MaskEditData->text();
    prh_->ZagSheetExit();
    StGBaza->GridRefresh();
  } else if (w == BazaSheet) {
    // A cell still open for typing is closed first; otherwise its value would be missing from the
    // lines made on the next step.
    if (StGBaza->Editor()) StGBaza->EndEdit();
    prh_->BazaSheetExit();
    StGBody->GridRefresh();
  } else if (w == BodySheet) {
    prh_->BodySheetExit();
    StGBaza->GridRefresh();
  }
}

}  // namespace lmw
