/*
 * Adds two transfer buttons to a report window and registers that window under its row's class
 * name when the row is found. Each button runs its transfer with the window's current settings and
 * shows the outcome in a message.
 */
#include "exchange/manufacturer_reports_c/ui/ZqxWindow.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "base/MessageBox.h"
#include "base/MessageCatalog.h"
#include "exchange/manufacturer_reports/ui/FormMakerReport.h"
#include "exchange/manufacturer_reports_c/FamilyCWindows.h"
#include "exchange/manufacturer_reports_c/principal/ZqxFtp.h"
#include "shell/WindowRegistry.h"

namespace lmw::maker {

namespace zqx_window {

// Finds the layout that holds ButSave, so new buttons land beside it; null when no layout contains
// it.
QHBoxLayout* buttonsOf(TFormMakerReport* w) {
  for (QHBoxLayout* l : w->findChildren<QHBoxLayout*>())
    if (l->indexOf(w->ButSave) >= 0) return l;
  return nullptr;
}

void SendExchangeFilesClick(TFormMakerReport* w) {
  const ZqxTransfer t = SendExchangeFiles(w->settings());
  // A failed connection gets its own message first; the result text follows in either case.
  if (!t.connected) MesInfo(QStringLiteral("Ошибка соединения с сервером."));
  ShowMessage({QStringLiteral("Сообщение."), ZqxSendText(t), MsgIcon::Information});
}

void GetExchangeAnswersClick(TFormMakerReport* w) {
  const ZqxTransfer t = GetExchangeAnswers(w->settings());
  ShowMessage({QStringLiteral("Сообщение."), ZqxGetText(t), MsgIcon::Information});
}

}  // namespace zqx_window

void AddZqxButtons(TFormMakerReport* w) {
  QHBoxLayout* row = zqx_window::buttonsOf(w);
  QWidget* box = w->ButSave->parentWidget();
  auto add = [&](const QString& text, const char* name, void (*fn)(TFormMakerReport*)) {
    auto* b = new QPushButton(text, box);
    b->setObjectName(QString::fromLatin1(name));
    if (row) row->addWidget(b);
    // The window is the context object, so the connection ends with it and fn never gets a deleted
    // window.
    QObject::connect(b, &QPushButton::clicked, w, [w, fn] { fn(w); });
  };
  add(QStringLiteral("Отправить данные на сервер"), "ButSendToFTP", &zqx_window::SendExchangeFilesClick);
  add(QStringLiteral("Получить данные с  сервера"), "BLoadOfFTP", &zqx_window::GetExchangeAnswersClick);
}

void registerZqxWindow(shell::WindowRegistry& r) {
  const MakerWindowRow* row = FindMakerWindowC(QStringLiteral("TFormRepSaleZQX"));
  if (!row) return;
  r.add(QString::fromLatin1(row->className), 36, [row](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormMakerReport(*row, 0, qobject_cast<QWidget*>(owner));
    AddZqxButtons(w);
    return w;
  });
}

}  // namespace lmw::maker
