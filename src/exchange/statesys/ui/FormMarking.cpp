/*
 * Ties marking codes to the lines of an invoice, with one window class serving both tobacco and
 * milk or water. DocLoad sets DocType, DocDat and DocNom, and later stores and deletes use them as
 * their key, so editing the search fields afterwards does not redirect a write. The grid mixes
 * goods lines (CodeDoc 0) with code rows (CodeDoc 1). On a sales invoice, Enter in the code field
 * stores the code at once; on a receipt it only ticks a row in memory. SendEdi passes the invoice
 * number to export hooks, and registerMarkingWindows makes the windows available by class name.
 */
#include "exchange/statesys/ui/FormMarking.h"
#include "exchange/statesys/ui/FormSignature.h"

#include "exchange/statesys/ui/FormDopInfKl.h"
#include "exchange/statesys/ui/FormRepAlco.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/cash/NalExport.h"
#include "docs/cash/NaklNal.h"
#include "docs/ui/ShowErrors.h"
#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/marking/MarkCodes.h"
#include "kkm/KkmFamily.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Keyboard.h"
#include "shell/WindowRegistry.h"

namespace lmw {

using namespace marking;

// The kind decides which widgets exist. CBoxMarkOnly and LabError stay null for tobacco, ButEDI
// and ButEDIBox stay null for milk, so code that touches them has to test milk() or the pointer
// first.
TFormMarking::TFormMarking(QWidget* parent, MarkKind kind) : TFormFundament(parent), Kind(kind) {
  setObjectName(milk() ? QStringLiteral("FormMilk") : QStringLiteral("FormTobacco"));
  setWindowTitle(milk() ? QStringLiteral("Маркировка молока и воды") : QStringLiteral("Маркировка табака"));
  auto* lay = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  EdNom = new QLineEdit(this);
  EdNom->setObjectName(QStringLiteral("EdNom"));
  EdNom->installEventFilter(this);
  ComBoxType = new QComboBox(this);
  ComBoxType->setObjectName(QStringLiteral("ComBoxType"));
  ComBoxType->addItems({QStringLiteral("расходная накладная"), QStringLiteral("приходная накладная")});
  ButFind = new QPushButton(QStringLiteral("Поиск"), this);
  ButFind->setObjectName(QStringLiteral("ButFind"));
  LabInfo = new QLabel(QStringLiteral("***"), this);
  LabInfo->setObjectName(QStringLiteral("LabInfo"));
  top->addWidget(new QLabel(QStringLiteral("Номер документа"), this));
  top->addWidget(EdNom);
  top->addWidget(ComBoxType);
  top->addWidget(ButFind);
  if (milk()) {
    CBoxMarkOnly = new QCheckBox(QStringLiteral("только маркированные товары"), this);
    CBoxMarkOnly->setObjectName(QStringLiteral("CBoxMarkOnly"));
    top->addWidget(CBoxMarkOnly);
  }
  top->addWidget(LabInfo, 1);
  lay->addLayout(top);

  auto* scan = new QHBoxLayout;
  EdMark = new QLineEdit(this);
  EdMark->setObjectName(QStringLiteral("EdMark"));
  EdMark->setPlaceholderText(QStringLiteral("Код маркировки"));
  EdMark->installEventFilter(this);
  LabInfoFocus = new QLabel(QStringLiteral("Режим сканирования"), this);
  LabInfoFocus->setObjectName(QStringLiteral("LabInfoFocus"));
  LabInfoFocus->hide();
  ButDel = new QPushButton(QStringLiteral("Удалить код"), this);
  ButDel->setObjectName(QStringLiteral("ButDel"));
  scan->addWidget(new QLabel(QStringLiteral("Код маркировки"), this));
  scan->addWidget(EdMark, 1);
  scan->addWidget(LabInfoFocus);
  if (milk()) {
    LabError = new QLabel(QStringLiteral("Ошибка языка ввода"), this);
    LabError->setObjectName(QStringLiteral("LabError"));
    LabError->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LabError->hide();
    scan->addWidget(LabError);
  }
  scan->addWidget(ButDel);
  lay->addLayout(scan);

  auto* opts = new QHBoxLayout;
  CBoxUseSelRow = new QCheckBox(QStringLiteral("привязывать код к текушей строке"), this);
  CBoxUseSelRow->setObjectName(QStringLiteral("CBoxUseSelRow"));
  ComBoxMarkType = new QComboBox(this);
  ComBoxMarkType->setObjectName(QStringLiteral("ComBoxMarkType"));
  // The type travels as item data, which ScanSaleCode reads back, so neither the order nor the
  // wording of the entries affects what is stored.
  for (int t : {MarkPack, MarkBlock, MarkBox}) ComBoxMarkType->addItem(milk() ? MilkLevelName(t) : MarkTypeName(t), t);
  ComBoxMarkType->setCurrentIndex(ComBoxMarkType->findData(int(milk() ? MarkPack : MarkBlock)));
  opts->addWidget(CBoxUseSelRow);
  opts->addWidget(ComBoxMarkType);
  opts->addStretch(1);
  if (!milk()) {
    ButEDI = new QPushButton(QStringLiteral("ЭДО блоки"), this);
    ButEDI->setObjectName(QStringLiteral("ButEDI"));
    ButEDIBox = new QPushButton(QStringLiteral("ЭДО короб."), this);
    ButEDIBox->setObjectName(QStringLiteral("ButEDIBox"));
    opts->addWidget(ButEDI);
    opts->addWidget(ButEDIBox);
    connect(ButEDI, &QPushButton::clicked, this, [this] { SendEdi(0); });
    connect(ButEDIBox, &QPushButton::clicked, this, [this] { SendEdi(1); });
  }
  ButEDIMix = new QPushButton(milk() ? QStringLiteral("Отправить в папку обмена ЭДО") : QStringLiteral("ЭДО микс"), this);
  ButEDIMix->setObjectName(QStringLiteral("ButEDIMix"));
  opts->addWidget(ButEDIMix);
  lay->addLayout(opts);

  StGDoc = new TStGGrid(this);
  StGDoc->setObjectName(QStringLiteral("StGDoc"));
  const int cols = milk() ? 7 : 6;
  StGDoc->SetColCount(cols);
  // The widths serve both kinds: tobacco uses the first six and milk adds the seventh for its
  // product group column.
  const int widths[] = {60, 120, 380, 90, 110, 110, 90};
  for (int c = 0; c < cols; ++c) StGDoc->SetColWidth(c, widths[c]);
  const char16_t* heads[] = {u"", u"Штрих-код", u"Наименование товара / Код маркировки ", u"Кол-во", u"Кол-во блоков",
                             u"Тип маркировки"};
  for (int c = 0; c < 6; ++c) StGDoc->SetCells(c, 0, QString::fromUtf16(heads[c]));
  if (milk()) {
    StGDoc->SetCells(4, 0, QStringLiteral("Кол-во упаковок"));
    StGDoc->SetCells(5, 0, QStringLiteral("Тип кода маркировки"));
    StGDoc->SetCells(6, 0, QStringLiteral("Товарная группа"));
  }
  StGDoc->SetRowSelect(true);
  StGDoc->BindCompare<TNkElem>([](const TNkElem& a, const TNkElem& b) { return CompareMarkItems(a, b); });
  StGDoc->BindTexts<TNkElem>([this](const TNkElem& e, int col, int row) { return CellText(e, col, row); });
  // A goods line is yellow until LineCodesComplete holds for it and green afterwards. A code row
  // turns light green once its c1 is 1, which CheckReceiptCode sets.
  StGDoc->BindColorBk<TNkElem>([this](const TNkElem& e, int) -> TColor {
    if (e.CodeDoc == 0) return LineCodesComplete(*StGDoc, e, Kind) ? TColor(0, 250, 154) : TColor(255, 255, 0);
    return e.c1 == 1 ? TColor(144, 238, 144) : palette().color(QPalette::Base);
  });
  StGDoc->OnDblClick = [this] { StGDocDblClick(); };
  lay->addWidget(StGDoc, 1);

  connect(ButFind, &QPushButton::clicked, this, [this] { ButFindClick(); });
  connect(ButDel, &QPushButton::clicked, this, [this] { DeleteCode(); });
  connect(ButEDIMix, &QPushButton::clicked, this, [this] { SendEdi(2); });
  if (milk()) connect(EdMark, &QLineEdit::textChanged, this, [this] { UpdateLabError(); });
  resize(milk() ? 1010 : 900, 560);
  UpdateLabError();
  FormCreate();
}

TFormTobacco::TFormTobacco(QWidget* parent) : TFormMarking(parent, MarkKind::Tobacco) {}
TFormMilk::TFormMilk(QWidget* parent) : TFormMarking(parent, MarkKind::Milk) {}

bool TFormMarking::milk() const { return Kind == MarkKind::Milk; }

// The layout is tested as well as the text, so the warning can appear while the field is still
// empty. It runs on focus changes and key releases too, since switching the layout does not change
// the text and so sends no textChanged.
void TFormMarking::UpdateLabError() {
  if (!LabError) return;
  bool cyrillic = false;
  for (QChar ch : EdMark->text())
    if (ch.script() == QChar::Script_Cyrillic) cyrillic = true;
  LabError->setVisible(cyrillic || !sys::isUsEnglishLayout(sys::keyboardLayout()));
}

bool TFormMarking::eventFilter(QObject* watched, QEvent* e) {
  // Enter in the number field searches in the milk window only; for tobacco the key goes on to the
  // base class.
  if (watched == EdNom && milk() && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ButFindClick();
      return true;
    }
  }
  if (watched == EdMark) {
    if (e->type() == QEvent::FocusIn) LabInfoFocus->show();
    if (e->type() == QEvent::FocusOut) LabInfoFocus->hide();
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut || e->type() == QEvent::KeyRelease)
      UpdateLabError();
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // DocType belongs to the document last loaded, not to the current choice in ComBoxType, so
        // changing the combo box without a new search does not change what a scan does.
        if (DocType == 0)
          ScanSaleCode();
        else
          CheckReceiptCode();
        // Taking the key here keeps Enter from reaching the dialog, where it could press a default
        // button in the middle of scanning.
        return true;
      }
    }
  }
  return TFormFundament::eventFilter(watched, e);
}

