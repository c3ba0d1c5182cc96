#include "shell/ui/main/FormInfoDesk.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "platform/sys/Clock.h"
#include "shell/InfoDesk.h"
#include "shell/operators/OperRights.h"

namespace lmw::shell {

TFormInfoDesk::TFormInfoDesk(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Доска объявлений"));
  setFixedSize(650, 450);
  REdit = new QTextEdit(this);
  REdit->setReadOnly(true);
  QFont f = REdit->font();
  f.setPixelSize(13);
  f.setBold(true);
  REdit->setFont(f);
  MemoNew = new QPlainTextEdit(this);
  MemoNew->setMaximumHeight(90);
  ButAdd = new QPushButton(QStringLiteral("Добавить объявление"), this);
  ButExit = new QPushButton(QStringLiteral("Выход"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ButAdd);
  buttons->addStretch();
  buttons->addWidget(ButExit);
  auto* l = new QVBoxLayout(this);
  l->addWidget(REdit, 1);
  l->addWidget(MemoNew);
  l->addLayout(buttons);
  connect(ButAdd, &QPushButton::clicked, this, [this] { ButAddClick(); });
  connect(ButExit, &QPushButton::clicked, this, [this] { ButExitClick(); });

  FInfoMes = InfoDeskPath();
  if (QFileInfo::exists(FInfoMes)) LoadMes();
  const bool admin = CurrentOperIsAdmin();
  MemoNew->setEnabled(admin);
  ButAdd->setEnabled(admin);
  FormCreate();
}

void TFormInfoDesk::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // Opened at start, the board only stays for a notice of the last week.
  if (FlagAuto && InfoDeskClosesAtStart(LastDat, fromQDateTime(sys::clock().now())))
    QTimer::singleShot(0, this, &QWidget::close);
}

void TFormInfoDesk::LoadMes() {
  LastDat = 0;
  REdit->clear();
  const TDateTime now = fromQDateTime(sys::clock().now());
  const Globals& g = globals();
  QString html;
  int k = 0;
  for (const TInfoDeskRec& r : LoadInfoDesk(FInfoMes)) {
    ++k;
    const QString stamp =
        toQDateTime(r.Dat()).toString(g.ShortDateFormat + QLatin1Char(' ') + g.LongTimeFormat);
    const QString color = InfoDeskIsFresh(r.Dat(), now) ? QStringLiteral("red") : QStringLiteral("green");
    const QString block = QStringLiteral("<p style=\"color:%1\">Объявление %2 от %3</p><p></p><p>%4</p><p></p>"
                                         "<p>***</p><p></p>")
                              .arg(color)
                              .arg(k)
                              .arg(stamp.toHtmlEscaped(), r.Mes().toHtmlEscaped());
    html.prepend(block);  // the newest first
    LastDat = std::max(LastDat, r.Dat());
  }
  REdit->setHtml(html);
}

void TFormInfoDesk::AddMes() {
  if (!MesQuestion(QStringLiteral("Добавить новое объявление ?"))) return;
  const QString text = MemoNew->toPlainText();
  if (text.isEmpty()) return;
  try {
    AddInfoDesk(FInfoMes, InfoDeskText(text.split(QLatin1Char('\n'))), fromQDateTime(sys::clock().now()));
  } catch (...) {
  }
  MemoNew->clear();
  LoadMes();
}

}  // namespace lmw::shell
