/*
 * Shows a message request as a modal Qt box and turns the button pressed back into the program's
 * own result. The icon, the button set and the default button are translated on the way in; exec()
 * then blocks until the box closes, and its answer is translated on the way out.
 */
#include "base/ui/QtMessagePresenter.h"

#include <QApplication>
#include <QMessageBox>

namespace lmw {

namespace {

QMessageBox::StandardButton toQt(MsgResult r) {
  switch (r) {
    case MsgResult::Ok: return QMessageBox::Ok;
    case MsgResult::Cancel: return QMessageBox::Cancel;
    case MsgResult::Yes: return QMessageBox::Yes;
    case MsgResult::No: return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

}  // namespace

MsgResult QtMessagePresenter::present(const MsgRequest& request) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(request.caption);
  box.setText(request.text);
  switch (request.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  QMessageBox::StandardButtons buttons;
  switch (request.buttons) {
    case MsgButtons::Ok: buttons = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
  }
  box.setStandardButtons(buttons);
  box.setDefaultButton(toQt(request.defaultButton));
  switch (box.exec()) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    // Ok arrives here as well. In a Yes/No box whatever is neither Yes, No nor Cancel counts as
    // No, so its caller does not get an Ok it never offered.
    default: return request.buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
  }
}

}  // namespace lmw