void TFormMarking::DocLoad() {
  bool ok = false;
  DocNom = EdNom->text().trimmed().toInt(&ok);
  // Text that is not a number searches for document 0. DocDat is reset as well and stays 0 unless
  // a document is found.
  if (!ok) DocNom = 0;
  DocDat = 0;
  DocType = ComBoxType->currentIndex();
  LabInfo->clear();
  StGDoc->FreeAll();
  exchange::StateSysStorage& store = stateSysStorage();
  const TMarkDoc doc = store.markDocument(DocType, DocNom);
  if (doc.found) {
    DocDat = doc.dat;
    // The line is taken by value, so removing backslashes alters the copy that goes into the grid
    // and not doc. A barcode typed as 460\123 becomes 460123.
    for (Prihod_2 t : doc.lines) {
      if (milk() && DocType == 0) {
        // Barcodes typed with a backslash between their digits.
        t.setName6(t.name6().remove(QLatin1Char('\\')));
        t.setName61(t.name61().remove(QLatin1Char('\\')));
        if (CBoxMarkOnly->isChecked() && !IsMarkedGroup(t.art3())) continue;
      }
      StGDoc->Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
    }
    const TFormatSettings fs = DefaultFormatSettings();
    LabInfo->setText(FormatDateTimeSettings(fs.ShortDateFormat, DocDat, fs) +
                     QLatin1Char(' ') + KlientDir().NameKS(doc.partner));
  }
  // Works on the rows already in the grid, so it has to follow the loop that inserts the goods
  // lines.
  BindStoredCodes(*StGDoc, store.storedCodes(DocType, DocDat, DocNom), DocType == 1, Kind);
  StGDoc->GridRefresh();
  EdMark->setFocus();
}

