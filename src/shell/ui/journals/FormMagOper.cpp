#include "shell/ui/journals/FormMagOper.h"

#include <QHBoxLayout>
#include <QLabel>

#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/CommonStorage.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/grids/StGGrid.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/IoError.h"
#include "shell/MagLog.h"
#include "shell/operators/MagOper.h"
#include "shell/operators/OperRights.h"
#include "shell/ShellStorage.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::shell {

TFormMagOper::TFormMagOper(QWidget* parent)
    : TFormJournal(QStringLiteral("Журнал работы пользователя"), false, 0, parent) {
  SetTitles({QStringLiteral(" Тип документа"), QStringLiteral(" Номер"), QStringLiteral(" Дата"),
             QStringLiteral(" Дата записи"), QStringLiteral("   Получил"), QStringLiteral("   Сдал"),
             QStringLiteral("   Сумма")},
            {100, 70, 70, 130, 190, 190, 100});
  StG->BindCompare<TRecMagOper>([](const TRecMagOper& a, const TRecMagOper& b) { return a.DatReal > b.DatReal ? 1 : -1; });
  StG->BindTexts<TRecMagOper>([](const TRecMagOper& r, int col, int) -> QString {
    switch (col) {
      case 0: return MagOperKindLabel(r.T);
      case 1: return QStringLiteral(" ") + QString::number(r.N);
      case 2: return QStringLiteral(" ") + JournalDateText(r.Dat);
      case 3: return QStringLiteral(" ") + JournalDateTimeText(r.DatReal);
      case 4: return r.PName;
      case 5: return r.IName;
      case 6: return FmtNumDash(12, 2, r.Sum);
    }
    return {};
  });
  FormCreate();
}

void TFormMagOper::Fill() {
  StG->FreeAll();
  // The journal reads the store's files, which SQL mode does not keep.
  if (!commonStorage().hasDocumentFiles()) {
    StG->GridRefresh();
    ShowMessCode(300);
    return;
  }
  TFormDuma progress(this);
  progress.show();
  try {
    const auto rows = ReadMagOper(SelOper, BDt, EDt, CurrentOperDopRight(31), [&](int stage, qint64 pos, qint64 size) {
      progress.SetGProcInt(static_cast<int>(pos), static_cast<int>(size), stage, 6);
    });
    for (const TRecMagOper& r : rows) StG->Insert(std::make_unique<TRecMagOper>(r));
  } catch (const fs::IoError& e) {
    MesError(e.text());
  } catch (const StoreLockCancelled&) {
  }
  progress.hide();
  StG->GridRefresh();
}

TFormMagWarn::TFormMagWarn(QWidget* parent) : TFormJournal(QStringLiteral("Журнал предупреждений"), true, -6, parent) {
  LabInfo = new QLabel(Panel1);
  PanelLayout()->addWidget(LabInfo);
  SetTitles({QStringLiteral(" Номер"), QStringLiteral(" Дата"), QStringLiteral(" Товар"), QStringLiteral(" Покупатель"),
             QStringLiteral(" Кол-во"), QStringLiteral(" Наценка(%)")},
            {70, 70, 260, 200, 90, 80});
  StG->BindCompare<TWarn>([](const TWarn& a, const TWarn& b) {
    if (a.DocDate() != b.DocDate()) return a.DocDate() > b.DocDate() ? 1 : -1;
    return a.DocNom() > b.DocNom() ? 1 : -1;
  });
  StG->BindTexts<TWarn>([](const TWarn& w, int col, int) -> QString {
    switch (col) {
      case 0: return QString::number(w.DocNom());
      case 1: return JournalDateText(w.DocDate());
      case 2: return w.Name();
      case 3: return NameKl(w.PlKod(), false);
      case 4: return FmtKolZero(10, 3, QStringLiteral("- "), w.Kol());
      case 5: return FmtKolZero(5, 2, QStringLiteral("- "), w.Proc());
    }
    return {};
  });
  FormCreate();
}

void TFormMagWarn::Fill() {
  StG->FreeAll();
  WCountIt = WCount = 0;
  try {
    const JournalRows<TWarn> res = ReadMagWarn(SelOper, BDt, EDt);
    if (!res.available) ShowMessCode(300);
    WCountIt = res.countRead;
    for (const TWarn& w : res.rows) StG->Insert(std::make_unique<TWarn>(w));
    WCount = static_cast<int>(res.rows.size());
  } catch (const StoreLockCancelled&) {
  }
  StG->GridRefresh();
  LabInfo->setText(QString::number(WCount) + QLatin1Char('/') + QString::number(WCountIt));
}

}  // namespace lmw::shell
