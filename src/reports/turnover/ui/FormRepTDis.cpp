/*
 * Gathers the accounts, goods groups and display switches of the goods distribution report, runs
 * it and shows the result both as text and as a table. The constructor fills the two check lists
 * from the name directories, and Work copies the ticked rows and switches into Rep. Keys typed in
 * column 0 of the table pass through the event filter to Search, which looks in StGridData; the
 * text found so far is shown in cell (0, 0). Search has to be reset whenever the table data
 * changes or the cursor leaves or enters column 0.
 */
#include "reports/turnover/ui/FormRepTDis.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "clients/KlientLookups.h"
#include "model/clients/KlientLookup.h"
#include "reports/stock/StockRepStorage.h"
#include "reports/turnover/TurnoverStorage.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormRepTDis::TFormRepTDis(QWidget* parent) : TFormRepStandart(parent), Rep(std::make_unique<TRepTDisRun>()) {
  setObjectName(QStringLiteral("FormRepTDis"));
  setWindowTitle(QStringLiteral("Отчет по распределению товаров"));
  // The base form's client, account and period controls are both hidden and disabled, as this
  // report takes its accounts from CLBoxSh.
  for (QWidget* w : {static_cast<QWidget*>(BKl), static_cast<QWidget*>(LabKl), static_cast<QWidget*>(BSh),
                     static_cast<QWidget*>(LabSh), static_cast<QWidget*>(MEDataB), static_cast<QWidget*>(MEDataE),
                     static_cast<QWidget*>(SBSelDatBegin), static_cast<QWidget*>(SBSelDatEnd)})
    if (w) {
      w->setVisible(false);
      w->setEnabled(false);
    }
  if (RGValRub) RGValRub->setEnabled(false);
  auto* box = new QWidget(SheetOptions);
  auto* g = new QGridLayout(box);
  CLBoxSh = new QListWidget(box);
  CLBoxSh->setObjectName(QStringLiteral("CLBoxSh"));
  CLBoxSh->setSortingEnabled(true);
  g->addWidget(CLBoxSh, 0, 0, 8, 1);
  auto* grBox = new QGroupBox(QStringLiteral("Только выбранные тов.группы"), box);
  auto* gl = new QVBoxLayout(grBox);
  CLBoxGr = new QListWidget(grBox);
  CLBoxGr->setObjectName(QStringLiteral("CLBoxGr"));
  gl->addWidget(CLBoxGr);
  g->addWidget(grBox, 0, 1, 8, 1);
  int row = 0;
  auto check = [&](QWidget* on, const char* obj, const QString& text) {
    auto* c = new QCheckBox(text, on);
    c->setObjectName(QString::fromLatin1(obj));
    // A box made directly on the page takes the next free row of column 2. CBoxSize has another
    // parent, so its caller places it and row does not move.
    if (on == box) g->addWidget(c, row++, 2);
    return c;
  };
  GBoxS = new QGroupBox(box);
  GBoxS->setObjectName(QStringLiteral("GBoxS"));
  auto* sl = new QVBoxLayout(GBoxS);
  CBoxSize = check(GBoxS, "CBoxSize", QStringLiteral("Разбивка по размерам"));
  sl->addWidget(CBoxSize);
  g->addWidget(GBoxS, row++, 2);
  CBoxDat = check(box, "CBoxDat", QStringLiteral("Даты перемещения"));
  CBoxMP = check(box, "CBoxMP", QStringLiteral("Минимальные партии"));
  CBoxMPM = check(box, "CBoxMPM", QStringLiteral("Дробная часть в основных единицах"));
  CBoxGrup = check(box, "CBoxGrup", QStringLiteral("Сортировка по товарным группам"));
  CBoxSek = check(box, "CBoxSek", QStringLiteral("Сортировка по секциям"));
  g->addWidget(new QLabel(QStringLiteral("Только секция"), box), row++, 2);
  EdSelSek = new QLineEdit(box);
  EdSelSek->setObjectName(QStringLiteral("EdSelSek"));
  g->addWidget(EdSelSek, row++, 2);
  CBoxRez = check(box, "CBoxRez", QStringLiteral("Остаток с учетом резерва"));
  CBoxFullOst = check(box, "CBoxFullOst", QStringLiteral("Полный остаток по всем счетам"));
  g->addWidget(new QLabel(QStringLiteral("Только выбранное наименование"), box), row++, 2);
  EdName = new QLineEdit(box);
  EdName->setObjectName(QStringLiteral("EdName"));
  g->addWidget(EdName, row++, 2);
  CBoxName = check(box, "CBoxName", QStringLiteral("использовать наименования вместо кодов"));
  OptionsBox->addWidget(box);
  // Exclusive display switches: transfer dates or minimum lots.
  connect(CBoxDat, &QCheckBox::clicked, this, [this] { CBoxDatClick(); });
  connect(CBoxMP, &QCheckBox::clicked, this, [this] { CBoxMPClick(); });
  connect(CBoxMPM, &QCheckBox::clicked, this, [this] { CBoxMPClick(); });
  PrintFN = QStringLiteral("td-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  for (int i = 0; i <= globals().KSMax; ++i) {
    const QString name = NameKl(i, false);
    const QString dop = DopNameKS(i).trimmed();
    if (name.trimmed().isEmpty()) continue;
    auto* it = new QListWidgetItem(dop.isEmpty() ? name : name + QStringLiteral(" (") + dop + QLatin1Char(')'));
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    // The list sorts itself by text, so the row says nothing about the account and the code has to
    // travel with the item.
    it->setData(Qt::UserRole, i);
    CLBoxSh->addItem(it);
  }
  Search = TDisSearch{};
  // The account names as the stock reports read them, published for the
  // database's other readers where it keeps them.
  StockRepStorage& names = stockRepStorage();
  // Read once, when the window is built; later runs use the same names in Rep.
  Rep->ShName = names.LoadShNames();
  names.PublishShNames(Rep->ShName);
  for (int gr = 1; gr <= 200; ++gr) {
    const TGrupName& e = namedLists().GrupNames[size_t(gr - 1)];
    if (!e.inUse()) continue;
    auto* it = new QListWidgetItem(e.Name(), CLBoxGr);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    it->setData(Qt::UserRole, int(e.Kod()));
  }
  GBoxS->setVisible(globals().OptDivSC);
  CBoxSize->setVisible(globals().OptDivSC);
  StGrid->installEventFilter(this);
  StGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The signal gives the new cell first and the previous one second, while StGridSelectCell takes
  // the old column first.
  connect(StGrid, &QTableWidget::currentCellChanged, this,
          [this](int, int newCol, int, int oldCol) { StGridSelectCell(oldCol, newCol); });
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepTDis::CBoxDatClick() {
  if (!CBoxDat->isChecked()) return;
  CBoxMP->setChecked(false);
  CBoxMPM->setChecked(false);
}

