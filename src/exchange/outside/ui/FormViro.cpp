/*
 * Builds the exchange window in code and runs its five pages: sending, receiving, the document
 * journal, stock comparison and settings. LoadProfile fills the controls from the ini file, and
 * SaveProfile gathers them back into a copy of Profile. The button handlers work from what the
 * controls show at that moment, hand it to Export, Answers or Compare, and then display the
 * result. Those that export, process answers, refresh the journal or compare stock return at once
 * when the outside storage is not available. The comparison tables read Compare.Rows directly
 * while drawing, so those rows may change only inside a reset of both models.
 */
#include "exchange/outside/ui/FormViro.h"

#include "exchange/outside/ui/FormExpXML.h"
#include "exchange/outside/ui/FormLoadAP.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTextEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QAbstractTableModel>
#include <QBrush>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>
#include <optional>

#include "base/dates/DateTime.h"
#include "base/messages/FileDialog.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/FileCopy.h"
#include "common/ui/grids/GridExport.h"
#include "base/messages/MessageBox.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/FormDuma.h"
#include "clients/KlientDir.h"
#include "exchange/outside/OutsideStorage.h"
#include "model/clients/KlElem.h"
#include "model/clients/KlientLookup.h"
#include "platform/ini/IniFile.h"
#include "exchange/outside/ui/OutsideUi.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::outside {

namespace {

// Made anew at each call, so loading and saving share no open ini object, and the path is asked of
// the file table each time.
ini::IniFile viroIni() { return ini::IniFile(fileTable().iniViro.path); }

}  // namespace

// A table of the comparison: its size, cells and shades asked of the
// comparison as the view draws them, so that a run makes no cell the
// screen does not show.
class TFormViro::CompareModel : public QAbstractTableModel {
 public:
  using Rows = std::function<int()>;
  using Cell = std::function<QString(int, int)>;
  using Shade = std::function<TViroCompare::Shade(int)>;
  // The callbacks are kept for the model's whole life and read the form's members through its
  // pointer. An empty shade means no row colours, and an empty header list means no captions.
  CompareModel(QObject* owner, Rows rows, Cell cell, Shade shade, QStringList headers)
      : QAbstractTableModel(owner), rows_(std::move(rows)), cell_(std::move(cell)), shade_(std::move(shade)),
        headers_(std::move(headers)) {}
  // A valid parent is a cell, and the cells of a flat table have no children; only the invisible
  // root has rows.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows_(); }
  // Eight goes together with the entries of compWidths in the constructor and the loop that
  // applies them.
  int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 8; }
  // Row and column go to the callbacks without a range check, so an index must belong to the
  // present row count. That is why rows are changed only through reset().
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return cell_(index.row(), index.column());
    // The split table passes no shade, and calling an empty std::function would throw, hence the
    // test before the call.
    if (role == Qt::BackgroundRole && shade_) {
      switch (shade_(index.row())) {
        case TViroCompare::Shade::Differs: return QBrush(QColor(127, 255, 212));
        case TViroCompare::Shade::OneSide: return QBrush(QColor(255, 255, 0));
        // Such a row falls through to the empty variant below, which leaves the view's own
        // background.
        case TViroCompare::Shade::Window: break;
      }
    }
    return {};
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // The bound covers a model without captions: it takes the base class's section numbers instead
    // of reading past the list.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
      return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  // The views drop their indexes and selection before the change and count the rows again after
  // it. The change must not throw, as endResetModel would then be skipped and the views would stay
  // in the middle of a reset.
  void reset(const std::function<void()>& change) {
    beginResetModel();
    change();
    endResetModel();
  }

 private:
  Rows rows_;
  Cell cell_;
  Shade shade_;
  QStringList headers_;
};

