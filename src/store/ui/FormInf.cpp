#include "store/ui/FormInf.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lmw {

TFormInf::TFormInf(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Информация"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  resize(311, 193);
  auto* lay = new QVBoxLayout(this);
  MemoInf = new QPlainTextEdit(this);
  QFont f(QStringLiteral("Courier New"));
  f.setPixelSize(16);
  f.setBold(true);
  MemoInf->setFont(f);
  lay->addWidget(MemoInf, 1);
  auto* panel = new QWidget(this);
  panel->setFixedHeight(41);
  auto* pl = new QHBoxLayout(panel);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), panel);
  BitBtn1->setDefault(true);
  pl->addStretch();
  pl->addWidget(BitBtn1);
  pl->addStretch();
  lay->addWidget(panel);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace lmw
