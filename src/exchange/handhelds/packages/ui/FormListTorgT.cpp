/*
 * Builds three windows: a list of outlets with an edit card and client links, an address search
 * opened from that card, and an editor of the 200 trade districts. In the outlet window LoadListTT
 * refills Items, VideoRecTT shows one entry and sets SelInd, and LoadLinkTT then loads its links;
 * saving, adding or deleting an outlet starts this chain again. Items and LinkItems match their
 * grids row for row, so list and grid must be refilled together. The address window hands its
 * choice back through a static string, and the district editor changes copies that SaveData writes
 * back.
 */
#include "exchange/handhelds/packages/ui/FormListTorgT.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientLookups.h"
#include "common/ui/windows/FormDuma.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "exchange/handhelds/routes/MapPages.h"
#include "exchange/handhelds/packages/ui/FieldUi.h"
#include "model/journals/GrElem.h"
#include "platform/net/HttpClient.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::reps {

namespace {

QLineEdit* namedEdit(QWidget* p, const char* name, const QString& hint = {}) {
  auto* e = new QLineEdit(p);
  e->setObjectName(QLatin1String(name));
  e->setPlaceholderText(hint);
  return e;
}

QComboBox* namedBox(QWidget* p, const char* name) {
  auto* b = new QComboBox(p);
  b->setObjectName(QLatin1String(name));
  return b;
}

// The item data holds the list position counted from 1, which serves as the code: an entry at l[6]
// gets code 7. Entries whose Nom() is not positive are left out, so box rows and codes do not run
// in step and the code must be read from the data.
void addList(QComboBox* b, const TGrupNameList& l) {
  for (int i = 1; i <= 200; ++i)
    if (l[size_t(i - 1)].Nom() > 0) b->addItem(l[size_t(i - 1)].Name().trimmed(), i);
}

void addDistricts(QComboBox* b) {
  const DistrictList& l = TradeDistricts();
  for (int i = 1; i <= 200; ++i)
    if (l[size_t(i - 1)].Nom() >= 1) b->addItem(l[size_t(i - 1)].Name().trimmed(), i);
}

// A box without a current row answers -1, the same value the filter boxes carry for "(все)", so it
// filters nothing out.
int filterCode(const QComboBox* b) { return b->currentIndex() < 0 ? -1 : b->currentData().toInt(); }

// A code that is not in the box, for instance that of a district switched off, shows as row 0,
// which is "(нет)" in the boxes of the card.
void selectCode(QComboBox* b, int code) {
  const int i = b->findData(code);
  b->setCurrentIndex(i < 0 ? 0 : i);
}

// Only a clear Yes counts; any other way of closing the question keeps the data.
bool askDeletion(QWidget*) {
  return ShowMessage(MsgRequest{QStringLiteral("Вопрос"), QStringLiteral("Продолжить удаление ?"), MsgIcon::Warning,
                                MsgButtons::YesNo, MsgResult::No}) == MsgResult::Yes;
}

// Selection goes by whole single rows and cells cannot be edited, so the current row number can
// serve directly as an index into the list behind the grid.
QTableWidget* outletGrid(QWidget* p, const char* name, int cols) {
  auto* g = new QTableWidget(p);
  g->setObjectName(QLatin1String(name));
  g->setColumnCount(cols);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->hide();
  g->horizontalHeader()->hide();
  return g;
}

}  // namespace

