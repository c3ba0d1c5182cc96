/*
 * Runs a profit-and-loss report whose columns follow an editable list of product groups, each with
 * a string of codes. The settings tab edits that list, and a refresh checks and saves it, reads it
 * back and then builds the report from the saved copy. Some report cells accept input, which
 * SGRepSetEditText passes straight to Core.StoreValue. Code that fills the report table raises
 * filling_ meanwhile, so its own writes are not stored as input.
 */
#include "reports/analytics/misc/ui/FormRepGroupPL2.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/dates/FormatSettings.h"
#include "base/messages/MessageBox.h"
#include "common/ui/grids/GridExport.h"
#include "platform/sys/Clock.h"
#include "reports/analytics/ui/PlanGrid.h"
#include "reports/analytics/AnalyticsStorage.h"

namespace lmw::reports {

namespace {
void error(const QString& text) { ShowMessage({QStringLiteral("Ошибка"), text, MsgIcon::Error}); }
}  // namespace

TFormRepGroupPL2::TFormRepGroupPL2(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormRepGroupPL2"));
  setWindowTitle(QStringLiteral("Прибыли и убытки по товарным группам"));
  auto* top = new QVBoxLayout(this);
  PageC = new QTabWidget(this);
  top->addWidget(PageC);

  // The page and its widgets are built without a parent; the layouts and addTab take them over, so
  // the tab widget ends up owning them.
  auto* rep = new QWidget;
  auto* rl = new QVBoxLayout(rep);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("Месяц")));
  DTPSel = new QDateEdit;
  DTPSel->setObjectName(QStringLiteral("DTPSel"));
  DTPSel->setLocale(DateLocale());
  DTPSel->setDisplayFormat(QStringLiteral("MMMM yyyy"));
  DTPSel->setCalendarPopup(true);
  const QDate today = sys::clock().now().date();
  // The report uses the year and month of this date and ignores the day.
  DTPSel->setDate(QDate(today.year(), today.month(), 1));
  bar->addWidget(DTPSel);
  bar->addWidget(new QLabel(QStringLiteral("Филиал")));
  ComBoxBO = new QComboBox;
  ComBoxBO->setObjectName(QStringLiteral("ComBoxBO"));
  ComBoxBO->setMinimumWidth(160);
  bar->addWidget(ComBoxBO);
  ButRef = new QPushButton(QStringLiteral("Обновить"));
  ButRef->setObjectName(QStringLiteral("ButRef"));
  bar->addWidget(ButRef);
  bar->addStretch();
  rl->addLayout(bar);
  // The number of rows is fixed; RunReport widens the table to the number of groups.
  SGRep = new QTableWidget(TRepGroupPL2::RowCount, 2);
  SGRep->setObjectName(QStringLiteral("SGRep"));
  SGRep->horizontalHeader()->hide();
  SGRep->verticalHeader()->hide();
  SGRep->verticalHeader()->setDefaultSectionSize(15);
  SGRep->setColumnWidth(0, 250);
  SGRep->setColumnWidth(1, 90);
  // With this policy the right-click menu is made of the actions added to SGRep further down.
  SGRep->setContextMenuPolicy(Qt::ActionsContextMenu);
  rl->addWidget(SGRep);
  PageC->addTab(rep, QStringLiteral("Отчет"));

  auto* set = new QWidget;
  auto* sl = new QVBoxLayout(set);
  ValEdit = new QTableWidget(0, 2);
  ValEdit->setObjectName(QStringLiteral("ValEdit"));
  ValEdit->setHorizontalHeaderLabels({QStringLiteral("Товарная группа"), QStringLiteral("Список кодов")});
  ValEdit->horizontalHeader()->setStretchLastSection(true);
  ValEdit->setColumnWidth(0, 250);
  sl->addWidget(ValEdit);
  auto* sb = new QHBoxLayout;
  ButAdd = new QPushButton(QStringLiteral("Добавить"));
  ButDel = new QPushButton(QStringLiteral("Удалить"));
  BSave = new QPushButton(QStringLiteral("Сохранить настройки"));
  BSave->setObjectName(QStringLiteral("BSave"));
  ButSort = new QPushButton(QStringLiteral("Сортировка по алфавиту"));
  ButSort->setObjectName(QStringLiteral("ButSort"));
  for (QPushButton* b : {ButAdd, ButDel, BSave, ButSort}) sb->addWidget(b);
  sb->addStretch();
  sl->addLayout(sb);
  PageC->addTab(set, QStringLiteral("Настройки"));

  // The rows' labels; every cell read-only but the input cells.
  filling_ = true;
  for (int r = 0; r < TRepGroupPL2::RowCount; ++r) {
    auto* it = new QTableWidgetItem(TRepGroupPL2::Label(r));
    // ItemIsEditable is left out, which keeps the labels from being typed over.
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    it->setData(Qt::UserRole, TRepGroupPL2::TagOfRow(r));
    SGRep->setItem(r, 0, it);
  }
  filling_ = false;

  MenuFixCol = new QAction(QStringLiteral("Зафиксировать 1-ю колонку"), this);
  MenuFixCol->setCheckable(true);
  MenuExportExcelStG = new QAction(QStringLiteral("Экспорт в Excel"), this);
  MenuExpotCalcStG = new QAction(QStringLiteral("Экспорт в OpenOffice.org Calc"), this);
  for (QAction* a : {MenuFixCol, MenuExportExcelStG, MenuExpotCalcStG}) SGRep->addAction(a);
  connect(MenuFixCol, &QAction::triggered, this, &TFormRepGroupPL2::MenuFixColClick);
  // Qt does not support exceptions that leave a slot, so an export error ends here as a message.
  connect(MenuExportExcelStG, &QAction::triggered, this, [this] {
    try {
      ExportGridToExcel(SGRep, this);
    } catch (const std::exception& e) {
      error(QString::fromUtf8(e.what()));
    }
  });
  connect(MenuExpotCalcStG, &QAction::triggered, this, [this] {
    try {
      ExportStGToCalc(SGRep, this);
    } catch (const std::exception& e) {
      error(QString::fromUtf8(e.what()));
    }
  });
  connect(ButRef, &QPushButton::clicked, this, &TFormRepGroupPL2::ButRefClick);
  connect(BSave, &QPushButton::clicked, this, &TFormRepGroupPL2::BSaveClick);
  connect(ButSort, &QPushButton::clicked, this, &TFormRepGroupPL2::ButSortClick);
  connect(ButAdd, &QPushButton::clicked, this, [this] {
    // The new row has no items until the user types, which is why EditorEntries tests for null.
    ValEdit->insertRow(ValEdit->rowCount());
    ValEdit->setCurrentCell(ValEdit->rowCount() - 1, 0);
  });
  connect(ButDel, &QPushButton::clicked, this, [this] {
    // currentRow is -1 when no row is current, and then nothing is removed.
    if (ValEdit->currentRow() >= 0) ValEdit->removeRow(ValEdit->currentRow());
  });
  connect(SGRep, &QTableWidget::itemChanged, this, &TFormRepGroupPL2::SGRepSetEditText);

  // A missing settings file is an empty list.
  SetEditorEntries(TRepGroupPL2::LoadSettings());
  // The text itself is the selection: RunReport and SGRepSetEditText pass the current text to
  // Core.SelBO, for this first entry as for the tags.
  ComBoxBO->addItem(QStringLiteral("(все)"));
  QStringList tags;
  analyticsStorage().GroupTags(1, tags);
  for (const QString& t : tags) ComBoxBO->addItem(t);
  ComBoxBO->setCurrentIndex(0);
  SelBO = ComBoxBO->currentText();
  resize(900, 700);
  FormCreate();
}