// The order matters: the widgets come first, then the connections, then the tick lists, and
// LoadProfile near the end, because it only ticks items that already exist and needs the combo
// boxes in place.
TFormViro::TFormViro(QWidget* owner) : TFormFundament(owner), Export(std::make_unique<TViroExport>()) {
  setObjectName(QStringLiteral("FormViro"));
  setWindowTitle(ModeCaption(QStringLiteral("Обмен данными \"MORVA\"")));
  auto* l = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  ComBoxProf = named(new QComboBox(this), "ComBoxProf");
  // Filled before currentIndexChanged is connected, so selecting the first item here does not
  // start LoadProfile while the other controls are still null. The index, 0 or 1, is what Load and
  // Save receive.
  ComBoxProf->addItems({QStringLiteral("профиль 1"), QStringLiteral("профиль 2")});
  top->addWidget(ComBoxProf, 0, 0);
  ButSave = named(new QPushButton(QStringLiteral("Сохранить профиль"), this), "ButSave");
  top->addWidget(ButSave, 0, 3);
  top->addWidget(new QLabel(QStringLiteral("Папка отправки"), this), 1, 0);
  EdMobDir = named(new QLineEdit(this), "EdMobDir");
  top->addWidget(EdMobDir, 1, 1, 1, 2);
  ButDir = named(new QPushButton(QStringLiteral("Обзор"), this), "ButDir");
  top->addWidget(ButDir, 1, 3);
  top->addWidget(new QLabel(QStringLiteral("Папка получения"), this), 2, 0);
  EdMobDirIn = named(new QLineEdit(this), "EdMobDirIn");
  top->addWidget(EdMobDirIn, 2, 1, 1, 2);
  ButDirIn = named(new QPushButton(QStringLiteral("Обзор"), this), "ButDirIn");
  top->addWidget(ButDirIn, 2, 3);
  l->addLayout(top);

  Pages = named(new QTabWidget(this), "Pages");
  auto* send = new QWidget(Pages);
  auto* sl = new QGridLayout(send);
  auto* f = new QFormLayout;
  ComBoxSh = named(new QComboBox(send), "ComBoxSh");
  f->addRow(QStringLiteral("Учетный счет"), ComBoxSh);
  ComBoxOrg = named(new QComboBox(send), "ComBoxOrg");
  f->addRow(QStringLiteral("Организация"), ComBoxOrg);
  ComBoxTypeNkl = named(new QComboBox(send), "ComBoxTypeNkl");
  f->addRow(QStringLiteral("Тип документа"), ComBoxTypeNkl);
  DTPBegin = named(new QDateEdit(send), "DTPBegin");
  DTPEnd = named(new QDateEdit(send), "DTPEnd");
  for (QDateEdit* d : {DTPBegin, DTPEnd}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  }
  f->addRow(QStringLiteral("Начальная дата"), DTPBegin);
  f->addRow(QStringLiteral("Конечная дата"), DTPEnd);
  CBoxFull = named(new QCheckBox(QStringLiteral("полная выгрузка"), send), "CBoxFull");
  CBoxDat = named(new QCheckBox(QStringLiteral("Использовать даты доставки"), send), "CBoxDat");
  CBoxDat->setChecked(true);
  f->addRow(CBoxFull);
  f->addRow(CBoxDat);
  BLoadInPPC = named(new QPushButton(QStringLiteral("Выгрузить в папку обмена"), send), "BLoadInPPC");
  f->addRow(BLoadInPPC);
  sl->addLayout(f, 0, 0);
  auto* gr = new QGroupBox(QStringLiteral("Товарные группы"), send);
  (new QVBoxLayout(gr))->addWidget(CLBoxGr = named(new QListWidget(gr), "CLBoxGr"));
  sl->addWidget(gr, 0, 1);
  auto* kl = new QGroupBox(QStringLiteral("Группы клиентов"), send);
  (new QVBoxLayout(kl))->addWidget(CLBoxKl = named(new QListWidget(kl), "CLBoxKl"));
  sl->addWidget(kl, 0, 2);
  Pages->addTab(send, QStringLiteral("Отправка данных"));
  auto* receive = new QWidget(Pages);
  auto* gl = new QVBoxLayout(receive);
  auto* gb = new QHBoxLayout;
  ButLoad = named(new QPushButton(QStringLiteral("Обработать"), receive), "ButLoad");
  CBoxLogAll = named(new QCheckBox(QStringLiteral("Показывать все сообщения"), receive), "CBoxLogAll");
  ButSaveProt = named(new QPushButton(QStringLiteral("Сохранить протокол"), receive), "ButSaveProt");
  gb->addWidget(ButLoad);
  gb->addWidget(CBoxLogAll);
  gb->addStretch(1);
  gb->addWidget(ButSaveProt);
  gl->addLayout(gb);
  MemoInf = named(new QPlainTextEdit(receive), "MemoInf");
  MemoInf->setReadOnly(true);
  MemoInf->setLineWrapMode(QPlainTextEdit::NoWrap);
  gl->addWidget(MemoInf, 1);
  Pages->addTab(receive, QStringLiteral("Получение данных"));
  auto* journal = new QWidget(Pages);
  auto* jl = new QVBoxLayout(journal);
  auto* jt = new QHBoxLayout;
  jt->addWidget(new QLabel(QStringLiteral("Дата"), journal));
  DTPicDatB = named(new QDateEdit(journal), "DTPicDatB");
  jt->addWidget(DTPicDatB);
  jt->addWidget(new QLabel(QStringLiteral("до"), journal));
  DTPicDatE = named(new QDateEdit(journal), "DTPicDatE");
  jt->addWidget(DTPicDatE);
  for (QDateEdit* d : {DTPicDatB, DTPicDatE}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  }
  ButRef = named(new QPushButton(QStringLiteral("Обновить"), journal), "ButRef");
  jt->addWidget(ButRef);
  jt->addStretch(1);
  jl->addLayout(jt);
  StGMag = named(new QTableWidget(0, 6, journal), "StGMag");
  StGMag->setHorizontalHeaderLabels(JournalHeaders());
  StGMag->verticalHeader()->hide();
  StGMag->setEditTriggers(QAbstractItemView::NoEditTriggers);
  {
    const int w[] = {40, 80, 90, 250, 100, 50};
    // The journal's six columns are fixed in three places: the table's construction, these widths
    // and the loop in ButRefClick. They must change together.
    for (int c = 0; c < 6; ++c) StGMag->setColumnWidth(c, w[c]);
  }
  jl->addWidget(StGMag, 1);
  Pages->addTab(journal, QStringLiteral("Журнал документов"));

  auto* comp = new QWidget(Pages);
  auto* cl = new QVBoxLayout(comp);
  auto* ct = new QHBoxLayout;
  ct->addWidget(new QLabel(QStringLiteral("Учетный счет"), comp));
  ComBoxShDif = named(new QComboBox(comp), "ComBoxShDif");
  ct->addWidget(ComBoxShDif);
  CBoxE = named(new QCheckBox(QStringLiteral("Показывать только отличающиеся строки"), comp), "CBoxE");
  ct->addWidget(CBoxE);
  ButRun = named(new QPushButton(QStringLiteral("Сравнить"), comp), "ButRun");
  ct->addWidget(ButRun);
  ButPrint = named(new QPushButton(QStringLiteral("Печать документа"), comp), "ButPrint");
  ButPrint->setToolTip(QStringLiteral("Вывести отчет на печать"));
  ct->addWidget(ButPrint);
  ct->addStretch(1);
  cl->addLayout(ct);
  LabInfo1 = named(new QLabel(QStringLiteral("***"), comp), "LabInfo1");
  LabInfo2 = named(new QLabel(QStringLiteral("***"), comp), "LabInfo2");
  cl->addWidget(LabInfo1);
  cl->addWidget(LabInfo2);
  CompPages = named(new QTabWidget(comp), "CompPages");
  const int compWidths[] = {350, 150, 50, 350, 150, 50, 50, 200};
  StGList = named(new QTableView(comp), "StGList");
  SGComp = named(new QTableView(comp), "SGComp");
  // The lambdas look at Compare.Rows each time a cell is drawn and keep no copy, so a change of
  // the rows outside reset() would leave the view asking for rows that may be gone.
  rowsModel_ = new CompareModel(
      this, [this] { return int(Compare.Rows.size()); },
      [this](int r, int c) { return Compare.Rows.cell(size_t(r), c); },
      [this](int r) { return TViroCompare::RowShade(Compare.Rows.row(size_t(r))); }, TViroCompare::Headers());
  // Before a first run: one empty line.
  splitModel_ = new CompareModel(
      this, [this] { return split_ ? int(split_->size()) : 1; },
      [this](int r, int c) { return split_ ? (*split_)[size_t(r)].value(c) : QString(); }, {}, {});
  // The models are set before the widths below, since a view without a model has no columns to
  // resize.
  StGList->setModel(rowsModel_);
  SGComp->setModel(splitModel_);
  for (QTableView* g : {StGList, SGComp}) {
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < 8; ++c) g->setColumnWidth(c, compWidths[c]);
  }
  SGComp->horizontalHeader()->hide();
  CompPages->addTab(StGList, QStringLiteral("Табличный вид"));
  CompPages->addTab(SGComp, QStringLiteral("Табличный вид 2"));
  REdit = named(new QTextEdit(comp), "REdit");
  REdit->setReadOnly(true);
  REdit->setLineWrapMode(QTextEdit::NoWrap);
  REdit->setFontFamily(QStringLiteral("DejaVu Sans Mono"));
  CompPages->addTab(REdit, QStringLiteral("Печатный вид"));
  cl->addWidget(CompPages, 1);
  Pages->addTab(comp, QStringLiteral("Сравнение остатков"));
  // Gives a table its own export menu. The menu pointer comes in by reference, so the form's
  // member is set here too.
  auto exports = [this](QMenu*& m, const char* name, QTableView* g) {
    m = named(new QMenu(this), name);
    m->addAction(QStringLiteral("Экспорт в Excel"), this, [this, g] { ExportGridToExcel(g, this); });
    m->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"), this, [this, g] { ExportGridToCalc(g, this); });
    // With this policy a right click emits the signal instead of opening a menu by itself. The
    // point of a scrolling view is relative to its viewport, so it is mapped through the viewport;
    // mapping through the table would be off by the header's height.
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    // The pointer m is copied into the lambda at this line, so the menu must have been created
    // before the connection is made.
    connect(g, &QWidget::customContextMenuRequested, this,
            [m, g](const QPoint& p) { m->popup(g->viewport()->mapToGlobal(p)); });
  };
  exports(PMenuStG, "PMenuStG", StGList);
  exports(PMenuComp, "PMenuComp", SGComp);
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  connect(ButRun, &QPushButton::clicked, this, [this] { ButRunClick(); });
  connect(ButLoad, &QPushButton::clicked, this, [this] { ButLoadClick(); });
  connect(ButSaveProt, &QPushButton::clicked, this, [this] { ButSaveProtClick(); });
  auto* setup = new QWidget(Pages);
  auto* rl = new QVBoxLayout(setup);
  VEditReplace = named(new QTableWidget(0, 2, setup), "VEditReplace");
  VEditReplace->setHorizontalHeaderLabels({QStringLiteral("Наимененоание уч.счета"), QStringLiteral("Менять на наименование")});
  VEditReplace->horizontalHeader()->setStretchLastSection(true);
  VEditReplace->setColumnWidth(0, 250);
  VEditReplace->verticalHeader()->hide();
  rl->addWidget(VEditReplace, 1);
  auto* rb = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("Добавить строку"), setup);
  auto* del = new QPushButton(QStringLiteral("Удалить строку"), setup);
  rb->addWidget(add);
  rb->addWidget(del);
  rb->addWidget(new QLabel(QStringLiteral("Код организации для замены"), setup));
  EdReplaceOrg = named(new QLineEdit(setup), "EdReplaceOrg");
  rb->addWidget(EdReplaceOrg);
  rb->addStretch(1);
  rl->addLayout(rb);
  Pages->addTab(setup, QStringLiteral("Настройка"));
  l->addWidget(Pages, 1);

  // The new row has no cell items until something is typed, which is why replaceRows tests each
  // item for null.
  connect(add, &QPushButton::clicked, this, [this] { VEditReplace->insertRow(VEditReplace->rowCount()); });
  connect(del, &QPushButton::clicked, this, [this] {
    // currentRow is -1 when no cell is current, for example in an empty table.
    if (VEditReplace->currentRow() >= 0) VEditReplace->removeRow(VEditReplace->currentRow());
  });
  // Changing the profile overwrites the controls with the stored values, including edits that were
  // not saved.
  connect(ComBoxProf, &QComboBox::currentIndexChanged, this, [this] { LoadProfile(); });
  connect(ButSave, &QPushButton::clicked, this, [this] { SaveProfile(); });
  connect(ButDir, &QPushButton::clicked, this, [this] { ButDirClick(EdMobDir); });
  connect(ButDirIn, &QPushButton::clicked, this, [this] { ButDirClick(EdMobDirIn); });
  connect(BLoadInPPC, &QPushButton::clicked, this, [this] { ExportToFolder(); });

  // The client groups of the directory, then the goods groups in use.
  TKlientDir& d = KlientDir();
  for (int i = 0; i < d.StGBufGr.Count(); ++i) {
    const TKlElemOpt* g = d.StGBufGr.As<TKlElemOpt>(i);
    // Entries with code -1 or a blank name get no line, so they can be neither ticked nor saved.
    if (g->Kod == -1 || g->Name.trimmed().isEmpty()) continue;
    // Code 12, name "Опт" and note "A" give the line "12 Опт (A)". The text is for reading only.
    auto* it = new QListWidgetItem(QString::number(g->Kod) + QLatin1Char(' ') + g->Name.trimmed() + QStringLiteral(" (") +
                                       g->Prim02.trimmed() + QLatin1Char(')'),
                                   CLBoxKl);
    // Loading and gathering the ticks both go by this stored code, so the label can change freely.
    it->setData(Qt::UserRole, g->Kod);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  }
  const TGrupNameList& groups = namedLists().GrupNames;
  // The list is a fixed array of 200 slots, and a slot is in use only when its Nom is above zero.
  for (int i = 0; i < 200; ++i)
    if (groups[size_t(i)].Nom() > 0) {
      auto* it = new QListWidgetItem(groups[size_t(i)].Name().trimmed(), CLBoxGr);
      it->setData(Qt::UserRole, int(groups[size_t(i)].Kod()));
      it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
      it->setCheckState(Qt::Unchecked);
    }
  // Taken once, so all four dates rest on the same day. If today is the 20th, the sending period
  // is the 21st to the 22nd and the journal runs from the 6th to the 21st.
  const QDate today = sys::clock().today();
  DTPBegin->setDate(today.addDays(1));
  DTPEnd->setDate(today.addDays(2));
  DTPicDatB->setDate(today.addDays(-14));
  DTPicDatE->setDate(today.addDays(1));
  // Called by hand because the profile box got its first index before its signal was connected.
  LoadProfile();
  Pages->setCurrentIndex(0);
  resize(900, 560);
  FormCreate();
}

