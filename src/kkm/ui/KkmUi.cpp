#include "kkm/ui/KkmUi.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace lmw::kkm {

QLineEdit* AddPayField(QGridLayout* g, int row, const QString& caption, const char* name, const char* buttonName,
                       QToolButton** button) {
  auto* ed = new QLineEdit;
  ed->setObjectName(QLatin1String(name));
  g->addWidget(new QLabel(caption), row, 0);
  g->addWidget(ed, row, 1);
  auto* b = new QToolButton;
  b->setObjectName(QLatin1String(buttonName));
  b->setText(QStringLiteral("="));
  b->setToolTip(QStringLiteral("Сумма документа"));
  g->addWidget(b, row, 2);
  if (button) *button = b;
  return ed;
}

void SetEnabledAll(const QList<QWidget*>& ws, bool on) {
  for (QWidget* w : ws)
    if (w) w->setEnabled(on);
}

QPushButton* NamedButton(const QString& text, const char* name) {
  auto* b = new QPushButton(text);
  b->setObjectName(QLatin1String(name));
  return b;
}

QLineEdit* NamedEdit(const char* name) {
  auto* e = new QLineEdit;
  e->setObjectName(QLatin1String(name));
  return e;
}

QCheckBox* NamedCheck(const QString& text, const char* name) {
  auto* c = new QCheckBox(text);
  c->setObjectName(QLatin1String(name));
  return c;
}

RegisterFrame AddRegisterFrame(QWidget* window) {
  auto* root = new QVBoxLayout(window);
  RegisterFrame f;
  f.pages = new QTabWidget;
  f.pages->setObjectName(QStringLiteral("PControl"));
  root->addWidget(f.pages, 3);
  f.memo = new QPlainTextEdit;
  f.memo->setObjectName(QStringLiteral("MemoInfo"));
  f.memo->setReadOnly(true);
  root->addWidget(f.memo, 1);
  return f;
}

ReceiptHeader AddReceiptHeader(QVBoxLayout* page, QAbstractItemModel* model, const QString& noBuyer) {
  ReceiptHeader h;
  h.grid = new QTableView;
  h.grid->setObjectName(QStringLiteral("StGDocLocal"));
  h.grid->setModel(model);
  h.grid->horizontalHeader()->setStretchLastSection(true);
  page->addWidget(h.grid, 1);
  h.info = new QLabel;
  h.info->setObjectName(QStringLiteral("LabInfo"));
  page->addWidget(h.info);
  auto* buyer = new QHBoxLayout;
  h.inn = new QLabel(noBuyer);
  h.inn->setObjectName(QStringLiteral("LabINN"));
  h.name = new QLabel(noBuyer);
  h.name->setObjectName(QStringLiteral("LabName"));
  buyer->addWidget(h.inn);
  buyer->addWidget(h.name, 1);
  page->addLayout(buyer);
  return h;
}

}  // namespace lmw::kkm