void TFormMarking::ButFindClick() {
  DocLoad();
  // DeleteCode tests DocType again itself, so the rule does not rest on the button's state.
  ButDel->setEnabled(DocType == 0);
}

QString TFormMarking::missingGoods() const {
  return milk() ? QStringLiteral("В документе отсутствуют товары с указанным штрих-кодом.")
                : QStringLiteral("В документе отсутствуют товары с указанным штрих кодом.");
}

// Takes a scan through its checks to a stored row: empty, short and repeated codes are refused,
// then the goods line is found by its block barcode or taken from the selection. The code is
// stored before the row enters the grid, so an exception from storing would leave no unsaved row
// on screen.
void TFormMarking::ScanSaleCode() {
  const QString code = EdMark->text().trimmed();
  // Cleared ahead of the checks, so that the next scan starts in an empty field even after a
  // refusal.
  EdMark->clear();
  // With binding to the selected row, any code that is not empty passes the length check. Without
  // it, 15 characters are refused and 16 accepted.
  const bool bySelRow = CBoxUseSelRow->isChecked();
  // An empty code, or one too short to hold its block part, would bind to
  // a line without a block barcode (or match an uncoded line's empty code).
  if (code.isEmpty() || (!bySelRow && code.size() < 16)) {
    MesInfo(missingGoods());
    return;
  }
  if (HasCode(*StGDoc, code)) {
    MesInfo(QStringLiteral("Повторное сканирование."));
    return;
  }
  int at = -1;
  if (!bySelRow) {
    at = FindBlockLine(*StGDoc, code);
    if (at < 0) {
      MesInfo(missingGoods());
      return;
    }
  } else {
    if (StGDoc->Count() == 0) return;
    at = StGDoc->SelInd();
  }
  const TNkElem* line = StGDoc->As<TNkElem>(at);
  auto row = std::make_unique<TNkElem>(CodeRow(*line, code, ComBoxMarkType->currentData().toInt()));
  stateSysStorage().storeCode(DocType, DocDat, DocNom, *row);
  // Inserting can shift the rows, so the goods line is found again by its pointer rather than by
  // the old index. When binding to the selected row, no such jump is made.
  const TNkElem* bound = bySelRow ? nullptr : line;
  StGDoc->Insert(std::move(row));
  StGDoc->GridRefresh();
  if (bound) StGDoc->GoToInd(StGDoc->IndexOf(bound));
}

