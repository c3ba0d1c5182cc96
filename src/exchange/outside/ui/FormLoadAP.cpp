/*
 * Loads an Excel report, either cash documents or a goods report, into the money journal for one
 * organisation. The constructor restores the saved file, organisation and kind of report, and
 * closing the window saves them again. The index of ComBoxType decides the kind everywhere: 1 is
 * the goods report, which alone uses the date field, and 0 is the cash report. A load runs from
 * the confirmation through ReadAPTable to one of the two loaders, and ends in a message with a sum
 * or a count.
 */
#include "exchange/outside/ui/FormLoadAP.h"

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
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "docs/money/MoneyJournal.h"
#include "exchange/outside/LoadAP.h"
#include "exchange/outside/ui/OutsideUi.h"
#include "platform/sys/Clock.h"

namespace lmw::outside {

TFormLoadAP::TFormLoadAP(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormLoadAP"));
  setWindowTitle(QStringLiteral("Загрузка данных из Автопортье"));
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  ComBoxOrg = named(new QComboBox(this), "ComBoxOrg");
  f->addRow(QStringLiteral("Организация"), ComBoxOrg);
  auto* file = new QHBoxLayout;
  EdFile = named(new QLineEdit(this), "EdFile");
  ButSelFile = named(new QPushButton(QStringLiteral("Обзор"), this), "ButSelFile");
  file->addWidget(EdFile, 1);
  file->addWidget(ButSelFile);
  f->addRow(QStringLiteral("Файл загрузки"), file);
  ComBoxType = named(new QComboBox(this), "ComBoxType");
  ComBoxType->addItems({QStringLiteral("Касса"), QStringLiteral("Отчет по товарам")});
  f->addRow(QStringLiteral("Вид загрузки"), ComBoxType);
  DTPRepTov = named(new QDateEdit(this), "DTPRepTov");
  DTPRepTov->setCalendarPopup(true);
  DTPRepTov->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  f->addRow(QStringLiteral("Дата отчета по товарам"), DTPRepTov);
  l->addLayout(f);
  ButLoad = named(new QPushButton(QStringLiteral("Загрузить из файла"), this), "ButLoad");
  l->addWidget(ButLoad);
  connect(ButSelFile, &QPushButton::clicked, this, [this] { ButSelFileClick(); });
  connect(ButLoad, &QPushButton::clicked, this, [this] { ButLoadClick(); });
  // The report date is passed on for the goods report alone, so the field is open only at index 1.
  connect(ComBoxType, &QComboBox::currentIndexChanged, this, [this](int i) { DTPRepTov->setEnabled(i == 1); });

  const TAPSettings s = LoadAPSettings();
  EdFile->setText(s.FileName);
  for (const auto& [text, code] : KlientDir().LoadOrgStrings())
    if (!text.trimmed().isEmpty()) ComBoxOrg->addItem(text, code);
  const int org = ComBoxOrg->findData(s.OrgCode);
  // A saved organisation that is not in the list gives way to the first one, so there is no "all"
  // choice here.
  ComBoxOrg->setCurrentIndex(org >= 0 ? org : 0);
  ComBoxType->setCurrentIndex(s.TypeCode == 1 ? 1 : 0);
  // Needed besides the connection above: the list already stands at 0 after addItems, and setting
  // 0 again emits no currentIndexChanged, which would leave the date field enabled for the cash
  // report.
  DTPRepTov->setEnabled(ComBoxType->currentIndex() == 1);
  // Proposes yesterday, as 24 hours before now; the date is not among the saved settings.
  DTPRepTov->setDate(sys::clock().now().addSecs(-24 * 3600).date());
  resize(520, 220);
  FormCreate();
}

TFormLoadAP::~TFormLoadAP() = default;

void TFormLoadAP::ButSelFileClick() {
  const QString start = EdFile->text().trimmed().isEmpty() ? QString() : QFileInfo(EdFile->text().trimmed()).absolutePath();
  const QString file = AskOpenFileName(this, QStringLiteral("Выбор файла выписки"), start,
                                       QStringLiteral("Excel (*.xls*);;Все файлы (*.*)"));
  if (!file.isEmpty()) EdFile->setText(file);
}

void TFormLoadAP::ButLoadClick() {
  const bool goods = ComBoxType->currentIndex() == 1;
  const QString ask = goods ? QStringLiteral("Для загрузки отчета по товарам должна быть указана корректная дата !!! "
                                             "Начать загрузку отчета ?")
                            : QStringLiteral("Начать загрузку документов ?");
  // No is the preset answer, and any result other than Yes ends here, before the file is read.
  if (ShowMessage({QStringLiteral("Вопрос"), ask, MsgIcon::Warning, MsgButtons::YesNo, MsgResult::No}) != MsgResult::Yes)
    return;
  // With no organisation selected the load goes on under code 101, whereas closeEvent saves 0 in
  // the same case.
  const int32_t org = ComBoxOrg->currentIndex() >= 0 ? ComBoxOrg->currentData().toInt() : 101;
  money::TMoneyJournal j;
  int count = 0;
  double sum = 0;
  try {
    // The table is read before either loader is called, so an exception from the reading means
    // that nothing has been passed to the journal.
    const TAPTable t = ReadAPTable(EdFile->text().trimmed());
    if (goods)
      sum = LoadGoodsReport(j, t, fromQDate(DTPRepTov->date()), org);
    else
      count = LoadCashReport(j, t, org);
  } catch (const std::exception& e) {
    // An exception from the reading or from a loader ends here with its text, and the message of
    // completion below is skipped.
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
    return;
  }
  // Just one of the two results was filled above: the goods report shows its sum, the cash report
  // its number of documents.
  ShowMessage({QStringLiteral("Информация"),
               goods ? QStringLiteral("Загрузка данных завершена. Закупочная сумма ") + FmtNumN(1, 2, sum) + QLatin1Char('.')
                     : QStringLiteral("Загрузка данных завершена. Количество документов ") + QString::number(count) +
                           QLatin1Char('.'),
               MsgIcon::Information});
}

void TFormLoadAP::closeEvent(QCloseEvent* e) {
  TAPSettings s;
  s.FileName = EdFile->text().trimmed();
  s.OrgCode = ComBoxOrg->currentIndex() >= 0 ? ComBoxOrg->currentData().toInt() : 0;
  s.TypeCode = ComBoxType->currentIndex();
  SaveAPSettings(s);
  TFormFundament::closeEvent(e);
}

}  // namespace lmw::outside
