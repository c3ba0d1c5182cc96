#include "shell/ui/operators/FormInsp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/grids/StGGrid.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/ListElems.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"
#include "shell/CommonBlock.h"
#include "shell/Insp.h"
#include "shell/operators/OperRights.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/journals/FormJournal.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::shell {

// ---- the inspector ----

TFormInspUser::TFormInspUser(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormInspUser"));
  setWindowTitle(QStringLiteral("Инспектор действий пользователя"));
  setAttribute(Qt::WA_DeleteOnClose, false);  // one window for the whole run
  // No border icons: the reason is confirmed with "Сохранить".
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  LabDoc = new QLabel(this);
  LabWork = new QLabel(this);
  EditReason = new QLineEdit(this);
  EditReason->setMaxLength(100);
  BBSave = new QPushButton(QStringLiteral("Сохранить"), this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Документ"), LabDoc);
  form->addRow(QStringLiteral("Действие"), LabWork);
  form->addRow(QStringLiteral("Причина"), EditReason);
  auto* lay = new QVBoxLayout(this);
  lay->addLayout(form);
  lay->addWidget(BBSave, 0, Qt::AlignRight);
  connect(BBSave, &QPushButton::clicked, this, [this] { BBSaveClick(); });
  resize(420, 150);
  FormCreate();
}

void TFormInspUser::SetReason(int DocType, int WorkType, int DocNom, int SdKod, int PlKod, double Sum,
                              TDateTime DocDate) {
  rec_ = TReason();
  rec_.setDocType(DocType);
  rec_.setWorkType(WorkType);
  rec_.setDocNom(DocNom);
  rec_.setSdKod(SdKod);
  rec_.setPlKod(PlKod);
  rec_.setSum(Sum);
  rec_.setDocDate(DocDate);
  LabDoc->setText(DocTypeStr(DocType));
  LabWork->setText(WorkTypeStr(WorkType));
}

void TFormInspUser::showEvent(QShowEvent* e) {
  recorded_ = false;  // until "Сохранить" stores it
  TFormFundament::showEvent(e);
  EditReason->setFocus();  // the previous reason stays offered
}

void TFormInspUser::BBSaveClick() {
  recorded_ = RecordReason(rec_, EditReason->text());
  if (recorded_)
    accept();
  else
    reject();
}

TFormInspUser& FormInspUser() {
  static QPointer<TFormInspUser> w;
  if (!w) w = new TFormInspUser(TFormFundament::MainWindow());
  return *w;
}

bool AskReason(int DocType, int WorkType, int DocNom, int SdKod, int PlKod, double Sum, TDateTime DocDate) {
  TFormInspUser& w = FormInspUser();
  w.SetReason(DocType, WorkType, DocNom, SdKod, PlKod, Sum, DocDate);
  w.exec();
  return w.Recorded();
}

// ---- the journal ----

namespace {

QString operName(int32_t code) { return operList().StOperName(code); }

QString sumText(double v, bool plain) { return FmtKolType(12, 2, plain ? QStringLiteral("f") : QStringLiteral("n"), v); }

// Positions a document window: Find (mode 3, number), or Find (number) of
// the money journal. A placeholder keeps the call.
void invokeFind(QObject* w, const QList<int>& args) { InvokeWindow(w, "Find", args); }

}  // namespace

TFormInspMag::TFormInspMag(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormInspMag"));
  setWindowTitle(QStringLiteral("Журнал действий пользователей"));
  StGInfo = new TStGGrid(this);
  StGInfo->SetColCount(10);
  StGInfo->SetRowSelect(true);
  const QStringList titles = {QStringLiteral("Дата"),           QStringLiteral("Пользователь"), QStringLiteral("Документ"),
                              QStringLiteral("Действие"),       QStringLiteral("Дата документа"),
                              QStringLiteral("Номер"),          QStringLiteral("Сумма"),        QStringLiteral("Получил"),
                              QStringLiteral("Сдал"),           QStringLiteral("Причина")};
  const int widths[] = {110, 110, 100, 100, 90, 80, 90, 150, 150, 150};
  for (int c = 0; c < 10; ++c) {
    StGInfo->SetCells(c, 0, titles[c]);
    StGInfo->SetColWidth(c, widths[c]);
  }
  StGInfo->BindTexts<TInspRec>([this](const TInspRec&, int col, int row) { return CellText(col, row); });
  StGInfo->OnDblClick = [this] { StGInfoDblClick(); };
  StGInfo->OnSelectCell = [this](int, int) { QMetaObject::invokeMethod(this, [this] { StGInfoSelectCell(); }, Qt::QueuedConnection); };

  PageControl = new QTabWidget(this);
  MemoInfo = new QPlainTextEdit(PageControl);
  MemoInfo->setReadOnly(true);
  PageControl->addTab(MemoInfo, QStringLiteral("Информация"));
  auto* filter = new QWidget(PageControl);
  MEDatB = new QLineEdit(filter);
  MEDatE = new QLineEdit(filter);
  for (QLineEdit* e : {MEDatB, MEDatE}) e->setInputMask(QStringLiteral("99.99.99;_"));
  CBoxUser = new QComboBox(filter);
  CBoxUser->addItem(QStringLiteral("Все пользователи"));
  for (int i = 1; i < operList().Count(); ++i) CBoxUser->addItem(operList().Items(i).Oper.Name());
  CBoxDoc = new QComboBox(filter);
  CBoxDoc->addItem(QStringLiteral("все документы"));
  for (int k = 1; k <= 8; ++k) CBoxDoc->addItem(DocTypeStr(k));
  ButRef = new QPushButton(QStringLiteral("Обновить"), filter);
  CBoxSp = new QCheckBox(QStringLiteral("Суммы без пробелов"), filter);
  LabStatus = new QLabel(filter);
  auto* fl = new QFormLayout(filter);
  auto* dates = new QHBoxLayout;
  dates->addWidget(MEDatB);
  dates->addWidget(new QLabel(QStringLiteral("по"), filter));
  dates->addWidget(MEDatE);
  fl->addRow(QStringLiteral("Даты с"), dates);
  fl->addRow(QStringLiteral("Пользователь"), CBoxUser);
  fl->addRow(QStringLiteral("Документ"), CBoxDoc);
  auto* row = new QHBoxLayout;
  row->addWidget(ButRef);
  row->addWidget(CBoxSp);
  row->addWidget(LabStatus, 1);
  fl->addRow(row);
  PageControl->addTab(filter, QStringLiteral("Фильтр"));
  PageControl->setCurrentIndex(1);
  BitBtn1 = new QPushButton(QStringLiteral("Выход"), this);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(StGInfo, 1);
  lay->addWidget(PageControl);
  lay->addWidget(BitBtn1, 0, Qt::AlignRight);

  PMenu = new QMenu(this);
  MenuExpotExcel = PMenu->addAction(QStringLiteral("Экспорт в Excel"));
  MenuExpotCalc = PMenu->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"));
  StGInfo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGInfo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenu->popup(StGInfo->viewport()->mapToGlobal(p)); });
  connect(MenuExpotExcel, &QAction::triggered, this, [this] { MenuExpotExcelClick(); });
  connect(MenuExpotCalc, &QAction::triggered, this, [this] { MenuExpotCalcClick(); });
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
  connect(CBoxSp, &QCheckBox::clicked, this, [this] { CBoxSpClick(); });
  connect(CBoxUser, &QComboBox::activated, this, [this](int) { CBoxUserExit(); });
  connect(CBoxDoc, &QComboBox::currentIndexChanged, this, [this](int) { CBoxDocChange(); });
  connect(MEDatB, &QLineEdit::editingFinished, this, [this] { MEDatBExit(); });
  connect(MEDatE, &QLineEdit::editingFinished, this, [this] { MEDatEExit(); });

  const int year = sys::clock().today().year();
  SelDatB = fromQDate(QDate(year - 5, 1, 1));
  SelDatE = fromQDate(QDate(year + 10, 1, 1));
  MEDatB->setText(JournalDateText(SelDatB));
  MEDatE->setText(JournalDateText(SelDatE));
  resize(900, 520);
  FormCreate();
  StGInfoSetData();
}

