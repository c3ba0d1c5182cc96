/*
 * Shows a list of warnings modally and turns the operator's button into a yes or no answer.
 * ShowWarnings fills a box through AddLine, runs it and compares the result with Accepted, so
 * anything but the accept button counts as stopping.
 */
#include "docs/ui/InfoBoxWarn.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>

#include "shell/WindowRegistry.h"

namespace lmw {

TInfoBoxWarn::TInfoBoxWarn(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Предупреждения"));
  // CustomizeWindowHint with only the title hint leaves out the close button; Esc still ends the
  // dialog as a rejection.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(450, 300);
  auto* lay = new QVBoxLayout(this);
  REdInfo = new QTextEdit(this);
  REdInfo->setReadOnly(true);
  REdInfo->setLineWrapMode(QTextEdit::NoWrap);
  auto* row = new QHBoxLayout;
  ButOk = new QPushButton(QStringLiteral("Продолжить"), this);
  ButStop = new QPushButton(QStringLiteral("Остановиться"), this);
  ButStop->setDefault(true);  // going on takes a deliberate choice
  connect(ButOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButStop, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(ButOk);
  row->addStretch();
  row->addWidget(ButStop);
  lay->addWidget(REdInfo);
  lay->addLayout(row);
}

void TInfoBoxWarn::AddLine(const QString& line) { REdInfo->append(line); }

void TInfoBoxWarn::hideEvent(QHideEvent* e) {
  REdInfo->clear();  // each showing starts with a fresh list
  QDialog::hideEvent(e);
}

bool ShowWarnings(const QStringList& lines, QWidget* parent) {
  // The box of the run where start-up made it, else one for this list.
  auto* kept = dynamic_cast<TInfoBoxWarn*>(shell::windowRegistry().current(QStringLiteral("TInfoBoxWarn")));
  // Owns only the fallback box, which must outlive exec() and is destroyed on return. A registered
  // box lives on and relies on hideEvent to drop its lines before the next call.
  std::unique_ptr<TInfoBoxWarn> own;
  TInfoBoxWarn* box = kept;
  if (!box) {
    own = std::make_unique<TInfoBoxWarn>(parent);
    box = own.get();
  }
  for (const QString& l : lines) box->AddLine(l);
  return box->exec() == QDialog::Accepted;
}

}  // namespace lmw