// The order matters: widgets first, then the choices, then the signal connections, then one
// LoadListTT. The load needs the filter boxes filled, since Filter reads their codes, and the
// card's widgets in place, since it ends by filling them.
TFormListTorgT::TFormListTorgT(QWidget* parent) : TFormFundament(parent), IdHTTPReq(std::make_unique<net::HttpClient>()) {
  setObjectName(QStringLiteral("FormListTorgT"));
  setWindowTitle(QStringLiteral("Список торговых точек"));
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* right = new QGridLayout;
  top->addLayout(left, 1);
  top->addLayout(right, 1);

  EdFind = namedEdit(this, "EdFind", QStringLiteral("Поиск"));
  ComBoxDistrictF = namedBox(this, "ComBoxDistrictF");
  ComBoxTypeF = namedBox(this, "ComBoxTypeF");
  ComBoxGrK = namedBox(this, "ComBoxGrK");
  ComBoxMg = namedBox(this, "ComBoxMg");
  auto* filters = new QGridLayout;
  filters->addWidget(new QLabel(QStringLiteral("Поиск"), this), 0, 0);
  filters->addWidget(EdFind, 0, 1);
  filters->addWidget(new QLabel(QStringLiteral("Торговый округ"), this), 1, 0);
  filters->addWidget(ComBoxDistrictF, 1, 1);
  filters->addWidget(new QLabel(QStringLiteral("Тип покупателя"), this), 2, 0);
  filters->addWidget(ComBoxTypeF, 2, 1);
  filters->addWidget(new QLabel(QStringLiteral("Группа клиентов"), this), 3, 0);
  filters->addWidget(ComBoxGrK, 3, 1);
  filters->addWidget(new QLabel(QStringLiteral("Менеджер"), this), 4, 0);
  filters->addWidget(ComBoxMg, 4, 1);
  left->addLayout(filters);
  auto* lb = new QHBoxLayout;
  ButAddF = NamedButton(this, "ButAddF", QStringLiteral("Добавить"));
  ButDelF = NamedButton(this, "ButDelF", QStringLiteral("Удалить"));
  ButVideoListGPS = NamedButton(this, "ButVideoListGPS", QStringLiteral("Показать все точки на карте"));
  lb->addWidget(ButAddF);
  lb->addWidget(ButDelF);
  lb->addWidget(ButVideoListGPS);
  left->addLayout(lb);
  StGListKl = outletGrid(this, "StGListKl", 2);
  left->addWidget(StGListKl, 1);

  EditName = namedEdit(this, "EditName");
  EditAdres = namedEdit(this, "EditAdres");
  EditAdres->setReadOnly(true);
  EditBild = namedEdit(this, "EditBild");
  EditSubBild = namedEdit(this, "EditSubBild");
  EditApart = namedEdit(this, "EditApart");
  EditPrim = namedEdit(this, "EditPrim");
  EdLat = namedEdit(this, "EdLat");
  EdLon = namedEdit(this, "EdLon");
  ComBoxType = namedBox(this, "ComBoxType");
  ComBoxDistrict = namedBox(this, "ComBoxDistrict");
  ButAdres = NamedButton(this, "ButAdres", QStringLiteral("..."));
  ButSaveRec = NamedButton(this, "ButSaveRec", QStringLiteral("Сохранить запись"));
  ButGetGPS = NamedButton(this, "ButGetGPS", QStringLiteral("Запрос координат"));
  ButVideoGPS = NamedButton(this, "ButVideoGPS", QStringLiteral("Показать карту"));
  ButFindLink = NamedButton(this, "ButFindLink", QStringLiteral("Добавить связь"));
  ButDelLink = NamedButton(this, "ButDelLink", QStringLiteral("Удалить связь"));
  int r = 0;
  // Adds one labelled line and moves the shared row counter r on, so the blocks added after these
  // calls continue below it. A field without an extra widget spans two columns; with one, as for
  // the address and its "..." button, it leaves the third column to it.
  const auto row = [&](const QString& label, QWidget* w, QWidget* extra = nullptr) {
    right->addWidget(new QLabel(label, this), r, 0);
    right->addWidget(w, r, 1, 1, extra ? 1 : 2);
    if (extra) right->addWidget(extra, r, 2);
    ++r;
  };
  row(QStringLiteral("Наименование"), EditName);
  row(QStringLiteral("Адрес"), EditAdres, ButAdres);
  row(QStringLiteral("Дом"), EditBild);
  row(QStringLiteral("Корпус"), EditSubBild);
  row(QStringLiteral("Квартира"), EditApart);
  row(QStringLiteral("Примечание"), EditPrim);
  row(QStringLiteral("Координаты  Ш."), EdLat);
  row(QStringLiteral("Д."), EdLon);
  row(QStringLiteral("Тип покупателя"), ComBoxType);
  row(QStringLiteral("Торговый округ"), ComBoxDistrict);
  auto* days = new QGroupBox(QStringLiteral("Развоз по дням недели"), this);
  auto* dl = new QHBoxLayout(days);
  const char* dayNames[] = {"Понедельник", "Вторник", "Среда", "Четверг", "Пятница", "Суббота", "Воскресенье"};
  for (int d = 0; d < 7; ++d) {
    // The index runs from Monday as 0 to Sunday as 6 and pairs CBoxDay[d] with the fields D0 to D6
    // of the record; VideoRecTT and SaveRecTT rely on the same order.
    CBoxDay[d] = new QCheckBox(QString::fromUtf8(dayNames[d]), days);
    CBoxDay[d]->setObjectName(QStringLiteral("CBoxDay%1").arg(d));
    dl->addWidget(CBoxDay[d]);
  }
  right->addWidget(days, r++, 0, 1, 3);
  auto* bl = new QHBoxLayout;
  for (QPushButton* b : {ButSaveRec, ButGetGPS, ButVideoGPS}) bl->addWidget(b);
  right->addLayout(bl, r++, 0, 1, 3);
  auto* ll = new QHBoxLayout;
  ll->addWidget(ButFindLink);
  ll->addWidget(ButDelLink);
  right->addLayout(ll, r++, 0, 1, 3);
  StGLink = outletGrid(this, "StGLink", 3);
  right->addWidget(StGLink, r++, 0, 1, 3);

  // The choices.
  const NamedLists& nl = namedLists();
  ComBoxType->addItem(QStringLiteral("(нет)"), 0);
  addList(ComBoxType, nl.TTNames);
  ComBoxDistrict->addItem(QStringLiteral("(нет)"), 0);
  addDistricts(ComBoxDistrict);
  // Filter boxes tell two cases apart: -1 takes every outlet, 0 asks for those with no type or
  // district. The boxes of the card have no -1 row, because a record stores 0 for "(нет)".
  ComBoxTypeF->addItem(QStringLiteral("(все)"), -1);
  ComBoxTypeF->addItem(QStringLiteral("(нет)"), 0);
  addList(ComBoxTypeF, nl.TTNames);
  ComBoxDistrictF->addItem(QStringLiteral("(все)"), -1);
  ComBoxDistrictF->addItem(QStringLiteral("(нет)"), 0);
  addDistricts(ComBoxDistrictF);
  ComBoxMg->addItem(QStringLiteral("(все)"), -1);
  addList(ComBoxMg, nl.ManagerNames);
  ComBoxGrK->addItem(QStringLiteral("(все)"), -1);
  for (const auto& [text, code] : RouteGroupItems()) ComBoxGrK->addItem(text, code);
  // Runs before the signals are connected, so neither filling nor resetting the boxes starts a
  // LoadListTT.
  for (QComboBox* b : {ComBoxType, ComBoxDistrict, ComBoxTypeF, ComBoxDistrictF, ComBoxMg, ComBoxGrK})
    b->setCurrentIndex(0);

  connect(EdFind, &QLineEdit::textChanged, this, [this] { LoadListTT(); });
  for (QComboBox* b : {ComBoxDistrictF, ComBoxTypeF, ComBoxGrK, ComBoxMg})
    connect(b, &QComboBox::currentIndexChanged, this, [this] { LoadListTT(); });
  connect(ButAddF, &QPushButton::clicked, this, [this] { AddTT(); });
  connect(ButDelF, &QPushButton::clicked, this, [this] { DelTT(); });
  // Reacts to a change of row only. Moving between the two columns of one row would otherwise
  // refill the card and drop what was typed there; a row of -1 means that no cell is current.
  connect(StGListKl, &QTableWidget::currentCellChanged, this, [this](int row, int, int prev, int) {
    if (row != prev && row >= 0) VideoRecTT(row);
  });
  connect(ButSaveRec, &QPushButton::clicked, this, [this] { SaveRecTT(); });
  connect(ButGetGPS, &QPushButton::clicked, this, [this] { RequestGPS(); });
  connect(ButAdres, &QPushButton::clicked, this, [this] {
    auto* d = new TFormEditAdrObj(this);
    // The dialog is deleted by hand below, so it must not delete itself as well: with this
    // attribute on, exec() would already have destroyed it. The address is read from the static
    // Result(), and a cancelled dialog leaves the field as it was.
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    if (d->exec() == QDialog::Accepted) EditAdres->setText(TFormEditAdrObj::Result());
    delete d;
  });
  // Uses the coordinates as they stand in the fields, so a point can be looked at before it is
  // saved.
  connect(ButVideoGPS, &QPushButton::clicked, this,
          [this] { MapPages::Open(MapPages().OnePos(EdLat->text(), EdLon->text())); });
  connect(ButVideoListGPS, &QPushButton::clicked, this, [this] {
    // The manager goes before the client group here, while Filter() lists the group before the
    // manager; keep the two orders apart when adding a filter.
    MapPages::Open(MapPages().ListPos(filterCode(ComBoxTypeF), filterCode(ComBoxDistrictF), filterCode(ComBoxMg),
                                      filterCode(ComBoxGrK), EdFind->text()));
  });
  connect(ButFindLink, &QPushButton::clicked, this, [this] { AddLinkTT(); });
  connect(ButDelLink, &QPushButton::clicked, this, [this] { DelLinkTT(); });
  resize(1100, 640);
  LoadListTT();
  FormCreate();
}

