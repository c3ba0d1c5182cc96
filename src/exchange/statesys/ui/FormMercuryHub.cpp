/*
 * Runs the window for the Mercury veterinary system: stock journal, outgoing documents, searches
 * for sites and organisations, and settings. The chosen organisation, site and settings are kept
 * in hub_, whose methods do the work, while the grids own the rows shown and lend them to hub_ by
 * reference or as copies. Stock, documents and transport conditions each take two steps, one
 * button sending a request and another fetching the answer. Requests run inside hub_->Guarded, and
 * its result decides whether the lists are refreshed. The hub's messages go to MemoInfo, and one
 * window instance is reused, so closing only hides it.
 */
#include "exchange/statesys/ui/FormMercuryHub.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/dates/DateTime.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "common/ui/grids/StGGrid.h"
#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/vet/DocBuild.h"
#include "exchange/statesys/vet/MercuryHub.h"
#include "exchange/statesys/vet/SoapRequests.h"
#include "goods/ListBz.h"
#include "goods/ui/lists/FormListBz.h"
#include "model/exchange/RecMercuryOst.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {

// Hands back the pointer with its own type, so a widget can be created, named and assigned in one
// expression.
template <class W>
W* named(W* w, const char* name) {
  w->setObjectName(QLatin1String(name));
  return w;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
  return named(new QPushButton(text, parent), name);
}

// A date of zero or less counts as unset and gives an empty cell.
QString dateCell(TDateTime t) { return t > 0 ? ProgramDateText(t) : QString(); }
QString kolCell(double x) { return FmtKolZero(10, 3, QStringLiteral("- "), x); }
QString kfCell(double x) { return FmtKolType(1, IsWholeNumber(x) ? 0 : 3, QStringLiteral("f"), x).trimmed(); }

QDateEdit* dateEdit(QWidget* parent, const char* name, const QDate& d) {
  auto* e = named(new QDateEdit(d, parent), name);
  e->setCalendarPopup(true);
  e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  return e;
}

// Lists the multiples of step from 0 to last: 1000 and 10000 give eleven entries. The box is
// editable, so other offsets can be typed, and readers must cope with text that is no number. The
// step has to be positive, or the loop would not end.
QComboBox* offsets(QWidget* parent, const char* name, int step, int last) {
  auto* c = named(new QComboBox(parent), name);
  c->setEditable(true);
  for (int v = 0; v <= last; v += step) c->addItem(QString::number(v));
  c->setCurrentIndex(0);
  return c;
}

void fillDocTypes(QComboBox* box) {
  box->addItem(QStringLiteral("(все)"), -1);
  int n = 0;
  for (const TGrupName& e : namedLists().ProvNames) {
    // Counted for skipped names too, so the item data is the place in ProvNames counted from 1 and
    // not the place in the box. If the second name is left out, the third still carries 3. The
    // entry for all types carries -1.
    ++n;
    if (e.Nom() > 0) box->addItem(e.Name().trimmed(), n);
  }
  box->setCurrentIndex(0);
}

QTableWidget* valueList(QWidget* parent, const char* name) {
  auto* t = named(new QTableWidget(0, 2, parent), name);
  t->setHorizontalHeaderLabels({QStringLiteral("Ключ"), QStringLiteral("Значение")});
  t->horizontalHeader()->setStretchLastSection(true);
  t->verticalHeader()->hide();
  return t;
}

// The lines of a value list, with one empty row to add to.
void setList(QTableWidget* t, const QStringList& lines) {
  t->setRowCount(0);
  auto add = [t](const QString& k, const QString& v) {
    const int r = t->rowCount();
    t->insertRow(r);
    t->setItem(r, 0, new QTableWidgetItem(k));
    t->setItem(r, 1, new QTableWidgetItem(v));
  };
  for (const QString& l : lines) {
    // Splits at the first equals sign only, so a value may contain more of them: "a=b=c" gives the
    // key "a" and the value "b=c". A line without one becomes a key with an empty value.
    const qsizetype eq = l.indexOf(QLatin1Char('='));
    add(eq < 0 ? l : l.left(eq), eq < 0 ? QString() : l.mid(eq + 1));
  }
  add({}, {});
  // Connected after the rows are filled, so the setItem calls above do not set it off. Typing a
  // key into the last row adds a new empty one, which leaves room for the next entry; typing only
  // a value does not.
  QObject::connect(t, &QTableWidget::cellChanged, t, [t](int row, int) {
    if (row == t->rowCount() - 1 && t->item(row, 0) && !t->item(row, 0)->text().trimmed().isEmpty()) {
      // setItem emits cellChanged, and without the blocker it would enter this handler again while
      // the row is being built.
      const QSignalBlocker b(t);
      t->insertRow(t->rowCount());
      t->setItem(t->rowCount() - 1, 0, new QTableWidgetItem());
      t->setItem(t->rowCount() - 1, 1, new QTableWidgetItem());
    }
  });
}

// The reverse of setList. Rows with a blank key are dropped, which also removes the empty row at
// the end, and a cell without an item counts as empty. Each remaining row is written with an
// equals sign, so a key without a value comes back as "key=".
QStringList listOf(const QTableWidget* t) {
  QStringList out;
  for (int r = 0; r < t->rowCount(); ++r) {
    const QString k = t->item(r, 0) ? t->item(r, 0)->text().trimmed() : QString();
    if (k.isEmpty()) continue;
    out << k + QLatin1Char('=') + (t->item(r, 1) ? t->item(r, 1)->text().trimmed() : QString());
  }
  return out;
}

// Replaces the rows of a grid, appending them in the order in which the vector holds them. FreeAll
// destroys the old rows, so a row pointer fetched earlier, for instance through selOst, must not
// be used after this.
template <class T>
void refill(TStGGrid* g, std::vector<T> rows) {
  g->FreeAll();
  for (T& r : rows) g->AtInsert(g->Count(), std::make_unique<T>(std::move(r)));
  g->GridRefresh();
}

void titles(TStGGrid* g, std::initializer_list<std::pair<const char16_t*, int>> cols) {
  g->SetColCount(int(cols.size()));
  int c = 0;
  for (const auto& [t, w] : cols) {
    g->SetCells(c, 0, QString::fromUtf16(t));
    g->SetColWidth(c++, w);
  }
  g->SetRowSelect(true);
}

}  // namespace

// The order of the steps matters. The pages are built first, because fillSites writes to labels on
// two of them, ShowSettings fills the options page, and the font loop runs over grids from four
// pages. A tab hidden by configuration is still built, so its widgets exist for code that writes
// to them.
TFormMercuryHub::TFormMercuryHub(QWidget* parent) : TFormFundament(parent), hub_(std::make_unique<vet::TMercuryHub>()) {
  setObjectName(QStringLiteral("FormMercuryHub"));
  setWindowTitle(QStringLiteral("Работа с системой Меркурий.ХС"));
  // Closing only hides: the window lives until the program ends.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* lay = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  ComBoxOrg = named(new QComboBox(this), "ComBoxOrg");
  ComBoxSh = named(new QComboBox(this), "ComBoxSh");
  top->addWidget(new QLabel(QStringLiteral("Организация"), this));
  top->addWidget(ComBoxOrg, 1);
  top->addWidget(new QLabel(QStringLiteral("Площадка"), this));
  top->addWidget(ComBoxSh, 1);
  lay->addLayout(top);

  auto* split = new QSplitter(Qt::Vertical, this);
  PControl = named(new QTabWidget(split), "PControl");
  ShOst = named(new QWidget, "ShOst");
  ShOutDoc = named(new QWidget, "ShOutDoc");
  ShOutDocNotLink = named(new QWidget, "ShOutDocNotLink");
  ShFindKl = named(new QWidget, "ShFindKl");
  ShFindOrg = named(new QWidget, "ShFindOrg");
  ShOptions = named(new QWidget, "ShOptions");
  buildOst(ShOst);
  buildOutDoc(ShOutDoc);
  buildNotLink(ShOutDocNotLink);
  buildFind(ShFindKl, false);
  buildFind(ShFindOrg, true);
  buildOptions(ShOptions);
  PControl->addTab(ShOst, QStringLiteral("Остатки"));
  PControl->addTab(ShOutDoc, QStringLiteral("Исходящие документы"));
  PControl->addTab(ShOutDocNotLink, QStringLiteral("Исходящие документы без привязки"));
  PControl->addTab(ShFindKl, QStringLiteral("Поиск площадок"));
  PControl->addTab(ShFindOrg, QStringLiteral("Поиск организаций"));
  PControl->addTab(ShOptions, QStringLiteral("Настройки"));
  MemoInfo = named(new QPlainTextEdit(split), "MemoInfo");
  MemoInfo->setReadOnly(true);
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);
  lay->addWidget(split, 1);
  // hub_ is a member and is destroyed before MemoInfo, a child widget that the base class frees,
  // so the callback does not outlive its target.
  hub_->onMemo = [this](const QString& l) { MemoInfo->appendPlainText(l); };

  const QScreen* screen = QGuiApplication::primaryScreen();
  // The smaller font and rows are set only when a screen is known and is more than 768 high;
  // otherwise the grids and the memo keep their defaults.
  if (screen && screen->size().height() > 768) {
    for (TStGGrid* g : {StGOst, StGDocOut, StGDocOutItems, StGDocOutNL, StGListKl, StGListOrg}) {
      g->SetFontSize(9);
      g->SetDefaultRowHeight(17);
    }
    QFont f = MemoInfo->font();
    f.setPointSize(9);
    MemoInfo->setFont(f);
  }

  // The own organisations with a business entity, then their sites.
  for (const auto& [name, code] : hub_->Organisations()) ComBoxOrg->addItem(name, code);
  ComBoxOrg->setCurrentIndex(ComBoxOrg->count() > 0 ? 0 : -1);
  // Called directly because the combo boxes are not connected yet. Connecting them first would run
  // the change handlers during the filling above as well.
  fillSites();
  connect(ComBoxOrg, &QComboBox::currentIndexChanged, this, [this] { ComBoxOrgChange(); });
  connect(ComBoxSh, &QComboBox::currentIndexChanged, this, [this] { ComBoxShChange(); });

  const bool varnet = globals().ConfigCode == QLatin1String("Varnet");
  GBoxFast->setVisible(varnet);
  PControl->setTabVisible(PControl->indexOf(ShOutDocNotLink), varnet);
  CBoxUseDD->setVisible(varnet);
  CBoxUseDD->setChecked(varnet);
  if (varnet) {
    const ini::IniFile f(vet::HubIniPath());
    int i = 0;
    for (const QString& sec : {QStringLiteral("Fast"), QStringLiteral("Fast1"), QStringLiteral("Fast2"), QStringLiteral("Fast3")}) {
      const QString n = f.readString(sec, QStringLiteral("Name"), {});
      // The item data is the section's number, which also counts sections without a name: if Fast1
      // has none, Fast2 still carries 2. ButFastSendClick passes that number on as the receiver.
      if (!n.isEmpty()) ComBoxFast->addItem(n, i);
      ++i;
    }
    ComBoxFast->setCurrentIndex(ComBoxFast->count() > 0 ? 0 : -1);
  }
  // The regionalisation requests are kept beside the data folder only.
  const bool regions = stateSysStorage().keepsRegions();
  ButSendReqRegion->setVisible(regions);
  ButRefRegiontResult->setVisible(regions);
  ShowSettings();
  PControl->setCurrentIndex(0);

  // Asks for a goods item through a replaceable function. Its contract is to return false on
  // cancel and leave code and name untouched; on success both are read from the shared
  // goodsChoice() after the list has closed.
  PickGoods = [this](double& code, QString& name) {
    goods::TFormListBz w(this);
    if (w.exec() != QDialog::Accepted) return false;
    code = goods::goodsChoice().ChosenBaz.model();
    name = goods::goodsChoice().ChosenBaz.name();
    return true;
  };
  resize(1200, 760);
  FormCreate();
}

TFormMercuryHub::~TFormMercuryHub() = default;

int TFormMercuryHub::selLocalCode() const { return hub_->SelLocalCode; }
void TFormMercuryHub::setSelLocalCode(int code) { hub_->SelLocalCode = code; }
QString TFormMercuryHub::findName() const { return EdFindName->text(); }
// Setting the name also brings the site search to the front, and setFindOrg does the same for the
// organisation search. setFindOrgInn only fills its field and leaves the current page as it is.
void TFormMercuryHub::setFindName(const QString& s) {
  EdFindName->setText(s);
  PControl->setCurrentWidget(ShFindKl);
}
QString TFormMercuryHub::findOrg() const { return EdFindOrg->text(); }
void TFormMercuryHub::setFindOrg(const QString& s) {
  EdFindOrg->setText(s);
  PControl->setCurrentWidget(ShFindOrg);
}
QString TFormMercuryHub::findOrgInn() const { return EdFindOrgINN->text(); }
void TFormMercuryHub::setFindOrgInn(const QString& s) { EdFindOrgINN->setText(s); }

void TFormMercuryHub::showEvent(QShowEvent* e) {
  // A negative code means that no client is selected, and the labels then keep their text. The
  // name is looked up at every show, because the window is reused and the code may have changed
  // while it was hidden.
  if (hub_->SelLocalCode >= 0) {
    hub_->SelLocalName = KlientDir().NameKS(hub_->SelLocalCode);
    const QString text = QString::number(hub_->SelLocalCode) + QLatin1Char(' ') + hub_->SelLocalName;
    LabLocalName->setText(text);
    LabLocalName2->setText(text);
  }
  TFormFundament::showEvent(e);
}

void TFormMercuryHub::closeEvent(QCloseEvent* e) {
  // The event is refused and the window put away by hand. A modal run ends through reject, so the
  // waiting caller gets a rejected result; a plain window is just hidden and keeps its rows and
  // fields for the next show.
  e->ignore();
  if (isModal())
    reject();
  else
    hide();
}

