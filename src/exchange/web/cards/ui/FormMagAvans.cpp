/*
 * Shows the shop's prepayment orders in a grid and carries the actions on them: adding, editing,
 * marking as deleted, printing, the prepayment receipt and the exchange with the hub window.
 * LoadList reads the filters into Items, and the grid callbacks draw straight from Items, so
 * adding, editing and deleting store one record and then reload. The constructor decides between a
 * central place, which views and loads from the server, and a shop, which edits. Closing the
 * journal saves the window size and, in a shop with the card service, sends the orders. The second
 * dialog edits one order through a reference, and the journal stores it only after the dialog is
 * accepted.
 */
#include "exchange/web/cards/ui/FormMagAvans.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "common/CommonStorage.h"
#include "common/PleaseWait.h"
#include "common/ui/grids/GridExport.h"
#include "exchange/web/WebStorage.h"
#include "exchange/web/cards/Avans.h"
#include "exchange/web/cards/ui/CardsGrid.h"
#include "exchange/web/cards/ui/CardsPreview.h"
#include "kkm/ui/KkmCallers.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/report/Report.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "shell/operators/OperRights.h"

namespace lmw::web {

namespace {
const QString kAll = QStringLiteral("(все)");
// One width per column of StGList; the constructor's loop runs to 9, so a new column needs its
// heading, its width and a new loop limit together.
const int kWidths[9] = {40, 60, 100, 200, 80, 150, 150, 60, 100};

QString money(double v) { return FmtKolType(2, 0, QStringLiteral("n"), v).trimmed(); }

// The hub exchange window the journal's sends go through: the one open, or
// the shared hidden one.
QObject* hubWindow(QObject* owner) {
  // An open window is preferred, so a second one is not made beside it. Callers reach its methods
  // by name through invokeMethod, so the strings they pass must match the method names letter for
  // letter; the compiler does not check them.
  shell::WindowRegistry& reg = shell::windowRegistry();
  if (QObject* o = reg.current(QStringLiteral("TFormWorkHubServer"))) return o;
  return reg.hidden({QStringLiteral("TFormWorkHubServer"), 29, {}, owner, {}});
}

// A value of the order document's data set; the sums as the document shows them.
QVariant docValue(const TRecAvans& r, const QString& var) {
  // Sums are turned into text here, before the general lookup, so a template gets them formatted.
  // PrintTime is the clock at the moment the report asks for it, not a field of the order.
  if (var == QLatin1String("Sum1")) return money(r.Sum1());
  if (var == QLatin1String("Sum2")) return money(r.Sum2());
  if (var == QLatin1String("SumAvans")) return money(r.SumAvans());
  if (var == QLatin1String("PrintTime"))
    return sys::clock().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
  return AvansDocValue(r, var);
}
}  // namespace

// The order of the steps matters: the filters, the grid and the shop list must exist before
// LoadList reads them, and the object name must be set before LoadSize builds its key from it.
TFormMagAvans::TFormMagAvans(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormMagAvans"));
  resize(1100, 600);
  const Globals& g = globals();
  bool sql = false;
  // RunTwin takes two functions, one for each kind of storage. The first is empty and the second
  // only sets the flag, so the call serves as a test of which storage is in use.
  webStorage().RunTwin([] {}, [&] { sql = true; });
  // All three conditions are needed: a server name that is not blank, the root flag and the
  // storage that runs the second function. With any of them missing the window works as a shop's
  // journal.
  central_ = !g.DiscountServer.trimmed().isEmpty() && g.DiscountRoot && sql;
  auto* top = new QVBoxLayout(this);
  auto* pages = new QTabWidget(this);
  top->addWidget(pages);
  auto* p = new QWidget(pages);
  pages->addTab(p, QStringLiteral("Список"));
  auto* l = new QHBoxLayout(p);
  auto* left = new QVBoxLayout;
  QDate from, to;
  AvansDefaultPeriod(sys::clock().now().date(), from, to);
  DTPicDatB = CardsDateEdit(p, from, "DTPicDatB");
  DTPicDatE = CardsDateEdit(p, to, "DTPicDatE");
  ComBoxTT = new QComboBox(p);
  ComBoxTT->setObjectName(QStringLiteral("ComBoxTT"));
  CLBoxStatus = new QListWidget(p);
  CLBoxStatus->setObjectName(QStringLiteral("CLBoxStatus"));
  // The status code is kept in the item's UserRole, where LoadList reads it back, so the shown
  // text can change freely. All items start checked, so the first load asks for each status
  // listed.
  for (int32_t code : kAvansStatuses) {
    auto* it = new QListWidgetItem(AvansStatusText(code), CLBoxStatus);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Checked);
    it->setData(Qt::UserRole, code);
  }
  left->addLayout(Labeled(QStringLiteral("Дата"), DTPicDatB));
  left->addLayout(Labeled(QStringLiteral("до"), DTPicDatE));
  left->addLayout(Labeled(QStringLiteral("Отдел"), ComBoxTT));
  left->addWidget(CLBoxStatus);
  ButRefresh = CardsButton(p, QStringLiteral("Обновить"), "ButRefresh");
  ButEdit = CardsButton(p, QStringLiteral("Изменить"), "ButEdit");
  ButDel = CardsButton(p, QStringLiteral("Удалить"), "ButDel");
  ButAdd = CardsButton(p, QStringLiteral("Добавить"), "ButAdd");
  ButPrintRep = CardsButton(p, QStringLiteral("Печать отчета"), "ButPrintRep");
  ButPrintCheck = CardsButton(p, QStringLiteral("Печать чека"), "ButPrintCheck");
  ButPrintDoc = CardsButton(p, QStringLiteral("Печать док-та"), "ButPrintDoc");
  ButLoadServer = CardsButton(p, QStringLiteral("Загрузить с сервера"), "ButLoadServer");
  for (QPushButton* b : {ButRefresh, ButEdit, ButDel, ButAdd, ButPrintRep, ButPrintCheck, ButPrintDoc, ButLoadServer})
    left->addWidget(b);
  left->addStretch(1);
  l->addLayout(left);
  StGList = new TCardsGrid(p,
                           {QString(), QStringLiteral("Дата"), QStringLiteral("ТТ"),
                            QStringLiteral("Наименование товара"), QStringLiteral("Сумма предоплаты"),
                            QStringLiteral("ФИО"), QStringLiteral("Телефон"), QStringLiteral("Срок поставки"),
                            QStringLiteral("Статус")},
                           "StGList");
  // The callbacks index Items directly and keep no copy, so each change of Items has to be
  // followed by refresh() before the grid draws again.
  StGList->count = [this] { return int(Items.size()); };
  StGList->text = [this](int r, int c) { return AvansCell(Items[size_t(r)], c, r); };
  // Only the status cell is coloured.
  StGList->color = [this](int r, int c) { return c == 8 ? AvansStatusColor(Items[size_t(r)].Rec.Status()) : 0u; };
  for (int c = 0; c < 9; ++c) StGList->setColumnWidth(c, kWidths[c]);
  AddGridExportActions(StGList, this, false);
  // A double click arrives even while the edit button is disabled, which is why ButEditClick tests
  // the button's state itself.
  connect(StGList, &QTableView::doubleClicked, this, [this] { ButEditClick(); });
  l->addWidget(StGList, 1);