void TFormRepTDis::CBoxMPClick() {
  if (CBoxMP->isChecked() || CBoxMPM->isChecked()) CBoxDat->setChecked(false);
}

void TFormRepTDis::Work() {
  TRepTDisRun& r = *Rep;
  // The hidden box may not switch the size split on while OptDivSC is off.
  r.CBoxSize = CBoxSize->isChecked() && globals().OptDivSC;
  r.CBoxDat = CBoxDat->isChecked();
  r.CBoxMP = CBoxMP->isChecked();
  r.CBoxMPM = CBoxMPM->isChecked();
  r.CBoxGrup = CBoxGrup->isChecked();
  r.CBoxSek = CBoxSek->isChecked();
  r.CBoxRez = CBoxRez->isChecked();
  r.CBoxFullOst = CBoxFullOst->isChecked();
  r.CBoxName = CBoxName->isChecked();
  r.EdSelSek = EdSelSek->text();
  r.EdName = EdName->text();
  r.GrSet.clear();
  for (int i = 0; i < CLBoxGr->count(); ++i)
    if (CLBoxGr->item(i)->checkState() == Qt::Checked) {
      const int gr = CLBoxGr->item(i)->data(Qt::UserRole).toInt();
      if (gr < 208) r.GrSet.insert(gr);
    }
  r.ArrayIN.clear();
  // Accounts are taken in the sorted order of the list and at most 101 of them; ticked rows after
  // that are left out.
  for (int i = 0; i < CLBoxSh->count() && r.ArrayIN.size() < 101; ++i)
    if (CLBoxSh->item(i)->checkState() == Qt::Checked)
      r.ArrayIN.emplace_back(CLBoxSh->item(i)->data(Qt::UserRole).toInt(), CLBoxSh->item(i)->text());
  r.ComponentName = objectName();
  r.Work();
  PrintFN = r.PrintFN;
  LoadPrintFile();
  StGridData = r.StGrid;
  ShowStGrid();
  // The search belonged to the previous table, whose rows have just been replaced.
  Search = TDisSearch{};
}

// Writes into the corner cell, creating its item when there is none. A table without rows or
// columns is left alone.
void TFormRepTDis::setFindHeading(const QString& t) {
  if (StGrid->rowCount() > 0 && StGrid->columnCount() > 0) {
    if (!StGrid->item(0, 0)) StGrid->setItem(0, 0, new QTableWidgetItem);
    StGrid->item(0, 0)->setText(t);
  }
}

// Passes one key to Search and moves to the row it returns. Row 0 holds the heading, so a hit is a
// row above 0. Without a hit the heading is cleared once the search text is empty; otherwise the
// last text shown remains.
void TFormRepTDis::StGridKeyPress(QChar c, bool backspace) {
  if (StGrid->currentColumn() != 0) return;
  const int row = Search.key(StGridData, c, backspace);
  if (row > 0) {
    StGrid->setCurrentCell(row, 0);
    setFindHeading(Search.StFind);
  } else if (Search.text.isEmpty()) {
    setFindHeading(QString());
  }
}

void TFormRepTDis::StGridSelectCell(int oldCol, int newCol) {
  // Resets the search when the cursor crosses the border of column 0: a move from 0 to 2 resets
  // it, a move from 2 to 3 does not. A move within column 0 keeps it too, which lets
  // StGridKeyPress jump to the row it found without losing the typed text.
  if ((oldCol == 0) == (newCol == 0)) return;
  Search = TDisSearch{};
  setFindHeading(QString());
}

bool TFormRepTDis::eventFilter(QObject* o, QEvent* e) {
  if (o == StGrid && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (StGrid->currentColumn() == 0) {
      const bool back = k->key() == Qt::Key_Backspace;
      const QString t = k->text();
      // Keys without text arrive as a null character, and Backspace is told by its own flag.
      StGridKeyPress(t.isEmpty() ? QChar() : t.at(0), back);
      // The key is used up here, so the table does not also act on it. In the other columns keys
      // go on to the base form's filter.
      return true;
    }
  }
  return TFormRepStandart::eventFilter(o, e);
}

}  // namespace lmw::reports