TFormViro::~TFormViro() = default;

// Reads the chosen profile and replaces everything the controls show of it. Profile then also
// serves as the base that SaveProfile copies.
void TFormViro::LoadProfile() {
  const ini::IniFile ini = viroIni();
  Profile = TViroProfile::Load(ini, ComBoxProf->currentIndex());
  EdMobDir->setText(Profile.MobDir);
  EdMobDirIn->setText(Profile.MobDirIn);
  for (int i = 0; i < CLBoxGr->count(); ++i)
    CLBoxGr->item(i)->setCheckState(Profile.SetGr.count(CLBoxGr->item(i)->data(Qt::UserRole).toInt()) ? Qt::Checked
                                                                                                      : Qt::Unchecked);
  // Separators on both ends make whole codes match: "12;5;" becomes ";12;5;;", where ";5;" is
  // found but ";1;" and ";2;" are not.
  const QString klList = QLatin1Char(';') + Profile.SetGrK + QLatin1Char(';');
  for (int i = 0; i < CLBoxKl->count(); ++i) {
    const int code = CLBoxKl->item(i)->data(Qt::UserRole).toInt();
    // A group with code 1001 or above is shown unticked even if the list names it; 1000 is the
    // last that can be ticked.
    const bool in = code < 1001 && klList.contains(QLatin1Char(';') + QString::number(code) + QLatin1Char(';'));
    CLBoxKl->item(i)->setCheckState(in ? Qt::Checked : Qt::Unchecked);
  }
  setReplaceRows(Profile.Replace);
  EdReplaceOrg->setText(Profile.OrgCode);
  ComBoxSh->clear();
  ComBoxShDif->clear();
  // Both account boxes get the same codes in the same order. The code travels as item data, and
  // the name is only shown. With no accounts the boxes stay empty and reading the code gives 0.
  for (int code : Profile.Accounts()) {
    ComBoxSh->addItem(NameKl(code, false), code);
    ComBoxShDif->addItem(NameKl(code, false), code);
  }
  ComBoxSh->setCurrentIndex(0);
  ComBoxShDif->setCurrentIndex(0);
  ComBoxOrg->clear();
  // The "all" line carries 1000 as its code, and ExportToFolder hands it on like any other
  // organization's code. The document type box below uses -1 for the same purpose.
  ComBoxOrg->addItem(QStringLiteral("(все)"), 1000);
  for (const auto& [text, code] : KlientDir().LoadOrgStrings())
    if (!text.trimmed().isEmpty()) ComBoxOrg->addItem(text, code);
  ComBoxOrg->setCurrentIndex(0);
  ComBoxTypeNkl->clear();
  ComBoxTypeNkl->addItem(QStringLiteral("(все)"), -1);
  const TGrupNameList& types = namedLists().ProvNames;
  for (int i = 0; i < 200; ++i)
    if (types[size_t(i)].Nom() > 0) ComBoxTypeNkl->addItem(types[size_t(i)].Name().trimmed(), int(types[size_t(i)].Kod()));
  ComBoxTypeNkl->setCurrentIndex(0);
}

