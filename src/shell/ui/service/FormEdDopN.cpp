#include "shell/ui/service/FormEdDopN.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/messages/MessageCatalog.h"
#include "common/ui/windows/SmallDialogs.h"
#include "platform/fs/IoError.h"
#include "shell/DopNumbers.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::shell {

TFormEdDopN::TFormEdDopN(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Дополнительные номера"));
  EdSF = new QLineEdit(this);
  EdPKO = new QLineEdit(this);
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButNotSave = new QPushButton(QStringLiteral("Не сохранять"), this);
  ButSave->setDefault(true);
  auto* l = new QGridLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Номер счет-фактуры"), this), 0, 0);
  l->addWidget(EdSF, 0, 1);
  l->addWidget(new QLabel(QStringLiteral("Номер ПКО"), this), 1, 0);
  l->addWidget(EdPKO, 1, 1);
  auto* b = new QHBoxLayout;
  b->addWidget(ButSave);
  b->addWidget(ButNotSave);
  l->addLayout(b, 2, 0, 1, 2);
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButNotSave, &QPushButton::clicked, this, [this] { done(mrCancel); });
  FormShow();
  FormCreate();
}

void TFormEdDopN::FormShow() {
  std::pair<int32_t, int32_t> v{1, 1};
  try {
    v = ReadDopNumbers();
  } catch (const fs::IoError& e) {
    MesError(e.text());
    ButSave->setEnabled(false);
  } catch (const StoreLockCancelled&) {
    ButSave->setEnabled(false);
  }
  EdSF->setText(QString::number(v.first));
  EdPKO->setText(QString::number(v.second));
}

void TFormEdDopN::ButSaveClick() {
  try {
    if (!SaveDopNumbers(EdSF->text(), EdPKO->text())) {
      MesError(QStringLiteral("Номера должны быть целыми числами."));
      return;
    }
  } catch (const fs::IoError& e) {
    MesError(e.text());
    return;
  } catch (const StoreLockCancelled&) {
    return;
  }
  done(mrOk);
}

}  // namespace lmw::shell