TFormListTorgT::~TFormListTorgT() = default;

OutletFilter TFormListTorgT::Filter() const {
  // The values are matched by position, and four of them are plain integers, so a swapped pair
  // would compile and filter wrongly.
  return {filterCode(ComBoxTypeF), filterCode(ComBoxDistrictF), filterCode(ComBoxGrK), filterCode(ComBoxMg), EdFind->text()};
}

void TFormListTorgT::LoadListTT() {
  Items = LoadOutlets(Filter());
  // Signals stay blocked while the grid is refilled, so setting the current cell does not call
  // VideoRecTT; it is called once at the end instead. The selection goes back to the first row
  // whichever outlet was shown before, and an empty list passes -1 to clear the card.
  StGListKl->blockSignals(true);
  StGListKl->setRowCount(int(Items.size()));
  for (int i = 0; i < int(Items.size()); ++i) {
    const TRecTorgT& t = Items[size_t(i)];
    auto* a = new QTableWidgetItem(QString::number(i + 1));
    auto* b = new QTableWidgetItem(t.Name + QStringLiteral(" (") + QString::number(t.ID) + QLatin1Char(')'));
    // One zero coordinate is enough to count the position as missing and paint the row red.
    if (t.Lat == 0 || t.Lon == 0) {
      a->setForeground(QColor(255, 0, 0));
      b->setForeground(QColor(255, 0, 0));
    }
    StGListKl->setItem(i, 0, a);
    StGListKl->setItem(i, 1, b);
  }
  if (!Items.empty()) StGListKl->setCurrentCell(0, 1);
  StGListKl->blockSignals(false);
  VideoRecTT(Items.empty() ? -1 : 0);
}