void TFormMercuryHub::buildOst(QWidget* page) {
  auto* lay = new QVBoxLayout(page);
  auto* row = new QHBoxLayout;
  ButSendReqOst = button(page, "ButSendReqOst", QStringLiteral("Отправить запрос"));
  ComBoxOffSetOst = offsets(page, "ComBoxOffSetOst", 1000, 10000);
  ButRefOstResult = button(page, "ButRefOstResult", QStringLiteral("Получить ответ"));
  ButRefOst = button(page, "ButRefOst", QStringLiteral("Обновить"));
  ButSetLinkTov = button(page, "ButSetLinkTov", QStringLiteral("Связать"));
  ButDelLink = button(page, "ButDelLink", QStringLiteral("Удалить связь"));
  ButDelRow = button(page, "ButDelRow", QStringLiteral("Удалить строку"));
  row->addWidget(ButSendReqOst);
  row->addWidget(new QLabel(QStringLiteral("Смещение"), page));
  row->addWidget(ComBoxOffSetOst);
  for (QPushButton* b : {ButRefOstResult, ButRefOst, ButSetLinkTov, ButDelLink, ButDelRow}) row->addWidget(b);
  row->addStretch(1);
  lay->addLayout(row);
  auto* flags = new QHBoxLayout;
  CBoxNotNul = named(new QCheckBox(QStringLiteral("не загружать нулевые остатки"), page), "CBoxNotNul");
  CBoxNotDat = named(new QCheckBox(QStringLiteral("не загружать товары с истекщим сроком годности"), page), "CBoxNotDat");
  CBoxNotNulServer =
      named(new QCheckBox(QStringLiteral("не загружать нулевые остатки с сервера"), page), "CBoxNotNulServer");
  CBoxNewOnly = named(new QCheckBox(QStringLiteral("только новые позиции (30 дн.)"), page), "CBoxNewOnly");
  CBoxOrigin =
      named(new QCheckBox(QStringLiteral("использовать наименования товаров у производителя"), page), "CBoxOrigin");
  auto* flagGrid = new QGridLayout;
  flagGrid->addWidget(CBoxNotNul, 0, 0);
  flagGrid->addWidget(CBoxNotDat, 0, 1);
  flagGrid->addWidget(CBoxOrigin, 0, 2);
  flagGrid->addWidget(CBoxNotNulServer, 1, 0);
  flagGrid->addWidget(CBoxNewOnly, 1, 1);
  flags->addLayout(flagGrid, 1);
  GBoxFast = named(new QGroupBox(QStringLiteral("Быстрая передача"), page), "GBoxFast");
  auto* fast = new QHBoxLayout(GBoxFast);
  EdCount = named(new QLineEdit(QStringLiteral("0"), GBoxFast), "EdCount");
  ComBoxFast = named(new QComboBox(GBoxFast), "ComBoxFast");
  ButFastSend = button(GBoxFast, "ButFastSend", QStringLiteral("Выполнить"));
  ButRefFastResult = button(GBoxFast, "ButRefFastResult", QStringLiteral("Получить ответ"));
  fast->addWidget(new QLabel(QStringLiteral("Кол-во (М)"), GBoxFast));
  fast->addWidget(EdCount);
  fast->addWidget(ComBoxFast);
  fast->addWidget(ButFastSend);
  fast->addWidget(ButRefFastResult);
  flags->addWidget(GBoxFast);
  lay->addLayout(flags);

  StGOst = named(new TStGGrid(page), "StGOst");
  // The column numbers are shared by the texts, the colours, TestEdit, the edit handler that
  // passes them to EditCell, and StGOstDblClick. Adding or moving a column means changing all of
  // these together.
  titles(StGOst, {{u"", 50},
                  {u"Наименование (Меркурий)", 250},
                  {u"Ед.изм (Меркурий)", 50},
                  {u"Дата произв. (Меркурий)", 60},
                  {u"Срок годности (Меркурий)", 60},
                  {u"Кол-во (Меркурий)", 70},
                  {u"Код товара", 70},
                  {u"Коэф.пересчета", 70},
                  {u"Наименование товара", 250},
                  {u"Способ хранения при перевозке", 100},
                  {u"ВСЭ", 100},
                  {u"Упаковка", 80},
                  {u"Маркировка", 100},
                  {u"Примечание", 120}});
  // Undoes the row selection that titles switched on: here single cells are edited, and a double
  // click acts by its column.
  StGOst->SetRowSelect(false);
  StGOst->BindTexts<TRecMercuryOst>([this](const TRecMercuryOst& e, int col, int row) -> QString {
    switch (col) {
      case 0: return QString::number(row + 1);
      case 1: return e.GetTovName(CBoxOrigin->isChecked());
      case 2: return e.TovMeraName;
      case 3: return dateCell(e.TovProdDat);
      case 4: return dateCell(e.TovExpDat);
      case 5: return kolCell(e.Kol);
      case 6: return e.LocalCode >= 1 ? QString::number(e.LocalCode) : QString();
      case 7: return kfCell(e.TovKf);
      case 8: return e.LocalName;
      case 9: return vet::StorageName(e.InfoTST);
      case 10: return vet::ExpertiseName(e.InfoCE);
      case 11: return vet::PackName(e.InfoPack);
      case 12: return e.InfoMark;
      case 13: return e.LocalPrim;
    }
    return {};
  });
  StGOst->BindColorBk<TRecMercuryOst>([this](const TRecMercuryOst& e, int col) -> TColor {
    // The expiry test comes first, so a late date shows yellow even in a row stopped for shipping,
    // whose other cells are red. Goods that expire today are not marked, as the comparison is
    // strict, and an unset date is passed over.
    if (col == 4 && e.TovExpDat > 0 && datePart(e.TovExpDat) < fromQDate(sys::clock().today())) return TColor(255, 255, 0);
    if (e.FlagStop == 1) return TColor(255, 99, 71);
    return palette().color(QPalette::Base);
  });
  // Only the conversion factor, the marking and the note can be edited in place; storage,
  // expertise and packing are chosen in a dialog opened by a double click.
  StGOst->TestEdit = [](TStGCollect*, int col, int) { return col == 7 || col == 12 || col == 13; };
  StGOst->InGrid = [this](QObject*, int col, int row, const QString& st) {
    // The row number comes from the grid's edit event and is checked before it is used, so an edit
    // that finds no matching row is dropped.
    if (row < 0 || row >= StGOst->Count()) return;
    TRecMercuryOst* e = StGOst->As<TRecMercuryOst>(row);
    // The hub gets the row itself by reference, so the redraw below shows whatever EditCell made
    // of the text.
    hub_->EditCell(*e, col, st);
    StGOst->SelRefresh();
  };
  StGOst->OnDblClick = [this] { StGOstDblClick(); };
  lay->addWidget(StGOst, 1);

  PMenuOst = new QMenu(page);
  // Adds a named action that calls a member function. The function pointer is captured by value,
  // since act and its parameters are gone by the time the action is triggered.
  auto act = [this](const char* name, const QString& text, void (TFormMercuryHub::*fn)()) {
    QAction* a = PMenuOst->addAction(text);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, [this, fn] { (this->*fn)(); });
  };
  act("MenuLink", QStringLiteral("Связать"), &TFormMercuryHub::MenuLinkClick);
  act("MenuDelLink", QStringLiteral("Удалить связь"), &TFormMercuryHub::MenuDelLinkClick);
  PMenuOst->addSeparator();
  act("MenuLinkGUID", QStringLiteral("Привязать новые позиции по GUID"), &TFormMercuryHub::MenuLinkGUIDClick);
  PMenuOst->addSeparator();
  act("MenuDelTov", QStringLiteral("Удалить строку"), &TFormMercuryHub::MenuDelTovClick);
  act("MenuDelTovDat", QStringLiteral("Удалить все товары с истекщим сроком годности"),
      &TFormMercuryHub::MenuDelTovDatClick);
  act("MenuDelTovNul", QStringLiteral("Удалить все товары с нулевым остатком на сервере"),
      &TFormMercuryHub::MenuDelTovNulClick);
  PMenuOst->addSeparator();
  act("MenuSetStop", QStringLiteral("Запретить/разрешить отгрузку"), &TFormMercuryHub::MenuSetStopClick);
  PMenuOst->addSeparator();
  act("MenuLoadEntName", QStringLiteral("Загрузить наименование предприятия"), &TFormMercuryHub::MenuLoadEntNameClick);
  StGOst->setContextMenuPolicy(Qt::CustomContextMenu);
  // The point is relative to the viewport, not to the whole grid with its frame, so it is mapped
  // from there to the screen position that popup expects.
  connect(StGOst, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuOst->popup(StGOst->viewport()->mapToGlobal(p)); });

  connect(ButSendReqOst, &QPushButton::clicked, this, [this] { ButSendReqOstClick(); });
  connect(ButRefOstResult, &QPushButton::clicked, this, [this] { ButRefOstResultClick(); });
  connect(ButRefOst, &QPushButton::clicked, this, [this] { RefreshOst(); });
  connect(ButSetLinkTov, &QPushButton::clicked, this, [this] { MenuLinkClick(); });
  connect(ButDelLink, &QPushButton::clicked, this, [this] { MenuDelLinkClick(); });
  connect(ButDelRow, &QPushButton::clicked, this, [this] { MenuDelTovClick(); });
  // clicked is sent for the user's action and not for setChecked, so setting the box from code
  // does not reload the list.
  connect(CBoxOrigin, &QCheckBox::clicked, this, [this] { RefreshOst(); });
  connect(ButFastSend, &QPushButton::clicked, this, [this] { ButFastSendClick(); });
  connect(ButRefFastResult, &QPushButton::clicked, this, [this] { ButRefFastResultClick(); });
}

