/*
 * Registers TFormRepSaleZQX as a TFormMakerReport built from its table row, with two transfer
 * buttons added before the window is handed back. AddZqxButtons finds its place through ButSave,
 * so the settings' buttons must exist by then. Each click passes the window's settings to a
 * transfer and shows the returned counts as text; nothing is kept here between clicks.
 */
#include "exchange/makers/familyc/ui/ZqxWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/windows/FormDuma.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/familyc/FamilyCWindows.h"
#include "exchange/makers/familyc/principals/ZqxFtp.h"
#include "shell/WindowRegistry.h"

namespace lmw::maker {

namespace zqx_window {

// A row of their own under the settings' buttons, which fill theirs.
QHBoxLayout* buttonsOf(TFormMakerReport* w) {
  // Any layout other than a grid gives nullptr; the buttons are then still created as children of
  // the same box, but no layout places them.
  auto* grid = qobject_cast<QGridLayout*>(w->ButSave->parentWidget()->layout());
  if (!grid) return nullptr;
  auto* row = new QHBoxLayout;
  // rowCount() is one past the last row index, so the new row overlaps nothing; it spans three
  // columns.
  grid->addLayout(row, grid->rowCount(), 0, 1, 3);
  return row;
}

void SendExchangeFilesClick(TFormMakerReport* w) {
  ZqxTransfer t;
  {
    // The inner scope ends the progress window before a message opens, and keeps duma alive while
    // the callback refers to it.
    TFormDuma duma(w);
    duma.show();
    t = SendExchangeFiles(w->settings(), [&duma](int percent) { duma.SetGProc(percent); });
  }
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
    // With w as the context object, Qt drops the connection when the window is destroyed.
    QObject::connect(b, &QPushButton::clicked, w, [w, fn] { fn(w); });
  };
  add(QStringLiteral("Отправить данные на сервер"), "ButSendToFTP", &zqx_window::SendExchangeFilesClick);
  add(QStringLiteral("Получить данные с  сервера"), "BLoadOfFTP", &zqx_window::GetExchangeAnswersClick);
  if (row) row->addStretch();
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