// Any index outside Items clears the card and leaves SelInd at -1, the value the other methods
// test for "no outlet". The links are reloaded in both cases, after SelInd is set, because
// LoadLinkTT takes the outlet from it.
void TFormListTorgT::VideoRecTT(int index) {
  SelInd = index;
  if (index < 0 || index >= int(Items.size())) {
    SelInd = -1;
    for (QLineEdit* e : {EditName, EditAdres, EditBild, EditSubBild, EditApart, EditPrim, EdLat, EdLon}) e->clear();
    ComBoxType->setCurrentIndex(0);
    ComBoxDistrict->setCurrentIndex(0);
    for (QCheckBox* c : CBoxDay) c->setChecked(false);
  } else {
    const TRecTorgT& t = Items[size_t(index)];
    EditName->setText(t.Name);
    EditAdres->setText(t.Adres);
    EditBild->setText(t.Bild);
    EditSubBild->setText(t.SubBild);
    EditApart->setText(t.Apart);
    EditPrim->setText(t.Prim);
    // Six decimals with a point in any locale: 55.75 shows as 55.750000 and a missing coordinate
    // as 0.000000.
    EdLat->setText(QStringLiteral("%1").arg(t.Lat, 7, 'f', 6));
    EdLon->setText(QStringLiteral("%1").arg(t.Lon, 7, 'f', 6));
    selectCode(ComBoxType, t.CodeType);
    selectCode(ComBoxDistrict, t.CodeDistrict);
    const int32_t d[] = {t.D0, t.D1, t.D2, t.D3, t.D4, t.D5, t.D6};
    for (int i = 0; i < 7; ++i) CBoxDay[i]->setChecked(d[i] == 1);
  }
  LoadLinkTT();
}