std::set<int> TFormViro::tickedGroups() const {
  std::set<int> out;
  for (int i = 0; i < CLBoxGr->count(); ++i)
    if (CLBoxGr->item(i)->checkState() == Qt::Checked) {
      const int g = CLBoxGr->item(i)->data(Qt::UserRole).toInt();
      // A ticked group counts only up to code 207: 207 is kept and 208 is left out, both when
      // saving and when exporting.
      if (g <= 207) out.insert(g);
    }
  return out;
}

// Joins the ticked codes with a separator after each one, so 5 and 12 give "5;12;" and no ticks
// give an empty string. LoadProfile searches this same form.
QString TFormViro::tickedClientGroups() const {
  QString out;
  for (int i = 0; i < CLBoxKl->count(); ++i)
    if (CLBoxKl->item(i)->checkState() == Qt::Checked)
      out += QString::number(CLBoxKl->item(i)->data(Qt::UserRole).toInt()) + QLatin1Char(';');
  return out;
}

// Keeps the table's order and any repeated keys. A row with an empty key is dropped, while an
// empty replacement is kept.
TReplaceRows TFormViro::replaceRows() const {
  TReplaceRows out;
  for (int r = 0; r < VEditReplace->rowCount(); ++r) {
    const QString key = VEditReplace->item(r, 0) ? VEditReplace->item(r, 0)->text() : QString();
    if (key.isEmpty()) continue;
    out.emplace_back(key, VEditReplace->item(r, 1) ? VEditReplace->item(r, 1)->text() : QString());
  }
  return out;
}

