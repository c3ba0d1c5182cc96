#pragma once
// The signals of a failed input or search: the bell, or a sound file of the
// data folder played to its end.
#include <QString>

namespace lmw {

// Signals of a failed input or search.
void BeepError();
void SignalFindError();

// What the signals reach: the system beep and a sound file played to its
// end. Tests install a recorder.
class SignalOutput {
 public:
  virtual ~SignalOutput() = default;
  virtual void beep();
  // False when no player could play the file.
  virtual bool playSoundSync(const QString& path);
};
// Installs an output (not owned); nullptr restores the system one.
void setSignalOutput(SignalOutput* out);
// Replaces the system output (not owned; nullptr: one that only plays sound
// files); the window layer installs the one that rings the bell.
void setSystemSignalOutput(SignalOutput* out);

}  // namespace lmw