void TFormListTorgT::SaveRecTT() {
  if (SelInd < 0 || SelInd >= int(Items.size())) return;
  // Starts from a copy of the loaded record, so what the card does not show, such as the ID, goes
  // back unchanged.
  TRecTorgT t = Items[size_t(SelInd)];
  t.Name = EditName->text().trimmed();
  t.Prim = EditPrim->text().trimmed();
  t.Adres = EditAdres->text().trimmed();
  t.Bild = EditBild->text().trimmed();
  t.SubBild = EditSubBild->text().trimmed();
  t.Apart = EditApart->text().trimmed();
  // Text that TypedCoordinate cannot read yields no value, and the coordinate loaded earlier is
  // kept instead of being overwritten.
  if (const auto v = TypedCoordinate(EdLat->text())) t.Lat = *v;
  if (const auto v = TypedCoordinate(EdLon->text())) t.Lon = *v;
  // -1 can only come from a box without a current row; it is stored as 0, the code of "(нет)".
  t.CodeType = filterCode(ComBoxType) < 0 ? 0 : filterCode(ComBoxType);
  t.CodeDistrict = filterCode(ComBoxDistrict) < 0 ? 0 : filterCode(ComBoxDistrict);
  int32_t* d[] = {&t.D0, &t.D1, &t.D2, &t.D3, &t.D4, &t.D5, &t.D6};
  for (int i = 0; i < 7; ++i) *d[i] = CBoxDay[i]->isChecked() ? 1 : 0;
  SaveOutlet(t);
  LoadListTT();
}

void TFormListTorgT::AddTT() {
  reps::AddOutlet();
  LoadListTT();
}

void TFormListTorgT::DelTT() {
  // The question stands last in the condition, so it is not asked when there is no outlet to
  // delete.
  if (Items.empty() || SelInd < 0 || !askDeletion(this)) return;
  DeleteOutlet(Items[size_t(SelInd)].ID);
  LoadListTT();
}

void TFormListTorgT::LoadLinkTT() {
  // Cleared before the check, so that with no outlet selected the grid ends up with no rows
  // instead of the links of the previous one.
  LinkItems.clear();
  if (SelInd >= 0 && SelInd < int(Items.size())) LinkItems = OutletLinks(Items[size_t(SelInd)].ID);
  StGLink->setRowCount(int(LinkItems.size()));
  for (int i = 0; i < int(LinkItems.size()); ++i) {
    const PanelClient& c = LinkItems[size_t(i)];
    StGLink->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
    StGLink->setItem(i, 1, new QTableWidgetItem(QString::number(c.Code) + QStringLiteral(" (") +
                                                QString::number(c.Group) + QLatin1Char(')')));
    StGLink->setItem(i, 2, new QTableWidgetItem(c.Name));
  }
}

void TFormListTorgT::AddLinkTT() {
  if (Items.empty() || SelInd < 0) return;
  // The picker can answer in two ways, by its return value or by filling this shared list.
  // Emptying it first keeps codes left from an earlier choice from being linked to this outlet; if
  // the list is filled afterwards, it wins over the single returned code.
  globals().ListSelKl.clear();
  const int32_t chosen = klientPicker() ? klientPicker()(3, -1) : -1;
  std::vector<int32_t> codes;
  if (!globals().ListSelKl.isEmpty()) {
    for (const QString& s : globals().ListSelKl) codes.push_back(s.trimmed().toInt());
  } else {
    codes.push_back(chosen);
  }
  LinkClients(Items[size_t(SelInd)].ID, codes);
  LoadLinkTT();
}

void TFormListTorgT::DelLinkTT() {
  const int r = StGLink->currentRow();
  if (LinkItems.empty() || r < 0 || r >= int(LinkItems.size()) || !askDeletion(this)) return;
  // SelInd needs no check of its own here: LinkItems is filled only for a valid selection, and an
  // empty LinkItems has already returned.
  UnlinkClient(Items[size_t(SelInd)].ID, LinkItems[size_t(r)].Code);
  LoadLinkTT();
}

