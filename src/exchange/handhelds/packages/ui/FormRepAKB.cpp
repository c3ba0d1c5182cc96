/*
 * Fills two sales grids of the client base from one shared set of filters. The refresh button
 * turns the controls into an AkbFilter, passes it to Core for the visible tab only, and redraws
 * that grid from Core's rows and cells. Text typed into the team grid goes back to Core through
 * itemChanged, where busy_ separates the window's own cell writes from the user's. The map button
 * works from the codes held in Core and does nothing while they are empty.
 */
#include "exchange/handhelds/packages/ui/FormRepAKB.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/ui/grids/GridExport.h"
#include "exchange/handhelds/routes/MapPages.h"
#include "exchange/handhelds/routes/OutletBook.h"
#include "exchange/handhelds/packages/ui/FieldUi.h"
#include "exchange/handhelds/packages/ui/FormMagTP2018.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"

namespace lmw::reps {

namespace {

QComboBox* akbBox(QWidget* p, const char* name) {
  auto* b = new QComboBox(p);
  b->setObjectName(QLatin1String(name));
  return b;
}

QTableWidget* akbGrid(QWidget* p, const char* name) {
  auto* g = new QTableWidget(p);
  g->setObjectName(QLatin1String(name));
  g->verticalHeader()->hide();
  // Qt emits customContextMenuRequested only under this policy; the export menus connected in the
  // constructor depend on it.
  g->setContextMenuPolicy(Qt::CustomContextMenu);
  return g;
}

}  // namespace

TFormRepAKB::TFormRepAKB(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormRepAKB"));
  setWindowTitle(QStringLiteral("Анализ клиентской базы"));
  auto* top = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  ComBoxTypeF = akbBox(this, "ComBoxTypeF");
  ComBoxDistrictF = akbBox(this, "ComBoxDistrictF");
  ComBoxDayF = akbBox(this, "ComBoxDayF");
  ComBoxNullSt = akbBox(this, "ComBoxNullSt");
  DTPBegin = new QDateEdit(this);
  DTPBegin->setObjectName(QStringLiteral("DTPBegin"));
  DTPEnd = new QDateEdit(this);
  DTPEnd->setObjectName(QStringLiteral("DTPEnd"));
  for (QDateEdit* e : {DTPBegin, DTPEnd}) {
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    e->setCalendarPopup(true);
    e->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
  }
  ButRef = NamedButton(this, "ButRef", QStringLiteral("Обновить"));
  ButVideoGPS = NamedButton(this, "ButVideoGPS", QStringLiteral("Показать карту"));
  const auto labelled = [&](const QString& text, QWidget* w) {
    row->addWidget(new QLabel(text, this));
    row->addWidget(w);
  };
  labelled(QStringLiteral("Тип"), ComBoxTypeF);
  labelled(QStringLiteral("Округ"), ComBoxDistrictF);
  labelled(QStringLiteral("День"), ComBoxDayF);
  labelled(QStringLiteral("с"), DTPBegin);
  labelled(QStringLiteral("по"), DTPEnd);
  labelled(QStringLiteral("Пустые"), ComBoxNullSt);
  row->addWidget(ButRef);
  row->addWidget(ButVideoGPS);
  top->addLayout(row);
  Pages = new QTabWidget(this);
  StGRep1 = akbGrid(Pages, "StGRep1");
  StGRep2 = akbGrid(Pages, "StGRep2");
  // Only this grid is closed to editing. StGRep1 keeps the default triggers, and show1() decides
  // cell by cell what may be typed into.
  StGRep2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Pages->addTab(StGRep1, QStringLiteral("Структура продаж по командам"));
  Pages->addTab(StGRep2, QStringLiteral("Структура продаж по менеджерам"));
  top->addWidget(Pages, 1);

  const QDate today = sys::clock().today();
  // The period starts on the first day of the previous month: on 15.03.2024 it runs from
  // 01.02.2024 to 16.03.2024. Going to day 1 before stepping back means a short month can't clip
  // the date.
  DTPBegin->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
  DTPEnd->setDate(today.addDays(1));
  const NamedLists& nl = namedLists();
  // The item data is the filter value, not the position: -1 for all, 0 for none, otherwise the
  // 1-based slot in the list.
  ComBoxTypeF->addItem(QStringLiteral("(все)"), -1);
  ComBoxTypeF->addItem(QStringLiteral("(нет)"), 0);
  // Slots without a positive Nom() are skipped, so position and slot number drift apart. With only
  // slots 1 and 5 in use, they sit at positions 2 and 3 but carry 1 and 5.
  for (int i = 1; i <= 200; ++i)
    if (nl.TTNames[size_t(i - 1)].Nom() > 0) ComBoxTypeF->addItem(nl.TTNames[size_t(i - 1)].Name().trimmed(), i);
  ComBoxDistrictF->addItem(QStringLiteral("(все)"), -1);
  ComBoxDistrictF->addItem(QStringLiteral("(нет)"), 0);
  const DistrictList& d = TradeDistricts();
  for (int i = 1; i <= 200; ++i)
    if (d[size_t(i - 1)].Nom() >= 1) ComBoxDistrictF->addItem(d[size_t(i - 1)].Name().trimmed(), i);
  ComBoxDayF->addItem(QStringLiteral("(все)"), -1);
  const char* days[] = {"Понедельник", "Вторник", "Среда", "Четверг", "Пятница", "Суббота", "Воскресенье"};
  // Days count from 0 for Monday to 6 for Sunday; there is no "none" entry here, unlike in the two
  // boxes above.
  for (int i = 0; i < 7; ++i) ComBoxDayF->addItem(QString::fromUtf8(days[i]), i);
  // These entries carry no item data. Filter() passes the position itself (0 show, 1 hide, 2 only
  // empty), so their order must not change.
  ComBoxNullSt->addItems({QStringLiteral("показывать"), QStringLiteral("не показывать"), QStringLiteral("только пустые")});
  for (QComboBox* b : {ComBoxTypeF, ComBoxDistrictF, ComBoxDayF, ComBoxNullSt}) b->setCurrentIndex(0);

  for (QTableWidget* g : {StGRep1, StGRep2}) {
    auto* m = new QMenu(g);
    QAction* x = m->addAction(QStringLiteral("Экспорт в Excel"));
    QAction* c = m->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"));
    connect(x, &QAction::triggered, this, [this] {
      ExportStGToExcel(Pages->currentIndex() == 0 ? StGRep1 : StGRep2, this);
    });
    connect(c, &QAction::triggered, this, [this] { ExportStGToCalc(Pages->currentIndex() == 0 ? StGRep1 : StGRep2, this); });
    // An item view reports the click in viewport coordinates, so it is mapped through the
    // viewport; mapping through the grid would shift the menu by the header's height.
    connect(g, &QWidget::customContextMenuRequested, m, [g, m](const QPoint& p) { m->popup(g->viewport()->mapToGlobal(p)); });
  }
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  connect(ButVideoGPS, &QPushButton::clicked, this, [this] { ButVideoGPSClick(); });
  // A typed note is stored first, then the cell is read back so that it shows what Core now
  // returns for it. That setText fires itemChanged again, and busy_ stops the second round.
  connect(StGRep1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (busy_) return;
    Core.StoreNote(it->row(), it->column(), it->text());
    busy_ = true;
    it->setText(Core.Cell1(it->row(), it->column()));
    busy_ = false;
  });
  resize(1000, 600);
  FormCreate();
}