void TFormViro::setReplaceRows(const TReplaceRows& rows) {
  // Dropping the rows also deletes their items. Each row must be inserted before its cells are
  // set, and the table owns the new items from then on.
  VEditReplace->setRowCount(0);
  for (const auto& [key, value] : rows) {
    const int r = VEditReplace->rowCount();
    VEditReplace->insertRow(r);
    VEditReplace->setItem(r, 0, new QTableWidgetItem(key));
    VEditReplace->setItem(r, 1, new QTableWidgetItem(value));
  }
}

void TFormViro::SaveProfile() {
  // Starts from the loaded profile so that values without a control here, such as DefNabCode, are
  // carried over.
  TViroProfile p = Profile;
  p.MobDir = EdMobDir->text();
  p.MobDirIn = EdMobDirIn->text();
  p.SetGr = tickedGroups();
  p.SetGrK = tickedClientGroups();
  p.Replace = replaceRows();
  p.OrgCode = EdReplaceOrg->text().trimmed();
  ini::IniFile ini = viroIni();
  bool ok = false;
  {
    // The braces end the lock's scope right after the write, so it is not held while a message
    // waits for the user.
    FlatStoreLockerIfFree lock(FlatLockWrite);
    ok = p.Save(ini, ComBoxProf->currentIndex());
  }
  if (!ok) {
    ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Профиль не сохранен: ") + ini.fileName(), MsgIcon::Error});
    return;
  }
  // Reached only after a successful save. After a failure Profile stays as it was and the controls
  // keep the edits, so saving can be tried again.
  Profile = p;
}

void TFormViro::ButDirClick(QLineEdit* edit) {
  const QString dir = AskFolder(this, QStringLiteral("Выберите папку"), edit->text());
  // An empty answer means no folder was chosen, and the field keeps its text.
  if (!dir.isEmpty()) edit->setText(dir);
}

// Exports by what the controls show now, saved or not; the stored profile is not read here.
void TFormViro::ExportToFolder() {
  if (!outsideStorage().Available()) return;
  TViroConditions& c = Export->C;
  c.SetGr = tickedGroups();
  c.SetGrK = tickedClientGroups();
  c.Sh = ComBoxSh->currentData().toInt();
  c.Type = ComBoxTypeNkl->currentData().toInt();
  c.Org = ComBoxOrg->currentData().toInt();
  c.Full = CBoxFull->isChecked();
  c.UseDD = CBoxDat->isChecked();
  c.datb = fromQDate(DTPBegin->date());
  c.date = fromQDate(DTPEnd->date());
  c.Replace = replaceRows();
  c.ReplaceOrg = EdReplaceOrg->text();
  {
    TFormDuma duma(this);
    duma.show();
    // The callback refers to the local progress window, while Export outlives this block. It must
    // be cleared before the window goes out of scope, on the normal path and on the error path
    // alike.
    Export->progress = [&duma](int p) { duma.SetGProc(p); };
    try {
      Export->ExportToFolder(EdMobDir->text());
    } catch (const std::exception& e) {
      // Cleared before the return below destroys the window; otherwise a later progress call would
      // reach a dead object.
      Export->progress = nullptr;
      duma.hide();
      ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
      return;
    }
    Export->progress = nullptr;
  }
  ShowMessage({QStringLiteral("Информация"), TViroExport::DoneText(Export->DocCount), MsgIcon::Information});
}