void TFormListTorgT::RequestGPS() {
  TFormDuma2 wait(this);
  wait.show();
  // The reps:: prefix is needed because this method has the same name and would hide the free
  // function. The query is built from the address, house and block as typed, and the answer only
  // fills the two fields; SaveRecTT stores it. An answer with neither an error nor ok set leaves
  // the fields alone without a message.
  const GeoAnswer a =
      reps::RequestGPS(*IdHTTPReq, GeocoderHost(), GeocoderQuery(EditAdres->text(), EditBild->text(), EditSubBild->text()));
  wait.hide();
  if (!a.error.isEmpty()) {
    ShowMessage(MsgRequest{QStringLiteral("Ошибка"), a.error, MsgIcon::Error});
    return;
  }
  if (!a.ok) return;
  EdLat->setText(a.lat);
  EdLon->setText(a.lon);
}

// ---- "Адрес" ----

QString& TFormEditAdrObj::Result() {
  // One string serves all instances and outlives the dialog. Each new window clears it, so a
  // caller must read it before opening another.
  static QString r;
  return r;
}

TFormEditAdrObj::TFormEditAdrObj(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormEditAdrObj"));
  setWindowTitle(QStringLiteral("Адрес"));
  Result().clear();
  auto* l = new QVBoxLayout(this);
  EdFind = namedEdit(this, "EdFind", QStringLiteral("Поиск"));
  CBoxReg = new QCheckBox(QStringLiteral("с учетом регистра"), this);
  CBoxReg->setObjectName(QStringLiteral("CBoxReg"));
  CBoxReg->setChecked(true);
  LBoxFind = new QListWidget(this);
  LBoxFind->setObjectName(QStringLiteral("LBoxFind"));
  // The list sorts itself, so its rows need not follow the order in which FindAddresses returned
  // them.
  LBoxFind->setSortingEnabled(true);
  EdAdres = namedEdit(this, "EdAdres", QStringLiteral("Адрес"));
  EdAdres->setReadOnly(true);
  ButSave = NamedButton(this, "ButSave", QStringLiteral("Сохранить"));
  auto* row = new QHBoxLayout;
  row->addWidget(EdFind, 1);
  row->addWidget(CBoxReg);
  l->addLayout(row);
  l->addWidget(LBoxFind, 1);
  l->addWidget(new QLabel(QStringLiteral("Адрес"), this));
  l->addWidget(EdAdres);
  l->addWidget(ButSave);
  connect(EdFind, &QLineEdit::textChanged, this, [this] { FindAdr(); });
  connect(CBoxReg, &QCheckBox::toggled, this, [this] { FindAdr(); });
  // EdAdres is read-only, so clicking a found line is the only way an address gets into it; text
  // typed in the search box is not taken over.
  connect(LBoxFind, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { EdAdres->setText(it->text()); });
  connect(ButSave, &QPushButton::clicked, this, [this] {
    Result() = EdAdres->text();
    accept();
  });
  resize(640, 480);
  FormCreate();
}

// Runs anew on each change of the text or the case box. The address already picked in EdAdres is
// not touched by a new search.
void TFormEditAdrObj::FindAdr() {
  LBoxFind->clear();
  LBoxFind->addItems(FindAddresses(EdFind->text(), CBoxReg->isChecked()));
}

// ---- "Список торговых округов" ----

