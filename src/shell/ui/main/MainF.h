#pragma once
// The main window: a strip across the top of the screen holding the main
// menu. Its creation, first show, caption, database switch and closing run
// the shell's rules (shell/MainF.h, shell/StartJobs.h); the menu itself is
// built by the function the program installs (setBuildMainMenu), and the
// menu's set-up steps of the first show go to the installed step handler.
#include <QMainWindow>
#include <QStringList>
#include <functional>

namespace lmw::shell {

struct FormShowHooks;
struct MainFCreateHooks;

class TMainF : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainF(QWidget* parent = nullptr);
  ~TMainF() override;

  // Builds the menu's items into menuBar(); called once, by the constructor.
  static void setBuildMainMenu(std::function<void(TMainF&)> build);
  // The menu set-up steps of the first show ("SetMenuIfUseStandart", ...).
  static void setMenuStep(std::function<void(TMainF&, const char* step)> step);
  // Further hooks of the first show (login, rights...); the owner and the
  // menu steps are filled in by the window.
  static void setFormShowHooks(std::function<void(FormShowHooks&)> fill);
  // Hooks of the creation (the operator list's loading...); the window fills
  // in the menu renaming and the timer.
  static void setFormCreateHooks(std::function<void(MainFCreateHooks&)> fill);

  // Runs the creation's steps; throws ProgramEnd when the program must end.
  void FormCreate(const QStringList& args);
  void FormShow();
  void SetCaption();
  void ChangeBD();
  void TimerBroskTimer();
  // The system asked the program to stop (SIGTERM, SIGINT): it closes as
  // "Выход" does, without the question of the menu item: every other open
  // window is closed first and asks what its own closing asks (through the
  // message procedure); a window that stays keeps the program running.
  void CloseOnStop();
  // The same, for a stop that must not wait on anyone (it came while an
  // operation waited for the store's lock): a window that stays open does
  // not keep the program.
  void EndOnStop();

  bool FlagHide = false;
  bool FCopy = false;
  bool timerBroskRunning() const { return timerBrosk_ != 0; }
  // The exit code the first show or a job chose; the program ends with it.
  int exitCode() const { return exitCode_; }
  bool startFinished() const { return finished_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void startTimerBrosk();
  void applyStripSize();
  void endProgram(int code);
  int timerBrosk_ = 0;
  int exitCode_ = 0;
  bool shown_ = false;
  bool finished_ = false;
  bool forceClose_ = false;
  bool closed_ = false;
  bool stopping_ = false;  // a stop signal is closing the program
};

// The stop of a signal for the program as it runs: the shown main window's
// CloseOnStop, or, while the program is still starting, the start's end.
void StopProgramBySignal(int signo);
// Whether a stop signal came before the main window showed: the program
// then ends without entering its main loop.
bool StoppedAtStart();

}  // namespace lmw::shell
