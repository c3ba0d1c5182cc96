#pragma once
// The one way the program talks to the operator in boxes. Every box, question
// and notice goes through ShowMessage, which hands it to the installed
// presenter: Qt message boxes in the program, a recorder in tests and
// unattended runs that answers from a preset instead of blocking.
#include <QList>
#include <QString>

namespace lmw {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MsgRequest {
  QString caption;
  QString text;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  MsgResult defaultButton = MsgResult::Ok;
};

class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  virtual MsgResult present(const MsgRequest& request) = 0;
};

// Records every request and answers from a queue; with the queue empty it
// answers the request's default button (what Enter would press).
class RecordingPresenter : public MessagePresenter {
 public:
  MsgResult present(const MsgRequest& request) override;
  void queueAnswer(MsgResult r) { answers.append(r); }
  void clear() {
    journal.clear();
    answers.clear();
  }
  QList<MsgRequest> journal;
  QList<MsgResult> answers;
};

MsgResult ShowMessage(const MsgRequest& request);
// Installs a presenter (not owned); nullptr restores the default, which
// records and answers the default button, so code never blocks without one.
void setMessagePresenter(MessagePresenter* p);
MessagePresenter& messagePresenter();

// Installs a recorder for the lifetime of the object (tests).
class ScopedRecordingPresenter {
 public:
  ScopedRecordingPresenter();
  ~ScopedRecordingPresenter();
  RecordingPresenter rec;

 private:
  MessagePresenter* prev_;
};

}  // namespace lmw