// Reads the list as it stands in the editor, saved or not. A cell without an item counts as empty;
// a row blank in both columns is dropped, while a row with just a name or just codes is kept.
std::vector<TGroupPL2Entry> TFormRepGroupPL2::EditorEntries() const {
  std::vector<TGroupPL2Entry> out;
  for (int r = 0; r < ValEdit->rowCount(); ++r) {
    const QString name = ValEdit->item(r, 0) ? ValEdit->item(r, 0)->text() : QString();
    const QString codes = ValEdit->item(r, 1) ? ValEdit->item(r, 1)->text() : QString();
    if (!name.isEmpty() || !codes.isEmpty()) out.push_back({name, codes});
  }
  return out;
}

void TFormRepGroupPL2::SetEditorEntries(const std::vector<TGroupPL2Entry>& entries) {
  // Cuts surplus rows and adds missing ones; setItem then replaces the old items, which the table
  // owns and deletes.
  ValEdit->setRowCount(int(entries.size()));
  for (int r = 0; r < int(entries.size()); ++r) {
    ValEdit->setItem(r, 0, new QTableWidgetItem(entries[size_t(r)].name));
    ValEdit->setItem(r, 1, new QTableWidgetItem(entries[size_t(r)].codes));
  }
}

// Checks the list and writes it, and returns false after showing the reason. The first repeated
// name stops it before anything is written.
bool TFormRepGroupPL2::saveEditor() {
  const auto entries = EditorEntries();
  QSet<QString> names;
  for (const TGroupPL2Entry& e : entries) {
    // The comparison is exact: "A" and "a" pass as two names, while two rows with codes but no
    // name count as a repeat of the empty name.
    if (names.contains(e.name)) {
      error(QStringLiteral("Товарная группа \"%1\" указана дважды.").arg(e.name));
      return false;
    }
    names.insert(e.name);
  }
  try {
    TRepGroupPL2::SaveSettings(entries);
  } catch (const std::exception& e) {
    error(QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

// The result can be dropped because saveEditor has already shown any error.
void TFormRepGroupPL2::BSaveClick() { saveEditor(); }

void TFormRepGroupPL2::ButRefClick() {
  // With a refused save the editor keeps the user's text and the last report stays on screen.
  if (!saveEditor()) return;
  // Saving must come first: both this reload and RunReport read the stored settings, not the
  // editor.
  SetEditorEntries(TRepGroupPL2::LoadSettings());
  RunReport();
}

// Reorders the editor alone; the new order is stored at the next save or refresh.
void TFormRepGroupPL2::ButSortClick() {
  auto entries = EditorEntries();
  TRepGroupPL2::SortEntries(entries);
  SetEditorEntries(entries);
}

void TFormRepGroupPL2::MenuFixColClick() {
  // The labels stay in view as the row headings while the columns scroll.
  const bool fixed = MenuFixCol->isChecked();
  QStringList labels;
  for (int r = 0; r < TRepGroupPL2::RowCount; ++r) labels << TRepGroupPL2::Label(r);
  SGRep->setVerticalHeaderLabels(labels);
  SGRep->verticalHeader()->setVisible(fixed);
  // The label column and the row headings trade places, so the labels are shown once in either
  // state.
  SGRep->setColumnHidden(0, fixed);
}

void TFormRepGroupPL2::RunReport() {
  TRepGroupPL2& c = Core;
  // The stored list is read here again, so a direct call does not see unsaved edits in the editor.
  c.Entries = TRepGroupPL2::LoadSettings();
  c.Year = DTPSel->date().year();
  c.Month = DTPSel->date().month();
  SelBO = ComBoxBO->currentText();
  c.SelBO = SelBO;
  bool ok = false;
  {
    PercentProgressWindow progress(this, c.progress);
    ok = c.RunReport();
  }
  // A failed run leaves the table's cells and columns as they were.
  if (!ok) return;
  filling_ = true;
  // Column 0 holds the labels and column 1 comes before the groups: three entries give 5 columns,
  // 0 to 4. Cells must reach the last of them in each row.
  const int cols = int(c.Entries.size()) + 2;
  SGRep->setColumnCount(cols);
  // Column 1 got its width in the constructor; the others may be new after setColumnCount.
  for (int col = 2; col < cols; ++col) SGRep->setColumnWidth(col, 90);
  for (int r = 0; r < TRepGroupPL2::RowCount; ++r)
    for (int col = 1; col < cols; ++col) {
      auto* it = new QTableWidgetItem(c.Cells[size_t(r)][col]);
      Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      // Row 0 carries the column headings, so it is neither editable nor right-aligned.
      if (r > 0 && TRepGroupPL2::IsInputCell(TRepGroupPL2::TagOfRow(r), col)) f |= Qt::ItemIsEditable;
      it->setFlags(f);
      if (r > 0) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      SGRep->setItem(r, col, it);
    }
  filling_ = false;
}

void TFormRepGroupPL2::SGRepSetEditText(QTableWidgetItem* item) {
  // itemChanged also comes from changes made by code, hence the test of filling_ before anything
  // is stored.
  if (filling_ || !item) return;
  const int r = item->row(), col = item->column();
  const int tag = TRepGroupPL2::LineOfRow(r);
  if (!TRepGroupPL2::IsInputCell(tag, col)) return;
  // The heading in row 0 tells StoreValue which column is meant, so it must be the text that
  // RunReport put there; a missing item gives an empty name.
  const QString column = SGRep->item(0, col) ? SGRep->item(0, col)->text().trimmed() : QString();
  Core.SelBO = ComBoxBO->currentText();
  Core.Year = DTPSel->date().year();
  Core.Month = DTPSel->date().month();
  Core.StoreValue(tag, column, item->text());
}

}  // namespace lmw::reports
