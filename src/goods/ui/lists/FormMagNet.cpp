/*
 * Shows goods rows against client columns and lets a double click set or clear the mark where they
 * meet. Load fills ListKl and Rows under a read lock, then draw builds both tables, taking each
 * text from CellText, which asks MyDB for the marks. Positions carry the meaning: row r is
 * Rows[r], and column c from 2 on is ListKl[c - 2], so a change to either vector has to be
 * followed by draw. StGFix repeats the first two columns and follows the vertical scrolling of
 * StGMag.
 */
#include "goods/ui/lists/FormMagNet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/text/TextKeyMap.h"
#include "model/clients/KlElem.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/Path.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw::goods {

namespace {

QString priceDir() { return fs::joinPath(globals().DirBase, QStringLiteral("PRICE")); }

}  // namespace

TFormMagNet::TFormMagNet(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormMagNet"));
  setWindowTitle(QStringLiteral("Спецификация для сетей"));
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  ComBoxKl = new QComboBox;
  ComBoxKl->setObjectName(QStringLiteral("ComBoxKl"));
  ComBoxKl->setMaxVisibleItems(24);
  ComBoxPrice = new QComboBox;
  ComBoxPrice->setObjectName(QStringLiteral("ComBoxPrice"));
  CBoxFix = new QCheckBox(QStringLiteral("Фиксировать колонку товаров"));
  auto* narrow = new QPushButton(QStringLiteral(">||<"));
  auto* wide = new QPushButton(QStringLiteral("|<>|"));
  bar->addWidget(new QLabel(QStringLiteral("Группа клиентов")));
  bar->addWidget(ComBoxKl, 1);
  bar->addWidget(new QLabel(QStringLiteral("Спецификация")));
  bar->addWidget(ComBoxPrice, 1);
  bar->addWidget(CBoxFix);
  bar->addWidget(narrow);
  bar->addWidget(wide);
  top->addLayout(bar);
  StGMag = new QTableWidget(this);
  StGMag->setObjectName(QStringLiteral("StGMag"));
  StGMag->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGMag->verticalHeader()->hide();
  // The goods columns stay in a view of their own while the client columns scroll.
  StGFix = new QTableWidget(this);
  StGFix->setObjectName(QStringLiteral("StGFix"));
  StGFix->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGFix->verticalHeader()->hide();
  StGFix->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StGFix->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StGFix->hide();
  auto* grids = new QHBoxLayout;
  grids->setSpacing(0);
  grids->addWidget(StGFix);
  grids->addWidget(StGMag, 1);
  top->addLayout(grids);
  // Keeps each goods name in StGFix level with its marks; StGFix shows no scroll bars of its own.
  connect(StGMag->verticalScrollBar(), &QScrollBar::valueChanged, StGFix->verticalScrollBar(), &QScrollBar::setValue);
  connect(CBoxFix, &QCheckBox::toggled, this, [this] { applyFix(); });

  const TStGCollect& groups = KlientDir().StGBufGr;
  for (int i = 0; i < groups.Count(); ++i) {
    const auto* g = groups.As<TKlElemOpt>(i);
    // The group code travels as item data, and Load reads it back from there, so the visible text
    // can change freely.
    ComBoxKl->addItem(QString::number(g->Kod) + QLatin1Char(' ') + g->Name.trimmed(), g->Kod);
  }
  if (ComBoxKl->count() > 0) ComBoxKl->setCurrentIndex(0);
  fs::makePath(priceDir());
  for (const QFileInfo& f : QDir(priceDir()).entryInfoList({QStringLiteral("*.prc")}, QDir::Files, QDir::Name))
    ComBoxPrice->addItem(f.completeBaseName());
  if (ComBoxPrice->count() > 0) ComBoxPrice->setCurrentIndex(0);
  // MyDB is opened before the first Load because draw asks it about every client cell.
  MyDB.Open();
  Load();
  // Connected only after both lists are filled: adding the first item to an empty combo box
  // already changes its current index, which would run Load before MyDB is open.
  connect(ComBoxKl, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { Load(); });
  connect(ComBoxPrice, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { Load(); });
  connect(StGMag, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { CellDblClick(r, c); });
  connect(narrow, &QPushButton::clicked, this, [this] {
    const int def = StGMag->horizontalHeader()->defaultSectionSize();
    // Column 0 and the names keep their width. A client column never gets narrower than one
    // default section: with a default of 100, a width of 250 goes to 150, then to 100, and stays
    // there.
    for (int c = 2; c < StGMag->columnCount(); ++c) StGMag->setColumnWidth(c, std::max(def, StGMag->columnWidth(c) - def));
  });
  connect(wide, &QPushButton::clicked, this, [this] {
    const int def = StGMag->horizontalHeader()->defaultSectionSize();
    for (int c = 2; c < StGMag->columnCount(); ++c) StGMag->setColumnWidth(c, StGMag->columnWidth(c) + def);
  });
  FormCreate();
}

