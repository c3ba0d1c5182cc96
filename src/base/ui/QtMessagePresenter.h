#pragma once
// The message procedure's presenter in the program: Qt message boxes owned by
// the active window. Tests and unattended runs keep the recorder instead.
#include "base/messages/MessageBox.h"

namespace lmw {

class QtMessagePresenter : public MessagePresenter {
 public:
  MsgResult present(const MsgRequest& request) override;
};

}  // namespace lmw
