/*
 * Gathers the conditions of an XML export of sales or purchases and runs it. The constructor fills
 * the lists and then puts the saved choices back, in that order, since a saved code can be found
 * only in a filled list. Conditions() is the one way out of the controls: the run button hands its
 * result to ExportPurchasesSales, closing the window hands it to SaveExpXMLSettings. Accounts,
 * organisations and document types travel as the codes kept in the entries' item data, not as the
 * texts shown.
 */
#include "exchange/outside/ui/FormExpXML.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/dates/DateTime.h"
#include "base/messages/FileDialog.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientDir.h"
#include "common/ui/windows/FormDuma.h"
#include "model/clients/KlientLookup.h"
#include "exchange/outside/ui/OutsideUi.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"

namespace lmw::outside {

namespace {

// Picks the entry whose item data equals code. A code that is not in the list falls back to entry
// 0, which in the lists filled here is "(все)": a saved account whose name is now blank turns into
// that entry.
void select(QComboBox* box, int code) {
  const int i = box->findData(code);
  box->setCurrentIndex(i >= 0 ? i : 0);
}

}  // namespace

TFormExpXML::TFormExpXML(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormExpXML"));
  setWindowTitle(QStringLiteral("Экспорт покупок и продаж в XML"));
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  DTPBegin = named(new QDateEdit(this), "DTPBegin");
  DTPEnd = named(new QDateEdit(this), "DTPEnd");
  for (QDateEdit* d : {DTPBegin, DTPEnd}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  }
  f->addRow(QStringLiteral("Начальная дата"), DTPBegin);
  f->addRow(QStringLiteral("Конечная дата"), DTPEnd);
  ComBoxType = named(new QComboBox(this), "ComBoxType");
  ComBoxType->addItems({QStringLiteral("продажи"), QStringLiteral("покупки")});
  f->addRow(QStringLiteral("Тип экспорта"), ComBoxType);
  ComBoxSh = named(new QComboBox(this), "ComBoxSh");
  f->addRow(QStringLiteral("Учетный счет"), ComBoxSh);
  ComBoxOrg = named(new QComboBox(this), "ComBoxOrg");
  f->addRow(QStringLiteral("Организация"), ComBoxOrg);
  auto* boxes = new QHBoxLayout;
  CBoxDoc = named(new QCheckBox(QStringLiteral("документ"), this), "CBoxDoc");
  CBoxSh = named(new QCheckBox(QStringLiteral("уч.счет"), this), "CBoxSh");
  CBoxTov = named(new QCheckBox(QStringLiteral("товар"), this), "CBoxTov");
  boxes->addWidget(CBoxDoc);
  boxes->addWidget(CBoxSh);
  boxes->addWidget(CBoxTov);
  f->addRow(QString(), boxes);
  ComBoxDocType = named(new QComboBox(this), "ComBoxDocType");
  f->addRow(QStringLiteral("Тип документа"), ComBoxDocType);
  auto* dir = new QHBoxLayout;
  EdFile = named(new QLineEdit(this), "EdFile");
  ButSelDir = named(new QPushButton(QStringLiteral("Обзор"), this), "ButSelDir");
  dir->addWidget(EdFile, 1);
  dir->addWidget(ButSelDir);
  f->addRow(QStringLiteral("Папка экспорта"), dir);
  l->addLayout(f);
  ButRunExport = named(new QPushButton(QStringLiteral("Выполнить экспорт"), this), "ButRunExport");
  l->addWidget(ButRunExport);
  connect(ButSelDir, &QPushButton::clicked, this, [this] { ButSelDirClick(); });
  connect(ButRunExport, &QPushButton::clicked, this, [this] { ButRunExportClick(); });

  const TExpXMLConditions c = LoadExpXMLSettings();
  EdFile->setText(c.FileName);
  CBoxDoc->setChecked(c.FlagDoc);
  CBoxSh->setChecked(c.FlagSh);
  CBoxTov->setChecked(c.FlagTov);
  // "(все)" is 1000 in this list but -1 in the two below, and Conditions() passes these codes on
  // unchanged.
  ComBoxOrg->addItem(QStringLiteral("(все)"), 1000);
  for (const auto& [text, code] : KlientDir().LoadOrgStrings())
    if (!text.trimmed().isEmpty()) ComBoxOrg->addItem(text, code);
  select(ComBoxOrg, c.OrgItem);
  ComBoxSh->addItem(QStringLiteral("(все)"), -1);
  // Accounts 0 to 100 with a blank name are left out, and so is one named "Все", which would stand
  // beside the "(все)" entry added above.
  for (int sh = 0; sh <= 100; ++sh) {
    const QString name = NameKl(sh, false).trimmed();
    if (!name.isEmpty() && name != QStringLiteral("Все")) ComBoxSh->addItem(QString::number(sh) + QLatin1Char(' ') + name, sh);
  }
  select(ComBoxSh, c.Sh);
  ComBoxDocType->addItem(QStringLiteral("(все)"), -1);
  const TGrupNameList& types = namedLists().ProvNames;
  for (int i = 0; i < 200; ++i)
    if (types[size_t(i)].Kod() > 0 && types[size_t(i)].Nom() > 0)
      ComBoxDocType->addItem(types[size_t(i)].Name().trimmed(), int(types[size_t(i)].Kod()));
  select(ComBoxDocType, c.TypeCode);
  const QDate today = sys::clock().today();
  // The period does not come from the settings: opened on 15 March, the window offers 1 February
  // to 1 March.
  const QDate first(today.year(), today.month(), 1);
  DTPBegin->setDate(first.addMonths(-1));
  DTPEnd->setDate(first);
  ComBoxType->setCurrentIndex(0);
  resize(520, 360);
  FormCreate();
}

TFormExpXML::~TFormExpXML() = default;

TExpXMLConditions TFormExpXML::Conditions() const {
  TExpXMLConditions c;
  // Depends on the order of the two texts added in the constructor: index 1 is purchases, and
  // anything else, no selection included, counts as sales.
  c.Sales = ComBoxType->currentIndex() != 1;
  c.datb = fromQDate(DTPBegin->date());
  c.date = fromQDate(DTPEnd->date());
  c.Sh = ComBoxSh->currentData().toInt();
  c.OrgItem = ComBoxOrg->currentData().toInt();
  c.FlagDoc = CBoxDoc->isChecked();
  c.FlagSh = CBoxSh->isChecked();
  c.FlagTov = CBoxTov->isChecked();
  c.TypeCode = ComBoxDocType->currentData().toInt();
  c.FileName = EdFile->text().trimmed();
  return c;
}

void TFormExpXML::ButSelDirClick() {
  const QString start = EdFile->text().trimmed();
  const QString file = AskOpenFileName(this, QStringLiteral("Выбор файла выписки"), start, QStringLiteral("*.*"));
  // A file is picked but its folder is kept: C:/out/a.xml gives C:/out. An empty answer leaves the
  // field as it was.
  if (!file.isEmpty()) EdFile->setText(QFileInfo(file).absolutePath());
}

void TFormExpXML::ButRunExportClick() {
  const TExpXMLConditions c = Conditions();
  {
    // Lives in its own block so that the progress window is gone before the closing message; on an
    // error it is hidden first, as that message is shown from inside the block.
    TFormDuma duma(this);
    duma.show();
    duma.SetGProc(35);
    try {
      // Assigned only when the export returns; after an exception LastFile still holds the path of
      // the previous run.
      LastFile = ExportPurchasesSales(c, sys::clock().now());
    } catch (const std::exception& e) {
      duma.hide();
      ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
      return;
    }
  }
  ShowMessage({QStringLiteral("Сообщение"), QStringLiteral("Экспорт данных завершен."), MsgIcon::Information});
}

void TFormExpXML::closeEvent(QCloseEvent* e) {
  SaveExpXMLSettings(Conditions());
  TFormFundament::closeEvent(e);
}

}  // namespace lmw::outside