void TFormMagNet::Load() {
  {
    // The lock covers the reading of clients and price rows and ends with this block, so draw runs
    // without it, on the copies in ListKl and Rows.
    FlatStoreLocker lock(FlatLockRead);
    ListKl.clear();
    Rows.clear();
    // With no group in the combo box the code is 0, and the clients whose Gr is 0 are listed.
    const int group = ComBoxKl->currentIndex() >= 0 ? ComBoxKl->currentData().toInt() : 0;
    const TStGCollect& kl = KlientDir().StGBufKl;
    TextKeyMap<Client> sorted;
    for (int i = 0; i < kl.Count(); ++i) {
      const auto* k = kl.As<TKlElemOpt>(i);
      if (k->Gr != group || k->Name.trimmed().isEmpty()) continue;
      // The code in the key keeps clients of one name apart: two called "Alfa" with codes 5 and 12
      // become "Alfa [5]" and "Alfa [12]". The column heading later shows the name alone.
      const QString key = k->Name.trimmed() + QStringLiteral(" [") + QString::number(k->Kod) + QLatin1Char(']');
      sorted.add(key, {k->Kod, k->Name.trimmed()});
    }
    for (auto& s : sorted) ListKl.push_back(s.second);
    const QString file = fs::joinPath(priceDir(), QStringLiteral("\\") + ComBoxPrice->currentText() + ".prc");
    // With no price list chosen, or its file gone, Rows stays empty and the grid shows only
    // headings.
    if (ComBoxPrice->currentIndex() >= 0 && fs::exists(file)) {
      TypedFile<TPrice> f(file);
      f.file().open(fs::RecordFile::ReadOnly);
      Rows = f.readMany(0, f.count());
      f.close();
      // Names are compared by their CP1251 bytes, not by locale rules, so a capital Я (0xDF) comes
      // before a small а (0xE0). Equal names keep their order in the file.
      std::stable_sort(Rows.begin(), Rows.end(),
                       [](const TPrice& a, const TPrice& b) { return cp::toCp1251(a.Name()) < cp::toCp1251(b.Name()); });
    }
  }
  draw();
}

// Column 0 and any position outside Rows or ListKl give an empty text, so callers need no checks
// of their own. For column 4 the client is ListKl[2].
QString TFormMagNet::CellText(int row, int col) {
  if (row < 0 || row >= static_cast<int>(Rows.size())) return {};
  if (col == 1) return TrimStrMode(Rows[static_cast<size_t>(row)].Name(), 5);
  if (col < 2 || col - 2 >= static_cast<int>(ListKl.size())) return {};
  return MyDB.Has(static_cast<int32_t>(Rows[static_cast<size_t>(row)].NN()), ListKl[static_cast<size_t>(col - 2)].code)
             ? QStringLiteral("X")
             : QString();
}

void TFormMagNet::draw() {
  StGMag->clear();
  // The column count comes before the labels, because labels for columns that do not exist are
  // dropped.
  StGMag->setColumnCount(2 + static_cast<int>(ListKl.size()));
  StGMag->setRowCount(static_cast<int>(Rows.size()));
  QStringList heads = {QString(), QStringLiteral(" Товар / Покупатель")};
  for (const Client& c : ListKl) heads << c.name;
  StGMag->setHorizontalHeaderLabels(heads);
  StGMag->setColumnWidth(0, 30);
  StGMag->setColumnWidth(1, 250);
  for (int r = 0; r < StGMag->rowCount(); ++r)
    for (int c = 1; c < StGMag->columnCount(); ++c) StGMag->setItem(r, c, new QTableWidgetItem(CellText(r, c)));
  StGFix->clear();
  StGFix->setColumnCount(2);
  StGFix->setRowCount(StGMag->rowCount());
  StGFix->setHorizontalHeaderLabels({QString(), heads[1]});
  StGFix->setColumnWidth(0, 30);
  StGFix->setColumnWidth(1, 250);
  for (int r = 0; r < StGFix->rowCount(); ++r) StGFix->setItem(r, 1, new QTableWidgetItem(CellText(r, 1)));
  applyFix();
}

void TFormMagNet::applyFix() {
  const bool on = CBoxFix->isChecked();
  StGFix->setVisible(on);
  // 30 and 250 are the column widths set in draw, so they have to change together; a frame of 1
  // pixel gives 282.
  StGFix->setFixedWidth(30 + 250 + 2 * StGFix->frameWidth());
  // The two goods columns are hidden here while StGFix shows them, otherwise they would appear
  // twice.
  StGMag->setColumnHidden(0, on);
  StGMag->setColumnHidden(1, on);
  // The scroll bar connection passes on later moves only, so the present position is copied by
  // hand.
  StGFix->verticalScrollBar()->setValue(StGMag->verticalScrollBar()->value());
}

void TFormMagNet::CellDblClick(int row, int col) {
  if (col < 2 || row < 0 || row >= static_cast<int>(Rows.size()) || col - 2 >= static_cast<int>(ListKl.size())) return;
  MyDB.Toggle(static_cast<int32_t>(Rows[static_cast<size_t>(row)].NN()), ListKl[static_cast<size_t>(col - 2)].code);
  // The row is read again through CellText, so the screen shows what MyDB reports after Toggle.
  // StGFix holds no marks and needs no refresh.
  for (int c = 1; c < StGMag->columnCount(); ++c) StGMag->setItem(row, c, new QTableWidgetItem(CellText(row, c)));
}

}  // namespace lmw::goods