  connect(ButRefresh, &QPushButton::clicked, this, [this] { LoadList(); });
  connect(ButEdit, &QPushButton::clicked, this, [this] { ButEditClick(); });
  connect(ButDel, &QPushButton::clicked, this, [this] { ButDelClick(); });
  connect(ButAdd, &QPushButton::clicked, this, [this] { ButAddClick(); });
  connect(ButPrintRep, &QPushButton::clicked, this, [this] { ButPrintRepClick(); });
  connect(ButPrintCheck, &QPushButton::clicked, this, [this] { ButPrintCheckClick(); });
  connect(ButPrintDoc, &QPushButton::clicked, this, [this] { ButPrintDocClick(); });
  connect(ButLoadServer, &QPushButton::clicked, this, [this] { ButLoadServerClick(); });

  // The editor is a replaceable function, so the add and edit handlers can run without a dialog.
  // The dialog here lives on the stack; WA_DeleteOnClose must stay off, or Qt would delete an
  // object that the scope destroys as well.
  editOrder = [this](TAvansElem& e, bool flagEdit) {
    TFormNewPosAvans d(this, flagEdit, e);
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    return d.exec() == QDialog::Accepted;
  };

  // A failure to prepare the file is reported, but the window still opens.
  try {
    EnsureAvansFile();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  QStringList shops;
  // The central place only views the orders: the three editing buttons are off and the shop filter
  // is filled from the log. In a shop the server button is hidden and the filter holds just
  // "(все)".
  if (central_) {
    ButAdd->setEnabled(false);
    ButDel->setEnabled(false);
    ButEdit->setEnabled(false);
    shops = webStorage().LogShops();
  } else {
    ButLoadServer->setVisible(false);
  }
  // Sorted before "(все)" is added, so that entry stays first and index 0 selects it.
  shops.sort();
  ComBoxTT->addItem(kAll);
  ComBoxTT->addItems(shops);
  ComBoxTT->setCurrentIndex(0);
  LoadList();
  FlagOne = false;
  L.clear();
  LoadSize();
  setWindowTitle(ModeCaption(QStringLiteral("Журнал предоплат и заказов")));
  FormCreate();
}

TFormMagAvans::~TFormMagAvans() = default;

// The pointer is null without a selection and is good only until Items changes. Handlers that
// reload the list copy the element first.
const TAvansElem* TFormMagAvans::selected() const {
  return StGList->selectedOf(Items);
}

// Collects the checked status codes, the period and the shop, and refills Items through
// LoadAvansList. If the load throws, the message is shown and the grid displays whatever Items
// holds by then.
void TFormMagAvans::LoadList() {
  std::vector<int32_t> set;
  for (int i = 0; i < CLBoxStatus->count(); ++i)
    if (CLBoxStatus->item(i)->checkState() == Qt::Checked) set.push_back(CLBoxStatus->item(i)->data(Qt::UserRole).toInt());
  PleaseWait wait;
  Items.clear();
  // The grid is refreshed right after the clearing, so it does not ask for rows that no longer
  // exist while the load runs.
  StGList->refresh();
  // "(все)" is only a caption; the loader receives an empty shop name for it.
  const QString shop = ComBoxTT->currentText() == kAll ? QString() : ComBoxTT->currentText();
  try {
    LoadAvansList(DayOf(DTPicDatB), DayOf(DTPicDatE), set, shop, Items);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  StGList->refresh();
}

// The new order exists only in the local element until the editor returns true. Cancelling, or an
// unset editOrder, leaves without storing or reloading.
void TFormMagAvans::ButAddClick() {
  TAvansElem e = TAvansElem::CreateNew();
  if (!editOrder || !editOrder(e, false)) return;
  try {
    if (!StoreAvans(e.Rec)) MesError(QStringLiteral("Запись не сохранена."));
  } catch (const std::exception& ex) {
    MesError(QString::fromUtf8(ex.what()));
  }
  LoadList();
}

void TFormMagAvans::ButEditClick() {
  const TAvansElem* s = selected();
  if (!s || !ButEdit->isEnabled()) return;
  // The editor works on a copy, so a cancelled edit leaves the row in Items as it was.
  TAvansElem e = *s;
  if (!editOrder || !editOrder(e, true)) return;
  try {
    if (!StoreAvans(e.Rec)) MesError(QStringLiteral("Запись не сохранена."));
  } catch (const std::exception& ex) {
    MesError(QString::fromUtf8(ex.what()));
  }
  LoadList();
}

void TFormMagAvans::ButDelClick() {
  if (!shell::CurrentOperIsAdmin()) {
    operList().IsRight(0x20000, true);  // the rights message
    return;
  }
  const TAvansElem* s = selected();
  if (!s || !MesQuestionWarn(QStringLiteral("Удалить запись ?"))) return;
  // The mark is set on a copy that goes through the same StoreAvans as an edit; the row in Items
  // is replaced only by the reload.
  TRecAvans r = s->Rec;
  r.setFlagDel(true);  // kept in the file, only marked
  try {
    if (!StoreAvans(r)) MesError(QStringLiteral("Запись не сохранена."));
  } catch (const std::exception& ex) {
    MesError(QString::fromUtf8(ex.what()));
  }
  LoadList();
}

void TFormMagAvans::ButLoadServerClick() {
  if (!central_) return;
  {
    // The inner block ends the wait notice before message 90 appears.
    PleaseWait wait(QStringLiteral("Загрузка предоплат с сервера..."));
    QMetaObject::invokeMethod(hubWindow(this), "LoadAvansOfServer");
  }
  ShowMessCode(90);
}

void TFormMagAvans::ButPrintDocClick() {
  const TAvansElem* s = selected();
  if (!s) return;
  FlagOne = true;
  std::unique_ptr<report::Report> r = LoadCardsTemplate(QStringLiteral("FRDoc"));
  if (!r) return;
  // The data set's function holds its own copy of the record, so the preview does not depend on
  // Items, which a reload may replace while the report is open.
  const TRecAvans rec = s->Rec;
  r->addDataSet({QStringLiteral("FRDataSetDoc"), 1, [rec](int, const QString& v, QVariant& out) { out = docValue(rec, v); }});
  Preview = PreviewCardsReport(this, std::move(r));
}

void TFormMagAvans::ButPrintRepClick() {
  FlagOne = false;
  L = Items;
  bool sql = false;
  // The same test as in the constructor, but without the server and root conditions; here it picks
  // the template and the source of the shop code.
  webStorage().RunTwin([] {}, [&] { sql = true; });
  std::unique_ptr<report::Report> r = LoadCardsTemplate(sql ? QStringLiteral("FRRep2") : QStringLiteral("FRRep"));
  if (!r) return;
  // A separate copy for the report's function, because FormClose clears L and the next print
  // overwrites it.
  std::vector<TAvansElem> list = L;
  double total = 0;
  // The raw sums are added and only the total is formatted, so rounding of the single rows does
  // not build up.
  for (const TAvansElem& e : list) total += e.Rec.SumAvans();
  r->addDataSet({QStringLiteral("FRDataSetDoc"), int(list.size()), [list](int i, const QString& v, QVariant& out) {
                   if (i >= 0 && size_t(i) < list.size()) out = docValue(list[size_t(i)].Rec, v);
                 }});
  const QString datB = DTPicDatB->date().toString(QStringLiteral("dd.MM.yyyy"));
  const QString datE = DTPicDatE->date().toString(QStringLiteral("dd.MM.yyyy"));
  // With the second kind of storage the heading shows the filter's text, "(все)" included;
  // otherwise it shows this workstation's own shop code.
  const QString shop = sql ? ComBoxTT->currentText() : globals().DiscountShopCode;
  r->addDataSet({QStringLiteral("FRDataSetRepZ"), 1, [=](int, const QString& v, QVariant& out) {
                   if (v == QLatin1String("DatB")) out = datB;
                   if (v == QLatin1String("DatE")) out = datE;
                   if (v == QLatin1String("ShopCode")) out = shop;
                   if (v == QLatin1String("SumItog")) out = money(total);
                 }});
  Preview = PreviewCardsReport(this, std::move(r));
}

void TFormMagAvans::ButPrintCheckClick() {
  const TAvansElem* s = selected();
  if (!s) return;
  const int model = globals().ModelFR;
  if (model == 1) return;  // that register's window takes no prepayment receipt
  // Models 2 to 4 go on to the receipt. For example, 0 and 5 get the message, 1 has already left
  // silently and 3 passes.
  if (model < 2 || model > 4) {
    ShowMessage({QStringLiteral("Сообщение."), kkm::NoModelText(), MsgIcon::Warning});
    return;
  }
  // The receipt has a single line with the goods' name cut to 120 characters, quantity 1 and the
  // prepayment as its sum. The line is a local that the list only points to, so it must outlive
  // the dialog; the modal exec() below ensures that.
  TNkElem line = TNkElem::CreateDef();
  line.tl.setName(s->Rec.NameT().trimmed().left(120));
  line.tl.setKol(1);
  line.tl.setCzg(s->Rec.SumAvans());
  kkm::LineList lines{&line};
  QObject* o = kkm::LoadListReceipt(s->Rec.Ind(), &lines, true, true, 0, 0);
  if (auto* d = qobject_cast<QDialog*>(o)) d->exec();
}

// The size is kept per window and operator: for operator 12 the key is "FormMagAvans_12". The
// constructor's size stays when nothing is stored or a stored side is not positive.
void TFormMagAvans::LoadSize() {
  int w = width(), h = height();
  if (commonStorage().readWindowSize(objectName() + QLatin1Char('_') + QString::number(globals().CurOperCode), w, h) &&
      w > 0 && h > 0)
    resize(w, h);
}

void TFormMagAvans::SaveSize() {
  // A maximized size is not written, so the last normal size stays stored.
  if (isMaximized()) return;
  commonStorage().writeWindowSize(objectName() + QLatin1Char('_') + QString::number(globals().CurOperCode), width(),
                                  height());
}

void TFormMagAvans::FormClose() {
  // Closing a dialog in Qt can pass through both closeEvent and done. The flag is set before any
  // work, so the saving and the sending happen once.
  if (closed_) return;
  closed_ = true;
  L.clear();
  // An error in saving the size must not stop the sending below or the closing itself.
  try {
    SaveSize();
  } catch (...) {
  }
  const Globals& g = globals();
  // A shop with the card service sends its orders as the journal closes.
  if (!g.DiscountShopCode.trimmed().isEmpty() && !g.DiscountServer.trimmed().isEmpty() && !g.DiscountRoot) {
    // The send is in the first function and the second is empty, so the other kind of storage
    // sends nothing.
    webStorage().RunTwin(
        [this] {
          try {
            QMetaObject::invokeMethod(hubWindow(this), "SendAvansToSrever");
          } catch (...) {
            // The window closes in any case.
          }
        },
        [] {});
  }
}

void TFormMagAvans::closeEvent(QCloseEvent* e) {
  FormClose();
  TFormFundament::closeEvent(e);
}

void TFormMagAvans::done(int r) {
  FormClose();
  TFormFundament::done(r);
}

// ---- "Предоплата и заказ" ----

TFormNewPosAvans::TFormNewPosAvans(QWidget* parent, bool newFlagEdit, TAvansElem& rec)
    : TFormFundament(parent), FlagEdit(newFlagEdit), Rec(rec) {
  setObjectName(QStringLiteral("FormNewPosAvans"));
  setWindowTitle(QStringLiteral("Предоплата и заказ"));
  // Rec refers to the caller's element, which must outlive the dialog. It is only read here;
  // ButSaveClick is what writes to it, so cancelling changes nothing.
  const TRecAvans& r = Rec.Rec;
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  // The fields use the "f" form and not the "n" form of money(), since ButSaveClick parses this
  // text back into numbers.
  const auto sum = [](double v) { return FmtKolType(1, 2, QStringLiteral("f"), v); };
  DTPDat = CardsDateEdit(this, toQDate(r.DocDat()), "DTPDat");
  f->addRow(QStringLiteral("Дата"), DTPDat);
  EdNameT = CardsField(this, f, QStringLiteral("Товар"), r.NameT(), "EdNameT");
  EdFio = CardsField(this, f, QStringLiteral("ФИО"), r.Fio(), "EdFio");
  EdTel = CardsField(this, f, QStringLiteral("Телефон"), r.Tel(), "EdTel");
  EdSum1 = CardsField(this, f, QStringLiteral("Стоимость ориентировочно"), sum(r.Sum1()), "EdSum1");
  EdSum2 = CardsField(this, f, QStringLiteral("Стоимость с учетом скидки"), sum(r.Sum2()), "EdSum2");
  EdSumAvans = CardsField(this, f, QStringLiteral("Сумма предоплаты"), sum(r.SumAvans()), "EdSumAvans");
  DTPDatPost = CardsDateEdit(this, toQDate(r.DatPost()), "DTPDatPost");
  f->addRow(QStringLiteral("Дата поставки"), DTPDatPost);
  ComBoxStatus = new QComboBox(this);
  ComBoxStatus->setObjectName(QStringLiteral("ComBoxStatus"));
  for (int32_t code : kAvansStatuses) ComBoxStatus->addItem(AvansStatusText(code), code);
  // A status code that is not in the list shows as the first entry.
  const int at = ComBoxStatus->findData(r.Status());
  ComBoxStatus->setCurrentIndex(at < 0 ? 0 : at);
  f->addRow(QStringLiteral("Статус"), ComBoxStatus);
  l->addLayout(f);
  SaveCancelRow(this, l, ButSave, ButCancel, [this] { ButSaveClick(); });
  // Without the main right an existing order changes only its status.
  if (FlagEdit && !shell::CurrentOperIsAdmin())
    for (QWidget* w : std::initializer_list<QWidget*>{DTPDat, EdNameT, EdFio, EdTel, EdSum1, EdSum2, EdSumAvans, DTPDatPost})
      w->setEnabled(false);
  FormCreate();
}

// Writes back all the fields, including those disabled for lack of the main right; they still hold
// the values the constructor put there. Texts are trimmed and cut to 250 characters.
void TFormNewPosAvans::ButSaveClick() {
  TRecAvans& r = Rec.Rec;
  r.setDocDat(fromQDate(DTPDat->date()));
  r.setNameT(EdNameT->text().trimmed().left(250));
  r.setFio(EdFio->text().trimmed().left(250));
  r.setTel(EdTel->text().trimmed().left(250));
  // Text that does not parse keeps the old sum: with 1500 stored, "abc" leaves 1500.
  r.setSum1(StrToFloatDefDot(EdSum1->text(), r.Sum1()));
  r.setSum2(StrToFloatDefDot(EdSum2->text(), r.Sum2()));
  r.setSumAvans(StrToFloatDefDot(EdSumAvans->text(), r.SumAvans()));
  r.setDatPost(fromQDate(DTPDatPost->date()));
  r.setStatus(ComBoxStatus->currentData().toInt());
  // Must come last: it ends exec() with Accepted, on which the caller stores the record.
  accept();
}

}  // namespace lmw::web