void TFormMercuryHub::buildOutDoc(QWidget* page) {
  auto* lay = new QVBoxLayout(page);
  auto* labels = new QHBoxLayout;
  LabOrgName = named(new QLabel(page), "LabOrgName");
  LabShName = named(new QLabel(page), "LabShName");
  labels->addWidget(LabOrgName);
  labels->addWidget(LabShName);
  labels->addStretch(1);
  lay->addLayout(labels);
  auto* row = new QHBoxLayout;
  const QDate today = sys::clock().today();
  DTPBegin = dateEdit(page, "DTPBegin", today);
  DTPEnd = dateEdit(page, "DTPEnd", today.addDays(7));
  ComBoxDocType1 = named(new QComboBox(page), "ComBoxDocType1");
  fillDocTypes(ComBoxDocType1);
  CBoxUseDD = named(new QCheckBox(QStringLiteral("Использовать дату доставки"), page), "CBoxUseDD");
  EdCarNum = named(new QLineEdit(page), "EdCarNum");
  ComBoxPage = named(new QComboBox(page), "ComBoxPage");
  for (int i = 1; i <= 10; ++i) ComBoxPage->addItem(QString::number(i));
  ComBoxPage->setCurrentIndex(0);
  row->addWidget(new QLabel(QStringLiteral("Даты с"), page));
  row->addWidget(DTPBegin);
  row->addWidget(new QLabel(QStringLiteral("по"), page));
  row->addWidget(DTPEnd);
  row->addWidget(new QLabel(QStringLiteral("Тип док."), page));
  row->addWidget(ComBoxDocType1);
  row->addWidget(CBoxUseDD);
  row->addWidget(new QLabel(QStringLiteral("Номер машины"), page));
  row->addWidget(EdCarNum);
  row->addWidget(new QLabel(QStringLiteral("Страница"), page));
  row->addWidget(ComBoxPage);
  row->addStretch(1);
  lay->addLayout(row);
  auto* buttons = new QHBoxLayout;
  ButGetNewDoc = button(page, "ButGetNewDoc", QStringLiteral("Загрузить новые документы"));
  ButRefDocOut = button(page, "ButRefDocOut", QStringLiteral("Обновить"));
  ButSendReqDoc = button(page, "ButSendReqDoc", QStringLiteral("Отправить запрос"));
  ButRefDocResult = button(page, "ButRefDocResult", QStringLiteral("Получить ответ"));
  ButPrint = button(page, "ButPrint", QStringLiteral("Печать ВСД"));
  ButDelDoc = button(page, "ButDelDoc", QStringLiteral("Удалить документ"));
  ButDelPos = button(page, "ButDelPos", QStringLiteral("Удалить строку документа"));
  ButSendReqRegion = button(page, "ButSendReqRegion", QStringLiteral("Запрос регионализации"));
  ButRefRegiontResult = button(page, "ButRefRegiontResult", QStringLiteral("Получить условия перевозки"));
  for (QPushButton* b : {ButGetNewDoc, ButRefDocOut, ButSendReqDoc, ButRefDocResult, ButPrint, ButDelDoc, ButDelPos,
                         ButSendReqRegion, ButRefRegiontResult})
    buttons->addWidget(b);
  buttons->addStretch(1);
  lay->addLayout(buttons);
  auto* split = new QSplitter(Qt::Vertical, page);
  StGDocOut = named(new TStGGrid(split), "StGDocOut");
  titles(StGDocOut, {{u"", 50}, {u"Номер док-та", 90}, {u"Дата", 160}, {u"Статус", 120}, {u"Наименование клиента", 400}});
  StGDocOut->BindTexts<TRecMercuryDoc>([](const TRecMercuryDoc& d, int col, int row) -> QString {
    switch (col) {
      case 0: return QString::number(row + 1);
      case 1: return QString::number(d.DocNom);
      // The second date is added after a slash only when it is set.
      case 2: return dateCell(d.DocDat) + (d.DocDatR > 0 ? QStringLiteral(" / ") + dateCell(d.DocDatR) : QString());
      case 3: return d.ReqStatus;
      case 4: return d.NameKl;
    }
    return {};
  });
  // Only a move to another row loads lines. The call is queued because Row() still gives the old
  // row here; LoadDocLines reads the selected document, and by the time the event loop runs it the
  // selection has moved. A direct call would fetch the lines of the document being left.
  StGDocOut->OnSelectCell = [this](int, int arow) {
    if (arow != StGDocOut->Row()) QMetaObject::invokeMethod(this, [this] { LoadDocLines(); }, Qt::QueuedConnection);
  };
  StGDocOutItems = named(new TStGGrid(split), "StGDocOutItems");
  titles(StGDocOutItems, {{u"", 50},
                          {u"Кол-во", 70},
                          {u"Наименование товара", 250},
                          {u"Код товара", 70},
                          {u"Коэф.пересчета", 70},
                          {u"Дата произв. (Меркурий)", 60},
                          {u"Срок годности (Меркурий)", 60},
                          {u"Наимен.товара (Меркурий)", 250},
                          {u"GUID позиции (Меркурий)", 120},
                          {u"Способ хранения при перевозке", 100},
                          {u"ВСЭ", 100},
                          {u"Упаковка", 80},
                          {u"Маркировка", 100},
                          {u"GUID товара", 160}});
  StGDocOutItems->BindTexts<TRecMercuryDocItem>([](const TRecMercuryDocItem& l, int col, int row) -> QString {
    switch (col) {
      case 0: return QString::number(row + 1);
      case 1: return kolCell(l.Kol);
      case 2: return l.LocalName;
      case 3: return QString::number(l.LocalCode);
      case 4: return kfCell(l.TovKf);
      case 5: return dateCell(l.TovProdDat);
      case 6: return dateCell(l.TovExpDat);
      case 7: return l.TovName;
      case 8: return l.TovGUID;
      case 9: return vet::StorageName(l.InfoTST);
      case 10: return vet::ExpertiseName(l.InfoCE);
      case 11: return vet::PackName(l.InfoPack);
      case 12: return l.InfoMark;
      // Joins both identifiers into one cell, so the separator appears even when they are empty.
      case 13: return l.InfoGUID + QStringLiteral(" - ") + l.SubProductGUID;
    }
    return {};
  });
  lay->addWidget(split, 1);
  connect(ButGetNewDoc, &QPushButton::clicked, this, [this] { ButGetNewDocClick(); });
  connect(ButRefDocOut, &QPushButton::clicked, this, [this] { RefreshDocs(); });
  connect(ButSendReqDoc, &QPushButton::clicked, this, [this] { ButSendReqDocClick(); });
  connect(ButRefDocResult, &QPushButton::clicked, this, [this] { ButRefDocResultClick(); });
  connect(ButPrint, &QPushButton::clicked, this, [this] { ButPrintClick(); });
  connect(ButDelDoc, &QPushButton::clicked, this, [this] { ButDelDocClick(); });
  connect(ButDelPos, &QPushButton::clicked, this, [this] { ButDelPosClick(); });
  connect(ButSendReqRegion, &QPushButton::clicked, this, [this] { ButSendReqRegionClick(); });
  connect(ButRefRegiontResult, &QPushButton::clicked, this, [this] { ButRefRegiontResultClick(); });
}

// Builds the page of lines without a link, with a period and type filter separate from those of
// the documents page. The tab is visible for one configuration only, yet it must be built in each
// case, because ComBoxShChange writes to LabOrgName2 and LabShName2 without checking them.
void TFormMercuryHub::buildNotLink(QWidget* page) {
  auto* lay = new QVBoxLayout(page);
  auto* labels = new QHBoxLayout;
  LabOrgName2 = named(new QLabel(page), "LabOrgName2");
  LabShName2 = named(new QLabel(page), "LabShName2");
  labels->addWidget(LabOrgName2);
  labels->addWidget(LabShName2);
  labels->addStretch(1);
  lay->addLayout(labels);
  auto* row = new QHBoxLayout;
  const QDate today = sys::clock().today();
  DTPBegin2 = dateEdit(page, "DTPBegin2", today);
  DTPEnd2 = dateEdit(page, "DTPEnd2", today.addDays(7));
  ComBoxDocType2 = named(new QComboBox(page), "ComBoxDocType2");
  fillDocTypes(ComBoxDocType2);
  ButVideoDoc = button(page, "ButVideoDoc", QStringLiteral("Показать документы"));
  row->addWidget(new QLabel(QStringLiteral("Даты с"), page));
  row->addWidget(DTPBegin2);
  row->addWidget(new QLabel(QStringLiteral("по"), page));
  row->addWidget(DTPEnd2);
  row->addWidget(new QLabel(QStringLiteral("Тип док."), page));
  row->addWidget(ComBoxDocType2);
  row->addWidget(ButVideoDoc);
  row->addStretch(1);
  lay->addLayout(row);
  StGDocOutNL = named(new TStGGrid(page), "StGDocOutNL");
  titles(StGDocOutNL, {{u"", 50},
                       {u"Дата", 80},
                       {u"Номер док-та", 90},
                       {u"Наименование клиента", 300},
                       {u"Наименование товара", 300},
                       {u"Кол-во", 80}});
  StGDocOutNL->BindTexts<TRecDocNL>([](const TRecDocNL& r, int col, int row) -> QString {
    switch (col) {
      case 0: return QString::number(row + 1);
      case 1: return dateCell(r.Dat);
      case 2: return QString::number(r.DocN);
      case 3: return r.NameKl + QStringLiteral(" [") + QString::number(r.CodeKl) + QLatin1Char(']');
      case 4: return r.NameT + QStringLiteral(" [") + QString::number(r.CodeT) + QLatin1Char(']');
      // Uses the program's own number of decimals, unlike the journal and document grids, where
      // kolCell fixes it at three.
      case 5: return FmtKolZero(10, globals().DigitsKol, QStringLiteral("- "), r.Kol);
    }
    return {};
  });
  lay->addWidget(StGDocOutNL, 1);
  connect(ButVideoDoc, &QPushButton::clicked, this, [this] { ButVideoDocClick(); });
}