void TFormViro::ButLoadClick() {
  if (!outsideStorage().Available()) return;
  Answers.InDir = EdMobDirIn->text().trimmed();
  Answers.ArhDir = globals().ArhMorvaDir;
  Answers.DefNabCode = Profile.DefNabCode;
  Answers.LogAll = CBoxLogAll->isChecked();
  const qsizetype before = Answers.Protocol.size();
  Answers.ProcessResults();
  for (qsizetype i = before; i < Answers.Protocol.size(); ++i) MemoInf->appendPlainText(Answers.Protocol[i]);
}

void TFormViro::ButSaveProtClick() {
  const QString path = AskSaveFileName(this, QStringLiteral("Сохранить протокол"),
                                       TViroAnswers::ProtocolFileName(sys::clock().today()), QStringLiteral("*.*"),
                                       QStringLiteral("txt"));
  if (path.isEmpty()) return;
  try {
    // Writes the memo's text as shown, which may span several runs. A failure becomes a message
    // here, because exceptions must not leave a slot and pass through Qt's event loop.
    WriteFileReplacing(path, TextFileBytes(MemoInf->toPlainText().split(QLatin1Char('\n'))));
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
}

void TFormViro::ButRefClick() {
  if (!outsideStorage().Available()) return;
  const std::vector<TViroJournalRow> rows = RefreshJournal(fromQDate(DTPicDatB->date()), fromQDate(DTPicDatE->date()));
  // Shrinking the table deletes surplus rows, and setItem deletes the item it replaces, so no
  // cells of the previous refresh remain.
  StGMag->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r) {
    const QStringList cells = JournalCells(rows[size_t(r)], r);
    // JournalCells must return at least six strings, since they are indexed without a check.
    for (int c = 0; c < 6; ++c) StGMag->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
}

void TFormViro::ButRunClick() {
  if (!outsideStorage().Available()) return;
  // The views let go of the rows while they change (the split table points
  // into them); an error is shown once they hold the rows there are.
  std::optional<QString> error;
  // The resets are nested because both tables draw from the same Compare.Rows, and neither may be
  // asked for a cell during the comparison.
  rowsModel_->reset([this, &error] {
    splitModel_->reset([this, &error] {
      // Released first, as it points into the rows that CompareStock is about to change.
      split_.reset();
      try {
        Compare.CompareStock(EdMobDirIn->text(), ComBoxShDif->currentData().toInt(), CBoxE->isChecked());
      } catch (const std::exception& e) {
        // Only the text is kept here. Leaving by exception would skip both endResetModel calls,
        // and a message box would run an event loop in which the views could repaint in the middle
        // of the reset.
        error = QString::fromUtf8(e.what());
      }
      // Built again after an error too, from whatever rows Compare holds then, so both tables show
      // the same state.
      split_ = std::make_unique<TSplitTable>(Compare.Rows);
    });
  });
  if (error) ShowMessage({QStringLiteral("Ошибка"), *error, MsgIcon::Error});
  QFile f(globals().DirTemp + QLatin1Char('/') + Compare.PrintFN);
  // If the print file cannot be opened, the printed view keeps its earlier text. The file's bytes
  // are Windows-1251.
  if (f.open(QIODevice::ReadOnly)) REdit->setPlainText(cp::fromCp1251(f.readAll()));
  LabInfo1->setText(Compare.LabInfo1());
  LabInfo2->setText(Compare.LabInfo2());
}

// Registers a factory under each window's class name. The cast gives null for an owner that is not
// a widget, and the form is then created without a parent; the argument list is not used.
void registerOutsideWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormViro"), 27,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormViro(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormLoadAP"), 27,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormLoadAP(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormExpXML"), 27,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormExpXML(qobject_cast<QWidget*>(owner)); });
}

}  // namespace lmw::outside
