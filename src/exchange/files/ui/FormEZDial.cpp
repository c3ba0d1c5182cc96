/*
 * Builds two dialogs in which the user says which sheet, columns and first row of an Excel
 * workbook to read, and hands the answer over through the shared ezChoice() record. The base
 * dialog asks for six values; its descendant adds fifteen more lists and lays the grid out again.
 * The caller fills the sheet list with SetSheets() before showing the dialog, the first show
 * restores the stored list positions, and the first close writes the choice and stores the
 * positions again. The base class drives this sequence and calls AddLoad(), AddClose() and
 * AddSave() at the matching points, so a descendant supplies just its own lists. Lists work with
 * positions from 0 and -1 for nothing selected, while ezChoice() gets numbers from 1 and 0 for
 * nothing.
 */
#include "exchange/files/ui/FormEZDial.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "exchange/files/invoice/InvoiceImports.h"

namespace lmw::exchange {

namespace {

// The order is a contract: LoadSettings() reads the positions back by index (p[0] is the sheet,
// p[3] the price column, p[4] the name column) and SaveSettings() passes them in the same order.
// It differs from the order of the rows on screen. A key moved here alone would restore one list's
// position into another.
const QStringList kBaseKeys{QStringLiteral("ComBoxS"),   QStringLiteral("ComBoxCode"), QStringLiteral("ComBoxZ"),
                            QStringLiteral("ComBoxCen"), QStringLiteral("ComBoxName"), QStringLiteral("ComBoxFirst")};
// Runs parallel to extra() and to the fields array in AddClose(). A new list needs an entry at the
// same place in all three.
const QStringList kExtraKeys{QStringLiteral("ComBoxCenZ"),     QStringLiteral("ComBoxPost"),   QStringLiteral("ComBoxPostName"),
                             QStringLiteral("ComBoxGrup"),     QStringLiteral("ComBoxGrupName"), QStringLiteral("ComBoxName2"),
                             QStringLiteral("ComBoxName3"),    QStringLiteral("ComBoxName6"),  QStringLiteral("ComBoxCen1"),
                             QStringLiteral("ComBoxCen2"),     QStringLiteral("ComBoxCen3"),   QStringLiteral("ComBoxSek"),
                             QStringLiteral("ComBoxName51"),   QStringLiteral("ComBoxName8"),  QStringLiteral("ComBoxNameFS")};

// The parent owns the label, so nobody has to delete it.
QLabel* label(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

// A list position within the list, else nothing selected.
void setPosition(QComboBox* b, int pos) { b->setCurrentIndex(pos >= 0 && pos < b->count() ? pos : -1); }

}  // namespace

// Covers the single-letter columns A to Z; a column beyond Z cannot be chosen. The position and
// the item data differ by one: C sits at position 2 and carries 3.
QComboBox* TFormEZDial::columnList(QWidget* parent, const char* name) {
  auto* b = new QComboBox(parent);
  b->setObjectName(QString::fromLatin1(name));
  for (int c = 0; c < 26; ++c) b->addItem(QString(QChar(u'A' + c)), c + 1);
  // Adding the first item to an empty combo box selects it. Without this reset every list would
  // start on column A instead of on nothing.
  b->setCurrentIndex(-1);
  return b;
}

TFormEZDial::TFormEZDial(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormEZDial"));
  setWindowTitle(QStringLiteral("Параметры заказа"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  Label1 = label(this, "Label1", QStringLiteral("Лист"));
  ComBoxS = new QComboBox(this);
  ComBoxS->setObjectName(QStringLiteral("ComBoxS"));
  Label3 = label(this, "Label3", QStringLiteral("Колонка кодов"));
  ComBoxCode = columnList(this, "ComBoxCode");
  Label4 = label(this, "Label4", QStringLiteral("Колонка заказа"));
  ComBoxZ = columnList(this, "ComBoxZ");
  Label5 = label(this, "Label5", QStringLiteral("Колонка наименования"));
  ComBoxName = columnList(this, "ComBoxName");
  Label6 = label(this, "Label6", QStringLiteral("Колонка цены"));
  ComBoxCen = columnList(this, "ComBoxCen");
  Label2 = label(this, "Label2", QStringLiteral("Первая строка"));
  ComBoxFirst = new QComboBox(this);
  ComBoxFirst->setObjectName(QStringLiteral("ComBoxFirst"));
  // The texts themselves are the row numbers: done() reads the text and not the position, so text
  // "5" at position 4 means row 5.
  for (int i = 1; i <= 20; ++i) ComBoxFirst->addItem(QString::number(i));
  ComBoxFirst->setCurrentIndex(0);
  ButRun = new QPushButton(QStringLiteral("Продолжить"), this);
  ButRun->setObjectName(QStringLiteral("ButRun"));
  ButRun->setDefault(true);
  // accept() ends in done(), where the choice is collected; the button itself does no other work.
  connect(ButRun, &QPushButton::clicked, this, [this] { accept(); });
  // A descendant lays the same grid out again with its own rows.
  auto* g = new QGridLayout(this);
  int row = 0;
  // Label numbers do not follow the rows, so the pairs are spelled out. To add a row, add a pair;
  // the button takes the row after the last one.
  for (auto [l, b] : {std::pair<QLabel*, QComboBox*>{Label1, ComBoxS}, {Label3, ComBoxCode}, {Label4, ComBoxZ},
                      {Label5, ComBoxName}, {Label6, ComBoxCen}, {Label2, ComBoxFirst}}) {
    g->addWidget(l, row, 0);
    g->addWidget(b, row, 1);
    ++row;
  }
  g->addWidget(ButRun, row, 0, 1, 3);
}

// Call this before the dialog is first shown: LoadSettings() checks the stored sheet position
// against the items present at that moment. Three names get the numbers 1, 2 and 3 as item data,
// which done() later passes on as SheetNo. An empty list leaves nothing selected, and done() then
// keeps the earlier choice.
void TFormEZDial::SetSheets(const QStringList& names) {
  ComBoxS->clear();
  for (int i = 0; i < names.size(); ++i) ComBoxS->addItem(names[i], i + 1);
  ComBoxS->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

void TFormEZDial::LoadSettings() {
  // With nothing stored the caller's first sheet stays selected, so a first
  // run does not stop for want of a sheet.
  const std::vector<int> p = LoadEZDialPositions(objectName(), kBaseKeys, {ComBoxS->currentIndex(), -1, -1, -1, -1, 0});
  // The stored position may come from a workbook with more sheets. Position 4 in a workbook of
  // three sheets selects nothing, rather than some other sheet.
  setPosition(ComBoxS, p[0]);
  setPosition(ComBoxCode, p[1]);
  setPosition(ComBoxZ, p[2]);
  setPosition(ComBoxCen, p[3]);
  setPosition(ComBoxName, p[4]);
  setPosition(ComBoxFirst, p[5]);
  // Comes last, so a descendant's lists are restored once the base lists have their positions.
  AddLoad();
}

// Stores list positions, not column numbers: column C is kept as 2 and an empty list as -1.
// LoadSettings() expects the same form. The positions are filed under objectName(), so the two
// dialogs keep separate settings.
void TFormEZDial::SaveSettings() {
  SaveEZDialPositions(objectName(), kBaseKeys,
                      {ComBoxS->currentIndex(), ComBoxCode->currentIndex(), ComBoxZ->currentIndex(),
                       ComBoxCen->currentIndex(), ComBoxName->currentIndex(), ComBoxFirst->currentIndex()});
  AddSave();
}

void TFormEZDial::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // A window can be shown more than once. Loading again would overwrite what the user has picked
  // since the first show.
  if (loaded_) return;
  loaded_ = true;
  LoadSettings();
}

// The result code r is not looked at: the choice and the positions are written whatever way the
// dialog ends, and the caller has to tell acceptance from the result. closed_ lets this happen
// once per object, so a dialog that is shown and closed a second time leaves ezChoice() and the
// settings as they were. Create a new dialog for each run.
void TFormEZDial::done(int r) {
  if (!closed_) {
    closed_ = true;
    // No sheet chosen: the last choice stands.
    if (ComBoxS->currentIndex() >= 0) {
      EZChoice& c = ezChoice();
      c.SheetNo = ComBoxS->currentData().toInt();
      // Adding one turns a position into a column number and "nothing selected" into 0: position 2
      // (column C) gives 3, and -1 gives 0. The code reading ezChoice() has to take 0 as no
      // column.
      c.ColCode = ComBoxCode->currentIndex() + 1;
      c.ColZ = ComBoxZ->currentIndex() + 1;
      c.ColCen = ComBoxCen->currentIndex() + 1;
      c.ColName = ComBoxName->currentIndex() + 1;
      c.FirstDataRow = ComBoxFirst->currentText().toInt();
      // Sits inside the sheet check, so the descendant's columns and the base columns are replaced
      // together or not at all.
      AddClose();
    }
    // Runs even when no sheet was chosen; in that case -1 is stored for the sheet.
    SaveSettings();
  }
  TFormFundament::done(r);
}

// ---- The receipt's dialog ----

TFormEZDialPr::TFormEZDialPr(QWidget* parent) : TFormEZDial(parent) {
  // Replaces the name set by the base constructor. The settings calls read objectName() when they
  // run, which is after construction, so this dialog stores its positions under its own name.
  setObjectName(QStringLiteral("FormEZDialPr"));
  setWindowTitle(QStringLiteral("Ввод накладной из Excel"));
  ComBoxCenZ = columnList(this, "ComBoxCenZ");
  ComBoxPost = columnList(this, "ComBoxPost");
  // A plain combo box that gets no items. setPosition() therefore leaves it at -1 whatever was
  // stored, and AddClose() writes 0 for it; the same goes for ComBoxGrupName.
  ComBoxPostName = new QComboBox(this);
  ComBoxPostName->setObjectName(QStringLiteral("ComBoxPostName"));
  ComBoxGrup = columnList(this, "ComBoxGrup");
  ComBoxGrupName = new QComboBox(this);
  ComBoxGrupName->setObjectName(QStringLiteral("ComBoxGrupName"));
  ComBoxName2 = columnList(this, "ComBoxName2");
  ComBoxName6 = columnList(this, "ComBoxName6");
  ComBoxCen1 = columnList(this, "ComBoxCen1");
  ComBoxCen2 = columnList(this, "ComBoxCen2");
  ComBoxCen3 = columnList(this, "ComBoxCen3");
  ComBoxSek = columnList(this, "ComBoxSek");
  ComBoxName3 = columnList(this, "ComBoxName3");
  ComBoxName51 = columnList(this, "ComBoxName51");
  ComBoxName8 = columnList(this, "ComBoxName8");
  ComBoxNameFS = columnList(this, "ComBoxNameFS");
  // Makes an X button that empties one or several lists. The click handler copies the vector,
  // because the parameter is gone by the time the button is pressed; the pointers stay good, since
  // both the lists and the button are children of this dialog.
  auto clear = [this](const char* name, std::vector<QComboBox*> lists) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("X"));
    b->setToolTip(QStringLiteral("Очистить"));
    connect(b, &QToolButton::clicked, this, [lists] {
      for (QComboBox* l : lists) l->setCurrentIndex(-1);
    });
    return b;
  };
  SBCenZ = clear("SBCenZ", {ComBoxCenZ});
  SBCen = clear("SBCen", {ComBoxCen});
  SBPost = clear("SBPost", {ComBoxPost});
  SBPostName = clear("SBPostName", {ComBoxPostName});
  SBGrup = clear("SBGrup", {ComBoxGrup});
  SBGrupName = clear("SBGrupName", {ComBoxGrupName});
  SBName2 = clear("SBName2", {ComBoxName2});
  SBName6 = clear("SBName6", {ComBoxName6});
  // One button empties the three extra price columns together, as they share one row.
  SBCen123 = clear("SBCen123", {ComBoxCen1, ComBoxCen2, ComBoxCen3});
  SBSek = clear("SBSek", {ComBoxSek});
  SBName3 = clear("SBName3", {ComBoxName3});
  SBName51 = clear("SBName51", {ComBoxName51});
  SBName8 = clear("SBName8", {ComBoxName8});
  SBNameFS = clear("SBNameFS", {ComBoxNameFS});
  // The supplier and group names are not read: their lists stay empty.
  ComBoxPostName->setEnabled(false);
  ComBoxGrupName->setEnabled(false);
  Label3->setText(QStringLiteral("Колонка кодов (обязательно)"));
  Label5->setText(QStringLiteral("Колонка наименования (обязательно)"));
  Label6->setText(QStringLiteral("Колонка учетной цены"));
  Label4->setText(QStringLiteral("Колонка количества  (обязательно)"));
  // The rows in their order on screen.
  auto* g = static_cast<QGridLayout*>(layout());
  while (QLayoutItem* it = g->takeAt(0)) delete it;
  // Deleting the layout items taken above does not delete the widgets: these belong to the dialog
  // and are placed anew below. Each base widget must be put back, or it would stay on the dialog
  // without a managed position.
  int row = 0;
  // One row: label in column 0, the lists side by side in column 1, the optional X button in
  // column 2. The inner box layout is what lets a row hold several lists, as the three price
  // columns do.
  auto put = [&](QWidget* l, const std::vector<QWidget*>& lists, QWidget* button) {
    g->addWidget(l, row, 0);
    auto* box = new QHBoxLayout;
    for (QWidget* w : lists) box->addWidget(w);
    g->addLayout(box, row, 1);
    if (button) g->addWidget(button, row, 2);
    ++row;
  };
  auto lab = [this](const char* name, const char* text) { return label(this, name, QString::fromUtf8(text)); };
  put(Label1, {ComBoxS}, nullptr);
  put(Label2, {ComBoxFirst}, nullptr);
  put(Label3, {ComBoxCode}, nullptr);
  put(Label5, {ComBoxName}, nullptr);
  put(lab("LabCenZ", "Колонка закупочной цены"), {ComBoxCenZ}, SBCenZ);
  put(Label6, {ComBoxCen}, SBCen);
  put(Label4, {ComBoxZ}, nullptr);
  put(lab("LabPost", "Колонка кода поставщика"), {ComBoxPost}, SBPost);
  QLabel* postName = lab("LabPostName", "Колонка наименования поставщика");
  postName->setEnabled(false);
  put(postName, {ComBoxPostName}, SBPostName);
  put(lab("LabGrup", "Колонка код товарной группы"), {ComBoxGrup}, SBGrup);
  QLabel* grupName = lab("LabGrupName", "Колонка наименования товарной группы");
  grupName->setEnabled(false);
  put(grupName, {ComBoxGrupName}, SBGrupName);
  put(lab("LabName2", "Колонка примечания (серт.)"), {ComBoxName2}, SBName2);
  put(lab("LabName6", "Колонка штри-кода"), {ComBoxName6}, SBName6);
  put(lab("LabCen123", "Колонки доп. цен 1,2,3"), {ComBoxCen1, ComBoxCen2, ComBoxCen3}, SBCen123);
  put(lab("LabSek", "Колонка секции"), {ComBoxSek}, SBSek);
  put(lab("LabName3", "Колонка страна(производитель)"), {ComBoxName3}, SBName3);
  put(lab("LabName51", "Колонка код у производителя (2)"), {ComBoxName51}, SBName51);
  put(lab("LabName8", "Колонка дополнительный код"), {ComBoxName8}, SBName8);
  put(lab("LabNameFS", "Колонка код у производителя (3)"), {ComBoxNameFS}, SBNameFS);
  g->addWidget(ButRun, row, 0, 1, 3);
}

// The one place that fixes the order of the further lists for saving, loading and closing.
std::vector<QComboBox*> TFormEZDialPr::extra() const {
  return {ComBoxCenZ, ComBoxPost, ComBoxPostName, ComBoxGrup, ComBoxGrupName, ComBoxName2, ComBoxName3, ComBoxName6,
          ComBoxCen1, ComBoxCen2, ComBoxCen3, ComBoxSek, ComBoxName51, ComBoxName8, ComBoxNameFS};
}

void TFormEZDialPr::AddSave() {
  std::vector<int> p;
  for (QComboBox* b : extra()) p.push_back(b->currentIndex());
  SaveEZDialPositions(objectName(), kExtraKeys, p);
}

void TFormEZDialPr::AddLoad() {
  const std::vector<QComboBox*> lists = extra();
  // The default vector has one -1 per list, so with nothing stored all the further lists start out
  // empty.
  const std::vector<int> p = LoadEZDialPositions(objectName(), kExtraKeys, std::vector<int>(lists.size(), -1));
  for (size_t i = 0; i < lists.size(); ++i) setPosition(lists[i], p[i]);
}

void TFormEZDialPr::AddClose() {
  EZChoice& c = ezChoice();
  // Pointers into the shared record, matched to extra() by index: entry 0 is ColCenZ for
  // ComBoxCenZ. With D selected there, position 3 is written as 4. Both sequences must have the
  // same length, because the loop runs over the lists and indexes this array without a check.
  int* fields[] = {&c.ColCenZ, &c.ColPost, &c.ColPostName, &c.ColGrup, &c.ColGrupName, &c.ColName2, &c.ColName3, &c.ColName6,
                   &c.ColCen1, &c.ColCen2, &c.ColCen3, &c.ColSek,      &c.ColName51, &c.ColName8,    &c.ColNameFS};
  const std::vector<QComboBox*> lists = extra();
  for (size_t i = 0; i < lists.size(); ++i) *fields[i] = lists[i]->currentIndex() + 1;
}

}  // namespace lmw::exchange