// Builds either search page from one layout: entity true gives the organisation search, false the
// site search. Each run fills its own set of members and leaves the other set alone, so both runs
// are needed before showEvent, the setters and the handlers can use them.
void TFormMercuryHub::buildFind(QWidget* page, bool entity) {
  auto* lay = new QVBoxLayout(page);
  auto* form = new QGridLayout;
  QLabel* local = named(new QLabel(page), entity ? "LabLocalName2" : "LabLocalName");
  if (entity) {
    LabLocalName2 = local;
    EdFindOrg = named(new QLineEdit(page), "EdFindOrg");
    EdFindOrgINN = named(new QLineEdit(page), "EdFindOrgINN");
    ComBoxOffSet2 = offsets(page, "ComBoxOffSet2", 100, 1000);
    CBoxRegOnly2 = named(new QCheckBox(QStringLiteral("только Воронежская область"), page), "CBoxRegOnly2");
    CBoxFL = named(new QCheckBox(QStringLiteral("только юр.лица и ИП"), page), "CBoxFL");
    ButOrgReq = button(page, "ButOrgReq", QStringLiteral("Отправить запрос"));
    ButSetOrgLink = button(page, "ButSetOrgLink", QStringLiteral("Сохранить связь "));
    form->addWidget(new QLabel(QStringLiteral("Наименование"), page), 0, 0);
    form->addWidget(EdFindOrg, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("ИНН"), page), 0, 2);
    form->addWidget(EdFindOrgINN, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("Смещение"), page), 0, 4);
    form->addWidget(ComBoxOffSet2, 0, 5);
    form->addWidget(CBoxRegOnly2, 1, 0, 1, 2);
    form->addWidget(CBoxFL, 1, 2, 1, 2);
    form->addWidget(ButOrgReq, 1, 4);
    form->addWidget(ButSetOrgLink, 1, 5);
  } else {
    LabLocalName = local;
    EdFindName = named(new QLineEdit(page), "EdFindName");
    EdFindNumber = named(new QLineEdit(page), "EdFindNumber");
    ComBoxOffSet = offsets(page, "ComBoxOffSet", 100, 1000);
    CBoxRegOnly = named(new QCheckBox(QStringLiteral("только Воронежская область"), page), "CBoxRegOnly");
    ButKlReq = button(page, "ButKlReq", QStringLiteral("Отправить запрос"));
    ButSetLink = button(page, "ButSetLink", QStringLiteral("Сохранить связь "));
    form->addWidget(new QLabel(QStringLiteral("Наименование"), page), 0, 0);
    form->addWidget(EdFindName, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Номер предприятия"), page), 0, 2);
    form->addWidget(EdFindNumber, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("Смещение"), page), 0, 4);
    form->addWidget(ComBoxOffSet, 0, 5);
    form->addWidget(CBoxRegOnly, 1, 0, 1, 2);
    form->addWidget(ButKlReq, 1, 4);
    form->addWidget(ButSetLink, 1, 5);
  }
  form->addWidget(local, 2, 0, 1, 6);
  lay->addLayout(form);
  TStGGrid* g = named(new TStGGrid(page), entity ? "StGListOrg" : "StGListKl");
  if (entity) {
    StGListOrg = g;
    titles(g, {{u"", 50}, {u"GUID организации", 260}, {u"Наименование организации (1 - ЮЛ 2 - ФЛ 3 - ИП)", 400},
               {u"Адрес организации", 400}});
  } else {
    StGListKl = g;
    titles(g, {{u"", 50},
               {u"GUID площадки", 260},
               {u"Наименование площадки", 250},
               {u"Адрес площадки", 300},
               {u"GUID организации", 260},
               {u"Адрес организации", 300}});
  }
  g->BindCompare<TRecMercuryKl>([](const TRecMercuryKl& a, const TRecMercuryKl& b) {
    // Comparing the UTF-8 bytes orders names by code point, whatever the locale. It is case
    // sensitive, so capitals come ahead of small letters. This order applies to the rows that the
    // two search handlers add through Insert.
    const QByteArray x = a.ItemsName.toUtf8(), y = b.ItemsName.toUtf8();
    return x < y ? -1 : 1;  // two rows never compare equal
  });
  g->BindTexts<TRecMercuryKl>([entity](const TRecMercuryKl& r, int col, int row) -> QString {
    switch (col) {
      case 0: return QString::number(row + 1);
      case 1: return r.ItemsGUID;
      case 2: return r.ItemsName;
      case 3: return r.ItemsAdres;
      // The organisation grid has four columns and the site grid six, so the owner's data is given
      // out for sites only.
      case 4: return entity ? QString() : r.OwnerGUID;
      case 5: return entity ? QString() : r.OwnerAdres;
    }
    return {};
  });
  // The identifier can be selected and copied; what is typed is not taken.
  g->TestEdit = [](TStGCollect*, int col, int) { return col == 1; };
  g->InGrid = [g](QObject*, int, int, const QString&) { g->SelRefresh(); };
  lay->addWidget(g, 1);
  if (entity) {
    connect(ButOrgReq, &QPushButton::clicked, this, [this] { ButOrgReqClick(); });
    connect(ButSetOrgLink, &QPushButton::clicked, this, [this] { ButSetLinkClick(true); });
  } else {
    connect(ButKlReq, &QPushButton::clicked, this, [this] { ButKlReqClick(); });
    connect(ButSetLink, &QPushButton::clicked, this, [this] { ButSetLinkClick(false); });
  }
}

void TFormMercuryHub::buildOptions(QWidget* page) {
  auto* lay = new QGridLayout(page);
  auto edit = [page](const char* name) { return named(new QLineEdit(page), name); };
  EdServerE = edit("EdServerE");
  EdServerA = edit("EdServerA");
  EdServerD = edit("EdServerD");
  EdHost = edit("EdHost");
  EdAPIKey = edit("EdAPIKey");
  EdAPIKey->setEchoMode(QLineEdit::Password);
  EdLogin = edit("EdLogin");
  EdPassword = edit("EdPassword");
  EdPassword->setEchoMode(QLineEdit::Password);
  EdDayCount = edit("EdDayCount");
  int r = 0;
  for (const auto& [text, e] : std::initializer_list<std::pair<const char16_t*, QLineEdit*>>{
           {u"Сервер (E)", EdServerE},
           {u"Сервер (A)", EdServerA},
           {u"Сервер (D)", EdServerD},
           {u"SOAP host", EdHost},
           {u"API Key", EdAPIKey},
           {u"Пользователь", EdLogin},
           {u"Пароль", EdPassword},
           {u"Минимальный срок годности в днях (0 - сегодня)", EdDayCount}}) {
    lay->addWidget(new QLabel(QString::fromUtf16(text), page), r, 0);
    lay->addWidget(e, r++, 1);
  }
  CBoxUseSF = named(new QCheckBox(QStringLiteral("Номер с/ф как номер ТТН"), page), "CBoxUseSF");
  CBoxUseInfoPack = named(new QCheckBox(QStringLiteral("Передавать упаковку"), page), "CBoxUseInfoPack");
  CBoxUseMercuryName =
      named(new QCheckBox(QStringLiteral("Наименования товаров из Меркурий.ХС"), page), "CBoxUseMercuryName");
  CBoxUseInfoGUID = named(new QCheckBox(QStringLiteral("Передавать GUID товара"), page), "CBoxUseInfoGUID");
  CBoxServiceId21 = named(new QCheckBox(QStringLiteral("Использовать версию 2.1"), page), "CBoxServiceId21");
  for (QCheckBox* c : {CBoxUseSF, CBoxUseInfoPack, CBoxUseMercuryName, CBoxUseInfoGUID, CBoxServiceId21})
    lay->addWidget(c, r++, 0, 1, 2);
  auto* lists = new QHBoxLayout;
  VEditOrg = valueList(page, "VEditOrg");
  VEditOrgSh = valueList(page, "VEditOrgSh");
  VEditOrgUser = valueList(page, "VEditOrgUser");
  for (const auto& [text, t] : std::initializer_list<std::pair<const char16_t*, QTableWidget*>>{
           {u"GUID организации (номер)", VEditOrg},
           {u"GUID площадки (номер-счет)", VEditOrgSh},
           {u"Пользователь (номер)", VEditOrgUser}}) {
    auto* box = new QVBoxLayout;
    box->addWidget(new QLabel(QString::fromUtf16(text), page));
    box->addWidget(t);
    lists->addLayout(box);
  }
  // By now r counts the rows used on the left: eight fields and five check boxes make 13. The
  // lists therefore span rows 0 to 12 beside them and the buttons go into row 13. A new field or
  // check box moves both by itself.
  lay->addLayout(lists, 0, 2, r, 1);
  ButSave = button(page, "ButSave", QStringLiteral("Сохранить настройки"));
  ButLoadMera = button(page, "ButLoadMera", QStringLiteral("Загрузить единицы измерения"));
  lay->addWidget(ButSave, r, 0);
  lay->addWidget(ButLoadMera, r, 1);
  lay->setColumnStretch(2, 1);
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButLoadMera, &QPushButton::clicked, this, [this] { ButLoadMeraClick(); });
}

// The counterpart of ButSaveClick, from the settings to the widgets. A new setting has to be added
// to both, or saving would drop it or write a value that was not shown.
void TFormMercuryHub::ShowSettings() {
  const vet::THubSettings& s = hub_->S;
  EdServerE->setText(s.ServerE);
  EdServerA->setText(s.ServerA);
  EdServerD->setText(s.ServerD);
  EdHost->setText(s.Host);
  EdAPIKey->setText(s.APIKey);
  EdLogin->setText(s.StLogin);
  EdPassword->setText(s.StPassword);
  EdDayCount->setText(QString::number(s.DayCount));
  setList(VEditOrg, s.OrgGUID);
  setList(VEditOrgSh, s.OrgShGUID);
  setList(VEditOrgUser, s.OrgUser);
  CBoxUseSF->setChecked(s.UseSF);
  CBoxUseInfoPack->setChecked(s.UseInfoPack);
  CBoxUseMercuryName->setChecked(s.UseMercuryName);
  CBoxUseInfoGUID->setChecked(s.UseInfoGUID);
  CBoxServiceId21->setChecked(s.UseServiceId21);
}

void TFormMercuryHub::ButSaveClick() {
  // A reference to the hub's live settings, so the new values hold for the running hub as soon as
  // they are assigned; SaveSettings then stores them. The text fields are trimmed and cut to 255
  // characters.
  vet::THubSettings& s = hub_->S;
  s.ServerE = EdServerE->text().trimmed().left(255);
  s.ServerA = EdServerA->text().trimmed().left(255);
  s.ServerD = EdServerD->text().trimmed().left(255);
  s.Host = EdHost->text().trimmed().left(255);
  s.APIKey = EdAPIKey->text().trimmed().left(255);
  s.StLogin = EdLogin->text().trimmed().left(255);
  s.StPassword = EdPassword->text().trimmed().left(255);
  bool ok = false;
  // Spaces are removed first, so "1 000" is read as 1000. Text that is still no number becomes 0,
  // which the field's label explains as today.
  const int days = EdDayCount->text().remove(QLatin1Char(' ')).toInt(&ok);
  s.DayCount = ok ? days : 0;
  s.OrgGUID = listOf(VEditOrg);
  s.OrgShGUID = listOf(VEditOrgSh);
  s.OrgUser = listOf(VEditOrgUser);
  s.UseSF = CBoxUseSF->isChecked();
  s.UseInfoPack = CBoxUseInfoPack->isChecked();
  s.UseMercuryName = CBoxUseMercuryName->isChecked();
  s.UseInfoGUID = CBoxUseInfoGUID->isChecked();
  s.UseServiceId21 = CBoxServiceId21->isChecked();
  hub_->SaveSettings();
}

void TFormMercuryHub::fillSites() {
  // Clearing and filling the box would otherwise call ComBoxShChange for passing states. With the
  // signals blocked, it is called once at the end, when the new list and selection are complete.
  const QSignalBlocker b(ComBoxSh);
  ComBoxSh->clear();
  // A code of -1 stands for no organisation. No sites are then asked for, the box stays empty, and
  // ComBoxShChange sets Account to -1 as well.
  hub_->OrgCode = ComBoxOrg->currentIndex() >= 0 ? ComBoxOrg->currentData().toInt() : -1;
  if (hub_->OrgCode >= 0)
    for (const auto& [name, code] : hub_->Sites(hub_->OrgCode)) ComBoxSh->addItem(name, code);
  ComBoxSh->setCurrentIndex(ComBoxSh->count() > 0 ? 0 : -1);
  ComBoxShChange();
}

void TFormMercuryHub::ComBoxOrgChange() { fillSites(); }

void TFormMercuryHub::ComBoxShChange() {
  // Passes the chosen site to the hub and repeats both names on the two document pages. The grids
  // are not reloaded here, so they keep their rows until the next refresh.
  hub_->Account = ComBoxSh->currentIndex() >= 0 ? ComBoxSh->currentData().toInt() : -1;
  const QString org = QStringLiteral("Организация: ") + ComBoxOrg->currentText();
  const QString sh = QStringLiteral("Площадка: ") + ComBoxSh->currentText();
  LabOrgName->setText(org);
  LabOrgName2->setText(org);
  LabShName->setText(sh);
  LabShName2->setText(sh);
}

// The box is editable, so its text is parsed rather than its index used, and anything that is no
// number counts as 0. The stock request and its answer go through here, while the two search pages
// hand their text to the hub as it stands.
int TFormMercuryHub::curOffset(QComboBox* box) const {
  bool ok = false;
  const int v = box->currentText().trimmed().toInt(&ok);
  return ok ? v : 0;
}

// Returns null when the grid is empty or the index lies outside it, so callers test the pointer
// and need no count of their own. The row belongs to the grid, and the pointer is good only until
// the row is freed or the list refilled.
TRecMercuryOst* TFormMercuryHub::selOst() const {
  const int i = StGOst->SelInd();
  return StGOst->Count() > 0 && i >= 0 && i < StGOst->Count() ? StGOst->As<TRecMercuryOst>(i) : nullptr;
}

// ---- Остатки ----

void TFormMercuryHub::ButSendReqOstClick() {
  // Sending passes on the two server options, while fetching passes only the expiry option. Both
  // read the same offset box, so changing it between the two steps hands a different offset to the
  // fetch.
  vet::TMercuryHub::StockOptions o;
  o.notNulServer = CBoxNotNulServer->isChecked();
  o.newOnly = CBoxNewOnly->isChecked();
  hub_->Guarded([&] { hub_->SendReqOst(curOffset(ComBoxOffSetOst), o); });
}

void TFormMercuryHub::ButRefOstResultClick() {
  vet::TMercuryHub::StockOptions o;
  o.notDat = CBoxNotDat->isChecked();
  if (hub_->Guarded([&] { hub_->RefOstResult(curOffset(ComBoxOffSetOst), o); })) RefreshOst();
}

// Reloads the stock journal through the hub without sending a request from here. The rows are new
// objects afterwards, so earlier pointers to them are void.
void TFormMercuryHub::RefreshOst() { refill(StGOst, hub_->LoadOst(CBoxNotNul->isChecked(), CBoxOrigin->isChecked())); }

void TFormMercuryHub::MenuLinkClick() {
  TRecMercuryOst* e = selOst();
  // PickGoods is a replaceable function and may be empty, and calling it then would fail.
  if (!e || !PickGoods) return;
  double code = 0;
  QString name;
  if (!PickGoods(code, name)) return;
  hub_->LinkEntry(*e, code, name);
  StGOst->SelRefresh();
}

