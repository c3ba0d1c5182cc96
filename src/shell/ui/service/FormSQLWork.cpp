#include "shell/ui/service/FormSQLWork.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/messages/MessageCatalog.h"
#include "db/upkeep/DbMerge.h"
#include "db/SqlWork.h"
#include "db/upkeep/StoreTransfer.h"
#include "platform/fs/IoError.h"
#include "shell/operators/UsersTransfer.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::shell {

namespace {
QVBoxLayout* addPage(QTabWidget* tabs, const QString& caption) {
  auto* area = new QScrollArea(tabs);
  auto* inner = new QWidget(area);
  auto* l = new QVBoxLayout(inner);
  area->setWidget(inner);
  area->setWidgetResizable(true);
  tabs->addTab(area, caption);
  return l;
}
}  // namespace

TFormSQLWork::TFormSQLWork(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Работа с SQL"));
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);
  resize(984, 762);
  work_ = std::make_unique<TSqlWork>([](const QString& text, bool warn) {
    return warn ? MesQuestionWarn(text) : MesQuestion(text);
  });

  auto* splitter = new QSplitter(Qt::Vertical, this);
  Pages = new QTabWidget(splitter);
  MemoInfo = new QPlainTextEdit(splitter);
  MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
  MemoInfo->setReadOnly(true);
  MemoInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoInfo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  splitter->setHandleWidth(10);
  splitter->setSizes({456, 306});
  auto* top = new QVBoxLayout(this);
  top->addWidget(splitter);

  TSqlWork& w = *work_;
  QVBoxLayout* main = addPage(Pages, QStringLiteral("Основные операции"));
  const std::pair<const char*, SchemaStep> steps[] = {
      {"Создать БД шаг 1", SchemaStep::CreateAllStep1},
      {"Новый шаг", SchemaStep::NewStep},
      {"Новый шаг ЕГАИС", SchemaStep::NewStepEgais},
      {"Добавление столбцов суммы", SchemaStep::AddSumStep},
      {"Добавление триггера новой позиции", SchemaStep::AddProcDelBaza}};
  for (const auto& [caption, step] : steps) {
    const SchemaStep s = step;
    button(main, QString::fromUtf8(caption), [&w, s] { w.RunStep(s); });
  }
  using W = TSqlWork::Warn;
  const struct {
    const char* caption;
    W warn;
    bool backup;
    void (TStoreTransfer::*op)();
  } transfers[] = {
      {"Перенос списков", W::Lists, true, &TStoreTransfer::MoveLists},
      {"Перенос клиентов", W::Clients, true, &TStoreTransfer::MoveKlient},
      {"Перенос начального долга", W::None, false, &TStoreTransfer::MoveInitDolg},
      {"Перенос начальных остатков", W::None, false, &TStoreTransfer::MoveInitBaza},
      {"Перенос денег", W::Money, true, &TStoreTransfer::MoveBalans},
      {"Перенос денег (план)", W::Money, true, &TStoreTransfer::MoveBalansFt},
      {"Перенос остатков", W::None, false, &TStoreTransfer::MoveBaza},
      {"Перенос документов", W::Documents, true, &TStoreTransfer::MoveDoc},
      {"Заполнение столбцов суммы", W::None, false, &TStoreTransfer::SetDocSums},
      {"Перенос кода товаров", W::None, false, &TStoreTransfer::MoveLastNN},
      {"Перенос сверок", W::None, false, &TStoreTransfer::MoveValid},
      {"Перенос планирования прихода", W::None, false, &TStoreTransfer::MovePrStep},
      {"Перенос номеров счет-фактур", W::None, false, &TStoreTransfer::MoveLastNOrg},
      {"Перенос доверенностей", W::None, false, &TStoreTransfer::MoveTrust},
      {"Перенос валовых планов продаж", W::None, false, &TStoreTransfer::MovePlanFakt},
      {"Перенос журнала исправлений кол-ва", W::None, false, &TStoreTransfer::MoveProtEdC},
      {"Перенос архива маршрутных листов", W::None, false, &TStoreTransfer::MovePathArh},
      {"Перенос журнала брака", W::None, false, &TStoreTransfer::MoveReject},
      {"Перенос архива документов", W::None, true, &TStoreTransfer::MoveArhDoc}};
  for (const auto& t : transfers) {
    const W warn = t.warn;
    const bool backup = t.backup;
    const auto op = t.op;
    button(main, QString::fromUtf8(t.caption), [&w, warn, backup, op] { w.Transfer(warn, backup, op); });
  }
  button(main, QStringLiteral("Перенос пользователей"), [&w] {
    w.RunTransfer(TSqlWork::Warn::None, false, [&w] { MoveUsers(w.DataModule(), w.Memo); });
  });
  button(main, QStringLiteral("Перенос FileDL,FileDL2,Trend,Car"),
         [&w] { w.Transfer(TSqlWork::Warn::None, false, &TStoreTransfer::MoveDL); });
  button(main, QStringLiteral("Перенос ТТ в расходных накладных"),
         [&w] { w.Transfer(TSqlWork::Warn::None, false, &TStoreTransfer::MoveNklTT); });
  button(main, QStringLiteral("Проверка соответствия (полная)"), [&w] { w.TotalControl(true); });
  button(main, QStringLiteral("Проверка соответствия (частичная)"), [&w] { w.TotalControl(false); });
  button(main, QStringLiteral("Перестройка индексов"), [&w] { w.IndexRebuild(); });
  button(main, QStringLiteral("Отключить индексы"), [&w] { w.IndexOff(); });
  button(main, QStringLiteral("Включить индексы"), [&w] { w.IndexOn(); });
  LabInd = new QLabel(w.LabInd, this);
  LabInd->setObjectName(QStringLiteral("LabInd"));
  main->addWidget(LabInd);
  button(main, QStringLiteral("Резервное копирование"), [&w] {
    w.Memo.append(QStringLiteral("Резервная копия: ") + w.BackUpBeforeMove());
  });
  button(main, QStringLiteral("Инфо"), [&w] { w.Info(); });
  main->addStretch();

  QVBoxLayout* control = addPage(Pages, QStringLiteral("Контроль"));
  button(control, QStringLiteral("Проверка остатков"), [this, &w] { w.ControlOstAll(CBoxErrOnly->isChecked()); });
  CBoxErrOnly = new QCheckBox(QStringLiteral("Только ошибки"), this);
  CBoxErrOnly->setObjectName(QStringLiteral("CBoxErrOnly"));
  CBoxErrOnly->setChecked(true);
  control->addWidget(CBoxErrOnly);
  button(control, QStringLiteral("Проверка двойных позиций"), [this, &w] { w.DblControl(CBoxCorrect->isChecked()); });
  CBoxCorrect = new QCheckBox(QStringLiteral("Коррекция двойных позиций"), this);
  CBoxCorrect->setObjectName(QStringLiteral("CBoxCorrect"));
  control->addWidget(CBoxCorrect);
  EdTestModel = new QLineEdit(this);
  EdTestModel->setObjectName(QStringLiteral("EdTestModel"));
  control->addWidget(EdTestModel);
  button(control, QStringLiteral("Проверить"), [this, &w] {
    bool ok = false;
    const int code = EdTestModel->text().trimmed().toInt(&ok);
    if (ok && code > 0) w.ShowModelCompare(code);
  });
  button(control, QStringLiteral("Проверить все"), [&w] { w.ShowAllModelsCompare(); });
  button(control, QStringLiteral("Проверка расходных накладных"), [&w] { w.TestNklRead(); });
  auto* trans = new QGroupBox(QStringLiteral("Тест транзакций"), this);
  auto* grid = new QGridLayout(trans);
  for (int n = 1; n <= 2; ++n) {
    const std::pair<QString, std::function<void()>> acts[] = {
        {QStringLiteral("Старт %1").arg(n), [&w, n] { w.StartTest(n); }},
        {QStringLiteral("Финиш %1").arg(n), [&w, n] { w.FinishTest(n); }},
        {QStringLiteral("Откат %1").arg(n), [&w, n] { w.RollBackTest(n); }}};
    int col = 0;
    for (const auto& [caption, run] : acts) {
      auto* b = new QPushButton(caption, trans);
      grid->addWidget(b, n - 1, col++);
      connect(b, &QPushButton::clicked, this, [this, run] { perform(run); });
    }
  }
  control->addWidget(trans);
  control->addStretch();

  QVBoxLayout* service = addPage(Pages, QStringLiteral("Сервис"));
  service->addWidget(new QLabel(QStringLiteral("Код источника"), this));
  EdSource = new QLineEdit(QStringLiteral("2"), this);
  service->addWidget(EdSource);
  service->addWidget(new QLabel(QStringLiteral("Папка с файлами"), this));
  EdDir = new QLineEdit(this);
  service->addWidget(EdDir);
  button(service, QStringLiteral("Объединение клиентов"), [this, &w] {
    TDbMerge(w.DataModule(), w.Memo).UnionKlient(TDbMerge::sourceNumber(EdSource->text()), TDbMerge::sourceParams());
  });
  button(service, QStringLiteral("Объединение начального долга"), [this, &w] {
    TDbMerge(w.DataModule(), w.Memo).UnionInitDolg(TDbMerge::sourceNumber(EdSource->text()), EdDir->text().trimmed());
  });
  button(service, QStringLiteral("Добавление уч.счетов 581-650"), [&w] { TDbMerge(w.DataModule(), w.Memo).AddAccounts581(); });
  button(service, QStringLiteral("Модификация таблицы план/факт"), [&w] { TDbMerge(w.DataModule(), w.Memo).ModifPlanFakt(); });
  button(service, QStringLiteral("Создание клиентов для развития АКБ"), [&w] {
    if (MesQuestion(QStringLiteral("Продолжить операцию ?"))) TDbMerge(w.DataModule(), w.Memo).SetAKBKlient();
  });
  service->addStretch();

  FormCreate();
}

TFormSQLWork::~TFormSQLWork() = default;

QPushButton* TFormSQLWork::button(QVBoxLayout* page, const QString& caption, const std::function<void()>& run) {
  auto* b = new QPushButton(caption, page->parentWidget());
  page->addWidget(b);
  connect(b, &QPushButton::clicked, this, [this, run] { perform(run); });
  return b;
}

void TFormSQLWork::perform(const std::function<void()>& run) {
  try {
    run();
  } catch (const StoreLockCancelled&) {
  } catch (const fs::IoError& e) {
    MesError(e.text());
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  refresh();
}

void TFormSQLWork::refresh() {
  MemoInfo->setPlainText(work_->Memo.join(QLatin1Char('\n')));
  LabInd->setText(work_->LabInd);
}

}  // namespace lmw::shell
