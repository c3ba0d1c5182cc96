#include "base/messages/MessageBox.h"

#include <QtGlobal>

namespace lmw {

MsgResult RecordingPresenter::present(const MsgRequest& request) {
  journal.append(request);
  if (!answers.isEmpty()) return answers.takeFirst();
  return request.defaultButton;
}

namespace {
// Without a presenter (unattended runs before start-up installs one) a box
// answers its default button and goes to the log instead of blocking.
class MessageBoxDefaultPresenter : public MessagePresenter {
 public:
  MsgResult present(const MsgRequest& r) override {
    qInfo("%s: %s", qUtf8Printable(r.caption), qUtf8Printable(r.text));
    return r.defaultButton;
  }
};
MessageBoxDefaultPresenter g_messageDefault;
MessagePresenter* g_messagePresenter = &g_messageDefault;
}  // namespace

MsgResult ShowMessage(const MsgRequest& request) { return g_messagePresenter->present(request); }
void setMessagePresenter(MessagePresenter* p) { g_messagePresenter = p ? p : &g_messageDefault; }
MessagePresenter& messagePresenter() { return *g_messagePresenter; }

ScopedRecordingPresenter::ScopedRecordingPresenter() : prev_(&messagePresenter()) { setMessagePresenter(&rec); }
ScopedRecordingPresenter::~ScopedRecordingPresenter() { setMessagePresenter(prev_); }

}  // namespace lmw