void TFormMercuryHub::MenuDelLinkClick() {
  if (TRecMercuryOst* e = selOst()) {
    hub_->DropLink(*e);
    StGOst->SelRefresh();
  }
}

void TFormMercuryHub::MenuLinkGUIDClick() {
  if (StGOst->Count() == 0 || !MesQuestion(QStringLiteral("Привязать новые позиции по GUID ?"))) return;
  std::vector<TRecMercuryOst> rows;
  for (int i = 0; i < StGOst->Count(); ++i) rows.push_back(*StGOst->As<TRecMercuryOst>(i));
  // The hub works on copies of the rows, so the list has to be reloaded for new links to show.
  hub_->LinkByGuid(rows);
  RefreshOst();
}

void TFormMercuryHub::MenuDelTovClick() {
  TRecMercuryOst* e = selOst();
  if (!e || !MesQuestion(QStringLiteral("Удалить выбранную строку ?"))) return;
  // The hub needs the entry, so it is deleted there before AtFree destroys the row. After that e
  // points to nothing and must not be used.
  hub_->DeleteEntry(*e);
  StGOst->AtFree(StGOst->SelInd());
  StGOst->GridRefresh();
}

namespace {
std::vector<TRecMercuryOst> rowsOf(const TStGGrid* g) {
  std::vector<TRecMercuryOst> rows;
  for (int i = 0; i < g->Count(); ++i) rows.push_back(*g->As<TRecMercuryOst>(i));
  return rows;
}
}  // namespace

void TFormMercuryHub::MenuDelTovDatClick() {
  if (StGOst->Count() == 0 || !MesQuestion(QStringLiteral("Удалить все товары с истекщим сроком годности ?"))) return;
  // The hub gets copies of all rows in the grid and picks the expired ones itself. Entries that
  // the last load left out, for instance through the filter for zero stock, are not passed on.
  // MenuDelTovNulClick works the same way.
  hub_->DeleteExpired(rowsOf(StGOst));
  RefreshOst();
}

void TFormMercuryHub::MenuDelTovNulClick() {
  if (StGOst->Count() == 0 || !MesQuestion(QStringLiteral("Удалить все товары с нулевым остатком на сервере ?"))) return;
  hub_->DeleteEmpty(rowsOf(StGOst));
  RefreshOst();
}

void TFormMercuryHub::MenuSetStopClick() {
  if (TRecMercuryOst* e = selOst()) {
    hub_->ToggleStop(*e);
    StGOst->SelRefresh();
  }
}

void TFormMercuryHub::MenuLoadEntNameClick() {
  TRecMercuryOst* e = selOst();
  if (!e) return;
  // RefreshOst replaces the rows, so e must not be used once it has run.
  if (hub_->Guarded([&] { hub_->LoadProducerName(*e); })) RefreshOst();
}

void TFormMercuryHub::StGOstDblClick() {
  TRecMercuryOst* e = selOst();
  if (!e) return;
  const int col = StGOst->Col();
  if (col == 1) {
    TFormInfoM w(this, *e);
    w.exec();
  } else if (col >= 9 && col <= 11) {
    // Columns 9, 10 and 11 become the type codes 0, 1 and 2 for storage, expertise and packing.
    // The dialog writes into the row itself and only on saving, so after a cancel there is nothing
    // to store.
    TFormSelectM w(this, *e, col - 9);
    if (w.exec() == QDialog::Accepted) {
      hub_->StoreLocal(*e);
      StGOst->SelRefresh();
    }
  }
}

void TFormMercuryHub::ButFastSendClick() {
  TRecMercuryOst* e = selOst();
  if (!e) return;
  // With no receiver in the box, 0 is passed. The vehicle number is taken from the page of
  // outgoing documents, so it has to be filled in there before a fast transfer that needs it.
  const int receiver = ComBoxFast->currentIndex() >= 0 ? ComBoxFast->currentData().toInt() : 0;
  hub_->Guarded([&] { hub_->FastSend(*e, EdCount->text(), receiver, EdCarNum->text()); });
}

void TFormMercuryHub::ButRefFastResultClick() {
  if (hub_->Guarded([&] { hub_->FastReceive(); })) RefreshOst();
}

// ---- Исходящие документы ----

void TFormMercuryHub::ButGetNewDocClick() {
  // The document type matters only in this query. RefreshDocs lists by the dates and the delivery
  // date option alone, so documents of other types can stand in the list afterwards.
  hub_->BuildDocs(hub_->BuildQuery(fromQDate(DTPBegin->date()), fromQDate(DTPEnd->date()),
                                   ComBoxDocType1->currentData().toInt(), CBoxUseDD->isChecked()));
  RefreshDocs();
}

void TFormMercuryHub::RefreshDocs() {
  refill(StGDocOut, hub_->ListDocs(fromQDate(DTPBegin->date()), fromQDate(DTPEnd->date()), CBoxUseDD->isChecked()));
  // Called here because refilling the documents replaces the selection, and the lower grid must
  // not keep the lines of a document that is gone.
  LoadDocLines();
}

void TFormMercuryHub::LoadDocLines() {
  // An empty list or a missing selection gives an empty vector, which clears the lower grid.
  const TRecMercuryDoc* d = StGDocOut->Count() > 0 ? StGDocOut->SelAs<TRecMercuryDoc>() : nullptr;
  refill(StGDocOutItems, d ? hub_->DocLines(d->DocNom) : std::vector<TRecMercuryDocItem>{});
}

namespace {
std::vector<TRecMercuryDocItem> linesOf(const TStGGrid* g) {
  std::vector<TRecMercuryDocItem> rows;
  for (int i = 0; i < g->Count(); ++i) rows.push_back(*g->As<TRecMercuryDocItem>(i));
  return rows;
}
}  // namespace

void TFormMercuryHub::ButSendReqDocClick() {
  if (StGDocOut->Count() == 0) return;
  TRecMercuryDoc* d = StGDocOut->SelAs<TRecMercuryDoc>();
  // The document goes in by reference and its lines as copies. On success the selected row is
  // drawn again, which shows any change to its status.
  if (hub_->Guarded([&] { hub_->SendDoc(*d, linesOf(StGDocOutItems), EdCarNum->text()); })) StGDocOut->SelRefresh();
}

void TFormMercuryHub::ButRefDocResultClick() {
  if (StGDocOut->Count() == 0) return;
  TRecMercuryDoc* d = StGDocOut->SelAs<TRecMercuryDoc>();
  // ReceiveDoc may change this copy of the lines. It replaces the grid's rows only after success,
  // so a failed fetch leaves the shown lines as they were. The stock journal is reloaded too.
  std::vector<TRecMercuryDocItem> lines = linesOf(StGDocOutItems);
  if (!hub_->Guarded([&] { hub_->ReceiveDoc(*d, lines); })) return;
  StGDocOut->SelRefresh();
  refill(StGDocOutItems, std::move(lines));
  RefreshOst();
}

void TFormMercuryHub::ButPrintClick() {
  if (StGDocOut->Count() == 0) return;
  const TRecMercuryDoc* d = StGDocOut->SelAs<TRecMercuryDoc>();
  QString error;
  // The page is passed as an index from zero, so choosing "3" passes 2. An empty result means that
  // no report could be built, and error then holds the text to show.
  auto r = vet::BuildVetPrint(*hub_, *d, linesOf(StGDocOutItems), ComBoxPage->currentIndex(), &error);
  if (!r) {
    MesError(error);
    return;
  }
  // r keeps ownership of the report and frees it when this method returns, so the preview must not
  // hold the pointer any longer than the call.
  report::showPreviewDialog(this, r.get(), r->title());
}

void TFormMercuryHub::ButDelDocClick() {
  if (StGDocOut->Count() == 0) return;
  hub_->DeleteDoc(*StGDocOut->SelAs<TRecMercuryDoc>());
  RefreshDocs();
}

void TFormMercuryHub::ButDelPosClick() {
  if (StGDocOutItems->Count() == 0) return;
  // The line is freed by the refresh that follows, which reloads the documents as well as the
  // lines.
  hub_->DeleteDocLine(*StGDocOutItems->SelAs<TRecMercuryDocItem>());
  RefreshDocs();
}

void TFormMercuryHub::ButSendReqRegionClick() {
  if (StGDocOut->Count() == 0) return;
  TRecMercuryDoc* d = StGDocOut->SelAs<TRecMercuryDoc>();
  hub_->Guarded([&] { hub_->SendRegion(*d, linesOf(StGDocOutItems)); });
}

