#include "service/ui/FormPortalArh.h"
#include "service/ui/FormBRestore.h"
#include "service/ui/FormDadezBD.h"
#include "service/ui/FormDelDoc.h"
#include "service/ServiceStorage.h"
#include "service/ui/FormRed.h"
#include "service/ui/FormServiceProcs.h"
#include "service/ui/FormStoreInfo.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "service/BRestore.h"
#include "shell/operators/OperRights.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

TFormBRestore::TFormBRestore(QWidget* owner) : TFormRepBTest(owner, false) {
  setWindowTitle(QStringLiteral("Проверка и восстановление текущих остатков"));
  setComponent(QStringLiteral("FormBRestore"));
  PCReport->setTabText(PCReport->indexOf(SheetOptions), QStringLiteral("Условия проверки и восстановления"));
  PCReport->setTabText(PCReport->indexOf(SheetPrint), QStringLiteral("Протокол"));
  ButtonWork->setText(QStringLiteral("Начать проверку и восстановление"));
  LabInfo = new QLabel(
      QStringLiteral("Внимание !!! При выполнении данной операции работа с программой должна быть ЗАПРЕЩЕНА !!!"));
  CBoxNotNum = new QCheckBox(QStringLiteral("Не изменять порядковые номера"));
  CBoxDoc = new QCheckBox(QStringLiteral("Восстановление расходными накладными"));
  for (QWidget* w : std::initializer_list<QWidget*>{LabInfo, CBoxNotNum, CBoxDoc}) OptionsBox->addWidget(w);
  const Globals& g = globals();
  const bool byInvoices = serviceStorage().RestoresByInvoices();
  LabInfo->setVisible(byInvoices);
  CBoxDoc->setVisible(byInvoices);
  CBoxNotNum->setVisible(g.UseSortN);
  FormCreate();
}

void TFormBRestore::Work() {
  TFormBRestoreCore core;
  core.Component = objectName();
  core.FlagAutoRep = FlagAutoRep;
  core.FlagSNom = !CBoxNotNum->isChecked();
  core.ByInvoices = serviceStorage().RestoresByInvoices() && CBoxDoc->isChecked();
  core.HasRight57 = shell::MayDo(shell::Deed::RepairStock);
  core.Ask = [](const QString& q) { return MesQuestionWarn(q); };
  try {
    const QString path = core.Work();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) MemoPrint->setPlainText(cp::fromCp1251(f.readAll()));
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
  InLog(0);
  PCReport->setCurrentWidget(SheetPrint);
}

void TFormBRestore::showEvent(QShowEvent* e) {
  TFormRepBTest::showEvent(e);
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
  registry.add(QStringLiteral("TFormRepBTest"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepBTest(qobject_cast<QWidget*>(owner));
  });
  registry.add(QStringLiteral("TFormRepInfoBD"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepInfoBD(qobject_cast<QWidget*>(owner));
  });
  registry.add(QStringLiteral("TFormTestDoc"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormTestDoc(qobject_cast<QWidget*>(owner));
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
  registry.add(QStringLiteral("TFormPortalArh"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormPortalArh(qobject_cast<QWidget*>(owner));
  });
  registry.add(QStringLiteral("TFormRedWork"), 14, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRedWork(qobject_cast<QWidget*>(owner));
  });
  registry.add(QStringLiteral("TFormDadezBD"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormDadezBD(qobject_cast<QWidget*>(owner));
  });
  registry.add(QStringLiteral("TFormDadezBDSQL"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormDadezBDSQL(qobject_cast<QWidget*>(owner));
  });
  registry.add(QStringLiteral("TFormSelDelDoc"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormSelDelDoc(qobject_cast<QWidget*>(owner));
  });
  registry.add(QStringLiteral("TFormSelDelDocStep"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormSelDelDocStep(qobject_cast<QWidget*>(owner));
  });
  registry.add(QStringLiteral("TFormDelBD"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormDelBD(qobject_cast<QWidget*>(owner));
  });
  registry.add(QStringLiteral("TFormControlBD"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormControlBD(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw
