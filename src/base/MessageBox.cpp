#include "base/MessageBox.h"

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
class DefaultPresenter : public MessagePresenter {
 public:
  MsgResult present(const MsgRequest& r) override {
    qInfo("%s: %s", qUtf8Printable(r.caption), qUtf8Printable(r.text));
    return r.defaultButton;
  }
};
DefaultPresenter g_default;
MessagePresenter* g_presenter = &g_default;
}  // namespace

MsgResult ShowMessage(const MsgRequest& request) { return g_presenter->present(request); }
void setMessagePresenter(MessagePresenter* p) { g_presenter = p ? p : &g_default; }
MessagePresenter& messagePresenter() { return *g_presenter; }

ScopedRecordingPresenter::ScopedRecordingPresenter() : prev_(&messagePresenter()) { setMessagePresenter(&rec); }
ScopedRecordingPresenter::~ScopedRecordingPresenter() { setMessagePresenter(prev_); }

}  // namespace lmw
