#pragma once
// What a person does at the program, done offscreen: the program started
// whole (its real wiring, a program folder and a data folder of its own),
// its menu items triggered, its buttons clicked, its fields typed into, its
// questions answered by what they ask, its modal windows handled when they
// come up. Nothing is called around the windows.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "base/messages/MessageBox.h"

class QAction;
class QAbstractButton;
class QLineEdit;

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

// Answers the program's boxes by their texts and keeps every box shown.
class WalkPresenter : public MessagePresenter {
 public:
  MsgResult present(const MsgRequest& r) override;
  // A box whose text contains `part` gets `answer` (the first rule that
  // matches; a rule used `times` times is dropped, 0: kept).
  void answer(const QString& part, MsgResult answer, int times = 0);
  QList<MsgRequest> shown;
  // Texts of the error boxes shown since `from`.
  QStringList errorsSince(int from) const;

 private:
  struct Rule {
    QString part;
    MsgResult answer;
    int times;
  };
  std::vector<Rule> rules_;
};

// A modal window is handled when it comes up: `match` picks it among the
// visible top-level windows, `act` does what a person does in it (and
// closes it, one way or another).
struct ModalStep {
  QString what;  // for the report of a step that never came
  std::function<bool(QWidget*)> match;
  std::function<void(QWidget*)> act;
};

class Walk {
 public:
  enum class Mode { File, Sql };
  explicit Walk(Mode mode);
  ~Walk();

  // Runs the program: the start (the new database offered and made), the
  // login, then `steps` while the main window is shown; the main window is
  // closed at the end. Returns the program's exit code.
  int run(const std::function<void(shell::TMainF&)>& steps);

  const QString& programFolder() const { return prog_; }
  const QString& dataFolder() const { return data_; }
  const QString& workFolder() const { return work_; }
  WalkPresenter& boxes() { return boxes_; }
  Mode mode() const { return mode_; }

  // Command-line keys the program is started with, besides "not_tit".
  QStringList keys;
  // The operator who logs in (a new folder's only one by default) and the
  // password typed: the initial one, which the first login replaces by this
  // walk's own.
  QString login = QStringLiteral("Master"), password = QStringLiteral("tm42");
  static QString walkPassword() { return QStringLiteral("Прогулка-1"); }

  // Handlers of the modal windows to come, in order.
  void onModal(ModalStep step);
  // Processes events until `done` holds (a bounded number of rounds: a step
  // that never comes fails the test instead of hanging).
  static bool until(const std::function<bool()>& done, int rounds = 20000);

 private:
  void pumpModals();
  Mode mode_;
  QTemporaryDir tmp_;
  QString prog_, data_, work_;
  WalkPresenter boxes_;
  MessagePresenter* before_ = nullptr;
  std::vector<ModalStep> modals_;
  bool pumping_ = false;
};

// The main menu's item of that object name ("MenuPrh"), triggered.
void Trigger(shell::TMainF& mainF, const char* itemName);
QAction* MenuItem(shell::TMainF& mainF, const char* itemName);

// The visible top-level window whose class name or title is given, or null.
QWidget* TopWindow(const QString& classOrTitle);
// The window of that class opened from the main menu's item, or null and a
// failure naming what did not open.
QWidget* OpenFromMenu(shell::TMainF& mainF, const char* itemName, const QString& windowClass, const char* what);
// Its child of that type whose object name, or text, is `name`.
template <class W>
W* Child(QWidget* in, const QString& name) {
  if (!in) return nullptr;
  for (W* w : in->findChildren<W*>())
    if (w->objectName() == name) return w;
  return nullptr;
}
QAbstractButton* Button(QWidget* in, const QString& textOrName);
void Click(QWidget* in, const QString& buttonTextOrName);
// A picture of the window as the screen would show it, for a person to look
// at (written when LMW_WALK_SHOTS names a folder).
void Shot(QWidget* w, const QString& name);
// The edit field to the right of the label of that text, and typing into it
// as a person does (the old text replaced, the field left).
QLineEdit* FieldBy(QWidget* in, const QString& label);
void Type(QWidget* in, const QString& label, const QString& text);
// A report's period typed as today to tomorrow: the day of the walk's
// documents.
void TypeTodaysPeriod(QWidget* w);
// The report's work button clicked; no error box may come of it.
void RunReport(Walk& walk, QWidget* w);
// Keys typed into the widget, Cyrillic letters too.
void Keys(QWidget* w, const QString& text);
// The window's visible children: class, object name, text (for finding one's
// way in a window).
QString Describe(QWidget* w);

}  // namespace lmw::test