void TFormMercuryHub::ButRefRegiontResultClick() {
  if (StGDocOut->Count() == 0) return;
  TRecMercuryDoc* d = StGDocOut->SelAs<TRecMercuryDoc>();
  if (hub_->Guarded([&] { hub_->ReceiveRegion(*d); })) RefreshOst();
}

void TFormMercuryHub::ButVideoDocClick() {
  refill(StGDocOutNL, hub_->LinesWithoutLink(fromQDate(DTPBegin2->date()), fromQDate(DTPEnd2->date()),
                                             ComBoxDocType2->currentData().toInt()));
}

// ---- searches ----

void TFormMercuryHub::ButKlReqClick() {
  // The old hits go first, so a failed search leaves an empty list and not the answer to an
  // earlier question. The same holds for ButOrgReqClick.
  StGListKl->FreeAll();
  StGListKl->GridRefresh();
  std::vector<TRecMercuryKl> rows;
  if (!hub_->Guarded([&] {
        rows = hub_->FindEnterprises(EdFindName->text(), EdFindNumber->text(), ComBoxOffSet->currentText(),
                                     CBoxRegOnly->isChecked());
      }))
    return;
  // Insert is used here and not refill, whose AtInsert would keep the order of the answer; these
  // grids have a comparison by name.
  for (TRecMercuryKl& r : rows) StGListKl->Insert(std::make_unique<TRecMercuryKl>(std::move(r)));
  StGListKl->GridRefresh();
}

void TFormMercuryHub::ButOrgReqClick() {
  StGListOrg->FreeAll();
  StGListOrg->GridRefresh();
  std::vector<TRecMercuryKl> rows;
  if (!hub_->Guarded([&] {
        rows = hub_->FindEntities(EdFindOrg->text(), EdFindOrgINN->text(), ComBoxOffSet2->currentText(),
                                  CBoxRegOnly2->isChecked(), CBoxFL->isChecked());
      }))
    return;
  // rows is filled inside the guarded call, so this is reached only with a complete answer. The
  // strings are moved out, and rows serves no purpose afterwards.
  for (TRecMercuryKl& r : rows) StGListOrg->Insert(std::make_unique<TRecMercuryKl>(std::move(r)));
  StGListOrg->GridRefresh();
}

void TFormMercuryHub::ButSetLinkClick(bool entity) {
  TStGGrid* g = entity ? StGListOrg : StGListKl;
  if (g->Count() == 0) return;
  const TRecMercuryKl* r = g->SelAs<TRecMercuryKl>();
  // Without a selected row, or when the hub does not save the link, the window stays open and its
  // result unchanged.
  if (!r || !hub_->SaveLink(*r, entity)) return;
  // The result is set even when the window is not modal and stays open, so code that looks at
  // result() can see that a link was saved. Only a modal run is ended.
  setResult(QDialog::Accepted);
  if (isModal()) accept();
}

void TFormMercuryHub::ButLoadMeraClick() { hub_->Guarded([&] { hub_->LoadUnits(); }); }

// ---- the two small dialogs ----

TFormSelectM::TFormSelectM(QWidget* owner, TRecMercuryOst& selRec, int typeCode)
    : TFormFundament(owner), LocalSelRec(selRec), LocalTypeCode(typeCode) {
  setObjectName(QStringLiteral("FormSelectM"));
  setWindowTitle(QStringLiteral("Выбор"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* lay = new QVBoxLayout(this);
  auto* group = named(new QGroupBox(this), "RGroup");
  auto* gl = new QVBoxLayout(group);
  RGroup = new QButtonGroup(this);
  QStringList names;
  // The button ids are positions in this list, and saving turns them back into values. Storage and
  // expertise store the position itself, so their order is part of the stored data; for packing it
  // must match PackKinds.
  if (typeCode == 0)
    for (int i = 0; i < 4; ++i) names << vet::StorageName(i);
  else if (typeCode == 1)
    for (int i = 0; i < 3; ++i) names << vet::ExpertiseName(i);
  else
    for (const vet::TPackKind& k : vet::PackKinds()) names << QString::fromUtf16(k.name);
  for (int i = 0; i < names.size(); ++i) {
    auto* b = new QRadioButton(names[i], group);
    RGroup->addButton(b, i);
    gl->addWidget(b);
  }
  int shown = -1;
  // A stored storage or expertise value outside the list selects the first entry: a storage value
  // of 7 shows entry 0. Packing is found by looking for its stored code inside the names, where
  // the first match wins; with an empty or unknown code, nothing is chosen.
  if (typeCode == 0) shown = selRec.InfoTST >= 0 && selRec.InfoTST < 4 ? selRec.InfoTST : 0;
  if (typeCode == 1) shown = selRec.InfoCE >= 0 && selRec.InfoCE < 3 ? selRec.InfoCE : 0;
  if (typeCode == 2 && !selRec.InfoPack.isEmpty())
    for (int i = 0; i < names.size() && shown < 0; ++i)
      if (names[i].contains(selRec.InfoPack)) shown = i;
  if (shown >= 0) RGroup->button(shown)->setChecked(true);
  lay->addWidget(group);
  ButSave = named(new QPushButton(QStringLiteral("Выбрать"), this), "ButSave");
  lay->addWidget(ButSave);
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  FormCreate();
}

void TFormSelectM::ButSaveClick() {
  const int i = RGroup->checkedId();
  // With nothing chosen the entry stays as it was.
  if (i < 0) {
    reject();
    return;
  }
  // Exactly one field is written, according to the type code. For packing, the position is
  // translated into the code from PackKinds, so the record does not depend on the order of that
  // list.
  if (LocalTypeCode == 0) LocalSelRec.InfoTST = i;
  if (LocalTypeCode == 1) LocalSelRec.InfoCE = i;
  if (LocalTypeCode == 2) LocalSelRec.InfoPack = QString::fromLatin1(vet::PackKinds()[size_t(i)].code);
  accept();
}

TFormInfoM::TFormInfoM(QWidget* owner, const TRecMercuryOst& rec) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormInfoM"));
  setWindowTitle(QStringLiteral("Информация о товаре"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* lay = new QVBoxLayout(this);
  SGInfo = named(new QTableWidget(7, 2, this), "SGInfo");
  SGInfo->horizontalHeader()->hide();
  SGInfo->verticalHeader()->hide();
  SGInfo->horizontalHeader()->setStretchLastSection(true);
  // The values are copied into the table, so the dialog keeps no link to the record once it is
  // built.
  const std::pair<const char16_t*, QString> rows[] = {{u"Наименование товара (Меркурий)", rec.TovName},
                                                      {u"Наименование у производителя", rec.TovNameOrigin},
                                                      {u"GUID записи журнала", rec.TovGUID},
                                                      {u"Наименование товара", rec.LocalName},
                                                      {u"Производитель", rec.ProducerName},
                                                      {u"GUID производителя", rec.ProducerGUID}};
  // Filling starts at row 1, so row 0 of the seven stays empty and the six pairs take rows 1 to 6.
  // A new pair needs a larger row count in the constructor call above.
  int r = 1;
  for (const auto& [label, value] : rows) {
    SGInfo->setItem(r, 0, new QTableWidgetItem(QString::fromUtf16(label)));
    SGInfo->setItem(r++, 1, new QTableWidgetItem(value));
  }
  SGInfo->setColumnWidth(0, 240);
  lay->addWidget(SGInfo);
  resize(720, 260);
  FormCreate();
}

void registerVetWindows(shell::WindowRegistry& r) {
  // One window for the program's life: start-up makes it, the menu and the
  // directory get the same one back.
  r.add(QStringLiteral("TFormMercuryHub"), 28, [](QObject* owner, const QVariantList&) -> QObject* {
    // QPointer turns null when the window is destroyed, for instance together with its parent, and
    // the next request then makes a new one; a plain static pointer would be left dangling. The
    // owner counts only for the call that creates the window.
    static QPointer<TFormMercuryHub> one;
    if (!one) one = new TFormMercuryHub(owner ? qobject_cast<QWidget*>(owner) : TFormFundament::MainWindow());
    return one.data();
  });
}

}  // namespace lmw