AkbFilter TFormRepAKB::Filter() const {
  AkbFilter f;
  f.type = ComBoxTypeF->currentData().toInt();
  f.district = ComBoxDistrictF->currentData().toInt();
  f.day = ComBoxDayF->currentData().toInt();
  f.from = fromQDate(DTPBegin->date());
  f.to = fromQDate(DTPEnd->date());
  f.empty = ComBoxNullSt->currentIndex();
  return f;
}

// The tab out of view keeps its earlier build, so the two grids can show different filters until
// each has been refreshed.
void TFormRepAKB::ButRefClick() {
  ButRef->setEnabled(false);
  if (Pages->currentIndex() == 0) {
    Core.BuildTeams(Filter());
    show1();
  } else {
    Core.BuildManagers(Filter());
    show2();
  }
  ButRef->setEnabled(true);
}

void TFormRepAKB::show1() {
  // setItem also fires itemChanged; without the flag each cell drawn here would be stored as a
  // note.
  busy_ = true;
  StGRep1->clear();
  QStringList titles = {QString(), QStringLiteral("Торговая точка"), QStringLiteral("Адрес")};
  titles << Core.LTag;
  // clear() has dropped the headers too, and labels reach existing columns only, so the column
  // count is set before them.
  StGRep1->setColumnCount(int(titles.size()));
  StGRep1->setHorizontalHeaderLabels(titles);
  StGRep1->setRowCount(int(Core.Rows1.size()));
  for (int r = 0; r < int(Core.Rows1.size()); ++r)
    for (int c = 0; c < int(titles.size()); ++c) {
      auto* it = new QTableWidgetItem(Core.Cell1(r, c));
      const Rgb bg = Core.Colour1(r, c);
      // An invalid colour means the cell has none of its own and keeps the grid's default
      // background.
      if (bg.valid()) it->setBackground(RgbColour(bg));
      // Only a team cell without sales takes a note.
      const bool editable = c >= 3 && !Core.LSum.count(ClientBaseAnalysis::PairKey(Core.Rows1[size_t(r)].ID, Core.LTag[c - 3]));
      // Leaving out ItemIsEditable locks the cell. Teams start at column 3, which is LTag[0], so
      // the test c >= 3 must come before the lookup with c - 3.
      if (!editable) it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      StGRep1->setItem(r, c, it);
    }
  busy_ = false;
}

// No busy_ is needed here, as nothing listens to itemChanged of this grid.
void TFormRepAKB::show2() {
  StGRep2->clear();
  QStringList titles = {QString(), QStringLiteral("Торговая точка"), QStringLiteral("Адрес")};
  titles << Core.LTagMg;
  StGRep2->setColumnCount(int(titles.size()));
  StGRep2->setHorizontalHeaderLabels(titles);
  StGRep2->setRowCount(int(Core.Rows2.size()));
  for (int r = 0; r < int(Core.Rows2.size()); ++r)
    for (int c = 0; c < int(titles.size()); ++c) StGRep2->setItem(r, c, new QTableWidgetItem(Core.Cell2(r, c)));
}

void TFormRepAKB::ButVideoGPSClick() {
  if (Pages->currentIndex() == 0) {
    if (Core.TempCode1.isEmpty()) return;
    const int c = StGRep1->currentColumn();
    // The header of the current column goes along as the team. With no current cell the column is
    // -1, and the team stays empty.
    const QString team = c >= 0 && StGRep1->horizontalHeaderItem(c) ? StGRep1->horizontalHeaderItem(c)->text() : QString();
    MapPages::Open(MapPages().Akb1(Core.TempCode1, team));
  } else {
    if (Core.TempCode2.isEmpty()) return;
    MapPages::Open(MapPages().Akb2(Core.TempCode2));
  }
}

}  // namespace lmw::reps
