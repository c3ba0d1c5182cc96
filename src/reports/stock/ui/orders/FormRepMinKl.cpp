/*
 * Collects checked accounts and goods groups, runs the minimum-stock order and shows it as text
 * and a table with a name search. Work packs the choices into sets for Rep, and the run goes
 * through RunTwin with two variants of Rep.Work, the first of them reading from the copy. Keys
 * typed in the table pass through eventFilter to StGridKeyPress, which keeps the search text in
 * StFind and shows it in the table's top left cell. clearFind puts the heading back there.
 */
#include "reports/stock/ui/orders/FormRepMinKl.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "common/Signals.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepStorage.h"
#include "reports/stock/StockNowText.h"
#include "reports/stock/ui/stock/StockNowVideo.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormRepMinKl::TFormRepMinKl(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepMinKl"));
  setWindowTitle(QStringLiteral("Заказ по минимальному остатку"));
  for (QWidget* w : std::initializer_list<QWidget*>{MEDataB, MEDataE, SBSelDatBegin, SBSelDatEnd, BKl, BSh, LabKl, LabSh}) {
    w->hide();
    w->setEnabled(false);
  }
  if (RGValRub) RGValRub->setEnabled(false);
  OptionsBox->addWidget(new QLabel(QStringLiteral("Учетные счета"), SheetOptions));
  CLBoxSh = new QListWidget(SheetOptions);
  CLBoxSh->setObjectName(QStringLiteral("CLBoxSh"));
  for (int j = 0; j <= TopNamedAccount(); ++j) {
    const QString name = NameKl(j, false);
    // Accounts with a blank name are skipped, so the row position is not the account number; the
    // number is kept in UserRole.
    if (name.trimmed().isEmpty()) continue;
    auto* it = new QListWidgetItem(name, CLBoxSh);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    it->setData(Qt::UserRole, j);
  }
  OptionsBox->addWidget(CLBoxSh, 1);
  OptionsBox->addWidget(new QLabel(QStringLiteral("Товарные группы"), SheetOptions));
  CLBoxSelGr = new QListWidget(SheetOptions);
  CLBoxSelGr->setObjectName(QStringLiteral("CLBoxSelGr"));
  for (int i = 1; i <= 200; ++i) {
    const TGrupName& g = namedLists().GrupNames[size_t(i - 1)];
    if (g.Nom() <= 0) continue;
    auto* it = new QListWidgetItem(g.Name(), CLBoxSelGr);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    it->setData(Qt::UserRole, int(g.Kod()));
  }
  AttachClusterMenu(CLBoxSelGr);
  OptionsBox->addWidget(CLBoxSelGr, 1);
  GBoxS = new QGroupBox(SheetOptions);
  GBoxS->setObjectName(QStringLiteral("GBoxS"));
  auto* gs = new QVBoxLayout(GBoxS);
  CBoxSize = new QCheckBox(QStringLiteral("Разбивка по размерам"), GBoxS);
  CBoxSize->setObjectName(QStringLiteral("CBoxSize"));
  gs->addWidget(CBoxSize);
  OptionsBox->addWidget(GBoxS);
  GBoxS->setVisible(globals().OptDivSC);

  StGrid->installEventFilter(this);
  connect(StGrid, &QTableWidget::currentCellChanged, this,
          [this](int row, int col, int, int) { StGridSelectCell(col, row); });
  PrintFN = QStringLiteral("zminkl-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepMinKl::Work() {
  Rep.ComponentName = objectName();
  Rep.SetSh = {};
  for (int i = 0; i < CLBoxSh->count(); ++i) {
    const QListWidgetItem* it = CLBoxSh->item(i);
    const int j = it->data(Qt::UserRole).toInt();
    // One bit per account, eight to a byte: account 13 sets bit 5 of byte 1, and the last one
    // allowed, 103, sets bit 7 of byte 12.
    if (it->checkState() == Qt::Checked && j >= 0 && j <= 103) Rep.SetSh[size_t(j / 8)] |= uint8_t(1u << (j % 8));
  }
  Rep.SetSelGr.reset();
  for (int i = 0; i < CLBoxSelGr->count(); ++i) {
    const QListWidgetItem* it = CLBoxSelGr->item(i);
    const int g = it->data(Qt::UserRole).toInt();
    if (it->checkState() == Qt::Checked && g >= 0 && g <= 207) Rep.SetSelGr.set(size_t(g));
  }
  // The box is hidden when OptDivSC is off, and the option is checked again here so that a hidden
  // switch cannot turn the breakdown on.
  Rep.Size = globals().OptDivSC && CBoxSize->isChecked();
  Rep.StartTime = StartTime;
  const DumaHooks duma = MakeDumaHooks(this);
  Rep.video = duma.video;
  Rep.progress = duma.percent;
  // The files are read from the copy until the window has shown the run.
  bool copied = false;
  struct Leave {
    TFormRepMinKl& w;
    // A reference, so the guard sees the value copied has on leaving Work. It releases the copy
    // only if UseCopy returned, also when the run throws.
    const bool& on;
    ~Leave() {
      if (on) w.UnUseCopy();
    }
  } leave{*this, copied};
  repStorage().RunTwin(
      [&] {
        UseCopy();
        copied = true;
        Rep.Work(false);
      },
      [&] { Rep.Work(true); });
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
  StGridData = Rep.StGrid;
  ShowStGrid();
  // A search text left from the previous table would not fit the new rows.
  clearFind();
}

void TFormRepMinKl::clearFind() {
  StFind.clear();
  if (QTableWidgetItem* h = StGrid->item(0, 0)) h->setText(StGridData.rows > 0 ? StGridData.cell(0, 0) : QString());
}

void TFormRepMinKl::StGridSelectCell(int acol, int) {
  // Only crossing the edge of column 0 ends the search: going from 0 to 3 clears it, going from 2
  // to 3 does not, nor does moving between rows of column 0.
  if ((acol == 0) != (lastCol_ == 0)) clearFind();
  lastCol_ = acol;
}

bool TFormRepMinKl::StGridKeyPress(QChar ch, bool backspace) {
  // The search works in column 0 only; false lets the key go on to the table.
  if (StGrid->currentColumn() != 0) return false;
  GridFind f{StFind};
  f.key(ch, backspace);
  if (f.text.isEmpty() && !backspace) {
    StFind.clear();
    if (QTableWidgetItem* h = StGrid->item(0, 0)) h->setText(QString());
  }
  RepGrid g = StGridData;
  const int row = f.find(g, 0);
  if (row < 0) {
    // When nothing matches, StFind keeps its last value, so the next key continues from the text
    // that was found. The signal is given only if the table has more than one row, and the key
    // counts as taken either way.
    if (g.rows > 1) SignalFindError();
    return true;
  }
  StFind = f.text.toUpper();
  // The current column is already 0, so this move does not make StGridSelectCell clear the text
  // just stored.
  StGrid->setCurrentCell(row, 0);
  if (QTableWidgetItem* h = StGrid->item(0, 0)) h->setText(StFind);
  return true;
}

bool TFormRepMinKl::eventFilter(QObject* o, QEvent* e) {
  if (o == StGrid && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Backspace is tested first because its text is a control character, which the isPrint test
    // below would turn away. Arrows and Enter fail that test as well and reach the base.
    if (k->key() == Qt::Key_Backspace) return StGridKeyPress(QChar(), true);
    if (!k->text().isEmpty() && k->text()[0].isPrint()) return StGridKeyPress(k->text()[0], false);
  }
  return TFormRepStandart::eventFilter(o, e);
}

}  // namespace lmw::reports