TFormEditDistrict::TFormEditDistrict(QWidget* parent) : TFormEditStandart(parent) {
  setObjectName(QStringLiteral("FormEditDistrict"));
  setWindowTitle(QStringLiteral("Список торговых округов"));
  SetFind.reset();  // typing never opens the editor; the double click does
  StGEdit->SetColCount(3);
  StGEdit->SetColWidth(0, 45);
  StGEdit->SetColWidth(1, 240);
  StGEdit->SetColWidth(2, 60);
  // Column 2 calls a district active from Nom() 1 up, the same test by which addDistricts offers
  // it in the outlet window's boxes.
  StGEdit->BindTexts<TGrElem>([](const TGrElem& e, int col, int) -> QString {
    switch (col) {
      case 0: return QStringLiteral("%1").arg(e.RecGr.Kod(), 5);
      case 1: return e.RecGr.Name();
      case 2: return e.RecGr.Nom() >= 1 ? QStringLiteral("Акт.") : QStringLiteral("Неакт.");
      default: return {};
    }
  });
  // Never answers 0, which is fine for different elements because SetData gives each one its own
  // code.
  StGEdit->BindCompare<TGrElem>([](const TGrElem& a, const TGrElem& b) { return a.RecGr.Kod() > b.RecGr.Kod() ? 1 : -1; });
  // Only the name column may be edited in place; the code is fixed by position and the state is
  // switched by ChAkt.
  StGEdit->OnSelectCell = [this](int acol, int) { FEdit = acol == 1; };
  StGEdit->OnDblClick = [this] {
    if (StGEdit->Col() == 1)
      OpenGEdit(StGEdit->Cells(StGEdit->Col(), StGEdit->Row()), false);
    else if (StGEdit->Col() == 2)
      ChAkt();
  };
  auto* menu = new QMenu(this);
  MenuAkt = menu->addAction(QStringLiteral("Сделать соту активной / не активной"));
  MenuAkt->setObjectName(QStringLiteral("MenuAkt"));
  MenuAkt->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  MenuAkt->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // Adding the action to the window as well lets Ctrl+A work while the focus is anywhere inside
  // it, without the menu being open.
  addAction(MenuAkt);
  connect(MenuAkt, &QAction::triggered, this, [this] { ChAkt(); });
  StGEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGEdit, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& p) { menu->popup(StGEdit->viewport()->mapToGlobal(p)); });
  FormCreate();
}

bool TFormEditDistrict::UseBlock() { return !handheldStorage().KeepsFieldTables(); }

void TFormEditDistrict::showEvent(QShowEvent* e) {
  // The base handler goes first, so the headings written below are not overwritten by it.
  TFormEditStandart::showEvent(e);
  StGEdit->SetCells(0, 0, QStringLiteral("Код"));
  StGEdit->SetCells(1, 0, QStringLiteral("        Наименование"));
  StGEdit->SetCells(2, 0, QStringLiteral("Вкл/Выкл"));
}

void TFormEditDistrict::SetData() {
  StGEdit->FreeAll();
  const DistrictList& l = TradeDistricts();
  for (int n = 1; n <= 200; ++n) {
    TGrElem e;
    e.RecGr = l[size_t(n - 1)];
    // The code is set from the position, whatever the stored entry holds; 200 still fits in the
    // byte. Inactive entries are shown too, so that they can be switched on, and the grid holds
    // copies, so edits reach the list only through SaveData.
    e.RecGr.setKod(static_cast<uint8_t>(n));
    StGEdit->Insert(std::make_unique<TGrElem>(e));
  }
}

void TFormEditDistrict::SaveData() {
  DistrictList l = TradeDistricts();
  for (int i = 0; i < StGEdit->Count(); ++i) {
    const TGrupName& r = StGEdit->As<TGrElem>(i)->RecGr;
    // Each entry goes back by its code and not by its grid row, so the sort order does not matter:
    // code 7 lands in l[6]. Codes outside 1 to 200 are skipped to stay inside the list.
    if (r.Kod() >= 1 && r.Kod() <= 200) l[size_t(r.Kod() - 1)] = r;
  }
  if (handheldStorage().KeepsFieldTables()) {
    // A failed save raises an exception, so the caller does not take the changes as stored.
    if (!SaveDistrictList(l)) throw std::runtime_error("Список торговых округов не сохранен");
  } else {
    TradeDistricts() = l;
  }
}

void TFormEditDistrict::InGrid(int acol, int arow) {
  if (acol != 1 || arow < 0 || arow >= StGEdit->Count()) return;
  // Names are cut to 40 characters. Here arow already counts elements from 0, unlike the grid row
  // in ChAkt.
  StGEdit->As<TGrElem>(arow)->RecGr.setName(GEditText().left(40));
}

void TFormEditDistrict::ChAkt() {
  // Row() counts the heading rows too: with one fixed row, grid row 3 is element 2. On a heading
  // the result is negative and nothing happens.
  const int i = StGEdit->Row() - StGEdit->FixedRows();
  if (i < 0 || i >= StGEdit->Count()) return;
  TGrupName& r = StGEdit->As<TGrElem>(i)->RecGr;
  ToggleDistrict(r, r.Kod());
  StGEdit->GridRefresh();
}

}  // namespace lmw::reps
