/*
 * Adds to the cash invoice window a count-editing item, a barcode check reached from both the
 * lines menu and a button, and the handler of the reject button. The work on the invoice is done
 * by functions that take it as an argument; this code supplies their dialogs and shows the
 * outcome. PMCen, SButReject and PanelDoc with its layout must exist before the call.
 */
#include "docs/cash/ui/NalLineToolsUi.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QToolButton>

#include "base/messages/MessageBox.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/cash/NalLineTools.h"
#include "docs/ui/DocDialogsUi.h"
#include "docs/cash/ui/FormNaklNal.h"

namespace lmw {

void SetupNalLineTools(TFormNaklNal& w) {
  TFormNaklNal* win = &w;
  QAction* editCount = w.PMCen->addAction(QStringLiteral("Изменить количество"));
  editCount->setObjectName(QStringLiteral("MenuEditCount"));
  QObject::connect(editCount, &QAction::triggered, win, [win] {
    QString status;
    // EditCount calls the lambda to let the user edit the line, and true from it means the dialog
    // was accepted. When EditCount itself returns false, the grids and the status text stay as
    // they were.
    const bool changed = EditCount(
        win->Nal(), win->StGBody->SelInd(),
        [win](Prihod_2& line, const Naklad_1& header) {
          TFormEditCount d(line, header, win);
          // The dialog is a local variable, so Qt must not delete it on closing.
          d.setAttribute(Qt::WA_DeleteOnClose, false);
          return d.ShowModal() == QDialog::Accepted;
        },
        status);
    if (!changed) return;
    win->RefreshGrids();
    if (win->StatusPanel1) win->StatusPanel1->setText(status);
  });
  auto control = [win] {
    TFormControlBarCode d(win);
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    d.SetLines(ControlBarCodeLines(win->Nal()));
    d.ShowModal();
  };
  QAction* controlNab = w.PMCen->addAction(QStringLiteral("Контроль набора по штрих-кодам"));
  controlNab->setObjectName(QStringLiteral("MenuControlNab"));
  QObject::connect(controlNab, &QAction::triggered, win, control);
  auto* button = new QToolButton(w.PanelDoc);
  button->setObjectName(QStringLiteral("ButControlBarCode"));
  button->setText(QStringLiteral("ШК"));
  button->setToolTip(QStringLiteral("Контроль набора по штрих-кодам"));
  w.PanelDoc->layout()->addWidget(button);
  QObject::connect(button, &QToolButton::clicked, win, control);
  w.SButReject->setEnabled(true);
  w.SButReject->setToolTip(QStringLiteral("Добавить документ в журнал учета брака"));
  QObject::connect(w.SButReject, &QToolButton::clicked, win, [win] {
    try {
      AddReject(win->Nal());
    } catch (const std::exception& e) {
      ShowMessage({QStringLiteral("Ошибка !"), QString::fromUtf8(e.what()), MsgIcon::Error});
    }
  });
}

}  // namespace lmw