QString TFormInspMag::CellText(int col, int row) {
  const TReason& r = StGInfo->As<TInspRec>(row)->Rec;
  switch (col) {
    case 0: return JournalDateTimeText(r.Date());
    case 1: return operName(r.OperCode());
    case 2: return DocTypeStr(r.DocType());
    case 3: return WorkTypeStr(r.WorkType());
    case 4: return JournalDateText(r.DocDate());
    case 5: return QStringLiteral("%1").arg(r.DocNom(), 12);
    case 6: return sumText(r.Sum(), CBoxSp->isChecked());
    case 7: return NameKl(r.PlKod(), true);
    case 8: return NameKl(r.SdKod(), true);
    case 9: return r.SReason();
  }
  return {};
}

void TFormInspMag::StGInfoSetData() {
  StGInfo->FreeAll();
  VRCount = ItRCount = 0;
  try {
    const InspRows rows = ReadReasons({SelDatB, SelDatE, SelOperCode, SelDocType});
    ItRCount = rows.total;
    for (const TReason& r : rows.rows) {
      StGInfo->AtInsert(StGInfo->Count(), std::make_unique<TInspRec>(TInspRec::Create01(r)));
      ++VRCount;
    }
  } catch (const StoreLockCancelled&) {
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  StGInfo->GridRefresh();
  LabStatus->setText(QStringLiteral("Показано ") + QString::number(VRCount) + QStringLiteral(" записей из ") +
                     QString::number(ItRCount));
  StGInfoSelectCell();
}

void TFormInspMag::StGInfoSelectCell() {
  MemoInfo->clear();
  if (StGInfo->Count() == 0 || StGInfo->SelInd() < 0 || StGInfo->SelInd() >= StGInfo->Count()) return;
  const TReason& r = StGInfo->SelAs<TInspRec>()->Rec;
  const QStringList lines = {QStringLiteral("Дата ") + JournalDateTimeText(r.Date()),
                             QStringLiteral("Оператор - ") + operName(r.OperCode()),
                             QStringLiteral("Документ - ") + DocTypeStr(r.DocType()),
                             QStringLiteral("Действие - ") + WorkTypeStr(r.WorkType()),
                             QStringLiteral("Номер ") + QStringLiteral("%1").arg(r.DocNom(), 12),
                             QStringLiteral("Дата документа ") + JournalDateText(r.DocDate()),
                             QStringLiteral("Сумма ") + sumText(r.Sum(), false),
                             QStringLiteral("Получил ") + NameKl(r.PlKod(), true),
                             QStringLiteral("Сдал ") + NameKl(r.SdKod(), true),
                             QStringLiteral("Причина ") + r.SReason()};
  MemoInfo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFormInspMag::StGInfoDblClick() {
  if (StGInfo->Count() == 0 || StGInfo->SelInd() < 0) return;
  const TReason& r = StGInfo->SelAs<TInspRec>()->Rec;
  const InspOpen o = InspDocTarget(r.DocType());
  if (o.windows.empty()) return;
  if (globals().FlagVideoS && !CurrentOperDopRight(o.right1) && !CurrentOperDopRight(o.right2)) {
    ShowMessCode(201);
    return;
  }
  const int nom = r.DocNom();
  for (const InspTarget& t : o.windows) {
    WindowRequest req;
    req.className = t.className;
    req.subsystem = t.subsystem;
    req.owner = this;
    if (o.moneyJournal) req.args = {nom};
    QObject* w = windowRegistry().create(req);
    if (!w) continue;
    invokeFind(w, o.moneyJournal ? QList<int>{nom} : QList<int>{3, nom});
    if (t.modal)
      ShowWindowModal(w);
    else
      ShowWindow(w);
  }
}

void TFormInspMag::dateExit(QLineEdit* edit, TDateTime& value) {
  TDateTime t;
  if (ParseJournalDate(edit->text(), t)) {
    value = t;
    return;
  }
  edit->setFocus();  // the previous bound stays
}

void TFormInspMag::MEDatBExit() { dateExit(MEDatB, SelDatB); }
void TFormInspMag::MEDatEExit() { dateExit(MEDatE, SelDatE); }
void TFormInspMag::CBoxUserExit() { SelOperCode = CBoxUser->currentIndex() < 0 ? 0 : CBoxUser->currentIndex(); }
void TFormInspMag::CBoxDocChange() { SelDocType = CBoxDoc->currentIndex() < 0 ? 0 : CBoxDoc->currentIndex(); }
void TFormInspMag::CBoxSpClick() { StGInfo->GridRefresh(); }
void TFormInspMag::MenuExpotExcelClick() { ExportStGToExcel(StGInfo, this); }

void TFormInspMag::MenuExpotCalcClick() {
  CBoxSp->setChecked(true);  // sums go over as plain numbers
  StGInfo->GridRefresh();
  ExportStGToCalc(StGInfo, this);
}

}  // namespace lmw::shell