// A row matches when the scanned text contains its stored code, so extra characters around the
// code do no harm. The first matching row decides: it is ticked, or reported as a repeat if it was
// ticked before. The tick is kept in the row alone; nothing is written to storage here.
void TFormMarking::CheckReceiptCode() {
  const QString code = EdMark->text().trimmed();
  EdMark->clear();
  for (int i = 0; i < StGDoc->Count(); ++i) {
    TNkElem* e = StGDoc->As<TNkElem>(i);
    if (e->CodeDoc != 1 || !code.contains(e->tl.name2())) continue;
    if (e->c1 == 1) {
      MesInfo(QStringLiteral("Повторное сканирование."));
      return;
    }
    e->c1 = 1;
    StGDoc->GridRefresh();
    StGDoc->GoToInd(i);
    return;
  }
  MesInfo(QStringLiteral("Код маркировки не найден."));
}

void TFormMarking::DeleteCode() {
  if (DocType != 0 || StGDoc->Count() == 0) return;
  TNkElem* e = StGDoc->SelAs<TNkElem>();
  if (!e || e->CodeDoc != 1) return;
  if (!MesQuestionWarn(QStringLiteral("Удалить код маркировки ?"))) return;
  // The code text is read from the row itself, so the storage call has to come before Free
  // destroys the row.
  stateSysStorage().deleteCode(DocType, DocDat, DocNom, e->tl.name2());
  StGDoc->Free(e);
  StGDoc->GridRefresh();
}

void TFormMarking::StGDocDblClick() {
  // Column 5 shows the marking type, and only code rows have one to change.
  if (StGDoc->Col() != 5 || StGDoc->Count() == 0) return;
  TNkElem* e = StGDoc->SelAs<TNkElem>();
  if (!e || e->CodeDoc != 1) return;
  // The dialog edits the row through a reference and writes to it only when saving, so after a
  // cancel there is nothing to undo or store.
  TFormSelectMark dlg(this, *e, 0);
  if (dlg.ShowModal() != QDialog::Accepted) return;
  stateSysStorage().storeCode(DocType, DocDat, DocNom, *e);
  StGDoc->SelRowRefresh();
}

void TFormMarking::SendEdi(int packCode) {
  if (DocType != 0 || StGDoc->Count() == 0) return;
  if (milk()) {
    if (!MesQuestion(
            QStringLiteral("Отправить документ с кодами потребительских и транспортных упаковок в папку обмена ЭДО ?")))
      return;
    const auto& writeMilk = nalXmlHooks().ExpUPDXMLMilk;
    // The hook may be unset, so its truth value is passed on and a false answer ends the sending
    // before the call.
    if (!NalXmlAvailable(bool(writeMilk))) return;
    ShowErrorsOf([&] {
      TNaklNal nk(QStringLiteral("FormNaklNal"));
      nk.Find(3, DocNom);
      writeMilk(nk, 1, 0, 0);
    });
    return;
  }
  static const char16_t* questions[] = {u"Отправить документ с кодами блоков в папку обмена EDI ?",
                                        u"Отправить документ с кодами коробок в папку обмена EDI ?",
                                        u"Отправить документ с кодами блоков и коробок в папку обмена EDI ?"};
  // packCode indexes the question texts and must be 0, 1 or 2, as the three buttons pass it. The
  // milk branch has returned by now and does not use it.
  if (!MesQuestion(QString::fromUtf16(questions[packCode]))) return;
  const auto& write = nalXmlHooks().ExpUPDXMLTobacco;
  if (!NalXmlAvailable(bool(write))) return;
  // The writer reads the codes from the database, not from this window.
  ShowErrorsOf([&] {
    TNaklNal nk(QStringLiteral("FormNaklNal"));
    nk.Find(3, DocNom);
    write(nk, packCode);
  });
}

