#include "service/ui/FormBRestore.h"
#include "service/ui/FormRed.h"
#include "service/ui/FormServiceProcs.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "base/CodePage.h"
#include "base/Globals.h"
#include "base/MessageCatalog.h"
#include "service/BRestore.h"
#include "shell/OperRights.h"
#include "shell/WindowRegistry.h"
#include "store/FlatStoreLock.h"

namespace lmw {

TFormBRestore::TFormBRestore(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormBRestore"));
  setWindowTitle(QStringLiteral("Проверка и восстановление текущих остатков"));
  auto* top = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  auto* cond = new QWidget;
  auto* cl = new QVBoxLayout(cond);
  LabInfo = new QLabel(
      QStringLiteral("Внимание !!! При выполнении данной операции работа с программой должна быть ЗАПРЕЩЕНА !!!"));
  CBoxNotNum = new QCheckBox(QStringLiteral("Не изменять порядковые номера"));
  CBoxDoc = new QCheckBox(QStringLiteral("Восстановление расходными накладными"));
  ButtonWork = new QPushButton(QStringLiteral("Начать проверку и восстановление"));
  for (QWidget* w : std::initializer_list<QWidget*>{LabInfo, CBoxNotNum, CBoxDoc, ButtonWork}) cl->addWidget(w);
  cl->addStretch();
  const Globals& g = globals();
  LabInfo->setVisible(g.FlagSQL);
  CBoxDoc->setVisible(g.FlagSQL);
  CBoxNotNum->setVisible(g.UseSortN);
  MemoPrint = new QTextEdit;
  MemoPrint->setReadOnly(true);
  MemoPrint->setFont(QFont(QStringLiteral("Liberation Mono")));
  Pages->addTab(cond, QStringLiteral("Условия проверки и восстановления"));
  Pages->addTab(MemoPrint, QStringLiteral("Протокол"));
  top->addWidget(Pages);
  connect(ButtonWork, &QPushButton::clicked, this, &TFormBRestore::Work);
}

void TFormBRestore::Work() {
  TFormBRestoreCore core;
  core.FlagAutoRep = FlagAutoRep;
  core.FlagSNom = !CBoxNotNum->isChecked();
  core.ByInvoices = globals().FlagSQL && CBoxDoc->isChecked();
  core.HasRight57 = shell::CurrentOperDopRight(57);
  core.Ask = [](const QString& q) { return MesQuestionWarn(q); };
  try {
    const QString path = core.Work();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) MemoPrint->setPlainText(cp::fromCp1251(f.readAll()));
    Pages->setCurrentWidget(MemoPrint);
    exitCode_ = 0;
  } catch (const StoreLockCancelled&) {
    exitCode_ = 1;
  } catch (const std::exception& e) {
    exitCode_ = 1;
    MesError(QString::fromUtf8(e.what()));
  }
}

void TFormBRestore::RunAutoRep() {
  ButtonWork->setFocus();
  Work();
}

void TFormBRestore::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (FlagAutoRep && !autoDone_) {
    autoDone_ = true;
    RunAutoRep();
  }
}

void registerServiceWindows(shell::WindowRegistry& registry) {
  registry.add(QStringLiteral("TFormBRestore"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormBRestore(qobject_cast<QWidget*>(owner));
  });
  registry.add(QStringLiteral("TFormDelDouble"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormDelDouble(qobject_cast<QWidget*>(owner));
  });
  registry.add(QStringLiteral("TFormProcNulBS"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormProcNulBS(qobject_cast<QWidget*>(owner));
  });
  registry.add(QStringLiteral("TFormRedNkl"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRedNkl(qobject_cast<QWidget*>(owner));
  });
  registry.add(QStringLiteral("TFormRedVnk"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRedVnk(qobject_cast<QWidget*>(owner));
  });
  registry.add(QStringLiteral("TFormRedPrh"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRedPrh(qobject_cast<QWidget*>(owner));
  });
  registry.add(QStringLiteral("TFormRedWork"), 14, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRedWork(qobject_cast<QWidget*>(owner));
  });
  registry.add(QStringLiteral("TFormControlBD"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormControlBD(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw
