#include "common/Signals.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/fs/Path.h"

namespace lmw {

namespace {

SignalOutput& plainSignalOutput() {
  static SignalOutput plain;
  return plain;
}

SignalOutput*& systemSignalOutputSlot() {
  static SignalOutput* system = &plainSignalOutput();
  return system;
}

SignalOutput*& signalOutputSlot() {
  static SignalOutput* current = systemSignalOutputSlot();
  return current;
}

}  // namespace

// The core has no system beep of its own: the program's window layer installs
// one that rings (setSystemSignalOutput), and the sound file still plays.
void SignalOutput::beep() {}

bool SignalOutput::playSoundSync(const QString& path) {
  for (const char* player : {"aplay", "paplay"}) {
    const QString exe = QStandardPaths::findExecutable(QLatin1String(player));
    if (exe.isEmpty()) continue;
    QProcess p;
    p.start(exe, QStringList{path});
    if (!p.waitForStarted(5000)) continue;
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  return false;
}

void setSystemSignalOutput(SignalOutput* out) {
  SignalOutput*& system = systemSignalOutputSlot();
  const bool current = signalOutputSlot() == system;
  system = out ? out : &plainSignalOutput();
  if (current) signalOutputSlot() = system;
}

void setSignalOutput(SignalOutput* out) { signalOutputSlot() = out ? out : systemSignalOutputSlot(); }

void BeepError() {
  for (int i = 0; i < 14; ++i) signalOutputSlot()->beep();
}

void SignalFindError() {
  if (globals().FlagMesError) {
    ShowMessage(MsgRequest{QStringLiteral("Ошибка !"), QStringLiteral("Ошибка при поиске !"), MsgIcon::Error});
    return;
  }
  const QString wav = fs::joinPath(globals().DirBase, QStringLiteral("Err.wav"));
  if (!globals().DirBase.isEmpty() && QFileInfo(wav).isFile() && signalOutputSlot()->playSoundSync(wav)) return;
  BeepError();
}

}  // namespace lmw