QString TFormMarking::CellText(const TNkElem& e, int col, int row) const {
  const bool line = e.CodeDoc == 0;
  const int dig = globals().DigitsKol;
  switch (col) {
    case 0:
      // Joins the place in the grid with the row number kept in the record: grid row 2, counted
      // from zero, with record row 7 reads "3-7".
      return QString::number(row + 1) + QLatin1Char('-') + QString::number(e.tl.rowNum());
    case 1:
      return line ? e.tl.name6() : QString();
    case 2:
      return TrimStrMode(line ? e.tl.name() : e.tl.name2(), 5);
    case 3:
      return line ? FmtKolType(12, dig, QStringLiteral("f"), e.tl.kol()) : QString();
    case 4: {
      if (!line) return {};
      // A zero pack size falls back to 10 for tobacco and 1 for milk. A quantity of 50 with two
      // codes bound then shows 2 of 5 for tobacco and 2 of 50 for milk.
      const double per = e.tl.mip61() == 0 ? (milk() ? 1 : 10) : e.tl.mip61();
      return QString::number(LineCodeCount(*StGDoc, e)) + QStringLiteral(" / ") +
             FmtKolType(1, dig, QStringLiteral("f"), e.tl.kol() / per);
    }
    case 5:
      return line ? QString() : milk() ? MilkLevelColumn(e.c5) : MarkTypeName(e.c5);
    case 6:
      return milk() ? ProductGroupName(e.tl.art3()) : QString();
    default:
      return {};
  }
}

TFormSelectMark::TFormSelectMark(QWidget* owner, TNkElem& selRec, int typeCode)
    : TFormFundament(owner), LocalTypeCode(typeCode), LocalSelRec(selRec) {
  setObjectName(QStringLiteral("FormSelectMark"));
  setWindowTitle(QStringLiteral("Выбор"));
  auto* lay = new QVBoxLayout(this);
  RGroup = new QButtonGroup(this);
  if (typeCode == 0)
    for (int t : {MarkPack, MarkBlock, MarkBox}) {
      auto* b = new QRadioButton(MarkTypeName(t), this);
      // The button id is the mark type itself, so checkedId can go straight into c5.
      RGroup->addButton(b, t);
      lay->addWidget(b);
      if (t == selRec.c5) b->setChecked(true);
    }
  ButSave = new QPushButton(QStringLiteral("Выбрать"), this);
  ButSave->setObjectName(QStringLiteral("ButSave"));
  lay->addWidget(ButSave);
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  FormCreate();
}

void TFormSelectMark::ButSaveClick() {
  // checkedId is -1 when nothing is chosen; the record then keeps its type although the dialog is
  // accepted.
  if (LocalTypeCode == 0 && RGroup->checkedId() > 0) LocalSelRec.c5 = RGroup->checkedId();
  accept();
}

namespace {
// Registers a factory for one window class. The window gets the given owner as parent, or the main
// window when there is none, and deletes itself on closing, so callers must not keep the pointer
// beyond that.
template <class W>
void addMarking(shell::WindowRegistry& r, const QString& cls) {
  r.add(cls, 28, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new W(owner ? qobject_cast<QWidget*>(owner) : TFormFundament::MainWindow());
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
}
}  // namespace

void registerMarkingWindows(shell::WindowRegistry& r) {
  addMarking<TFormTobacco>(r, QStringLiteral("TFormTobacco"));
  addMarking<TFormDopInfKl>(r, QStringLiteral("TFormDopInfKl"));
  addMarking<TFormRepAlco>(r, QStringLiteral("TFormRepAlco"));
  addMarking<TFormMilk>(r, QStringLiteral("TFormMilk"));
  addMarking<TFormZnak>(r, QStringLiteral("TFormZnak"));
  addMarking<TFormCriptoPro>(r, QStringLiteral("TFormCriptoPro"));
  // "М" of the cash-mode invoice: the written invoice loaded at once.
  naklNalHooks().tobacco = [reg = &r](int32_t docNom) {
    // The lambda keeps a pointer to the registry, so the registry has to outlive the hook.
    auto* w = qobject_cast<TFormTobacco*>(reg->create({QStringLiteral("TFormTobacco"), 28, {}, nullptr, {}}));
    if (!w) return;
    // Type and number must be in place before DocLoad, which reads both from the widgets. Type 0
    // is the sales invoice.
    w->ComBoxType->setCurrentIndex(0);
    w->EdNom->setText(QString::number(docNom));
    shell::ShowWindow(w);
    w->DocLoad();
  };
}

}  // namespace lmw
