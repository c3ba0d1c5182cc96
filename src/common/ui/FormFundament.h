#pragma once
// The base of nearly every window: a closed window frees itself, Up and Down
// move between edit fields, Pause goes to the information window, a window
// is kept below the main window and never taller than the screen below it,
// and each window created after start-up writes one form-opening record.
#include <QDialog>
#include <QPointer>

class QAction;

namespace lmw {

class TFormFundament : public QDialog {
 public:
  explicit TFormFundament(QWidget* parent = nullptr);
  ~TFormFundament() override;

  // Descendants call it at the end of their constructor, once the caption
  // is set: writes the form-opening record.
  void FormCreate();
  // Shows the window modally; the result is the dialog code. A window made
  // with new frees itself when the run ends; one on its caller's stack stays
  // for the caller to read and end.
  int exec() override;
  int ShowModal() { return exec(); }

  // Set by the main window at start.
  static void SetMainWindow(QWidget* w);
  static QWidget* MainWindow();
  static void SetFastInfoWindow(QWidget* w);

  // What the closed windows freed goes back to the system once no window
  // has opened for a while after the last one closed (a window opened again
  // meanwhile reuses it): whether that give-back is waiting, and the
  // give-back itself, which the wait ends in.
  static bool GiveBackPending();
  static void GiveBackIdleMemory();

  // The focus rule of Up and Down: true when the key moved the focus.
  bool FormKeyDown(int key);
  // Placement: a window at the top edge or above goes below the main window.
  void FormResize();
  // The greatest height a window may take.
  static int MaxFormHeight();
  // The window's menu item of caption, or null (tests and key handlers).
  QAction* MenuAction(const QString& caption) const;

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool shownOnce_ = false;
};

}  // namespace lmw
